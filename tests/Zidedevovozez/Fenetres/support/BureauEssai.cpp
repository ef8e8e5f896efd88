#include "Zidedevovozez/Fenetres/support/BureauEssai.hpp"

#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "commun/qt/ApplicationEssai.hpp"

#include <algorithm>

namespace Essai {

Plateforme::Ecran ecranPrincipal()
{
    Plateforme::Ecran ecran;
    ecran.nom = "Principal";
    ecran.cadre = {0, 0, largeurPrincipal, hauteurPrincipal};
    ecran.cadreVisible = {0, 0, largeurPrincipal, hauteurPrincipal - 24};
    return ecran;
}

Plateforme::Ecran ecranAEncoche()
{
    return Plateforme::avecEncoche(ecranPrincipal(), {185, 32});
}

BureauEssai::BureauEssai() : ecrans({ecranPrincipal()})
{
    // The kit's fonts, once for the program, as the application registers them at its start.
    static const bool polices = [] {
        RozuriruveUI::BundledFonts::registerFonts();
        RozuriruveReverie::ReveriePolices::inscrire();
        return true;
    }();
    (void)polices;
    apparence.forcerSombre(false);
    apparence.forcerReduction(false);
}

HorlogeARythme::HorlogeARythme(std::vector<HorlogeARythme*>& liste, double cadence, double depart)
    : liste_(liste), interne_(cadence, depart)
{
    relais_ = interne_.chaqueImage([this](double t) { emettre(t); });
    liste_.push_back(this);
}

HorlogeARythme::~HorlogeARythme()
{
    liste_.erase(std::find(liste_.begin(), liste_.end(), this));
}

Zidedevovozez::Bureau BureauEssai::bureau()
{
    return {temps.planificateur, images, *temps.horloge, apparence, ecrans, pointeur, [this](double cadence) {
                return std::make_unique<HorlogeARythme>(horlogesA, cadence, images.maintenant());
            }};
}

void BureauEssai::avancer(double secondes)
{
    const double periode = 1 / images.cadence();
    // Steps towards a fixed end, the last one landing on it exactly: work due at the end runs, however many
    // steps were taken.
    const double fin = temps.planificateur.maintenant() + secondes;
    do {
        const double pas = std::min(periode, fin - temps.planificateur.maintenant());
        // The scheduler first: what a frame schedules is then dated from the frame's own time.
        temps.avancer(std::max(pas, 0.0));
        if (pas > 0) {
            images.avancer(pas);
            // A copy: a frame may make or drop a clock.
            for (auto* horloge : std::vector(horlogesA))
                if (std::find(horlogesA.begin(), horlogesA.end(), horloge) != horlogesA.end()) horloge->avancer(pas);
        }
        // Events may post turns (a size reported), and turns post events (a window shown): two rounds.
        traiterEvenements();
        temps.planificateur.executerTours();
        traiterEvenements();
    } while (temps.planificateur.maintenant() < fin);
}

void BureauEssai::encoche(bool avec)
{
    ecrans.changer({avec ? ecranAEncoche() : ecranPrincipal()});
}

} // namespace Essai

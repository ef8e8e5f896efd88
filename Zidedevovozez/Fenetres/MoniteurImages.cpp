#include "Zidedevovozez/Fenetres/MoniteurImages.hpp"

#include <algorithm>
#include <memory>
#include <vector>

namespace Zidedevovozez {

namespace {

/// The live probes; what keeps each alive until it has written its line.
std::vector<std::unique_ptr<MoniteurImages>>& sondes()
{
    static auto* liste = new std::vector<std::unique_ptr<MoniteurImages>>; // never freed, like the probes' timers
    return *liste;
}

} // namespace

void MoniteurImages::mesurer(const Bureau& bureau, const QWidget* vue, std::string_view nom, double duree)
{
    if (!mesureDemandee() || vue == nullptr) return;
    auto& liste = sondes();
    liste.push_back(std::unique_ptr<MoniteurImages>(new MoniteurImages(std::string(nom))));
    MoniteurImages* sonde = liste.back().get();
    Plateforme::HorlogeImages& images = bureau.images;
    sonde->lien_ = images.chaqueImage([sonde, &images](double t) { sonde->suivi_.image(t, images.cadence()); });
    // The probe stays in the list until this runs, so the pointer is good when it does.
    bureau.planificateur.apres(duree, [sonde] { sonde->arreter(); });
}

std::size_t MoniteurImages::enCours()
{
    return sondes().size();
}

void MoniteurImages::arreter()
{
    lien_.deconnecter();
    ecrireSurErreur(suivi_.resume(nom_) + "\n");
    auto& liste = sondes();
    const auto it = std::find_if(liste.begin(), liste.end(), [this](const auto& s) { return s.get() == this; });
    if (it != liste.end()) liste.erase(it); // destroys this probe: nothing may follow
}

} // namespace Zidedevovozez

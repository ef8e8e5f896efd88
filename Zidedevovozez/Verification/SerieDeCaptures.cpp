#include "Zidedevovozez/Verification/SerieDeCaptures.hpp"

#include "Plateforme/Apparence.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "Seance/ErreurDeSeance.hpp"
#include "Zidedevovozez/Carnet/ChampCarnet.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Verification.hpp"
#include "Zidedevovozez/Fenetres/AileEncoche.hpp"
#include "Zidedevovozez/Fenetres/CarteRespiration.hpp"
#include "Zidedevovozez/Mascotte/Mascotte.hpp"
#include "Zidedevovozez/Panneau/MenuBarre.hpp"
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"
#include "Zidedevovozez/Verification/ImpulsionDatee.hpp"
#include "Zidedevovozez/Verification/Photographe.hpp"

#include <QGridLayout>
#include <QPainter>
#include <memory>

namespace Zidedevovozez::Verification {

namespace {

/// An engine command whose refusal is passed over: the engine stays as it was and the day goes on.
template <class Commande> void sansRefus(Commande&& commande)
{
    try {
        commande();
    } catch (const Seance::ErreurDeSeance&) {
    }
}

/// The notch wing as its picture shows it: at the wing's size, centred, with 20 points of grey at 30 % opacity
/// all around, the grey filling whatever the window gives it.
class CadreAile : public QWidget
{
public:
    CadreAile(Mascotte& mascotte, const Bureau& bureau) : aile_(new AileEncoche(mascotte, bureau, this)) {}

    static constexpr double largeurAile = 69;
    static constexpr double hauteurAile = 32;
    static constexpr double marge = 20;

    QSize sizeHint() const override
    {
        return QSize(static_cast<int>(largeurAile + 2 * marge), static_cast<int>(hauteurAile + 2 * marge));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.fillRect(rect(), QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.3f));
    }
    void resizeEvent(QResizeEvent*) override
    {
        // Centred like the padded wing: wider than a narrow window, it overflows on both sides alike.
        aile_->setGeometry(
            QRectF((width() - largeurAile) / 2, (height() - hauteurAile) / 2, largeurAile, hauteurAile).toRect());
    }

private:
    AileEncoche* aile_;
};

/// `vue` at its own `taille`, centred in whatever the window gives it, the window's background around it.
std::unique_ptr<QWidget> auCentre(std::unique_ptr<QWidget> vue, QSize taille)
{
    auto cadre = std::make_unique<QWidget>();
    auto* grille = new QGridLayout(cadre.get());
    grille->setContentsMargins(0, 0, 0, 0);
    vue->setFixedSize(taille);
    grille->addWidget(vue.release(), 0, 0, Qt::AlignCenter);
    return cadre;
}

std::unique_ptr<QWidget> vueDuCliche(const Cliche& cliche, Orchestre& orchestre, const ServicesPanneau& services)
{
    const Bureau& bureau = *services.bureau;
    switch (cliche.sujet) {
    case SujetCliche::panneau:
        return std::make_unique<MenuBarre>(orchestre, orchestre.prefs(), services, cliche.hauteurMax, 0, cliche.onglet);
    case SujetCliche::carteRespiration: {
        // A mascot of its own, breathing from its own clock's now, as the card's mascot does when it comes up.
        auto mascotte = std::make_unique<Mascotte>(bureau.planificateur);
        marquerAuDernierTic(*mascotte, ChampImpulsion::respiration);
        auto carte = std::make_unique<CarteRespiration>(
            bureau, std::move(mascotte), std::string(appDistrayante), std::string(intentionDuDevis), [] {}, [] {},
            bureau.horloge.maintenant());
        // At its own height, as on the desktop: the window is a little taller.
        const QSize taille = carte->tailleIdeale();
        return auCentre(std::move(carte), taille);
    }
    case SujetCliche::carnet:
        return std::make_unique<ChampCarnet>(
            bureau, services.bulles, [](const std::string&) {}, [] {});
    case SujetCliche::aile:
        return std::make_unique<CadreAile>(orchestre.mascotte(), bureau);
    }
    return nullptr;
}

} // namespace

void mettreEnScene(Orchestre& orchestre, Fondation::HorlogeReglable& horloge,
                   const std::function<void(const Cliche&)>& prendre)
{
    Seance::MoteurDeSeance& moteur = orchestre.seance();
    auto cliche = clichesDeLaSerie.begin();
    auto prendreLesSuivants = [&](int nombre) {
        for (int i = 0; i < nombre && cliche != clichesDeLaSerie.end(); ++i)
            prendre(*cliche++);
    };
    auto avancer = [&](double secondes) {
        horloge.avancer(secondes);
        sansRefus([&] { moteur.actualiser(); });
    };

    prendreLesSuivants(1); // no session yet

    orchestre.lancer(intentionDuDevis);
    avancer(720);
    orchestre.noter(penseeDuDevis);
    prendreLesSuivants(1); // 12 minutes of work, one thought

    avancer(840);
    prendreLesSuivants(1); // 26 minutes: the work time is over

    sansRefus([&] { moteur.commencerPause(); });
    avancer(120);
    prendreLesSuivants(1); // 2 minutes into the pause

    const Seance::Etat etat = moteur.etat();
    if (etat.estSuspendue() || etat.estPause())
        sansRefus([&] { moteur.reprendre(); });
    else if (etat.estTravail())
        sansRefus([&] { moteur.suspendre(); });
    avancer(600);
    orchestre.terminer();
    prendreLesSuivants(1); // the summary

    orchestre.fermerBilan(ligneDuDevis);
    prendreLesSuivants(4); // today, the sounds, the settings, the sounds within the bounded height

    orchestre.lancer(intentionDuFauxDepart);
    orchestre.noter(penseeDuFauxDepart);
    avancer(60);
    orchestre.terminer();
    prendreLesSuivants(2); // the false start, its thought kept for the day

    prendreLesSuivants(3); // the breathing card, the notebook, the wing
}

void capturer(const std::filesystem::path& dossier, bool sombre)
{
    Plateforme::Apparence::partagee().forcerSombre(sombre);
    // Before the shared coordinator exists: it reads both when it is made.
    auto horloge = std::make_shared<Fondation::HorlogeReglable>(Fondation::Instant::maintenant());
    dossierEssai = dossierJournalJetable();
    horlogeEssai = horloge;
    Orchestre& orchestre = Orchestre::partage(RozuriruveUI::planificateurDuKit());
    orchestre.prefs().facon.affecter(Preferences::Facon::pomodoro);

    const ServicesPanneau services = ServicesPanneau::application();
    mettreEnScene(orchestre, *horloge, [&](const Cliche& cliche) {
        photographier(vueDuCliche(cliche, orchestre, services), std::string(cliche.nom), cliche.largeur, cliche.hauteur,
                      dossier);
    });
}

} // namespace Zidedevovozez::Verification

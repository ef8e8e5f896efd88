/*
 * Sets up the panel's tests so that time moves only when a test asks for it. The scheduler, the
 * adjustable clock and the frame clock step together in `avancer`, while `poser` drains events and
 * turns without moving them. The desktop and the panel's services are built over these same clocks
 * and over the fixture's members, so what a view does can be read back from the fixture. Free
 * helpers type into widgets, show them and collect their texts.
 */
#include "Zidedevovozez/Panneau/support/BancPanneau.hpp"

#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "commun/qt/ApplicationEssai.hpp"
#include "tokens/Tokens.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QWidget>
#include <algorithm>
#include <fstream>

namespace Essai {

namespace {

Plateforme::Ecran principal()
{
    Plateforme::Ecran ecran;
    ecran.nom = "Principal";
    ecran.cadre = {0, 0, largeurPrincipal, hauteurPrincipal};
    // The usable area keeps the same corner and is 25 shorter than the full frame.
    ecran.cadreVisible = {0, 0, largeurPrincipal, hauteurPrincipal - 25};
    return ecran;
}

} // namespace

void BancPanneau::SetUpTestSuite()
{
    RozuriruveUI::BundledFonts::registerFonts();
    RozuriruveReverie::ReveriePolices::inscrire();
    Tokens::installerBrume();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

// The hint panel takes `ecrans`, `apparence` and `images`, which must therefore stay declared
// before it. Likewise `bureau_` calls `bureau()` while members are being initialised, so what that
// uses must be declared above it.
BancPanneau::BancPanneau() : ecrans({principal()}), bulles({ecrans, apparence, images})
{
    banc.construire();
}

// Members go in reverse order of declaration: `banc`, declared first, outlives the others that use
// its scheduler.
BancPanneau::~BancPanneau() = default;

namespace {

/// The frames of another clock, as they come.
class RelaisImages final : public Plateforme::HorlogeImages
{
public:
    // Subscribes at construction and passes each frame on with its time unchanged.
    explicit RelaisImages(Plateforme::HorlogeImages& source)
        : source_(source), relais_(source.chaqueImage([this](double t) { emettre(t); }))
    {}
    double maintenant() const override { return source_.maintenant(); }
    double cadence() const override { return source_.cadence(); }

private:
    // Nothing to start for a new listener, as the relay already follows its source.
    void ecouteurAjoute() override {}
    Plateforme::HorlogeImages& source_;
    Fondation::Connexion relais_;
};

} // namespace

Zidedevovozez::Bureau BancPanneau::bureau()
{
    return {temps.planificateur, images, *temps.horloge, apparence, ecrans, pointeur, [this](double) {
                return std::make_unique<RelaisImages>(images);
            }};
}

// The settings' services are built at the first call and kept in `reglages_`, so every later call
// hands out the same address, valid as long as the fixture.
Zidedevovozez::ServicesPanneau BancPanneau::services()
{
    return {environnement(),
            bulles,
            [this] { ++carnetsOuverts; },
            [this] { ++demandesDeQuitter; },
            &bureau_,
            [this](const std::string& message) { erreursSignalees.push_back(message); },
            &(reglages_ ? *reglages_ : reglages_.emplace(reglages()))};
}

Zidedevovozez::ServicesReglages BancPanneau::reglages(std::string version)
{
    return reglagesSur(fenetres, resolveur, std::move(version));
}

Zidedevovozez::ServicesReglages BancPanneau::reglagesSur(Plateforme::FenetresApplications& desFenetres,
                                                         Plateforme::ResolveurIdentite& unResolveur,
                                                         std::string version)
{
    // Both ways of getting the services share this one runner, whose tool is fixed at the first
    // call.
    if (!raccourcis) raccourcis = std::make_unique<Zidedevovozez::Raccourcis>(temps.planificateur, outilRaccourcis);
    return {compagnon(), desFenetres, unResolveur, fichiers, *raccourcis, misesAJour, std::move(version)};
}

void BancPanneau::entree(const std::string& id, const std::string& contenu)
{
    // The temporary stream closes at the end of the statement, so the entry is written before a
    // resolver reads it. The same `id` again replaces the file.
    std::ofstream(dossierEntrees.chemin() / (id + ".desktop")) << contenu;
}

void BancPanneau::avancer(double secondes)
{
    // Steps of 1/64 s, a power of two: the dates of the adjustable clock (seconds since 1970) take them without
    // rounding, so that a phase of 60 s is over after exactly 60 s. The frame clock still delivers its frames at
    // its own period on the way.
    constexpr double periode = 1.0 / 64;
    while (secondes > 1e-12) {
        // The last step takes what remains: 0.04 s makes two steps of 0.015625 and one of 0.00875.
        const double pas = std::min(periode, secondes);
        // Time moves before the frames, so a frame's listener reads a clock already at the end of
        // the step.
        temps.avancer(pas);
        images.avancer(pas);
        secondes -= pas;
    }
    temps.avancer(0);
}

void BancPanneau::poser()
{
    // Each pass handles what the previous one posted; a layout change climbs one level per pass.
    for (int passe = 0; passe < 8; ++passe) {
        // Events come first, so that a turn they post runs in the same pass; an event posted by
        // that turn waits for the next one.
        traiterEvenements();
        temps.avancer(0);
    }
}

void taper(QWidget& widget, const QString& texte)
{
    for (const QChar c : texte) {
        // The key code stays 0 and the text alone carries the character, so "é" needs no key of
        // its own.
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent relache(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &appui);
        QApplication::sendEvent(&widget, &relache);
    }
}

std::vector<QString> textesVisibles(const QWidget& racine)
{
    struct Place
    {
        QPoint coin;
        QString texte;
    };
    std::vector<Place> places;
    // The search goes down through all levels below `racine` but leaves out `racine` itself.
    for (const auto* texte : racine.findChildren<RozuriruveUI::Texte*>())
        if (texte->isVisibleTo(&racine) && !texte->texte().isEmpty())
            places.push_back({texte->mapTo(&racine, QPoint(0, 0)), texte->texte()});
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.coin.y() != b.coin.y() ? a.coin.y() < b.coin.y() : a.coin.x() < b.coin.x();
    });
    std::vector<QString> textes;
    for (const Place& p : places)
        textes.push_back(p.texte);
    return textes;
}

bool montre(const QWidget& racine, const QString& texte)
{
    const auto textes = textesVisibles(racine);
    // The whole text must match: "Pause" is not found in "Pause longue".
    return std::find(textes.begin(), textes.end(), texte) != textes.end();
}

void montrer(QWidget& widget, int largeur)
{
    // A height of 0 or less, as an empty widget may give, becomes 1.
    widget.resize(
        largeur, std::max(1, widget.hasHeightForWidth() ? widget.heightForWidth(largeur) : widget.sizeHint().height()));
    widget.show();
    traiterEvenements();
    // Showing and laying out can change the height needed at this width, so it is asked for again.
    if (widget.hasHeightForWidth()) widget.resize(largeur, std::max(1, widget.heightForWidth(largeur)));
    traiterEvenements();
}

} // namespace Essai

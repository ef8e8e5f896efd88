/*
 * Lets the user edit the list of distracting applications and explains when the desktop keeps some
 * windows out of sight. Removing or adding an application calls AppsDistrayantes with the
 * preferences and the orchestrator; the rows are not edited on the spot but rebuilt when the
 * preference signals its change. The menu is filled just before it opens. The two notes start
 * hidden and are updated by callbacks that report on the GNOME extension and on KWin's script.
 */
#include "Zidedevovozez/Panneau/SectionAppsDistrayantes.hpp"

#include "Plateforme/FenetresApplications.hpp"
#include "RozuriruveReverie/BoutonPilule.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/Color.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/IconButtonStyle.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Panneau/BasculeReglage.hpp"
#include "Zidedevovozez/Panneau/Dates.hpp"
#include "Zidedevovozez/Panneau/Pont.hpp"
#include "Zidedevovozez/Panneau/TextesBureau.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include <QBoxLayout>
#include <QMenu>

namespace Zidedevovozez {

namespace {

constexpr double hauteurBouton = 34;
constexpr double tailleIcone = 18;

/// A menu entry's title shows every "&" as it is, not as the mark of a keyboard accelerator.
QString titreDEntree(const std::string& nom)
{
    // Qt draws a doubled "&" as a single one: "R&D" becomes "R&&D" and is shown as "R&D".
    return versQt(nom).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

SectionAppsDistrayantes::SectionAppsDistrayantes(Orchestre& orchestre, Preferences& prefs,
                                                 const ServicesPanneau& services, const ServicesReglages& reglages,
                                                 QWidget* parent)
    : SectionReglages("Apps qui te détournent", parent), orchestre_(orchestre), prefs_(prefs), services_(services),
      reglages_(reglages), listees_(new QWidget)
{
    ajouter(indice(texteQt("Quand l'une d'elles passe devant pendant le travail, la mascotte entrouvre un œil.")));
    // Both notes are created before anything can report on them, because the callbacks below write
    // through these pointers.
    noteExtension_ = indice({});
    noteExtension_->hide();
    ajouter(noteExtension_);
    noteKWin_ = indice({});
    noteKWin_->hide();
    ajouter(noteKWin_);
    // The script's state is followed only on Wayland and when the service is provided; otherwise
    // this note stays hidden.
    if (reglages_.scriptKWin && reglages_.session.wayland) {
        const auto montrer = [this](const std::optional<bool>& accepte) {
            montrerIndice(*noteKWin_, TextesBureau::noteScriptKWin(true, accepte));
        };
        suivre(*this, reglages_.scriptKWin->changement, montrer);
        // The subscription handles later changes; this call shows the value already known, which
        // may be none yet.
        montrer(reglages_.scriptKWin->valeur());
    }

    // construireRangees fetches this layout back from listees_, so it must be in place before the
    // first build.
    auto* lignes = new QVBoxLayout(listees_);
    lignes->setContentsMargins(0, 0, 0, 0);
    lignes->setSpacing(espacement);
    ajouter(listees_);

    // One style object, made at the first construction and shared by later sections.
    static const auto styleAjouter = std::make_shared<const RozuriruveReverie::BoutonPilule>(false, hauteurBouton);
    ajouter_ =
        new RozuriruveUI::StyledButton({texteQt("Ajouter une app ouverte"), {}}, styleAjouter, services_.environnement);
    // The button is the menu's parent and deletes it with itself.
    menu_ = new QMenu(ajouter_);
    {
        // The menu gets its colours explicitly, resolved against this section when it is built.
        QPalette palette = menu_->palette();
        palette.setColor(QPalette::Window, RozuriruveUI::Color::surface().resoudre(this));
        palette.setColor(QPalette::WindowText, RozuriruveUI::Color::ink().resoudre(this));
        palette.setColor(QPalette::Text, RozuriruveUI::Color::ink().resoudre(this));
        palette.setColor(QPalette::Highlight, RozuriruveUI::Color::accentWash().resoudre(this));
        palette.setColor(QPalette::HighlightedText, RozuriruveUI::Color::ink().resoudre(this));
        menu_->setPalette(palette);
    }
    // aboutToShow fires before the menu appears, so the entries are ready when it opens.
    connect(menu_, &QMenu::aboutToShow, this, [this] { remplirMenu(); });
    // popup returns at once instead of waiting for a choice; the entries act through their own
    // signals. The menu opens 4 below the button's bottom left corner.
    connect(ajouter_, &QAbstractButton::clicked, this,
            [this] { menu_->popup(ajouter_->mapToGlobal(QPoint(0, ajouter_->height() + 4))); });
    ajouter(ajouter_, Qt::AlignLeft);

    demanderSiSur_ = new BasculeReglage("Demander « Tu es sûr ? » avec une respiration", prefs_.demanderSiSur,
                                        services_.environnement);
    ajouter(demanderSiSur_);

    suivre(*this, prefs_.appsDistrayantes.changement(),
           [this](const std::vector<std::string>&) { construireRangees(); });
    // The subscription only covers changes to come, so the rows for the current list are built
    // here.
    construireRangees();
    verifierExtension();
    const bool gnomeWayland = reglages_.session.wayland && reglages_.session.estBureau("GNOME");
    // A report of false always triggers a new check, while true does so only if the note is up.
    // isVisibleTo(this) asks whether the note is hidden within the section, so it still counts
    // when the section itself is off screen. The connection is kept in a member so that it lasts
    // as long as the section.
    if (gnomeWayland && reglages_.suivreExtensionGnome)
        suiviExtension_ = reglages_.suivreExtensionGnome([this](bool parle) {
            // Its signal only matters while the note says it is missing (then checked: anyone may send it); a shell
            // that changed hands may have it or not.
            if (!parle || noteExtension_->isVisibleTo(this)) verifierExtension();
        });
}

void SectionAppsDistrayantes::showEvent(QShowEvent* evenement)
{
    SectionReglages::showEvent(evenement);
    // The user may have enabled it since the last look.
    verifierExtension();
}

void SectionAppsDistrayantes::verifierExtension()
{
    const bool gnomeWayland = reglages_.session.wayland && reglages_.session.estBureau("GNOME");
    // The conditions are tested here so that showEvent can call this on every desktop; elsewhere,
    // or without the checking service, nothing happens.
    if (!gnomeWayland || !reglages_.verifierExtensionGnome) return;
    // The answer comes through a callback, so the note keeps its previous state until then.
    reglages_.verifierExtensionGnome(
        this, [this](bool repond) { montrerIndice(*noteExtension_, TextesBureau::noteExtensionGnome(true, repond)); });
}

std::string SectionAppsDistrayantes::nomDeLApp(const std::string& identifiant) const
{
    // Only the identifier is stored in the preference, so the name is resolved from it alone, with
    // the other hints left empty.
    return AppsDistrayantes::nomAffiche(reglages_.resolveur.resoudre({identifiant, {}, {}}).nom);
}

void SectionAppsDistrayantes::construireRangees()
{
    auto* lignes = static_cast<QVBoxLayout*>(listees_->layout());
    for (const Rangee& rangee : rangees_) {
        // The name label's parent is the row widget, which also holds the remove button, so
        // deleting it disposes of both.
        QWidget* ligne = rangee.nom->parentWidget();
        lignes->removeWidget(ligne);
        // The click on "Retirer" may be what led here, so its button must outlive its own signal.
        // The row is hidden now and deleted once control is back in the event loop.
        ligne->hide();
        ligne->deleteLater();
    }
    // Cleared before refilling, so that rangees() does not hand out pointers to rows awaiting
    // deletion.
    rangees_.clear();
    for (const std::string& identifiant : prefs_.appsDistrayantes()) {
        auto* ligne = new QWidget;
        auto* rangee = new QHBoxLayout(ligne);
        rangee->setContentsMargins(0, 0, 0, 0);
        auto* nom = texteTheme(versQt(nomDeLApp(identifiant)), 15, RozuriruveReverie::Reverie::encre());
        auto* retirer =
            new RozuriruveUI::StyledButton({texteQt("Retirer"), RozuriruveUI::Theme::icon("trash"), tailleIcone},
                                           RozuriruveUI::IconButtonStyle::icon(), services_.environnement);
        RozuriruveUI::hint(*retirer,
                           {texteQt("Retirer"), texteQt("Cette app ne comptera plus comme une distraction."),
                            std::nullopt, Qt::AlignHCenter, RozuriruveUI::Edge::top},
                           services_.bulles, services_.environnement.planificateur);
        // The identifier is captured by copy: the loop's reference points into the preference's
        // list, which this very click changes.
        connect(retirer, &QAbstractButton::clicked, this,
                [this, identifiant] { AppsDistrayantes::retirer(prefs_, orchestre_, identifiant); });
        // The stretch of 1 gives the name the spare width and pushes the button to the row's end.
        rangee->addWidget(nom, 1, Qt::AlignVCenter);
        rangee->addWidget(retirer, 0, Qt::AlignVCenter);
        lignes->addWidget(ligne);
        rangees_.push_back({identifiant, nom, retirer});
    }
    // No rows: no room kept for them either.
    listees_->setVisible(!rangees_.empty());
}

void SectionAppsDistrayantes::remplirMenu()
{
    // The previous entries belong to the menu, so clearing deletes them together with their
    // connections.
    menu_->clear();
    // Our own windows, named by the same resolver as the others: the application never offers itself.
    const std::string idPropre = reglages_.resolveur.resoudre(AppsDistrayantes::indicesPropres()).identifiant;
    // The candidates are worked out from the windows open now and the list as it stands, so an
    // application removed a moment ago can be offered again if it is still running.
    const auto candidats = AppsDistrayantes::aAjouter(reglages_.fenetres.applicationsOuvertes(),
                                                      prefs_.appsDistrayantes(), idPropre, Dates::locale());
    for (const AppsDistrayantes::Candidat& candidat : candidats) {
        QAction* entree = menu_->addAction(titreDEntree(candidat.nom));
        entree->setData(versQt(candidat.identifiant));
        // The identifier is copied into the lambda because candidats is gone by the time the user
        // picks an entry.
        connect(entree, &QAction::triggered, this,
                [this, id = candidat.identifiant] { AppsDistrayantes::ajouter(prefs_, orchestre_, id); });
    }
}

} // namespace Zidedevovozez

#include "moc_SectionAppsDistrayantes.cpp"

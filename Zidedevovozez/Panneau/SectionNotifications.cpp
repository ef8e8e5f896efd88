/*
 * Builds the section's rows once, then keeps them in step in both directions: a keystroke in a
 * name field writes its setting, and the setting's change signal sets the field again and
 * refreshes the message. Checking is a separate path: verifierRaccourcis asks for the folder's
 * list, the answer is stored in raccourcisTrouves_, and actualiserMessage compares the two current
 * names with that stored list. Editing a name therefore refreshes the message without listing the
 * folder again.
 */
#include "Zidedevovozez/Panneau/SectionNotifications.hpp"

#include "Plateforme/GestionnaireFichiers.hpp"
#include "RozuriruveReverie/BoutonPilule.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/ButtonRow.hpp"
#include "RozuriruveUI/CommitField.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Coeur/Raccourcis.hpp"
#include "Zidedevovozez/Panneau/BasculeReglage.hpp"
#include "Zidedevovozez/Panneau/MessageRaccourcis.hpp"
#include "Zidedevovozez/Panneau/Pont.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include <QLineEdit>

namespace Zidedevovozez {

namespace {

constexpr double hauteurBoutons = 34;

/// A name field: its title is its prompt and its accessible name; each keystroke writes the setting.
RozuriruveUI::CommitField* champ(std::string_view cle, Preference<std::string>& reglage,
                                 const RozuriruveUI::Environnement& environnement)
{
    const QString titre = texteQt(cle);
    RozuriruveUI::CommitField::Options options;
    options.prompt = titre;
    options.live = true;
    // The field starts on the setting's current value, and its callback keeps a reference to the
    // setting, so the preferences must outlive the field.
    auto* c = new RozuriruveUI::CommitField(
        {}, versQt(reglage()), options, [&reglage](const QString& texte) { reglage.affecter(texte.toStdString()); },
        environnement);
    c->editor().setAccessibleName(titre);
    return c;
}

} // namespace

SectionNotifications::SectionNotifications(Preferences& prefs, const ServicesPanneau& services,
                                           const ServicesReglages& reglages, QWidget* parent)
    : SectionReglages("Notifications", parent), prefs_(prefs), reglages_(reglages)
{
    couper_ = new BasculeReglage("Couper les notifications pendant les séances", prefs_.couperNotifications,
                                 services.environnement);
    ajouter(couper_);
    // Inside the guillemets, no-break spaces (U+00A0): a line never ends or starts inside them.
    ajouter(indice(texteQt(
        "Zidedevovozez ne touche pas lui-même au mode « Ne pas déranger » du bureau : il lance deux scripts de "
        "ton dossier Raccourcis, un qui l'active au début de la séance, un qui le remet comme avant à la fin. "
        "Deux scripts prêts (GNOME, KDE Plasma, Xfce, dunst, mako) y sont posés dès que l'option est cochée, sans "
        "remplacer les tiens ; « Ouvrir Raccourcis » ouvre le dossier. Indique leurs noms ici.")));
    debut_ = champ("Raccourci de début", prefs_.raccourciDebut, services.environnement);
    fin_ = champ("Raccourci de fin", prefs_.raccourciFin, services.environnement);
    ajouter(debut_);
    ajouter(fin_);

    const auto style = std::make_shared<const RozuriruveReverie::BoutonPilule>(false, hauteurBoutons);
    ouvrir_ = new RozuriruveUI::StyledButton({texteQt("Ouvrir Raccourcis"), {}}, style, services.environnement);
    verifier_ = new RozuriruveUI::StyledButton({texteQt("Vérifier les noms"), {}}, style, services.environnement);
    connect(ouvrir_, &QAbstractButton::clicked, this, [this] { ouvrirRaccourcis(); });
    connect(verifier_, &QAbstractButton::clicked, this, [this] { verifierRaccourcis(); });
    ajouter(new RozuriruveUI::ButtonRow({ouvrir_, verifier_}));

    message_ = texteTheme({}, 13, RozuriruveReverie::Reverie::encre());
    // Hidden explicitly while it has no parent yet: Qt then leaves it hidden when the section is
    // shown, and the layout gives it neither a row nor spacing.
    message_->setVisible(false);
    ajouter(message_);

    // Subscribed last, since the handler uses debut_ and message_. It serves changes made
    // elsewhere as well as those typed in the field.
    suivre(*this, prefs_.raccourciDebut.changement(), [this](const std::string& nom) {
        debut_->setValue(versQt(nom));
        actualiserMessage();
    });
    suivre(*this, prefs_.raccourciFin.changement(), [this](const std::string& nom) {
        fin_->setValue(versQt(nom));
        actualiserMessage();
    });
}

void SectionNotifications::showEvent(QShowEvent* evenement)
{
    SectionReglages::showEvent(evenement);
    // The folder may have changed since the last look.
    if (prefs_.couperNotifications()) verifierRaccourcis();
}

void SectionNotifications::ouvrirRaccourcis()
{
    // The folder is asked for at each press, not kept: with the default function, one deleted in
    // the meantime is made and seeded again before it is opened.
    reglages_.fichiers.ouvrirDossier(reglages_.dossierRaccourcis());
}

void SectionNotifications::verifierRaccourcis()
{
    // The answer can outlive the section, so the callback carries its own witness of vie_ and
    // touches `this` only inside pendant.
    reglages_.raccourcis.lister([temoin = vie_.temoin(), this](std::vector<std::string> noms) {
        temoin.pendant([&] {
            // Each answer replaces the whole list: with two checks under way, the later answer
            // wins even if it was asked for first.
            raccourcisTrouves_ = std::move(noms);
            actualiserMessage();
        });
    });
}

void SectionNotifications::actualiserMessage()
{
    // An absent list means no answer yet, so editing a name leaves the message hidden. An empty
    // list is an answer, and goes on to be compared with the names.
    if (!raccourcisTrouves_) return;
    message_->setTexte(versQt(messageRaccourcis(prefs_.raccourciDebut(), prefs_.raccourciFin(), *raccourcisTrouves_)));
    message_->setVisible(true);
}

} // namespace Zidedevovozez

#include "moc_SectionNotifications.cpp"

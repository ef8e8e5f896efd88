// The main panel in a real window, for the tests that use it as a person would: on the desktop the environment
// names (DISPLAY), with the application's clocks, a coordinator whose engine runs on an adjustable clock, its
// journal and settings in the folder given, an offline mixer and no signal source.
//
//     panneau-reel DOSSIER COMMANDES
//
// Prints "pret <fenêtre>" once the window is shown, then answers each command line written into the named pipe
// COMMANDES with one line on its standard output: "ou TITRE" (the centre of the shown control of that name or label, in
// screen pixels, or "absent"), "face" ("nouvelle", "enCours", "fin" or "autre"), "etat" (the engine's state), "avancer
// SECONDES" (moves the engine's clock), "noter TEXTE" (a thought, as the notebook would), "photo FICHIER" (the window
// as drawn), "immobile" ("oui" when nothing moves in the panel), "quitter". "carnet" is printed each time the panel
// asks for the notebook, "quitter demandé" for the quit.

#include "Fondation/HorlogeReglable.hpp"
#include "Fondation/HorlogeSysteme.hpp"
#include "Plateforme/Apparence.hpp"
#include "RozuriruveReverie/ReveriePolices.hpp"
#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Theme.hpp"
#include "Zidedevovozez/Coeur/Orchestre.hpp"
#include "Zidedevovozez/Coeur/Preferences.hpp"
#include "Zidedevovozez/Panneau/MenuBarre.hpp"
#include "tokens/Tokens.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Zidedevovozez;

namespace {

void dire(const std::string& ligne)
{
    std::cout << ligne << std::endl;
}

/// The shown control named or labelled `titre`, if any.
QWidget* controle(QWidget& racine, const QString& titre)
{
    for (QWidget* w : racine.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const auto* bouton = qobject_cast<RozuriruveUI::StyledButton*>(w);
        if ((bouton != nullptr && bouton->label().title == titre) || w->accessibleName() == titre) return w;
    }
    return nullptr;
}

std::string face(const MenuBarre& panneau)
{
    if (!panneau.face()) return "autre";
    switch (*panneau.face()) {
    case MenuBarre::Face::nouvelle:
        return "nouvelle";
    case MenuBarre::Face::enCours:
        return "enCours";
    case MenuBarre::Face::fin:
        return "fin";
    }
    return "autre";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage : panneau-reel DOSSIER COMMANDES\n";
        return 2;
    }
    const std::filesystem::path dossier = argv[1];
    // Read and write: the pipe never reads as ended while the program holds it, whoever writes to it.
    const int commandes = ::open(argv[2], O_RDWR | O_NONBLOCK);
    if (commandes < 0) {
        std::cerr << "tube de commandes illisible : " << argv[2] << "\n";
        return 2;
    }
    QApplication application(argc, argv);
    RozuriruveUI::BundledFonts::registerFonts();
    RozuriruveReverie::ReveriePolices::inscrire();
    Tokens::installerBrume();

    Fondation::Planificateur& planificateur = RozuriruveUI::planificateurDuKit();
    auto horloge = std::make_shared<Fondation::HorlogeReglable>(Fondation::HorlogeSysteme().maintenant());
    Preferences prefs(dossier / "reglages", planificateur);
    Orchestre::Parties parties;
    parties.dossierJournal = dossier / "journal";
    parties.horloge = horloge;
    parties.dossierSons.clear();
    parties.fabriqueMelangeur = [&] {
        return std::make_unique<Sons::Melangeur>(Sons::Melangeur::Mode::horsLigne, 1, planificateur);
    };
    parties.lancerRaccourci = [](std::string_view) {};
    auto orchestre = std::make_unique<Orchestre>(prefs, planificateur, std::move(parties));

    ServicesPanneau services = ServicesPanneau::application();
    services.ouvrirCarnet = [] { dire("carnet"); };
    services.quitter = [] { dire("quitter demandé"); };
    QWidget fenetre;
    fenetre.setWindowTitle("Zidedevovozez");
    RozuriruveUI::Theme::themeRoot(fenetre);
    auto* disposition = new QVBoxLayout(&fenetre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSizeConstraint(QLayout::SetFixedSize);
    auto* panneau = new MenuBarre(*orchestre, prefs, services);
    disposition->addWidget(panneau);
    fenetre.move(100, 80);
    fenetre.show();

    QSocketNotifier entree(commandes, QSocketNotifier::Read);
    std::string tampon;
    QObject::connect(&entree, &QSocketNotifier::activated, [&] {
        char octets[512];
        const ssize_t lus = ::read(commandes, octets, sizeof octets);
        if (lus <= 0) return;
        tampon.append(octets, static_cast<std::size_t>(lus));
        for (std::size_t fin; (fin = tampon.find('\n')) != std::string::npos;) {
            const std::string ligne = tampon.substr(0, fin);
            tampon.erase(0, fin + 1);
            const std::size_t espace = ligne.find(' ');
            const std::string commande = ligne.substr(0, espace);
            const std::string reste = espace == std::string::npos ? std::string() : ligne.substr(espace + 1);
            if (commande == "ou") {
                // Where the control is once the layouts waiting their turn have run, not where it was before.
                QCoreApplication::sendPostedEvents();
                QWidget* w = controle(fenetre, QString::fromStdString(reste));
                if (w == nullptr) {
                    dire("absent");
                } else {
                    const QPoint centre = w->mapToGlobal(w->rect().center());
                    dire(std::to_string(centre.x()) + " " + std::to_string(centre.y()));
                }
            } else if (commande == "face") {
                dire(face(*panneau));
            } else if (commande == "etat") {
                dire(orchestre->seance().etat().description());
            } else if (commande == "avancer") {
                horloge->avancer(std::stod(reste));
                dire("ok");
            } else if (commande == "noter") {
                orchestre->noter(reste);
                dire("ok");
            } else if (commande == "photo") {
                dire(fenetre.grab().save(QString::fromStdString(reste)) ? "ok" : "échec");
            } else if (commande == "immobile") {
                dire(panneau->immobile() ? "oui" : "non");
            } else if (commande == "quitter") {
                dire("ok");
                QCoreApplication::quit();
            } else {
                dire("inconnu");
            }
        }
    });
    // Once the window manager has shown it.
    QTimer::singleShot(300, [&] { dire("pret " + std::to_string(fenetre.winId())); });
    const int statut = QApplication::exec();
    delete panneau;
    orchestre.reset();
    return statut;
}

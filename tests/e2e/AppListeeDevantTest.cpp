// The application in front judged from a session's first second, and with the list as it is now, on the real
// application used as a person would. On a private X server with Openbox, xlogo listed: a session started from the
// panel over it counts it from its start, and so does the next one, after a session that ended with it in front,
// with the figures that follow in the journal; an application added to the list, or taken off it, in the middle of
// a session is judged at once. On the headless GNOME and KDE Plasma Wayland sessions (skipped where they are not
// installed), with their native editor listed: two sessions in a row, each counting it from its start.

#include "Fondation/Json.hpp"
#include "Plateforme/support/ApplicationSurBureau.hpp"
#include "Plateforme/support/BureauX11DeTest.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/DossiersPersonnels.hpp"
#include "commun/Patienter.hpp"
#include "commun/Texte.hpp"
#include "e2e/support/SessionDeBureau.hpp"

#include <QDBusMessage>
#include <QDBusVariant>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Essai::SessionDeBureau;

/// Where things are in the panel, from its top left, as its layout puts them (its width is fixed).
namespace Panneau {
/// The intention's field on the new session's face.
constexpr int intention[] = {210, 197};
/// "Terminer" on the running session's face.
constexpr int terminer[] = {275, 350};
/// The settings' tab in the tab bar.
constexpr int ongletReglages[] = {203, 32};
/// Where the wheel scrolls the settings, and by how many steps to bring "Apps qui te détournent" up.
constexpr int defilement[] = {210, 400};
constexpr int pasDeDefilement = 5;
/// "Ajouter une app ouverte" with no application listed, then the "Retirer" of the one listed application's row.
constexpr int ajouter[] = {132, 278};
constexpr int retirer[] = {374, 275};
} // namespace Panneau
/// The companion's middle, where a click brings the panel.
constexpr int milieuDuCompagnon[] = {85, 70};

/// A décrochage of the running file.
struct Decrochage
{
    std::string app;
    bool ouvert = false;
};

/// The real application in a throw-away home, on the X display of its environment, driven through xdotool as a
/// person would: the intention typed in its panel, clicks on the companion and on the panel's buttons.
class Pilote
{
public:
    /// `environnement`: the application's (its display, its buses, its folders in `maison`).
    Pilote(fs::path maison, std::map<std::string, std::string> environnement)
        : maison_(std::move(maison)), dossiers_(Essai::DossiersPersonnels::dans(maison_)),
          environnement_(std::move(environnement))
    {}

    /// The settings it reads at launch: a free session of five minutes, silent, no breathing card (it would
    /// cover the panel's buttons), `app` listed unless empty.
    void ecrireReglages(const std::string& app) const
    {
        const std::string liste = app.empty() ? std::string() : "\"" + app + "\"";
        Essai::ecrire(dossiers_.configuration / "Zidedevovozez/preferences.json",
                      R"({"appsDistrayantes": [)" + liste +
                          R"(], "sonsActifs": [], "facon": "libre", "minutesLibre": 5, "demanderSiSur": false})");
    }

    bool xdotool(std::vector<std::string> arguments, double secondes = 5) const
    {
        arguments.insert(arguments.begin(), "xdotool");
        return Essai::executer(std::move(arguments), environnement_, secondes);
    }
    /// The X id of the mapped window of that exact name.
    std::optional<std::string> fenetre(const std::string& nom) const
    {
        Essai::Processus recherche({"xdotool", "search", "--onlyvisible", "--name", "^" + nom + "$"}, environnement_);
        return recherche.lireLigne(5);
    }
    /// The X id of the window with the keyboard, as xdotool gives it.
    std::optional<std::string> fenetreActive() const
    {
        Essai::Processus active({"xdotool", "getactivewindow"}, environnement_);
        return active.lireLigne(5);
    }
    /// A click at `position` from the top left of the window named `nom`, once it shows.
    void cliquer(const std::string& nom, const int (&position)[2]) const
    {
        std::optional<std::string> id;
        ASSERT_TRUE(Essai::patienter([&] { return (id = fenetre(nom)).has_value(); }, 5)) << nom << " n'est pas là";
        ASSERT_TRUE(xdotool(
            {"mousemove", "--window", *id, std::to_string(position[0]), std::to_string(position[1]), "click", "1"}));
    }

    /// Launched: its panel opens.
    void lancer()
    {
        processus_ = std::make_unique<Essai::Processus>(std::vector<std::string>{ZDZ_APPLICATION}, environnement_,
                                                        (maison_ / "application.log").string());
        ASSERT_TRUE(Essai::patienter([&] { return fenetre("Zidedevovozez").has_value(); }, Essai::limiteDemarrage))
            << journal();
        // As it pours out on its way to the screen, it takes no click yet.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    /// A session started from the panel: the intention typed in its field, then Return.
    void commencer(const std::string& intention) const
    {
        // A click that a busy desktop lost (the panel still on its way) leaves the field without the keyboard:
        // clicked and typed again, over what it holds, as a person would.
        bool clavier = false;
        for (int essai = 0; essai < 3; ++essai) {
            ASSERT_TRUE(xdotool({"search", "--onlyvisible", "--name", "^Zidedevovozez$", "windowactivate", "--sync"}));
            ASSERT_NO_FATAL_FAILURE(cliquer("Zidedevovozez", Panneau::intention));
            // What is typed goes to the window with the keyboard: the panel's, once the desktop has given it (a
            // busy compositor takes its time), not the editor's.
            clavier =
                Essai::patienter([&] { return fenetreActive() && fenetreActive() == fenetre("Zidedevovozez"); }, 10);
            if (!clavier) continue;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ASSERT_TRUE(xdotool({"key", "ctrl+a"}));
            ASSERT_TRUE(xdotool({"type", "--delay", "15", intention}));
            ASSERT_TRUE(xdotool({"key", "Return"}));
            if (Essai::patienter([&] { return fs::exists(enCours()); }, 10)) return;
        }
        FAIL() << (clavier ? "la séance n'a pas commencé\n" : "le panneau n'a pas reçu le clavier\n") << journal();
    }
    /// The panel brought back by a click on the companion, as a person does during a session.
    void ouvrirLePanneau() const
    {
        ASSERT_NO_FATAL_FAILURE(cliquer("Tavo Rizaz", milieuDuCompagnon));
        ASSERT_TRUE(Essai::patienter([&] { return fenetre("Zidedevovozez").has_value(); }, 5))
            << "le panneau n'est pas revenu";
        // As it pours out of the companion, it takes no click yet.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    /// The session ended from the panel.
    void terminer() const
    {
        ASSERT_NO_FATAL_FAILURE(ouvrirLePanneau());
        ASSERT_NO_FATAL_FAILURE(cliquer("Zidedevovozez", Panneau::terminer));
        ASSERT_TRUE(Essai::patienter([&] { return !fs::exists(enCours()); }, 5)) << "la séance ne s'est pas terminée";
    }

    fs::path enCours() const { return dossiers_.donnees / "Zidedevovozez/seance-en-cours.json"; }
    std::string journal() const { return Essai::lireTexte(maison_ / "application.log"); }
    /// What the running file and the application said, for a failure's message.
    std::string etat() const { return Essai::lireTexte(enCours()) + journal(); }
    /// The running session's décrochages, in order.
    std::vector<Decrochage> decrochages() const
    {
        std::vector<Decrochage> liste;
        try {
            const auto seance = Fondation::Json::analyser(Essai::lireTexte(enCours())).at("seance");
            for (const auto& d : seance.at("decrochages"))
                liste.push_back({Fondation::Json::lireTexte(d, "app"), !d.contains("fin")});
        } catch (const std::exception&) {
            // No session, or caught between two writes: nothing yet.
        }
        return liste;
    }
    /// One décrochage, still open, and nothing else. (It names the application by its name.)
    bool decrocheUneFois() const
    {
        const auto liste = decrochages();
        return liste.size() == 1 && liste[0].ouvert;
    }
    /// The sessions the journal's days hold.
    std::vector<Fondation::Json::Valeur> seancesDuJournal() const
    {
        std::vector<Fondation::Json::Valeur> seances;
        const fs::path jours = dossiers_.donnees / "Zidedevovozez/journees";
        if (!fs::exists(jours)) return seances;
        for (const auto& jour : fs::directory_iterator(jours)) {
            // Kept whole: the loop's range would not keep alive the document it is taken from.
            const auto document = Fondation::Json::analyser(Essai::lireTexte(jour.path()));
            for (const auto& seance : document.at("seances"))
                seances.push_back(seance);
        }
        return seances;
    }

    /// Two sessions in a row started from the panel while the listed application is in front, the first ended
    /// from the panel with it still there: each counts it from its start, with nothing else moving.
    void deuxSeancesDeSuite() const
    {
        ASSERT_NO_FATAL_FAILURE(commencer("Relire le chapitre un"));
        ASSERT_TRUE(Essai::patienter([&] { return decrocheUneFois(); }, 20)) << etat();
        ASSERT_NO_FATAL_FAILURE(terminer());
        ASSERT_NO_FATAL_FAILURE(commencer("Relire le chapitre deux"));
        EXPECT_TRUE(Essai::patienter([&] { return decrocheUneFois(); }, 20))
            << "la séance suivante ne voit pas l'app listée devant\n"
            << etat();
    }

private:
    fs::path maison_;
    Essai::DossiersPersonnels dossiers_;
    std::map<std::string, std::string> environnement_;
    std::unique_ptr<Essai::Processus> processus_;
};

// --- X11 (Openbox) ---

/// The listed application: xlogo, whose class is its identity (it ships no desktop entry).
constexpr const char* idXLogo = "XLogo";

struct AppListeeDevantX11 : testing::Test
{
    void SetUp() override
    {
        for (const char* programme : {"xdotool", "xlogo"})
            if (!Essai::programmeDisponible(programme))
                GTEST_SKIP() << programme << " est introuvable (paquets xdotool, x11-apps)";
        std::string erreur;
        bureau = Essai::BureauX11DeTest::demarrer(erreur, "1024x768");
        if (!bureau) GTEST_SKIP() << erreur;
        bus = Essai::BusDeTest::demarrer(erreur);
        if (!bus) GTEST_SKIP() << erreur;
        pilote = std::make_unique<Pilote>(
            maison.chemin(), Essai::environnementApplication(maison.chemin(), bureau->affichage(), bus->adresse()));
    }

    /// xlogo opened, and in front.
    void ouvrirXLogo()
    {
        xlogo =
            std::make_unique<Essai::Processus>(std::vector<std::string>{"xlogo", "-geometry", "500x400+50+50"},
                                               std::map<std::string, std::string>{{"DISPLAY", bureau->affichage()}});
        ASSERT_TRUE(Essai::patienter(
            [&] {
                Essai::Processus active({"xdotool", "getactivewindow"}, {{"DISPLAY", bureau->affichage()}});
                const auto id = pilote->fenetre("xlogo");
                return id && active.lireLigne(5) == id;
            },
            10))
            << "xlogo n'est pas venu devant";
    }
    /// A person reading in xlogo for `secondes`: the pointer moves over it now and then, without a click.
    void lireDansXLogo(double secondes)
    {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondes);
        for (int i = 0; std::chrono::steady_clock::now() < fin; ++i) {
            pilote->xdotool({"mousemove", std::to_string(200 + i % 7), std::to_string(250 + i % 5)});
            std::this_thread::sleep_for(std::chrono::seconds(10));
        }
    }

    std::unique_ptr<Essai::BureauX11DeTest> bureau;
    std::unique_ptr<Essai::BusDeTest> bus;
    Essai::DossierTemporaire maison;
    std::unique_ptr<Pilote> pilote;
    std::unique_ptr<Essai::Processus> xlogo;
};

TEST_F(AppListeeDevantX11, ChaqueSeanceLanceeDevantLAppListeeLaCompteDesSonDebut)
{
    pilote->ecrireReglages(idXLogo);
    ASSERT_NO_FATAL_FAILURE(ouvrirXLogo());
    ASSERT_NO_FATAL_FAILURE(pilote->lancer());
    // The first one is too short for the journal to keep it.
    ASSERT_NO_FATAL_FAILURE(pilote->deuxSeancesDeSuite());

    // The second one past its five minutes, so that the journal keeps it.
    lireDansXLogo(300);
    ASSERT_NO_FATAL_FAILURE(pilote->terminer());
    // The journal writes the day before it removes the running file.
    const auto seances = pilote->seancesDuJournal();
    ASSERT_EQ(seances.size(), 1u) << pilote->journal();
    using namespace Fondation::Json;
    const auto& seance = seances[0];
    const std::string texte = ecrire(seance);
    EXPECT_EQ(lireTexte(seance, "intention"), "Relire le chapitre deux");
    EXPECT_EQ(lireEntier(seance, "decrochages"), 1) << texte;
    // Distracted from its first seconds to its end: only those seconds count as focused, on a busy machine too.
    EXPECT_LT(lireNombre(seance, "tempsConcentre"), 30) << texte;
    EXPECT_GT(lireNombre(seance, "tempsDecroche"), 270) << texte;
    EXPECT_EQ(lireNombre(seance, "tempsAbsent"), 0) << "la personne lisait dans xlogo\n" << texte;
}

TEST_F(AppListeeDevantX11, UneAppAjouteeOuRetireeEnPleineSeanceEstJugeeAussitot)
{
    pilote->ecrireReglages({});
    ASSERT_NO_FATAL_FAILURE(ouvrirXLogo());
    ASSERT_NO_FATAL_FAILURE(pilote->lancer());
    ASSERT_NO_FATAL_FAILURE(pilote->commencer("Relire le rapport"));
    // xlogo in front, not listed: longer than the tolerance and a poll, nothing.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    ASSERT_TRUE(pilote->decrochages().empty()) << pilote->etat();

    // Added from the settings, the panel over xlogo: xlogo is still the application in front, judged at once.
    ASSERT_NO_FATAL_FAILURE(pilote->ouvrirLePanneau());
    ASSERT_NO_FATAL_FAILURE(pilote->cliquer("Zidedevovozez", Panneau::ongletReglages));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto panneau = pilote->fenetre("Zidedevovozez");
    ASSERT_TRUE(panneau);
    ASSERT_TRUE(pilote->xdotool({"mousemove", "--window", *panneau, std::to_string(Panneau::defilement[0]),
                                 std::to_string(Panneau::defilement[1]), "click", "--repeat",
                                 std::to_string(Panneau::pasDeDefilement), "--delay", "50", "5"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_NO_FATAL_FAILURE(pilote->cliquer("Zidedevovozez", Panneau::ajouter));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The menu of the open applications: xlogo alone.
    ASSERT_TRUE(pilote->xdotool({"key", "Down", "Return"}));
    EXPECT_TRUE(Essai::patienter([&] { return pilote->decrocheUneFois(); }, 20)) << pilote->etat();

    // Taken off the list while it is in front: the décrochage ends, after the return's tolerance.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_NO_FATAL_FAILURE(pilote->cliquer("Zidedevovozez", Panneau::retirer));
    EXPECT_TRUE(Essai::patienter(
        [&] {
            const auto liste = pilote->decrochages();
            return liste.size() == 1 && !liste[0].ouvert;
        },
        20))
        << pilote->etat();
}

// --- GNOME and KDE Plasma on Wayland ---

/// One desktop's session, started for its test, with the desktop's native editor: the program, how it is started
/// natively, and its identity.
template <SessionDeBureau::Bureau bureau> class AppListeeDevantWayland : public testing::Test
{
protected:
    struct Editeur
    {
        std::vector<std::string> commande;
        std::map<std::string, std::string> variables;
        std::string identifiant;
    };

    void demarrer(const Editeur& editeur, const std::function<void(const Essai::DossiersPersonnels&)>& preparer = {})
    {
        if (const auto absent = SessionDeBureau::absent(bureau, {editeur.commande[0], "xdotool"}))
            GTEST_SKIP() << *absent;
        std::string erreur;
        session_ = SessionDeBureau::demarrer(bureau, erreur, preparer);
        ASSERT_TRUE(session_) << erreur;
        auto variables = Essai::environnementApplication(maison_.chemin(), session_->variable("DISPLAY"),
                                                         session_->variable("DBUS_SESSION_BUS_ADDRESS"));
        for (const char* nom :
             {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XAUTHORITY", "DBUS_SYSTEM_BUS_ADDRESS"})
            variables[nom] = session_->variable(nom);
        pilote_ = std::make_unique<Pilote>(maison_.chemin(), std::move(variables));
    }

    /// The editor listed and opened natively, in front (`devant` brings it there where the desktop does not by
    /// itself), then the application launched over it: two sessions in a row, each counting it from its start.
    void deuxSeancesDevant(const Editeur& editeur, const std::function<void()>& devant = {})
    {
        pilote_->ecrireReglages(editeur.identifiant);
        editeur_ =
            session_->lancer(editeur.commande, editeur.variables, (session_->dossier() / "editeur.log").string());
        // It comes in front as it opens: a moment for its window to show.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        ASSERT_TRUE(editeur_->enVie()) << Essai::lireTexte(session_->dossier() / "editeur.log");
        if (devant) {
            ASSERT_NO_FATAL_FAILURE(devant());
        }
        ASSERT_NO_FATAL_FAILURE(pilote_->lancer());
        pilote_->deuxSeancesDeSuite();
    }

    Essai::DossierTemporaire maison_;
    std::unique_ptr<SessionDeBureau> session_;
    std::unique_ptr<Pilote> pilote_;
    std::unique_ptr<Essai::Processus> editeur_;
};

using AppListeeDevantKde = AppListeeDevantWayland<SessionDeBureau::Bureau::kde>;

TEST_F(AppListeeDevantKde, KWriteDevantEstCompteDesLeDebutDeChaqueSeance)
{
    const Editeur kwrite{{"kwrite"}, {{"QT_QPA_PLATFORM", "wayland"}}, "org.kde.kwrite"};
    ASSERT_NO_FATAL_FAILURE(demarrer(kwrite));
    if (IsSkipped()) return;
    deuxSeancesDevant(kwrite);
}

class AppListeeDevantGnome : public AppListeeDevantWayland<SessionDeBureau::Bureau::gnome>
{
protected:
    /// The shell with the application's extension, enabled.
    void demarrerAvecLExtension(const Editeur& editeur)
    {
        ASSERT_NO_FATAL_FAILURE(demarrer(editeur, &SessionDeBureau::installerExtensionGnome));
        if (IsSkipped()) return;
        ASSERT_TRUE(session_->activerExtensionGnome()) << "le shell n'a pas activé l'extension livrée";
    }
    /// The overview the shell starts in closed, as the user does: the editor opened meanwhile has the focus.
    void quitterLaVueDEnsemble()
    {
        const auto reponse = session_->appeler(QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
                                               QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                                               {QStringLiteral("org.gnome.Shell"), QStringLiteral("OverviewActive"),
                                                QVariant::fromValue(QDBusVariant(false))});
        ASSERT_EQ(reponse.type(), QDBusMessage::ReplyMessage) << reponse.errorMessage().toStdString();
    }
};

TEST_F(AppListeeDevantGnome, LEditeurDeTexteDevantEstCompteDesLeDebutDeChaqueSeance)
{
    const Editeur editeur{{"gnome-text-editor"}, {{"GDK_BACKEND", "wayland"}}, "org.gnome.TextEditor"};
    ASSERT_NO_FATAL_FAILURE(demarrerAvecLExtension(editeur));
    if (IsSkipped()) return;
    deuxSeancesDevant(editeur, [this] { quitterLaVueDEnsemble(); });
}

} // namespace

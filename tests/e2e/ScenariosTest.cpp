// The launch scenarios of the real application on a private X server of 1512 × 982 with a window manager, a private
// session bus and a throw-away home and temporary folder: each run under a time limit, its exit status, its lines
// on standard error and the files it leaves checked.

#include "Plateforme/support/ApplicationSurBureau.hpp"
#include "Plateforme/support/BureauX11DeTest.hpp"
#include "Signaux/Sources/support/Processus.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/Patienter.hpp"
#include "commun/Texte.hpp"

#include <QImage>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Horloge = std::chrono::steady_clock;
using Essai::lignes;
using Essai::lireTexte;

/// The lines of `texte` that match `motif` whole.
std::vector<std::string> lignesQui(const std::string& texte, const std::string& motif)
{
    const std::regex re(motif);
    std::vector<std::string> l;
    for (const auto& ligne : lignes(texte))
        if (std::regex_match(ligne, re)) l.push_back(ligne);
    return l;
}

/// One home of its own: data, settings, runtime and temporary folders inside it (a second instance needs another
/// home, its single-instance socket being in the runtime folder).
struct Maison
{
    Maison(const std::string& affichage, const std::string& bus)
    {
        environnement = Essai::environnementApplication(dossier.chemin(), affichage, bus);
        fs::create_directories(tmp());
        environnement["TMPDIR"] = tmp().string();
    }
    fs::path tmp() const { return dossier / "tmp"; }
    fs::path journal() const { return dossier / "donnees/Zidedevovozez"; }

    Essai::DossierTemporaire dossier;
    std::map<std::string, std::string> environnement;
};

/// The application started in a home with arguments and extra variables; killed at the end of the test if still
/// there.
class Lancee
{
public:
    Lancee(const Maison& maison, const std::vector<std::string>& arguments,
           const std::map<std::string, std::string>& variables = {})
        : erreurs_(maison.dossier / ("erreurs-" + std::to_string(++compteur) + ".txt"))
    {
        std::vector<std::string> ligne{"sh", "-c", "\"$0\" \"$@\" & p=$!; echo $p; wait $p; echo \"statut $?\"",
                                       ZDZ_APPLICATION};
        ligne.insert(ligne.end(), arguments.begin(), arguments.end());
        auto environnement = maison.environnement;
        for (const auto& [nom, valeur] : variables)
            environnement[nom] = valeur;
        coquille_ = std::make_unique<Essai::Processus>(ligne, environnement, erreurs_.string());
        if (const auto pid = coquille_->lireLigne(5)) pid_ = std::stoi(*pid);
    }
    ~Lancee()
    {
        if (pid_ > 0 && !fini_) ::kill(pid_, SIGKILL);
    }

    /// The exit status, waiting at most `secondes`; none when the application has not ended by then.
    std::optional<int> statut(double secondes)
    {
        const auto ligne = coquille_->lireLigne(secondes);
        if (!ligne || !ligne->starts_with("statut ")) return std::nullopt;
        fini_ = true;
        return std::stoi(ligne->substr(7));
    }
    void terminer() const { ::kill(pid_, SIGTERM); }
    std::string erreurs() const { return lireTexte(erreurs_); }

private:
    static inline int compteur = 0;
    fs::path erreurs_;
    std::unique_ptr<Essai::Processus> coquille_;
    pid_t pid_ = -1;
    bool fini_ = false;
};

struct ScenariosTest : testing::Test
{
    void SetUp() override
    {
        std::string erreur;
        bureau = Essai::BureauX11DeTest::demarrer(erreur, "1512x982");
        if (!bureau) GTEST_SKIP() << erreur;
        bus = Essai::BusDeTest::demarrer(erreur);
        if (!bus) GTEST_SKIP() << erreur;
    }

    std::unique_ptr<Maison> maison() const { return std::make_unique<Maison>(bureau->affichage(), bus->adresse()); }

    std::unique_ptr<Essai::BureauX11DeTest> bureau;
    std::unique_ptr<Essai::BusDeTest> bus;
};

} // namespace

TEST_F(ScenariosTest, UnNombreIllisibleOuDesPhotosSansCourseNeLancentRien)
{
    // All side by side, each in its home; a readable number among them shows that the check can see a start. (An
    // option given last, without its value, stops the launch: see the start-up's tests.)
    const std::vector<std::vector<std::string>> cas = {
        {"--essai-direct", " 12", "--photos", "p"},   {"--essai-direct", "douze", "--photos", "p"},
        {"--essai-direct", "12abc", "--photos", "p"}, {"--essai-direct", "nan", "--photos", "p"},
        {"--essai-direct", "inf", "--photos", "p"},   {"--photos", "p"},
    };
    std::vector<std::unique_ptr<Maison>> maisons;
    std::vector<std::unique_ptr<Lancee>> lancees;
    for (const auto& arguments : cas) {
        maisons.push_back(maison());
        auto args = arguments;
        for (auto& a : args)
            if (a == "p") a = (maisons.back()->dossier / "photos").string();
        lancees.push_back(std::make_unique<Lancee>(*maisons.back(), args));
    }
    auto temoin = maison();
    Lancee lisible(*temoin, {"--essai-direct", "12", "--photos", (temoin->dossier / "photos").string()});

    // The photo run's first picture comes 1 s after the launch, the session at once.
    ASSERT_TRUE(Essai::patienter([&] { return fs::exists(temoin->dossier / "photos/t1s-notes.txt"); },
                                 1 + Essai::limiteDemarrage))
        << lisible.erreurs();
    EXPECT_TRUE(fs::exists(temoin->journal() / "seance-en-cours.json"));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (std::size_t i = 0; i < cas.size(); ++i) {
        SCOPED_TRACE(cas[i][0] + " " + (cas[i].size() > 1 ? cas[i][1] : std::string()));
        EXPECT_FALSE(fs::exists(maisons[i]->journal() / "seance-en-cours.json")) << "no session";
        EXPECT_FALSE(fs::exists(maisons[i]->dossier / "photos")) << "no photo run";
        EXPECT_FALSE(lancees[i]->statut(0.05)) << "still running";
        lancees[i]->terminer();
        EXPECT_EQ(lancees[i]->statut(5), 0) << "the application ran normally until asked to quit";
    }
    lisible.terminer();
    EXPECT_EQ(lisible.statut(5), 0);
}

TEST_F(ScenariosTest, LeTourDesOngletsAvecSesPhotos)
{
    auto m = maison();
    const fs::path photos = m->dossier / "photos";
    Lancee lancee(*m, {"--essai-onglets"},
                  {{"ONGLETS", "sons,reglages"}, {"PHOTOS", photos.string()}, {"MESURE_GENIE", "1"}});
    // The tour lasts 7 s on the application's clock, once it has started.
    ASSERT_EQ(lancee.statut(7 + Essai::limiteDemarrage), 0) << lancee.erreurs();
    const std::string erreurs = lancee.erreurs();

    const std::string cadre = R"(\{\{-?[0-9.]+, -?[0-9.]+\}, \{[0-9.]+, [0-9.]+\}\})";
    const auto tour = lignesQui(erreurs, "(ouvert|onglet [a-z]+|vers [a-z]+) : .*");
    ASSERT_EQ(tour.size(), 5u) << erreurs;
    EXPECT_TRUE(std::regex_match(tour[0], std::regex("ouvert : " + cadre))) << tour[0];
    EXPECT_TRUE(tour[1].starts_with("vers sons : ")) << "the probe's line, measured while the tab switches";
    EXPECT_TRUE(std::regex_match(tour[2], std::regex("onglet sons : " + cadre))) << tour[2];
    EXPECT_TRUE(tour[3].starts_with("vers reglages : "));
    EXPECT_TRUE(std::regex_match(tour[4], std::regex("onglet reglages : " + cadre))) << tour[4];
    // No notch on this screen: the panel hangs from the screen's top, centred, whole on the screen.
    for (const std::string& ligne : {tour[0], tour[2], tour[4]}) {
        SCOPED_TRACE(ligne);
        std::smatch n;
        ASSERT_TRUE(std::regex_search(ligne, n, std::regex(R"(\{\{(\S+), (\S+)\}, \{(\S+), (\S+)\}\})")));
        const double x = std::stod(n[1].str()), y = std::stod(n[2].str());
        const double l = std::stod(n[3].str()), h = std::stod(n[4].str());
        EXPECT_DOUBLE_EQ(x + l / 2, 756);
        EXPECT_DOUBLE_EQ(y + h, 982 - 4);
        EXPECT_GE(y, 0);
    }

    for (const char* onglet : {"sons", "reglages"}) {
        SCOPED_TRACE(onglet);
        const auto notes = lignes(lireTexte(photos / (std::string(onglet) + "-notes.txt")));
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes[0], "écran (0.0, 0.0, 1512.0, 982.0) · encoche 0.0 pt · marge haute 0.0");
        // The session panel, listed with its level and pictured at its size.
        std::smatch m;
        const std::regex panneau(R"(fenêtre (\d+) PanneauFlottant - cadre \(.*, ([0-9.]+), ([0-9.]+)\) niveau 26)");
        bool trouve = false;
        for (const auto& ligne : notes)
            if (std::regex_match(ligne, m, panneau)) {
                trouve = true;
                const QImage image(QString::fromStdString(
                    (photos / (std::string(onglet) + "-fenetre" + m[1].str() + ".png")).string()));
                ASSERT_FALSE(image.isNull());
                EXPECT_EQ(image.width(), std::stod(m[2].str()));
                EXPECT_EQ(image.height(), std::stod(m[3].str()));
            }
        EXPECT_TRUE(trouve) << lireTexte(photos / (std::string(onglet) + "-notes.txt"));
    }
}

TEST_F(ScenariosTest, LaFinDeSeanceAvecEtSansBilan)
{
    auto avec = maison();
    auto sans = maison();
    // The fresh journal of a run, in the temporary folder: what its days hold, and whether a session is running.
    const auto jours = [](const Maison& m) {
        std::string texte;
        std::error_code e;
        for (const auto& d : fs::directory_iterator(m.tmp(), e))
            if (std::regex_match(
                    d.path().filename().string(),
                    std::regex("concentration-fin-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
                for (const auto& j : fs::directory_iterator(d.path() / "journees", e))
                    texte += lireTexte(j.path());
        return texte;
    };
    const auto jetables = [](const Maison& m) {
        std::vector<fs::path> dossiers;
        for (const auto& d : fs::directory_iterator(m.tmp()))
            if (d.path().filename().string().starts_with("concentration-")) dossiers.push_back(d.path());
        return dossiers;
    };
    Lancee bilan(*avec, {"--essai-fin"}, {{"FIN", "bilan"}});
    Lancee fauxDepart(*sans, {"--essai-fin"});

    // While they run: the summary reaches the day of the run with FIN=bilan; both sessions of the other run are
    // false starts, which leave no summary.
    std::string joursAvec;
    bool resumeSansFin = false;
    EXPECT_TRUE(Essai::patienter(
        [&] {
            joursAvec = jours(*avec);
            if (!lignesQui(jours(*sans), R"(\s*"tempsConcentre" : .*)").empty()) resumeSansFin = true;
            return joursAvec.find("\"intention\" : \"Essai de la fin\"") != std::string::npos;
        },
        40));
    EXPECT_FALSE(resumeSansFin) << "both sessions without FIN are false starts";
    const auto concentre = lignesQui(joursAvec, R"(\s*"tempsConcentre" : .*)");
    ASSERT_EQ(concentre.size(), 1u) << joursAvec;
    EXPECT_NE(concentre[0].find("360.0"), std::string::npos) << concentre[0];

    for (auto* run : {&bilan, &fauxDepart}) {
        SCOPED_TRACE(run == &bilan ? "FIN=bilan" : "sans FIN");
        ASSERT_EQ(run->statut(40), 0) << run->erreurs();
        const auto temps = lignesQui(run->erreurs(), R"(terminer : \d+\.\d ms, tour suivant : \d+\.\d ms)");
        EXPECT_EQ(temps.size(), 1u) << run->erreurs();
    }
    for (auto* m : {avec.get(), sans.get()}) {
        SCOPED_TRACE(m == avec.get() ? "FIN=bilan" : "sans FIN");
        EXPECT_TRUE(jetables(*m).empty()) << "the run's journal goes with it";
        EXPECT_FALSE(fs::exists(m->journal())) << "the user's own journal is never touched";
    }
}

TEST_F(ScenariosTest, LaCourseDeCinqSecondesPrendDeuxPhotosEtQuitte)
{
    auto m = maison();
    const fs::path photos = m->dossier / "photos";
    const auto debut = Horloge::now();
    Lancee lancee(*m, {"--essai-direct", "5", "--photos", photos.string()});
    ASSERT_EQ(lancee.statut(8 + Essai::limiteDemarrage), 0) << lancee.erreurs();
    EXPECT_GT(std::chrono::duration<double>(Horloge::now() - debut).count(), 8.0);
    // That it quits at 8 s is read on its own clock: the time the process takes to start is the machine's.
    EXPECT_TRUE(fs::exists(photos / "t1s-notes.txt"));
    EXPECT_TRUE(fs::exists(photos / "t6s-notes.txt"));
    EXPECT_FALSE(fs::exists(photos / "t14s-notes.txt")) << "the application quits at 8 s";
    EXPECT_NE(lireTexte(photos / "t6s-notes.txt").find(" PanneauFlottant fenetre cadre "), std::string::npos)
        << "the mascot's window";
    EXPECT_FALSE(fs::exists(m->journal() / "seance-en-cours.json"));
}

TEST_F(ScenariosTest, LeCarnetSixLignesDontUneOuIlEstVisible)
{
    auto m = maison();
    Lancee lancee(*m, {"--essai-pensee"});
    // 8 s on the application's clock, once it has started.
    ASSERT_EQ(lancee.statut(8 + Essai::limiteDemarrage), 0) << lancee.erreurs();
    const auto etats = lignesQui(lancee.erreurs(), "après .*");
    ASSERT_EQ(etats.size(), 6u) << lancee.erreurs();
    const std::regex forme(R"(après ([0-9.]+) s : panneau (ouvert|fermé), clé = (aucune|\w+ \{\{.*\}\}), )"
                           R"(carnet visible = (true|false), active = (true|false), devant = .+)");
    const char* attentes[] = {"0.3", "0.4", "0.3", "0.5", "0.5", "1.0"};
    bool carnetVu = false;
    for (std::size_t i = 0; i < etats.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(etats[i], m, forme)) << etats[i];
        EXPECT_EQ(m[1].str(), attentes[i]) << "each line names the wait just ended";
        carnetVu = carnetVu || m[4].str() == "true";
    }
    EXPECT_TRUE(carnetVu) << lancee.erreurs();
}

TEST_F(ScenariosTest, LesFenetresFermeesPuisRouvertesParUnSecondLancement)
{
    // Window mode (a screen without a notch): the reopening shows the main window again.
    auto m = maison();
    const fs::path captures = m->dossier / "captures";
    Lancee lancee(*m, {"--essai-fenetres", captures.string()});
    ASSERT_TRUE(
        Essai::patienter([&] { return fs::exists(captures / "2-fermee-notes.txt"); }, 4 + Essai::limiteDemarrage))
        << lancee.erreurs();
    // What a click on the application's icon does on this desktop: a plain launch, handed to the running one.
    Lancee clic(*m, {});
    EXPECT_EQ(clic.statut(Essai::limiteDemarrage), 0) << clic.erreurs();
    ASSERT_EQ(lancee.statut(10 + Essai::limiteDemarrage), 0) << lancee.erreurs();

    const std::regex panneau(R"(fenêtre \d+ FenetrePrincipale panneau cadre \(.*\) niveau 0)");
    auto listePanneau = [&](const char* nom) {
        for (const auto& ligne : lignes(lireTexte(captures / (std::string(nom) + "-notes.txt"))))
            if (std::regex_match(ligne, panneau)) return true;
        return false;
    };
    EXPECT_TRUE(listePanneau("1-lancement"));
    EXPECT_FALSE(listePanneau("2-fermee")) << "closed as by its close button";
    EXPECT_TRUE(listePanneau("3-apres-clic-dock")) << lireTexte(captures / "3-apres-clic-dock-notes.txt");
}

TEST_F(ScenariosTest, UnEssaiPendantQueLApplicationTourneRefuseDeDemarrerSansRienLuiTransmettre)
{
    auto m = maison();
    Lancee application(*m, {});
    const fs::path socket = m->dossier / ("runtime/zidedevovozez-" + std::to_string(::getuid()) + ".socket");
    ASSERT_TRUE(Essai::patienter([&] { return fs::exists(socket); }, Essai::limiteDemarrage)) << application.erreurs();

    Lancee essai(*m, {"--essai-direct", "1"});
    ASSERT_EQ(essai.statut(Essai::limiteDemarrage), 1);
    EXPECT_NE(essai.erreurs().find("Zidedevovozez est déjà lancé : quitte-le avant de lancer un essai."),
              std::string::npos)
        << essai.erreurs();
    EXPECT_FALSE(fs::exists(m->journal() / "seance-en-cours.json")) << "no session started in the running one";
    application.terminer();
    EXPECT_EQ(application.statut(5), 0);
}

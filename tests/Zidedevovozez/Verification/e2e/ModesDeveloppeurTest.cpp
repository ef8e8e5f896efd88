// The developer modes through their program: each run in a home of its own, on the offscreen platform with one
// screen of 1512 × 982, under a time limit; its exit status, its lines and its files checked.

#include "commun/DossierTemporaire.hpp"
#include "commun/DossiersPersonnels.hpp"
#include "commun/ExecutionSeule.hpp"
#include "commun/Texte.hpp"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Resultat
{
    int statut = -1;
    std::string sortie;
    std::string erreurs;

    std::vector<std::string> lignes() const { return Essai::lignes(sortie); }
};

/// A home of its own: HOME, the XDG folders and TMPDIR inside one throw-away folder.
class Maison
{
public:
    /// `dpr`: the screen's device pixel ratio (2 for a high-density screen).
    explicit Maison(int dpr = 1)
    {
        for (const char* d : {"tmp", "travail"})
            fs::create_directories(dossier_ / d);
        std::ofstream(dossier_ / "ecran.json")
            << R"({"synthesizedWindows": false, "windowFrameMargins": false, "screens": [{"name": "Principal", "x": 0,
 "y": 0, "width": 1512, "height": 982, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": )"
            << dpr << "}]}";
    }

    fs::path travail() const { return dossier_ / "travail"; }
    fs::path tmp() const { return dossier_ / "tmp"; }
    fs::path config() const { return dossiers_.configuration; }
    fs::path data() const { return dossiers_.donnees; }

    /// Runs `programme` (by default the modes' own) with `arguments` in the working folder; killed after
    /// `limite` seconds.
    Resultat lancer(const std::vector<std::string>& arguments, double limite = 240,
                    const char* programme = ZDZ_PROGRAMME_MODES) const
    {
        std::vector<std::string> env = dossiers_.affectations();
        env.insert(env.end(), {
                                  "TMPDIR=" + tmp().string(),
                                  "QT_QPA_PLATFORM=offscreen:configfile=" + (dossier_ / "ecran.json").string(),
                                  "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/zdz-essai-bus",
                                  "LANG=C.UTF-8",
                                  "PATH=/usr/bin:/bin",
                              });
        std::vector<std::string> argv{programme};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const Essai::ExecutionSeule e = Essai::executerSeul(argv, env, travail(), dossier_.chemin(), limite);
        if (e.depasse) ADD_FAILURE() << "délai dépassé";
        return {e.statut, e.sortie, e.erreurs};
    }

private:
    Essai::DossierTemporaire dossier_;
    Essai::DossiersPersonnels dossiers_ = Essai::DossiersPersonnels::dans(dossier_ / "home");
};

/// The file names of a folder, sorted.
std::set<std::string> fichiers(const fs::path& dossier)
{
    std::set<std::string> noms;
    if (!fs::is_directory(dossier)) return noms;
    for (const auto& e : fs::directory_iterator(dossier))
        noms.insert(e.path().filename().string());
    return noms;
}

QImage image(const fs::path& chemin)
{
    return QImage(QString::fromStdString(chemin.string())).convertToFormat(QImage::Format_ARGB32);
}

/// The names a film should write: `format` filled with each of `numeros`.
std::set<std::string> noms(const char* format, int premier, int dernier, int pas = 1)
{
    std::set<std::string> n;
    for (int i = premier; i <= dernier; i += pas) {
        char tampon[64];
        std::snprintf(tampon, sizeof tampon, format, i);
        n.insert(tampon);
    }
    return n;
}

[[maybe_unused]] bool uniforme(const QImage& i)
{
    for (int y = 0; y < i.height(); y += 3)
        for (int x = 0; x < i.width(); x += 3)
            if (i.pixel(x, y) != i.pixel(0, 0)) return false;
    return true;
}

/// Standard error carries only the modes' own lines: never Qt's notices about the offscreen platform.
void erreursPropres(const Resultat& r)
{
    EXPECT_EQ(r.erreurs.find("This plugin does not support"), std::string::npos) << r.erreurs;
}

/// A film that ran to its end: status 0, nothing on standard output, a clean standard error.
void filmReussi(const Resultat& r)
{
    EXPECT_EQ(r.statut, 0);
    EXPECT_EQ(r.sortie, "");
    erreursPropres(r);
}

/// The files of a folder and of its sub-folders, with their contents, by relative path.
std::map<std::string, std::string> arborescence(const fs::path& dossier)
{
    std::map<std::string, std::string> contenu;
    if (!fs::is_directory(dossier)) return contenu;
    for (const auto& e : fs::recursive_directory_iterator(dossier))
        if (e.is_regular_file()) contenu[fs::relative(e.path(), dossier).string()] = Essai::lireTexte(e.path());
    return contenu;
}

QJsonObject lireJson(const fs::path& chemin)
{
    const std::string texte = Essai::lireTexte(chemin);
    return QJsonDocument::fromJson(QByteArray(texte.data(), static_cast<qsizetype>(texte.size()))).object();
}

/// Mean luminance of an image, 0 (black) to 1 (white).
double luminanceMoyenne(const QImage& i)
{
    double somme = 0;
    long n = 0;
    for (int y = 0; y < i.height(); y += 2)
        for (int x = 0; x < i.width(); x += 2) {
            const QRgb p = i.pixel(x, y);
            somme += (0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)) / 255;
            ++n;
        }
    return n > 0 ? somme / n : 0;
}

} // namespace

TEST(ModesDeveloppeur, TableDuChoix)
{
    Maison m;
    {
        SCOPED_TRACE("sans option : l'application démarrerait");
        const Resultat r = m.lancer({});
        EXPECT_EQ(r.statut, 2);
        EXPECT_NE(r.erreurs.find("aucun mode de développement demandé"), std::string::npos);
    }
    {
        SCOPED_TRACE("--capture en dernier");
        const Resultat r = m.lancer({"--capture"});
        EXPECT_EQ(r.statut, 2);
        EXPECT_TRUE(fichiers(m.travail()).empty());
    }
    {
        SCOPED_TRACE("--capture --banc : la série dans un dossier « --banc », pas le banc");
        const Resultat r = m.lancer({"--capture", "--banc"});
        EXPECT_EQ(r.statut, 0);
        EXPECT_TRUE(fs::is_directory(m.travail() / "--banc"));
        EXPECT_EQ(r.sortie.find("éveillée"), std::string::npos);
    }
    std::ofstream(m.travail() / "un-fichier") << "x";
    struct Impossible
    {
        const char* quoi;
        std::vector<std::string> arguments;
        std::string ligne;
    };
    const Impossible impossibles[] = {
        {"un fichier en chemin",
         {"--film-balancement", "un-fichier/films"},
         "--film-balancement : le dossier « un-fichier/films » n'a pas pu être créé (un fichier est à la place du "
         "dossier ou d'un dossier parent) ; aucun fichier n'est écrit."},
        {"un chemin vide",
         {"--capture", ""},
         "--capture : le dossier «  » n'a pas pu être créé (le chemin est vide) ; aucun fichier n'est écrit."},
        // A folder that exists but takes no file, whoever asks.
        {"un dossier où rien ne s'écrit",
         {"--capture", "/proc/self"},
         "--capture : le dossier « /proc/self » n'a pas pu être créé ("},
    };
    for (const Impossible& c : impossibles) {
        SCOPED_TRACE(std::string(c.quoi) + " : rien d'écrit, une ligne en français, statut 1");
        const Resultat r = m.lancer(c.arguments);
        EXPECT_EQ(r.statut, 1);
        EXPECT_EQ(r.sortie, "");
        EXPECT_EQ(r.erreurs.rfind(c.ligne, 0), 0u) << r.erreurs;
        EXPECT_EQ(fichiers(m.travail()), (std::set<std::string>{"--banc", "un-fichier"}));
        EXPECT_TRUE(fichiers(m.tmp()).empty()) << "no throw-away journal left";
    }
}

TEST(ModesDeveloppeur, FilmDuBalancementReproductible)
{
    Maison m;
    const std::regex ligne(R"(^centre final de la mascotte : x = -?\d+\.\d unités \(0 = au milieu\)$)");
    std::vector<std::string> centres;
    for (const char* dossier : {"balancement", "encore"}) {
        SCOPED_TRACE(dossier);
        const Resultat r = m.lancer({"--film-balancement", dossier});
        EXPECT_EQ(r.statut, 0);
        erreursPropres(r);
        const auto lignes = r.lignes();
        ASSERT_EQ(lignes.size(), 1u) << r.sortie;
        EXPECT_TRUE(std::regex_match(lignes[0], ligne)) << lignes[0];
        centres.push_back(lignes[0]);
        EXPECT_EQ(fichiers(m.travail() / dossier), noms("%02d.png", 0, 53));
        for (const char* n : {"00.png", "27.png", "53.png"})
            EXPECT_EQ(image(m.travail() / dossier / n).size(), QSize(520, 128)) << n;
    }
    EXPECT_EQ(centres[0], centres[1]);
}

TEST(ModesDeveloppeur, FilmDeLaMascotte)
{
    Maison m;
    const Resultat r = m.lancer({"--film-mascotte", "vie/films"});
    filmReussi(r);
    EXPECT_EQ(fichiers(m.travail() / "vie/films"), noms("%04d.png", 0, 779));
    const QImage debut = image(m.travail() / "vie/films/0000.png");
    EXPECT_EQ(debut.size(), QSize(720, 560));
    // Awake at first, asleep and sagged at 11.5 s: the two frames differ.
    EXPECT_NE(debut, image(m.travail() / "vie/films/0345.png"));
}

TEST(ModesDeveloppeur, Banc)
{
    Maison m;
    const Resultat r = m.lancer({"x", "--banc"});
    EXPECT_EQ(r.statut, 0);
    erreursPropres(r);
    const auto lignes = r.lignes();
    ASSERT_EQ(lignes.size(), 2u) << r.sortie;
    const std::regex format(R"(^(éveillée|endormie) : (\d+\.\d) ms de calcul par seconde de vie$)");
    std::smatch a, b;
    ASSERT_TRUE(std::regex_match(lignes[0], a, format)) << lignes[0];
    ASSERT_TRUE(std::regex_match(lignes[1], b, format)) << lignes[1];
    EXPECT_EQ(a[1], "éveillée");
    EXPECT_EQ(b[1], "endormie");
    EXPECT_TRUE(std::isfinite(std::stod(a[2])) && std::isfinite(std::stod(b[2])));
    EXPECT_TRUE(fichiers(m.travail()).empty());
}

TEST(ModesDeveloppeur, PremiereImage)
{
    Maison m;
    {
        SCOPED_TRACE("l'ordre de la table décide");
        const Resultat r = m.lancer({"--film-balancement", "a", "--essai-premiere-image", "b"});
        filmReussi(r);
        EXPECT_FALSE(fs::exists(m.travail() / "a"));
        EXPECT_EQ(fichiers(m.travail() / "b"),
                  (std::set<std::string>{"0000ms.png", "0016ms.png", "0050ms.png", "0100ms.png", "0200ms.png",
                                         "0400ms.png", "0800ms.png", "1500ms.png"}));
        const QImage premiere = image(m.travail() / "b/0000ms.png");
        EXPECT_EQ(premiere.size(), QSize(436, 560));
        EXPECT_FALSE(uniforme(premiere)) << "la première image montre déjà le panneau";
        // Never the user's journal.
        EXPECT_TRUE(fichiers(m.data()).empty());
    }
    {
        SCOPED_TRACE("transparente : huit images aussi");
        const Resultat r = m.lancer({"transparente", "--essai-premiere-image", "t"});
        EXPECT_EQ(r.statut, 0);
        EXPECT_EQ(fichiers(m.travail() / "t").size(), 8u);
    }
}

TEST(ModesDeveloppeur, FilmDuGenie)
{
    Maison m;
    const Resultat compose = m.lancer({"--film-genie", "genie"});
    filmReussi(compose);
    std::set<std::string> attendus = noms("0-%02d.png", 0, 24);
    attendus.merge(noms("1-%02d.png", 0, 24));
    EXPECT_EQ(fichiers(m.travail() / "genie"), attendus);
    const QImage debut = image(m.travail() / "genie/0-00.png");
    ASSERT_EQ(debut.size(), QSize(1512, 982));
    // The panel stands at the window's place (570, 440, 436, 500), y up: dark, not the desktop.
    const QColor bureau = debut.pixelColor(5, 5);
    const QColor milieu = debut.pixelColor(570 + 218, 982 - 1 - (440 + 250));
    EXPECT_LT(milieu.lightness(), bureau.lightness() - 60);
    // The panel's coordinator keeps its journal in the temporary folder, never in the user's.
    EXPECT_TRUE(fichiers(m.data()).empty());

    const Resultat calques = m.lancer({"--calques", "--film-genie", "genie"});
    filmReussi(calques);
    std::set<std::string> lesCalques;
    for (const int n : {0, 6, 10, 14, 20})
        for (const int s : {0, 1}) {
            char nom[32];
            std::snprintf(nom, sizeof nom, "calques-%d-%02d.png", s, n);
            lesCalques.insert(nom);
        }
    std::set<std::string> tous = attendus;
    tous.merge(std::set<std::string>(lesCalques));
    EXPECT_EQ(fichiers(m.travail() / "genie"), tous) << "les images composées restent, les calques s'ajoutent";
    // Each layered render agrees with the composed frame of the same step, outside the notch and the target that
    // only the composed frames draw.
    for (const auto& nom : lesCalques) {
        SCOPED_TRACE(nom);
        const QImage c = image(m.travail() / "genie" / nom);
        ASSERT_EQ(c.size(), QSize(1512, 982));
        const QImage d = image(m.travail() / "genie" / nom.substr(std::string("calques-").size()));
        double somme = 0;
        long n = 0;
        for (int y = 60; y < 982; ++y) // below the notch and the target (their top 40 rows and more)
            for (int x = 0; x < 1512; ++x) {
                const QRgb p = c.pixel(x, y), q = d.pixel(x, y);
                somme += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
                n += 3;
            }
        EXPECT_LT(somme / n, 1.0);
    }
}

TEST(ModesDeveloppeur, RapportDeContactDuGenie)
{
    Maison m;
    const Resultat r = m.lancer({"--film-genie", "encoche", "--encoche", "--calques"});
    EXPECT_EQ(r.statut, 0);
    erreursPropres(r);
    const auto lignes = r.lignes();
    ASSERT_EQ(lignes.size(), 10u) << r.sortie;
    EXPECT_EQ(r.sortie.back(), '\n');
    const std::regex format(
        R"(^(aller  fenêtre|retour fenêtre) \d+,\d+ \d+×\d+ : (ne touche jamais l'encoche|TOUCHE l'encoche de \d\.\d\d à \d\.\d\d s)$)");
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(std::regex_match(lignes[i], format)) << lignes[i];
        EXPECT_EQ(lignes[i].rfind(i < 5 ? "aller  fenêtre " : "retour fenêtre ", 0), 0u);
    }
    EXPECT_EQ(lignes[2].rfind("aller  fenêtre 600,520 360×430 : TOUCHE", 0), 0u);
    EXPECT_EQ(lignes[7].rfind("retour fenêtre 600,520 360×430 : TOUCHE", 0), 0u);
    EXPECT_TRUE(fichiers(m.travail() / "encoche").empty());
}

#ifdef ZDZ_APPLICATION

TEST(ModesDeveloppeur, LApplicationPasseLaMain)
{
    Maison m;
    const Resultat banc = m.lancer({"--banc"}, 60, ZDZ_APPLICATION);
    EXPECT_EQ(banc.statut, 0);
    erreursPropres(banc);
    ASSERT_EQ(banc.lignes().size(), 2u) << banc.sortie << banc.erreurs;
    EXPECT_EQ(banc.lignes()[0].rfind("éveillée : ", 0), 0u);

    const Resultat film = m.lancer({"--film-balancement", "b"}, 60, ZDZ_APPLICATION);
    EXPECT_EQ(film.statut, 0);
    EXPECT_EQ(film.lignes().size(), 1u) << film.sortie;
    EXPECT_EQ(fichiers(m.travail() / "b").size(), 54u);
    // The mode never went through the application: no settings, no journal, no instance's socket in use.
    EXPECT_TRUE(fichiers(m.data()).empty());
}

/// The screenshot series' pictures of the main panel: 420 points wide, as high as the panel they show.
const std::set<std::string> panneauxAttendus{
    "1-panneau-nouvelle.png",    "2-panneau-travail.png",        "3-panneau-temps-ecoule.png",
    "4-panneau-pause.png",       "5-panneau-bilan.png",          "6-onglet-journee.png",
    "7-onglet-sons.png",         "8-onglet-reglages.png",        "8b-onglet-sons-defile.png",
    "12-faux-depart-pensee.png", "13-journee-pensee-gardee.png",
};
/// Its other pictures with their window sizes in points.
const std::map<std::string, QSize> clichesAttendus{
    {"9-tu-es-sur.png", {416, 420}},
    {"10-carnet.png", {576, 72}},
    {"11-encoche.png", {88, 72}},
};

/// The rows of `image` at its top and at its bottom that are all of the colour of its top left corner.
std::pair<int, int> bandesUnies(const QImage& image)
{
    const QRgb fond = image.pixel(0, 0);
    auto unie = [&](int y) {
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != fond) return false;
        return true;
    };
    int haut = 0, bas = 0;
    while (haut < image.height() && unie(haut))
        ++haut;
    while (bas < image.height() && unie(image.height() - 1 - bas))
        ++bas;
    return {haut, bas};
}

TEST(ModesDeveloppeur, SerieDeCapturesClaireEtSombre)
{
    // Light on an ordinary screen, dark on a high-density one, side by side.
    Maison claire, sombre(2);
    for (const Maison* m : {&claire, &sombre}) {
        fs::create_directories(m->config() / "Zidedevovozez");
        std::ofstream(m->config() / "Zidedevovozez/preferences.json") << R"({"facon": "libre", "minutesTravail": 25})";
        // The user's own journal, which the series must leave alone.
        fs::create_directories(m->data() / "Zidedevovozez");
        std::ofstream(m->data() / "Zidedevovozez/seance-en-cours.json") << "{}";
    }
    const auto journalAvant = arborescence(claire.data());
    auto enSombre = std::async(std::launch::async, [&] {
        return sombre.lancer({"sombre", "--capture", "photos"}, 200, ZDZ_APPLICATION);
    });
    const Resultat r = claire.lancer({"--capture", "photos"}, 200, ZDZ_APPLICATION);
    const Resultat rs = enSombre.get();

    for (const auto& [m, resultat, dpr] : {std::tuple{&claire, &r, 1}, std::tuple{&sombre, &rs, 2}}) {
        SCOPED_TRACE(dpr == 1 ? "claire" : "sombre");
        EXPECT_EQ(resultat->statut, 0) << resultat->erreurs;
        EXPECT_EQ(resultat->sortie, "");
        erreursPropres(*resultat);
        std::set<std::string> noms = panneauxAttendus;
        for (const auto& [nom, taille] : clichesAttendus)
            noms.insert(nom);
        EXPECT_EQ(fichiers(m->travail() / "photos"), noms);
        for (const auto& [nom, taille] : clichesAttendus)
            EXPECT_EQ(image(m->travail() / "photos" / nom).size(), taille * dpr) << nom;
        // The panel's window fits it: above the tab bar and below the content, only the panel's own padding of 14
        // and 18 points (within a pixel of smooth edge).
        for (const auto& nom : panneauxAttendus) {
            const QImage panneau = image(m->travail() / "photos" / nom);
            EXPECT_EQ(panneau.width(), 420 * dpr) << nom;
            const auto [haut, bas] = bandesUnies(panneau);
            EXPECT_NEAR(haut, 14 * dpr, 1) << nom;
            EXPECT_NEAR(bas, 18 * dpr, 1) << nom;
        }

        // The companions: the breathing card dark in both appearances; the wing's black left part (the mascot
        // sits 20 points in) on its grey backing.
        const QImage carte = image(m->travail() / "photos/9-tu-es-sur.png");
        EXPECT_LT(carte.pixelColor(30 * dpr, 210 * dpr).lightness(), 90);
        const QImage aile = image(m->travail() / "photos/11-encoche.png");
        EXPECT_LT(aile.pixelColor(14 * dpr, 36 * dpr).lightness(), 25);
        EXPECT_GT(aile.pixelColor(1, 1).lightness(), 40);

        EXPECT_EQ(arborescence(m->data()), journalAvant) << "le journal de l'utilisateur n'est pas touché";
        EXPECT_EQ(lireJson(m->config() / "Zidedevovozez/preferences.json")["facon"].toString(), "pomodoro");

        // The staged day lived in a throw-away journal of the temporary folder, gone with the run.
        EXPECT_TRUE(fichiers(m->tmp()).empty()) << "the throw-away journal is removed";
    }

    // Dark throughout, the panel's background included.
    const QImage premiereClaire = image(claire.travail() / "photos/1-panneau-nouvelle.png");
    const QImage premiereSombre = image(sombre.travail() / "photos/1-panneau-nouvelle.png");
    const double lc = luminanceMoyenne(premiereClaire), ls = luminanceMoyenne(premiereSombre);
    EXPECT_GT(lc, 0.6);
    EXPECT_LT(ls, lc - 0.4);
    EXPECT_LT(premiereSombre.pixelColor(premiereSombre.width() - 2, premiereSombre.height() - 2).lightness(), 60);
    EXPECT_GT(premiereClaire.pixelColor(premiereClaire.width() - 2, premiereClaire.height() - 2).lightness(), 200);
}

TEST(ModesDeveloppeur, PanneauReel)
{
    Maison m;
    const Resultat r = m.lancer({"--essai-panneau-reel", "reel"}, 120, ZDZ_APPLICATION);
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    erreursPropres(r);
    const std::vector<std::string> noms{"a-0100ms",      "a-0400ms", "a-1000ms",   "a-2000ms", "b-clic-0300ms",
                                        "b-clic-1000ms", "c-sons",   "c-reglages", "c-seance"};
    const auto lignes = r.lignes();
    ASSERT_EQ(lignes.size(), noms.size()) << r.sortie;
    const std::regex format(
        R"(^(a-\d{4}ms|b-clic-\d{4}ms|c-(sons|reglages|seance)) : fenêtre (\d+)×(\d+), clé (oui|non), clavier à (\S+)$)");
    std::set<std::string> attendus;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        SCOPED_TRACE(lignes[i]);
        std::smatch l;
        ASSERT_TRUE(std::regex_match(lignes[i], l, format));
        EXPECT_EQ(l[1], noms[i]);
        EXPECT_EQ(l[3], "436") << "le panneau, 420 points, et ses 8 points de part et d'autre";
        if (noms[i] == "a-2000ms") {
            EXPECT_EQ(l[5], "oui");
            EXPECT_EQ(l[6], "Zidedevovozez::ChampLignes") << "le champ de l'intention a le clavier";
        }
        attendus.insert(noms[i] + ".png");
        EXPECT_EQ(image(m.travail() / "reel" / (noms[i] + ".png")).width(), 436) << noms[i];
    }
    EXPECT_EQ(fichiers(m.travail() / "reel"), attendus);
    // The sounds and the settings tabs are not the session tab.
    EXPECT_NE(image(m.travail() / "reel/c-sons.png"), image(m.travail() / "reel/c-seance.png"));
    EXPECT_NE(image(m.travail() / "reel/c-reglages.png"), image(m.travail() / "reel/c-sons.png"));
    EXPECT_TRUE(fichiers(m.data()).empty()) << "jamais le journal de l'utilisateur";
}

#endif

// The real application when it cannot start: a developer option without its value, and no display to reach (none
// named, nobody there, a server that refuses us), for a launch and for "--carnet". Each run in a throw-away home
// with nothing of the test's environment, its exit status and its standard error checked.

#include "Signaux/Sources/support/Processus.hpp"
#include "commun/DossierTemporaire.hpp"
#include "commun/DossiersPersonnels.hpp"
#include "commun/ExecutionSeule.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// A home of its own, and the application run in it with `variables` and nothing else of the environment.
class Maison
{
public:
    Maison() { fs::create_directories(dossier_ / "tmp"); }

    Essai::ExecutionSeule lancer(const std::vector<std::string>& arguments, std::vector<std::string> variables) const
    {
        const auto dossiers = dossiers_.affectations();
        variables.insert(variables.end(), dossiers.begin(), dossiers.end());
        variables.insert(variables.end(), {"TMPDIR=" + (dossier_ / "tmp").string(), "LANG=C.UTF-8",
                                           "PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy"});
        std::vector<std::string> argv{ZDZ_APPLICATION};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return Essai::executerSeul(argv, variables, dossier_.chemin(), dossier_.chemin(), 30);
    }
    fs::path donnees() const { return dossiers_.donnees; }

private:
    Essai::DossierTemporaire dossier_;
    Essai::DossiersPersonnels dossiers_ = Essai::DossiersPersonnels::dans(dossier_ / "home");
};

/// An X server that lets in only the holders of a key the application does not have.
class ServeurQuiRefuse
{
public:
    static std::unique_ptr<ServeurQuiRefuse> demarrer()
    {
        if (!Essai::programmeDisponible("Xvfb")) return nullptr;
        auto s = std::unique_ptr<ServeurQuiRefuse>(new ServeurQuiRefuse);
        // One entry of an authority file: any address, any display, a MIT-MAGIC-COOKIE-1 key of 16 bytes.
        std::ofstream cle(s->dossier_ / "cle", std::ios::binary);
        const auto champ = [&](const std::string& octets) {
            cle.put(static_cast<char>(octets.size() >> 8)).put(static_cast<char>(octets.size() & 0xff)) << octets;
        };
        cle.put('\xff').put('\xff');
        champ("");
        champ("");
        champ("MIT-MAGIC-COOKIE-1");
        champ(std::string(16, '\x5a'));
        cle.close();
        // -noreset: a server that resets once a client has gone makes its sockets again if their file is
        // missing, and every Xvfb looking for a free number removes that file of the numbers it tries; the next
        // client is then never answered (the application waits for it until it is killed).
        s->serveur_ = std::make_unique<Essai::Processus>(
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-auth",
                                     (s->dossier_ / "cle").string()},
            std::map<std::string, std::string>{}, (s->dossier_ / "xvfb.log").string());
        // As long as the tests' other X servers may take (XvfbDeTest).
        const auto numero = s->serveur_->lireLigne(30);
        if (!numero || numero->empty()) return nullptr;
        s->affichage_ = ":" + *numero;
        return s;
    }
    const std::string& affichage() const { return affichage_; }

private:
    ServeurQuiRefuse() = default;
    Essai::DossierTemporaire dossier_;
    std::unique_ptr<Essai::Processus> serveur_;
    std::string affichage_;
};

/// A display number no server answers on.
std::string affichageSansServeur()
{
    for (int n = 917;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

} // namespace

TEST(Demarrage, UneOptionDeDeveloppementSansSaValeurLeDitEtSortAvecLeStatut2)
{
    const Maison m;
    struct Cas
    {
        std::vector<std::string> arguments;
        std::string ligne;
    };
    const Cas cas[] = {
        {{"--capture"}, "--capture : il manque le dossier après l'option."},
        {{"--film-genie"}, "--film-genie : il manque le dossier après l'option."},
        {{"--essai-fenetres"}, "--essai-fenetres : il manque le dossier après l'option."},
        {{"--essai-direct"}, "--essai-direct : il manque le nombre de secondes après l'option."},
        {{"--essai-direct", "5", "--photos"}, "--photos : il manque le dossier après l'option."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        // No display either: the command line is read before anything else.
        const auto r = m.lancer(c.arguments, {});
        EXPECT_EQ(r.statut, 2);
        EXPECT_EQ(r.erreurs, c.ligne + "\n");
        EXPECT_FALSE(fs::exists(m.donnees() / "Zidedevovozez")) << "the application did not start";
    }
}

TEST(Demarrage, SansAffichageLApplicationLeDitEnFrancaisEtSortAvecLeStatut1)
{
    const auto refus = ServeurQuiRefuse::demarrer();
    const std::string debut = "Zidedevovozez a besoin d'un affichage graphique (X11 ou XWayland) : ";
    struct Cas
    {
        const char* quoi;
        std::vector<std::string> variables;
        std::string raison;
    };
    const std::string sansServeur = affichageSansServeur();
    std::vector<Cas> cas{
        {"DISPLAY absente", {}, "la variable DISPLAY n'est pas définie"},
        {"DISPLAY vide", {"DISPLAY="}, "la variable DISPLAY n'est pas définie"},
        {"personne à l'écoute",
         {"DISPLAY=" + sansServeur},
         "le serveur X « " + sansServeur + " » est injoignable ou refuse la connexion"},
        {"une adresse qui n'en est pas une",
         {"DISPLAY=pas-un-affichage"},
         "« pas-un-affichage » ne désigne pas un affichage"},
        {"X11 demandé par son nom", {"QT_QPA_PLATFORM=xcb"}, "la variable DISPLAY n'est pas définie"},
    };
    if (refus)
        cas.push_back({"un serveur qui refuse",
                       {"DISPLAY=" + refus->affichage(), "XAUTHORITY=/nonexistent"},
                       "le serveur X « " + refus->affichage() + " » est injoignable ou refuse la connexion"});
    const Maison m;
    for (const Cas& c : cas)
        for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--carnet"}}) {
            SCOPED_TRACE(std::string(c.quoi) + (arguments.empty() ? "" : " --carnet"));
            const auto r = m.lancer(arguments, c.variables);
            EXPECT_EQ(r.statut, 1);
            EXPECT_EQ(r.erreurs, debut + c.raison + ".\n");
        }
    if (!refus) GTEST_SKIP() << "Xvfb n'a pas pu démarrer : le cas d'un serveur qui refuse n'a pas été essayé";
}

// Kills a process that drives the engine, at random points, and checks what it leaves on disk.
//
// A forked child runs a scripted session loop (commands, thoughts, signals, ends, day changes) on one journal
// folder and, around every step that commits something, appends a line to a log file: "AVANT ..." before the
// step, "APRES ..." once it returned. The parent kills it with SIGKILL after a random delay, then checks that
// every file parses, builds a new engine on the folder as a restart would, and compares what it finds with
// the log: every finished session recorded exactly once, the running session restored with its thoughts,
// a step cut short either done or not done, never half done nor doubled. The next child goes on from there.
//
// The script is seeded ("ZDZ_GRAINE_COUPURES" replays a run); the kill delays come from the same seed, the
// exact instant of each kill from the machine's timing.

#include "Fondation/FichierAtomique.hpp"
#include "Fondation/Json.hpp"
#include "Seance/ErreurDeSeance.hpp"
#include "Seance/Journal.hpp"
#include "Seance/MoteurDeSeance.hpp"
#include "support/MoteurEssai.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Fondation::Instant;
using Fondation::Uuid;
using Seance::Journal;
using Seance::MoteurDeSeance;

namespace {

constexpr int heureDeBascule = 4;
constexpr double seuilFauxDepart = 300;
constexpr int coupuresVoulues = 60;
constexpr int tentativesMaximales = 200;
constexpr double dureeMaximale = 90; // seconds of real time, whatever the disk's speed

// -- The child ----------------------------------------------------------------------------------------------

class Consigne
{
public:
    explicit Consigne(const fs::path& chemin) : fd_(::open(chemin.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644)) {}
    ~Consigne() { ::close(fd_); }
    void operator()(const std::string& ligne) const
    {
        const std::string l = ligne + "\n";
        // One small write per line: whole or absent after a kill.
        [[maybe_unused]] ssize_t n = ::write(fd_, l.data(), l.size());
    }

private:
    int fd_;
};

Seance::ModeDeSeance modeAuHasard(std::mt19937_64& hasard)
{
    switch (hasard() % 4) {
    case 0:
        return SeanceEssai::pomodoro(600, 120, 300, 2, 2);
    case 1:
        return SeanceEssai::pomodoro(600, 120, 300, 2, 0);
    case 2:
        return SeanceEssai::libre(1200);
    default:
        return SeanceEssai::libre();
    }
}

// What `terminer()` will decide at `a`, from the record: "bilan" or "fauxDepart".
const char* issuePrevue(const Seance::SeanceEnCours& s, Instant a)
{
    const double travail = s.tempsDeTravail(a);
    bool planFait = false;
    if (const Seance::ReglagesPomodoro* p = s.mode.reglages())
        planFait = p->cyclesPrevus && s.cyclesTermines(a) >= *p->cyclesPrevus;
    else if (const auto duree = s.mode.si<Seance::ModeDeSeance::Libre>()->duree)
        planFait = *duree <= travail;
    return !planFait && travail < seuilFauxDepart ? "fauxDepart" : "bilan";
}

[[noreturn]] void enfant(const fs::path& dossier, const fs::path& journalDeBord, std::uint64_t graine, Instant depart)
{
    Consigne consigner(journalDeBord);
    try {
        std::mt19937_64 hasard(graine);
        auto horloge = std::make_shared<Fondation::HorlogeReglable>(depart);
        MoteurDeSeance moteur(dossier, horloge, heureDeBascule, seuilFauxDepart, 120, Seance::Calendrier::utc());
        // An "APRES" line says the step is on disk: a write the journal only kept in memory ends the child.
        const auto surDisque = [&moteur] {
            if (const auto& erreur = moteur.journal().erreurDisque()) throw std::runtime_error(*erreur);
        };
        surDisque();
        consigner("DEPART");
        for (int pas = 0; pas < 2000; ++pas) {
            // Mostly minutes; now and then most of a day, so that sessions cross the roll-over hour.
            horloge->avancer(hasard() % 10 == 0 ? 20 * 3600 : 30 + static_cast<double>(hasard() % 900));
            const Instant a = horloge->maintenant();
            consigner(fmt::format("T {}", a.secondes));
            if (!moteur.seance()) {
                consigner("AVANT commencer");
                moteur.commencer("Séance " + std::to_string(pas), modeAuHasard(hasard));
                surDisque();
                consigner("APRES commencer " + moteur.seance()->id.texte());
                continue;
            }
            const std::string id = moteur.seance()->id.texte();
            const unsigned choix = hasard() % 100;
            try {
                if (choix < 35) {
                    consigner("AVANT transition");
                    switch (choix % 4) {
                    case 0:
                        moteur.suspendre();
                        break;
                    case 1:
                        moteur.reprendre();
                        break;
                    case 2:
                        moteur.commencerPause();
                        break;
                    default:
                        moteur.sauterPause();
                        break;
                    }
                } else if (choix < 50) {
                    consigner("AVANT pensee " + id);
                    const Seance::Pensee p = moteur.noterPensee("pensée " + std::to_string(pas));
                    surDisque();
                    consigner("APRES pensee " + id + " " + p.id.texte());
                } else if (choix < 70) {
                    consigner("AVANT signal");
                    switch (choix % 4) {
                    case 0:
                        moteur.signalerAbsence(std::nullopt, Seance::RaisonAbsence::inactivite);
                        break;
                    case 1:
                        moteur.signalerRetour();
                        break;
                    case 2:
                        moteur.signalerDecrochage("Jeu");
                        break;
                    default:
                        moteur.signalerRetourAuTravail();
                        break;
                    }
                } else if (choix < 80) {
                    consigner("AVANT actualiser");
                    moteur.actualiser();
                } else if (choix < 95) {
                    consigner(fmt::format("AVANT terminer {} {}", id, issuePrevue(*moteur.seance(), a)));
                    const Seance::FinDeSeance fin = moteur.terminer(hasard() % 2 ? "fait" : "");
                    surDisque();
                    consigner(fmt::format("APRES terminer {} {}", id, fin.estFauxDepart() ? "fauxDepart" : "bilan"));
                    if (fin.bilan() && hasard() % 2) {
                        consigner("AVANT ceQueJaiFait");
                        moteur.noterCeQueJaiFait("ajouté après", fin.bilan()->id);
                    }
                } else {
                    consigner("AVANT actualiser");
                    moteur.actualiser();
                }
            } catch (const Seance::ErreurDeSeance&) {
                // Refused transitions are part of the script.
            }
            surDisque();
            consigner("APRES");
        }
        consigner("FIN");
    } catch (const std::exception& e) {
        consigner(std::string("ERREUR ") + e.what());
        ::_exit(3);
    }
    ::_exit(0);
}

// -- The parent's model of what was committed ---------------------------------------------------------------

struct Modele
{
    struct Ouverte
    {
        Uuid id;
        std::set<Uuid> pensees;
    };
    std::set<Uuid> bilans;            // sessions whose end returned with a summary
    std::set<Uuid> penseesHorsSeance; // thoughts of false starts that returned
    std::optional<Ouverte> ouverte;   // the session running at the last committed step
    std::vector<std::string> enVol;   // the "AVANT" line of a step that never returned
    double dernierInstant = 0;
};

void appliquer(Modele& m, const std::string& ligne)
{
    std::istringstream mots(ligne);
    std::string quoi, commande;
    mots >> quoi;
    if (quoi == "T") {
        mots >> m.dernierInstant;
        return;
    }
    if (quoi == "AVANT") {
        m.enVol = {ligne};
        return;
    }
    if (quoi != "APRES") return;
    m.enVol.clear();
    mots >> commande;
    if (commande == "commencer") {
        std::string id;
        mots >> id;
        m.ouverte = Modele::Ouverte{*Uuid::lire(id), {}};
    } else if (commande == "pensee") {
        std::string seance, pensee;
        mots >> seance >> pensee;
        m.ouverte->pensees.insert(*Uuid::lire(pensee));
    } else if (commande == "terminer") {
        std::string id, issue;
        mots >> id >> issue;
        if (issue == "bilan")
            m.bilans.insert(*Uuid::lire(id));
        else
            m.penseesHorsSeance.insert(m.ouverte->pensees.begin(), m.ouverte->pensees.end());
        m.ouverte.reset();
    }
}

struct Disque
{
    std::multiset<Uuid> bilans;
    std::multiset<Uuid> penseesHorsSeance;
    std::multiset<Uuid> penseesDesBilans;
};

// Every file must parse; nothing may have been set aside. Atomic writes cut short leave hidden temporary
// files, which are not the journal's.
Disque lireLeDisque(const fs::path& dossier)
{
    Disque d;
    if (!fs::exists(dossier)) return d; // killed before its first write
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dossier)) {
        if (!e.is_regular_file()) continue;
        const std::string nom = e.path().filename().string();
        if (nom.front() == '.' && nom.ends_with(".tmp")) continue;
        EXPECT_EQ(nom.find(".illisible"), std::string::npos) << "mis de côté : " << e.path();
        const Fondation::Json::Valeur json = SeanceEssai::lireJson(e.path());
        try {
            if (nom == Journal::nomSeanceEnCours) {
                (void)Journal::FichierEnCours::depuisJson(json);
            } else {
                const Journal::FichierJournee f = Journal::FichierJournee::depuisJson(json);
                for (const Seance::Bilan& b : f.seances) {
                    d.bilans.insert(b.id);
                    for (const Seance::Pensee& p : b.pensees)
                        d.penseesDesBilans.insert(p.id);
                }
                for (const Seance::Pensee& p : f.pensees)
                    d.penseesHorsSeance.insert(p.id);
            }
        } catch (const std::exception& erreur) {
            ADD_FAILURE() << e.path() << " ne se relit pas : " << erreur.what();
        }
    }
    return d;
}

template <class Ensemble> bool sansDoublon(const Ensemble& e)
{
    return std::set(e.begin(), e.end()).size() == e.size();
}

// Rebuilds the engine on the folder, settles the step cut short, and compares with the model.
void verifier(Modele& m, const fs::path& dossier)
{
    const Disque avant = lireLeDisque(dossier);
    auto horloge = std::make_shared<Fondation::HorlogeReglable>(Instant{m.dernierInstant});
    MoteurDeSeance moteur(dossier, horloge, heureDeBascule, seuilFauxDepart, 120, Seance::Calendrier::utc());
    EXPECT_FALSE(moteur.journal().erreurDisque()) << *moteur.journal().erreurDisque();
    const Disque d = lireLeDisque(dossier);
    EXPECT_EQ(d.bilans, avant.bilans) << "a restart records nothing";

    EXPECT_TRUE(sansDoublon(d.bilans)) << "a session recorded twice";
    EXPECT_TRUE(sansDoublon(d.penseesHorsSeance)) << "a thought recorded twice";
    for (const Uuid& p : d.penseesHorsSeance)
        EXPECT_FALSE(d.penseesDesBilans.contains(p));

    const auto& restauree = moteur.seance();
    // The step cut short: done or not done, as the disk says.
    if (!m.enVol.empty()) {
        std::istringstream mots(m.enVol.front());
        std::string avantMot, commande, id, issue;
        mots >> avantMot >> commande >> id >> issue;
        if (commande == "commencer" && restauree && (!m.ouverte || restauree->id != m.ouverte->id)) {
            m.ouverte = Modele::Ouverte{restauree->id, {}};
        } else if (commande == "terminer" && !restauree) {
            // Done: what it leaves must be on disk (checked below with the model).
            if (issue == "bilan") m.bilans.insert(*Uuid::lire(id));
            if (issue == "fauxDepart") m.penseesHorsSeance.insert(m.ouverte->pensees.begin(), m.ouverte->pensees.end());
            m.ouverte.reset();
        } else if (commande == "terminer" && issue == "fauxDepart" && restauree) {
            // Not done: none of its thoughts may be among the loose ones.
            for (const Seance::Pensee& p : restauree->pensees)
                EXPECT_FALSE(d.penseesHorsSeance.contains(p.id));
        }
    }

    std::vector<std::string> perdus, inattendus;
    for (const Uuid& id : m.bilans)
        if (!d.bilans.contains(id)) perdus.push_back(id.texte());
    for (const Uuid& id : d.bilans)
        if (!m.bilans.contains(id)) inattendus.push_back(id.texte());
    EXPECT_TRUE(perdus.empty()) << "summaries lost: " << ::testing::PrintToString(perdus);
    EXPECT_TRUE(inattendus.empty()) << "summaries the log does not account for (also restored, or never ended): "
                                    << ::testing::PrintToString(inattendus);
    // A false start whose thoughts included one noted by a step cut short adds that one too.
    for (const Uuid& p : m.penseesHorsSeance)
        EXPECT_TRUE(d.penseesHorsSeance.contains(p)) << "lost thought";
    for (const Uuid& p : d.penseesHorsSeance)
        m.penseesHorsSeance.insert(p);

    ASSERT_EQ(restauree.has_value(), m.ouverte.has_value()) << "running session restored";
    if (restauree) {
        EXPECT_EQ(restauree->id, m.ouverte->id);
        EXPECT_FALSE(d.bilans.contains(restauree->id)) << "running and recorded at once";
        std::set<Uuid> pensees;
        for (const Seance::Pensee& p : restauree->pensees)
            pensees.insert(p.id);
        for (const Uuid& p : m.ouverte->pensees)
            EXPECT_TRUE(pensees.contains(p)) << "lost thought";
        m.ouverte->pensees = pensees;
    }
    m.enVol.clear();
}

std::uint64_t graineDuTest()
{
    if (const char* g = std::getenv("ZDZ_GRAINE_COUPURES")) return std::strtoull(g, nullptr, 10);
    return 20261207;
}

} // namespace

TEST(MoteurCoupures, SIGKILLAuHasardNiPerteNiDoublon)
{
    const std::uint64_t graine = graineDuTest();
    std::cout << "graine : " << graine << " (ZDZ_GRAINE_COUPURES pour rejouer)\n";
    std::mt19937_64 hasard(graine);
    SeanceEssai::DossierTemporaire racine;
    const fs::path dossier = racine.chemin() / "journal";
    const fs::path journalDeBord = racine.chemin() / "journal-de-bord.txt";

    Modele modele;
    modele.dernierInstant = SeanceEssai::utc("2026-12-07T09:00:00.000Z").secondes;
    std::size_t lu = 0;
    int coupures = 0;
    int termines = 0;
    const auto debut = std::chrono::steady_clock::now();
    for (int tour = 0; tour < tentativesMaximales && coupures < coupuresVoulues; ++tour) {
        SCOPED_TRACE(fmt::format("graine {} tour {}", graine, tour));
        ASSERT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count(), dureeMaximale);
        // A restart a minute or up to three days later.
        const double pause = hasard() % 3 == 0 ? static_cast<double>(hasard() % (3 * 86400)) : 60;
        const Instant depart{modele.dernierInstant + pause};
        const auto delai = std::chrono::microseconds(hasard() % 40000);

        std::cout.flush();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) enfant(dossier, journalDeBord, graine * 1000 + static_cast<std::uint64_t>(tour), depart);

        std::this_thread::sleep_for(delai);
        ::kill(pid, SIGKILL);
        int statut = 0;
        ::waitpid(pid, &statut, 0);

        std::string contenu; // stays empty when the child was killed before opening the log
        Fondation::lireFichier(journalDeBord, contenu);
        // Only whole lines count.
        while (true) {
            const std::size_t fin = contenu.find('\n', lu);
            if (fin == std::string::npos) break;
            const std::string ligne = contenu.substr(lu, fin - lu);
            lu = fin + 1;
            ASSERT_EQ(ligne.rfind("ERREUR", 0), std::string::npos) << ligne;
            appliquer(modele, ligne);
        }
        // After the log: the line of a child that failed on its own says why.
        if (WIFSIGNALED(statut)) {
            ++coupures;
        } else {
            ASSERT_TRUE(WIFEXITED(statut));
            ASSERT_EQ(WEXITSTATUS(statut), 0) << "the child failed on its own";
            ++termines;
        }
        modele.dernierInstant = std::max(modele.dernierInstant, depart.secondes);
        verifier(modele, dossier);
        // The model is wrong after the first difference: later rounds would only repeat it.
        if (HasFailure()) return;
    }
    EXPECT_GE(coupures, 50) << "too few kills landed (" << termines << " children finished first)";
    std::cout << coupures << " coupures, " << modele.bilans.size() << " séances enregistrées\n";
}

// Renders one noise for a number of seconds and says what the output was, for bench/comparer-bruit.sh, which
// times this program against other noise generators (the CPU time of a whole process, start-up included).
//
//   rendu-bruit MODE COULEUR SECONDES [--empreinte]
//     MODE     direct: the render engine in 1024-frame buffers, as the audio output calls it;
//              hors-ligne: the mixer's offline render into one buffer;
//              par-morceaux: the same render taken chunk by chunk, as a file writer would;
//              scripte: the same with an event every second (a volume change), as a scripted render;
//     COULEUR  blanc, rose or brun;
//     --empreinte  also fingerprints every sample (the same output gives the same fingerprint), which costs
//                  about a fifth of the render: left out when timing.
//
// Prints one line: the frames rendered, the fingerprint (0 without --empreinte), the size of the output and the
// peak memory the render took (resident set, in MB).
#include "Fondation/PlanificateurManuel.hpp"
#include "Sons/CouleurBruit.hpp"
#include "Sons/Melangeur.hpp"
#include "Sons/MoteurDeRendu.hpp"
#include "Sons/SourceBruit.hpp"
#include "Sons/support/BruitSeul.hpp"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

using namespace Sons;

namespace {

/// FNV-1a over the bits of the samples, one per channel, whatever the chunks they come in; nothing when off.
struct Empreinte
{
    bool active = false;
    std::uint64_t gauche = 0xcbf29ce484222325ull;
    std::uint64_t droite = 0xcbf29ce484222325ull;

    void ajouter(std::span<const float> g, std::span<const float> d)
    {
        if (!active) return;
        melanger(gauche, g);
        melanger(droite, d);
    }
    std::uint64_t valeur() const { return active ? gauche ^ (droite * 0x9e3779b97f4a7c15ull) : 0; }

private:
    static void melanger(std::uint64_t& h, std::span<const float> echantillons)
    {
        for (const float x : echantillons) {
            h ^= std::bit_cast<std::uint32_t>(x);
            h *= 0x100000001b3ull;
        }
    }
};

/// A line of /proc/self/status in kB ("VmHWM", "VmRSS"), 0 when it cannot be read.
long statutKo(const std::string& cle)
{
    std::ifstream statut("/proc/self/status");
    std::string ligne;
    while (std::getline(statut, ligne))
        if (ligne.rfind(cle + ":", 0) == 0) return std::strtol(ligne.c_str() + cle.size() + 1, nullptr, 10);
    return 0;
}

/// Resets the peak resident set to the current one, so that VmHWM then tells the render's own peak.
void oublierLePic()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

int usage()
{
    std::fputs("usage : rendu-bruit direct|hors-ligne|par-morceaux|scripte blanc|rose|brun SECONDES [--empreinte]\n",
               stderr);
    return 2;
}

std::uint64_t direct(CouleurBruit couleur, std::uint64_t trames, Empreinte& empreinte)
{
    constexpr std::uint32_t tampon = 1024;
    MoteurDeRendu moteur;
    const auto voix = Essai::bruitSeul(moteur, couleur);
    std::vector<float> g(tampon), d(tampon);
    for (std::uint64_t fait = 0; fait < trames; fait += tampon) {
        const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(tampon, trames - fait));
        moteur.rendre(g.data(), d.data(), n);
        empreinte.ajouter({g.data(), n}, {d.data(), n});
    }
    return trames;
}

enum class Sortie
{
    unTampon,
    scripte,
    parMorceaux,
};

std::uint64_t horsLigne(CouleurBruit couleur, double secondes, Sortie sortie, Empreinte& empreinte)
{
    Fondation::PlanificateurManuel planificateur;
    Melangeur melangeur(Melangeur::Mode::horsLigne, 1, planificateur);
    const Melangeur::IdentifiantSon id = melangeur.ajouter(Melangeur::Son::bruit(couleur), 1.0f, std::nullopt, 0);
    melangeur.commencerSeance(0);
    std::vector<Melangeur::Evenement> evenements;
    if (sortie == Sortie::parMorceaux) {
        std::uint64_t trames = 0;
        melangeur.rendre(secondes, {}, [&](std::span<const float> g, std::span<const float> d) {
            empreinte.ajouter(g, d);
            trames += g.size();
        });
        return trames;
    }
    if (sortie == Sortie::scripte)
        for (int s = 1; s < secondes; ++s)
            evenements.push_back({double(s), [id, s](Melangeur& m) { m.regler(s % 2 ? 0.5f : 1.0f, id); }});
    const TamponPCM t =
        sortie == Sortie::scripte ? melangeur.rendre(secondes, std::move(evenements)) : melangeur.rendre(secondes);
    empreinte.ajouter({t.canaux[0].data(), t.longueur}, {t.canaux[1].data(), t.longueur});
    return t.longueur;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "--empreinte")) return usage();
    const std::string mode = argv[1];
    const std::optional<CouleurBruit> couleur = couleurBruit(argv[2]);
    const double secondes = std::strtod(argv[3], nullptr);
    if (!couleur || !(secondes > 0)) return usage();

    Empreinte empreinte;
    empreinte.active = argc == 5;
    oublierLePic();
    const long avantKo = statutKo("VmRSS");
    std::uint64_t trames = 0;
    if (mode == "direct")
        trames = direct(*couleur, static_cast<std::uint64_t>(secondes * Sons::frequence), empreinte);
    else if (mode == "hors-ligne")
        trames = horsLigne(*couleur, secondes, Sortie::unTampon, empreinte);
    else if (mode == "scripte")
        trames = horsLigne(*couleur, secondes, Sortie::scripte, empreinte);
    else if (mode == "par-morceaux")
        trames = horsLigne(*couleur, secondes, Sortie::parMorceaux, empreinte);
    else
        return usage();
    const long picKo = statutKo("VmHWM");

    std::printf("trames %llu empreinte %016llx sortie_Mo %.1f pic_Mo %.1f\n", static_cast<unsigned long long>(trames),
                static_cast<unsigned long long>(empreinte.valeur()), static_cast<double>(trames) * 8 / 1e6,
                static_cast<double>(picKo - avantKo) * 1024 / 1e6);
    return 0;
}

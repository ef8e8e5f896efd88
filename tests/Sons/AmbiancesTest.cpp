// The ambience recordings the build generates: every proposed ambience is there, loads, loops cleanly and
// sounds like what it is named for, as far as a few measures can tell.

#include "Sons/AnalyseAudio.hpp"
#include "Sons/CatalogueAmbiances.hpp"
#include "Sons/ChargeurAudio.hpp"
#include "Sons/support/AmbiancesProposees.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <optional>

using namespace Sons;

namespace {

const std::filesystem::path dossier = std::filesystem::path(ZDZ_BINARY_DIR) / "resources" / "Sons";

/// Loaded once for the whole program: loading is what the first test checks, the others measure.
const std::map<std::string, AmbianceChargee>& chargees()
{
    static const std::map<std::string, AmbianceChargee> resultat = [] {
        std::map<std::string, AmbianceChargee> m;
        for (const DescriptionAmbiance& d : CatalogueAmbiances::inventaire(dossier)) {
            m.emplace(d.id, CatalogueAmbiances::preparer(d));
        }
        return m;
    }();
    return resultat;
}

bool avecPonctuels(const std::string& id)
{
    return std::find(AmbiancesProposees::avecPonctuels.begin(), AmbiancesProposees::avecPonctuels.end(), id) !=
           AmbiancesProposees::avecPonctuels.end();
}

/// Level in dB of consecutive blocks of `secondes` (both channels).
std::vector<double> enveloppe(const TamponStereo& t, double secondes)
{
    const auto bloc = static_cast<std::size_t>(secondes * 48000);
    std::vector<double> niveaux;
    for (std::size_t debut = 0; debut + bloc <= t.longueur(); debut += bloc) {
        niveaux.push_back(10 * std::log10(t.energie(debut, debut + bloc)));
    }
    return niveaux;
}

/// Share of the power (left channel) between `de` and `a` Hz.
double partDeBande(const TamponStereo& t, double de, double a)
{
    const std::vector<double> s = AnalyseAudio::spectre(t.gauche(), 8192);
    double total = 0;
    double bande = 0;
    for (std::size_t k = 1; k < s.size(); ++k) {
        const double f = static_cast<double>(k) * 48000.0 / 8192.0;
        total += s[k];
        if (f >= de && f < a) bande += s[k];
    }
    return bande / std::max(total, 1e-30);
}

TEST(AmbiancesGenerees, ToutesLesAmbiancesProposeesSeChargent)
{
    ASSERT_TRUE(std::filesystem::is_directory(dossier)) << dossier;
    const std::vector<DescriptionAmbiance> descriptions = CatalogueAmbiances::inventaire(dossier);
    std::vector<std::string> ids;
    for (const DescriptionAmbiance& d : descriptions)
        ids.push_back(d.id);
    std::vector<std::string> attendus(AmbiancesProposees::ids.begin(), AmbiancesProposees::ids.end());
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(ids, attendus);

    for (const DescriptionAmbiance& d : descriptions) {
        SCOPED_TRACE(d.id);
        const AmbianceChargee* a = nullptr;
        ASSERT_NO_THROW(a = &chargees().at(d.id));
        ASSERT_GE(a->couches.size(), 1u);
        if (avecPonctuels(d.id)) {
            EXPECT_GE(a->ponctuels.size(), 2u);
        }
        // Seamless by construction: the loader never has to fold a generated loop, nor trim a frame off either
        // end of it (a trimmed loop would skip those frames at its seam).
        EXPECT_TRUE(a->couchesRaccordees.empty());
        for (const Couche& c : d.couches) {
            const TamponPartage lu = ChargeurAudio::lire(c.fichier, 48000);
            const std::optional<TamponPartage> rogne = ChargeurAudio::rognerSilence(lu);
            ASSERT_TRUE(rogne);
            EXPECT_EQ(rogne->get(), lu.get())
                << c.fichier.filename() << " : " << lu->longueur() - (*rogne)->longueur() << " image(s) rognée(s)";
        }
        for (const TamponPartage& c : a->couches) {
            EXPECT_GE(c->longueur(), 10u * 48000u);
            const double l = AnalyseAudio::sonie(c->gauche(), c->droite(), 48000);
            EXPECT_LT(l, -23.0 + 0.01);
            EXPECT_GT(l, -23.0 - 20 * std::log10(std::sqrt(1.49) / 0.7) - 0.05);
            const Mesures m = AnalyseAudio::mesurer(c->gauche(), c->droite(), 48000);
            // Levelled to the loudness target, a layer still peaks below full scale.
            EXPECT_LT(m.crete, -1.0);
            EXPECT_EQ(m.invalides, 0);
        }
        for (const TamponPartage& p : a->ponctuels) {
            EXPECT_GE(p->longueur(), 48000u / 5);
            EXPECT_LE(p->longueur(), 8u * 48000u);
        }
    }
}

TEST(AmbiancesGenerees, ChaqueAmbianceALeCaractereDeSonNom)
{
    const auto& a = chargees();
    ASSERT_EQ(a.size(), AmbiancesProposees::ids.size());

    // Thunder is low: most of its power below 300 Hz.
    for (const TamponPartage& p : a.at("orage").ponctuels)
        EXPECT_GT(partDeBande(*p, 20, 300), 0.6);

    // Crickets: the summer night's first layer is loudest between 3.5 and 6 kHz.
    EXPECT_GT(partDeBande(*a.at("nuit-ete").couches[0], 3500, 6000), 0.5);

    // Birds sing high: the forest's songs carry most of their power above 1 kHz (the cuckoo aside).
    const auto& oiseaux = a.at("foret-jour").ponctuels;
    for (std::size_t i = 0; i + 1 < oiseaux.size(); ++i)
        EXPECT_GT(partDeBande(*oiseaux[i], 1000, 10000), 0.8) << i;

    // The sea swells and ebbs; a fan and a plane cabin hold steady.
    const auto etendue = [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
    };
    EXPECT_GT(etendue(enveloppe(*a.at("ocean").couches[0], 0.5)), 12.0);
    EXPECT_LT(etendue(enveloppe(*a.at("ventilateur").couches[0], 0.5)), 2.0);
    EXPECT_LT(etendue(enveloppe(*a.at("avion").couches[0], 0.5)), 3.0);

    // The train's wheels meet a rail joint every second: its level repeats with a one-second period.
    const std::vector<double> rythme = enveloppe(*a.at("train").couches[0], 0.01);
    const double moyenne = std::accumulate(rythme.begin(), rythme.end(), 0.0) / static_cast<double>(rythme.size());
    const auto autocorrelation = [&](std::size_t decalage) {
        double s = 0;
        double norme = 0;
        for (std::size_t i = 0; i < rythme.size(); ++i) {
            s += (rythme[i] - moyenne) * (rythme[(i + decalage) % rythme.size()] - moyenne);
            norme += (rythme[i] - moyenne) * (rythme[i] - moyenne);
        }
        return s / norme;
    };
    EXPECT_GT(autocorrelation(100), 0.5);
    EXPECT_LT(autocorrelation(50), autocorrelation(100) - 0.3);
}

} // namespace

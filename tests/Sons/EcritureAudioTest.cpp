/*
 * Writes float samples to sound files with `ecrire`, then reads them back with `lire`, so these
 * checks cover the pair rather than the writer alone. `formatDe` opens the file with libsndfile
 * directly and tells what a round trip would hide: the container and the encoding really used. The
 * error tests catch `ErreurFichierAudio`, look at its kind and its French text, then at what is
 * left on disk. The fixture gives each test a temporary folder of its own and two channels with
 * different contents, so that swapped channels would show.
 */
#include "Sons/EcritureAudio.hpp"

#include "Sons/AnalyseAudio.hpp"
#include "Sons/ErreurFichierAudio.hpp"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sndfile.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Sons::ErreurFichierAudio;
namespace EcritureAudio = Sons::EcritureAudio;

class EcritureAudioTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // `mkdtemp` replaces the six X in place, so it needs a mutable string, and `dossier` can
        // only be set after the call.
        std::string modele = (fs::temp_directory_path() / "ecriture-audio-XXXXXX").string();
        ASSERT_NE(::mkdtemp(modele.data()), nullptr);
        dossier = modele;
        // A ramp over the whole range with a few exact values at its ends, different in each channel.
        for (int i = 0; i <= 2000; ++i) {
            // i = 0 gives -1, i = 1000 gives 0 and i = 2000 gives +1: 2001 samples in each
            // channel.
            gauche.push_back(-1.0f + static_cast<float>(i) / 1000.0f);
            droite.push_back(0.5f * std::sin(static_cast<float>(i) * 0.01f));
        }
    }
    // This also removes a file that a test made read-only: deleting depends on the folder's
    // permissions, not on the file's.
    void TearDown() override { fs::remove_all(dossier); }

    // The format libsndfile itself finds in a written file.
    static SF_INFO formatDe(const fs::path& chemin)
    {
        // libsndfile expects `format` to be zero before it opens a file for reading, unless the
        // file is raw.
        SF_INFO info{};
        SNDFILE* f = sf_open(chemin.c_str(), SFM_READ, &info);
        if (f != nullptr) sf_close(f);
        return info;
    }

    fs::path dossier;
    std::vector<float> gauche;
    std::vector<float> droite;
};

TEST_F(EcritureAudioTest, AllerRetourDansChaqueFormat)
{
    // `conteneur` and `codage` are the two parts of libsndfile's format word, put together with a
    // bitwise or when compared.
    struct Cas
    {
        const char* nom;
        int bits;
        int conteneur;
        int codage;
    };
    // Two encodings hang on the container: 8 bits are unsigned in WAV but signed in AIFF. The last
    // two names check that the case of the extension does not matter.
    const Cas cas[] = {
        {"a.wav", 16, SF_FORMAT_WAV, SF_FORMAT_PCM_16},   {"b.wav", 24, SF_FORMAT_WAV, SF_FORMAT_PCM_24},
        {"c.wav", 32, SF_FORMAT_WAV, SF_FORMAT_PCM_32},   {"d.wav", 8, SF_FORMAT_WAV, SF_FORMAT_PCM_U8},
        {"e.aiff", 16, SF_FORMAT_AIFF, SF_FORMAT_PCM_16}, {"f.aif", 8, SF_FORMAT_AIFF, SF_FORMAT_PCM_S8},
        {"g.caf", 24, SF_FORMAT_CAF, SF_FORMAT_PCM_24},   {"h.flac", 16, SF_FORMAT_FLAC, SF_FORMAT_PCM_16},
        {"i.flac", 24, SF_FORMAT_FLAC, SF_FORMAT_PCM_24}, {"J.WAV", 16, SF_FORMAT_WAV, SF_FORMAT_PCM_16},
        {"k.Flac", 24, SF_FORMAT_FLAC, SF_FORMAT_PCM_24},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const fs::path chemin = dossier / c.nom;
        EcritureAudio::ecrire(gauche, droite, 44100, chemin, c.bits);

        const SF_INFO info = formatDe(chemin);
        // The whole word is compared, so an explicit byte order in the file would fail here too.
        EXPECT_EQ(info.format, c.conteneur | c.codage);
        EXPECT_EQ(info.channels, 2);

        const Sons::AnalyseAudio::Lecture l = Sons::AnalyseAudio::lire(chemin);
        EXPECT_EQ(l.frequence, 44100.0);
        ASSERT_EQ(l.gauche.size(), gauche.size());
        ASSERT_EQ(l.droite.size(), droite.size());
        // One step of the integer grid, and a little for full scale, which is one step short of +1.
        const double pas = std::ldexp(1.0, -(c.bits - 1));
        for (std::size_t i = 0; i < gauche.size(); ++i) {
            ASSERT_NEAR(l.gauche[i], gauche[i], 1.01 * pas) << i;
            ASSERT_NEAR(l.droite[i], droite[i], 1.01 * pas) << i;
        }
    }
}

TEST_F(EcritureAudioTest, AuDelaDePleineEchelleLesEchantillonsSontEcretesPasRetournes)
{
    // Without clipping, 1.5 x 32768 = 49152 would wrap to -16384 in 16 bits, and 40 x 32768 would
    // wrap to 0. Clipped, the largest sample is 32767/32768, about 0.99997, hence the limit of
    // 0.999.
    const std::vector<float> fort = {1.5f, -1.5f, 40.0f, -40.0f};
    const fs::path chemin = dossier / "fort.wav";
    EcritureAudio::ecrire(fort, fort, 48000, chemin, 16);
    const Sons::AnalyseAudio::Lecture l = Sons::AnalyseAudio::lire(chemin);
    ASSERT_EQ(l.gauche.size(), 4u);
    EXPECT_GT(l.gauche[0], 0.999f);
    EXPECT_LT(l.gauche[1], -0.999f);
    EXPECT_GT(l.gauche[2], 0.999f);
    EXPECT_LT(l.gauche[3], -0.999f);
}

TEST_F(EcritureAudioTest, LesCanauxDeLongueursDifferentesNeSontJamaisLusAuDelaDeLeurFin)
{
    const std::vector<float> g = {0.5f, 0.5f, 0.5f, 0.5f};
    // The left channel sets the length: a short right channel is completed with silence...
    const std::vector<float> court = {0.25f, -0.25f};
    EcritureAudio::ecrire(g, court, 48000, dossier / "court.wav", 24);
    Sons::AnalyseAudio::Lecture l = Sons::AnalyseAudio::lire(dossier / "court.wav");
    ASSERT_EQ(l.droite.size(), 4u);
    // A 24-bit step is about 1.2e-7, so 1e-6 allows a few steps. The added silence must be exactly
    // zero.
    EXPECT_NEAR(l.droite[0], 0.25f, 1e-6);
    EXPECT_NEAR(l.droite[1], -0.25f, 1e-6);
    EXPECT_EQ(l.droite[2], 0.0f);
    EXPECT_EQ(l.droite[3], 0.0f);

    // ...and a long one is cut.
    const std::vector<float> long_ = {0.1f, 0.1f, 0.1f, 0.1f, 0.9f, 0.9f};
    EcritureAudio::ecrire(g, long_, 48000, dossier / "long.wav", 24);
    l = Sons::AnalyseAudio::lire(dossier / "long.wav");
    EXPECT_EQ(l.gauche.size(), 4u);
    EXPECT_EQ(l.droite.size(), 4u);
}

TEST_F(EcritureAudioTest, UnTamponEstEcritAvecSesCanauxSaFrequenceEtSaLongueur)
{
    // Capacity and length differ on purpose: ten samples are filled but `longueur` says six, and
    // only those six may reach the file.
    auto mono = Sons::TamponPCM::creer(22050, 1, 10);
    ASSERT_TRUE(mono);
    for (std::size_t i = 0; i < 10; ++i)
        mono->canaux[0][i] = static_cast<float>(i) / 16.0f;
    mono->longueur = 6;
    EcritureAudio::ecrire(*mono, dossier / "mono.flac", 16);
    EXPECT_EQ(formatDe(dossier / "mono.flac").channels, 1);
    const Sons::AnalyseAudio::Lecture l = Sons::AnalyseAudio::lire(dossier / "mono.flac");
    EXPECT_EQ(l.frequence, 22050.0);
    // Multiples of 1/16 are exact on the 16-bit grid (1/16 is 2048/32768), so plain equality
    // holds. A mono file reads back with the same samples on both sides.
    EXPECT_EQ(l.gauche, (std::vector<float>{0, 1 / 16.0f, 2 / 16.0f, 3 / 16.0f, 4 / 16.0f, 5 / 16.0f}));
    EXPECT_EQ(l.droite, l.gauche);

    // The engine's own buffers: 48 kHz stereo.
    auto stereo = Sons::TamponPCM::creer(3);
    ASSERT_TRUE(stereo);
    stereo->canaux[0] = {0.5f, 0.25f, 0.125f};
    stereo->canaux[1] = {-0.5f, -0.25f, -0.125f};
    stereo->longueur = 3;
    EcritureAudio::ecrire(*stereo, dossier / "moteur.caf", 24);
    const Sons::AnalyseAudio::Lecture s = Sons::AnalyseAudio::lire(dossier / "moteur.caf");
    EXPECT_EQ(s.frequence, 48000.0);
    EXPECT_EQ(s.gauche, stereo->canaux[0]);
    EXPECT_EQ(s.droite, stereo->canaux[1]);
}

TEST_F(EcritureAudioTest, UnFichierExistantEstRemplace)
{
    const fs::path chemin = dossier / "son.wav";
    // The first file holds 2001 samples and its replacement one, so a leftover of the old contents
    // would change the length read at the end.
    EcritureAudio::ecrire(gauche, droite, 48000, chemin, 16);
    // Even one we may not write to ourselves: the folder is ours.
    fs::permissions(chemin, fs::perms::owner_read);
    EcritureAudio::ecrire(std::vector<float>{0.5f}, std::vector<float>{0.5f}, 48000, chemin, 16);
    EXPECT_EQ(Sons::AnalyseAudio::lire(chemin).gauche.size(), 1u);
}

TEST_F(EcritureAudioTest, UnFormatImpossibleEstSignaleSansRienToucher)
{
    struct Cas
    {
        const char* nom;
        int bits;
        double frequence;
    };
    // In turn: an unknown or empty extension, a depth that FLAC or WAV is not written with here,
    // then a rate that is fractional, zero, negative or not a number.
    const Cas cas[] = {
        {"son.mp3", 16, 48000},  {"son.txt", 16, 48000},  {"son", 16, 48000},    {"son.wav.", 16, 48000},
        {"son.flac", 32, 48000}, {"son.wav", 12, 48000},  {"son.wav", 0, 48000}, {"son.wav", 16, 44100.5},
        {"son.wav", 16, 0},      {"son.wav", 16, -48000}, {"son.wav", 16, NAN},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.nom << ", " << c.bits << " bits, " << c.frequence << " Hz");
        const fs::path chemin = dossier / c.nom;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before `ecrire` runs.
        std::ofstream(chemin) << "précieux";
        try {
            EcritureAudio::ecrire(gauche, droite, c.frequence, chemin, c.bits);
            ADD_FAILURE() << "aucune erreur";
        } catch (const ErreurFichierAudio& e) {
            EXPECT_EQ(e.cas(), ErreurFichierAudio::Cas::formatImpossible);
            // `rfind` with position 0 can only match at the start, which makes this a prefix test;
            // the reason that follows is left free.
            EXPECT_EQ(e.description().rfind("Le fichier « " + std::string(c.nom) + " » ne peut pas être écrit : ", 0),
                      0u)
                << e.description();
        }
        std::string contenu;
        std::ifstream(chemin) >> contenu;
        EXPECT_EQ(contenu, "précieux");
        fs::remove(chemin);
    }

    // It has a length but no channel was given to it: the refusal must come before a file is
    // created.
    Sons::TamponPCM sansCanal;
    sansCanal.longueur = 4;
    try {
        EcritureAudio::ecrire(sansCanal, dossier / "vide.wav", 16);
        ADD_FAILURE() << "aucune erreur";
    } catch (const ErreurFichierAudio& e) {
        EXPECT_EQ(e.cas(), ErreurFichierAudio::Cas::formatImpossible);
    }
    EXPECT_FALSE(fs::exists(dossier / "vide.wav"));
}

TEST_F(EcritureAudioTest, UnDossierImpossibleEstSignaleEnFrancais)
{
    // Tests run as root, so permissions block nothing: a regular file in the way of the folder does.
    std::ofstream(dossier / "bouchon") << "x";
    const fs::path chemin = dossier / "bouchon" / "sortie.wav";
    try {
        EcritureAudio::ecrire(gauche, droite, 48000, chemin, 16);
        ADD_FAILURE() << "aucune erreur";
    } catch (const ErreurFichierAudio& e) {
        EXPECT_EQ(e.cas(), ErreurFichierAudio::Cas::ecriture);
        EXPECT_EQ(e.nom(), "sortie.wav");
        EXPECT_EQ(e.description(),
                  "Le fichier « sortie.wav » ne peut pas être écrit : Un élément du chemin n'est pas un dossier.");
    }

    try {
        // The missing folder is not created on the way. `detail()` holds the bare reason, without
        // the sentence around it and its full stop.
        EcritureAudio::ecrire(gauche, droite, 48000, dossier / "absent" / "sortie.flac", 16);
        ADD_FAILURE() << "aucune erreur";
    } catch (const ErreurFichierAudio& e) {
        EXPECT_EQ(e.cas(), ErreurFichierAudio::Cas::ecriture);
        EXPECT_EQ(e.detail(), "Aucun fichier ou dossier de ce nom");
    }
}

TEST_F(EcritureAudioTest, UneEcritureInterrompueNeLaissePasDeFichierAmorce)
{
    // A file-size limit makes the writes fail midway (with EFBIG once the signal is ignored), like a full disk.
    struct rlimit avant
    {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
    // By default this signal ends the process; ignored, it lets the write return an error instead.
    const auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered: the hard one stays as it was, so the old value can be put
    // back.
    struct rlimit limite = avant;
    limite.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);

    // 200000 frames of two 16-bit samples make 800000 bytes, far past the 65536 allowed, so the
    // failure comes after part of the data is written.
    const std::vector<float> long_(200000, 0.25f);
    const fs::path chemin = dossier / "coupe.wav";
    // The error is kept and checked only once the limit and the signal are restored: a failed
    // assertion inside the `catch` would leave the test with both still changed.
    std::optional<ErreurFichierAudio> erreur;
    try {
        EcritureAudio::ecrire(long_, long_, 48000, chemin, 16);
    } catch (const ErreurFichierAudio& e) {
        erreur = e;
    }
    ::setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, ancienSignal);

    ASSERT_TRUE(erreur) << "aucune erreur";
    EXPECT_EQ(erreur->cas(), ErreurFichierAudio::Cas::ecriture);
    EXPECT_EQ(erreur->description(), "Le fichier « coupe.wav » ne peut pas être écrit : Fichier trop volumineux.");
    EXPECT_FALSE(fs::exists(chemin));
}

} // namespace

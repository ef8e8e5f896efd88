#include "Sons/ChargeurAudio.hpp"

#include "Sons/AnalyseAudio.hpp"
#include "Sons/Bornes.hpp"
#include "Sons/DecodeurAudio.hpp"
#include "Sons/ErreurChargement.hpp"
#include "Sons/ErreurFichierAudio.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
#include <soxr.h>
#include <stdexcept>

namespace Sons::ChargeurAudio {

namespace {

std::string nomDe(const std::filesystem::path& fichier)
{
    return fichier.filename().string();
}

struct DetruireConvertisseur
{
    void operator()(soxr* s) const { soxr_delete(s); }
};

constexpr std::size_t sansLimite = std::numeric_limits<std::size_t>::max();

// What the loader takes, checked on the header before anything is decoded: a small file declaring 1 Hz would
// be stretched to billions of frames, one declaring a thousand channels would be read through a buffer of as
// many. The bounds hold any real recording.
constexpr double frequenceMinimale = 8000.0;
constexpr double frequenceMaximale = 384000.0;
constexpr int canauxMaximaux = 8;
/// Seconds of one file (about 220 MB once converted to 48 kHz stereo floats).
constexpr double dureeMaximale = 600.0;
/// Samples beyond ±16 (24 dB above full scale) are no recording; they could make a sum of two overflow.
constexpr float amplitudeMaximale = 16.0f;

} // namespace

TamponPartage lire(const std::filesystem::path& fichier, double frequence)
{
    const std::string nom = nomDe(fichier);
    const DecodeurAudio::Admission admettre = [&](const DecodeurAudio::Entete& entete) {
        if (!(entete.frequence >= frequenceMinimale && entete.frequence <= frequenceMaximale))
            throw ErreurChargement::conversionImpossible(nom);
        if (entete.canaux > canauxMaximaux) throw ErreurChargement::illisible(nom);
        const double imagesMaximales = std::floor(dureeMaximale * entete.frequence);
        if (static_cast<double>(entete.images) > imagesMaximales) throw ErreurChargement::illisible(nom);
        return static_cast<std::size_t>(imagesMaximales);
    };
    DecodeurAudio::Decodage decodage;
    try {
        decodage = DecodeurAudio::decoder(fichier, admettre);
    } catch (const ErreurFichierAudio&) {
        throw ErreurChargement::illisible(nom);
    }
    // A read error in the middle of a file ends reading quietly: what was read so far is used.
    std::vector<float>& gauche = decodage.gauche;
    std::vector<float>& droite = decodage.droite;
    // A float file may hold NaN or infinite samples; they would poison the loudness measure and the mix, so they
    // read as silence. Huge finite ones are held within bounds.
    const auto propre = [](float& x) {
        x = std::isfinite(x) ? std::clamp(x, -amplitudeMaximale, amplitudeMaximale) : 0.0f;
    };
    std::for_each(gauche.begin(), gauche.end(), propre);
    std::for_each(droite.begin(), droite.end(), propre);

    if (gauche.empty()) throw ErreurChargement::silencieux(nom);
    if (decodage.frequence == frequence) {
        return std::make_shared<const TamponStereo>(std::move(gauche), std::move(droite));
    }
    return reechantillonner(gauche, droite, decodage.frequence, frequence, nom);
}

TamponPartage reechantillonner(const std::vector<float>& gauche, const std::vector<float>& droite, double de,
                               double vers, const std::string& nom)
{
    if (!std::isfinite(de) || !std::isfinite(vers) || de <= 0 || vers <= 0 || gauche.size() != droite.size()) {
        throw ErreurChargement::conversionImpossible(nom);
    }
    const std::size_t n = gauche.size();
    const double attendues = std::round(static_cast<double>(n) * vers / de);
    if (!(attendues < static_cast<double>(std::numeric_limits<std::uint32_t>::max()))) {
        throw ErreurChargement::conversionImpossible(nom);
    }
    const auto longueur = static_cast<std::size_t>(attendues);
    // A file too short to leave a single frame at the new rate.
    if (longueur == 0) throw ErreurChargement::conversionImpossible(nom);

    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_S, SOXR_FLOAT32_S);
    const soxr_quality_spec_t qualite = soxr_quality_spec(SOXR_VHQ, 0);
    soxr_error_t erreur = nullptr;
    std::unique_ptr<soxr, DetruireConvertisseur> convertisseur(
        soxr_create(de, vers, 2, &erreur, &io, &qualite, nullptr));
    if (!convertisseur || erreur) throw ErreurChargement::conversionImpossible(nom);

    try {
        std::vector<float> sortieG;
        std::vector<float> sortieD;
        sortieG.reserve(longueur + 1024);
        sortieD.reserve(longueur + 1024);
        std::vector<float> morceauG(tailleLecture);
        std::vector<float> morceauD(tailleLecture);

        const float* entree[2] = {gauche.data(), droite.data()};
        std::size_t restantes = n;
        int sansProgres = 0;
        for (;;) {
            float* sortie[2] = {morceauG.data(), morceauD.data()};
            std::size_t consommees = 0;
            std::size_t produites = 0;
            // With no input left, a null input asks the converter to flush what it holds.
            erreur = soxr_process(convertisseur.get(), restantes > 0 ? entree : nullptr, restantes, &consommees, sortie,
                                  tailleLecture, &produites);
            if (erreur) throw ErreurChargement::conversionImpossible(nom);
            entree[0] += consommees;
            entree[1] += consommees;
            restantes -= std::min(consommees, restantes);
            sortieG.insert(sortieG.end(), morceauG.begin(), morceauG.begin() + static_cast<std::ptrdiff_t>(produites));
            sortieD.insert(sortieD.end(), morceauD.begin(), morceauD.begin() + static_cast<std::ptrdiff_t>(produites));
            if (restantes == 0 && produites == 0) break;
            // Never loop forever on a converter that neither takes nor gives anything.
            sansProgres = (consommees == 0 && produites == 0) ? sansProgres + 1 : 0;
            if (sansProgres > 4) throw ErreurChargement::conversionImpossible(nom);
        }
        // The converter's own delay handling may leave a frame more or less: make the length exact.
        sortieG.resize(longueur, 0.0f);
        sortieD.resize(longueur, 0.0f);
        return std::make_shared<const TamponStereo>(std::move(sortieG), std::move(sortieD));
    } catch (const std::bad_alloc&) {
        throw ErreurChargement::conversionImpossible(nom);
    } catch (const std::length_error&) {
        throw ErreurChargement::conversionImpossible(nom);
    }
}

float seuilSilence(const TamponStereo& tampon)
{
    constexpr float plancher = 1e-5f;
    const std::size_t n = tampon.longueur();
    if (n == 0) return plancher;
    const float* g = tampon.gauche().data();
    const float* d = tampon.droite().data();
    double somme = 0;
    for (std::size_t i = 0; i < n; ++i)
        somme += static_cast<double>(g[i] * g[i] + d[i] * d[i]);
    const double rms = std::sqrt(somme / (2.0 * static_cast<double>(n)));
    const float seuil = static_cast<float>(std::min(0.3 * rms, 0.001));
    return seuil < plancher ? plancher : seuil;
}

std::optional<TamponPartage> rognerSilence(const TamponPartage& tampon)
{
    const std::size_t n = tampon->longueur();
    const float seuil = seuilSilence(*tampon);
    const float* g = tampon->gauche().data();
    const float* d = tampon->droite().data();
    const auto audible = [&](std::size_t i) { return std::abs(g[i]) > seuil || std::abs(d[i]) > seuil; };

    std::size_t premier = 0;
    while (premier < n && !audible(premier))
        ++premier;
    if (premier == n) return std::nullopt;
    std::size_t dernier = n - 1;
    while (!audible(dernier))
        --dernier;
    if (premier == 0 && dernier == n - 1) return tampon;
    return tampon->extrait(premier, dernier + 1);
}

MesureRaccord mesurerRaccord(const TamponStereo& t, double frequence)
{
    MesureRaccord mesure;
    const std::size_t n = t.longueur();
    if (n < 2) return mesure;
    const std::size_t h = n / 2;

    const std::size_t w = std::min(h, enImages<std::size_t>(0.02, frequence, 8, sansLimite));
    for (const std::vector<float>* canal : {&t.gauche(), &t.droite()}) {
        const float* x = canal->data();
        const float bord = std::abs(x[0] - x[n - 1]);
        float d = 0;
        for (std::size_t i = 1; i < w; ++i)
            d += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
        for (std::size_t i = n - w + 1; i < n; ++i)
            d += (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
        d /= static_cast<float>(std::max<std::size_t>(2 * w - 2, 1));
        const float rapport = bord / std::max(std::sqrt(d), 1e-7f);
        mesure.saut = std::max(mesure.saut, rapport);
    }

    const std::size_t m = std::min(enImages<std::size_t>(0.1, frequence, 8, sansLimite), h);
    const std::size_t k = std::min(enImages<std::size_t>(0.002, frequence, 4, sansLimite), m);
    const double debut = t.energie(0, m);
    const double fin = t.energie(n - m, n);
    mesure.ecart = 10.0 * std::log10(fin / debut);
    mesure.creux = std::max(10.0 * std::log10(debut / t.energie(0, k)), 10.0 * std::log10(fin / t.energie(n - k, n)));
    return mesure;
}

Raccord raccorder(const TamponPartage& tampon, double fondu, double frequence)
{
    // Seam limits: below them the jump, the level step and any fade at the edges go unheard.
    constexpr float sautMaximal = 4.0f;
    constexpr double ecartMaximal = 3.0;
    constexpr double creuxMaximal = 6.0;

    const std::size_t n = tampon->longueur();
    if (n < 17) return {tampon, false};
    const MesureRaccord mesure = mesurerRaccord(*tampon, frequence);
    if (mesure.saut < sautMaximal && std::abs(mesure.ecart) < ecartMaximal && mesure.creux < creuxMaximal) {
        return {tampon, false};
    }

    const std::size_t f = std::min(enImages<std::size_t>(fondu, frequence, 2, sansLimite), n / 4);
    std::vector<float> gauche(tampon->gauche().begin(), tampon->gauche().end() - static_cast<std::ptrdiff_t>(f));
    std::vector<float> droite(tampon->droite().begin(), tampon->droite().end() - static_cast<std::ptrdiff_t>(f));
    const float* g = tampon->gauche().data();
    const float* d = tampon->droite().data();
    for (std::size_t i = 0; i < f; ++i) {
        // Equal power: the start rises as sin while the folded end falls as cos.
        const double t = static_cast<double>(i) * (std::numbers::pi / 2.0) / static_cast<double>(f);
        const auto montee = static_cast<float>(std::sin(t));
        const auto descente = static_cast<float>(std::cos(t));
        gauche[i] = g[i] * montee + g[n - f + i] * descente;
        droite[i] = d[i] * montee + d[n - f + i] * descente;
    }
    return {std::make_shared<const TamponStereo>(std::move(gauche), std::move(droite)), true};
}

TamponPartage adoucirBords(const TamponPartage& tampon, double duree, double frequence)
{
    const std::size_t n = tampon->longueur();
    const std::size_t f = std::min(n / 2, enImages<std::size_t>(duree, frequence, 0, sansLimite));
    if (f < 1) return tampon;
    std::vector<float> gauche = tampon->gauche();
    std::vector<float> droite = tampon->droite();
    for (std::size_t i = 0; i < f; ++i) {
        const auto gain = static_cast<float>(
            0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(f)));
        gauche[i] *= gain;
        droite[i] *= gain;
        gauche[n - 1 - i] *= gain;
        droite[n - 1 - i] *= gain;
    }
    return std::make_shared<const TamponStereo>(std::move(gauche), std::move(droite));
}

double sonie(const TamponStereo& tampon, double frequence)
{
    const double m =
        AnalyseAudio::moyenneK(tampon.gauche(), frequence) + AnalyseAudio::moyenneK(tampon.droite(), frequence);
    return 10.0 * std::log10(std::max(m, 1e-24)) - 0.691;
}

} // namespace Sons::ChargeurAudio

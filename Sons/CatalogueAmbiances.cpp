#include "Sons/CatalogueAmbiances.hpp"

#include "Fondation/Planificateur.hpp"
#include "Fondation/Texte.hpp"
#include "Sons/ChargeurAudio.hpp"
#include "Sons/Sons.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>

namespace Sons::CatalogueAmbiances {

namespace {

constexpr std::string_view motPonctuel = "ponctuel";
// Seconds over which a one-shot fades in and out, so that it never clicks.
constexpr double bordsPonctuel = 0.004;
constexpr float volumeCoucheA = 1.0f;
constexpr float volumeAutreCouche = 0.7f;
constexpr double fonduRaccordCatalogue = 0.4;

std::vector<std::string_view> decouper(std::string_view nom)
{
    std::vector<std::string_view> parties;
    std::size_t debut = 0;
    for (;;) {
        const std::size_t tiret = nom.find('-', debut);
        if (tiret == std::string_view::npos) {
            parties.push_back(nom.substr(debut));
            return parties;
        }
        parties.push_back(nom.substr(debut, tiret - debut));
        debut = tiret + 1;
    }
}

std::string joindre(const std::vector<std::string_view>& parties, std::size_t nombre)
{
    std::string resultat;
    for (std::size_t i = 0; i < nombre; ++i) {
        if (i > 0) resultat += '-';
        resultat += parties[i];
    }
    return resultat;
}

/// One or more digits, optionally after a "+", within the signed 64-bit range.
std::optional<std::int64_t> lireNumero(std::string_view texte)
{
    if (texte.starts_with('+')) texte.remove_prefix(1);
    if (texte.empty()) return std::nullopt;
    std::int64_t valeur = 0;
    for (const char c : texte) {
        if (c < '0' || c > '9') return std::nullopt;
        const int chiffre = c - '0';
        if (valeur > (std::numeric_limits<std::int64_t>::max() - chiffre) / 10) return std::nullopt;
        valeur = valeur * 10 + chiffre;
    }
    return valeur;
}

/// The gain that brings the file to `cible` LUFS. A loudness or a gain that is not a finite number (a settings'
/// volume far out of range) would turn the whole mix into NaN: the file is then unreadable.
float gainVersSonie(const TamponStereo& tampon, double cible, const std::filesystem::path& fichier)
{
    const double l = ChargeurAudio::sonie(tampon, frequence);
    const auto gain = static_cast<float>(std::pow(10.0, (cible - l) / 20.0));
    if (!std::isfinite(l) || !std::isfinite(gain)) throw ErreurChargement::illisible(fichier.filename().string());
    return gain;
}

TamponPartage lireEtRogner(const std::filesystem::path& fichier)
{
    TamponPartage tampon = ChargeurAudio::lire(fichier, frequence);
    std::optional<TamponPartage> rogne = ChargeurAudio::rognerSilence(tampon);
    if (!rogne) throw ErreurChargement::silencieux(fichier.filename().string());
    return *rogne;
}

} // namespace

const std::unordered_set<std::string>& extensionsAudio()
{
    // A function-local static: built once, under the language's one-time initialisation guard.
    static const std::unordered_set<std::string> extensions{"mp3", "wav", "m4a", "aac", "aif", "aiff", "caf", "flac"};
    return extensions;
}

std::optional<Role> role(const std::filesystem::path& fichier)
{
    std::string extension = fichier.extension().string();
    if (extension.starts_with('.')) extension.erase(0, 1);
    if (!extensionsAudio().contains(Fondation::Texte::enMinuscules(extension))) return std::nullopt;

    const std::string nom = Fondation::Texte::enMinuscules(fichier.stem().string());
    const std::vector<std::string_view> parties = decouper(nom);
    const std::size_t n = parties.size();
    if (n <= 1) return std::nullopt;

    if (n >= 3 && parties[n - 2] == motPonctuel) {
        if (const std::optional<std::int64_t> numero = lireNumero(parties[n - 1])) {
            std::string id = joindre(parties, n - 2);
            if (id.empty()) return std::nullopt;
            return RolePonctuel{std::move(id), *numero};
        }
    }

    const std::string_view derniere = parties[n - 1];
    if (derniere.size() != 1 || derniere[0] < 'a' || derniere[0] > 'z') return std::nullopt;
    std::string id = joindre(parties, n - 1);
    if (id.empty()) return std::nullopt;
    return RoleCouche{std::move(id), derniere[0]};
}

std::vector<DescriptionAmbiance> inventaire(const std::filesystem::path& dossier)
{
    // The listing order only matters for layers sharing a letter or one-shots sharing a number; sorting the
    // names makes even those cases the same on every file system.
    std::vector<std::filesystem::path> entrees;
    for (const std::filesystem::directory_entry& entree : std::filesystem::directory_iterator(dossier)) {
        if (entree.path().filename().string().starts_with('.')) continue;
        entrees.push_back(entree.path());
    }
    std::sort(entrees.begin(), entrees.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });

    // std::map keeps the ids in byte order: a prefix before its extensions, "-" before digits and letters.
    std::map<std::string, std::vector<std::pair<char, std::filesystem::path>>> couches;
    std::map<std::string, std::vector<std::pair<std::int64_t, std::filesystem::path>>> ponctuels;
    for (const std::filesystem::path& chemin : entrees) {
        const std::optional<Role> r = role(chemin);
        if (!r) continue;
        if (const auto* c = std::get_if<RoleCouche>(&*r)) {
            couches[c->nom].emplace_back(c->lettre, chemin);
        } else {
            const auto& p = std::get<RolePonctuel>(*r);
            ponctuels[p.nom].emplace_back(p.numero, chemin);
        }
    }

    std::vector<DescriptionAmbiance> descriptions;
    descriptions.reserve(couches.size());
    for (auto& [id, listeCouches] : couches) {
        std::stable_sort(listeCouches.begin(), listeCouches.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Couche> lesCouches;
        for (const auto& [lettre, chemin] : listeCouches) {
            lesCouches.push_back({chemin, lettre == 'a' ? volumeCoucheA : volumeAutreCouche});
        }
        std::vector<std::filesystem::path> lesPonctuels;
        if (auto trouve = ponctuels.find(id); trouve != ponctuels.end()) {
            std::stable_sort(trouve->second.begin(), trouve->second.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [numero, chemin] : trouve->second)
                lesPonctuels.push_back(chemin);
        }
        descriptions.emplace_back(id, std::move(lesCouches), std::move(lesPonctuels), ReglagesPonctuels::parDefaut(id),
                                  fonduRaccordCatalogue);
    }
    return descriptions;
}

AmbianceChargee preparer(const DescriptionAmbiance& description)
{
    AmbianceChargee resultat{description, {}, {}, {}};

    // Each layer is first brought to the target, then the layers share that level in proportion to their
    // weights with a constant total power.
    float sommeCarres = 0;
    std::vector<float> poids;
    for (const Couche& c : description.couches) {
        // A weight that is not a number (or infinite) would turn every layer into NaN: it counts as 0, like a
        // negative one.
        const float w = std::isfinite(c.volume) && c.volume > 0 ? c.volume : 0.0f;
        poids.push_back(w);
        sommeCarres += w * w;
    }
    const float norme = std::max(std::sqrt(sommeCarres), 1e-6f);

    for (std::size_t i = 0; i < description.couches.size(); ++i) {
        const std::filesystem::path& fichier = description.couches[i].fichier;
        try {
            TamponPartage tampon = lireEtRogner(fichier);
            ChargeurAudio::Raccord raccord = ChargeurAudio::raccorder(tampon, description.fonduRaccord, frequence);
            tampon.reset(); // a clean seam keeps the same buffer: let the layer be its only holder, scaled in place
            if (raccord.raccorde) resultat.couchesRaccordees.push_back(fichier);
            const float gain = gainVersSonie(*raccord.tampon, sonieCible, fichier);
            resultat.couches.push_back(TamponStereo::multiplie(std::move(raccord.tampon), poids[i] * gain / norme));
        } catch (const std::bad_alloc&) {
            throw ErreurChargement::illisible(fichier.filename().string());
        }
    }

    for (const std::filesystem::path& fichier : description.ponctuels) {
        try {
            TamponPartage tampon = ChargeurAudio::adoucirBords(lireEtRogner(fichier), bordsPonctuel, frequence);
            const float gain = gainVersSonie(*tampon, sonieCible + description.reglagesPonctuels.volume, fichier);
            resultat.ponctuels.push_back(TamponStereo::multiplie(std::move(tampon), gain));
        } catch (const std::bad_alloc&) {
            throw ErreurChargement::illisible(fichier.filename().string());
        }
    }
    return resultat;
}

void charger(DescriptionAmbiance description, Fondation::Planificateur& planificateur,
             std::function<void(ResultatChargement)> quandCharge)
{
    auto travail = [description = std::move(description), temoin = planificateur.temoin(), &planificateur,
                    quandCharge = std::move(quandCharge)]() mutable {
        std::optional<ResultatChargement> resultat;
        try {
            resultat.emplace(preparer(description));
        } catch (const ErreurChargement& erreur) {
            resultat.emplace(erreur);
        } catch (...) {
            // Nothing else is expected from `preparer`; never let a loading thread take the process down.
            resultat.emplace(ErreurChargement::illisible(description.id));
        }
        // Through the witness: the scheduler may have gone while the files were read.
        temoin.pendant([&] {
            planificateur.prochainTour(
                [resultat = std::move(*resultat), quandCharge = std::move(quandCharge)]() mutable {
                    quandCharge(std::move(resultat));
                });
        });
    };
    // Shared, so that the work is still there to run here if no thread can be started.
    auto partage = std::make_shared<decltype(travail)>(std::move(travail));
    try {
        std::thread([partage] { (*partage)(); }).detach();
    } catch (const std::system_error&) {
        (*partage)();
    }
}

} // namespace Sons::CatalogueAmbiances

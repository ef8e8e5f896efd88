#include "Zidedevovozez/Coeur/Sonotheque.hpp"

#include "Fondation/Chemins.hpp"
#include "Fondation/Loc.hpp"
#include "Sons/Derive.hpp"
#include "Sons/OutilsDescription.hpp"
#include "Sons/Pulse/SortieAudioPulse.hpp"
#include "Sons/SDL/SortieAudioSDL.hpp"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <set>
#include <system_error>
#include <variant>

namespace fs = std::filesystem;

namespace Zidedevovozez {

namespace {

struct TitreAmbiance
{
    std::string_view id;
    std::string_view titre;
};

/// The French titles of the proposed ambiences (each also the key of its localised title).
constexpr std::array<TitreAmbiance, 15> titresAmbiances{{
    {"pluie-legere", "Pluie légère"},
    {"pluie-toit", "Pluie sur le toit"},
    {"orage", "Orage"},
    {"ocean", "Océan"},
    {"ruisseau", "Ruisseau"},
    {"cascade", "Cascade"},
    {"vent-arbres", "Vent dans les arbres"},
    {"foret-jour", "Forêt"},
    {"nuit-ete", "Nuit d'été"},
    {"feu", "Feu de bois"},
    {"cafe", "Café"},
    {"train", "Train"},
    {"bibliotheque", "Bibliothèque"},
    {"avion", "Avion"},
    {"ventilateur", "Ventilateur"},
}};

/// The way to the sound server: PulseAudio's protocol (PulseAudio itself, and PipeWire's server for it), whose
/// output drops what it holds when the user changes what is heard; SDL's drivers where the session has no
/// PulseAudio server at all (PipeWire's own driver, ALSA…), and where the user named them (SDL_AUDIODRIVER: the
/// tests' silent drivers).
Sons::Melangeur::FabriqueSortie sortieDuSysteme()
{
    const char* pilotes = std::getenv("SDL_AUDIODRIVER");
    if (pilotes != nullptr && *pilotes != '\0') return Sons::SortieAudioSDL::fabrique();
    return Sons::SortieAudioPulse::avecRepli({"SDL", Sons::SortieAudioSDL::fabrique()});
}

} // namespace

std::string_view Sonotheque::titreAmbiance(std::string_view id)
{
    for (const TitreAmbiance& t : titresAmbiances)
        if (t.id == id) return t.titre;
    return id;
}

fs::path Sonotheque::dossierSonsParDefaut()
{
    const fs::path ressources = Fondation::dossierRessources();
    return ressources.empty() ? fs::path() : ressources / "Sons";
}

Sonotheque::Sonotheque(Preferences& preferences, Fondation::Planificateur& planificateur, fs::path dossierSons,
                       FabriqueMelangeur fabrique, Chargeur chargeur)
    : prefs_(preferences), planificateur_(planificateur), sonsProposes_(catalogue(dossierSons)),
      fabrique_(std::move(fabrique)), chargeur_(std::move(chargeur))
{
    if (!fabrique_) {
        fabrique_ = [&planificateur] {
            return std::make_unique<Sons::Melangeur>(Sons::Melangeur::Mode::tempsReel, std::nullopt, planificateur,
                                                     sortieDuSysteme());
        };
    }
    if (!chargeur_) {
        chargeur_ = [&planificateur](Sons::DescriptionAmbiance description,
                                     std::function<void(Sons::CatalogueAmbiances::ResultatChargement)> quandCharge) {
            Sons::CatalogueAmbiances::charger(std::move(description), planificateur, std::move(quandCharge));
        };
    }
}

Sonotheque::~Sonotheque() = default;

std::vector<Sonotheque::SonPropose> Sonotheque::catalogue(const fs::path& dossierSons)
{
    std::vector<SonPropose> sons;
    for (Sons::CouleurBruit couleur : Sons::couleursBruit) {
        sons.push_back({"bruit-" + std::string(Sons::valeur(couleur)), Fondation::Loc::texte(Sons::libelle(couleur)),
                        couleur, std::nullopt});
    }
    std::error_code erreur;
    if (dossierSons.empty() || !fs::is_directory(dossierSons, erreur)) return sons;
    std::vector<Sons::DescriptionAmbiance> inventaire;
    try {
        inventaire = Sons::CatalogueAmbiances::inventaire(dossierSons);
    } catch (const std::exception&) {
        return sons;
    }
    for (std::string_view id : ordreAmbiances) {
        const auto it = std::find_if(inventaire.begin(), inventaire.end(),
                                     [id](const Sons::DescriptionAmbiance& d) { return d.id == id; });
        if (it == inventaire.end()) continue;
        sons.push_back({std::string(id), Fondation::Loc::texte(titreAmbiance(id)), std::nullopt, *it});
    }
    return sons;
}

// -- Listening outside a session and the session sounds -------------------------------------------------------------

void Sonotheque::ecouteHorsSeance(bool valeur)
{
    ecouteHorsSeance_.modifier(valeur);
    // What follows runs on every assignment, also when the value did not change.
    if (valeur) {
        planificateur_.prochainTour([vie = vie_.temoin(), this] {
            vie.pendant([&] {
                synchroniser([this] {
                    // Listening outside a session is a nicety: a device that will not start is not worth a message
                    // (see considererSilence).
                    if (melangeur_) melangeur_->commencerSeance(fonduEcoute);
                });
            });
        });
    } else if (!enSeance() && melangeur_) {
        melangeur_->terminerSeance(fonduFinEcoute);
    }
}

void Sonotheque::demarrerSons()
{
    synchroniser([this] {
        if (!melangeur_) return;
        melangeur_->commencerSeance(fonduSeance);
        // Listening may have found no sound before the session began.
        considererSilence();
    });
}

std::string Sonotheque::messageSansSon()
{
    return Fondation::Loc::texte("Le son n'a pas pu démarrer.");
}

void Sonotheque::considererSilence()
{
    const bool sansSon = melangeur_ && melangeur_->muet() && enSeance();
    const bool change = sansSon_.stocker(sansSon);
    // The message first, then those who follow the state: a panel that shows the notice finds them agreeing.
    if (sansSon) {
        erreur_.modifier(messageSansSon());
    } else if (erreur_.valeur() == messageSansSon()) {
        // Only this message goes with the silence: another problem said since stays.
        erreur_.modifier(std::nullopt);
    }
    if (change) sansSon_.notifier();
}

// -- The user's choices ---------------------------------------------------------------------------------------------

void Sonotheque::basculer(const std::string& id)
{
    bool ajoute = false;
    prefs_.sonsActifs.modifierEnPlace([&](std::vector<std::string>& actifs) {
        const auto it = std::find(actifs.begin(), actifs.end(), id);
        if (it != actifs.end()) {
            actifs.erase(it); // the first occurrence only
        } else {
            actifs.push_back(id);
            ajoute = true;
        }
    });
    if (ajoute && quandSonAjoute) quandSonAjoute();
    planificateur_.prochainTour([vie = vie_.temoin(), this] { vie.pendant([this] { synchroniser(); }); });
}

void Sonotheque::reglerVolume(double volume, const std::string& id)
{
    prefs_.volumes.modifierEnPlace([&](std::map<std::string, double>& volumes) { volumes[id] = volume; });
    const auto it = dansLeMelange_.find(id);
    if (it != dansLeMelange_.end() && melangeur_) melangeur_->regler(static_cast<float>(volume), it->second);
}

// -- Synchronisation ------------------------------------------------------------------------------------------------

void Sonotheque::synchroniser(std::function<void()> puis)
{
    if (!melangeur_) {
        try {
            melangeur_ = fabrique_();
        } catch (const std::exception&) {
            // No mixer for now (no audio at all); the next synchronisation tries again.
        }
        // Whatever starts the sound (the session, a resume, a sound switched on), its silence is told here.
        if (melangeur_) silence_ = melangeur_->changementMuet().connecter([this](const bool&) { considererSilence(); });
    }
    if (!melangeur_) {
        if (puis) puis();
        return;
    }
    melangeur_->volumeGeneral(static_cast<float>(prefs_.volumeGeneral()));

    const std::vector<std::string>& actifs = prefs_.sonsActifs();
    const std::set<std::string> ensembleActif(actifs.begin(), actifs.end());
    for (auto it = dansLeMelange_.begin(); it != dansLeMelange_.end();) {
        if (ensembleActif.contains(it->first)) {
            ++it;
            continue;
        }
        melangeur_->retirer(it->second, fonduRetrait);
        it = dansLeMelange_.erase(it);
    }

    // The walk follows the list as it stands now; later toggles are seen by the checks before each addition.
    poursuivre(std::make_shared<Synchronisation>(Synchronisation{actifs, 0, std::move(puis)}));
}

void Sonotheque::poursuivre(const std::shared_ptr<Synchronisation>& s)
{
    while (s->suivant < s->ids.size()) {
        const std::string id = s->ids[s->suivant++];
        const SonPropose* son = propose(id);
        if (son == nullptr) continue; // not proposed: it stays in the preferences, untouched
        const std::optional<Sons::Derive> derive =
            prefs_.sonVivant() ? std::optional<Sons::Derive>(Sons::Derive::standard) : std::nullopt;

        if (const auto it = dansLeMelange_.find(id); it != dansLeMelange_.end()) {
            melangeur_->regler(static_cast<float>(volumeStocke(id)), it->second);
            melangeur_->regler(derive, it->second);
            continue;
        }
        if (son->bruit) {
            ajouterSiVoulu(id, Sons::Melangeur::Son::bruit(*son->bruit), derive);
            continue;
        }
        if (!son->description) continue;
        if (const auto it = charges_.find(id); it != charges_.end()) {
            ajouterSiVoulu(id, Sons::Melangeur::Son::ambiance(it->second), derive);
            continue;
        }

        // Wait for the load; the walk resumes from the loader's callback, on the main thread.
        chargeur_(*son->description, [vie = vie_.temoin(), this, s, id, titre = son->titre,
                                      derive](Sons::CatalogueAmbiances::ResultatChargement resultat) {
            vie.pendant([&] {
                if (auto* ambiance = std::get_if<Sons::AmbianceChargee>(&resultat)) {
                    const Sons::AmbianceChargee& gardee =
                        charges_.insert_or_assign(id, std::move(*ambiance)).first->second;
                    ajouterSiVoulu(id, Sons::Melangeur::Son::ambiance(gardee), derive);
                } else {
                    erreur_.modifier(Fondation::Loc::texte("« %@ » n'a pas pu être lu.", {titre}));
                }
                poursuivre(s);
            });
        });
        return;
    }
    if (s->puis) s->puis();
}

void Sonotheque::ajouterSiVoulu(const std::string& id, const Sons::Melangeur::Son& son,
                                std::optional<Sons::Derive> derive)
{
    // Checked on the current values: the sound may have been switched off, or added by another
    // synchronisation, while this one waited for a load.
    const std::vector<std::string>& actifs = prefs_.sonsActifs();
    if (std::find(actifs.begin(), actifs.end(), id) == actifs.end()) return;
    if (dansLeMelange_.contains(id)) return;
    const Sons::IdentifiantSon handle =
        melangeur_->ajouter(son, static_cast<float>(volumeStocke(id)), derive, fonduAjout);
    dansLeMelange_.emplace(id, handle);
}

const Sonotheque::SonPropose* Sonotheque::propose(const std::string& id) const
{
    const auto it =
        std::find_if(sonsProposes_.begin(), sonsProposes_.end(), [&id](const SonPropose& s) { return s.id == id; });
    return it == sonsProposes_.end() ? nullptr : &*it;
}

double Sonotheque::volumeStocke(const std::string& id) const
{
    const auto& volumes = prefs_.volumes();
    const auto it = volumes.find(id);
    return it == volumes.end() ? volumeParDefaut : it->second;
}

} // namespace Zidedevovozez

std::size_t std::hash<Zidedevovozez::Sonotheque::SonPropose>::operator()(
    const Zidedevovozez::Sonotheque::SonPropose& s) const noexcept
{
    using Sons::OutilsDescription::combiner;
    std::size_t h = std::hash<std::string>{}(s.id);
    combiner(h, std::hash<std::string>{}(s.titre));
    combiner(h, s.bruit ? std::hash<Sons::CouleurBruit>{}(*s.bruit) + 1 : 0);
    combiner(h, s.description ? std::hash<Sons::DescriptionAmbiance>{}(*s.description) + 1 : 0);
    return h;
}

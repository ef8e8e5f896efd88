#include "Sons/Melangeur.hpp"

#include "Sons/Bornes.hpp"
#include "Sons/SourceAmbiance.hpp"
#include "Sons/SourceBruit.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/random.h>

namespace Sons {

namespace {

/// A delay for the scheduler: never negative, never NaN.
double delaiBorne(double d)
{
    return d > 0 ? d : 0.0;
}

/// Margins after a fade before the deferred action and the clean-up, in seconds.
constexpr double margeAction = 0.15;
constexpr double margeNettoyage = 0.25;

} // namespace

Melangeur::Melangeur(Mode mode, std::optional<std::uint64_t> graine, Fondation::Planificateur& planificateur,
                     FabriqueSortie fabrique)
    : mode_(mode), planificateur_(planificateur), moteur_(std::make_unique<MoteurDeRendu>(Sons::frequence)),
      relance_(planificateur, [this] { relancerSortie(); })
{
    if (graine) hasardDesGraines_ = Hasard(*graine);
    if (mode_ == Mode::tempsReel) {
        if (!fabrique) throw std::invalid_argument("Un mélangeur en temps réel demande une fabrique de sortie audio.");
        sortie_ = fabrique(*moteur_, planificateur_);
        // The connections die with the mixer, so the handlers never see a mixer that is gone.
        observateur_ = sortie_->changement.connecter([this] { surChangementSortie(); });
        apparition_ = sortie_->serveurApparu.connecter([this] {
            // A fresh reason to ask: the wait of a failure in a row ends now.
            relance_.raviver();
            relancerSortie();
        });
    }
}

Melangeur::~Melangeur()
{
    vie_.finir();
    tacheDifferee_.annuler();
    fermetureDifferee_.annuler();
    grace_.annuler();
    retourAuCalme_.annuler();
    observateur_.deconnecter();
    apparition_.deconnecter();
    sortie_.reset(); // stop the callbacks before the render engine goes
}

std::uint64_t Melangeur::tirerGraine()
{
    if (hasardDesGraines_) return hasardDesGraines_->next();
    std::uint64_t graine = 0;
    auto* octets = reinterpret_cast<unsigned char*>(&graine);
    std::size_t lus = 0;
    while (lus < sizeof graine) {
        const ssize_t n = getrandom(octets + lus, sizeof graine - lus, 0);
        if (n > 0) {
            lus += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            // No getrandom (very old kernel): the standard library's own source will do for a sound's seed.
            std::random_device source;
            return (std::uint64_t{source()} << 32) ^ source();
        }
    }
    return graine;
}

// -- The mix ---------------------------------------------------------------------------------------------------

void Melangeur::volumeGeneral(float volume)
{
    const float avant = volumeGeneral_;
    volumeGeneral_ = borne01(volume);
    moteur_->poster(Commande::volumeGeneral(volumeGeneral_));
    if (volumeGeneral_ != avant && seanceEnCours_ && !enPause_) reglageEntendu();
}

Melangeur::IdentifiantSon Melangeur::ajouter(const Son& son, float volume, std::optional<Derive> derive, double fondu)
{
    const std::uint64_t graineSource = tirerGraine();
    std::unique_ptr<SourceAudio> source;
    if (const auto* couleur = std::get_if<CouleurBruit>(&son.cas))
        source = std::make_unique<SourceBruit>(*couleur, graineSource);
    else
        source = std::make_unique<SourceAmbiance>(std::get<AmbianceChargee>(son.cas), graineSource);

    recolterTerminees();
    const IdentifiantSon id{prochainNumero_++};
    const float v = borne01(volume);
    const std::uint64_t graineDerive = tirerGraine();
    auto voix = std::make_shared<Voix>(id, std::move(source), Lisseur::auRepos(v),
                                       EtatDerive(derive, graineDerive, Sons::frequence));
    voix_.emplace(id, voix);
    reglages_[id] = Reglages{v, derive};
    sons_.push_back(id);
    moteur_->poster(Commande::ajouter(std::move(voix), fondu));
    if (seanceEnCours_ && !enPause_) {
        reglageEntendu();
        ouvrirSortie();
        suivreSortie();
    }
    return id;
}

void Melangeur::retirer(IdentifiantSon id, double fondu)
{
    recolterTerminees();
    if (std::find(sons_.begin(), sons_.end(), id) == sons_.end()) return;
    std::erase(sons_, id);
    reglages_.erase(id);
    moteur_->poster(Commande::retirer(id, fondu));
    // voix_ keeps the voice until the render engine hands its identifier back.
    if (mode_ == Mode::tempsReel) {
        if (seanceEnCours_ && !enPause_) reglageEntendu();
        // No sound left to hear: a session waiting for its output is not silent any more.
        suivreSortie();
        planificateur_.apres(delaiBorne(fondu) + margeNettoyage, [vie = vie_.temoin(), this] {
            vie.pendant([&] {
                recolterTerminees();
                fermerSansVoix();
            });
        });
    }
}

void Melangeur::regler(float volume, IdentifiantSon pour)
{
    const auto it = reglages_.find(pour);
    if (it == reglages_.end()) return;
    const float avant = it->second.volume;
    it->second.volume = borne01(volume);
    moteur_->poster(Commande::volume(pour, it->second.volume));
    if (it->second.volume != avant && seanceEnCours_ && !enPause_) reglageEntendu();
}

void Melangeur::regler(std::optional<Derive> derive, IdentifiantSon pour)
{
    const auto it = reglages_.find(pour);
    if (it == reglages_.end()) return;
    it->second.derive = derive;
    moteur_->poster(Commande::derive(pour, derive));
}

std::optional<float> Melangeur::volume(IdentifiantSon pour) const
{
    const auto it = reglages_.find(pour);
    if (it == reglages_.end()) return std::nullopt;
    return it->second.volume;
}

std::optional<Derive> Melangeur::derive(IdentifiantSon pour) const
{
    const auto it = reglages_.find(pour);
    if (it == reglages_.end()) return std::nullopt;
    return it->second.derive;
}

void Melangeur::recolterTerminees()
{
    for (const IdentifiantSon id : moteur_->prendreTerminees()) {
        voix_.erase(id); // the last reference: the voice and its source are destroyed here, on the main thread
        reglages_.erase(id);
        std::erase(sons_, id);
    }
}

// -- The output and the session --------------------------------------------------------------------------------

bool Melangeur::sortieVoulue() const
{
    return mode_ == Mode::tempsReel && seanceEnCours_ && !enPause_ && !voix_.empty();
}

void Melangeur::ouvrirSortie()
{
    // Nothing to hear: the session's gain and the pause fade change nothing one can hear without a voice.
    if (mode_ != Mode::tempsReel || voix_.empty()) return;
    const SortieAudio::Etat etat = sortie_->etat();
    if (etat == SortieAudio::Etat::joue || etat == SortieAudio::Etat::ouverture) return;
    // It failed a moment ago (and may have been closed since, by a pause): asked again when its wait ends, or when
    // a server appears.
    if (!relance_.permise()) return;
    sortie_->ouvrir();
}

void Melangeur::fermerSortie()
{
    fermetureDifferee_.annuler();
    sortie_->fermer();
    suivreSortie();
}

void Melangeur::relancerSortie()
{
    if (!sortieVoulue()) return;
    const SortieAudio::Etat etat = sortie_->etat();
    if (etat != SortieAudio::Etat::muette && etat != SortieAudio::Etat::fermee) return;
    sortie_->ouvrir();
    suivreSortie();
}

void Melangeur::surChangementSortie()
{
    switch (sortie_->etat()) {
    case SortieAudio::Etat::joue:
        relance_.succes();
        break;
    case SortieAudio::Etat::muette:
        // Asked again at the retry's pace, as long as it is wanted then.
        relance_.echec();
        break;
    case SortieAudio::Etat::ouverture:
    case SortieAudio::Etat::fermee:
        break;
    }
    suivreSortie();
}

void Melangeur::suivreSortie()
{
    if (mode_ != Mode::tempsReel) return;
    const SortieAudio::Etat etat = sortie_->etat();
    if (etat != SortieAudio::Etat::ouverture) {
        grace_.annuler();
        graceEcoulee_ = false;
    } else if (!grace_.estValide() && !graceEcoulee_) {
        grace_ = planificateur_.apres(delaiDeGrace, [vie = vie_.temoin(), this] {
            vie.pendant([&] {
                graceEcoulee_ = true;
                suivreSortie();
            });
        });
    }
    const bool attendu = seanceEnCours_ && !enPause_ && !sons_.empty();
    // Once silent, a new attempt's grace does not make the session sound again: only an output that plays does.
    const bool muet = attendu && etat != SortieAudio::Etat::joue &&
                      (muet_.valeur() || etat != SortieAudio::Etat::ouverture || graceEcoulee_);
    muet_.modifier(muet);
}

std::string Melangeur::raisonMuet() const
{
    if (!muet_.valeur() || !sortie_) return {};
    const std::string raison = sortie_->raison();
    return raison.empty() ? "le serveur de son ne répond pas" : raison;
}

void Melangeur::reglageEntendu()
{
    if (mode_ != Mode::tempsReel) return;
    if (!vif_) {
        vif_ = true;
        sortie_->reactive(true);
    }
    retourAuCalme_.annuler();
    retourAuCalme_ =
        planificateur_.apres(calmeAvantRetour, [vie = vie_.temoin(), this] { vie.pendant([&] { revenirAuCalme(); }); });
}

void Melangeur::revenirAuCalme()
{
    // A close waiting for the end of a fade counts on what the output holds now: holding more again would let the
    // close cut that end. Looked at again later.
    if (tacheDifferee_.estValide() || fermetureDifferee_.estValide()) {
        retourAuCalme_ = planificateur_.apres(calmeAvantRetour,
                                              [vie = vie_.temoin(), this] { vie.pendant([&] { revenirAuCalme(); }); });
        return;
    }
    vif_ = false;
    sortie_->reactive(false);
}

void Melangeur::fermerSansVoix()
{
    // Outside a session or in a pause, the deferred stop closes the output after its fade.
    if (mode_ != Mode::tempsReel || sortie_->etat() == SortieAudio::Etat::fermee || !seanceEnCours_ || enPause_) return;
    if (voix_.empty()) {
        fermerUneFoisEntendue();
        return;
    }
    if (!sons_.empty() || releveEnAttente_) return;
    // Only voices fading out are left: their identifiers come back once their fade has reached 0.
    releveEnAttente_ = true;
    planificateur_.apres(margeNettoyage, [vie = vie_.temoin(), this] {
        vie.pendant([&] {
            releveEnAttente_ = false;
            recolterTerminees();
            fermerSansVoix();
        });
    });
}

void Melangeur::fermerUneFoisEntendue()
{
    // The last voice has faded out in the engine, but its end is still in the device and the sound server.
    fermetureDifferee_.annuler();
    const double retard = sortie_->retard();
    if (retard <= 0) {
        fermerSortie();
        return;
    }
    fermetureDifferee_ = planificateur_.apres(retard, [vie = vie_.temoin(), this] {
        vie.pendant([&] {
            fermetureDifferee_ = {};
            // A sound chosen since keeps the output open; a pause or an end has its own close.
            if (voix_.empty() && seanceEnCours_ && !enPause_ && sortie_->etat() != SortieAudio::Etat::fermee)
                fermerSortie();
        });
    });
}

void Melangeur::planifier(double delai, std::function<void()> action)
{
    tacheDifferee_.annuler();
    if (mode_ != Mode::tempsReel) return;
    // The fade ends in the engine after `delai`, and is heard up to the output's delay later.
    const double retard = delaiBorne(sortie_->retard());
    attendreFinDuFondu(delaiBorne(delai) + margeAction + retard, retard, std::move(action));
}

void Melangeur::attendreFinDuFondu(double attente, double retardCompte, std::function<void()> action)
{
    tacheDifferee_ =
        planificateur_.apres(attente, [vie = vie_.temoin(), this, retardCompte, action = std::move(action)]() mutable {
            vie.pendant([&] {
                // The handle is spent: a return to holding much ahead, which waits for it, may come.
                tacheDifferee_ = {};
                // An output that answered since (or holds more now) holds more than was counted: the end of the
                // fade is still on its way to the loudspeakers.
                const double retard = sortie_->retard();
                if (retard > retardCompte) {
                    attendreFinDuFondu(retard - retardCompte, retard, std::move(action));
                    return;
                }
                // A session started (or resumed) again since: the stop or pause was overtaken.
                if (!seanceEnCours_ || enPause_) action();
                recolterTerminees();
            });
        });
}

void Melangeur::commencerSeance(double fondu)
{
    tacheDifferee_.annuler();
    seanceEnCours_ = true;
    enPause_ = false;
    moteur_->poster(Commande::pause(false, fondu));
    moteur_->poster(Commande::seance(1.0, fondu));
    if (mode_ == Mode::tempsReel) {
        // A new session is a fresh reason to ask an output that failed before.
        relance_.raviver();
        ouvrirSortie();
        suivreSortie();
    }
    fermerSansVoix(); // voices removed while the output was closed may be all that is left
}

void Melangeur::terminerSeance(double fondu)
{
    // The user's end (or listening switched off): its fade heard at once.
    if (seanceEnCours_ && !enPause_) reglageEntendu();
    seanceEnCours_ = false;
    moteur_->poster(Commande::seance(0.0, fondu));
    suivreSortie();
    planifier(fondu, [this] { fermerSortie(); });
}

void Melangeur::mettreEnPause(double fondu)
{
    if (!seanceEnCours_ || enPause_) return;
    enPause_ = true;
    moteur_->poster(Commande::pause(true, fondu));
    reglageEntendu();
    suivreSortie();
    // Closed, not paused: a paused device still takes silence from the sound server.
    planifier(fondu, [this] { fermerSortie(); });
}

void Melangeur::reprendre(double fondu)
{
    if (!seanceEnCours_ || !enPause_) return;
    tacheDifferee_.annuler();
    enPause_ = false;
    moteur_->poster(Commande::pause(false, fondu));
    if (mode_ == Mode::tempsReel) {
        reglageEntendu();
        ouvrirSortie();
        suivreSortie();
    }
    fermerSansVoix();
}

// -- Offline ---------------------------------------------------------------------------------------------------

namespace {

/// The frame count of `duree` seconds, to the nearest frame; a negative duration is 0 frames.
std::uint32_t tramesPour(double duree)
{
    if (!std::isfinite(duree)) throw ErreurMelangeur::rendu("durée impossible à rendre");
    if (duree <= 0) return 0;
    const std::optional<std::uint32_t> n = imagesDans<std::uint32_t>(
        duree, Sons::frequence, 0, std::numeric_limits<std::uint32_t>::max(), Arrondi::auPlusPres);
    if (!n) throw ErreurMelangeur::rendu("durée impossible à rendre");
    return *n;
}

TamponPCM nouveauTampon(std::size_t capacite)
{
    auto tampon = TamponPCM::creer(capacite);
    if (!tampon) throw ErreurMelangeur::rendu("tampon impossible à créer");
    return std::move(*tampon);
}

} // namespace

/// A stretch of `trames` frames to render (then the finished voices are collected), or, with `evenement`, an
/// event whose action runs.
struct Melangeur::Etape
{
    std::uint32_t trames = 0;
    const Evenement* evenement = nullptr;
};

// Sorts `evenements` by instant (the steps point into it) and drops those at no instant. Each stretch is rounded
// to whole frames on its own, as a render of its own duration would be.
std::vector<Melangeur::Etape> Melangeur::etapes(double duree, std::vector<Evenement>& evenements)
{
    tramesPour(duree); // the whole duration must be renderable before any action runs
    std::erase_if(evenements, [](const Evenement& e) { return std::isnan(e.instant); });
    std::stable_sort(evenements.begin(), evenements.end(),
                     [](const Evenement& a, const Evenement& b) { return a.instant < b.instant; });
    std::vector<Etape> resultat;
    double ecoule = 0;
    for (const Evenement& evenement : evenements) {
        if (evenement.instant > duree) continue;
        if (ecoule < evenement.instant) {
            resultat.push_back({tramesPour(evenement.instant - ecoule)});
            ecoule = evenement.instant;
        }
        resultat.push_back({0, &evenement});
    }
    if (ecoule < duree) resultat.push_back({tramesPour(duree - ecoule)});
    return resultat;
}

TamponPCM Melangeur::rendre(double duree)
{
    if (mode_ != Mode::horsLigne) throw Erreur::pasHorsLigne();
    return rendreEnUnTampon({{tramesPour(duree)}});
}

TamponPCM Melangeur::rendre(double duree, std::vector<Evenement> evenements)
{
    if (mode_ != Mode::horsLigne) throw Erreur::pasHorsLigne();
    return rendreEnUnTampon(etapes(duree, evenements));
}

TamponPCM Melangeur::rendreEnUnTampon(const std::vector<Etape>& etapes)
{
    // Every stretch is rendered in its place in the one buffer, made at the render's full length up front.
    std::size_t total = 0;
    for (const Etape& e : etapes)
        if (!e.evenement) total += e.trames;
    TamponPCM resultat = nouveauTampon(std::max<std::size_t>(total, 1));
    jouer(etapes, [&](std::uint32_t n) {
        rendreDans(resultat.canaux[0].data() + resultat.longueur, resultat.canaux[1].data() + resultat.longueur, n);
        resultat.longueur += n;
    });
    return resultat;
}

void Melangeur::rendre(double duree, std::vector<Evenement> evenements, const Recepteur& recevoir)
{
    if (mode_ != Mode::horsLigne) throw Erreur::pasHorsLigne();
    const std::vector<Etape> lesEtapes = etapes(duree, evenements);
    std::vector<float> gauche(tramesParMorceau);
    std::vector<float> droite(tramesParMorceau);
    jouer(lesEtapes, [&](std::uint32_t n) {
        for (std::uint32_t fait = 0; fait < n; fait += tramesParMorceau) {
            const std::uint32_t k = std::min(n - fait, tramesParMorceau);
            rendreDans(gauche.data(), droite.data(), k);
            recevoir({gauche.data(), k}, {droite.data(), k});
        }
    });
}

void Melangeur::jouer(const std::vector<Etape>& etapes, const std::function<void(std::uint32_t)>& rendreTrames)
{
    for (const Etape& etape : etapes) {
        if (!etape.evenement) {
            rendreTrames(etape.trames);
            recolterTerminees();
        } else if (etape.evenement->action) {
            etape.evenement->action(*this);
        }
    }
}

void Melangeur::rendreDans(float* gauche, float* droite, std::uint32_t n)
{
    for (std::uint32_t fait = 0; fait < n; fait += tramesParMorceau) {
        const std::uint32_t morceau = std::min(n - fait, tramesParMorceau);
        const int statut = moteur_->rendre(gauche + fait, droite + fait, morceau);
        if (statut != 0) throw Erreur::rendu("statut " + std::to_string(statut));
    }
}

} // namespace Sons

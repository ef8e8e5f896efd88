// Render path: nothing below `rendre` allocates, frees, waits for a lock, throws or logs. Arrays are reserved in
// the constructor or grown on the main thread in `poster`; the render thread only moves them.
#include "Sons/MoteurDeRendu.hpp"

#include "Sons/Bornes.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace Sons {

MoteurDeRendu::MoteurDeRendu(double frequence)
    : frequence_(frequence), coefficientLisseur_(Lisseur::coefficientPour(frequence)),
      volumeGeneral_(Lisseur::auRepos(1.0f, coefficientLisseur_)), brouillonGauche_(new float[capacite]()),
      brouillonDroite_(new float[capacite]()), gainsDerive_(new float[capacite]())
{
    boiteCommandes_.reserve(capaciteCommandes);
    boiteTerminees_.reserve(capaciteTerminees);
    termineesDeRechange_.reserve(capaciteTerminees);
    commandesEnCours_.reserve(capaciteCommandes);
    voix_.reserve(voixMaximales);
    termineesEnAttente_.reserve(capaciteTerminees);
}

// -- Main thread -----------------------------------------------------------------------------------------------

void MoteurDeRendu::poster(Commande commande)
{
    // Every voice posted comes back once, refused or finished, through termineesEnAttente_ then boiteTerminees_.
    // Both always have room for every voice not yet handed back, so the render thread never grows them: the room
    // is made here, and the render thread swaps the spare list in when its own is smaller.
    // The counts change only once the command is in the mailbox: a failed allocation below leaves them true to
    // the room the render thread really has.
    const bool ajout = std::holds_alternative<Commande::Ajouter>(commande.cas);
    const std::size_t confiees = voixConfiees_ + (ajout ? 1 : 0);
    std::size_t place = placeTerminees_;
    std::vector<IdentifiantSon> boiteNeuve;
    std::vector<IdentifiantSon> rechangeNeuve;
    if (confiees > place) {
        place = 2 * confiees;
        boiteNeuve.reserve(place);
        rechangeNeuve.reserve(place);
    }

    std::vector<Commande> commandesNeuves;
    verrou_.verrouiller();
    // A burst beyond the mailbox's room: make a larger one with the lock released (the render thread may swap the
    // mailbox meanwhile, hence the loop), then move the commands over under the lock.
    while (boiteCommandes_.size() == boiteCommandes_.capacity() &&
           commandesNeuves.capacity() <= boiteCommandes_.size()) {
        const std::size_t voulu = std::max(capaciteCommandes, 2 * boiteCommandes_.capacity());
        verrou_.deverrouiller();
        commandesNeuves.reserve(voulu);
        verrou_.verrouiller();
    }
    if (boiteCommandes_.size() == boiteCommandes_.capacity()) {
        std::move(boiteCommandes_.begin(), boiteCommandes_.end(), std::back_inserter(commandesNeuves));
        boiteCommandes_.swap(commandesNeuves);
    }
    boiteCommandes_.push_back(std::move(commande));
    if (boiteNeuve.capacity() > 0) {
        boiteNeuve.assign(boiteTerminees_.begin(), boiteTerminees_.end());
        boiteTerminees_.swap(boiteNeuve);
        termineesDeRechange_.swap(rechangeNeuve);
    }
    verrou_.deverrouiller();
    voixConfiees_ = confiees;
    placeTerminees_ = place;
    // The old arrays (now in the locals) are freed here, outside the lock.
}

std::vector<IdentifiantSon> MoteurDeRendu::prendreTerminees()
{
    std::vector<IdentifiantSon> copie;
    copie.reserve(placeTerminees_); // enough for all of them: nothing allocated under the lock
    {
        VerrouTenu tenu(verrou_);
        copie.assign(boiteTerminees_.begin(), boiteTerminees_.end());
        boiteTerminees_.clear();
    }
    voixConfiees_ -= copie.size();
    return copie;
}

// -- Render thread ---------------------------------------------------------------------------------------------

int MoteurDeRendu::rendre(float* gauche, float* droite, std::uint32_t nombre) noexcept
{
    const TamponAudio liste[2] = {{gauche, nombre * sizeof(float)}, {droite, nombre * sizeof(float)}};
    return rendre(nombre, liste);
}

int MoteurDeRendu::rendre(std::uint32_t nombre, std::span<const TamponAudio> liste) noexcept
{
    const std::size_t octetsVoulus = std::size_t{nombre} * sizeof(float);
    const bool stereo = liste.size() >= 2 && liste[0].donnees != nullptr && liste[1].donnees != nullptr &&
                        liste[0].octets >= octetsVoulus && liste[1].octets >= octetsVoulus;
    if (!stereo) {
        for (const TamponAudio& tampon : liste)
            if (tampon.donnees != nullptr) std::memset(tampon.donnees, 0, tampon.octets);
        return 0;
    }
    float* gauche = static_cast<float*>(liste[0].donnees);
    float* droite = static_cast<float*>(liste[1].donnees);

    recevoirCommandes();
    for (std::size_t decalage = 0; decalage < nombre; decalage += capacite) {
        const std::size_t morceau = std::min<std::size_t>(nombre - decalage, capacite);
        melanger(gauche + decalage, droite + decalage, morceau);
    }
    horloge_.store(horloge_.load(std::memory_order_relaxed) + nombre, std::memory_order_relaxed);
    return 0;
}

void MoteurDeRendu::recevoirCommandes() noexcept
{
    if (verrou_.essayer()) {
        // commandesEnCours_ is empty here: the swap hands the main thread an empty mailbox that keeps its room.
        commandesEnCours_.swap(boiteCommandes_);
        boiteTerminees_.insert(boiteTerminees_.end(), termineesEnAttente_.begin(), termineesEnAttente_.end());
        termineesEnAttente_.clear();
        if (termineesDeRechange_.capacity() > termineesEnAttente_.capacity())
            termineesEnAttente_.swap(termineesDeRechange_);
        verrou_.deverrouiller();
    }
    for (Commande& commande : commandesEnCours_)
        appliquer(commande);
    // Destroys only moved-from or shared handles: the main thread still holds every voice.
    commandesEnCours_.clear();
}

void MoteurDeRendu::appliquer(Commande& commande) noexcept
{
    std::visit(
        [this](auto& c) {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, Commande::Ajouter>) {
                if (voix_.size() >= voixMaximales) {
                    terminer(c.voix->id); // refused: the main thread forgets it
                    return;
                }
                c.voix->volume.coefficient = coefficientLisseur_;
                c.voix->enveloppe.cible = 1.0;
                c.voix->enveloppe.pas = pasPour(c.fondu);
                voix_.push_back(std::move(c.voix));
            } else if constexpr (std::is_same_v<C, Commande::Retirer>) {
                for (auto& v : voix_)
                    if (v->id == c.id) {
                        v->enSortie = true;
                        v->enveloppe.cible = 0.0;
                        v->enveloppe.pas = pasPour(c.fondu);
                    }
            } else if constexpr (std::is_same_v<C, Commande::Volume>) {
                for (auto& v : voix_)
                    if (v->id == c.id) v->volume.cible = borne01(c.volume);
            } else if constexpr (std::is_same_v<C, Commande::ReglageDerive>) {
                for (auto& v : voix_)
                    if (v->id == c.id) {
                        v->derive.reglage = c.reglage;
                        v->derive.nouveauTrajet();
                    }
            } else if constexpr (std::is_same_v<C, Commande::VolumeGeneral>) {
                volumeGeneral_.cible = borne01(c.volume);
            } else if constexpr (std::is_same_v<C, Commande::Seance>) {
                seance_.cible = borne01(c.niveau);
                seance_.pas = pasPour(c.fondu);
            } else if constexpr (std::is_same_v<C, Commande::Pause>) {
                pause_.cible = c.enPause ? 0.0 : 1.0;
                pause_.pas = pasPour(c.fondu);
            }
        },
        commande.cas);
}

void MoteurDeRendu::terminer(IdentifiantSon id) noexcept
{
    termineesEnAttente_.push_back(id); // room kept by poster()
}

namespace {

/// sortie[i] += source[i] × gain, for `nombre` frames.
void ajouter(float* sortie, const float* source, float gain, std::size_t nombre) noexcept
{
    for (std::size_t i = 0; i < nombre; ++i)
        sortie[i] += source[i] * gain;
}

/// sortie[i] += source[i] × gains[i], for `nombre` frames.
void ajouter(float* sortie, const float* source, const float* gains, std::size_t nombre) noexcept
{
    for (std::size_t i = 0; i < nombre; ++i)
        sortie[i] += source[i] * gains[i];
}

/// Whether every sample lies where the soft clipper leaves it unchanged (finite, within ±seuil).
bool dansLaPartieLineaire(const float* echantillons, std::size_t nombre, float seuil) noexcept
{
    bool lineaire = true;
    for (std::size_t i = 0; i < nombre; ++i)
        lineaire &= std::fabs(echantillons[i]) <= seuil; // false for NaN
    return lineaire;
}

} // namespace

void MoteurDeRendu::melanger(float* gauche, float* droite, std::size_t nombre) noexcept
{
    // Each gain is the per-frame product of its smoothers, drift and envelopes, always multiplied in the same
    // order. A stage whose smoothers and envelopes do not move during the chunk computes that product once: the
    // same value every frame would have computed, so the output does not change by a single bit.
    std::fill_n(gauche, nombre, 0.0f);
    std::fill_n(droite, nombre, 0.0f);
    float* const bg = brouillonGauche_.get();
    float* const bd = brouillonDroite_.get();
    float* const gains = gainsDerive_.get();

    // From the last voice down, so that removing one does not disturb the walk.
    for (std::size_t index = voix_.size(); index-- > 0;) {
        Voix& v = *voix_[index];
        v.source->remplir(bg, bd, nombre);
        if (v.volume.immobile() && v.enveloppe.immobile()) {
            const float volume = v.volume.valeur;
            const float enveloppe = v.enveloppe.gain();
            if (v.derive.pas == 0) {
                const float g = (volume * v.derive.valeur) * enveloppe;
                ajouter(gauche, bg, g, nombre);
                ajouter(droite, bd, g, nombre);
            } else {
                v.derive.avancer(gains, nombre);
                for (std::size_t i = 0; i < nombre; ++i)
                    gains[i] = (volume * gains[i]) * enveloppe;
                ajouter(gauche, bg, gains, nombre);
                ajouter(droite, bd, gains, nombre);
            }
        } else {
            v.derive.avancer(gains, nombre);
            for (std::size_t i = 0; i < nombre; ++i) {
                v.volume.avancer();
                v.enveloppe.avancer();
                gains[i] = (v.volume.valeur * gains[i]) * v.enveloppe.gain();
            }
            ajouter(gauche, bg, gains, nombre);
            ajouter(droite, bd, gains, nombre);
        }
        if (v.enSortie && v.enveloppe.position == 0.0) {
            const IdentifiantSon id = v.id;
            voix_.erase(voix_.begin() + static_cast<std::ptrdiff_t>(index));
            terminer(id);
        }
    }

    if (volumeGeneral_.immobile() && seance_.immobile() && pause_.immobile()) {
        const float g = (volumeGeneral_.valeur * seance_.gain()) * pause_.gain();
        for (std::size_t i = 0; i < nombre; ++i) {
            gauche[i] = gauche[i] * g;
            droite[i] = g * droite[i];
        }
    } else {
        for (std::size_t i = 0; i < nombre; ++i) {
            volumeGeneral_.avancer();
            seance_.avancer();
            pause_.avancer();
            const float g = (volumeGeneral_.valeur * seance_.gain()) * pause_.gain();
            gauche[i] = gauche[i] * g;
            droite[i] = g * droite[i];
        }
    }
    // The clipper's curve only for a chunk that reaches it: below its knee it returns its input.
    if (!dansLaPartieLineaire(gauche, nombre, seuilAdoucisseur) ||
        !dansLaPartieLineaire(droite, nombre, seuilAdoucisseur)) {
        for (std::size_t i = 0; i < nombre; ++i) {
            gauche[i] = adoucir(gauche[i]);
            droite[i] = adoucir(droite[i]);
        }
    }
}

float MoteurDeRendu::adoucir(float x) noexcept
{
    constexpr float seuil = seuilAdoucisseur;
    constexpr float marge = 1.0f - seuil; // 0.19999999 in float, not 0.2
    if (!std::isfinite(x)) return 0.0f;
    const float a = std::fabs(x);
    if (a <= seuil) return x;
    const float y = seuil + std::tanh((a - seuil) / marge) * marge * 0.999f;
    return std::copysign(y, x);
}

} // namespace Sons

#pragma once

// The audio output faked at the platform's edge, for the tests of the mixer and of what drives it (the sound
// library, the panels): it notes what it is asked and answers on the scheduler's next turn as told. Header only.
#include "Fondation/Planificateur.hpp"
#include "Fondation/Vie.hpp"
#include "Sons/Melangeur.hpp"
#include "Sons/SortieAudio.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sons::Essai {

class SortieFactice : public SortieAudio
{
public:
    using EtatSortie = SortieAudio::Etat;

    /// How it answers an opening: it plays, finds no server, or never answers (a server that hangs).
    enum class Reponse
    {
        joue,
        refus,
        rien,
    };
    /// What the test sets and reads; it outlives the output.
    struct Etat
    {
        /// "ouvrir" and "fermer", in order.
        std::vector<std::string> appels;
        Reponse reponse = Reponse::joue;
        /// What the output holds ahead of the loudspeakers while it plays, in seconds.
        double retard = 0;
        /// Each `reactive` asked, in order.
        std::vector<bool> reactivites;
        /// The engine's frame count after the output's last call into it, at its end.
        std::int64_t horlogeALaFermeture = -1;
        /// Its words while it is `muette`.
        std::string raison = "aucun serveur de son";
    };

    /// With `moteur`, its last act when destroyed is one more call into the engine, as a real output's may be.
    SortieFactice(Fondation::Planificateur& planificateur, std::shared_ptr<Etat> etat, MoteurDeRendu* moteur = nullptr)
        : planificateur_(planificateur), etat_(std::move(etat)), moteur_(moteur)
    {}
    ~SortieFactice() override
    {
        vie_.finir();
        if (!moteur_) return;
        float g[16], d[16];
        moteur_->rendre(g, d, 16);
        etat_->horlogeALaFermeture = moteur_->horloge();
    }

    void ouvrir() override
    {
        if (etatSortie_ == EtatSortie::joue || etatSortie_ == EtatSortie::ouverture) return;
        etat_->appels.push_back("ouvrir");
        etatSortie_ = EtatSortie::ouverture;
        const std::uint64_t demande = ++demande_;
        const Reponse reponse = etat_->reponse;
        if (reponse == Reponse::rien) return;
        planificateur_.prochainTour([temoin = vie_.temoin(), this, demande, reponse] {
            temoin.pendant([&] {
                if (demande == demande_) repondre(reponse == Reponse::joue);
            });
        });
    }
    void fermer() override
    {
        etat_->appels.push_back("fermer");
        etatSortie_ = EtatSortie::fermee;
        ++demande_;
    }
    EtatSortie etat() const override { return etatSortie_; }
    std::string raison() const override { return etatSortie_ == EtatSortie::muette ? etat_->raison : ""; }
    void reactive(bool vif) override { etat_->reactivites.push_back(vif); }
    double retard() const override { return etatSortie_ == EtatSortie::joue ? etat_->retard : 0; }

    /// Asked to play: it plays, opens, or failed (and was not closed since).
    bool enMarche() const { return etatSortie_ != EtatSortie::fermee; }
    /// Answers an opening left waiting (a server that hangs answers at last), or makes it fail.
    void repondre(bool joue)
    {
        etatSortie_ = joue ? EtatSortie::joue : EtatSortie::muette;
        changement.emettre();
    }
    /// The server goes away under the output that plays.
    void perdre()
    {
        if (etatSortie_ == EtatSortie::joue) repondre(false);
    }

private:
    Fondation::Planificateur& planificateur_;
    std::shared_ptr<Etat> etat_;
    MoteurDeRendu* moteur_;
    EtatSortie etatSortie_ = EtatSortie::fermee;
    std::uint64_t demande_ = 0;
    Fondation::Vie vie_;
};

/// A real-time mixer's factory of fakes sharing `etat`, which leaves in `sortie` (when given) the last one it made.
inline Melangeur::FabriqueSortie fabriqueFactice(std::shared_ptr<SortieFactice::Etat> etat,
                                                 SortieFactice** sortie = nullptr, bool appelDeFin = false)
{
    return [etat, sortie, appelDeFin](MoteurDeRendu& moteur,
                                      Fondation::Planificateur& planificateur) -> std::unique_ptr<SortieAudio> {
        auto faite = std::make_unique<SortieFactice>(planificateur, etat, appelDeFin ? &moteur : nullptr);
        if (sortie) *sortie = faite.get();
        return faite;
    };
}

} // namespace Sons::Essai

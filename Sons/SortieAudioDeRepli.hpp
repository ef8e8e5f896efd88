#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Signal.hpp"
#include "Sons/Melangeur.hpp"
#include "Sons/MoteurDeRendu.hpp"
#include "Sons/SortieAudio.hpp"

#include <functional>
#include <memory>
#include <string>

namespace Sons {

/// An output over two others: the first way to the loudspeakers, and a fallback for the sessions that have no
/// server of the first's kind at all. The application's: PulseAudio's protocol first, and SDL's drivers (PipeWire's
/// own, ALSA…) for a bare window manager over ALSA or a PipeWire without its PulseAudio server.
///
/// The first is always asked first. When it gives up (`muette`), the session is asked whether it declares a server
/// of its kind (`serveurDeclare`). Where it does, that server is coming (a socket the desktop starts it on, a server
/// restarting, one killed whose socket stayed), and the fallback, which could take the sound card from it, is not
/// tried: the output is `muette` with the first's reason, and passes on the first's `serveurApparu`. Where it does
/// not, the fallback is asked, and the output stays `ouverture` until it answers; should it fail too, the output is
/// `muette` with both reasons. Once the fallback plays, it is the one in use until the output is closed: nothing
/// switches in the middle of the sound. The next `ouvrir` asks the first again.
///
/// The state, `raison`, `reactive` and `retard` are those of the output in use. Main thread only, like the two it
/// drives; nothing here waits: both answer through their `changement`, and `serveurDeclare` looks at local paths.
class SortieAudioDeRepli : public SortieAudio
{
public:
    /// One way to the loudspeakers: its name in the reasons, and what makes its output.
    struct Voie
    {
        std::string nom;
        Melangeur::FabriqueSortie fabrique;
    };

    /// What a real-time mixer is given to play through `premiere`, or `repli` where `serveurDeclare` says no.
    static Melangeur::FabriqueSortie fabrique(Voie premiere, Voie repli, std::function<bool()> serveurDeclare);

    /// Makes the first output around `moteur`; the fallback's is made when it is first needed. `moteur` and
    /// `planificateur` must outlive it.
    SortieAudioDeRepli(MoteurDeRendu& moteur, Fondation::Planificateur& planificateur, Voie premiere, Voie repli,
                       std::function<bool()> serveurDeclare);
    SortieAudioDeRepli(const SortieAudioDeRepli&) = delete;
    SortieAudioDeRepli& operator=(const SortieAudioDeRepli&) = delete;

    void ouvrir() override;
    /// Closes both: from its return, neither calls the render engine.
    void fermer() override;
    Etat etat() const override { return etat_; }
    std::string raison() const override { return raison_; }
    void reactive(bool vif) override;
    double retard() const override;

    /// Whether the fallback is the output in use (asked, playing, or failed since the last `ouvrir`).
    bool enRepli() const { return enRepli_; }

private:
    SortieAudio& enUsage() const { return enRepli_ ? *repli_ : *premiere_; }
    void surChangementPremiere();
    void surChangementRepli();
    void surServeurApparu();
    /// The first gave up and the session declares no server of its kind: the fallback is asked.
    void replier();

    MoteurDeRendu& moteur_;
    Fondation::Planificateur& planificateur_;
    Voie voiePremiere_;
    Voie voieRepli_;
    std::function<bool()> serveurDeclare_;
    std::unique_ptr<SortieAudio> premiere_;
    std::unique_ptr<SortieAudio> repli_;
    Etat etat_ = Etat::fermee;
    std::string raison_;
    bool enRepli_ = false;
    bool vif_ = false;
    /// The first's reason for giving up, told with the fallback's should it fail too.
    std::string raisonPremiere_;
    /// A server's socket appeared while the fallback was on its way: told with its failure.
    bool apparuPendantLeRepli_ = false;
    // Declared last, so as to be undone before the outputs they listen to.
    Fondation::Connexion changementPremiere_;
    Fondation::Connexion apparitionPremiere_;
    Fondation::Connexion changementRepli_;
};

} // namespace Sons

#include "Signaux/Observateur.hpp"

#include <cmath>

namespace Signaux {

namespace {

constexpr double intervalleParDefaut = 1.0;

} // namespace

Observateur::Observateur(Reglages reglages, std::vector<std::shared_ptr<SourceDeSignaux>> sources,
                         Fondation::Planificateur& planificateur, std::shared_ptr<Fondation::Horloge> horloge,
                         double intervalle)
    : analyseur_(std::move(reglages)), sources_(std::move(sources)), planificateur_(planificateur),
      horloge_(std::move(horloge)),
      // A zero, negative or NaN period would make the timer fire without end on the main thread.
      intervalle_(std::isfinite(intervalle) && intervalle > 0 ? intervalle : intervalleParDefaut)
{
    std::erase(sources_, nullptr);
}

Observateur::~Observateur()
{
    arreter();
    // Streams obtained while stopped are still open: end them, so that no subscriber waits for nothing, once no
    // clean-up can be posted for the observer any more.
    auto abonnes = std::move(abonnes_);
    abonnes_.clear();
    vie_.finir();
    for (auto& [numero, emetteur] : abonnes)
        emetteur.terminer();
}

Fondation::Flux<Evenement> Observateur::evenements()
{
    const std::uint64_t numero = prochainAbonne_++;
    auto [flux, emetteur] =
        Fondation::Flux<Evenement>::creer([vie = vie_.temoin(), this, numero, &planificateur = planificateur_] {
            // Removal is deferred to the next turn: the stream may end in the middle of a broadcast.
            if (!vie.estVivant()) return;
            planificateur.prochainTour([vie, this, numero] { vie.pendant([&] { abonnes_.erase(numero); }); });
        });
    abonnes_.emplace(numero, std::move(emetteur));
    return std::move(flux);
}

void Observateur::changerReglages(Reglages reglages)
{
    const auto evenements = analyseur_.changerReglages(std::move(reglages), horloge_->monotone());
    if (enMarche_) diffuser(evenements);
}

void Observateur::demarrer()
{
    if (enMarche_) return;
    enMarche_ = true;
    const auto generation = ++generation_;
    // A start is a new watch (the coordinator's is a new session): the application in front now is judged as it
    // comes, even when it is the one the last watch ended on, and even while a distraction from then was still
    // running. Every source of the front application tells it at its start.
    analyseur_.oublierPremierPlan();

    for (const auto& source : sources_) {
        source->demarrer([vie = vie_.temoin(), this](const Releve& releve) { vie.pendant([&] { recevoir(releve); }); });
        // A handler may have stopped (or restarted) the observer from a reading pushed at start.
        if (generation_ != generation) return;
    }

    relever();
    if (generation_ != generation) return;

    minuterie_.annuler();
    minuterie_ = planificateur_.repeter(intervalle_, [vie = vie_.temoin(), this] { vie.pendant([&] { relever(); }); });
}

void Observateur::arreter()
{
    if (!enMarche_) return;
    enMarche_ = false;
    ++generation_;

    minuterie_.annuler();
    minuterie_ = {};
    for (const auto& source : sources_)
        source->arreter();

    auto abonnes = std::move(abonnes_);
    abonnes_.clear();
    for (auto& [numero, emetteur] : abonnes)
        emetteur.terminer();
}

void Observateur::recevoir(const Releve& releve)
{
    // A source that pushes after it was stopped is not heard: events arise only while the observer runs.
    if (!enMarche_) return;
    diffuser(analyseur_.analyser(releve, horloge_->monotone()));
}

void Observateur::relever()
{
    if (!enMarche_) return;
    const auto generation = generation_;
    for (const auto& source : sources_) {
        for (const auto& releve : source->releves()) {
            recevoir(releve);
            if (generation_ != generation) return;
        }
    }
    diffuser(analyseur_.avancer(horloge_->monotone()));
}

void Observateur::diffuser(const std::vector<Evenement>& evenements)
{
    for (const auto& evenement : evenements) {
        // A copy of the subscribers: a receiver or a subscriber may stop the observer or cancel a stream, which
        // changes the list under the loop.
        quandEvenement.emettre(evenement);
        std::vector<Fondation::Flux<Evenement>::Emetteur> destinataires;
        destinataires.reserve(abonnes_.size());
        for (const auto& [numero, emetteur] : abonnes_)
            destinataires.push_back(emetteur);
        for (const auto& emetteur : destinataires)
            emetteur.envoyer(evenement);
    }
}

} // namespace Signaux

#include "Signaux/Observateur.hpp"

#include <cmath>

namespace Signaux {

namespace {

constexpr double intervalleParDefaut = 1.0;

} // namespace

Observateur::Observateur(Reglages reglages, std::vector<std::shared_ptr<SourceDeSignaux>> sources,
                         Fondation::Planificateur& planificateur, std::function<double()> horloge, double intervalle)
    : analyseur_(std::move(reglages)), sources_(std::move(sources)), planificateur_(planificateur),
      horloge_(std::move(horloge)),
      // A zero, negative or NaN period would make the timer fire without end on the main thread.
      intervalle_(std::isfinite(intervalle) && intervalle > 0 ? intervalle : intervalleParDefaut),
      vie_(std::make_shared<Observateur*>(this))
{
    if (!horloge_) horloge_ = [&planificateur] { return planificateur.maintenant(); };
    std::erase(sources_, nullptr);
}

Observateur::~Observateur()
{
    arreter();
    // Streams obtained while stopped are still open: end them, so that no subscriber waits for nothing and no
    // clean-up is posted once the observer is gone.
    auto abonnes = std::move(abonnes_);
    abonnes_.clear();
    vie_.reset();
    for (auto& [id, emetteur] : abonnes)
        emetteur.terminer();
}

FluxEvenements Observateur::evenements()
{
    const auto id = Fondation::Uuid::aleatoire();
    std::weak_ptr<Observateur*> vie = vie_;
    auto& planificateur = planificateur_;
    auto [flux, emetteur] = FluxEvenements::creer([vie, id, &planificateur] {
        // Removal is deferred to the next turn: the stream may end in the middle of a broadcast.
        if (vie.expired()) return;
        planificateur.prochainTour([vie, id] {
            if (auto o = vie.lock()) (*o)->abonnes_.erase(id);
        });
    });
    abonnes_.emplace(id, std::move(emetteur));
    return std::move(flux);
}

void Observateur::demarrer()
{
    if (enMarche_) return;
    enMarche_ = true;
    const auto generation = ++generation_;

    std::weak_ptr<Observateur*> vie = vie_;
    for (const auto& source : sources_) {
        source->demarrer([vie](const Releve& releve) {
            if (auto o = vie.lock()) (*o)->recevoir(releve);
        });
        // A handler may have stopped (or restarted) the observer from a reading pushed at start.
        if (generation_ != generation) return;
    }

    relever();
    if (generation_ != generation) return;

    minuterie_.annuler();
    minuterie_ = planificateur_.repeter(intervalle_, [vie] {
        if (auto o = vie.lock()) (*o)->relever();
    });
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
    for (auto& [id, emetteur] : abonnes)
        emetteur.terminer();
}

void Observateur::recevoir(const Releve& releve)
{
    // A source that pushes after it was stopped is not heard: events arise only while the observer runs.
    if (!enMarche_) return;
    const double maintenant = horloge_();
    diffuser(analyseur_.analyser(releve, maintenant));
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
    const double maintenant = horloge_();
    diffuser(analyseur_.avancer(maintenant));
}

void Observateur::diffuser(const std::vector<Evenement>& evenements)
{
    for (const auto& evenement : evenements) {
        // Copies: the handler may replace itself, and a handler or a subscriber may stop the observer or cancel
        // a stream, which changes the list of subscribers under the loop.
        if (auto gestionnaire = quandEvenement) gestionnaire(evenement);
        std::vector<FluxEvenements::Emetteur> destinataires;
        destinataires.reserve(abonnes_.size());
        for (const auto& [id, emetteur] : abonnes_)
            destinataires.push_back(emetteur);
        for (const auto& emetteur : destinataires)
            emetteur.envoyer(evenement);
    }
}

} // namespace Signaux

#pragma once

#include "Fondation/PlanificateurManuel.hpp"
#include "Plateforme/HorlogeImagesManuelle.hpp"
#include "RozuriruveUI/Environnement.hpp"

namespace RozuriruveUI {

/// A scheduler and a frame clock that move only when told, together, one frame at a time: what the kit's tests
/// and the gallery put its components on, so that delays and animations land exactly where they are expected.
class HorlogesManuelles
{
public:
    explicit HorlogesManuelles(double cadence = 60) : horloge(cadence) {}

    Fondation::PlanificateurManuel planificateur;
    Plateforme::HorlogeImagesManuelle horloge;

    /// These clocks with `apparence`.
    Environnement environnement(Plateforme::Apparence& apparence) { return {planificateur, horloge, apparence}; }
    /// Moves both forward by `secondes`, one frame period at a time (the last step may be shorter).
    void avancer(double secondes);
};

} // namespace RozuriruveUI

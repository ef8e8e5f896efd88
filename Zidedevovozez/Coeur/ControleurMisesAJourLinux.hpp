#pragma once

#include "Zidedevovozez/Coeur/ControleurMisesAJour.hpp"

#include <string>

namespace Zidedevovozez {

/// On Linux the application is updated by the system's package manager: there is nothing to start, and a check
/// answers with the installed version and where its updates come from.
class ControleurMisesAJourLinux : public ControleurMisesAJour
{
public:
    /// `version`: the installed version ("0.1.0"), empty when unknown.
    explicit ControleurMisesAJourLinux(std::string version);

    /// Does nothing: no scheduled check runs inside the application.
    void demarrer() override {}
    /// Answers at once: "Zidedevovozez <version>" and "Les mises à jour de Zidedevovozez arrivent par le
    /// gestionnaire de paquets du système.".
    void rechercher() override;

private:
    std::string version_;
};

} // namespace Zidedevovozez

#pragma once

#include "commun/DossierTemporaire.hpp"
#include "commun/DossiersPersonnels.hpp"
#include "commun/VariableTemporaire.hpp"

#include <array>
#include <optional>
#include <string>

namespace Essai {

/// The home and XDG folders of this process (`DossiersPersonnels`) changed for the life of the object, then put
/// back: for a test of code that reads them in the test's own process. Set them before starting threads that read
/// the environment.
class DossiersPersonnelsTemporaires
{
public:
    /// The six variables as a test of the code that reads them sets them, in the order of `DossiersPersonnels`:
    /// each to a value (odd ones included: empty, relative), or unset where it has none.
    struct Valeurs
    {
        std::optional<std::string> maison{}, configuration{}, donnees{}, cache{}, etat{}, execution{};
    };

    /// A fresh home of its own, removed at the end, every variable naming one of its folders.
    DossiersPersonnelsTemporaires()
    {
        dossiers_ = DossiersPersonnels::dans(dossier_.emplace().chemin());
        const auto chemins = dossiers_.chemins();
        for (std::size_t i = 0; i < chemins.size(); ++i)
            variables_[i].emplace(DossiersPersonnels::noms[i], chemins[i].string());
    }

    /// Exactly `valeurs`, for code that only reads the variables: no folder is made.
    explicit DossiersPersonnelsTemporaires(const Valeurs& valeurs)
    {
        const std::array<const std::optional<std::string>*, 6> v{&valeurs.maison,  &valeurs.configuration,
                                                                 &valeurs.donnees, &valeurs.cache,
                                                                 &valeurs.etat,    &valeurs.execution};
        for (std::size_t i = 0; i < v.size(); ++i)
            variables_[i].emplace(DossiersPersonnels::noms[i], *v[i] ? (*v[i])->c_str() : nullptr);
    }

    DossiersPersonnelsTemporaires(const DossiersPersonnelsTemporaires&) = delete;
    DossiersPersonnelsTemporaires& operator=(const DossiersPersonnelsTemporaires&) = delete;

    /// The folders of the fresh home (empty paths with `Valeurs`).
    const DossiersPersonnels& dossiers() const { return dossiers_; }

private:
    std::optional<DossierTemporaire> dossier_;
    DossiersPersonnels dossiers_;
    std::array<std::optional<VariableTemporaire>, 6> variables_;
};

} // namespace Essai

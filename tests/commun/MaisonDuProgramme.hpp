#pragma once

#include "commun/DossierTemporaire.hpp"
#include "commun/DossiersPersonnels.hpp"

#include <cstdlib>

namespace Essai {

/// The home of a whole test program: every test program's `main` calls `installer()` before anything else, so that
/// code under test that finds the user's folders by itself, and every process a test starts without giving it a
/// home of its own, reaches a throw-away home and never the folders of whoever runs the tests.
class MaisonDuProgramme
{
public:
    /// Points the six variables of `DossiersPersonnels` at a fresh home, for the rest of the program; the home is
    /// removed when the program ends. Its folders.
    static const DossiersPersonnels& installer()
    {
        static MaisonDuProgramme maison;
        return maison.dossiers_;
    }

private:
    MaisonDuProgramme() : dossiers_(DossiersPersonnels::dans(dossier_.chemin()))
    {
        for (const auto& [nom, valeur] : dossiers_.variables())
            ::setenv(nom.c_str(), valeur.c_str(), 1);
    }

    DossierTemporaire dossier_;
    DossiersPersonnels dossiers_;
};

} // namespace Essai

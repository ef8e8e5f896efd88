#pragma once

#include <QWidget>
#include <array>

namespace RozuriruveUI {
class Texte;
}
namespace Seance {
struct Bilan;
}

namespace Zidedevovozez {

class ChiffreReverie;
class EmplacementMascotte;
class Mascotte;
class TitreEncadre;
struct ServicesPanneau;

/// The summary card of a finished session, on the session sky: a chip ("Séance terminée", or "Séance gardée" for
/// an unfinished session) above the intention as the title (three lines at most), the mascot (72 × 60) at the
/// trailing edge, and under them three figures: the focused time ("concentrée"), the lapses and the thoughts, each
/// number captioned by its word in the singular or plural.
class EncadreBilan : public QWidget
{
    Q_OBJECT

public:
    EncadreBilan(const Seance::Bilan& bilan, Mascotte& mascotte, const ServicesPanneau& services, double tailleTitre,
                 QWidget* parent = nullptr);

    RozuriruveUI::Texte& pastille() const { return *pastille_; }
    TitreEncadre& titre() const { return *titre_; }
    /// The focused time, the lapses, the thoughts.
    const std::array<ChiffreReverie*, 3>& chiffres() const { return chiffres_; }
    EmplacementMascotte& mascotte() const { return *mascotte_; }

    static constexpr double tailleChiffres = 28;

private:
    RozuriruveUI::Texte* pastille_;
    TitreEncadre* titre_;
    std::array<ChiffreReverie*, 3> chiffres_{};
    EmplacementMascotte* mascotte_;
};

} // namespace Zidedevovozez

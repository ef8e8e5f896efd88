#pragma once

#include <QSizeF>
#include <QWidget>

namespace RozuriruveReverie {
class Ciel;
}
namespace RozuriruveUI {
class Texte;
}
namespace Seance {
class Etat;
struct Instantane;
} // namespace Seance

namespace Zidedevovozez {

class EmplacementMascotte;
class EncadreCiel;
class Mascotte;
class TitreEncadre;
struct ServicesPanneau;

/// The running-session card: a chip with the phase, the intention as the title (three lines at most, kept off the
/// mascot's quarter), then the big clock (Instrument Sans 600, digits of one width, one line, shrinking down to
/// 0.6 before it would be cut) over the line under it, and the mascot at the trailing edge. On the pause sky while
/// suspended or in a pause, on the session sky otherwise. A `hauteurMin` above 0 makes the card at least that tall,
/// its clock row at the bottom. `setInstantane` shows another snapshot.
class EncadreEnCours : public QWidget
{
    Q_OBJECT

public:
    EncadreEnCours(const Seance::Instantane& instantane, Mascotte& mascotte, const ServicesPanneau& services,
                   double tailleTitre, double tailleTemps, QSizeF tailleMascotte, double hauteurMin = 0,
                   QWidget* parent = nullptr);

    void setInstantane(const Seance::Instantane& instantane);

    RozuriruveUI::Texte& phase() const { return *phase_; }
    TitreEncadre& titre() const { return *titre_; }
    RozuriruveUI::Texte& temps() const { return *temps_; }
    RozuriruveUI::Texte& sousLeTemps() const { return *sousLeTemps_; }
    EmplacementMascotte& mascotte() const { return *mascotte_; }
    EncadreCiel& encadre() const { return *encadre_; }
    /// Whether a spacer pushes the clock row to the bottom (only with a minimum height).
    bool aUnEspaceur() const { return espaceur_; }

    /// The sky of a snapshot: the pause sky while suspended or in a pause, the session sky otherwise.
    static const RozuriruveReverie::Ciel& cielPour(const Seance::Etat& etat);

    static constexpr double echelleMinTemps = 0.6;

private:
    RozuriruveUI::Texte* phase_;
    TitreEncadre* titre_;
    RozuriruveUI::Texte* temps_;
    RozuriruveUI::Texte* sousLeTemps_;
    EmplacementMascotte* mascotte_;
    EncadreCiel* encadre_;
    bool espaceur_ = false;
};

} // namespace Zidedevovozez

#pragma once

#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace Fondation {
struct Instant;
}

namespace Seance {
struct Bilan;
class Journal;
struct Pensee;
} // namespace Seance

namespace Zidedevovozez {

class CarteSeance;
class LignePensee;

/// The figures of a journal day.
struct TotauxJournee
{
    /// Seconds of focused work over the day's sessions.
    double tempsConcentre = 0;
    int seances = 0;
    /// The loose thoughts and every session's thoughts.
    int pensees = 0;
    int decrochages = 0;
    friend bool operator==(const TotauxJournee&, const TotauxJournee&) = default;
};
TotauxJournee totauxJournee(const std::vector<Seance::Bilan>& seances, const std::vector<Seance::Pensee>& pensees);

/// The today tab: the current journal day, read from the journal and never written. From top to bottom, 14
/// points apart:
/// - the day card on the day sky: today's date in a chip, then "Pas encore de séance" with an invitation when
///   the day has no session, else the focused time as a title and the figures (sessions, thoughts set aside,
///   lapses);
/// - "Mises de côté" and the card of the loose thoughts, when there are some;
/// - "Séances" and one `CarteSeance` per session, the last recorded first, when there are some.
/// Rebuilt whenever the day's sessions or loose thoughts change (a session recorded, a line saved, a false
/// start's thoughts kept, the day rolling over). The date is the system's, read at each rebuild: the journal
/// day may still be the evening before, and a test clock of the journal does not move it.
class JourneeVue : public QWidget
{
    Q_OBJECT

public:
    /// The system's present; a test gives its own.
    using SourceDeDate = std::function<Fondation::Instant()>;

    /// `journal` must outlive the view. The date is the system's.
    explicit JourneeVue(const Seance::Journal& journal, QWidget* parent = nullptr);
    JourneeVue(const Seance::Journal& journal, SourceDeDate dateDuSysteme, QWidget* parent = nullptr);

    /// The parts shown now (rebuilt with the view).
    QWidget& carteDuJour() const { return *carteDuJour_; }
    /// The date in the chip.
    const QString& texteDate() const { return texteDate_; }
    /// The loose thoughts' lines; empty when there are none.
    const std::vector<LignePensee*>& penseesHorsSeance() const { return penseesHorsSeance_; }
    /// The sessions' cards, top to bottom.
    const std::vector<CarteSeance*>& cartes() const { return cartes_; }
    /// How many times the view was built.
    int constructions() const { return constructions_; }

    static constexpr int espacement = 14;

private:
    void reconstruire();
    QWidget* construireCarteDuJour(const TotauxJournee& totaux, bool vide);

    const Seance::Journal& journal_;
    SourceDeDate dateDuSysteme_;
    QVBoxLayout* colonne_;
    QWidget* contenu_ = nullptr;
    QWidget* carteDuJour_ = nullptr;
    QString texteDate_;
    std::vector<LignePensee*> penseesHorsSeance_;
    std::vector<CarteSeance*> cartes_;
    int constructions_ = 0;
};

} // namespace Zidedevovozez

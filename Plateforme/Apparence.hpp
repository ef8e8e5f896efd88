#pragma once

#include "Fondation/Signal.hpp"

#include <optional>

class QWidget;

namespace Plateforme {

/// Light or dark, and whether to reduce motion.
///
/// Each of the two values comes from the first source that has one: the override (tests, captures, the
/// `APPARENCE` and `REDUIRE_MOUVEMENTS` variables of the shared instance), then the desktop (told by
/// `PortailApparence`, which stands in what the desktop said last time until it answers), else light and full
/// motion. `changement` is emitted when an effective value changes.
///
/// A widget can force the dark appearance on itself and everything inside it (`forcerSombre`); colour
/// resolution asks `estSombre(widget)`, which reads that scope up the widget tree. Main thread only.
class Apparence
{
public:
    Apparence() = default;
    Apparence(const Apparence&) = delete;
    Apparence& operator=(const Apparence&) = delete;

    /// The application's instance, created on first use: the environment's override, and the desktop portal of
    /// the session bus asked (without waiting) and listened to when a QCoreApplication exists, its last answers
    /// remembered in the cache folder. Every window is painted again when it changes. The application asks for it
    /// as early as it can, so that the portal's answer comes before the first window is painted.
    static Apparence& partagee();

    bool sombre() const { return sombreForce_.value_or(sombreBureau_.value_or(false)); }
    bool reduireMouvements() const { return reductionForcee_.value_or(reductionBureau_.value_or(false)); }

    /// Overrides (absent: the desktop decides again).
    void forcerSombre(std::optional<bool> sombre);
    void forcerReduction(std::optional<bool> reduire);

    /// What the desktop says (absent: it has no opinion).
    void bureauSombre(std::optional<bool> sombre);
    void bureauReduction(std::optional<bool> reduire);

    /// Dark for `widget`: the nearest forced scope up its tree, else this appearance.
    bool estSombre(const QWidget* widget) const;

    /// Makes `widget` and everything inside it dark whatever the appearance (`false` removes the scope).
    static void forcerSombre(QWidget& widget, bool force = true);

    Fondation::Signal<> changement;

private:
    template <class Modification> void modifier(Modification&& modification);

    std::optional<bool> sombreForce_;
    std::optional<bool> reductionForcee_;
    std::optional<bool> sombreBureau_;
    std::optional<bool> reductionBureau_;
};

/// Reads an override variable: "sombre"/"clair" for `APPARENCE`, "1"/"0" (also "oui"/"non") for a flag; absent
/// for anything else.
std::optional<bool> lireApparence(const char* valeur);
std::optional<bool> lireDrapeau(const char* valeur);

} // namespace Plateforme

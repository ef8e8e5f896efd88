/*
 * Combines what is forced with what the desktop reports into the effective light-or-dark and
 * motion values, and signals when either one changes. The four setters of the global state pass
 * their assignment to `modifier`, which compares the effective values around it. The first call to
 * the shared instance reads the environment, then starts the portal and the repainting of windows.
 * A forced widget scope stays apart from that state: it lives as a property on the widget and is
 * found by walking up the parents.
 */
#include "Plateforme/Apparence.hpp"

#include "Plateforme/PortailApparence.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QVariant>
#include <QWidget>
#include <cstdlib>
#include <string_view>

namespace Plateforme {

namespace {

constexpr const char* proprieteSombre = "zdz.sombreForce";

} // namespace

// The match is exact: "Sombre" or an empty string counts as no override.
std::optional<bool> lireApparence(const char* valeur)
{
    if (valeur == nullptr) return std::nullopt;
    const std::string_view texte(valeur);
    if (texte == "sombre") return true;
    if (texte == "clair") return false;
    return std::nullopt;
}

std::optional<bool> lireDrapeau(const char* valeur)
{
    if (valeur == nullptr) return std::nullopt;
    const std::string_view texte(valeur);
    if (texte == "1" || texte == "oui") return true;
    if (texte == "0" || texte == "non") return false;
    return std::nullopt;
}

Apparence& Apparence::partagee()
{
    static Apparence* apparence = [] {
        auto* a = new Apparence; // lives as long as the process
        a->sombreForce_ = lireApparence(std::getenv("APPARENCE"));
        a->reductionForcee_ = lireDrapeau(std::getenv("REDUIRE_MOUVEMENTS"));
        if (QCoreApplication::instance() != nullptr) {
            // The initialiser runs once: if the first call comes before the application object
            // exists, no later call creates the portal.
            static PortailApparence portail(QDBusConnection::sessionBus(), *a, SouvenirApparence::fichierParDefaut());
        }
        // Views resolve their colours when they paint: a switch only needs every window painted again.
        static Fondation::Connexion repeindre = a->changement.connecter([] {
            // Top-level widgets exist only under a QApplication; with a plain QCoreApplication
            // there is nothing to repaint.
            if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
            for (QWidget* fenetre : QApplication::topLevelWidgets())
                fenetre->update();
        });
        return a;
    }();
    return *apparence;
}

// With `sombreForce_` at true, a desktop going from light to dark leaves `sombre()` true before
// and after, so nothing is emitted.
template <class Modification> void Apparence::modifier(Modification&& modification)
{
    const bool sombreAvant = sombre();
    const bool reductionAvant = reduireMouvements();
    modification();
    if (sombre() != sombreAvant || reduireMouvements() != reductionAvant) changement.emettre();
}

void Apparence::forcerSombre(std::optional<bool> sombre)
{
    modifier([&] { sombreForce_ = sombre; });
}

void Apparence::forcerReduction(std::optional<bool> reduire)
{
    modifier([&] { reductionForcee_ = reduire; });
}

void Apparence::bureauSombre(std::optional<bool> sombre)
{
    modifier([&] { sombreBureau_ = sombre; });
}

void Apparence::bureauReduction(std::optional<bool> reduire)
{
    modifier([&] { reductionBureau_ = reduire; });
}

bool Apparence::estSombre(const QWidget* widget) const
{
    // The walk starts at the widget itself; a null `widget` skips it and gets the global value.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (const QVariant force = w->property(proprieteSombre); force.isValid()) return force.toBool();
    return sombre();
}

void Apparence::forcerSombre(QWidget& widget, bool force)
{
    // An invalid QVariant removes the dynamic property, so `false` hands the choice back to the
    // ancestors instead of forcing light.
    widget.setProperty(proprieteSombre, force ? QVariant(true) : QVariant());
    widget.update();
}

} // namespace Plateforme

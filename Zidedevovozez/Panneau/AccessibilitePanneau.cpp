/*
 * Gives Qt's accessibility layer a dedicated interface for four of the panel's widget classes. Qt
 * hands an object to `fabrique`, which tests its class and wraps it in one of three adapters: an
 * adjustable slider, a heading or an invisible graphic. The adapters hold no state of their own:
 * they read the widget at each query, and the slider's changes go back to the widget for it to
 * handle.
 */
#include "Zidedevovozez/Panneau/AccessibilitePanneau.hpp"

#include "Zidedevovozez/Panneau/PastilleIcone.hpp"
#include "Zidedevovozez/Panneau/RegletteDouce.hpp"
#include "Zidedevovozez/Panneau/TitreEncadre.hpp"
#include "Zidedevovozez/Panneau/TitreSection.hpp"

#include <QAccessibleWidget>

namespace Zidedevovozez {

namespace {

/// The slider: its title, its value in percent, and one step up or down.
class AccessibleReglette : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit AccessibleReglette(RegletteDouce* reglette) : QAccessibleWidget(reglette, QAccessible::Slider) {}

    RegletteDouce* reglette() const { return static_cast<RegletteDouce*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The result travels as a `void*`, so it must point at the value-interface base, whose
        // address differs from that of the first base. Without this branch Qt would not find the
        // slider's value, bounds or step.
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return reglette()->texteValeur();
        return QAccessibleWidget::text(t);
    }

    // This list replaces the base's actions, and `doAction` ignores a name that is not one of
    // these two.
    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString& nom) override
    {
        if (nom == increaseAction())
            reglette()->augmenter();
        else if (nom == decreaseAction())
            reglette()->diminuer();
    }

    QVariant currentValue() const override { return reglette()->valeur(); }
    void setCurrentValue(const QVariant& valeur) override
    {
        // The request goes out as the widget's own signal instead of being written here, so
        // `currentValue` changes only once the slider does. Out-of-range input is clamped (1.3
        // asks for 1.0), a value that is not a number reads as 0, and a disabled slider asks for
        // nothing.
        if (reglette()->isEnabled()) emit reglette()->valeurDemandee(std::clamp(valeur.toDouble(), 0.0, 1.0));
    }
    QVariant maximumValue() const override { return 1.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return RegletteDouce::pas; }
};

/// A title: a heading named by its text.
class AccessibleEntete : public QAccessibleWidget
{
public:
    explicit AccessibleEntete(RozuriruveUI::Texte* texte) : QAccessibleWidget(texte, QAccessible::Heading) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return static_cast<RozuriruveUI::Texte*>(widget())->texte();
        return QAccessibleWidget::text(t);
    }
};

/// A decoration: present in the tree, but invisible to the reader.
class AccessibleDecoration : public QAccessibleWidget
{
public:
    explicit AccessibleDecoration(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

    QAccessible::State state() const override
    {
        QAccessible::State etat = QAccessibleWidget::state();
        // Only this flag is forced; the other state bits stay those of the widget.
        etat.invisible = true;
        return etat;
    }
};

QAccessibleInterface* fabrique(const QString&, QObject* objet)
{
    // The class-name argument is ignored, since the casts also accept subclasses. Null for other
    // objects lets Qt go on to its other factories and its default interfaces.
    if (auto* reglette = qobject_cast<RegletteDouce*>(objet)) return new AccessibleReglette(reglette);
    if (auto* titre = qobject_cast<TitreEncadre*>(objet)) return new AccessibleEntete(titre);
    if (auto* titre = qobject_cast<TitreSection*>(objet)) return new AccessibleEntete(titre);
    if (auto* pastille = qobject_cast<PastilleIcone*>(objet)) return new AccessibleDecoration(pastille);
    return nullptr;
}

} // namespace

void installerAccessibilite()
{
    static const bool installee = [] {
        QAccessible::installFactory(&fabrique);
        return true;
    }();
    (void)installee;
}

} // namespace Zidedevovozez

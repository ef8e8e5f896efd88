#pragma once

#include "RozuriruveUI/Animated.hpp"
#include "RozuriruveUI/ButtonStyle.hpp"
#include "RozuriruveUI/Environnement.hpp"

#include <QAbstractButton>
#include <memory>

namespace RozuriruveUI {

class EffetDebord;

/// The kit's one button: a label painted by a `ButtonStyle`. It follows the pressed, hovered, checked and
/// enabled states and hands them to its style as levels that move with the style's animations (the pressed
/// scale springs, the hover highlight eases in 0.12 s). A disabled button is never painted hovered, even when it
/// loses its enabled state under the pointer. Its drawing may reach past its rectangle (shadows, scales) without
/// taking room in the layout. Checkable buttons are toggles. Main thread only.
class StyledButton : public QAbstractButton
{
    Q_OBJECT

public:
    StyledButton(ButtonLabel label, std::shared_ptr<const ButtonStyle> style, QWidget* parent = nullptr);
    StyledButton(ButtonLabel label, std::shared_ptr<const ButtonStyle> style, Environnement environnement,
                 QWidget* parent = nullptr);
    ~StyledButton() override;

    const ButtonLabel& label() const { return label_; }
    void setLabel(ButtonLabel label);
    const ButtonStyle& buttonStyle() const { return *style_; }
    void setButtonStyle(std::shared_ptr<const ButtonStyle> style);
    ButtonRole role() const { return role_; }
    void setRole(ButtonRole role);

    /// The state as painted now.
    ButtonState state() const;
    /// The pointer is over the button and the button is enabled.
    bool hovering() const { return dessus_ && isEnabled(); }
    /// The scale and the opacity the button is painted with now.
    double currentScale() const;
    double currentOpacity() const;

    /// Paints the button as it looks now, in its own coordinates.
    void peindre(QPainter& peintre) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    bool hitButton(const QPoint& position) const override;

private:
    void suivreEtat();
    void appliquerStyle();
    void peindreEntier(QPainter& peintre) const;

    Environnement environnement_;
    ButtonLabel label_;
    std::shared_ptr<const ButtonStyle> style_;
    ButtonRole role_ = ButtonRole::none;
    Animated<double> presse_;
    Animated<double> survol_;
    Animated<double> coche_;
    bool basConnu_ = false;
    bool cocheConnu_ = false;
    bool survolConnu_ = false;
    bool dessus_ = false;
    EffetDebord* effet_ = nullptr;
};

} // namespace RozuriruveUI

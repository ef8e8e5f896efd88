#pragma once

#include "RozuriruveUI/ButtonStyle.hpp"

#include <memory>

namespace Zidedevovozez {

/// Another button style drawn at a fraction of its opacity, while the button stays enabled (the new-session face's
/// "Commencer" before an intention is written). Everything else is the other style's.
class StyleAttenue : public RozuriruveUI::ButtonStyle
{
public:
    StyleAttenue(std::shared_ptr<const ButtonStyle> base, double facteur) : base_(std::move(base)), facteur_(facteur) {}

    const ButtonStyle& base() const { return *base_; }
    double facteur() const { return facteur_; }

    QSizeF size(const RozuriruveUI::ButtonLabel& label, const QWidget& widget) const override
    {
        return base_->size(label, widget);
    }
    bool fillsWidth() const override { return base_->fillsWidth(); }
    QPainterPath hitShape(const QRectF& rect) const override { return base_->hitShape(rect); }
    void paint(QPainter& peintre, const QRectF& rect, const RozuriruveUI::ButtonLabel& label,
               const RozuriruveUI::ButtonState& state, const QWidget& widget) const override
    {
        base_->paint(peintre, rect, label, state, widget);
    }
    double opacity(bool enabled) const override { return base_->opacity(enabled) * facteur_; }
    double pressedScale(bool reduceMotion) const override { return base_->pressedScale(reduceMotion); }
    double checkedScale(bool reduceMotion) const override { return base_->checkedScale(reduceMotion); }
    RozuriruveUI::Animation pressAnimation(bool reduceMotion) const override
    {
        return base_->pressAnimation(reduceMotion);
    }
    RozuriruveUI::Animation checkAnimation(bool reduceMotion) const override
    {
        return base_->checkAnimation(reduceMotion);
    }
    bool tracksHover() const override { return base_->tracksHover(); }
    QMarginsF overflow() const override { return base_->overflow(); }

private:
    std::shared_ptr<const ButtonStyle> base_;
    double facteur_;
};

} // namespace Zidedevovozez

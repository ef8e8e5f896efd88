#include "RozuriruveUI/ScreenAnchor.hpp"

#include "Plateforme/EspaceEcran.hpp"

namespace RozuriruveUI {

std::optional<Fondation::Rectangle> ScreenAnchor::screenFrame() const
{
    const QWidget* vue = view_.data();
    // isVisible: shown, and so are all its ancestors up to a window that is itself shown.
    if (vue == nullptr || !vue->isVisible()) return std::nullopt;
    const QRectF global(QPointF(vue->mapToGlobal(QPoint(0, 0))), QSizeF(vue->size()));
    return Plateforme::EspaceEcran::courant().depuisQt(global);
}

std::optional<Fondation::Point> ScreenAnchor::center() const
{
    const auto cadre = screenFrame();
    if (!cadre) return std::nullopt;
    return cadre->centre();
}

} // namespace RozuriruveUI

#pragma once

#include "RozuriruveReverie/Ciel.hpp"

#include <QImage>
#include <QSizeF>
#include <array>
#include <optional>

namespace RozuriruveReverie {

/// One sky background flattened into one picture: the sky (day gradient or night sky), then, when asked, two
/// white clouds blurred like Gaussians of radius 28 and 30, cut by the edges. The picture is kept and made again
/// only when the size, the pixel ratio, the appearance, the sky or the clouds change, so that repainting a
/// background at every frame costs one copy.
class ImageCiel
{
public:
    /// One cloud of a background: its ellipse in view points, its blur and its opacity of white.
    struct Nuage
    {
        QRectF cadre;
        double flou;
        double opacite;
    };
    /// The two clouds of a view of `taille` (they spill past its edges).
    static std::array<Nuage, 2> nuages(QSizeF taille, bool sombre);

    /// Paints a background straight into `peintre` over `rect`, without keeping anything. Nothing for an empty
    /// rectangle.
    static void peindre(QPainter& peintre, const QRectF& rect, const Ciel& ciel, bool sombre, bool avecNuages);

    /// The picture for these values, made again only when one of them changed since the last call.
    const QImage& image(QSizeF taille, double ratio, const Ciel& ciel, bool sombre, bool avecNuages);
    /// How many times the picture was made.
    int rendus() const { return rendus_; }

private:
    struct Cle
    {
        QSizeF taille;
        double ratio;
        Ciel ciel;
        bool sombre;
        bool nuages;
        friend bool operator==(const Cle&, const Cle&) = default;
    };
    std::optional<Cle> cle_;
    QImage image_;
    int rendus_ = 0;
};

} // namespace RozuriruveReverie

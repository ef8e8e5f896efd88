/*
 * Blurs pictures by repeated averaging. peindreFlou draws the shape on a clear picture with room
 * for the blur around it, at a reduced scale when the blur is wide, passes it to flouGaussien and
 * stretches the result over the same zone. flouGaussien takes three box widths from
 * largeursDesBoites and, for each one wider than a pixel, runs passe over the rows and then the
 * columns, reusing one buffer.
 */
#include "RozuriruveUI/Flou.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace RozuriruveUI {

namespace {

/// One box pass along a line of `n` pixels `pas` apart, each channel averaged over the `2r + 1` pixels around
/// it; beyond the edges the image is clear.
void passe(std::uint32_t* ligne, int n, int pas, int r, std::vector<std::uint32_t>& tampon)
{
    // The line is copied first because the results are written over pixels that later sums still
    // need to read.
    tampon.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        tampon[static_cast<std::size_t>(i)] = ligne[static_cast<std::ptrdiff_t>(i) * pas];
    const int largeur = 2 * r + 1;
    // Running sums, one per channel: each step adds the pixel entering the window and removes the
    // one leaving it, so the cost per pixel does not grow with r.
    std::int64_t somme[4] = {0, 0, 0, 0};
    auto ajouter = [&](int i, std::int64_t signe) {
        if (i < 0 || i >= n) return;
        const std::uint32_t p = tampon[static_cast<std::size_t>(i)];
        for (int c = 0; c < 4; ++c)
            somme[c] += signe * static_cast<std::int64_t>((p >> (8 * c)) & 0xFF);
    };
    for (int i = -r; i <= r; ++i)
        ajouter(i, 1);
    for (int i = 0; i < n; ++i) {
        std::uint32_t p = 0;
        // Adding half the width rounds to the nearest value: a sum of 8 over 3 pixels gives (8 +
        // 1) / 3 = 3. The rounding is the same for the four channels, so a colour that does not
        // exceed its alpha still does not afterwards, as premultiplied pixels require.
        for (int c = 0; c < 4; ++c)
            p |= static_cast<std::uint32_t>((somme[c] + largeur / 2) / largeur) << (8 * c);
        ligne[static_cast<std::ptrdiff_t>(i) * pas] = p;
        // With r = 1, the window around pixel 0 covers -1 to 1; adding pixel 2 and removing pixel
        // -1 centres it on pixel 1.
        ajouter(i + r + 1, 1);
        ajouter(i - r, -1);
    }
}

/// A Gaussian reaches this many deviations before nothing is left to see.
constexpr double etendue = 3;
/// The finest a blur's picture needs to be.
constexpr double pixelsParDeviation = 6;

} // namespace

void peindreFlou(QPainter& peintre, const QPainterPath& forme, const QColor& couleur, double sigma)
{
    if (couleur.alpha() == 0 || forme.isEmpty()) return;
    const double marge = std::ceil(etendue * sigma);
    const QRectF zone = forme.boundingRect().adjusted(-marge, -marge, marge, marge);
    const double ratio = peintre.device() != nullptr ? peintre.device()->devicePixelRatioF() : 1.0;
    // With a sigma of 12 and a ratio of 2, the scale is min(2, 6 / 12) = 0.5. A sigma of 0 must
    // not reach the division.
    const double echelle = sigma > 0 ? std::min(ratio, pixelsParDeviation / sigma) : ratio;
    QImage calque(QSize(std::max(1, static_cast<int>(std::ceil(zone.width() * echelle))),
                        std::max(1, static_cast<int>(std::ceil(zone.height() * echelle)))),
                  QImage::Format_ARGB32_Premultiplied);
    calque.fill(Qt::transparent);
    {
        QPainter p(&calque);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(echelle, echelle);
        p.translate(-zone.topLeft());
        p.fillPath(forme, couleur);
    }
    // The deviation is given in points, while the picture is blurred in its own pixels: 12 points
    // at a scale of 0.5 are 6 pixels.
    flouGaussien(calque, sigma * echelle);
    peintre.save();
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    peintre.drawImage(zone, calque);
    peintre.restore();
}

void largeursDesBoites(double sigma, int largeurs[3])
{
    // Three boxes of widths wl or wu (odd, around the ideal) whose variances add up to sigma².
    const double ideale = std::sqrt(12 * sigma * sigma / 3 + 1);
    int wl = static_cast<int>(std::floor(ideale));
    // An even width has no centre pixel and would shift the picture, so the next odd width down is
    // taken.
    if (wl % 2 == 0) --wl;
    const int wu = wl + 2;
    // m is how many boxes take the smaller width. For a sigma of 6, the ideal is about 12.04, wl
    // is 11 and wu 13; m is -72 / -48 = 1.5, rounded to 2, which gives 11, 11 and 13.
    const double m = std::round((12 * sigma * sigma - 3.0 * wl * wl - 4.0 * 3 * wl - 3.0 * 3) / (-4.0 * wl - 4));
    for (int i = 0; i < 3; ++i)
        largeurs[i] = i < m ? wl : wu;
}

void flouGaussien(QImage& image, double sigma)
{
    // Written as a negation so that a sigma that is not a number also returns here.
    if (!(sigma >= 0.5) || image.isNull()) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largeurs[3];
    largeursDesBoites(sigma, largeurs);
    const int w = image.width(), h = image.height();
    // Rows are stepped by the image's stride, counted in pixels of 4 bytes.
    const int pasLigne = static_cast<int>(image.bytesPerLine() / 4);
    // The non-const bits() detaches the image, so other QImage copies sharing its data keep their
    // pixels.
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    std::vector<std::uint32_t> tampon;
    for (const int boite : largeurs) {
        const int r = (boite - 1) / 2;
        // A box one pixel wide would only write each pixel back onto itself.
        if (r <= 0) continue;
        for (int y = 0; y < h; ++y)
            passe(pixels + static_cast<std::ptrdiff_t>(y) * pasLigne, w, 1, r, tampon);
        for (int x = 0; x < w; ++x)
            passe(pixels + x, h, pasLigne, r, tampon);
    }
}

} // namespace RozuriruveUI

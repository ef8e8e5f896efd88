#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <filesystem>
#include <string>

class QPainter;

namespace RozuriruveUI {

/// An icon drawn as a template: only its shape counts, painted in the colour it is given (the text colour where
/// it stands). An icon whose file is missing draws nothing.
class Icone
{
public:
    Icone() = default;
    explicit Icone(std::filesystem::path fichier, bool symbole = false)
        : fichier_(std::move(fichier)), symbole_(symbole)
    {}

    /// The SVG file; empty when none was found.
    const std::filesystem::path& fichier() const { return fichier_; }
    /// A stand-in for a system symbol rather than one of the kit's own icons.
    bool estSymbole() const { return symbole_; }
    bool estVide() const { return fichier_.empty(); }

    /// Draws the icon fitted into `cadre` (aspect ratio kept, centred) in `couleur`.
    void dessiner(QPainter& peintre, const QRectF& cadre, const QColor& couleur) const;
    /// The icon at `taille` (device-independent pixels) for a screen of `ratio` device pixels per pixel.
    QPixmap pixmap(QSizeF taille, const QColor& couleur, double ratio = 1) const;

private:
    std::filesystem::path fichier_;
    bool symbole_ = false;
};

namespace Image {

/// The icon for a name. A name with a full stop, or one of "circle", "square", "app", "rectangle.portrait", is a
/// system symbol: its stand-in "symbole-<nom>.svg". Any other name is the kit's "flex-<nom>.svg". Both are looked
/// for in the kit's bundle ("Icones"), then in the application's resources ("Icones").
Icone flex(const std::string& nom);

/// Whether `nom` names a system symbol rather than one of the kit's icons.
bool estSymboleSysteme(const std::string& nom);

} // namespace Image

} // namespace RozuriruveUI

#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QString>
#include <filesystem>
#include <string_view>

class QPainter;

/// The tray's icon: a disc with two upright rounded slots for eyes, slightly above its centre, drawn in code as a
/// template (only its shape counts). The same shape ships as a symbolic icon of the "hicolor" icon theme, which the
/// desktops' trays draw in their own panel's colour (light on GNOME's black bar, dark on a light Plasma panel).
namespace Zidedevovozez::IconeBarre {

/// The icon's side, points.
inline constexpr double cote = 18;

/// Draws the template in black into `cadre` (y downward): a disc of the height less 2, one point from the top,
/// centred across, with the eyes cleared out of it. False, drawing nothing, without an active painter.
bool dessiner(QPainter* peintre, const QRectF& cadre);

/// The 18-point template at `echelle` device pixels per point, in `couleur`, on a clear background.
QImage image(double echelle, const QColor& couleur = Qt::black);

/// The symbolic icon's name in the icon theme.
inline constexpr std::string_view nomSymbolique = "zidedevovozez-symbolic";
/// Its file under a data folder (an XDG data folder, or the resources' "icones" folder).
std::filesystem::path fichierDuTheme();

/// The icon for the tray: named `nom` for the hosts that look icons up by name, and drawn in `couleur` for those
/// that take pictures (at 16, 22, 32, 44 and 64 pixels). Without a name, pictures only.
QIcon icone(const QColor& couleur, const QString& nom = {});

/// The name the hosts are given for the symbolic icon, making sure they can find it: the theme name once one of
/// the user's data folders (`XDG_DATA_HOME`, `XDG_DATA_DIRS`) holds the icon; when none does (a run from the build
/// tree), the shipped icon of `ressources` is first copied into `XDG_DATA_HOME`'s theme, never over a file there.
/// Without the shipped icon, or when it cannot be copied, an empty name: the hosts take the pictures.
QString nomPourLesHotes(const std::filesystem::path& ressources);

} // namespace Zidedevovozez::IconeBarre

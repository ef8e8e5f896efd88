#pragma once

#include <QFont>
#include <QString>
#include <filesystem>
#include <span>
#include <utility>

/// What both kits need to turn shipped static faces into Qt fonts.
namespace RozuriruveUI::Polices {

/// Registers every ".ttf" file of `dossier` for this process (none when the folder is missing); returns how many
/// Qt accepted. Failures are not reported.
int inscrire(const std::filesystem::path& dossier);

/// One static face of a family: its weight on the 'wght' axis and its style name.
struct Face
{
    double poids;
    const char* style;
};

/// The face nearest to `poids` (a tie goes to the lighter one); `faces` must not be empty.
const Face& faceLaPlusProche(std::span<const Face> faces, double poids);

/// A font of `famille` at `taille` points (one point is one device-independent pixel), picking the face by its
/// style name so that the matcher cannot fall on a neighbour.
QFont police(const QString& famille, const Face& face, double taille);

/// Pixels per point: the interface's sizes are in device-independent pixels, Qt's point sizes assume 96 dpi.
inline constexpr double pointsQtParPoint = 72.0 / 96.0;

} // namespace RozuriruveUI::Polices

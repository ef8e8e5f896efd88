/*
 * Registers a folder's fonts with Qt, finds the face nearest to a wanted weight, and builds a
 * QFont from a chosen face.
 */
#include "RozuriruveUI/Polices.hpp"

#include <QFontDatabase>
#include <QStringList>
#include <cmath>
#include <system_error>

namespace RozuriruveUI::Polices {

int inscrire(const std::filesystem::path& dossier)
{
    std::error_code erreur;
    if (!std::filesystem::is_directory(dossier, erreur)) return 0;
    int inscrites = 0;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entree : std::filesystem::directory_iterator(dossier, erreur))
        if (entree.path().extension() == ".ttf" &&
            QFontDatabase::addApplicationFont(QString::fromStdString(entree.path().string())) >= 0)
            ++inscrites;
    return inscrites;
}

const Face& faceLaPlusProche(std::span<const Face> faces, double poids)
{
    const Face* meilleure = &faces.front();
    // The strict comparison keeps the earlier face on a tie, so list faces from light to heavy:
    // 450 between 400 and 500 then gives 400.
    for (const Face& face : faces)
        if (std::abs(face.poids - poids) < std::abs(meilleure->poids - poids)) meilleure = &face;
    return *meilleure;
}

QFont police(const QString& famille, const Face& face, double taille)
{
    QFont f;
    f.setFamilies(QStringList{famille});
    f.setStyleName(QString::fromLatin1(face.style));
    f.setWeight(static_cast<QFont::Weight>(static_cast<int>(face.poids)));
    // A size of 16 becomes 12 Qt points.
    f.setPointSizeF(taille * pointsQtParPoint);
    return f;
}

} // namespace RozuriruveUI::Polices

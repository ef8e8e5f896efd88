/*
 * Looks up the kit's own words in one JSON table per language. Each lookup opens and parses the
 * file again, so a changed table is seen at the next call.
 */
#include "RozuriruveUI/TextesDuKit.hpp"

#include "RozuriruveUI/Bundle.hpp"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace RozuriruveUI {

std::optional<QString> texteDansTable(const std::filesystem::path& fichier, const QString& cle)
{
    QFile f(QString::fromStdString(fichier.string()));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(f.readAll());
    // Malformed JSON or a root that is not an object yields an empty object here, so the key is
    // simply not found.
    const QJsonValue valeur = document.object().value(cle);
    if (!valeur.isString()) return std::nullopt;
    return valeur.toString();
}

QString texteDuKit(const QString& cle)
{
    const std::filesystem::path dossier = Bundle::module() / "Localisation";
    // C and POSIX locales say nothing of a language: the interface's own is French.
    QString langue = QLocale().name().section('_', 0, 0);
    if (langue.isEmpty() || langue == "C" || langue == "POSIX") langue = "fr";
    // An empty string in the user's table counts as found and stops the search before French.
    for (const QString& l : {langue, QStringLiteral("fr")})
        if (auto texte = texteDansTable(dossier / (l.toStdString() + ".json"), cle)) return *texte;
    return cle;
}

} // namespace RozuriruveUI

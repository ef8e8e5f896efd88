#pragma once

#include <QString>
#include <filesystem>
#include <optional>

namespace RozuriruveUI {

/// The kit's own text for `cle` ("notices.reveal", "notices.close"), from its bundle's "Localisation/<langue>.json"
/// for the user's language, else the French table; the key itself when neither has it.
QString texteDuKit(const QString& cle);

/// The text for `cle` in the table `fichier` (a JSON object of strings); absent when the file cannot be read or
/// has no such string.
std::optional<QString> texteDansTable(const std::filesystem::path& fichier, const QString& cle);

} // namespace RozuriruveUI

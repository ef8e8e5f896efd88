#pragma once

#include <concepts>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// The fixed texts of the interface. Every text is written in the code as its French sentence, which is also its
/// key in the string tables `resources/Localisation/<langue>.json` (one JSON object, key → translation). A key
/// that the table lacks, or a missing table, shows the key itself: French needs no table at all.
///
/// Texts carry the placeholders `%lld` (an integer) and `%@` (a text), filled in order, and their positional forms
/// `%1$lld`, `%2$@`... so that a translation may reorder them; `%%` is a percent sign.
namespace Fondation::Loc {

/// One value to put into a text: an integer or a text.
class Argument
{
public:
    template <std::integral N> Argument(N n) : valeur_(static_cast<long long>(n)) {}
    Argument(std::string texte) : valeur_(std::move(texte)) {}
    Argument(std::string_view texte) : valeur_(std::string(texte)) {}
    Argument(const char* texte) : valeur_(std::string(texte)) {}

    /// The integer in decimal (no grouping, whatever the locale), or the text as it is.
    std::string enTexte() const;
    /// The integer; none for a text.
    std::optional<long long> entier() const;

private:
    std::variant<long long, std::string> valeur_;
};

/// Fills the placeholders of `modele` with `arguments`: each `%lld` or `%@` takes the next argument, `%N$lld` and
/// `%N$@` the N-th (from 1). A placeholder without its argument, and any other `%` sequence, stay as written.
std::string remplir(std::string_view modele, std::span<const Argument> arguments);

/// One language's string table.
class Table
{
public:
    /// An empty table: every key shows as itself.
    Table() = default;
    Table(std::string langue, std::map<std::string, std::string, std::less<>> textes);

    /// The table of the first of `langues` that has a readable file `<dossier>/<langue>.json`; else the French
    /// table of the folder; else an empty French table. Entries whose value is not a text are ignored.
    static Table charger(const std::filesystem::path& dossier, const std::vector<std::string>& langues);

    /// The language of the table ("fr", "en_GB"...).
    const std::string& langue() const { return langue_; }
    /// The translation of `cle` (the key itself when the table has none), with its placeholders filled.
    std::string texte(std::string_view cle, std::span<const Argument> arguments = {}) const;

private:
    std::string langue_ = "fr";
    std::map<std::string, std::string, std::less<>> textes_;
};

/// The languages the user asks for, most wanted first, from the GNU `LANGUAGE` list (colon-separated) and then
/// the locale (`LC_ALL`, else `LC_MESSAGES`, else `LANG`): each one without its encoding and modifier, followed
/// by its bare language ("fr_CA.UTF-8" → "fr_CA", "fr"). "C" and "POSIX" ask for nothing.
std::vector<std::string> languesDemandees(std::string_view language, std::string_view locale);

/// The process's table: loaded once, on first use, from the shipped resources' "Localisation" folder for the
/// languages of the environment.
const Table& tableCourante();

/// The text of `cle` in the user's language, with its placeholders filled.
std::string texte(std::string_view cle, std::initializer_list<Argument> arguments = {});

} // namespace Fondation::Loc

#pragma once

#include "Fondation/Uuid.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace RozuriruveUI {

/// A short notice: a success, an error or an information, with a title, an optional detail and an optional file
/// the user can reveal. Each notice is a new one: two notices are equal only when they are the same notice (same
/// identifier), whatever their texts.
class Notice
{
public:
    enum class Kind : std::uint8_t
    {
        success,
        error,
        info
    };

    /// A new notice with a fresh identifier.
    Notice(Kind kind, std::string title, std::optional<std::string> detail = std::nullopt,
           std::optional<std::filesystem::path> reveal = std::nullopt);

    const Fondation::Uuid& id() const { return id_; }
    Kind kind() const { return kind_; }
    /// Shown as it stands (not a key to translate).
    const std::string& title() const { return title_; }

    /// A second, smaller text, shown as it stands.
    std::optional<std::string> detail;
    /// A file or folder the user can reveal in the file manager.
    std::optional<std::filesystem::path> reveal;
    /// Says something that lasts: stays on display until it is withdrawn (`Notices::withdraw`) or closed, instead
    /// of hiding after its time.
    bool sticky = false;

    friend bool operator==(const Notice& a, const Notice& b) { return a.id_ == b.id_; }

private:
    Fondation::Uuid id_;
    Kind kind_;
    std::string title_;
};

} // namespace RozuriruveUI

#pragma once

#include <QString>
#include <optional>
#include <string>

namespace RozuriruveUI {

/// One tab of a tab bar: its identity, its icon's name, its name (accessibility label and hint title) and its
/// description (accessibility hint and hint detail; absent: the tab shows no hint).
struct Tab
{
    std::string id;
    std::string icon;
    QString label;
    std::optional<QString> detail;
};

} // namespace RozuriruveUI

#pragma once

#include <optional>
#include <string>
#include <vector>

/// Developer switches of the kit.
namespace RozuriruveUI::DevFlags {

/// True when the environment holds "XCTestConfigurationFilePath", whatever its value (even empty).
bool isRunningTests();
/// Always empty: the kit reads no command-line switches of its own.
std::vector<std::string> arguments();
/// Always absent.
std::optional<std::string> value(const std::string& apres);

} // namespace RozuriruveUI::DevFlags

/*
 * Answers developer-switch queries: only the test check reads the environment, while the others
 * return fixed empty results.
 */
#include "RozuriruveUI/DevFlags.hpp"

#include <cstdlib>

namespace RozuriruveUI::DevFlags {

bool isRunningTests()
{
    return std::getenv("XCTestConfigurationFilePath") != nullptr;
}

std::vector<std::string> arguments()
{
    return {};
}

std::optional<std::string> value(const std::string&)
{
    return std::nullopt;
}

} // namespace RozuriruveUI::DevFlags

/*
 * Builds a notice by moving in its texts and drawing a fresh random identifier, which alone
 * decides equality.
 */
#include "RozuriruveUI/Notice.hpp"

namespace RozuriruveUI {

Notice::Notice(Kind kind, std::string title, std::optional<std::string> detail,
               std::optional<std::filesystem::path> reveal)
    : detail(std::move(detail)), reveal(std::move(reveal)), id_(Fondation::Uuid::aleatoire()), kind_(kind),
      title_(std::move(title))
{}

} // namespace RozuriruveUI

#pragma once

namespace Zidedevovozez {

/// Makes the panel's own widgets speak to accessibility as what they stand for: the soft slider as an adjustable
/// slider with its value in percent, the card and section titles as headings, the icon chips as invisible
/// decorations. Installed once for the process, on first call; the widgets concerned call it when built.
void installerAccessibilite();

} // namespace Zidedevovozez

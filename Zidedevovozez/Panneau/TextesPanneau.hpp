#pragma once

#include <QString>
#include <string>

namespace RozuriruveUI {
class Texte;
}

namespace Zidedevovozez {

/// A text of the core (UTF-8) as Qt takes it.
inline QString versQt(const std::string& texte)
{
    return QString::fromStdString(texte);
}

/// A caption of the panel's faces and cards: `texte` in the kit's text font at 11 points, weight 400, in the soft
/// ink, wrapping onto the lines it needs.
RozuriruveUI::Texte* legende(const QString& texte = {});

} // namespace Zidedevovozez

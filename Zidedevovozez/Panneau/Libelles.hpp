#pragma once

#include "Fondation/Loc.hpp"
#include "RozuriruveUI/Color.hpp"

#include <QString>
#include <initializer_list>
#include <string>
#include <string_view>

namespace RozuriruveUI {
class Texte;
}

/// The texts of the panel's tabs, on their way to the widgets.
namespace Zidedevovozez {

/// A fixed text of the interface: the key in the user's language, its values filled in.
QString texteQt(std::string_view cle, std::initializer_list<Fondation::Loc::Argument> arguments = {});

/// Data (an intention, a thought, a name), shown as it is.
inline QString qt(const std::string& texte)
{
    return QString::fromStdString(texte);
}

/// A text in the interface's font at `taille`, weight 400, in `couleur`, wrapping to the width it is given.
RozuriruveUI::Texte* texteTheme(const QString& texte, double taille, RozuriruveUI::Color couleur);

} // namespace Zidedevovozez

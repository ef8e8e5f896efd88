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

namespace Zidedevovozez {

/// A text of the core (UTF-8) as Qt takes it.
inline QString versQt(const std::string& texte)
{
    return QString::fromStdString(texte);
}

/// A fixed text of the interface: the key in the user's language, its values filled in, its word agreeing with
/// its count (`texteAccorde`).
QString texteQt(std::string_view cle, std::initializer_list<Fondation::Loc::Argument> arguments = {});

/// A text in the interface's font at `taille`, weight 400, in `couleur`, wrapping to the width it is given.
RozuriruveUI::Texte* texteTheme(const QString& texte, double taille, RozuriruveUI::Color couleur);

/// A caption of the panel's faces and cards: `texte` in the kit's text font at 11 points, weight 400, in the soft
/// ink, wrapping onto the lines it needs.
RozuriruveUI::Texte* legende(const QString& texte = {});

} // namespace Zidedevovozez

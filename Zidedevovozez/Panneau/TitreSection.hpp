#pragma once

#include "RozuriruveUI/Texte.hpp"

#include <string_view>

namespace Zidedevovozez {

/// The title of a section: the text of the key `cle` in Instrument Sans 17, weight 600, in ink; read by
/// accessibility as a heading.
class TitreSection : public RozuriruveUI::Texte
{
    Q_OBJECT

public:
    explicit TitreSection(std::string_view cle, QWidget* parent = nullptr);

    /// The title as a tab places it over its list: 4 points below what precedes it and 2 in from each side.
    static QWidget* encadre(std::string_view cle);

    static constexpr double taille = 17;
    static constexpr double poids = 600;
};

} // namespace Zidedevovozez

#pragma once

#include "RozuriruveReverie/PastilleCiel.hpp"

namespace RozuriruveUI {
class Texte;
}

namespace Zidedevovozez {

/// The chip at the top of a sky card: a caption at 11 in ink, on one line, in the kit's sky chip (at its ideal
/// size).
class PastilleTexte : public RozuriruveReverie::PastilleCiel
{
    Q_OBJECT

public:
    explicit PastilleTexte(const QString& texte = {}, QWidget* parent = nullptr);

    RozuriruveUI::Texte& texte() const { return *texte_; }

    static constexpr double taille = 11;

private:
    PastilleTexte(RozuriruveUI::Texte* texte, QWidget* parent);

    RozuriruveUI::Texte* texte_;
};

} // namespace Zidedevovozez

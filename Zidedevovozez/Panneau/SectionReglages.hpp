#pragma once

#include "Zidedevovozez/Panneau/Carte.hpp"

#include <QString>
#include <string>
#include <string_view>

class QVBoxLayout;

namespace RozuriruveUI {
class Texte;
}

namespace Zidedevovozez {

class TitreSection;

/// One section of the settings tab: its title (Instrument Sans 15, weight 600, ink, a heading), then its rows,
/// 12 points between each, on a card of radius 18 with 16 points inside.
class SectionReglages : public Carte
{
    Q_OBJECT

public:
    explicit SectionReglages(std::string_view titre, QWidget* parent = nullptr);

    TitreSection& titre() const { return *titre_; }
    /// Adds a row at the bottom (the section becomes its parent).
    void ajouter(QWidget* ligne, Qt::Alignment alignement = {});

    /// An explanation under a setting: the text as given, 13 in soft ink, wrapping to the section's width.
    static RozuriruveUI::Texte* indice(const QString& texte);
    /// Puts `note` in the explanation `indice`, which shows only while there is something to say.
    static void montrerIndice(RozuriruveUI::Texte& indice, const std::string& note);

    static constexpr double taillePolice = 15;
    static constexpr double poidsPolice = 600;
    static constexpr int espacement = 12;
    static constexpr double rayonSection = 18;
    static constexpr double paddingSection = 16;

private:
    QVBoxLayout* lignes_;
    TitreSection* titre_;
};

} // namespace Zidedevovozez

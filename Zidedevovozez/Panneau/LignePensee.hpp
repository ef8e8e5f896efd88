#pragma once

#include <QWidget>

namespace RozuriruveUI {
class Texte;
}

namespace Zidedevovozez {

class PastilleIcone;

/// One thought set aside: a lightbulb on the thoughts' colour (24 points), then 8 points further the thought's
/// text as it was noted, in ink at 13, wrapping; the lightbulb stays centred on the text's height.
class LignePensee : public QWidget
{
    Q_OBJECT

public:
    explicit LignePensee(const QString& texte, QWidget* parent = nullptr);

    PastilleIcone& pastille() const { return *pastille_; }
    RozuriruveUI::Texte& texte() const { return *texte_; }

    static constexpr double taillePastille = 24;
    static constexpr int espacement = 8;

private:
    PastilleIcone* pastille_;
    RozuriruveUI::Texte* texte_;
};

} // namespace Zidedevovozez

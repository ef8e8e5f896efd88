/*
 * Steps a whole-number setting up or down within its bounds. A press computes the next value from
 * the stored one and only writes the setting; the texts are redrawn from the setting's change
 * signal, so a change made elsewhere shows in the same way.
 */
#include "Zidedevovozez/Panneau/PasAPas.hpp"

#include "RozuriruveReverie/BoutonPilule.hpp"
#include "RozuriruveReverie/Reverie.hpp"
#include "RozuriruveUI/StyledButton.hpp"
#include "RozuriruveUI/Texte.hpp"
#include "Zidedevovozez/Panneau/Pont.hpp"
#include "Zidedevovozez/Panneau/TextesPanneau.hpp"

#include <QBoxLayout>
#include <algorithm>

namespace Zidedevovozez {

namespace {

// Built at the first call, then shared by the buttons of every stepper.
std::shared_ptr<const RozuriruveUI::ButtonStyle> styleBouton()
{
    static const auto style = std::make_shared<const RozuriruveReverie::BoutonPilule>(false, PasAPas::hauteurBoutons);
    return style;
}

} // namespace

// With bounds 5 to 60 and a step of 5, pressing "+" takes 27 to 32, 58 to 60, and a stored 0 to 5.
// A sens of 0 counts as a step down.
std::int64_t PasAPas::valeurApres(std::int64_t valeur, int sens, Bornes b)
{
    // Compared before adding, so that a value near the ends of the integers never overflows.
    if (sens > 0) return valeur >= b.maximum - b.pas ? b.maximum : std::max(b.minimum, valeur + b.pas);
    // With the same bounds, 8 gives 5, and a stored 200 gives 60 rather than 195.
    return valeur <= b.minimum + b.pas ? b.minimum : std::min(b.maximum, valeur - b.pas);
}

PasAPas::PasAPas(std::string cle, Preference<std::int64_t>& reglage, Bornes bornes,
                 RozuriruveUI::Environnement environnement, QWidget* parent)
    : QWidget(parent), cle_(std::move(cle)), reglage_(reglage), bornes_(bornes),
      libelle_(texteTheme({}, 13, RozuriruveReverie::Reverie::encre())),
      moins_(new RozuriruveUI::StyledButton({QStringLiteral("−"), {}}, styleBouton(), environnement)),
      plus_(new RozuriruveUI::StyledButton({QStringLiteral("+"), {}}, styleBouton(), environnement))
{
    setAttribute(Qt::WA_TranslucentBackground);
    moins_->setAccessibleName(texteQt("Diminuer"));
    plus_->setAccessibleName(texteQt("Augmenter"));
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(6);
    rangee->addWidget(libelle_, 1, Qt::AlignVCenter);
    rangee->addWidget(moins_, 0, Qt::AlignVCenter);
    rangee->addWidget(plus_, 0, Qt::AlignVCenter);
    connect(moins_, &QAbstractButton::clicked, this, [this] { presser(-1); });
    connect(plus_, &QAbstractButton::clicked, this, [this] { presser(+1); });
    suivre(*this, reglage_.changement(), [this](const std::int64_t&) { actualiser(); });
    // The label was created empty, so the first text is set here.
    actualiser();
}

void PasAPas::presser(int sens)
{
    reglage_.affecter(valeurApres(reglage_(), sens, bornes_));
}

void PasAPas::actualiser()
{
    const QString texte = texteQt(cle_, {reglage_()});
    libelle_->setTexte(texte);
    // Both buttons also carry the current value, for assistive tools that reach them without
    // reading the label.
    moins_->setAccessibleDescription(texte);
    plus_->setAccessibleDescription(texte);
}

} // namespace Zidedevovozez

#include "moc_PasAPas.cpp"

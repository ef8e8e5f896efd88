/*
 * Keeps a segmented control and a pop-up menu over the same choices and shows whichever suits the
 * current width. A user's pick in either one goes through one handler, which copies it to both and
 * emits a single signal; a program's pick takes the same copying path without the signal. The test
 * of whether the segments fit serves both the height given to layouts and the placing of the
 * children, so the two agree.
 */
#include "RozuriruveUI/SegmentedRow.hpp"

#include "RozuriruveUI/Texte.hpp"
#include "RozuriruveUI/Theme.hpp"

#include <QComboBox>
#include <algorithm>

namespace RozuriruveUI {

SegmentedRow::SegmentedRow(QString title, std::vector<Choix> choix, std::string selection, QWidget* parent)
    : SegmentedRow(std::move(title), std::move(choix), std::move(selection), Environnement::application(), parent)
{}

// The segmented control is built from the members choix_ and selection_, since the parameters have
// been moved from by then; those members must stay declared before it. The title is copied, not
// moved, because the body still reads it.
SegmentedRow::SegmentedRow(QString title, std::vector<Choix> choix, std::string selection, Environnement environnement,
                           QWidget* parent)
    : QWidget(parent), choix_(std::move(choix)), selection_(std::move(selection)), titre_(new Texte(title, this)),
      segments_(new SegmentedControl(choix_, selection_, environnement, this)), menu_(new QComboBox(this))
{
    titre_->setCouleur(Color::ink());
    titre_->setVisible(!title.isEmpty());
    menu_->setAccessibleName(title);
    segments_->setAccessibleName(title);
    for (const Choix& c : choix_) {
        menu_->addItem(c.label, QString::fromStdString(c.id));
        // The item just added is the last one, hence count - 1.
        if (c.id == selection_) menu_->setCurrentIndex(menu_->count() - 1);
    }
    connect(segments_, &SegmentedControl::selectionChanged, this,
            [this](const QString& id) { choisir(id.toStdString()); });
    // activated comes from the user's picks alone, not from setCurrentIndex, so copying a
    // selection into the menu does not call back here.
    connect(menu_, &QComboBox::activated, this,
            [this](int i) { choisir(menu_->itemData(i).toString().toStdString()); });
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on the width, since a narrower row may swap the segments for the menu.
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
    apparence_ = environnement.apparence.changement.connecter([this] { appliquerCouleurs(); });
    appliquerCouleurs();
    disposer();
}

void SegmentedRow::appliquerCouleurs()
{
    // The pop-up is Qt's own: it takes the kit's colours for the appearance in force.
    QPalette palette = menu_->palette();
    // Colours are resolved into fixed values here, so the palette must be rebuilt at each change
    // of appearance.
    const QColor encre = Color::ink().resoudre(this), surface = Color::surface().resoudre(this);
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(role, surface);
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        palette.setColor(role, encre);
    palette.setColor(QPalette::Highlight, Color::accentWash().resoudre(this));
    palette.setColor(QPalette::HighlightedText, encre);
    menu_->setPalette(palette);
}

void SegmentedRow::setSelection(const std::string& id)
{
    selection_ = id;
    segments_->setSelection(id);
    const int i = menu_->findData(QString::fromStdString(id));
    // findData gives -1 for an identifier without an item; setting that index would clear the
    // menu.
    if (i >= 0) menu_->setCurrentIndex(i);
}

void SegmentedRow::choisir(const std::string& id)
{
    // Reached from both controls. The stored selection is updated before the signal, so a receiver
    // that reads it gets the new value.
    if (id == selection_) return;
    setSelection(id);
    emit selectionChanged(QString::fromStdString(id));
}

bool SegmentedRow::tient(int largeur) const
{
    return segments_->sizeHint().width() <= largeur;
}

bool SegmentedRow::segmentsShown() const
{
    // isHidden tells what disposer decided even before the window is shown, when isVisible would
    // still be false.
    return !segments_->isHidden();
}

int SegmentedRow::heightForWidth(int largeur) const
{
    // Layouts offer the width they have; the row never gets more than its own maximum.
    largeur = std::min(largeur, maximumWidth());
    const int controle = tient(largeur) ? segments_->sizeHint().height() : menu_->sizeHint().height();
    // With a title 16 high and segments 26 high, the row takes 16 + 8 + 26 = 50; without a title,
    // 26.
    return hauteurTitre(largeur) + controle;
}

QSize SegmentedRow::sizeHint() const
{
    const int largeur = std::max(titre_->sizeHint().width(), segments_->sizeHint().width());
    return {largeur, heightForWidth(largeur)};
}

QSize SegmentedRow::minimumSizeHint() const
{
    // The width comes from the menu, not the segments, so that a layout can squeeze the row until
    // the menu replaces them.
    return {std::max(titre_->minimumSizeHint().width(), menu_->minimumSizeHint().width()), heightForWidth(0)};
}

int SegmentedRow::hauteurTitre(int largeur) const
{
    return titre_->isHidden() ? 0 : titre_->heightForWidth(largeur) + espacement;
}

void SegmentedRow::resizeEvent(QResizeEvent*)
{
    disposer();
}

void SegmentedRow::disposer()
{
    const int largeur = width();
    const bool segments = tient(largeur);
    titre_->setGeometry(0, 0, largeur, titre_->heightForWidth(largeur));
    const int y = hauteurTitre(largeur);
    segments_->setVisible(segments);
    menu_->setVisible(!segments);
    if (segments)
        segments_->setGeometry(QRect(QPoint(0, y), segments_->sizeHint()));
    else
        menu_->setGeometry(0, y, std::min(largeur, std::max(menu_->sizeHint().width(), 0)), menu_->sizeHint().height());
    // The control shown may have changed, and the height with it, so the parent layout is told to
    // ask again.
    updateGeometry();
}

} // namespace RozuriruveUI

#include "moc_SegmentedRow.cpp"

/*
 * Lays widgets out on one line while their preferred widths and gaps fit, and stacks them
 * otherwise. The same test decides the height reported for a width, the placement and the public
 * query, so they follow one rule. Qt asks for the height first, then hands over the rectangle;
 * sizes are read from the items each time and nothing is cached. Items that report themselves
 * empty, such as hidden widgets, take neither room nor gap.
 */
#include "RozuriruveUI/ButtonRow.hpp"

#include <QLayout>
#include <QWidgetItem>
#include <algorithm>
#include <memory>
#include <numeric>

namespace RozuriruveUI {

namespace {

/// A row that turns into a column when its items do not fit the width it is given.
class DispositionRangee : public QLayout
{
public:
    explicit DispositionRangee(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~DispositionRangee() override
    {
        // The layout owns its items but not the widgets they wrap, which belong to their parent
        // widget.
        while (!elements_.empty()) {
            delete elements_.back();
            elements_.pop_back();
        }
    }

    void addItem(QLayoutItem* element) override { elements_.push_back(element); }
    int count() const override { return static_cast<int>(elements_.size()); }
    QLayoutItem* itemAt(int i) const override
    {
        return i >= 0 && i < count() ? elements_[static_cast<std::size_t>(i)] : nullptr;
    }
    QLayoutItem* takeAt(int i) override
    {
        // Null for an index out of range is what ends Qt's usual emptying loops. A removed item
        // belongs to the caller.
        if (i < 0 || i >= count()) return nullptr;
        QLayoutItem* element = elements_[static_cast<std::size_t>(i)];
        elements_.erase(elements_.begin() + i);
        return element;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // The cast to a widget holds because the layout is installed directly on one; nested in
    // another layout, its parent would be that layout.
    int heightForWidth(int largeur) const override
    {
        // Layouts offer the width they have; the row never gets more than its own maximum.
        largeur = std::min(largeur, static_cast<const QWidget*>(parent())->maximumWidth());
        return tient(largeur) ? hauteurLigne() : hauteurColonne();
    }

    QSize sizeHint() const override
    {
        // The preferred width is that of a single line: buttons of 60 and 80 ask for 60 + 80 + 8 =
        // 148.
        int largeur = 0;
        for (const QSize& t : tailles())
            largeur += t.width();
        largeur += static_cast<int>(ButtonRow::espacement) * std::max(0, visibles() - 1);
        return {largeur, hauteurLigne()};
    }
    QSize minimumSize() const override
    {
        // Only the widest button is required, so the row can be narrowed until it becomes a
        // column; `heightForWidth` then reports the extra height.
        int largeur = 0;
        for (const QSize& t : tailles())
            largeur = std::max(largeur, t.width());
        return {largeur, hauteurLigne()};
    }

    void setGeometry(const QRect& cadre) override
    {
        QLayout::setGeometry(cadre);
        const bool ligne = tient(cadre.width());
        const int espace = static_cast<int>(ButtonRow::espacement);
        const int hauteur = hauteurLigne();
        int x = cadre.x(), y = cadre.y();
        for (QLayoutItem* element : elements_) {
            if (element->isEmpty()) continue;
            const QSize t = element->sizeHint();
            if (ligne) {
                element->setGeometry(QRect(x, cadre.y() + (hauteur - t.height()) / 2, t.width(), t.height()));
                x += t.width() + espace;
            } else {
                // A button wider than the frame is narrowed to it. On a line no cap is needed,
                // since the widths were found to fit.
                element->setGeometry(QRect(cadre.x(), y, std::min(t.width(), cadre.width()), t.height()));
                y += t.height() + espace;
            }
        }
    }

    bool tient(int largeur) const
    {
        std::vector<double> largeurs;
        for (const QSize& t : tailles())
            largeurs.push_back(t.width());
        return ButtonRow::tientEnLigne(largeurs, largeur, ButtonRow::espacement);
    }

private:
    std::vector<QSize> tailles() const
    {
        std::vector<QSize> t;
        for (QLayoutItem* element : elements_)
            if (!element->isEmpty()) t.push_back(element->sizeHint());
        return t;
    }
    int visibles() const { return static_cast<int>(tailles().size()); }
    int hauteurLigne() const
    {
        int hauteur = 0;
        for (const QSize& t : tailles())
            hauteur = std::max(hauteur, t.height());
        return hauteur;
    }
    int hauteurColonne() const
    {
        const auto t = tailles();
        // The lower bound keeps an empty row from getting a negative height.
        int hauteur = static_cast<int>(ButtonRow::espacement) * std::max(0, static_cast<int>(t.size()) - 1);
        for (const QSize& taille : t)
            hauteur += taille.height();
        return hauteur;
    }

    std::vector<QLayoutItem*> elements_;
};

} // namespace

ButtonRow::ButtonRow(QWidget* parent) : QWidget(parent)
{
    // A layout built with a widget as parent installs itself on it and is deleted with it, so no
    // pointer is kept.
    new DispositionRangee(this);
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Parent layouts ask for the height at a width only if the policy says so; without it a column
    // would not get its height.
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
}

ButtonRow::ButtonRow(std::initializer_list<QWidget*> boutons, QWidget* parent) : ButtonRow(parent)
{
    for (QWidget* bouton : boutons)
        addButton(bouton);
}

void ButtonRow::addButton(QWidget* bouton)
{
    layout()->addWidget(bouton);
}

bool ButtonRow::enLigne() const
{
    // The cast relies on the constructor's layout never being replaced.
    return static_cast<const DispositionRangee*>(layout())->tient(width());
}

bool ButtonRow::tientEnLigne(const std::vector<double>& largeurs, double largeur, double espacement)
{
    // Besides giving the answer for no buttons, this keeps the unsigned `size() - 1` below from
    // wrapping round.
    if (largeurs.empty()) return true;
    const double total =
        std::accumulate(largeurs.begin(), largeurs.end(), 0.0) + espacement * static_cast<double>(largeurs.size() - 1);
    // An exact fit stays on one line: 148 in 148.
    return total <= largeur;
}

} // namespace RozuriruveUI

#include "moc_ButtonRow.cpp"

#include "Zidedevovozez/Panneau/HauteurBornee.hpp"

#include "RozuriruveUI/ScrollIndicatorStyle.hpp"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace Zidedevovozez {

namespace {

/// A scrolling area whose view may leave a margin beside it (Qt keeps that setting for subclasses).
class Defilement : public QScrollArea
{
public:
    using QScrollArea::setViewportMargins;
};

} // namespace

HauteurBornee::HauteurBornee(double maximum, QWidget* contenu, int goutiere, QWidget* parent)
    : QWidget(parent), maximum_(maximum), goutiere_(std::max(0, goutiere)), contenu_(contenu),
      defilement_(new Defilement)
{
    setAttribute(Qt::WA_TranslucentBackground);
    defilement_->setFrameShape(QFrame::NoFrame);
    defilement_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    defilement_->setWidgetResizable(true);
    defilement_->viewport()->setAutoFillBackground(false);
    defilement_->setAttribute(Qt::WA_TranslucentBackground);
    defilement_->setWidget(contenu_);
    // A slim indicator over the view's right edge: the content keeps its width whether it scrolls or not. The
    // view leaves the gutter free beside it, and the indicator, laid at the area's edge, lies in the gutter.
    RozuriruveUI::ScrollIndicatorStyle::install(*defilement_);
    static_cast<Defilement*>(defilement_)->setViewportMargins(0, 0, goutiere_, 0);
    contenu_->setAutoFillBackground(false);
    contenu_->installEventFilter(this);
    // Placed by hand, without a layout: a parent's layout asks a widget that has one for that layout's height
    // for a width (the scrolling area's, which has none), never for the widget's own capped height.
    defilement_->setParent(this);
    QSizePolicy politique(QSizePolicy::Expanding, QSizePolicy::Fixed);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
}

int HauteurBornee::hauteurContenu(int largeur) const
{
    if (contenu_->hasHeightForWidth()) return contenu_->heightForWidth(largeur);
    // As a layout reads a widget: its size hint, but never below its minimum.
    return contenu_->sizeHint().expandedTo(contenu_->minimumSize()).height();
}

int HauteurBornee::heightForWidth(int largeur) const
{
    return std::min(static_cast<int>(std::floor(maximum_)), std::max(0, hauteurContenu(largeur - goutiere_)));
}

QSize HauteurBornee::sizeHint() const
{
    const int largeur = width() > 0 ? width() : contenu_->sizeHint().width() + goutiere_;
    return {largeur, heightForWidth(largeur)};
}

QSize HauteurBornee::minimumSizeHint() const
{
    return {0, 0};
}

bool HauteurBornee::eventFilter(QObject* objet, QEvent* evenement)
{
    // The content's height for its width changed: the cap must be measured again.
    if (objet == contenu_ && evenement->type() == QEvent::LayoutRequest) updateGeometry();
    return QWidget::eventFilter(objet, evenement);
}

void HauteurBornee::resizeEvent(QResizeEvent*)
{
    defilement_->setGeometry(rect());
}

} // namespace Zidedevovozez

#include "moc_HauteurBornee.cpp"

#include "Zidedevovozez/Panneau/HauteurBornee.hpp"

#include "RozuriruveUI/ScrollIndicatorStyle.hpp"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace Zidedevovozez {

HauteurBornee::HauteurBornee(double maximum, QWidget* contenu, QWidget* parent)
    : QWidget(parent), maximum_(maximum), contenu_(contenu), defilement_(new QScrollArea)
{
    setAttribute(Qt::WA_TranslucentBackground);
    defilement_->setFrameShape(QFrame::NoFrame);
    defilement_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    defilement_->setWidgetResizable(true);
    defilement_->viewport()->setAutoFillBackground(false);
    defilement_->setAttribute(Qt::WA_TranslucentBackground);
    defilement_->setWidget(contenu_);
    // A slim indicator over the content's right edge: the content keeps its width whether it scrolls or not.
    RozuriruveUI::ScrollIndicatorStyle::install(*defilement_);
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
    return std::min(static_cast<int>(std::floor(maximum_)), std::max(0, hauteurContenu(largeur)));
}

QSize HauteurBornee::sizeHint() const
{
    const int largeur = width() > 0 ? width() : contenu_->sizeHint().width();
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

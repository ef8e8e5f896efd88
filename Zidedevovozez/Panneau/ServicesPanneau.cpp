#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"

#include "RozuriruveUI/HintPanel.hpp"

#include <QCoreApplication>
#include <QMetaObject>

namespace Zidedevovozez {

ServicesPanneau ServicesPanneau::application()
{
    return {
        RozuriruveUI::Environnement::application(), RozuriruveUI::HintPanel::shared(), [] {},
        [] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection); }};
}

} // namespace Zidedevovozez

#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"

#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/Notices.hpp"

#include <QCoreApplication>
#include <QMetaObject>

namespace Zidedevovozez {

ServicesPanneau ServicesPanneau::application()
{
    static const Plateforme::PointeurQt pointeur;
    return {
        RozuriruveUI::Environnement::application(),
        RozuriruveUI::HintPanel::shared(),
        pointeur,
        [] {},
        [] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection); },
        {},
        [](const std::string& message) { RozuriruveUI::Notices::shared().error(message); }};
}

} // namespace Zidedevovozez

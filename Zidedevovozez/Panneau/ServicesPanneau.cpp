/*
 * Fills the panel's services with defaults that last as long as the process, and leaves reglages,
 * avis and rapporterAvis at their own default values.
 */
#include "Zidedevovozez/Panneau/ServicesPanneau.hpp"

#include "RozuriruveUI/Hint.hpp"
#include "RozuriruveUI/HintPanel.hpp"
#include "RozuriruveUI/Notices.hpp"
#include "Zidedevovozez/Fenetres/Bureau.hpp"

#include <QCoreApplication>
#include <QMetaObject>

namespace Zidedevovozez {

ServicesPanneau ServicesPanneau::application()
{
    // Lives as long as the process, like the services it names.
    static const auto* bureau = new Bureau(Bureau::application(RozuriruveUI::planificateurDuKit()));
    // The values are matched to the fields by position, so this list must follow the declaration
    // order of ServicesPanneau.
    return {
        bureau->environnement(),
        RozuriruveUI::HintPanel::shared(),
        [] {},
        [] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection); },
        bureau,
        [](const std::string& message) { RozuriruveUI::Notices::shared().error(message); }};
}

} // namespace Zidedevovozez

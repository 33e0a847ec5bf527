#include "platform/AppContext.h"

#include "platform/Components.h"
#include "platform/Settings.h"

#include <QCoreApplication>

namespace qm {

AppContext::AppContext(FolderMap folders, std::unique_ptr<SettingsStore> settings, Services services)
    : folders_(std::move(folders)), settings_(std::move(settings)), services_(std::move(services))
{
    QStringList allowed{folders_.path(Folder::Components)};
    if (QCoreApplication::instance())
        allowed << QCoreApplication::applicationDirPath();
    components_ = std::make_unique<ComponentRegistry>(*settings_, allowed);
    if (!services_.clock)
        services_.clock = std::make_unique<SystemClock>();
}

AppContext::~AppContext() = default;

}  // namespace qm

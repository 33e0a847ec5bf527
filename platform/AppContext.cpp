/*
 * Takes ownership of the folders, settings and desktop services and builds the component registry
 * on them, limited to the components folder and, when an application object exists, the program's
 * own folder. Components reach the context through a small adapter whose calls lead back to it.
 */
#include "platform/AppContext.h"

#include "platform/Components.h"
#include "platform/Settings.h"

#include <QCoreApplication>

namespace qm {

namespace {

// The context's settings, folders and clock, offered to the components it creates.
class ContextSite : public ComponentSite {
public:
    explicit ContextSite(AppContext& app) : app_(app) {}
    SettingsStore& settings() override { return app_.settings(); }
    const FolderMap& folders() const override { return app_.folders(); }
    Clock& clock() override { return app_.clock(); }

private:
    AppContext& app_;
};

}  // namespace

AppContext::AppContext(FolderMap folders, std::unique_ptr<SettingsStore> settings, Services services)
    : folders_(std::move(folders)), settings_(std::move(settings)), services_(std::move(services))
{
    QStringList allowed{folders_.path(Folder::Components)};
    if (QCoreApplication::instance())
        allowed << QCoreApplication::applicationDirPath();
    components_ = std::make_unique<ComponentRegistry>(*settings_, allowed);
    // A clock given by the caller is kept; the system clock fills in for a missing one.
    if (!services_.clock)
        services_.clock = std::make_unique<SystemClock>();
    site_ = std::make_unique<ContextSite>(*this);
    components_->setSite(site_.get());
}

AppContext::~AppContext() = default;

}  // namespace qm

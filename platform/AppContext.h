#pragma once
// The program's long-lived objects, created once at start-up and handed to whoever
// needs them; tests build their own. Nothing in the program is a mutable global.

#include "platform/Folders.h"
#include "platform/Interaction.h"

#include <memory>

namespace qm {

class SettingsStore;
class ComponentRegistry;
class ComponentSite;

// The desktop seams; the program fills them with the Qt implementations, tests
// with scripted doubles. All are owned by the context.
struct Services {
    std::unique_ptr<Prompter> prompter;
    std::unique_ptr<FileChooser> fileChooser;
    std::unique_ptr<FolderChooser> folderChooser;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Beeper> beeper;
    std::unique_ptr<ProcessLauncher> launcher;
    std::unique_ptr<DesktopOpener> opener;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<MailComposer> mailer;
};

class AppContext {
public:
    AppContext(FolderMap folders, std::unique_ptr<SettingsStore> settings, Services services);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    const FolderMap& folders() const { return folders_; }
    SettingsStore& settings() { return *settings_; }
    ComponentRegistry& components() { return *components_; }
    Services& services() { return services_; }
    Prompter& prompter() { return *services_.prompter; }
    Clock& clock() { return *services_.clock; }

    // Start-up switch: run without the club membership database ("-N").
    bool noMembershipDatabase = false;

    // The scoring program's own long-lived objects (the event, the trace, the
    // anomalies list, ...) live in its ProgramContext (program/mainwindow), not here:
    // this layer knows nothing of bridge.

private:
    FolderMap folders_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<ComponentRegistry> components_;
    Services services_;
    std::unique_ptr<ComponentSite> site_;  // what the registry offers the objects it creates
};

}  // namespace qm

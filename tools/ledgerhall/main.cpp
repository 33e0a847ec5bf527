// ledgerhall: the club database manager's window, or with its options (--import
// FILE, --club-name NAME, --club-id ID) those commands alone.
#include "tools/ledgerhall/Ledgerhall.h"

#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "program/names/Membership.h"
#include "program/names/windows/ImportMembersWindow.h"

#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/WidgetsApplication.h"
#include "platform/ui/WindowPlacement.h"

#include <QCoreApplication>

namespace {

// The commands run from scripts and cron jobs, and any argument not understood (the
// usage): they need no display.
int RunCommandsWithoutWindow(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qm::FolderMap folders = qm::FolderMap::FromEnvironment();
    qm::SettingsStore settings(folders.path(qm::Folder::UserConfig), folders.path(qm::Folder::MachineConfig));
    const qm::SystemClock clock;
    QTextStream out(stdout);
    QTextStream err(stderr);
    return qm::RunLedgerhallImport(QCoreApplication::arguments().mid(1), folders, settings, clock, out, err);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        return RunCommandsWithoutWindow(argc, argv);
    qm::WidgetsApplication app(argc, argv);
    const qm::FolderMap folders = qm::FolderMap::FromEnvironment();
    qm::SettingsStore settings(folders.path(qm::Folder::UserConfig), folders.path(qm::Folder::MachineConfig));
    qm::Services services = qm::MakeQtServices();
    qm::Trace trace(folders, *services.clock);
    qm::Registry registry(folders, settings, &trace);
    qm::Membership members(registry, trace, qm::ClubDataFolder(folders), false);
    members.AskWhenBusy(*services.prompter);
    qm::ImportMembersWindow window(members, members.Store(), *services.fileChooser, *services.prompter);
    qm::ShowWindow(window);
    return app.exec();
}

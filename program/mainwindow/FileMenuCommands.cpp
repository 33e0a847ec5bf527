/*
 * Ties the File menu's item names to calls on the main window's file commands; registering opens
 * or saves nothing, since each call waits in a closure until its command is run.
 */
#include "program/mainwindow/FileMenuCommands.h"

#include "program/foundation/RecentFiles.h"
#include "program/mainwindow/CommandContext.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MenuModel.h"

namespace qm {

void RegisterFileCommands(CommandRegistry& registry, const CommandContext& context)
{
    // The closures below keep this reference, so the object must outlive the commands in the
    // registry.
    MainFileCommands& files = context.files();
    const auto add = [&registry](const QString& item, const QString& caption, std::function<void()> run) {
        registry.Register({item, caption, {}, std::move(run)});
    };
    const QString newCaption = QStringLiteral("New");
    // The flags are individual, forcedMitchell and teams, the last false by default; a false
    // result, when the director stopped it, is dropped.
    add(QStringLiteral("mnuNewPairs"), newCaption, [&files] { files.DoNewCompetition(false, false); });
    add(QStringLiteral("mnuNewMitchell"), newCaption, [&files] { files.DoNewCompetition(false, true); });
    add(QStringLiteral("mnuNewIndividual"), newCaption, [&files] { files.DoNewCompetition(true, false); });
    add(QStringLiteral("mnuNewTeams"), newCaption, [&files] { files.DoNewCompetition(false, false, true); });
    // No file name is passed, so the dialog asks for one.
    add(QStringLiteral("mnuOpen"), QStringLiteral("Open"), [&files] { files.OpenResultsFile(); });
    add(QStringLiteral("mnuSave"), QStringLiteral("Save"), [&files] { files.Save(); });
    add(QStringLiteral("mnuSaveAs"), QStringLiteral("Save As"), [&files] { files.SaveAs(); });
    add(QStringLiteral("mnuMerge"), QStringLiteral("Merge"), [&files] { files.Merge(); });
    add(QStringLiteral("mnuAutoRecover"), QStringLiteral("Recover Last Auto-save"),
        [&files] { files.RecoverLastAutosave(); });
    add(QStringLiteral("mnuSetAutosave"), QStringLiteral("Set Auto-save Path"), [&files] { files.SetAutosavePath(); });
    // Slots count from 1, as OpenRecentFile expects, so the last is included: i = 1 gives
    // mnuRecentFile1. The closure copies i because it outlives the loop.
    for (int i = 1; i <= RecentFileList::kSlots; ++i)
        add(QStringLiteral("mnuRecentFile%1").arg(i), QStringLiteral("Recent results"),
            [&files, i] { files.OpenRecentFile(i); });
}

}  // namespace qm

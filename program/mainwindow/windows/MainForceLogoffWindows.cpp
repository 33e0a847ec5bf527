/*
 * Builds the log-off window for one session and runs it modally only if Initialise reports tables
 * to show.
 */
#include "program/mainwindow/windows/MainForceLogoffWindows.h"

#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/wireless/windows/ForceLogoffWindow.h"

namespace qm {

bool MainForceLogoffWindows::ShowForceLogoff(TableLogoff& logoff, const cCompetition& competition, int session)
{
    frmForceLogoff window(logoff, ui_.prompter(), parent_);
    bool hasTables = false;
    window.Initialise(competition, session, hasTables);
    // The result says whether there were tables to show, not what was done in the window; with
    // none, nothing opens.
    if (hasTables)
        ui_.dialogs.run(window);
    return hasTables;
}

}  // namespace qm

#include "program/mainwindow/P2PCommands.h"

#include "platform/AppContext.h"
#include "program/foundation/Paths.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/ProgramContext.h"

namespace qm {

void P2PCommands::RegisterCommands(MenuBarModel& menus)
{
    menus.commands.Register(
        {QStringLiteral("mnuCompP2P"), QStringLiteral("P2P Settings"), {}, [this] { mnuCompP2P_Click(); }});
    menus.commands.Register(
        {QStringLiteral("mnuCheckEBU"), QStringLiteral("Check all EBU Numbers"), {}, [this] { mnuCheckEBU_Click(); }});
}

P2PInfoSources P2PCommands::Sources() const
{
    ProgramContext& program = state_.program;
    P2PInfoSources sources;
    sources.registry = &program.registry;
    sources.competition = &program.Event().competition;
    sources.membership = program.membership.get();
    sources.clock = &program.app.clock();
    sources.trace = &program.trace;
    sources.chargeCodesFile = JoinPath(program.app.folders().path(Folder::ProgramFiles),
                                       QStringLiteral("share/quillmark/EBUChargeCodes.txt"));
    sources.defaultP2PDirectory = state_.DefaultP2PDirectory;
    return sources;
}

void P2PCommands::mnuCompP2P_Click()
{
    P2PReportInfo& info = state_.program.p2pReport;
    info.Initialise(Sources(), true, false, QString(), false);
    windows_.ShowP2PInfo(info);
    state_.program.Event().competition.P2POptionsViewed = true;
}

PlayerNumbersSources P2PCommands::NumberSources() const
{
    ProgramContext& program = state_.program;
    return {&program.Event().result, program.membership.get(), &program.app.prompter(), &program.trace,
            [this] { state_.SetFileChanged(); }};
}

void P2PCommands::mnuCheckEBU_Click()
{
    P2PReportInfo& info = state_.program.p2pReport;
    info.Initialise(Sources(), true, false, QString(), false);
    PlayerNumbersCheck check;
    check.Initialise(NumberSources(), info.Rateable(), true);
    windows_.ShowPlayerNumbers(check);
}

}  // namespace qm

/*
 * Takes the P2P report from its settings windows to a written file. The director's export scores
 * the event, fills the program's shared report information, shows it and the membership numbers
 * for review, then goes through the menu's registered output, which comes back to
 * WriteReportOutput and WriteReport. A silent export for the slave copy skips the settings window
 * and that output and calls WriteReport directly. The report information must be initialised
 * before it is shown, asked whether it is rateable or written.
 */
#include "program/mainwindow/P2PCommands.h"

#include "platform/AppContext.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/exports/P2PReport.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/mainwindow/EventScoring.h"
#include "program/mainwindow/FileOutputTarget.h"
#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/ProgramContext.h"

#include <QDir>
#include <QScopeGuard>

namespace qm {

void P2PCommands::RegisterCommands(MenuBarModel& menus)
{
    menus.commands.Register(
        {QStringLiteral("mnuCompP2P"), QStringLiteral("P2P Settings"), {}, [this] { mnuCompP2P_Click(); }});
    menus.commands.Register(
        {QStringLiteral("mnuExportP2P"), QStringLiteral("P2P Report"), {}, [this] { mnuExportP2P_Click(); }});
    menus.commands.Register(
        {QStringLiteral("mnuCheckEBU"), QStringLiteral("Check all EBU Numbers"), {}, [this] { mnuCheckEBU_Click(); }});
    menus.commands.Register(
        {QStringLiteral("mnuImportP2P"), QStringLiteral("Import P2P (USEBIO)"), {}, [this] { mnuImportP2P_Click(); }});
    // The same name now has two entries: the click above, and this writer, which ExportP2PReport
    // reaches through WriteOutput once its windows are closed.
    menus.commands.RegisterOutput(
        QStringLiteral("mnuExportP2P"),
        [this](OutputTarget& target, const OutputChoices& choices) { WriteReportOutput(false, target, choices); });
}

void P2PCommands::WriteReportOutput(bool forBridgewebs, OutputTarget& target, const OutputChoices& choices)
{
    ProgramContext& program = state_.program;
    // Scoring comes first because the test below looks at the results it produces; its own return
    // value is not used.
    ScoreUp();
    if (!program.Event().result.GotSomeScores())
        throw Error::User(QStringLiteral("Cannot export results"), QStringLiteral("No results to export"));
    // Filled only when the caller brings no information, so such a run leaves the program's shared
    // report information alone. An export from ExportP2PReport passes what its windows edited, and
    // this one stays unused.
    P2PReportInfo opened;
    if (!choices.returnInfo)
        opened.Initialise(Sources(), true, false, QString(), forBridgewebs);
    // Without a chosen name, a target folder C:/Out gives C:/Out/Report.xml.
    const QString file =
        QDir(target.folder).filePath(choices.fileName.isEmpty() ? QStringLiteral("Report.xml") : choices.fileName);
    // The results service's upload says nothing; the return says it was written when
    // the director asked for it.
    if (!WriteReport(choices.returnInfo ? *choices.returnInfo : opened, file, false,
                     forBridgewebs || !choices.director))
        throw Error::User(QStringLiteral("Cannot export results"), QStringLiteral("The report was not written"));
}

P2PInfoSources P2PCommands::Sources() const
{
    ProgramContext& program = state_.program;
    // The sources hold plain pointers into the program context and own nothing. They are built
    // anew for each call, so the competition is the one of the event open at that moment.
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
    // Set even when the window was cancelled, since its answer is not looked at.
    state_.program.Event().competition.P2POptionsViewed = true;
}

bool P2PCommands::EditDefaults()
{
    P2PReportInfo& info = state_.program.p2pReport;
    // Works on the same shared information as the menu command, but passes false as the first flag
    // and leaves the event's P2POptionsViewed as it was.
    info.Initialise(Sources(), false, false, QString(), false);
    return windows_.ShowP2PInfo(info);
}

void P2PCommands::RateableChanged()
{
    state_.program.p2pReport.RateableChanged(state_.program.Event().competition);
}

PlayerNumbersSources P2PCommands::NumberSources() const
{
    ProgramContext& program = state_.program;
    // The callback lets the numbers check mark the event's file as changed. It captures this
    // object, so the sources must not outlive it.
    return {&program.Event().result, program.membership.get(), &program.app.prompter(), &program.trace,
            [this] { state_.SetFileChanged(); }};
}

void P2PCommands::mnuCheckEBU_Click()
{
    P2PReportInfo& info = state_.program.p2pReport;
    // Has to run before the check below, which takes Rateable from this information.
    info.Initialise(Sources(), true, false, QString(), false);
    PlayerNumbersCheck check;
    check.Initialise(NumberSources(), info.Rateable(), true);
    windows_.ShowPlayerNumbers(check);
}

bool P2PCommands::ScoreUp()
{
    // With the panes connected, scoring also refreshes what they show; without them the event is
    // scored alone.
    if (panes_)
        return panes_->views.ScoreAndRefresh();
    return EventScoring(state_.program).ScoreUp();
}

bool P2PCommands::ExportForUpload(bool forBridgewebs)
{
    ProgramContext& program = state_.program;
    Prompter& prompter = program.app.prompter();
    // 0 means that no section filter is set, and then the question is skipped.
    const int filter = program.Event().result.SectionFilter;
    if (filter != 0) {
        const QString crLf = QStringLiteral("\r\n");
        const MsgAnswer answer = prompter.ask(
            QStringLiteral("Output filtered results?"),
            QStringLiteral("You are currently only viewing results for section ") + SectionLetter(filter)
                + QStringLiteral(". Only these results will be included in the report file.") + crLf + crLf
                + QStringLiteral("If that was your intention, please click OK.") + crLf + crLf
                + QStringLiteral("If you want to output all results, please cancel and select Combined results ")
                + QStringLiteral("from the View menu before requesting a result report."),
            MsgIcon::Question, MsgButtons::OKCancel);
        if (answer != MsgAnswer::OK)
            return false;
    }
    // Scored only after the question, so a director who cancels there leaves the scores as they
    // were.
    ScoreUp();
    if (!program.Event().result.GotSomeScores()) {
        prompter.warn(QStringLiteral("Cannot export results"), QStringLiteral("No results to export"));
        return false;
    }
    return ExportP2PReport(false, QString(), forBridgewebs);
}

// Makes sure the report's folder exists before a silent export. False ends the export; true with
// folderCreationFailed set means that the report was redirected to the folder of the results file.
bool P2PCommands::PrepareAutoFolder(const QString& resultsFile, bool& folderCreationFailed)
{
    ProgramContext& program = state_.program;
    P2PReportInfo& info = program.p2pReport;
    const QString folder = FolderOf(info.fileName);
    // A bare file name has no folder part, so there is nothing to create.
    if (folder.isEmpty() || FolderExists(folder))
        return true;
    // The error is dropped because the folder test that follows decides the outcome either way.
    try {
        CreateHierarchy(folder);
    } catch (const Error&) {
    }
    if (FolderExists(folder))
        return true;
    const QString autoFolder =
        program.registry.GetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Auto Folder"), QString())
            .trimmed();
    // Only a relative folder setting is redirected. With results in C:/Ev/a.dat and a report meant
    // for C:/Ev/P2P/r.xml, the report becomes C:/Ev/r.xml. An absolute or empty setting gets the
    // warning instead.
    if (!autoFolder.isEmpty() && !IsAbsolutePath(autoFolder)) {
        info.fileName = JoinPath(FolderOf(resultsFile), FileNameOf(info.fileName));
        folderCreationFailed = true;
        return true;
    }
    program.app.prompter().warn(
        QStringLiteral("Create folder failed"),
        QStringLiteral("Failed to create folder:\n") + folder + QStringLiteral("\nfor P2P report"));
    return false;
}

bool P2PCommands::WriteReport(const QString& fileName, bool folderCreationFailed, bool quiet)
{
    return WriteReport(state_.program.p2pReport, fileName, folderCreationFailed, quiet);
}

bool P2PCommands::WriteReport(P2PReportInfo& info, const QString& fileName, bool folderCreationFailed, bool quiet)
{
    ProgramContext& program = state_.program;
    // The return covers the whole event, from Export, the upload and the slave copy's
    // silent report alike.
    ScoreEveryHeldSession(program.Event().result, [this] { return ScoreUp(); });
    // Built after the scoring above, so that the report reads results that are up to date for each
    // held session.
    P2PReport report({&program.Event(), &info, &program.registry, MainState::VersionText()});
    return report.WriteP2PReport(program.app.prompter(), fileName, folderCreationFailed, quiet);
}

bool P2PCommands::ExportP2PReport(bool silent, const QString& resultsFile, bool forBridgewebs)
{
    ProgramContext& program = state_.program;
    // Ends without a message; ExportForUpload has already warned the director about the same
    // condition.
    if (!program.Event().result.GotSomeScores())
        return false;
    P2PReportInfo& info = program.p2pReport;
    bool reviewed = false;
    {
        // Cleared however the review ends, so that a cancelled export does not keep the
        // slave copy from copying later reports.
        interactive_ = true;
        const auto clear = qScopeGuard([this] { interactive_ = false; });
        info.Initialise(Sources(), true, silent, resultsFile, forBridgewebs);
        if (!silent && !windows_.ShowP2PInfo(info))
            return false;
        PlayerNumbersCheck numbers;
        const bool complete = numbers.Initialise(NumberSources(), info.Rateable(), true);
        // A silent export with complete numbers shows no window. One with gaps still opens the
        // numbers window, and so does every export that is not silent.
        reviewed = (silent && complete) || windows_.ShowPlayerNumbers(numbers);
    }
    if (!reviewed) {
        // The numbers window offers Cancel for a report without membership numbers; the
        // director is told that it ended the export instead.
        if (!silent)
            program.app.prompter().ask(QStringLiteral("P2P Report Not Written"),
                                       QStringLiteral("The P2P report was not written: the players' membership "
                                                      "numbers window was cancelled."),
                                       MsgIcon::Information, MsgButtons::OK);
        return false;
    }
    bool folderCreationFailed = false;
    // Must precede the write, as it may change info.fileName, which is read only afterwards.
    if (silent && !PrepareAutoFolder(resultsFile, folderCreationFailed))
        return false;
    if (silent)
        return WriteReport(info.fileName, folderCreationFailed, forBridgewebs);
    // The director's export: the menu item's output with the information as its
    // windows left it.
    FileOutputTarget files(FolderOf(info.fileName));
    // The choices carry a pointer to the shared information, so WriteReportOutput writes what the
    // windows left instead of initialising its own. Setting director keeps the writer from being
    // quiet, except for an upload.
    OutputChoices choices;
    choices.fileName = FileNameOf(info.fileName);
    choices.returnInfo = &info;
    choices.director = true;
    try {
        state_.Menus.commands.WriteOutput(
            forBridgewebs ? QStringLiteral("mnuExportBridgeWebs") : QStringLiteral("mnuExportP2P"), files.target,
            choices);
    } catch (const Error&) {
        // The report said why it was not written.
        return false;
    }
    return true;
}

QString P2PCommands::ReportFileName() const
{
    return state_.program.p2pReport.fileName;
}

// Gives the name of the report written, or an empty string when the export was skipped or failed.
// The name is asked for after the export because PrepareAutoFolder may have moved the file.
QString P2PSlaveReports::ExportP2PReport(const QString& resultsFile)
{
    // An interactive export's windows edit the report information: the copy leaves the
    // report to it.
    cancelled_ = commands_.InteractiveExport() || !commands_.ExportP2PReport(true, resultsFile, false);
    return cancelled_ ? QString() : commands_.ReportFileName();
}

void P2PSlaveReports::WriteP2PReport(const QString& target)
{
    // Writes the shared information once more under the target's name, with no window and no new
    // Initialise, so it relies on what the last export or settings command left there.
    commands_.WriteReport(target, false, false);
}

}  // namespace qm

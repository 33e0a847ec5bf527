#include "program/mainwindow/FileCommands.h"

#include "platform/AppContext.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Guard.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Paths.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptions.h"
#include "program/foundation/UserSettings.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/ProgramHelp.h"
#include "program/mainwindow/ResultLines.h"
#include "program/movements/Movement.h"
#include "program/names/Membership.h"
#include "program/wireless/WirelessResume.h"
#include "program/wireless/WirelessSession.h"

#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

#include <optional>
#include <utility>
#include <vector>

namespace qm {

namespace {

const QString kFileCommandsBlankLine = QStringLiteral("\n\n");
const QString kResultsFilter = QStringLiteral("Result Files (*.prs *.pairs)|All Files (*)");

// The posting's confirmations, held until the results file is on disk: a box shown
// while posting would keep the file from the disk for as long as it stands. A
// question, whose answer decides what happens next, is asked at once.
class HeldConfirmations : public Prompter {
public:
    explicit HeldConfirmations(Prompter& prompter) : prompter_(prompter) {}
    using Prompter::ask;
    MsgAnswer ask(const Message& message) override
    {
        if (message.buttons != MsgButtons::OK)
            return prompter_.ask(message);
        held_.push_back(message);
        return MsgAnswer::OK;
    }
    void Show()
    {
        for (const Message& message : std::exchange(held_, {}))
            prompter_.ask(message);
    }
    // What they said did not happen after all.
    void Forget() { held_.clear(); }

private:
    Prompter& prompter_;
    std::vector<Message> held_;
};

// Once the file is written, the posting held open is committed; when the club database
// will not take it, the director is told so, and the posting's own confirmations, which
// would say it was done, are dropped.
void KeepPosting(Membership::HeldPosting& held, HeldConfirmations& posted, Prompter& prompter)
{
    try {
        held.Keep();
    } catch (const Error& e) {
        posted.Forget();
        prompter.warn(QStringLiteral("Database update failed"), e.description());
    }
}

// A copy of the results made beside the director's save (a report's, the slave
// folder's) never goes over a file the recovery store keeps: an auto-save a run writes
// over, or results kept for recovery.
void RefuseRecoveryFile(const RecoveryStore& store, const QString& path, const QString& source)
{
    if (store.Protected(path))
        throw Error(err::PermissionDenied, source,
                    QStringLiteral("%1 is an auto-save of Quillmark; choose another name").arg(path));
}

}  // namespace

// ---- The reader's host ----

MainReaderHost::MainReaderHost(MainState& state) : state_(state)
{
    EventNotifier* notifier = &state.program.notifier;
    QObject::connect(notifier, &EventNotifier::resultsFileRead, &subscriber_,
                     [this](const QString& fileName, int version) {
                         state_.ResultsFileName = fileName;
                         state_.ResultsFileVersion = static_cast<qint16>(version);
                         state_.HasResultsFileName = true;
                     });
    QObject::connect(notifier, &EventNotifier::movementsChanged, &subscriber_, [this] {
        RunGuarded(state_.program.app.prompter(), QStringLiteral("Open"),
                   [this] { state_.SetMovementDependentMenus(); });
    });
    QObject::connect(notifier, &EventNotifier::sessionDeleteAllowed, &subscriber_, [this](bool allowed) {
        RunGuarded(state_.program.app.prompter(), QStringLiteral("Open"),
                   [this, allowed] { state_.EnableSessionDelete(allowed); });
    });
    QObject::connect(notifier, &EventNotifier::wirelessDatabaseRead, &subscriber_, [this](const QString& path) {
        RunGuarded(state_.program.app.prompter(), QStringLiteral("Open"),
                   [this, &path] { SetWirelessDatabasePath(path); });
    });
}

EventModel& MainReaderHost::Event()
{
    return state_.program.Event();
}

std::unique_ptr<EventModel> MainReaderHost::NewEvent()
{
    return state_.program.StagedEvent();
}

void MainReaderHost::ReplaceEvent(std::unique_ptr<EventModel> event)
{
    state_.program.ReplaceEvent(std::move(event));
}

BoardConflictAnswer MainReaderHost::AskBoardConflict(const QString& caption)
{
    if (askBoardConflict)
        return askBoardConflict(caption);
    return {BoardConflictAnswer::Merge, false};
}

void MainReaderHost::SettleMembership(EventModel& event, int clubMode, bool oldFile)
{
    MembershipWindows& windows = *state_.program.membershipWindows;
    Prompter& prompter = state_.program.app.prompter();
    switch (clubMode) {
    case 0:
        event.result.EveryoneIsAGuest();
        break;
    case 1:
        event.result.OverrideAllMemberNumbers();
        break;
    default:
        event.result.CheckPlayerNumbersInDatabase(windows, prompter);
        break;
    }
    event.result.CheckPlayerMembership(windows, prompter, oldFile, false);
}

QString MainReaderHost::ConnectedWirelessDatabase() const
{
    return state_.program.wireless->ConnectedDatabase();
}

QString MainReaderHost::GetCurrentBridgemateFile() const
{
    return state_.program.wireless->CurrentServerFile();
}

void MainReaderHost::SetWirelessDatabasePath(const QString& path)
{
    // A file merged in while connected leaves the connected database as it is.
    WirelessSession* session = SessionOf(*state_.program.wireless);
    if (session && !session->Connected()) {
        session->CurrentWirelessDatabase = path;
        state_.SetWirelessMenuState();
    }
}

void MainReaderHost::ResumeWireless()
{
    const QString reconnect = QStringLiteral("mnuWirelessReconnect");
    if (const MenuCommand* command = state_.Menus.commands.Find(reconnect)) {
        // A copy: the command may register commands again.
        const MenuCommand run = *command;
        run.run();
    }
}

// ---- The commands ----

MainFileCommands::MainFileCommands(MainState& state)
    : host(state), report(state.program.p2pReport), playRecords(state.program.playRecords), state_(state)
{}

ResultsFileServices MainFileCommands::Services()
{
    ResultsFileServices s;
    s.registry = &state_.program.registry;
    s.prompter = &state_.program.app.prompter();
    s.host = &host;
    s.report = &report;
    s.playRecords = &playRecords;
    s.anomalies = &state_.program.anomalies;
    s.notifier = &state_.program.notifier;
    s.busy = &busy;
    s.masterPoints = state_.program.masterPoints.get();
    return s;
}

bool MainFileCommands::ReadResultsFromFile(const QString& fileName)
{
    std::optional<Error> failure;
    if (ReadInto(fileName, ReadMode::Open, &failure))
        return true;
    if (failure)
        throw *failure;
    return false;
}

bool MainFileCommands::ReadInto(const QString& fileName, ReadMode mode, std::optional<Error>* failure)
{
    ResultsFileServices services = Services();
    services.failure = failure;
    state_.ReadingResultsFile = true;
    state_.SessionScoringDeferred = false;
    bool read = false;
    {
        const auto settled = qScopeGuard([this] { state_.ReadingResultsFile = false; });
        read = ReadResultsFile(fileName, mode, services);
    }
    // A read that stopped after showing another session has not scored it.
    if (std::exchange(state_.SessionScoringDeferred, false) && !read)
        emit state_.program.notifier.scoringWanted();
    if (!read)
        return false;
    state_.ShowBoardsPerSet();
    // The report information read with the file says whether the event is rateable.
    if (mode == ReadMode::Open && report.optionsConfirmed)
        state_.program.Event().competition.IsRateable = report.fields.rateable != 0;
    return true;
}

bool MainFileCommands::DoSave(const QString& fileName, bool confirmOverwrite, SaveKind kind)
{
    // Held over the questions too: no autosave starts while one is open.
    FileBusyFlag::Hold hold(&busy);
    Prompter& prompter = state_.program.app.prompter();
    EventModel& event = state_.program.Event();
    int version = kResultsFileVersion;
    // The file's report information carries whether the event is rateable.
    report.fields.rateable = event.competition.IsRateable ? 1 : 0;

    if (kind == SaveKind::Interactive) {
        OfferReportInfoBeforeSave();
        version = ReadResultsFileVersion(fileName);
        const QString title = QStringLiteral("Change to new format?");
        if (version < kResultsFileVersion) {
            if (event.competition.PairsPerTeam() >= 1 && version < 15) {
                const MsgAnswer answer = prompter.ask(
                    title,
                    QStringLiteral("File ") + fileName
                        + QStringLiteral(" was saved using an old Quillmark file format which is not suitable for "
                                         "saving results of a teams competition.  Would you like to overwrite the "
                                         "file using the latest save format?"),
                    MsgIcon::Question, MsgButtons::YesNoCancel);
                if (answer != MsgAnswer::Yes)
                    return false;
                version = kResultsFileVersion;
            } else {
                const MsgAnswer answer = prompter.ask(
                    title,
                    QStringLiteral("File ") + fileName
                        + QStringLiteral(" was saved using an old Quillmark file format.  Would you like to "
                                         "overwrite it using the latest save format?")
                        + kFileCommandsBlankLine
                        + QStringLiteral("Note that if you click No, the old save format will be used and some "
                                         "result information may be lost."),
                    MsgIcon::Question, MsgButtons::YesNoCancel);
                if (answer == MsgAnswer::Yes)
                    version = kResultsFileVersion;
                else if (answer != MsgAnswer::No)
                    return false;
            }
        } else if (version > kResultsFileVersion) {
            const MsgAnswer answer = prompter.ask(
                QStringLiteral("Overwrite with old format?"),
                QStringLiteral("File ") + fileName + QStringLiteral(" was saved using a later version of Quillmark.")
                    + kFileCommandsBlankLine
                    + QStringLiteral("Would you like to overwrite it using the current version?")
                    + kFileCommandsBlankLine
                    + QStringLiteral("If you click Yes, some results information relevant to later versions of "
                                     "this application may be lost.")
                    + kFileCommandsBlankLine
                    + QStringLiteral("Note that At the time of writing, the latest version of Quillmark can be "
                                     "downloaded from ")
                    + kDownloadAddress,
                MsgIcon::Question, MsgButtons::YesNo);
            if (answer != MsgAnswer::Yes)
                return false;
            version = kResultsFileVersion;
        }
    }

    // Results kept for recovery, and the auto-saves, are never written over by a
    // save: they are the store's alone.
    RecoveryStore& store = *state_.program.recovery;
    if (kind == SaveKind::Report)
        RefuseRecoveryFile(store, fileName, QStringLiteral("DoSave"));
    if (kind == SaveKind::Interactive && store.IsKept(fileName)) {
        prompter.warn(QStringLiteral("Save Failed"),
                      QStringLiteral("%1 holds results kept for recovery; choose another name").arg(fileName));
        return false;
    }
    // The auto-save is written over at every tick: never the event's own file.
    if (kind == SaveKind::Interactive && store.Protected(fileName)) {
        prompter.warn(QStringLiteral("Save Failed"),
                      QStringLiteral("%1 is an auto-save, which Quillmark writes over as results come in; choose "
                                     "another name")
                          .arg(fileName));
        return false;
    }
    if (confirmOverwrite && !ConfirmOverwrite(fileName, false, prompter, nullptr))
        return false;
    if (kind == SaveKind::Interactive)
        NameBeforePosting();
    // Posted once the file is written: a save that fails posts nothing, and says so alone.
    HeldConfirmations posted(prompter);
    Membership::HeldPosting held(kind == SaveKind::Interactive ? state_.program.membership.get() : nullptr);
    if (kind == SaveKind::Interactive && !PostToClubDatabase(posted))
        return false;

    try {
        const QByteArray bytes = WriteResultsFile(event, version, Services());
        if (kind == SaveKind::Automatic)
            store.WriteAutosave(fileName, bytes, AutosaveContents(), *fileStore, state_.program.app.clock().now());
        else
            store.WriteSaved(fileName, bytes, *fileStore);
    } catch (const Error& e) {
        // The poll timer's tick asks about a failed autosave itself; a report says
        // in its own message that its copy failed.
        if (kind != SaveKind::Interactive)
            throw;
        prompter.warn(QStringLiteral("Save Failed"), e.description());
        return false;
    }
    KeepPosting(held, posted, prompter);

    // Recorded before the posting's confirmations are shown: the file holds the
    // results whether or not the director answers them.
    if (kind == SaveKind::Automatic) {
        state_.ResultsChangedSinceAutosave = false;
    } else if (kind == SaveKind::Interactive) {
        state_.ResultsFileName = fileName;
        state_.ResultsFileVersion = static_cast<qint16>(version);
        state_.HasResultsFileName = true;
        state_.program.recentFiles.AddRecentFile(kProgramKey, fileName);
        state_.UpdateRecentFilesMenu();
        state_.ResetFormCaption();
        state_.ResultsChangedSinceSave = false;
        KeepOrRemoveRecovered(fileName);
    }
    posted.Show();
    return true;
}

RecoveryStore::Contents MainFileCommands::AutosaveContents() const
{
    const EventModel& event = state_.program.Event();
    RecoveryStore::Contents contents;
    contents.event = event.competition.Name();
    for (const BoardPtr& board : *event.result.AllBoards)
        contents.results += board->ScoreLines(0);
    contents.unsaved =
        state_.ResultsChangedSinceSave && !event.result.IsEmpty(true)
        && !(savedLines_ && QFileInfo(savedFile_).isFile() && HoldsAll(*savedLines_, LinesOfEvent(event)));
    if (state_.HasResultsFileName)
        contents.resultsFile = state_.ResultsFileName;
    else if (!recoveredResultsFile_.isEmpty() && state_.ResultsFileName == recoveredResultsFile_)
        contents.resultsFile = recoveredResultsFile_;
    return contents;
}

namespace {

// The name proposed for an unnamed competition: its weekday and kind ("Monday Pairs").
QString ProposedCompetitionName(const cCompetition& c)
{
    QString kind = QStringLiteral("Pairs");
    if (c.IsTeams())
        kind = c.IsSwissTeams() ? QStringLiteral("Swiss Teams") : QStringLiteral("Teams");
    else if (c.Individual())
        kind = QStringLiteral("Individual");
    else if (c.IsSwissPairs())
        kind = QStringLiteral("Swiss Pairs");
    const QDate date = c.compDate();
    return date.isValid() ? QLocale(QLocale::English).dayName(date.dayOfWeek()) + u' ' + kind : kind;
}

}  // namespace

void MainFileCommands::NameBeforePosting()
{
    // The club database knows a competition by its name and date: without a name the
    // posting is refused, at every save, so the name is asked first.
    EventModel& event = state_.program.Event();
    if (!event.competition.Name().trimmed().isEmpty() || !event.result.PostsToDatabase())
        return;
    state_.Names().NameCompetition(ProposedCompetitionName(event.competition));
}

void MainFileCommands::KeepOrRemoveRecovered(const QString& savedFile)
{
    // The event as it was just written whole to the file.
    savedLines_ = LinesOfEvent(state_.program.Event());
    savedFile_ = savedFile;
    // A kept file goes only when the file as saved on the disc holds every one of its lines.
    std::optional<std::optional<ResultLines>> saved;
    state_.program.recovery->NoteSaved(savedFile, [&](const QString& kept, bool replacedCount) {
        if (!saved)
            saved = LinesOfFile(state_.program, savedFile);
        const std::optional<ResultLines> lines = LinesOfFile(state_.program, kept);
        if (!*saved || !lines)
            return false;
        return replacedCount ? HoldsAllOrReplaced(**saved, *lines) : HoldsAll(**saved, *lines);
    });
}

RecoveryStore::HoldsFile MainFileCommands::EventHoldsOrReplaced() const
{
    return [this, event = LinesOfEvent(state_.program.Event())](const QString& file) {
        const std::optional<ResultLines> lines = LinesOfFile(state_.program, file);
        return lines && HoldsAllOrReplaced(event, *lines);
    };
}

bool MainFileCommands::PostToClubDatabase(Prompter& prompter)
{
    try {
        std::optional<Membership::CancelGivesUp> cancel;
        if (state_.program.membership)
            cancel.emplace(*state_.program.membership,
                           QStringLiteral("save the results file without posting the results to the club database"));
        state_.program.Event().result.UpdateDatabase(prompter);
        return true;
    } catch (const Error& e) {
        // Cancel at the busy club database's box gives up the posting, not the save.
        if (e.number() == kCancelledError) {
            TraceLine(QStringLiteral("Database update cancelled: ") + e.description());
            return true;
        }
        return prompter.ask(QStringLiteral("Database update failed"),
                            e.description() + kFileCommandsBlankLine + QStringLiteral("Proceed with file save?"),
                            MsgIcon::Exclamation, MsgButtons::YesNo)
               == MsgAnswer::Yes;
    }
}

void MainFileCommands::Save()
{
    // A competition without a file of its own is saved through Save As, with its
    // default name offered and an existing file confirmed.
    if (state_.ResultsFileName.isEmpty() || !state_.HasResultsFileName) {
        SaveAs();
        return;
    }
    if (DoSave(state_.ResultsFileName, false, SaveKind::Interactive))
        MakeSlaveCopy(state_.ResultsFileName);
}

void MainFileCommands::SaveAs()
{
    const QString fileName = GetResultsFileName();
    if (fileName.isEmpty())
        return;
    if (DoSave(fileName, true, SaveKind::Interactive))
        MakeSlaveCopy(state_.ResultsFileName);
}

QString MainFileCommands::SlaveFolder() const
{
    Registry& registry = state_.program.registry;
    const QString slave =
        registry.GetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Slave Folder"), QString()).trimmed();
    const qint32 publicOptions =
        registry.GetRegLong(Hive::LocalMachine, kProgramKey, QStringLiteral("Public Options"), 0);
    if (slave.isEmpty() || (publicOptions & 1) == 0)
        return QString();
    const cCompTypeRegSettings type(registry, state_.program.Event().result.CurrentCompType());
    return type.ExtendedOption(QStringLiteral("XS ")) ? QString() : slave;
}

bool MainFileCommands::ReportsWanted() const
{
    const qint32 p2pOptions =
        state_.program.registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 0);
    return state_.program.Event().result.GotSomeScores() && (p2pOptions & 1) != 0;
}

void MainFileCommands::OfferReportInfoBeforeSave()
{
    if (!state_.program.Event().competition.P2POptionsViewed && !SlaveFolder().isEmpty() && ReportsWanted())
        reports->ShowP2PSettings();
}

namespace {

// What became of the saved results file's copy in the slave folder.
struct SlaveResultsCopy {
    enum class Outcome { NotNeeded, Made, Failed };
    Outcome outcome = Outcome::NotNeeded;
    QString error;  // why it failed
    QString slave;  // the slave folder
};

// A file saved under an auto-save's name is copied by the recovery store, and never over
// a run's auto-save when the slave folder is an auto-save folder too.
SlaveResultsCopy CopyResultsToSlave(const QString& savedFile, const QString& slave, const RecoveryStore& store,
                                    FileStore& fileStore)
{
    SlaveResultsCopy copy;
    copy.slave = slave;
    // Folders are compared as the system names them: on this system case matters.
    if (SamePath(FolderOf(savedFile), slave))
        return copy;
    try {
        const QString target = JoinPath(slave, FileNameOf(savedFile));
        RefuseRecoveryFile(store, target, QStringLiteral("MakeSlaveCopy"));
        store.CopySaved(savedFile, target, fileStore);
        copy.outcome = SlaveResultsCopy::Outcome::Made;
    } catch (const Error& e) {
        copy.outcome = SlaveResultsCopy::Outcome::Failed;
        copy.error = e.description();
    }
    return copy;
}

// The results copy alone, without a report.
void SayResultsSlaveCopy(Prompter& prompter, const SlaveResultsCopy& copy)
{
    if (copy.outcome == SlaveResultsCopy::Outcome::Failed)
        prompter.warn(QStringLiteral("Slave copy failed"),
                      QStringLiteral("Failed to create a slave copy of your results file for the following ")
                          + QStringLiteral("reason: ") + copy.error);
    else
        prompter.ask(QStringLiteral("Slave copy succeeded"),
                     QStringLiteral("A slave copy of your results file has been saved in folder:")
                         + kFileCommandsBlankLine + copy.slave,
                     MsgIcon::Information);
}

// Where the report's copy goes: the subfolder the user set in the slave folder, or
// the slave folder itself when that subfolder cannot be made.
struct SlaveReportFolder {
    QString relative;  // the subfolder as set ("" for none)
    QString destination;
    bool subfolderMade = true;
};

SlaveReportFolder MakeSlaveReportFolder(Registry& registry, const QString& slave)
{
    SlaveReportFolder folder;
    folder.relative =
        registry.GetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Slave Folder"), QString()).trimmed();
    folder.destination = folder.relative.isEmpty() ? slave : JoinPath(slave, folder.relative);
    try {
        CreateHierarchy(folder.destination);
        if (!FolderExists(folder.destination))
            throw Error::Runtime(err::PathNotFound, QStringLiteral("CreateHierarchy"));
    } catch (const Error&) {
        folder.subfolderMade = false;
        folder.destination = slave;
    }
    return folder;
}

// The exporter wrote the report itself: only the results copy is said.
void SayResultsSlaveCopyBesideWrittenReport(Prompter& prompter, const SlaveResultsCopy& copy)
{
    if (copy.outcome == SlaveResultsCopy::Outcome::Made)
        prompter.ask(QStringLiteral("Slave copy saved"),
                     QStringLiteral("A copy of your result has been saved in the slave folder ") + copy.slave,
                     MsgIcon::Information);
    else if (copy.outcome == SlaveResultsCopy::Outcome::Failed)
        prompter.warn(QStringLiteral("Slave copy failed"),
                      QStringLiteral("Failed to make a slave copy of your results in slave folder ") + copy.slave
                          + kFileCommandsBlankLine + copy.error);
}

void SayReportSlaveCopyFailed(Prompter& prompter, const SlaveResultsCopy& copy, const QString& reportError)
{
    switch (copy.outcome) {
    case SlaveResultsCopy::Outcome::Made:
        prompter.warn(QStringLiteral("Slave copy errors"),
                      QStringLiteral("A copy of your results file has been saved in folder ") + copy.slave
                          + QStringLiteral(" but the attempt to make a copy of your P2P report file failed ")
                          + QStringLiteral("for the following reason: ") + reportError);
        break;
    case SlaveResultsCopy::Outcome::Failed:
        prompter.warn(
            QStringLiteral("Slave copy failed"),
            QStringLiteral("Quillmark was unable to make a slave copy of your results file for the ")
                + QStringLiteral("following reason: ") + copy.error + kFileCommandsBlankLine
                + QStringLiteral("The attempt to make a slave copy of your P2P report file also failed for the ")
                + QStringLiteral("following reason: ") + reportError);
        break;
    case SlaveResultsCopy::Outcome::NotNeeded:
        prompter.warn(QStringLiteral("Slave copy failed"),
                      QStringLiteral("Quillmark was unable to make a slave copy of your P2P report file for the ")
                          + QStringLiteral("following reason: ") + reportError);
        break;
    }
}

void SayReportSlaveCopied(Prompter& prompter, const SlaveResultsCopy& copy, const SlaveReportFolder& folder)
{
    const QString& slave = copy.slave;
    const QString& relative = folder.relative;
    const QString resultsFailure = QStringLiteral("Quillmark was unable to make a copy of your results file for ")
                                   + QStringLiteral("following reason: ") + copy.error;
    const QString couldNotCreate = QStringLiteral("Failed to create folder subfolder ") + relative
                                   + QStringLiteral(" so a copy ")
                                   + QStringLiteral("of your P2P report file has been saved in folder ") + slave;
    const auto information = [&](const QString& title, const QString& text) {
        prompter.ask(title, text, MsgIcon::Information);
    };
    const auto warning = [&](const QString& title, const QString& text) { prompter.warn(title, text); };
    switch (copy.outcome) {
    case SlaveResultsCopy::Outcome::Made:
        if (!folder.subfolderMade)
            warning(QStringLiteral("Slave copy warnings"),
                    QStringLiteral("Unable to create subfolder ") + relative + QStringLiteral(" so copies of your ")
                        + QStringLiteral("results and P2P report file have both been saved in folder ") + slave);
        else if (!relative.isEmpty())
            information(QStringLiteral("Slave copy succeeded"),
                        QStringLiteral("A copy of your results file has been saved in folder ") + slave
                            + QStringLiteral(" and a copy of your P2P report file has been ")
                            + QStringLiteral("saved in subfolder ") + relative);
        else
            information(
                QStringLiteral("Slave copy succeeded"),
                QStringLiteral("Copies of your results and P2P report file have both been saved in folder ") + slave);
        break;
    case SlaveResultsCopy::Outcome::Failed:
        if (!folder.subfolderMade)
            warning(QStringLiteral("Slave copy errors"), couldNotCreate + kFileCommandsBlankLine + resultsFailure);
        else
            warning(QStringLiteral("Slave copy errors"),
                    QStringLiteral("A copy of your P2P report file has been saved in folder ")
                        + (relative.isEmpty() ? slave : JoinPath(slave, relative)) + kFileCommandsBlankLine
                        + resultsFailure);
        break;
    case SlaveResultsCopy::Outcome::NotNeeded:
        if (!folder.subfolderMade)
            warning(QStringLiteral("Slave copy warning"), couldNotCreate);
        else
            information(QStringLiteral("Slave copy succeeded"),
                        QStringLiteral("A copy of your P2P report file has been saved in folder ")
                            + (relative.isEmpty() ? slave : JoinPath(slave, relative)));
        break;
    }
}

}  // namespace

void MainFileCommands::MakeSlaveCopy(const QString& savedFile)
{
    FileBusyFlag::Hold hold(&busy);
    Prompter& prompter = state_.program.app.prompter();
    const QString slave = SlaveFolder();
    if (slave.isEmpty())
        return;
    const SlaveResultsCopy copy = CopyResultsToSlave(savedFile, slave, *state_.program.recovery, *fileStore);
    if (!ReportsWanted()) {
        // No report is wanted; a failed copy is still said.
        if (copy.outcome == SlaveResultsCopy::Outcome::Failed)
            SayResultsSlaveCopy(prompter, copy);
        return;
    }
    const QString reportFile = reports->ExportP2PReport(savedFile).trimmed();
    if (reports->ExportCancelled()) {
        SayResultsSlaveCopy(prompter, copy);
        return;
    }
    const SlaveReportFolder folder = MakeSlaveReportFolder(state_.program.registry, slave);
    const QString target = JoinPath(folder.destination, FileNameOf(reportFile));
    if (reportFile.isEmpty()) {
        reports->WriteP2PReport(target);
        SayResultsSlaveCopyBesideWrittenReport(prompter, copy);
        return;
    }
    QString reportError;
    try {
        CopyFileAtomically(reportFile, target);
    } catch (const Error& e) {
        reportError = e.description();
    }
    if (!reportError.isEmpty())
        SayReportSlaveCopyFailed(prompter, copy, reportError);
    else
        SayReportSlaveCopied(prompter, copy, folder);
}

QString MainFileCommands::ShowFileDialog(const FileRequest& request)
{
    // A data folder that a fresh installation has not made yet is made now, so that
    // the dialog opens in it and the file it proposes can be written there.
    state_.program.app.folders().EnsureDataFolder(request.folder);
    return state_.program.app.services().fileChooser->choose(request);
}

QString MainFileCommands::GetResultsFileName()
{
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.title = QStringLiteral("Select results file");
    request.filter = kResultsFilter;
    request.folder = state_.DefaultDirectory;
    request.fileName = state_.ResultsFileName;
    request.defaultExtension = QStringLiteral("prs");
    QString chosen = ShowFileDialog(request);
    if (chosen.isEmpty())
        return chosen;
    // A name typed without an extension is given the results file's own, so that Open
    // lists the file; a name with one keeps it.
    if (ExtensionOf(chosen).isEmpty())
        chosen += QStringLiteral(".prs");
    RememberDialogFolder(chosen, DialogFolder::Results);
    return chosen;
}

QString MainFileCommands::GetReportFileName(const QString& defaultName)
{
    FileRequest request;
    request.mode = FileRequest::Mode::Save;
    request.title = QStringLiteral("Select report file");
    request.filter = QStringLiteral("HTML Files (*.htm *.html)|All Files (*)");
    request.folder = state_.DefaultHTMLDirectory;
    request.fileName = JoinPath(state_.DefaultHTMLDirectory, defaultName);
    QString chosen = ShowFileDialog(request);
    if (!chosen.isEmpty())
        RememberDialogFolder(chosen, DialogFolder::Html);
    return chosen;
}

QString MainFileCommands::GetMovementFileName(bool forSaving, int section)
{
    FileRequest request;
    const bool opening = !forSaving || section >= 1;
    request.mode = opening ? FileRequest::Mode::Open : FileRequest::Mode::Save;
    request.title = section >= 1 ? QStringLiteral("Choose movement for section ") + SectionLetter(section)
                                 : QStringLiteral("Select movement file");
    request.filter = QStringLiteral("Movement Files (*.movement)|All Files (*)");
    request.folder = state_.DefaultMovementDirectory;
    request.defaultExtension = QStringLiteral("movement");
    request.mustExist = !forSaving;
    QString chosen = ShowFileDialog(request);
    if (chosen.isEmpty())
        return chosen;
    RememberDialogFolder(chosen, DialogFolder::Movement);
    // Every card saved from the program is named here (Movement > Make, the wizards'
    // saves): a card already under the name is the director's, replaced only on a Yes.
    if (!opening && !ConfirmOverwrite(chosen, false, state_.program.app.prompter(), nullptr))
        return QString();
    return chosen;
}

void MainFileCommands::SaveTeamsMovementFile(const cMovement& movement)
{
    if (movement.PairsPerTeam() <= 0 || movement.MatchPlay())
        return;
    const QString fileName = GetMovementFileName(true, 0);
    if (!fileName.isEmpty())
        movement.SaveAsMovementFile(fileName, state_.program.app.prompter());
}

void MainFileCommands::RememberDialogFolder(const QString& chosen, DialogFolder kind)
{
    QString* field = &state_.DefaultDirectory;
    QString setting = QStringLiteral("File Folder");
    if (kind == DialogFolder::Movement) {
        field = &state_.DefaultMovementDirectory;
        setting = QStringLiteral("Movement Folder");
    } else if (kind == DialogFolder::Html) {
        field = &state_.DefaultHTMLDirectory;
        setting = QStringLiteral("HTML Folder");
    }
    const QString folder = FolderOf(chosen);
    if (folder == *field)
        return;
    *field = folder;
    state_.program.registry.SetRegString(Hive::CurrentUser, kProgramKey, setting, folder);
}

std::optional<bool> MainFileCommands::AskOverwriteOrMerge()
{
    if (state_.program.Event().result.IsEmpty(true))
        return true;
    Message question{QStringLiteral("Results already exist"),
                     QStringLiteral("Overwrite existing results and competitor names?") + kFileCommandsBlankLine
                         + QStringLiteral("Note: selecting No will merge filed scores and names with existing ones."),
                     MsgIcon::Question, MsgButtons::YesNoCancel, 3};
    question.helpTopic = kHelpResultsAlreadyExist;
    const MsgAnswer answer = state_.program.app.prompter().ask(question);
    if (answer != MsgAnswer::Yes && answer != MsgAnswer::No)
        return std::nullopt;
    return answer == MsgAnswer::Yes;
}

QString MainFileCommands::ChooseResultsFile(const QString& title)
{
    FileRequest request;
    request.mode = FileRequest::Mode::Open;
    request.title = title;
    request.filter = kResultsFilter;
    request.folder = state_.DefaultDirectory;
    request.mustExist = true;
    return ShowFileDialog(request);
}

bool MainFileCommands::OpenResultsFile(const QString& fileName)
{
    if (!state_.CanLoadNewResults())
        return false;
    std::optional<FileBusyFlag::Hold> hold(std::in_place, &busy);
    const std::optional<bool> overwrite = AskOverwriteOrMerge();
    if (!overwrite)
        return false;
    const QString chosen = fileName.isEmpty() ? ChooseResultsFile(QStringLiteral("Select results file")) : fileName;
    if (chosen.isEmpty())
        return false;
    // An auto-save is read as a recovery: its results stay unsaved and auto-saved.
    RecoveryStore& store = *state_.program.recovery;
    if (store.Protected(chosen)) {
        return ReadAutosave(chosen, store.IsKept(chosen), !*overwrite, hold);
    }
    RememberDialogFolder(chosen, DialogFolder::Results);
    state_.program.recentFiles.AddRecentFile(kProgramKey, chosen);
    state_.UpdateRecentFilesMenu();

    const bool merging = !*overwrite;
    if (!ReadInto(chosen, merging ? ReadMode::Merge : ReadMode::Open))
        return false;
    if (!merging) {
        state_.program.recovery->NoteReplaced(chosen);
        state_.program.lastImportedUsebioFile.clear();
    }
    state_.ResultsChangedSinceSave = merging;
    state_.ResultsChangedSinceAutosave = merging;
    return true;
}

void MainFileCommands::OpenRecentFile(int index)
{
    if (!state_.CanLoadNewResults())
        return;
    const QString fileName = state_.program.recentFiles.RecentFile(static_cast<qint16>(index));
    if (fileName.isEmpty()) {
        state_.program.app.prompter().warn(QStringLiteral("Internal Error"),
                                           QStringLiteral("Recent file number %1 not set.").arg(index));
        return;
    }
    OpenResultsFile(fileName);
}

bool MainFileCommands::Merge()
{
    FileBusyFlag::Hold hold(&busy);
    const QString chosen = ChooseResultsFile(QStringLiteral("Select results to merge"));
    if (chosen.isEmpty())
        return false;
    RememberDialogFolder(chosen, DialogFolder::Results);
    state_.program.recentFiles.AddRecentFile(kProgramKey, chosen);
    state_.UpdateRecentFilesMenu();
    if (!ReadInto(chosen, ReadMode::Merge))
        return false;
    state_.SetFileChanged();
    return true;
}

bool MainFileCommands::RecoverLastAutosave()
{
    if (!state_.CanLoadNewResults())
        return false;
    const QStringList unrecovered = UnrecoveredAutosaves();
    if (unrecovered.isEmpty())
        return RecoverAutosaveFile(state_.program.registry.GetRegString(Hive::CurrentUser, kProgramKey,
                                                                        QStringLiteral("Autosave File"), QString()),
                                   false);
    bool recovered = false;
    for (const QString& file : unrecovered) {
        const bool read = OfferUnrecoveredAutosave(file, RecoveryOffer::FromMenu);
        recovered = recovered || read;
        // Cancel stops the offers: the file is still there.
        if (!read && QFileInfo::exists(file))
            break;
    }
    return recovered;
}

bool MainFileCommands::RecoverAutosaveFile(const QString& file, bool kept)
{
    if (!state_.CanLoadNewResults())
        return false;
    if (kept && !SaveBeforeRecovering(file))
        return false;
    // The save just made held every one of its lines, so the store let it go: the event
    // holds them, and there is nothing left to read.
    if (kept && !QFileInfo(file).isFile() && !state_.ResultsChangedSinceSave)
        return false;
    std::optional<FileBusyFlag::Hold> hold(std::in_place, &busy);
    const std::optional<bool> overwriteOrMerge = AskOverwriteOrMerge();
    if (!overwriteOrMerge)
        return false;
    return ReadAutosave(file, kept, !*overwriteOrMerge, hold);
}

bool MainFileCommands::ReadAutosave(const QString& file, bool kept, bool merging,
                                    std::optional<FileBusyFlag::Hold>& hold)
{
    const QString keptName = state_.ResultsFileName;
    const bool keptHasName = state_.HasResultsFileName;
    // Every failure of the recovery is told under one title, with its reason; a read
    // the director cancelled tells nothing.
    std::optional<Error> failure;
    bool read = false;
    if (file.isEmpty())
        failure = Error(err::FileNotFound, QStringLiteral("OpenResultsFile"),
                        QStringLiteral("No auto-save has been written yet."));
    else if (!QFileInfo(file).isFile())
        failure =
            Error(err::FileNotFound, QStringLiteral("OpenResultsFile"), QStringLiteral("File not found: ") + file);
    else
        read = ReadInto(file, merging ? ReadMode::Merge : ReadMode::Open, &failure);
    if (!read) {
        if (failure)
            state_.program.app.prompter().warn(QStringLiteral("Auto recovery failure"), failure->description());
        return false;
    }
    RecoveryStore& store = *state_.program.recovery;
    const QString savedTo = store.SavedTo(file);
    if (merging) {
        state_.ResultsFileName = keptName;
        state_.HasResultsFileName = keptHasName;
        state_.ResetFormCaption();
    } else {
        // The results file the auto-save's event was saved to is proposed for its save,
        // not taken as its own: it may have been written since.
        recoveredResultsFile_ = savedTo;
        store.NoteReplaced(file, EventHoldsOrReplaced());
        savedLines_.reset();
        savedFile_.clear();
    }
    // Results a saved file holds, as read back from the disc, are not unsaved for being
    // read from an auto-save (also merged into the event): its ticks do not keep them as such.
    if (!savedTo.isEmpty() && QFileInfo(savedTo).isFile())
        if (std::optional<ResultLines> lines = LinesOfFile(state_.program, savedTo))
            if (HoldsAll(*lines, LinesOfEvent(state_.program.Event()))) {
                savedLines_ = std::move(lines);
                savedFile_ = savedTo;
            }
    if (!merging) {
        state_.HasResultsFileName = false;
        state_.SetDefaultSaveFileName();
        if (!recoveredResultsFile_.isEmpty()) {
            state_.ResultsFileName = recoveredResultsFile_;
            state_.ResetFormCaption();
        }
        state_.ResultsChangedSinceAutosave = false;
    }
    // Read from an auto-save, they are in no saved file: this run's auto-save keeps
    // them from the next tick.
    if (!kept && !state_.program.Event().result.IsEmpty(true)) {
        state_.ResultsChangedSinceSave = true;
        state_.ResultsChangedSinceAutosave = true;
    }
    if (kept) {
        // Recovered, they are in no results file and in no autosave of this run yet;
        // the kept file stays until they are saved, and is offered while the event
        // lacks any of its lines.
        const ResultLines event = LinesOfEvent(state_.program.Event());
        store.TakenIn(file, [&](const QString& f) {
            const std::optional<ResultLines> lines = LinesOfFile(state_.program, f);
            return lines && HoldsAll(event, *lines);
        });
        state_.ResultsChangedSinceSave = true;
        state_.ResultsChangedSinceAutosave = true;
        hold.reset();
        if (state_.AutosaveEnabled)
            Autosave(false);
    }
    return true;
}

bool MainFileCommands::DoNewCompetition(bool individual, bool forcedMitchell, bool teams)
{
    Prompter& prompter = state_.program.app.prompter();
    EventModel& event = state_.program.Event();
    if (event.result.IsEmpty(true))
        state_.ResultsChangedSinceSave = false;
    bool discardResults = false;
    if (state_.ResultsChangedSinceSave) {
        const MsgAnswer answer =
            prompter.ask(QStringLiteral("Quillmark: New Result"),
                         QStringLiteral("Results have been entered since last save.\nDo you want to save them before "
                                        "clearing them out?"),
                         MsgIcon::None, MsgButtons::YesNoCancel);
        if (answer == MsgAnswer::No) {
            discardResults = true;
        } else if (answer == MsgAnswer::Yes) {
            SaveAs();
            if (state_.ResultsChangedSinceSave) {
                prompter.warn(QStringLiteral("Results not saved"), QStringLiteral("Abandoning File New"));
                return false;
            }
        } else {
            return false;
        }
    }

    // Asked before anything is cleared: Esc on the question leaves the event as it was.
    bool clearNames = true;
    if (event.result.AnyNamedCompetitors()) {
        Message keep{QStringLiteral("Keep competitor names?"),
                     QStringLiteral("Do you want to preserve existing competitor names?"), MsgIcon::Question,
                     MsgButtons::YesNo};
        keep.escapeCancels = true;
        const MsgAnswer answer = prompter.ask(keep);
        if (answer == MsgAnswer::Cancel)
            return false;
        clearNames = answer != MsgAnswer::Yes;
    }
    if (discardResults) {
        state_.ResultsChangedSinceSave = false;
        state_.ResultsChangedSinceAutosave = false;
        state_.program.recovery->NoteDiscarded();
    }

    // The event ends here, though its objects are cleared in place for the next one.
    emit state_.program.notifier.eventEnding();
    report.fields = {};
    report.NewCompetition();
    // The play records belong to the competition they were stored with.
    playRecords.Clear();
    state_.program.lastImportedUsebioFile.clear();
    event.competition.IsRateable = true;

    cCompetition& c = event.competition;
    int totalBoards = 0;
    if (c.MovementType() != MovementKind::kNone)
        if (const auto* first = dynamic_cast<const cMovement*>(c.GetMovement(1, 1).get()))
            totalBoards = first->TotalBoards();

    event.result.Clear(clearNames);
    // The file shown so far holds another event: the caption no longer names it,
    // while the new event's questions are still open.
    state_.HasResultsFileName = false;
    state_.ResultsFileName.clear();
    state_.ResetFormCaption();
    emit state_.program.notifier.scoringWanted();
    const auto removeMovement = [&] { c.SetMovement(1, event.result.CurrentSession(), nullptr); };
    if (!teams) {
        c.SetFormat(individual, forcedMitchell, 0, 0);
        removeMovement();
    } else {
        bool made = false;
        while (!made) {
            const std::optional<NewTeamsSetup::PlayersPerTeam> players = teamsSetup->AskPlayersPerTeam();
            if (!players) {
                event.result.Clear(true);
                GetStartupCompetition(state_.program.app.settings(), individual, forcedMitchell);
                c.SetFormat(individual, forcedMitchell, 0, 0);
                removeMovement();
                break;
            }
            c.SetFormat(false, false, players->pairsPerTeam, players->teams);
            try {
                const std::shared_ptr<cMovement> movement =
                    teamsSetup->RunTeamsWizard(totalBoards == 0 ? 24 : totalBoards);
                if (!movement)
                    continue;
                state_.program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Match Length"),
                                                   movement->TotalBoards());
                c.SetMovement(1, event.result.CurrentSession(), movement);
                // The kind of teams event is known once its movement is: its level is
                // the one last chosen for that kind.
                event.result.SetMasterPointType();
                SaveTeamsMovementFile(*movement);
            } catch (const Error& e) {
                prompter.warn(QStringLiteral("Teams Wizard Error"), e.description());
                removeMovement();
            }
            made = true;
        }
    }

    state_.HasResultsFileName = false;
    state_.CompetitionFormatChange();
    state_.SetMovementDependentMenus();
    emit state_.program.notifier.resultsChanged();
    emit state_.program.notifier.scoringWanted();
    c.SetDefaultBoardsPerSet(0);
    state_.ShowBoardsPerSet();
    state_.SetCompetitionDate(state_.program.app.clock().now().date());
    state_.SetDefaultSaveFileName();
    return true;
}

// ---- The poll timer and autosave ----

void MainFileCommands::TraceLine(const QString& text) const
{
    state_.program.trace.TraceLine(text);
}

QString MainFileCommands::AutosaveFilePath() const
{
    // Another home's run going now on the same folder keeps the name: this run writes its own beside it.
    return state_.program.recovery->OwnAutosave(AutosaveFileIn(state_.AutosavePath));
}

QString MainFileCommands::AutosaveFileIn(const QString& folder) const
{
    const int session = state_.program.Event().result.CurrentSession();
    const QString name =
        session == 1 ? QStringLiteral("Autosave.pairs") : QStringLiteral("Autosave session %1.pairs").arg(session);
    return JoinPath(folder, name);
}

void MainFileCommands::TimerTick()
{
    if (!state_.program.HasEvent())
        return;
    const bool first = state_.FirstTimerTick;
    if (first)
        TraceLine(QStringLiteral("First timer tick"));
    bool autosave = true;
    try {
        state_.program.wireless->ProcessResults();
        if (state_.program.Event().result.IsEmpty(true))
            state_.ResultsChangedSinceAutosave = false;
    } catch (const Error& e) {
        // The session ends; this tick saves nothing.
        TraceLine(QStringLiteral("Error: ") + e.description() + QStringLiteral(" in: ProcessBridgemateResults"));
        state_.program.wireless->Disconnect();
        state_.program.app.prompter().warn(
            QStringLiteral("Wireless Scoring Error"),
            e.description() + kFileCommandsBlankLine + QStringLiteral("Session has been disconnected"));
        autosave = false;
    }
    // A file's club check that waited on the busy club database runs once it is free.
    if (!busy.Busy() && state_.program.Event().clubCheck) {
        FileBusyFlag::Hold hold(&busy);
        RunWaitingClubCheck(Services());
    }
    if (autosave && state_.ResultsChangedSinceAutosave && state_.AutosaveEnabled && !busy.Busy())
        Autosave(first);
    else if (autosave && state_.ResultsChangedSinceAutosave && !state_.AutosaveEnabled && !busy.Busy())
        KeepCopyAfterFailure();
    if (first) {
        TraceLine(QStringLiteral("Exit timer code"));
        state_.FirstTimerTick = false;
    }
}

void MainFileCommands::Autosave(bool traced)
{
    // Held over the question and the folder choice too: no other file work starts.
    FileBusyFlag::Hold hold(&busy);
    for (;;) {
        const QString path = AutosaveFilePath();
        try {
            // Never over the competition's own file; a tick that cannot write says so.
            if (state_.HasResultsFileName && SamePath(path, state_.ResultsFileName))
                throw Error(err::PermissionDenied, QStringLiteral("Autosave"), OwnFileIsAutosave(path));
            if (traced)
                TraceLine(QStringLiteral("Doing auto save"));
            DoSave(path, false, SaveKind::Automatic);
            failedAutosave_.clear();
            SayCopyFailure(path);
            if (traced)
                TraceLine(QStringLiteral("Autosave OK"));
            return;
        } catch (const Error& e) {
            if (!ReviewAutosaveFolder(path, e)) {
                failedAutosave_ = path;
                return;
            }
        }
    }
}

bool MainFileCommands::ReviewAutosaveFolder(const QString& path, const Error& failure)
{
    // Off until a folder is chosen: later ticks neither write nor ask again.
    state_.AutosaveEnabled = false;
    const MsgAnswer answer = state_.program.app.prompter().ask(
        QStringLiteral("Autosave Error"),
        QStringLiteral("Autosave file name: ") + path + kFileCommandsBlankLine + failure.description()
            + kFileCommandsBlankLine
            + (state_.program.recovery->KeepsCopyOf(path)
                   ? QStringLiteral("Quillmark goes on keeping its own copy of the results not saved on this "
                                    "computer until they are saved.")
                         + kFileCommandsBlankLine
                   : QString())
            + QStringLiteral("Would you like to review the Autosave folder setting (otherwise Autosave will be "
                             "disabled)?"),
        MsgIcon::Question, MsgButtons::YesNo);
    if (answer != MsgAnswer::Yes)
        return false;
    SetAutosavePath();
    return state_.AutosaveEnabled;
}

void MainFileCommands::SayCopyFailure(const QString& autosave)
{
    QString reason = state_.program.recovery->CopyFailureToSay();
    if (reason.isEmpty())
        return;
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    state_.program.app.prompter().warn(
        QStringLiteral("Autosave Error"),
        QStringLiteral("Quillmark could not keep its own copy of the results in %1: %2. They are still auto-saved "
                       "in %3.")
            .arg(state_.program.recovery->CopiesFolder(), reason, autosave));
}

void MainFileCommands::KeepCopyAfterFailure()
{
    if (failedAutosave_.isEmpty())
        return;
    try {
        const QByteArray bytes = WriteResultsFile(state_.program.Event(), kResultsFileVersion, Services());
        state_.program.recovery->KeepCopy(failedAutosave_, bytes, AutosaveContents(), state_.program.app.clock().now());
    } catch (const Error& e) {
        TraceLine(QStringLiteral("Copy of the results not kept: ") + e.description());
    }
}

QString MainFileCommands::OwnFileIsAutosave(const QString& path)
{
    return QStringLiteral(
               "The results are saved in %1, the auto-save's own name in this folder; an auto-save "
               "does not write over the results file")
        .arg(path);
}

void MainFileCommands::SetAutosavePath()
{
    const QString folder = state_.program.app.services().folderChooser->chooseFolder(
        QStringLiteral("Select Auto-save Folder"), state_.AutosavePath);
    if (folder.isEmpty())
        return;
    // The event's own results file would be written over at every tick: the folder is
    // not taken, as a cancelled choice.
    const QString autosave = AutosaveFileIn(folder);
    if (state_.HasResultsFileName && SamePath(autosave, state_.ResultsFileName)) {
        state_.program.app.prompter().warn(
            QStringLiteral("Auto-save Path"),
            OwnFileIsAutosave(autosave) + QStringLiteral(".\n\nChoose another folder for the auto-save."));
        return;
    }
    if (state_.program.recovery->Vanished(folder)) {
        if (!state_.MayMakeAutosaveFolder(folder))
            return;
        try {
            CreateHierarchy(folder);
        } catch (const Error& e) {
            state_.program.app.prompter().warn(QStringLiteral("Unable to create auto-save folder"), e.description());
            return;
        }
    }
    state_.AutosavePath = folder;
    state_.program.registry.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Autosave Folder"), folder);
    state_.program.recovery->UseFolder(folder);
    state_.AutosaveEnabled = true;
}

}  // namespace qm

/*
 * Takes a bridge event from a set-up check to a connected wireless scoring session: it picks a new
 * database name, has the database and related files written, launches the scoring server and then
 * connects. StartNewSession drives these steps in order, and each can end the start early. The
 * file writing goes out through the host and a StartInProgress record, which tells failures before
 * the database was primed from later ones. Connection state lives in connected_ and resultLink_,
 * which Connect and DropConnection change together. The Tabulink library object is made on first
 * use, and reading the folder, writing rows and connecting share that one object.
 */
#include "program/wireless/WirelessSession.h"

#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/entry/AwardText.h"
#include "program/files/EventModel.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/foundation/Trace.h"
#include "program/foundation/TypeOptions.h"
#include "program/hands/DealFiles.h"
#include "program/movements/Movement.h"
#include "program/scoring/Board.h"
#include "program/names/Membership.h"
#include "program/wireless/SessionTrickpostHost.h"
#include "program/foundation/SharedFolder.h"
#include "program/wireless/SharedFolderFile.h"
#include "program/wireless/TabulinkHandRecords.h"
#include "program/wireless/TrickpostEvent.h"
#include "program/wireless/TrickpostFolder.h"
#include "program/wireless/TrickpostInterface.h"
#include "wirelessdb/Tabulink.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace qm {

namespace {

// Two CRLF pairs: the first ends the current line and the second leaves an empty one, so message
// parts on either side read as separate paragraphs.
const QString kSessionBlankLine = QStringLiteral("\r\n\r\n");

// The string is built on the first call and lives until the program ends, so returning a reference
// to it is sound.
const QString& SessionSupportAddress()
{
    static const QString address = QStringLiteral("support@quillmark.example");
    return address;
}

// Starts with its own blank line, so a caller appends it straight to a finished sentence.
QString MissingComponentTail()
{
    return kSessionBlankLine + QStringLiteral("If you still get this message even with the latest ")
           + QStringLiteral("version, please email ") + SessionSupportAddress() + QStringLiteral(".");
}

}  // namespace

// Only the server host is made here. The Tabulink object waits for Link(), so a library that
// cannot be made does not stop the session object from being constructed.
WirelessSession::WirelessSession(WirelessHost& host, const WirelessServices& services)
    : host_(host), services_(services), servers_(std::make_unique<RuntimeServerHost>(services.launcher))
{}

// Defaulted here rather than in the class body because destroying an object held by unique_ptr
// needs its complete type, which this file's includes supply.
WirelessSession::~WirelessSession() = default;

// ---- Names and codes

QString WirelessSession::FormattedDate(const QDate& date)
{
    // Fixed English month names, so database file names come out the same whatever the computer's
    // language settings: 5 March 2024 gives "Mar 5, 2024", with no zero before the day.
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An invalid QDate reports month 0, which would index the table at -1, so it gets an empty
    // string instead.
    if (!date.isValid())
        return QString();
    return QString::fromLatin1(kMonths[date.month() - 1]) + QLatin1Char(' ') + QString::number(date.day())
           + QStringLiteral(", ") + QString::number(date.year());
}

// Tries the bare date first, then the date with a suffix, and returns the first name the folder
// does not hold. For 5 March 2024 the order is "Mar 5, 2024.bws", "Mar 5, 2024 A.bws" and so on.
// No value means every candidate was taken, which StartNewSession reports to the director.
std::optional<QString> WirelessSession::NewDatabasePath(const QString& folder, const QDate& date)
{
    // Looked at through the folder's gateway: a link to nothing takes its name as much as
    // a file does.
    const SharedFolder shared(folder);
    const QString dated = FormattedDate(date);
    const QString plain = dated + QStringLiteral(".bws");
    if (shared.kindOf(plain) == SharedFolder::Kind::kMissing)
        return shared.filePath(plain);
    for (int n = 0; n < 10000; ++n) {
        // n from 0 to 25 gives A to Z. After that come A and a number: n = 26 gives A1, n = 27
        // gives A2, and the last, n = 9999, gives A9974. The plain letter A and A1 are different
        // names, so no candidate repeats.
        const QString suffix =
            n < 26 ? QString(QLatin1Char(char('A' + n))) : QStringLiteral("A") + QString::number(n - 25);
        const QString candidate = dated + QLatin1Char(' ') + suffix + QStringLiteral(".bws");
        if (shared.kindOf(candidate) == SharedFolder::Kind::kMissing)
            return shared.filePath(candidate);
    }
    return std::nullopt;
}

// An empty path is refused as well as one holding "]" or a control character. It shows nothing
// itself; StartNewSession words its own warning, while CheckServerDatabasePath adds one for its
// callers.
bool WirelessSession::PassableDatabasePath(const QString& path)
{
    for (const QChar ch : path)
        if (ch == QLatin1Char(']') || ch.category() == QChar::Other_Control)
            return false;
    return !path.isEmpty();
}

bool WirelessSession::CheckServerDatabasePath(const QString& path)
{
    if (PassableDatabasePath(path))
        return true;
    // The start-up log is taken down before the warning goes up, the order the other failure paths
    // of a start keep too.
    host_.Windows().HideStartupLog();
    services_.prompter.warn(
        QStringLiteral("Cannot connect to wireless system"),
        QStringLiteral("The wireless database path must not hold \"]\" or control characters: ") + path);
    return false;
}

// Turns award text into four codes, filling those left at zero. A refusal carries the problem text
// for the caller to show, and no codes are read from text that AwardTextProblem objects to.
Figure<std::array<qint16, 4>> WirelessSession::ReceivedAward(const QString& awardString, bool individual)
{
    QString text = awardString.trimmed();
    // The leading A may be left off by the sender: "60" is checked and read as "A60", while text
    // already starting with "a" or "A" is left alone.
    if (!text.startsWith(QLatin1Char('A'), Qt::CaseInsensitive))
        text.prepend(QLatin1Char('A'));
    const QString problem = AwardTextProblem(text, individual);
    if (!problem.isEmpty())
        return Figure<std::array<qint16, 4>>::Refused(problem);
    std::array<qint16, 4> codes = ReadAwardText(text, individual);
    // This default must be settled before the two below, because the fourth code may be copied
    // from the second. Codes read as {x, 0, 0, 0} become {x, kAverage, x, kAverage}.
    if (codes[1] == 0)
        codes[1] = award::kAverage;
    // Outside individual events the last two codes are overwritten whatever was read, since
    // partners share an award. In an individual event a code that was given is kept, and only a
    // zero takes the value of the first or second.
    if (!individual || codes[2] == 0)
        codes[2] = codes[0];
    if (!individual || codes[3] == 0)
        codes[3] = codes[1];
    return Figure<std::array<qint16, 4>>::Read(codes);
}

// ---- The library object and its folder

Tabulink& WirelessSession::Link()
{
    // If the constructor throws, link_ stays empty and the next call tries again. Callers that
    // must not fail catch Error, as DatabaseFolder and WirelessInterfaceConfigured do.
    if (!link_)
        link_ = std::make_unique<Tabulink>(TabulinkEnvironment{services_.settings, services_.clock, &services_.trace});
    return *link_;
}

QString WirelessSession::DatabaseFolder() const
{
    // Start-up asks before any session: a library that cannot be made has no folder.
    try {
        // The cast lets a const query make the library object on first use; link_ is the member
        // that may change.
        return const_cast<WirelessSession*>(this)->Link().DatabaseFolder();
    } catch (const Error&) {
        return QString();
    }
}

void WirelessSession::SetDatabaseFolder(const QString& folder)
{
    Link().SetDatabaseFolder(folder);
}

QString WirelessSession::ConnectedDatabase() const
{
    // CurrentWirelessDatabase keeps its name after a disconnect and is set before a start has
    // connected, so the flag decides whether there is a connected database to name.
    return connected_ ? CurrentWirelessDatabase : QString();
}

WirelessResultLink* WirelessSession::WirelessResults()
{
    // The session owns the link. A caller should ask again rather than keep the pointer, as
    // DropConnection destroys the object and Connect replaces it.
    return connected_ ? resultLink_.get() : nullptr;
}

QDate WirelessSession::CompetitionDate()
{
    return host_.Event().competition.compDate();
}

void WirelessSession::ResultsArrived()
{
    emit services_.notifier.resultsChanged();
    emit services_.notifier.scoringWanted();
}

bool WirelessSession::ExtendedOption(const QString& code) const
{
    // The settings are built and refreshed for each question instead of being kept, so an option
    // changed during a start, as LeadValidationOff does, is looked up afresh by the next caller.
    // Codes are passed with their trailing blank, as in "BV ".
    cCompTypeRegSettings type(services_.registry, host_.Event().result.CurrentCompType());
    type.RefreshExtendedOptions();
    return type.ExtendedOption(code);
}

void WirelessSession::TraceLine(const QString& text) const
{
    services_.trace.TraceLine(text);
}

// The window is given the whole text so far each time, not just the new line. The line break goes
// in front of each line but the first, so the text never ends in an empty line.
void WirelessSession::Log(const QString& line)
{
    if (!log_.isEmpty())
        log_ += QStringLiteral("\r\n");
    log_ += line;
    host_.Windows().ShowStartupLog(log_);
}

void WirelessSession::ClearLog()
{
    // Empties the collected text only. A window already showing keeps its contents until the next
    // Log call.
    log_.clear();
}

// ---- Configuration

bool WirelessSession::WirelessInterfaceConfigured()
{
    // Working copies: LocateServerProgram may replace them with the default location, and it
    // passes that change on to the registry and the host itself.
    QString bmPro = host_.BridgemateProPath();
    QString pad = host_.BridgepadPath();
    bool found = true;
    try {
        // Called just to learn whether the library can be made. Once this has succeeded, the later
        // Link() calls return the same object and cannot fail for that reason.
        Link();
    } catch (const Error&) {
        found = false;
    }
    // An empty path skips the check for that server program, so a computer with just one of the
    // two systems set up still passes. Once a check has failed, the following one is not run.
    if (found && !bmPro.isEmpty())
        found =
            LocateServerProgram(bmPro, QStringLiteral("Bridgemate Pro"), BridgemateProServerPath(services_.folders));
    if (found && !pad.isEmpty())
        found = LocateServerProgram(pad, QStringLiteral("Bridgepad"), BridgepadServerPath(services_.folders));
    if (!found) {
        services_.prompter.warn(
            QStringLiteral("Missing component"),
            QStringLiteral("The wireless scoring interface component is not installed, or is incorrectly set up, on "
                           "this computer.  Please ensure you have installed the latest version of Quillmark package.")
                + kSessionBlankLine + QStringLiteral("If you still get this message even with the latest  version, ")
                + QStringLiteral("please email ") + SessionSupportAddress() + QStringLiteral("."));
        return false;
    }
    Tabulink& bm = Link();
    QString folder = bm.DatabaseFolder();
    if (folder.isEmpty()) {
        // No folder recorded yet: the suggested one is created and recorded without asking. If it
        // cannot be made, the folder test below fails and the configuration window opens.
        folder = FolderText();
        if (!folder.isEmpty() && SharedFolder::MakeFolder(folder))
            bm.SetDatabaseFolder(folder);
    }
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return true;
    // A folder recorded and since removed (tidied away, a drive unmounted): Set Up opens
    // on it, saying why; OK there makes the folder.
    const QString reason = folder.isEmpty()
                               ? QStringLiteral("No folder is set for the wireless files.")
                               : QStringLiteral("The wireless folder ") + folder + QStringLiteral(" does not exist.");
    TraceLine(reason);
    // The window's answer becomes the result, so a director who puts the folder right there goes
    // on with the start without asking for it again.
    return host_.Windows().ShowConfiguration(host_, FolderText(), reason);
}

// Makes sure path names an existing file, falling back on the default location. When neither
// exists it returns false and leaves path and the registry untouched. When the default is used,
// path, the machine-wide setting and the host are all updated so that they agree.
bool WirelessSession::LocateServerProgram(QString& path, const QString& settingName, const QString& defaultPath)
{
    if (QFileInfo(path).isFile())
        return true;
    if (!QFileInfo(defaultPath).isFile())
        return false;
    path = defaultPath;
    services_.registry.SetRegString(Hive::LocalMachine, kProgramKey, settingName, path);
    host_.ServerProgramLocated(settingName, path);
    return true;
}

// ---- Starting a session

namespace {

// The busy pointer of a start, put back on every way out.
class StartBusyPointer {
public:
    explicit StartBusyPointer(WirelessWindows& windows) : windows_(windows) { windows_.ShowBusyPointer(true); }
    ~StartBusyPointer() { Release(); }
    StartBusyPointer(const StartBusyPointer&) = delete;
    StartBusyPointer& operator=(const StartBusyPointer&) = delete;
    // May be called early and is called again by the destructor. The flag makes the second call do
    // nothing, so the pointer is put back once for the one time it was shown.
    void Release()
    {
        if (shown_)
            windows_.ShowBusyPointer(false);
        shown_ = false;
    }

private:
    WirelessWindows& windows_;
    bool shown_ = true;
};

}  // namespace

// Two questions must both be answered OK. Cancel on the first hands over to the reconnect, while
// Cancel on the second just ends the start.
bool WirelessSession::ConfirmSwissStart()
{
    const MsgAnswer first = services_.prompter.ask(
        QStringLiteral("IMPORTANT: Please read"),
        QStringLiteral("You should not start a new wireless session for subsequent rounds in Swiss.")
            + kSessionBlankLine
            + QStringLiteral("Please connect to your existing wireless session then add the new round to Bridgemate.")
            + QStringLiteral("To connect to an existing session, click Cancel. Only click OK if you know you want ")
            + QStringLiteral("to proceed (for example, previous wireless database lost)"),
        MsgIcon::Exclamation, MsgButtons::OKCancel, 2);
    if (first != MsgAnswer::OK) {
        // As the box says: Cancel connects to the existing session.
        host_.ReconnectWireless();
        return false;
    }
    return services_.prompter.ask(QStringLiteral("Last Chance"),
                                  QStringLiteral("Starting a new wireless session for Swiss is ill advised. Are you "
                                                 "absolutely sure ")
                                      + QStringLiteral("you want to continue?"),
                                  MsgIcon::Question, MsgButtons::OKCancel, 2)
           == MsgAnswer::OK;
}

// Returns the session to start from, or 0 when the director backs out, which StartNewSession
// treats as the end of the start. Swiss events begin at 1 after the confirmation.
int WirelessSession::ChooseFirstSession()
{
    const cCompetition& c = host_.Event().competition;
    if (c.NumberOfSessions() <= 1)
        return 1;
    if (c.IsSwiss())
        return ConfirmSwissStart() ? 1 : 0;
    return FirstSessionToPlay();
}

// Works out the earliest session still unfinished in any section, without asking anything. With
// three sessions, one section incomplete from session 2 and another from session 3, the answer is
// 2.
int WirelessSession::FirstSessionToPlay() const
{
    const cCompetition& c = host_.Event().competition;
    if (c.NumberOfSessions() <= 1 || c.IsSwiss())
        return 1;
    // Starting from the last session caps the answer there, and the max at the end keeps it at 1
    // or more, so the result is a usable session number for an event that has sessions.
    int first = c.NumberOfSessions();
    for (int section = 1; section <= c.MaxSectionNo(); ++section) {
        bool threesomes = false;
        first = std::min(first, c.FirstIncompleteSessionInSection(section, threesomes));
    }
    return std::max(first, 1);
}

// Questions come first and writing later: until the options are accepted, a Cancel leaves no
// database name chosen and no files written. Later failures each take down the start-up log before
// returning, and connected_ is set only by Connect near the end.
void WirelessSession::StartNewSession()
{
    if (connected_)
        return;
    TraceLine(QStringLiteral("Starting wireless scoring"));
    TraceLine(QStringLiteral("Checking configuration"));
    if (!WirelessInterfaceConfigured()) {
        TraceLine(QStringLiteral("Not configured"));
        services_.prompter.warn(QStringLiteral("Cannot Start Wireless Scoring"),
                                QStringLiteral("Wireless scoring interface not configured."));
        return;
    }
    EventModel& event = host_.Event();
    // The host is asked for a full movement only when the event does not already have one, and a
    // refusal ends the start without a further message here.
    if (event.competition.MovementType() != MovementKind::kFullCards && !host_.EnsureFullMovement())
        return;
    TraceLine(QStringLiteral("Building list of expected results"));
    RebuildExpectedResults();
    TraceLine(QStringLiteral("Instantiating Tabulink"));
    // Made by the configuration check, which reports a library that cannot be made.
    Tabulink& bm = Link();
    TraceLine(QStringLiteral("Instantiated OK"));
    const int firstSession = ChooseFirstSession();
    if (firstSession < 1)
        return;
    const WirelessStartOptions options = host_.Windows().AskStartOptions();
    TraceLine(QStringLiteral("Options all set"));
    if (options.cancelled)
        return;
    // Lead validation needs both options on. The value is read before the files are written and
    // travels to them in the StartInProgress record.
    const bool leadValidation = ExtendedOption(QStringLiteral("BL ")) && ExtendedOption(QStringLiteral("BV "));
    // The busy pointer from here until the session is connected, or the start ends.
    StartBusyPointer busy(host_.Windows());
    bm.SetBridgemateVersion(options.SelectedBridgemateVersion);
    const QString date = FormattedDate(CompetitionDate());
    TraceLine(QStringLiteral("Bridgemate version ") + QString::number(options.SelectedBridgemateVersion));
    TraceLine(QStringLiteral("Bridgemate folder: ") + bm.DatabaseFolder());
    TraceLine(QStringLiteral("Date formatted: ") + date);
    ClearLog();
    Log(QStringLiteral("Selecting Wireless Database"));
    // Two different failures share the branch below: no value means every name for the date is
    // taken, while a value that is not passable means the folder's path holds a character that is
    // refused. The warning picks its words accordingly.
    const std::optional<QString> path = NewDatabasePath(bm.DatabaseFolder(), CompetitionDate());
    if (!path || !PassableDatabasePath(*path)) {
        host_.Windows().HideStartupLog();
        services_.prompter.warn(
            QStringLiteral("Failed to create database"),
            path ? QStringLiteral("The wireless database path must not hold \"]\" or control characters: ") + *path
                 : QStringLiteral("Every wireless database name for this date is taken in ") + bm.DatabaseFolder()
                       + QStringLiteral(".  Please tidy up the wireless database folder."));
        return;
    }
    CurrentWirelessDatabase = *path;
    TraceLine(QStringLiteral("Looking for db ") + CurrentWirelessDatabase);
    TraceLine(QStringLiteral("Creating ") + CurrentWirelessDatabase);
    // The reconnect item names the new database now: should the start stop later, the
    // director can reconnect to it.
    emit services_.notifier.wirelessChanged();
    // Set before anything is written or connected, since SetBridgematePlayerName later seats
    // players by this session when Connect writes the names.
    FirstWirelessSession = static_cast<qint16>(firstSession);
    playedSession_ = event.competition.NumberOfSessions();
    if (!WriteStartOfSession(options, leadValidation))
        return;
    bool launched = false;
    try {
        // Failure arrives in two ways: an Error is reported as a database problem, while false
        // means the server did not start or the director declined it, which launchDeclined_ tells
        // apart.
        launched = LaunchWirelessServer(CurrentWirelessDatabase, options.UseBridgemate, false, false);
    } catch (const Error& e) {
        ReportDatabaseError(e);
        return;
    }
    if (!launched) {
        StopTrickpostExchange();
        host_.Windows().HideStartupLog();
        // The director's own Cancel or Abort ends the start as answered.
        if (launchDeclined_)
            return;
        services_.prompter.warn(
            QStringLiteral("Missing component"),
            QStringLiteral("Either the wireless scoring interface component is not installed on this computer or there "
                           "was a problem launching the Bridgemate or Bridgepad server application.  Please check your "
                           "wireless scoring set-up and ensure you have installed the latest version of Quillmark "
                           "package.")
                + MissingComponentTail());
        return;
    }
    // Holds the start for launchWaitMs before connecting, for a Bridgemate start only.
    if (options.UseBridgemate)
        host_.Windows().Wait(launchWaitMs);
    TraceLine(QStringLiteral("Bridgemate Pro launched successfully"));
    Log(QStringLiteral("Connecting to wireless system"));
    Connect();
    // The list again for the sessions just written, the tables' session now known.
    RebuildExpectedResults();
    // Released by hand so that the normal pointer is back before the progress window can open; the
    // destructor's own call then does nothing.
    busy.Release();
    Log(QStringLiteral("Wireless scoring started"));
    host_.Windows().HideStartupLog();
    if (ExtendedOption(QStringLiteral("BP ")))
        host_.ShowProgressWindow();
}

// Returns true only when every start file was written. On failure or a stop it has already ended
// the Trickpost exchange, hidden the log and shown any error message, so the caller simply
// returns.
bool WirelessSession::WriteStartOfSession(const WirelessStartOptions& options, bool leadValidation)
{
    if (options.UseAndroidTrickpost) {
        TraceLine(QStringLiteral("Starting Trickpost system"));
        // Made before the host is asked to write the files, so that the exchange exists by the
        // time the app's part of them is due.
        MakeTrickpostExchange();
    }
    const QFileInfo database(CurrentWirelessDatabase);
    // Shared with WriteStartFiles while the host's call is running: that method marks priming as
    // done here. Each way out resets it, so outside a start the record is empty.
    start_ = StartInProgress{options, leadValidation};
    try {
        // The folder is shared with the terminals' server and the app's devices, never
        // with the machine's other users: the database holds the director's PIN.
        SharedFolderFile::NarrowFolder(database.absolutePath());
        host_.WriteStartFiles(*this, database.absolutePath(), {0, database.fileName(), &options});
    } catch (const Error& e) {
        // Read before the reset, which destroys the record. An error before priming finished means
        // there is no usable database, so it is reported as a failed creation; after that it is an
        // error in accessing the database.
        const bool primed = start_->primed;
        start_.reset();
        StopTrickpostExchange();
        if (primed) {
            ReportDatabaseError(e);
        } else {
            host_.Windows().HideStartupLog();
            services_.prompter.warn(QStringLiteral("Failed to create database"), e.description());
        }
        return false;
    }
    const bool stopped = start_->stopped;
    start_.reset();
    if (stopped) {
        StopTrickpostExchange();
        host_.Windows().HideStartupLog();
        return false;
    }
    if (options.UseAndroidTrickpost)
        TraceLine(QStringLiteral("Trickpost system started"));
    return true;
}

// Fills one database in a fixed order: priming, event rows, seatmock, hand records, terminal
// options, names and last the app's files. It writes to the bm it is given rather than to Link(),
// and reports progress through the log callback. False means the hand records step ended the
// start, leaving the later parts unwritten.
bool WirelessSession::WriteStartFiles(Tabulink& bm, int firstSession, TrickpostInterface* app,
                                      const std::function<void(const QString&)>& log,
                                      const std::function<bool()>& handRecords)
{
    const QFileInfo database(bm.DatabaseFullPath());
    TraceLine(QStringLiteral("Priming database"));
    log(QStringLiteral("Priming database: ") + database.fileName());
    bm.PrimeDatabase();
    // Reached only if PrimeDatabase did not throw. Without a start in progress there is no record
    // to mark.
    if (start_)
        start_->primed = true;
    WriteEventRows(bm, firstSession, log);
    TraceLine(QStringLiteral("Writing seatmock file"));
    log(QStringLiteral("Creating Seatmock file"));
    if (seatmock_)
        seatmock_->WriteSeatmockInfo(bm, database.absolutePath(), FormattedDate(CompetitionDate()));
    // Must come before the terminal options, because this step can turn lead validation off and
    // those options are written from the setting.
    if (!handRecords())
        return false;
    WriteTerminalOptions(bm, firstSession == 1);
    for (const CompetitorPtr& competitor : host_.Event().result.GetCompetitorSet(0, 0, 0, -1, false))
        WritePlayerName(bm, firstSession, *competitor);
    if (app) {
        log(QStringLiteral("Creating Trickpost interface files"));
        StartExchangeOn(*app, database.filePath(), database.absolutePath());
        app->WriteSessionStartFiles(ExtendedOption(QStringLiteral("AE ")));
    }
    return true;
}

void WirelessSession::WriteEventRows(Tabulink& bm, int firstSession, const std::function<void(const QString&)>& log)
{
    EventModel& event = host_.Event();
    const cCompetition& c = event.competition;
    TraceLine(QStringLiteral("Setting up player names table"));
    Membership& members = host_.Members();
    if (members.DatabaseMode()) {
        log(QStringLiteral("Setting up club membership list"));
        // Cleared first so that the list holds just the current members, without entries left from
        // before. Outside database mode the table is not touched.
        bm.ClearMembershipList();
        TraceLine(QStringLiteral("Cleared List"));
        bool first = true;
        for (const MemberListing& member : members.AllMembers(c.NameFormat)) {
            bm.AddPlayerToMembershipList(member.id, member.name);
            if (first)
                TraceLine(QStringLiteral("First member added OK"));
            first = false;
        }
    }
    TraceLine(QStringLiteral("Finished priming database"));
    log(QStringLiteral("Adding session movement information"));
    TraceLine(QStringLiteral("Adding sessions from session: ") + QString::number(firstSession));
    // Each section number up to the event's highest gets a section row, even when the first
    // session does not use it. Such a section is created with 2 tables, the same minimum that
    // WriteSessionRows applies.
    for (int section = 1; section <= c.MaxSectionNo(); ++section) {
        // A section the first session lacks has no movement there to ask.
        const auto* m = section > c.NumberOfSections(static_cast<qint16>(firstSession))
                            ? nullptr
                            : dynamic_cast<const cMovement*>(c.GetMovement(section, firstSession).get());
        if (!m) {
            TraceLine(QStringLiteral("Section > nSections in first active session"));
            bm.CreateSection(static_cast<qint16>(section), 2);
        } else {
            TraceLine(QStringLiteral("Creating section ") + QString::number(section)
                      + QStringLiteral(" and priming movement"));
            bm.CreateSection(static_cast<qint16>(section), static_cast<qint16>(m->MaxTableNo()));
        }
    }
    TraceLine(QStringLiteral("Clearing the session table"));
    // The old session rows must go before WriteSessionRows adds the new ones, and the sections
    // must already exist, since that method starts from the number of sections in the database.
    bm.ClearSessionTable();
    TraceLine(QStringLiteral("Adding sessions to Bridgemate"));
    WriteSessionRows(bm, firstSession, c.NumberOfSessions());
    if (c.IsSwiss())
        bm.UpdateSwissMovementFromRound(0, 1, 1, 0);
}

void WirelessSession::ReportDatabaseError(const Error& e)
{
    host_.Windows().HideStartupLog();
    services_.prompter.warn(QStringLiteral("Wireless Scoring Error"),
                            QStringLiteral("Error accessing wireless scoring database ") + CurrentWirelessDatabase
                                + QStringLiteral(":") + kSessionBlankLine + e.description());
}

// Returns false only when the director answers No after an error. A found file, a cancelled
// chooser and a Yes after an error all let the start go on, the last two with lead validation off.
bool WirelessSession::WriteHandRecords(Tabulink& bm)
{
    Log(QStringLiteral("Copying hand records for lead validation"));
    try {
        const QString duplimate =
            services_.registry
                .GetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Duplimate Folder"), QString())
                .trimmed();
        // A blank or missing folder setting skips the search, and a search that finds no file for
        // the competition date ends the same way: the director is asked for the file.
        QString path = duplimate.isEmpty() ? QString() : FindDuplimateHandsFile(duplimate, CompetitionDate());
        if (path.isEmpty()) {
            path = host_.Windows().AskHandsFile();
            // As the chooser says, its Cancel only turns lead validation off: the start
            // goes on without hand records, and is not asked about it again.
            if (path.isEmpty()) {
                LeadValidationOff();
                return true;
            }
        }
        Log(QStringLiteral("Loading hands from:") + QStringLiteral("  ") + path);
        bmHandRecords records;
        ReadHandRecords(path, records, nullptr, &services_.prompter, &services_.trace);
        TraceLine(QStringLiteral("Writing hands to database"));
        records.WriteToDatabase(bm);
        TraceLine(QStringLiteral("Hands written OK"));
    } catch (const Error& e) {
        const MsgAnswer answer =
            services_.prompter.ask(QStringLiteral("Unable to locate hand records"),
                                   e.description() + kSessionBlankLine + QStringLiteral("Do you want to continue ")
                                       + QStringLiteral("without lead validation?"),
                                   MsgIcon::Question, MsgButtons::YesNo);
        // No ends the start there: the box said all there is to say.
        if (answer != MsgAnswer::Yes)
            return false;
        LeadValidationOff();
    }
    return true;
}

void WirelessSession::LeadValidationOff()
{
    // Off in the competition type's options, which the terminals' settings and the app's
    // files are written from once the database is filled: no terminal asks for a lead
    // it has no deal to check against.
    cCompTypeRegSettings type(services_.registry, host_.Event().result.CurrentCompType());
    type.ExtendedOption(QStringLiteral("BV "), false);
    TraceLine(QStringLiteral("Lead validation turned off"));
}

// Records the last session written as well as writing the rows. WriteSessionRows is const and
// leaves playedSession_ alone; StartNewSession sets it separately.
void WirelessSession::WriteSessionToWireless(Tabulink& bm, int FirstSession, int LastSession)
{
    WriteSessionRows(bm, FirstSession, LastSession);
    playedSession_ = LastSession;
}

void WirelessSession::WriteSessionRows(Tabulink& bm, int FirstSession, int LastSession) const
{
    const cCompetition& c = host_.Event().competition;
    // Covers the largest section count among the database and the sessions being written. With 2
    // sections in the database and sessions of 3 and 4, it works on 4, so a section missing from
    // one session is still dealt with there.
    int sections = bm.NumberOfSections();
    for (int s = FirstSession; s <= LastSession; ++s)
        sections = std::max<int>(sections, c.NumberOfSections(static_cast<qint16>(s)));
    for (int section = 1; section <= sections; ++section)
        bm.SetMinimumTableCount(
            static_cast<qint16>(section),
            static_cast<qint16>(std::max(c.MaxTablesInSection(section, FirstSession, LastSession), 2)));
    // FirstSession and LastSession are both included. The table minimum above is taken over the
    // whole range, at least 2 per section, while rounds and movements are set session by session.
    for (int s = FirstSession; s <= LastSession; ++s) {
        for (int section = 1; section <= sections; ++section) {
            // A section the session lacks plays no rounds in it and has no movement there.
            const bool inSession = section <= c.NumberOfSections(static_cast<qint16>(s));
            const auto* m = inSession ? dynamic_cast<const cMovement*>(c.GetMovement(section, s).get()) : nullptr;
            const std::optional<bmSectionInfo> info =
                m ? std::optional<bmSectionInfo>(m->BridgemateFormat()) : std::nullopt;
            // A Swiss triple table plays three rounds in a one-round match: the session
            // holds as many rounds as any table of the movement plays.
            const int rounds = inSession ? c.MaxRoundsInSectionInSession(section, s) : 0;
            // Set even when there is no movement to write, and a section absent from this session
            // gets 0 rounds. With a movement, the larger of the two round counts wins: 3 and 1
            // give 3.
            bm.SetRoundsInSectionInSession(
                static_cast<qint16>(section), static_cast<qint16>(s),
                static_cast<qint16>(info ? std::max<int>(rounds, info->MaxRounds()) : rounds));
            if (!info) {
                bm.DeleteMovementsFrom(static_cast<qint16>(s), static_cast<qint16>(section));
                // Ends the pass over this session's sections at the first one without a movement;
                // the outer loop then goes on to the next session.
                break;
            }
            bm.SetMovement(*info);
        }
    }
}

// ---- Players' names

void WirelessSession::SetBridgematePlayerName(const cCompetitor& competitor)
{
    // Does nothing while disconnected, so callers need not check first. During a start the names
    // go in through WritePlayerName directly, before there is a connection.
    if (connected_)
        WritePlayerName(Link(), FirstWirelessSession, competitor);
}

void WirelessSession::WritePlayerName(Tabulink& bm, int firstSession, const cCompetitor& competitor) const
{
    const cCompetition& c = host_.Event().competition;
    int session = firstSession;
    // A session outside the event falls back to its last one: with three sessions, both 0 and 5
    // become 3. The section and movement are looked up for that session.
    if (session < 1 || session > c.NumberOfSessions())
        session = c.NumberOfSessions();
    const int section = competitor.SectionNo(session);
    const int number = c.CompetitorNumberFromSectionAndNumber(competitor.SectionAndNumber);
    TraceLine(QStringLiteral("Section: ") + QString::number(section) + QStringLiteral(" Competitor: ")
              + QString::number(number));
    const auto* m = dynamic_cast<const cMovement*>(c.GetMovement(section, session).get());
    cMovement::SeatFound found;
    int table = m ? m->FindTableFor(number, competitor.IsEW, 1, found, false) : 0;
    TraceLine(QStringLiteral("Table in round one: ") + QString::number(table));
    QString seat = found.seat;
    // A competitor with no seat in round one, or whose section has no movement to search, is
    // stored under a negative table number, so the name is kept without clashing with a real
    // table. Competitor 7 goes in as table -7, seat N, with a partner at S.
    if (table < 1) {
        table = -number;
        seat = QStringLiteral("N");
    }
    const QString first = seat.left(1).toUpper();
    TraceLine(QStringLiteral("Setting player name"));
    bm.SetPlayerName(static_cast<qint16>(section), static_cast<qint16>(table), first, competitor.Player1Name,
                     competitor.Player1ID());
    TraceLine(QStringLiteral("Player name set OK"));
    // Partners sit opposite, so a first player at N puts the second at S, and otherwise the second
    // goes to W. In an individual event the competitor is one player and has no second name to
    // write.
    if (!c.Individual()) {
        TraceLine(QStringLiteral("Setting partner's name"));
        bm.SetPlayerName(static_cast<qint16>(section), static_cast<qint16>(table),
                         first == QLatin1String("N") ? QStringLiteral("S") : QStringLiteral("W"),
                         competitor.Player2Name, competitor.Player2ID());
        TraceLine(QStringLiteral("Partner name set OK"));
    }
}

// Refreshes membership numbers only; names are left as they are. It needs both a live connection
// and a membership database.
void WirelessSession::UpdateBridgematePlayerNos()
{
    if (!connected_ || !host_.Members().DatabaseMode())
        return;
    EventModel& event = host_.Event();
    const cCompetition& c = event.competition;
    const int session = event.result.CurrentSession();
    Tabulink& bm = Link();
    // Every competitor the event knows, played or not yet: numbers checked before the
    // first round are wanted at the tables most of all.
    for (const CompetitorPtr& competitor : event.result.GetCompetitorSet(0, 0, 0, -1, false)) {
        int section = 0;
        int within = 0;
        c.SplitOutSectionAndNumber(competitor->SectionAndNumber, session, section, within);
        const auto sectionNo = static_cast<qint16>(section);
        const auto number = static_cast<qint16>(within);
        // The direction is taken from the wireless database's own round one rather than from the
        // competitor, so the numbers go to the side where the database has that pair sitting.
        const bool ew = bm.EWAtRound1(sectionNo, number);
        bm.ResetMembershipNumber(sectionNo, number, ew, false, competitor->Player1ID());
        bm.ResetMembershipNumber(sectionNo, number, ew, true, competitor->Player2ID());
    }
}

// Goes through SetBridgematePlayerName, so it writes nothing unless connected. Connect therefore
// sets connected_ before calling it.
void WirelessSession::WriteAllPlayerNames()
{
    EventModel& event = host_.Event();
    for (const CompetitorPtr& competitor : event.result.GetCompetitorSet(0, 0, 0, -1, false))
        SetBridgematePlayerName(*competitor);
}

// ---- Connection

void WirelessSession::Connect()
{
    // The link is made before the flag goes up, and the flag before scores and names are sent:
    // WirelessResults and SetBridgematePlayerName both answer only while connected_ is true.
    resultLink_ = std::make_unique<TabulinkResultLink>(Link());
    connected_ = true;
    EndOfSessionAsked = false;
    // The marks and the end-of-session question belong to the previous connection, so a new one
    // starts without them.
    pollMarks_.clear();
    // Every score already held reaches the database, every section's whichever the
    // director shows.
    const EventModel& event = host_.Event();
    for (int s = 1; s <= event.competition.NumberOfSessions(); ++s)
        for (cBoard* board : trickpost::SessionBoards(event, s))
            board->MakeSureAllScoresInBws();
    emit services_.notifier.wirelessChanged();
    WriteAllPlayerNames();
}

// Ends the connection and then announces results, so that views and scoring are brought up to
// date. DropConnection does the first part alone.
void WirelessSession::Disconnect()
{
    if (!connected_)
        return;
    DropConnection();
    ResultsArrived();
}

void WirelessSession::DropConnection()
{
    if (!connected_)
        return;
    // Lowered before the link is destroyed, so WirelessResults already returns null while the rest
    // is taken down. The change is signalled last, when listeners asking about the connection see
    // the finished state. Calling this while disconnected does nothing and sends no signal.
    connected_ = false;
    EndOfSessionAsked = false;
    resultLink_.reset();
    StopTrickpostExchange();
    // The server goes on and the database stays for a later reconnect.
    emit services_.notifier.wirelessChanged();
}

}  // namespace qm

/*
 * Joins the event to a wireless scoring database file, either one left from an earlier run or
 * another one the director picks, and extends it with later sessions. Resume carries the path: it
 * settles the file, has CheckDatabase compare its movements with the event's, reprocesses its
 * results, and only then connects and deals with the terminal server. The file's name travels in
 * the session's CurrentWirelessDatabase, which ConnectAnother empties to force a new choice.
 * AddSessions works on a connected session alone. The expected results are rebuilt after
 * connecting and after adding sessions, since both change what the tables still owe.
 */
#include "program/wireless/WirelessResume.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/SharedFolder.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Trace.h"
#include "program/movements/Movement.h"
#include "program/scoring/Board.h"
#include "program/wireless/TrickpostEvent.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/Wireless.h"
#include "program/wireless/WirelessMovementChange.h"
#include "program/wireless/WirelessSession.h"
#include "wirelessdb/Tabulink.h"

#include <QFileInfo>

namespace qm {

namespace {

const QString kResumeBlankLine = QStringLiteral("\r\n\r\n");

}  // namespace

WirelessSession* SessionOf(WirelessControl& control)
{
    // The cast is made on the address because a failed pointer cast gives null, where a reference
    // cast would throw.
    return dynamic_cast<WirelessSession*>(&control);
}

// ---- The session's expected results

void WirelessSession::RebuildExpectedResults()
{
    EventModel& event = host_.Event();
    // The same session number serves the expected list and the boards below, so held results are
    // set against the session they belong to.
    const int session = TablesSession();
    // Replaced as a whole, so repeated calls do not pile up entries. This happens even when not
    // connected; only the marking of held results is left out then.
    ExpectedResults_ = ExpectedIn(session);
    if (!connected_)
        return;
    // The results already held, every section's whichever is shown, are not waited for.
    for (cBoard* board : trickpost::SessionBoards(event, session))
        board->NoteExpectedResults();
}

ExpectedResults WirelessSession::ExpectedIn(int session) const
{
    // Starts from an empty set, and the movement of each section adds its share to that one
    // object. Sections count from 1, and one with no movement, or one that is not a cMovement,
    // adds nothing.
    const cCompetition& c = host_.Event().competition;
    ExpectedResults expected;
    expected.SetSession(session);
    for (int section = 1; section <= c.NumberOfSections(static_cast<qint16>(session)); ++section)
        if (const auto* m = dynamic_cast<const cMovement*>(c.GetMovement(section, session).get()))
            m->GetExpectedResults(expected);
    return expected;
}

int WirelessSession::TablesSession() const
{
    // A played session outside the event's range falls back to the result's current one. In an
    // event of 3 sessions, 2 is used as it stands, while 0 or 4 gives the current session.
    const EventModel& event = host_.Event();
    return playedSession_ >= 1 && playedSession_ <= event.competition.NumberOfSessions()
               ? playedSession_
               : event.result.CurrentSession();
}

// ---- Captions

QString WirelessResume::ReconnectCaption(const QString& database)
{
    if (database.isEmpty())
        return QStringLiteral("&Reconnect to Wireless Scoring");
    QString name = QFileInfo(database).fileName();
    // Just this ending is cut, in either letter case: "/data/Club.BWS" shows as "(Club)", but
    // "/data/Club.db" keeps its full file name.
    if (name.endsWith(QLatin1String(".bws"), Qt::CaseInsensitive))
        name.chop(4);
    return QStringLiteral("&Reconnect to Wireless (") + name + QStringLiteral(")");
}

QString WirelessResume::ConnectCaption(const QString& database)
{
    return database.isEmpty() ? QStringLiteral("&Connect to Wireless Scoring")
                              : QStringLiteral("&Connect to a different wireless result set");
}

WirelessResume::AddSessionsItem WirelessResume::AddSessionsCaption(int lastInDatabase, int sessions)
{
    // Mirrors the test in AddSessions, which does nothing when the database already reaches the
    // event's last session. With 3 sessions in the event, a last session of 3 disables the item,
    // and 2 gives "Add Session 3". With 5 in the event, 2 gives "Add Sessions 3-5".
    if (lastInDatabase >= sessions)
        return {QStringLiteral("Add Session to &Wireless"), false};
    if (lastInDatabase + 1 == sessions)
        return {QStringLiteral("Add Session %1 to &Wireless").arg(sessions), true};
    return {QStringLiteral("Add Sessions %1-%2 to &Wireless").arg(lastInDatabase + 1).arg(sessions), true};
}

QString WirelessResume::WirelessMovementsMessage(const QString& message, int section, int session, int sessions,
                                                 int sectionsInSession)
{
    // Gathers only the parts that help find the fault. In an event of one session the session is
    // left out, and where the session has a single section so is the section.
    QString place;
    if (sessions > 1 && session != -1)
        place = QStringLiteral("Session ") + QString::number(session) + QStringLiteral(", ");
    if (sectionsInSession >= 2 && section != 0)
        place += QStringLiteral("Section ") + SectionLetter(section) + QStringLiteral(", ");
    // With no place to name, the heading is dropped and the text starts with the message itself.
    if (!place.isEmpty())
        place = QStringLiteral("Error in movement for ") + place + kResumeBlankLine;
    return place + message + kResumeBlankLine
           + QStringLiteral("Are you sure you have selected the correct wireless communications (.bws) file?");
}

// ---- Reconnecting

void WirelessResume::TraceLine(const QString& text) const
{
    trace_.TraceLine(text);
}

void WirelessResume::CheckWirelessMovements(const QString& message, int section, int session)
{
    // Only tells the director. Stopping is up to CheckDatabase, which returns no session after
    // each call.
    const EventModel& event = host_.Event();
    const int sections = event.competition.NumberOfSections(static_cast<qint16>(event.result.CurrentSession()));
    prompter_.warn(QStringLiteral("Cannot connect to wireless system"),
                   WirelessMovementsMessage(message, section, session, event.competition.NumberOfSessions(), sections));
}

bool WirelessResume::SelectWirelessDatabaseFile(WirelessSession& session)
{
    WirelessServerHost& servers = session.Servers();
    // Either kind of server may hold the old database open, so both are looked for before another
    // file is offered.
    if (servers.Find(WirelessServerKind::kBridgematePro) || servers.Find(WirelessServerKind::kBridgepad)) {
        const MsgAnswer answer = prompter_.ask(
            QStringLiteral("Wireless Scoring Control is Running"),
            QStringLiteral("The wireless scoring control program is still running. The wireless scoring ")
                + QStringLiteral("control program must be stopped before you connect to different wireless ")
                + QStringLiteral("database. Is it OK to stop the wireless scoring control program now?"),
            MsgIcon::Question, MsgButtons::YesNo, 2);
        // Stopping is tried only after a Yes. A false from StopWirelessServer means a server still
        // runs or the director gave up, and the current database then stays as it is.
        if (answer != MsgAnswer::Yes || !session.StopWirelessServer())
            return false;
    }
    FileRequest request;
    request.title = QStringLiteral("Select Wireless Communications File");
    request.filter = QStringLiteral("Wireless Files (*.bws)|All Files (*)");
    request.folder = session.DatabaseFolder();
    request.mustExist = true;
    const QString chosen = files_.choose(request);
    if (chosen.isEmpty())
        return false;
    // Set only once a file has been chosen, so a cancelled choice leaves the old name, and before
    // the signal, so listeners read the new one.
    session.CurrentWirelessDatabase = chosen;
    emit session.Notifier().wirelessChanged();
    return true;
}

bool WirelessResume::GetWirelessDatabaseForResume(WirelessSession& session)
{
    try {
        // Called here just to learn whether the link can be had; CheckDatabase fetches it again
        // for use. Failing now spares the director from choosing a file that could not be opened.
        session.Link();
    } catch (const Error&) {
        prompter_.warn(QStringLiteral("Missing component"),
                       QStringLiteral("The wireless scoring interface component is not installed on ")
                           + QStringLiteral("this computer.  Please ensure you have installed the ")
                           + QStringLiteral("latest version of Quillmark package."));
        return false;
    }
    // Asked of the folder's gateway: a link or a folder under the database's name is no
    // database to resume.
    const QString& database = session.CurrentWirelessDatabase;
    if (!database.isEmpty()
        && SharedFolder(SharedFolder::FolderOf(database)).kindOf(SharedFolder::NameOf(database))
               == SharedFolder::Kind::kFile)
        return true;
    // Reached with an empty name too, which is how ConnectAnother brings up the file choice.
    return SelectWirelessDatabaseFile(session);
}

std::optional<int> WirelessResume::CheckDatabase(WirelessSession& session)
{
    EventModel& event = host_.Event();
    cCompetition& c = event.competition;
    Tabulink& bm = session.Link();
    int first = 1;
    int last = 1;
    try {
        // Must come first: the reads that follow are made on the database this path names.
        bm.SetDatabaseFullPath(session.CurrentWirelessDatabase);
        bmSectionInfo info = bm.GetCompetitionType();
        // The event's own Swiss setting goes into the details before the type check, whatever the
        // database gave.
        info.isSwiss = c.IsSwiss();
        c.SetUniqueNumbersAcrossSections(info.UniqueCompetitorNumbering);
        first = bm.FirstSessionInDatabase();
        last = bm.LastSessionInDatabase();
        session.SetPlayedSession(last);
        // Reading one movement proves the tables readable. The competition details
        // carry no flags: a Swiss triple is marked in the movement's.
        if (const std::optional<bmSectionInfo> movement = bm.GetMovement(1, 1))
            info.Flags = movement->Flags;
        WirelessMovementChange::CheckWirelessCompetitionType(c, info);
    } catch (const Error& e) {
        // Section 0 and session -1 name no place, as a failure in this part concerns the database
        // as a whole.
        CheckWirelessMovements(e.description(), 0, -1);
        return std::nullopt;
    }
    const int sections = bm.NumberOfSections();
    // Declared outside the try so that the handler below can still say which session and section
    // were being read.
    int s = first;
    int section = 0;
    try {
        for (s = first; s <= last; ++s) {
            // Reset for each session, because the inner loop leaves it one past the end: after 2
            // sections it stands at 3, which would name a wrong section if the next session failed
            // early.
            section = 0;
            // Sessions are compared in order, so for a file with sessions 1 to 3 and an event of
            // 2, the first two are checked before the third is refused.
            if (s > c.NumberOfSessions()) {
                CheckWirelessMovements(QStringLiteral("The selected file contains movements for sessions that have ")
                                           + QStringLiteral("not yet been started or recovered."),
                                       0, -1);
                return std::nullopt;
            }
            for (section = 1; section <= sections; ++section) {
                const std::optional<bmSectionInfo> read =
                    bm.GetMovement(static_cast<qint16>(section), static_cast<qint16>(s));
                // The section count is taken once for the whole database, so a session may lack a
                // movement for some of them; that is no mismatch.
                if (!read)
                    continue;
                // A temporary movement, filled from the database for comparison; the event's own
                // movement is not replaced by it.
                cMovement readBack(MovementContext{&c, &registry_, nullptr, &event.env});
                readBack.SetBridgemateFormat(*read);
                if (section > c.NumberOfSections(static_cast<qint16>(s))) {
                    CheckWirelessMovements(QStringLiteral("The selected file contains movements for sections ")
                                               + QStringLiteral("that have not yet been started or recovered."),
                                           section, s);
                    return std::nullopt;
                }
                // No result is looked at here: a difference has to arrive as an Error, which the
                // handler below reports with its session and section.
                if (const auto* own = dynamic_cast<const cMovement*>(c.GetMovement(section, s).get()))
                    own->CheckMatches(readBack);
            }
        }
    } catch (const Error& e) {
        CheckWirelessMovements(e.description(), section, s);
        return std::nullopt;
    }
    // Resume tests only whether there is a value, so reaching this line is what lets it go on.
    return first;
}

bool WirelessResume::ResumeServer(WirelessSession& session)
{
    const QString database = session.CurrentWirelessDatabase;
    QString current = session.GetCurrentBridgemateFile();
    // True when the running Bridgemate Pro already has this file open, letter case aside. The loop
    // is then skipped, and the launch below leaves that program alone instead of restarting it.
    const bool same = current.compare(database, Qt::CaseInsensitive) == 0;
    // An empty name means no running server was found, so there is nothing to close. The "?" given
    // for a caption without a file name is not empty and counts as a wrong file.
    while (!same && !current.isEmpty()) {
        const MsgAnswer answer = prompter_.ask(
            QStringLiteral("Bridgemate Pro connected to wrong file"),
            QStringLiteral("The Bridgemate Pro Control Software is running but appears to be connected ")
                + QStringLiteral("to the wrong communications (.bws) file. If you wish to resume wireless ")
                + QStringLiteral("scoring now, you MUST switch to the Bridgemate Pro Control program ")
                + QStringLiteral("and close it before continuing.") + kResumeBlankLine
                + QStringLiteral("If you have done that and the Bridgemate Pro Control program is no ")
                + QStringLiteral("longer running, please click OK.") + kResumeBlankLine
                + QStringLiteral("If you do not wish to stop Bridgmate Pro Control and/or do not wish to ")
                + QStringLiteral("automatically resume wireless scoring now, pleas click Cancel."),
            MsgIcon::Question, MsgButtons::OKCancel);
        if (answer != MsgAnswer::OK) {
            // Resume has connected by now, so cancelling has to undo that.
            session.DropConnection();
            return false;
        }
        // OK is only the director's word, so the server is looked for again.
        current = session.GetCurrentBridgemateFile();
    }
    // The two true values ask for the terminals and mark a reconnection, which makes
    // LaunchWirelessServer close running servers without asking first.
    session.LaunchWirelessServer(database, true, true, same);
    host_.Windows().HideStartupLog();
    return true;
}

bool WirelessResume::Resume(WirelessSession& session)
{
    // An existing connection counts as success; nothing is read or checked again.
    if (session.Connected())
        return true;
    if (!session.WirelessInterfaceConfigured()) {
        prompter_.warn(QStringLiteral("Cannot start session"),
                       QStringLiteral("Wireless scoring interface not configured."));
        return false;
    }
    if (!GetWirelessDatabaseForResume(session))
        return false;
    // Comes before any change to the connection, so a database that does not fit the event is
    // refused while still unconnected.
    const std::optional<int> first = CheckDatabase(session);
    if (!first)
        return false;
    TraceLine(QStringLiteral("SetSectionDependentMenus"));
    emit session.Notifier().wirelessSectionsRead();
    TraceLine(QStringLiteral("MovementSectionsChanged"));
    WirelessMovementChange(host_, session, session.Notifier()).MovementSectionsChanged();
    TraceLine(QStringLiteral("ReprocessAll"));
    session.Link().ReprocessAll();
    TraceLine(QStringLiteral("Return from reprocess all"));
    const std::optional<WirelessSystemChoice> systems = host_.Windows().AskWirelessType();
    if (!systems) {
        // No connection has been made here, but the database name may have changed, so listeners
        // are still told.
        emit session.Notifier().wirelessChanged();
        return false;
    }
    // Tested before connecting, since the path ends up on the server's command line.
    // LaunchWirelessServer makes the same test, but by then the session would be connected.
    if (systems->UseBridgemate && !session.CheckServerDatabasePath(session.CurrentWirelessDatabase)) {
        emit session.Notifier().wirelessChanged();
        return false;
    }
    session.Connect();
    // Has to follow Connect: without a connection RebuildExpectedResults returns before the boards
    // note the results they already hold.
    session.RebuildExpectedResults();
    if (systems->UseBridgemate && !ResumeServer(session))
        return false;
    session.UpdateBridgematePlayerNos();
    if (systems->UseAndroidTrickpost)
        session.StartTrickpostExchange();
    return true;
}

void WirelessResume::ConnectAnother(WirelessSession& session)
{
    if (host_.Event().competition.MovementType() != MovementKind::kFullCards) {
        prompter_.warn(QStringLiteral("Full Movement Card Required"),
                       QStringLiteral("You must load a full movement card before connecting to a wireless database ")
                           + QStringLiteral("(and it must be the SAME movement as was selected when the wireless "
                                            "database ")
                           + QStringLiteral("was created)"));
        return;
    }
    // Kept so that the present database can be put back; the empty name makes Resume ask for a
    // file.
    const QString kept = session.CurrentWirelessDatabase;
    session.CurrentWirelessDatabase.clear();
    try {
        // The result is not needed: the name tells whether a file was chosen. A chosen file stays
        // current even when resuming it then fails.
        Resume(session);
    } catch (...) {
        // The same restoring as on the normal path, done before the error goes on, so that a
        // failure cannot leave the name empty.
        if (session.CurrentWirelessDatabase.isEmpty())
            session.CurrentWirelessDatabase = kept;
        emit session.Notifier().wirelessChanged();
        throw;
    }
    if (session.CurrentWirelessDatabase.isEmpty())
        session.CurrentWirelessDatabase = kept;
    emit session.Notifier().wirelessChanged();
}

// ---- Adding sessions

void WirelessResume::AddSessions(WirelessSession& session)
{
    if (!session.Connected())
        return;
    cCompetition& c = host_.Event().competition;
    Tabulink& bm = session.Link();
    // If the database ends at session 2 and the event has 4, sessions 3 to 4 are written; if both
    // end at 4, first is 5 and nothing is done.
    const int first = bm.LastSessionInDatabase() + 1;
    const int sessions = c.NumberOfSessions();
    if (first > sessions)
        return;
    session.WriteSessionToWireless(bm, first, sessions);
    if (c.IsSwiss()) {
        if (sessions < 4) {
            // Below four sessions the question is not put, and the reset lets it be asked again
            // once the event grows.
            SwissLastRoundAsked = 0;
        } else if (SwissLastRoundAsked < sessions) {
            // Remembered before asking, so either answer settles it for this number of sessions:
            // after 5 it is not asked again at 5, but it is at 6.
            SwissLastRoundAsked = static_cast<qint16>(sessions);
            const MsgAnswer answer = prompter_.ask(
                QStringLiteral("Last Swiss Round?"),
                QStringLiteral("Will this definitely be the last round (session) in this Swiss ")
                    + QStringLiteral("competition (if in doubt, click NO.") + kResumeBlankLine
                    + QStringLiteral("If you click YES, the wireless ")
                    + QStringLiteral("scoring devices will go to End Of Session after this round. If you click NO, "
                                     "the ")
                    + QStringLiteral("the wireless scoring devices will pause waiting for a new movement at the end "
                                     "of this ")
                    + QStringLiteral("round."),
                MsgIcon::Question, MsgButtons::YesNo, 2);
            // Only a Yes changes the flag, and the update chosen below depends on it.
            if (answer == MsgAnswer::Yes)
                c.SwissLastRound = true;
        }
    }
    // A Swiss that goes on takes the other call, so that its devices wait for a new movement. Both
    // calls start at the first session added.
    if (c.SwissLastRound || !c.IsSwiss())
        bm.UpdateMovementFromRoundEx(0, static_cast<qint16>(first), 1, 0);
    else
        bm.UpdateSwissMovementFromRound(0, static_cast<qint16>(first), 1, 0);
    session.WriteAllPlayerNames();
    // The added sessions can change what the tables are expected to send, so the list is made anew
    // before listeners hear of them.
    session.RebuildExpectedResults();
    emit session.Notifier().wirelessSessionsAdded();
    // The app learns of the added sessions.
    if (TrickpostInterface* app = session.TrickpostExchange() ? session.Trickpost() : nullptr) {
        session.WriteTrickpostInfoFile();
        app->WriteCompetitionStateFile(false);
    }
}

}  // namespace qm

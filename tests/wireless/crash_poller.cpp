// The two sides of a wireless session as separate programs, for the test that kills
// either of them at chosen moments and starts it again:
//   wireless_crash_poller start DIR
//       a new event (a three-table Mitchell) and its wireless session in DIR/bws, the
//       event autosaved to DIR/Autosave.pairs
//   wireless_crash_poller write DIR [KILL_AFTER]
//       the tables' side: the script's results written one commit each from where the
//       last run got to (DIR/writer.pos), DIR/writer.done at the end; with KILL_AFTER,
//       SIGKILL on itself after that many commits, before the position is noted
//   wireless_crash_poller poll DIR drain|until-done [applied N | before-save]
//       the program's side: the autosave opened and wireless scoring resumed as the
//       results file asks, then a tick of the session's poll after another, the event
//       autosaved after each tick that changed it; "drain" ends once no result is left
//       unread, "until-done" once the writer is done too. "applied N" raises SIGKILL
//       once N results have been handed to the event, before their read marks are
//       written; "before-save" once a tick changed the event, before it is autosaved
//   wireless_crash_poller dump DIR
//       each board's lines of the autosaved event, sorted, one a line
// Every question other than those a session asks as it resumes or completes ends the
// program with exit code 3 after printing "QUESTION" and its title.
#include "platform/Files.h"
#include "program/competition/Result.h"
#include "program/files/LinDataStore.h"
#include "program/files/P2PReportInfo.h"
#include "program/files/ResultsFile.h"
#include "program/files/ResultsFileNeighbours.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoreLine.h"
#include "program/movements/WizardSettings.h"
#include "program/wireless/WirelessResume.h"
#include "tests/wireless/WirelessSessionFixture.h"
#include "wirelessdb/FolderVfs.h"
#include "wirelessdb/Tabulink.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <csignal>
#include <functional>
#include <cstdio>
#include <vector>

namespace qm {
namespace {

constexpr int kCrashTables = 3;
constexpr int kCrashBoards = 6;

// Answers the questions a session asks as it resumes and once every result is in; any
// other question is a fault of the road under test.
class CrashPrompter : public Prompter {
public:
    MsgAnswer ask(const Message& message) override
    {
        if (message.title == QLatin1String("Resume wireless scoring?"))
            return MsgAnswer::Yes;
        if (message.title == QLatin1String("Disconnect from Wireless Scoring System?")
            || message.title == QLatin1String("Review Averages"))
            return MsgAnswer::No;
        std::printf("QUESTION %s\n%s\n", qPrintable(message.title), qPrintable(message.text));
        std::fflush(stdout);
        std::_Exit(3);
    }
};

class CrashMainWindow : public FakeMainWindow {
public:
    std::function<void()> changed;
    void SetFileChanged() override
    {
        FakeMainWindow::SetFileChanged();
        if (changed)
            changed();
    }
};

// One result as a table sends it.
struct SentLine {
    int round;
    int table;
    int board;
    int ns;
    int ew;
    QString contract;
    QString result;
};

// The program: the event with its wireless session, the results file's reader host.
class CrashProgram : public TestWirelessHost, public ReaderHost {
public:
    explicit CrashProgram(const QString& dir) : dir_(dir)
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 7), QTime(19, 0)));
        mainWindow.date = QDate(2012, 3, 7);
        defaultFolder = dir + QStringLiteral("/bws");
        owned_ = NewEvent();
        TestWirelessHost::event = owned_.get();
        session_ = std::make_unique<WirelessSession>(
            *this,
            WirelessServices{prompter, trace, t.settings, t.clock, registry, t.app->folders(), t.launcher, notifier});
        session_->SetDefaultFolder(defaultFolder);
        TestWirelessHost::session = session_.get();
        session_->SetServerHost(std::make_unique<FakeServerHost>());
        session_->SetSeatmock(std::make_unique<RecordingSeatmock>());
        Hear(notifier);
        // The results file names the database it was connected to; reconnecting uses it.
        QObject::connect(&notifier, &EventNotifier::wirelessDatabaseRead,
                         [this](const QString& path) { session_->CurrentWirelessDatabase = path; });
        // The event differs from its autosave, as the main window notes it.
        mainWindow.changed = [this] { changed_ = true; };
        QObject::connect(&notifier, &EventNotifier::fileChanged, [this] {
            changed_ = true;
            Handed();  // a line removed
        });
        // A line added.
        QObject::connect(&notifier, &EventNotifier::sessionDeleteAllowed, [this](bool allowed) {
            if (!allowed)
                Handed();
        });
    }

    QString AutosavePath() const { return dir_ + QStringLiteral("/Autosave.pairs"); }
    QString DatabaseNote() const { return dir_ + QStringLiteral("/database"); }

    // The evening's movement as section 1 of session 1.
    void SetUpMovement()
    {
        movementHost.defaultTotalBoards = kCrashBoards;
        auto m =
            std::make_shared<cMovement>(MovementContext{&owned_->competition, &registry, &movementHost, &owned_->env});
        WizardSettings w;
        w.Choice = WizardChoice::Mitchell;
        w.Mitchell.Tables = kCrashTables;
        m->InitialiseFromWizard(1, w);
        m->SetSectionNo(1);
        owned_->competition.MakeSureSectionExists(1, 1);
        owned_->competition.SetMovement(1, 1, m);
    }

    void StartSession()
    {
        SetUpMovement();
        options.UseBridgemate = false;
        session_->StartNewSession();
        if (!session_->Connected())
            throw Error::Runtime(err::ObjectNotSet, QStringLiteral("crash_poller"));
        WriteFileAtomically(DatabaseNote(), session_->ConnectedDatabase().toUtf8());
        Autosave();
    }

    // The autosave as the program opens it, wireless scoring resumed as it asks.
    bool Open() { return ReadResultsFile(AutosavePath(), ReadMode::Open, Files()); }
    void Reopen()
    {
        if (!Open() || !session_->Connected())
            throw Error::Runtime(err::FileNotFound, QStringLiteral("crash_poller"));
        changed_ = false;
    }

    // Ticks until nothing is left unread (and, unless draining, the writer is done).
    void Poll(bool drain, int killAfterApplied, bool killBeforeSave)
    {
        killAfter_ = killAfterApplied;
        counting_ = true;
        for (;;) {
            const bool writerDone = QFileInfo::exists(dir_ + QStringLiteral("/writer.done"));
            session_->ProcessResults();
            if (!session_->Connected())
                throw Error::Runtime(err::ObjectNotSet, QStringLiteral("crash_poller: disconnected"));
            if (changed_) {
                if (killBeforeSave)
                    std::raise(SIGKILL);
                Autosave();
            }
            if ((drain || writerDone) && Unread() == 0)
                return;
            QThread::yieldCurrentThread();
        }
    }

    void Autosave()
    {
        SaveResultsFile(AutosavePath(), *owned_, kResultsFileVersion, Files());
        changed_ = false;
    }

    // Each board's lines, as the event holds them.
    QStringList Lines()
    {
        QStringList out;
        for (const BoardPtr& b : *owned_->result.AllBoards) {
            cBoard& board = BoardOf(*b);
            for (int i = 1; i <= board.ScoreLines(); ++i) {
                const cScoreLine& line = *board.ScoreLine(i);
                out << QStringLiteral("board %1: %2 v %3 %4 %5 %6 %7/%8")
                           .arg(b->boardNo())
                           .arg(line.NS())
                           .arg(line.EW)
                           .arg(line.NSScore())
                           .arg(line.ContractEtc, line.LeadCard)
                           .arg(line.Award(1))
                           .arg(line.Award(2));
            }
        }
        out.sort();
        return out;
    }

    // ---- ReaderHost (Event() is the one both hosts share)
    EventModel& Event() override { return *owned_; }
    std::unique_ptr<EventModel> NewEvent() override { return std::make_unique<EventModel>(Services()); }
    void ReplaceEvent(std::unique_ptr<EventModel> replacement) override
    {
        replacement->Attach(&mainWindow, nullptr, &notifier);
        owned_ = std::move(replacement);
        TestWirelessHost::event = owned_.get();
    }
    void SettleMembership(EventModel&, int, bool) override {}
    BoardConflictAnswer AskBoardConflict(const QString&) override { return {BoardConflictAnswer::Merge, false}; }
    QString ConnectedWirelessDatabase() const override { return session_->ConnectedDatabase(); }
    QString GetCurrentBridgemateFile() const override { return QString(); }
    void ResumeWireless() override
    {
        if (resumeOnRead)
            WirelessResume(*this, prompter, t.files, registry, trace).Resume(*session_);
    }
    std::optional<WirelessSystemChoice> AskWirelessType() override { return WirelessSystemChoice{}; }

    bool resumeOnRead = true;
    TestContext t;
    CrashPrompter prompter;
    Registry registry{t.app->folders(), t.settings};
    Trace trace{t.app->folders(), t.clock};
    FakeMovementHost movementHost;
    EventNotifier notifier;
    CrashMainWindow mainWindow;

private:
    EventServices Services()
    {
        EventServices s;
        s.registry = &registry;
        s.prompter = &prompter;
        s.trace = &trace;
        s.clock = &t.clock;
        s.mainWindow = &mainWindow;
        s.membership = &members;
        s.notifier = &notifier;
        return s;
    }
    ResultsFileServices Files()
    {
        return ResultsFileServices{&registry, &prompter, this, &report_, &plays_, nullptr, &notifier};
    }
    void Handed()
    {
        if (counting_ && killAfter_ > 0 && --killAfter_ == 0)
            std::raise(SIGKILL);
    }
    int Unread() const
    {
        const QString name = QStringLiteral("crash_poller_count");
        int count = -1;
        {
            // Through the shared folder's gateway, as the session's own connection.
            const wdb::GatewayName gateway(session_->ConnectedDatabase());
            QSqlDatabase db =
                wdb::AddConnection(name, gateway.path(), QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"), true);
            if (db.open()) {
                QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM ReceivedData WHERE Processed1 = 0"), db);
                if (q.next())
                    count = q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return count;
    }

    QString dir_;
    std::unique_ptr<EventModel> owned_;
    std::unique_ptr<WirelessSession> session_;
    P2PReportInfo report_;
    LinDataStore plays_;
    bool changed_ = false;
    bool counting_ = false;
    int killAfter_ = 0;
};

// What the tables send over the evening: every result of the movement, a result
// corrected at its table, one removed and sent again, an average, a passed-out board
// and an award.
std::vector<SentLine> Script(CrashProgram& program)
{
    const auto* m = dynamic_cast<const cMovement*>(program.Event().competition.GetMovement(1, 1).get());
    static const char* const kContracts[] = {"3NT", "4S", "2H", "1NT", "3C", "4H", "5D"};
    static const char* const kResults[] = {"=", "+1", "-1", "-2", "=", "+2", "-1"};
    std::vector<SentLine> lines;
    for (int round = 1; round <= m->MaxRoundsPerTable(); ++round)
        for (int table = 1; table <= kCrashTables; ++table) {
            const cIntegerList boards = m->BoardsAtTable(table, round);
            for (int i = 1; i <= boards.Count(); ++i) {
                const int board = boards.Item(i);
                const int k = (board * 3 + table + round) % 7;
                lines.push_back({round, table, board, m->NSAtTable(table, round, false),
                                 m->EWAtTable(table, round, false), QString::fromLatin1(kContracts[k]),
                                 QString::fromLatin1(kResults[k])});
            }
            if (round == 1 && table == 2)
                lines.back().contract = QStringLiteral("PASS"), lines.back().result.clear();
            if (round == 2 && table == 3)
                lines.back().contract = QStringLiteral("."), lines.back().result.clear();
            if (round == 3 && table == 1)
                lines.back().contract = QStringLiteral("AA+/A-"), lines.back().result.clear();
        }
    // Round 1, table 1: its first board corrected, its second removed and sent again.
    SentLine corrected = lines.at(0);
    corrected.contract = QStringLiteral("3NT");
    corrected.result = QStringLiteral("-1");
    SentLine removed = lines.at(1);
    removed.contract = QStringLiteral("E");
    SentLine again = lines.at(1);
    again.contract = QStringLiteral("2S");
    again.result = QStringLiteral("+2");
    const auto at = lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2);
    lines.insert(at, {corrected, removed, again});
    return lines;
}

int WriteScript(CrashProgram& program, const QString& dir, int killAfter)
{
    program.SetUpMovement();
    const std::vector<SentLine> lines = Script(program);
    const QString posFile = dir + QStringLiteral("/writer.pos");
    QFile pos(posFile);
    int next = pos.open(QIODevice::ReadOnly) ? pos.readAll().trimmed().toInt() : 0;
    pos.close();
    QFile note(program.DatabaseNote());
    if (!note.open(QIODevice::ReadOnly))
        return 2;
    const QString path = QString::fromUtf8(note.readAll());
    SettingsStore settings;
    settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue, PathFolder(path));
    settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kNameValue, PathFileName(path));
    SystemClock clock;
    Tabulink terminals(TabulinkEnvironment{settings, clock, nullptr, QStringLiteral("TERMINALS"), 500});
    int commits = 0;
    while (next < static_cast<int>(lines.size())) {
        const SentLine& l = lines.at(static_cast<std::size_t>(next));
        try {
            terminals.SetResultEx(1, 1, static_cast<qint16>(l.round), static_cast<qint16>(l.table),
                                  static_cast<qint16>(l.board), static_cast<qint16>(l.ns), static_cast<qint16>(l.ew),
                                  static_cast<qint16>(l.ns), QStringLiteral("N"), l.contract, l.result,
                                  QStringLiteral("H7"));
        } catch (const Error& e) {
            // The program holds the database: the tables send it again.
            if (!IsInUseError(e))
                throw;
            continue;
        }
        if (++commits == killAfter)
            std::raise(SIGKILL);
        ++next;
        WriteFileAtomically(posFile, QByteArray::number(next));
    }
    WriteFileAtomically(dir + QStringLiteral("/writer.done"), QByteArray("done"));
    return 0;
}

int Run(const QStringList& args)
{
    const QString command = args.value(1);
    const QString dir = args.value(2);
    CrashProgram program(dir);
    if (command == QLatin1String("start")) {
        program.StartSession();
        return 0;
    }
    if (command == QLatin1String("write"))
        return WriteScript(program, dir, args.value(3).toInt());
    if (command == QLatin1String("poll")) {
        program.Reopen();
        const QString kill = args.value(4);
        program.Poll(args.value(3) == QLatin1String("drain"),
                     kill == QLatin1String("applied") ? args.value(5).toInt() : 0,
                     kill == QLatin1String("before-save"));
        return 0;
    }
    if (command == QLatin1String("dump")) {
        program.resumeOnRead = false;
        if (!program.Open())
            return 2;
        for (const QString& line : program.Lines())
            std::printf("%s\n", qPrintable(line));
        return 0;
    }
    return 2;
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return qm::Run(app.arguments());
    } catch (const qm::Error& e) {
        std::printf("error %s\n", qPrintable(e.description()));
        return 1;
    }
}

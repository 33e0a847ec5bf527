// The wireless results poll as the main window's timer runs it, over a database on
// disk: a 15-table Mitchell of 30 boards whose 450 results (no membership numbers
// keyed in) were all taken in once, then made unread again, so that the next tick
// reads, checks and adds every one of them again; and a tick with nothing new.
#include "bench/BenchMain.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "program/movements/Movement.h"
#include "program/movements/MovementHost.h"
#include "program/movements/WizardSettings.h"
#include "program/names/Membership.h"
#include "program/wireless/WirelessSession.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/FakeMainWindow.h"
#include "wirelessdb/Tabulink.h"

#include <QTemporaryDir>

#include <memory>

namespace {

// Fifteen tables playing 30 boards each give 15 x 30 = 450 results. Ready tests for the literal
// 450, so a change to either constant has to be carried over there.
constexpr int kPollBenchTables = 15;
constexpr int kPollBenchBoards = 30;

class PollBenchMovementHost : public qm::MovementHost {
public:
    int GetDefaultTotalBoards() const override { return kPollBenchBoards; }
    bool ConnectedToBridgematePro() const override { return false; }
    void ShowBoardSetSizes(qm::cMovement&) override {}
};

// Counts the message boxes and answers No: the first tick with every result in asks
// once whether to disconnect; any other box is a failure of the set-up.
class CountingPrompter : public qm::Prompter {
public:
    using qm::Prompter::ask;
    // Counts every box, the expected one included; others counts those with a different title.
    // asked == 1 with others == 0 therefore means the disconnect question and nothing else.
    int asked = 0;
    int others = 0;
    qm::MsgAnswer ask(const qm::Message& message) override
    {
        ++asked;
        // The title is compared word for word, so rewording it in the session makes Ready fail
        // here.
        if (message.title != QLatin1String("Disconnect from Wireless Scoring System?"))
            ++others;
        // No declines the disconnection, and the ticks measured later need the session still
        // connected.
        return qm::MsgAnswer::No;
    }
};

// Gives the session its event, members and database folder; the remaining calls do nothing or
// return a fixed answer, so no window or timer takes part in the timing.
class PollBenchHost : public qm::WirelessHost, public qm::NoWirelessWindows {
public:
    // Both pointers are borrowed from PollBenchEvent and dereferenced by Event() and Members(), so
    // they must be set before the session is made.
    qm::EventModel* event = nullptr;
    qm::Membership* members = nullptr;
    QString folder;
    QString DatabaseFolder() const override { return folder; }
    void SetDatabaseFolder(const QString&) override {}
    QString BridgemateProPath() const override { return QString(); }
    QString BridgepadPath() const override { return QString(); }
    void SetServerPaths(const QString&, const QString&) override {}
    qm::EventModel& Event() override { return *event; }
    qm::Membership& Members() override { return *members; }
    // The host is its own set of windows, through its second base class.
    qm::WirelessWindows& Windows() override { return *this; }
    bool EnsureFullMovement() override { return false; }
    void CheckMapping(qm::cCompetitorMap&, int) override {}
    void SetPollTimer(bool) override {}
    void RunTimerTick() override {}
    void AddSession() override {}
    // No server program: the app alone.
    qm::WirelessStartOptions AskStartOptions() override { return qm::WirelessStartOptions{false, false, false, 2}; }
};

// Reports every start as failed and runs nothing, so the benchmark cannot launch another program.
class NoLaunch : public qm::ProcessLauncher {
public:
    bool start(const QString&, const QStringList&, const QString&, qint64* = nullptr) override { return false; }
};

// A session started on the event (no server program), every result of the movement
// sent by its table and taken in once.
struct PollBenchEvent {
    // Declared first, so destroyed last: the members below that keep files under this folder are
    // gone before it is deleted.
    QTemporaryDir home;
    qm::SettingsStore store;
    // Reads home.path() in its initialiser, and registry then takes folders and store. The order
    // of these declarations is the order of construction and has to stay.
    qm::FolderMap folders = qm::FolderMap::UnderRoot(home.path());
    qm::Registry registry{folders, store};
    qm::SystemClock clock;
    qm::Trace trace{home.path() + QStringLiteral("/trace"), clock};
    CountingPrompter prompter;
    NoLaunch launcher;
    qm::ClubMembers members;
    PollBenchMovementHost movementHost;
    qm::EventNotifier notifier;  // nobody listens
    qm::FakeMainWindow mainWindow;
    std::unique_ptr<qm::EventModel> event;
    PollBenchHost host;
    // Declared after everything it is given by reference, so it is destroyed before the prompter,
    // trace, store and host it uses.
    std::unique_ptr<qm::WirelessSession> session;
    int sent = 0;

    // Builds the event and its movement, starts the session, writes one result for each table,
    // round and board, and takes them in once. If the session does not connect it returns early
    // with sent at 0, which Ready reports as false.
    PollBenchEvent()
    {
        qm::EventServices services;
        services.registry = &registry;
        services.prompter = &prompter;
        services.clock = &clock;
        mainWindow.date = QDate(2012, 3, 7);
        services.mainWindow = &mainWindow;
        event = std::make_unique<qm::EventModel>(services);
        auto m = std::make_shared<qm::cMovement>(
            qm::MovementContext{&event->competition, &registry, &movementHost, &event->env});
        qm::WizardSettings w;
        w.Choice = qm::WizardChoice::Mitchell;
        w.Mitchell.Tables = kPollBenchTables;
        m->InitialiseFromWizard(1, w);
        event->competition.SetMovement(1, 1, m);
        // Filled in before the session is constructed, since the session reaches the event and the
        // members through the host.
        host.event = event.get();
        host.members = &members;
        host.folder = home.path() + QStringLiteral("/bws");
        session = std::make_unique<qm::WirelessSession>(
            host, qm::WirelessServices{prompter, trace, store, clock, registry, folders, launcher, notifier});
        // Set before StartNewSession, so that the session already has its folder under the
        // temporary home when it starts.
        session->SetDefaultFolder(host.folder);
        session->StartNewSession();
        if (!session->Connected())
            return;
        qm::Tabulink& bm = session->Link();
        // One transaction spans all the rows, in place of a commit for every result.
        qm::cDatabase::Transaction transaction(bm.Database());
        for (int table = 1; table <= m->MaxTableNo(); ++table)
            for (int round = 1; round <= m->RoundsAtTable(table); ++round) {
                const qm::cIntegerList boards = m->BoardsAtTable(table, round);
                // sent goes up with each board, so it is both the count and the row number that
                // picks the result: rows 0, 3, 6 and so on get "+1", 150 of the 450, and the
                // others "=".
                for (int i = 1; i <= boards.Count(); ++i, ++sent)
                    bm.SetResultEx(1, 1, static_cast<qint16>(round), static_cast<qint16>(table), boards.Item(i),
                                   static_cast<qint16>(m->NSAtTable(table, round, false)),
                                   static_cast<qint16>(m->EWAtTable(table, round, false)), 0, QStringLiteral("N"),
                                   QStringLiteral("4S"), sent % 3 == 0 ? QStringLiteral("+1") : QStringLiteral("="),
                                   QStringLiteral("H7"));
            }
        // Committed before ProcessResults, so the first poll finds the whole set.
        transaction.Commit();
        // This untimed pass also uses up the one disconnect question, which would otherwise fall
        // inside the first measured tick.
        session->ProcessResults();
    }
    bool Ready() const { return session->Connected() && sent == 450 && prompter.asked == 1 && prompter.others == 0; }
};

void FirstTickAfterReprocessAll(benchmark::State& state)
{
    PollBenchEvent bench;
    // Once SkipWithError has been called, the ranged loop below runs no iterations.
    if (!bench.Ready())
        state.SkipWithError("the session did not start with 450 results taken in");
    for (auto _ : state) {
        // Making the rows unread again is left out of the time; only the tick that reads, checks
        // and adds them is measured.
        state.PauseTiming();
        bench.session->Link().ReprocessAll();
        state.ResumeTiming();
        bench.session->ProcessResults();
    }
    // asked stood at 1 after the set-up. A higher count means a measured tick opened a box, so its
    // time is not that of the poll alone.
    if (bench.prompter.asked != 1)
        state.SkipWithError("the poll asked a question");
    state.counters["results"] = bench.sent;
}
BENCHMARK(FirstTickAfterReprocessAll)->Unit(benchmark::kMillisecond);

// Nothing is made unread here, so after the set-up's own poll every tick finds no new result and
// the time is that of looking.
void IdleTick(benchmark::State& state)
{
    PollBenchEvent bench;
    if (!bench.Ready())
        state.SkipWithError("the session did not start with 450 results taken in");
    for (auto _ : state)
        bench.session->ProcessResults();
}
BENCHMARK(IdleTick)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}

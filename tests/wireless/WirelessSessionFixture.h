#pragma once
// A wireless session over a real event and a real database in a folder of the test's
// own: the main window, the server programs and the simulated-terminal files faked; what
// the session says on the event notifier is recorded as the main window hears it.

#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/files/EventModel.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "program/movements/Movement.h"
#include "program/wireless/WirelessSession.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/FakeMovementHost.h"
#include "tests/support/TestContext.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace qm {

// The main window and its windows as wireless scoring sees them, recording what it is
// asked and what it hears from the notifier. A tick runs the session's poll.
class TestWirelessHost : public WirelessHost, public NoWirelessWindows {
public:
    EventModel* event = nullptr;
    WirelessSession* session = nullptr;
    ClubMembers members;
    QString bmProPath;
    QString padPath;
    // The folder set; a session made over the host offers it while none is.
    QString defaultFolder;
    WirelessStartOptions options{false, true, false, 2};
    bool fullMovement = true;
    QStringList logsShown;
    int logHidden = 0;
    std::vector<QString> suspectAsked;
    std::vector<std::pair<bool, bool>> suspectAnswers;  // (yes, repeat), in turn
    std::vector<bool> timer;
    std::vector<bool> menuStates;  // connected at each switch of the menus
    int resultsArrived = 0;        // the board list told
    int rescores = 0;
    int fileChanged = 0;
    int resultsStored = 0;  // session delete barred
    int sessionsAdded = 0;
    int membershipChecks = 0;
    int sessionsFinished = 0;
    std::vector<std::pair<int, int>> reviews;
    int waitedMs = 0;
    // The timer, ticks, mapping reviews and results arrived, in turn.
    QStringList calls;
    std::function<void(cCompetitorMap&)> review;
    // Runs while the suspicious-result window is shown.
    std::function<void()> whileSuspectShown;

    // What the main window hears: new results, the changed flag, the connection and the
    // database's sessions for the menus, every result in and the session's end.
    void Hear(EventNotifier& notifier)
    {
        QObject::connect(&notifier, &EventNotifier::resultsChanged, [this] {
            ++resultsArrived;
            calls << QStringLiteral("results");
        });
        QObject::connect(&notifier, &EventNotifier::scoringWanted, [this] { ++rescores; });
        QObject::connect(&notifier, &EventNotifier::fileChanged, [this] { ++fileChanged; });
        QObject::connect(&notifier, &EventNotifier::sessionDeleteAllowed, [this](bool allowed) {
            if (!allowed)
                ++resultsStored;
        });
        QObject::connect(&notifier, &EventNotifier::wirelessResultsComplete, [this] { ++membershipChecks; });
        QObject::connect(&notifier, &EventNotifier::wirelessSessionFinished, [this] { ++sessionsFinished; });
        for (auto menus : {&EventNotifier::wirelessChanged, &EventNotifier::wirelessSessionsAdded})
            QObject::connect(&notifier, menus, [this] { menuStates.push_back(session && session->Connected()); });
    }

    // ---- WirelessConfigurationStore
    QString DatabaseFolder() const override { return defaultFolder; }
    void SetDatabaseFolder(const QString& folder) override { defaultFolder = folder; }
    QString BridgemateProPath() const override { return bmProPath; }
    QString BridgepadPath() const override { return padPath; }
    void SetServerPaths(const QString& bridgematePro, const QString& bridgepad) override
    {
        bmProPath = bridgematePro;
        padPath = bridgepad;
    }

    // ---- WirelessHost
    EventModel& Event() override { return *event; }
    Membership& Members() override { return members; }
    WirelessWindows& Windows() override { return *this; }
    bool EnsureFullMovement() override { return fullMovement; }
    void CheckMapping(cCompetitorMap& map, int section) override
    {
        calls << QStringLiteral("map %1").arg(section);
        if (review)
            review(map);
    }
    void SetPollTimer(bool on) override
    {
        timer.push_back(on);
        calls << (on ? QStringLiteral("on") : QStringLiteral("off"));
    }
    void RunTimerTick() override
    {
        calls << QStringLiteral("tick");
        if (session)
            session->ProcessResults();
    }
    void AddSession() override { ++sessionsAdded; }
    QStringList notStored;  // the results the poll reported not stored
    void ResultNotStored(const QString& report) override { notStored << report; }

    // ---- WirelessWindows: what a session opens
    WirelessStartOptions AskStartOptions() override { return options; }
    void ShowStartupLog(const QString& text) override { logsShown << text; }
    void HideStartupLog() override { ++logHidden; }
    bool AskSuspectResult(const QString& text, bool& repeat) override
    {
        suspectAsked.push_back(text);
        if (whileSuspectShown)
            whileSuspectShown();
        if (suspectAnswers.empty()) {
            ADD_FAILURE() << "unexpected suspicious result: " << text.toStdString();
            return false;
        }
        const auto [yes, rep] = suspectAnswers.front();
        suspectAnswers.erase(suspectAnswers.begin());
        repeat = rep;
        return yes;
    }
    void Wait(int ms) override { waitedMs += ms; }
    void ReviewAwards(int sessionNo, int board) override { reviews.emplace_back(sessionNo, board); }
};

// Servers as records in memory: each kind's caption while it runs; a close is refused
// as often as refuseClose says.
class FakeServerHost : public WirelessServerHost {
public:
    std::map<WirelessServerKind, QString> running;
    int refuseClose = 0;
    int closes = 0;
    struct Started {
        QString program;
        QStringList arguments;
    };
    std::vector<Started> started;

    std::optional<QString> Find(WirelessServerKind kind) override
    {
        auto it = running.find(kind);
        return it == running.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    void Close(WirelessServerKind kind) override
    {
        ++closes;
        if (refuseClose > 0) {
            --refuseClose;
            return;
        }
        running.erase(kind);
    }
    bool Start(const QString& program, const QStringList& arguments) override
    {
        started.push_back({program, arguments});
        return true;
    }
};

class RecordingSeatmock : public SeatmockExchange {
public:
    QStringList infoPaths;
    int reads = 0;
    void WriteSeatmockInfo(Tabulink&, const QString& folder, const QString& baseName) override
    {
        infoPaths << QDir(folder).filePath(baseName);
    }
    bool ReadSeatmockResults(Tabulink&, const QString&) override
    {
        ++reads;
        return false;
    }
};

class WirelessSessionTest : public ::testing::Test {
protected:
    WirelessSessionTest();
    ~WirelessSessionTest() override;

    QString Folder() const { return t.root() + QStringLiteral("/bws"); }
    // A generated Mitchell of tables and boards as a section's movement of a session.
    std::shared_ptr<cMovement> Mitchell(int tables, int boards, int section = 1, int session = 1);
    void ExtendedOptions(const QString& codes, bool on = true);
    // A session started with the servers as the fake has them.
    void Start();
    QString Db() const { return session->CurrentWirelessDatabase; }
    // The event's services: the test's registry, prompter, trace and clock, and the main
    // window that holds the competition date.
    EventServices Services();

    TestContext t;
    Registry registry{t.app->folders(), t.settings};
    Trace trace{t.app->folders(), t.clock};
    FakeMovementHost movementHost;
    EventNotifier notifier;
    FakeMainWindow mainWindow;  // the date: 7 March 2012
    std::unique_ptr<EventModel> event;
    TestWirelessHost host;
    FakeServerHost* servers = nullptr;
    RecordingSeatmock* seatmock = nullptr;
    std::unique_ptr<WirelessSession> session;
};

}  // namespace qm

#pragma once
// A wireless session over a real event and a real database in a folder of the test's
// own: the main window, the server programs and the simulated-terminal files faked.

#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/files/EventModel.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "program/movements/Movement.h"
#include "program/wireless/WirelessSession.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/FakeMovementHost.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace qm {

class TestWirelessHost : public WirelessSessionHost {
public:
    EventModel* event = nullptr;
    ClubMembers members;
    QDate date{2012, 3, 7};
    QString bmProPath;
    QString padPath;
    QString defaultFolder;
    WirelessStartOptions options{false, true, false, 2};
    bool fullMovement = true;
    QStringList logsShown;
    int logHidden = 0;
    std::vector<QString> suspectAsked;
    std::vector<std::pair<bool, bool>> suspectAnswers;  // (yes, repeat), in turn
    std::vector<bool> timer;
    std::vector<bool> menuStates;
    int resultsArrived = 0;
    int fileChanged = 0;
    int sessionsAdded = 0;
    int membershipChecks = 0;
    std::vector<std::pair<int, int>> reviews;
    int waitedMs = 0;

    EventModel& Event() override { return *event; }
    Membership& Members() override { return members; }
    QDate GetCompetitionDate() const override { return date; }
    QString BridgemateProPath() const override { return bmProPath; }
    QString BridgepadPath() const override { return padPath; }
    QString DefaultBridgemateDirectory() const override { return defaultFolder; }
    bool EnsureFullMovement() override { return fullMovement; }
    WirelessStartOptions AskStartOptions() override { return options; }
    void ShowStartupLog(const QString& text) override { logsShown << text; }
    void HideStartupLog() override { ++logHidden; }
    bool AskSuspectResult(const QString& text, bool& repeat) override
    {
        suspectAsked.push_back(text);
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
    void SetPollTimer(bool on) override { timer.push_back(on); }
    void SetWirelessMenuState(bool connected) override { menuStates.push_back(connected); }
    void EnableSessionDelete(bool) override {}
    void ResultsArrived() override { ++resultsArrived; }
    void SetFileChanged() override { ++fileChanged; }
    void ReviewAwards(int session, int board) override { reviews.emplace_back(session, board); }
    void AddSession() override { ++sessionsAdded; }
    void CheckPlayerMembership() override { ++membershipChecks; }
    void HideBoardList() override {}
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
    void WriteSeatmockInfo(Tabulink&, const QString& basePath) override { infoPaths << basePath; }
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

    TestContext t;
    Registry registry{t.app->folders(), t.settings};
    Trace trace{t.app->folders(), t.clock};
    FakeMovementHost movementHost;
    std::unique_ptr<EventModel> event;
    TestWirelessHost host;
    FakeServerHost* servers = nullptr;
    RecordingSeatmock* seatmock = nullptr;
    std::unique_ptr<WirelessSession> session;
};

}  // namespace qm

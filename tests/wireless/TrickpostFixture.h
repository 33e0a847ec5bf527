#pragma once
// What the Trickpost tests share: a shared folder holding a real primed wireless
// database, a host that answers for the event and records the error window's messages,
// a folder seam over the disk that fails chosen renames and reads, and the app.

#include "program/files/EventModel.h"
#include "program/foundation/Registry.h"
#include "program/movements/Movement.h"
#include "program/scoring/Board.h"
#include "program/scoring/ExpectedResult.h"
#include "program/wireless/TrickpostFolder.h"
#include "program/wireless/TrickpostHost.h"
#include "program/wireless/TrickpostInterface.h"
#include "platform/Settings.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/FakeMovementHost.h"
#include "tests/support/Scripted.h"
#include "tests/support/FakeTrickpostApp.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <QSet>

#include <map>
#include <optional>
#include <memory>
#include <utility>

namespace qm {

// A disk whose renames to chosen names fail a number of times, whose reads of chosen
// files fail, and whose writes fail once a chosen number of bytes is reached.
struct FlakyTrickpostFolder : DiskTrickpostFolder {
    std::map<QString, int> failRenamesTo;  // file name -> failures left
    RenameResult failWith = RenameResult::kAccess;
    QSet<QString> unreadable;  // file names
    qint64 failWritesAt = -1;
    int pauses = 0;

    std::unique_ptr<TrickpostTempFile> create(const QString& path) override;
    RenameResult rename(const QString& from, const QString& to, QString* why) override;
    ReadResult read(const QString& path, qint64 limit, QByteArray* bytes, bool* overLimit) override;
    void pause(int) override { ++pauses; }
};

// The event the exchange describes: a real event dated by a fake main window, with
// movements made seat by seat, the results the session expects, the club's members and
// the error window's messages.
struct TrickpostEventHost : TrickpostHost {
    TrickpostEventHost();
    TrickpostEventHost(const TrickpostEventHost&) = delete;
    TrickpostEventHost& operator=(const TrickpostEventHost&) = delete;

    // An empty movement of the section in the session, which are made as needed.
    cMovement& NewMovement(int section = 1, int session = 1);
    // The session's board sets: group by group, the sets and their boards each
    // ("1,3" of 2 boards then "2,4,5" of 1 lays out 1-2, 3, 4-5, 6, 7).
    static void BoardSets(cMovement& movement, const QString& groups);
    // A round at a table, as one slot a board set.
    static void Seat(cMovement& movement, int table, int ns, int ew, std::initializer_list<int> sets);
    // The movement NewMovement made for the section in the session.
    cMovement& movement(int section = 1, int session = 1);
    // A real board of the current session in a box (0 for none).
    cBoard& board(int number, int box = 0);
    // The event's rankings as a scoring run leaves them: the North-South (or only) list,
    // and the East-West list when there is one; none clears them.
    void Ranked(std::optional<RankingPool> ns, std::optional<RankingPool> ew = std::nullopt);

    Tabulink* link = nullptr;
    QStringList shown;
    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    ScriptedPrompter prompter;
    FakeMainWindow main;
    FakeMovementHost movements;
    ClubMembers membership{true};  // the club database: its members with national numbers are the national list
    EventModel event;
    ExpectedResults expected;
    bool hasMembership = true;
    int played = 0;  // the session the tables play; 0: the host keeps none

    Tabulink& WirelessObject(const QString&) override { return *link; }
    void ShowTrickpostError(const QString& text) override { shown << text; }
    const ExpectedResults& Expected() const override { return expected; }
    EventModel& Event() override { return event; }
    Membership* MembershipList() override { return hasMembership ? &membership : nullptr; }
    int PlayedSession() override { return played; }
};

class TrickpostTest : public WirelessTest {
protected:
    TrickpostTest();
    static QString PrimedTemplate();

    QString folder() const { return dir.path(); }
    // Starts the interface on the primed database and writes the event file.
    void start();
    // The lines of a log in the shared folder, without their times.
    QStringList logLines(const QString& name) const;
    QStringList dailyLog() const { return logLines(QStringLiteral("tpLog01022025.txt")); }
    QByteArray bytes(const QString& name) const { return FileBytes(dir.filePath(name)); }
    // Section 1 of session 1 with tables seated by a movement of one round: pair t
    // against pair t at table t, on board set t of three boards.
    void seatTables(int tables);

    std::unique_ptr<Tabulink> link;
    FlakyTrickpostFolder disk;
    TrickpostEventHost host;
    TrickpostInterface trickpost{TrickpostServices{&clock, &disk, &host}};
    FakeTrickpostApp app{dir.path(), QStringLiteral("SpringPairs010225")};
};

// Six tables of one round, the exchange started: what the app's devices send.
class TrickpostDeviceTest : public TrickpostTest {
protected:
    void SetUp() override
    {
        seatTables(6);
        for (int t = 1; t <= 6; ++t)
            Exec(eventPath(), {QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair, "
                                              "LowBoard, HighBoard) VALUES (1, %1, 1, %1, %1, 1, 3)")
                                   .arg(t)});
        start();
    }
    QString owner(int table) { return link->getTableOwnerID(1, static_cast<qint16>(table)); }
    QList<QVariantList> players()
    {
        return Rows(eventPath(), QStringLiteral("SELECT \"Table\", Direction, Number, Name FROM PlayerNumbers WHERE "
                                                "Name <> '' ORDER BY \"Table\", Direction"));
    }
    QList<QVariantList> received()
    {
        return Rows(eventPath(), QStringLiteral("SELECT \"Table\", Round, Board, PairNS, PairEW, Declarer, "
                                                "\"NS/EW\", Contract, Result, LeadCard FROM ReceivedData"));
    }
    bool logged(const QString& line) { return dailyLog().contains(line); }
};

}  // namespace qm

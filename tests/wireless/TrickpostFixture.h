#pragma once
// What the Trickpost tests share: a shared folder holding a real primed wireless
// database, a host that answers for the event and records the error window's messages,
// a folder seam over the disk that fails chosen renames and reads, and the app.

#include "program/wireless/TrickpostFolder.h"
#include "program/wireless/TrickpostHost.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/scoring/Board.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/Scripted.h"
#include "tests/support/ScoringWorld.h"
#include "tests/support/FakeTrickpostApp.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <QSet>

#include <map>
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
    bool read(const QString& path, qint64 limit, QByteArray* bytes, bool* overLimit) override;
    void pause(int) override { ++pauses; }
};

// A movement given round by round.
struct FakeTrickpostMovement : TrickpostMovement {
    struct Round {
        int ns = 0, ew = 0, south = 0, west = 0;
        QString boards;
        bool shared = false;
    };
    QString name = QStringLiteral("Mitchell");
    bool forcedMitchell = false;
    int winners = 2;
    std::map<int, std::vector<Round>> tables;  // table -> rounds
    std::map<int, QString> boardMoves;         // table -> board instructions
    std::map<int, int> firstIncomplete;

    QString MovementName() const override { return name; }
    bool ForcedMitchell() const override { return forcedMitchell; }
    int NumberOfWinners() const override { return winners; }
    int MaxTableNo() const override { return tables.empty() ? 0 : tables.rbegin()->first; }
    int RoundsAtTable(int table) const override
    {
        auto it = tables.find(table);
        return it == tables.end() ? 0 : static_cast<int>(it->second.size());
    }
    QString MovementInstructions(int table, int which) const override;
    int AtTable(int table, int round, int seat) const override;
    QString BoardsAtTable(int table, int round) const override { return at(table, round).boards; }
    bool usingSharedBoards(int table, int round) const override { return at(table, round).shared; }
    int GetFirstIncompleteRoundAtTable(int table) const override
    {
        auto it = firstIncomplete.find(table);
        return it == firstIncomplete.end() ? 1 : it->second;
    }
    std::vector<TrickpostSeatedCompetitor> competitors;
    std::vector<TrickpostSeatedCompetitor> AllCompetitorsInMovement() const override { return competitors; }
    const Round& at(int table, int round) const { return tables.at(table).at(static_cast<size_t>(round - 1)); }
};

// Real boards of session 1, numbered as the event numbers its competitors (one list
// across sections), with what a board asks of the event answered plainly.
struct TrickpostBoards : ScoringWorld {
    explicit TrickpostBoards(const Trace& trace);
    // A board of the session in a box (0 for none).
    cBoard& board(int number, int box = 0) { return NewBoardIn(results, number, box, 1); }

    ScriptedPrompter prompter;
};

struct FakeTrickpostHost : TrickpostHost {
    Tabulink* link = nullptr;
    QStringList shown;
    QDate date{2025, 2, 1};
    QString name = QStringLiteral("Spring Pairs");
    qint16 session = 1;
    qint16 sections = 1;
    bool individual = false, teams = false, forcedMitchell = false, swiss = false, swissLastRound = false;
    ScoringMethod scoring = ScoringMethod::kMatchPoints;
    int impMethod = 0;
    std::map<std::pair<int, int>, const TrickpostMovement*> movements;  // (section, session)
    std::map<int, int> teamOf;                                          // competitor -> team
    std::map<std::pair<int, bool>, std::array<TrickpostPlayer, 2>> competitors;
    std::vector<cBoard*> boards;
    std::optional<std::vector<cRankingListStrings>> nsList, ewList;
    int toCome = 0;
    ClubMembers membership{true};  // the club database: its members with national numbers are the national list
    bool hasMembership = true;

    Tabulink& WirelessObject(const QString&) override { return *link; }
    void ShowTrickpostError(const QString& text) override { shown << text; }
    QDate CompetitionDate() const override { return date; }
    QString CompetitionName() const override { return name; }
    qint16 CurrentSession() const override { return session; }
    qint16 NumberOfSections() const override { return sections; }
    bool Individual() const override { return individual; }
    bool Teams() const override { return teams; }
    bool ForcedMitchell() const override { return forcedMitchell; }
    bool Swiss() const override { return swiss; }
    bool SwissLastRound() const override { return swissLastRound; }
    ScoringMethod Scoring() const override { return scoring; }
    int IMPCalculationMethod() const override { return impMethod; }
    const TrickpostMovement* Movement(int section, int sessionNo) const override
    {
        auto it = movements.find({section, sessionNo});
        return it == movements.end() ? nullptr : it->second;
    }
    int TeamContaining(int number) const override
    {
        auto it = teamOf.find(number);
        return it == teamOf.end() ? 0 : it->second;
    }
    std::optional<std::array<TrickpostPlayer, 2>> CompetitorPlayers(int number, bool ew) const override
    {
        auto it = competitors.find({number, ew});
        if (it == competitors.end())
            return std::nullopt;
        return it->second;
    }
    std::vector<cBoard*> CurrentSessionBoards() override { return boards; }
    std::optional<std::vector<cRankingListStrings>> RankingList(bool ew) override { return ew ? ewList : nsList; }
    int ResultsStillToCome() override { return toCome; }
    Membership* MembershipList() override { return hasMembership ? &membership : nullptr; }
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
    // Section 1 with tables seated by a two-table movement of one round.
    void seatTables(int tables);

    std::unique_ptr<Tabulink> link;
    FlakyTrickpostFolder disk;
    FakeTrickpostHost host;
    FakeTrickpostMovement movement;
    TrickpostBoards boards{trace};
    TrickpostInterface trickpost{TrickpostServices{&clock, &disk, &host}};
    FakeTrickpostApp app{dir.path(), QStringLiteral("SpringPairs010225")};
};

}  // namespace qm

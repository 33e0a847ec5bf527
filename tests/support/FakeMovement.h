#pragma once
// A movement for tests, built from a table of who sits where in each round.
// It answers the competition's questions from that table and refuses missing
// competitors with the real movement's messages.

#include "program/competition/Neighbours.h"
#include "program/foundation/IntegerList.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace qm {

class cCompetition;

struct FakeSeating {
    int table = 1;
    int round = 1;
    int ns = 0;  // number within the section
    int ew = 0;
    int lowBoard = 1;
    int highBoard = 1;
};

class FakeMovement : public MovementView {
public:
    FakeMovement() = default;
    FakeMovement(QString name, std::vector<FakeSeating> seating) : name_(std::move(name)), seating_(std::move(seating))
    {}

    // Pairs firstPair, firstPair + 1, ... seated two to a table at tables 1..tables,
    // the same in each of rounds rounds, boardsPerRound boards a round.
    static std::shared_ptr<FakeMovement> Pairs(int firstPair, int tables, int rounds = 1, int boardsPerRound = 2,
                                               QString name = QStringLiteral("Fake movement"));
    // A score-sheet-only card (no tables).
    static std::shared_ptr<FakeMovement> ScoreSheet();

    // Knobs the tests set.
    const cCompetition* competition = nullptr;  // for collection keys and the section prefix of refusals
    bool forcedMitchell = false;
    bool matchPlay = false;
    bool longThreesomes = false;
    int pairsPerTeam = 0;
    bool individual = false;
    bool swissPairs = false;
    bool full = true;
    int minBoardsPerOpponent = 0;  // 0: the smallest round's boards
    int totalBoards = 0;           // 0: the boards of table 1's rounds
    int boxForTables = 0;
    std::vector<int> threesomeTables;                  // tables that answer IsTeamsThreesome
    std::vector<std::pair<int, int>> roundsOutOfPlay;  // (table, round)
    QString refusal;                                   // when set, MissingPlayer raises it
    int missingCalls = 0;                              // calls of MissingPlayer
    QString playerList = QStringLiteral("1-8");        // what PlayerList answers
    QString boardsUsed = QStringLiteral("1-16");       // what BoardsUsed answers
    int firstBoardSet = 0;                             // the last SetFirstBoardNo; 0 before any
    std::vector<int> boardCalls;                       // -box for SetFirstBoxNo, board for SetFirstBoardNo, in order
    const cCompetitorMap* appliedMap = nullptr;        // the last map given to ApplyCompetitorMapping
    int appliedMaps = 0;

    bool ForcedMitchell() const override { return forcedMitchell; }
    bool MatchPlay() const override { return matchPlay; }
    bool PlaysLongThreesomes() const override { return longThreesomes; }
    int PairsPerTeam() const override { return pairsPerTeam; }
    int SessionNo() const { return sessionNo_; }
    void SetSessionNo(int session) override { sessionNo_ = session; }
    int SectionNo() const { return sectionNo_; }
    void SetSectionNo(int section) override { sectionNo_ = section; }

    std::shared_ptr<MovementView> Clone() const override { return std::make_shared<FakeMovement>(*this); }
    bool IsFullMovement() const override { return full; }
    bool ValidMovement() const override { return full || !seating_.empty(); }
    bool IsSwissPairs() const override { return swissPairs; }
    QString MovementName() const override { return name_; }
    SeatingFormat MovementFormat() const override;

    int MaxPlayerNo(int direction, bool flag) const override;
    int MaxTableNo() const override;
    int MaxRoundsPerTable() const override;
    int MinBoardsPerOpponent() const override;
    int TotalBoards() const override;
    int TablesInPlay(bool countPartTables) const override;
    bool InvolvesCompetitor(int number, bool ew) const override;
    int BoxPlayedBy(int numberWithinSection, bool ew) const override;
    cBoardRange FindBoardRange(int board, int box) const override;
    void AddBoxNos(cIntegerList& boxes) const override;
    void AddCompetitorsToCollection(CompetitorIDCollection& collection) const override;
    QString PlayerList() const override { return playerList; }
    QString BoardsUsed() const override { return boardsUsed; }
    void SetFirstBoardNo(int n) override
    {
        firstBoardSet = n;
        boardCalls.push_back(n);
    }
    void SetFirstBoxNo(int n) override { boardCalls.push_back(-n); }
    void ApplyCompetitorMapping(const cCompetitorMap& map) override
    {
        appliedMap = &map;
        ++appliedMaps;
    }

    // Boards are played in box boxForTables: once per seating whose range holds them
    // and whose pairs are both present.
    int ExpectedScores(int board, int box) const override;
    int FirstBoardNo() const override;
    int HighestKnownBoard(int box) const override;

    std::vector<cCompetitorID> GetMissingPlayers() const override { return missing_; }
    void ClearMissingPlayers() override { missing_.clear(); }
    void MissingPlayer(int numberWithinSection, bool ew, bool applyLimits) override;
    void SetContiguousBlock(int first) override;

    // Table cards from the seating table; numbers are combined with the section, and a
    // round listed in roundsOutOfPlay (or with a missing pair) is not in play.
    int RoundsAtTable(int table) const override;
    cIntegerList BoardsAtTable(int table, int round) const override;
    int BoxNoAtTable(int table) const override;
    bool GetTableCardInfo(int table, int round, int& ns, int& ew, int& south, int& west) const override;
    bool IsTeamsThreesome(int table) const override;

    const std::vector<FakeSeating>& seating() const { return seating_; }

private:
    bool Seats(int number, bool ew) const;
    const FakeSeating* At(int table, int round) const;
    int Combined(int number) const;
    bool IsMissing(int number, bool ew) const;

    QString name_;
    std::vector<FakeSeating> seating_;
    std::vector<cCompetitorID> missing_;
    int sessionNo_ = 0;
    int sectionNo_ = 0;
};

}  // namespace qm

#pragma once
// Where boards meet the competition model: the results container keeps real boards
// through ResultBoard, and hands them back to boards and score lines as boards. The
// board class only forwards; the logic stays with the board it wraps.

#include "program/competition/ResultNeighbours.h"
#include "program/scoring/Board.h"
#include "program/scoring/ScoringNeighbours.h"

namespace qm {

class cCompetition;
class cCompetitorMap;
class cResult;

// A board as the results container keeps it: the board itself, reached through
// board().
class ContainerBoard final : public ResultBoard {
public:
    // Raises Overflow for a number, box or session beyond 16 bits.
    ContainerBoard(const ScoringEnv& env, int board, int box, int session);

    cBoard& board() { return board_; }
    const cBoard& board() const { return board_; }

    int boardNo() const override { return board_.boardNo; }
    int boxNo() const override { return board_.boxNo; }
    int SessionNo() const override { return board_.SessionNo; }
    bool ContainsWeightedScores() const override { return board_.ContainsWeightedScores; }

    int ScoreLines(int section) const override { return board_.ScoreLines(section); }
    int TimesPlayed(int section) const override { return board_.TimesPlayed(section); }
    // Some line lies in the section of the container's filter (any line without
    // one); the argument is not consulted.
    bool WasPlayedInSection(int section) const override;
    bool CollateBefore(const ResultBoard& other) const override;
    void SortScores(int order) override { board_.SortScores(order); }
    bool AnyAwards() const override { return board_.AnyAwards(); }
    void CheckValidFor(int exportTarget) const override { board_.CheckValidFor(exportTarget); }
    void DeleteScoreFor(int competitorNumber, bool ew) override { board_.DeleteScoreFor(competitorNumber, ew); }
    bool HoldsLineFor(int northSouth, int eastWest) const override;
    int ScoreLineContaining(int number, bool ew) const override { return board_.ScoreLineContaining(number, ew); }
    // The set of the line's seat (seats beyond 2 only in an individual event).
    cWeightedScores* GetWeightedScoreByIndex(int line, int seat) const override;
    void ProcessMapping(const cCompetitorMap& map) override { board_.ProcessMapping(map); }

private:
    cBoard board_;
    const ScoringEnv& env_;
};

// The factory the results container makes its boards with.
BoardFactory ContainerBoardFactory(const ScoringEnv& env);

// The board a container entry holds; raises Type mismatch for an entry that is
// not a ContainerBoard.
cBoard& BoardOf(ResultBoard& entry);

// The board of that key in the container (session 0: the current one), created when
// asked; null when there is none (or, created, for a board number below 1).
cBoard* BoardIn(cResult& results, int board, int box, int session, bool create);
// The board under that key, made when missing; raises Invalid procedure call for a
// board number below 1.
cBoard& NewBoardIn(cResult& results, int board, int box, int session);

}  // namespace qm

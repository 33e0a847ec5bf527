#pragma once
// Where boards meet the competition model: the results container answers boards
// and score lines through ScoringResults, and keeps real boards through
// ResultBoard. Each class only forwards; the logic stays with the class it wraps.

#include "program/competition/ResultNeighbours.h"
#include "program/scoring/Board.h"
#include "program/scoring/ScoringNeighbours.h"

namespace qm {

class cCompetition;
class cCompetitorMap;
class cResult;

// A board as the results container keeps it: the board itself, reached through
// board().
class ContainerBoard : public ResultBoard {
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

// The results container, as boards ask it.
class ResultsForScoring : public ScoringResults {
public:
    explicit ResultsForScoring(cResult& results) : r_(results) {}

    int SortOrder() const override;
    int SectionFilter() const override;
    bool Mitchell() const override;
    BasicScoring BasicScoringMethod() const override;
    void MakeSureCompetitorExists(int number, bool ew) override;
    void SetCompetitorPole(int number, bool ew, int session, int pole) override;
    cBoard* Board(int board, int box, int session, bool create) override;
    cBoard& NewBoard(int board, int box, int session) override;
    // Among the boards the container counts as played.
    std::vector<std::pair<int, int>> MaxBoardNos(int session) const override;
    void UpdateScoreCard(int number, bool ew, int board, qint16 resultType, double points, int opponent,
                         int comparisons, qint32 pointsDifference, int pole) override;
    std::optional<double> CompetitorPoints(int number, bool ew, int board) const override;
    int IMPCalculationMethod() const override;
    int ExtremesToIgnore() const override;
    // Bit 24 of the current competition type's options.
    bool RoundAggregateAverages() const override;
    void SetOpponents(int number, bool ew, int board, int opposingTeam) override;
    void AddAnomaly(const QString& text, int seriousness) override;
    CompetitorPtr GetCompetitor(int number, bool ew) const override;
    bool RealResultsFor(int number, bool ew) const override;

private:
    cResult& r_;
};

}  // namespace qm

#pragma once
// Where boards meet the competition model: the competition and the results
// container answer boards and score lines through ScoringCompetition and
// ScoringResults, and the container keeps real boards through ResultBoard. Each
// class only forwards; the logic stays with the class it wraps.

#include "program/competition/ResultNeighbours.h"
#include "program/scoring/Board.h"
#include "program/scoring/ScoringNeighbours.h"

namespace qm {

class cCompetition;
class cCompetitorMap;
class cResult;

// The competition, as boards ask it.
class CompetitionForScoring : public ScoringCompetition {
public:
    explicit CompetitionForScoring(const cCompetition& competition) : c_(competition) {}

    qint16 NumberOfSections(qint16 session) const override;
    qint16 NumberOfSessions() const override;
    qint16 CurrentSession() const override;
    bool Individual() const override;
    bool ForcedMitchell() const override;
    bool UniqueNumbersAcrossSections() const override;
    ScoringMethod Scoring() const override;
    qint16 RoundingDecimals() const override;

    int GetPlayersSection(int number, int session) const override;
    QString CompetitorIDString(int number, bool ew, int flags) const override;
    MovementKind MovementType() const override;
    const MovementQueries* GetMovement(int section, int session) const override;
    cBoardRange BoardRangeInfo(int section, int session, int board, int box) const override;
    int MaxMovementBox(int session) const override;
    cIntegerList BoxNos(int session, bool includeEmergencyBoxes) const override;
    int BoxPlayedBy(int number, bool ew, int session) const override;
    bool IsSwiss() const override;
    bool ACBLPairsScoring() const override;
    int IMPRoundingDecimals() const override;
    int TeamsScoringMethod() const override;
    const cTeam* FindTeamContaining(int competitorNumber) const override;
    void SplitOutSectionAndNumber(int number, int session, int& section, int& numberWithinSection) const override;
    int CompetitorNumberFromSectionAndNumber(int number) const override;

private:
    const cCompetition& c_;
};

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

#pragma once
// The scoring run: every session from the first to the current one is scored board
// by board, the director's adjustments are applied, the session is checked for
// missing or uneven results, the competitors' session scores are totalled and
// ranked, and the master points are asked for. What the run finds wrong goes to the
// anomalies list; what it leaves behind (tops, the sessions' records and ranking
// lists, the 70% rule's fields) is kept in the results container.

#include "program/competition/Competitor.h"
#include "program/competition/MasterPoints.h"
#include "program/competition/StrataInfo.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace qm {

class CompetitionTeam;
class cAdjustments;
class cBoard;
class cIntegerList;
class cResult;
class ResultBoard;
struct ScoringEnv;

// One director's adjustment, as far as the run needs to know it.
struct AdjustmentDetails {
    int SessionNumber = 1;
    int SectionAndNumber = 0;
    int Kind = 0;  // 0 total, 1 discount, 2 overrule
    double Amount = 0;
    int Position = 0;  // its place in the list (from 1); 0 when it has none
};

using StrataFactory = std::function<std::shared_ptr<StrataInfo>()>;

// The Trickpost exchange files.
class TrickpostFiles {
public:
    virtual ~TrickpostFiles() = default;
    virtual bool TrickpostMode() const = 0;
    virtual void WriteCompetitionStateFile(bool onlyIfChanged) = 0;
    virtual void WriteUnpublishedBoardResults() = 0;
    virtual void WriteRankingFile() = 0;
};

// What the run works with. The environment of the boards and the results container
// are required; the rest may be null (no adjustments, no strata, ...). The teams of a
// teams event are the competition's own.
struct ScoringDriverServices {
    const ScoringEnv* env = nullptr;
    cResult* results = nullptr;
    cAdjustments* adjustments = nullptr;
    StrataFactory makeStrata;
    MasterPointHost* masterPoints = nullptr;
    TrickpostFiles* trickpost = nullptr;
};

class cScoringDriver {
public:
    explicit cScoringDriver(ScoringDriverServices services);

    // Scores sessions 1 to the current one and returns the last one's result.
    bool ScoreUp();
    // At least two boards of the current session were each played more than once.
    bool Scorable() const;
    // The strata of the last run; null when the event is not stratified.
    std::shared_ptr<StrataInfo> Strata() const { return strata_; }

private:
    bool ScoreUpSession(bool isLastSession);
    std::vector<cBoard*> SessionBoards(int minLines);
    // The entries of the boards container in the session, in the container's order;
    // null when the run's index of them does not answer for the container as it is.
    const std::vector<ResultBoard*>* IndexedSessionBoards(int session);
    // The competitor pools, each once.
    std::vector<const CompetitorPool*> Pools() const;
    void CheckBoard(const cBoard& board, int linesOnPrevious, int mostLines, int highestPlayedTwice, int boardsPerSet,
                    int& setFirst, int& setLast);
    void ApplyAdjustments(int top);
    // The scored boards that hold a line of each section, counted board by board as
    // they are scored.
    struct ScoredBoardsBySection {
        int allScored = 0;
        std::vector<int> bySection;  // by section from 1
        explicit ScoredBoardsBySection(int sections);
        // A scored board, with the sections that have a line on it.
        void Count(std::span<const int> sectionsWithLines);
    };
    void ApplyTheSeventyPercentRule(const ScoredBoardsBySection& scored, int top);
    // A session's run in steps: the boards with more than one score line (the others
    // said as anomalies), the competitors reset, the boards' line counts, the boards
    // scored and checked.
    std::vector<cBoard*> BoardsToScore();
    void ResetCompetitors(const std::vector<cBoard*>& boards) const;
    struct BoardLineCounts {
        int mostPlayed = 0;
        int highestPlayedTwice = 0;
        int mostLines = 0;
        int mostLinesBoard = 0;
        int fewestLines = 0;
        int fewestLinesBoard = 0;
    };
    BoardLineCounts CountBoardLines(const std::vector<cBoard*>& boards) const;
    struct SessionBoardsScored {
        ScoredBoardsBySection scored;
        std::vector<cBoard*> withAverages;  // their averages are given after the other boards
        bool fractional = false;
        explicit SessionBoardsScored(int sections) : scored(sections) {}
    };
    SessionBoardsScored ScoreBoards(const std::vector<cBoard*>& boards, int top, const BoardLineCounts& counts);
    void SayUnevenBoards(const BoardLineCounts& counts) const;
    void SetMitchellFlag();
    // Adds the session's boards played to each pool competitor's count of the run.
    void CountBoardsPlayed(int session);
    // The competitor's boards played in the sessions before the session, as the run
    // has counted them; nullopt when it has not counted every one of them.
    std::optional<int> BoardsPlayedBefore(const cCompetitor& competitor, int session) const;
    void SetRankings(bool isLastSession, int which);
    // Lists the competitors with tie-breaks and without, each into its list when given,
    // and returns the order of their scores; an order given as same serves again when
    // every competitor scores as it did there.
    RankingOrder PlaceInList(RankingPool* withTieBreak, RankingPool* withoutTieBreak,
                             const std::vector<const CompetitorPtr*>& competitors, bool sessionOnly,
                             const RankingOrder* same);
    void SetStrataPositions(const std::vector<CompetitorPtr>& group, std::vector<int>& nextPosition);
    // The competition's teams in the session (of the section filter), in team-number
    // order; teams the competition did not make itself (other team factories) are left
    // out.
    std::vector<std::shared_ptr<CompetitionTeam>> TeamsInSession(int session) const;
    // The teams of the standings after the session: those that play it and those
    // withdrawn from an earlier one, whose results stand.
    std::vector<std::shared_ptr<CompetitionTeam>> TeamsToDate(int session) const;
    // The team whose members include the competitor; null when none of those does.
    std::shared_ptr<CompetitionTeam> TeamContaining(int competitorNumber) const;
    // The section-1 movement of the session is played as matches.
    bool MatchPlay(int session) const;
    void RankTeams();
    void CountMatchesWon();
    void CalculateMasterPoints();
    bool Teams() const;
    int BoardsRankOption() const;
    void AddAnomaly(const QString& text, int seriousness) const;
    // Lines are composed only for a trace: a run without one does no text work for it.
    bool Tracing() const;
    void TraceLine(const QString& text) const;

    ScoringDriverServices s_;
    cResult& r_;
    const ScoringEnv& env_;
    std::shared_ptr<StrataInfo> strata_;
    // Found once a run, so that a run of many sessions does not walk every session's
    // boards and every competitor's earlier sessions again at each session. Both are
    // made afresh by each run.
    struct BoardsBySession {
        std::shared_ptr<ResultCollection<ResultBoard>> boards;  // held: another collection never passes for it
        quint64 generation = 0;
        int lastSession = 0;                              // the run's: no later session is asked for
        std::vector<std::vector<ResultBoard*>> sessions;  // by session from 1
    };
    BoardsBySession boardsBySession_;
    struct BoardsCounted {
        CompetitorPtr competitor;  // held: another competitor never takes its place
        int boards = 0;
        int through = 0;  // the last session counted
    };
    std::unordered_map<const cCompetitor*, BoardsCounted> boardsToDate_;
};

}  // namespace qm

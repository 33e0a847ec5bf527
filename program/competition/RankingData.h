#pragma once
// The small value classes that scoring and the competitors share: a competitor's
// ranking record for a session or for the event to date, the result of one teams
// match, and one master-point award.

#include "program/competition/KeyedList.h"
#include "program/foundation/ExactPoints.h"
#include "program/foundation/ScoringMethods.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace qm {

// A number as plain text in the C locale to 15 significant figures, as scores and
// points are shown in texts built from them ("43.5", "75").
QString GeneralNumberText(double value);

// One teams match of one session against one opposing team.
struct cMatchResult {
    qint16 IMPPlus = 0;
    qint16 IMPMinus = 0;
    qint16 MatchLength = 0;
    qint16 LastBoardInMatch = 0;
    qint32 VPScore = 0;
    qint16 OpposingTeam = 0;
    bool ShortThreesome = false;
    bool Threesome = false;
    bool IsDraw = false;

    // IMPPlus - IMPMinus, doubled for the short match of a three-team round;
    // a result beyond 16 bits raises overflow.
    qint16 TotalIMP() const;
    // A copy of every field but IsDraw, which starts false.
    std::shared_ptr<cMatchResult> Clone() const;
    // 1 or more adds to IMPPlus; less takes its size onto IMPMinus.
    void AddIMP(qint16 imps);
};

using MatchResultPtr = std::shared_ptr<cMatchResult>;
// Match results keyed by the opposing team's number key with section 0.
using MatchResultCollection = KeyedList<MatchResultPtr>;

// What CompareScore consults once the ranking scores and tie-break scores are
// level: the container's basic scoring method, and where to note that a
// head-to-head comparison decided.
struct HeadToHead {
    BasicScoring basicScoringMethod = BasicScoring::kMatchPoints;
    bool* someRankedOnHeadToHead = nullptr;
};

class cRankingData;

// What a team's ranking from its matches consults.
struct MatchScoring {
    bool rankOnVPs = false;  // "Use VPs to rank teams."
    bool firstSession = true;
    // Victory points of an IMP margin over a match's boards, and of a draw.
    std::function<int(double imps, int boards, bool threesome)> vpScore;
    std::function<int(int boards, bool threesome)> vpScoreForDraw;
    // The opposing team's victory points, or IMPs, in the sessions before this one.
    std::function<double(int team)> vpInEarlierSessions;
    std::function<double(int team)> impInEarlierSessions;
};

// A competitor's ranking record. Positions start at 0 and tie counts at 1; each is
// kept twice, for the ranking with tie-breaks and for the one without. What every
// ranking pass reads and writes comes first, then what only teams and Swiss events
// fill, then the places in strata: a record made by NewRankingRecord starts a cache
// line, so a pairs ranking touches two lines of it and never the strata.
class cRankingData {
    double rankingScore_ = 0;

public:
    double TieBreakerScore = 0;
    double ExcludingHandicap = 0;
    // A match-point record's percentage before handicap exactly; ExcludingHandicap is
    // it converted once. 0 in records of other scoring.
    ExactPoints ExactPercentage;

private:
    qint16 position_[2] = {0, 0};
    qint16 ties_[2] = {1, 1};

public:
    qint16 ScoresRecorded = 0;
    qint16 IMPWithTiers = 0;
    qint16 VPWithTiers = 0;

private:
    // A stratum place has been written: the arrays below may hold something.
    bool hasStrata_ = false;

public:
    // A collection in a teams competition, null otherwise.
    std::shared_ptr<MatchResultCollection> MatchResults;
    QString MatchesWon;
    QString ThreesomesWon;

    double RankingScore() const { return rankingScore_; }
    void SetRankingScore(double score) { rankingScore_ = score; }
    qint16 Position(bool withTieBreak) const { return position_[withTieBreak ? 1 : 0]; }
    void SetPosition(bool withTieBreak, qint16 position) { position_[withTieBreak ? 1 : 0] = position; }
    qint16 NumberOnThisScore(bool withTieBreak) const { return ties_[withTieBreak ? 1 : 0]; }
    void SetNumberOnThisScore(bool withTieBreak, qint16 count) { ties_[withTieBreak ? 1 : 0] = count; }
    // Strata are numbered from 1; a stratum never written reads 0.
    qint16 PositionInStratum(int stratum) const;
    void SetPositionInStratum(int stratum, qint16 position);
    qint16 TiesInStratum(int stratum) const;
    void SetTiesInStratum(int stratum, qint16 ties);
    int uboundPositionInStratum() const { return static_cast<int>(positionInStratum_.size()); }
    int uboundTiesInStratum() const { return static_cast<int>(tiesInStratum_.size()); }
    // Every field back to a new record's value. The strata are touched only when
    // written, so blanking a pairs record reads and writes its first two lines only.
    void Blank();

    // 1 when this record ranks above other (or other is null), 2 below, 0 level.
    // Ranking scores within 1e-5 are level; with tie-breaks the tie-break scores
    // then decide, and in teams events the head-to-head totals.
    int CompareScore(const cRankingData* other, bool useTieBreak, const HeadToHead& headToHead = {}) const;
    // Ranking scores within 1e-5 and tie-break scores equal: what head-to-head decides.
    bool LevelWith(const cRankingData& other) const;

    // ---- Teams ----
    // The ranking score from the match results: victory points or IMPs, with the
    // opponents' earlier totals as tie-break (the IMP total in the first session of a
    // VP-ranked event), plus previous's score when given.
    void ScoreMatches(bool threesome, bool shortThreesome, double startScore, const cRankingData* previous,
                      const MatchScoring& how);
    // Net IMPs, or victory points, against one opposing team (0: all of them).
    qint32 TotalIMP(int opponent) const;
    qint32 TotalVP(int opponent) const;
    // The match against the team was won by at least 1 IMP.
    bool BeatTeam(int team) const;
    // Every field, both positions and counts, both stratum arrays and copies of the
    // match results under their keys.
    void Copy(const cRankingData& source);
    std::shared_ptr<cRankingData> Clone() const;

private:
    std::vector<qint16> positionInStratum_;
    std::vector<qint16> tiesInStratum_;
};

using RankingDataPtr = std::shared_ptr<cRankingData>;

// A blank record whose shared block starts a cache line.
RankingDataPtr NewRankingRecord();

// One ranking list built from records given in arrival order: returns their indexes
// best first and sets each record's position (1 + the records placed before its tie)
// and tie count for the list (useTieBreak picks the copy). Scores are banded from the
// top: a band holds the scores less than 1e-5 below its best one, and its records are
// level on score, so close scores in a chain cannot make the order circular. Within a
// band, with tie-breaks, the tie-break score and then the head-to-head totals decide
// (noted in headToHead when they do); records still level share their position and
// keep their arrival order.
std::vector<size_t> RankRecords(const std::vector<cRankingData*>& records, bool useTieBreak,
                                const HeadToHead& headToHead);

// The records of RankRecords sorted on score once, for the list with tie-breaks and
// the one without.
class RankingOrder {
public:
    explicit RankingOrder(std::vector<cRankingData*> records);
    // Takes same's sort when every record scores as same's record of its index (the
    // session's records and the event's in a first session); sorts afresh otherwise.
    RankingOrder(std::vector<cRankingData*> records, const RankingOrder& same);
    // What RankRecords returns and sets.
    std::vector<size_t> Rank(bool useTieBreak, const HeadToHead& headToHead) const;

private:
    struct Scored {
        double score;
        size_t index;
    };
    void Sort();

    std::vector<cRankingData*> records_;
    // Best score first, then arrival order; the sort reads no record.
    std::vector<Scored> scored_;
};

// One master-point award: points of one colour for one session, or for the
// event's overall ranking when SessionNo is below 1.
struct cMasterPointAward {
    double Points = 0;
    qint32 Colour = 0;
    qint16 SessionNo = 0;

    std::shared_ptr<cMasterPointAward> Clone() const { return std::make_shared<cMasterPointAward>(*this); }
    bool RankingAward() const { return SessionNo < 1; }
};

using MasterPointAwardPtr = std::shared_ptr<cMasterPointAward>;
// Awards keyed by NumberKey(SessionNo, Colour).
using MasterPointAwardCollection = KeyedList<MasterPointAwardPtr>;

}  // namespace qm

#pragma once
// CompetitionTeam: the competition's own team of a teams event. It records its
// member pairs, captain, name and, per session, its line-up (which member pair sits
// in which position; positions 1 and 2 are twins, 3 and 4, and so on), and writes and
// reads its record of the results file. In a forced-Mitchell event a team has no
// member list: its members are the North-South and East-West pairs of its number.

#include "program/competition/Competitor.h"
#include "program/competition/Neighbours.h"
#include "program/foundation/IntegerList.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class BinaryReader;
class BinaryWriter;
class ResultBoard;
class cCompetition;
class cResult;

// What the pay-to-play report hands a team besides the competition.
struct TeamReportSeams {
    bool rateable = false;  // the report window's "rateable" check box
    // Appends a board's element (lines ending CR LF) when the board exists: its number,
    // box, session, the section to name, the indent and the team it is written for.
    std::function<void(QString& out, int board, int box, int session, int section, const QString& indent, int team)>
        boardElement;
};

class CompetitionTeam {
public:
    explicit CompetitionTeam(const cCompetition& competition) : competition_(&competition) {}

    int TeamNo() const { return teamNo_; }
    void SetTeamNo(int number);
    // Forced Mitchell: the pairs of the team's number, created when missing. Otherwise
    // the first pairs of section 1 that no team holds, up to the pairs per team.
    void GetDefaultMembers();
    bool Contains(int competitorNumber) const { return Includes(competitorNumber); }
    // The first position of the session's line-up holding the pair; 0 when none.
    int PlayerOffset(int session, int competitorNumber) const;
    // The pair held at a position of the session's line-up; 0 when none.
    int PlayerSelected(int session, int position) const;
    // The pair of the team that plays the same boards in the other direction in the
    // current session; raises (source "cTeam") when the pair has none.
    int Twin(const QString& competitorNumber) const;
    // The team's record of the results file, beginning with its 16-bit team number.
    void Archive(BinaryWriter& out, int fileVersion) const;
    // Reads the record after the team number. A name already held is kept; merging
    // keeps the line-ups of the sessions already held. A damaged record raises and
    // leaves the team as it was.
    void Restore(BinaryReader& in, int fileVersion, bool merge);

    // Name, members, captain, the forced-Mitchell pairs, number and line-ups.
    void CopyNameAndMembers(const CompetitionTeam& other);
    // The numbers of the member pairs, ascending; the team's number when forced.
    cIntegerList MemberNumbers() const;
    bool Includes(int competitorNumber) const;
    // The chosen captain, else the first member; the team number when forced.
    int CaptainNo() const;
    // Only a member can be captain; any other number changes nothing.
    void SetCaptainNo(int competitorNumber);
    // The captain a results file names: the one chosen, unless it is the first member,
    // who acts as captain unnamed; 0 when none need be named (always when forced).
    int FiledCaptainNo() const;
    void Add(int competitorNumber);
    void Remove(int competitorNumber);
    int Size() const;
    // The members' names (or numbers) joined by ", ".
    QString MemberList() const;
    void SetName(const QString& name);
    // raw: the name as stored. Otherwise the name, or the member list with the "TL"
    // option, or the captain's name and "'s team".
    QString GetName(bool raw) const;
    // The team number as the event shows it.
    QString TeamIDString() const;
    // Stores the pair at the position of the session's line-up.
    void SetPlayerSelected(int session, int position, int competitorNumber);
    bool AnyMissingSelections(int session) const;
    // The stored line-up text of a session; "" when none.
    QString StoredLineUp(int session) const;
    int LineUpSessions() const { return static_cast<int>(lineUps_.size()); }
    // The member pairs; in a forced-Mitchell event the North-South pair is created
    // when missing, the East-West pair only taken when it exists.
    std::vector<CompetitorPtr> GetAllMembers();

    // ---- The director's adjustments ----
    // 0 until the adjustments are first cleared.
    int AdjustmentsCount() const;
    // The index-th amount (1-based); none past the count.
    std::optional<double> GetAdjustment(int index) const;
    // The index-th adjustment's place (1-based) in the event's list of adjustments;
    // 0 past the count or when it was given none.
    int AdjustmentPlace(int index) const;
    // Each amount joins a running whole total, made whole at once (halves to even).
    double AdjustmentsTotal() const;
    // The total the session was scored with (each scoring run applies its own session's
    // adjustments); for a session not scored since, the total applied now.
    double SessionAdjustments(int session) const;
    void ClearAdjustments();
    // Keeps an adjustment of the final score (kind 0) with its place in the event's
    // list (0 when it has none); refuses any other kind.
    bool ApplyAdjustment(int kind, double amount, int place = 0);

    // ---- Match scoring ----
    // Scores the team's matches of the current session: the first member with matches
    // stands for the team, the other members' IMPs join its matches (under every teams
    // scoring method the average of the pairs that played each match), the same
    // matches go into its session and event-to-date data, a team meeting two opponents
    // in match play joins threesomeTeams, and what does not fit is noted as an anomaly.
    void ScoreUp(cIntegerList& threesomeTeams);
    // Adds the head-to-head IMPs and VPs against the other team when the two are level
    // (ranking scores within 1e-5, tie-break scores equal), event-to-date data with
    // event-to-date data and session-only data with session-only data.
    void ResolveRRTie(int otherTeam, int session);
    // The pair whose results stand for the team in the session; none for a session not
    // scored since. Forced Mitchell: the North-South pair, whatever the session.
    CompetitorPtr ScoringMember(int session);
    // The scoring member's data of a scored session; none otherwise.
    RankingDataPtr GetSessionScore(int session, bool cumulative);
    // The team's session-only match against the opposing team; none when not played
    // or not scored.
    MatchResultPtr GetMatchResult(int session, int opposingTeam);
    // Victory points, or net IMPs, of the sessions before the current one.
    qint32 VPInEarlierSessions();
    qint32 IMPInEarlierSessions();
    // How many different boards the members played in the session.
    int BoardsPlayed(int session);
    // The board's lines (1..) that hold the team's pairs: in a forced-Mitchell event the
    // North-South and East-West pairs of the team's number, else each member.
    cIntegerList ScoreLinesOnBoard(const ResultBoard& board);

    // ---- The pay-to-play report (lines end CR LF) ----
    // The TEAM element: scores, place and players of the session (-1: the latest
    // session with data). The section is not used.
    void OutputP2PInfo(QString& out, int session, int section, const QString& indent, const TeamReportSeams& seams);
    // The MATCH elements, each match once, under the lower-numbered team: every session
    // of a Swiss event, else the session (-1: the latest scored one).
    void OutputP2PMatchInfo(QString& out, int session, int section, const QString& indent,
                            const TeamReportSeams& seams);

    // The member whose data hold the session's matches as the session's own scoring
    // took it (with matches or, for a team without any, its first member), whatever
    // session was scored since; none for a session never scored. Outputs read it
    // through their span (TeamSpan.h).
    CompetitorPtr SessionScorer(int session);

    // The match against the opposing team in a session's data; none without one.
    static MatchResultPtr MatchAgainst(const RankingDataPtr& data, int opposingTeam);

private:
    void OutputMatchesOfSession(QString& out, int session, int section, const QString& indent,
                                const TeamReportSeams& seams);
    bool Forced() const;
    void AddAnomaly(const QString& text, int seriousness) const;
    MatchScoring HowToScoreMatches(int session) const;
    // The member the session's scoring took, for the run and beyond it.
    void RecordScorer(int session, const CompetitorPtr& scorer);
    cResult* Results() const;
    // The session's line-up, positions 1 to n (index 0 unused); the default line-up
    // until one is stored for every position.
    std::vector<qint16> LineUp(int session) const;
    QString CompetitorName(int number, bool ew) const;
    QString PairText(const QString& competitorNumber) const;

    const cCompetition* competition_;
    qint16 teamNo_ = 0;
    QString ownName_;
    cIntegerList members_;
    qint16 captain_ = 0;
    CompetitorPtr nsCompetitor_;
    CompetitorPtr ewCompetitor_;
    std::vector<QString> lineUps_;  // sessions 1.. at index 0..
    std::optional<std::vector<double>> adjustments_;
    std::vector<int> adjustmentPlaces_;          // beside adjustments_
    std::vector<CompetitorPtr> scoringMembers_;  // sessions 1.. at index 0..
    std::vector<double> sessionAdjustments_;     // beside scoringMembers_
    // Sessions 1.. at index 0..: the member each session's scoring took, kept when an
    // earlier session is scored again.
    std::vector<CompetitorPtr> heldScorers_;
};

}  // namespace qm

#pragma once
// One competitor of an event: a pair, or a single player in an individual event.
// It holds the players' names, club ids and national numbers, the pair's name, its
// handicap and strata, and one score record per session. Competitors are made by
// the results container on demand and owned by its pools.

#include "program/competition/CompetitorID.h"
#include "program/competition/Neighbours.h"
#include "program/competition/RankingData.h"
#include "program/competition/ResultCollection.h"
#include "program/foundation/ExactPoints.h"
#include "program/foundation/ScoreCodes.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class BinaryReader;
class BinaryWriter;
class cCompetition;
class cIntegerList;
class cResult;
class cXMLTag;
class EvenwrightSettings;
class Membership;

// The naming part of a competitor, carried across a movement change: the names and
// ids, and what belongs to each player with them (national number, rate flag,
// stratum), so a player's number never stays behind with another player's name.
struct cIdentity {
    qint32 Player1ID = -1;
    qint32 Player2ID = -1;
    QString Player1Name;
    QString Player2Name;
    QString PartnershipName;
    QString Player1NationalNumber;
    QString Player2NationalNumber;
    bool RatePlayer1 = true;
    bool RatePlayer2 = true;
    qint16 Player1Stratum = 0;
    qint16 Player2Stratum = 0;
};

// What a session's record holds of one board: one block, so that recording a
// seat's result touches one place of the record.
struct BoardRecord {
    // Score in the unit of the scoring method, exactly as scored.
    ExactPoints Score;
    qint32 ScoreDifference = 0;
    // Award code; 10171 is an ordinary result, 11000 not played.
    qint16 Code = 0;
    // Teams: the opposing team met on the board; its negative when the board was
    // drawn against it but none of its tables played it; 0 for none.
    qint16 Opponent = 0;
};
static_assert(sizeof(BoardRecord) == 24, "a board of a record is one block of 24 bytes");

// The score record of one session; the scoring members fill it. The boards are
// indexed by board number; a record never reset holds only the unused element 0,
// so it has no boards.
struct SessionData {
    // What scoring writes for every board comes first.
    std::vector<BoardRecord> Boards = std::vector<BoardRecord>(1);
    // Directions sat in this session: 1 North-South, 2 East-West.
    qint16 Poles = 0;
    ExactPoints AdjustmentTotal;
    // The session's score as shown, rounded to the configured decimals about the
    // average (exactly, and as a double converted once); and as scored, unrounded,
    // which the percentages are worked from.
    double SessionTotal = 0;
    ExactPoints ShownTotal;
    ExactPoints ExactTotal;
    // Boards counted x top: the divisor of the percentage.
    qint32 SessionMaximum = 0;
    qint32 ScoreDifferenceTotal = 0;
    // The event up to and including this session, and this session alone.
    RankingDataPtr CumulativeRanking;
    RankingDataPtr SessionRanking;
    // The two records a ranking pass cleared, made afresh in place by the next one
    // when nothing else holds them: a rescore allocates no records.
    RankingDataPtr SpareCumulativeRanking;
    RankingDataPtr SpareSessionRanking;
    // Teams matches of the session, keyed by the opposing team's number key.
    MatchResultCollection MatchResults;

    // The highest board number of the record (0 when it has none).
    int BoardCount() const { return static_cast<int>(Boards.size()) - 1; }
};

class cCompetitor;
using CompetitorPtr = std::shared_ptr<cCompetitor>;

// Competitors in ascending combined number, each under its pool key "N<number>S0".
using CompetitorPool = ResultCollection<cCompetitor>;

// The key of a combined number in a pool: the number key with section 0.
QString PoolKey(int sectionAndNumber);

// A ranking pool, best first.
using RankingPool = std::vector<CompetitorPtr>;

class cCompetitor : public std::enable_shared_from_this<cCompetitor> {
    // What a rescore reads of every competitor (the container, the number and side,
    // the handicap and the session records) is declared first: one or two cache
    // lines of the competitor, not four.
    cResult* results_;

public:
    // Makes a blank competitor with one score record per session of the competition.
    explicit cCompetitor(cResult& results);

    // ---- The record ----
    qint16 SectionAndNumber = 0;
    bool IsEW = false;
    qint16 SwissSeatCode = 0;     // working value of the Swiss seating; not stored
    qint16 SwissSitOutCount = 0;  // not stored
    bool Processed = false;       // working mark of seating by ranking; not stored
    double ParScore = 50.0;       // the handicap in use; 50 means none
    // Index 1 to the number of sessions; index 0 unused.
    std::vector<SessionData> SessionScores;
    QString Player1Name;
    bool RatePlayer1 = true;
    QString Player2Name;
    bool RatePlayer2 = true;
    QString Initials;
    // One award per session and colour, keyed by NumberKey(SessionNo, Colour).
    MasterPointAwardCollection MasterPointAwards;
    // The competitor's own name format when the competition's is 9; bit 0x1000
    // forbids moving a surname between the players.
    qint16 ForcedNameFormat = 0;
    QString Player1NationalNumber;
    QString Player2NationalNumber;
    QString PairName;
    qint16 Player1Stratum = 0;  // 0: not yet looked up
    qint16 Player2Stratum = 0;

    // ---- Results-file record ----
    // Writes the record of the file version; from version 12 it begins with the
    // combined number plus numberOffset.
    void Archive(BinaryWriter& file, int fileVersion, int numberOffset) const;
    // Reads the record less its number and returns whether it holds anything worth
    // keeping. A damaged or short record raises and leaves the competitor unchanged.
    bool Restore(BinaryReader& file, int fileVersion);
    // The fewest bytes a record of the version can take, number included when stored.
    static int MinimumRecordBytes(int fileVersion);

    // ---- Names and ids ----
    void RestorePlayersFromXMLTag(const cXMLTag& element);
    QString Name(bool fullNames, bool numberWhenUnnamed, bool transferSurname) const;
    QString IndividualFullName(bool secondPlayer) const;
    // Sets the players from one text such as "Ann Lee & Bob Ray" or "Ann and Bob Ray".
    void CompetitorName(const QString& text);
    qint32 Player1ID() const { return player1ID_; }
    qint32 Player2ID() const { return player2ID_; }
    // A different id refreshes the player's national number from the membership store.
    void SetPlayer1ID(qint32 id);
    void SetPlayer2ID(qint32 id);
    void SetDefaultNames();
    // The player's national number, fetched once from the store when empty.
    QString EBUNumber(bool secondPlayer);
    void SetEBUNumber(bool secondPlayer, const QString& number);
    void MakeInitials();
    cIdentity Identity() const;
    // Takes names, ids and the players' numbers, rate flags and strata from the
    // identity as they stand (nothing is refreshed from the membership store); an
    // empty one is made first when absent.
    void SetIdentity(std::optional<cIdentity>& identity);

    // ---- Handicaps and strata ----
    double CalculatedHandicap() const;
    // Negative handicaps are looked up; options may be null.
    double GetDefaultInitialHandicap(const EvenwrightSettings* options, double handicap1, double handicap2) const;
    qint16 Stratum(bool secondPlayer);
    void SetStratum(bool secondPlayer, qint16 stratum);
    // Empty when the calculator's answer could not be had.
    std::optional<qint16> PairStratum();

    // ---- Selection and pools ----
    // flags: 1 played only, 2 named only, 4 played or named. pole 1 North-South,
    // 2 East-West, anything else both. session -1 is the whole event.
    bool MatchesCriteria(quint8 flags, int pole, int section, int session) const;
    void AddToPool(CompetitorPool& pool);
    void RemoveFromPool(CompetitorPool& pool) const;
    cCompetitorID GetID() const;
    int SectionNo(int session) const;

    // ---- Session records ----
    void SetNumberOfSessions(int n);
    void SetPole(int session, int bits)
    {
        SessionData& s = Session(session);
        s.Poles = static_cast<qint16>(s.Poles | bits);
    }
    // Session 0 is the current session.
    int PolesPlayed(int session) const;
    // Named, or a player has an id.
    bool HasID() const;
    // session -1: any session. Without anyResult only an ordinary result counts.
    bool HasPlayed(int session, bool anyResult) const;

    // ---- Scores and awards of single boards ----
    // Sizes the current session's boards 1..boards, every one not played, and
    // clears the adjustment total and the poles.
    void Reset(int boards);
    // The first opponent given for a board is kept (teams set theirs apart).
    void SetBoardScore(int board, int session, qint16 code, ExactPoints points, int opponent, int impCount,
                       qint32 pointsDifference);
    // The same for a caller that knows whether the event is of teams. Inline: scoring
    // records every seat of every line.
    void SetBoardScore(int board, int session, qint16 code, ExactPoints points, int opponent, int impCount,
                       qint32 pointsDifference, bool teams)
    {
        SessionData& d = Session(session);
        if (board < 1 || board > d.BoardCount()) [[unlikely]]
            ThrowBoardOutOfRange();
        // The record keeps no IMP count, but a count beyond 16 bits is refused all the same.
        if (opponent < -32768 || opponent > 32767 || impCount < -32768 || impCount > 32767) [[unlikely]]
            ThrowScoreOverflow();
        WriteBoard(d.Boards[static_cast<size_t>(board)], code, points, opponent, pointsDifference, teams);
    }
    // The same written to a board's record at hand, the opponent known to fit 16 bits.
    static void WriteBoard(BoardRecord& r, qint16 code, ExactPoints points, int opponent, qint32 pointsDifference,
                           bool teams)
    {
        r.Code = code;
        r.Score = code == award::kDidNotPlay ? ExactPoints() : points;
        if (r.Opponent == 0 && !teams)
            r.Opponent = static_cast<qint16>(opponent);
        r.ScoreDifference = pointsDifference;
    }
    double Points(int board, int session) const;
    ExactPoints ExactBoardPoints(int board, int session) const;
    int ResultType(int board, int session) const;
    // A board outside the record shows as an ordinary score of 0.
    QString ScoreForGrid(int board, int session, bool bracketAggregate) const;
    // The kind of the board's code in the current session, or in the session given
    // (a board number names a board of each session); -1 outside the record.
    int GetAwardType(int board) const;
    int GetAwardType(int board, int session) const;
    int PercentageAward(int board) const;
    int PercentageAward(int board, int session) const;
    // The percentage an artificial award earns; -1 when the board holds none.
    int ActualPercentAward(int board, int top) const;
    int PolesPlayedUpToSession(int session) const;
    int BoardsPlayed(bool allSessions) const;
    int BoardsPlayedInSession(int session) const;
    int BoardsRecorded(int unused = 0) const;
    void AddBoardsPlayedToList(cIntegerList& list, int session) const;
    // Only under IMP scoring.
    int ScoreDifference(int board) const;
    qint32 TotalScoreDifference() const;
    int Opponents(int board, int session) const;
    void SetOpponents(int board, int session, int opponent);
    void AddOpponentsTo(cIntegerList& list) const;
    bool PlayedInSection(int section, int session) const;
    // The single-number form: East-West numbers of a forced Mitchell plus 1000.
    int OldStyleCompetitorNo() const;
    QString IDString(int flags) const;
    QString IDAndName() const;
    void DeleteAllResults();

    // ---- Session totals, adjustments and percentages ----
    // Returns the boards the session total counts: those with a result or an award,
    // as BoardsPlayed(false) counts them.
    int CalculateSpecialPercentagesAndScore(int top);
    void AdjustTotal(ExactPoints amount);
    void DiscountBoard(int board);
    void Overrule(int board, ExactPoints points);
    double MainScore(int session) const;
    // The same exactly: the sessions' totals as shown, added.
    ExactPoints ExactMainScore(int session) const;
    double ScoreBeforeSession(int session) const;
    double Percentage(int session, bool handicapped);
    // The percentage before handicap exactly, worked from the match points as scored:
    // what every output prints, rounded once (session -1: the event to the session
    // shown, as Percentage(-1) gives it; events: every session, as EventPercentage).
    ExactPoints ExactPercentage(int session);
    ExactPoints ExactEventPercentage();
    // The percentage over every session of the event (EventStandings), as
    // Percentage(-1) gives it to the session shown.
    double EventPercentage(bool handicapped);
    // The current session's score, scaled to 24 of that session's boards under the
    // Butler methods; allSessions is kept for callers and does not change the scope.
    double IMPEquivalentOver24Boards(bool allSessions) const;
    // The session's score (0 the current one, -1 the event) scaled to 24 of its boards.
    int EquivalentMatchScore(int session) const;

    // ---- Ranking ----
    // Computed once, kept until ClearRankingScore. -1: the event to the current session.
    RankingDataPtr RankingScore(int session);
    // The record RankingScore answers, without handing out a reference count.
    cRankingData& RankingRecord(int session);
    void ClearRankingScore();
    // Works out the current session's records now, given the boards played in the
    // sessions before it (as BoardsPlayedToSession counts them): a rescore counts them
    // session by session as it goes rather than walking every earlier session again.
    void RankCurrentSession(int boardsPlayedBefore);
    RankingDataPtr CumulativeScoreTo(int session) const;
    // The standings over every session of the event, the span MainScore(-1) and
    // BoardsPlayed(true) count, whichever session is shown: what a card or a return
    // covering the whole event sets beside them. RankingScore(-1) stops at the session
    // shown. While an earlier session is shown the record is worked afresh from the
    // sessions' totals and holds no position.
    RankingDataPtr EventStandings();
    RankingDataPtr GetSessionScore(int session, bool cumulative);
    // Places the competitor in a pool kept best first, setting positions and tie counts.
    void SetRankInPool(RankingPool& pool, bool sessionOnly, bool useTieBreaks);
    void DemotePosition(int session, bool useTieBreaks);
    void IncrementTieCount(int session, bool useTieBreaks);
    void CountMatchesWon(int session);

    // ---- Teams matches ----
    // The session record's match results, by the opposing team's number key.
    const MatchResultCollection& MatchResults(int session) const;
    // The boards of the session played against the team.
    cIntegerList BoardsPlayedAgainstTeam(int team, int session) const;
    // Rebuilds the current session's match results from the boards' opponents and
    // IMPs (made whole, halves to even). A match of which no board was played by both
    // teams (a withdrawn team's, its lines typed not played) is no match.
    void DoFinalTeamsScoring();
    // IMPs won and lost in the matches of the session's ranking (-1: the event).
    double TeamIMPPlus(int session);
    double TeamIMPMinus(int session);
    // "3/1": matches won and drawn in the session's ranking; an item whose score is
    // not a number counts as neither.
    QString WonDrawn(int session);
    // The team holding the pair in a teams event; none otherwise.
    TeamPtr Team() const;
    // The team's name in a teams event ("Team 3" when it has none, "Unknown team"
    // without a team); the pair's own name otherwise. The second flag changes nothing.
    QString TeamName(bool fullNames, bool unused = true) const;
    // Net IMPs of the session's matches (-1: every session to the current one), with
    // the team's adjustments when teams rank on IMPs. A pair in no team has no
    // adjustments; that is noted once.
    double TeamIMPs(int session);
    // Victory points of the session (-1: every session to the current one): the
    // matches' points, with the team's adjustments when teams rank on VPs; outside
    // teams events the session's percentage over 24 boards.
    int VictoryPts(int session);

    // ---- Master points ----
    void ClearMasterPoints(int session);
    void AwardMasterPoints(const std::vector<MasterPointAwardPtr>& awards, bool add);
    // session -1 every award, 0 the event awards only, s one session's.
    QString MasterPointString(int session, bool html) const;
    // Appends the award lines of the pay-to-play report, each ending CR LF.
    void OutputMasterPointsP2PInfo(QString& out, int session, const QString& indent) const;

private:
    const cCompetition& competition() const;
    // The membership front end; raises when there is none.
    Membership& membership() const;
    // Sessions from 1; any other raises subscript out of range. Inline: scoring asks
    // for every seat of every line.
    const SessionData& Session(int session) const
    {
        if (session < 1 || session >= static_cast<int>(SessionScores.size())) [[unlikely]]
            ThrowSessionOutOfRange();
        return SessionScores[static_cast<size_t>(session)];
    }
    SessionData& Session(int session)
    {
        if (session < 1 || session >= static_cast<int>(SessionScores.size())) [[unlikely]]
            ThrowSessionOutOfRange();
        return SessionScores[static_cast<size_t>(session)];
    }
    [[noreturn]] static void ThrowSessionOutOfRange();
    [[noreturn]] static void ThrowBoardOutOfRange();
    [[noreturn]] static void ThrowScoreOverflow();
    void ReadXmlPlayer(const cXMLTag& player, int k);
    // "Ann & Bob" from the players' own names; one name alone when the other is empty.
    QString JoinedPlayerNames() const;
    // The pair's name in the format from the membership store.
    QString PairNameFromPlayers(qint32 format, bool transferSurname) const;
    SessionData& Current();
    const SessionData& Current() const;
    // boardsPlayedBefore: the boards played in sessions 1 to s - 1 when the caller has
    // counted them; counted here when not.
    void ComputeRanking(SessionData& d, int s, std::optional<int> boardsPlayedBefore = std::nullopt);
    // Fills the figures of the standings after session s, whose sessions up to s hold
    // boardsPlayed boards played; false when no board counts yet, which leaves the
    // record unranked.
    bool FillStandingsTo(cRankingData& record, int s, int boardsPlayed);
    // The score the record ranks on, from its score before handicap.
    template <typename VictoryPoints>
    void SetRankedOn(cRankingData& record, VictoryPoints victoryPoints);
    // Notes that a par of 0 or less is ignored, unless the anomalies list says so already.
    void NoteParIgnored() const;
    // The competitor's ordinary boards' share of the top, exactly.
    ExactPoints OwnBoardAverage(int top) const;
    // BoardsPlayed(true), given what BoardsPlayedInSession(counted) answered.
    int BoardsPlayedInAllSessions(int counted, int countedBoards) const;
    double HandicappedPercentage(double percentage) const;
    qint32 MaximumToCurrentSession() const;
    QString MatchWonText(int opponent) const;
    // The adjustments of the pair's team in the session; 0, noted as an anomaly, for a
    // pair in no team.
    double TeamAdjustments(int session) const;
    void StoreAward(const cMasterPointAward& award, bool add);

    qint32 player1ID_ = -1;
    qint32 player2ID_ = -1;
};

}  // namespace qm

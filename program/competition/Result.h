#pragma once
// The results of the whole event: every board of every session, the pools of
// competitors (North-South and, when North-South and East-West are numbered apart,
// East-West), the session in view, the scoring options and the values scoring
// leaves behind. One instance lives for the whole run and is reset in place.

#include "platform/Error.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/CompetitorID.h"
#include "program/competition/MasterPoints.h"
#include "program/competition/Neighbours.h"
#include "program/competition/ResultNeighbours.h"
#include "program/foundation/ExactPoints.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <map>
#include <optional>
#include <unordered_map>
#include <memory>
#include <utility>
#include <vector>

namespace qm {

class BinaryReader;
class BinaryWriter;
class Anomalies;
class Clock;
class Prompter;
class EventNotifier;
class MembershipWindows;
class Registry;
class StandardVictoryPoints;
class Trace;
class cCompetition;
class cCompetitorMap;
class cIntegerList;

// What the results container is built with. The competition and the settings are
// required; the rest may be attached later, as start-up creates them.
struct ResultServices {
    cCompetition* competition = nullptr;
    Registry* registry = nullptr;
    BoardFactory makeBoard;
    const Clock* clock = nullptr;  // "now" for a cleared competition's date; the system clock without one
    Membership* membership = nullptr;
    DirectorAdjustments* adjustments = nullptr;
    MasterPointHost* calculators = nullptr;
    Anomalies* anomalies = nullptr;     // where imports and scoring report problems
    MainWindowHooks* window = nullptr;  // the changed flags and the score order; none: kept apart
    EventNotifier* notifier = nullptr;  // told of a change of scoring method; none: kept apart
    const Trace* trace = nullptr;
    StandardVictoryPoints* victoryPoints = nullptr;  // Swiss and teams victory points
};

// What scoring records of each session.
struct SessionScoringInfo {
    bool Scored = false;
    bool IncludesFractionalScores = false;
    bool AllPlayedTheSame = false;
    // The session's run ranked North-South and East-West apart (a Mitchell): its lists
    // stand in two halves whichever session is shown later.
    bool Mitchell = false;
    // Best first; null until scoring stores them.
    std::shared_ptr<RankingPool> OverallRanking;
    std::shared_ptr<RankingPool> OverallRankingNoTieBreak;
    std::shared_ptr<RankingPool> OverallRankingEW;
    std::shared_ptr<RankingPool> OverallRankingNoTieBreakEW;
    std::shared_ptr<RankingPool> SessionRanking;
    std::shared_ptr<RankingPool> SessionRankingEW;
};

// One line of the ranking that the scoring app shows.
struct cRankingListStrings {
    QString Rank;
    QString CompetitorNo;
    QString Score;
    QString Names;
};

// Competitors of the pools, owned by the pools. A sorted set keeps ascending
// combined numbers, North-South before East-West.
class CompetitorSet {
public:
    void append(const CompetitorPtr& competitor) { items_.push_back(competitor); }
    // Raises the duplicate-key error when the competitor is already in the set.
    void insertSorted(const CompetitorPtr& competitor);
    int size() const { return static_cast<int>(items_.size()); }
    const std::vector<CompetitorPtr>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<CompetitorPtr> items_;
    QStringList keys_;
};

// Boards in a fixed order, each under its board key.
using BoardCollection = ResultCollection<ResultBoard>;
using BoardCollectionPtr = std::shared_ptr<BoardCollection>;

// The current session's records of the competitors, found once for a run of boards
// scored one after another (cResult::SessionScoreCards): a seat's score card is then
// one look-up instead of a search of its pool. Good while no competitor is added,
// removed, renumbered or given other sessions or boards, which scoring a board never
// does.
class cScoreCards {
public:
    // The competitor's record of the session, where UpdateScoreCard would find it
    // through the pool's number index; null otherwise.
    SessionData* Find(int competitorNumber, bool ew) const
    {
        const Side& side = sides_[ew ? 1 : 0];
        const auto number = static_cast<size_t>(competitorNumber);
        if (number >= side.positionCount)
            return nullptr;
        const int position = side.positions[number];
        return position >= 0 ? side.records[static_cast<size_t>(position)] : nullptr;
    }
    const cResult* Results() const { return results_; }
    bool Teams() const { return teams_; }

private:
    friend class cResult;
    struct Side {
        // The pool's number index (by number, the position in the pool or -1).
        const int* positions = nullptr;
        size_t positionCount = 0;
        // By position: the record, null where the look-up goes another way.
        std::vector<SessionData*> records;
    };
    const cResult* results_ = nullptr;
    bool teams_ = false;
    std::array<Side, 2> sides_;
};

class cResult {
public:
    explicit cResult(ResultServices services);
    ~cResult();
    cResult(const cResult&) = delete;
    cResult& operator=(const cResult&) = delete;

    ResultServices& services() { return services_; }
    cCompetition& competition() const { return *services_.competition; }

    // ---- Public fields ----
    int SectionFilter = 0;
    bool Passes70PercentRule = false;
    int R70Session = 0;
    int R70TotalBoards = 0;
    CompetitorPtr R70Comp;
    int R70CompPlayed = 0;
    BoardCollectionPtr AllBoards;
    std::shared_ptr<StrataDefinitions> StrataInfo;  // none until strata are defined; Clear keeps it
    qint32 MasterPointsLevel = 0;
    qint32 DefaultMasterPointsColour = 0;
    QString MPCalcOptionString;
    bool SomeRankedOnHeadToHead = false;

    // ---- Boards ----
    // section selects boards played in the filter's section; box -1 means any.
    BoardCollectionPtr BoardsInSession(bool sorted, bool allSessions, int box, int section) const;
    int MaxBoardNo(int box, int section, bool allSessions) const;
    BoardPtr Board(int board, int box, int session, bool create);
    BoardPtr NewBoard(int board, int box, int session, bool force);
    bool BoardExists(int board, int box, int session);
    bool BoardHasScoreLines(int board, int box);
    BoardPtr FindBoard(int board, int competitorNumber, bool ew, int session);
    void DeleteBoard(int board, int box, bool allSessions);
    void DeleteAllResultsFor(int competitorNumber, bool ew, int session);
    bool GotSomeScores() const;
    // The highest board number among the session's played boards (0: the current
    // session), as (box, highest board) pairs for the boxes that have them.
    std::vector<std::pair<int, int>> MaxBoardNos(int session) const;
    // Some board of the current session (in the section filter) was played more than
    // once, and at least two such boards exist.
    bool Scorable() const;

    // ---- The players' membership ----
    // Every player becomes a guest.
    void EveryoneIsAGuest();
    // Text mode only: every player becomes the member of that name, made when missing.
    void OverrideAllMemberNumbers();
    // Database mode only: every player's id is checked with the store; mismatches
    // are asked through the windows, and left or added players reported.
    void CheckPlayerNumbersInDatabase(MembershipWindows& windows, Prompter& prompter);
    // Database mode only: the players are reviewed when explicitCheck, when a member
    // appears twice, or (ask) when the director agrees; members still twice after
    // the review become guests at the director's word.
    void CheckPlayerMembership(MembershipWindows& windows, Prompter& prompter, bool ask, bool explicitCheck);
    // A member chosen for two players; fix makes every occurrence a guest.
    bool FindRepeatedMembers(bool fix);

    // ---- The club database ----
    // Posts the last scorable session to the membership store in one update, telling
    // the director through the prompter; the store's errors and a refusal raise, with
    // nothing posted. Nothing happens outside database mode.
    void UpdateDatabase(Prompter& prompter);
    // Whether a save would post to the club database: database mode, the competition
    // marked to be stored, and a session with something to score.
    bool PostsToDatabase();
    bool IncludesWeightedScores(int session) const;
    void CheckValidFor(int exportTarget) const;
    std::unique_ptr<cIntegerList> GetExtraBoxes() const;
    bool CheckAwardBoards(std::vector<BoardPtr>& boards, cIntegerList& sessions) const;

    // ---- Score-line order ----
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);
    void SetDefaultSortOrder();
    void ToggleSortOrder(bool save);
    void SaveSortOrderAsDefaultInRegistry();

    // ---- Competitor pools ----
    // East-West's own pool only in a forced Mitchell.
    CompetitorPool& GetPool(bool ew) { return ew && competition().ForcedMitchell() ? eastWest_ : northSouth_; }
    const CompetitorPool& GetPool(bool ew) const
    {
        return ew && competition().ForcedMitchell() ? eastWest_ : northSouth_;
    }
    cCompetitorID NextAvailableCompId(int section, bool ew) const;
    void DeleteNonExistentCompetitors();
    // Once NS and EW are numbered together again, the East-West pool's records that
    // hold no result and no player (those the numbering apart made for its teams)
    // belong to nobody and go.
    void DropUnusedEastWestCompetitors();
    // With North-South and East-West numbered apart, a competitor's side is its pool's:
    // those kept from an event numbered together carry the side their first result
    // happened to name, which means nothing in the new numbering.
    void SettleCompetitorSides();
    CompetitorPtr MakeSureCompetitorExists(int sectionAndNumber, bool ew);
    CompetitorPtr GetCompetitor(int sectionAndNumber, bool ew) const;
    // The same without taking a share: for lookups that do not keep the competitor.
    // Inline for the common case the number index answers: scoring asks for every
    // seat of every line.
    cCompetitor* FindCompetitor(int sectionAndNumber, bool ew) const
    {
        const CompetitorPool& pool = GetPool(ew);
        const PoolIndex& index = poolIndex_[&pool == &eastWest_ ? 1 : 0];
        if (index.pool == &pool && index.generation == pool.generation() && index.usable && sectionAndNumber >= 0
            && sectionAndNumber < static_cast<int>(index.positions.size())) {
            const int position = index.positions[static_cast<size_t>(sectionAndNumber)];
            if (position >= 0) {
                const CompetitorPtr& found = pool.items()[static_cast<size_t>(position)];
                if (found && found->SectionAndNumber == sectionAndNumber)
                    return found.get();
            }
        }
        return FindCompetitorByKey(pool, sectionAndNumber);
    }
    bool IsInvolved(int sectionAndNumber, bool ew) const;
    bool AnyNamedCompetitors() const;

    // ---- Options and state ----
    void Clear(bool resetPools);
    void CompetitionTypeChanged();
    int ExtremesToIgnore() const { return extremesToIgnore_; }
    void SetExtremesToIgnore(int value) { extremesToIgnore_ = value < 1 ? 1 : value; }
    int IMPCalculationMethod() const { return scoring_ == ScoringMethod::kImps ? impMethod_ : 0; }
    // Refused while results exist when it would switch teams scoring on or off.
    void SetIMPCalculationMethod(int method);
    void PrivilegedSetImpCalculationMethod(int method);
    bool Mitchell() const { return mitchell_; }
    void SetMitchell(bool value) { mitchell_ = value; }
    ScoringMethod Scoring() const { return scoring_; }
    void SetScoring(ScoringMethod scoring);
    bool SwissAvoidRematches() const { return swissAvoidRematches_; }
    void SetSwissAvoidRematches(bool value);
    bool IsEmpty(bool checkNames) const;
    // The aggregate option of the current competition type that rounds every score
    // to the nearest 10 (bit 24 of the type's options).
    bool RoundAggregateAverages() const;
    // Adds to the anomalies list (seriousness 10 to 40); nothing without one.
    void AddAnomaly(const QString& text, int seriousness) const;
    // The level and colour last saved for the competition type.
    void SetMasterPointType();
    // The competition type the per-type settings are read under.
    CompType CurrentCompType() const;
    // The kind of competition as master-point calculators number it: 5 individual;
    // with a full movement, teams 10 (two teams), 8 (match play) or 9, Swiss pairs 11
    // (victory points) or 7; otherwise 2 or 4 in IMPs, 1 or 3 else (the second when
    // North-South and East-West are ranked apart).
    qint32 GetMasterPointsCompetitionType() const;
    bool ShowMasterPoints() const { return MasterPointsLevel != 0; }
    // The competition's calculator's name for the level; "" without master points.
    QString MasterPointLevelDescription() const;

    // ---- Results file ----
    void ArchiveCompetitorInfo(BinaryWriter& file, int fileVersion) const;
    // Fills the pools from the block; a damaged or short block raises and leaves
    // the pools as they were.
    void RestoreCompetitorInfo(BinaryReader& file, int fileVersion, bool ewInThousands);

    // ---- What the competition asks ----
    void SetScoringForFormat(ScoringMethod scoring) { SetScoring(scoring); }
    void SetIMPCalculationMethodForFormat(int method) { PrivilegedSetImpCalculationMethod(method); }
    BasicScoring BasicScoringMethod() const { return basicScoringMethod_; }
    void SetBasicScoringMethod(BasicScoring method) { basicScoringMethod_ = method; }
    // The session in view; 1 after Clear.
    int CurrentSession() const { return currentSession_; }
    void SetCurrentSession(int session) { currentSession_ = session; }
    int PlayedCompetitorCount() const;
    std::vector<int> NorthSouthCompetitorNumbers() const;
    void AddExtraBoxes(cIntegerList& boxes) const;
    // Every round in play of the section's movement has a line or an award on each
    // of its boards; in teams events a failed check of the previous session's
    // three-team tables sets previousThreesomesIncomplete.
    bool MovementCompleted(int section, int session, bool& previousThreesomesIncomplete) const;
    // Every board of the session's threesome tables in the section has its result.
    bool ThreesomesCompleted(int section, int session) const { return CompletionCheck(section, session, true); }

    // ---- Seats and the weighted-score walk ----
    int MaxSeatNo() const;
    QString SeatName(int seat) const;
    void ResetWsIndex();
    bool NextWs();
    cWeightedScores* GetWs() const;

    // ---- Competitor queries ----
    // Nothing for number 0; a competitor missing from its pool is noted in the
    // anomalies list; other errors are ignored. A pole other than 0 is also recorded
    // as the side the competitor sat in the current session.
    // Inline: scoring records every seat of every line.
    Q_ALWAYS_INLINE void UpdateScoreCard(int competitorNumber, bool ew, int board, qint16 code,
                                         const ExactPoints& points, int opponent, int impCount, qint32 pointsDifference,
                                         int pole = 0)
    {
        if (competitorNumber == 0)
            return;
        cCompetitor* c = nullptr;
        try {
            c = FindCompetitor(competitorNumber, ew);
        } catch (const Error&) {
            return;  // scoring goes on with the other boards
        }
        if (!c) [[unlikely]] {
            NoteScoreWithoutCompetitor(competitorNumber, ew, board);
            return;
        }
        // The side sat is recorded whatever becomes of the score, and an error in
        // recording it is not the score card's to swallow.
        if (pole != 0)
            c->SetPole(currentSession_, pole);
        try {
            c->SetBoardScore(board, currentSession_, code, points, opponent, impCount, pointsDifference,
                             competition().IsTeams());
        } catch (const Error&) {
            // Scoring goes on with the other boards.
        }
    }
    // UpdateScoreCard (with no IMP count or difference) out of line.
    void UpdateScoreCardLookedUp(int competitorNumber, bool ew, int board, qint16 code, const ExactPoints& points,
                                 int opponent, int pole);
    // The current session's score cards, for a run of boards scored one after another.
    cScoreCards SessionScoreCards();
    // UpdateScoreCard (with no IMP count or difference) through the cards; a card
    // they do not hold takes the long way.
    Q_ALWAYS_INLINE void UpdateScoreCard(const cScoreCards& cards, int competitorNumber, bool ew, int board,
                                         qint16 code, const ExactPoints& points, int opponent, int pole)
    {
        SessionData* d = cards.Find(competitorNumber, ew);
        if (!d || board < 1 || board > d->BoardCount() || opponent < -32768 || opponent > 32767) [[unlikely]] {
            UpdateScoreCardLookedUp(competitorNumber, ew, board, code, points, opponent, pole);
            return;
        }
        d->Poles = static_cast<qint16>(d->Poles | pole);
        cCompetitor::WriteBoard(d->Boards[static_cast<size_t>(board)], code, points, opponent, 0, cards.Teams());
    }
    // Records the side a competitor sat in a session; a missing competitor is skipped.
    void SetCompetitorPole(int competitorNumber, bool ew, int session, int pole);
    // Records the team the competitor met on the board in the current session; a
    // missing competitor is skipped, and an error leaves scoring to go on.
    void SetOpponents(int competitorNumber, bool ew, int board, int opposingTeam);
    // The points the competitor holds for the board in the current session; none
    // when there is no such competitor.
    std::optional<double> CompetitorPoints(int competitorNumber, bool ew, int board) const;
    bool CheckAllPlayedTheSame(bool allSessions) const;
    int MaxBoardsPlayed(bool allSessions) const;
    bool HaveSessionMPs(int session, bool& anySessionAwards, bool& anyOverallAwards) const;
    CompetitorSet GetCompetitorSet(quint8 flags, int pole, int section, int session, bool sorted) const;
    CompetitorSet CompSetFromIDSet(const CompetitorIDCollection& ids);
    int HighestKnownCompetitorNo(int section) const;
    bool RealResultsFor(int competitorNumber, bool ew) const;
    void SetDefaultNames();
    void DefaultHandicapsForAll();
    // Applies a movement change: each old competitor's names and ids go to the
    // competitor of its new number, and every board renumbers its lines.
    void ProcessMapping(cCompetitorMap& map);
    // The event ranking after the last session; empty when scoring stored none.
    std::optional<std::vector<cRankingListStrings>> GetRankingListStrings(bool ew);

    // ---- What scoring records per session ----
    // Rebuilds the records of sessions 1..sessions, all false and without lists.
    void ResetSessionScoringInfo(int sessions);
    // Sessions outside the records raise the subscript error.
    SessionScoringInfo& SessionInfo(int session);
    const SessionScoringInfo& SessionInfo(int session) const;
    // The sessions the last scoring run gave their records: up to the session it
    // scored.
    int ScoredSessions() const;
    // The session's lists stand in two halves, North-South and East-West: the layout
    // its own run ranked them in, whichever session is shown; a session the last run did
    // not reach, the layout its run will rank it in (RanksAsMitchell); -1 the last run's.
    bool MitchellIn(int session) const;
    // A run scoring the session ranks North-South and East-West apart: a forced Mitchell,
    // or the first session of pairs (not Swiss) where no pair has sat both ways.
    bool RanksAsMitchell(int session) const;
    // Every competitor's standings over every session of the event (EventStandings),
    // placed: the last session's own records while it is shown, else records worked
    // afresh and placed among those who played the last session as its run places them.
    // For pairs and individuals; the scoring is not touched.
    std::map<const cCompetitor*, RankingDataPtr> PlacedEventStandings();
    // -1: any session scored has fractional scores.
    bool IncludesFractionalScores(int session) const;
    // -1: every session scored had everyone play the same boards.
    bool AllPlayedTheSame(int session) const;
    // 0 beyond the tops kept; a session below 1 raises the subscript error.
    int TopForSession(int session) const;
    void SetTopForSession(int session, int top);
    std::shared_ptr<RankingPool> RankingList(int session, bool overall, bool isEW, bool withTieBreak) const;

private:
    void WriteResultsToDatabase(Membership& membership, Prompter& prompter);
    void MarkChanged() const;
    void ArchiveOldLayout(BinaryWriter& file, int fileVersion) const;
    void RestoreOldLayout(BinaryReader& file, int fileVersion, bool ewInThousands);
    void RestorePoolBlock(BinaryReader& file, int fileVersion, bool ew);
    bool CompletionCheck(int section, int session, bool threesomeTables) const;
    // The position of a number in a pool (-1 when absent), through an index of its
    // keys rebuilt when the pool's keys change; nullopt when they cannot be indexed.
    std::optional<int> PoolPosition(const CompetitorPool& pool, int sectionAndNumber) const;
    // FindCompetitor's way when the index is stale or cannot vouch for the number.
    cCompetitor* FindCompetitorByKey(const CompetitorPool& pool, int sectionAndNumber) const;
    // A score with nowhere to go is reported rather than lost unseen.
    void NoteScoreWithoutCompetitor(int competitorNumber, bool ew, int board) const;
    // The competitor the index finds; null when the index cannot vouch for one.
    const CompetitorPtr* IndexedCompetitor(const CompetitorPool& pool, int sectionAndNumber) const;
    // The position of a board in AllBoards (-1 when absent), through an index of the
    // boards' keys rebuilt when the collection's keys change; nullopt when they cannot
    // be indexed. Scoring and the panes ask for every board of every walk.
    std::optional<int> BoardPosition(int board, int box, int session) const;

    ResultServices services_;
    CompetitorPool northSouth_;
    CompetitorPool eastWest_;
    bool mitchell_ = false;
    int currentSession_ = 1;
    BasicScoring basicScoringMethod_ = BasicScoring::kMatchPoints;
    ScoringMethod scoring_ = ScoringMethod::kMatchPoints;
    int impMethod_ = 0;
    int extremesToIgnore_ = 1;
    int sortOrder_ = 0;
    bool swissAvoidRematches_ = false;
    std::vector<SessionScoringInfo> sessionInfo_ = std::vector<SessionScoringInfo>(2);  // index 0 unused
    std::vector<qint16> tops_ = std::vector<qint16>(2, 0);                              // index 0 unused
    // The weighted-score walk: the session's boards by box and board, and where it stands.
    std::vector<BoardPtr> wsBoards_;
    size_t wsBoard_ = 0;
    int wsLine_ = 0;
    int wsSeat_ = 0;
    // Number lookups of the two pools (scoring asks for every seat of every line).
    struct PoolIndex {
        const CompetitorPool* pool = nullptr;
        quint64 generation = 0;
        bool usable = false;
        int count = 0;               // keys indexed
        std::vector<int> positions;  // by number from 0; -1 for none
        std::vector<int> numbers;    // by position: the number of its key
    };
    mutable std::array<PoolIndex, 2> poolIndex_;
    struct BoardIndex {
        BoardCollectionPtr boards;  // held, so a new collection never passes for it
        quint64 generation = 0;
        int count = 0;  // keys indexed
        bool usable = false;
        // Positions by packed session, box and board, in key order: a walk over a
        // large event's boards finds each in a small block of memory rather than in a
        // hash table's scattered nodes.
        std::vector<std::pair<quint64, int>> positions;
        // Boards made since the block was last sorted, in the order made. They join the
        // block a batch at a time, so making a large event's boards one after another
        // does not move the block once per board.
        std::vector<std::pair<quint64, int>> recent;
    };
    mutable BoardIndex boardIndex_;
};

}  // namespace qm

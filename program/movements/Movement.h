#pragma once
// The movement of one section in one session: which competitor sits at which table
// and seat in each round and which board set each table plays, or, for a
// score-sheet-only card, who plays each board set. Board sets are gathered into
// board-set groups that share one size; the board-range table turns them into
// board numbers.
//
// Tables, slots and board sets are numbered from 1. A table keeps one entry per
// slot in each of its round arrays: slot (round - 1) x board sets per round + k.
// Reading a table or a slot outside the arrays raises "Subscript out of range".

#include "program/competition/KeyedList.h"
#include "program/competition/Neighbours.h"
#include "program/foundation/Geometry.h"
#include "program/foundation/IntegerList.h"
#include "program/movements/BoardSetGroup.h"
#include "program/movements/BridgemateFormatChange.h"
#include "program/movements/MovementHost.h"
#include "program/scoring/ScoreLine.h"
#include "platform/Error.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace qm {

class cBoard;
class cResult;
class Prompter;
struct WizardSettings;
struct SwissWizardSettings;
struct cMatchInitialiser;
struct cTeamMovementInitialiser;
struct MitchellWizardSettings;
struct HowellWizardSettings;
struct WizTableRow;
class cSwitchSchedule;
class BinaryReader;
class BinaryWriter;
class JeanieMovement;
struct cRoverDef;
class bmSectionInfo;
class bmTableMovement;
class ExpectedResults;
class Trace;

inline const QString kMovementSource = QStringLiteral("cMovement");

// A 1-based array whose reads and writes are checked.
template <typename T>
class OneBased {
public:
    int size() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    bool has(int index) const { return index >= 1 && index <= size(); }
    // Arrays of bool hand out copies: their entries have no address.
    std::conditional_t<std::is_same_v<T, bool>, bool, const T&> at(int index) const { return items_[checked(index)]; }
    T& at(int index) requires(!std::is_same_v<T, bool>) { return items_[checked(index)]; }
    // Writes one entry; also for arrays of bool, which have no writable reference.
    void set(int index, T value) { items_[checked(index)] = std::move(value); }
    // n default entries (none for n below 1).
    void assign(int n) { items_.assign(static_cast<size_t>(n > 0 ? n : 0), T{}); }
    // Keeps the entries that remain; new ones are default.
    void resize(int n) { items_.resize(static_cast<size_t>(n > 0 ? n : 0)); }
    void clear() { items_.clear(); }
    void append(T item) { items_.push_back(std::move(item)); }
    const std::vector<T>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool operator==(const OneBased&) const = default;

private:
    size_t checked(int index) const
    {
        if (!has(index))
            throw Error::Runtime(err::SubscriptOutOfRange, kMovementSource);
        return static_cast<size_t>(index) - 1;
    }
    std::vector<T> items_;
};

// A team and the pair's place in it.
struct TeamPair {
    qint16 Team = 0;
    qint16 Pair = 0;
    bool operator==(const TeamPair&) const = default;
};

struct TableRecord {
    QString BoardInstructions;
    QString NSInstructions;        // North in individuals
    QString EWInstructions;        // East in individuals
    OneBased<qint16> RoundStatus;  // wireless scoring
    OneBased<qint16> NS;           // movement numbers; North in individuals
    OneBased<qint16> EW;           // East in individuals
    OneBased<qint16> BoardSet;     // 0: none
    OneBased<bool> SharedBoards;
    OneBased<qint16> South;  // individuals only
    OneBased<qint16> West;
    QString SInstructions;
    QString WInstructions;
    OneBased<TeamPair> NSTeamPair;  // teams only
    OneBased<TeamPair> EWTeamPair;
    cIntegerList TeamsAtTable;  // match play: the teams seated at the table
    int MatchList = 0;          // match play: which of the movement's match lists holds the table; 0 none
    qint16 BoxNo = 0;
};

// One traveller line of a board: competitor numbers and the table (0 on a
// score-sheet-only card).
struct BoardPlay {
    qint16 NS = 0;
    qint16 EW = 0;
    qint16 South = 0;
    qint16 West = 0;
    qint16 TableNo = 0;
    bool operator==(const BoardPlay&) const = default;
};

struct BoardSetPlays {
    OneBased<BoardPlay> Plays;
    bool operator==(const BoardSetPlays&) const = default;
};

// One entry of the main window's board-count list.
struct BoardCountItem {
    QString text;
    int data = 0;
    bool operator==(const BoardCountItem&) const = default;
};

struct BoardCountList {
    std::vector<BoardCountItem> items;
    int selected = -1;  // index into items; -1 when there are none
};

class cMovement : public MovementView {
public:
    explicit cMovement(MovementContext context);
    // With the boards a box holds as the user has set them already read
    // (BoardsPerBoxSetting): a caller making many movements at once reads it once.
    cMovement(MovementContext context, qint16 boardsPerBox);
    // The boards a box holds as the user has set them (24 when not set or without
    // settings).
    static qint16 BoardsPerBoxSetting(const Registry* registry);

    const MovementContext& Context() const { return context_; }

    // ---- Fields other code reads and writes directly ----
    qint16 RevisionNo = 1;
    bool SeatingSetByUser = false;
    qint16 MissingRounds = 0;              // rounds at the end of the card not played
    bool BridgemateSaysTwoWinner = false;  // set when read back from the wireless database
    bool LongThreesomes = false;
    cIntegerList m_ArrowList;  // arrow-switched rounds
    qint16 m_SkipRound = 0;
    bool Barometer = false;

    bool ForcedMitchell() const override { return forcedMitchell_; }
    void SetForcedMitchell(bool value) { forcedMitchell_ = value; }
    bool MatchPlay() const override { return matchPlay_; }
    bool PlaysLongThreesomes() const override { return LongThreesomes; }
    void SetMatchPlay(bool value) { matchPlay_ = value; }
    int PairsPerTeam() const override { return pairsPerTeam_; }
    void SetPairsPerTeam(int value);
    int SessionNo() const { return sessionNo_; }
    void SetSessionNo(int session) override;
    int SectionNo() const { return sectionNo_; }
    void SetSectionNo(int section) override;
    QString MovementName() const override { return name_; }
    void SetMovementName(const QString& name) { name_ = name; }

    // ---- The movement as a whole ----
    MovementPtr Clone() const override { return CloneMovement(); }
    std::shared_ptr<cMovement> CloneMovement() const;
    // Empties the tables, plays, groups (back to board set 1 of box 0), missing
    // competitors and switches; the flags say what else is cleared.
    void Reset(bool clearName, bool clearForcedMitchell, bool setMatchPlay);
    bool IsFullMovement() const override { return maxRoundsPerTable_ >= 1; }
    bool ValidMovement() const override { return IsFullMovement() || !boardSetPlays_.isEmpty(); }
    SeatingFormat MovementFormat() const override;
    int MaxRoundsPerTable() const override;
    // The rounds at the end of the card that were not played.
    int GetMissingRounds() const { return MissingRounds; }
    void SetMissingRounds(int rounds) { MissingRounds = static_cast<qint16>(rounds); }
    int RoundsAtTable(int table) const override;
    bool IsTeamsThreesome(int table, bool longOnly) const;
    bool IsTeamsThreesome(int table) const override { return IsTeamsThreesome(table, false); }
    std::optional<bool> SeatsTeam(int team) const override;
    bool SeatsTeamInThreesome(int team) const override;
    std::vector<int> TeamsSeated() const override;
    int NumberOfWinners() const;
    int RoundRobinTeamCount() const;
    // The number step places on from n within n's block of PairsPerTeam numbers,
    // wrapping round inside the block.
    int TeamBlockNeighbour(int n, int step) const;
    // The first slot of the table seating that NS and EW; 0 when none does.
    static int SlotOfPairs(const TableRecord& table, int ns, int ew);
    bool IsSwissPairs() const override { return swissFlags_ != 0; }
    bool usesSwissTriples() const { return (swissFlags_ & 4) != 0; }
    bool isSwissPairsTripleTable(int table) const { return usesSwissTriples() && table == MaxTableNo(); }
    int TablesInPlay(bool ignoreMissing) const override;

    // ---- Tables ----
    int MaxTableNo() const override { return static_cast<int>(tables_.size()); }
    const TableRecord& Table(int table) const;
    int BoardSetsPerRound() const { return boardSetsPerRound_; }
    // The rounds of the card as stored (0 for a score-sheet-only card).
    int RoundsOnCard() const { return maxRoundsPerTable_; }
    int SwissFlags() const { return swissFlags_; }
    int TableGroupSize() const { return tableGroupSize_; }
    int BoardsPerBox() const { return boardsPerBox_; }
    const OneBased<BoardSetPlays>& BoardSetPlayList() const { return boardSetPlays_; }
    // Sizes the table's round arrays afresh to max(slotCount, 1) zero entries; South
    // and West only in an individual, the team pairs only in teams.
    void SetRoundsAtTable(int table, int slotCount);
    // Changes the length of those arrays, keeping what they hold.
    void ResizeRoundsAtTable(int table, int slotCount);
    // The tables of the table's match, or nullptr outside match play.
    const cIntegerList* MatchTables(int table) const;

    // ---- Missing competitors ----
    std::vector<cCompetitorID> GetMissingPlayers() const override;
    void ClearMissingPlayers() override { missingPlayers_.clear(); }

    // ---- Board-set groups ----
    const std::vector<cBoardSetGroup>& BoardSetGroups() const { return groups_; }
    // Builds the groups from the tables (or the plays of a score-sheet card) and
    // spreads the total over them.
    void BuildBoardSetGroups(int totalBoards);
    // Teams match play: fills each table's teams and match list and returns the
    // tables of each match; nothing outside match play of two or more pairs a team.
    std::optional<std::vector<cIntegerList>> MatchTableLists();
    void RebuildRoundsPlayed();
    // The first group holding the board set, or nullptr.
    const cBoardSetGroup* GroupContaining(int setNo, int box) const;
    QString BoardSetGroupsText() const;
    void SetBoardSetGroupsFromText(const QString& text);
    // group is 1-based; the board-range table is not rebuilt.
    void SetGroupBps(int group, int boardsPerSet);
    int ConstantSetSize() const;
    int NumberOfBoardSetGroups() const { return static_cast<int>(groups_.size()); }
    int MinBoardsPerOpponent() const override;
    int ArchivedGroupCount() const;
    int RoundsFromSlots(int table) const;
    // Sets every slot's NS and EW from its team pairs (current session's selections).
    void PairNosFromTeamPairs();
    int TeamPairToPairNo(const TeamPair& teamPair) const;
    TeamPair PairNoToTeamPair(int pairNo) const;

    // ---- Boards ----
    int TotalBoards() const override;
    // Spreads n over the groups; a negative n opens the board-set size dialog.
    void SetTotalBoards(int n);
    int FirstBoardNo() const override { return firstBoardNo_; }
    void SetFirstBoardNo(int n) override;
    int FirstBoxNo() const;
    void SetFirstBoxNo(int n) override;
    void MakeBoardRangeTable();
    const KeyedList<cBoardRange>& BoardRanges() const { return boardRanges_; }
    // The range holding the board; with extend, past the last range, a range that
    // continues the numbering (not added to the table).
    std::optional<cBoardRange> FindBoardRange(int board, int box, bool extend) const;
    cBoardRange FindBoardRange(int board, int box) const override;
    int HighestKnownBoard(int box) const override;
    // Raises when the set has no range.
    int FirstBoardOfSet(int setNo, int box) const;
    cIntegerList GetPossibleBoardCounts() const;
    BoardCountList PopulateTotalBoardsList() const;
    QString BoardSetToBoardString(int setNo, int box, bool withWord) const;
    QString BoardSetString(int table, int round) const;
    QString BoardsUsed() const override;
    bool ValidBoardNumberFor(int table, int round, int board) const;

    // ---- Seats and boards ----
    // Seat queries answer competitor numbers (0 for an empty or missing seat); with
    // raw, the movement numbers as stored. A table or round outside the table's
    // arrays raises "Subscript out of range".
    cIntegerList TableList() const;
    bool SplitBoardSets() const { return boardSetsPerRound_ >= 2; }
    int CompetitorNoForSeat(int movementNo, bool ew, bool keepMissing) const;
    int NSAtTable(int table, int round, bool raw) const;
    int EWAtTable(int table, int round, bool raw) const;
    int SAtTable(int table, int round, bool raw) const;
    int WAtTable(int table, int round, bool raw) const;
    // Seat codes: 0 North (NS), 1 South, 2 West, 3 East (EW). The identity is of this
    // movement's section: section B's seat 1 is B1, not A1.
    cCompetitorID CompetitorID(int table, int round, int seatCode) const;
    QString NSTeamPairAtTable(int table, int round) const;
    QString EWTeamPairAtTable(int table, int round) const;
    cSize SizeLargestTeamPairID(const TextMeasurer& printer) const;
    // Never fails: what was gathered before a missing slot or range.
    cIntegerList BoardsAtTable(int table, int round) const override;
    // Empty when somebody at the table is missing in the round.
    cIntegerList BoardsPlayedAtTable(int table, int round) const;
    // Works out the shared-board flags of the whole movement on first use.
    bool usingSharedBoards(int table, int round);
    bool MissingPlayersAtTable(int table, int round) const;
    struct SeatFound {
        QString seat;  // "NS", "EW", or "North" ... "West" in an individual
        int opponent = 0;
        int secondOpponent = 0;  // individuals only
        int partner = 0;         // individuals only
    };
    // The table (0: none) at which the competitor sits in the round; found is
    // written only when a table is found.
    int FindTableFor(int competitor, bool ew, int round, SeatFound& found, bool includeMissing) const;
    // The table (0: none) at which the competitor played the board; round is
    // written only when one is found.
    int FindWhereBoardWasPlayed(int board, int session, int competitor, int& round) const override;
    bool IsIndividual() const;
    // The competitor's display label for the details listing.
    QString CompetitorLabel(int movementNo, int section, bool ew) const;

    // ---- Swiss triples ----
    // The triple table's third pair; 0 without a triple table.
    int SwissTriplesPair(bool mapped) const;
    // The pair in the NS or EW seat of the triple table in sub-round 1 to 3.
    int TriplesPairInRound(int subRound, bool ew, bool asMovementNo) const;
    // The boards of the triple table's three sub-rounds.
    std::array<cIntegerList, 3> TriplesBoardThirds() const;
    // The flag that marks Swiss triples in a section of the wireless scoring database.
    static int SwissTriplesBmFlagValue() { return 16; }
    // The competitor numbers of the triple table's three pairs; left as they are
    // without a triple table.
    void getTriplesPairs(int& ns, int& ew, int& third) const;
    // The boards the competitor played against each opponent at the triple table;
    // -1 when it did not play there.
    int CompWasAtTriplesTable(const cCompetitorID& id) const;
    // Seated nowhere in the round, or facing a missing competitor.
    bool SatOutInRound(const cCompetitorID& id, int round) const;
    // Whether some table's teams include both.
    bool TeamsHavePlayed(int teamA, int teamB) const;
    // The field divided between two sections: the first keeps tables 1 to half the
    // tables (rounded up), the second takes the rest, numbered again from table 1
    // with the triple table, when there is one, as its last. Each table keeps its
    // pairs, boards and boxes; with keepNumbers the second section's pairs keep their
    // competitor numbers. Refused when a section would have fewer than two tables,
    // when a pair is marked missing, or when boards or pairs pass between the halves.
    SwissFieldHalves SplitSwissField(bool keepNumbers) const override;

    // ---- Missing competitors and rovers ----
    void MissingPlayer(int numberWithinSection, bool ew, bool applyLimits) override;
    bool IsMissing(int number, bool ew) const;
    CompetitorIDCollection AllCompetitorsInMovement() const;
    // The competitors not seated in round 1.
    CompetitorIDCollection Rovers() const { return NotPlayingInRound(1); }
    CompetitorIDCollection NotPlayingInRound(int round) const;
    void AddCompetitorsToCollection(CompetitorIDCollection& collection) const override;

    // ---- Competitor numbers ----
    // Directions: 1 NS, 2 EW, 3 both (always both without forced Mitchell numbering).
    cIntegerList PlayerNumberSet(int direction, bool mapped) const;
    int MaxPlayerNo(int direction, bool mapped) const override;
    QString PlayerList() const override;
    bool InvolvesCompetitor(int number, bool ew) const override;
    // Raises at the first competitor who meets a board set twice.
    void CheckValidity() const;
    int MovementNoFor(int competitor, bool ew, bool zeroWhenAbsent) const;
    // Movement number n stands for competitor first + n - 1 (numbers unique across
    // sections); otherwise the mapping is dropped.
    void SetContiguousBlock(int first) override;
    // A later session of a Swiss pairs event: movement number 1 stands for the
    // best-ranked competitor of the session before who is free to sit in this
    // section, 2 for the next, and so on; those in the pool but not ranked join
    // the middle of the field. Seats left over take new competitors; a gap or a
    // seat marked missing takes the placeholder -n. Nothing happens in session 1
    // or when the seating was set by hand.
    void SetByRanking(cResult& results);
    // With numbers running on across sections, the competitors of one side (1 NS, 2 EW)
    // that other sections of the session have seated: the sections before this one,
    // whose seats are settled first, and any seated by hand. A section's seating
    // leaves them out, so that no competitor sits in two sections. Empty when each
    // section numbers its own.
    static cIntegerList SeatedInOtherSections(const cCompetition& competition, int section, int session, int side);
    // Each movement number stands for the competitor the map chose for it. A number
    // the map leaves without a competitor, or two numbers given one competitor,
    // raise and leave the movement as it was.
    void ApplyCompetitorMapping(const cCompetitorMap& map) override;

    // ---- Board plays and travellers ----
    BoardSetPlays GetBoardPlays(int board, int box) const;
    // The empty traveller of a board: one new line per play without a missing
    // competitor, in order of play or by ascending NS, its competitors numbered in
    // this movement's section as a stored line's are.
    std::vector<ScoreLinePtr> GetTravellerInfo(int board, int box, bool awaitingOnly, bool sorted) const;
    int SheetLineCount(int board, int box) const;
    int ExpectedScores(int board, int box) const override;
    bool IsValidRoundNo(int board, int box, int lineNo) const;
    bool IncludesMissingPlayer(int board, int box, int lineNo) const;
    // The competitors at the table in the round (South and West only where the table
    // seats them); false when any of them is missing.
    bool GetTableCardInfo(int table, int round, int& ns, int& ew, int& south, int& west) const override;

    // ---- Boxes and board-set usage ----
    int BoxNoAtTable(int table) const override;
    int MaxBoxNo() const;
    cIntegerList BoxesUsed() const;
    void AddBoxNos(cIntegerList& boxes) const override;
    bool UsesMultipleBoxes() const;
    cIntegerList BoardSetsUsedFromBox(int box) const;
    int BoxPlayedBy(int competitor, bool ew) const override;
    bool LastUseOfBoardSet(int table, int round) const;
    CompetitorIDCollection WhoDoesntPlayBoardSet(int setNo, int box) const;

    // ---- Movement card files ----
    // Replaces the movement by the card in the file (at most 4 MiB). True when the
    // card gave a total of boards. Any failure raises with the message to show and
    // leaves the movement empty and the competition as it was.
    bool ReadMovementFile(const QString& fileName, Prompter& prompter);
    // The same on the card's bytes (Windows-1252, any line ends).
    bool ParseMovementCard(const QByteArray& bytes, Prompter& prompter);
    // The total of boards of a card that gave none, for the section of the session: in
    // the first session 6 for Swiss pairs and 26 for any other; in a later one the total
    // the card allows nearest the section's total in the session before (ties to the
    // larger). Raises when the session before has no movement for the section.
    void TakeDefaultTotal(int section, int session);
    // Of the ascending counts, the one nearest the previous total, ties to the larger;
    // the previous total itself when no count lies above it.
    static int NearestTotal(const cIntegerList& counts, int previous);
    // Writes the movement as a card, replacing any file of that name; failures are
    // shown in message boxes and a failed save keeps the old file.
    void SaveAsMovementFile(const QString& fileName, Prompter& prompter) const;
    // The card's bytes; raises when a name or code cannot be carried by a card.
    QByteArray MovementCardBytes() const;
    // Holds the movement against the competition's format and changes the format
    // when nothing depends on it yet; raises what differs and why it cannot change.
    void EnsureMatchesCompetition(bool individual, int numberOfTeams);
    // Works out the skip round and arrow-switched rounds of a loaded card.
    void DeriveSkipAndArrowRounds();
    // The triple table's codes of a Swiss pairs movement with triples.
    void SetSwissTripleInstructions();

    // Replaces the movement by a score-sheet-only card of the current session's
    // entered results: per board set, one play per score line of its first board,
    // in entry order. The name stays.
    void InitialiseFromCurrentResult();

    // ---- Text movement files ----
    // Replaces the movement by the text movement in the file (at most 4 MiB), in
    // the layout by table or by round, names it after its tables and seats the
    // rovers (none when rovers is null). Any failure raises with the message to
    // show (a refusal found on a line says where) and leaves the movement empty and
    // the competition as it was.
    void Import(const QString& path, bool barometer, const std::vector<cRoverDef>* rovers, Prompter& prompter);
    // The same on the file's bytes; path only names the file in messages.
    void ImportBytes(const QByteArray& bytes, const QString& path, bool barometer, const std::vector<cRoverDef>* rovers,
                     Prompter& prompter);
    // Reads the file as Import does, but asks nothing (a question is answered OK),
    // shows no note and leaves the competition's format as it is: a check of the file.
    void TryImport(const QString& path, bool barometer, const std::vector<cRoverDef>* rovers);
    // Replaces the movement by the one the outside wizard wrote to the file for
    // source. False, after a message box, when the file cannot be read; the
    // movement is then left empty and the competition as it was.
    bool ReadFromJeanieFile(const QString& fileName, const JeanieMovement& source, Prompter& prompter);
    // The same on the file's bytes; raises instead of showing the failure.
    void ReadJeanieBytes(const QByteArray& bytes, const JeanieMovement& source);

    // ---- Standard movements ----
    // Rebuilds the movement from the wizard's settings (the name is kept unless the
    // generator names it), then its board-set groups and total boards. Failures
    // raise with the message to show and leave the movement part-built.
    void InitialiseFromWizard(int boardSetsPerRound, const WizardSettings& settings);
    // Whether the pairs at the table change direction in the round.
    bool IsArrowSwitch(int table, int round) const;
    // Rebuilds the movement from a teams draw: its matches, or a round robin (a
    // Thurner, or the four-team layout) of the section's teams. totalBoards sizes
    // the board-set groups of match play. A draw the layouts cannot seat raises
    // before any table is built.
    void MakeFromTeamMoveInitialiser(const cTeamMovementInitialiser& draw, int totalBoards);
    // The boards a match of the teams draw that builds this movement again
    // (cTeamMovementInitialiser::BoardsPerMatch), so that a wizard opened over it
    // offers the event's own: a match's boards in match play; in a round robin the
    // boards in circulation as the draw counts them, a set for each team, which a
    // Thurner or the four-team layout (a set shared by every table of a round) does
    // not hold.
    int DrawBoardsPerMatch() const;
    // A table-card code moved on by shift tables: "#3N" by 8 gives "#11N"; after a
    // "+", the block size's digits become those of the block size + shift.
    static QString ShiftTableCode(const QString& code, int shift, int blockSize);

    // ---- Table-card instructions ----
    // The English of a table's codes; plain texts as stored; "" for a table above
    // the highest.
    QString BoardMovementInstructions(int table) const;
    QString NSMovementInstructions(int table) const { return ExpandMovementInstructions(table, 1); }
    QString EWMovementInstructions(int table) const { return ExpandMovementInstructions(table, 2); }
    QString SMovementInstructions(int table) const { return ExpandMovementInstructions(table, 3); }
    QString WMovementInstructions(int table) const { return ExpandMovementInstructions(table, 4); }
    // Seats 1 NS (North), 2 EW (East), 3 South, 4 West.
    QString ExpandMovementInstructions(int table, int seat) const;
    // Fills the empty instruction texts of an individual movement played in triples.
    void SetTriplesMovementInstructions();
    // 0 not in triples, 1 clockwise (S->W->E), 2 anticlockwise (S->E->W).
    int IsInTriples() const;

    // ---- Details listing ----
    QString Details(bool ebuFormat, bool showTeamNos) const;

    // ---- The wireless scoring database ----
    // The movement as the wireless database keeps it, rover tables included. A
    // score-sheet-only card raises. Missing competitors are written by their movement
    // numbers; the movement's own list is left as it is.
    bmSectionInfo BridgemateFormat() const;
    // Rebuilds the whole movement from a record read back from the database. The
    // competition is left as it is: the format and number of teams it must take are
    // returned, for the caller to apply once the movement has been checked against
    // the competition's own (CheckMatches).
    BridgemateFormatChange SetBridgemateFormat(const bmSectionInfo& info);
    // The same tables, boxes, board sets and seats in every round both movements have.
    bool SameBasicMovementAs(const cMovement& other) const;
    // Raises the first difference from other (the movement read back from the
    // database) in words; returns when they match.
    void CheckMatches(const cMovement& other) const;
    // The board set of slot k of the round; outside the table's arrays raises.
    int BoardSetOnTable(int table, int round, int k) const;

    // ---- Wireless scoring: expected results and round status ----
    // Adds every result the movement expects (one per table, round and board, none
    // where a competitor is missing) to expected, keeping any key already there, then
    // lets every board of the current session note the results it holds.
    void GetExpectedResults(ExpectedResults& expected) const;
    // The first round at the table whose results are not all in expected: 1 when
    // nothing is received, the rounds + 1 when all are; 0 for a table without rounds.
    int GetFirstIncompleteRoundAtTable(int table, const ExpectedResults& expected) const;
    // Every table's status: one entry per slot, all 1 (not started).
    void InitialiseRoundStatus();
    // Stores the status (1 not started, 2 under way, 3 complete); an entry or table
    // that does not exist is ignored.
    void noteRoundStatus(int table, int round, int status);
    // The first round of the table not complete by its status.
    int FirstIncompleteRoundFromStatus(int table) const;
    // Every table's seats and board sets, slot by slot, to the trace.
    void TraceSeats(const Trace& trace) const;

    // ---- Competitor mapping between movements ----
    // Who plays the board of the box in the round: a new line not on any board (the
    // session, NS and EW, South and West in an individual); none when no table or
    // more than one plays it.
    ScoreLinePtr FindCompetitors(int board, int box, int round) const;
    // Proposes where each competitor of this movement went in newMovement: strongly
    // by the results already on this movement's boards of session 1, weakly by the
    // round-1 seat. A competitor newMovement does not have keeps its identity.
    cCompetitorMap CreateMapping(const cMovement& newMovement) const;
    // The movement's numbers stand for the competitor.
    bool HasMapping(const cCompetitorID& competitor) const;

    // ---- The record in the results file ----
    // Writes the record in the layout of the file's version. Team pairs not yet
    // known are worked out from their slots' pairs and kept.
    void SaveMovementInfo(BinaryWriter& out, int version);
    // Reads the record into a new movement (its session and section set). The
    // competition's format must be set first. Counts are checked against what is
    // left before anything is sized; a short record raises; a competitor marked
    // missing twice is kept once and noted in warnings. Without keep, the skip
    // round and arrow switches are worked out afresh.
    void RestoreMovementInfo(BinaryReader& in, int version, bool keep, QStringList& warnings, int pairsPerTeam,
                             int defaultBoardsPerSet);

private:
    // The record's steps (MovementRecord.cpp), in the order the file keeps them.
    struct RecordSizes;
    void SaveRecordFormat(BinaryWriter& out, int version) const;
    void SaveBoardSetPlays(BinaryWriter& out, int version) const;
    void SaveRecordTables(BinaryWriter& out, int version);
    void SaveMissingPlayers(BinaryWriter& out, int version) const;
    void RestoreRecordFormat(BinaryReader& in, int version, RecordSizes& sizes);
    void RestoreBoardSetPlays(BinaryReader& in, int version);
    void RestoreRecordTables(BinaryReader& in, int version, int perTeam);
    void RestoreRecordGroups(BinaryReader& in, int version);
    void RebuildRecordGroups(const RecordSizes& sizes);
    void RestoreMissingPlayers(BinaryReader& in, int version, QStringList& warnings);
    friend class MovementBuilder;
    friend class MovementTextImport;

    struct FormatChange {
        bool individual = false;
        bool forcedMitchell = false;
        int pairsPerTeam = 0;
        int numberOfTeams = 0;
    };
    // The format the competition must take for the movement (none: it suits);
    // raises when the format differs and may not change.
    std::optional<FormatChange> PlanFormatChange(bool individual, int numberOfTeams) const;
    // Reading a card, step by step (MovementCard.cpp): the signature, the version
    // line, then the score sheet's plays or the format line, its keys and the tables;
    // the competition takes the card's format last.
    struct CardReading;
    bool ParseCard(const QStringList& lines, Prompter& prompter);
    void ReadCardSignature(CardReading& card);
    void ReadCardVersion(CardReading& card);
    void ReadSheetPlays(CardReading& card);
    void ReadFullCard(CardReading& card);
    // The format line's items before its keys; gives the index of the first key.
    qsizetype ReadFormatItems(CardReading& card, const QStringList& items);
    void ReadCardKeys(CardReading& card, const QStringList& items, qsizetype from);
    void ReadCardTables(CardReading& card);
    void TakeCardFormat(const CardReading& card);
    // After a file that did not read: no tables, plays, name or format of its own.
    void ClearAfterFailedRead();
    // The boards a box holds as the user has set them (24 when not set).
    qint16 RegistryBoardsPerBox() const;
    void ParseRoundInfo(const QString& line, int table, int version, bool individual);
    void DetectArrowSwitches(int tableCount);
    // Whether a Mitchell's table keeps its shape in this slot: its own pair sits
    // there, or the seat is empty, or a rover has taken its own pair's seat.
    bool SlotKeepsMitchellShape(int table, int slot) const;
    bool CheckSwissPairsAnomalies(Prompter& prompter) const;
    // Whether a table of a Swiss pairs movement plays another board set in a later
    // round: the boards circulate round the group.
    bool SwissBoardsMoveOn() const;
    // Raises why the Swiss pairs field cannot be divided after table cut.
    void CheckSwissFieldSplit(int cut) const;
    // Tables first to last of a Swiss pairs movement as a movement of their own.
    std::shared_ptr<cMovement> SwissFieldPart(int first, int last, bool keepNumbers) const;
    std::vector<cCompetitorID> RankedCompetitors(cResult& results, bool ew, const cIntegerList& used) const;
    CompetitorIDCollection SeatsFromList(cResult& results, bool ew, const std::vector<cCompetitorID>& list) const;

    cCompetition& Competition() const;
    TableRecord& TableAt(int table);
    // The wireless database's record of one table (its rounds; no rover tables).
    bmTableMovement WirelessTable(int table) const;
    // The rover tables of the wireless database's record, numbered on from the last table.
    std::vector<bmTableMovement> WirelessRoverTables(int roundCount) const;
    // Fills one table from the wireless database's record of it.
    void FillTableFromWireless(int table, const bmTableMovement& source, bool individual, int lowestFirstBoard,
                               bool extendSets);
    // A competitor as the wireless database carries it: by its number within the
    // section, which the tables show and send back and the poll joins with the section.
    qint16 WirelessNumber(int competitor) const;
    // The movement number of a competitor the database carries in the section.
    int MovementNoFromWireless(int section, int number, bool ew) const;
    QString CheckTableMatches(const cMovement& other, int table) const;
    // The results rank North-South and East-West apart (the expected results' keys).
    bool RanksDirectionsApart() const;
    bool IsTeamsMatchPlay() const { return pairsPerTeam_ >= 1 && matchPlay_; }
    bool IsTeamsWithoutMatchPlay() const { return pairsPerTeam_ >= 1 && !matchPlay_; }
    void CopyInternalsFrom(const cMovement& source);
    void AddGroupsForTables(const cIntegerList& tables);
    void MergeOverlappingGroups();
    void SortGroupsByIntroducedRound();
    void BuildMatchGroups(int totalBoards);
    int GroupIndexContaining(int setNo, int box) const;
    const cBoardRange& RangeOf(int setNo, int box) const;
    int DurationInBoards() const;
    int SwissSetCount() const;
    int FirstSlotOfRound(int round) const { return (round - 1) * boardSetsPerRound_ + 1; }
    int SeatCompetitorNo(int movementNo, bool ew, bool raw) const;
    bool SeatIsMissing(int movementNo, bool ew) const;
    QString TeamPairText(const TeamPair& teamPair) const;
    QString MissingRefusal(const QString& message) const;
    cIntegerList CardRoundBoards(const TableRecord& table, int cardRound) const;
    bool SeatsMissing(const TableRecord& table, int slot) const;
    // Whether a result of the table's round is in, by its seats as they were played
    // (a competitor marked missing since included).
    bool PlayedBeforeMissing(int table, int round, const ExpectedResults& expected) const;
    void AddSeatToCollection(CompetitorIDCollection& collection, int movementNo, bool ew) const;
    void RemoveSeatOccupant(CompetitorIDCollection& collection, int movementNo, bool ew) const;
    bool PlayIsMissing(const BoardPlay& play) const;
    bool PlayAwaitsScore(const cBoard* board, const BoardPlay& play) const;
    int MaxSlotCount() const;
    bool BoardSetUsedLaterAtTable(int round, int table, int setNo) const;

    // Standard movements.
    void MakeFromWizTable(std::vector<WizTableRow>& layout, int rounds, int tables, bool pairsMove,
                          const WizardSettings& settings);
    void MakeTwoTableTeams();
    // Team movements.
    void MakeMatchPlayMovement(const cTeamMovementInitialiser& draw, int totalBoards);
    void PlaceTwoTeamMatch(const cMatchInitialiser& match, int rounds, int d, bool oddNSStays);
    void PlaceThreesome(const cMatchInitialiser& match, int d3);
    // Numbers the sets the tables took from the draw so that each box lays them out
    // on the boards the draw gives them; returns the ranges, boards no match plays
    // included (one a set), and SizeDrawnBoardSets gives the groups those sizes.
    std::vector<cBoardRange> NumberDrawnBoardSets(const cTeamMovementInitialiser& draw, int rounds);
    void SizeDrawnBoardSets(const std::vector<cBoardRange>& ranges);
    // A group of a match-play movement that holds boards no match plays.
    bool OutsideEveryMatch(const cBoardSetGroup& group) const;
    void MakeTeamsMovement(const cTeamMovementInitialiser& draw);
    void MakeRoundRobin(int n, int d);
    void MakeFourTeams();
    void MakeThurnerMovement(int n);
    void SeatSectionsOwnTeams(int n);
    void ReplicateTableBlock(int blocks, int blockSize);
    void MakeSwissPairsMovement(const SwissWizardSettings& settings);
    void MakeMitchellMovement(MitchellWizardSettings& settings);
    void PlaceMitchellRover(const MitchellWizardSettings& settings);
    void MakeHowellMovement(const WizardSettings& settings);
    void MakeThreeTableHowell(const HowellWizardSettings& settings);
    void PlaceHowellRover(const HowellWizardSettings& settings);
    int NextHowellPairNo(int pair) const;
    void SetBoardSetsAt(int table, int round, int set, int second);
    QString RoundOneSeatCode(int pair) const;
    void AdvanceThreeTablePairs(OneBased<qint16>& column) const;
    void MarkArrowSwitches(const WizardSettings& settings);
    void SwitchPairs(TableRecord& table, const cSwitchSchedule& schedule);
    // Triples.
    int TableTriplesPattern(int table) const;
    int StanzaPattern(int table, int s) const;
    void SetTriplesRotationText(int table);
    // Details.
    QString DetailsGrid(bool showTeamNos) const;
    QString DetailsList(bool showTeamNos) const;

    MovementContext context_;
    bool forcedMitchell_ = false;
    bool matchPlay_ = true;
    qint16 pairsPerTeam_ = 0;
    qint16 sessionNo_ = 1;
    qint16 sectionNo_ = 1;
    QString name_;
    OneBased<BoardSetPlays> boardSetPlays_;
    CompetitorIDCollection missingPlayers_;
    std::optional<CompetitorIDCollection> nsCompetitors_;  // competitor mapping
    std::optional<CompetitorIDCollection> ewCompetitors_;  // forced Mitchell only
    qint16 maxRoundsPerTable_ = 0;
    std::vector<TableRecord> tables_;
    std::vector<cIntegerList> matchLists_;  // the lists the tables' MatchList points at
    qint16 boardSetsPerRound_ = 1;
    bool sharedBoardsKnown_ = false;
    std::vector<cBoardSetGroup> groups_;
    KeyedList<cBoardRange> boardRanges_;
    qint16 firstBoardNo_ = 1;
    qint16 boardsPerBox_ = 24;
    qint16 swissFlags_ = 0;
    qint16 tableGroupSize_ = 0;
    mutable qint16 triplesPairNo_ = 0;  // fixed on first use
};

// The full movement of a section in a session; null when the competition has no such
// session or section, or the section has no full movement.
cMovement* FullMovementOf(const cCompetition& competition, int section, int session);

}  // namespace qm

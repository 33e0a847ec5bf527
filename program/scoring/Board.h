#pragma once
// cBoard: one board of one session and one board box, with its traveller of score
// lines. Every result enters the competition here: the board decides what happens
// when a result arrives for competitors who already have a line (replace, ask,
// refuse, delete), keeps the entry order of the lines, ticks off the wireless
// session's expected results and writes and reads its results-file record.

#include "program/competition/Competitor.h"
#include "program/scoring/FrequencyTable.h"
#include "program/scoring/ResultEntryData.h"
#include "program/scoring/ScoreLine.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qm {

class BinaryReader;
struct cBoardRange;
class BinaryWriter;
class cCompetition;
class cCompetitorMap;
class cScoreCards;
class MovementQueries;
class CompetitionTeam;
class TravellerNames;
class TravellerSurface;
struct ScoringEnv;

// Result codes of AddScore and ReplaceScoreLineNo. Codes 2 and 3 (pairs) and 10
// to 16 (individual) name the competitors that clash.
namespace boardcode {
inline constexpr qint32 kStored = 0;
inline constexpr qint32 kNoLine = 1;
inline constexpr qint32 kDuplicateIgnored = 4;
inline constexpr qint32 kSamePair = 5;
// The director answered No to replacing a line that shares some competitors:
// nothing was stored.
inline constexpr qint32 kReplaceDeclined = 17;
}  // namespace boardcode

// What AddScore does with a result whose competitors hold other lines of the board:
// the director is asked (Yes replaces them all), or, on a road that shows no question,
// nothing is stored and the caller reports it (ClashReport). A round not played takes
// the same answer on the other boards of its set: refused there, each board's
// ClashReport is added to the road's list of marks not stored, and a board where its
// competitors hold a played result keeps it and is named (PlayedResultKept).
enum class ClashAnswer { kAsk, kRefuse };

// The NS score that asks AddScore to delete the competitors' result.
inline constexpr qint16 kDeleteRequest = 2;
// The lead that leaves a replaced line's lead as it is.
inline const QString kLeadNoChange = QStringLiteral("NoChange");

// The key fields at the head of a board record.
struct BoardRecordKey {
    qint16 boardNo = 0;
    qint16 sessionNo = 1;
    qint16 boxNo = 0;
};

// Room for the lines a file's board records are read into: the records of one file
// share it, so a run of boards takes one allocation for its lines instead of one a
// board. A board's lines keep their part of it.
class LineSlab {
public:
    LineSlab();
    ~LineSlab();
    LineSlab(const LineSlab&) = delete;
    LineSlab& operator=(const LineSlab&) = delete;

private:
    friend class cBoard;
    std::shared_ptr<void> block_;  // the block being filled
};

// The sections whose movements hold boards in a box, with each movement's highest
// board there, found for one session and kept for a walk over many boards: a board's
// completeness check then asks only the sections that can play it. Each box is
// looked up when first asked for.
class cSectionsByBox {
public:
    struct Entry {
        int section = 0;
        const MovementQueries* movement = nullptr;
        int highestBoard = 0;
    };

    cSectionsByBox(const ScoringEnv& env, int session);
    int Session() const { return session_; }
    int NumberOfSections() const { return static_cast<int>(movements_.size()); }
    // The competition's kind of movement when the set was made.
    MovementKind MovementType() const { return movementType_; }
    const std::vector<Entry>& SectionsOf(int box) const;
    // The line's section, as cScoreLine::Section gives it: a walk over many lines asks
    // the competition's numbering directly, and a competitor numbered across the
    // sections is looked for among them once.
    int SectionOf(const cScoreLine& line) const;

private:
    int UniqueNumberSection(int number) const;

    const cCompetition* competition_;
    int session_;
    MovementKind movementType_;
    bool uniqueNumbers_;
    // By competitor number, under numbering across the sections: its section once
    // found, 0 before.
    mutable std::vector<qint16> uniqueSections_;
    std::vector<const MovementQueries*> movements_;  // by section from 1, at [section - 1]
    mutable std::vector<std::pair<int, std::vector<Entry>>> boxes_;
    mutable size_t lastBox_ = 0;  // boards come box by box: the box asked last is tried first
};

class cBoard {
public:
    cBoard(const ScoringEnv& env, qint16 boardNo = 0, qint16 boxNo = 0, qint16 sessionNo = 1);

    qint16 boardNo = 0;
    qint16 SessionNo = 1;
    qint16 boxNo = 0;
    bool ContainsWeightedScores = false;

    // ---- Adding and changing results ----
    // A competitor holds at most one line on the board. A result of the same
    // competitors replaces their line; one sharing only some of them with other lines
    // (every such line, not the first) is stored only when the director answers Yes to
    // replacing them all, and never on ClashAnswer::kRefuse, which returns the clash's
    // code (2, 3, 13 to 16) of the first of them. A round not played (-109) marks the
    // other boards of the set with the same answer; marksNotStored, when given, gets the
    // ClashReport of each board that refused its mark.
    qint32 AddScore(int ns, int ew, qint16 nsScore, const QString& contractEtc, std::span<const qint16> awards,
                    bool replaceDuplicates, int south, int west, qint32 orderOfPlay, const QString& leadCard,
                    ClashAnswer onClash = ClashAnswer::kAsk, QStringList* marksNotStored = nullptr);
    // The lines (from 1, in order) that share a competitor with these ones without
    // being their own line (the same seats, or the pairs turned round).
    std::vector<int> LinesSharingCompetitors(int ns, int ew, int south, int west) const;
    // What a road that asks nothing reports for a result it did not store because of
    // those lines: "Result of 1 v. 9 on board 6 clashes with the results of 1 v. 10 and
    // 3 v. 9 and has not been stored"; "" when no line clashes.
    QString ClashReport(int ns, int ew, int south, int west) const;
    // What a road that keeps a board's first result of the same competitors reports for
    // a later one (given: its score as the road read it): "Result of 7 v. 2 on board 1
    // (420) repeats the board's result of 2 v. 7 and has not been stored: the first is
    // kept"; "" when they hold no line (OwnLine).
    QString RepeatReport(int ns, int ew, int south, int west, const QString& given) const;
    // True when a line of exactly these competitors already holds what AddScore would
    // store for these values (the same score, contract text, awards and lead), so
    // adding it again would change nothing.
    bool HoldsScore(int ns, int ew, qint16 nsScore, const QString& contractEtc, std::span<const qint16> awards,
                    int south, int west, const QString& leadCard) const;
    // The line (from 1) of exactly these competitors (seat for seat, or the pairs
    // turned round); 0 when they hold none.
    int OwnLine(int ns, int ew, int south, int west) const;
    // True when these competitors' own line holds a result other than not played.
    bool HoldsPlayedResult(int ns, int ew, int south, int west) const;
    // A round not played (-109) marks the other boards of this board's set "Not
    // Played" for its competitors. The boards of the set, other than this one, on
    // which these competitors already hold a played result (seat for seat or with the
    // sides exchanged): marking replaces it only when the director says so.
    std::vector<int> RoundBoardsWithResults(int ns, int ew, int south, int west) const;
    // What a road that asks nothing reports for this board, left with the played
    // result these competitors hold when their round was not played: "board 2 holds a
    // played result for 1 v. 3: not marked Not Played".
    QString PlayedResultKept(int ns, int ew, int south, int west) const;
    // Marks the other boards of the set for the line's competitors, but those kept; a
    // mark clashing with a board's lines is answered as onClash says (AddScore). On
    // ClashAnswer::kRefuse a board where they hold a played result keeps it, and
    // marksNotStored gets its PlayedResultKept; the entry window asks first (its
    // question "Replace it with Not Played") and passes the boards answered No as kept.
    void MarkRoundUnplayed(const cScoreLine& line, std::span<const int> keptBoards,
                           ClashAnswer onClash = ClashAnswer::kAsk, QStringList* marksNotStored = nullptr);
    // ---- The connected wireless database ----
    // AddScore, then a result it stored goes into the wireless database too.
    qint32 AddScoreInformingWirelessSystem(int ns, int ew, qint16 nsScore, const QString& contractEtc,
                                           std::span<const qint16> awards, bool replaceDuplicates, int south, int west,
                                           qint32 orderOfPlay, const QString& leadCard);
    // Every line into the wireless database (when a connection is made).
    void MakeSureAllScoresInBws();
    // One result into the wireless database, as already read, at the table where the
    // movement has the NS competitor play the board; nothing without a connection,
    // before the last session or when the movement does not place it. A delete
    // request erases the table's result. Failures are traced, never raised.
    void MakeSureScoreIsInBws(int ns, int ew, qint16 nsScore, const QString& contractEtc,
                              std::span<const qint16> awards, const QString& leadCard);
    // "A-", "A" or "A+" for the 40/50/60% and average codes; any other code raises
    // "Award not handled by wireless".
    static QString WirelessAwardCode(qint16 code);
    qint32 ReplaceScoreLineNo(int scoreLineNo, int newNS, int newEW, qint16 nsScore, const QString& contractEtc,
                              std::span<const qint16> awards, int newSouth, int newWest, const QString& leadCard);
    bool DeleteScore(int scoreLineNo);
    bool DeleteScoreFor(int number, bool isEW);
    void MoveScoreLine(int scoreLineNo, bool moveUp);
    void SortScores(int requiredOrder);

    // ---- Lookups ----
    // Lines 1..ScoreLines(); a position outside them gives null.
    ScoreLinePtr ScoreLine(int scoreLineNo) const;
    // Every line in order, to read without taking a share of each.
    std::span<const ScoreLinePtr> Lines() const { return lines_; }
    // A walk over a large field's boards asks the memory for a board's lines ahead of
    // scoring it, in steps a board apart so that none waits on the one before: the
    // board's list of lines, then the list's storage, then the lines themselves.
    void PrefetchLineList() const { __builtin_prefetch(&lines_); }
    void PrefetchLineStorage() const { __builtin_prefetch(lines_.data()); }
    void PrefetchLines() const
    {
        for (const ScoreLinePtr& line : lines_)
            __builtin_prefetch(line.get());
    }
    int ScoreLines(int section = 0) const;
    // The first line (from 1) naming a competitor below 0, with the lowest number it
    // names; none when no line does.
    std::optional<std::pair<int, int>> LineNamingNegativeNumber() const;
    // The lines holding a result (not "not played"). Over every section the count is
    // kept from one call to the next until a line is stored, replaced or deleted
    // through the board: a rescore then need not read every line first. A line's
    // score changes only through its board.
    int TimesPlayed(int section) const;
    ScoreLinePtr FindScoreObject(int ns, int ew, int south, int west) const;
    int FindScoreObjectIndex(const cScoreLine* line) const;
    QString GetLastContractEtc() const;
    bool AllScoresPresent(int expectedScores) const;
    // The same with the sections of each box found once for a walk over many boards.
    bool AllScoresPresent(int expectedScores, const cSectionsByBox& sections) const;
    // The same again with the board's lines by section as CountLinesBySection counted
    // them, for a walk that wants them for more than this.
    bool AllScoresPresent(int expectedScores, const cSectionsByBox& sections,
                          std::span<const int> linesBySection) const;
    // The board's lines counted by section into lines.counts (index: the section from
    // 1), sized for the sections of the set's session; a line of any other section is
    // not counted. lines.present lists the sections counted, as first met; counted
    // again for the next board of a walk, only those are cleared.
    struct LinesBySection {
        std::vector<int> counts;
        std::vector<int> present;
    };
    void CountLinesBySection(const cSectionsByBox& sections, LinesBySection& lines) const;
    QString Key() const;
    QString BoardDisplayString() const;
    bool HasBeenPlayed() const { return !lines_.empty(); }
    // The competitors of line i (1-based); 0 for a line the board does not have.
    // South and West are 0 outside an individual event.
    int NSPair(int scoreLineNo) const;
    int EWPair(int scoreLineNo) const;
    int SouthPlayer(int scoreLineNo) const;
    int WestPlayer(int scoreLineNo) const;
    // The first line holding the competitor; 0 when none or for a number below 1.
    int ScoreLineContaining(int number, bool isEW) const;
    bool HasParticipated(int number, bool isEW) const { return ScoreLineContaining(number, isEW) >= 1; }

    // ---- Traveller rows ----
    // The line's North-South score or score code; not played (-103) for a line the
    // board does not have.
    qint16 NSScore(int scoreLineNo) const;
    // The line's contract text; "" for a line the board does not have.
    QString ContractInformation(int scoreLineNo) const;
    // The line's lead without surrounding blanks; "" for a line the board does not have.
    QString LeadCard(int scoreLineNo) const;
    bool IncludesLeadCards() const;
    // The line (which must exist) lies in the results' section filter and all its
    // seats are filled.
    bool ScoreLineToBeIncluded(int scoreLineNo) const;
    // The same for a section of its own (0: every section), whichever one is shown.
    bool ScoreLineToBeIncluded(int scoreLineNo, int section) const;
    // The row of line index; with a section, index counts only that section's lines
    // (and the row is made as for the screen). None when there is no such line.
    std::optional<cResultEntryData> GetResultData(int index, int section, bool html) const;
    // "NS"/"EW" (pairs) or "N", "E", "S", "W" (individual): where the competitor sat;
    // "" when it did not play the board.
    QString CompSeatString(const cCompetitor& competitor) const;
    // The competitor's partner on this board in an individual event; null otherwise.
    CompetitorPtr PartnerOf(const cCompetitor* competitor) const;
    // The competitors of every line in order, MaxSeatNo numbers a line: North-South,
    // East-West in pairs events; West, South, North, East in individual events.
    std::vector<int> Participants() const;
    // The largest competitor number on any line; 0 without lines.
    int HighestPairNo() const;

    // ---- Printed travellers ----
    // The widest points text of the rows in the section filter, in the surface's
    // current font; 0 when no row is shown.
    int WidestResultWidth(const TravellerSurface& surface) const;
    // Prints the rows of the section filter from line y of the block at x. columns
    // holds the right edges of columns 1 to 8 (index 0 unused) as offsets from x.
    void PrintResults(TravellerSurface& surface, const TravellerNames& names, int x, int y,
                      std::span<const int> columns, int lineHeight, int& declarerWidth, int& pointsWidth) const;

    // ---- Results file ----
    void Archive(BinaryWriter& out, int formatNumber) const;
    // The board number, session and box at the head of a record (session 1 and box 0
    // in files too old to hold them).
    static BoardRecordKey RecoverKey(BinaryReader& in, int formatNumber);
    // Reads the line count and the lines. A damaged record raises and leaves the board
    // as it was; lines dropped because they clash with an earlier one are reported in
    // warnings. texts and slab, when given, are shared by the records of one file.
    // adapt, when given, sees each line read before it is added; what it raises leaves
    // the board as it was.
    void Recover(BinaryReader& in, bool keepExistingScores, int formatNumber, QStringList& warnings,
                 RestoredTexts* texts = nullptr, const std::function<void(cScoreLine&)>& adapt = {},
                 LineSlab* slab = nullptr);
    void IgnoreResult(BinaryReader& in, int formatNumber) const;
    // Adds a line read from a file; false when it clashes and was dropped. The board
    // takes the pointer given (a caller done with it moves it in).
    bool AddScoreLine(ScoreLinePtr line);

    // ---- Maintenance and summaries ----
    void ProcessMapping(const cCompetitorMap& map);
    int RemoveBadResults();
    void SetPlayerSeats(int section);
    void NoteExpectedResults();
    bool IsPublished() const { return published_; }
    void MarkAsPublished(bool published) { published_ = published; }
    bool IsScored() const { return scored_; }
    void SetScored(bool scored) { scored_ = scored; }
    bool SatNS(int competitorNo) const;
    bool AnyAwards() const;
    bool IncludesFractionalScores() const;
    int ExtraSpace() const;
    void CheckValidFor(int exportType) const;
    QString IDString() const;
    bool CollateBefore(const cBoard& other) const;
    qint16 DatumValue() const { return datum_; }
    void SetDatum(qint16 datum) { datum_ = datum; }
    QString Datum() const;
    double ScoreForTeam(const CompetitionTeam& team) const;

    // ---- Scoring ----
    // Scores the board for the current session: the seats' frequency tables, then each
    // seat of each line in the section filter (0: all) by the method (0 match points,
    // 1 IMPs, 2 aggregate), posted to the score cards. True when the board was scored.
    // Match points also record the sides the competitors sat, as SetPlayerSeats does,
    // through the session's cards when given (those of the board's container).
    bool ScoreUp(int top, ScoringMethod scoringMethod, int sectionFilter, const cScoreCards* cards = nullptr);
    // Average awards take the points their competitors worked out from their own
    // percentages (match points only).
    void UpdateSpecialPercentages(int sectionFilter);
    // The last match-point scoring left an average award on a seat of a line of its
    // section filter: a line that UpdateSpecialPercentages gives points.
    bool AwaitsAverages() const { return awaitsAverages_; }
    // The set a seat owns on a line (1..ScoreLines); nullptr otherwise.
    cWeightedScores* GetWeightedScoreByIndex(int line, int seat) const;
    // A heading and the breakdown of every weighted score; "" without any.
    QString WeightedScoresSummary(bool html) const;
    // The seat's table of the last scoring (seats 1 to 4), built again from the lines
    // when first asked for after it; nullptr when none was built.
    const cFrequencyTable* FrequencyTable(int seat) const;
    bool ScoredUp() const { return scored_; }

private:
    // Takes off the board a line of held (the lines it had before a merge) whose two
    // pairs sit the other way round from merged's, which replaces it.
    void ReleaseTurnedRoundLine(const std::vector<ScoreLinePtr>& held, cScoreLine& merged);
    // One side's points from its two seats; actual receives the points behind an
    // average award under match points ("" when there are none).
    QString PointsText(double a, qint16 ta, double b, qint16 tb, bool present1, bool present2, QString& actual) const;
    std::optional<cResultEntryData> MakeResultRow(int index, bool html) const;
    void PrintPoints(TravellerSurface& surface, int x, int y, double a, qint16 ta, double b, qint16 tb, int width,
                     const QString& side, bool present1, bool present2) const;
    int PointsWidth(const TravellerSurface& surface, const cScoreLine& line, bool eastWest) const;
    std::array<bool, 4> PresentSides(const cScoreLine& line) const;

    // Match points of a board of a handful of lines, every seat of them played, worked
    // out from the scores themselves as the seats' tables would give them, and posted
    // to the score cards; false, with nothing done, for any other board.
    bool ScoreSmallField(int top, int sectionFilter, const cScoreCards* cards);
    // Whether a seat that shares seat 1's field gets a copy of seat 1's table (turned
    // round for the other side), or is left empty and reads seat 1's.
    enum class FieldCopies { kMade, kNone };
    // The seats' tables of the lines in the section filter into tables, with the seats
    // that share seat 1's field marked in sameField; true when a split score was added.
    // A table of whole results is built in one go and knows each line's entry (the
    // line's place in lines_ is its tag).
    bool BuildFrequencyTables(std::array<cFrequencyTable, 4>& tables, std::array<bool, 5>& sameField, int top,
                              int sectionFilter, FieldCopies copies = FieldCopies::kMade) const;
    // The tables of the seats marked own, from the lines in the section filter. A seat
    // with a split score adds its results line by line, in the lines' order, so its
    // split frequencies sum as they always have; true when a split score was added.
    bool BuildOwnFields(std::array<cFrequencyTable, 4>& tables, const std::array<bool, 5>& own,
                        const std::array<bool, 5>& split, int sectionFilter) const;
    // The seat's points on line lineIndex (its place in lines_), exactly; a seat that
    // shares seat 1's field takes its points from the line's entry in seat 1's table
    // (built without copies). An average's come later, from the competitor; the line
    // shows the others converted once.
    ExactPoints ScoreMatchPointSeat(const std::array<cFrequencyTable, 4>& tables, cScoreLine& line, int lineIndex,
                                    int seat, int top);
    ExactPoints MatchPointSeatPoints(const std::array<cFrequencyTable, 4>& tables, cScoreLine& line, int lineIndex,
                                     int seat, int top);
    // Each seat's mirror seat (North-South's is East-West's), by seat from 1.
    std::array<qint16, 5> MirrorSeats() const;
    // IMPs against a datum or the field; teams boards go to ScoreTeamsBoard. Every
    // line is scored; the section filter only limited the frequency tables.
    bool ScoreBoardIMPs(int top, int sectionFilter);
    bool ScoreTeamsBoard();
    // The team of the competitor in each seat of each line, looked up once for the
    // board: lines in order, seats 0 to MaxSeatNo a line (seat 0 unused).
    std::vector<const CompetitionTeam*> SeatTeams() const;
    // The comparisons of one seat of line lineIndex with the tables where its team sat
    // the other way against the same opposing team. seatTeams is SeatTeams();
    // mixedReported holds the teams already reported for meeting different opponents
    // on this board. The opposing team comes back negative when none of its tables
    // played the board (their lines typed not played).
    void CheckTeamsOnBoard(int lineIndex, int seat, qint16 ownScore, double& differenceTotal, double& impTotal,
                           qint16& opposingTeam, qint16& directDifference,
                           const std::vector<const CompetitionTeam*>& seatTeams, std::set<int>& mixedReported);
    // Posts every seat of every line to the score cards, with its comparison count
    // and points difference or (aggregate) with 0 for both.
    void UpdateTeamScoreCards(bool withIMPTotals = true);
    bool ScoreBoardAggregate(int top, int sectionFilter);
    double RoundScoreToTen(double x) const;

    qint32 CheckCompetitorNumbers(int ns, int ew, int south, int west) const;
    // Asks to replace every line sharing a competitor with the result; Yes stores it in
    // the first of them and deletes the others.
    qint32 ReplaceSharingLines(int ns, int ew, int south, int west, qint16 nsScore, const QString& contractEtc,
                               std::span<const qint16> awards, const QString& leadCard);
    // "1 v. 9" or "1&3 v. 2&4", each number named by name(number, isEW).
    QString CompetitorsText(int ns, int ew, int south, int west, const std::function<QString(int, bool)>& name) const;
    // Each competitor as the reports name it (its section's letter before its number).
    std::function<QString(int, bool)> IdentityText() const;
    QString LineText(const cScoreLine& line, const std::function<QString(int, bool)>& name) const;
    void ResetPlayersAndScore(cScoreLine& line, int ns, int ew, int south, int west, qint16 nsScore,
                              const QString& contractEtc, std::span<const qint16> awards, const QString& leadCard,
                              ClashAnswer onClash = ClashAnswer::kAsk, QStringList* marksNotStored = nullptr);
    void SetLineScore(cScoreLine& line, qint16 nsScore, const QString& contractEtc, std::span<const qint16> awards,
                      const QString& leadCard, ClashAnswer onClash = ClashAnswer::kAsk,
                      QStringList* marksNotStored = nullptr);
    void SetPlayers(cScoreLine& line, int ns, int ew, int south, int west) const;
    // The board set of this board for a North-South competitor.
    cBoardRange RoundRange(int ns) const;
    // have: the board's lines in a section; movement: that section's.
    bool AllScoresPresentInSection(int have, const MovementQueries* movement) const;
    QString ExpectedKey(const cScoreLine& line) const;
    void MakeSureCompetitorsExist(const cScoreLine& line) const;
    void Changed() const;
    void TraceLine(const QString& text) const;
    bool Individual() const;

    // The lines' results have changed: TimesPlayed counts them again.
    void ForgetTimesPlayed() { timesPlayed_.reset(); }
    int CountTimesPlayed(int section) const;

    const ScoringEnv* env_;
    std::vector<ScoreLinePtr> lines_;
    mutable std::optional<int> timesPlayed_;  // TimesPlayed(0) while known
    // Scoring builds the seats' tables in one set that serves every board: a large
    // event's boards do not each keep theirs. The last scoring's are built again when
    // asked for, from its top and section filter.
    mutable std::unique_ptr<std::array<cFrequencyTable, 4>> shownTables_;
    int tableCount_ = 0;
    int lastTop_ = 0;
    int lastSectionFilter_ = 0;
    // The seats whose table was taken from seat 1's, by seat from 1.
    std::array<bool, 5> sameField_{};
    qint16 datum_ = 0;
    bool awaitsAverages_ = false;  // AwaitsAverages
    bool scored_ = false;
    bool published_ = false;
};

}  // namespace qm

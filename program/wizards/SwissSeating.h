#pragma once
// The seating of one section of a Swiss pairs session, behind the seat-assignment
// window: the pool of competitors in the ranking after the previous session, the
// replay history of the earlier sessions, the pairs of the sit-out or triple table,
// the proposal (in ranking order, or by the best pairing when the event avoids
// replays), the grid's texts and the competitor map that OK hands to the movement.
//
// A proposal runs in three steps so the best pairing can be solved away from the
// window's thread: BeginFrom (seats kept, the special table picked, the problem
// built), SolvePairing on the problem, FinishFrom (the answer seated and shown).

#include "program/foundation/IntegerList.h"
#include "program/wizards/PairingStrategy.h"
#include "program/wizards/SwissPairing.h"
#include "program/wizards/SwissReplays.h"

#include <QString>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace qm {

class cCompetition;
class cCompetitorMap;
class cMovement;
class cResult;
class Trace;

class SwissSeating {
public:
    SwissSeating(cResult& result, cCompetition& competition, const Trace* trace = nullptr);
    ~SwissSeating();
    SwissSeating(const SwissSeating&) = delete;
    SwissSeating& operator=(const SwissSeating&) = delete;

    // Prepares the pool, the history, the rows and the grid as the movement seats
    // it; raises (source "frmSeatAssignments") when the section cannot be seated.
    void Initialise(int section, int session);
    QString Caption() const { return caption_; }
    int SectionNo() const { return section_; }
    int SessionNo() const { return session_; }

    const std::vector<CompetitorPtr>& Pool() const { return pool_; }
    const SwissReplays& Replays() const { return replays_; }
    qint16 GetReplayCount(const cCompetitor* a, const cCompetitor* b) const { return replays_.GetReplayCount(a, b); }
    int NumberOfTables() const { return tables_; }
    int NumberOfStandardTables() const { return specialTable_ > 1 ? tables_ - 1 : tables_; }
    int SpecialTable() const { return specialTable_; }
    bool movementUsesTriples() const;
    // Data rows of the grid: a row a table, and the third pair's row with a triple.
    int GridRows() const { return static_cast<int>(cells_.size()) - 1; }

    // The movement's own number for a seat in round 1 (column 1 NS, 2 EW); 0 when
    // the seat's competitor is missing or there is no such seat.
    int SeatCompetitorNumber(int row, int column) const;
    cSwissPairing& Pairing(int row) { return *pairings_.at(static_cast<size_t>(row)); }

    // ---- Proposals ----
    // The whole proposal from a seat (1 NS, 2 EW) of a table, on this thread.
    void ReseatFrom(int table, int seat);
    // Frees every seat from the restart point on; with the best pairing, picks the
    // special table's pairs and gives the problem of the rest.
    PairingProblem BeginFrom(int table, int seat);
    void FinishFrom(int table, const PairingProblem& problem, const PairingAnswer& answer);
    // The nearest-scores proposal, and the one a stopped search falls back on: the
    // rest in ranking order, except that no two pairs meet again where another
    // order of the standard tables avoids it.
    void SeatInRankingOrder(int table, int seat);
    // A proposal that could not be made: the tables from the restart on stay empty.
    void LeaveEmptyFrom(int table);

    // ---- The director's changes ----
    // The competitor in a seat of the grid (column 1 NS, 2 EW; the third pair's row
    // holds the triple's third pair); null when the seat is empty.
    CompetitorPtr SeatedAt(int row, int column) const;
    // The pool competitors that may take a seat (column 1 NS, 2 EW), in pool order:
    // the one seated there and everyone not seated at an earlier seat, the special
    // table's pairs too.
    std::vector<CompetitorPtr> ChoicesFor(int row, int column) const;
    // A choice's text: the identity and name, and in the EW column the number of
    // boards it has met the row's NS pair on, as " (4)".
    QString ChoiceText(int row, int column, const cCompetitor& competitor) const;
    // Seats the director's choice. The pair already in the seat changes nothing
    // (false). At a table every later seat is freed and the
    // answer is true: the caller proposes the rest again from ChoiceRestart. The
    // third pair's row is the last seat of all (false, nothing to propose again):
    // the pair chosen becomes the triple's third pair, and the pair it replaces
    // takes the chosen pair's seat at the triple table, or leaves the table when the
    // chosen pair sat nowhere.
    bool ChooseSeat(int row, int column, const CompetitorPtr& competitor);
    // The grid's row of the triple table's third pair; it has no East-West seat.
    bool IsThirdPairRow(int row) const { return movementUsesTriples() && row == tables_ + 1; }
    // Where the proposal resumes after a choice at a seat: {table, seat}.
    static std::pair<int, int> ChoiceRestart(int row, int column)
    {
        return column == 2 ? std::pair{row + 1, 1} : std::pair{row, 2};
    }
    // Empty when every seat the movement fills holds a competitor of its own;
    // otherwise the message for the first that does not. The third pair is left out.
    QString CheckSeatedOnce() const;

    // ---- The grid ----
    QString CellText(int row, int column) const { return cells_.at(size_t(row))[size_t(column)]; }
    bool CellEmpty(int row, int column) const { return empty_.at(size_t(row))[size_t(column)]; }
    QString TripleSummary() const { return tripleSummary_; }

    // The printed page of the grid as it stands: HTML in Windows-1252, lines ending
    // CR LF, characters outside the code page as numeric references.
    QByteArray AssignmentsPage() const;

    // The map from the movement's seat numbers to the competitors seated there.
    std::shared_ptr<cCompetitorMap> BuildCompetitorMap() const;

private:
    void BuildPool();
    void CheckMissingSeat() const;
    void AddEarlierSessions();
    void ShowMovementSeat(int row, int column);
    void FreeSeatsFrom(int table, int seat);
    std::vector<CompetitorPtr> RankingOrderFrom(int table, bool eastWest);
    void PickSpecialTable();
    bool KeepDirectorsSpecialSeats();
    void FillSpecialSeats();
    void PickSitOut();
    void PickTriple();
    void ShowSeating(int table);
    void ShowSeatingRow(int row);
    void ChooseThirdPair(const CompetitorPtr& competitor);
    void SetCell(int row, int column, const QString& text, bool empty = false);
    static QString SeatText(const CompetitorPtr& competitor);
    bool BelongsToSection(const cCompetitor& competitor) const;

    cResult& result_;
    cCompetition& competition_;
    const Trace* trace_;
    std::shared_ptr<cMovement> movement_;
    int section_ = 0;
    int session_ = 0;
    QString caption_;
    cIntegerList tableList_;
    int tables_ = 0;
    int specialTable_ = 0;
    bool missing_ = false;
    std::vector<CompetitorPtr> pool_;
    SwissReplays replays_;
    std::vector<std::unique_ptr<cSwissPairing>> pairings_;  // 1-based, one spare at the end
    std::unique_ptr<cSwissPairing> special_;
    cPairingStrategy strategy_;
    QString tripleSummary_;
    std::vector<std::array<QString, 4>> cells_;  // row 0 the header
    std::vector<std::array<bool, 4>> empty_;
};

}  // namespace qm

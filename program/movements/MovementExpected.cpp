// Wireless scoring's view of a movement: the results it expects of every table and
// round, the first round at a table whose results are not all in, each table's
// round status as the progress display notes it, and the seats traced.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Trace.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/scoring/ExpectedResult.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"
#include "platform/Error.h"

namespace qm {

namespace {

struct WirelessExpectedSeats {
    int ns = 0;
    int ew = 0;
    int south = 0;
    int west = 0;
};

// The seats' competitors as the boards' lines name them: joined with the movement's
// section, so that section B's pair 1 is not expected where section A's pair 1 plays.
WirelessExpectedSeats InSection(const cCompetition& competition, int section, WirelessExpectedSeats seats)
{
    for (int* number : {&seats.ns, &seats.ew, &seats.south, &seats.west})
        *number = competition.InSection(section, *number);
    return seats;
}

}  // namespace

bool cMovement::RanksDirectionsApart() const
{
    if (context_.scoring && context_.scoring->results)
        return context_.scoring->results->Mitchell();
    return Competition().ForcedMitchell();
}

void cMovement::GetExpectedResults(ExpectedResults& expected) const
{
    const bool individual = Competition().Individual();
    const bool mitchell = RanksDirectionsApart();
    for (int t = 1; t <= MaxTableNo(); ++t) {
        const TableRecord& record = Table(t);
        // A round is a round: its seats are those of its first slot, its boards those
        // of every slot. The three pairs of a Swiss triple table play theirs in three
        // parts, each with its own two pairs and a third of the boards.
        const bool triple = isSwissPairsTripleTable(t);
        for (int r = 1; r <= (triple ? RoundsAtTable(t) : RoundsFromSlots(t)); ++r) {
            try {
                WirelessExpectedSeats seats;
                if (triple) {
                    seats = {NSAtTable(t, r, false), EWAtTable(t, r, false)};
                    if (seats.ns < 1 || seats.ew < 1)
                        continue;
                } else {
                    const int s = FirstSlotOfRound(r);
                    if (SeatsMissing(record, s))
                        continue;
                    seats = {CompetitorNoForSeat(record.NS.at(s), false, false),
                             CompetitorNoForSeat(record.EW.at(s), true, false)};
                    if (individual) {
                        seats.south = CompetitorNoForSeat(record.South.at(s), false, false);
                        seats.west = CompetitorNoForSeat(record.West.at(s), true, false);
                    }
                }
                seats = InSection(Competition(), sectionNo_, seats);
                const cIntegerList boards = BoardsAtTable(t, r);
                for (const qint16 board : boards.items()) {
                    cExpectedResult item;
                    item.Create(record.BoxNo, board, seats.ns, seats.ew, mitchell, individual, seats.south, seats.west,
                                r);
                    if (!expected.Find(item.getKey()))
                        expected.Add(item);
                }
            } catch (const Error& e) {
                if (context_.scoring)
                    context_.scoring->TraceLine(QStringLiteral("Expected results: table %1 round %2 skipped: %3")
                                                    .arg(t)
                                                    .arg(r)
                                                    .arg(e.description()));
            }
        }
    }
    if (!context_.scoring || !context_.scoring->competition)
        return;
    cBoardIndex index(*context_.scoring);
    for (cBoard* board = index.BOF(Competition().CurrentSession(), false, 0, 0, 0, false); !index.AtEOF();
         board = index.NextBoard())
        if (board)
            board->NoteExpectedResults();
}

int cMovement::GetFirstIncompleteRoundAtTable(int table, const ExpectedResults& expected) const
{
    const int rounds = RoundsAtTable(table);
    if (rounds < 1)
        return 0;
    const bool individual = Competition().Individual();
    const bool mitchell = RanksDirectionsApart();
    const int box = Table(table).BoxNo;
    // Round 1 is looked at too: a table that has finished it is in round 2.
    for (int r = rounds; r >= 1; --r) {
        WirelessExpectedSeats seats{NSAtTable(table, r, false), EWAtTable(table, r, false)};
        if (individual) {
            seats.south = SAtTable(table, r, false);
            seats.west = WAtTable(table, r, false);
        }
        if (seats.ns < 1 || seats.ew < 1 || (individual && (seats.south < 1 || seats.west < 1))) {
            // A competitor marked missing once the round was under way: what was
            // received says it was played, and its other boards are expected no more.
            if (PlayedBeforeMissing(table, r, expected))
                return r + 1;
            continue;
        }
        seats = InSection(Competition(), sectionNo_, seats);
        bool received = false;
        bool outstanding = false;
        const cIntegerList boards = BoardsAtTable(table, r);
        for (const qint16 board : boards.items()) {
            cExpectedResult item;
            item.Create(box, board, seats.ns, seats.ew, mitchell, individual, seats.south, seats.west, r);
            const cExpectedResult* found = expected.Find(item.getKey());
            if (found && found->Received)
                received = true;
            else
                outstanding = true;
        }
        if (received)
            return outstanding ? r : r + 1;
    }
    return 1;
}

bool cMovement::PlayedBeforeMissing(int table, int round, const ExpectedResults& expected) const
{
    if (isSwissPairsTripleTable(table))
        return false;
    const bool individual = Competition().Individual();
    const TableRecord& record = Table(table);
    const int s = FirstSlotOfRound(round);
    if (!record.NS.has(s) || !record.EW.has(s))
        return false;
    // The seats as they were played: the competitors the movement's numbers stand for,
    // those marked missing since included.
    WirelessExpectedSeats seats{CompetitorNoForSeat(record.NS.at(s), false, false),
                                CompetitorNoForSeat(record.EW.at(s), true, false)};
    if (individual) {
        seats.south = record.South.has(s) ? CompetitorNoForSeat(record.South.at(s), false, false) : 0;
        seats.west = record.West.has(s) ? CompetitorNoForSeat(record.West.at(s), true, false) : 0;
    }
    if (seats.ns < 1 || seats.ew < 1 || (individual && (seats.south < 1 || seats.west < 1)))
        return false;
    seats = InSection(Competition(), sectionNo_, seats);
    const bool mitchell = RanksDirectionsApart();
    cResult* results = context_.scoring ? context_.scoring->results : nullptr;
    const cIntegerList boards = BoardsAtTable(table, round);
    for (const qint16 board : boards.items()) {
        cExpectedResult item;
        item.Create(record.BoxNo, board, seats.ns, seats.ew, mitchell, individual, seats.south, seats.west, round);
        const cExpectedResult* found = expected.Find(item.getKey());
        if (found && found->Received)
            return true;
        // A list rebuilt since the competitor was marked no longer holds the round:
        // the board's own lines tell.
        if (const cBoard* held = results ? BoardIn(*results, board, record.BoxNo, sessionNo_, false) : nullptr) {
            const ScoreLinePtr line = held->FindScoreObject(seats.ns, seats.ew, seats.south, seats.west);
            if (held->FindScoreObjectIndex(line.get()) > 0)
                return true;
        }
    }
    return false;
}

void cMovement::InitialiseRoundStatus()
{
    for (TableRecord& table : tables_) {
        table.RoundStatus.assign(table.BoardSet.size());
        for (int s = 1; s <= table.RoundStatus.size(); ++s)
            table.RoundStatus.set(s, 1);
    }
}

void cMovement::noteRoundStatus(int table, int round, int status)
{
    if (table < 1 || table > MaxTableNo())
        return;
    OneBased<qint16>& entries = TableAt(table).RoundStatus;
    if (entries.has(round))
        entries.set(round, static_cast<qint16>(status));
}

int cMovement::FirstIncompleteRoundFromStatus(int table) const
{
    const OneBased<qint16>& entries = Table(table).RoundStatus;
    for (int r = entries.size(); r >= 1; --r) {
        if (entries.at(r) == 2)
            return r;
        if (entries.at(r) == 3)
            return r + 1;
    }
    return 1;
}

void cMovement::TraceSeats(const Trace& trace) const
{
    for (int t = 1; t <= MaxTableNo(); ++t) {
        const TableRecord& record = Table(t);
        trace.TraceLine(QStringLiteral("  Table %1").arg(t));
        for (int s = 1; s <= record.NS.size(); ++s)
            trace.TraceLine(QStringLiteral("    NS%1, EW%2, Boards: %3")
                                .arg(record.NS.at(s))
                                .arg(record.EW.at(s))
                                .arg(record.BoardSet.has(s) ? record.BoardSet.at(s) : 0));
    }
}

}  // namespace qm

/*
 * Writes straight into a movement's private fields, with most calls returning the builder so that
 * they can be chained. Slot does the main work: it finds or creates the table through Table,
 * appends one entry to each array that applies, and raises the round count to match. SetsPerRound
 * belongs before the first Slot, because rounds already counted are not worked out again.
 */
#include "tests/support/MovementBuilder.h"

#include "program/competition/Competition.h"

#include <algorithm>

namespace qm {

MovementBuilder& MovementBuilder::Tables(int n)
{
    // Resizing keeps the records already there; a smaller n drops the tables beyond it.
    m_.tables_.resize(static_cast<size_t>(n));
    return *this;
}

TableRecord& MovementBuilder::Table(int table)
{
    if (table > m_.MaxTableNo())
        Tables(table);
    return m_.TableAt(table);
}

MovementBuilder& MovementBuilder::Slot(int table, const SlotFill& slot)
{
    TableRecord& record = Table(table);
    record.BoardSet.append(static_cast<qint16>(slot.set));
    record.NS.append(static_cast<qint16>(slot.ns));
    record.EW.append(static_cast<qint16>(slot.ew));
    if (m_.Competition().Individual()) {
        record.South.append(static_cast<qint16>(slot.south));
        record.West.append(static_cast<qint16>(slot.west));
    }
    if (m_.PairsPerTeam() >= 1) {
        record.NSTeamPair.append(slot.nsTeam);
        record.EWTeamPair.append(slot.ewTeam);
    }
    // Zero is stored like any other box number; only a negative one leaves the table's box alone.
    if (slot.box >= 0)
        record.BoxNo = static_cast<qint16>(slot.box);
    // Rounds up, so a part-filled round counts: 5 slots at 2 sets per round give (5 + 2 - 1) / 2 =
    // 3.
    const int rounds = (record.NS.size() + m_.boardSetsPerRound_ - 1) / m_.boardSetsPerRound_;
    m_.maxRoundsPerTable_ = static_cast<qint16>(std::max<int>(m_.maxRoundsPerTable_, rounds));
    return *this;
}

MovementBuilder& MovementBuilder::Box(int table, int box)
{
    Table(table).BoxNo = static_cast<qint16>(box);
    return *this;
}

MovementBuilder& MovementBuilder::SetsPerRound(int n)
{
    m_.boardSetsPerRound_ = static_cast<qint16>(n);
    return *this;
}

MovementBuilder& MovementBuilder::Rounds(int n)
{
    // Overrides the count that Slot worked out, but a later Slot raises it again if its table
    // holds more rounds.
    m_.maxRoundsPerTable_ = static_cast<qint16>(n);
    return *this;
}

MovementBuilder& MovementBuilder::SwissFlags(int flags)
{
    m_.swissFlags_ = static_cast<qint16>(flags);
    return *this;
}

MovementBuilder& MovementBuilder::TableGroupSize(int n)
{
    m_.tableGroupSize_ = static_cast<qint16>(n);
    return *this;
}

MovementBuilder& MovementBuilder::ScoreSheet(int sets)
{
    m_.maxRoundsPerTable_ = 0;
    m_.boardSetPlays_.assign(sets);
    return *this;
}

MovementBuilder& MovementBuilder::Missing(int number, bool ew)
{
    const cCompetitorID id(number, ew, m_.ForcedMitchell());
    m_.missingPlayers_.add(id.CollectionKey(m_.Competition()), id);
    return *this;
}

MovementBuilder& MovementBuilder::BoardsPerBox(int n)
{
    m_.boardsPerBox_ = static_cast<qint16>(n);
    return *this;
}

}  // namespace qm

/*
 * Passes a board's result to the wireless database, turning the session's round into the
 * database's running round first and leaving the result out when that round has no such table.
 */
#include "program/wireless/TabulinkResultLink.h"

#include "platform/Numbers.h"
#include "wirelessdb/Tabulink.h"

namespace qm {

void TabulinkResultLink::SendProcessedResult(const WirelessResult& result)
{
    const auto section = ToInt16(result.section);
    const auto table = ToInt16(result.table);
    cDatabase::Hold hold(link_.Database());
    const qint16 running = link_.BMRoundNumber(section, ToInt16(result.session), ToInt16(result.round));
    {
        // The block ends the recordset's life before the result is written. No row means a silent
        // return, not an error.
        Recordset rs = link_.Database().OpenRecordset(
            QStringLiteral("SELECT 1 FROM RoundData WHERE Section = ? AND \"Table\" = ? AND Round = ? LIMIT 1"),
            {section, table, running});
        if (rs.AtEnd())
            return;
    }
    link_.SetProcessedResult(section, running, table, ToInt16(result.board), ToInt16(result.ns), ToInt16(result.ew),
                             ToInt16(result.declarerPair), result.declarerSeat, result.contract, result.result,
                             result.lead);
}

}  // namespace qm

// Taking results out of ReceivedData: the poll, one board's results, one result, the
// second reader's results and the boards in play.

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/Trace.h"
#include "program/foundation/IntegerList.h"
#include "wirelessdb/Tabulink.h"

namespace qm {

// Reads a batch of unread rows in ID order without marking them; the caller does that afterwards
// through MarkResultsRead. A row goes either into the returned list or, by its ID, into
// passedOver, which is added to and not cleared. Both count towards the limit, so an empty return
// does not mean that nothing is left to read.
QList<ResultData> Tabulink::UnreadResults(QList<qint64>& passedOver, int limit)
{
    cDatabase::Hold hold(db_);
    ResultRowReader reader(db_, trace_);
    QList<ResultData> results;
    // A limit below 1 is raised to 1, since SQLite takes a negative LIMIT as no limit and 0 as no
    // rows.
    Recordset rs = db_.OpenRecordset(
        QStringLiteral("SELECT * FROM ReceivedData WHERE Processed1 = 0 ORDER BY ID LIMIT ?"), {qMax(1, limit)});
    const ResultRowReader::Columns columns = ResultRowReader::ColumnsOf(rs);
    for (; !rs.AtEnd(); rs.MoveNext()) {
        // The whole ID: one beyond 32 bits cannot be decoded, and is marked all the same.
        const qint64 id = rs.ValueAt(columns.id).toLongLong();
        try {
            ResultData row = reader.Decode(rs, columns);
            // An award row written here has no contract and so an empty result text; isAwarded is
            // what keeps it.
            if (!row.Result().isEmpty() || row.isAwarded()) {
                results << row;
                continue;
            }
        } catch (const Error& e) {
            if (trace_)
                trace_->TraceBareLine(QStringLiteral("Skipped unreadable received result: ") + e.description());
        }
        // Reached by rows with nothing in them and by rows that raised. Once marked, they no
        // longer take up places in the batch.
        passedOver << id;
    }
    return results;
}

void Tabulink::MarkResultsRead(const QList<qint64>& ids)
{
    if (ids.isEmpty())
        return;
    cDatabase::Transaction transaction(db_);
    // Rows already marked are left alone by the Processed1 condition, so an ID given twice does no
    // harm.
    for (const qint64 id : ids)
        db_.Execute(QStringLiteral("UPDATE ReceivedData SET Processed1 = -1 WHERE ID = ? AND Processed1 = 0"), {id});
    transaction.Commit();
}

// An exclusion of 0 or less is not applied. The two work separately: with 3 and 8, rows with
// North-South 3 go and so do rows with East-West 8, not just the meeting of both. Erased rows are
// included, so the caller has to look at IsDeleted, and a row that cannot be decoded raises.
QList<ResultData> Tabulink::GetBoardResults(qint16 SectionNo, qint16 BoardNo, qint16 ExcludeNS, qint16 ExcludeEW)
{
    cDatabase::Hold hold(db_);
    QString sql = QStringLiteral("SELECT * FROM ReceivedData WHERE Section = ? AND Board = ?");
    QVariantList values{SectionNo, BoardNo};
    if (ExcludeNS > 0) {
        sql += QStringLiteral(" AND PairNS <> ?");
        values << ExcludeNS;
    }
    if (ExcludeEW > 0) {
        sql += QStringLiteral(" AND PairEW <> ?");
        values << ExcludeEW;
    }
    sql += QStringLiteral(" ORDER BY ID");
    ResultRowReader reader(db_, trace_);
    QList<ResultData> results;
    Recordset rs = db_.OpenRecordset(sql, values);
    const ResultRowReader::Columns columns = ResultRowReader::ColumnsOf(rs);
    for (; !rs.AtEnd(); rs.MoveNext())
        results << reader.Decode(rs, columns);
    return results;
}

void Tabulink::ReprocessAll()
{
    // Results and player entries are reset together, so UnreadResults and CheckPlayerNumbers both
    // start afresh or neither does.
    cDatabase::Transaction transaction(db_);
    db_.Execute(QStringLiteral("UPDATE ReceivedData SET Processed1 = 0"));
    db_.Execute(QStringLiteral("UPDATE PlayerNumbers SET Processed = 0"));
    transaction.Commit();
}

// BMRoundNo is the running round as the row stores it, not the round within a session. Erased rows
// do not match, and the lowest ID wins when several do.
std::optional<ResultData> Tabulink::FindResult(qint16 SectionNo, qint16 BoardNo, qint16 BMRoundNo, qint16 NSPair,
                                               qint16 EWPair)
{
    cDatabase::Hold hold(db_);
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM ReceivedData WHERE Section = ? AND Board = ? AND "
                                                    "Round = ? AND PairNS = ? AND PairEW = ? AND Erased = 0 "
                                                    "ORDER BY ID LIMIT 1"),
                                     {SectionNo, BoardNo, BMRoundNo, NSPair, EWPair});
    if (rs.AtEnd())
        return std::nullopt;
    ResultRowReader reader(db_, trace_);
    return reader.Decode(rs);
}

// Serves the second reader through Processed3, independently of the Processed1 flag that
// UnreadResults uses. The rows are decoded before any is marked, so a row that raises leaves them
// all unmarked.
QList<ResultData> Tabulink::ResultsReceived()
{
    cDatabase::Transaction transaction(db_);
    ResultRowReader reader(db_, trace_);
    QList<ResultData> results;
    {
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM ReceivedData WHERE Processed3 = 0 ORDER BY ID"));
        const ResultRowReader::Columns columns = ResultRowReader::ColumnsOf(rs);
        for (; !rs.AtEnd(); rs.MoveNext())
            results << reader.Decode(rs, columns);
    }
    for (const ResultData& result : std::as_const(results))
        db_.Execute(QStringLiteral("UPDATE ReceivedData SET Processed3 = -1 WHERE ID = ?"), {result.RowID()});
    transaction.Commit();
    return results;
}

void Tabulink::setAllResultsUnprocessed()
{
    db_.Execute(QStringLiteral("UPDATE ReceivedData SET Processed3 = 0"));
}

QString Tabulink::GetAllBoards()
{
    cDatabase::Hold hold(db_);
    cIntegerList boards;
    for (Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT LowBoard, HighBoard FROM RoundData")); !rs.AtEnd();
         rs.MoveNext()) {
        const qint16 low = ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("LowBoard"), 1));
        // A missing HighBoard takes the value of LowBoard, so the row counts as a single board.
        const qint16 high = ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("HighBoard"), low));
        // The counter is an int because a 16-bit one could not pass a high board of 32767, and the
        // loop would not end. A high board below the low one adds nothing.
        for (int board = low; board <= high; ++board)
            boards.Add(static_cast<qint16>(board));
    }
    return boards.ToString();
}

}  // namespace qm

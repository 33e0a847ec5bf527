/*
 * Turns rows of ReceivedData into ResultData objects and completes those that arrived without a
 * round. Decode checks the key columns, gets the session and its round from the section's session
 * table, takes box, South and West from the movement, and leaves the result text to Compose. The
 * session tables and seats stay in the reader once looked up, so a reader kept while the movement
 * changes goes on giving the earlier values. FixDirectReadBug works later, on an object already
 * decoded, and searches RoundData with a session table of its own.
 */
#include "wirelessdb/ResultData.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/Database.h"
#include "wirelessdb/SessionTable.h"

namespace qm {

namespace {

const QString kResultDataSource = QStringLiteral("ResultData");

// A key column of a received row: a Null (or a missing column) raises, naming the row
// and the column.
qint32 ResultDataKeyNumber(const Recordset& rs, int index, const char* column)
{
    // A missing column has index -1, and the test below refuses it whatever ValueAt returned for
    // it.
    const QVariant v = rs.ValueAt(index);
    if (index < 0 || v.isNull()) {
        // The ID is looked up by name for the message, and shown as "?" when the ID itself is what
        // is missing.
        const QVariant id = rs.ValueAt(rs.IndexOf(QStringLiteral("ID")));
        throw Error(wdb::kErrorNumber, kResultDataSource,
                    QStringLiteral("Received result %1 has no %2")
                        .arg(id.isNull() ? QStringLiteral("?") : id.toString(), QString::fromLatin1(column)));
    }
    // A stored integer arrives as 64 bits and is narrowed by ToInt32, so an ID beyond 32 bits does
    // not turn into some other row's number. Values of other types go through GetNumericField.
    if (v.typeId() == QMetaType::LongLong)
        return ToInt32(v.toLongLong(), kResultDataSource);
    return cDatabase::GetNumericField(rs, QString::fromLatin1(column), 0);
}

// A text column; "" when it is Null or the query lacks it.
QString ResultDataText(const Recordset& rs, int index)
{
    const QVariant v = rs.ValueAt(index);
    return index < 0 || v.isNull() ? QString() : v.toString();
}

// A text column read with blanks removed and in upper case.
QString ResultDataSquashedText(const Recordset& rs, int index)
{
    // Makes texts comparable however they were typed: "3 NT" becomes "3NT" and "Not played"
    // becomes "NOTPLAYED", the form Compose tests for.
    QString text = ResultDataText(rs, index);
    text.remove(u' ');
    return text.toUpper();
}

// Packs the three numbers into separate 16-bit fields, so different seats cannot share a key.
// Section 1, table 2, round 3 gives 0x100020003. The step through quint16 keeps a negative number
// from spreading its sign bits over the other fields.
quint64 ResultDataSeatKey(qint16 section, qint16 table, qint16 round)
{
    return (quint64(quint16(section)) << 32) | (quint64(quint16(table)) << 16) | quint64(quint16(round));
}

}  // namespace

// ---------------------------------------------------------------- ResultRowReader

ResultRowReader::ResultRowReader(cDatabase& db, const Trace* trace) : db_(db), trace_(trace) {}

// Defined here because the header only declares cSessionTable, and destroying the unique_ptr
// members needs the full type.
ResultRowReader::~ResultRowReader() = default;

// Makes a section's table on first use. The returned reference stays valid as more sections are
// added, since the map holds pointers and the tables themselves do not move.
cSessionTable& ResultRowReader::sessions(qint16 SectionNo)
{
    auto it = sessions_.find(SectionNo);
    if (it == sessions_.end()) {
        auto table = std::make_unique<cSessionTable>(db_, trace_);
        table->SetSectionNumber(SectionNo);
        it = sessions_.emplace(SectionNo, std::move(table)).first;
    }
    return *it->second;
}

qint16 ResultRowReader::SessionOf(qint16 SectionNo, qint16 BMRoundNo, qint16& RoundWithinSession)
{
    return sessions(SectionNo).GetSessionAndRound(BMRoundNo, RoundWithinSession);
}

ResultRowReader::Columns ResultRowReader::ColumnsOf(const Recordset& rs)
{
    const auto at = [&rs](const char* name) { return rs.IndexOf(QString::fromLatin1(name)); };
    // The values fill Columns by position, so their order has to follow the order of its members;
    // "NS/EW", for example, lands in seat.
    return Columns{at("ID"),     at("Section"),  at("Table"), at("Round"),    at("Board"),   at("PairNS"), at("PairEW"),
                   at("Erased"), at("LeadCard"), at("NS/EW"), at("Contract"), at("Remarks"), at("Result")};
}

ResultData ResultRowReader::Decode(const Recordset& rs, const Columns& c)
{
    ResultData r;
    const QVariant erased = rs.ValueAt(c.erased);
    // A missing or Null Erased column counts as not erased. Any value other than 0 counts as
    // erased, including the -1 written by this library.
    r.deleted_ = c.erased >= 0 && !erased.isNull() && erased.toLongLong() != 0;
    r.id_ = ResultDataKeyNumber(rs, c.id, "ID");
    r.board_ = ResultDataKeyNumber(rs, c.board, "Board");
    r.ns_ = ResultDataKeyNumber(rs, c.ns, "PairNS");
    r.ew_ = ResultDataKeyNumber(rs, c.ew, "PairEW");
    r.section_ = ToInt16(ResultDataKeyNumber(rs, c.section, "Section"), kResultDataSource);
    r.runningRound_ = ToInt16(ResultDataKeyNumber(rs, c.round, "Round"), kResultDataSource);
    r.table_ = ToInt16(ResultDataKeyNumber(rs, c.table, "Table"), kResultDataSource);
    // Needs section_ and runningRound_ already set, and fills round_ through its last argument.
    r.session_ = SessionOf(r.section_, r.runningRound_, r.round_);
    r.lead_ = ResultDataText(rs, c.lead);

    const quint64 key = ResultDataSeatKey(r.section_, r.table_, r.runningRound_);
    auto seat = seats_.constFind(key);
    if (seat == seats_.constEnd()) {
        Seats found;
        // The return value is the box; South and West come back through the last two arguments.
        found.box = db_.ReadExtraInfoFromMovement(r.table_, r.section_, r.runningRound_, found.south, found.west);
        seat = seats_.insert(key, found);
    }
    r.box_ = seat->box;
    r.south_ = seat->south;
    r.west_ = seat->west;

    const QString declarer = ResultDataText(rs, c.seat).trimmed().left(1).toUpper();
    Compose(ResultDataSquashedText(rs, c.contract), ResultDataSquashedText(rs, c.remarks), declarer,
            ResultDataSquashedText(rs, c.result), r);
    return r;
}

// Each branch sets result_, but award_ is set for percentages alone. The order of the tests
// matters: remarks decide before the contract does, and the arbitral remark counts only without a
// contract.
void ResultRowReader::Compose(const QString& contract, const QString& remarks, const QString& declarerSeat,
                              const QString& result, ResultData& into)
{
    into.awarded_ = false;
    if (contract.isEmpty() && remarks.startsWith(QLatin1String("ARBITRAL"), Qt::CaseInsensitive)) {
        into.result_ = QStringLiteral("A");
    } else if (remarks.contains(u'%')) {
        into.result_ = contract;
        QString award = remarks;
        // The dash has to become a slash before the codes go in, because "A-" contains a dash
        // itself. "60%-40%" becomes "60%/40%" and then "A+/A-", while "55%-45%" has no codes and
        // ends as "55%/45%".
        award.replace(u'-', u'/');
        award.replace(QLatin1String("40%"), QLatin1String("A-"));
        award.replace(QLatin1String("50%"), QLatin1String("A"));
        award.replace(QLatin1String("60%"), QLatin1String("A+"));
        into.award_ = award;
        into.awarded_ = true;
    } else if (remarks == QLatin1String("NOTPLAYED")) {
        into.result_ = QStringLiteral("N");
    } else if (contract == u"P" || contract == u"PASS" || contract == u"PASSEDOUT") {
        // A passed board is the word, never a contract after a "P" ("P4S").
        into.result_ = QStringLiteral("P");
    } else if (!contract.isEmpty()) {
        // Contract "4SX", seat "N" and result "-1" give "4S*N-1".
        QString text = contract;
        text.replace(QChar(u'X'), QChar(u'*'), Qt::CaseInsensitive);
        into.result_ = text + declarerSeat + result;
    } else {
        into.result_ = QString();
    }
}

// ---------------------------------------------------------------- ResultData

void ResultData::FixDirectReadBug(cDatabase& db, const Trace* trace)
{
    if (round_ > 0)
        throw Error(wdb::kErrorNumber, kResultDataSource, QStringLiteral("Round number is not zero"));
    cDatabase::Hold hold(db);
    cSessionTable sessions(db, trace);
    // Without sections there is no session to find, and the object is left as it was, with no
    // error.
    if (sessions.NumberOfSections() == 0)
        return;
    sessions.SetSectionNumber(section_);

    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Round, NSPair, EWPair, South, West, LowBoard, HighBoard, "
                                                   "CustomBoards FROM RoundData WHERE \"Table\" = ? AND Section = ?"),
                                    {table_, section_});
    for (; !rs.AtEnd(); rs.MoveNext()) {
        cIntegerList boards;
        boards.SetTo(cDatabase::GetTextField(rs, QStringLiteral("CustomBoards")).trimmed());
        bool holds = false;
        // A list of custom boards, when there is one, decides alone; the low and high boards are
        // then not looked at.
        if (!boards.IsEmpty()) {
            // The range test comes before the cast, which would otherwise turn board 65537 into
            // board 1.
            holds = board_ >= -32768 && board_ <= 32767 && boards.Contains(static_cast<qint16>(board_));
        } else {
            // The defaults make an empty range: with LowBoard missing, board 5 is tested against
            // 9999 and does not match.
            const qint32 low = cDatabase::GetNumericField(rs, QStringLiteral("LowBoard"), 9999);
            const qint32 high = cDatabase::GetNumericField(rs, QStringLiteral("HighBoard"), 0);
            holds = board_ >= low && board_ <= high;
        }
        if (!holds)
            continue;
        // Everything is read into locals first and assigned afterwards, so an Error from a
        // conversion or from the session lookup leaves the object unchanged.
        const qint16 running = ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Round"), 0), kResultDataSource);
        const qint32 ns = cDatabase::GetNumericField(rs, QStringLiteral("NSPair"), 0);
        const qint32 ew = cDatabase::GetNumericField(rs, QStringLiteral("EWPair"), 0);
        const qint32 south = cDatabase::GetNumericField(rs, QStringLiteral("South"), 0);
        const qint32 west = cDatabase::GetNumericField(rs, QStringLiteral("West"), 0);
        qint16 round = 0;
        const qint16 session = sessions.GetSessionAndRound(running, round);
        runningRound_ = running;
        ns_ = ns;
        ew_ = ew;
        south_ = south;
        west_ = west;
        session_ = session;
        round_ = round;
        return;
    }
    throw Error(wdb::kErrorNumber, kResultDataSource,
                QStringLiteral("No movement information found to enable Bridgemate bug fix"));
}

}  // namespace qm

#pragma once
// ResultData: one row of ReceivedData (a board played at a table, as the terminals or
// this library wrote it) in the scoring program's terms: section, session and round
// within the session, table, board, board-set box, pairs or players, a compact result
// text ("4S*N-1", "3NT**S+1", "P" passed out, "N" not played, "A" arbitral), the lead,
// a director award and the erased flag.
//
// ResultRowReader decodes rows; it keeps each section's session table and each
// table's RoundData seats it has looked up, so a run of rows reads them once.

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <map>
#include <memory>

namespace qm {

class cDatabase;
class cSessionTable;
class Recordset;
class Trace;

class ResultData {
public:
    qint16 Section() const { return section_; }
    qint16 TableNo() const { return table_; }
    qint32 BoardNo() const { return board_; }
    qint32 NS() const { return ns_; }
    qint32 EW() const { return ew_; }
    // South and West players of the table's RoundData row (individual events).
    qint32 South() const { return south_; }
    qint32 West() const { return west_; }
    qint16 BoxNo() const { return box_; }
    qint16 Session() const { return session_; }
    // The round within the session.
    qint16 Round() const { return round_; }
    // The running round the row holds.
    qint16 RunningRound() const { return runningRound_; }
    QString LeadCard() const { return lead_; }
    QString Result() const { return result_; }
    bool IsDeleted() const { return deleted_; }
    bool isAwarded() const { return awarded_; }
    // North-South first, e.g. "A+/A-".
    QString AwardString() const { return award_; }
    // The row's ID; 0 for an object not filled from a row.
    qint32 RowID() const { return id_; }

    // Fills in the round, session and competitors of a result that arrived without a
    // round, from the movement row of its table that holds its board. Raises "Round
    // number is not zero" for any other result, and "No movement information found to
    // enable Bridgemate bug fix" when no row holds the board; the database row is not
    // changed.
    void FixDirectReadBug(cDatabase& db, const Trace* trace);

private:
    friend class ResultRowReader;

    qint32 id_ = 0;
    qint16 section_ = 1;
    qint16 table_ = 0;
    qint32 board_ = 0;
    qint32 ns_ = 0;
    qint32 ew_ = 0;
    qint32 south_ = 0;
    qint32 west_ = 0;
    qint16 box_ = 0;
    qint16 session_ = 0;
    qint16 round_ = 0;
    qint16 runningRound_ = 0;
    QString lead_;
    QString result_;
    bool deleted_ = false;
    bool awarded_ = false;
    QString award_;
};

class ResultRowReader {
public:
    ResultRowReader(cDatabase& db, const Trace* trace);
    ~ResultRowReader();
    ResultRowReader(const ResultRowReader&) = delete;
    ResultRowReader& operator=(const ResultRowReader&) = delete;

    // Where a recordset on ReceivedData holds the columns a decoding reads (-1: not).
    struct Columns {
        int id, section, table, round, board, ns, ew, erased, lead, seat, contract, remarks, result;
    };
    static Columns ColumnsOf(const Recordset& rs);

    // Decodes the current row of a recordset on ReceivedData (every column selected);
    // the file must be open. Raises for a row whose key columns hold no number.
    ResultData Decode(const Recordset& rs) { return Decode(rs, ColumnsOf(rs)); }
    ResultData Decode(const Recordset& rs, const Columns& columns);
    // The session and the round within it of a running round of a section.
    qint16 SessionOf(qint16 SectionNo, qint16 BMRoundNo, qint16& RoundWithinSession);

    // The result text and award of a row's texts, as Decode composes them.
    static void Compose(const QString& contract, const QString& remarks, const QString& declarerSeat,
                        const QString& result, ResultData& into);

private:
    struct Seats {
        qint16 box = 0;
        qint32 south = 0;
        qint32 west = 0;
    };
    cSessionTable& sessions(qint16 SectionNo);

    cDatabase& db_;
    const Trace* trace_;
    std::map<qint16, std::unique_ptr<cSessionTable>> sessions_;
    QHash<quint64, Seats> seats_;
};

}  // namespace qm

// Putting results into ReceivedData: results entered in the scoring program or sent by
// other devices, made-up results for trying the terminals, and the score of a played
// contract that goes with them.

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/SessionTable.h"
#include "wirelessdb/Tabulink.h"

#include <QDateTime>

namespace qm {

namespace {

const QString kResultWritingSource = QStringLiteral("BridgematePro");

// The kind steers WriteResultRow. Award leaves out the declarer, contract, result and lead
// columns; Pass, Director and NotPlayed put a fixed text in place of the contract; Erase sets the
// Erased flag; Played keeps the declarer given and gets the score columns.
enum class ResultRowKind { Award, Erase, Pass, Director, NotPlayed, Played };

// An award code as the percentage the terminals show: "A+" 60%, "A-" 40%, "A" (or
// anything else after the A) 50%; a text not beginning with A is kept.
QString ResultWritingAwardPercentage(const QString& award)
{
    if (!award.startsWith(u'A'))
        return award;
    // A lone "A" has no second character; the "=" stands in for it and leads to 50%.
    const QChar sign = award.size() > 1 ? award.at(1) : QChar(u'=');
    if (sign == u'+')
        return QStringLiteral("60%");
    if (sign == u'-')
        return QStringLiteral("40%");
    return QStringLiteral("50%");
}

// The remark text of a percentage as the terminals show it: up to three digits, at most
// 100, and "%".
bool IsRemarkPercentage(const QString& text)
{
    // The length counts the percent sign, so "5%" and "100%" fit while "%" is too short.
    if (text.size() < 2 || text.size() > 4 || !text.endsWith(u'%'))
        return false;
    // The digits are tested one by one because toInt would also accept a sign, as in "-5%".
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    return text.chopped(1).toInt() <= 100;
}

// The kind of row a contract text asks for. A board passed out or not played is one of
// the words a result is typed with ("P", "Pass"; "N", "NP", "X", "Not Played"), read
// whole as the reader of typed results reads them; "E" erases, "T", "TD" or "W" is the
// director's entry, "A" and two awards an award. Any other text, a contract without its
// level ("NT") or with a letter before it ("X4S") included, is written as the contract
// given, for the reader of the row to read or refuse: a board is never not played for
// the first letter of a contract.
ResultRowKind KindOfResultRow(const QString& contract)
{
    QString word = contract.toUpper();
    word.remove(u' ');
    // Tested ahead of the word lookup, so any text beginning with A is an award here. Whether its
    // two parts are usable is left to AwardRemarks.
    if (word.startsWith(u'A'))
        return ResultRowKind::Award;
    switch (ScoreCodeWord(word)) {
    case ScoreWord::PassedOut:
        return ResultRowKind::Pass;
    case ScoreWord::NotPlayed:
    case ScoreWord::RoundNotPlayed:
        return ResultRowKind::NotPlayed;
    case ScoreWord::None:
        break;
    }
    if (word == u"E")
        return ResultRowKind::Erase;
    if (word == u"T" || word == u"TD" || word == u"W")
        return ResultRowKind::Director;
    return ResultRowKind::Played;
}

}  // namespace

// Turns the text after the leading A into the remark that ResultRowReader::Compose reads back.
// "AA+/A-" loses its first letter, splits into "A+" and "A-", and gives "60%-40%"; "A55%/45%"
// gives "55%-45%".
QString Tabulink::AwardRemarks(const QString& contract) const
{
    const QString award = contract.mid(1).trimmed().toUpper();
    const QStringList parts = award.split(u'/');
    QString remarks;
    if (parts.size() >= 2) {
        const QString ns = ResultWritingAwardPercentage(parts.at(0).trimmed());
        const QString ew = ResultWritingAwardPercentage(parts.at(1).trimmed());
        // What the terminals and the reader of the row take: a percentage each way.
        if (IsRemarkPercentage(ns) && IsRemarkPercentage(ew))
            remarks = ns + u'-' + ew;
    }
    // Covers a text without a slash and one with a part that is no percentage. It is traced and
    // raised, so no row is written for it.
    if (remarks.isEmpty()) {
        const QString text = QStringLiteral("Illegal director award ") + award;
        if (trace_)
            trace_->TraceBareLine(text);
        throw Error(wdb::kErrorNumber, kResultWritingSource, text);
    }
    return remarks;
}

std::pair<QString, QString> Tabulink::WrittenAt() const
{
    // The clock is read once, so the date and the time below belong to the same moment even around
    // midnight.
    const QDateTime now = clock_.now();
    if (bridgepadMode_) {
        const QString stamp = cDatabase::DateTimeValue(now);
        return {stamp, stamp};
    }
    // The date goes in with the time at midnight, and the time with 30 December 1899, the day zero
    // of Access date values. A result at 14:30 thus has a TimeLog of 14:30 on that day. In
    // bridgepad mode both columns hold the full stamp instead.
    return {cDatabase::DateTimeValue(QDateTime(now.date(), QTime(0, 0))),
            cDatabase::DateTimeValue(QDateTime(QDate(1899, 12, 30), now.time()))};
}

// Leaves the row's flags at 0, so UnreadResults will hand the result back as a new one.
void Tabulink::SetResult(qint16 Section, qint16 RoundNo, qint16 table, qint16 Board, qint16 NS, qint16 EW,
                         qint16 DeclarerPairNo, const QString& DeclarerSeat, const QString& Contract,
                         const QString& Result, const QString& Lead)
{
    WriteResultRow(Section, RoundNo, table, Board, NS, EW, DeclarerPairNo, DeclarerSeat, Contract, Result, Lead, false);
}

// Sets the row's Processed flags, so neither UnreadResults nor ResultsReceived returns it.
void Tabulink::SetProcessedResult(qint16 Section, qint16 RoundNo, qint16 table, qint16 Board, qint16 NS, qint16 EW,
                                  qint16 DeclarerPairNo, const QString& DeclarerSeat, const QString& Contract,
                                  const QString& Result, const QString& Lead)
{
    WriteResultRow(Section, RoundNo, table, Board, NS, EW, DeclarerPairNo, DeclarerSeat, Contract, Result, Lead, true);
}

void Tabulink::SetResultEx(qint16 Section, qint16 Session, qint16 RoundNo, qint16 table, qint16 Board, qint16 NS,
                           qint16 EW, qint16 DeclarerPairNo, const QString& DeclarerSeat, const QString& Contract,
                           const QString& Result, const QString& Lead)
{
    // Rows hold the running round, so the session and the round within it are converted before the
    // write.
    const qint16 running = BMRoundNumber(Section, Session, RoundNo);
    SetResult(Section, running, table, Board, NS, EW, DeclarerPairNo, DeclarerSeat, Contract, Result, Lead);
}

// Builds the row as two parallel lists, removes the table's earlier rows of the board in that
// session, and inserts the new one. The new row therefore gets a new ID, unlike in
// WriteResultToDatabase, which changes a row in place.
void Tabulink::WriteResultRow(qint16 Section, qint16 RoundNo, qint16 table, qint16 Board, qint16 NS, qint16 EW,
                              qint16 DeclarerPairNo, const QString& DeclarerSeat, const QString& Contract,
                              const QString& Result, const QString& Lead, bool processed)
{
    // The kind and the award remark are settled before the transaction begins, so a refused award
    // leaves the earlier row where it was.
    const ResultRowKind kind = KindOfResultRow(Contract);
    QString remarks = QStringLiteral("");  // an empty text, not a Null
    if (kind == ResultRowKind::Award)
        remarks = AwardRemarks(Contract);
    else if (kind == ResultRowKind::NotPlayed)
        remarks = QStringLiteral("Not played");
    const auto [dateLog, timeLog] = WrittenAt();

    QStringList columns{QStringLiteral("Section"), QStringLiteral("\"Table\""), QStringLiteral("Round"),
                        QStringLiteral("Board"),   QStringLiteral("PairNS"),    QStringLiteral("PairEW")};
    QVariantList values{Section, table, RoundNo, Board, NS, EW};
    // Adds a column and its value together, which keeps the two lists in step for the insert at
    // the end.
    const auto put = [&columns, &values](const QString& column, const QVariant& value) {
        columns << column;
        values << value;
    };
    if (kind != ResultRowKind::Award) {
        const bool played = kind == ResultRowKind::Played;
        // Without a played contract the row names the North-South pair and seat N as declarer,
        // whatever the caller passed.
        put(QStringLiteral("Declarer"), played ? DeclarerPairNo : NS);
        put(QStringLiteral("\"NS/EW\""), played ? DeclarerSeat : QStringLiteral("N"));
        QString contract = Contract;
        if (kind == ResultRowKind::Pass)
            contract = QStringLiteral("PASS");
        else if (kind == ResultRowKind::Director)
            contract = QStringLiteral("TD");
        else if (kind == ResultRowKind::NotPlayed)
            contract = QStringLiteral("");
        put(QStringLiteral("Contract"), contract.isNull() ? QStringLiteral("") : contract);
        put(QStringLiteral("Result"), Result.isNull() ? QStringLiteral("") : Result);
        // A blank lead leaves the column out of the insert altogether.
        if (!Lead.trimmed().isEmpty())
            put(QStringLiteral("LeadCard"), Lead);
    }
    put(QStringLiteral("Remarks"), remarks);
    put(QStringLiteral("DateLog"), dateLog);
    put(QStringLiteral("TimeLog"), timeLog);
    // The flag columns hold -1 for true.
    const qint16 flag = processed ? -1 : 0;
    for (const char* mark : {"Processed", "Processed1", "Processed2", "Processed3", "Processed4"})
        put(QString::fromLatin1(mark), flag);
    put(QStringLiteral("ExternalUpdate"), -1);
    put(QStringLiteral("Erased"), kind == ResultRowKind::Erase ? -1 : 0);

    cDatabase::Transaction transaction(db_);
    if (kind == ResultRowKind::Played) {
        // Older files lack the score columns; they still get the row.
        const QStringList present = db_.ColumnNames(QStringLiteral("ReceivedData"));
        if (present.contains(QStringLiteral("custom_bs_score"), Qt::CaseInsensitive))
            put(QStringLiteral("custom_bs_score"), ContractScore(Board, DeclarerSeat, Contract, Result));
        if (present.contains(QStringLiteral("custom_bs_declarer"), Qt::CaseInsensitive))
            put(QStringLiteral("custom_bs_declarer"), DeclarerSeat);
    }

    // The table's earlier row of the board in the same session goes; rows of other
    // sessions (a Swiss event's earlier rounds at the same table) stay.
    cSessionTable sessions(db_, trace_);
    // The section has to be set before SessionNo is asked, both here and for the rows compared
    // below.
    sessions.SetSectionNumber(Section);
    const qint16 session = sessions.SessionNo(RoundNo);
    QVariantList replaced;
    {
        Recordset rs = db_.OpenRecordset(
            QStringLiteral("SELECT ID, Round FROM ReceivedData WHERE Section = ? AND \"Table\" = ? AND Board = ?"),
            {Section, table, Board});
        // The IDs are gathered first and deleted once the recordset is gone. If rounds 1 to 8 were
        // session 1 and round 9 began session 2, a result for round 9 would leave a row of round 3
        // alone. A row without a round is replaced whatever the session.
        for (; !rs.AtEnd(); rs.MoveNext()) {
            const QVariant round = rs.Value(QStringLiteral("Round"));
            if (round.isNull() || sessions.SessionNo(static_cast<qint16>(round.toInt())) == session)
                replaced << rs.Value(QStringLiteral("ID"));
        }
    }
    for (const QVariant& id : std::as_const(replaced))
        db_.Execute(QStringLiteral("DELETE FROM ReceivedData WHERE ID = ?"), {id});

    // One placeholder for each column, since their number depends on the kind of row and on the
    // score columns present.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db_.Execute(QStringLiteral("INSERT INTO ReceivedData (") + columns.join(QStringLiteral(", "))
                    + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                values);
    transaction.Commit();
}

// Finds the row by section, table, round, board and North-South pair, and overwrites it under its
// own ID, or adds it. The East-West pair is not part of the search, so a different one replaces
// the old. The contract is stored as given, without the sorting into kinds that WriteResultRow
// does, and Remarks is not touched.
void Tabulink::WriteResultToDatabase(qint16 SectionNo, qint16 TableNo, qint16 RoundNo, qint16 BoardNo, qint16 NS,
                                     qint16 EW, const QString& Contract, qint16 Declarer, const QString& DeclarerSeat,
                                     const QString& ResultAsString, const QString& LeadCard, bool isErased,
                                     bool MarkAsProcessed)
{
    const auto [dateLog, timeLog] = WrittenAt();
    const qint16 flag = MarkAsProcessed ? -1 : 0;
    cDatabase::Transaction transaction(db_);
    QVariant id;
    {
        Recordset rs =
            db_.OpenRecordset(QStringLiteral("SELECT ID FROM ReceivedData WHERE Section = ? AND \"Table\" = ? "
                                             "AND Round = ? AND Board = ? AND PairNS = ? ORDER BY ID LIMIT 1"),
                              {SectionNo, TableNo, RoundNo, BoardNo, NS});
        // Null when no row matched, which leads to the insert.
        id = rs.Value(QStringLiteral("ID"));
    }
    if (id.isNull()) {
        // The insert writes just the searched columns; the update that follows fills in the rest
        // for new and existing rows alike.
        db_.Execute(QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board, PairNS) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {SectionNo, TableNo, RoundNo, BoardNo, NS});
        // SQLite gives the rowid of this connection's latest insert, which the update below uses
        // as the row's ID.
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT last_insert_rowid()"));
        id = rs.ValueAt(0);
    }
    db_.Execute(QStringLiteral("UPDATE ReceivedData SET PairEW = ?, Contract = ?, Declarer = ?, \"NS/EW\" = ?, "
                               "Result = ?, DateLog = ?, TimeLog = ?, Processed = ?, Processed1 = ?, Processed2 = ?, "
                               "Processed3 = ?, Processed4 = ?, Erased = ?, ExternalUpdate = -1 WHERE ID = ?"),
                {EW, Contract, Declarer, DeclarerSeat, ResultAsString, dateLog, timeLog, flag, flag, flag, flag, flag,
                 isErased ? -1 : 0, id});
    // A blank lead leaves a lead card already stored in the row unchanged.
    if (!LeadCard.trimmed().isEmpty())
        db_.Execute(QStringLiteral("UPDATE ReceivedData SET LeadCard = ? WHERE ID = ?"), {LeadCard, id});
    transaction.Commit();
}

// Adds a 3 NT by North with a result that depends on the pair number, and leaves the flags at 0 so
// that it is read like a real one. Earlier rows of the board are not looked for.
void Tabulink::WriteSampleResult(qint16 Section, qint16 table, qint16 round, qint16 Board, qint16 NS, qint16 EW)
{
    static const char* const kSampleResults[] = {"+1", "-1", "="};
    db_.Execute(QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board, PairNS, PairEW, Contract, "
                               "Declarer, \"NS/EW\", Result, Processed, Processed1, Processed2, Processed3, "
                               "Processed4, Erased, ExternalUpdate) "
                               "VALUES (?, ?, ?, ?, ?, ?, '3 NT', ?, 'N', ?, 0, 0, 0, 0, 0, 0, -1)"),
                {Section, table, round, Board, NS, EW, NS, QString::fromLatin1(kSampleResults[((NS % 3) + 3) % 3])});
}

// Works out the declarer's score and returns it as North-South see it: positive when they gain.
// Input that cannot be scored gives 0: a board below 1, an unknown seat, a level outside 1 to 7, a
// result that is no number or an impossible count of tricks.
qint16 Tabulink::ContractScore(qint16 Board, const QString& DeclarerSeat, const QString& Contract,
                               const QString& Result)
{
    static const QString kVulnerability = QStringLiteral("LNEGNEGLEGLNGLNE");
    if (Board < 1)
        return 0;
    // The pattern repeats after 16 boards, so board 17 is read like board 1. G is both sides
    // vulnerable, N and E one side, and L neither.
    const QChar vulnerability = kVulnerability.at((Board - 1) % 16);
    const QString seat = DeclarerSeat.trimmed().left(1).toUpper();
    bool nsDeclare = false;
    if (seat == u"N" || seat == u"S")
        nsDeclare = true;
    else if (seat != u"E" && seat != u"W")
        return 0;
    const bool vulnerable =
        vulnerability == u'G' || (vulnerability == u'N' && nsDeclare) || (vulnerability == u'E' && !nsDeclare);

    QString contract = Contract.trimmed().toUpper();
    contract.remove(u' ');
    contract.replace(u'X', u'*');
    // A redoubled contract satisfies both tests, so code below that tells the two apart has to
    // look at redoubled first.
    const bool redoubled = contract.contains(QLatin1String("**"));
    const bool doubled = contract.contains(u'*');
    if (contract.size() < 2 || !contract.at(0).isDigit())
        return 0;
    const int level = contract.at(0).digitValue();
    if (level < 1 || level > 7)
        return 0;
    const int needed = level + 6;
    // One letter is enough: the N of "NT" is neither minor nor major and gets the no-trump values.
    const QChar strain = contract.at(1);

    QString result = Result;
    result.remove(u' ');
    int taken = needed;
    // The result counts from the contract, not from zero: "+1" in 4S is 11 tricks and "-2" is 8.
    // "=" is no number and keeps the tricks needed.
    if (result != u"=") {
        bool ok = false;
        const int difference = result.toInt(&ok);
        if (!ok)
            return 0;
        taken = needed + difference;
    }
    // Refuses tricks that a deal cannot have, such as 6S with "+2", which would be 14.
    if (taken < 0 || taken > 13)
        return 0;

    int score = 0;
    if (taken >= needed) {
        const bool minor = strain == u'C' || strain == u'D';
        const bool major = strain == u'H' || strain == u'S';
        const int firstTrick = minor ? 20 : (major ? 30 : 40);
        const int furtherTrick = minor ? 20 : 30;
        // 3NT gives 40 + 2 x 30 = 100 and 4S gives 30 + 3 x 30 = 120.
        int points = firstTrick + (level - 1) * furtherTrick;
        const int over = taken - needed;
        int overtricks = 0;
        int insult = 0;
        if (redoubled) {
            points *= 4;
            overtricks = over * (vulnerable ? 400 : 200);
            insult = 100;
        } else if (doubled) {
            points *= 2;
            overtricks = over * (vulnerable ? 200 : 100);
            insult = 50;
        } else {
            overtricks = over * furtherTrick;
        }
        // The test uses the points after doubling, so a doubled part score can earn the game
        // bonus: 2S doubled and just made, not vulnerable, is 120 + 50 + 300 = 470. Overtricks do
        // not count towards the 100.
        int bonus = points < 100 ? 50 : (vulnerable ? 500 : 300);
        // The slam bonus comes on top of the game bonus, and goes by the contract's level and not
        // by the tricks taken.
        if (needed == 12)
            bonus += vulnerable ? 750 : 500;
        else if (needed == 13)
            bonus += vulnerable ? 1500 : 1000;
        score = points + overtricks + insult + bonus;
    } else {
        const int under = needed - taken;
        if (doubled) {
            if (vulnerable) {
                // Vulnerable and doubled, three down is 200 + 2 x 300 = 800.
                score = 200 + (under - 1) * 300;
            } else {
                // The last term adds 100 from the fourth undertrick on: three down is 100 + 400 =
                // 500, and four down is 100 + 600 + 100 = 800.
                score = 100 + (under - 1) * 200 + qMax(0, under - 3) * 100;
            }
            if (redoubled)
                score *= 2;
        } else {
            score = under * (vulnerable ? 100 : 50);
        }
        score = -score;
    }
    // The sign turns when East-West declare: 4S by East, one down and not vulnerable, is -50 for
    // the declarer and returns 50. The largest amount, 7600 for a redoubled vulnerable grand slam
    // thirteen down, fits 16 bits.
    return static_cast<qint16>(nsDeclare ? score : -score);
}

}  // namespace qm

// Putting results into ReceivedData: results entered in the scoring program or sent by
// other devices, made-up results for trying the terminals, and the score of a played
// contract that goes with them.

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/SessionTable.h"
#include "wirelessdb/Tabulink.h"

#include <QDateTime>

namespace qm {

namespace {

const QString kResultWritingSource = QStringLiteral("BridgematePro");

// An award code as the percentage the terminals show: "A+" 60%, "A-" 40%, "A" (or
// anything else after the A) 50%; a text not beginning with A is kept.
QString ResultWritingAwardPercentage(const QString& award)
{
    if (!award.startsWith(u'A'))
        return award;
    const QChar sign = award.size() > 1 ? award.at(1) : QChar(u'=');
    if (sign == u'+')
        return QStringLiteral("60%");
    if (sign == u'-')
        return QStringLiteral("40%");
    return QStringLiteral("50%");
}

}  // namespace

std::pair<QString, QString> Tabulink::WrittenAt() const
{
    const QDateTime now = clock_.now();
    if (bridgepadMode_) {
        const QString stamp = cDatabase::DateTimeValue(now);
        return {stamp, stamp};
    }
    return {cDatabase::DateTimeValue(QDateTime(now.date(), QTime(0, 0))),
            cDatabase::DateTimeValue(QDateTime(QDate(1899, 12, 30), now.time()))};
}

void Tabulink::SetResult(qint16 Section, qint16 RoundNo, qint16 table, qint16 Board, qint16 NS, qint16 EW,
                         qint16 DeclarerPairNo, const QString& DeclarerSeat, const QString& Contract,
                         const QString& Result, const QString& Lead)
{
    WriteResultRow(Section, RoundNo, table, Board, NS, EW, DeclarerPairNo, DeclarerSeat, Contract, Result, Lead, false);
}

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
    const qint16 running = BMRoundNumber(Section, Session, RoundNo);
    SetResult(Section, running, table, Board, NS, EW, DeclarerPairNo, DeclarerSeat, Contract, Result, Lead);
}

void Tabulink::WriteResultRow(qint16 Section, qint16 RoundNo, qint16 table, qint16 Board, qint16 NS, qint16 EW,
                              qint16 DeclarerPairNo, const QString& DeclarerSeat, const QString& Contract,
                              const QString& Result, const QString& Lead, bool processed)
{
    enum class Kind { Award, Erase, Pass, Director, NotPlayed, Played };
    const QChar first = Contract.isEmpty() ? QChar() : Contract.at(0).toUpper();
    Kind kind = Kind::Played;
    if (first == u'A')
        kind = Kind::Award;
    else if (first == u'E')
        kind = Kind::Erase;
    else if (first == u'P')
        kind = Kind::Pass;
    else if (first == u'T' || first == u'W')
        kind = Kind::Director;
    else if (first == u'X' || first == u'N')
        kind = Kind::NotPlayed;

    QString remarks = QStringLiteral("");  // an empty text, not a Null
    if (kind == Kind::Award) {
        const QString award = Contract.mid(1).trimmed().toUpper();
        const QStringList parts = award.split(u'/');
        if (parts.size() < 2) {
            const QString text = QStringLiteral("Illegal director award ") + award;
            if (trace_)
                trace_->TraceBareLine(text);
            throw Error(wdb::kErrorNumber, kResultWritingSource, text);
        }
        remarks = ResultWritingAwardPercentage(parts.at(0)) + u'-' + ResultWritingAwardPercentage(parts.at(1));
    } else if (kind == Kind::NotPlayed) {
        remarks = QStringLiteral("Not played");
    }
    const auto [dateLog, timeLog] = WrittenAt();

    QStringList columns{QStringLiteral("Section"), QStringLiteral("\"Table\""), QStringLiteral("Round"),
                        QStringLiteral("Board"),   QStringLiteral("PairNS"),    QStringLiteral("PairEW")};
    QVariantList values{Section, table, RoundNo, Board, NS, EW};
    const auto put = [&columns, &values](const QString& column, const QVariant& value) {
        columns << column;
        values << value;
    };
    if (kind != Kind::Award) {
        const bool played = kind == Kind::Played;
        put(QStringLiteral("Declarer"), played ? DeclarerPairNo : NS);
        put(QStringLiteral("\"NS/EW\""), played ? DeclarerSeat : QStringLiteral("N"));
        QString contract = Contract;
        if (kind == Kind::Pass)
            contract = QStringLiteral("PASS");
        else if (kind == Kind::Director)
            contract = QStringLiteral("TD");
        else if (kind == Kind::NotPlayed)
            contract = QStringLiteral("");
        put(QStringLiteral("Contract"), contract.isNull() ? QStringLiteral("") : contract);
        put(QStringLiteral("Result"), Result.isNull() ? QStringLiteral("") : Result);
        if (!Lead.trimmed().isEmpty())
            put(QStringLiteral("LeadCard"), Lead);
    }
    put(QStringLiteral("Remarks"), remarks);
    put(QStringLiteral("DateLog"), dateLog);
    put(QStringLiteral("TimeLog"), timeLog);
    const qint16 flag = processed ? -1 : 0;
    for (const char* mark : {"Processed", "Processed1", "Processed2", "Processed3", "Processed4"})
        put(QString::fromLatin1(mark), flag);
    put(QStringLiteral("ExternalUpdate"), -1);
    put(QStringLiteral("Erased"), kind == Kind::Erase ? -1 : 0);

    cDatabase::Transaction transaction(db_);
    if (kind == Kind::Played) {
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
    sessions.SetSectionNumber(Section);
    const qint16 session = sessions.SessionNo(RoundNo);
    QVariantList replaced;
    {
        Recordset rs = db_.OpenRecordset(
            QStringLiteral("SELECT ID, Round FROM ReceivedData WHERE Section = ? AND \"Table\" = ? AND Board = ?"),
            {Section, table, Board});
        for (; !rs.AtEnd(); rs.MoveNext()) {
            const QVariant round = rs.Value(QStringLiteral("Round"));
            if (round.isNull() || sessions.SessionNo(static_cast<qint16>(round.toInt())) == session)
                replaced << rs.Value(QStringLiteral("ID"));
        }
    }
    for (const QVariant& id : std::as_const(replaced))
        db_.Execute(QStringLiteral("DELETE FROM ReceivedData WHERE ID = ?"), {id});

    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db_.Execute(QStringLiteral("INSERT INTO ReceivedData (") + columns.join(QStringLiteral(", "))
                    + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                values);
    transaction.Commit();
}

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
        id = rs.Value(QStringLiteral("ID"));
    }
    if (id.isNull()) {
        db_.Execute(QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board, PairNS) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {SectionNo, TableNo, RoundNo, BoardNo, NS});
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT last_insert_rowid()"));
        id = rs.ValueAt(0);
    }
    db_.Execute(QStringLiteral("UPDATE ReceivedData SET PairEW = ?, Contract = ?, Declarer = ?, \"NS/EW\" = ?, "
                               "Result = ?, DateLog = ?, TimeLog = ?, Processed = ?, Processed1 = ?, Processed2 = ?, "
                               "Processed3 = ?, Processed4 = ?, Erased = ?, ExternalUpdate = -1 WHERE ID = ?"),
                {EW, Contract, Declarer, DeclarerSeat, ResultAsString, dateLog, timeLog, flag, flag, flag, flag, flag,
                 isErased ? -1 : 0, id});
    if (!LeadCard.trimmed().isEmpty())
        db_.Execute(QStringLiteral("UPDATE ReceivedData SET LeadCard = ? WHERE ID = ?"), {LeadCard, id});
    transaction.Commit();
}

void Tabulink::WriteSampleResult(qint16 Section, qint16 table, qint16 round, qint16 Board, qint16 NS, qint16 EW)
{
    static const char* const kSampleResults[] = {"+1", "-1", "="};
    db_.Execute(QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board, PairNS, PairEW, Contract, "
                               "Declarer, \"NS/EW\", Result, Processed, Processed1, Processed2, Processed3, "
                               "Processed4, Erased, ExternalUpdate) "
                               "VALUES (?, ?, ?, ?, ?, ?, '3 NT', ?, 'N', ?, 0, 0, 0, 0, 0, 0, -1)"),
                {Section, table, round, Board, NS, EW, NS, QString::fromLatin1(kSampleResults[((NS % 3) + 3) % 3])});
}

qint16 Tabulink::ContractScore(qint16 Board, const QString& DeclarerSeat, const QString& Contract,
                               const QString& Result)
{
    static const QString kVulnerability = QStringLiteral("LNEGNEGLEGLNGLNE");
    if (Board < 1)
        return 0;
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
    const bool redoubled = contract.contains(QLatin1String("**"));
    const bool doubled = contract.contains(u'*');
    if (contract.size() < 2 || !contract.at(0).isDigit())
        return 0;
    const int level = contract.at(0).digitValue();
    if (level < 1 || level > 7)
        return 0;
    const int needed = level + 6;
    const QChar strain = contract.at(1);

    QString result = Result;
    result.remove(u' ');
    int taken = needed;
    if (result != u"=") {
        bool ok = false;
        const int difference = result.toInt(&ok);
        if (!ok)
            return 0;
        taken = needed + difference;
    }
    if (taken < 0 || taken > 13)
        return 0;

    int score = 0;
    if (taken >= needed) {
        const bool minor = strain == u'C' || strain == u'D';
        const bool major = strain == u'H' || strain == u'S';
        const int firstTrick = minor ? 20 : (major ? 30 : 40);
        const int furtherTrick = minor ? 20 : 30;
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
        int bonus = points < 100 ? 50 : (vulnerable ? 500 : 300);
        if (needed == 12)
            bonus += vulnerable ? 750 : 500;
        else if (needed == 13)
            bonus += vulnerable ? 1500 : 1000;
        score = points + overtricks + insult + bonus;
    } else {
        const int under = needed - taken;
        if (doubled) {
            if (vulnerable) {
                score = 200 + (under - 1) * 300;
            } else {
                score = 100 + (under - 1) * 200 + qMax(0, under - 3) * 100;
            }
            if (redoubled)
                score *= 2;
        } else {
            score = under * (vulnerable ? 100 : 50);
        }
        score = -score;
    }
    return static_cast<qint16>(nsDeclare ? score : -score);
}

}  // namespace qm

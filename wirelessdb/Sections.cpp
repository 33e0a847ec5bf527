// The sections of the event and their tables, with the four seats of every table.

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "program/foundation/IntegerList.h"
#include "wirelessdb/Tabulink.h"

#include <algorithm>

namespace qm {

namespace {

const QString kSectionsSource = QStringLiteral("BridgeMate Interface");

}  // namespace

qint16 Tabulink::NumberOfSections()
{
    cDatabase::Hold hold(db_);
    // The answer is the highest section number, not a count of rows: sections 1 and 4 alone give
    // 4.
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT ID FROM Section ORDER BY ID DESC LIMIT 1"));
    return ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("id"), 0), kSectionsSource);
}

qint16 Tabulink::NumberOfTables(qint16 SectionNo)
{
    cDatabase::Hold hold(db_);
    // This is the count stored with the section; the rows in Tables are not counted.
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Tables FROM Section WHERE ID = ?"), {SectionNo});
    return ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("tables"), 0), kSectionsSource);
}

void Tabulink::SetMinimumTableCount(qint16 SectionNo, qint16 NewCount)
{
    // One transaction, so that two programs growing one section at once do not both
    // add the same tables.
    cDatabase::Transaction transaction(db_);
    // Both values are copied out of the inner block so that the recordset is destroyed before the
    // writes begin.
    bool exists = false;
    qint32 stored = 0;
    {
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Tables FROM Section WHERE ID = ?"), {SectionNo});
        exists = !rs.AtEnd();
        stored = cDatabase::GetNumericField(rs, QStringLiteral("tables"), 0);
    }
    if (!exists) {
        // CreateSection deletes the section's tables, player numbers and rounds, so it is called
        // only when the section has no row. It opens its own transaction inside this one, as
        // ResetNumberOfTables does.
        CreateSection(SectionNo, NewCount, QString());
    } else {
        // The stored count is only ever raised: a section of 10 tables asked for at least 8 stays
        // at 10.
        if (stored < NewCount)
            db_.Execute(QStringLiteral("UPDATE Section SET Tables = ? WHERE ID = ?"), {NewCount, SectionNo});
        // Runs even when the stored count is already high enough, because the rows in Tables may
        // end below it.
        ResetNumberOfTables(SectionNo, NewCount);
    }
    transaction.Commit();
}

void Tabulink::CreateSection(qint16 SectionNo, qint16 NumberOfTables, const QString& Description)
{
    const QString letter = SectionLetter(SectionNo);  // before anything is opened
    cDatabase::Transaction transaction(db_);
    bool exists = false;
    {
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT ID FROM Section WHERE ID = ?"), {SectionNo});
        exists = !rs.AtEnd();
    }
    // An existing section is overwritten in place, its description and missing pair included, so
    // the call also serves to start a section again.
    if (!exists)
        db_.Execute(QStringLiteral("INSERT INTO Section (ID, Letter, Tables, Description, MissingPair) "
                                   "VALUES (?, ?, ?, ?, 0)"),
                    {SectionNo, letter, NumberOfTables, Description});
    else
        db_.Execute(QStringLiteral("UPDATE Section SET Letter = ?, Tables = ?, Description = ?, MissingPair = 0 "
                                   "WHERE ID = ?"),
                    {letter, NumberOfTables, Description, SectionNo});
    // The old rows must go before ResetNumberOfTables, which counts on from the highest table it
    // finds. With tables 1 to 8 still there, a new count of 8 would add no rows, and the deleted
    // player numbers would not come back.
    db_.Execute(QStringLiteral("DELETE FROM Tables WHERE Section = ?"), {SectionNo});
    db_.Execute(QStringLiteral("DELETE FROM PlayerNumbers WHERE Section = ?"), {SectionNo});
    ResetNumberOfTables(SectionNo, NumberOfTables);
    // The rounds go too, since they describe the seating being replaced. Received results are not
    // touched here.
    db_.Execute(QStringLiteral("DELETE FROM RoundData WHERE Section = ?"), {SectionNo});
    transaction.Commit();
}

// Adds the rows missing above the highest table and deletes nothing, so a smaller count leaves the
// tables as they are. A gap below the highest number is not filled. The count stored in Section is
// the caller's task.
void Tabulink::ResetNumberOfTables(qint16 SectionNo, qint16 NewTableCount)
{
    cDatabase::Transaction transaction(db_);
    qint32 highest = 0;
    {
        Recordset rs = db_.OpenRecordset(
            QStringLiteral("SELECT \"Table\" FROM Tables WHERE Section = ? ORDER BY \"Table\" DESC LIMIT 1"),
            {SectionNo});
        highest = cDatabase::GetNumericField(rs, QStringLiteral("table"), 0);
    }
    // Taken once, so that all the seats added by one call carry the same time.
    const QString now = cDatabase::DateTimeValue(clock_.now());
    static const char16_t kSeats[] = u"NSEW";
    // Another program may have written any number. One below 1 counts as none (counting
    // up from it would add rows without end), and only one below the new count adds
    // tables.
    for (qint32 table = std::clamp<qint32>(highest, 0, std::max<qint32>(NewTableCount, 0)) + 1; table <= NewTableCount;
         ++table) {
        // With 5 as the highest table and a new count of 8, this runs for 6, 7 and 8. A highest
        // table of 12 is clamped to 8, the count starts at 9 and nothing is added; one of -3
        // starts at 1. For a negative count the inner max keeps the upper bound at 0, since clamp
        // needs its bounds in order.
        db_.Execute(QStringLiteral("INSERT INTO Tables (Section, \"Table\", ComputerID, UpdateFromRound) "
                                   "VALUES (?, ?, ?, 0)"),
                    {SectionNo, table, computerId_});
        // Four and not the array's size, which includes the terminating null. Each table thus gets
        // one row for each of N, S, E and W.
        for (int seat = 0; seat < 4; ++seat)
            db_.Execute(QStringLiteral("INSERT INTO PlayerNumbers (Section, \"Table\", Direction, TimeLog) "
                                       "VALUES (?, ?, ?, ?)"),
                        {SectionNo, table, QString(QChar(kSeats[seat])), now});
    }
    transaction.Commit();
}

QString Tabulink::SectionDescription(qint16 SectionNo)
{
    cDatabase::Hold hold(db_);
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Description FROM Section WHERE ID = ?"), {SectionNo});
    return cDatabase::GetTextField(rs, QStringLiteral("Description"));
}

void Tabulink::SetSectionDescription(qint16 SectionNo, const QString& NewDescription)
{
    // A section without a row matches nothing, so the text is then dropped without an error.
    db_.Execute(QStringLiteral("UPDATE Section SET Description = ? WHERE ID = ?"), {NewDescription, SectionNo});
}

void Tabulink::DeleteMovementsFrom(qint16 SessionNo, qint16 SectionNo)
{
    // Limited to one session; DeleteSectionsFrom clears the same table for every session.
    db_.Execute(QStringLiteral("DELETE FROM ZelMovementInfo WHERE Session = ? AND Section >= ?"),
                {SessionNo, SectionNo});
}

void Tabulink::DeleteSectionsFrom(qint16 FirstToDelete)
{
    cDatabase::Hold hold(db_);
    // One bound value serves all the statements. Section calls its number ID, while the other
    // seven tables call it Section. A further table with rows for each section would need its own
    // delete here.
    const QVariantList n{FirstToDelete};
    db_.Execute(QStringLiteral("DELETE FROM Section WHERE ID >= ?"), n);
    db_.Execute(QStringLiteral("DELETE FROM Tables WHERE Section >= ?"), n);
    db_.Execute(QStringLiteral("DELETE FROM RoundData WHERE Section >= ?"), n);
    db_.Execute(QStringLiteral("DELETE FROM ReceivedData WHERE Section >= ?"), n);
    db_.Execute(QStringLiteral("DELETE FROM IntermediateData WHERE Section >= ?"), n);
    db_.Execute(QStringLiteral("DELETE FROM PlayerNumbers WHERE Section >= ?"), n);
    db_.Execute(QStringLiteral("DELETE FROM ZelMovementInfo WHERE Section >= ?"), n);
    db_.Execute(QStringLiteral("DELETE FROM ZelMovementInstructions WHERE Section >= ?"), n);
}

QString Tabulink::DistinctRoundDataValues(qint16 SectionNo, const QString& column)
{
    // The column is one of the seat columns, never a caller's text. The list keeps each
    // number once: a DISTINCT would make the engine build a table of its own for a few
    // dozen rows.
    QString sql;
    // A column name cannot be bound as a parameter, so each allowed column has its own fixed
    // statement. Case is ignored: "nspair" is accepted as well.
    if (column.compare(QLatin1String("NSPair"), Qt::CaseInsensitive) == 0)
        sql = QStringLiteral("SELECT NSPair FROM RoundData WHERE Section = ?");
    else if (column.compare(QLatin1String("EWPair"), Qt::CaseInsensitive) == 0)
        sql = QStringLiteral("SELECT EWPair FROM RoundData WHERE Section = ?");
    else
        throw Error(wdb::kErrorNumber, kSectionsSource, QStringLiteral("Unknown RoundData column ") + column);
    cDatabase::Hold hold(db_);
    cIntegerList values;
    for (Recordset rs = db_.OpenRecordset(sql, {SectionNo}); !rs.AtEnd(); rs.MoveNext()) {
        const qint32 v = cDatabase::GetNumericField(rs, column, 0);
        // Zero and negative numbers stand for no pair here and stay out of the list.
        if (v > 0)
            values.Add(ToInt16(v, kSectionsSource));
    }
    return values.ToString();
}

}  // namespace qm

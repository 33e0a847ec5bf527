// The log-on state and the owner of every table, in the Tables rows.

#include "platform/Numbers.h"
#include "program/foundation/IntegerList.h"
#include "wirelessdb/Tabulink.h"

#include <QHash>

namespace qm {

// The same text is the default of Tables.ownerGUID in the structure entries, so rows that existed
// before that column was added read as owned by the scoring program. Change both together.
const QString Tabulink::kScoringProgramOwner = QStringLiteral("Scoring program");

// Logging on writes Status 1, LogOnOff 1 and the owner; logging off writes 0, 2 and the empty
// owner. If no row has this section and table, the update changes nothing and no row is added.
void Tabulink::LogOnTableEx(qint16 SectionNo, qint16 TableNo, bool LogOn, const QString& OwnerID)
{
    cDatabase::Hold hold(db_);
    // A table logged off has an empty owner, never a Null: the terminals read the text.
    QString owner = QStringLiteral("");
    // A blank owner, even one of spaces only, is stored as the scoring program. Any other text is
    // stored exactly as given, outer spaces included.
    if (LogOn)
        owner = OwnerID.trimmed().isEmpty() ? kScoringProgramOwner : OwnerID;
    db_.Execute(QStringLiteral("UPDATE Tables SET Status = ?, LogOnOff = ?, ownerGUID = ? WHERE Section = ? AND "
                               "\"Table\" = ?"),
                {LogOn ? 1 : 0, LogOn ? 1 : 2, owner, SectionNo, TableNo});
}

// Goes by Status, where the owner queries below go by LogOnOff; LogOnTableEx keeps the two in
// step. A row with a Null Status is left out, as the SQL comparison is not true for it.
QString Tabulink::LoggedOnTables(qint16 SectionNo)
{
    cDatabase::Hold hold(db_);
    cIntegerList tables;
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT \"Table\" FROM Tables WHERE Section = ? AND Status <> 0"),
                                     {SectionNo});
    for (; !rs.AtEnd(); rs.MoveNext())
        tables.Add(ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Table"), 0)));
    return tables.ToString();
}

// An empty result means either that there is no such table or that it is not logged on. A
// logged-on table with a blank owner is reported as the scoring program's.
QString Tabulink::getTableOwnerID(qint16 SectionNo, qint16 TableNo)
{
    cDatabase::Hold hold(db_);
    Recordset rs =
        db_.OpenRecordset(QStringLiteral("SELECT LogOnOff, ownerGUID FROM Tables WHERE Section = ? AND \"Table\" = ?"),
                          {SectionNo, TableNo});
    if (rs.AtEnd() || cDatabase::GetNumericField(rs, QStringLiteral("LogOnOff"), 0) != 1)
        return QString();
    const QString owner = cDatabase::GetTextField(rs, QStringLiteral("ownerGUID")).trimmed();
    return owner.isEmpty() ? kScoringProgramOwner : owner;
}

bmTableOwnership Tabulink::getTableOwnerObject(qint16 SectionNo, qint16 TableNo)
{
    bmTableOwnership ownership;
    ownership.SectionNo = SectionNo;
    ownership.TableNo = TableNo;
    ownership.Owner = getTableOwnerID(SectionNo, TableNo);
    return ownership;
}

// Gives the first table of the owner by section and number, such as "B5" for section 2, table 5.
// The scoring program may own many tables, so its name gets no answer.
QString Tabulink::getTableOwnedBy(const QString& GUID)
{
    // A table logged off is owned by nobody: an empty owner names no table.
    if (GUID == kScoringProgramOwner || GUID.trimmed().isEmpty())
        return QString();
    cDatabase::Hold hold(db_);
    Recordset rs = db_.OpenRecordset(
        QStringLiteral("SELECT Section, \"Table\" FROM Tables WHERE ownerGUID = ? ORDER BY Section, \"Table\""),
        {GUID});
    if (rs.AtEnd())
        return QString();
    const qint32 section = cDatabase::GetNumericField(rs, QStringLiteral("Section"), 0);
    const qint32 table = cDatabase::GetNumericField(rs, QStringLiteral("Table"), 0);
    // Only sections 1 to 26 have a letter; SectionLetter would raise for 27. The test also comes
    // before the narrowing to qint16.
    if (section < 1 || section > 26 || table < 1)
        return QString();
    return SectionLetter(static_cast<qint16>(section)) + QString::number(table);
}

// Lists logged-off tables too, with an empty owner. The owner text is kept as stored, neither
// trimmed nor replaced by the scoring program as in getTableOwnerID.
std::vector<bmTableOwnership> Tabulink::getTableOwnersList()
{
    cDatabase::Hold hold(db_);
    std::vector<bmTableOwnership> owners;
    QHash<QString, bool> seen;
    Recordset rs = db_.OpenRecordset(
        QStringLiteral("SELECT Section, \"Table\", LogOnOff, ownerGUID FROM Tables ORDER BY Section, \"Table\""));
    for (; !rs.AtEnd(); rs.MoveNext()) {
        bmTableOwnership ownership;
        ownership.SectionNo = ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Section"), 0));
        ownership.TableNo = ToInt16(cDatabase::GetNumericField(rs, QStringLiteral("Table"), 0));
        if (cDatabase::GetNumericField(rs, QStringLiteral("LogOnOff"), 2) == 1)
            ownership.Owner = cDatabase::GetTextField(rs, QStringLiteral("ownerGUID"));
        // Rows repeating a section and table are dropped after the first, so each key is unique,
        // as haveTableOwnersChanged needs for its index.
        if (seen.contains(ownership.CollectionKey()))
            continue;
        seen.insert(ownership.CollectionKey(), true);
        owners.push_back(ownership);
    }
    return owners;
}

// Compares an earlier getTableOwnersList result with a fresh one. With S1T1 and S1T2 before and
// S1T3 now added, the first loop marks two tables and the second finds S1T3 unmarked, giving true.
// Two empty lists give false.
bool Tabulink::haveTableOwnersChanged(const std::vector<bmTableOwnership>& previousTableOwners)
{
    std::vector<bmTableOwnership> current = getTableOwnersList();
    QHash<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < static_cast<qsizetype>(current.size()); ++i)
        byKey.insert(current[static_cast<size_t>(i)].CollectionKey(), i);
    for (const bmTableOwnership& previous : previousTableOwners) {
        const auto found = byKey.constFind(previous.CollectionKey());
        if (found == byKey.cend())
            return true;  // a table lost
        // A reference, so that the mark set below lands in the current list; the caller's list is
        // not touched.
        bmTableOwnership& now = current[static_cast<size_t>(*found)];
        if (now.Owner != previous.Owner)
            return true;
        now.Processed = true;
    }
    for (const bmTableOwnership& now : current) {
        if (!now.Processed)
            return true;  // a table gained
    }
    return false;
}

// Counts tables, not devices: one owner logged on at two tables adds 2.
qint16 Tabulink::getCountOfAndroidLogins()
{
    cDatabase::Hold hold(db_);
    qint16 count = 0;
    Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT ownerGUID FROM Tables WHERE LogOnOff = 1"));
    for (; !rs.AtEnd(); rs.MoveNext()) {
        const QString owner = cDatabase::GetTextField(rs, QStringLiteral("ownerGUID")).trimmed();
        if (!owner.isEmpty() && owner != kScoringProgramOwner)
            count = Add16(count, 1);
    }
    return count;
}

}  // namespace qm

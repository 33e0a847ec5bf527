/*
 * Lists the claimed tables of a session and releases one of them. OwnedTables walks the movements
 * and asks the wireless database for each table's owner; a row from it then serves both Question,
 * which words the prompt, and Release, which logs the table off and notifies the old owner.
 * Release asks nothing itself, so any confirmation has to come before it.
 */
#include "program/wireless/TableLogoff.h"

#include "program/competition/Competition.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/Tabulink.h"

namespace qm {

std::vector<OwnedTable> TableLogoff::OwnedTables(const cCompetition& competition, int session)
{
    std::vector<OwnedTable> owned;
    const int sections = competition.NumberOfSections(static_cast<qint16>(session));
    for (int section = 1; section <= sections; ++section) {
        const MovementPtr& movement = competition.GetMovement(section, session);
        // A section without a movement counts as having no tables.
        const int tables = movement ? movement->MaxTableNo() : 0;
        for (int table = 1; table <= tables; ++table) {
            OwnedTable row;
            row.section = static_cast<qint16>(section);
            row.table = static_cast<qint16>(table);
            row.ownerID = bm_.getTableOwnerID(row.section, row.table);
            if (row.ownerID.isEmpty())
                continue;
            // Only the shown name is looked up; ownerID stays as stored, because Release addresses
            // the error file with it.
            row.owner = devices_.lookupDeviceName ? devices_.lookupDeviceName(row.ownerID) : row.ownerID;
            row.players = TidyPlayerNames(bm_.getLoggedOnPlayerNames(row.section, row.table));
            owned.push_back(std::move(row));
        }
    }
    return owned;
}

QString TableLogoff::TidyPlayerNames(const QString& names)
{
    QString tidy = names;
    // One pass is not enough, since ";;;" becomes ";;", so it repeats until no pair is left. After
    // that at most one semicolon stands at either end: "Ann;;Bob;" becomes "Ann;Bob;", then
    // "Ann;Bob" and finally "Ann; Bob".
    while (tidy.contains(QStringLiteral(";;")))
        tidy.replace(QStringLiteral(";;"), QStringLiteral(";"));
    if (tidy.startsWith(u';'))
        tidy.remove(0, 1);
    if (tidy.endsWith(u';'))
        tidy.chop(1);
    return tidy.replace(u';', QStringLiteral("; "));
}

QString TableLogoff::Question(const OwnedTable& table, bool clear)
{
    const QString name = SectionLetter(table.section) + QString::number(table.table);
    if (clear)
        return QStringLiteral("Force log off of table ") + name
               + QStringLiteral(
                   "?\r\n\r\nNote: if you proceed, any player details entered for this table "
                   "number will be deleted.");
    return QStringLiteral("Release table allocation for table ") + name
           + QStringLiteral("? Any player information entered for this table number will be preserved.");
}

void TableLogoff::Release(const OwnedTable& table, bool clear)
{
    if (trace_)
        trace_->TraceLine(
            QStringLiteral("Forcibly logging off table %1 (Section %2)").arg(table.table).arg(table.section));
    // Without clear, this step is skipped and the table is only logged off, which is what the
    // wording of Question promises.
    if (clear) {
        if (trace_)
            trace_->TraceLine(QStringLiteral("Clearing player data"));
        bm_.ClearPlayerData(table.section, table.table);
    }
    bm_.LogOnTableEx(table.section, table.table, false, QString());
    if (devices_.writeDeviceErrorFile)
        devices_.writeDeviceErrorFile(table.ownerID, QStringLiteral("X"));
}

}  // namespace qm

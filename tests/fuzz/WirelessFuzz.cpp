#include "tests/fuzz/WirelessFuzz.h"

#include "wirelessdb/SectionInfo.h"
#include "wirelessdb/Tabulink.h"

#include "tests/fuzz/FuzzSupport.h"

#include "wirelessdb/Database.h"
#include "platform/Settings.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace qm::fuzz {
namespace {

QString QuotedName(const QString& name)
{
    return u'"' + name + u'"';
}

}  // namespace

QVariant RowValue(uint8_t kind, const uint8_t* payload, size_t length)
{
    switch (kind % 5) {
    case 0:
        return QVariant();
    case 1: {
        qint64 n = 0;
        std::memcpy(&n, payload, std::min(sizeof n, length));
        return n;
    }
    case 2: {
        double d = 0;
        std::memcpy(&d, payload, std::min(sizeof d, length));
        return d;
    }
    case 3:
        return Text1252(payload, length);
    default:
        return Bytes(payload, length);
    }
}

const QStringList& TableColumns::of(cDatabase& db, const QString& table)
{
    auto found = known_.find(table);
    if (found == known_.end())
        found = known_.emplace(table, db.ColumnNames(table)).first;
    return found->second;
}

void ChangeRows(cDatabase& db, const QStringList& tables, TableColumns& tableColumns, const uint8_t* data, size_t size)
{
    if (tables.isEmpty())
        return;
    size_t at = 0;
    while (at + 5 <= size) {
        const QString& table = tables[data[at] % tables.size()];
        const QStringList& columns = tableColumns.of(db, table);
        const size_t length = std::min<size_t>(data[at + 4], size - at - 5);
        if (!columns.isEmpty()) {
            const QString column = QuotedName(columns[data[at + 1] % columns.size()]);
            const QVariant value = RowValue(data[at + 3], data + at + 5, length);
            try {
                if (data[at + 2] & 1)
                    db.Execute(QStringLiteral("INSERT INTO ") + QuotedName(table) + QStringLiteral(" (") + column
                                   + QStringLiteral(") VALUES (?)"),
                               {value});
                else
                    db.Execute(QStringLiteral("UPDATE ") + QuotedName(table) + QStringLiteral(" SET ") + column
                                   + QStringLiteral(" = ?"),
                               {value});
            } catch (const Error&) {
                // a value the table refuses: the rows stay as they were
            }
        }
        at += 5 + length;
    }
}

void WriteTwoSectionMitchell(Tabulink& link, bool boardsMove)
{
    link.CreateSection(1, 3, QStringLiteral("North"));
    link.CreateSection(2, 2, QStringLiteral("South"));
    bmSectionInfo movement;
    movement.MovementName = QStringLiteral("Mitchell");
    for (qint16 table = 1; table <= 3; ++table) {
        bmTableMovement rounds;
        rounds.TableNumber = table;
        for (qint16 round = 1; round <= 2; ++round) {
            bmProRound seats;
            seats.NSPair = table;
            seats.EWPair = static_cast<qint16>(table + 3);
            seats.SetFirstBoard(static_cast<qint16>(boardsMove ? 2 * round - 1 : 1));
            seats.SetLastBoard(static_cast<qint16>(boardsMove ? 2 * round : 2));
            rounds.SetRound(round, seats);
        }
        movement.AddOrUpdate(rounds);
    }
    link.SetMovement(movement);
}

cDatabase& OtherProgramConnection(const QString& path)
{
    static cDatabase* const connection = new cDatabase;
    connection->SetDatabaseFilePath(path);  // the same path keeps what was checked
    return *connection;
}

Tabulink& PrimedLinkForProcess(const QString& folderName, const QString& fileName, const Clock& clock)
{
    const QString folder = ScratchPath(folderName);
    QDir().mkpath(folder);
    auto* settings = new SettingsStore;
    settings->setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue, folder);
    settings->setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kNameValue, fileName);
    auto* link = new Tabulink(TabulinkEnvironment{*settings, clock, nullptr, QStringLiteral("FUZZ-PC"), 50});
    link->PrimeDatabase();
    // Open for the whole process, so that an input's holds open and check no file.
    link->Database().OpenDB();
    return *link;
}

}  // namespace qm::fuzz

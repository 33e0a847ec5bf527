#include "tests/fuzz/WirelessFuzz.h"

#include "wirelessdb/SectionInfo.h"
#include "wirelessdb/Tabulink.h"

#include "tests/fuzz/FuzzSupport.h"

#include "wirelessdb/Database.h"
#include "platform/Files.h"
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

namespace {

// One record of the bytes: the table's byte, the column's, how, the value's kind and
// its payload.
struct RowRecord {
    uint8_t table;
    uint8_t column;
    uint8_t how;
    uint8_t kind;
    const uint8_t* payload;
    size_t length;
};

template <class F>
void ForEachRecord(const uint8_t* data, size_t size, F&& record)
{
    size_t at = 0;
    while (at + 5 <= size) {
        const size_t length = std::min<size_t>(data[at + 4], size - at - 5);
        record(RowRecord{data[at], data[at + 1], data[at + 2], data[at + 3], data + at + 5, length});
        at += 5 + length;
    }
}

}  // namespace

void ChangeRows(cDatabase& db, const QStringList& tables, TableColumns& tableColumns, const uint8_t* data, size_t size)
{
    if (tables.isEmpty())
        return;
    ForEachRecord(data, size, [&](const RowRecord& record) {
        const QString& table = tables[record.table % tables.size()];
        const QStringList& columns = tableColumns.of(db, table);
        if (columns.isEmpty())
            return;
        const QString column = QuotedName(columns[record.column % columns.size()]);
        const QVariant value = RowValue(record.kind, record.payload, record.length);
        try {
            if (record.how & 1)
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
    });
}

bool NamesTable(const QStringList& tables, const QString& table, const uint8_t* data, size_t size)
{
    bool named = false;
    if (!tables.isEmpty())
        ForEachRecord(data, size,
                      [&](const RowRecord& record) { named = named || tables[record.table % tables.size()] == table; });
    return named;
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

SharedDatabaseFile::SoundRows SharedDatabaseFile::TableRows(cDatabase& db, const QString& table)
{
    int columns = 0;
    for (Recordset info = db.OpenRecordset(QStringLiteral("PRAGMA main.table_info(") + QuotedName(table) + u')');
         !info.AtEnd(); info.MoveNext())
        ++columns;
    SoundRows sound;
    QStringList marks;
    for (int c = 0; c < columns; ++c)
        marks << QStringLiteral("?");
    sound.insert =
        QStringLiteral("INSERT INTO main.") + QuotedName(table) + QStringLiteral(" VALUES (") + marks.join(u',') + u')';
    for (Recordset rows = db.OpenRecordset(QStringLiteral("SELECT * FROM main.") + QuotedName(table)); !rows.AtEnd();
         rows.MoveNext()) {
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row << rows.ValueAt(c);
        sound.rows.push_back(row);
    }
    return sound;
}

SharedDatabaseFile::SharedDatabaseFile(const QString& path, const QByteArray& sound, const QStringList& tables)
    : path_(path), sound_(sound), tables_(tables)
{
    makeFile();
}

void SharedDatabaseFile::makeFile()
{
    if (other_)
        other_->CloseDB(true);
    WriteFileAtomically(path_, sound_);
    ++made_;
    if (!other_)
        other_ = new cDatabase;
    other_->SetDatabaseFilePath(path_);
    other_->OpenDB();  // held for the process
    // Its own changes need neither a journal on disk nor a flush: a fuzzer stopped half
    // way through an input leaves only a scratch file behind.
    other_->Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    other_->Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    schema_ = other_->OpenRecordset(QStringLiteral("PRAGMA main.schema_version")).ValueAt(0).toLongLong();
    // The counters of AUTOINCREMENT keys go back too, so that an added row gets the
    // same key whatever came before.
    restored_ = tables_;
    if (!other_->OpenRecordset(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'"))
             .AtEnd())
        restored_ << QStringLiteral("sqlite_sequence");
    // The file was just written from the sound bytes: its rows are the sound rows. They
    // are kept here rather than in an attached copy, since a connection to the shared
    // folder's database attaches no other file.
    soundRows_.clear();
    for (const QString& table : restored_)
        soundRows_.push_back(TableRows(*other_, table));
}

void SharedDatabaseFile::PutBack()
{
    if (!changed_)
        return;
    // The program may have added columns, tables or indexes: the file is then made
    // anew, so that every input starts from the same file.
    if (other_->OpenRecordset(QStringLiteral("PRAGMA main.schema_version")).ValueAt(0).toLongLong() != schema_)
        makeFile();
    cDatabase::Transaction rows(*other_);
    for (qsizetype t = 0; t < restored_.size(); ++t) {
        other_->Execute(QStringLiteral("DELETE FROM main.") + QuotedName(restored_[t]));
        const SoundRows& sound = soundRows_[static_cast<size_t>(t)];
        for (const QVariantList& row : sound.rows)
            other_->Execute(sound.insert, row);
    }
    rows.Commit();
    changed_ = false;
}

void SharedDatabaseFile::Change(const uint8_t* data, size_t size)
{
    PutBack();
    changed_ = true;  // also when the program's connections change it later
    cDatabase::Transaction rows(*other_);
    ChangeRows(*other_, tables_, columns_, data, size);
    rows.Commit();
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
    // Open for the whole process, so that an input's holds open and check no file. No
    // other connection shares the file: its journal is kept in memory and its lock held,
    // so that an input's transaction neither makes and deletes a journal file nor takes
    // the file's locks and reads its first page again.
    cDatabase& db = link->Database();
    db.OpenDB();
    db.Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    db.Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    return *link;
}

}  // namespace qm::fuzz

#pragma once
// Changes to the rows of a wireless scoring database as another program sharing the
// file might make them, for the targets that read those rows back.

#include "wirelessdb/FolderVfs.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace qm {
class Clock;
class cDatabase;
class Tabulink;
}  // namespace qm

namespace qm::fuzz {

// A null, a whole number, a real, a text or a blob, by kind, from the payload.
QVariant RowValue(uint8_t kind, const uint8_t* payload, size_t length);

// The columns of each table, read from the database once: a target's tables keep
// their columns from one input to the next, and reading them for every record would
// be most of an input's work.
class TableColumns {
public:
    const QStringList& of(cDatabase& db, const QString& table);

private:
    std::map<QString, QStringList> known_;
};

// Each record of the bytes (table, column, how, kind, length, payload) sets one column
// of every row of one of the tables, or adds a row, to the value RowValue makes. A
// value a table refuses leaves its rows as they were.
void ChangeRows(cDatabase& db, const QStringList& tables, TableColumns& columns, const uint8_t* data, size_t size);
// True when a record of the bytes names the table.
bool NamesTable(const QStringList& tables, const QString& table, const uint8_t* data, size_t size);

// The sound start of the targets' databases: sections North (3 tables) and South (2),
// and a 3-table Mitchell of two rounds, each round on boards 1 and 2, or with
// boardsMove on boards 2r-1 and 2r.
void WriteTwoSectionMitchell(Tabulink& link, bool boardsMove);

// A database file that another program shares with the program, made once per process
// from a sound file. The other program's connection, open for the whole process,
// changes the rows with the bytes and commits, and puts the rows back as the sound file
// has them before the next change: rewriting the rows in place costs a fraction of
// writing the file anew, and the program's connections then read the file as they
// would after the other program's change. Made once and never destroyed, as Qt's
// database statics may be gone before a static of ours at exit.
class SharedDatabaseFile {
public:
    // tables: those the bytes change, and every table the program may write to.
    SharedDatabaseFile(const QString& path, const QByteArray& sound, const QStringList& tables);
    SharedDatabaseFile(const SharedDatabaseFile&) = delete;
    SharedDatabaseFile& operator=(const SharedDatabaseFile&) = delete;

    const QString& path() const { return path_; }
    // Counts the times the file was written anew: a connection the program held open
    // to the file before then reads the file that was replaced until it opens it again.
    int Made() const { return made_; }
    // The sound rows again, when a change was made since they were last put back.
    void PutBack();
    // The sound rows, then the bytes' changes (ChangeRows), committed.
    void Change(const uint8_t* data, size_t size);

private:
    // Writes the file anew from the sound bytes and opens the other program's
    // connection to it, keeping the sound rows.
    void makeFile();

    QString path_;
    QByteArray sound_;
    QStringList tables_;
    QStringList restored_;        // the tables and the counters of AUTOINCREMENT keys
    cDatabase* other_ = nullptr;  // never destroyed (above)
    // Each restored table's rows as the sound file holds them, and the statement that
    // puts one back.
    struct SoundRows {
        QString insert;
        std::vector<QVariantList> rows;
    };
    static SoundRows TableRows(cDatabase& db, const QString& table);
    std::vector<SoundRows> soundRows_;  // in the order of restored_
    qint64 schema_ = -1;                // the file's schema version as made
    bool changed_ = false;              // since the rows were last put back
    int made_ = 0;
    TableColumns columns_;
};

// A link to a new primed database, fileName in the scratch folder folderName, open for
// the whole process: it is never destroyed, as Qt's database statics may be gone
// before a static of ours at exit.
Tabulink& PrimedLinkForProcess(const QString& folderName, const QString& fileName, const Clock& clock);

}  // namespace qm::fuzz

#pragma once
// Changes to the rows of a wireless scoring database as another program sharing the
// file might make them, for the targets that read those rows back.

#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <map>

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

// The sound start of the targets' databases: sections North (3 tables) and South (2),
// and a 3-table Mitchell of two rounds, each round on boards 1 and 2, or with
// boardsMove on boards 2r-1 and 2r.
void WriteTwoSectionMitchell(Tabulink& link, bool boardsMove);

// Another program's connection to the file at path, one for the whole process and never
// destroyed (as below), so that only its first opening of a path reads every page of
// the file; each input holds it open while it changes the rows.
cDatabase& OtherProgramConnection(const QString& path);

// A link to a new primed database, fileName in the scratch folder folderName, open for
// the whole process: it is never destroyed, as Qt's database statics may be gone
// before a static of ours at exit.
Tabulink& PrimedLinkForProcess(const QString& folderName, const QString& fileName, const Clock& clock);

}  // namespace qm::fuzz

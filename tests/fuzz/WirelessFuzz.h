#pragma once
// Changes to the rows of a wireless scoring database as another program sharing the
// file might make them, for the targets that read those rows back.

#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <cstdint>

namespace qm {
class cDatabase;
class Tabulink;
}  // namespace qm

namespace qm::fuzz {

// A null, a whole number, a real, a text or a blob, by kind, from the payload.
QVariant RowValue(uint8_t kind, const uint8_t* payload, size_t length);

// Each record of the bytes (table, column, how, kind, length, payload) sets one column
// of every row of one of the tables, or adds a row, to the value RowValue makes. A
// value a table refuses leaves its rows as they were.
void ChangeRows(cDatabase& db, const QStringList& tables, const uint8_t* data, size_t size);

// The sound start of the targets' databases: sections North (3 tables) and South (2),
// and a 3-table Mitchell of two rounds, each round on boards 1 and 2, or with
// boardsMove on boards 2r-1 and 2r.
void WriteTwoSectionMitchell(Tabulink& link, bool boardsMove);

}  // namespace qm::fuzz

#pragma once
// Changes to the rows of a wireless scoring database as another program sharing the
// file might make them, for the targets that read those rows back.

#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <cstdint>

namespace qm {
class cDatabase;
}

namespace qm::fuzz {

// A null, a whole number, a real, a text or a blob, by kind, from the payload.
QVariant RowValue(uint8_t kind, const uint8_t* payload, size_t length);

// Each record of the bytes (table, column, how, kind, length, payload) sets one column
// of every row of one of the tables, or adds a row, to the value RowValue makes. A
// value a table refuses leaves its rows as they were.
void ChangeRows(cDatabase& db, const QStringList& tables, const uint8_t* data, size_t size);

}  // namespace qm::fuzz

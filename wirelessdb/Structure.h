#pragma once
// The design of the wireless scoring database as this library needs it: the tables of
// a new, empty database (the terminals' own design), and the tables and columns that
// the structure check makes sure of, in the order of the check.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <span>

namespace qm::wdb {

// The design version a checked file reaches (Settings.QZdbDesignVn).
inline constexpr qint16 kDesignVersion = 3;

// One step of the structure check: a column of a table, or (isTable) a table made
// with this as its first column. type is the design's type word ("Bit", "Integer",
// "Text", "Memo", "TimeStamp"), size the text size (0: none given), defaultValue the
// value written into the existing rows when the column is added (null: none).
struct StructureEntry {
    const char* table;
    const char* column;
    const char* type;
    int size;
    const char* defaultValue;
    bool isTable;
};

// Every entry of the check, the version column first.
std::span<const StructureEntry> StructureEntries();

// The statements that build an empty database, in order.
QStringList EmptyDatabaseScript();
// The name the script goes by in messages.
inline const QString kEmptyDatabaseScriptName = QStringLiteral("Empty Bridgemate Database.sql");

// The column definition of a design type word, for the database engine; raises for a
// type word the design does not use.
QString ColumnDefinition(const QString& type);
// True for a plain name: a letter or "_", then letters, digits or "_".
bool IsPlainName(const QString& name);

}  // namespace qm::wdb

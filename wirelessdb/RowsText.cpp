// The rows of the database as text, for reading and comparing what a start wrote.

#include "wirelessdb/Structure.h"
#include "wirelessdb/Tabulink.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace qm {

namespace {

// The tables this library knows: those of a new database, those the structure check
// makes, and the hand records'.
QStringList KnownTables()
{
    std::set<QString> names{QStringLiteral("HandRecord")};
    static const QRegularExpression created(QStringLiteral("^CREATE TABLE (\\w+)"));
    for (const QString& statement : wdb::EmptyDatabaseScript())
        if (const QRegularExpressionMatch m = created.match(statement); m.hasMatch())
            names.insert(m.captured(1));
    for (const wdb::StructureEntry& entry : wdb::StructureEntries())
        names.insert(QString::fromLatin1(entry.table));
    return QStringList(names.begin(), names.end());
}

// A value as the line shows it: a section by its letter, whether it is held as its
// number or as its letter; null as "-".
QString ShownValue(const QVariant& value, bool section)
{
    if (value.isNull())
        return QStringLiteral("-");
    if (section) {
        const int number = value.toInt();
        return number >= 1 && number <= 26 ? QStringLiteral("Section ") + Tabulink::SectionLetter(number)
                                           : QStringLiteral("Section ") + value.toString();
    }
    return value.toString();
}

}  // namespace

QStringList Tabulink::RowsAsText(qint16 SectionNo)
{
    cDatabase::Hold hold(db_);
    QStringList lines;
    for (const QString& table : KnownTables()) {
        {
            Recordset found = db_.OpenRecordset(
                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
            if (found.AtEnd() || !wdb::IsPlainName(table))
                continue;
        }
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM \"") + table + u'"');
        const QSqlRecord columns = rs.Columns();
        // The column naming the row's section: the section table's ID, else "Section".
        const bool sectionTable = table.compare(QStringLiteral("Section"), Qt::CaseInsensitive) == 0;
        const int sectionColumn = columns.indexOf(sectionTable ? QStringLiteral("ID") : QStringLiteral("Section"));
        const int letterColumn = sectionTable ? columns.indexOf(QStringLiteral("Letter")) : -1;
        // A round's boards show their box ("Board A:4"), which the box column then holds.
        const int boxColumn = columns.indexOf(QStringLiteral("BoxNo"));
        const int lowColumn = boxColumn >= 0 ? columns.indexOf(QStringLiteral("LowBoard")) : -1;
        const int highColumn = boxColumn >= 0 ? columns.indexOf(QStringLiteral("HighBoard")) : -1;
        for (; !rs.AtEnd(); rs.MoveNext()) {
            if (SectionNo > 0 && sectionColumn >= 0 && rs.ValueAt(sectionColumn).toInt() != SectionNo)
                continue;
            const int box = boxColumn >= 0 ? rs.ValueAt(boxColumn).toInt() : 0;
            const QString boxPrefix =
                box >= 1 && box <= 26 ? QString(QLatin1Char(char('A' + box - 1))) + u':' : QString();
            QStringList fields;
            for (int i = 0; i < columns.count(); ++i) {
                if (i == boxColumn && (lowColumn >= 0 || highColumn >= 0))
                    continue;
                const QString value = i == lowColumn || i == highColumn
                                          ? QStringLiteral("Board ") + boxPrefix + rs.ValueAt(i).toString()
                                          : ShownValue(rs.ValueAt(i), i == sectionColumn || i == letterColumn);
                fields << columns.fieldName(i) + QStringLiteral(" = ") + value;
            }
            lines << table + QStringLiteral(": ") + fields.join(QStringLiteral("; "));
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace qm

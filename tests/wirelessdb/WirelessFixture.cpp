/*
 * Runs SQL against database files for the wireless tests and sets up the surroundings each test
 * works in. The row, scalar, insert, column and schema helpers go through Rows, and statement
 * lists through Exec; both borrow a connection that lasts for one call. A failure is recorded with
 * ADD_FAILURE and the test carries on, so a caller may get an empty result. The fixture registers
 * its trace with the shared folders in its constructor and withdraws it in its destructor.
 */
#include "tests/wirelessdb/WirelessFixture.h"

#include "program/foundation/SharedFolder.h"
#include "wirelessdb/FolderVfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// Runs fn on a connection of its own to an existing file, then closes it. The connection
// goes through the folder's gateway as the program's do, so that a file of the folder
// named by a path in a traced run (scripts/trace-files) is always the program's.
template <typename Fn>
void WithConnection(const QString& path, Fn fn)
{
    // Declared first so that it is destroyed last, after the connection has been removed.
    const wdb::GatewayName gateway(path);
    if (SharedFolder(SharedFolder::FolderOf(path)).kindOf(SharedFolder::NameOf(path)) != SharedFolder::Kind::kFile) {
        ADD_FAILURE() << "no database file " << path.toStdString();
        return;
    }
    // One fixed name serves every call, so fn must not call Rows or Exec itself.
    const QString name = QStringLiteral("test-peek");
    {
        // The inner block destroys this handle before removeDatabase, which Qt requires to be
        // called with no handle to the connection left.
        QSqlDatabase db = wdb::AddConnection(name, path, QString(), false);
        if (db.open())
            fn(db);
        else
            ADD_FAILURE() << db.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

void Insert(const QString& path, const QString& table, const QVariantMap& columns)
{
    QStringList names;
    QStringList marks;
    // The map iterates in key order and values() follows the same order, so each mark meets its
    // own value: {Session: 2, Section: 1} becomes ("Section", "Session") with 1, 2 bound.
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names << u'"' + it.key() + u'"';
        marks << QStringLiteral("?");
    }
    Rows(path,
         QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         columns.values());
}

QList<QVariantList> Rows(const QString& path, const QString& sql, const QVariantList& values)
{
    QList<QVariantList> rows;
    WithConnection(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        // The return leaves only the lambda; the caller then gets an empty list, just as for a
        // statement that yields no rows.
        if (!q.exec()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return;
        }
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            rows << row;
        }
    });
    return rows;
}

QVariant Scalar(const QString& path, const QString& sql, const QVariantList& values)
{
    const QList<QVariantList> rows = Rows(path, sql, values);
    // A null result can mean no row, a failed query or a stored NULL.
    return rows.isEmpty() || rows.front().isEmpty() ? QVariant() : rows.front().front();
}

void Exec(const QString& path, const QStringList& statements)
{
    WithConnection(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        for (const QString& s : statements) {
            // A failed statement does not stop the later ones. All share one connection, so a
            // transaction may span several entries.
            if (!q.exec(s))
                ADD_FAILURE() << s.toStdString() << ": " << q.lastError().text().toStdString();
        }
    });
}

QStringList Columns(const QString& path, const QString& table)
{
    QStringList names;
    // The table-valued form accepts the table name as a bound value; an unknown table gives an
    // empty list.
    for (const QVariantList& row : Rows(path, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
        names << row.front().toString();
    return names;
}

QString Schema(const QString& path)
{
    QStringList parts;
    // Sorting by name keeps the text independent of creation order. Automatic indexes have NULL
    // here and add an empty line.
    for (const QVariantList& row : Rows(path, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")))
        parts << row.front().toString();
    return parts.join(u'\n');
}

QStringList TraceFileLines(const QString& path)
{
    QString text = QString::fromLatin1(FileBytes(path));
    text.remove(u'\r');
    QStringList lines = text.split(u'\n');
    // Only the piece after the final line end is dropped: "a\r\n\r\n" gives "a" and one blank
    // line, and an empty file gives no lines.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

bool AnyLineEndsWith(const QStringList& lines, const QString& text)
{
    return std::any_of(lines.begin(), lines.end(), [&text](const QString& line) { return line.endsWith(text); });
}

// The trace uses home and clock, so both must stay declared before it in the class.
WirelessTest::WirelessTest() : trace(home.filePath(QStringLiteral("trace")), clock)
{
    // For the owner only, as a temporary folder is made: what the program narrows or
    // widens there is its own doing.
    ::mkdir(QFile::encodeName(dir.path()).constData(), 0700);
    QDir().mkpath(trace.folder());
    clock.setNow(QDateTime(QDate(2014, 3, 5), QTime(18, 7, 9)));
    // What the shared folders set aside goes to this test's trace, as the program's
    // goes to its own.
    SharedFolder::SetTrace(&trace);
}

WirelessTest::~WirelessTest()
{
    // Runs before the members are destroyed, so the shared folders let go of the trace while it
    // still exists.
    SharedFolder::UnsetTrace(&trace);
}

TabulinkEnvironment WirelessTest::environment()
{
    return TabulinkEnvironment{settings, clock, &trace, computerName, busyTimeoutMs};
}

std::unique_ptr<Tabulink> WirelessTest::objectOn(const QString& path)
{
    // Both values must be stored before the object is constructed; a later call overwrites them.
    settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue, PathFolder(path));
    settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kNameValue, PathFileName(path));
    return std::make_unique<Tabulink>(environment());
}

std::unique_ptr<Tabulink> WirelessTest::primed(const QString& path)
{
    auto object = objectOn(path);
    object->PrimeDatabase();
    return object;
}

QStringList WirelessTest::traceLines() const
{
    return TraceFileLines(trace.filePath());
}

void WirelessTest::sessionRows(std::initializer_list<std::pair<int, int>> sessions)
{
    QStringList statements;
    // For example, {{1, 9}, {2, 10}} inserts (1, 1, 9) and (1, 2, 10).
    for (const auto& [session, rounds] : sessions)
        statements << QStringLiteral("INSERT INTO ZelSession (Section, Session, NumberOfRounds) VALUES (1, %1, %2)")
                          .arg(session)
                          .arg(rounds);
    // The event database must already exist with its ZelSession table, for instance from
    // primed(eventPath()).
    Exec(eventPath(), statements);
}

}  // namespace qm

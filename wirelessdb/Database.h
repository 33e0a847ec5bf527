#pragma once
// The access layer of the wireless scoring database: one cDatabase per Tabulink object
// opens the ".bws" file (an SQLite database) with a nesting count, runs statements,
// reads rows and adds missing tables and columns. Every value goes into a statement as
// a bound parameter; table and column names come only from this library's constants.
//
// Opening never creates a file. The database must be a regular file of one name (a
// link, a FIFO or a file with other names is refused without being read), and whatever
// stands under the names of the engine's own files beside it (the rollback journal, the
// write-ahead log and its index) and is not a regular file of one name is set aside as
// "<name>.bad" and traced before the engine looks at them. The file is checked as it is opened (the first opening
// of a path by an object checks every page): a file that another program holds locked
// beyond the busy timeout, or one that is damaged or no database at all, gives the open
// failure (source "cDatabase") naming the path. A statement that meets another
// program's lock beyond the busy timeout raises the "in use" error, and one that finds
// the file damaged the "damaged" error (both source "cDatabase", the paragraph alone).

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

#include <memory>

namespace qm {

class Trace;

namespace wdb {

// The number every error raised by this library carries.
inline constexpr qint32 kErrorNumber = static_cast<qint32>(0x80040000u);

inline constexpr int kDefaultBusyTimeoutMs = 5000;

// Last paragraphs of the open failure.
inline const QString kInUseText = QStringLiteral("The file is in use by another program.");
inline const QString kDamagedText = QStringLiteral("The file is damaged or is not a wireless scoring database.");
// The open failure of a database switched to the write-ahead log.
inline const QString kWalText = QStringLiteral(
    "The database uses a write-ahead log, which a database in a shared folder cannot use safely. "
    "Switch it back to the rollback journal, or start a new wireless session.");
// The open failure when the engine does not reach the file through the shared folder's
// file layer (FolderVfs.h).
inline const QString kNoGatewayText = QStringLiteral(
    "The database engine does not use this program's file layer for the shared folder, so the "
    "file cannot be opened safely. Please reinstall the program.");

}  // namespace wdb

class Error;

namespace wdb {
class GatewayName;
// The prepared statements of one open file that no recordset holds, kept by their
// text for the next statement of that text (Database.cpp).
class StatementShelf;
}  // namespace wdb

// True for an error that says another program held the file locked beyond the busy
// timeout (at the opening or at a statement).
bool IsInUseError(const Error& e);

// The rows of one query, read forward. Positioned on the first row when there is one.
// A recordset of cDatabase gives its statement back to the file's shelf when it is
// closed or destroyed, for the next query of the same text.
class Recordset {
public:
    Recordset(QSqlQuery query, const QString& sql);
    Recordset(QSqlQuery query, const QString& sql, std::weak_ptr<wdb::StatementShelf> shelf, qint64 schema);
    ~Recordset();
    Recordset(Recordset&&) = default;
    Recordset& operator=(Recordset&&) = default;

    bool AtEnd() const { return atEnd_; }
    void MoveNext();
    // The column's position in the row, or -1 when the query has no such column
    // (names compare without regard to case).
    int IndexOf(const QString& fieldName) const { return record_.indexOf(fieldName); }
    // The value of the current row's column: a null value at the end. A name the query
    // does not hold raises.
    QVariant Value(const QString& fieldName) const;
    // The value of the column at a position of the current row (null at the end).
    QVariant ValueAt(int index) const;
    // The query's columns, in order.
    const QSqlRecord& Columns() const { return record_; }
    void Close();

private:
    void giveBack();

    QSqlQuery query_;
    QSqlRecord record_;
    QString sql_;
    bool atEnd_ = true;
    std::weak_ptr<wdb::StatementShelf> shelf_;  // empty once given back
    qint64 schema_ = -1;                        // the file's schema version the statement was run at
};

class cDatabase {
public:
    // trace receives the lines of failed column additions; it may be null.
    explicit cDatabase(const Trace* trace = nullptr, int busyTimeoutMs = wdb::kDefaultBusyTimeoutMs);
    ~cDatabase();  // closes an open file whatever the count
    cDatabase(const cDatabase&) = delete;
    cDatabase& operator=(const cDatabase&) = delete;

    // Set once MakeSureFieldExists failed for another reason than a column already
    // there; nothing here clears it.
    bool FieldCreateFailure = false;

    const QString& DatabaseFilePath() const { return path_; }
    // A different path closes the open file, whatever the count.
    void SetDatabaseFilePath(const QString& path);

    int BusyTimeoutMs() const { return busyTimeoutMs_; }
    // Takes effect at the next opening.
    void SetBusyTimeoutMs(int ms) { busyTimeoutMs_ = ms; }

    // Opens the file unless it is open, then counts one more holder. A failed open
    // leaves the count as it was.
    void OpenDB();
    // One holder fewer (ForceClose: none); the file closes when none is left.
    void CloseDB(bool ForceClose = false);
    bool IsOpen() const { return open_; }
    qint16 OpenCount() const { return count_; }
    // Counts the openings of the file: the same value means the file stayed open.
    quint64 OpenSession() const { return session_; }

    // Keeps the file open for a scope: OpenDB now, CloseDB when the scope ends, also
    // when an error leaves it. A forced close inside the scope ends the hold.
    class Hold {
    public:
        explicit Hold(cDatabase& db);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        cDatabase& db_;
        quint64 session_;
    };

    // Runs one statement inside its own hold; the engine's error is raised unchanged.
    // Returns the number of rows it changed. Each text is prepared once while the file
    // stays open.
    int Execute(const QString& sql, const QVariantList& values = {});
    // The rows of a query on the open file.
    Recordset OpenRecordset(const QString& sql, const QVariantList& values = {});

    // A write transaction; ended by Commit or, on the way out of the scope, rolled back.
    // Transactions nest: the outermost takes the write lock at once (waiting up to the
    // busy timeout) and its Commit writes everything; an inner one is a savepoint, so
    // rolling it back undoes its own work only and its Commit keeps that work within
    // the outer one.
    class Transaction {
    public:
        explicit Transaction(cDatabase& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        cDatabase& db_;
        quint64 session_;
        int depth_ = 0;      // 1 for the outermost
        quint64 stamp_ = 0;  // the schema stamp as it began
        bool done_ = false;
    };
    // The number of transactions open on the file.
    int TransactionDepth() const { return transactionDepth_; }

    // Within the scope MakeSureTableExists and MakeSureFieldExists read each table's
    // columns once and keep them as they add to them. For a scope in which no other
    // program changes the tables, as inside a write transaction; closing the file or
    // rolling a transaction back forgets them.
    class ColumnMemory {
    public:
        explicit ColumnMemory(cDatabase& db);
        ~ColumnMemory();
        ColumnMemory(const ColumnMemory&) = delete;
        ColumnMemory& operator=(const ColumnMemory&) = delete;

    private:
        cDatabase& db_;
    };

    // Waits at most ms for another program's lock for a scope: the file open now at
    // once and any opening within the scope; the old timeout comes back at its end.
    class ShortWait {
    public:
        ShortWait(cDatabase& db, int ms);
        ~ShortWait();
        ShortWait(const ShortWait&) = delete;
        ShortWait& operator=(const ShortWait&) = delete;

    private:
        cDatabase& db_;
        int old_;
    };

    // Literal texts as other programs' statements write them. No statement of this
    // library is built from them; every value is bound.
    static QString SQLString(const QString& StringValue, bool EnsureNotEmpty = false);
    static qint16 SQLBool(bool BoolValue) { return BoolValue ? 1 : 0; }
    static QString SQLDateTime(const QDateTime& dtValue);
    // The date and time as stored in date columns: "yyyy-MM-dd hh:mm:ss".
    static QString DateTimeValue(const QDateTime& dtValue);

    // Field readers: the default for a Null value or when the recordset is past its
    // last row. A column the query does not hold raises; so does a value that is no
    // number (type mismatch) or does not fit (overflow).
    static QString GetTextField(const Recordset& rs, const QString& FieldName);
    static qint32 GetNumericField(const Recordset& rs, const QString& FieldName, qint32 DefaultValue = 0);
    static bool GetBooleanField(const Recordset& rs, const QString& FieldName, bool DefaultValue);

    // Creates the table with one column, or makes sure that column exists.
    void MakeSureTableExists(const QString& tableName, const QString& FirstFieldName, const QString& FirstFieldType,
                             qint16 FirstFieldLength = 0);
    // Adds the column when the table lacks it; with SetDefault the existing rows get
    // DefaultValue. A column already there is left as it is. A column that cannot be
    // added is traced ("Failed to create field ...") and sets FieldCreateFailure.
    void MakeSureFieldExists(const QString& tableName, const QString& FieldName, const QString& FieldType,
                             int TextFieldLength = 10, bool SetDefault = false,
                             const QString& DefaultValue = QString());
    // The table's column names; empty when there is no such table or view.
    QStringList ColumnNames(const QString& tableName);

    // The Individual flag of the competition details (false when there is no row).
    bool isIndividual();
    // Box number, South and West of one RoundData row (0 each when there is none).
    // The file must be open.
    qint16 ReadExtraInfoFromMovement(qint16 TableNo, qint16 SectionNo, qint16 BMRoundNo, qint32& SPlayer,
                                     qint32& WPlayer);

private:
    friend class Hold;
    friend class Transaction;
    friend class ShortWait;
    friend class ColumnMemory;
    void applyBusyTimeout();
    void openFile();
    // Sets aside whatever stands under the names of the engine's own files beside the
    // database (journal, write-ahead log and its index) and is not a regular file of
    // one name (the gateway traces each); why when one could not be, else empty.
    QString clearCompanionNames() const;
    void closeFile();
    void trace(const QString& text) const;
    // Runs one statement on the open file with its values bound: a statement of the
    // same text from the shelf when one fits, else one prepared now. schema receives
    // the schema version the shelf keeps it under.
    QSqlQuery run(const QString& sql, const QVariantList& values, qint64& schema);
    // A number that moves whenever the schema may have changed, under which statements
    // of every column are kept; outside a transaction it looks at the file first.
    qint64 schemaStamp();
    // Makes the connection read the schema again when another program changed it, and
    // moves the stamp then.
    void noteSchemaOfFile();
    // Runs a statement whose rows nobody reads and puts it on the shelf; returns the
    // number of rows it changed.
    int runAndKeep(const QString& sql, const QVariantList& values);
    // The remembered columns of the table (read now when not yet known); null outside
    // a ColumnMemory scope.
    QStringList* rememberedColumns(const QString& tableName);

    const Trace* trace_;
    int busyTimeoutMs_;
    QString path_;
    QString connection_;                         // the name of this object's Qt Sql connection
    std::unique_ptr<wdb::GatewayName> gateway_;  // the file's name known to the file layer while it is open
    bool open_ = false;
    qint16 count_ = 0;
    int transactionDepth_ = 0;
    QString checkedPath_;                         // the path whose pages were found sound
    std::shared_ptr<wdb::StatementShelf> shelf_;  // the open file's kept statements
    quint64 schemaStamp_ = 0;                     // moves with every change of the schema seen or made
    qint64 schemaVersion_ = -1;                   // the file's schema version as last read
    quint64 session_ = 0;                         // counts openings, so a hold knows its file was closed under it
    int columnMemoryDepth_ = 0;                   // ColumnMemory scopes open
    QHash<QString, QStringList> columns_;         // their tables' columns, by the table's name in lower case
};

// The path up to and including its last ":", "\" or "/"; "" without one.
QString PathFolder(const QString& path);
// The part after the last ":", "\" or "/"; the whole path without one.
QString PathFileName(const QString& path);
// True when the file opens for reading.
bool FileCanBeOpened(const QString& path);
// The highest RoundData round of the section; 0 when it has none or on any error.
qint16 HighestRoundInSection(cDatabase& db, qint16 section);

}  // namespace qm

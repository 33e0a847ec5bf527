#include "wirelessdb/Database.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/SetAside.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/FolderVfs.h"
#include "wirelessdb/Structure.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qm {

namespace {

const QString kDatabaseSource = QStringLiteral("cDatabase");
const QString kEngineSource = QStringLiteral("SQLite");

// The engine's primary result code of an error (busy, locked, not a database, ...).
enum EngineCode { kBusy = 5, kLocked = 6, kCorrupt = 11, kCantOpen = 14, kNotADatabase = 26 };

int PrimaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

// An engine error as the callers see it: the engine's own number and text.
Error EngineError(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return Error(ok ? code : 1, kEngineSource, text);
}

// Whether a database's first bytes say it keeps a write-ahead log.
bool UsesWriteAheadLog(const QByteArray& head)
{
    return head.size() >= 20 && (head.at(18) == 2 || head.at(19) == 2);
}

// A statement's engine error on the database at path as the callers see it: another
// program's lock held past the busy timeout, a damaged file, and a file another program
// switched to the write-ahead log while the connection was held (the layer refuses the
// log, so the engine cannot open it) give this library's own errors, anything else the
// engine's number and text.
Error StatementError(const QSqlError& error, const QString& path)
{
    switch (PrimaryCode(error)) {
    case kBusy:
    case kLocked:
        return Error(wdb::kErrorNumber, kDatabaseSource, wdb::kInUseText);
    case kCorrupt:
    case kNotADatabase:
        return Error(wdb::kErrorNumber, kDatabaseSource, wdb::kDamagedText);
    case kCantOpen: {
        QString why;
        bool damaged = false;
        if (UsesWriteAheadLog(wdb::ReadHead(path, 20, &why, &damaged)))
            return Error(wdb::kErrorNumber, kDatabaseSource, wdb::kWalText);
        return EngineError(error);
    }
    default:
        return EngineError(error);
    }
}

// The files the engine keeps beside a database of this name: the rollback journal, and
// the write-ahead log and its index should another program switch the file to that
// mode. The folder is shared, so anyone who may write there may plant something under
// these names; the engine would open a FIFO there and wait for a writer for ever, and
// write its pages through a link into a file elsewhere.
const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

QString SavepointName(int depth)
{
    return QStringLiteral("qm_transaction_%1").arg(depth);
}

// A value read from a row as a number; type mismatch when it is none.
double NumberOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Double:
    case QMetaType::Bool:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double d = ParseNumberC(value.toString().trimmed(), &ok);
        if (ok && std::isfinite(d))
            return d;
        break;
    }
    default:
        break;
    }
    throw Error::Runtime(err::TypeMismatch, kDatabaseSource);
}

QString Quoted(const QString& name)
{
    if (!wdb::IsPlainName(name))
        throw Error(kUserError, kDatabaseSource, QStringLiteral("Illegal table or column name: ") + name);
    return u'"' + name + u'"';
}

bool IsTextType(const QString& type)
{
    return type.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0
           || type.compare(QLatin1String("Memo"), Qt::CaseInsensitive) == 0;
}

// True when the statement's columns follow the tables' columns: a "*" other than the
// one of count(*). Such a statement gives more columns once a column is added.
bool ReadsEveryColumn(const QString& sql)
{
    for (qsizetype at = sql.indexOf(u'*'); at >= 0; at = sql.indexOf(u'*', at + 1)) {
        const bool inCount = at > 0 && sql.at(at - 1) == u'(' && at + 1 < sql.size() && sql.at(at + 1) == u')';
        if (!inCount)
            return true;
    }
    return false;
}

// True for a statement that changes the schema.
bool ChangesSchema(const QString& sql)
{
    const QString start = sql.trimmed().left(6);
    return start.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive)
           || start.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive)
           || start.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive);
}

// The most statements a shelf keeps.
constexpr std::size_t kMostKeptStatements = 256;

}  // namespace

// ---------------------------------------------------------------- StatementShelf

namespace wdb {

// Preparing a statement costs more than running it: each one of an open file is kept,
// reset and with its values still bound, for the next statement of the same text.
// A statement that reads every column of a table (ReadsEveryColumn) is kept under the
// schema stamp of cDatabase and used again only under that stamp: once a column is
// added, the engine would prepare it again as it runs, with more columns than the
// driver made room for.
class StatementShelf {
public:
    // A kept statement of the text for count values under the schema stamp (-1 for
    // one that needs none); none when there is no such statement.
    std::optional<QSqlQuery> take(const QString& sql, qsizetype count, qint64 schema)
    {
        const auto found = kept_.find(sql);
        if (found == kept_.end() || found->second.empty())
            return std::nullopt;
        Kept kept = std::move(found->second.back());
        found->second.pop_back();
        --size_;
        if (kept.schema != schema || kept.query.boundValues().size() != count)
            return std::nullopt;
        return std::move(kept.query);
    }

    // Keeps a statement that has been reset; one beyond the most kept is let go.
    void put(const QString& sql, QSqlQuery query, qint64 schema)
    {
        if (size_ >= kMostKeptStatements)
            return;
        kept_[sql].push_back(Kept{std::move(query), schema});
        ++size_;
    }

private:
    struct Kept {
        QSqlQuery query;
        qint64 schema;
    };
    std::unordered_map<QString, std::vector<Kept>> kept_;
    std::size_t size_ = 0;
};

}  // namespace wdb

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(QSqlQuery query, const QString& sql) : query_(std::move(query)), sql_(sql)
{
    record_ = query_.record();
    atEnd_ = !query_.next();
}

Recordset::Recordset(QSqlQuery query, const QString& sql, std::weak_ptr<wdb::StatementShelf> shelf, qint64 schema)
    : Recordset(std::move(query), sql)
{
    shelf_ = std::move(shelf);
    schema_ = schema;
}

Recordset::~Recordset()
{
    giveBack();
}

void Recordset::Close()
{
    query_.finish();
    atEnd_ = true;
    giveBack();
}

void Recordset::giveBack()
{
    const std::shared_ptr<wdb::StatementShelf> shelf = shelf_.lock();
    shelf_.reset();
    if (!shelf)
        return;
    query_.finish();
    atEnd_ = true;
    shelf->put(sql_, std::move(query_), schema_);
}

void Recordset::MoveNext()
{
    if (!atEnd_)
        atEnd_ = !query_.next();
}

QVariant Recordset::Value(const QString& fieldName) const
{
    const int index = record_.indexOf(fieldName);
    if (index < 0)
        throw Error(kUserError, kDatabaseSource, QStringLiteral("No column %1 in the query %2").arg(fieldName, sql_));
    return ValueAt(index);
}

QVariant Recordset::ValueAt(int index) const
{
    if (atEnd_ || index < 0 || index >= record_.count())
        return QVariant();
    return query_.value(index);
}

// ---------------------------------------------------------------- cDatabase

cDatabase::cDatabase(const Trace* trace, int busyTimeoutMs)
    : trace_(trace), busyTimeoutMs_(busyTimeoutMs),
      connection_(QStringLiteral("wirelessdb-%1").arg(reinterpret_cast<quintptr>(this)))
{}

cDatabase::~cDatabase()
{
    if (open_)
        closeFile();
}

void cDatabase::SetDatabaseFilePath(const QString& path)
{
    if (path == path_)
        return;
    if (open_)
        CloseDB(true);
    path_ = path;
}

void cDatabase::OpenDB()
{
    if (!open_)
        openFile();
    count_ = Add16(count_, 1, kDatabaseSource);
}

void cDatabase::CloseDB(bool ForceClose)
{
    if (ForceClose || count_ < 1)
        count_ = 0;
    else
        --count_;
    if (open_ && count_ == 0)
        closeFile();
}

void cDatabase::openFile()
{
    if (path_.isEmpty())
        throw Error(kUserError, QStringLiteral("cDatabase.Open"),
                    QStringLiteral("BridgeMate database file name not set."));

    const auto failure = [this](const QString& engineText, const QString& lastParagraph) {
        QString text =
            QStringLiteral("Failed to open BridgeMate database ") + path_ + QStringLiteral(":\n\n") + engineText;
        if (!lastParagraph.isEmpty())
            text += QStringLiteral("\n\n") + lastParagraph;
        return Error(kUserError, kDatabaseSource, text);
    };
    const auto paragraphFor = [](int code) {
        if (code == kBusy || code == kLocked)
            return wdb::kInUseText;
        if (code == kCorrupt || code == kNotADatabase)
            return wdb::kDamagedText;
        return QString();
    };

    // Never create a file, and look at its first bytes before the engine does.
    {
        QString why;
        bool damaged = false;
        const QByteArray head = wdb::ReadHead(path_, 100, &why, &damaged);
        if (!why.isEmpty())
            throw failure(why, damaged ? wdb::kDamagedText : QString());
        if (head.size() < 100 || !head.startsWith(QByteArrayView("SQLite format 3\0", 16)))
            throw failure(QStringLiteral("The file does not hold a database."), wdb::kDamagedText);
        // A database switched to the write-ahead log needs files beside it that the
        // engine opens by name; the shared folder's database keeps its rollback journal.
        if (UsesWriteAheadLog(head))
            throw failure(wdb::kWalText, QString());
    }
    if (const QString refused = clearCompanionNames(); !refused.isEmpty())
        throw failure(refused, QString());

    gateway_ = std::make_unique<wdb::GatewayName>(path_);
    QString engineText;
    int code = 0;
    {
        QSqlDatabase db = wdb::AddConnection(
            connection_, path_, QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(0, busyTimeoutMs_)), false);
        if (!db.open()) {
            engineText = EngineError(db.lastError()).description();
            code = PrimaryCode(db.lastError());
        } else if (!wdb::ConfineConnection(db)) {
            engineText = wdb::kNoGatewayText;
        } else {
            // Reading the schema takes a read lock and reads the first page, so a
            // locked or damaged file shows itself here.
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")) || !q.next()) {
                engineText = EngineError(q.lastError()).description();
                code = PrimaryCode(q.lastError());
            } else if (q.value(0).toLongLong() == 0) {
                engineText = QStringLiteral("The database holds no tables.");
                code = kNotADatabase;
            } else if (!wdb::ConnectionUsesGateway(db)) {
                engineText = wdb::kNoGatewayText;
            } else if (checkedPath_ != path_) {
                // The first opening of a path reads every page once, so damage anywhere
                // shows itself now rather than half way through some later change.
                q.finish();
                if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next()) {
                    engineText = EngineError(q.lastError()).description();
                    code = PrimaryCode(q.lastError());
                    if (code == 0)
                        code = kCorrupt;
                } else if (q.value(0).toString() != QLatin1String("ok")) {
                    engineText = q.value(0).toString();
                    code = kCorrupt;
                }
                q.finish();
            }
        }
        if (!engineText.isEmpty())
            db.close();
    }
    if (!engineText.isEmpty()) {
        QSqlDatabase::removeDatabase(connection_);
        gateway_.reset();
        throw failure(engineText, paragraphFor(code));
    }
    open_ = true;
    checkedPath_ = path_;
    shelf_ = std::make_shared<wdb::StatementShelf>();
    ++session_;
}

QString cDatabase::clearCompanionNames() const
{
    for (const char* suffix : kCompanionSuffixes) {
        const QString name = path_ + QLatin1StringView(suffix);
        if (IsMissingOrSingleRegularFile(name))
            continue;
        // The terminals' side ends its journal when it commits: a name gone between the
        // look and the move leaves nothing to refuse.
        const SetAsideResult kept = SetAside(name);
        if (!kept.done() && kept.error != ENOENT)
            return PathFileName(name) + QStringLiteral(" refused: ") + kept.failureText();
    }
    return QString();
}

void cDatabase::closeFile()
{
    shelf_.reset();  // before the connection goes; recordsets still open keep their statements
    schemaVersion_ = -1;
    columns_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
    gateway_.reset();
    open_ = false;
    transactionDepth_ = 0;
}

cDatabase::Hold::Hold(cDatabase& db) : db_(db)
{
    db_.OpenDB();
    session_ = db_.session_;
}

cDatabase::Hold::~Hold()
{
    if (db_.open_ && db_.session_ == session_)
        db_.CloseDB();
}

QSqlQuery cDatabase::run(const QString& sql, const QVariantList& values, qint64& schema)
{
    if (!open_)
        throw Error(kUserError, kDatabaseSource, QStringLiteral("BridgeMate database is not open."));
    schema = ReadsEveryColumn(sql) ? schemaStamp() : -1;
    std::optional<QSqlQuery> kept = shelf_->take(sql, values.size(), schema);
    if (!kept) {
        kept.emplace(QSqlDatabase::database(connection_, false));
        kept->setForwardOnly(true);
        if (!kept->prepare(sql))
            throw StatementError(kept->lastError(), path_);
    }
    QSqlQuery q = std::move(*kept);
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(static_cast<int>(i), values.at(i));
    if (!q.exec()) {
        const Error error = StatementError(q.lastError(), path_);
        q.finish();
        throw error;
    }
    if (ChangesSchema(sql))
        ++schemaStamp_;
    return q;
}

qint64 cDatabase::schemaStamp()
{
    // Inside a transaction no other program changes the schema: the file's was looked
    // at when the outermost one began, and this object's own changes move the stamp.
    if (transactionDepth_ == 0)
        noteSchemaOfFile();
    return static_cast<qint64>(schemaStamp_);
}

void cDatabase::noteSchemaOfFile()
{
    try {
        // A statement is prepared against the schema the connection read last. When the
        // file's version is not the one seen last, reading the schema table makes the
        // engine read the schema again (the pragma alone does not).
        const qint64 version = OpenRecordset(QStringLiteral("PRAGMA schema_version")).ValueAt(0).toLongLong();
        if (version != schemaVersion_) {
            OpenRecordset(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
            schemaVersion_ = version;
            ++schemaStamp_;
        }
    } catch (const Error&) {
        // Not known: no statement kept so far is used again.
        schemaVersion_ = -1;
        ++schemaStamp_;
    }
}

int cDatabase::runAndKeep(const QString& sql, const QVariantList& values)
{
    qint64 schema = -1;
    QSqlQuery q = run(sql, values, schema);
    const int changed = q.numRowsAffected();
    q.finish();
    shelf_->put(sql, std::move(q), schema);
    return changed;
}

int cDatabase::Execute(const QString& sql, const QVariantList& values)
{
    Hold hold(*this);
    return runAndKeep(sql, values);
}

Recordset cDatabase::OpenRecordset(const QString& sql, const QVariantList& values)
{
    qint64 schema = -1;
    QSqlQuery q = run(sql, values, schema);
    return Recordset(std::move(q), sql, shelf_, schema);
}

cDatabase::Transaction::Transaction(cDatabase& db) : db_(db)
{
    db_.OpenDB();
    session_ = db_.session_;
    depth_ = db_.transactionDepth_ + 1;
    try {
        db_.runAndKeep(
            depth_ == 1 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + SavepointName(depth_), {});
    } catch (...) {
        db_.CloseDB();
        throw;
    }
    if (depth_ == 1)
        db_.noteSchemaOfFile();
    db_.transactionDepth_ = depth_;
    stamp_ = db_.schemaStamp_;
}

cDatabase::Transaction::~Transaction()
{
    if (!db_.open_ || db_.session_ != session_)
        return;
    if (!done_) {
        // What was added is undone: the columns are read again, and statements of
        // every column kept since are prepared again.
        db_.columns_.clear();
        if (db_.schemaStamp_ != stamp_)
            ++db_.schemaStamp_;
        try {
            if (depth_ == 1) {
                db_.runAndKeep(QStringLiteral("ROLLBACK"), {});
            } else {
                db_.runAndKeep(QStringLiteral("ROLLBACK TO ") + SavepointName(depth_), {});
                db_.runAndKeep(QStringLiteral("RELEASE ") + SavepointName(depth_), {});
            }
        } catch (const Error&) {
        }
    }
    db_.transactionDepth_ = depth_ - 1;
    db_.CloseDB();
}

cDatabase::ShortWait::ShortWait(cDatabase& db, int ms) : db_(db), old_(db.busyTimeoutMs_)
{
    db_.busyTimeoutMs_ = qMax(0, ms);
    db_.applyBusyTimeout();
}

cDatabase::ShortWait::~ShortWait()
{
    db_.busyTimeoutMs_ = old_;
    try {
        db_.applyBusyTimeout();
    } catch (const Error&) {
        // The next opening takes the old timeout anyway.
    }
}

cDatabase::ColumnMemory::ColumnMemory(cDatabase& db) : db_(db)
{
    ++db_.columnMemoryDepth_;
}

cDatabase::ColumnMemory::~ColumnMemory()
{
    if (--db_.columnMemoryDepth_ == 0)
        db_.columns_.clear();
}

QStringList* cDatabase::rememberedColumns(const QString& tableName)
{
    if (columnMemoryDepth_ == 0)
        return nullptr;
    const QString key = tableName.toLower();
    auto it = columns_.find(key);
    if (it == columns_.end())
        it = columns_.insert(key, ColumnNames(tableName));
    return &it.value();
}

void cDatabase::applyBusyTimeout()
{
    if (open_)
        runAndKeep(QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(0, busyTimeoutMs_)), {});
}

bool IsInUseError(const Error& e)
{
    return e.source() == kDatabaseSource
           && (e.description() == wdb::kInUseText || e.description().endsWith(u'\n' + wdb::kInUseText));
}

void cDatabase::Transaction::Commit()
{
    if (done_)
        return;
    db_.runAndKeep(depth_ == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + SavepointName(depth_), {});
    done_ = true;
}

QString cDatabase::SQLString(const QString& StringValue, bool EnsureNotEmpty)
{
    QString text = StringValue.isEmpty() && EnsureNotEmpty ? QStringLiteral(" ") : StringValue;
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

QString cDatabase::DateTimeValue(const QDateTime& dtValue)
{
    return DateTimeText(dtValue, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString cDatabase::SQLDateTime(const QDateTime& dtValue)
{
    return u'\'' + DateTimeValue(dtValue) + u'\'';
}

QString cDatabase::GetTextField(const Recordset& rs, const QString& FieldName)
{
    const QVariant v = rs.Value(FieldName);
    return v.isNull() ? QString() : v.toString();
}

qint32 cDatabase::GetNumericField(const Recordset& rs, const QString& FieldName, qint32 DefaultValue)
{
    const QVariant v = rs.Value(FieldName);
    if (v.isNull())
        return DefaultValue;
    if (v.typeId() == QMetaType::LongLong)
        return ToInt32(v.toLongLong(), kDatabaseSource);
    return RoundToInt32(NumberOf(v), kDatabaseSource);
}

bool cDatabase::GetBooleanField(const Recordset& rs, const QString& FieldName, bool DefaultValue)
{
    const QVariant v = rs.Value(FieldName);
    if (v.isNull())
        return DefaultValue;
    return NumberOf(v) != 0;
}

QStringList cDatabase::ColumnNames(const QString& tableName)
{
    Hold hold(*this);
    Recordset rs = OpenRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tableName});
    QStringList names;
    for (; !rs.AtEnd(); rs.MoveNext())
        names << rs.ValueAt(0).toString();
    return names;
}

void cDatabase::MakeSureTableExists(const QString& tableName, const QString& FirstFieldName,
                                    const QString& FirstFieldType, qint16 FirstFieldLength)
{
    Hold hold(*this);
    const QString definition = Quoted(FirstFieldName) + u' ' + wdb::ColumnDefinition(FirstFieldType);
    try {
        runAndKeep(QStringLiteral("CREATE TABLE ") + Quoted(tableName) + QStringLiteral(" (") + definition + u')', {});
    } catch (const Error&) {
        MakeSureFieldExists(tableName, FirstFieldName, FirstFieldType, FirstFieldLength, false, QString());
        return;
    }
    if (columnMemoryDepth_ > 0)
        columns_.insert(tableName.toLower(), {FirstFieldName});
}

void cDatabase::MakeSureFieldExists(const QString& tableName, const QString& FieldName, const QString& FieldType,
                                    int TextFieldLength, bool SetDefault, const QString& DefaultValue)
{
    Q_UNUSED(TextFieldLength);  // text columns hold any length here
    Hold hold(*this);
    const QString table = Quoted(tableName);
    const QString column = Quoted(FieldName);
    const QString definition = wdb::ColumnDefinition(FieldType);
    QStringList* remembered = rememberedColumns(tableName);
    if ((remembered ? *remembered : ColumnNames(tableName)).contains(FieldName, Qt::CaseInsensitive))
        return;
    try {
        runAndKeep(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + column + u' ' + definition,
                   {});
    } catch (const Error& e) {
        trace(QStringLiteral("Failed to create field ") + FieldName + QStringLiteral(" in table ") + tableName
              + QStringLiteral(": ") + e.description());
        FieldCreateFailure = true;
        return;
    }
    if (remembered)
        remembered->append(FieldName);
    if (!SetDefault)
        return;
    QVariant value = DefaultValue;
    if (!IsTextType(FieldType) && !DefaultValue.isEmpty()) {
        bool ok = false;
        const qlonglong number = DefaultValue.toLongLong(&ok);
        if (ok)
            value = number;
    }
    runAndKeep(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ?"), {value});
}

bool cDatabase::isIndividual()
{
    Hold hold(*this);
    Recordset rs = OpenRecordset(QStringLiteral("SELECT Individual FROM ZelCompetitionDetails"));
    return GetBooleanField(rs, QStringLiteral("Individual"), false);
}

qint16 cDatabase::ReadExtraInfoFromMovement(qint16 TableNo, qint16 SectionNo, qint16 BMRoundNo, qint32& SPlayer,
                                            qint32& WPlayer)
{
    Recordset rs = OpenRecordset(
        QStringLiteral("SELECT BoxNo, South, West FROM RoundData WHERE \"Table\" = ? AND Section = ? AND Round = ?"),
        {TableNo, SectionNo, BMRoundNo});
    const qint16 box = ToInt16(GetNumericField(rs, QStringLiteral("BoxNo"), 0), kDatabaseSource);
    if (rs.AtEnd()) {
        SPlayer = 0;
        WPlayer = 0;
    } else {
        SPlayer = GetNumericField(rs, QStringLiteral("South"), 0);
        WPlayer = GetNumericField(rs, QStringLiteral("West"), 0);
    }
    return box;
}

void cDatabase::trace(const QString& text) const
{
    if (trace_)
        trace_->TraceBareLine(text);
}

// ---------------------------------------------------------------- procedures

namespace {

qsizetype LastPathBreak(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == u':' || c == u'\\' || c == u'/')
            return i;
    }
    return -1;
}

}  // namespace

QString PathFolder(const QString& path)
{
    return path.left(LastPathBreak(path) + 1);
}

QString PathFileName(const QString& path)
{
    return path.mid(LastPathBreak(path) + 1);
}

bool FileCanBeOpened(const QString& path)
{
    // Through the folder's gateway: a link is not followed and a FIFO not waited on.
    QString why;
    bool damaged = false;
    wdb::ReadHead(path, 0, &why, &damaged);
    return why.isEmpty();
}

qint16 HighestRoundInSection(cDatabase& db, qint16 section)
{
    cDatabase::Hold hold(db);
    try {
        Recordset rs =
            db.OpenRecordset(QStringLiteral("SELECT Max(Round) FROM RoundData WHERE Section = ?"), {section});
        const QVariant v = rs.ValueAt(0);
        return v.isNull() ? qint16(0) : ToInt16(v.toLongLong());
    } catch (const Error&) {
        return 0;
    }
}

}  // namespace qm

#include "wirelessdb/Database.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/Structure.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <cmath>

namespace qm {

namespace {

const QString kDatabaseSource = QStringLiteral("cDatabase");
const QString kEngineSource = QStringLiteral("SQLite");

// The engine's primary result code of an error (busy, locked, not a database, ...).
enum EngineCode { kBusy = 5, kLocked = 6, kCorrupt = 11, kNotADatabase = 26 };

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

// A statement's engine error as the callers see it: another program's lock held past
// the busy timeout and a damaged file give this library's own errors, anything else
// the engine's number and text.
Error StatementError(const QSqlError& error)
{
    switch (PrimaryCode(error)) {
    case kBusy:
    case kLocked:
        return Error(wdb::kErrorNumber, kDatabaseSource, wdb::kInUseText);
    case kCorrupt:
    case kNotADatabase:
        return Error(wdb::kErrorNumber, kDatabaseSource, wdb::kDamagedText);
    default:
        return EngineError(error);
    }
}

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

}  // namespace

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(QSqlQuery query, const QString& sql) : query_(std::move(query)), sql_(sql)
{
    record_ = query_.record();
    atEnd_ = !query_.next();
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
    const QFileInfo info(path_);
    if (!info.exists())
        throw failure(StandardDescription(err::FileNotFound), QString());
    if (!info.isFile())
        throw failure(QStringLiteral("The path names a folder or device, not a file."), wdb::kDamagedText);
    {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly))
            throw failure(file.errorString(), QString());
        const QByteArray head = file.read(100);
        if (head.size() < 100 || !head.startsWith(QByteArrayView("SQLite format 3\0", 16)))
            throw failure(QStringLiteral("The file does not hold a database."), wdb::kDamagedText);
    }

    QString engineText;
    int code = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(0, busyTimeoutMs_)));
        db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
        if (!db.open()) {
            engineText = EngineError(db.lastError()).description();
            code = PrimaryCode(db.lastError());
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
        throw failure(engineText, paragraphFor(code));
    }
    open_ = true;
    checkedPath_ = path_;
    ++session_;
}

void cDatabase::closeFile()
{
    prepared_.clear();  // before the connection goes
    columns_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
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

QSqlQuery cDatabase::run(const QString& sql, const QVariantList& values)
{
    if (!open_)
        throw Error(kUserError, kDatabaseSource, QStringLiteral("BridgeMate database is not open."));
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw StatementError(q.lastError());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw StatementError(q.lastError());
    return q;
}

int cDatabase::Execute(const QString& sql, const QVariantList& values)
{
    Hold hold(*this);
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw StatementError(q.lastError());
        it = prepared_.insert(sql, q);
    }
    QSqlQuery& q = it.value();
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(static_cast<int>(i), values.at(i));
    if (!q.exec()) {
        const Error error = StatementError(q.lastError());
        q.finish();
        throw error;
    }
    const int changed = q.numRowsAffected();
    q.finish();
    return changed;
}

Recordset cDatabase::OpenRecordset(const QString& sql, const QVariantList& values)
{
    return Recordset(run(sql, values), sql);
}

cDatabase::Transaction::Transaction(cDatabase& db) : db_(db)
{
    db_.OpenDB();
    session_ = db_.session_;
    depth_ = db_.transactionDepth_ + 1;
    try {
        db_.run(depth_ == 1 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + SavepointName(depth_),
                {});
    } catch (...) {
        db_.CloseDB();
        throw;
    }
    db_.transactionDepth_ = depth_;
}

cDatabase::Transaction::~Transaction()
{
    if (!db_.open_ || db_.session_ != session_)
        return;
    if (!done_) {
        db_.columns_.clear();  // what was added is undone
        try {
            if (depth_ == 1) {
                db_.run(QStringLiteral("ROLLBACK"), {});
            } else {
                db_.run(QStringLiteral("ROLLBACK TO ") + SavepointName(depth_), {});
                db_.run(QStringLiteral("RELEASE ") + SavepointName(depth_), {});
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
        run(QStringLiteral("PRAGMA busy_timeout = %1").arg(qMax(0, busyTimeoutMs_)), {});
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
    db_.run(depth_ == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + SavepointName(depth_), {});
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
        run(QStringLiteral("CREATE TABLE ") + Quoted(tableName) + QStringLiteral(" (") + definition + u')', {});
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
        run(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + column + u' ' + definition, {});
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
    run(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = ?"), {value});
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
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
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

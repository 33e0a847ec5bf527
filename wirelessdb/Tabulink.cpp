#include "wirelessdb/Tabulink.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "platform/Settings.h"
#include "program/foundation/Paths.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/Trace.h"
#include "program/foundation/SharedFolder.h"
#include "wirelessdb/FolderVfs.h"
#include "wirelessdb/Structure.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qm {

const QString Tabulink::kSettingsKey = QStringLiteral("Software\\Vantrow\\BridgeMatePro");
const QString Tabulink::kFolderValue = QStringLiteral("Database Folder");
const QString Tabulink::kNameValue = QStringLiteral("Database");

namespace {

const QString kInterfaceSource = QStringLiteral("BridgeMate Interface");
const QString kDefaultName = QStringLiteral("BridgeMate.bws");

// Runs the empty-database script into a new file at path (an existing empty file),
// through the shared folder's file layer.
void BuildEmptyDatabase(const QString& path)
{
    const QString connection = QStringLiteral("wirelessdb-prime-%1").arg(reinterpret_cast<quintptr>(&path));
    const wdb::GatewayName name(path);
    QString failure;
    int code = 0;
    {
        QSqlDatabase db = wdb::AddConnection(connection, path, QString(), false);
        if (!db.open()) {
            failure = db.lastError().databaseText().isEmpty() ? db.lastError().text() : db.lastError().databaseText();
            code = db.lastError().nativeErrorCode().toInt();
        } else if (!wdb::ConnectionUsesGateway(db)) {
            failure = wdb::kNoGatewayText;
            db.close();
        } else {
            QSqlQuery q(db);
            QStringList statements = wdb::EmptyDatabaseScript();
            statements.prepend(QStringLiteral("BEGIN"));
            statements.append(QStringLiteral("COMMIT"));
            for (const QString& statement : statements) {
                if (!q.exec(statement)) {
                    failure = q.lastError().databaseText();
                    code = q.lastError().nativeErrorCode().toInt();
                    break;
                }
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!failure.isEmpty())
        throw Error(code == 0 ? 1 : code, QStringLiteral("SQLite"), failure);
}

}  // namespace

Tabulink::Tabulink(const TabulinkEnvironment& environment)
    : settings_(environment.settings), clock_(environment.clock), trace_(environment.trace),
      db_(environment.trace, environment.busyTimeoutMs)
{
    if (trace_)
        trace_->TraceBareLine(QStringLiteral("Tabulink vn ") + VersionText());
    computerName_ = environment.computerName;
    if (computerName_.isEmpty())
        throw Error(wdb::kErrorNumber, kInterfaceSource, QStringLiteral("Error getting computer name"));
    folder_ = settings_.stringValue(Hive::CurrentUser, kSettingsKey, kFolderValue, QString());
    name_ = settings_.stringValue(Hive::CurrentUser, kSettingsKey, kNameValue, kDefaultName);
    CheckDatabaseStructure();
    selectedSection_ = 0;
}

QString Tabulink::VersionText()
{
    return QStringLiteral("%1.%2.%3").arg(QM_TABULINK_MAJOR).arg(QM_TABULINK_MINOR).arg(QM_TABULINK_REVISION);
}

QString Tabulink::SectionLetter(qint16 SectionNo)
{
    if (SectionNo < 1 || SectionNo > 26)
        throw Error(wdb::kErrorNumber, kInterfaceSource, QStringLiteral("Illegal section number"));
    return QString(QChar(u'A' + (SectionNo - 1)));
}

// ---------------------------------------------------------------- location

void Tabulink::SetDatabaseName(const QString& newName)
{
    const QString name = PathFileName(newName);
    if (SharedFolder::SameFile(JoinPath(folder_, name), DatabaseFullPath()))
        return;
    name_ = name;
    CheckDatabaseStructure();
}

QString Tabulink::DatabaseFullPath() const
{
    return JoinPath(folder_, name_);
}

void Tabulink::SetDatabaseFullPath(const QString& NewPath)
{
    const QString folder = PathFolder(NewPath);
    const QString name = PathFileName(NewPath);
    if (SharedFolder::SameFile(JoinPath(folder, name), DatabaseFullPath()))
        return;
    folder_ = folder;
    rememberFolder();
    name_ = name;
    CheckDatabaseStructure();
}

void Tabulink::SetDatabaseFolder(const QString& newFolder)
{
    if (SharedFolder::SameFolder(newFolder, folder_))
        return;
    folder_ = newFolder;
    rememberFolder();
    CheckDatabaseStructure();
}

void Tabulink::rememberFolder()
{
    // Remembering the folder is a convenience for the next session; a settings file
    // that cannot be saved does not stop the change.
    try {
        settings_.setString(Hive::CurrentUser, kSettingsKey, kFolderValue, folder_);
    } catch (const Error&) {
    }
}

// ---------------------------------------------------------------- identity

void Tabulink::SetComputerID(qint16 NewComputer)
{
    if (NewComputer != 1)
        throw Error(wdb::kErrorNumber, kInterfaceSource, QStringLiteral("Illegal computer ID"));
    computerId_ = NewComputer;
    cDatabase::Hold hold(db_);
    bool exists = false;
    {
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT ID FROM Clients WHERE ID = ?"), {NewComputer});
        exists = !rs.AtEnd();
    }
    if (exists) {
        db_.Execute(QStringLiteral("UPDATE Clients SET Computer = ? WHERE ID = ?"), {computerName_, NewComputer});
        return;
    }
    qint32 highest = 0;
    {
        Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT ID FROM Clients ORDER BY ID DESC LIMIT 1"));
        // An ID below 1 that another program wrote counts as none: counting up from it
        // would add rows without end.
        highest = std::max(cDatabase::GetNumericField(rs, QStringLiteral("id"), 0), 0);
    }
    while (highest < NewComputer) {
        ++highest;
        db_.Execute(QStringLiteral("INSERT INTO Clients (Computer) VALUES (?)"), {computerName_});
    }
}

// ---------------------------------------------------------------- a new database

void Tabulink::PrimeDatabase()
{
    const QString source = wdb::kEmptyDatabaseScriptName;
    const QString target = DatabaseFullPath();
    const QFileInfo info(target);
    // A folder the file cannot be made in is the director's to mend, not the program's:
    // the advice names it.
    const QString advice = QStringLiteral("No file can be made in the folder ") + info.absolutePath()
                           + QStringLiteral(
                               ". Please choose a folder that exists and that you can write to, with Set "
                               "Up on the Wireless menu.");
    const auto failure = [&](qint32 number, const QString& description,
                             const QString& then = QStringLiteral("Please ensure that this file is installed on your "
                                                                  "computer.")) {
        return Error(wdb::kErrorNumber, QStringLiteral("Tabulink"),
                     QStringLiteral("Failed to copy empty database from ") + source + QStringLiteral(" to ") + target
                         + QStringLiteral("\n\nError ") + QString::number(number) + QStringLiteral(": ") + description
                         + QStringLiteral("\n\n") + then);
    };

    if (info.fileName().isEmpty())
        throw failure(err::BadFileNameOrNumber, StandardDescription(err::BadFileNameOrNumber));
    SharedFolder folder(info.absolutePath());
    if (!folder.isOpen())
        throw failure(err::PathNotFound, StandardDescription(err::PathNotFound), advice);
    const QString name = info.fileName();

    // The new file is built under a temporary name of its own beside the target, made
    // with O_EXCL and its final mode (readable and writable by the owner and the group
    // whatever the umask: the terminals' program may run under another account of the
    // group, and the file holds the director's PIN and the club's list), and takes the
    // target's place only when it is complete.
    int error = 0;
    QByteArray identity;
    const QString temporary = wdb::CreateUniqueFile(folder, QStringLiteral(".") + name + u'.', &error, &identity);
    if (temporary.isEmpty())
        throw failure(err::PathFileAccessError, QString::fromLocal8Bit(std::strerror(error)), advice);
    const auto discard = [&] {
        folder.remove(temporary);
        folder.remove(temporary + QStringLiteral("-journal"));
    };
    try {
        BuildEmptyDatabase(folder.filePath(temporary));
    } catch (const Error& e) {
        discard();
        throw failure(e.number(), e.description());
    }

    // The replaced file's connection and rollback journal go with it: a journal left
    // beside the new file would be played back into it. Whatever else stands under the
    // journal's name is set aside.
    db_.CloseDB(true);
    const QString journal = name + QStringLiteral("-journal");
    if (folder.kindOf(journal) == SharedFolder::Kind::kFile)
        folder.remove(journal);
    if (folder.kindOf(journal) != SharedFolder::Kind::kMissing) {
        const SetAsideResult kept = folder.setAside(journal);
        if (!kept.done()) {
            discard();
            throw failure(err::PathFileAccessError, kept.errorText());
        }
    }
    // Renamed in only as the file built (not what may have been put under its name
    // meanwhile), in one step over an earlier file of the name; a link or anything else
    // but a regular file of one name there is set aside first, never followed.
    SetAsideResult kept;
    error = wdb::IdentityOf(folder, temporary) == identity ? folder.rename(temporary, name, true, &kept) : EPERM;
    if (error != 0) {
        discard();
        throw failure(err::PathFileAccessError, RenameFailureText(error, kept));
    }
    CheckDatabaseStructure();
}

bool Tabulink::isDatabasePrimed()
{
    try {
        cDatabase::Hold hold(db_);
        Recordset sections = db_.OpenRecordset(QStringLiteral("SELECT ID, Tables FROM Section"));
        if (sections.AtEnd())
            return false;
        for (; !sections.AtEnd(); sections.MoveNext()) {
            const qint32 id = cDatabase::GetNumericField(sections, QStringLiteral("ID"), 0);
            const qint32 tables = cDatabase::GetNumericField(sections, QStringLiteral("Tables"), 0);
            if (id < 1 || tables < 2)
                return false;
            Recordset rounds =
                db_.OpenRecordset(QStringLiteral("SELECT count(*) FROM RoundData WHERE Section = ?"), {id});
            if (rounds.ValueAt(0).toLongLong() < tables)
                return false;
        }
        return true;
    } catch (const Error&) {
        return false;
    }
}

// ---------------------------------------------------------------- structure check

void Tabulink::CheckDatabaseStructure() noexcept
{
    const auto traceLine = [this](const QString& text) {
        if (trace_)
            trace_->TraceBareLine(text);
    };
    try {
        db_.SetDatabaseFilePath(DatabaseFullPath());
        // One opening of the file for the whole check.
        cDatabase::Hold hold(db_);
        SetComputerID(1);

        // One transaction: a check that cannot finish leaves the file as it was.
        cDatabase::Transaction transaction(db_);
        // Inside the write transaction no other program changes the tables: each
        // table's columns are read once for the whole check.
        cDatabase::ColumnMemory columns(db_);
        try {
            db_.Execute(QStringLiteral("CREATE TABLE Settings (ShowResults INTEGER)"));
        } catch (const Error&) {
        }
        try {
            qint32 rows = 0;
            {
                Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT Count(*) AS nSettings FROM Settings"));
                rows = cDatabase::GetNumericField(rs, QStringLiteral("nSettings"), 0);
            }
            if (rows == 0)
                db_.Execute(QStringLiteral("INSERT INTO Settings (ShowResults) VALUES (1)"));
        } catch (const Error&) {
        }
        const auto entries = wdb::StructureEntries();
        const auto makeSure = [this](const wdb::StructureEntry& e) {
            const QString table = QString::fromLatin1(e.table);
            const QString column = QString::fromLatin1(e.column);
            const QString type = QString::fromLatin1(e.type);
            if (e.isTable)
                db_.MakeSureTableExists(table, column, type, static_cast<qint16>(e.size));
            else
                db_.MakeSureFieldExists(table, column, type, e.size > 0 ? e.size : 10, e.defaultValue != nullptr,
                                        e.defaultValue ? QString::fromLatin1(e.defaultValue) : QString());
        };
        try {
            makeSure(entries.front());
        } catch (const Error&) {
        }
        // The lookups of the results poll, the movement and the player entries.
        for (const char* index : {"CREATE INDEX IF NOT EXISTS ReceivedDataUnread ON ReceivedData (Processed1, ID)",
                                  "CREATE INDEX IF NOT EXISTS RoundDataSeats ON RoundData (Section, \"Table\", Round)",
                                  "CREATE INDEX IF NOT EXISTS PlayerNumbersUnread ON PlayerNumbers (Processed)"}) {
            try {
                db_.Execute(QString::fromLatin1(index));
            } catch (const Error&) {
            }
        }
        qint32 version = 0;
        try {
            Recordset rs = db_.OpenRecordset(QStringLiteral("SELECT QZdbDesignVn FROM Settings LIMIT 1"));
            version = cDatabase::GetNumericField(rs, QStringLiteral("QZdbDesignVn"), 0);
        } catch (const Error&) {
        }

        if (version >= wdb::kDesignVersion) {
            traceLine(QStringLiteral("Database tables already up to date"));
            transaction.Commit();
            return;
        }
        traceLine(QStringLiteral("Checking database tables"));
        db_.FieldCreateFailure = false;
        for (const wdb::StructureEntry& e : entries.subspan(1))
            makeSure(e);
        if (!db_.FieldCreateFailure)
            db_.Execute(QStringLiteral("UPDATE Settings SET QZdbDesignVn = ?"), {wdb::kDesignVersion});
        else
            traceLine(QStringLiteral("Some fields not created. Not updating version no."));
        transaction.Commit();
    } catch (...) {
        db_.CloseDB(true);
        computerId_ = 1;
    }
}

}  // namespace qm

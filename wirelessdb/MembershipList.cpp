/*
 * Reads a membership database row by row through a private read-only SQLite connection.
 * OpenMembershipList builds the MembershipFile, which opens the connection, and starts one query
 * over it; getNextEBUMember then moves that query on by one row per call. Prepare and Run split
 * the work of query, so one prepared statement can be run again with other values. The query
 * depends on the connection, so closing drops the query first and the file after it.
 */
#include "wirelessdb/MembershipList.h"

#include "platform/Error.h"
#include "wirelessdb/Database.h"
#include "wirelessdb/FolderVfs.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>

namespace qm {

namespace {

const QString kMembershipListSource = QStringLiteral("bmEBUList");

[[noreturn]] void MembershipListFailure(const QSqlError& error)
{
    throw Error(wdb::kErrorNumber, kMembershipListSource, error.text());
}

}  // namespace

MembershipFile::MembershipFile(const QString& path)
{
    // Qt keeps connections by name for the whole process, so each object takes a new number and
    // two open lists never share one.
    static QAtomicInteger<quint32> serial;
    connection_ = QStringLiteral("qm-membership-list-%1").arg(serial.fetchAndAddRelaxed(1));
    name_ = std::make_unique<wdb::GatewayName>(path);
    QSqlDatabase db = wdb::AddConnection(connection_, path, QStringLiteral("QSQLITE_OPEN_READONLY"), true);
    if (!db.open()) {
        const QSqlError error = db.lastError();
        // The error is copied and the handle emptied first, because removeDatabase expects no
        // QSqlDatabase object to be still using the connection.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        MembershipListFailure(error);
    }
}

MembershipFile::~MembershipFile()
{
    {
        // The inner block ends this handle's life before the connection is removed.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

QSqlQuery MembershipFile::Prepare(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        MembershipListFailure(q.lastError());
    return q;
}

void MembershipFile::Run(QSqlQuery& statement, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.bindValue(static_cast<int>(i), values.at(i));
    if (!statement.exec())
        MembershipListFailure(statement.lastError());
}

QSqlQuery MembershipFile::query(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = Prepare(sql);
    Run(q, values);
    return q;
}

void bmEBUList::OpenMembershipList(const QString& pathToMDB)
{
    CloseMembershipList();
    file_.emplace(pathToMDB);
    try {
        members_.emplace(file_->query(QStringLiteral("SELECT Name, id FROM PlayerNameDatabase")));
    } catch (...) {
        // A failed query leaves the list closed, not half open.
        file_.reset();
        throw;
    }
}

std::optional<bmPlayerDetails> bmEBUList::getNextEBUMember()
{
    if (!members_ || !members_->next())
        return std::nullopt;
    const QVariant name = members_->value(0);
    const QVariant id = members_->value(1);
    if (name.isNull() || id.isNull())
        throw Error::Runtime(err::TypeMismatch, kMembershipListSource);
    bmPlayerDetails member;
    member.CompetitorName = name.toString();
    member.EBUNo = id.toString();
    return member;
}

void bmEBUList::CloseMembershipList()
{
    members_.reset();
    file_.reset();
}

}  // namespace qm

#pragma once
// A national membership list: a database file outside this system holding a table
// PlayerNameDatabase(Name, id). It is only ever read: opened read-only through a
// connection of its own, through the file layer of FolderVfs.h. bmEBUList walks it member by member.

#include "wirelessdb/PlayerDetails.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace qm {

namespace wdb {
class GatewayName;
}

// One open membership file; closed when destroyed. Failures raise qm::Error (source
// "bmEBUList"): a missing file, one that is no database, a statement that fails.
class MembershipFile {
public:
    explicit MembershipFile(const QString& path);
    ~MembershipFile();
    MembershipFile(const MembershipFile&) = delete;
    MembershipFile& operator=(const MembershipFile&) = delete;

    // The statement run, positioned before its first row.
    QSqlQuery query(const QString& sql, const QVariantList& values = {});
    // A statement prepared once, for Run to run with one set of values after another.
    QSqlQuery Prepare(const QString& sql);
    // Runs a statement of Prepare with these values, positioned before its first row.
    static void Run(QSqlQuery& statement, const QVariantList& values);

private:
    QString connection_;
    std::unique_ptr<wdb::GatewayName> name_;  // the file known to the file layer while open
};

class bmEBUList {
public:
    ~bmEBUList() { CloseMembershipList(); }
    // Closes any list open, then opens the file's members; failures raise.
    void OpenMembershipList(const QString& pathToMDB);
    // The next member's name and national number; nothing before opening and after the
    // last. A member without a name or a number raises.
    std::optional<bmPlayerDetails> getNextEBUMember();
    void CloseMembershipList();

private:
    std::optional<MembershipFile> file_;
    std::optional<QSqlQuery> members_;
};

}  // namespace qm

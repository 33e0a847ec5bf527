// A national membership list as another program leaves it: a file holding the table
// PlayerNameDatabase(Name, id), made once per process with three members. Each input
// changes its rows (WirelessFuzz.h: one column of every row, or a new row, set to a
// null, a number, a real, a text or a blob) through a connection of its own, which
// commits so that the list's read-only connection sees them; the list is then walked
// member by member or used to complete the club's membership numbers.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/WirelessFuzz.h"

#include "wirelessdb/Database.h"
#include "wirelessdb/MembershipList.h"
#include "wirelessdb/Tabulink.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace qm::fuzz {
namespace {

const FixedClock kMembershiplistClock(QDateTime(QDate(2016, 1, 12), QTime(19, 0, 0)));
const QStringList kMembershiplistTables = {QStringLiteral("PlayerNameDatabase")};

QString MembershiplistPath()
{
    static const QString path = [] {
        const QString folder = ScratchPath(QStringLiteral("membershiplist"));
        QDir().mkpath(folder);
        return folder + QStringLiteral("/members.db");
    }();
    return path;
}

// The connection that writes the list's rows, open for the whole process (never
// destroyed: Qt's database statics may be gone before a static of ours at exit).
cDatabase& MembershiplistWriter()
{
    static cDatabase* const writer = [] {
        {
            QSqlDatabase maker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("members-maker"));
            maker.setDatabaseName(MembershiplistPath());
            if (maker.open())
                QSqlQuery(maker).exec(
                    QStringLiteral("CREATE TABLE IF NOT EXISTS PlayerNameDatabase (Name TEXT, id TEXT)"));
            maker.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("members-maker"));
        auto* made = new cDatabase;
        made->SetDatabaseFilePath(MembershiplistPath());
        made->OpenDB();
        // Its changes need neither a journal on disk nor a flush (a scratch file).
        made->Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        made->Execute(QStringLiteral("PRAGMA synchronous = OFF"));
        return made;
    }();
    return *writer;
}

// A wireless database whose club list names the list's members, and one more.
Tabulink& MembershiplistLink()
{
    static Tabulink& link = []() -> Tabulink& {
        Tabulink& made = PrimedLinkForProcess(QStringLiteral("membershiplist-event"), QStringLiteral("event.bws"),
                                              kMembershiplistClock);
        made.AddPlayerToMembershipList(1, QStringLiteral("Ann Lee"));
        made.AddPlayerToMembershipList(2, QStringLiteral("Bob Lee"));
        made.AddPlayerToMembershipList(3, QStringLiteral("Cy Moor"));
        return made;
    }();
    return link;
}

void MembershiplistRows(const uint8_t* data, size_t size)
{
    cDatabase& writer = MembershiplistWriter();
    cDatabase::Hold hold(writer);
    cDatabase::Transaction rows(writer);
    writer.Execute(QStringLiteral("DELETE FROM PlayerNameDatabase"));
    writer.Execute(
        QStringLiteral("INSERT INTO PlayerNameDatabase (Name, id) VALUES ('Ann Lee', '500'), "
                       "('Bob Lee', '501'), ('Ann Lee', '502')"));
    static TableColumns columns;
    ChangeRows(writer, kMembershiplistTables, columns, data, size);
    rows.Commit();
}

}  // namespace

// The first byte chooses the reader: the list walked member by member, or the club's
// members completed from it. Each opens the file through a connection of its own, and
// one opening an input keeps the fuzzer near a thousand inputs a second.
int FuzzMembershipList(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    return Guarded([&] {
        MembershiplistRows(data + 1, size - 1);
        if (data[0] & 1) {
            bmEBUList list;
            list.OpenMembershipList(MembershiplistPath());
            while (list.getNextEBUMember()) {
            }
            return;
        }
        const std::vector<bmPlayerDetails> members = MembershiplistLink().getClubMembershipList(MembershiplistPath());
        Require(members.size() == 3, "the club's members changed with the national list");
    });
}

}  // namespace qm::fuzz

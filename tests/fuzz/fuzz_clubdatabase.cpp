// The club database as another program may have left it: a sound file (three members,
// a partnership, a posted result, a club name and a setting) whose rows the bytes
// change (WirelessFuzz.h: one column of every row of a table, or a new row, set to a
// null, a number, a real, a text or a blob) through another program's connection. The
// store (open for the process, as the program keeps it) then reads every member, the
// national list, partnership, result and setting.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/WirelessFuzz.h"

#include "platform/Files.h"
#include "program/names/MembershipRecords.h"
#include "program/names/SqliteMemberStore.h"
#include "wirelessdb/Database.h"

#include <QDir>

namespace qm::fuzz {
namespace {

const QStringList kClubdatabaseTables = {
    QStringLiteral("meta"),        QStringLiteral("club_name"), QStringLiteral("member"), QStringLiteral("partnership"),
    QStringLiteral("competition"), QStringLiteral("result"),    QStringLiteral("award")};

MemberRecord ClubdatabaseMember(const QString& first, const QString& last, const QString& number)
{
    MemberRecord member;
    member.first = first;
    member.last = last;
    member.nationalNo = number;
    member.club = QStringLiteral("Hill Club");
    return member;
}

// The file the inputs change, made once from a sound club database.
SharedDatabaseFile& ClubdatabaseFile()
{
    static SharedDatabaseFile* const file = [] {
        const QString folder = ScratchPath(QStringLiteral("clubdatabase-template"));
        QDir().mkpath(folder);
        {
            SqliteMemberStore store(folder);
            const qint32 ann = store.AddMember(
                ClubdatabaseMember(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("1001")));
            const qint32 bob = store.AddMember(
                ClubdatabaseMember(QStringLiteral("Bob"), QStringLiteral("Lee"), QStringLiteral("1002")));
            store.AddMember(ClubdatabaseMember(QStringLiteral("Cy"), QStringLiteral("Moor"), QString()));
            store.SetPartnership({ann, bob, QStringLiteral("The Lees"), 48.5});
            store.SetMeta(QStringLiteral("version"), QStringLiteral("3"));
            store.AddClubName(QStringLiteral("Hill Club"));
            CompetitionPosting event;
            event.name = QStringLiteral("Tuesday pairs");
            event.date = QDate(2015, 6, 2);
            const qint32 competition = store.AddCompetition(event);
            ResultPosting result;
            result.id1 = ann;
            result.name1 = QStringLiteral("Ann Lee");
            result.id2 = bob;
            result.name2 = QStringLiteral("Bob Lee");
            result.scoreExcludingHandicap = 55.5;
            store.AddResult(competition, result);
        }
        const QString inputs = ScratchPath(QStringLiteral("clubdatabase"));
        QDir().mkpath(inputs);
        return new SharedDatabaseFile(inputs + u'/' + kClubDatabaseFile,
                                      ReadWholeFile(folder + u'/' + kClubDatabaseFile), kClubdatabaseTables);
    }();
    return *file;
}

// The program's store of the file, open for the process as the program keeps it open
// while it runs. Opening reads one row, the meta table's version (without one the store
// makes the tables it lacks): the store is opened again when the input changes the meta
// rows, and when the file was made anew.
SqliteMemberStore& ClubdatabaseStore(const SharedDatabaseFile& file, bool openAgain)
{
    static SqliteMemberStore* store = nullptr;
    static int made = 0;
    if (!store || openAgain || made != file.Made()) {
        delete store;
        store = nullptr;
        store = new SqliteMemberStore(ScratchPath(QStringLiteral("clubdatabase")));
        made = file.Made();
    }
    return *store;
}

}  // namespace

int FuzzClubDatabase(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        SharedDatabaseFile& file = ClubdatabaseFile();
        file.Change(data, size);
        SqliteMemberStore& store =
            ClubdatabaseStore(file, NamesTable(kClubdatabaseTables, QStringLiteral("meta"), data, size));
        std::vector<MemberRecord> members;
        Guarded([&] { members = store.AllMembers(); });
        Guarded([&] { store.NationalMembers(); });
        for (qint32 id = 0; id <= 4; ++id) {
            Guarded([&] { store.Member(id); });
            Guarded([&] { store.HandicapResults(id); });
        }
        for (const MemberRecord& member : members) {
            Guarded([&] { store.MembersNamed(member.first, member.last); });
            Guarded([&] { store.MemberWithNationalNo(member.nationalNo); });
        }
        Guarded([&] { store.MembersWithSurnameKey(QStringLiteral("LEE")); });
        Guarded([&] {
            for (const PartnershipRecord& pair : store.AllPartnerships())
                store.Partnership(pair.id1, pair.id2);
        });
        Guarded([&] { store.Meta(QStringLiteral("version")); });
        Guarded([&] { store.HasClubName(QStringLiteral("Hill Club")); });
    });
}

}  // namespace qm::fuzz

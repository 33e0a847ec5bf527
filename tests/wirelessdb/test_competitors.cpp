// Who sits where with what entered for them, and the club's membership list completed
// from a national membership file that is only ever read.
#include "tests/support/ExpectError.h"
#include "tests/wirelessdb/WirelessFixture.h"
#include "wirelessdb/MembershipList.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <vector>

namespace qm {
namespace {

// Starts a test from a newly primed event database. The helpers put rows into the file by its path
// rather than through object, so a test can set up states such as a Null number or an entry at a
// table with no round, then read them back through object.
class CompetitorsTest : public WirelessTest {
protected:
    void SetUp() override { object = primed(eventPath()); }

    // The number is a QVariant so that a test can store a Null as well as text. Nothing here
    // checks that the table has a round-1 row; several tests rely on that.
    void entry(int section, int table, const QString& direction, const QVariant& number, const QString& name = {})
    {
        Insert(eventPath(), QStringLiteral("PlayerNumbers"),
               {{QStringLiteral("Section"), section},
                {QStringLiteral("Table"), table},
                {QStringLiteral("Direction"), direction},
                {QStringLiteral("Number"), number},
                {QStringLiteral("Name"), name},
                {QStringLiteral("Processed"), 0}});
    }
    // Seats a North-South and an East-West pair for round 1. A pair of 0 leaves that side empty.
    // The boards are fixed at 1 to 2, as no test here looks at them.
    void round1(int section, int table, int ns, int ew)
    {
        Insert(eventPath(), QStringLiteral("RoundData"),
               {{QStringLiteral("Section"), section},
                {QStringLiteral("Table"), table},
                {QStringLiteral("Round"), 1},
                {QStringLiteral("NSPair"), ns},
                {QStringLiteral("EWPair"), ew},
                {QStringLiteral("LowBoard"), 1},
                {QStringLiteral("HighBoard"), 2}});
    }
    // A national membership file holding (name, id) rows.
    QString membershipFile(const std::vector<std::pair<QString, QString>>& members)
    {
        const QString path = at(QStringLiteral("members.db"));
        {
            // The block ends the handle and the query before removeDatabase below, since Qt warns
            // of a connection still in use when one of them is alive.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("members-writer"));
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            // No key on either column: a name may stand twice with different ids, which the test
            // of the national numbers needs.
            EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE PlayerNameDatabase (Name TEXT, id TEXT)")));
            for (const auto& [name, id] : members) {
                // Bound values let a name with a double quote, such as O"Brien, go in unchanged.
                q.prepare(QStringLiteral("INSERT INTO PlayerNameDatabase VALUES (?, ?)"));
                q.addBindValue(name);
                q.addBindValue(id);
                EXPECT_TRUE(q.exec());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("members-writer"));
        return path;
    }

    std::unique_ptr<Tabulink> object;
};

// Pair 1 of section 2 sits on both sides, so the third argument decides: true leads to table 3,
// false to table 4. The last argument picks the second seat of the side, West (Bea) rather than
// East (Di).
TEST_F(CompetitorsTest, CompetitorInfoReadsTheSeatOfTheRoundOneTableInTheSection)
{
    round1(1, 1, 1, 2);
    round1(2, 3, 5, 1);  // pair 1 of section B sits East-West at B3
    round1(2, 4, 1, 6);  // and pair 1 of section B North-South at B4 (numbered per side)
    entry(1, 1, QStringLiteral("N"), QStringLiteral("111"), QStringLiteral("Ann"));
    // Table 1 of section 2 has no round-1 row. A lookup that took the pair number for the table
    // number would return this 999.
    entry(2, 1, QStringLiteral("N"), QStringLiteral("999"), QStringLiteral("Not B's pair 1"));
    entry(2, 3, QStringLiteral("W"), QStringLiteral("40000"), QStringLiteral("Bea"));
    // The row exists and has a name, but its Null number must read as -1, the same as no entry at
    // all.
    entry(2, 3, QStringLiteral("E"), QVariant(), QStringLiteral("Di"));
    entry(2, 4, QStringLiteral("N"), QStringLiteral("222"), QStringLiteral("Cy"));

    const bmPlayerDetails a = object->GetCompetitorInfo(1, 1, false, true, false);
    EXPECT_EQ(a.ClubNumber, 111);
    EXPECT_EQ(a.CompetitorName, QStringLiteral("Ann"));
    EXPECT_EQ(a.SectionNo, 1);
    EXPECT_EQ(a.InitialTable, 0) << "the seat found is not stored";

    const bmPlayerDetails b = object->GetCompetitorInfo(2, 1, true, true, true);
    EXPECT_EQ(b.ClubNumber, 40000);
    EXPECT_EQ(b.CompetitorName, QStringLiteral("Bea"));
    EXPECT_TRUE(b.SecondPlayer);

    const bmPlayerDetails c = object->GetCompetitorInfo(2, 1, false, true, false);
    EXPECT_EQ(c.CompetitorName, QStringLiteral("Cy")) << "North-South first, at B's own table";
    EXPECT_EQ(c.ClubNumber, 222);
    EXPECT_EQ(object->GetCompetitorInfo(2, 1, true, true, false).ClubNumber, -1) << "a Null number";
    EXPECT_EQ(object->GetCompetitorInfo(1, 9, false, false, false).ClubNumber, -1) << "starts nowhere";
    // Pair 2 sits East-West at table 1 of section 1, where only North was entered.
    EXPECT_EQ(object->GetCompetitorInfo(1, 2, false, false, false).ClubNumber, -1) << "no entry at its seat";
}

// Six entries go in and two come out. Bea's number is 0, but her name is enough to keep her.
TEST_F(CompetitorsTest, CompetitorListHasTheSeatedEntriesWithNameOrNumber)
{
    round1(1, 1, 1, 2);
    round1(1, 2, 0, 4);
    entry(1, 1, QStringLiteral("n"), QStringLiteral("40000"), QStringLiteral("  Ann  "));
    entry(1, 1, QStringLiteral("W"), QStringLiteral("0"), QStringLiteral("Bea"));
    entry(1, 1, QStringLiteral("E"), QStringLiteral("0"));  // neither name nor number
    entry(1, 0, QStringLiteral("N"), QStringLiteral("7"));  // table 0
    entry(1, 2, QStringLiteral("S"), QStringLiteral("8"));  // competitor 0
    entry(1, 5, QStringLiteral("N"), QStringLiteral("9"));  // no round-1 row
    const std::vector<bmPlayerDetails> list = object->CompetitorList();
    ASSERT_EQ(list.size(), 2u);
    // The name comes back without its outer spaces, and the seat entered as a small n comes back
    // as N.
    EXPECT_EQ(list[0].CompetitorName, QStringLiteral("Ann"));
    EXPECT_EQ(list[0].ClubNumber, 40000);
    EXPECT_EQ(list[0].InitialSeat, QStringLiteral("N"));
    EXPECT_EQ(list[0].CompetitorNo, 1);
    EXPECT_FALSE(list[0].SittingEW);
    // West at table 1 takes the East-West pair of that round-1 row, so Bea is competitor 2 and the
    // second player of her side.
    EXPECT_EQ(list[1].CompetitorNo, 2);
    EXPECT_TRUE(list[1].SittingEW);
    EXPECT_TRUE(list[1].SecondPlayer);
}

// The names come as four fields parted by semicolons, North first, South second and West last; an
// empty seat keeps its place.
TEST_F(CompetitorsTest, LoggedOnNamesAndClearedTables)
{
    EXPECT_EQ(object->getLoggedOnPlayerNames(1, 1), QStringLiteral(";;;"));
    round1(1, 1, 1, 2);
    entry(1, 1, QStringLiteral("N"), QStringLiteral("11"), QStringLiteral("Ann"));
    entry(1, 1, QStringLiteral("w"), QStringLiteral("12"), QStringLiteral("Bea"));
    entry(1, 2, QStringLiteral("S"), QStringLiteral("13"), QStringLiteral("Cy"));
    EXPECT_EQ(object->getLoggedOnPlayerNames(1, 1), QStringLiteral("Ann;;;Bea"));

    std::vector<std::pair<qint32, QString>> reported;
    // The callback holds a reference to a local of this test, while object outlives the test body:
    // CheckPlayerNumbers must not run after the body ends.
    object->SetMembershipNumberInfo([&](qint16, qint16 table, bool, bool, qint16, qint32 number, const QString& name) {
        if (table == 1)
            reported.emplace_back(number, name);
    });
    object->CheckPlayerNumbers();
    // Drops what the first check reported for Ann and Bea, so that the comparison below sees just
    // what follows the clearing.
    reported.clear();
    object->ClearPlayerData(1, 1);
    object->CheckPlayerNumbers();
    // Two reports of number 0 without a name match the two entries made at table 1; Cy at table 2
    // keeps his name.
    EXPECT_EQ(reported, (std::vector<std::pair<qint32, QString>>{{0, QString()}, {0, QString()}}));
    EXPECT_EQ(object->getLoggedOnPlayerNames(1, 2), QStringLiteral(";Cy;;"));
}

TEST_F(CompetitorsTest, PlayersSectionAndTheSidesSeated)
{
    round1(2, 1, 3, 4);
    round1(2, 2, 1, 0);
    EXPECT_EQ(object->GetPlayersSection(4), 2);
    // Pair 9 sits nowhere, and the answer falls back to section 1.
    EXPECT_EQ(object->GetPlayersSection(9), 1);
    // Table 1 has pair 3 and table 2 has pair 1, so the result is in pair order, not table order.
    // The empty East-West side of table 2 is left out below.
    EXPECT_EQ(object->GetNSPlayersInSection(2), QStringLiteral("1&3"));
    EXPECT_EQ(object->GetEWPlayersInSection(2), QStringLiteral("4"));
}

TEST_F(CompetitorsTest, TheMembershipListKeepsOneRowPerNumber)
{
    object->AddPlayerToMembershipList(40000, QStringLiteral("Ann Smith"));
    object->AddPlayerToMembershipList(40000, QStringLiteral("Anne Smith-Jones of Upper Piddle"));
    object->AddPlayerToMembershipList(7, QStringLiteral("O\"Brien"));
    const std::vector<bmPlayerDetails> list = object->getClubMembershipList();
    ASSERT_EQ(list.size(), 2u);
    // Number 40000 comes before 7, so the list is not in numeric order.
    EXPECT_EQ(list[0].ClubNumber, 40000);
    // The second add replaced the name under the same number, and the new name is cut to 18
    // characters.
    EXPECT_EQ(list[0].CompetitorName, QStringLiteral("Anne Smith-Jones o"));
    EXPECT_EQ(list[0].EBUNo, QString());
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT strID FROM PlayerNames WHERE ID = 40000")),
              QStringLiteral("40000"));
    object->ClearMembershipList();
    EXPECT_TRUE(object->getClubMembershipList().empty());
}

TEST_F(CompetitorsTest, NationalNumbersComeFromTheMembershipFileWhenItCanBeRead)
{
    object->AddPlayerToMembershipList(1, QStringLiteral("Ann"));
    object->AddPlayerToMembershipList(2, QStringLiteral("O\"Brien"));
    object->AddPlayerToMembershipList(3, QStringLiteral("Nobody"));
    const QString members = membershipFile({{QStringLiteral("Ann"), QStringLiteral("500")},
                                            {QStringLiteral("Ann"), QStringLiteral("501")},
                                            {QStringLiteral("O\"Brien"), QStringLiteral("600")}});
    const QByteArray before = FileBytes(members);
    std::vector<bmPlayerDetails> list = object->getClubMembershipList(members);
    ASSERT_EQ(list.size(), 3u);
    // The match is by name, not by club number. Ann stands twice in the file, and the id of her
    // first row is taken.
    EXPECT_EQ(list[0].EBUNo, QStringLiteral("500"));
    EXPECT_EQ(list[1].EBUNo, QStringLiteral("600"));
    EXPECT_EQ(list[2].EBUNo, QString());
    EXPECT_EQ(FileBytes(members), before);

    // Two unusable files: one that does not exist and one that is no database. SQLite finds out
    // about the second when it first reads the file, not when it opens it.
    for (const QString& path : {at(QStringLiteral("missing.db")), eventPath() + QStringLiteral(".txt")}) {
        QFile text(eventPath() + QStringLiteral(".txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(4096, 'x'));
        text.close();
        list = object->getClubMembershipList(path);
        // An unreadable file costs the list its national numbers but none of its members, whereas
        // the reader below throws for the same path.
        ASSERT_EQ(list.size(), 3u) << path.toStdString();
        EXPECT_EQ(list[0].EBUNo, QString());
        bmEBUList reader;
        EXPECT_THROW(reader.OpenMembershipList(path), Error);
    }
}

TEST_F(CompetitorsTest, TheMembershipFileIsWalkedMemberByMember)
{
    const QString members = membershipFile(
        {{QStringLiteral("Ann"), QStringLiteral("500")}, {QStringLiteral("Bea"), QStringLiteral("501")}});
    bmEBUList reader;
    EXPECT_FALSE(reader.getNextEBUMember()) << "not open";
    reader.OpenMembershipList(members);
    std::optional<bmPlayerDetails> member = reader.getNextEBUMember();
    ASSERT_TRUE(member);
    EXPECT_EQ(member->CompetitorName, QStringLiteral("Ann"));
    EXPECT_EQ(member->EBUNo, QStringLiteral("500"));
    EXPECT_TRUE(reader.getNextEBUMember());
    // Past the last member the reader keeps answering with nothing, so asking again does not start
    // over at Ann.
    EXPECT_FALSE(reader.getNextEBUMember());
    EXPECT_FALSE(reader.getNextEBUMember());
    reader.CloseMembershipList();
    EXPECT_FALSE(reader.getNextEBUMember());
}

}  // namespace
}  // namespace qm

// Table log-on and owners: who scores which table, as the Tables rows hold it.
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// Starts from two sections of 8 tables with nobody logged on, which makes 16 Tables rows.
class OwnershipTest : public WirelessTest {
protected:
    void SetUp() override
    {
        object = primed(eventPath());
        object->CreateSection(1, 8);
        object->CreateSection(2, 8);
    }
    QString device = QStringLiteral("android-7f3a");
    std::unique_ptr<Tabulink> object;
};

TEST_F(OwnershipTest, LogOnStoresTheOwnerAndLogOffClearsIt)
{
    // An owner of blanks counts as no owner given, so both forms of log-on store the scoring
    // program's name.
    object->LogOnTableEx(1, 1, true, QStringLiteral("   "));
    object->LogOnTable(1, 3, true);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT ownerGUID FROM Tables WHERE Section = 1 AND \"Table\" = 1")),
              QStringLiteral("Scoring program"));
    EXPECT_EQ(object->getTableOwnerID(1, 3), QStringLiteral("Scoring program"));
    EXPECT_EQ(object->LoggedOnTables(1), QStringLiteral("1&3"));
    EXPECT_EQ(object->LoggedOnTables(2), QString());

    object->LogOnTableEx(2, 7, true, device);
    // The answer is the section's letter and the table number: section 2, table 7 gives B7.
    EXPECT_EQ(object->getTableOwnedBy(device), QStringLiteral("B7"));
    EXPECT_EQ(object->getTableOwnerObject(2, 7).Owner, device);
    // The scoring program can hold several tables, here 1 and 3, so a search by its name gives no
    // single table.
    EXPECT_EQ(object->getTableOwnedBy(Tabulink::ownerIDScoringProgram()), QString());
    // The apostrophe has to survive the trip into SQL; unescaped it would end the text early and
    // the query would fail.
    EXPECT_EQ(object->getTableOwnedBy(QStringLiteral("O'Brien's tablet")), QString());

    object->LogOnTable(2, 7, false);
    EXPECT_EQ(object->getTableOwnerID(2, 7), QString());
    EXPECT_EQ(object->getTableOwnedBy(device), QString());
    // Tables nobody holds have an empty owner as well, so an empty search text must be refused and
    // not matched against them.
    EXPECT_EQ(object->getTableOwnedBy(QString()), QString()) << "a table logged off is nobody's";
    EXPECT_EQ(object->getTableOwnedBy(QStringLiteral(" ")), QString());
    EXPECT_EQ(object->getTableOwnerID(1, 99), QString()) << "no such table";
    object->LogOnTable(1, 99, true);  // no row: nothing happens
}

TEST_F(OwnershipTest, AnEmptyOwnerIsTheScoringProgramForOneTableOnly)
{
    // Written directly, because the log-on calls would store the scoring program's name and not an
    // empty owner.
    Exec(eventPath(), {QStringLiteral("UPDATE Tables SET Status = 1, LogOnOff = 1, ownerGUID = '' "
                                      "WHERE Section = 1 AND \"Table\" = 2")});
    EXPECT_EQ(object->getTableOwnerID(1, 2), QStringLiteral("Scoring program"));
    const std::vector<bmTableOwnership> owners = object->getTableOwnersList();
    ASSERT_EQ(owners.size(), 16u);
    // The list runs by section, then table: index 1 is table 2 of section 1, and index 8 is the
    // first table after the 8 of section 1.
    EXPECT_EQ(owners[1].CollectionKey(), QStringLiteral("S1T2"));
    // The list gives the owner as stored, while getTableOwnerID turns the empty one of a logged-on
    // table into the scoring program.
    EXPECT_EQ(owners[1].Owner, QString());
    EXPECT_EQ(owners[8].CollectionKey(), QStringLiteral("S2T1"));
    EXPECT_EQ(object->getCountOfAndroidLogins(), 0);
}

TEST_F(OwnershipTest, OnlyDevicesCountAsAndroidLogins)
{
    object->LogOnTable(1, 1, true);
    object->LogOnTableEx(1, 2, true, device);
    object->LogOnTableEx(1, 3, true, QStringLiteral("tablet-2"));
    object->LogOnTableEx(1, 4, true, QStringLiteral("tablet-3"));
    object->LogOnTable(1, 4, false);
    // Of four tables, table 1 belongs to the scoring program and table 4 has logged off again,
    // leaving tables 2 and 3.
    EXPECT_EQ(object->getCountOfAndroidLogins(), 2);
}

TEST_F(OwnershipTest, OwnersChangeWhenAnOwnerOrATableDoes)
{
    object->LogOnTableEx(1, 2, true, device);
    const std::vector<bmTableOwnership> before = object->getTableOwnersList();
    EXPECT_FALSE(object->haveTableOwnersChanged(before));
    EXPECT_FALSE(object->haveTableOwnersChanged(before)) << "the earlier list is not marked";

    // Differs from the earlier owner in letter case only, which must count as a change.
    object->LogOnTableEx(1, 2, true, QStringLiteral("ANDROID-7F3A"));
    EXPECT_TRUE(object->haveTableOwnersChanged(before)) << "another owner";
    object->LogOnTableEx(1, 2, true, device);
    // What counts is the present state against the list, so changing back to the first owner is no
    // change.
    EXPECT_FALSE(object->haveTableOwnersChanged(before));

    object->ResetNumberOfTables(1, 9);
    EXPECT_TRUE(object->haveTableOwnersChanged(before)) << "a table gained";
    const std::vector<bmTableOwnership> nine = object->getTableOwnersList();
    // The other direction: every remaining table still matches its entry, so the loss shows only
    // if the list's own entries are looked for too.
    Exec(eventPath(), {QStringLiteral("DELETE FROM Tables WHERE Section = 1 AND \"Table\" = 9")});
    EXPECT_TRUE(object->haveTableOwnersChanged(nine)) << "a table lost";
}

}  // namespace
}  // namespace qm

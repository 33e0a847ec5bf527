// The member-list import and finding members by name.
#include "tests/names/MembersFixture.h"

#include "program/names/MemberListImport.h"
#include "program/names/SqliteMemberStore.h"
#include "platform/Codec1252.h"
#include "tests/support/CodePageNames.h"
#include "tests/support/ExpectError.h"

namespace qm {
namespace {

// Covers Windows line ends, a first name of two words, an apostrophe, and a quoted club whose
// comma must not split the field.
const QByteArray kThree =
    "national number,first name,surname,club\r\n"
    "1001,Ann Mary,Lee,Hill\r\n"
    "1002,Bob,Lee,Hill\r\n"
    "1003,\"Mary\",\"O'Brien\",\"Vale, North\"\r\n";

class ImportTest : public MembersTest {
protected:
    std::unique_ptr<Membership> members = Start(false);
    // Imports straight into the gateway's own store, so the tests can look the new members up
    // through members at once.
    MemberImportReport Import(const QByteArray& bytes) { return ImportMemberList(members->Store(), bytes); }
};

// The second import differs only in the surname of 1002. The other two lines match what is stored
// and count as neither added nor updated, hence 0 and 1.
TEST_F(ImportTest, AddsThenUpdatesByNationalNumber)
{
    const MemberImportReport first = Import(kThree);
    EXPECT_EQ(first.added, 3);
    EXPECT_EQ(first.updated, 0);
    EXPECT_TRUE(first.badLines.isEmpty());
    EXPECT_EQ(members->GetMemberName(members->FindMember(QStringLiteral("Ann Mary Lee"), true), 10, QString()),
              QStringLiteral("Lee, Ann Mary"));
    const qint32 mary = members->FindMember(QStringLiteral("Mary O'Brien"), true);
    ASSERT_GE(mary, 0);
    EXPECT_EQ(members->GetEBUNumber(mary), QStringLiteral("1003"));
    EXPECT_EQ(members->Store().Member(mary)->club, QStringLiteral("Vale, North"));

    QByteArray renamed = kThree;
    renamed.replace("1002,Bob,Lee", "1002,Bob,Ash");
    const MemberImportReport again = Import(renamed);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.updated, 1);
    // The new name leads to the holder of 1002 and the old one to no one, so the member was
    // renamed and not added a second time.
    EXPECT_EQ(members->FindMember(QStringLiteral("Bob Ash"), true), members->EnteredNumberToClubNumber(1002));
    EXPECT_EQ(members->FindMember(QStringLiteral("Bob Lee"), true), -1);
}

TEST_F(ImportTest, LinesThatCannotBeTakenAreListed)
{
    const MemberImportReport report = Import(
        "national number,first name,surname,club\n"
        ",Cy,Fox,Hill\n"
        "1005,Dee,,Hill\n"
        "1006,Eve\n"
        "1007,Fay,Oak,Hill\n");
    EXPECT_EQ(report.added, 1);
    EXPECT_EQ(report.badLines,
              (QStringList{QStringLiteral("Line 2: no national number"), QStringLiteral("Line 3: no surname"),
                           QStringLiteral("Line 4: not four fields")}));
}

// The lines themselves are well formed; only the header is absent. The list is refused as a whole,
// with neither member stored.
TEST_F(ImportTest, AFileWithoutTheHeaderChangesNothing)
{
    EXPECT_TRUE(ExpectError(
        [&] { Import("1001,Ann,Lee,Hill\n1002,Bob,Lee,Hill\n"); }, kUserError,
        QStringLiteral(
            "This is not a member list: its first line must be \"national number,first name,surname,club\"")));
    EXPECT_TRUE(members->AllMembers(7).empty());
}

// The club database failing at its third new member.
class FailingStore : public SqliteMemberStore {
public:
    using SqliteMemberStore::SqliteMemberStore;
    // Counts attempts, including the one that throws.
    int adds = 0;
    // Throws before the base class is called, so with kThree two members have been written when
    // the third fails.
    qint32 AddMember(const MemberRecord& member) override
    {
        if (++adds == 3)
            throw Error::User(QStringLiteral("SqliteMemberStore"), QStringLiteral("disk full"));
        return SqliteMemberStore::AddMember(member);
    }
};

// Ann and Bob were already added when the error came, so an empty store shows that the import
// undid them and still passed the error on to its caller. The store has a folder of its own, apart
// from the fixture's database.
TEST_F(ImportTest, AStoreFailureUndoesTheWholeList)
{
    FailingStore store(t.root() + QStringLiteral("/failing"));
    EXPECT_TRUE(ExpectError([&] { ImportMemberList(store, kThree); }, kUserError, QStringLiteral("disk full")));
    EXPECT_TRUE(store.AllMembers().empty());
}

TEST_F(ImportTest, QuotedFieldsAndEncodings)
{
    const MemberImportReport report = Import(QStringLiteral("national number,first name,surname,club\n"
                                                            "1,Zoë,\"O\"\"Neill\",\"Hill, Vale\"\n"
                                                            "2,Ann,Lee,\"Hill\nVale\"\n")
                                                 .toUtf8());
    const qint32 zoe = members->FindMember(QStringLiteral("Zoë O\"Neill"), true);
    ASSERT_GE(zoe, 0);
    EXPECT_EQ(members->Store().Member(zoe)->club, QStringLiteral("Hill, Vale"));
    // A quoted field ends with its line: the line break is refused, not joined.
    EXPECT_EQ(report.badLines, (QStringList{QStringLiteral("Line 3: a quote is not closed"),
                                            QStringLiteral("Line 4: not four fields")}));
    // The list above was UTF-8 and this one is Windows-1252, where é is the single byte E9.
    // Followed by a plain letter or a comma, that byte is not valid UTF-8, so the names come out
    // right only if the import reads the code page.
    Import(cp1252::Encode(QStringLiteral("national number,first name,surname,club\n2,Renée,Dupré,Hill\n")));
    EXPECT_GE(members->FindMember(QStringLiteral("Renée Dupré"), true), 0);
}

// A list saved in Windows-1252: every character the code page holds in bytes 80 to 9F
// is read as that character.
TEST_F(ImportTest, TheCodePagesOwnCharactersAreReadAsTyped)
{
    Import("national number,first name,surname,club\n1,Ann," + codepage::DifferingBytes() + ","
           + codepage::DifferingNameBytes() + "\n");
    // Looked up by number, so finding the member does not depend on the characters under test.
    const qint32 id = members->EnteredNumberToClubNumber(1);
    ASSERT_GE(id, 0);
    EXPECT_EQ(members->Store().Member(id)->last, codepage::DifferingText());
    EXPECT_EQ(members->Store().Member(id)->club, codepage::DifferingName());
}

// A name that reads as SQL is still only text. It goes in once as an imported surname and once as
// a typed first name, and both must come back unchanged; the final count of two shows that the
// member table is still there.
TEST_F(ImportTest, NamesAreStoredAsTyped)
{
    const QString hostile = QStringLiteral("'); DROP TABLE member;--");
    Import("national number,first name,surname,club\n1009,Bobby,\"'); DROP TABLE member;--\",Hill\n");
    const qint32 id = members->EnteredNumberToClubNumber(1009);
    EXPECT_EQ(members->GetMemberName(id, 3, QString()), hostile);
    const qint32 other = members->AddNewMember(hostile, QString(), QStringLiteral("Ray"), -1.0);
    EXPECT_EQ(members->GetMemberName(other, 1, QString()), hostile);
    EXPECT_EQ(members->AllMembers(7).size(), 2u);
}

// "Bill" has to lead to William, and "Smyth" to members spelled Smith. William therefore comes
// before Ben, who shares only the surname, and before Bill Jones, who shares only the first name.
TEST_F(ImportTest, NearestMatchesPutTheSameFirstNameFirst)
{
    const qint32 will = Add(*members, QStringLiteral("William"), QString(), QStringLiteral("Smith"));
    const qint32 ben = Add(*members, QStringLiteral("Ben"), QString(), QStringLiteral("Smith"));
    const qint32 walt = Add(*members, QStringLiteral("Walter"), QString(), QStringLiteral("Smythe"));
    Add(*members, QStringLiteral("Bill"), QString(), QStringLiteral("Jones"));
    const std::vector<qint32> matches = members->FindNearestMatches(QStringLiteral("Bill Smyth"));
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches.front(), will);
    EXPECT_NE(std::find(matches.begin(), matches.end(), ben), matches.end());
    // Says only that Walter is not first. If he is not in the list, find gives the end, which also
    // lies beyond the beginning because the list is not empty.
    EXPECT_EQ(std::find(matches.begin(), matches.end(), walt) - matches.begin() > 0, true);
    EXPECT_TRUE(members->FindNearestMatches(QStringLiteral("Nobody Known")).empty());
}

// With true the middle name must be given too, though case does not matter. With false the middle
// name is not held against a match: it may be left out or even be a different one, as Jane is for
// Mary.
TEST_F(ImportTest, FindMemberFlagAsksForTheWholeName)
{
    const qint32 ann = Add(*members, QStringLiteral("Ann"), QStringLiteral("Mary"), QStringLiteral("Lee"));
    EXPECT_EQ(members->FindMember(QStringLiteral("ann mary lee"), true), ann);
    EXPECT_EQ(members->FindMember(QStringLiteral("Ann Lee"), true), -1);
    EXPECT_EQ(members->FindMember(QStringLiteral("Ann Lee"), false), ann);
    EXPECT_EQ(members->FindMember(QStringLiteral("Ann Jane Lee"), false), ann);
}

}  // namespace
}  // namespace qm

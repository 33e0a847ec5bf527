// The membership gateway: its modes at start-up, text mode's answers, and names.
#include "tests/names/CountingStore.h"
#include "tests/names/MembersFixture.h"

#include "program/names/SqliteMemberStore.h"
#include "program/names/TextListStore.h"
#include "tests/support/CodePageNames.h"
#include "platform/Settings.h"

#include <QFileInfo>

namespace qm {
namespace {

// The trace line that marks a start on the text lists. The tests compare its exact wording, so a
// change to the message has to be made here as well.
const QString kTextMode = QStringLiteral("cMembershipInterface: Non database mode.  Instantiating ZelPlayers object");

TEST_F(MembersTest, FirstStartMakesTheClubDatabase)
{
    auto members = Start(false);
    EXPECT_TRUE(members->DatabaseMode());
    EXPECT_TRUE(members->MembershipLibraryPresent());
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + QStringLiteral("/ClubMembers.db")));
    EXPECT_EQ(members->DatabaseFileName(), DataFolder() + QStringLiteral("/ClubMembers.db"));
    // The mode is checked from both sides, by what the gateway answers and by what it did not
    // write to the trace.
    EXPECT_FALSE(TraceText().contains(kTextMode));
}

TEST_F(MembersTest, NoDatabaseSwitchRunsOnTheTextLists)
{
    auto members = Start(true);
    EXPECT_FALSE(members->DatabaseMode());
    // With the switch given, the library counts as absent. This differs from a database that could
    // not be made, where text mode is used but the library is still reported as present.
    EXPECT_FALSE(members->MembershipLibraryPresent());
    // The switch must also keep the database file from being made in passing.
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + QStringLiteral("/ClubMembers.db")));
    const QString text = TraceText();
    EXPECT_TRUE(text.contains(QStringLiteral("Database mode inhibited")));
    EXPECT_TRUE(text.contains(kTextMode));
}

TEST_F(MembersTest, DatabaseThatCannotBeMadeLeavesTextModeWithTheLibrary)
{
    // A plain file stands where a folder is needed, so "/plain/club" cannot be created.
    WriteFileAtomically(t.root() + QStringLiteral("/plain"), "not a folder");
    auto members = Start(false, t.root() + QStringLiteral("/plain/club"));
    EXPECT_FALSE(members->DatabaseMode());
    // Text mode alone does not tell why there is no database; this answer and the trace line below
    // set a failed start apart from the switch.
    EXPECT_TRUE(members->MembershipLibraryPresent());
    const QString text = TraceText();
    EXPECT_TRUE(text.contains(QStringLiteral("Unable to locate membership database")));
    EXPECT_TRUE(text.contains(kTextMode));
}

TEST_F(MembersTest, StartFindsTheDatabaseWhereTheDirectorPutIt)
{
    const QString chosen = t.root() + QStringLiteral("/chosen");
    // Stored before Start, which looks the folder up as the gateway is made.
    t.settings.setString(Hive::CurrentUser, kClubKey, QStringLiteral("DB Folder"), chosen);
    auto members = Start(false);
    EXPECT_EQ(members->DatabaseFolder(), chosen);
    // Nothing is made in the usual folder when another one was chosen.
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + QStringLiteral("/ClubMembers.db")));
}

TEST_F(MembersTest, SwitchDatabaseMovesToDatabaseModeAndRecordsTheFolder)
{
    // Begins in text mode, so that the switch has to change the mode as well as the folder.
    auto members = Start(true);
    const QString folder = t.root() + QStringLiteral("/club");
    ASSERT_TRUE(members->SwitchDatabase(folder));
    EXPECT_TRUE(members->DatabaseMode());
    EXPECT_TRUE(members->MembershipLibraryPresent());
    // The folder is recorded for the user and for the machine, and both must hold the same text.
    for (Hive hive : {Hive::CurrentUser, Hive::LocalMachine}) {
        const auto stored = t.settings.value(hive, kClubKey, QStringLiteral("DB Folder"));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->text, folder);
    }

    WriteFileAtomically(t.root() + QStringLiteral("/plain"), "not a folder");
    // A file again blocks the folder. The switch reports false and goes on with the database
    // already open, not with text mode.
    EXPECT_FALSE(members->SwitchDatabase(t.root() + QStringLiteral("/plain/x")));
    EXPECT_EQ(members->DatabaseFolder(), folder) << "a failed switch keeps the database it had";
}

TEST_F(MembersTest, TextModeAnswersWithoutADatabase)
{
    auto members = Start(true);
    // Text mode does hold members, so the refusals below come from the mode and not from an empty
    // list.
    const qint32 ann = Add(*members, QStringLiteral("Ann"), QString(), QStringLiteral("Lee"));
    bool left = false;
    // With no national numbers to look up, the number entered is handed back as it is.
    EXPECT_EQ(members->EnteredNumberToClubNumber(123), 123);
    // -1 although Ann is present under this very id and name: ids from files are not reconciled in
    // text mode. In database mode the same call gives her id.
    EXPECT_EQ(members->CheckMembershipID(ann, QStringLiteral("Ann Lee"), 50, left), -1);
    EXPECT_FALSE(members->IsValidMembershipID(ann));
    EXPECT_TRUE(members->EvenwrightDisabled());
    EXPECT_EQ(members->EvenwrightOptions(), nullptr);
    EXPECT_EQ(members->SetCompetition(CompetitionPosting{}), 0);
    EXPECT_TRUE(members->SearchEBUList(QStringLiteral("A"), QStringLiteral("Lee")).empty());
    EXPECT_TRUE(members->GetAllEmailAddresses().isEmpty());
    // Two files stand in for the one database, so this is a text to show and not a path that can
    // be opened.
    EXPECT_TRUE(members->DatabaseFileName().endsWith(QStringLiteral("/Pair Names.txt and Individuals.txt")));
}

TEST_F(MembersTest, TextListsComeBackAfterASave)
{
    {
        auto members = Start(true);
        const qint32 ann = Add(*members, QStringLiteral("Ann"), QStringLiteral("Mary"), QStringLiteral("Lee"));
        const qint32 bob = Add(*members, QStringLiteral("Bob"), QString(), QStringLiteral("Lee"));
        members->SetHandicap(ann, 55.5);
        members->AddRegularPair(ann, bob);
        members->SetClubName(QStringLiteral("Hill Club"));
        // Changes are written out here; the inner block then ends the first gateway before the
        // second reads the files.
        members->Save();
    }
    auto again = Start(true);
    // Ann was added first and comes back as number 1, with Bob as number 2.
    EXPECT_EQ(again->FindMember(QStringLiteral("Ann Mary Lee"), true), 1);
    EXPECT_DOUBLE_EQ(again->GetHandicap(1), 55.5);
    QString pairName;
    double par = 0;
    // The pair was added as Ann and Bob and is asked for as Bob and Ann: the order of the two does
    // not matter.
    EXPECT_TRUE(again->IsRegularPair(2, 1, pairName, par));
    EXPECT_EQ(again->ClubName(), QStringLiteral("Hill Club"));
}

TEST_F(MembersTest, GuestsAndEmptyValuesNeverReachTheStore)
{
    auto counting = std::make_unique<CountingStore>();
    // Taken before the store is moved away, since counting is null afterwards. It stays good as
    // long as members, which now owns the store, is alive.
    CountingStore& store = *counting;
    Membership members(registry, trace, std::move(counting), false);
    // A guest has the id -1 and plays off the standard handicap of 50.
    EXPECT_DOUBLE_EQ(members.GetHandicap(-1), 50.0);
    // Here the id could be a real member's; it is the empty value, stratum 0, that makes the call
    // do nothing. The empty number for member 4 below is the same case.
    members.SetStratum(5, 0);
    members.SetHandicap(-1, 60);
    // Without the last two names being looked up, a pair of guests has no pair name, while a
    // single guest keeps the name that was passed in.
    EXPECT_EQ(members.GetPairName(-1, QStringLiteral("Ann"), -1, QStringLiteral("Bob"), 7, false, false), QString());
    EXPECT_EQ(members.GetMemberName(-1, 7, QStringLiteral("Joe Bloggs")), QStringLiteral("Joe Bloggs"));
    members.SetEBUNumber(-1, QStringLiteral("123"));
    members.SetEBUNumber(4, QString());
    // Counted over the whole life of the gateway, so making it must not touch the store either.
    EXPECT_EQ(store.calls, 0);
}

TEST_F(MembersTest, ClubNamesAreRemembered)
{
    auto members = Start(false);
    members->SetClubName(QStringLiteral("Old Club"));
    members->SetClubName(QStringLiteral("New Club"));
    EXPECT_EQ(members->ClubName(), QStringLiteral("New Club"));
    EXPECT_TRUE(members->WasClubEverCalled(QStringLiteral("Old Club")));
    // The present name counts as one the club has been called, not just the earlier ones.
    EXPECT_TRUE(members->WasClubEverCalled(QStringLiteral("New Club")));
    EXPECT_FALSE(members->WasClubEverCalled(QStringLiteral("Other Club")));
}

struct FormatCase {
    qint32 format;
    const char* expected;
};

TEST_F(MembersTest, MemberNamesInEachFormat)
{
    auto members = Start(false);
    const qint32 ann = Add(*members, QStringLiteral("Ann"), QStringLiteral("Mary"), QStringLiteral("Lee"));
    // For Ann Mary Lee, 6 leaves out the middle name and 7 keeps it, while 10 puts the surname
    // first with a comma. Format 9 is the nickname, and falls back on the first name as long as
    // there is none.
    const FormatCase cases[] = {{1, "Ann"},          {2, "Mary"}, {3, "Lee"},           {6, "Ann Lee"},
                                {7, "Ann Mary Lee"}, {9, "Ann"},  {10, "Lee, Ann Mary"}};
    for (const FormatCase& c : cases)
        EXPECT_EQ(members->GetMemberName(ann, c.format, QString()), QString::fromLatin1(c.expected))
            << "format " << c.format;
    // No member has this id, so the name passed in is given back.
    EXPECT_EQ(members->GetMemberName(ann + 100, 7, QStringLiteral("Joe Bloggs")), QStringLiteral("Joe Bloggs"));

    // The cast is to a reference, so it throws if the gateway is not on the SQLite store.
    // Nicknames are set through the record, as the gateway is not used for that here.
    auto& store = dynamic_cast<SqliteMemberStore&>(members->Store());
    MemberRecord record = *store.Member(ann);
    record.nickname = QStringLiteral("Annie");
    store.UpdateMember(record);
    EXPECT_EQ(members->GetMemberName(ann, 9, QString()), QStringLiteral("Annie"));
}

// A member known by one name only, or by none yet, is kept in the club database like
// any other, and renamed there.
TEST_F(MembersTest, AMemberWithAnEmptyNameIsAddedAndRenamedInTheClubDatabase)
{
    auto members = Start(false);
    const qint32 cher = Add(*members, QString(), QString(), QStringLiteral("Cher"));
    const qint32 nobody = Add(*members, QString(), QString(), QString());
    const qint32 prince = Add(*members, QStringLiteral("Prince"), QString(), QString());
    ASSERT_EQ(members->Store().AllMembers().size(), 3u);
    // An empty part leaves no space behind: "Cher", not " Cher".
    EXPECT_EQ(members->GetMemberName(cher, 7, QString()), QStringLiteral("Cher"));
    EXPECT_EQ(members->GetMemberName(prince, 7, QString()), QStringLiteral("Prince"));
    MemberRecord renamed = *members->Store().Member(nobody);
    renamed.first = QStringLiteral("Ann");
    members->Store().UpdateMember(renamed);
    // Goes back from a name to none, so that emptying a stored name is tried as well as filling an
    // empty one.
    renamed.first = QString();
    members->Store().UpdateMember(renamed);
    // The result is empty although "unknown" was offered. The fallback is for an id nobody has,
    // not for a member without a name.
    EXPECT_EQ(members->GetMemberName(nobody, 7, QStringLiteral("unknown")), QString());
}

TEST_F(MembersTest, PairNamesTransferASharedSurnameOnlyWhenAsked)
{
    auto members = Start(false);
    const qint32 ann = Add(*members, QStringLiteral("Ann"), QString(), QStringLiteral("Lee"));
    const qint32 bob = Add(*members, QStringLiteral("Bob"), QString(), QStringLiteral("Lee"));
    const qint32 cy = Add(*members, QStringLiteral("Cy"), QString(), QStringLiteral("Fox"));
    // The sixth argument asks for a shared surname to be written once: "Ann & Bob Lee" instead of
    // "Ann Lee & Bob Lee".
    EXPECT_EQ(members->GetPairName(ann, QString(), bob, QString(), 6, true, false), QStringLiteral("Ann & Bob Lee"));
    EXPECT_EQ(members->GetPairName(ann, QString(), bob, QString(), 6, false, false),
              QStringLiteral("Ann Lee & Bob Lee"));
    // The same request changes nothing when the surnames differ, nor, below, when one of the two
    // is a guest known only by the name passed in.
    EXPECT_EQ(members->GetPairName(ann, QString(), cy, QString(), 6, true, false), QStringLiteral("Ann Lee & Cy Fox"));
    EXPECT_EQ(members->GetPairName(ann, QString(), -1, QStringLiteral("Joe Bloggs"), 6, true, false),
              QStringLiteral("Ann Lee & Joe Bloggs"));
}

TEST_F(MembersTest, CheckMembershipIdReconcilesAFilesPlayer)
{
    auto members = Start(false);
    const qint32 ann = Add(*members, QStringLiteral("Ann"), QString(), QStringLiteral("Lee"));
    // Set by every call below in turn, so each check of it belongs to the call just before.
    bool left = false;
    EXPECT_EQ(members->CheckMembershipID(ann, QStringLiteral("Ann Lee"), 50, left), ann) << "the id with that name";
    EXPECT_FALSE(left);
    MemberRecord gone = *members->Store().Member(ann);
    gone.leftClub = true;
    members->Store().UpdateMember(gone);
    // The id and the name still agree, so she keeps her id; that she has left is told through the
    // flag and not by a refusal.
    EXPECT_EQ(members->CheckMembershipID(ann, QStringLiteral("Ann Lee"), 50, left), ann);
    EXPECT_TRUE(left) << "she has left the club";
    // Nobody has the id 77, so the name decides and Ann's own id comes back. The flag is false
    // this time, although her record still says that she left.
    EXPECT_EQ(members->CheckMembershipID(77, QStringLiteral("Ann Lee"), 50, left), ann) << "a member of that name";
    EXPECT_FALSE(left);
    // This -1 is no failure: the next line finds the new member under 40, the id the file gave.
    EXPECT_EQ(members->CheckMembershipID(40, QStringLiteral("Dee Ash"), 50, left), -1) << "added under a free id";
    EXPECT_EQ(members->FindMember(QStringLiteral("Dee Ash"), true), 40);
    // The id is taken by Ann, whose name differs, so Eve gets another and the caller has to use
    // the one returned.
    const qint32 added = members->CheckMembershipID(ann, QStringLiteral("Eve Oak"), 50, left);
    EXPECT_NE(added, ann) << "the id is another's: added under a new one";
    EXPECT_EQ(members->FindMember(QStringLiteral("Eve Oak"), true), added);
    EXPECT_TRUE(members->IsValidMembershipID(added));
    EXPECT_FALSE(members->IsValidMembershipID(999));
}

TEST_F(MembersTest, NationalNumbersAndTheNationalList)
{
    auto members = Start(false);
    const qint32 ann = Add(*members, QStringLiteral("Ann"), QString(), QStringLiteral("Lee"));
    const qint32 andy = Add(*members, QStringLiteral("Andy"), QString(), QStringLiteral("Lee"));
    Add(*members, QStringLiteral("Bob"), QString(), QStringLiteral("Lee"));
    members->SetEBUNumber(ann, QStringLiteral("1001"));
    members->SetEBUNumber(andy, QStringLiteral("1002"));
    members->SetEBUNumber(andy, QStringLiteral("1001"));  // Ann's: not stored
    EXPECT_EQ(members->GetEBUNumber(andy), QStringLiteral("1002"));
    EXPECT_EQ(members->EnteredNumberToClubNumber(1001), ann);
    // -1 means that no member has the number, so callers test for a result of 0 or more.
    EXPECT_EQ(members->EnteredNumberToClubNumber(5), -1);
    // Both parts match without regard to case, and "an" is enough to find Ann and Andy. Bob shares
    // the surname but not the start of the first name.
    const auto found = members->SearchEBUList(QStringLiteral("an"), QStringLiteral("lee"));
    ASSERT_EQ(found.size(), 2u);
    // Ann comes before Andy, so the result is not in the order of first names.
    EXPECT_EQ(found[0].number, QStringLiteral("1001"));
    EXPECT_EQ(found[1].first, QStringLiteral("Andy"));
    EXPECT_EQ(found[1].id, andy);

    MemberRecord record = *members->Store().Member(ann);
    record.email = QStringLiteral("ann@example.org");
    members->Store().UpdateMember(record);
    EXPECT_EQ(members->GetEmailAddress(ann), QStringLiteral("ann@example.org"));
    EXPECT_EQ(members->GetEmailAddress(andy), QString());
    EXPECT_EQ(members->GetEmailAddress(-1), QString());
    // Members without an address are left out and add no empty entries.
    EXPECT_EQ(members->GetAllEmailAddresses(), QStringList{QStringLiteral("ann@example.org")});
}

TEST_F(MembersTest, AClubNameWithALineBreakInItIsKeptOnce)
{
    // A carriage return inside a name is stored as a space, so the second line names the
    // club already held.
    const QByteArray lines = "#club\tHill\rClub\n#club\tHill\rClub\n";
    TextListStore store(t.root(), lines, QByteArray());
    // One line remains of the two, and it ends in CR LF although the lines read ended in LF alone.
    EXPECT_EQ(store.IndividualsText(), QByteArray("#club\tHill Club\r\n"));
    // The name asked for gets the same treatment as a stored one, so the form with the carriage
    // return still finds it.
    EXPECT_TRUE(store.HasClubName(QStringLiteral("Hill\rClub")));
    TextListStore again(t.root(), store.IndividualsText(), QByteArray());
    // Reading back what was written changes nothing more, so repeated saves do not alter the list.
    EXPECT_EQ(again.IndividualsText(), store.IndividualsText());
}

// The text lists are Windows-1252: a name with every character the code page holds in
// bytes 80 to 9F is written as those bytes and read back as typed.
TEST(TextListCodePage, TheCodePagesOwnCharactersAreItsBytes)
{
    TextListStore store(QStringLiteral("/club"), QByteArray(), QByteArray());
    store.AddMember(MemberRecord{.id = 7, .first = QStringLiteral("Ann"), .last = codepage::DifferingText()});
    store.AddClubName(codepage::DifferingName());
    // Member 8 is not in the list; a partnership is kept by its numbers and needs no record for
    // either player.
    store.SetPartnership(PartnershipRecord{.id1 = 7, .id2 = 8, .name = codepage::DifferingName()});
    const QByteArray individuals = store.IndividualsText();
    // The bytes are looked for between their tabs and line end, so a character written as a
    // question mark or as two bytes would not match.
    EXPECT_TRUE(individuals.contains("#club\t" + codepage::DifferingNameBytes() + "\r\n"));
    EXPECT_TRUE(individuals.contains("\t" + codepage::DifferingBytes() + "\t"));
    EXPECT_TRUE(store.PairNamesText().contains("\t" + codepage::DifferingNameBytes() + "\t"));

    TextListStore again(QStringLiteral("/club"), individuals, store.PairNamesText());
    EXPECT_TRUE(again.HasClubName(codepage::DifferingName()));
    ASSERT_TRUE(again.Member(7).has_value());
    EXPECT_EQ(again.Member(7)->last, codepage::DifferingText());
    // A second round gives the same bytes, so nothing is lost between reading and writing.
    EXPECT_EQ(again.PairNamesText(), store.PairNamesText());
}

// The text lists give every member by surname, then first name, without regard to case
// (accented and other scripts' letters too); members of the same name in the order of
// their numbers.
TEST(TextListOrder, AllMembersBySurnameThenFirstNameWithoutRegardToCase)
{
    TextListStore store(QStringLiteral("/club"), QByteArray(), QByteArray());
    // The ids run from 1 in the order of the rows. The comparison below depends on it, finding a
    // member at index id - 1.
    const struct {
        qint32 id;
        const char* first;
        const char* last;
    } members[] = {
        {1, "zoë", "ångström"}, {2, "Anne", "Ångström"}, {3, "anne", "ÅNGSTRÖM"}, {4, "Bob", "o'neil"},
        {5, "Al", "O'Neil"},    {6, "Éric", "Émile"},    {7, "eric", "EMILE"},    {8, "Łukasz", "Dvořák"},
        {9, "Ann", "lee"},      {10, "ann", "Lee"},      {11, "ΑΝΝΑ", "σίσυφος"}, {12, "Άννα", "ΣΊΣΥΦΟΣ"},
    };
    for (const auto& m : members)
        store.AddMember(
            MemberRecord{.id = m.id, .first = QString::fromUtf8(m.first), .last = QString::fromUtf8(m.last)});
    std::vector<qint32> expected;
    for (const auto& m : members)
        expected.push_back(m.id);
    // The ids start in rising order and a stable sort leaves equals alone, so members of the same
    // name stay in the order of their numbers: 9 before 10 for the two Ann Lees. The three
    // Ångströms come out as 2, 3, 1, both Annes before Zoë.
    std::stable_sort(expected.begin(), expected.end(), [&members](qint32 a, qint32 b) {
        const QString lastA = QString::fromUtf8(members[a - 1].last), lastB = QString::fromUtf8(members[b - 1].last);
        const int byLast = lastA.compare(lastB, Qt::CaseInsensitive);
        // First names count only when the surnames are equal apart from case, as with "o'neil" and
        // "O'Neil", where Al, number 5, goes before Bob, number 4.
        if (byLast != 0)
            return byLast < 0;
        return QString::fromUtf8(members[a - 1].first)
                   .compare(QString::fromUtf8(members[b - 1].first), Qt::CaseInsensitive)
               < 0;
    });
    std::vector<qint32> order;
    for (const MemberRecord& m : store.AllMembers())
        order.push_back(m.id);
    EXPECT_EQ(order, expected);
    // A fixed answer beside the computed one, so that the order does not rest on the test's own
    // sorting alone.
    EXPECT_EQ(order.front(), 8) << "Dvořák first";
}

}  // namespace
}  // namespace qm

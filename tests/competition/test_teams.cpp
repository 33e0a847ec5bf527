// The team list: counts per section, lookups, its results-file piece and the Swiss questions.
#include "CompetitionFixture.h"

#include "platform/Files.h"
#include "tests/support/Teams.h"

#include <algorithm>

namespace qm {
namespace {

// These tests drive a competition through its public calls and check the teams that result: how
// counts add and remove them, which pairs they get by default, how the list is written and read
// back, and when an event counts as Swiss. Most tests act on the reference that Make returns,
// while TeamNumbers reads the fixture's own competition, so the two must be the same object. The
// archive tests pass bytes through a writer and a reader in memory. The damaged-list tests run one
// body over a table of byte strings, with and without merging.
class TeamsTest : public CompetitionTest {
protected:
    // The numbers come in list order, unsorted, so a direct comparison with a vector also fixes
    // the order of the list.
    std::vector<int> TeamNumbers() const
    {
        std::vector<int> numbers;
        for (const TeamPtr& team : competition->AllTeams)
            numbers.push_back(team->TeamNo());
        return numbers;
    }
};

TEST_F(TeamsTest, CountsPerSectionCreateAndRemoveFromTheTop)
{
    // The last two arguments are the pairs per team and the number of teams, here two teams of two
    // pairs.
    Make().SetFormat(false, false, 2, 2);
    cCompetition& c = Lettered(2);
    c.SetNumberOfTeams(1, 1, 4);
    EXPECT_EQ(TeamNumbers(), (std::vector<int>{1, 2, 3, 4}));
    // Lowering the count drops teams from the end, so 3 and 4 go and 1 and 2 stay.
    c.SetNumberOfTeams(1, 1, 2);
    EXPECT_EQ(TeamNumbers(), (std::vector<int>{1, 2}));
    c.SetNumberOfTeams(1, 2, 2);
    EXPECT_EQ(TeamNumbers(), (std::vector<int>{1, 2, 1001, 1002}));
    // Section 0 stands for the whole session: two teams in each of two sections make 4.
    EXPECT_EQ(c.NumberOfTeams(1, 0), 4);
    EXPECT_EQ(c.NumberOfTeams(1, 2), 2);
    EXPECT_EQ(c.MaxTeamNo(), 1002);
    EXPECT_EQ(c.TeamsInSection(1, 2).size(), 2u);
    // A new team takes the first pairs of its own section that no team holds.
    EXPECT_EQ(MembersOf(*c.Team(1001)), (std::vector<int>{1001, 1002}));
    // Team 1001 already holds 1001 and 1002, so the next free pairs of the section are 1003 and
    // 1004.
    EXPECT_EQ(MembersOf(*c.Team(1002)), (std::vector<int>{1003, 1004}));
}

// A later section's team count changes that section's own teams, however the event
// numbers them: fewer drop its last teams, more follow them, and never is a team of
// another section dropped or its number taken.
TEST_F(TeamsTest, ASectionsTeamCountChangesOnlyItsOwnTeams)
{
    struct Case {
        const char* name;
        bool unique;
        std::vector<int> teamsB;
        int count;
        std::vector<int> held;
    };
    for (const Case& k :
         {Case{"fewer, numbers unique across sections", true, {4, 5}, 1, {1, 2, 3, 4}},
          Case{"fewer, each section numbered from 1", false, {1001, 1002}, 1, {1, 2, 3, 1001}},
          Case{"more, numbers unique across sections", true, {4, 5}, 4, {1, 2, 3, 4, 5, 6, 7}},
          Case{"more, each section numbered from 1", false, {1001, 1002}, 4, {1, 2, 3, 1001, 1002, 1003, 1004}}}) {
        SCOPED_TRACE(k.name);
        cCompetition& c = Make();
        // Section A always has teams 1 to 3, and section B starts with the two teams named in the
        // case.
        TwoSectionTeams(c, 3, k.unique, k.teamsB);
        c.SetMovement(2, 1, FakeMovement::Pairs(4, 2));  // room for pairs 4 to 7
        // Stops here if the set-up did not give section B its two teams, since the expected lists
        // below all start from that.
        ASSERT_EQ(c.NumberOfTeams(1, 2), 2);
        // With B holding 4 and 5, a count of 1 drops 5 and a count of 4 adds 6 and 7. With B
        // holding 1001 and 1002, the same counts drop 1002, or add 1003 and 1004.
        c.SetNumberOfTeams(1, 2, k.count);
        std::vector<int> held = TeamNumbers();
        // Sorted because this test is about which numbers are held, not their order in the list.
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, k.held);
        EXPECT_EQ(c.NumberOfTeams(1, 1), 3);
        EXPECT_EQ(c.NumberOfTeams(1, 2), k.count);
    }
}

// A team of a later section takes its pairs from that section, on every road that gives
// a team its first members: with section letters section A's numbers would put its pairs
// in A's lists, reports and score entry. Numbers running on across sections take the
// first free numbers of the event, as before.
TEST_F(TeamsTest, DefaultMembersAreTheTeamsOwnSectionsPairs)
{
    struct Case {
        const char* name;
        // When true, B's numbers run on from A's, as 4 and 5 after 1 to 3; when false, B starts at
        // 1001.
        bool unique;
        std::vector<int> teamsB;
        std::vector<int> firstB;  // the members of section B's first team
        int added;                // the team section B's next team takes
        std::vector<int> addedMembers;
    };
    for (const Case& k : {Case{"each section numbered from 1", false, {1001, 1002}, {1001, 1002}, 1003, {1005, 1006}},
                          Case{"numbers unique across sections", true, {4, 5}, {7, 8}, 6, {11, 12}}}) {
        SCOPED_TRACE(k.name);
        cCompetition& c = Make();
        TwoSectionTeams(c, 3, k.unique, k.teamsB);
        // With unique numbers, A's three teams of two hold pairs 1 to 6, so team 4 starts at 7.
        // Otherwise team 1001 starts at pair 1001.
        EXPECT_EQ(MembersOf(*c.Team(k.teamsB[0])), k.firstB);
        // The call returns the number it gave the new team. Two teams of B come before it, so its
        // pairs are 1005 and 1006, or 11 and 12 when five teams already hold 1 to 10.
        EXPECT_EQ(c.AddNextTeam(1, 2), k.added);
        EXPECT_EQ(MembersOf(*c.Team(k.added)), k.addedMembers);
        // Leaving forced Mitchell gives every team its defaults again.
        c.SetForcedMitchell(true);
        c.SetForcedMitchell(false);
        EXPECT_EQ(MembersOf(*c.Team(1)), (std::vector<int>{1, 2}));
        EXPECT_EQ(MembersOf(*c.Team(k.teamsB[0])), k.firstB);
    }
}

TEST_F(TeamsTest, LookupsAndDuplicates)
{
    cCompetition& c = Make();
    // Before a format is set there are no teams: the highest number is 0 and a lookup gives null
    // rather than an error.
    EXPECT_EQ(c.MaxTeamNo(), 0);
    EXPECT_FALSE(c.Team(3));
    c.SetFormat(false, false, 2, 3);
    EXPECT_FALSE(c.Team(4));
    ASSERT_TRUE(c.Team(2));
    // By default team 2 holds pairs 3 and 4, so pair 4 leads to it.
    EXPECT_EQ(c.FindTeamContaining(4), c.Team(2));
    EXPECT_FALSE(c.FindTeamContaining(99));

    // Pair 9 belongs to none of the three teams, which hold 1 to 6, so only the repeated number 2
    // can be refused. The size check below shows that the refused team did not join.
    EXPECT_EQ(ErrorNumberOf([&] { c.AddTeam(MakeTeam(c, 2, {9})); }), err::KeyAlreadyExists);
    EXPECT_EQ(c.AllTeams.size(), 3);
}

TEST_F(TeamsTest, PairsEventsWriteAndReadNoTeamList)
{
    cCompetition& c = Make();
    c.SetFormat(false, false, 1, 2);  // teams of one pair keep no list in the file
    BinaryWriter out;
    c.ArchiveTeamList(out, 38);
    EXPECT_TRUE(out.data().isEmpty());
    // These bytes would read as a count of one team. The position staying at 0 shows that the
    // reader was not touched.
    BinaryReader in(QByteArray::fromHex("0100"));
    c.RestoreTeamList(in, 38, false);
    EXPECT_TRUE(c.AllTeams.isEmpty());
    EXPECT_EQ(in.position(), 0);
}

TEST_F(TeamsTest, OldFormatsCannotHoldTeams)
{
    cCompetition& c = Make();
    c.SetFormat(false, false, 2, 2);
    BinaryWriter out;
    // The refusal must come before the first byte is written, or the file would hold half a piece.
    EXPECT_EQ(ErrorOf([&] { c.ArchiveTeamList(out, 14); }), "You must use a later file format to save teams results.");
    EXPECT_TRUE(out.data().isEmpty());
    // A count of zero would read as a valid empty list, so keeping both teams shows that the
    // format is refused before the list is changed.
    BinaryReader in(QByteArray::fromHex("0000"));
    EXPECT_EQ(ErrorOf([&] { c.RestoreTeamList(in, 14, false); }),
              "Teams results cannot be processed from old format files.");
    EXPECT_EQ(c.AllTeams.size(), 2);
}

TEST_F(TeamsTest, TeamListRoundTrips)
{
    cCompetition& c = Make();
    c.SetFormat(false, false, 2, 3);
    // Team 3 would have pairs 5 and 6 by default, so 7 and 8 after the restore can only have come
    // from the file.
    SetMembers(*c.Team(3), {7, 8});
    c.Team(3)->SetName(QStringLiteral("Aces"));
    BinaryWriter out;
    c.ArchiveTeamList(out, 38);
    // The count, then each team: number, name, members ("1&2") and line-ups.
    EXPECT_EQ(out.data().left(11), QByteArray::fromHex("0300"
                                                       "0100"
                                                       "0000"
                                                       "0300"
                                                       "312632"));

    cCompetition& other = Make();
    // Starting with two teams shows that a restore without merging ends with the teams of the
    // file.
    other.SetFormat(false, false, 2, 2);
    BinaryReader in(out.data());
    other.RestoreTeamList(in, 38, false);
    // The whole piece must be used up, or whatever follows it in a file would be read from the
    // wrong place.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(TeamNumbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MembersOf(*other.Team(3)), (std::vector<int>{7, 8}));
    EXPECT_EQ(other.Team(3)->GetName(true), QStringLiteral("Aces"));
}

TEST_F(TeamsTest, DamagedTeamListLeavesTheTeamsAsTheyWere)
{
    cCompetition& c = Make();
    c.SetFormat(false, false, 2, 2);
    // Held as a pointer so that the end of the test can tell the same team object from a new one
    // with the same number.
    const TeamPtr first = c.Team(1);
    // Two teams announced, the second record cut short.
    BinaryReader in(
        QByteArray::fromHex("0200"
                            "0700"
                            "0000"
                            "0000"
                            "0000"
                            "0800"
                            "0000"));
    // Team 7 is complete and team 8 stops after its name. Even the complete record must not take
    // effect.
    EXPECT_THROW(c.RestoreTeamList(in, 38, false), Error);
    EXPECT_EQ(TeamNumbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(c.Team(1), first);
}

struct DamagedListCase {
    const char* label;
    const char* hex;
    bool merge;
};

// GoogleTest finds this function through the type's namespace and uses it to print a case; without
// it, a failure would show raw bytes.
void PrintTo(const DamagedListCase& c, std::ostream* os)
{
    *os << c.label << (c.merge ? " merged" : "");
}

class DamagedTeamList : public TeamsTest, public ::testing::WithParamInterface<DamagedListCase> {};

// A count the bytes cannot hold, or a record cut short, raises before any team joins
// the list, and the file is left where the piece began.
TEST_P(DamagedTeamList, AddsNoTeamAndRewinds)
{
    const DamagedListCase& t = GetParam();
    cCompetition& c = Make();
    c.SetFormat(false, false, 2, 2);
    // Taken before the restore, so the check is that nothing changed, whatever the list held.
    const std::vector<int> before = TeamNumbers();
    BinaryReader in(QByteArray::fromHex(t.hex));
    EXPECT_EQ(ErrorNumberOf([&] { c.RestoreTeamList(in, 38, t.merge); }), err::InputPastEndOfFile);
    EXPECT_EQ(TeamNumbers(), before);
    EXPECT_EQ(in.position(), 0);
}

// FFFF is -1 as a signed two-byte count, and 2800 announces 40 teams with bytes for less than one.
// The record cut short appears only with merging, as the test above covers it without.
INSTANTIATE_TEST_SUITE_P(Teams, DamagedTeamList,
                         ::testing::Values(DamagedListCase{"negative count",
                                                           "FFFF"
                                                           "0700"
                                                           "0000",
                                                           false},
                                           DamagedListCase{"negative count",
                                                           "FFFF"
                                                           "0700"
                                                           "0000",
                                                           true},
                                           DamagedListCase{"count beyond the bytes",
                                                           "2800"
                                                           "0700"
                                                           "0000",
                                                           false},
                                           DamagedListCase{"count beyond the bytes",
                                                           "2800"
                                                           "0700"
                                                           "0000",
                                                           true},
                                           DamagedListCase{"last record cut short",
                                                           "0200"
                                                           "0700"
                                                           "0000"
                                                           "0000"
                                                           "0000"
                                                           "0800"
                                                           "0000",
                                                           true}));

TEST_F(TeamsTest, MergeRestoresIntoExistingTeams)
{
    cCompetition& c = Make();
    c.SetFormat(false, false, 2, 2);
    const TeamPtr second = c.Team(2);
    // Team 2 with pair 9 as its one member, then a new team 5 with none.
    BinaryReader in(
        QByteArray::fromHex("0200"
                            "0200"
                            "0000"
                            "0100"
                            "39"
                            "0000"
                            "0500"
                            "0000"
                            "0000"
                            "0000"));
    // Team 2 is in both lists, so its object stays and its pairs 3 and 4 give way to 9. Team 1 is
    // not in the file and stays as it was; team 5 is added.
    c.RestoreTeamList(in, 38, true);
    EXPECT_EQ(TeamNumbers(), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(c.Team(2), second);
    EXPECT_EQ(MembersOf(*second), (std::vector<int>{9}));
}

TEST_F(TeamsTest, RoundsPerMatch)
{
    cCompetition& c = Make();
    c.SetFormat(false, false, 2, 2);
    // Of the values tried, 6 has the 2 bit set and gives one round a match, while 4 and 0 lack it
    // and give two.
    EXPECT_EQ(c.DefaultRoundsPerMatch(6), 1);
    EXPECT_EQ(c.DefaultRoundsPerMatch(4), 2);
    EXPECT_EQ(c.DefaultRoundsPerMatch(0), 2);
    c.SetTeamMovementOptions(2);
    EXPECT_EQ(c.DefaultRoundsPerMatch(-1), 1);
    // Setting the options also writes them to the user's settings, not only to the competition.
    EXPECT_EQ(store.dwordValue(Hive::CurrentUser, kProgramKey, QStringLiteral("Team Movement Options")), 2u);
}

TEST_F(TeamsTest, SwissTeamsNeedMoreThanTwoTeamsPlayingMatches)
{
    cCompetition& c = Make();
    c.SetFormat(false, false, 2, 2);
    auto movement = FakeMovement::Pairs(1, 2);
    movement->pairsPerTeam = 2;
    movement->matchPlay = true;
    c.SetMovement(1, 1, movement);
    EXPECT_FALSE(c.IsSwissTeams());
    // Two teams were not enough; the third makes the same movement a Swiss event.
    c.SetNumberOfTeams(1, 1, 3);
    EXPECT_TRUE(c.IsSwissTeams());
    EXPECT_TRUE(c.IsSwiss());
    // The competition shares this movement object, so the change shows at the next call without
    // setting the movement again.
    movement->matchPlay = false;
    EXPECT_FALSE(c.IsSwissTeams());
}

TEST_F(TeamsTest, SwissPairsNeedMatchPoints)
{
    cCompetition& c = Make();
    EXPECT_FALSE(c.IsSwissPairs());
    auto movement = FakeMovement::Pairs(1, 4);
    movement->swissPairs = true;
    c.SetMovement(1, 1, movement);
    EXPECT_TRUE(c.IsSwissPairs());
    EXPECT_TRUE(c.IsSwiss());
    EXPECT_EQ(c.GetDescriptiveName(false, false), "Swiss Pairs");
    EXPECT_FALSE(c.IsVPdSwissPairs());
    // The option is looked up when the question is asked, so storing it now changes the answer for
    // an event already set up.
    store.setString(Hive::CurrentUser, kProgramKey, QStringLiteral("Extended Options"), QStringLiteral("SV"));
    EXPECT_TRUE(c.IsVPdSwissPairs());
    // The movement is still marked as Swiss pairs, but under aggregate scoring that mark alone is
    // not enough.
    results->SetBasicScoringMethod(BasicScoring::kAggregate);
    EXPECT_FALSE(c.IsSwissPairs());
}

}  // namespace
}  // namespace qm

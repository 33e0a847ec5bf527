// The competition's own team: members and captain, names, line-ups and twins, and
// its record of the results file.
#include "program/competition/Team.h"
#include "program/foundation/TypeOptions.h"
#include "tests/competition/test_result_fixture.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Teams.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// The teams built here stand alone: they refer to the competition for its format but are not in
// its list. Tests about finding the team of a pair add them explicitly.
class TeamRecordTest : public ResultTest {
protected:
    CompetitionTeam Team(int number, const std::vector<int>& members)
    {
        CompetitionTeam team(*competition);
        team.SetTeamNo(number);
        for (int m : members)
            team.Add(m);
        return team;
    }
    // The pair's first player, not a club member, named.
    void Captain(int number, const char* name)
    {
        CompetitorPtr c = Pair(number);
        c->Player1Name = QString::fromLatin1(name);
    }
};

TEST_F(TeamRecordTest, TheCaptainIsTheChosenMemberOrTheFirst)
{
    competition->SetFormat(false, false, 2, 0);
    // The members are given as 4, 3 but held in ascending order, so the first member, and thus the
    // default captain, is 3.
    CompetitionTeam team = Team(1, {4, 3});
    EXPECT_EQ(team.MemberNumbers().items(), (std::vector<qint16>{3, 4}));
    EXPECT_EQ(team.CaptainNo(), 3);
    team.SetCaptainNo(9);
    EXPECT_EQ(team.CaptainNo(), 3) << "only a member can be captain";
    team.SetCaptainNo(4);
    EXPECT_EQ(team.CaptainNo(), 4);
    // Removing the chosen captain brings back the default, the first remaining member; with no
    // member left, the number is 0.
    team.Remove(4);
    EXPECT_EQ(team.CaptainNo(), 3);
    team.Remove(3);
    EXPECT_EQ(team.CaptainNo(), 0);
    EXPECT_EQ(team.Size(), 0);

    // The same team object follows the new format at once. Its member list is empty, yet it now
    // has two pairs, both going by the team's own number 1.
    competition->SetFormat(false, true, 2, 0);
    EXPECT_EQ(team.CaptainNo(), 1) << "forced Mitchell: the team's own number";
    EXPECT_EQ(team.Size(), 2);
    EXPECT_TRUE(team.Contains(1));
}

TEST_F(TeamRecordTest, AnUnnamedTeamIsCalledAfterItsCaptain)
{
    competition->SetFormat(false, false, 2, 0);
    // A name ending in s, in either case, takes a bare apostrophe, and other names take 's: Jones'
    // and JONES', but Smith's.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"Jones", "Jones' team"}, {"Smith", "Smith's team"}, {"JONES", "JONES' team"}};
    int number = 1;
    for (const auto& [captain, name] : cases) {
        // Pair and team share a number, so the pair just named is the sole member and therefore
        // the captain.
        Captain(number, captain);
        CompetitionTeam team = Team(number, {number});
        EXPECT_EQ(team.GetName(false), QString::fromLatin1(name));
        ++number;
    }
    CompetitionTeam named = Team(9, {1});
    // The spaces around the name are removed, and a name that was set wins over the captain's.
    named.SetName(QStringLiteral("  Reds "));
    EXPECT_EQ(named.GetName(false), QStringLiteral("Reds"));
    EXPECT_EQ(Team(10, {50}).GetName(false), QString()) << "a captain with no record";

    cCompTypeRegSettings settings(registry, CompType{});
    // With this option on, an unnamed team is called by its members instead of its captain. Pair
    // 50 has no record, so its number stands in for the name.
    settings.ExtendedOption(QStringLiteral("TL "), true);
    competition->NameFormat = 1;  // surnames: the pair's stored name
    Pair(7)->PairName = QStringLiteral("Lee & Ray");
    EXPECT_EQ(Team(11, {7, 50}).GetName(false), QStringLiteral("Lee & Ray, 50")) << "a member without a record";
}

TEST_F(TeamRecordTest, AForcedMitchellTeamListsItsTwoPairs)
{
    ForcedMitchell();
    // No members are given: both pairs, North-South 5 and East-West 5, follow from the team
    // number.
    CompetitionTeam team = Team(5, {});
    EXPECT_EQ(team.MemberList(), QStringLiteral("5NS, 5EW"));
    EXPECT_EQ(team.TeamIDString(), QStringLiteral("5"));
    const std::vector<CompetitorPtr> members = team.GetAllMembers();
    ASSERT_EQ(members.size(), 1u) << "East-West 5 is not created";
    EXPECT_EQ(members.front()->SectionAndNumber, 5);
    // Asking for the members must not create the absent East-West pair as a side effect.
    EXPECT_EQ(result->GetCompetitor(5, true), nullptr);
}

TEST_F(TeamRecordTest, DefaultMembersAreTheFirstPairsNoTeamHolds)
{
    competition->SetFormat(false, false, 2, 2);  // teams 1 and 2 take pairs 1 to 4
    auto other = std::make_shared<CompetitionTeam>(*competition);
    other->SetTeamNo(3);
    other->Add(5);
    other->Add(6);
    competition->AddTeam(other);
    // Team 1 now holds 1 and 3, team 2 holds 3 and 4, and team 3 holds 5 and 6. Pair 2 is free,
    // and the next free one is 7.
    SetMembers(*competition->Team(1), {1, 3});
    CompetitionTeam team = Team(4, {});
    // Stops at two members, the team size set by the format.
    team.GetDefaultMembers();
    EXPECT_EQ(team.MemberNumbers().items(), (std::vector<qint16>{2, 7}));
}

TEST_F(TeamRecordTest, LineUpsGrowBySessionAndAreUsedOnceComplete)
{
    competition->SetFormat(false, false, 2, 0);
    CompetitionTeam team = Team(1, {3, 4});
    // The arguments are session, position and pair. Naming session 3 extends the line-ups to three
    // sessions, leaving the first two empty.
    team.SetPlayerSelected(3, 2, 9);
    EXPECT_EQ(team.LineUpSessions(), 3);
    EXPECT_EQ(team.StoredLineUp(1), QString());
    EXPECT_EQ(team.StoredLineUp(2), QString());
    // Position 1 was not chosen, so it is filled from the members in order, which gives 3 before
    // the chosen 9.
    EXPECT_EQ(team.StoredLineUp(3), QStringLiteral("3,9"));
    EXPECT_EQ(team.PlayerSelected(3, 2), 9);
    EXPECT_EQ(team.PlayerOffset(3, 9), 2);
    EXPECT_EQ(team.PlayerSelected(1, 2), 4) << "no line-up: the members in order";

    CompetitionTeam single = Team(2, {5, 6});
    single.SetPlayerSelected(1, 1, 7);
    // Choosing 7 for position 1 leaves 6, the second member, in position 2.
    EXPECT_EQ(single.StoredLineUp(1), QStringLiteral("7,6"));
    EXPECT_FALSE(single.AnyMissingSelections(1));
    EXPECT_TRUE(Team(3, {8}).AnyMissingSelections(1)) << "a position without a member holds 0";
}

TEST_F(TeamRecordTest, ATwinSitsInThePairedPosition)
{
    competition->SetFormat(false, false, 2, 0);
    // The same two pairs in either order: 7 finds its twin whether it sits second or first.
    const std::vector<std::pair<std::vector<int>, int>> cases{{{3, 7}, 3}, {{7, 3}, 3}};
    for (const auto& [lineUp, twin] : cases) {
        CompetitionTeam team = Team(1, {3, 7});
        for (size_t p = 0; p < lineUp.size(); ++p)
            team.SetPlayerSelected(1, static_cast<int>(p) + 1, lineUp[p]);
        EXPECT_EQ(team.Twin(QStringLiteral("7")), twin);
    }
    // With three positions, the first two form a pair and the third has no partner. Pair 7 sits
    // third, hence the error.
    competition->SetFormat(false, false, 3, 0);
    CompetitionTeam three = Team(1, {3, 4, 7});
    EXPECT_TRUE(ExpectError([&] { three.Twin(QStringLiteral("7")); }, kUserError,
                            QStringLiteral("Pair 7 have no twin in session 1"), QStringLiteral("cTeam")));
    // Pair 8 is in no position at all, which is reported differently from having no twin.
    EXPECT_TRUE(ExpectError([&] { three.Twin(QStringLiteral("8")); }, kUserError,
                            QStringLiteral("Pair 8 not playing for team 1 in 1st Session")));
    ForcedMitchell();
    // In a forced Mitchell the twin is the pair of the same number in the other direction.
    EXPECT_EQ(three.Twin(QStringLiteral("5")), 5);
}

TEST_F(TeamRecordTest, TheRecordHoldsNameMembersAndLineUps)
{
    competition->SetFormat(false, false, 2, 0);
    CompetitionTeam team = Team(7, {3, 4});
    team.SetName(QStringLiteral("Reds"));
    team.SetPlayerSelected(1, 1, 3);
    BinaryWriter out;
    team.Archive(out, 38);
    // The bytes are compared exactly because this is a stored format: a changed order or field
    // width would show up here.
    EXPECT_EQ(out.data().toHex(' '), QByteArray("07 00 04 00 52 65 64 73 03 00 33 26 34 01 00 03 00 33 2c 34"));

    BinaryReader in(out.data());
    // The record begins with the team number, and Restore starts after it, so the caller has to
    // read the number first.
    in.readI16();
    CompetitionTeam named = Team(7, {9});
    named.SetName(QStringLiteral("Blues"));
    named.SetCaptainNo(9);
    // The name is kept, but the members are replaced. Pair 9 is then no longer a member, and the
    // captain falls back to 3.
    named.Restore(in, 38, false);
    EXPECT_EQ(named.GetName(true), QStringLiteral("Blues")) << "a name already held is kept";
    EXPECT_EQ(named.MemberNumbers().items(), (std::vector<qint16>{3, 4}));
    EXPECT_EQ(named.CaptainNo(), 3);
    EXPECT_EQ(named.StoredLineUp(1), QStringLiteral("3,4"));

    // The cut falls at the very end, after the name and members. They can be read without error,
    // so Restore must not apply them until the whole record has been read.
    const QByteArray cut = out.data().left(out.data().size() - 2);
    BinaryReader shortIn(cut);
    shortIn.readI16();
    CompetitionTeam kept = Team(7, {9});
    EXPECT_ANY_THROW(kept.Restore(shortIn, 38, true));
    EXPECT_EQ(kept.MemberNumbers().items(), (std::vector<qint16>{9})) << "a damaged record changes nothing";
    EXPECT_EQ(kept.GetName(true), QString());
}

TEST_F(TeamRecordTest, MergingKeepsTheLineUpsAlreadyHeld)
{
    competition->SetFormat(false, false, 2, 0);
    CompetitionTeam source = Team(1, {3, 4});
    // Choosing 4 for position 1 makes the line-up "4,4" in both sessions, because position 2 is
    // filled with the second member, also 4.
    source.SetPlayerSelected(1, 1, 4);
    source.SetPlayerSelected(2, 1, 4);
    BinaryWriter out;
    source.Archive(out, 38);
    BinaryReader in(out.data());
    in.readI16();
    CompetitionTeam held = Team(1, {3, 4});
    // The held team has a line-up for session 1 alone: "3,3", with position 1 filled from the
    // members. Merging must keep it and take just session 2 from the record.
    held.SetPlayerSelected(1, 2, 3);
    held.Restore(in, 38, true);
    EXPECT_EQ(held.LineUpSessions(), 2);
    EXPECT_EQ(held.StoredLineUp(1), QStringLiteral("3,3")) << "session 1 was held";
    EXPECT_EQ(held.StoredLineUp(2), QStringLiteral("4,4"));
}

TEST_F(TeamRecordTest, TheTeamOfAPairFollowsEveryChangeOfMembers)
{
    competition->SetFormat(false, false, 2, 0);
    competition->AllTeams = {};
    auto first = std::make_shared<CompetitionTeam>(Team(1, {1, 2}));
    auto second = std::make_shared<CompetitionTeam>(Team(2, {3}));
    competition->AddTeam(first);
    competition->AddTeam(second);
    EXPECT_EQ(competition->FindTeamContaining(2), first);
    EXPECT_EQ(competition->FindTeamContaining(3), second);
    EXPECT_EQ(competition->FindTeamContaining(4), nullptr);

    // Pair 2 has already been looked up, so an answer remembered from then would now name the
    // wrong team.
    first->Remove(2);
    second->Add(2);
    EXPECT_EQ(competition->FindTeamContaining(2), second);
    EXPECT_EQ(competition->FindTeamContaining(1), first);

    // The team is taken out of the list directly, not through a method of the competition, and the
    // lookup must still notice.
    competition->AllTeams.remove(NumberKey(2, 0));
    EXPECT_EQ(competition->FindTeamContaining(2), nullptr) << "a team dropped from the list holds no pair";

    // A new format makes its teams afresh.
    competition->SetFormat(false, true, 2, 0);
    ASSERT_NE(competition->Team(1), nullptr);
    EXPECT_EQ(competition->FindTeamContaining(1), competition->Team(1))
        << "forced Mitchell: the pairs of the team's number";
}

TEST_F(TeamRecordTest, ADamagedTeamListChangesNoTeamItMerges)
{
    competition->SetFormat(false, false, 2, 0);
    competition->AllTeams = {};
    competition->AddTeam(MakeTeam(*competition, 1, {3, 4}));
    competition->AddTeam(MakeTeam(*competition, 2, {5, 6}));
    BinaryWriter out;
    competition->ArchiveTeamList(out, 38);

    // The held team has the same number as the first archived team but another member, so any
    // merge into it would show.
    const TeamPtr held = MakeTeam(*competition, 1, {9});
    competition->AllTeams = {};
    competition->AddTeam(held);

    // The damage is at the end of the list, when the record of team 1 has already been read in
    // full. Merging team by team while reading would have changed the held team by then.
    const QByteArray cut = out.data().left(out.data().size() - 2);
    BinaryReader shortIn(cut);
    EXPECT_ANY_THROW(competition->RestoreTeamList(shortIn, 38, true));
    EXPECT_EQ(MembersOf(*held), (std::vector<int>{9})) << "the team merged before the damage is unchanged";
    // Team 2 has not been added either.
    EXPECT_EQ(competition->AllTeams.size(), 1);

    BinaryReader in(out.data());
    competition->RestoreTeamList(in, 38, true);
    EXPECT_EQ(MembersOf(*held), (std::vector<int>{3, 4}));
    // The record is merged into the existing object, so pointers held elsewhere still refer to the
    // team in the list.
    EXPECT_EQ(competition->Team(1), held) << "the held team takes the merged record";
    ASSERT_EQ(competition->AllTeams.size(), 2);
    // Pair 6 came with team 2, which was new to the list, and the lookup must know it too.
    EXPECT_EQ(competition->FindTeamContaining(6), competition->Team(2));
}

}  // namespace
}  // namespace qm

// Sessions and sections: growing and shrinking the tree, movements, missing competitors.
#include "CompetitionFixture.h"

namespace qm {
namespace {

// The tests mix two argument orders. SetMovement, GetMovement and GetOldMovement take the section
// first and the session second, so GetMovement(3, 2) is section 3 of session 2.
// MakeSureSectionExists, Seat, NumberOfTeams, DeleteSectionsAfter and the master points calls take
// the session first. Both count from 1.
class SessionsTest : public CompetitionTest {
protected:
    // A teams event of two teams of two pairs, their movement in section A.
    std::shared_ptr<FakeMovement> TwoTeams(cCompetition& c, bool unique)
    {
        // The last two arguments are the pairs in a team and the number of teams, which gives
        // teams 1 and 2 and pairs 1 to 4.
        c.SetFormat(false, false, 2, 2);
        c.SetUniqueNumbersAcrossSections(unique);
        // Two tables from pair 1 seat pairs 1 to 4, exactly the four pairs of the two teams.
        auto movement = FakeMovement::Pairs(1, 2);
        movement->pairsPerTeam = 2;
        c.SetMovement(1, 1, movement);
        return movement;
    }
};

TEST_F(SessionsTest, MakeSureSectionExistsGrowsOnlyWhatIsNeeded)
{
    cCompetition& c = Make();
    // Session 3 is asked for two sections, so sessions 2 and 3 appear, but sessions 1 and 2 stay
    // at one section.
    c.MakeSureSectionExists(3, 2);
    ASSERT_EQ(c.NumberOfSessions(), 3);
    EXPECT_EQ(c.NumberOfSections(1), 1);
    EXPECT_EQ(c.NumberOfSections(2), 1);
    EXPECT_EQ(c.NumberOfSections(3), 2);
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(c.GetSession(s).SessionNo, s);
    EXPECT_EQ(c.GetSession(3).Section(2).SectionNo, 2);
    // The maximum is taken over the sessions: section counts of 1, 1 and 2 give 2.
    EXPECT_EQ(c.MaxSectionNo(), 2);
    EXPECT_TRUE(c.MultiSectionInAnySession());
    // No movement has been set anywhere; having more than one session is enough to call for full
    // cards.
    EXPECT_EQ(c.MovementType(), MovementKind::kFullCards);
}

TEST_F(SessionsTest, AddSessionCopiesTheSectionCountAndHandsTheSessionBack)
{
    cCompetition& c = Make();
    // The single session has to survive both calls, so the count is still 1 afterwards.
    c.DeleteLastSession();
    c.UndoAddSession();
    EXPECT_EQ(c.NumberOfSessions(), 1);

    // The new session takes its section count from this one, hence the 3 expected below.
    c.SetNumberOfSections(1, 3);
    SessionPtr added;
    c.AddSession(added);
    ASSERT_TRUE(added);
    EXPECT_EQ(c.NumberOfSessions(), 2);
    // The addresses are compared because the caller must receive the stored session itself:
    // changes made through a copy would not reach the competition.
    EXPECT_EQ(&c.GetSession(2), added.get());
    EXPECT_EQ(added->SessionNo, 2);
    EXPECT_EQ(added->NumberOfSections(), 3);
    // The section exists, so the call does not raise, but its movement is empty: the count of
    // sections is copied, not their movements.
    EXPECT_FALSE(c.GetMovement(3, 2));

    c.UndoAddSession();
    EXPECT_EQ(c.NumberOfSessions(), 1);
}

TEST_F(SessionsTest, SubscriptsOutsideTheTreeRaise)
{
    // The tree here is one session of one section, so 1 is the sole valid subscript. The checks
    // try one past the end, zero, and section 2 of session 1.
    cCompetition& c = Make();
    EXPECT_EQ(ErrorNumberOf([&] { c.GetSession(2); }), err::SubscriptOutOfRange);
    EXPECT_EQ(ErrorNumberOf([&] { c.GetSession(0); }), err::SubscriptOutOfRange);
    EXPECT_EQ(ErrorNumberOf([&] { c.GetMovement(2, 1); }), err::SubscriptOutOfRange);
}

TEST_F(SessionsTest, TwentySeventhSectionIsRefused)
{
    cCompetition& c = Make();
    // Exactly 26 sections are accepted; each call below then asks for the 27th in a different way.
    c.MakeSureSectionExists(1, 26);
    const QString message = QStringLiteral("A session cannot have more than 26 sections (A to Z).");
    // This call would also need a second session. The session count checked at the end shows that
    // the refusal comes before the tree has grown.
    EXPECT_EQ(ErrorOf([&] { c.MakeSureSectionExists(2, 27); }), message);
    EXPECT_EQ(ErrorOf([&] { c.SetNumberOfSections(1, 27); }), message);
    // No section has a movement here, which is itself a reason to refuse an addition. Expecting
    // this message fixes that the limit of 26 is tested first.
    EXPECT_EQ(ErrorOf([&] { c.AddNewSection(1); }), message);
    EXPECT_EQ(c.NumberOfSessions(), 1);
    EXPECT_EQ(c.NumberOfSections(1), 26);
}

// One attempt to set a movement: the size of the tree, the kind of card (full or score sheet) and
// the error expected.
struct MovementCase {
    int sessions;
    int sections;
    bool full;
    // Empty means that the movement is accepted. It must not be null, since the test reads its
    // first character.
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. A failing case then reads "1x2 sheet" rather than a dump of bytes.
void PrintTo(const MovementCase& c, std::ostream* os)
{
    *os << c.sessions << "x" << c.sections << (c.full ? " full" : " sheet");
}

class SetMovementTest : public CompetitionTest, public ::testing::WithParamInterface<MovementCase> {};

TEST_P(SetMovementTest, PartialCardsOnlyInOneSectionOfOneSession)
{
    const MovementCase& t = GetParam();
    cCompetition& c = Make();
    // The tree has its full size before the movement is offered, because the refusal depends on
    // the number of sections and sessions.
    c.MakeSureSectionExists(t.sessions, t.sections);
    auto movement = t.full ? FakeMovement::Pairs(1, 4) : FakeMovement::ScoreSheet();
    EXPECT_EQ(ErrorOf([&] { c.SetMovement(1, t.sessions, movement); }), QString::fromLatin1(t.message));
    // Both sides are booleans: the movement must be stored exactly when no message is expected. A
    // refused score sheet therefore may not be left behind in the section.
    EXPECT_EQ(c.GetMovement(1, t.sessions) == movement, *t.message == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, SetMovementTest,
    ::testing::Values(MovementCase{1, 1, false, ""},
                      MovementCase{1, 2, false, "Full movement cards are mandatory in multi-section events"},
                      MovementCase{2, 1, false, "Full movement cards are mandatory in multi-session events"},
                      MovementCase{1, 2, true, ""}, MovementCase{2, 2, true, ""}));

TEST_F(SessionsTest, SetMovementKeepsTheOldOneUntilCleared)
{
    cCompetition& c = Make();
    c.MakeSureSectionExists(2, 2);
    auto first = FakeMovement::Pairs(1, 4);
    auto second = FakeMovement::Pairs(1, 5);
    // Setting a movement also tells it where it sits, which the next two checks read back from the
    // movement itself.
    c.SetMovement(2, 2, first);
    EXPECT_EQ(first->SessionNo(), 2);
    EXPECT_EQ(first->SectionNo(), 2);
    // Replacing the movement pushes the first one into the old slot of the same section, where it
    // stays until clearOldMovements.
    c.SetMovement(2, 2, second);
    EXPECT_EQ(c.GetMovement(2, 2), second);
    EXPECT_EQ(c.GetOldMovement(2, 2), first);
    c.clearOldMovements();
    EXPECT_FALSE(c.GetOldMovement(2, 2));
}

// One tree and the movement type expected for it. Sections other than the first of session 1 get
// no movement.
struct TypeCase {
    int sessions;
    int sections;
    int movement;  // 0 none, 1 score sheet, 2 full card, in section 1 of session 1
    MovementKind expected;
};

void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.sessions << "x" << c.sections << " card " << c.movement;
}

class MovementTypeTest : public CompetitionTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(MovementTypeTest, Classifies)
{
    const TypeCase& t = GetParam();
    cCompetition& c = Make();
    // The movement is set while there is still one section of one session. After growing, a score
    // sheet would be refused for a larger tree.
    if (t.movement == 1)
        c.SetMovement(1, 1, FakeMovement::ScoreSheet());
    if (t.movement == 2)
        c.SetMovement(1, 1, FakeMovement::Pairs(1, 3));
    c.MakeSureSectionExists(t.sessions, t.sections);
    EXPECT_EQ(c.MovementType(), t.expected);
}

// The last two cases differ although neither has a movement: two sessions already count as full
// cards, whereas two sections of one session still count as none.
INSTANTIATE_TEST_SUITE_P(Sections, MovementTypeTest,
                         ::testing::Values(TypeCase{1, 1, 0, MovementKind::kNone},
                                           TypeCase{1, 1, 1, MovementKind::kPartial},
                                           TypeCase{1, 1, 2, MovementKind::kFullCards},
                                           TypeCase{2, 1, 0, MovementKind::kFullCards},
                                           TypeCase{1, 2, 0, MovementKind::kNone}));

TEST_F(SessionsTest, AddedSectionNumbersItsPairsAfterTheSession)
{
    cCompetition& c = Make();
    c.SetNumberOfSections(1, 2);
    // Four tables seat eight pairs, so section A holds 1 to 8 and section B, starting at 9, holds
    // 9 to 16.
    Seat(1, 1, 1, 4);
    Seat(1, 2, 9, 4);
    c.AddNewSection(1);
    ASSERT_EQ(c.NumberOfSections(1), 3);
    // The cast gives access to seating(), which belongs to the fake movement.
    auto added = std::dynamic_pointer_cast<FakeMovement>(c.GetMovement(3, 1));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->SectionNo(), 3);
    // The highest number in the session is 16, so the new section starts at 17 and its eight pairs
    // end at 24.
    EXPECT_EQ(added->seating().front().ns, 17);
    EXPECT_EQ(added->MaxPlayerNo(0, true), 24);
    // The window is told once for the whole addition.
    EXPECT_EQ(window.entryTypeChanges, 1);
    // The new section is a copy, not the same movement.
    EXPECT_NE(added, c.GetMovement(2, 1));
}

TEST_F(SessionsTest, AddedLetteredSectionKeepsItsNumbersAndDropsMissingPairs)
{
    cCompetition& c = Lettered(2);
    Seat(1, 1, 1, 4);
    // Three tables here against four in section A make the source of the copy visible: a highest
    // number of 6, not 8, shows that the last section was copied.
    auto second = Seat(1, 2, 1, 3);
    second->MissingPlayer(2, false, false);
    c.AddNewSection(1);
    auto added = std::dynamic_pointer_cast<FakeMovement>(c.GetMovement(3, 1));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->MaxPlayerNo(0, true), 6);
    // The mark on pair 2 is not carried into the copy, and dropping it there must not clear it in
    // section B, which the next check confirms.
    EXPECT_TRUE(added->GetMissingPlayers().empty());
    EXPECT_EQ(second->GetMissingPlayers().size(), 1u);
}

TEST_F(SessionsTest, AddedTeamsSectionGetsItsOwnTeams)
{
    cCompetition& c = Make();
    // Without unique numbers, a competitor of a later section is numbered 1000 times the sections
    // before it plus its own number: 1001 is number 1 of section B.
    TwoTeams(c, false);
    c.AddNewSection(1);
    EXPECT_EQ(c.NumberOfTeams(1, 2), 2);
    ASSERT_TRUE(c.Team(1001));
    ASSERT_TRUE(c.Team(1002));
    // The new section's teams take the first pairs of their own section.
    EXPECT_EQ(MembersOf(*c.Team(1001)), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(MembersOf(*c.Team(1002)), (std::vector<int>{1003, 1004}));
}

// The teams of a section go with it, whether the section is deleted or its addition
// taken back: left behind, they would count with section A (one section) and join its
// draw and its results.
TEST_F(SessionsTest, ADroppedSectionTakesItsTeamsWithIt)
{
    // Both numbering modes must behave alike, as the added teams are numbered differently in each.
    for (const bool unique : {false, true}) {
        SCOPED_TRACE(unique ? "numbers unique across sections" : "section letters");
        cCompetition& c = Make();
        const auto movement = TwoTeams(c, unique);
        // Both ways of dropping a section run on the same competition, so the second pass also
        // relies on the first having left it as it was.
        for (const bool undo : {false, true}) {
            SCOPED_TRACE(undo ? "addition taken back" : "deleted");
            // Taken before the addition, because UndoAddSections needs the earlier number of
            // teams, and the earlier movement, to go back to.
            const int before = c.NumberOfTeams(1, 0);
            c.AddNewSection(1);
            ASSERT_EQ(c.NumberOfTeams(1, 2), 2);
            if (undo)
                c.UndoAddSections(1, 1, movement, before);
            else
                c.DeleteSectionsAfter(1, 1);
            EXPECT_EQ(c.NumberOfSections(1), 1);
            EXPECT_EQ(c.NumberOfTeams(1, 0), 2);
            EXPECT_EQ(c.NumberOfTeams(1, 1), 2);
            EXPECT_TRUE(c.Team(1) && c.Team(2));
            // Going down to one section switches unique numbers back on, so the mode under test is
            // set again before the next pass.
            c.SetUniqueNumbersAcrossSections(unique);
        }
    }
}

TEST_F(SessionsTest, AddingNeedsEverySectionToHaveAMovement)
{
    cCompetition& c = Make();
    // The one section has no movement, so there is nothing to copy. The call must fail without
    // leaving an empty section behind.
    EXPECT_FALSE(ErrorOf([&] { c.AddNewSection(1); }).isEmpty());
    EXPECT_EQ(c.NumberOfSections(1), 1);
}

// Adding a section to every session changes all of them or none: a later session
// without a movement, or already at 26 sections, leaves the earlier ones as they were.
TEST_F(SessionsTest, AddingToEverySessionChangesAllOrNone)
{
    // In the first pass session 2 has no movement; in the second it has one in section A but is
    // already at 26 sections.
    for (bool full : {false, true}) {
        cCompetition& c = Make();
        c.MakeSureSectionExists(2, 1);
        Seat(1, 1, 1, 4);
        if (full) {
            Seat(2, 1, 1, 4);
            c.MakeSureSectionExists(2, 26);
        }
        // Session -1 stands for every session.
        EXPECT_FALSE(ErrorOf([&] { c.AddNewSection(-1); }).isEmpty()) << full;
        // Session 1 has its movement and room to grow, so it would change if the sessions were
        // handled one by one without checking all of them first.
        EXPECT_EQ(c.NumberOfSections(1), 1) << full;
        EXPECT_EQ(c.NumberOfSections(2), full ? 26 : 1) << full;
        // The window must hear nothing of an addition that did not take place.
        EXPECT_EQ(window.entryTypeChanges, 0) << full;
    }

    // The same call succeeds once both sessions have a movement in their one section, and both
    // grow.
    cCompetition& c = Make();
    c.MakeSureSectionExists(2, 1);
    Seat(1, 1, 1, 4);
    Seat(2, 1, 1, 4);
    c.AddNewSection(-1);
    EXPECT_EQ(c.NumberOfSections(1), 2);
    EXPECT_EQ(c.NumberOfSections(2), 2);
}

TEST_F(SessionsTest, DeletingDownToOneSectionRestoresUniqueNumbers)
{
    cCompetition& c = Lettered(3);
    c.DeleteSectionsAfter(1, 2);
    EXPECT_EQ(c.NumberOfSections(1), 2);
    EXPECT_FALSE(c.UniqueNumbersAcrossSections());
    // Asking to keep no section still leaves one: a session does not go below a single section.
    c.DeleteSectionsAfter(1, 0);
    EXPECT_EQ(c.NumberOfSections(1), 1);
    // Letters serve to tell sections apart, so with one section left the numbering returns to
    // unique numbers.
    EXPECT_TRUE(c.UniqueNumbersAcrossSections());
}

TEST_F(SessionsTest, EnsureValidMovementsFillsGapsFromEarlierSections)
{
    cCompetition& c = Make();
    c.MakeSureSectionExists(2, 2);
    // The name marks the origin: it travels with a copy, so each filled section can be traced to
    // this movement.
    auto first = Seat(1, 1, 1, 4, QStringLiteral("First"));
    c.EnsureValidMovementsAllSections();
    // Section A of session 2 copies session 1's; session 1 has no section B, so
    // session 2's section B copies its section A.
    for (auto [section, session] : {std::pair{1, 2}, {2, 2}}) {
        ASSERT_TRUE(c.GetMovement(section, session));
        EXPECT_EQ(c.GetMovement(section, session)->MovementName(), "First");
        // Equal names but different objects: the later sections must not share the movement of
        // session 1.
        EXPECT_NE(c.GetMovement(section, session), first);
    }
}

TEST_F(SessionsTest, EnsureValidMovementsNeedsAFullCardSomewhere)
{
    cCompetition& c = Make();
    c.EnsureValidMovementsAllSections();  // one section of one session: nothing needed
    // Two sections without any movement leave nothing to copy from.
    c.SetNumberOfSections(1, 2);
    const QString message = QStringLiteral("No full movement card for multi-session or multi-section competition.");
    EXPECT_EQ(ErrorOf([&] { c.EnsureValidMovementsAllSections(); }), message);
    // Back to one section first, so that the second error is owed to the number of sessions alone.
    c.SetNumberOfSections(1, 1);
    c.MakeSureSectionExists(2, 1);
    EXPECT_EQ(ErrorOf([&] { c.EnsureValidMovementsAllSections(); }), message);
}

TEST_F(SessionsTest, MasterPointsValidity)
{
    cCompetition& c = Make();
    c.MakeSureSectionExists(2, 3);
    // Session -1 asks about any session and section 0 about any section; at first no section is
    // valid.
    EXPECT_FALSE(c.ValidMasterPointsIn(-1, 0));
    // A single flag is set, at section 3 of session 2. It is found directly, through section 0 and
    // through session -1, but not when section 2 is asked for.
    c.SetValidMasterPointsIn(2, 3, true);
    EXPECT_TRUE(c.ValidMasterPointsIn(2, 3));
    EXPECT_TRUE(c.ValidMasterPointsIn(2, 0));
    EXPECT_TRUE(c.ValidMasterPointsIn(-1, 3));
    EXPECT_FALSE(c.ValidMasterPointsIn(-1, 2));
    // In the setter, section 0 reaches the sections of the session, so the flag of section 3 goes
    // too.
    c.SetValidMasterPointsIn(2, 0, false);
    EXPECT_FALSE(c.ValidMasterPointsIn(-1, 0));
}

TEST_F(SessionsTest, MissingCompetitorsNeedEverySectionsMovement)
{
    cCompetition& c = Lettered(2);
    auto first = Seat(1, 1, 1, 4);
    // An earlier mark, there to show whether a refused call touches the section.
    first->MissingPlayer(3, false, false);
    const std::vector<cCompetitorID> missing{cCompetitorID(5, false, false)};
    // Pair 5 belongs to section A, which has a movement. The call is refused all the same, because
    // section B has none.
    EXPECT_EQ(ErrorOf([&] { c.SetAllMissingCompetitors(1, missing); }),
              "Attempting to set missing players without movement information");
    // Nothing changed, not even in the section that has a movement.
    ASSERT_EQ(first->GetMissingPlayers().size(), 1u);
    EXPECT_EQ(first->GetMissingPlayers().front().SectionAndNumber(), 3);

    // Likewise for a competitor of a section the session does not have.
    Seat(1, 2, 1, 4);
    // 2001 is number 1 of section C, and the session has just A and B. Both of these now have
    // movements, so the error is the subscript and not the earlier refusal.
    EXPECT_EQ(ErrorNumberOf([&] { c.SetAllMissingCompetitors(1, {cCompetitorID(2001, false, false)}); }),
              err::SubscriptOutOfRange);
    EXPECT_EQ(first->GetMissingPlayers().size(), 1u);
}

TEST_F(SessionsTest, MissingCompetitorsAreSetPerSectionAndReadBackWithLetters)
{
    cCompetition& c = Lettered(2);
    auto first = Seat(1, 1, 1, 4);
    auto second = Seat(1, 2, 1, 4);
    first->MissingPlayer(6, false, false);
    // The list replaces the old marks of the whole session: naming B3 alone also clears pair 6 of
    // section A.
    c.SetAllMissingCompetitors(1, {cCompetitorID(1003, false, false)});
    EXPECT_TRUE(first->GetMissingPlayers().empty());
    ASSERT_EQ(second->GetMissingPlayers().size(), 1u);
    // Inside its movement the pair is plain 3; reading it back through the competition adds the
    // section again, giving 1003, shown as B3.
    EXPECT_EQ(second->GetMissingPlayers().front().SectionAndNumber(), 3);

    const std::vector<cCompetitorID> all = c.AllMissingCompetitors(1);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().SectionAndNumber(), 1003);
    EXPECT_EQ(all.front().ToString(c), "B3");
}

TEST_F(SessionsTest, MissingCompetitorsNumberedAcrossSectionsAreFoundAfterTheOldMarksAreCleared)
{
    cCompetition& c = Make();
    c.SetNumberOfSections(1, 2);
    auto first = Seat(1, 1, 1, 4);
    auto second = Seat(1, 2, 9, 4);
    // Numbers run through both sections here, so 12 does not tell its section by itself and has to
    // be looked up in the movements.
    second->MissingPlayer(12, false, false);
    // Pair 12 is in no movement while it is marked missing; setting it again must
    // still mark it in its own section.
    c.SetAllMissingCompetitors(1, {cCompetitorID(12, false, false)});
    EXPECT_TRUE(first->GetMissingPlayers().empty());
    ASSERT_EQ(second->GetMissingPlayers().size(), 1u);
    EXPECT_EQ(second->GetMissingPlayers().front().SectionAndNumber(), 12);
}

TEST_F(SessionsTest, RefusalsAreCollectedOncePerSection)
{
    cCompetition& c = Lettered(3);
    auto first = Seat(1, 1, 1, 4);
    auto second = Seat(1, 2, 1, 4);
    auto third = Seat(1, 3, 1, 4);
    // The old mark of section A, which has to return after the refusal.
    first->MissingPlayer(6, false, false);
    // Makes the fake movement of section B refuse with this text.
    second->refusal = QStringLiteral("Not here.");
    // Section C accepts one missing pair and refuses the second.
    EXPECT_EQ(ErrorOf([&] {
                  // The list gives two pairs to section B, one to section A and two to section C,
                  // with the sections out of order.
                  c.SetAllMissingCompetitors(1, {cCompetitorID(1002, false, false), cCompetitorID(1004, false, false),
                                                 cCompetitorID(3, false, false), cCompetitorID(2001, false, false),
                                                 cCompetitorID(2002, false, false)});
              }),
              "Not here.\r\nError in section C:\r\n\r\nYou cannot have more than one missing pair in pairs or teams.");
    // Section B refuses 1002, and 1004 is then not tried, so its message appears once.
    EXPECT_EQ(second->missingCalls, 1);
    // Nothing of the refused set stays: every section has its old marks back.
    ASSERT_EQ(first->GetMissingPlayers().size(), 1u);
    // Pair 3 of section A causes no message of its own, yet it does not replace pair 6, because
    // other sections refused.
    EXPECT_EQ(first->GetMissingPlayers().front().SectionAndNumber(), 6);
    // Pair 2001 had been accepted before 2002 was refused, and is taken back.
    EXPECT_TRUE(third->GetMissingPlayers().empty());
}

}  // namespace
}  // namespace qm

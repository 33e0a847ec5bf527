// Swiss pairs movements from the wizard's Swiss page: one-round matches in every
// board usage, matches whose boards circulate round the table groups with the
// refusals of groups they cannot circulate round, the triple table's queries, and
// who sat out.
#include "tests/movements/MovementFixture.h"
#include "tests/support/MovementChecker.h"
#include "tests/support/Scripted.h"

#include "program/movements/WizardSettings.h"

namespace qm {
namespace {

class SwissTest : public MovementTest {
protected:
    static WizardSettings Swiss(int tables, int groupSize, int boardsPerMatch, bool skipOwn,
                                SwissBoardUsage usage = SwissBoardUsage::CommonSet)
    {
        WizardSettings s;
        s.Choice = WizardChoice::SwissPairs;
        s.Swiss.Tables = tables;
        s.Swiss.GroupSize = groupSize;
        s.Swiss.BoardsPerMatch = boardsPerMatch;
        s.Swiss.SkipOwnBoards = skipOwn;
        s.Swiss.Usage = usage;
        return s;
    }

    cMovement& Generate(const WizardSettings& settings)
    {
        cMovement& m = Make();
        m.InitialiseFromWizard(1, settings);
        return m;
    }

    static std::vector<int> Sets(const cMovement& m, int table) { return Ints(m.Table(table).BoardSet); }
};

TEST_F(SwissTest, BoardsCirculateRoundGroupsOfFive)
{
    cMovement& m = Generate(Swiss(10, 5, 20, true));
    EXPECT_TRUE(m.IsSwissPairs());
    EXPECT_EQ(m.SwissFlags(), 3) << "Swiss pairs whose boards circulate";
    EXPECT_EQ(m.TableGroupSize(), 5);
    EXPECT_EQ(m.MaxRoundsPerTable(), 4);
    EXPECT_EQ(m.ConstantSetSize(), 4);
    EXPECT_EQ(Sets(m, 1), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(Sets(m, 5), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Sets(m, 6), (std::vector<int>{2, 3, 4, 5}));
    const char* boardCodes[] = {"#5", "#1", "#2", "#3", "#4"};
    for (int t = 1; t <= 10; ++t) {
        EXPECT_EQ(m.NSAtTable(t, 4, true), 2 * t - 1) << t;
        EXPECT_EQ(m.EWAtTable(t, 4, true), 2 * t) << t;
    }
    for (int t = 1; t <= 5; ++t)
        EXPECT_EQ(m.Table(t).BoardInstructions, QString::fromLatin1(boardCodes[t - 1])) << t;
    EXPECT_EQ(m.Table(6).BoardInstructions, QStringLiteral("#10"));
    EXPECT_EQ(m.Table(1).NSInstructions, QStringLiteral("#1N"));
    EXPECT_EQ(m.Table(1).EWInstructions, QStringLiteral("#1E"));
    EXPECT_EQ(Ints(m.BoardsAtTable(1, 1)), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(CheckSwissRounds(m), QStringList());

    // Asked for two sets a round, a Swiss match still plays one.
    cMovement& split = Make();
    split.InitialiseFromWizard(2, Swiss(10, 5, 20, true));
    EXPECT_EQ(split.BoardSetsPerRound(), 1);
    EXPECT_EQ(Ints(split.Table(1).BoardSet), (std::vector<int>{2, 3, 4, 5}));
}

// A match whose boards circulate round its group is all of the group's sets: the
// next session's first board, the match length offered for it and a new length
// chosen all go by that total, on a movement made, read from its card or from the
// results file. The card still gives one set's boards, as it always has.
TEST_F(SwissTest, ACirculatingMatchCountsEveryBoardOfItsGroup)
{
    cMovement& made = Generate(Swiss(10, 5, 20, true));
    made.SetMovementName(QStringLiteral("Swiss"));
    const QByteArray card = made.MovementCardBytes();
    EXPECT_TRUE(card.contains(";Tot=4;Grp=5;")) << card.toStdString();
    cMovement& fromCard = Make();
    ScriptedPrompter quiet;
    EXPECT_TRUE(fromCard.ParseMovementCard(card, quiet));
    cMovement& fromFile = ReadBackFromFile(made);
    for (cMovement* m : {&made, &fromCard, &fromFile}) {
        SCOPED_TRACE(m == &made ? "made" : m == &fromCard ? "card" : "file");
        EXPECT_EQ(m->TotalBoards(), 20);
        EXPECT_EQ(m->ConstantSetSize(), 4);
        EXPECT_EQ(RangeText(*m), QStringLiteral("N1S0 1-4, N2S0 5-8, N3S0 9-12, N4S0 13-16, N5S0 17-20"));
        const BoardCountList counts = m->PopulateTotalBoardsList();
        ASSERT_GE(counts.selected, 0);
        EXPECT_EQ(counts.items[static_cast<size_t>(counts.selected)].data, 20) << "the match's own total is offered";
        m->SetTotalBoards(15);
        EXPECT_EQ(m->ConstantSetSize(), 3);
        EXPECT_EQ(m->TotalBoards(), 15);
    }
    // A file saved before such a match was marked reads back marked: five sets of
    // the 3 boards just set.
    MovementBuilder(made).SwissFlags(1);
    ASSERT_EQ(made.TotalBoards(), 3);
    EXPECT_EQ(ReadBackFromFile(made).TotalBoards(), 15);

    // A one-round match is one set whatever its card.
    cMovement& oneRoundMade = Generate(Swiss(4, 2, 6, false, SwissBoardUsage::SingleBox));
    oneRoundMade.SetMovementName(QStringLiteral("Swiss"));
    cMovement& oneRound = Make();
    EXPECT_TRUE(oneRound.ParseMovementCard(oneRoundMade.MovementCardBytes(), quiet));
    EXPECT_EQ(oneRound.SwissFlags(), 1);
    EXPECT_EQ(oneRound.TotalBoards(), 6);
}

TEST_F(SwissTest, TwoRowsShareTheFirstRowsBoards)
{
    WizardSettings s = Swiss(6, 6, 24, true);
    s.Swiss.TwoRows = true;
    cMovement& m = Generate(s);
    EXPECT_EQ(m.MaxRoundsPerTable(), 2);
    EXPECT_EQ(m.ConstantSetSize(), 8);
    const std::vector<std::vector<int>> sets = {{2, 3}, {3, 1}, {1, 2}};
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(Sets(m, t), sets[static_cast<size_t>(t - 1)]) << t;
        EXPECT_EQ(Sets(m, t + 3), sets[static_cast<size_t>(t - 1)]) << t;
        EXPECT_EQ(m.Table(t + 3).BoardInstructions, QStringLiteral("#=%1").arg(t)) << t;
    }
    EXPECT_EQ(CheckSwissRounds(m), QStringList());
    EXPECT_EQ(CheckMovement(m), QStringList());
}

TEST_F(SwissTest, OneRoundMatchesInEachBoardUsage)
{
    WizardSettings single = Swiss(7, 2, 8, false, SwissBoardUsage::SingleBox);
    single.Swiss.HighestBoard = 24;
    cMovement& m = Generate(single);
    EXPECT_EQ(m.MaxRoundsPerTable(), 1);
    EXPECT_EQ(m.BoardsPerBox(), 24);
    std::vector<int> sets;
    std::vector<int> boxes;
    for (int t = 1; t <= 7; ++t) {
        sets.push_back(m.Table(t).BoardSet.at(1));
        boxes.push_back(m.Table(t).BoxNo);
    }
    EXPECT_EQ(sets, (std::vector<int>{1, 1, 2, 2, 3, 3, 1}));
    EXPECT_EQ(boxes, (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Ints(m.BoardsAtTable(5, 1)), (std::vector<int>{17, 18, 19, 20, 21, 22, 23, 24}));
    EXPECT_EQ(m.Table(1).BoardInstructions, QString());

    cMovement& perGroup = Generate(Swiss(5, 2, 12, false, SwissBoardUsage::BoxPerGroup));
    for (int t = 1; t <= 5; ++t) {
        EXPECT_EQ(perGroup.Table(t).BoardSet.at(1), 1) << t;
        EXPECT_EQ(perGroup.Table(t).BoxNo, (t - 1) / 2) << t;
    }
    // Without groups every table plays the one duplicated set.
    cMovement& common = Generate(Swiss(4, 0, 6, false));
    EXPECT_EQ(common.TotalBoards(), 6);
    for (int t = 1; t <= 4; ++t)
        EXPECT_EQ(Ints(common.BoardsAtTable(t, 1)), (std::vector<int>{1, 2, 3, 4, 5, 6})) << t;
}

TEST_F(SwissTest, TripleTable)
{
    WizardSettings s = Swiss(6, 3, 12, false, SwissBoardUsage::SingleBox);
    s.Swiss.Triple = true;
    cMovement& m = Generate(s);
    EXPECT_EQ(m.SwissFlags(), 5);
    EXPECT_TRUE(m.isSwissPairsTripleTable(6));
    EXPECT_EQ(m.Table(6).NSInstructions, QStringLiteral("Sit out next"));
    EXPECT_EQ(m.SwissTriplesPair(false), 13);
    EXPECT_EQ(cMovement::SwissTriplesBmFlagValue(), 16);
    // One round of 12 boards: each pair meets each of the others over a third of them.
    EXPECT_EQ(m.CompWasAtTriplesTable(cCompetitorID(13, false, false)), 4);
    EXPECT_EQ(m.CompWasAtTriplesTable(cCompetitorID(11, false, false)), 4);
    EXPECT_EQ(Ints(m.BoardsAtTable(6, 2)), (std::vector<int>{17, 18, 19, 20}));

    // Boards that circulate round the group would leave the triple table's three
    // parts unknown: its sub-rounds would play the first set alone while the card
    // shares out every set.
    s.Swiss.SkipOwnBoards = true;
    cMovement& circulating = Make();
    EXPECT_TRUE(ExpectError([&] { circulating.InitialiseFromWizard(1, s); }, kUserError,
                            QStringLiteral("The last table cannot be a triple when players don't play the boards "
                                           "they themselves set up."),
                            kMovementSource));
}

TEST_F(SwissTest, GroupsTheBoardsCannotCirculateRoundAreRefused)
{
    const struct {
        int tables, group, boards;
        bool twoRows;
        SwissBoardUsage usage;
        const char* message;
    } cases[] = {
        {0, 0, 20, false, SwissBoardUsage::CommonSet, "A Swiss pairs movement needs at least one table."},
        {10, 0, 20, false, SwissBoardUsage::CommonSet, "Table groupings not set"},
        {10, 0, 20, false, SwissBoardUsage::SingleBox, "Table groupings not set"},
        {10, 0, 20, false, SwissBoardUsage::BoxPerGroup, "Table groupings not set"},
        // Less than a board a round: the step rounds to nothing.
        {20, 10, 4, false, SwissBoardUsage::CommonSet,
         "4 boards per match cannot be shared out among groups of 10 tables."},
        // Six sets of 3 round seven tables: a set comes back to the table it was dealt at.
        {14, 7, 18, false, SwissBoardUsage::CommonSet,
         "18 boards per match cannot be shared out among groups of 7 tables."},
        // Four sets for the five rounds of a row of 6: one comes round again.
        {24, 12, 9, true, SwissBoardUsage::CommonSet,
         "9 boards per match cannot be shared out among groups of 12 tables."},
        {4, 1, 8, false, SwissBoardUsage::CommonSet,
         "8 boards per match cannot be shared out among groups of 1 tables."},
    };
    for (const auto& c : cases) {
        WizardSettings s = Swiss(c.tables, c.group, c.boards, true, c.usage);
        s.Swiss.TwoRows = c.twoRows;
        cMovement& m = Make();
        EXPECT_TRUE(ExpectError([&] { m.InitialiseFromWizard(1, s); }, kUserError, QString::fromLatin1(c.message),
                                kMovementSource))
            << c.message;
        EXPECT_EQ(m.MaxTableNo(), 0) << c.message;
    }
    // A one-round match only needs groups where they choose the boards.
    cMovement& m = Make();
    EXPECT_TRUE(ExpectError([&] { m.InitialiseFromWizard(1, Swiss(4, 0, 8, false, SwissBoardUsage::SingleBox)); },
                            kUserError, QStringLiteral("Table groupings not set"), kMovementSource));
}

// Every group size of the wizard's list, in one row or two, at every number of
// boards a match it accepts: two full groups, each from its own box.
TEST_F(SwissTest, EveryAcceptedMatchKeepsPlayersOffTheirOwnBoards)
{
    for (int g = 2; g <= 12; ++g)
        for (bool twoRows : {false, true}) {
            int accepted = 0;
            for (int bpm = 1; bpm <= 40; ++bpm) {
                WizardSettings s = Swiss(2 * g, g, bpm, true, SwissBoardUsage::BoxPerGroup);
                s.Swiss.TwoRows = twoRows;
                cMovement& m = Make();
                const std::optional<Error> raised = RaisedBy([&] { m.InitialiseFromWizard(1, s); });
                const std::string what =
                    "groups of " + std::to_string(g) + (twoRows ? " in two rows, " : ", ") + std::to_string(bpm);
                if (raised) {
                    EXPECT_TRUE(raised->description().contains(QStringLiteral("cannot be shared out"))) << what;
                    continue;
                }
                ++accepted;
                EXPECT_EQ(CheckSwissRounds(m), QStringList()) << what;
                if (m.MaxRoundsPerTable() >= 2)
                    EXPECT_EQ(CheckMovement(m), QStringList()) << what;
            }
            // A multiple of the group (or of a row of two tables or more) always circulates.
            if (!twoRows || (g % 2 == 0 && g >= 4))
                EXPECT_GE(accepted, 1) << g << (twoRows ? " two rows" : "");
        }
}

// ---- The triple table and who sat out ------------------------------------------

TEST_F(SwissTest, TriplesQueries)
{
    cMovement& m = SwissTriples();
    int ns = 0;
    int ew = 0;
    int third = 0;
    m.getTriplesPairs(ns, ew, third);
    EXPECT_EQ(std::vector<int>({ns, ew, third}), (std::vector<int>{5, 6, 7}));
    for (int pair : {5, 6, 7})
        EXPECT_EQ(m.CompWasAtTriplesTable(cCompetitorID(pair, false, false)), 4) << pair;
    EXPECT_EQ(m.CompWasAtTriplesTable(cCompetitorID(1, false, false)), -1);

    cMovement& plain = Generate(Swiss(3, 0, 12, false));
    int untouched[] = {-5, -6, -7};
    plain.getTriplesPairs(untouched[0], untouched[1], untouched[2]);
    EXPECT_EQ(std::vector<int>(std::begin(untouched), std::end(untouched)), (std::vector<int>{-5, -6, -7}));
    for (int pair : {1, 5, 6, 7})
        EXPECT_EQ(plain.CompWasAtTriplesTable(cCompetitorID(pair, false, false)), -1) << pair;
}

TEST_F(SwissTest, SatOutInRound)
{
    cMovement& m = Generate(Swiss(3, 0, 12, false));
    EXPECT_FALSE(m.SatOutInRound(cCompetitorID(3, false, false), 1));
    EXPECT_TRUE(m.SatOutInRound(cCompetitorID(9, false, false), 1));  // seated nowhere
    m.MissingPlayer(4, false, true);
    EXPECT_TRUE(m.SatOutInRound(cCompetitorID(3, false, false), 1));  // facing the missing pair
    EXPECT_FALSE(m.SatOutInRound(cCompetitorID(1, false, false), 1));
    EXPECT_FALSE(m.SatOutInRound(cCompetitorID(6, false, false), 1));
}

}  // namespace
}  // namespace qm

// The progress of a session: the state tree built from the movement rows with the
// boards whose results are in, and the round queries of one table.
#include "platform/Error.h"
#include "tests/support/ExpectError.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <QVariantMap>

#include <vector>

namespace qm {
namespace {

// Fixture for tests that work on a real event file. SetUp opens it through primed, the helpers
// write movement and result rows straight into its tables, and the tests then ask object for a
// state tree or a round query. The rows go in beside the object, so a query has to find rows added
// after SetUp. A tree already returned does not follow later rows, which is why tests that add
// some ask for it again.
class ProgressTest : public WirelessTest {
protected:
    void SetUp() override { object = primed(eventPath()); }

    void insert(const QString& table, const QVariantMap& columns) { Insert(eventPath(), table, columns); }
    // A RoundData row: NS 1, EW 2, South 3, West 4 unless more says otherwise.
    void roundRow(int section, int table, int round, int low, int high, const QVariantMap& more = {})
    {
        QVariantMap row{
            {QStringLiteral("Section"), section}, {QStringLiteral("Table"), table}, {QStringLiteral("Round"), round},
            {QStringLiteral("NSPair"), 1},        {QStringLiteral("EWPair"), 2},    {QStringLiteral("LowBoard"), low},
            {QStringLiteral("HighBoard"), high},  {QStringLiteral("South"), 3},     {QStringLiteral("West"), 4}};
        // Inserting a map replaces the values of keys already there, so more can override a
        // default, even with a null, and can add columns such as CustomBoards.
        row.insert(more);
        insert(QStringLiteral("RoundData"), row);
    }
    // A result of a board at a table and running round.
    void result(int section, int table, int round, int board, bool erased = false)
    {
        // The pairs match roundRow's defaults, 1 and 2. An erased row carries 1 here, which
        // FirstIncompleteRound takes as no result while FirstUnscoredRound still counts it.
        insert(QStringLiteral("ReceivedData"), {{QStringLiteral("Section"), section},
                                                {QStringLiteral("Table"), table},
                                                {QStringLiteral("Round"), round},
                                                {QStringLiteral("Board"), board},
                                                {QStringLiteral("PairNS"), 1},
                                                {QStringLiteral("PairEW"), 2},
                                                {QStringLiteral("Erased"), erased ? 1 : 0}});
    }
    // Makes the event an individual one. From then on a zero in West empties a seat, which it does
    // not do in a pairs event.
    void individual()
    {
        Exec(eventPath(), {QStringLiteral("INSERT INTO ZelCompetitionDetails (Individual) VALUES (1)")});
    }

    std::unique_ptr<Tabulink> object;
};

// ---------------------------------------------------------------- the tree alone

TEST(CompetitionStateTree, RoundsTablesAndTheEventCountWhatIsLeftToScore)
{
    bmRoundState round;
    // The bounds are given high to low and still mean boards 1 to 3.
    round.add(3, 1);
    EXPECT_EQ(round.boardList(), QStringLiteral("1-3"));
    round.markAsPlayed(2);
    round.markAsPlayed(2);
    round.markAsNotPlayed(7);
    // Three boards less one played: marking board 2 twice counts once, and clearing board 7, which
    // the round does not have, changes nothing.
    EXPECT_EQ(round.boardsToScore(), 2);
    EXPECT_EQ(round.toScoreList(), QStringLiteral("1, 3"));
    round.markAsPlayed(9);  // not one of the round's boards, still counted
    // Boards 2 and 9 are now marked, so the count is 3 - 2 = 1, while the list goes by the round's
    // own boards and still names two. The count and the list can therefore differ.
    EXPECT_EQ(round.boardsToScore(), 1);
    EXPECT_EQ(round.toScoreList(), QStringLiteral("1, 3"));
    EXPECT_FALSE(round.isSitOut());
    // A round to which no boards were added counts as a sit-out.
    EXPECT_TRUE(bmRoundState().isSitOut());

    bmTableState table;
    // Section 2 gives the letter B because the last argument asks for letters; with false the name
    // is the table number alone.
    table.setSectionAndTable(2, 7, true);
    EXPECT_EQ(table.tableName(), QStringLiteral("B7"));
    EXPECT_TRUE(ExpectError([&] { table.setTableName(QStringLiteral("X")); }, kUserError,
                            QStringLiteral("Let method only present for binary compatibility of object. It should "
                                           "never be used."),
                            QStringLiteral("bmTableState::tableName")));
    EXPECT_EQ(table.tableName(), QStringLiteral("B7"));
    // Rounds are numbered from 1, so adding to round 0 raises.
    EXPECT_TRUE(ExpectError([&] { table.addRoundData(0, 1, 2); }, err::SubscriptOutOfRange,
                            QStringLiteral("Subscript out of range")));
    table.addRoundData(2, 1, 2);
    // A second call for the same round adds to its boards instead of replacing them, giving 1-2
    // and 5.
    table.addRoundData(2, 5, 5);
    table.noteSitOut(4);
    table.markAsPlayed(3, 1);  // no round 3: nothing
    // nRounds is the highest round noted, here 4 from the sit-out, not the number of rounds that
    // were added. A round in a gap or past the end gives a null pointer, so callers must test for
    // it.
    EXPECT_EQ(table.nRounds(), 4);
    EXPECT_EQ(table.roundState(1), nullptr);
    EXPECT_EQ(table.roundState(5), nullptr);
    ASSERT_NE(table.roundState(2), nullptr);
    EXPECT_EQ(table.roundState(2)->boardList(), QStringLiteral("1-2, 5"));
    // Boards 1, 2 and 5 of round 2; the sit-out in round 4 adds nothing.
    EXPECT_EQ(table.countNotScored(), 3);

    bmCompState state;
    bmTableState other;
    other.setSectionAndTable(1, 7, false);
    other.addRoundData(1, 1, 4);
    state.addTable(table);
    state.addTable(other);
    bmTableState twin;
    twin.setSectionAndTable(2, 7, true);
    state.addTable(twin);  // same name: only the first is found by it
    EXPECT_EQ(state.tableCount(), 3);
    // Four rounds identify the first B7, since the twin has none.
    EXPECT_EQ(state.findTableByName(QStringLiteral("B7"))->nRounds(), 4);
    EXPECT_EQ(state.findTableByName(QStringLiteral("C7")), nullptr);
    // 3 from B7, 4 from the other table and 0 from the twin. The twin is part of the sums even
    // though it cannot be found by name.
    EXPECT_EQ(state.scoresToCome(), 7);
    EXPECT_EQ(state.MaxRounds(), 4);
    // Tables are numbered from 1, so with three of them 4 raises, whereas an unknown name gives
    // null.
    EXPECT_TRUE(
        ExpectError([&] { state.table(4); }, err::SubscriptOutOfRange, QStringLiteral("Subscript out of range")));
}

// Each round's 30000 boards fit a signed 16-bit number, whose limit is 32767, but their sum of
// 60000 does not. The count must raise then, not wrap round to a wrong value.
TEST(CompetitionStateTree, SumsBeyondSixteenBitsOverflow)
{
    bmTableState table;
    table.addRoundData(1, 1, 30000);
    table.addRoundData(2, 1, 30000);
    EXPECT_TRUE(ExpectError([&] { (void)table.countNotScored(); }, err::Overflow, QStringLiteral("Overflow")));
}

// ---------------------------------------------------------------- from the database

TEST_F(ProgressTest, AnEmptyMovementGivesAnEmptyState)
{
    // Without movement rows the tree still comes back, with no tables, and its sums give 0 instead
    // of raising.
    const bmCompState state = object->getCompetitionState();
    EXPECT_EQ(state.tableCount(), 0);
    EXPECT_FALSE(state.isMultiSection);
    EXPECT_EQ(state.MaxRounds(), 0);
    EXPECT_EQ(state.scoresToCome(), 0);
}

TEST_F(ProgressTest, TablesAreNamedWithSectionLettersOnlyWhenThereAreSeveralSections)
{
    roundRow(1, 2, 1, 1, 2);
    // Written after table 2 but expected first: the tree orders tables by number, not by the order
    // of the rows.
    roundRow(1, 1, 1, 3, 4);
    bmCompState state = object->getCompetitionState();
    ASSERT_EQ(state.tableCount(), 2);
    EXPECT_EQ(state.table(1).tableName(), QStringLiteral("1"));
    EXPECT_EQ(state.table(2).tableName(), QStringLiteral("2"));

    // One row in a second section changes the names in the first as well: table 1 becomes A1. The
    // order is by section and then table, so B1 comes third.
    roundRow(2, 1, 1, 1, 2);
    state = object->getCompetitionState();
    EXPECT_TRUE(state.isMultiSection);
    ASSERT_EQ(state.tableCount(), 3);
    EXPECT_EQ(state.table(1).tableName(), QStringLiteral("A1"));
    EXPECT_EQ(state.table(3).tableName(), QStringLiteral("B1"));
    EXPECT_EQ(state.table(3).sectionNumber(), 2);
}

TEST_F(ProgressTest, EmptySeatsMakeSitOutsThatAreNotCounted)
{
    roundRow(1, 1, 1, 1, 2, {{QStringLiteral("NSPair"), 0}});
    // Both pair numbers are nonzero, so the round is played. It is the one that gives table 1 its
    // two boards to score; round 1 keeps its board list but counts for nothing.
    roundRow(1, 1, 2, 3, 4, {{QStringLiteral("NSPair"), 301}, {QStringLiteral("EWPair"), 302}});
    roundRow(1, 2, 1, 5, 6, {{QStringLiteral("West"), 0}});
    bmCompState state = object->getCompetitionState();
    // A reference into state, to be used only before state is assigned again below.
    const bmTableState& first = state.table(1);
    EXPECT_TRUE(first.roundState(1)->isSitOut());
    EXPECT_EQ(first.roundState(1)->boardList(), QStringLiteral("1-2"));
    EXPECT_FALSE(first.roundState(2)->isSitOut());
    EXPECT_EQ(first.countNotScored(), 2);
    EXPECT_FALSE(state.table(2).roundState(1)->isSitOut()) << "a pairs event has no West seat";

    individual();
    state = object->getCompetitionState();
    // The same row is now a sit-out, which leaves only boards 3 and 4 of table 1 to come.
    EXPECT_TRUE(state.table(2).roundState(1)->isSitOut());
    EXPECT_EQ(state.scoresToCome(), 2);
}

TEST_F(ProgressTest, RoundsWithoutRowsHaveNoState)
{
    for (int round : {1, 2, 4})
        roundRow(1, 1, round, round, round);
    const bmCompState state = object->getCompetitionState();
    EXPECT_EQ(state.table(1).nRounds(), 4);
    // Round 3 lies below the highest round but has no row, so its state is null and not an empty
    // round.
    EXPECT_EQ(state.table(1).roundState(3), nullptr);
}

TEST_F(ProgressTest, BoardsWithResultsAreMarkedPlayedErasedOnesToo)
{
    roundRow(1, 1, 1, 1, 3);
    roundRow(2, 1, 1, 1, 3);
    result(27, 1, 1, 1);  // a section without a letter: skipped, the rows after it count
    result(1, 1, 1, 2);
    result(2, 1, 1, 3, true);
    result(2, 9, 1, 1);  // a table the movement lacks: skipped
    bmCompState state = object->getCompetitionState();
    ASSERT_EQ(state.tableCount(), 2);
    const bmRoundState* a1 = state.table(1).roundState(1);
    // Only board 2 of section 1 has a result here. Marks change what is left to score but not the
    // round's board list.
    EXPECT_EQ(a1->boardsToScore(), 2);
    EXPECT_EQ(a1->toScoreList(), QStringLiteral("1, 3"));
    EXPECT_EQ(a1->boardList(), QStringLiteral("1-3"));
    EXPECT_EQ(state.table(2).roundState(1)->toScoreList(), QStringLiteral("1-2"));

    // A tree named without letters matches rows by table number alone.
    bmCompState plain;
    bmTableState table;
    table.setSectionAndTable(1, 1, false);
    table.addRoundData(1, 1, 3);
    plain.addTable(table);
    // Marks the caller's own tree in place. Table 1's rows from sections 27, 1 and 2 hold boards
    // 1, 2 and 3 and all match now, so nothing is left to score.
    object->updateCompetitionState(plain);
    EXPECT_EQ(plain.table(1).roundState(1)->toScoreList(), QString());
}

TEST_F(ProgressTest, AnUnreadableMovementGivesTheTablesReadSoFar)
{
    roundRow(1, 1, 1, 1, 2);
    // Round 0 stops the reading. Table 2 is already in the tree, but the results are not gone
    // through, so table 1 keeps both boards to score although board 1 has a result.
    roundRow(1, 2, 0, 1, 2);
    result(1, 1, 1, 1);
    const bmCompState state = object->getCompetitionState();
    ASSERT_EQ(state.tableCount(), 2);
    EXPECT_EQ(state.table(1).roundState(1)->boardsToScore(), 2) << "no board is marked";
}

// ---------------------------------------------------------------- round queries

TEST_F(ProgressTest, RoundInfoHasARecordForEveryRunningRound)
{
    // A table without rows gives an empty list, not an error.
    EXPECT_TRUE(object->GetRoundInfo(1, 1).empty());
    EXPECT_TRUE(object->GetRoundInfoEx(1, 1, 1).empty());
    // Two sessions of three rounds each: running rounds 1 to 3 belong to session 1, and 4 to 6 to
    // session 2.
    sessionRows({{1, 3}, {2, 3}});
    roundRow(1, 1, 1, 1, 2);
    roundRow(1, 1, 2, 3, 4, {{QStringLiteral("CustomBoards"), QStringLiteral(" 1, 5&9 ")}});
    roundRow(1, 1, 5, 9, 10, {{QStringLiteral("NSPair"), 3}, {QStringLiteral("EWPair"), 4}});
    roundRow(2, 1, 1, 7, 8);
    const std::vector<bmProRound> rounds = object->GetRoundInfo(1, 1);
    // The list runs to the highest round with a row, 5, not to the sixth round of the sessions.
    // Rounds 3 and 4 are filled with default records so that index plus 1 stays the running round.
    ASSERT_EQ(rounds.size(), 5u);
    EXPECT_EQ(rounds[0].FirstBoard(), 1);
    EXPECT_EQ(rounds[0].LastBoard(), 2);
    EXPECT_EQ(rounds[1].boardList(), QStringLiteral("1,5,9"));
    EXPECT_EQ(rounds[2], bmProRound());
    EXPECT_EQ(rounds[3], bmProRound());
    EXPECT_EQ(rounds[4].m_bmProRound, 5);
    // Running round 5 less the three rounds of session 1 is round 2 of session 2.
    EXPECT_EQ(rounds[4].Session, 2);
    EXPECT_EQ(rounds[4].RoundNo, 2);
    EXPECT_EQ(rounds[4].NSPair, 3);
    EXPECT_EQ(rounds[4].EWPair, 4);

    // The arguments are section, session, table. Only rounds with a row in that session come back,
    // so round 4 gets no filler here and index does not give the round.
    const std::vector<bmProRound> second = object->GetRoundInfoEx(1, 2, 1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].m_bmProRound, 5);
    EXPECT_TRUE(object->GetRoundInfoEx(1, 3, 1).empty());
}

// The row has NSPair 0 and RealNS 7. A list naming pair 8 lets the seat show 7; a list naming 7
// keeps it at 0, and so does having no movement row at all.
TEST_F(ProgressTest, AnEmptySeatShowsItsCompetitorUnlessMissing)
{
    struct Case {
        const char* missing;  // null: no movement row
        qint16 ns;
    };
    const Case cases[] = {{"7", 0}, {"", 0}, {"8", 7}, {nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing ? c.missing : "no row");
        // The cases share one event file, so both tables are emptied first; otherwise a row of the
        // case before would answer for this one.
        Exec(eventPath(), {QStringLiteral("DELETE FROM ZelMovementInfo"), QStringLiteral("DELETE FROM RoundData")});
        if (c.missing) {
            insert(QStringLiteral("ZelMovementInfo"),
                   {{QStringLiteral("Section"), 1},
                    {QStringLiteral("Session"), 1},
                    {QStringLiteral("ForcedMitchell"), 0},
                    {QStringLiteral("MissingPairs"), QString::fromLatin1(c.missing)}});
        }
        roundRow(1, 1, 1, 1, 2, {{QStringLiteral("NSPair"), 0}, {QStringLiteral("RealNS"), 7}});
        EXPECT_EQ(object->GetRoundInfo(1, 1).at(0).NSPair, c.ns);
    }
}

TEST_F(ProgressTest, ANullSeatOrARoundBelowOneRaises)
{
    roundRow(1, 1, 1, 1, 2, {{QStringLiteral("EWPair"), QVariant()}});
    EXPECT_TRUE(ExpectError([&] { object->GetRoundInfo(1, 1); }, err::TypeMismatch, QStringLiteral("Type mismatch")));
    // A table of its own, so that the null in table 1's row does not raise first.
    // getCompetitionState meets the same round 0 without raising and returns what it has read.
    roundRow(1, 2, 0, 1, 2);
    EXPECT_TRUE(ExpectError([&] { object->GetRoundInfo(1, 2); }, err::SubscriptOutOfRange,
                            QStringLiteral("Subscript out of range")));
}

TEST_F(ProgressTest, FirstIncompleteRoundCountsWithinTheSession)
{
    sessionRows({{1, 3}, {2, 3}});
    for (int round = 1; round <= 6; ++round) {
        // Round r plays boards 2r - 1 and 2r, so round 5 has 9 and 10.
        roundRow(1, 1, round, 2 * round - 1, 2 * round);
        if (round < 5)
            result(1, 1, round, 2 * round - 1);
        if (round <= 5)
            result(1, 1, round, 2 * round, round == 5);  // round 5's second result erased
    }
    result(1, 1, 5, 9);
    // The arguments are section, table, session, unlike GetRoundInfoEx, where the session comes
    // second. With a session the answer is the round within it, 5 - 3 = 2; without one it is the
    // running round; 0 means no such round.
    EXPECT_EQ(object->FirstIncompleteRound(1, 1, 2), 2);
    EXPECT_EQ(object->FirstIncompleteRound(1, 1), 5);
    EXPECT_EQ(object->FirstIncompleteRound(1, 1, 1), 0);
    // Board 10 has only an erased result. That leaves round 5 incomplete, yet it counts as scored,
    // so the first unscored round is 6, or 3 within session 2.
    EXPECT_EQ(object->FirstUnscoredRound(1, 1), 6);
    EXPECT_EQ(object->FirstUnscoredRound(1, 1, 2), 3);
    EXPECT_EQ(object->FirstUnscoredRound(1, 1, 1), 0);
    EXPECT_EQ(object->FirstIncompleteRound(1, 2), 0) << "a table without rows";
}

TEST_F(ProgressTest, QueriesReadTheBoardsOfARowEachItsOwnWay)
{
    // The bounds are stored high to low. FirstIncompleteRound reads them as 7 to 9 either way,
    // while FirstUnscoredRound counts up from 9, meets no board and keeps reporting the round.
    roundRow(1, 1, 1, 9, 7);
    result(1, 1, 1, 7);
    result(1, 1, 1, 8);
    EXPECT_EQ(object->FirstIncompleteRound(1, 1), 1) << "board 9 has no result";
    result(1, 1, 1, 9);
    EXPECT_EQ(object->FirstIncompleteRound(1, 1), 0);
    EXPECT_EQ(object->FirstUnscoredRound(1, 1), 1) << "9 down to 7 checks no board";

    // A range of 0 to 0 means one board numbered 0, not an empty round, and needs a result for
    // board 0.
    roundRow(1, 2, 1, 0, 0);
    EXPECT_EQ(object->FirstIncompleteRound(1, 2), 1);
    EXPECT_EQ(object->FirstUnscoredRound(1, 2), 1);
    result(1, 2, 1, 0);
    EXPECT_EQ(object->FirstIncompleteRound(1, 2), 0);
    EXPECT_EQ(object->FirstUnscoredRound(1, 2), 0);

    // The list and the range disagree on purpose: results for 1 and 2 satisfy the query that reads
    // the range, but not the one that reads the list.
    roundRow(1, 3, 1, 1, 2, {{QStringLiteral("CustomBoards"), QStringLiteral("4&6")}});
    result(1, 3, 1, 1);
    result(1, 3, 1, 2);
    EXPECT_EQ(object->FirstIncompleteRound(1, 3), 1) << "the custom boards count";
    EXPECT_EQ(object->FirstUnscoredRound(1, 3), 0) << "the range counts";
}

}  // namespace
}  // namespace qm

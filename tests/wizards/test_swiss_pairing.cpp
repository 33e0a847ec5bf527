// One table of a Swiss seating and what it costs, and the replay history the costs
// come from: meetings, sit-outs and the triple table of earlier sessions.
#include "tests/wizards/SwissFixture.h"

#include "program/movements/SwissMovementQueries.h"

#include <map>

namespace qm {
namespace {

using SwissPairingTest = SwissTest;

TEST_F(SwissPairingTest, CostOfATable)
{
    // Number 0 as the opponent records boards sat out. At an ordinary table such a board weighs
    // 128, so 3 of them cost 384, while a board played against the same opponents weighs 1. The
    // raw count leaves the weights out.
    replays.AddReplays(3, 0, 3);
    replays.AddReplays(1, 2, 4);
    const CompetitorPtr p1 = Pair(1);
    const CompetitorPtr p2 = Pair(2);
    const CompetitorPtr p3 = Pair(3);
    struct Case {
        const char* what;
        CompetitorPtr ns, ew;
        qint32 cost, raw;
    };
    const Case cases[] = {
        {"no pairs", nullptr, nullptr, 0, 0},
        {"sat out 3 boards, at NS", p3, nullptr, 384, 3},
        {"sat out 3 boards, at EW", nullptr, p3, 384, 3},
        {"met on 4", p1, p2, 4, 4},
        {"met on 4, turned round", p2, p1, 4, 4},
        {"never met", p1, p3, 0, 0},
    };
    for (const Case& c : cases) {
        // A new table for each case, so that no pair or cost is carried over from the one before.
        cSwissPairing table(replays);
        table.SetNSPair(c.ns);
        table.SetEWPair(c.ew);
        EXPECT_EQ(table.Undesirability(), c.cost) << c.what;
        EXPECT_EQ(table.RawReplayCount(), c.raw) << c.what;
        EXPECT_FALSE(table.isTriple()) << c.what;
    }

    // A change of pair works the cost out again; a clone starts afresh.
    cSwissPairing table(replays);
    table.SetNSPair(p1);
    table.SetEWPair(p3);
    EXPECT_EQ(table.Undesirability(), 0);
    table.SetEWPair(p2);
    EXPECT_EQ(table.Undesirability(), 4);
    const auto copy = table.Clone();
    // Pointers are compared here: the clone refers to the same competitors and doesn't copy them.
    EXPECT_EQ(copy->NSPair(), p1);
    EXPECT_EQ(copy->EWPair(), p2);
    EXPECT_EQ(copy->Undesirability(), 4);
}

TEST_F(SwissPairingTest, TripleCostAndSummary)
{
    const CompetitorPtr p5 = Pair(5);
    const CompetitorPtr p7 = Pair(7);
    const CompetitorPtr p9 = Pair(9);
    cSwissPairing triple(replays);
    triple.SetNSPair(p5);
    triple.SetEWPair(p7);
    triple.SetThirdPair(p9);
    EXPECT_TRUE(triple.isTriple());
    EXPECT_EQ(triple.Undesirability(), 0);
    EXPECT_EQ(triple.replaySummary(), QStringLiteral("None of these pairs have played each other or sat out before."));

    replays.AddReplays(5, 0, 2);
    // Setting the same pair again makes the triple work its cost out anew from the history just
    // added. Two boards sat out give 2 x 2 = 4.
    triple.SetThirdPair(p9);
    EXPECT_EQ(triple.Undesirability(), 4) << "a sit-out in a triple weighs 2 a board";

    // Further boards add to those recorded, so pair 5 has now sat out 4. The cost is 4 x 2 for
    // those, plus 3 against pair 7 and 2 against pair 9, which makes 13.
    replays.AddReplays(5, 0, 2);
    replays.AddReplays(5, 7, 3);
    // The pairs may be given in either order: this meeting is reported under 5 and under 9 alike.
    replays.AddReplays(9, 5, 2);
    triple.SetThirdPair(p9);
    EXPECT_EQ(triple.Undesirability(), 13);
    // The raw count stays 0 for a triple even when its pairs have met, so it can't be used to find
    // replays there.
    EXPECT_EQ(triple.RawReplayCount(), 0);
    EXPECT_EQ(triple.replaySummary(),
              QStringLiteral("Pair 5 has played 3 boards against 7, 2 against 9 and has sat out 4 boards\r\n\r\n"
                             "Pair 7 has played 3 boards against 5\r\n\r\n"
                             "Pair 9 has played 2 boards against 5"));

    // Sentences with one meeting and without sit-outs, and a sit-out alone.
    SwissReplays other;
    other.AddReplays(5, 7, 1);
    other.AddReplays(5, 9, 2);
    other.AddReplays(9, 0, 2);
    cSwissPairing second(other);
    second.SetNSPair(p5);
    second.SetEWPair(p7);
    second.SetThirdPair(p9);
    // The result isn't needed, but the cost is worked out before the summary is asked for, as in
    // the other cases of this test.
    second.Undesirability();
    EXPECT_EQ(second.replaySummary(), QStringLiteral("Pair 5 has played 1 board against 7 and 2 against 9\r\n\r\n"
                                                     "Pair 7 has played 1 board against 5\r\n\r\n"
                                                     "Pair 9 has played 2 boards against 5 and has sat out 2 boards"));
    triple.SetNSPair(p9);
    triple.SetEWPair(p7);
    triple.SetThirdPair(p5);
    SwissReplays sitOut;
    sitOut.AddReplays(9, 0, 2);
    cSwissPairing third(sitOut);
    third.SetNSPair(p9);
    third.SetEWPair(p7);
    third.SetThirdPair(p5);
    third.Undesirability();
    // Pairs with no history get no sentence and leave no blank lines behind.
    EXPECT_EQ(third.replaySummary(), QStringLiteral("Pair 9 has sat out 2 boards"));
}

TEST_F(SwissPairingTest, CostsPastSixteenBitsOverflow)
{
    // Weighed at 2 a board, 20000 boards cost 40000, past the 32767 that sixteen bits hold. The
    // setters below accept the pairs, and the error comes only when the cost is asked for.
    replays.AddReplays(5, 0, 20000);
    cSwissPairing triple(replays);
    triple.SetNSPair(Pair(5));
    triple.SetEWPair(Pair(7));
    triple.SetThirdPair(Pair(9));
    EXPECT_TRUE(ExpectError([&] { triple.Undesirability(); }, err::Overflow, QStringLiteral("Overflow"),
                            QStringLiteral("cSwissPairing")));

    SwissReplays full;
    full.AddReplays(1, 2, 32000);
    // The pairs are turned round but share one count, so the sum would be 33000 and is refused
    // too.
    EXPECT_TRUE(ExpectError([&] { full.AddReplays(2, 1, 1000); }, err::Overflow, QStringLiteral("Overflow")));
    EXPECT_EQ(full.Replays(QStringLiteral("R2V1")), 32000) << "a refused sum leaves the count";
}

// ---- The replay history -----------------------------------------------------

// An earlier session's movement as the history asks it.
class ScriptedSwissQueries : public SwissMovementQueries {
public:
    // A number missing here wasn't at the triple table, which is answered with -1. An entry of 0
    // means it was there and sat out nothing.
    std::map<int, int> atTriple;  // number -> boards sat out there
    // Maps a number to the table where it sat out. Table 0 stands for a pair that sat out without
    // being seated.
    std::map<int, int> sitOutTable;
    std::map<int, int> boardsAtTable;  // table -> boards in round 1
    // Held in the order NS, EW, third pair.
    int triple[3] = {0, 0, 0};
    // The first board is 1, so leaving this at 0 gives the session an empty range of boards.
    int highest = 0;

    int CompWasAtTriplesTable(const cCompetitorID& id) const override
    {
        const auto it = atTriple.find(id.SectionAndNumber());
        return it == atTriple.end() ? -1 : it->second;
    }
    // The round is ignored here and in the table queries below, so a scripted sit-out holds for
    // every round asked about.
    bool SatOutInRound(const cCompetitorID& id, int) const override
    {
        return sitOutTable.count(id.SectionAndNumber()) != 0;
    }
    int TableFor(int number, bool, int) const override
    {
        const auto it = sitOutTable.find(number);
        return it == sitOutTable.end() ? 0 : it->second;
    }
    int BoardCountAtTable(int table, int) const override
    {
        const auto it = boardsAtTable.find(table);
        return it == boardsAtTable.end() ? 0 : it->second;
    }
    int FirstBoardNo() const override { return 1; }
    int HighestBoard() const override { return highest; }
    void getTriplesPairs(int& ns, int& ew, int& third) const override
    {
        ns = triple[0];
        ew = triple[1];
        third = triple[2];
    }
};

TEST_F(SwissPairingTest, HistoryOfMeetingsAndSitOuts)
{
    Sessions(3);
    const std::vector<CompetitorPtr> pool = PoolOf(8);
    // The pool counts from 0, so these are pairs 3 and 8. They meet on 4 boards in session 1 and 3
    // in session 2, and the history adds them up to 7.
    Meet(*pool[2], *pool[7], 1, {1, 2, 3, 4});
    Meet(*pool[2], *pool[7], 2, {5, 6, 7});
    Meet(*pool[0], *pool[1], 2, {1, 2});
    ScriptedSwissQueries session;
    session.highest = 8;
    replays.AddSession(session, pool, 1, nullptr);
    replays.AddSession(session, pool, 2, nullptr);
    EXPECT_EQ(replays.Replays(QStringLiteral("R8V3")), 7);
    EXPECT_EQ(replays.Replays(QStringLiteral("R3V8")), 0) << "the larger number comes first";
    EXPECT_EQ(replays.Replays(QStringLiteral("R2V1")), 2);
    EXPECT_EQ(replays.GetReplayCount(pool[7].get(), pool[2].get()), 7);
    EXPECT_EQ(replays.Replays(QStringLiteral("R5V4")), 0);
    // A key that names no meeting counts as 0 and raises no error.
    EXPECT_EQ(replays.Replays(QStringLiteral("nonsense")), 0);

    // Pair 5 sat out a 6-board round at table 3; a pair seated nowhere counts table 1.
    ScriptedSwissQueries third;
    third.sitOutTable = {{5, 3}, {6, 0}};
    third.boardsAtTable = {{1, 4}, {3, 6}};
    replays.AddSession(third, pool, 3, nullptr);
    EXPECT_EQ(replays.Replays(QStringLiteral("R5V0")), 6);
    // AddSession records a sit-out twice, in the history and on the competitor itself, and both
    // must agree.
    EXPECT_EQ(pool[4]->SwissSitOutCount, 6);
    EXPECT_EQ(replays.GetReplayCount(pool[4].get(), nullptr), 6);
    EXPECT_EQ(replays.Replays(QStringLiteral("R6V0")), 4);
}

TEST_F(SwissPairingTest, TripleTableOfAnEarlierSession)
{
    const std::vector<CompetitorPtr> pool = PoolOf(9);
    // The triple's boards are shared among its three meetings and rounded to the nearest whole: 8
    // / 3 gives 3 and 7 / 3 gives 2. Boards sat out come from the script and don't change with the
    // total.
    for (const auto& [boards, each] : std::vector<std::pair<int, int>>{{9, 3}, {8, 3}, {7, 2}}) {
        SwissReplays history;
        // The pool outlives each pass and AddSession adds to these counts. Without the reset the
        // second pass would find 6 where 3 is expected.
        for (const CompetitorPtr& c : pool)
            c->SwissSitOutCount = 0;
        ScriptedSwissQueries session;
        session.atTriple = {{7, 3}, {8, 3}, {9, 0}};
        session.triple[0] = 7;
        session.triple[1] = 8;
        session.triple[2] = 9;
        session.boardsAtTable = {{1, boards}};
        history.AddSession(session, pool, 1, nullptr);
        EXPECT_EQ(history.Replays(QStringLiteral("R8V7")), each) << boards;
        EXPECT_EQ(history.Replays(QStringLiteral("R9V8")), each) << boards;
        EXPECT_EQ(history.Replays(QStringLiteral("R9V7")), each) << boards;
        EXPECT_EQ(history.Replays(QStringLiteral("R7V0")), 3) << boards;
        EXPECT_EQ(history.Replays(QStringLiteral("R9V0")), 0) << boards;
        EXPECT_EQ(pool[6]->SwissSitOutCount, 3) << boards;
    }
}

TEST_F(SwissPairingTest, ARecordShorterThanTheMovementMetNobodyOnTheRest)
{
    Sessions(1);
    const std::vector<CompetitorPtr> pool = PoolOf(2);
    Meet(*pool[0], *pool[1], 1, {1, 2});
    // Cut after Meet has filled in boards 1 and 2, so pair 2's record ends there while the
    // movement goes on to board 24. The history must not read past the end of the shorter record.
    pool[1]->SessionScores[1].Boards.resize(2);
    ScriptedSwissQueries session;
    session.highest = 24;
    replays.AddSession(session, pool, 1, nullptr);
    EXPECT_EQ(replays.Replays(QStringLiteral("R2V1")), 2);
}

}  // namespace
}  // namespace qm

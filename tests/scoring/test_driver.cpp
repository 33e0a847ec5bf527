// The scoring run over a real competition, results container and boards: tops,
// checks, adjustments, the 70% rule, master points and the sessions' records.
#include "tests/scoring/DriverFixture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using DriverTest = DriverFixture;

// The expected message and its seriousness for a highest and a lowest number of scores on two
// boards.
struct UnevenCase {
    const char* name;
    int most;
    int fewest;
    const char* text;
    int seriousness;
};

TEST_F(DriverTest, UnevenBoardsWithoutAMovementAreReportedByHowFarApartTheyAre)
{
    const std::vector<UnevenCase> cases{
        {"one apart", 12, 11, "Max scores per board 12 (b3), fewest 11 (b7)", 10},
        {"two apart", 12, 10, "Board 3 has 12 scores whilst board 7 has only 10", 20},
    };
    // Clears the results each time, since lines from the previous case would change the counts.
    for (const UnevenCase& c : cases) {
        result.Clear(true);
        Lines(3, c.most);
        Lines(7, c.fewest);
        ASSERT_TRUE(Driver().ScoreUp()) << c.name;
        EXPECT_TRUE(HasAnomaly(QString::fromLatin1(c.text), c.seriousness))
            << c.name << ": " << AnomalyTexts().join(u'|').toStdString();
        // Each score beaten is worth 2, so 12 scores give a top of 2 * 12 - 2 = 22. The fuller
        // board sets the top, whatever the shorter one holds.
        EXPECT_EQ(result.TopForSession(1), 2 * c.most - 2) << c.name;
    }
    // The opposite case: with 12 scores on both boards there must be no anomaly of any kind.
    result.Clear(true);
    Lines(3, 12);
    Lines(7, 12);
    Driver().ScoreUp();
    EXPECT_EQ(anomalies.ItemCount(), 0) << "equal boards: " << AnomalyTexts().join(u'|').toStdString();
}

struct ShortBoardCase {
    const char* name;
    // 0 means no sets are defined, and a board is then compared with its neighbours.
    int boardsPerSet;
    std::vector<int> lines;  // boards 1, 2, ...
    QString anomaly;         // the seriousness-30 check's text, "" for none
};

TEST_F(DriverTest, WithoutAMovementABoardShortOfItsNeighboursOrItsSetIsReported)
{
    const QString neighbours = QStringLiteral("Board 2 has fewer scores than  neighbouring boards");
    const QString inSet = QStringLiteral("Board 2 has fewer scores than others in set");
    // With no sets, 4, 3, 4 reports board 2, but 4, 3, 3 does not, because the next board is just
    // as short. With sets of three the comparison stays inside the set, so 4, 4, 4, 3, 3, 3 is
    // accepted. A set of one has no other board to compare with.
    const std::vector<ShortBoardCase> cases{
        {"next board fuller", 0, {4, 3, 4}, neighbours}, {"next board as short", 0, {4, 3, 3}, QString()},
        {"set of three", 3, {4, 3, 4}, inSet},           {"sets even within", 3, {4, 4, 4, 3, 3, 3}, QString()},
        {"sets of one", 1, {4, 3, 4}, QString()},
    };
    for (const ShortBoardCase& c : cases) {
        result.Clear(true);
        competition.SetDefaultBoardsPerSet(c.boardsPerSet);
        for (size_t b = 0; b < c.lines.size(); ++b)
            Lines(static_cast<int>(b) + 1, c.lines[b]);
        ASSERT_TRUE(Driver().ScoreUp()) << c.name;
        QStringList checks;
        // Picks out this check by its seriousness, because the summary of most and fewest scores
        // is also in the list, at 10.
        for (const AnomalyItem& item : anomalies.Items())
            if (item.seriousness == 30)
                checks << item.text;
        EXPECT_EQ(checks, c.anomaly.isEmpty() ? QStringList() : QStringList{c.anomaly}) << c.name;
        // The summary names the first board with the fewest scores: board 4 when the whole second
        // set is short, otherwise board 2.
        EXPECT_TRUE(HasAnomaly(QStringLiteral("Max scores per board 4 (b1), fewest 3 (b%1)")
                                   .arg(c.boardsPerSet == 3 && c.lines.size() == 6 ? 4 : 2),
                               10))
            << c.name;
    }
}

TEST_F(DriverTest, TheOneAndAHalfScaleHalvesTheTop)
{
    competition.ACBLPairsScoring = true;
    Lines(1, 7);
    Lines(2, 7);
    ASSERT_TRUE(Driver().ScoreUp());
    // Seven scores normally make a top of 12, and the flag halves it to 6.
    EXPECT_EQ(result.TopForSession(1), 6);
    EXPECT_TRUE(result.SessionInfo(1).Scored);
}

TEST_F(DriverTest, ASessionWithoutABoardPlayedTwiceIsNotScored)
{
    // One score cannot be compared with anything. With no board played twice the run returns
    // false, and the session gets neither the scored mark nor a ranking.
    Lines(1, 1);
    Lines(2, 1);
    EXPECT_FALSE(Driver().ScoreUp());
    EXPECT_FALSE(result.SessionInfo(1).Scored);
    EXPECT_TRUE(HasAnomaly(QStringLiteral("No boards with more than one score."), 40));
    EXPECT_TRUE(HasAnomaly(QStringLiteral("Only one score on board 2"), 30));
    EXPECT_EQ(result.SessionInfo(1).SessionRanking, nullptr);
}

TEST_F(DriverTest, AfterTwoSessionsTheAnomaliesAreTheSecondSessionsAndTheCurrentSessionIsKept)
{
    AddSession();
    ASSERT_EQ(competition.NumberOfSessions(), 2);
    // The two sessions get different faults on purpose: board 9 with a single score in session 1,
    // and pair 1's missing board 2 in session 2. The anomaly text then tells which session the
    // list belongs to.
    const auto first = Seat(1, 1, 3, 1, 0);
    const auto second = Seat(2, 1, 3, 1, 0);
    Play(*first, 1, 1, [](int, int, int) { return std::optional<qint16>(420); });
    Add(Board(9, 0, 1), 1, 4, 100);  // a stray board with one score in session 1
    Play(*second, 2, 1,
         [](int ns, int, int board) { return ns == 1 && board == 2 ? std::nullopt : std::optional<qint16>(450); });
    result.SetCurrentSession(2);
    ASSERT_TRUE(Driver().ScoreUp());
    // The run scores both sessions, so it has to put the current session back when it ends.
    EXPECT_EQ(result.CurrentSession(), 2);
    EXPECT_EQ(AnomalyTexts(), QStringList{QStringLiteral("Not all expected scores have been entered.")});
    EXPECT_TRUE(result.SessionInfo(1).Scored);
    EXPECT_TRUE(result.SessionInfo(2).Scored);

    // With session 1 current, the same data gives the other message, so the list follows the
    // current session.
    result.SetCurrentSession(1);
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_EQ(AnomalyTexts(), QStringList{QStringLiteral("Only one score on board 9")});
}

TEST_F(DriverTest, AFailingMasterPointRunBecomesAnAnomalyAndScoringCompletes)
{
    // Marks the master points as valid first, so the last check shows that the failed run withdrew
    // the mark.
    competition.SetValidMasterPointsIn(1, 0, true);
    result.MasterPointsLevel = 9;  // no calculator serves it
    Lines(1, 3);
    Lines(2, 3);
    EXPECT_TRUE(Driver().ScoreUp());
    EXPECT_TRUE(HasAnomaly(QStringLiteral("The Master Points module for this type of Master Pointed competition is "
                                          "not installed on this computer."),
                           20));
    EXPECT_TRUE(result.SessionInfo(1).Scored);
    EXPECT_FALSE(competition.ValidMasterPointsIn(1, 0));
}

TEST_F(DriverTest, AnAdjustmentCountsOnlyInItsOwnSession)
{
    AddSession();
    for (int session : {1, 2})
        Play(*Seat(session, 1, 3, 1, 0), session, 1,
             [](int ns, int, int board) { return std::optional<qint16>(qint16(ns * 10 + board * 100)); });
    result.SetCurrentSession(2);
    ASSERT_TRUE(Driver().ScoreUp());
    const CompetitorPtr pair1 = result.GetCompetitor(1, false);
    ASSERT_NE(pair1, nullptr);
    // Session -1 asks for the overall score. Both values are taken before the adjustment as the
    // base for the comparisons below.
    const double withoutAward = pair1->MainScore(-1);
    const double sessionOne = pair1->MainScore(1);

    adjustments.AddOrUpdate(-1, adjustkind::kTotal, *pair1, false, 0, 1, 3, QString());
    ASSERT_TRUE(Driver().ScoreUp());
    // Applied in session 1's run only: once in the overall score.
    EXPECT_DOUBLE_EQ(pair1->MainScore(1), sessionOne + 3);
    // Were the award applied in both sessions' runs, the overall score would rise by 6 and not by
    // 3.
    EXPECT_DOUBLE_EQ(pair1->MainScore(-1), withoutAward + 3);

    // A discount of a board nobody played in session 1 fails there.
    adjustments.AddOrUpdate(-1, adjustkind::kDiscount, *pair1, false, 9, 1, 0, QString());
    Driver().ScoreUp();
    EXPECT_FALSE(HasAnomaly(QStringLiteral("Director Adjustment error: Board 9 does not exist"), 30))
        << "session 2's anomalies only";
    // The failed discount belongs to session 1, so its message appears once that session is
    // current.
    result.SetCurrentSession(1);
    Driver().ScoreUp();
    EXPECT_TRUE(HasAnomaly(QStringLiteral("Director Adjustment error: Board 9 does not exist"), 30));
    // The second adjustment in the list is the discount for board 9, and its failure is recorded
    // there whichever session is current.
    EXPECT_FALSE(adjustments.AppliedOK(2));
}

struct FractionCase {
    // The first award and the last score on board 2 are the values that vary, so each fractional
    // case has a single cause.
    const char* name;
    qint16 firstAward;       // pair 5's on board 1 (North-South; East-West gets its mirror)
    qint16 secondBoardLast;  // the last North-South score on board 2
    bool fractional;
};

// In the first case everything is whole: the averages are 4 of 8. An average plus is 60% of 8 =
// 4.8. In the last case the 450 beats three 420s, which gives them 2 of 6 and, factored from four
// results to five, (2 + 1) * 5 / 4 - 1 = 2.75.
TEST_F(DriverTest, TheSessionNotesAFractionalScoreWhereverItComesFrom)
{
    // Four results and an award on each board make a top of 8; four equal results
    // factor to a whole 4 each, so only what a case changes can bring a fraction.
    const std::vector<FractionCase> cases{
        {"whole scores and averages", award::kAverage, 420, false},
        {"60% of 8 for an average plus", award::kAveragePlus, 420, true},
        {"a factored field", award::kAverage, 450, true},
    };
    for (const FractionCase& c : cases) {
        result.Clear(true);
        for (int b = 1; b <= 2; ++b)
            for (int pair = 1; pair <= 4; ++pair)
                Add(Board(b), pair, 100 + pair, b == 2 && pair == 4 ? c.secondBoardLast : qint16(420));
        // East-West get the complement: average minus against average plus, and a plain average
        // against itself.
        const qint16 mirror = c.firstAward == award::kAveragePlus ? award::kAverageMinus : c.firstAward;
        Award(Board(1), 5, 105, c.firstAward, mirror);
        Award(Board(2), 5, 105, award::kAverage, award::kAverage);
        ASSERT_TRUE(Driver().ScoreUp()) << c.name;
        ASSERT_EQ(result.TopForSession(1), 8) << c.name;
        EXPECT_EQ(result.SessionInfo(1).IncludesFractionalScores, c.fractional) << c.name;
    }
}

// ---- The 70% rule ---------------------------------------------------------------------

TEST_F(DriverTest, APairWithTooFewRecordedBoardsFailsTheSeventyPercentRule)
{
    // The limit is 7 of 10 boards. Playing 7 passes because the rule asks for fewer than 70% to
    // fail, and 6 is the first count that does.
    for (int played : {7, 6}) {
        result.Clear(true);
        for (int b = 1; b <= 10; ++b) {
            Add(Board(b), 1, 2, 420);
            Add(Board(b), 3, 4, 450);
            if (b <= played)
                Add(Board(b), 5, 6, 400);
        }
        ASSERT_TRUE(Driver().ScoreUp());
        if (played == 7) {
            EXPECT_TRUE(result.Passes70PercentRule) << "7 is not below 70% of 10";
            continue;
        }
        EXPECT_FALSE(result.Passes70PercentRule);
        // On failure the result also holds the details: the session, the boards in play, the
        // boards the pair played and the pair itself. Pairs 5 and 6 are equally short, and pair 5
        // is the one reported.
        EXPECT_EQ(result.R70Session, 1);
        EXPECT_EQ(result.R70TotalBoards, 10);
        EXPECT_EQ(result.R70CompPlayed, 6);
        ASSERT_NE(result.R70Comp, nullptr);
        EXPECT_EQ(result.R70Comp->SectionAndNumber, 5);
    }
}

TEST_F(DriverTest, SectionsInTheirOwnBoxesAreHeldOnlyToTheirOwnBoards)
{
    // Both sections now number their pairs from 1, so the second section's pair 6 is looked up as
    // 1006 below.
    competition.SetUniqueNumbersAcrossSections(false);
    competition.MakeSureSectionExists(1, 2);
    // The section number doubles as the box number, which keeps the two sets of boards apart.
    // Counted together, there would be 20 boards and each pair would have just half of them.
    for (int section : {1, 2})
        Play(*Seat(1, section, 5, 2, section), 1, section,
             [](int ns, int, int) { return std::optional<qint16>(ns % 2 ? 420 : 450); });
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_TRUE(result.Passes70PercentRule) << "each section played all 10 of its boards";
    EXPECT_EQ(result.GetCompetitor(1006, false)->BoardsPlayed(false), 10);
}

// The boards are visited box by box, each box's boards in number order, however the
// boards were made.
TEST_F(DriverTest, BoardsAreTakenByBoxThenNumberWhateverOrderTheyWereMadeIn)
{
    // Boards are made out of order in both number and box. Boards 1 and 3 outside box 3 get two
    // scores, since a session without boards played more than once is not scored.
    Add(Board(4, 3), 1, 101, 420);
    Lines(5, 1);
    Lines(2, 1);
    Lines(3, 2);
    Add(Board(1, 3), 1, 101, 420);
    Lines(1, 2);
    ASSERT_TRUE(Driver().ScoreUp());
    QStringList single;
    for (const AnomalyItem& item : anomalies.Items())
        if (item.text.startsWith(QStringLiteral("Only one score")))
            single << item.text;
    // Boards 2 and 5 of the first box come before 1 and 4 of box 3, so the box is the outer order
    // and the number the inner one.
    EXPECT_EQ(single,
              (QStringList{QStringLiteral("Only one score on board 2"), QStringLiteral("Only one score on board 5"),
                           QStringLiteral("Only one score on board 1"), QStringLiteral("Only one score on board 4")}));
}

// The standings after each session count every board a pair played in the sessions up
// to it: a board missed, a session sat out, a session of averages only. A second run of
// the same driver, after a board of the first session is played, counts afresh.
TEST_F(DriverTest, TheStandingsAfterEachSessionCountTheBoardsPlayedUpToIt)
{
    AddSession();
    AddSession();
    // Keeps each session's movement so that Play and the awards can walk the same seatings later.
    std::vector<std::shared_ptr<FakeMovement>> movements;
    for (int session = 1; session <= 3; ++session)
        movements.push_back(Seat(session, 1, 3, 1, 0));
    // Session 1: pair 1 misses board 2. Session 2: pair 2 sits out; pair 3 is given an
    // average on each of its boards. Session 3: everyone plays every board.
    Play(*movements[0], 1, 1,
         [](int ns, int, int board) { return ns == 1 && board == 2 ? std::nullopt : std::optional<qint16>(420); });
    // An empty score leaves the line out. Pairs 2 and 3 both get none here, but pair 3 then
    // receives averages, which separates sitting out from having awards alone.
    Play(*movements[1], 2, 1,
         [](int ns, int, int) { return ns == 2 || ns == 3 ? std::nullopt : std::optional<qint16>(450); });
    for (const FakeSeating& seat : movements[1]->seating())
        if (seat.ns == 3)
            Award(Board(seat.lowBoard, 0, 2), 3, seat.ew, award::kAverage, award::kAverage);
    Play(*movements[2], 3, 1, [](int ns, int, int) { return std::optional<qint16>(ns == 1 ? 400 : 420); });
    result.SetCurrentSession(3);

    struct Standing {
        int pair;
        // Index 0 is a filler, so a session number can be used directly as the index.
        std::array<int, 4> boards;  // after sessions 1, 2, 3; 0 where the pair is not ranked
    };
    const auto expect = [&](const char* when, const std::vector<Standing>& standings) {
        for (const Standing& standing : standings) {
            const CompetitorPtr pair = result.GetCompetitor(standing.pair, false);
            ASSERT_NE(pair, nullptr) << when << ", pair " << standing.pair;
            for (int session = 1; session <= 3; ++session) {
                // A pair that sat the session out has no standing to check after it, though its
                // earlier boards count again in the next one.
                if (standing.boards[static_cast<size_t>(session)] == 0)
                    continue;
                const RankingDataPtr record = pair->CumulativeScoreTo(session);
                ASSERT_NE(record, nullptr) << when << ", pair " << standing.pair << ", session " << session;
                EXPECT_EQ(record->ScoresRecorded, standing.boards[static_cast<size_t>(session)])
                    << when << ", pair " << standing.pair << ", after session " << session;
            }
        }
    };
    // Keeps one driver for both runs, where other tests make a new one for each. Counts left over
    // from the first run would therefore show up in the second.
    cScoringDriver driver = Driver();
    ASSERT_TRUE(driver.ScoreUp());
    // Pair 1 has 2 boards, then 2 + 3 = 5, then 8. Pair 2 goes from 3 to 6 across the session it
    // missed. Pair 3's averages count as boards, so it has 3, 6 and 9.
    expect("first run", {{1, {0, 2, 5, 8}}, {2, {0, 3, 0, 6}}, {3, {0, 3, 6, 9}}});

    // Board 4 of the first session, played late by pairs 1 and 2.
    Add(Board(4, 0, 1), 1, 4, 420);
    Add(Board(4, 0, 1), 2, 5, 450);
    ASSERT_TRUE(driver.ScoreUp());
    // The late board adds one to every later total of pairs 1 and 2, not just to session 1, while
    // pair 3 stays the same.
    expect("second run", {{1, {0, 3, 6, 9}}, {2, {0, 4, 0, 7}}, {3, {0, 3, 6, 9}}});
}

TEST_F(DriverTest, ScorableNeedsTwoBoardsPlayedMoreThanOnce)
{
    Lines(1, 2);
    Lines(2, 1);
    // Board 1 is the one board with two scores so far, and a single such board is not enough.
    // Board 3 brings the second.
    EXPECT_FALSE(Driver().Scorable());
    Lines(3, 2);
    EXPECT_TRUE(Driver().Scorable());
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(DriverTest, NumberLookupsFollowThePoolAsItChanges)
{
    // Numbers are added out of order, so a lookup that relied on a sorted pool would fail here.
    for (int n : {3, 1, 2})
        result.MakeSureCompetitorExists(n, false);
    const CompetitorPtr two = result.GetCompetitor(2, false);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->SectionAndNumber, 2);
    EXPECT_EQ(result.GetCompetitor(4, false), nullptr);

    // Removes the competitor from the pool directly, not through result, so the number lookup has
    // to notice a change made behind it.
    two->RemoveFromPool(result.GetPool(false));
    EXPECT_EQ(result.GetCompetitor(2, false), nullptr);
    // The other entries must still be found under their own numbers after one has been taken out.
    EXPECT_EQ(result.GetCompetitor(3, false)->SectionAndNumber, 3);
    const CompetitorPtr again = result.MakeSureCompetitorExists(2, false);
    EXPECT_EQ(result.GetCompetitor(2, false), again);
    // The old pointer is still held, so its address cannot be reused and the comparison really
    // shows a new object.
    EXPECT_NE(again, two);
    // Clearing the results must empty the lookup too, or it would return a competitor that is no
    // longer in the pool.
    result.Clear(true);
    EXPECT_EQ(result.GetCompetitor(3, false), nullptr);
}

}  // namespace
}  // namespace qm

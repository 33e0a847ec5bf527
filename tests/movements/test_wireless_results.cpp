// Wireless scoring over a real event: the results a movement expects, the first
// round at a table whose results are not all in, the round status, the seats traced,
// and the competitors of one movement found again in another.
#include "tests/movements/EventFixture.h"
#include "tests/movements/MovementFixture.h"

#include "program/competition/CompetitorMap.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Trace.h"
#include "program/movements/WizardSettings.h"
#include "program/scoring/ExpectedResult.h"
#include "tests/support/FakeScoringDesk.h"
#include "tests/support/MovementBuilder.h"
#include "tests/support/Scripted.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

namespace qm {
namespace {

constexpr std::array<qint16, 4> kWirelessNoAwards{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};

class WirelessResultsTest : public ::testing::Test {
protected:
    // The wireless session's list is the one the boards note their results in.
    WirelessResultsTest()
    {
        desk.expected = &expected;
        event.env.desk = &desk;
    }
    ~WirelessResultsTest() override { prompter.verifyDone(); }

    // The published 4-table Howell of 21 boards, the event's movement.
    cMovement& Howell()
    {
        movement = event.NewMovement();
        movement->InitialiseFromWizard(1, PublishedFourTableHowell());
        event.competition.SetMovement(1, 1, movement);
        return *movement;
    }

    // A new movement of the event built slot by slot, sets of 3 boards 1 to n.
    std::shared_ptr<cMovement> Built(int sets, const std::function<void(MovementBuilder&)>& fill)
    {
        std::shared_ptr<cMovement> m = event.NewMovement();
        MovementBuilder b(*m);
        fill(b);
        m->SetBoardSetGroupsFromText(QStringLiteral("1;3;0;1-%1;0;1").arg(sets));
        m->MakeBoardRangeTable();
        return m;
    }

    void Score(int board, int ns, int ew)
    {
        ASSERT_EQ(event.Board(board).AddScore(ns, ew, 420, QStringLiteral("4S= N"), kWirelessNoAwards, true, 0, 0, 0,
                                              QString()),
                  boardcode::kStored);
    }

    // Marks the results of table t's round received, board by board (all when count is -1).
    void Receive(const cMovement& m, int table, int round, int count = -1)
    {
        int n = 0;
        const cIntegerList boards = m.BoardsAtTable(table, round);
        for (const qint16 board : boards.items()) {
            if (count >= 0 && n++ >= count)
                break;
            const cCompetition& c = event.competition;
            const QString key = cExpectedResult::MakeKey(
                board, c.InSection(m.SectionNo(), m.NSAtTable(table, round, false)),
                c.InSection(m.SectionNo(), m.EWAtTable(table, round, false)), false, false, 0, 0);
            ASSERT_TRUE(expected.Find(key)) << key.toStdString();
            expected.MarkReceived(1, key, true);
        }
    }

    ScriptedPrompter prompter;
    Event event{prompter};
    std::shared_ptr<cMovement> movement;
    ExpectedResults expected;
    FakeScoringDesk desk;
};

// ---- Expected results ----------------------------------------------------------

TEST_F(WirelessResultsTest, EveryTableRoundAndBoardIsExpectedOnce)
{
    cMovement& m = Howell();
    m.GetExpectedResults(expected);
    EXPECT_EQ(expected.Count(), 84);
    const cExpectedResult* first = expected.Find(cExpectedResult::MakeKey(1, 8, 1, false, false, 0, 0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->RoundNo(), 1);
    EXPECT_FALSE(first->Received);

    // Pair 5 missing: its 21 results are not expected.
    ExpectedResults withoutFive;
    m.MissingPlayer(5, false, true);
    m.GetExpectedResults(withoutFive);
    EXPECT_EQ(withoutFive.Count(), 63);
}

// Section B plays section A's movement on the same boards: its results are expected
// under its own pairs, as its lines name them, and its tables follow them alone.
TEST_F(WirelessResultsTest, ASecondSectionOnTheSameBoardsIsExpectedUnderItsOwnPairs)
{
    event.competition.SetUniqueNumbersAcrossSections(false);
    cMovement& a = Howell();
    event.competition.MakeSureSectionExists(1, 2);
    const std::shared_ptr<cMovement> b = event.NewMovement();
    b->InitialiseFromWizard(1, PublishedFourTableHowell());
    event.competition.SetMovement(2, 1, b);
    ASSERT_EQ(b->SectionNo(), 2);
    a.GetExpectedResults(expected);
    b->GetExpectedResults(expected);
    EXPECT_EQ(expected.Count(), 168);

    const int b8 = event.competition.InSection(2, 8);
    const int b1 = event.competition.InSection(2, 1);
    ASSERT_NE(b8, 8);
    Score(1, b8, b1);
    EXPECT_TRUE(expected.Find(cExpectedResult::MakeKey(1, b8, b1, false, false, 0, 0))->Received);
    EXPECT_FALSE(expected.Find(cExpectedResult::MakeKey(1, 8, 1, false, false, 0, 0))->Received);

    Receive(*b, 1, 1);
    EXPECT_EQ(b->GetFirstIncompleteRoundAtTable(1, expected), 2);
    EXPECT_EQ(a.GetFirstIncompleteRoundAtTable(1, expected), 1);
}

TEST_F(WirelessResultsTest, ResultsAlreadyOnTheBoardsAreReceived)
{
    cMovement& m = Howell();
    Score(1, 8, 1);
    m.GetExpectedResults(expected);
    EXPECT_TRUE(expected.Find(cExpectedResult::MakeKey(1, 8, 1, false, false, 0, 0))->Received);
    EXPECT_FALSE(expected.Find(cExpectedResult::MakeKey(2, 8, 1, false, false, 0, 0))->Received);
}

TEST_F(WirelessResultsTest, AKeyExpectedTwiceKeepsItsFirstRound)
{
    // Pairs 1 and 2 meet on set 1 in round 1 and again in round 2.
    const std::shared_ptr<cMovement> m = Built(2, [](MovementBuilder& b) {
        b.Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(1, {.set = 1, .ns = 1, .ew = 2});
        b.Slot(2, {.set = 2, .ns = 3, .ew = 4}).Slot(2, {.set = 2, .ns = 3, .ew = 4});
    });
    // A key already held is kept as it is, received or not.
    cExpectedResult held;
    held.Create(0, 4, 3, 4, false, false, 0, 0, 7);
    held.Received = true;
    expected.Add(held);

    m->GetExpectedResults(expected);
    EXPECT_EQ(expected.Count(), 6);
    EXPECT_EQ(expected.Find(cExpectedResult::MakeKey(2, 1, 2, false, false, 0, 0))->RoundNo(), 1);
    const cExpectedResult* kept = expected.Find(held.getKey());
    EXPECT_EQ(kept->RoundNo(), 7);
    EXPECT_TRUE(kept->Received);
}

TEST_F(WirelessResultsTest, SplitSetsExpectTheirBoardsInTheirRound)
{
    // Two sets a round: round 2 at table 1 plays sets 3 and 4 (boards 7-12).
    const std::shared_ptr<cMovement> m = Built(4, [](MovementBuilder& b) {
        b.SetsPerRound(2);
        b.Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(1, {.set = 2, .ns = 1, .ew = 2});
        b.Slot(1, {.set = 3, .ns = 1, .ew = 3}).Slot(1, {.set = 4, .ns = 1, .ew = 3});
    });
    m->GetExpectedResults(expected);
    EXPECT_EQ(expected.Count(), 12);
    const cExpectedResult* late = expected.Find(cExpectedResult::MakeKey(12, 1, 3, false, false, 0, 0));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->RoundNo(), 2);
}

TEST_F(WirelessResultsTest, AStepThatFailsIsSkippedAndTraced)
{
    // A pairs movement in what is now an individual: its tables have no South seats.
    const std::shared_ptr<cMovement> m = Built(2, [](MovementBuilder& b) {
        b.Slot(1, {.set = 1, .ns = 1, .ew = 2});
        b.Slot(2, {.set = 2, .ns = 3, .ew = 4});
    });
    event.competition.SetFormat(true, false, 0, 0);
    QTemporaryDir folder;
    FakeClock clock;
    Trace trace(folder.path(), clock);
    event.env.trace = &trace;
    EXPECT_NO_THROW(m->GetExpectedResults(expected));
    EXPECT_EQ(expected.Count(), 0);
    QFile file(trace.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_EQ(text.count(QStringLiteral("Expected results: table ")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("table 2 round 1 skipped: Subscript out of range"))) << text.toStdString();
    event.env.trace = nullptr;
}

TEST_F(WirelessResultsTest, FirstIncompleteRoundAtATable)
{
    cMovement& m = Howell();
    m.GetExpectedResults(expected);
    ASSERT_EQ(m.RoundsAtTable(1), 7);
    EXPECT_EQ(m.GetFirstIncompleteRoundAtTable(1, expected), 1);
    Receive(m, 1, 1);
    EXPECT_EQ(m.GetFirstIncompleteRoundAtTable(1, expected), 2);
    Receive(m, 1, 2, 1);
    EXPECT_EQ(m.GetFirstIncompleteRoundAtTable(1, expected), 2);
    Receive(m, 1, 7, 2);
    EXPECT_EQ(m.GetFirstIncompleteRoundAtTable(1, expected), 7);
    Receive(m, 1, 7);
    EXPECT_EQ(m.GetFirstIncompleteRoundAtTable(1, expected), 8);
    // A round none of whose boards is expected counts as outstanding.
    ExpectedResults none;
    EXPECT_EQ(m.GetFirstIncompleteRoundAtTable(1, none), 1);

    const std::shared_ptr<cMovement> empty = Built(1, [](MovementBuilder& b) {
        b.Slot(1, {.set = 1, .ns = 1, .ew = 2});
        b.Table(2);
    });
    EXPECT_EQ(empty->GetFirstIncompleteRoundAtTable(2, expected), 0);
}

// A round a table played stays played when its opponents are marked missing later,
// whether the session's list is rebuilt for the change or kept: the results received
// for it say so, not the seats as they now read.
TEST_F(WirelessResultsTest, ARoundPlayedStaysPlayedWhenItsOpponentsGoMissing)
{
    cMovement& m = Howell();
    const int ns = m.NSAtTable(2, 1, false);
    const int ew = m.EWAtTable(2, 1, false);
    const cIntegerList boards = m.BoardsAtTable(2, 1);
    for (const qint16 board : boards.items())
        Score(board, ns, ew);
    m.GetExpectedResults(expected);
    ASSERT_EQ(m.GetFirstIncompleteRoundAtTable(2, expected), 2);

    m.MissingPlayer(ew, true, true);
    ASSERT_EQ(m.EWAtTable(2, 1, false), 0);
    EXPECT_EQ(m.GetFirstIncompleteRoundAtTable(2, expected), 2) << "the list kept";
    ExpectedResults rebuilt;
    desk.expected = &rebuilt;
    m.GetExpectedResults(rebuilt);
    EXPECT_EQ(m.GetFirstIncompleteRoundAtTable(2, rebuilt), 2) << "the list rebuilt";
}

// The three pairs of a Swiss triple table play the match in three parts, each part
// two of them on a third of the boards: every part is expected and followed.
TEST_F(WirelessResultsTest, EachPartAtASwissTripleTableIsExpected)
{
    WizardSettings swiss;
    swiss.Choice = WizardChoice::SwissPairs;
    swiss.Swiss = {.Tables = 3, .BoardsPerMatch = 6, .GroupSize = 3, .Triple = true};
    movement = event.NewMovement();
    movement->InitialiseFromWizard(1, swiss);
    event.competition.SetMovement(1, 1, movement);
    const cMovement& m = *movement;
    m.GetExpectedResults(expected);
    EXPECT_EQ(expected.Count(), 2 * 6 + 3 * 2);
    EXPECT_EQ(m.GetFirstIncompleteRoundAtTable(3, expected), 1);
    Receive(m, 3, 1);
    EXPECT_EQ(m.GetFirstIncompleteRoundAtTable(3, expected), 2);
    Receive(m, 3, 2);
    Receive(m, 3, 3);
    EXPECT_EQ(m.GetFirstIncompleteRoundAtTable(3, expected), 4);
    EXPECT_EQ(expected.NotReceived(), 2 * 6);
}

TEST_F(WirelessResultsTest, RoundStatus)
{
    cMovement& m = Howell();
    m.InitialiseRoundStatus();
    EXPECT_EQ(m.Table(2).RoundStatus.size(), 7);
    EXPECT_EQ(m.FirstIncompleteRoundFromStatus(2), 1);

    const std::vector<std::pair<std::vector<int>, int>> cases = {
        {{3, 3, 2, 1}, 3}, {{3, 3, 3}, 4}, {{1, 1, 1}, 1}, {{0, 3, 0}, 3}};
    for (const auto& [statuses, answer] : cases) {
        m.InitialiseRoundStatus();
        MovementBuilder(m).Table(1).RoundStatus.resize(static_cast<int>(statuses.size()));
        for (size_t r = 0; r < statuses.size(); ++r)
            m.noteRoundStatus(1, static_cast<int>(r) + 1, statuses[r]);
        EXPECT_EQ(m.FirstIncompleteRoundFromStatus(1), answer);
    }

    m.InitialiseRoundStatus();
    EXPECT_NO_THROW(m.noteRoundStatus(1, 8, 3));
    EXPECT_NO_THROW(m.noteRoundStatus(9, 1, 3));
    EXPECT_NO_THROW(m.noteRoundStatus(0, 1, 3));
    EXPECT_EQ(Ints(m.Table(1).RoundStatus), std::vector<int>(7, 1));
}

TEST_F(WirelessResultsTest, TraceSeatsWritesEveryTableAndSlot)
{
    cMovement& m = Howell();
    QTemporaryDir folder;
    FakeClock clock;
    Trace trace(folder.path(), clock);
    m.TraceSeats(trace);
    QFile file(trace.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("  Table 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("    NS8, EW1, Boards: 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  Table 4")));
    EXPECT_EQ(text.count(QStringLiteral(", Boards: ")), 28);
}

// ---- Competitor mapping ----------------------------------------------------------

class CompetitorMappingTest : public WirelessResultsTest {
protected:
    CompetitorMappingTest()
    {
        // Round 1 before: 1 v 2 on set 1, 3 v 4 on set 2 (boards 4-6), 5 v 6 on set 3;
        // 9 v 10 on set 4.
        before = Built(4, [](MovementBuilder& b) {
            b.Slot(1, {.set = 1, .ns = 1, .ew = 2});
            b.Slot(2, {.set = 2, .ns = 3, .ew = 4});
            b.Slot(3, {.set = 3, .ns = 5, .ew = 6});
            b.Slot(4, {.set = 4, .ns = 9, .ew = 10});
        });
        event.competition.SetMovement(1, 1, before);
        // After: set 2 is played at table 3 by 5 v 4; table 2 seats 7 v 6 on set 3;
        // pair 3 moves to table 4.
        after = Built(4, [](MovementBuilder& b) {
            b.Slot(1, {.set = 1, .ns = 1, .ew = 2});
            b.Slot(2, {.set = 3, .ns = 7, .ew = 6});
            b.Slot(3, {.set = 2, .ns = 5, .ew = 4});
            b.Slot(4, {.set = 4, .ns = 3, .ew = 8});
        });
    }

    std::shared_ptr<cMovement> before;
    std::shared_ptr<cMovement> after;
};

TEST_F(CompetitorMappingTest, ResultsOutweighTheRoundOneSeat)
{
    for (int b = 4; b <= 6; ++b)
        Score(b, 3, 4);
    const cCompetitorMap map = before->CreateMapping(*after);
    const cCompetitorID three(3, false, false);
    ASSERT_TRUE(map.MappingFor(three));
    EXPECT_EQ(map.MappingFor(three)->SectionAndNumber(), 5);
    const cMapping* mapping = map.Find(three);
    ASSERT_TRUE(mapping);
    std::map<int, int> weights;
    for (const CMapPossibility& p : mapping->Possibilities())
        weights[p.CompID.SectionAndNumber()] = p.weight;
    EXPECT_EQ(weights[5], 12);
    EXPECT_EQ(weights[7], 2);
    // Pair 4 sat EW against it and still plays those boards EW.
    EXPECT_EQ(map.MappingFor(cCompetitorID(4, false, false))->SectionAndNumber(), 4);
}

TEST_F(CompetitorMappingTest, ACompetitorAbsentFromTheNewMovementKeepsItsIdentity)
{
    const cCompetitorMap map = before->CreateMapping(*after);
    EXPECT_EQ(map.MappingFor(cCompetitorID(9, false, false))->SectionAndNumber(), 9);
    EXPECT_EQ(map.MappingFor(cCompetitorID(10, false, false))->SectionAndNumber(), 10);
    // Without results pair 3 follows its round-1 seat.
    EXPECT_EQ(map.MappingFor(cCompetitorID(3, false, false))->SectionAndNumber(), 7);
}

TEST_F(CompetitorMappingTest, ResultsAreFoundByTheCompetitorsTheSeatsStandFor)
{
    // Movement numbers 1 to 10 stand for competitors 11 to 20 in both movements.
    before->SetContiguousBlock(11);
    after->SetContiguousBlock(11);
    for (int b = 4; b <= 6; ++b)
        Score(b, 13, 14);
    const cCompetitorMap map = before->CreateMapping(*after);
    EXPECT_EQ(map.MappingFor(cCompetitorID(13, false, false))->SectionAndNumber(), 15);
}

TEST_F(CompetitorMappingTest, FindCompetitors)
{
    const ScoreLinePtr line = after->FindCompetitors(5, 0, 1);
    ASSERT_TRUE(line);
    EXPECT_EQ((std::vector<int>{line->SessionNo, line->NS(), line->EW}), (std::vector<int>{1, 5, 4}));
    EXPECT_FALSE(after->FindCompetitors(5, 0, 2)) << "no round 2";
    EXPECT_FALSE(after->FindCompetitors(99, 0, 1)) << "a board in no range";
    EXPECT_FALSE(after->FindCompetitors(5, 1, 1)) << "another box";

    const std::shared_ptr<cMovement> shared = Built(2, [](MovementBuilder& b) {
        b.Slot(1, {.set = 1, .ns = 1, .ew = 2});
        b.Slot(2, {.set = 1, .ns = 3, .ew = 4});
    });
    EXPECT_FALSE(shared->FindCompetitors(2, 0, 1)) << "two tables share the board";
}

TEST_F(CompetitorMappingTest, HasMapping)
{
    EXPECT_FALSE(before->HasMapping(cCompetitorID(3, false, false)));
    before->SetContiguousBlock(11);
    EXPECT_TRUE(before->HasMapping(cCompetitorID(13, false, false)));
    EXPECT_FALSE(before->HasMapping(cCompetitorID(3, false, false)));

    event.competition.SetFormat(false, true, 0, 0);
    const std::shared_ptr<cMovement> mitchell = Built(2, [](MovementBuilder& b) {
        b.Slot(1, {.set = 1, .ns = 1, .ew = 1});
        b.Slot(2, {.set = 2, .ns = 2, .ew = 2});
    });
    mitchell->SetForcedMitchell(true);
    mitchell->SetContiguousBlock(21);
    EXPECT_TRUE(mitchell->HasMapping(cCompetitorID(22, true, true)));
    EXPECT_TRUE(mitchell->HasMapping(cCompetitorID(22, false, true)));
    EXPECT_FALSE(mitchell->HasMapping(cCompetitorID(23, true, true)));
}

}  // namespace
}  // namespace qm

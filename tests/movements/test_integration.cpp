// Real movements in a real competition, with its results container and real boards:
// missing pairs marked through the competition, the movement described, and boards
// that learn from the movement how many results to expect; and a Swiss pairs
// session seated by the ranking after the one before.
#include "tests/movements/EventFixture.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/CompetitorMap.h"
#include "program/competition/Result.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "tests/support/Teams.h"
#include "tests/support/MovementBuilder.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace qm {
namespace {

constexpr std::array<qint16, 4> kNoAwards{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};

class MovementIntegrationTest : public ::testing::Test {
protected:
    MovementIntegrationTest()
    {
        // Two rounds of a 4-table Howell: every table has its own two-board set.
        movement = event.NewMovement();
        movement->SetMovementName(QStringLiteral("4-Table Howell"));
        MovementBuilder b(*movement);
        const int pairs[2][4][2] = {{{1, 2}, {3, 4}, {5, 6}, {7, 8}}, {{1, 3}, {2, 4}, {5, 7}, {6, 8}}};
        for (int r = 0; r < 2; ++r)
            for (int t = 0; t < 4; ++t)
                b.Slot(t + 1, {.set = 4 * r + t + 1, .ns = pairs[r][t][0], .ew = pairs[r][t][1]});
        movement->SetGroupBps(1, 2);
        movement->SetBoardSetGroupsFromText(QStringLiteral("1;2;0;1-8;0;2"));
        movement->MakeBoardRangeTable();
        event.competition.SetMovement(1, 1, movement);
    }
    ~MovementIntegrationTest() override { prompter.verifyDone(); }

    ScriptedPrompter prompter;
    Event event{prompter};
    std::shared_ptr<cMovement> movement;
};

TEST_F(MovementIntegrationTest, MissingPairMarkedThroughTheCompetition)
{
    ASSERT_EQ(movement->FirstBoardOfSet(3, 0), 5);
    EXPECT_EQ(event.competition.GetMovementDescription(1), "Movement: 4-Table Howell");
    event.competition.SetAllMissingCompetitors(1, {cCompetitorID(5, false, false)});
    EXPECT_EQ(event.competition.GetMovementDescription(1), "Movement: 4-Table Howell, missing pair 5.");
    EXPECT_EQ(event.competition.AllMissingCompetitors(1).size(), 1u);
    EXPECT_EQ(event.competition.TablesInPlay(1, 1, false), 3);
    EXPECT_FALSE(movement->InvolvesCompetitor(5, false));

    // A second pair is refused through the competition and leaves pair 5 marked.
    EXPECT_ANY_THROW(event.competition.SetAllMissingCompetitors(
        1, {cCompetitorID(5, false, false), cCompetitorID(6, false, false)}));
    ASSERT_EQ(movement->GetMissingPlayers().size(), 1u);
    EXPECT_EQ(movement->GetMissingPlayers().front().SectionAndNumber(), 5);
}

TEST_F(MovementIntegrationTest, BoardsExpectTheirScoresFromTheMovement)
{
    event.competition.SetAllMissingCompetitors(1, {cCompetitorID(5, false, false)});
    const MovementQueries* queries = event.competition.GetMovement(1, 1).get();
    ASSERT_EQ(queries, movement.get());
    EXPECT_EQ(queries->ExpectedScores(1, 0), 1);
    EXPECT_EQ(queries->ExpectedScores(5, 0), 0) << "pair 5's table in round 1";
    EXPECT_EQ(queries->ExpectedScores(13, 0), 0) << "and in round 2";
    EXPECT_EQ(queries->ExpectedScores(15, 0), 1);

    // Board 5 is complete without a result; board 1 once 1 v 2 is in.
    EXPECT_TRUE(event.Board(5).AllScoresPresent(0));
    cBoard& board = event.Board(1);
    EXPECT_FALSE(board.AllScoresPresent(0));
    ASSERT_EQ(board.AddScore(1, 2, 420, QStringLiteral("4S= N"), kNoAwards, true, 0, 0, 0, QString()),
              boardcode::kStored);
    EXPECT_TRUE(board.AllScoresPresent(0));

    // The traveller awaiting scores leaves out the line that is in.
    EXPECT_EQ(movement->GetTravellerInfo(1, 0, false, false).size(), 1u);
    EXPECT_TRUE(movement->GetTravellerInfo(1, 0, true, false).empty());
    EXPECT_EQ(movement->GetTravellerInfo(3, 0, true, false).size(), 1u);
}

TEST_F(MovementIntegrationTest, AddedSectionNumbersRunOnFromTheFirst)
{
    ASSERT_TRUE(event.competition.UniqueNumbersAcrossSections());
    event.competition.AddNewSection(1);
    ASSERT_EQ(event.competition.NumberOfSections(1), 2);
    auto second = std::dynamic_pointer_cast<cMovement>(event.competition.GetMovement(2, 1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->NSAtTable(1, 1, false), 9);
    EXPECT_EQ(second->NSAtTable(1, 1, true), 1);
    EXPECT_EQ(second->PlayerList(), "9-16");
    EXPECT_EQ(second->MaxPlayerNo(3, true), 16);
    EXPECT_TRUE(second->InvolvesCompetitor(16, false));
    EXPECT_FALSE(second->InvolvesCompetitor(8, false));
    EXPECT_EQ(movement->PlayerList(), "1-8");
}

TEST_F(MovementIntegrationTest, ACopiedMovementKeepsTheRoundsOfItsBoardSetGroups)
{
    // A 7-table Mitchell of 3-board sets: one group, played in rounds 1 to 7.
    const auto mitchell = [this] {
        auto m = event.NewMovement();
        MovementBuilder b(*m);
        for (int r = 1; r <= 7; ++r)
            for (int t = 1; t <= 7; ++t)
                b.Slot(t, {.set = 1 + (t + r - 2) % 7, .ns = t, .ew = 8 + ((t - r) % 7 + 7) % 7});
        m->BuildBoardSetGroups(21);
        m->MakeBoardRangeTable();
        return m;
    };
    const auto roundsOfGroups = [](const MovementPtr& view) {
        const auto* m = dynamic_cast<const cMovement*>(view.get());
        std::vector<std::vector<int>> rounds;
        if (m)
            for (const cBoardSetGroup& g : m->BoardSetGroups()) {
                const cIntegerList played = g.BsRoundsPlayed();
                rounds.emplace_back(played.items().begin(), played.items().end());
            }
        return rounds;
    };
    const std::vector<std::vector<int>> sevenRounds{{1, 2, 3, 4, 5, 6, 7}};
    cCompetition& c = event.competition;
    auto first = mitchell();
    ASSERT_EQ(roundsOfGroups(first), sevenRounds);
    EXPECT_EQ(roundsOfGroups(first->CloneMovement()), sevenRounds) << "the copy itself";

    c.SetMovement(1, 1, first);
    c.AddNewSection(1);
    EXPECT_EQ(roundsOfGroups(c.GetMovement(2, 1)), sevenRounds) << "a section added";

    // A session read without movements of its own takes copies of the session before's,
    // as the reader settles a file.
    SessionPtr second;
    c.AddSession(second);
    c.EnsureValidMovementsAllSections();
    EXPECT_EQ(roundsOfGroups(c.GetMovement(1, 2)), sevenRounds) << "a session's section read without one";
    EXPECT_EQ(roundsOfGroups(c.GetMovement(2, 2)), sevenRounds);
}

// A score-sheet-only card made from the results entered: one play per score line
// of each set's first board, in the order of entry.
class ScoreSheetFromResultsTest : public MovementIntegrationTest {
protected:
    ScoreSheetFromResultsTest()
    {
        event.competition.SetDefaultBoardsPerSet(3);
        sheet = event.NewMovement();
        sheet->SetMovementName(QStringLiteral("From results"));
    }

    void Score(int boardNo, int ns, int ew)
    {
        ASSERT_EQ(
            event.Board(boardNo).AddScore(ns, ew, 420, QStringLiteral("4S= N"), kNoAwards, true, 0, 0, 0, QString()),
            boardcode::kStored);
    }

    // Boards 1..n played by 3 v 4 and then 1 v 2; the later boards of each set of 3
    // by 5 v 6 alone.
    void Play(int boards)
    {
        for (int b = 1; b <= boards; ++b) {
            if (b % 3 == 1) {
                Score(b, 3, 4);
                Score(b, 1, 2);
            } else {
                Score(b, 5, 6);
            }
        }
    }

    std::shared_ptr<cMovement> sheet;
};

TEST_F(ScoreSheetFromResultsTest, OnePlayPerScoreLineInEntryOrder)
{
    Play(24);
    // The travellers are shown by North pair; the plays keep the order of entry.
    event.result.SetSortOrder(2);
    sheet->InitialiseFromCurrentResult();
    EXPECT_FALSE(sheet->IsFullMovement());
    EXPECT_EQ(sheet->MovementName(), QStringLiteral("From results"));
    ASSERT_EQ(sheet->BoardSetPlayList().size(), 8);
    for (const BoardSetPlays& set : sheet->BoardSetPlayList()) {
        ASSERT_EQ(set.Plays.size(), 2);
        EXPECT_EQ(set.Plays.at(1), (BoardPlay{.NS = 3, .EW = 4}));
        EXPECT_EQ(set.Plays.at(2), (BoardPlay{.NS = 1, .EW = 2}));
    }
    EXPECT_EQ(event.Board(1).NSPair(1), 1) << "the board is shown by North pair again";
    EXPECT_TRUE(sheet->MovementCardBytes().endsWith("3,4; 1,2\r\n"));
}

TEST_F(ScoreSheetFromResultsTest, Refusals)
{
    Play(25);
    EXPECT_TRUE(ExpectError([&] { sheet->InitialiseFromCurrentResult(); }, kUserError,
                            QStringLiteral("Number of boards played is not a multiple of boards per set.")));
    EXPECT_EQ(sheet->MovementName(), QStringLiteral("From results"));
}

TEST_F(ScoreSheetFromResultsTest, NothingPlayed)
{
    EXPECT_TRUE(ExpectError([&] { sheet->InitialiseFromCurrentResult(); }, kUserError,
                            QStringLiteral("No boards have been played.")));
}

TEST_F(ScoreSheetFromResultsTest, SetWhoseFirstBoardHasNoScores)
{
    Play(6);
    Score(9, 5, 6);  // board 7 has no scores
    EXPECT_TRUE(ExpectError([&] { sheet->InitialiseFromCurrentResult(); }, kUserError,
                            QStringLiteral("Board 7 has no scores recorded.")));
    EXPECT_FALSE(sheet->ValidMovement());
}

TEST_F(ScoreSheetFromResultsTest, TwoBoxesCarryHelpContext)
{
    Play(6);
    MovementBuilder(*movement).Box(4, 1);
    movement->BuildBoardSetGroups(16);
    const auto raised = RaisedBy([&] { sheet->InitialiseFromCurrentResult(); });
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(raised->description(), QStringLiteral("You cannot make a score-sheet-only movement card from a movement "
                                                    "which involves more than one box of boards."));
    EXPECT_EQ(raised->helpContext(), 99);
    EXPECT_EQ(raised->number(), kUserError);
}

TEST_F(MovementIntegrationTest, ACompetitorMapGivesTheMovementNumbersNewCompetitors)
{
    cCompetitorMap map(event.competition);
    map.Initialise(*movement, 1, true);
    map.ForceMapping(cCompetitorID(1, false, false), cCompetitorID(9, false, false));
    movement->ApplyCompetitorMapping(map);
    EXPECT_EQ(movement->NSAtTable(1, 1, false), 9);
    EXPECT_EQ(movement->EWAtTable(1, 1, false), 2);
    EXPECT_EQ(movement->PlayerList(), "2-9");

    // Two numbers given one competitor: refused, and the seats stay as they were.
    map.ForceMapping(cCompetitorID(2, false, false), cCompetitorID(9, false, false));
    EXPECT_TRUE(RaisedBy([&] { movement->ApplyCompetitorMapping(map); }));
    EXPECT_EQ(movement->EWAtTable(1, 1, false), 2);
}

// ---- Seating by ranking ---------------------------------------------------------

// A Swiss pairs event of two sessions, each section a 4-table match: pairs 1-8 in
// section 1 and, with a second section, 9-16 in section 2.
class SeatingTest : public ::testing::Test {
protected:
    std::shared_ptr<cMovement> Swiss(int section, int session)
    {
        WizardSettings settings;
        settings.Choice = WizardChoice::SwissPairs;
        settings.Swiss.Tables = 4;
        settings.Swiss.BoardsPerMatch = 6;
        std::shared_ptr<cMovement> m = event.NewMovement();
        m->InitialiseFromWizard(1, settings);
        m->SetSectionNo(section);
        m->SetSessionNo(session);
        if (section >= 2)
            m->SetContiguousBlock(8 * (section - 1) + 1);
        event.competition.SetMovement(section, session, m);
        return m;
    }

    // Session 2 with the sections of session 1; the ranking after session 1.
    void SecondSession(int sections, const std::vector<int>& ranking)
    {
        event.competition.MakeSureSectionExists(1, sections);
        for (int k = 1; k <= sections; ++k)
            Swiss(k, 1);
        for (int pair = 1; pair <= 8 * sections; ++pair)
            event.result.MakeSureCompetitorExists(pair, false);
        SessionPtr added;
        event.competition.AddSession(added);
        event.result.ResetSessionScoringInfo(2);
        auto list = std::make_shared<RankingPool>();
        for (int pair : ranking)
            list->push_back(event.result.MakeSureCompetitorExists(pair, false));
        event.result.SessionInfo(1).OverallRanking = list;
    }

    // The competitor each movement number stands for.
    static std::vector<int> Seated(const cMovement& m)
    {
        std::vector<int> seated;
        for (int n = 1; n <= 2 * m.MaxTableNo(); ++n)
            seated.push_back(m.CompetitorNoForSeat(n, false, false));
        return seated;
    }

    ScriptedPrompter prompter;
    Event event{prompter};
};

TEST_F(SeatingTest, MovementNumbersFollowTheRanking)
{
    const struct {
        const char* what;
        std::vector<int> ranking;
        int missing;  // a movement number marked missing; 0 none
        std::vector<int> seated;
    } cases[] = {
        {"ranked", {5, 2, 7, 1, 8, 3, 6, 4}, 0, {5, 2, 7, 1, 8, 3, 6, 4}},
        // Half of 7 rounds to 4: pair 8 joins after the fourth.
        {"pair 8 unranked", {5, 2, 7, 1, 3, 6, 4}, 0, {5, 2, 7, 1, 8, 3, 6, 4}},
        // Half of 5 rounds to 2; the unranked go in after it in reverse pool order.
        {"five ranked", {5, 2, 7, 1, 3}, 0, {5, 2, 8, 6, 4, 7, 1, 3}},
        // Half of 1 rounds to 0: the unranked go in at the front.
        {"one ranked", {3}, 0, {8, 7, 6, 5, 4, 2, 1, 3}},
        // Number 8 seats nobody: pair 6 at number 7 sits out and pair 4 is left over;
        // pair 8, at number 5, plays pair 3.
        {"number 8 missing", {5, 2, 7, 1, 8, 3, 6, 4}, 8, {5, 2, 7, 1, 8, 3, 6, -8}},
    };
    for (const auto& c : cases) {
        event.competition.DeleteLastSession();
        SecondSession(1, c.ranking);
        std::shared_ptr<cMovement> m = Swiss(1, 2);
        if (c.missing)
            m->MissingPlayer(c.missing, false, true);
        m->SetByRanking(event.result);
        EXPECT_EQ(Seated(*m), c.seated) << c.what;
        if (c.missing) {
            EXPECT_TRUE(m->SatOutInRound(cCompetitorID(6, false, false), 1)) << c.what;
            EXPECT_TRUE(m->SatOutInRound(cCompetitorID(4, false, false), 1)) << c.what;
            EXPECT_FALSE(m->SatOutInRound(cCompetitorID(5, false, false), 1)) << c.what;
            EXPECT_EQ(m->NSAtTable(3, 1, false), 8) << c.what;
            EXPECT_EQ(m->EWAtTable(3, 1, false), 3) << c.what;
            EXPECT_FALSE(m->MissingPlayersAtTable(3, 1)) << c.what;
        }
    }
    // Table 1 seats the leaders, table 4 the last two.
    event.competition.DeleteLastSession();
    SecondSession(1, {5, 2, 7, 1, 8, 3, 6, 4});
    std::shared_ptr<cMovement> m = Swiss(1, 2);
    m->SetByRanking(event.result);
    EXPECT_EQ(m->NSAtTable(1, 1, false), 5);
    EXPECT_EQ(m->EWAtTable(1, 1, false), 2);
    EXPECT_EQ(m->NSAtTable(4, 1, false), 6);
    EXPECT_EQ(m->EWAtTable(4, 1, false), 4);
}

TEST_F(SeatingTest, FewerRankedThanSeatsGivesNewCompetitors)
{
    SecondSession(1, {5, 2});
    std::shared_ptr<cMovement> m = Swiss(1, 2);
    WizardSettings bigger;
    bigger.Choice = WizardChoice::SwissPairs;
    bigger.Swiss.Tables = 5;
    bigger.Swiss.BoardsPerMatch = 6;
    m->InitialiseFromWizard(1, bigger);
    m->SetByRanking(event.result);
    // Half of 2 is 1: pairs 1 to 8 in reverse after the leader, then pairs 9 and 10.
    EXPECT_EQ(Seated(*m), (std::vector<int>{5, 8, 7, 6, 4, 3, 1, 2, 9, 10}));
    EXPECT_TRUE(event.result.FindCompetitor(10, false));
}

TEST_F(SeatingTest, SecondSectionSkipsThoseTheFirstSeated)
{
    SecondSession(2, {16, 1, 15, 2, 14, 3, 13, 4, 12, 5, 11, 6, 10, 7, 9, 8});
    std::shared_ptr<cMovement> a = Swiss(1, 2);
    std::shared_ptr<cMovement> b = Swiss(2, 2);
    a->SetByRanking(event.result);
    b->SetByRanking(event.result);
    EXPECT_EQ(Seated(*a), (std::vector<int>{16, 1, 15, 2, 14, 3, 13, 4}));
    EXPECT_EQ(Seated(*b), (std::vector<int>{12, 5, 11, 6, 10, 7, 9, 8}));
}

TEST_F(SeatingTest, FirstSessionAndHandSeatingAreLeftAlone)
{
    SecondSession(1, {5, 2, 7, 1, 8, 3, 6, 4});
    auto first = std::dynamic_pointer_cast<cMovement>(event.competition.GetMovement(1, 1));
    ASSERT_TRUE(first);
    first->SetByRanking(event.result);
    EXPECT_EQ(Seated(*first), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::shared_ptr<cMovement> byHand = Swiss(1, 2);
    byHand->SeatingSetByUser = true;
    byHand->SetByRanking(event.result);
    EXPECT_EQ(Seated(*byHand), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace qm

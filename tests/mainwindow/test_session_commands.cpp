// The session commands: the refusals and the unfinished-session question before a
// session is added, the review that attaches it, deleting the last session, the
// Swiss pairs first boards and the Swiss teams draw.

#include "SetupFixture.h"

#include "program/competition/EventLimits.h"
#include "program/mainwindow/EventScoring.h"
#include "program/mainwindow/SessionCommands.h"

#include <gtest/gtest.h>

#include <QFile>

namespace qm {
namespace {

// Tests how sessions are added, reviewed, numbered through the board box and deleted, and how the
// next Swiss teams round is drawn. Most tests build an event from cards or a Swiss card file,
// enter results and score them, then run a session command against queued prompt and dialog
// answers. Scoring has to come before adding, since a current session without a ranking is
// refused. The first-board rule and the draw are plain functions of their arguments, so they are
// tested from tables of cases without an event.
class Sessions : public SetupWithFakes {
protected:
    SessionCommands& Commands() { return state.Sessions(); }
    // Scores the event as the result panes do, so that the sessions have rankings.
    void Score()
    {
        EventScoring scoring(program);
        scoring.ScoreUp();
    }
    // A Swiss pairs event of 8 boards a match from a box of 24 boards.
    void SwissEvent()
    {
        CardFile(SwissCard("Tot=8"));
        Run("mnuMoveLoad");
        Settle();
        ASSERT_TRUE(Event().competition.IsSwissPairs());
    }
    int FirstBoard(int session)
    {
        // FirstBoardNo belongs to the concrete movement, hence the cast. A session without one
        // gives 0, which no expected first board equals.
        const auto* movement = dynamic_cast<const cMovement*>(Event().competition.GetMovement(1, session).get());
        return movement ? movement->FirstBoardNo() : 0;
    }
    // The first board of the current session played at both tables, and scored.
    void PlayFirstBoard()
    {
        const int session = Event().result.CurrentSession();
        const std::array<qint16, 2> played{award::kPlayed, award::kPlayed};
        cBoard& b = BoardOf(*Event().result.Board(FirstBoard(session), 0, session, true));
        // The two tables get different scores, 420 and -50, for pairs 1 to 4. One board is enough
        // for a ranking but leaves the match unfinished, which AddSwissSession relies on for its
        // prompt.
        ASSERT_EQ(b.AddScore(1, 2, 420, "4S= N", played, false, 0, 0, 1, "SA"), boardcode::kStored);
        ASSERT_EQ(b.AddScore(3, 4, -50, "4S-1 N", played, false, 0, 0, 1, "SA"), boardcode::kStored);
        Score();
    }
    // Adds a session by the menu item, answering Yes to the unfinished match and
    // confirming the review.
    void AddSwissSession(const char* item)
    {
        // An empty list is a confirmed review in which no section changed; with nothing queued the
        // review counts as cancelled.
        sections->reviews = {cIntegerList{}};
        t.prompter.expect("Previous Session(s) not Finished",
                          "There are still scores missing for the previous session.", MsgAnswer::Yes);
        Run(item);
    }
    int BoardsOf(int session) const
    {
        int n = 0;
        // Counts over the whole event, so boards left behind by a deleted session would still be
        // found.
        for (const BoardPtr& b : *program.Event().result.AllBoards)
            n += b->SessionNo() == session ? 1 : 0;
        return n;
    }
};

TEST_F(Sessions, IndividualAndSameNumberEventsAreRefused)
{
    const QString title = "Unsupported Competition Type";
    Event().competition.SetFormat(true, false, 0, 0);
    Cards({1});
    t.prompter.expect(title, "multi-session individual tournaments", MsgAnswer::OK);
    Commands().AddNewSession(-1);

    Event().competition.SetFormat(false, true, 0, 0);
    Cards({1});
    t.prompter.expect(title, "NS and EW pairs are using the same pair numbers", MsgAnswer::OK);
    Commands().AddNewSession(-1);
    EXPECT_EQ(Event().competition.NumberOfSessions(), 1);
    // Each try is in the trace before anything is checked.
    EXPECT_EQ(TraceLines().count(QStringLiteral("Adding session to Bridgemate")), 2);
}

TEST_F(Sessions, ASessionWithoutARankingIsRefused)
{
    Cards({1});
    t.prompter.expect("Please Score Current Session", "sufficient results to calculate a ranking", MsgAnswer::OK);
    Commands().AddNewSession(-1);
    EXPECT_EQ(Event().competition.NumberOfSessions(), 1);
}

TEST_F(Sessions, AnUnfinishedSessionAsksAndTheReviewAttaches)
{
    Cards({1, 1});
    // Only session 2 gets results. It must have a ranking, or the command would stop at the
    // refusal before it came to the question.
    EnterResults(2);
    Event().result.SetCurrentSession(2);
    Score();
    t.prompter.expect({.title = "Previous Session(s) not Finished",
                       .textContains = "There are still scores missing for the 2nd Session\n\nAre you sure you wish to "
                                       "move on to the next session before the earlier one  has completed?",
                       .answer = MsgAnswer::No});
    Commands().AddNewSession(-1);
    EXPECT_EQ(Event().competition.NumberOfSessions(), 2);
    EXPECT_TRUE(sections->reviewCalls.empty());

    // Yes, then the review cancelled: the session is taken off again.
    t.prompter.expect("Previous Session(s) not Finished", "", MsgAnswer::Yes);
    // The session is attached before the review opens, so a cancel has to remove it: the review
    // sees session 3, yet the count is 2 afterwards.
    Commands().AddNewSession(-1);
    ASSERT_EQ(sections->reviewCalls.size(), 1u);
    EXPECT_EQ(sections->reviewCalls[0].session, 3);
    EXPECT_TRUE(sections->reviewCalls[0].force);
    EXPECT_EQ(Event().competition.NumberOfSessions(), 2);

    // Reviewed: the session stays, with a copy of each movement, and is shown.
    sections->reviews = {cIntegerList{}};
    t.prompter.expect("Previous Session(s) not Finished", "", MsgAnswer::Yes);
    Commands().AddNewSession(-1);
    ASSERT_EQ(Event().competition.NumberOfSessions(), 3);
    const MovementPtr copy = Event().competition.GetMovement(1, 3);
    ASSERT_NE(copy, nullptr);
    // A separate object is needed, since sharing the movement would let changes in session 3 alter
    // session 2.
    EXPECT_NE(copy, Event().competition.GetMovement(1, 2));
    EXPECT_EQ(dynamic_cast<const cMovement&>(*copy).SessionNo(), 3);
    EXPECT_EQ(Event().result.CurrentSession(), 3);
    EXPECT_TRUE(Item("mnuDeleteSession").enabled);
    EXPECT_TRUE(Item("mnuSessionSelect3").visible);
}

// Sessions added from the menu stop at the most a results file holds: the next is
// refused before anything is asked, and the event saved opens again whole.
TEST_F(Sessions, SessionsStopAtTheMostAFileHoldsAndTheSavedEventOpensAgain)
{
    Cards({1});
    Settle();
    // Each pass scores the current session and then adds the next, so the loop ends with
    // kMaxSessions sessions after one addition fewer.
    for (int session = 1; session < kMaxSessions; ++session) {
        EnterResults(session);
        Score();
        sections->reviews = {cIntegerList{}};
        t.prompter.expect("Previous Session(s) not Finished", "", MsgAnswer::Yes);
        Run("mnuNewSession");
        ASSERT_EQ(Event().competition.NumberOfSessions(), session + 1);
    }
    // The last session is scored too, so that the refusal can only come from the limit and not
    // from a missing ranking.
    EnterResults(kMaxSessions);
    Score();
    t.prompter.expect("Too Many Sessions", "An event cannot have more than 99 sessions.", MsgAnswer::OK);
    Run("mnuNewSession");
    t.prompter.verifyDone();
    EXPECT_EQ(Event().competition.NumberOfSessions(), kMaxSessions);
    // One review for each session added, and none for the refused attempt.
    EXPECT_EQ(sections->reviewCalls.size(), static_cast<size_t>(kMaxSessions - 1));

    const QString path = t.root() + QStringLiteral("/series.prs");
    t.files.answer(path);
    Run("mnuSaveAs");
    ASSERT_TRUE(QFile::exists(path));
    // The event just saved is still loaded with its results, so opening a file asks first.
    t.prompter.expect("Results already exist", MsgAnswer::Yes);
    t.files.answer(path);
    Run("mnuOpen");
    t.prompter.verifyDone();
    EXPECT_EQ(Event().competition.NumberOfSessions(), kMaxSessions);
    // The first and the last session stand for the whole file: both must come back with the two
    // boards entered.
    for (int session : {1, kMaxSessions})
        EXPECT_EQ(BoardsOf(session), 2) << session;
}

TEST_F(Sessions, EachSessionsMenuItemShowsThatSession)
{
    Cards({1, 2, 1});
    EnterResults(1);
    EnterResults(2);
    Settle();
    // The order jumps forward over a session and then steps back, and includes session 3, which
    // has no results.
    for (int session : {1, 3, 2, 1}) {
        Run(QStringLiteral("mnuSessionSelect%1").arg(session).toLatin1().constData());
        EXPECT_EQ(Event().result.CurrentSession(), session);
    }
}

TEST_F(Sessions, DeletingTheLastSessionTakesOnlyItsBoards)
{
    Cards({1, 1, 1});
    EnterResults(1);
    EnterResults(3);
    // Session 1 is shown, yet the prompt and the deletion concern session 3: the last session
    // goes, not the current one.
    Event().result.SetCurrentSession(1);
    t.prompter.expect({.title = "Confirm delete session 3",
                       .textContains = "Are you sure you wish to delete session 3?\n\nThis action cannot be undone.",
                       .answer = MsgAnswer::No});
    Commands().DeleteSession();
    EXPECT_EQ(Event().competition.NumberOfSessions(), 3);

    t.prompter.expect("Confirm delete session 3", "", MsgAnswer::Yes);
    Commands().DeleteSession();
    EXPECT_EQ(Event().competition.NumberOfSessions(), 2);
    EXPECT_EQ(BoardsOf(1), 2);
    EXPECT_EQ(BoardsOf(3), 0);
    EXPECT_FALSE(Item("mnuDeleteSession").enabled);
}

// One step through the box: a match starting at first with played boards is followed by one of
// coming boards, from a box of box boards, and next is the expected start.
struct FirstBoardCase {
    int first;
    int played;
    int coming;
    int box;
    int next;
};

class SwissFirstBoards : public testing::TestWithParam<FirstBoardCase> {};

TEST_P(SwissFirstBoards, MoveOnThroughTheBoxAndBackToOne)
{
    const FirstBoardCase& c = GetParam();
    EXPECT_EQ(SessionCommands::NextFirstBoard(c.first, c.played, c.coming, c.box), c.next);
}

// The next match starts at first + played if its last board is still in the box, otherwise at 1.
// From 9 in a box of 24, 9 + 8 = 17 and boards 17-24 just fit; from 17 the start would be 25, so
// it returns to 1. In a box of 20, boards 17-24 do not fit, so 9 is followed by 1.
INSTANTIATE_TEST_SUITE_P(EightARound, SwissFirstBoards,
                         testing::Values(FirstBoardCase{1, 8, 8, 24, 9}, FirstBoardCase{9, 8, 8, 24, 17},
                                         FirstBoardCase{17, 8, 8, 24, 1}, FirstBoardCase{1, 8, 8, 20, 9},
                                         FirstBoardCase{9, 8, 8, 20, 1}));

TEST_F(Sessions, SwissPairsSessionsMoveThroughTheBoxAndBackToOne)
{
    SwissEvent();
    std::vector<int> firsts{FirstBoard(1)};
    // Three additions are needed to see the wrap: 1 to 9, 9 to 17, and then 25 is past the box of
    // 24, giving 1.
    for (int session = 1; session <= 3; ++session) {
        PlayFirstBoard();
        AddSwissSession("mnuNewSession");
        ASSERT_EQ(Event().competition.NumberOfSessions(), session + 1);
        ASSERT_EQ(Event().result.CurrentSession(), session + 1);
        firsts.push_back(FirstBoard(session + 1));
    }
    EXPECT_EQ(firsts, (std::vector<int>{1, 9, 17, 1}));
    EXPECT_EQ(dialogs->seeded, 3);
}

TEST_F(Sessions, ADifferentMatchLengthIsTakenAfterTheBoardsMoveOn)
{
    SwissEvent();
    PlayFirstBoard();
    // Cancelled: no session.
    dialogs->matchLengths = {std::nullopt};
    // No prompt is queued for this run: the length is asked first, and cancelling it ends the
    // command before the unfinished-match question.
    Run("mnuNewSessionLength");
    EXPECT_EQ(Event().competition.NumberOfSessions(), 1);

    dialogs->matchLengths = {12};
    AddSwissSession("mnuNewSessionLength");
    ASSERT_EQ(Event().competition.NumberOfSessions(), 2);
    // Both dialogs open at 8, the current match length, so the cancelled attempt changed nothing.
    EXPECT_EQ(dialogs->matchLengthStarts, (std::vector<int>{8, 8}));
    const auto* second = dynamic_cast<const cMovement*>(Event().competition.GetMovement(1, 2).get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->FirstBoardNo(), 9);
    EXPECT_EQ(second->TotalBoards(), 12);
    EXPECT_EQ(state.GetDefaultTotalBoards(), 12) << "the header shows the new session's match length";
    // The next session keeps the 12 boards, which from board 21 would run past the box.
    PlayFirstBoard();
    AddSwissSession("mnuNewSession");
    // Session 2 plays boards 9-20. Another 12 from board 21 would end at 32, beyond 24, so the
    // numbering restarts at 1.
    EXPECT_EQ(FirstBoard(3), 1);
    EXPECT_EQ(dynamic_cast<const cMovement&>(*Event().competition.GetMovement(1, 3)).TotalBoards(), 12);
}

// A new match length through the menu: the boards move on only when the longer
// match still fits in the box, and a triple table plays its boards in thirds.
struct MatchLengthCase {
    const char* card;
    int asked;
    int first;
    int total;
};

// Joins the event fixture to a parameter, so each case runs the real menu commands on an event of
// its own.
class NewMatchLengths : public Sessions, public testing::WithParamInterface<MatchLengthCase> {};

TEST_P(NewMatchLengths, TheSecondSessionPlaysBoardsTheBoxAndTheTablesHold)
{
    const MatchLengthCase& c = GetParam();
    CardFile(SwissCard(c.card));
    Run("mnuMoveLoad");
    Settle();
    ASSERT_TRUE(Event().competition.IsSwissPairs());
    PlayFirstBoard();
    dialogs->matchLengths = {c.asked};
    AddSwissSession("mnuNewSessionLength");
    ASSERT_EQ(Event().competition.NumberOfSessions(), 2);
    const auto& second = dynamic_cast<const cMovement&>(*Event().competition.GetMovement(1, 2));
    EXPECT_EQ(second.FirstBoardNo(), c.first);
    EXPECT_EQ(second.TotalBoards(), c.total);
    // The last board is first + total - 1; for 16 boards from 9 that is 24, exactly the end of the
    // box.
    EXPECT_LE(second.FirstBoardNo() + second.TotalBoards() - 1, second.BoardsPerBox());
}

// After 8 boards, 20 more from board 9 would end at 28, so they start at 1, while 16 end at 24 and
// stay at 9. With a triple table the length becomes a multiple of three: 7 is taken as 6 and 2 as
// 3, both starting at 7 after the first six boards.
INSTANTIATE_TEST_SUITE_P(Swiss, NewMatchLengths,
                         testing::Values(MatchLengthCase{"Tot=8", 20, 1, 20}, MatchLengthCase{"Tot=8", 16, 9, 16},
                                         MatchLengthCase{"Tot=6;Tri=y", 7, 7, 6},
                                         MatchLengthCase{"Tot=6;Tri=y", 2, 7, 3}));

// A Swiss match whose boards circulate round a group of three tables in two rounds:
// the group's three sets of 4 boards, boards 1-12, make the match.
TEST_F(Sessions, ACirculatingSwissMatchMovesOnPastAllItsSets)
{
    // The card gives 4 boards a set and a group of 3, so the match length is 4 x 3 = 12 and not
    // the 4 written in Tot.
    CardFile(
        "Swiss Pairs Movement\r\nSwiss\r\n\r\nExtended Vn 6\r\n 3 ;24;;Tot=4;Grp=3;Box=24\r\n"
        "2,1,2/3,1,2;#3;#1N;#1E\r\n3,3,4/1,3,4;#1;#2N;#2E\r\n1,5,6/2,5,6;#2;#3N;#3E\r\n");
    Run("mnuMoveLoad");
    Settle();
    ASSERT_TRUE(Event().competition.IsSwissPairs());
    EXPECT_EQ(state.GetDefaultTotalBoards(), 12);
    PlayFirstBoard();
    dialogs->matchLengths = {std::nullopt};
    Run("mnuNewSessionLength");
    // The dialog must offer the full 12 boards of the match, not the 4 of one set.
    EXPECT_EQ(dialogs->matchLengthStarts, (std::vector<int>{12}));
    AddSwissSession("mnuNewSession");
    ASSERT_EQ(Event().competition.NumberOfSessions(), 2);
    // 1 + 12 = 13, and boards 13-24 still fit in the box of 24. Counting a single set would give 5
    // and repeat boards already played.
    EXPECT_EQ(FirstBoard(2), 13) << "the second session's boards follow all of the first's";
}

// The pairs in met have already played each other, rematches is how many earlier meetings a
// pairing may have, and draw is read two by two as the matches of the next round.
struct DrawCase {
    const char* name;
    int teams;
    std::vector<std::pair<int, int>> met;
    int rematches;
    std::vector<int> draw;
};

class Draws : public testing::TestWithParam<DrawCase> {};

TEST_P(Draws, PairTheLeadersWithTheBestTeamTheyMayMeet)
{
    std::vector<int> ranking;
    // Teams are ranked in the order of their numbers, so a team's number is also its place.
    for (int i = 1; i <= GetParam().teams; ++i)
        ranking.push_back(i);
    TeamMeetings met;
    for (const auto& [a, b] : GetParam().met)
        met.Add(a, b);
    EXPECT_EQ(DrawNextRound(ranking, met, GetParam().rematches), GetParam().draw);
}

// In NoRematch, 1 has met 2 and takes 3. Team 2 could take 4, but that would leave 5 and 6, who
// have met, so it takes 5 and 4 plays 6. The allowance counts for each pairing, not for the round:
// with 1, all three matches of OneRematchAllowed are repeats. With seven teams the last three, 5,
// 6 and 7, stay together. When the leader has met everyone, it plays the best-ranked team instead
// of going without a match.
INSTANTIATE_TEST_SUITE_P(
    Rankings, Draws,
    testing::Values(DrawCase{"NoRematch", 6, {{1, 2}, {3, 4}, {5, 6}}, 0, {1, 3, 2, 5, 4, 6}},
                    DrawCase{"OneRematchAllowed", 6, {{1, 2}, {3, 4}, {5, 6}}, 1, {1, 2, 3, 4, 5, 6}},
                    DrawCase{"SevenEndInAThreesome", 7, {}, 0, {1, 2, 3, 4, 5, 6, 7}},
                    DrawCase{"OnlyTheLastIsNew", 6, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, 0, {1, 6, 2, 3, 4, 5}},
                    DrawCase{"NobodyNewTakesTheBest", 4, {{1, 2}, {1, 3}, {1, 4}}, 0, {1, 2, 3, 4}}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm

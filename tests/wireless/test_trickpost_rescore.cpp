// A rescore in Trickpost mode writes the app's files from the real event: the board
// files of the boards whose results changed, the ranking and the state every time.
#include "platform/Error.h"
#include "program/files/EventModel.h"
#include "program/foundation/ScoreCodes.h"
#include "program/mainwindow/EventScoring.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/movements/Movement.h"
#include "program/scoring/Board.h"
#include "program/scoring/ExpectedResult.h"
#include "program/scoring/ModelLinks.h"
#include "program/wireless/TrickpostHost.h"
#include "program/wireless/TrickpostFolder.h"
#include "program/wireless/TrickpostInterface.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/FakeScoringDesk.h"
#include "tests/support/MovementBuilder.h"
#include "tests/support/Scripted.h"
#include "tests/support/TestContext.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace qm {
namespace {

// The disk, counting the files renamed into place by name.
struct CountingTrickpostFolder : DiskTrickpostFolder {
    // Keyed by bare file name, without the folder, so the test can sum by the start of a name.
    std::map<QString, int> written;
    RenameResult rename(const QString& from, const QString& to, QString* why) override
    {
        // The base class does the real rename, so the files can be read back from disk afterwards.
        // Only a rename that reports kDone counts; a failed attempt leaves the tally alone.
        const RenameResult result = DiskTrickpostFolder::rename(from, to, why);
        if (result == RenameResult::kDone)
            ++written[QFileInfo(to).fileName()];
        return result;
    }
};

// The event of the program's context, with two results still to come.
struct RescoreTrickpostHost : TrickpostHost {
    explicit RescoreTrickpostHost(ProgramContext& program) : program_(program)
    {
        // These two items stand for boards 5 and 6, on which no test stores a result, so they stay
        // outstanding throughout. They are the 2 that the ranking gives as waitingfor.
        for (int board = 5; board <= 6; ++board) {
            cExpectedResult item;
            item.Create(1, board, 1, 2, false, false, 0, 0, 3);
            expected.Add(item);
        }
    }
    QStringList shown;
    ExpectedResults expected;
    Tabulink& WirelessObject(const QString&) override
    {
        // These tests run Trickpost without a wireless database. The return type is a reference,
        // so there is no null to hand back, and throwing is the way to say there is none.
        throw Error::User(QStringLiteral("test"), QStringLiteral("No wireless database here"));
    }
    // Messages are collected instead of shown, which lets the test require that none came and
    // print them if some did.
    void ShowTrickpostError(const QString& text) override { shown << text; }
    const ExpectedResults& Expected() const override { return expected; }
    EventModel& Event() override { return program_.Event(); }
    Membership* MembershipList() override { return program_.membership.get(); }

private:
    // Held by reference, so the context has to outlive the host. It does here: the context belongs
    // to the fixture and the host is local to a test body.
    ProgramContext& program_;
};

class TrickpostRescoreTest : public ::testing::Test {
protected:
    TrickpostRescoreTest()
    {
        program.membership = std::make_unique<ClubMembers>();
        // The event has to exist before the lines below name it, date it and give it a movement.
        program.NewEvent();
        Event().competition.AttachMainWindow(&main);
        Event().competition.SetName(QStringLiteral("Club Pairs"));
        main.date = QDate(2025, 2, 1);
        // Round 1: 1 v 2 and 3 v 4 on board 1; round 2: 1 v 3 and 4 v 2 on board 2.
        auto movement = std::make_shared<cMovement>(
            MovementContext{&Event().competition, &program.registry, nullptr, &Event().env});
        movement->SetMovementName(QStringLiteral("Howell"));
        movement->SetBoardSetGroupsFromText(QStringLiteral("1;1;0;1-2;1;1"));
        MovementBuilder(*movement)
            .Slot(1, {.set = 1, .box = 1, .ns = 1, .ew = 2})
            .Slot(2, {.set = 1, .box = 1, .ns = 3, .ew = 4})
            .Slot(1, {.set = 2, .ns = 1, .ew = 3})
            .Slot(2, {.set = 2, .ns = 4, .ew = 2});
        Event().competition.SetMovement(1, 1, movement);
        // Three of the movement's four results are stored. 4 v 2 on board 2 is left out so that a
        // test can add it later as a real change.
        Add(1, 1, 2, 420);
        Add(1, 3, 4, 450);
        Add(2, 1, 3, 100);
    }
    EventModel& Event() { return program.Event(); }
    // An ASSERT in a helper leaves only the helper. A refused score is reported as a failure, but
    // the caller carries on with its next line.
    void Add(int boardNo, int ns, int ew, qint16 score)
    {
        static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
        cBoard& board = BoardOf(*Event().result.Board(boardNo, 1, 1, true));
        ASSERT_EQ(board.AddScore(ns, ew, score, QStringLiteral("4S"), kPlayed, true, 0, 0, 0, QString()),
                  boardcode::kStored);
    }
    // Sums the writes, not the files: board 1 written once and board 2 written twice gives 3 for
    // the prefix "tpResults-".
    int written(const QString& prefix) const
    {
        int count = 0;
        for (const auto& [name, times] : disk.written)
            if (name.startsWith(prefix))
                count += times;
        return count;
    }

    // Stays ahead of program, which is built from *t.app: members are constructed in this order
    // and destroyed in reverse.
    TestContext t;
    ProgramContext program{*t.app};
    FakeMainWindow main;
    CountingTrickpostFolder disk;
    FakeClock clock;
    FakeScoringDesk desk;
};

TEST_F(TrickpostRescoreTest, TwoRescoresWithoutChangeWriteTheBoardsOnceAndTheRankingAndStateTwice)
{
    RescoreTrickpostHost host(program);
    TrickpostInterface trickpost(TrickpostServices{&clock, &disk, &host});
    const QString folder = t.root() + QStringLiteral("/shared");
    QDir().mkpath(folder);
    trickpost.StartInterface(QString(), folder, false, false);
    // The date and the name together make the compid looked for below: "Club Pairs" loses its
    // space and 1 February 2025 follows as 010225.
    trickpost.SetCompetitionID(Event().competition.compDate(), Event().competition.Name());
    // A wireless session: the desk holds the results it expects.
    desk.expected = &host.expected;
    Event().env.desk = &desk;
    // Add touches only the event, so a new result can reach Trickpost only through the event's
    // environment. The scorer gets the same object, so both work on one state.
    Event().env.trickpost = &trickpost;
    EventScoring scoring(program);
    scoring.trickpost = &trickpost;

    scoring.ScoreUp();
    scoring.ScoreUp();
    // Boards 1 and 2 are written once each by the first rescore, and the second adds nothing.
    // Rewriting unchanged boards would give 4.
    EXPECT_EQ(written(QStringLiteral("tpResults-")), 2);
    EXPECT_EQ(written(QStringLiteral("tpRanking.xml")), 2);
    EXPECT_EQ(written(QStringLiteral("tpCompState.xml")), 2);
    EXPECT_TRUE(host.shown.isEmpty()) << host.shown.join(u'\n').toStdString();
    const QByteArray ranking = FileBytes(folder + QStringLiteral("/tpRanking.xml"));
    // The 2 comes from the desk's expected list. The missing 4 v 2 is not on that list, so it does
    // not raise the number.
    EXPECT_TRUE(ranking.contains("<rankings compid=\"ClubPairs010225\" waitingfor = \"2\" >")) << ranking.constData();
    EXPECT_TRUE(ranking.contains("<rank place=\"1\"")) << ranking.constData();
    // Nothing has come in from the tables yet.
    const QByteArray state = FileBytes(folder + QStringLiteral("/tpCompState.xml"));
    EXPECT_TRUE(state.contains("<table number=\"2\" nextround=\"1\"/>")) << state.constData();

    // A new result on board 2 writes that board again, and the state is due.
    Add(2, 4, 2, -50);
    // Storing the result is enough to make the state due, before any rescore. The rescore below
    // writes the state and clears this again.
    EXPECT_TRUE(trickpost.CompetitionStateChanged());
    scoring.ScoreUp();
    // Only board 2 is written again: 2 earlier writes and 1 new one make 3. Board 1 has not
    // changed.
    EXPECT_EQ(written(QStringLiteral("tpResults-")), 3);
    // The pattern finds the board's file by its ending, so the middle of the name need not be
    // known here. With no match, value(0) gives an empty string instead of failing on the index.
    const QByteArray board2 =
        FileBytes(folder + QStringLiteral("/") + QDir(folder).entryList({QStringLiteral("tpResults-*2.xml")}).value(0));
    EXPECT_TRUE(board2.contains("<result ns=\"4\"  ew=\"2\" contract=\"4S\" score=\"-50\"/>")) << board2.constData();
    EXPECT_FALSE(trickpost.CompetitionStateChanged());
}

TEST_F(TrickpostRescoreTest, TheTablesSessionsResultsAreMarkedOnlyByItsOwnBoards)
{
    // The tables play session 2, where pairs 1 and 2 meet on board 1 again, while the
    // director shows session 1; the keys name no session.
    const auto* first = dynamic_cast<const cMovement*>(Event().competition.GetMovement(1, 1).get());
    ASSERT_NE(first, nullptr);
    SessionPtr second;
    Event().competition.AddSession(second);
    // The clone gives session 2 its own movement object with the same pairings, so 1 v 2 on board
    // 1 occurs in both sessions.
    Event().competition.SetMovement(1, 2, first->Clone());
    // A first scoring settles how the event keys its results (by NS pair alone here).
    EventScoring scoring(program);
    // Has to come before the item is created, because Mitchell() is read into the item and its
    // key. The key must match the way the event keys the results stored later.
    scoring.ScoreUp();
    ExpectedResults expected;
    // The key is the same for both sessions, so this number is what ties the list to session 2.
    expected.SetSession(2);
    cExpectedResult item;
    item.Create(1, 1, 1, 2, Event().result.Mitchell(), false, 0, 0, 1);
    expected.Add(item);
    const QString key = item.getKey();
    desk.expected = &expected;
    Event().env.desk = &desk;
    cBoard& shown = BoardOf(*Event().result.Board(1, 1, 1, true));
    // Differs from shown only in the session number; both are board 1.
    cBoard& played = BoardOf(*Event().result.Board(1, 1, 2, true));
    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};

    struct Step {
        const char* what;
        std::function<void()> act;
        bool received;
    };
    // The steps build on each other, so their order matters: received turns true only when session
    // 2's result is stored, and false again only when that result is deleted.
    const std::vector<Step> steps = {
        {"a rescore with session 1 shown", [&] { scoring.ScoreUp(); }, false},
        {"session 1's line deleted and typed again",
         [&] {
             ASSERT_TRUE(shown.DeleteScore(1));
             ASSERT_EQ(shown.AddScore(1, 2, 420, QStringLiteral("4S"), kPlayed, true, 0, 0, 0, QString()),
                       boardcode::kStored);
         },
         false},
        {"session 2's result comes in",
         [&] {
             ASSERT_EQ(played.AddScore(1, 2, 620, QStringLiteral("4S"), kPlayed, true, 0, 0, 0, QString()),
                       boardcode::kStored);
         },
         true},
        {"session 1's line deleted", [&] { ASSERT_TRUE(shown.DeleteScore(1)); }, true},
        {"a rescore with session 1 shown, session 2's result kept", [&] { scoring.ScoreUp(); }, true},
        {"session 2's result deleted", [&] { ASSERT_TRUE(played.DeleteScore(1)); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Checked after every step, so a mark set or cleared by the wrong session shows up at the
        // step that did it.
        EXPECT_EQ(expected.Find(key)->Received, step.received);
    }
}

}  // namespace
}  // namespace qm

// Posting a scored competition to the club database.
#include "tests/competition/test_result_fixture.h"

#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "program/names/Membership.h"
#include "program/names/SqliteMemberStore.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Scripted.h"

#include <QTemporaryDir>

namespace qm {
namespace {

const QString kUpdated = QStringLiteral("Database Updated");

// Builds a three-session event in which session 2 is the last that can be scored while session 3
// is the current one. Posting therefore has to switch sessions and switch back, and the tests can
// see both.
class PostingTest : public ResultTest {
protected:
    ScriptedPrompter prompter;
    CompetitorPtr one, two, three;

    void SetUp() override
    {
        ResultTest::SetUp();
        members.SetDatabaseMode(true);
        competition->RecordInDatabase = true;
        competition->IncludeInHandicaps = true;
        competition->SetName(QStringLiteral("Tuesday Pairs"));
        // AddSession fills in the pointer it is given, so one variable serves for both calls and
        // the sessions are addressed by number afterwards.
        SessionPtr session;
        competition->AddSession(session);
        competition->AddSession(session);
        for (int s = 1; s <= 3; ++s)
            Seat(s, 1, 1, 2);
        // Sessions 1 and 2 have boards played twice; session 3 has one result each.
        for (int s = 1; s <= 3; ++s)
            for (int b = 1; b <= 2; ++b)
                AddBoard(b + 10 * s, 0, s,
                         s < 3 ? std::vector<FakeLine>{{1, 2}, {3, 4}} : std::vector<FakeLine>{{1, 2}});
        one = Pair(1);
        two = Pair(2);
        three = Pair(3);
        one->SetPlayer1ID(11);
        one->Player1Name = QStringLiteral("Ann Lee");
        one->ParScore = 55;
        // Ranking figures belong to the current session, so session 2 is made current while they
        // are written. Written after the switch to session 3 they would not be the ones posted.
        result->SetCurrentSession(2);
        one->RankingRecord(-1).ExcludingHandicap = 57.5;
        one->RankingRecord(-1).SetRankingScore(58.5);
        result->SetCurrentSession(3);
    }
};

TEST_F(PostingTest, PostsTheLastScorableSessionAndPutsTheSessionBack)
{
    int postedAt = 0;
    // The hook records the current session in the middle of the posting; afterwards it is back at
    // 3 and the switch could no longer be seen.
    members.memory().onAddCompetition = [&] { postedAt = result->CurrentSession(); };
    prompter.expect(kUpdated,
                    QStringLiteral("Results successfully added to (or updated in) your membership database and "
                                   "marked as avaliable to be included in future handicap calculations."),
                    MsgAnswer::OK);
    result->UpdateDatabase(prompter);
    EXPECT_EQ(postedAt, 2);
    EXPECT_EQ(result->CurrentSession(), 3);
    ASSERT_EQ(members.memory().competitions.size(), 1u);
    EXPECT_EQ(members.memory().competitions[0].name, QStringLiteral("Tuesday Pairs"));
    EXPECT_TRUE(members.memory().competitions[0].includeInHandicaps);
    ASSERT_EQ(members.memory().posted.size(), 3u) << "every competitor, none skipped";
    EXPECT_EQ(members.memory().posted[0].id1, 11);
    EXPECT_EQ(members.memory().posted[0].name1, QStringLiteral("Ann Lee"));
    EXPECT_DOUBLE_EQ(members.memory().posted[0].scoreExcludingHandicap, 57.5);
    EXPECT_DOUBLE_EQ(members.memory().posted[0].rankingScore, 58.5);
    // Pair 1 does have a par score of 55, but -1 is posted in its place while the competition is
    // not handicapped.
    EXPECT_DOUBLE_EQ(members.memory().posted[0].parScore, -1.0) << "not handicapped";
    EXPECT_EQ(members.memory().committed, 1);
}

// A Mitchell is posted with two rankings and any other result with one. The par score of 55 goes
// out only in the handicapped case.
TEST_F(PostingTest, RankingsParScoresAndAwards)
{
    struct Case {
        bool mitchell;
        bool handicapped;
        qint16 rankings;
        double par;
    };
    for (const Case c : {Case{true, false, 2, -1.0}, Case{false, true, 1, 55.0}}) {
        // Both cases post into the same store, so it is emptied first to let index 0 mean the
        // posting of the current case.
        members.memory().competitions.clear();
        members.memory().posted.clear();
        result->SetMitchell(c.mitchell);
        competition->IsHandicapped = c.handicapped;
        competition->IncludeInHandicaps = false;
        auto award = std::make_shared<cMasterPointAward>();
        award->Points = 1.5;
        award->Colour = 2;
        // The award has session number 0, not 2, and is still sent along with the posting of
        // session 2.
        award->SessionNo = 0;
        // The competitor outlives the loop round, so the award of the first case has to go before
        // another is added under the same key.
        one->MasterPointAwards.clear();
        one->MasterPointAwards.add(QStringLiteral("a"), award);
        prompter.expect(kUpdated,
                        QStringLiteral("your membership database.\r\n\r\nNote: this result is marked as NOT to be "
                                       "included in future handicap calculations."),
                        MsgAnswer::OK);
        result->UpdateDatabase(prompter);
        ASSERT_EQ(members.memory().competitions.size(), 1u);
        EXPECT_EQ(members.memory().competitions[0].rankings, c.rankings);
        EXPECT_DOUBLE_EQ(members.memory().posted[0].parScore, c.par);
        ASSERT_EQ(members.memory().posted[0].awards.size(), 1u);
        EXPECT_DOUBLE_EQ(members.memory().posted[0].awards[0].points, 1.5);
        EXPECT_EQ(members.memory().posted[0].awards[0].colour, 2);
    }
}

// Three separate reasons to post nothing, each set up after the one before is undone. Only the
// first is told to the user, so a single message is scripted for three calls.
TEST_F(PostingTest, NothingIsPostedWhenNothingAsksForIt)
{
    competition->RecordInDatabase = false;
    prompter.expect(QStringLiteral("No Database Update"),
                    QStringLiteral("This competition was marked not to be stored in the database."), MsgAnswer::OK);
    result->UpdateDatabase(prompter);

    competition->RecordInDatabase = true;
    members.SetDatabaseMode(false);
    result->UpdateDatabase(prompter);  // text mode: no message

    members.SetDatabaseMode(true);
    // With one line left on each board no session has anything to compare, and the search for a
    // scorable session comes up empty.
    for (const auto& b : boards)
        b->lines.resize(1);
    result->UpdateDatabase(prompter);  // no session scorable: no message
    EXPECT_TRUE(members.memory().competitions.empty());
    EXPECT_EQ(result->CurrentSession(), 3);
}

// A competition id of 0 from the store means it could not take the competition. The error reaches
// the caller, recording is switched off, and the current session is restored although the posting
// was cut short.
TEST_F(PostingTest, ARefusalSwitchesRecordingOff)
{
    members.memory().competitionId = 0;
    EXPECT_TRUE(ExpectError([&] { result->UpdateDatabase(prompter); }, kUserError,
                            QStringLiteral("The membership database components are not installed on this computer"),
                            QStringLiteral("cResult")));
    EXPECT_FALSE(competition->RecordInDatabase);
    EXPECT_TRUE(members.memory().posted.empty());
    EXPECT_EQ(result->CurrentSession(), 3);
}

// A name that is empty or only spaces is refused before anything reaches the store. Unlike a
// refusal by the store itself, this leaves recording on.
TEST_F(PostingTest, AnUnnamedCompetitionIsNotPostedOverAnotherOfTheDay)
{
    prompter.expect(kUpdated, MsgAnswer::OK);
    result->UpdateDatabase(prompter);
    ASSERT_EQ(members.memory().competitions.size(), 1u);
    // One posting is made under a proper name first, so the counts below would show a line added
    // or a competition replaced by the nameless attempts.
    const size_t posted = members.memory().posted.size();
    for (const QString& name : {QString(), QStringLiteral("   ")}) {
        competition->SetName(name);
        EXPECT_TRUE(ExpectError([&] { result->UpdateDatabase(prompter); }, kUserError,
                                QStringLiteral("This competition has no name, so the club database cannot tell it "
                                               "from another competition of the same day. Name it (Competition > "
                                               "Competition Name) and save again."),
                                QStringLiteral("cResult")));
        EXPECT_TRUE(competition->RecordInDatabase) << "once named, the next save posts it";
        EXPECT_EQ(members.memory().competitions.size(), 1u);
        EXPECT_EQ(members.memory().posted.size(), posted);
        EXPECT_EQ(result->CurrentSession(), 3);
    }
}

// The club database failing at the third competitor.
class FailingStore : public SqliteMemberStore {
public:
    using SqliteMemberStore::SqliteMemberStore;
    // Counts the calls of AddResult. Only the count of exactly 3 fails, so a test can step past
    // the failure by setting a higher number.
    int results = 0;
    // The error comes before the base call, so two lines have been handed to the real store when
    // the third fails.
    void AddResult(qint32 competitionId, const ResultPosting& result) override
    {
        if (++results == 3)
            throw Error::User(QStringLiteral("SqliteMemberStore"), QStringLiteral("disk full"));
        SqliteMemberStore::AddResult(competitionId, result);
    }
};

// Uses a real SQLite store in place of the memory one, because the point is that lines already
// written disappear again when a later one fails.
TEST_F(PostingTest, AFailedPostingLeavesNoCompetition)
{
    // Declared first so that it is destroyed last: the directory is removed only after the gateway
    // and the store it owns are gone.
    QTemporaryDir dir;
    FakeClock clock;
    Trace trace(dir.path(), clock);
    auto failing = std::make_unique<FailingStore>(dir.path());
    // Taken before the pointer is moved into the gateway. The object itself stays where it is, so
    // the reference remains good for as long as the gateway keeps it.
    FailingStore& store = *failing;
    Membership gateway(registry, trace, std::move(failing), true);
    result->services().membership = &gateway;
    EXPECT_TRUE(ExpectError([&] { result->UpdateDatabase(prompter); }, kUserError, QStringLiteral("disk full")));
    EXPECT_EQ(result->CurrentSession(), 3);
    // 11 is the player id of pair 1, whose result would be found here if the failed posting had
    // left anything behind.
    EXPECT_TRUE(store.HandicapResults(11).empty()) << "the first two lines are gone with the competition";
    // The next calls count from 11, past the failing third one.
    store.results = 10;
    prompter.expect(kUpdated, MsgAnswer::OK);
    result->UpdateDatabase(prompter);
    // Exactly one result also shows that the failed attempt did not add a second.
    EXPECT_EQ(store.HandicapResults(11).size(), 1u) << "the store still takes a posting";
}

}  // namespace
}  // namespace qm

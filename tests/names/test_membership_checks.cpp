// The players' membership checks of the results container: members twice, ids
// checked with the store (with the mismatch window's repeat box), the information
// about left and added players, and the review that has nobody to review.
#include "program/competition/MembershipWindows.h"
#include "program/names/windows/MembershipNumberMismatchWindow.h"
#include "program/names/windows/ProgramMembershipWindows.h"
#include "tests/names/NamesFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace qm {
namespace {

class RecordingMembershipWindows : public MembershipWindows {
public:
    std::vector<QString> asked;  // the names asked about
    // The same reply goes to every mismatch question of a check; true takes the store's id in
    // place of the file's.
    bool answer = false;
    int reviews = 0;
    // Lets a test change the players while the review is open, as the director would; left empty,
    // the review changes nothing.
    std::function<void()> onReview;
    bool UseDatabaseNumber(const QString& name, qint32, qint32) override
    {
        asked.push_back(name);
        return answer;
    }
    void ReviewMembership() override
    {
        // Counted before the hook runs, so the hook sees 1 during the first review and can act on
        // a chosen one.
        ++reviews;
        if (onReview)
            onReview();
    }
};

class MembershipChecksTest : public NamesTest {
protected:
    void SetUp() override
    {
        NamesTest::SetUp();
        // The checks do nothing in text mode, so each test starts in database mode and turns it
        // off where that is the point.
        members.SetDatabaseMode(true);
        // The national number is 9000 plus the id, so member 40 has 9040 and the two kinds of
        // number never coincide.
        for (qint32 id : {12, 40, 41, 42})
            members.Add(id, QStringLiteral("Member %1").arg(id), QString::number(9000 + id));
        ForcedMitchell();
    }

    // The names depend on the pair number alone: pair 1 North-South and pair 1 East-West are both
    // P1a and P1b. They also differ from the store's "Member 12" style, so an id given here
    // clashes with the store's name unless the test adds a matching one.
    CompetitorPtr Named(int number, bool ew, qint32 id1, qint32 id2)
    {
        return NamesTest::Named(number, ew, QStringLiteral("P%1a").arg(number), id1, QStringLiteral("P%1b").arg(number),
                                id2);
    }

    RecordingMembershipWindows windows;
};

TEST_F(MembershipChecksTest, MembersTwiceAreFoundAndCancelMakesEveryOccurrenceAGuest)
{
    struct Case {
        const char* name;
        // Pair number, East-West or not, then the two players' ids.
        std::vector<std::tuple<int, bool, qint32, qint32>> pairs;
        bool repeated;
    };
    // The last case holds -1 twice, which must not count as a repeat; its real ids 12, 40, 41 and
    // 42 all differ.
    const std::vector<Case> cases{
        {"two players of one pair", {{1, false, 12, 12}}, true},
        {"a North-South and an East-West pair", {{1, false, 12, 40}, {1, true, 41, 12}}, true},
        {"two North-South pairs", {{1, false, 12, 40}, {2, false, 40, 41}}, true},
        {"no member twice, guests aside", {{1, false, 12, -1}, {2, false, 40, -1}, {1, true, 41, 42}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the case's own pairs may count, so those of the case before are removed first.
        result->Clear(true);
        for (const auto& [number, ew, id1, id2] : c.pairs)
            Named(number, ew, id1, id2);
        EXPECT_EQ(result->FindRepeatedMembers(false), c.repeated);
    }

    // The review leaves the member twice; Cancel at the question makes both guests.
    result->Clear(true);
    // Member 12 is first player in one pair and second in the other, so the check has to clear
    // both positions while 40 and 41 stay.
    Named(1, false, 12, 40);
    Named(1, true, 41, 12);
    prompter.expect(QStringLiteral("Player list includes duplicates."), QStringLiteral("This is not permitted."),
                    MsgAnswer::Cancel);
    result->CheckPlayerMembership(windows, prompter, false, false);
    // Cancel ends the matter after one review; only Retry opens another.
    EXPECT_EQ(windows.reviews, 1);
    EXPECT_EQ(result->GetCompetitor(1, false)->Player1ID(), -1);
    EXPECT_EQ(result->GetCompetitor(1, false)->Player2ID(), 40);
    EXPECT_EQ(result->GetCompetitor(1, true)->Player1ID(), 41);
    EXPECT_EQ(result->GetCompetitor(1, true)->Player2ID(), -1);
}

TEST_F(MembershipChecksTest, RetryReviewsAgainUntilNoMemberIsTwice)
{
    Named(1, false, 12, 40);
    Named(2, false, 12, 41);
    // The first review leaves 12 in both pairs, which brings up the question and its Retry. The
    // second gives pair 2 the ids 42 and 41, so nothing is repeated and a single queued answer is
    // enough.
    windows.onReview = [this] {
        if (windows.reviews == 2)
            result->GetCompetitor(2, false)->SetPlayer1ID(42);
    };
    prompter.expect(QStringLiteral("Player list includes duplicates."), MsgAnswer::Retry);
    result->CheckPlayerMembership(windows, prompter, false, false);
    EXPECT_EQ(windows.reviews, 2);
    EXPECT_EQ(result->GetCompetitor(1, false)->Player1ID(), 12);
}

TEST_F(MembershipChecksTest, AReviewWithNoNamesSaysSoAndNoDuplicatesOpensNothing)
{
    prompter.expect(QStringLiteral("Cannot review membership"),
                    QStringLiteral("You have not yet specified any player names."), MsgAnswer::OK);
    // The last flag asks for a review outright, and with nobody named it ends in a message instead
    // of a window.
    result->CheckPlayerMembership(windows, prompter, false, true);
    Named(1, false, 12, 40);
    // With both flags false only a repeated member opens the review, and 12 and 40 differ.
    result->CheckPlayerMembership(windows, prompter, false, false);
    EXPECT_EQ(windows.reviews, 0);
    // A file without numbers offers the review; No leaves everyone as they are.
    prompter.expect(QStringLiteral("Review Membership?"), QStringLiteral("The check will take a couple of seconds."),
                    MsgAnswer::No);
    result->CheckPlayerMembership(windows, prompter, true, false);
    EXPECT_EQ(windows.reviews, 0);
}

TEST_F(MembershipChecksTest, IdsCheckedWithTheStoreAndTheInformationAboutLeftAndAddedPlayers)
{
    const QString left = QStringLiteral("include some who have since been marked as having left the club.");
    const QString added = QStringLiteral("were not in the current membership database at all");
    // Member 40's national number is 9040; a file's id 9040 equal to it is not a member.
    CompetitorPtr a = Named(1, false, 12, 9040);
    a->SetEBUNumber(true, QStringLiteral("9040"));
    // The store knows player 1 under the file's id, as one who has left.
    members.Add(12, QStringLiteral("P1a"));
    // This is a copy: the mark reaches the store only through UpdateMember.
    MemberRecord leaver = *members.Store().Member(12);
    leaver.leftClub = true;
    members.Store().UpdateMember(leaver);
    // 9040 exists only as a national number, so it must not pass as an id; the check below
    // therefore turns player 2 into a guest.
    EXPECT_EQ(members.IsValidMembershipID(9040), false);
    prompter.expect(QStringLiteral("Membership Information"), left, MsgAnswer::OK);
    result->CheckPlayerNumbersInDatabase(windows, prompter);
    EXPECT_EQ(a->Player1ID(), 12);
    EXPECT_EQ(a->Player2ID(), -1);
    // The store's name for 12 is now P1a, as in the file, so there is no mismatch to ask about.
    EXPECT_TRUE(windows.asked.empty());
    EXPECT_FALSE(prompter.last().text.contains(added));

    // An unknown player is added under the file's id; a differing id is asked about.
    CompetitorPtr b = NamesTest::Named(2, true, QStringLiteral("Pat New"), 77, QStringLiteral("Bob Ray"), 41);
    members.Add(42, QStringLiteral("Bob Ray"));  // the store has Bob Ray under 42, not the file's 41
    // Pair 1 is still in the container and member 12 still marked as having left, so the message
    // has both parts this time.
    prompter.expect(QStringLiteral("Membership Information"), left + QStringLiteral("  Some other players"),
                    MsgAnswer::OK);
    windows.answer = true;
    result->CheckPlayerNumbersInDatabase(windows, prompter);
    EXPECT_EQ(b->Player1ID(), 77);
    EXPECT_EQ(b->Player2ID(), 42);
    // Pat New is unknown to the store and is added as 77 without a question; only Bob Ray, 41 in
    // the file and 42 in the store, is asked about.
    EXPECT_EQ(windows.asked, std::vector<QString>{"Bob Ray"});

    // Text mode checks nothing.
    members.SetDatabaseMode(false);
    result->CheckPlayerNumbersInDatabase(windows, prompter);
    result->CheckPlayerMembership(windows, prompter, true, true);
}

TEST_F(MembershipChecksTest, AfterNoWithTheRepeatBoxTickedLaterMismatchesBecomeGuestsUnasked)
{
    ScriptedDialogRunner dialogs;
    NoPlayerNamePushes pushes;
    // One object serves both checks below, because the ticked choice has to last from the first to
    // the second.
    ProgramMembershipWindows program(*this, pushes, prompter, dialogs, nullptr);
    dialogs.on<frmMembershipNumberMismatch>(QStringLiteral("frmMembershipNumberMismatch"),
                                            [](frmMembershipNumberMismatch& d) {
                                                EXPECT_EQ(d.windowTitle(), "Membership Number Mismatch");
                                                EXPECT_EQ(d.lInFile->text(), "Membership number in file: 40");
                                                EXPECT_EQ(d.lInDatabase->text(), "Membership number in database: 41");
                                                // Ticked before the click, since No ends the dialog.
                                                d.cbRepeat->setChecked(true);
                                                d.No->click();
                                                return d.result();
                                            });
    // The store has the file's players under other ids.
    members.Add(41, QStringLiteral("Ann Lee"));
    members.Add(42, QStringLiteral("Bob Ray"));
    CompetitorPtr a = NamesTest::Named(1, false, QStringLiteral("Ann Lee"), 40, QStringLiteral("Bob Ray"), 12);
    result->CheckPlayerNumbersInDatabase(program, prompter);
    // Both players mismatch, 40 against 41 and 12 against 42, yet only the first brings up the
    // dialog.
    EXPECT_EQ(dialogs.runs().size(), 1u);
    EXPECT_EQ(a->Player1ID(), -1);
    EXPECT_EQ(a->Player2ID(), -1);
    // The window lives on: a later read asks nothing either.
    CompetitorPtr b = Named(2, false, 12, 12);
    result->CheckPlayerNumbersInDatabase(program, prompter);
    EXPECT_EQ(dialogs.runs().size(), 1u);
    EXPECT_EQ(b->Player1ID(), -1);
}

// The review sends the players' numbers to the table terminals afterwards, whether or
// not it had anyone to show.
TEST_F(MembershipChecksTest, AReviewSendsThePlayersNumbersToTheTerminals)
{
    // Counts this one push and leaves the rest to the base class.
    struct CountingPushes : NoPlayerNamePushes {
        int numbers = 0;
        void UpdateBridgematePlayerNos() override { ++numbers; }
    } pushes;
    ScriptedDialogRunner dialogs;
    ProgramMembershipWindows program(*this, pushes, prompter, dialogs, nullptr);
    program.ReviewMembership();
    EXPECT_TRUE(dialogs.runs().empty());
    EXPECT_EQ(pushes.numbers, 1);

    Named(1, false, -1, 40);
    dialogs.on(QStringLiteral("frmDbNamesUpdate"), [&](QDialog&) {
        // Still 1 from the empty review above; it becomes 2 only after the dialog has closed, even
        // though it was rejected.
        EXPECT_EQ(pushes.numbers, 1) << "the numbers go after the review";
        return int(QDialog::Rejected);
    });
    program.ReviewMembership();
    EXPECT_EQ(dialogs.runs().size(), 1u);
    EXPECT_EQ(pushes.numbers, 2);
}

TEST_F(MembershipChecksTest, GuestsAndNamesMatchedInTextModeLeaveTheSecondPlayerOfAnIndividualAlone)
{
    members.SetDatabaseMode(false);
    CompetitorPtr a = Named(1, false, 12, 40);
    result->EveryoneIsAGuest();
    EXPECT_EQ(a->Player1ID(), -1);
    EXPECT_EQ(a->Player2ID(), -1);
    // Member 41 is in the store and gets that id back; Dan New is not, and becomes a new member
    // with an id above 42, the highest so far.
    a->Player1Name = QStringLiteral("Member 41");
    a->Player2Name = QStringLiteral("Dan New");
    result->OverrideAllMemberNumbers();
    EXPECT_EQ(a->Player1ID(), 41);
    EXPECT_EQ(a->Player2ID(), members.FindMember(QStringLiteral("Dan New"), true));
    EXPECT_GT(a->Player2ID(), 42);

    result->Clear(true);
    Individual();
    CompetitorPtr b = Named(1, false, 12, 40);
    result->EveryoneIsAGuest();
    EXPECT_EQ(b->Player1ID(), -1);
    // A competitor in an individual is one player, so the second player's id is left untouched.
    EXPECT_EQ(b->Player2ID(), 40);
}

}  // namespace
}  // namespace qm

// The players' national numbers without widgets: the columns of each mode, numbers
// counting as empty, a dash kept, the one question about numbers differing from the club store,
// the name search, an individual event, and OK writing back.
#include "tests/exports/P2PFixture.h"

#include "program/exports/PlayerNumbersCheck.h"

namespace qm {
namespace {

// Exercises the number check directly, with no window. Initialise builds one row for each player
// from the event's competitors and may already write numbers found in the club store back to them;
// tests then read or edit the rows, and OK copies them to the competitors. The event and the
// membership store are shared by the helpers, so competitors must exist before they are named or
// linked to members, and both must be ready before Initialise. Its result is true only when no row
// needs attention.
class PlayerNumbersTest : public P2PTest {
protected:
    // Database mode is the starting point here; tests of the plain mode switch it off themselves.
    PlayerNumbersTest() { membership().SetDatabaseMode(true); }
    // The cast is unchecked and relies on the base fixture having installed a ClubMembers.
    ClubMembers& membership() { return static_cast<ClubMembers&>(*program.membership); }
    PlayerNumbersSources NumberSources()
    {
        // Holds the address of the current event's result, so it is called afresh for each
        // Initialise, above all after NewEvent. The callback counts reported changes.
        return {&Event().result, program.membership.get(), &t.prompter, &program.trace, [this] { ++changes; }};
    }
    CompetitorPtr Pair(int number)
    {
        // The remainder drops everything above the last three digits, so 1002 matches number 2.
        for (const CompetitorPtr& c : Event().result.GetCompetitorSet(0, 0, 0, -1, false))
            if (c->SectionAndNumber % 1000 == number)
                return c;
        // Recorded before returning null, because callers use the pointer without testing it.
        ADD_FAILURE() << "no pair " << number;
        return nullptr;
    }
    // Every pair named "P<n>a" and "P<n>b", guests without numbers.
    void Name()
    {
        // The names are single words, which keeps these players out of the search by name.
        for (int n = 1; n <= 4; ++n) {
            Pair(n)->Player1Name = QStringLiteral("P%1a").arg(n);
            Pair(n)->Player2Name = QStringLiteral("P%1b").arg(n);
        }
    }
    // Pair 1 as members 11 and 12 with these stored numbers.
    void Members(const QString& stored1, const QString& stored2, const QString& inStore1, const QString& inStore2)
    {
        membership().Add(11, QStringLiteral("Ann Lee"), inStore1);
        membership().Add(12, QStringLiteral("Bob Ray"), inStore2);
        Pair(1)->SetPlayer1ID(11);
        Pair(1)->SetPlayer2ID(12);
        // The event's own numbers are given apart from those in the store, so a test can make the
        // two agree, differ or be absent on either side.
        Pair(1)->Player1NationalNumber = stored1;
        Pair(1)->Player2NationalNumber = stored2;
    }

    PlayerNumbersCheck check;
    int changes = 0;
};

TEST_F(PlayerNumbersTest, ColumnsFollowTheModeAndTheRateChoice)
{
    Howell();
    Name();
    struct Case {
        bool database;
        bool rate;
        QStringList headers;
        int number;
    };
    // The "Club Member" column exists only in database mode and moves the number column from 2 to
    // 3. The rate column, when shown, follows directly: 3 + 1 = 4.
    for (const Case& c : {Case{false, false, {"Pair", "Name", "EBU Number"}, 2},
                          Case{true, false, {"Pair", "Name", "Club Member", "EBU Number"}, 3},
                          Case{true, true, {"Pair", "Name", "Club Member", "EBU Number", "Rate"}, 3},
                          Case{false, true, {"Pair", "Name", "EBU Number", "Rate"}, 2}}) {
        membership().SetDatabaseMode(c.database);
        EXPECT_FALSE(check.Initialise(NumberSources(), c.rate, true));
        EXPECT_EQ(check.Headers(), c.headers);
        EXPECT_EQ(check.NumberColumn(), c.number);
        EXPECT_EQ(check.RateColumnIndex(), c.rate ? c.number + 1 : -1);
        // Four pairs give eight rows, and still eight after each repeat, so Initialise starts its
        // rows afresh.
        ASSERT_EQ(check.rows.size(), 8u);
        // Cell counts rows from 1 while the vector counts from 0: row 2 is rows[1], the second
        // player of pair 1.
        EXPECT_EQ(check.Cell(2, 1), "P1b");
        EXPECT_EQ(check.Cell(3, 0), check.rows[2].competitor->IDString(0));
        // Stays true until OK is called, so leaving without OK counts as cancelling.
        EXPECT_TRUE(check.Cancelled);
    }
    EXPECT_TRUE(membership().memory().namedSearches.empty());  // "P1a" is a single word
}

// A dash is the director's word that the player has no number: it is shown and kept,
// and the player is not missing one.
TEST_F(PlayerNumbersTest, ZeroAndBlankCountAsNoNumberAndADashIsKept)
{
    Howell();
    Name();
    const QStringList stored{"0", " - ", " ", "123456", "000", "654321", "111111", "222222"};
    int i = 0;
    for (int n = 1; n <= 4; ++n) {
        Pair(n)->Player1NationalNumber = stored[i++];
        Pair(n)->Player2NationalNumber = stored[i++];
    }
    // False because three players are left without a number: those stored as "0", a blank and
    // "000".
    EXPECT_FALSE(check.Initialise(NumberSources(), false, true));
    QStringList shown;
    for (const PlayerNumberRow& row : check.rows)
        shown << row.number;
    EXPECT_EQ(shown, (QStringList{"", "-", "", "123456", "", "654321", "111111", "222222"}));
    for (int n = 1; n <= 4; ++n) {
        Pair(n)->Player1NationalNumber = QStringLiteral("1%1").arg(n);
        Pair(n)->Player2NationalNumber = n == 3 ? QStringLiteral("-") : QStringLiteral("2%1").arg(n);
    }
    // Seven numbers and one dash leave nobody missing, so the result is true.
    EXPECT_TRUE(check.Initialise(NumberSources(), false, true));
    check.OK();
    EXPECT_EQ(Pair(3)->Player2NationalNumber, "-");
    // Neither reading the odd values nor writing back unchanged ones is reported as a change.
    EXPECT_EQ(changes, 0);
}

TEST_F(PlayerNumbersTest, DifferingNumbersAskOnceAndNoKeepsBoth)
{
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
        // A fresh event for each answer, so numbers replaced in one pass cannot affect the other.
        program.NewEvent();
        Event().competition.AttachMainWindow(&main);
        Howell();
        Name();
        Members(QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("101"), QStringLiteral("201"));
        // Both players differ from the store, 100 against 101 and 200 against 201, yet one
        // question covers them.
        t.prompter.expect(QStringLiteral("EBU Numbers differ in Membership database"),
                          QStringLiteral("Do you want to replace the EBU numbers"), answer);
        check.Initialise(NumberSources(), false, true);
        t.prompter.verifyDone();
        const bool yes = answer == MsgAnswer::Yes;
        EXPECT_EQ(check.rows[0].number, yes ? "101" : "100");
        EXPECT_EQ(check.rows[1].number, yes ? "201" : "200");
        // Yes changes the competitors during Initialise itself, before any OK.
        EXPECT_EQ(Pair(1)->Player1NationalNumber, yes ? "101" : "100");
        EXPECT_EQ(Pair(1)->Player2NationalNumber, yes ? "201" : "200");
    }
}

TEST_F(PlayerNumbersTest, AMemberWithoutANumberInTheStoreKeepsTheFilesNumber)
{
    Howell();
    Name();
    // Each player has a number on one side only, so there is no conflict to ask about.
    Members(QStringLiteral("100"), QString(), QString(), QStringLiteral("201"));
    check.Initialise(NumberSources(), false, true);  // no question
    EXPECT_EQ(check.rows[0].number, "100");
    EXPECT_EQ(check.rows[1].number, "201");  // found in the store and stored
    EXPECT_EQ(Pair(1)->Player2NationalNumber, "201");
    EXPECT_EQ(changes, 1);
}

TEST_F(PlayerNumbersTest, AGuestsNumberIsSearchedByFullNameOnlyInDatabaseMode)
{
    Howell();
    Name();
    Pair(2)->Player1Name = QStringLiteral("J Smith");
    Pair(2)->Player2Name = QStringLiteral("  Ann   Lee ");
    Pair(3)->Player1Name = QStringLiteral("Cy Ng");
    membership().Add(101, QStringLiteral("Ann Lee"), QStringLiteral("555"));
    membership().Add(102, QStringLiteral("Cy Ng"), QStringLiteral("777"));
    // A second match for "Cy Ng": although one member has exactly that name, two candidates mean
    // that neither number is taken.
    membership().Add(103, QStringLiteral("Cyd Ng"), QStringLiteral("778"));
    // Everyone else gets a number, so that searches can come only from both players of pair 2 and
    // the first of pair 3.
    for (int n = 1; n <= 4; ++n)
        for (bool second : {false, true})
            if (!(n == 2) && !(n == 3 && !second))
                Pair(n)->SetEBUNumber(second, QStringLiteral("9%1").arg(n));
    // The plain mode runs first, while the record of searches is still empty and can show that
    // none was made.
    membership().SetDatabaseMode(false);
    EXPECT_FALSE(check.Initialise(NumberSources(), false, true));
    EXPECT_TRUE(membership().memory().namedSearches.empty());
    membership().SetDatabaseMode(true);
    EXPECT_FALSE(check.Initialise(NumberSources(), false, true));  // a number found by name is checked
    using Search = std::pair<QString, QString>;
    // Only the surname is searched for, and the extra spaces in "  Ann   Lee " do no harm.
    EXPECT_EQ(membership().memory().namedSearches, (std::vector<Search>{{"", "Lee"}, {"", "Ng"}}));
    EXPECT_EQ(check.rows[2].number, "");     // J Smith: no search
    EXPECT_EQ(check.rows[3].number, "555");  // one match
    EXPECT_EQ(check.rows[4].number, "");     // two matches
    EXPECT_EQ(Pair(2)->Player2NationalNumber, "555");
    EXPECT_EQ(changes, 1);
}

TEST_F(PlayerNumbersTest, OKWritesTheCellsBackAndTheRateOnlyWhenShown)
{
    Howell();
    Name();
    Members(QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("100"), QStringLiteral("200"));
    // The pass without rates comes first: its "No" cells must leave the flags true. After the
    // other pass they would already be false.
    for (const bool rate : {false, true}) {
        check.Initialise(NumberSources(), rate, true);
        check.rows[0].number = QStringLiteral("123456");
        check.rows[1].number = QStringLiteral("-");
        check.rows[0].rate = QStringLiteral("No");
        // Lower case is used for the second player because "no" must count the same as "No".
        check.rows[1].rate = QStringLiteral("no");
        check.OK();
        EXPECT_FALSE(check.Cancelled);
        EXPECT_EQ(Pair(1)->Player1NationalNumber, "123456");
        EXPECT_EQ(Pair(1)->Player2NationalNumber, "-");
        EXPECT_EQ(Pair(1)->RatePlayer1, !rate);
        EXPECT_EQ(Pair(1)->RatePlayer2, !rate);
        // Puts back the numbers the store holds. Otherwise the next Initialise would find 123456
        // against 100 and ask a question that is not expected.
        Pair(1)->Player1NationalNumber = QStringLiteral("100");
        Pair(1)->Player2NationalNumber = QStringLiteral("200");
    }
}

TEST_F(PlayerNumbersTest, AnIndividualEventListsAndWritesPlayerOneOnly)
{
    // The format is set before the competitors are made and the rows are built from them.
    Event().competition.SetFormat(true, false, 0, 0);
    Howell();
    Name();
    EXPECT_FALSE(check.Initialise(NumberSources(), true, true));
    EXPECT_EQ(check.Headers().first(), "Player");
    // One row for each competitor, so rows[1] is competitor 2, where a pairs event would have the
    // second player of pair 1.
    ASSERT_EQ(check.rows.size(), 4u);
    EXPECT_EQ(check.rows[1].name, "P2a");
    check.rows[1].number = QStringLiteral("42");
    check.rows[1].rate = QStringLiteral("No");
    check.OK();
    EXPECT_EQ(Pair(2)->Player1NationalNumber, "42");
    // The second player has a name from the helper but no row, so OK must leave that number and
    // rate flag as they were.
    EXPECT_TRUE(Pair(2)->Player2NationalNumber.isEmpty());
    EXPECT_FALSE(Pair(2)->RatePlayer1);
    EXPECT_TRUE(Pair(2)->RatePlayer2);
}

}  // namespace
}  // namespace qm

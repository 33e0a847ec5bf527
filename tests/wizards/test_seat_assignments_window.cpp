// The seat-assignment window offscreen: the priority buttons reseat through the
// progress window, a stopped search falls back on the ranking order, and OK hands
// the movement a map of the seating while Cancel hands nothing.
#include "tests/wizards/SwissFixture.h"

#include "program/competition/CompetitorMap.h"
#include "program/wizards/windows/SeatAssignmentsWindow.h"
#include "platform/ui/WindowPlacement.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestContext.h"
#include "platform/Files.h"
#include "program/foundation/Paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>
#include <future>

namespace qm {
namespace {

// A matcher that answers only when the test lets it.
class HeldSolver : public PairingSolver {
public:
    // Must be declared before gate, whose initialiser takes its future from this promise; members
    // are initialised in the order they are declared.
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    PairingAnswer Solve(const PairingProblem& problem) override
    {
        // Blocks the calling thread until the test sets the promise, then gives the ordinary
        // answer. A test can therefore press Stop knowing that the search has not finished.
        gate.wait();
        return SolvePairing(problem);
    }
};

// A matcher that finds no seating.
class RefusingSolver : public PairingSolver {
public:
    PairingAnswer Solve(const PairingProblem&) override
    {
        // The second text is what the window is expected to show the user, under the title "Error
        // devising draw".
        throw Error::User(QStringLiteral("cPairingStrategy"), QStringLiteral("No seating found"));
    }
};

class SeatAssignmentsWindowTest : public SwissSeatingTest {
protected:
    // Supplies the ui passed to each window and records its dialogs, prompts and opened files.
    // Expectations and dialog handlers must be set on it before the step that triggers them.
    TestContext t;

    // Eight pairs ranked 1 to 8, where (when `met`) 1 met 2 and 3 met 4 in session 1.
    cMovement& EightPairs(bool met = true)
    {
        // Sessions 1 and 2, four tables each. The meetings and the ranking belong to session 1;
        // the caller gets session 2, the one being seated.
        cMovement& first = SwissMatch(1, 4);
        cMovement& second = SwissMatch(2, 4);
        const std::vector<CompetitorPtr> pool = PoolOf(8);
        if (met) {
            // The pool counts from 0, so pool[0] and pool[1] are pairs 1 and 2.
            Meet(*pool[0], *pool[1], 1, {1, 2, 3});
            Meet(*pool[2], *pool[3], 1, {4, 5, 6});
        }
        (void)first;
        Rank(1, {1, 2, 3, 4, 5, 6, 7, 8});
        return second;
    }

    // Sums up the seating as text such as "1v3 2v4", one entry per row. Row 0 holds the headings
    // and is skipped. From a seat text like "1: Second" only the part before the colon is kept; a
    // text without a colon, such as "Sit-out", is kept whole.
    static std::string Shown(const frmSeatAssignments& w)
    {
        std::string text;
        for (int r = 1; r < w.Seats->rowCount(); ++r) {
            if (!text.empty())
                text += ' ';
            text += w.Seats->item(r, 1)->text().section(u':', 0).toStdString() + 'v'
                    + w.Seats->item(r, 2)->text().section(u':', 0).toStdString();
        }
        return text;
    }

    // Lets the progress window run for real: exec spins its own event loop until the dialog
    // closes, and its result is recorded in t.dialogs. Call it before anything that starts a
    // search, whether that is Initialise or a click on the priority button.
    void RunProgress()
    {
        t.dialogs.on("frmCalculatingSeats", [](QDialog& d) { return d.exec(); });
    }
};

TEST_F(SeatAssignmentsWindowTest, FewestReplaysIsStoredAndReseats)
{
    EightPairs();
    frmSeatAssignments window(t.ui, *result, *competition);
    window.Initialise(1, 2);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Seat assignments in 2nd Session"));
    EXPECT_TRUE(window.oPriorityClosestScores->isChecked());
    // In ranking order pair 1 would play pair 2, but they have met, so 1 takes the next pair, 3.
    // That leaves 2 and 4 to play each other, and the rest pair off as neighbours.
    EXPECT_EQ(Shown(window), "1v3 2v4 5v6 7v8") << "1 and 2, 3 and 4 do not meet again";
    EXPECT_EQ(window.Seats->item(1, 3)->text(), QString());
    // The closest-scores seating opens no progress window; the run counted further down comes from
    // the click on fewest replays.
    EXPECT_TRUE(t.dialogs.runs().empty());

    RunProgress();
    window.oPriorityNewPairings->click();
    EXPECT_TRUE(result->SwissAvoidRematches());
    // An assertion rather than an expectation, because the next lines index the first run.
    ASSERT_EQ(t.dialogs.runs().size(), 1u);
    EXPECT_EQ(t.dialogs.runs()[0].objectName, QStringLiteral("frmCalculatingSeats"));
    EXPECT_EQ(t.dialogs.runs()[0].result, QDialog::Accepted);
    EXPECT_FALSE(window.ProgressWindow().isVisible());
    EXPECT_EQ(Shown(window), "1v3 2v4 5v6 7v8");
    EXPECT_EQ(window.Seats->item(1, 3)->text(), QString());

    // Going back must clear the stored setting as well as reseat. The text shown can't tell the
    // two priorities apart here, as both give the same seating.
    window.oPriorityClosestScores->click();
    EXPECT_FALSE(result->SwissAvoidRematches());
    EXPECT_EQ(Shown(window), "1v3 2v4 5v6 7v8");
}

TEST_F(SeatAssignmentsWindowTest, StopFallsBackOnTheRankingOrder)
{
    EightPairs();
    // Stored before the window is built, so Initialise itself starts the search and no button
    // needs clicking.
    result->SetSwissAvoidRematches(true);
    HeldSolver held;
    QString caption;
    // Stands in for the user and doesn't call exec. It presses Stop while the matcher is still
    // held, then reads the caption and the result the window has set by then.
    t.dialogs.on("frmCalculatingSeats", [&caption](QDialog& d) {
        auto& progress = static_cast<frmCalculatingSeats&>(d);
        EXPECT_EQ(progress.windowTitle(), QStringLiteral("Selecting best seat assignments"));
        EXPECT_EQ(progress.Label1->text(), QStringLiteral("Please wait"));
        EXPECT_EQ(progress.cbStop->text(), QStringLiteral("Stop Search"));
        progress.cbStop->click();
        caption = progress.cbStop->text();
        return progress.result();
    });
    frmSeatAssignments window(t.ui, *result, *competition, nullptr, &held);
    window.Initialise(1, 2);
    // The handler ran inside Initialise, so the caption it captured is already filled in.
    EXPECT_EQ(caption, QStringLiteral("Stopping"));
    EXPECT_TRUE(window.ProgressWindow().SearchCancelled);
    // The fallback still keeps apart the pairs that have met: 1 plays 3, not 2.
    EXPECT_EQ(Shown(window), "1v3 2v4 5v6 7v8");
    // Until this call Solve is still waiting at its gate. The answer can arrive only now, after
    // the fallback has been shown, and processEvents gives it the chance to reach the window.
    held.release.set_value();
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(window), "1v3 2v4 5v6 7v8") << "the late answer is dropped";
}

TEST_F(SeatAssignmentsWindowTest, AFailedSearchIsShownAndLeavesTheSeatsEmpty)
{
    RefusingSolver refusing;
    EightPairs();
    result->SetSwissAvoidRematches(true);
    RunProgress();
    // Expected before the window is initialised, because the prompt comes up during Initialise.
    t.prompter.expect(
        PromptExpectation{QStringLiteral("Error devising draw"), QStringLiteral("No seating found"), MsgAnswer::OK});
    frmSeatAssignments window(t.ui, *result, *competition, nullptr, &refusing);
    window.Initialise(1, 2);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 2; ++c) {
            // Unlike a stopped search, a failed one does not fall back on the ranking: all eight
            // seats stay blank with a pink background.
            EXPECT_EQ(window.Seats->item(r, c)->text(), QString()) << r << c;
            EXPECT_EQ(window.Seats->item(r, c)->background().color(), QColor(255, 192, 192)) << r << c;
        }
}

TEST_F(SeatAssignmentsWindowTest, OKMapsTheSeatsAndCancelDoesNot)
{
    cMovement& m = EightPairs(false);
    // Replaces the ranking that EightPairs set. With the order reversed each seat differs from the
    // ranking of 1 to 8, so a map that changed nothing would fail the checks at the end.
    Rank(1, {8, 7, 6, 5, 4, 3, 2, 1});
    frmSeatAssignments window(t.ui, *result, *competition);
    window.Initialise(1, 2);
    ASSERT_EQ(Shown(window), "8v7 6v5 4v3 2v1");
    window.Cancel->click();
    EXPECT_TRUE(window.Cancelled);
    EXPECT_EQ(window.CompMap, nullptr);

    // The same window is used again after Cancel, so this also checks that Initialise and OK leave
    // no trace of the cancelled run.
    window.Initialise(1, 2);
    window.OK->click();
    EXPECT_FALSE(window.Cancelled);
    ASSERT_NE(window.CompMap, nullptr);
    m.ApplyCompetitorMapping(*window.CompMap);
    for (int table = 1; table <= 4; ++table) {
        // Follows "8v7 6v5 4v3 2v1": table 1 gives 10 - 2 = 8 and 9 - 2 = 7, table 4 gives 2 and
        // 1.
        EXPECT_EQ(m.NSAtTable(table, 1, false), 10 - 2 * table) << table;
        EXPECT_EQ(m.EWAtTable(table, 1, false), 9 - 2 * table) << table;
    }
}

// Clicks a cell of the grid as the director would; the right button asks for the
// grid's context menu.
void ClickSeat(frmSeatAssignments& w, int row, int column, Qt::MouseButton button = Qt::LeftButton)
{
    // visualRect is in viewport coordinates, so the click and the menu event below both go to the
    // viewport and not to the table widget around it.
    const QPoint at = w.Seats->visualRect(w.Seats->model()->index(row, column)).center();
    QTest::mouseClick(w.Seats->viewport(), button, {}, at);
    if (button == Qt::RightButton) {
        // QTest's simulated right click does not produce a context menu event by itself, so one is
        // sent by hand for the same point.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, w.Seats->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(w.Seats->viewport(), &menu);
    }
}

TEST_F(SeatAssignmentsWindowTest, ClickingASeatOffersItsChoicesAndEnterChoosesOne)
{
    EightPairs(false);
    frmSeatAssignments window(t.ui, *result, *competition);
    window.Initialise(1, 2);
    window.show();
    window.activateWindow();
    // The list closes when it loses focus, and focus changes need an active window, so the test
    // can't go on without one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(Shown(window), "1v2 3v4 5v6 7v8");

    ClickSeat(window, 2, 0);
    EXPECT_FALSE(window.Choices->isVisible()) << "the title column offers nothing";
    ClickSeat(window, 2, 1);
    ASSERT_TRUE(window.Choices->isVisible());
    // The list lies exactly over the clicked cell.
    EXPECT_EQ(window.Choices->geometry(), window.Seats->visualRect(window.Seats->model()->index(2, 1)));
    // A seat offers the pair in it and those seated after it. Pairs 1 and 2 sit at table 1, ahead
    // of this seat, which leaves 3 to 8.
    ASSERT_EQ(window.Choices->count(), 6) << "pair 3 in the seat, then pairs 4 to 8";
    EXPECT_EQ(window.Choices->currentData().toInt(), 3) << "the list opens on the pair in the seat";
    EXPECT_EQ(window.Choices->itemData(5).toInt(), 8);
    // Keeping the pair in the seat changes nothing.
    QTest::keyClick(window.Choices, Qt::Key_Return);
    EXPECT_FALSE(window.Choices->isVisible());
    EXPECT_EQ(Shown(window), "1v2 3v4 5v6 7v8");

    // Leaving the list changes nothing.
    window.Cancel->setFocus();
    // Moving the focus away closes the list. Cancel is given the focus but not pressed, so the
    // window stays open.
    EXPECT_FALSE(window.Choices->isVisible());
    EXPECT_EQ(Shown(window), "1v2 3v4 5v6 7v8");

    ClickSeat(window, 2, 1);
    // The list opens on index 0, pair 3, so five steps down reach index 5, pair 8.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(window.Choices, Qt::Key_Down);
    EXPECT_EQ(Shown(window), "1v2 3v4 5v6 7v8") << "the arrows only move through the list";
    QTest::keyClick(window.Choices, Qt::Key_Return);
    EXPECT_FALSE(window.Choices->isVisible());
    EXPECT_TRUE(window.isVisible()) << "Enter does not press OK";
    // Pair 8 takes the seat and pairs 3 to 7 each move one seat on, keeping their order; table 1,
    // ahead of the seat, is untouched.
    EXPECT_EQ(Shown(window), "1v2 8v3 4v5 6v7");

    // This seat now holds pair 5 and only 6 and 7 come after it, hence three entries.
    ClickSeat(window, 3, 2);
    ASSERT_TRUE(window.Choices->isVisible());
    ASSERT_EQ(window.Choices->count(), 3) << "pair 5 in the seat, then pairs 6 and 7";
    EXPECT_EQ(window.Choices->currentData().toInt(), 5);
    EXPECT_EQ(window.Choices->itemText(1), Pair(6)->IDAndName() + QStringLiteral(" (0)"));
    EXPECT_EQ(window.Choices->itemText(2), Pair(7)->IDAndName() + QStringLiteral(" (0)"));
    // Emits the signal directly with index 2, pair 7, instead of using keys. Pairs 5 and 6 again
    // move one seat on.
    window.Choices->activated(2);
    EXPECT_EQ(Shown(window), "1v2 8v3 4v7 5v6");
    EXPECT_TRUE(window.OK->isEnabled());
    EXPECT_EQ(window.ErrMsg->text(), QString());
}

// The entries of the list a click on a seat opens; none when no list opens.
std::vector<int> Offered(frmSeatAssignments& w, int row, int column)
{
    // The click may open no list at all, as on the empty sit-out seat, so visibility is tested
    // before the entries are read. Otherwise entries left from an earlier seat could be returned.
    ClickSeat(w, row, column);
    std::vector<int> out;
    if (!w.Choices->isVisible())
        return out;
    for (int i = 0; i < w.Choices->count(); ++i)
        out.push_back(w.Choices->itemData(i).toInt());
    // Closes the list without choosing, so the seating is unchanged and the next click starts
    // afresh.
    w.Cancel->setFocus();
    return out;
}

TEST_F(SeatAssignmentsWindowTest, OnlyTheSitOutPairIsOfferedBelowTheLastFullTable)
{
    // Seven pairs at four tables, seated in ranking order: pair 7 sits out at the last,
    // as it did in session 1.
    SwissMatch(1, 4).MissingPlayer(8, true, true);
    // Pair 8 is marked missing in both sessions, which leaves seven pairs for the four tables.
    SwissMatch(2, 4).MissingPlayer(8, true, true);
    Rank(1, {1, 2, 3, 4, 5, 6, 7});
    frmSeatAssignments window(t.ui, *result, *competition);
    window.Initialise(1, 2);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(Shown(window), "1v2 3v4 5v6 7vSit-out");

    // The grid is in ranking order here. The last full table is row 3 with pairs 5 and 6, and row
    // 4 holds pair 7 alone.
    const struct {
        int row, column;
        std::vector<int> offered;
        const char* why;
    } seats[] = {
        {3, 1, {5, 6, 7}, "the last full table's NS: its own pair, its EW pair and the sit-out pair"},
        {3, 2, {6, 7}, "the last full table's EW: its own pair and the sit-out pair"},
        {4, 1, {7}, "the sit-out table's NS: its own pair; every other sits at an earlier seat"},
        {4, 2, {}, "the empty sit-out seat opens no list"},
    };
    for (const auto& seat : seats)
        EXPECT_EQ(Offered(window, seat.row, seat.column), seat.offered) << seat.why;
    EXPECT_EQ(Shown(window), "1v2 3v4 5v6 7vSit-out") << "looking changes nothing";

    // With fewest replays the sit-out is picked first and holds the special table's
    // seat code, so every seat's list offers it, the sit-out table's own included.
    RunProgress();
    // Needs the progress handler set just above, because this click starts a search.
    window.oPriorityNewPairings->click();
    // Pair 7 sat out in session 1, so the sit-out now passes to pair 6.
    ASSERT_EQ(window.Seats->item(4, 1)->text().section(u':', 0), QStringLiteral("6"));
    EXPECT_EQ(Offered(window, 3, 2), (std::vector<int>{6, 7})) << "the sit-out pair and pair 7 in the seat";
    EXPECT_EQ(Offered(window, 4, 1), (std::vector<int>{6}));
}

// The "3rd Pair" row: its East-West cell opens nothing; its North-South cell offers
// the triple's pairs (fewest replays picks them first), and a choice there changes
// only the triple.
TEST_F(SeatAssignmentsWindowTest, TheThirdPairsRowOffersTheTriplesPairs)
{
    // Row 4 holds two pairs of the triple and row 5 the third; rows 1 to 3 are ordinary tables.
    NinePairsWithATriple();
    RunProgress();
    frmSeatAssignments window(t.ui, *result, *competition);
    window.Initialise(1, 2);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(window.Seats->item(5, 0)->text(), QStringLiteral("3rd Pair"));
    const std::string before = Shown(window);
    // Reads the pair number in front of the colon; a blank seat gives 0.
    const auto number = [&window](int row, int column) {
        return window.Seats->item(row, column)->text().section(u':', 0).toInt();
    };
    const int ns = number(4, 1);
    const int third = number(5, 1);

    EXPECT_TRUE(Offered(window, 5, 2).empty()) << "the third pair has no East-West seat";
    std::vector<int> offered = Offered(window, 5, 1);
    // Both lists are sorted because the test is about which pairs are offered, not their order.
    std::sort(offered.begin(), offered.end());
    std::vector<int> triple{ns, number(4, 2), third};
    std::sort(triple.begin(), triple.end());
    EXPECT_EQ(offered, triple);

    // The triple's North-South pair, by the arrows and Enter.
    ClickSeat(window, 5, 1);
    ASSERT_TRUE(window.Choices->isVisible());
    const int at = window.Choices->findData(ns);
    // findData returns -1 when the pair isn't in the list. The loop below could then never reach
    // its target, so the test must stop here.
    ASSERT_GE(at, 0);
    // Moves one key press at a time towards the wanted entry from wherever the list opened, so no
    // starting position is assumed.
    while (window.Choices->currentIndex() != at)
        QTest::keyClick(window.Choices, window.Choices->currentIndex() < at ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(window.Choices, Qt::Key_Return);
    EXPECT_FALSE(window.Choices->isVisible());
    EXPECT_EQ(window.Seats->item(5, 1)->text(), Pair(ns)->IDAndName());
    EXPECT_EQ(window.Seats->item(4, 1)->text(), Pair(third)->IDAndName()) << "the pairs change places";
    // Three tables of single-digit pairs take 3 * 3 characters and two spaces, 11 in all, as in
    // "1v2 3v4 5v6". The count would no longer fit with pair numbers of two digits.
    EXPECT_EQ(Shown(window).substr(0, 11), before.substr(0, 11)) << "the tables above stay";
    EXPECT_TRUE(window.OK->isEnabled());
    QTest::mouseClick(window.OK, Qt::LeftButton);
    ASSERT_NE(window.CompMap, nullptr);
    cMovement& m = *std::dynamic_pointer_cast<cMovement>(competition->GetMovement(1, 2));
    m.ApplyCompetitorMapping(*window.CompMap);
    // The exchange must reach the movement too: the former North-South pair is now the triple's
    // third pair, and the former third pair sits North-South at table 4.
    EXPECT_EQ(m.SwissTriplesPair(true), ns);
    EXPECT_EQ(m.NSAtTable(4, 1, false), third);
}

TEST_F(SeatAssignmentsWindowTest, AnEmptySeatKeepsOKDisabled)
{
    EightPairs();
    RefusingSolver refusing;
    result->SetSwissAvoidRematches(true);
    RunProgress();
    t.prompter.expect(
        PromptExpectation{QStringLiteral("Error devising draw"), QStringLiteral("No seating found"), MsgAnswer::OK});
    frmSeatAssignments window(t.ui, *result, *competition, nullptr, &refusing);
    window.Initialise(1, 2);
    // Every seat is blank after the failed search, and the message names the first table
    // concerned.
    EXPECT_EQ(window.ErrMsg->text(), QStringLiteral("No competitor at Table 1"));
    EXPECT_FALSE(window.OK->isEnabled());
}

TEST_F(SeatAssignmentsWindowTest, RightClickOnTheTriplesPlayedCellShowsItsReplays)
{
    NinePairsWithATriple();
    const std::vector<CompetitorPtr> pool = PoolOf(9);
    // Pairs 6 and 8, counting the pool from 0, have met in session 1.
    Meet(*pool[5], *pool[7], 1, {1, 2});
    RunProgress();
    frmSeatAssignments window(t.ui, *result, *competition);
    window.Initialise(1, 2);
    window.show();
    // Without a summary there would be no text for the prompts expected below.
    ASSERT_FALSE(window.Seating().TripleSummary().isEmpty());

    ClickSeat(window, 1, 3, Qt::RightButton);
    ClickSeat(window, 3, 3, Qt::RightButton);
    EXPECT_TRUE(t.prompter.asked().empty()) << "ordinary tables show nothing";
    // Row 4 belongs to the triple, but column 1 is a seat. The summary is tied to column 3.
    ClickSeat(window, 4, 1, Qt::RightButton);
    EXPECT_TRUE(t.prompter.asked().empty());
    EXPECT_FALSE(window.Choices->isVisible()) << "a right click opens no choices";
    // The triple covers two rows, and both give the same summary. The expectation is set afresh
    // for each click because each one brings up its own prompt.
    for (int row : {4, 5}) {
        t.prompter.expect(PromptExpectation{QStringLiteral("Triple Replay Information"),
                                            window.Seating().TripleSummary(), MsgAnswer::OK});
        ClickSeat(window, row, 3, Qt::RightButton);
        ASSERT_FALSE(t.prompter.asked().empty()) << row;
        EXPECT_EQ(t.prompter.asked().back().icon, MsgIcon::Information) << row;
    }
}

TEST_F(SeatAssignmentsWindowTest, ColumnsFollowTheWindowsWidth)
{
    EightPairs();
    frmSeatAssignments window(t.ui, *result, *competition);
    window.Initialise(1, 2);
    window.resize(900, 400);
    window.show();
    const int title = window.TitleColumnWidth();
    const int played = window.PlayedColumnWidth();
    // 1200 units at 1440 to the inch, turned into pixels; adding 720, half the divisor, rounds to
    // the nearest. At 96 dpi this gives 115920 / 1440, which is 80 pixels.
    EXPECT_EQ(title, (1200 * window.logicalDpiX() + 720) / 1440);
    for (int width : {700, 1100}) {
        window.resize(width, 400);
        // Lets the resize and the layout that follows it take place before the widths are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(window.Seats->columnWidth(0), title);
        EXPECT_EQ(window.Seats->columnWidth(3), played);
        // The two seat columns share what the fixed title and played columns leave, with the
        // East-West one a pixel narrower. Counting the North-South width twice is therefore one
        // pixel too many, which the tolerance of 2 below allows for.
        EXPECT_EQ(window.Seats->columnWidth(2), window.Seats->columnWidth(1) - 1);
        EXPECT_NEAR(title + played + 2 * window.Seats->columnWidth(1), window.Seats->viewport()->width(), 2) << width;
    }
}

TEST_F(SeatAssignmentsWindowTest, PrintWritesThePageWholeAndOpensIt)
{
    EightPairs();
    QTemporaryDir dir;
    frmSeatAssignments window(t.ui, *result, *competition);
    // A fresh install: the folder for pages is not there yet, nor its parent.
    const QString folder = dir.filePath(QStringLiteral("Bridge/HTML"));
    // Must be set before printing, so the page goes to the temporary folder that is removed at the
    // end of the test.
    window.HtmlFolder = folder;
    window.Initialise(1, 2);
    const QString path = JoinPath(folder, QStringLiteral("SeatAssignments.htm"));
    window.PrintAssignments->click();
    Pair(1)->PairName = QStringLiteral("Second");
    // Initialise is run again after the new name is set, so that the second page is printed from a
    // fresh seating.
    window.Initialise(1, 2);
    window.PrintAssignments->click();
    EXPECT_EQ(t.opener.opened(), (QStringList{path, path}));
    // Two prints leave a single file: the second replaces the first, and no working file stays
    // beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("SeatAssignments.htm")});
    EXPECT_EQ(ReadWholeFile(path), window.Seating().AssignmentsPage());
    EXPECT_TRUE(ReadWholeFile(path).contains("1: Second"));

    // The folder is a plain file: nothing is written or opened.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    window.HtmlFolder = plain.fileName();
    const QString refused = JoinPath(plain.fileName(), QStringLiteral("SeatAssignments.htm"));
    t.prompter.expect(PromptExpectation{QStringLiteral("Quillmark"),
                                        QStringLiteral("Failed to create or open file ") + refused + "\r\n\r\n",
                                        MsgAnswer::OK});
    window.PrintAssignments->click();
    // Still the two openings from before, so the refused print opened nothing.
    EXPECT_EQ(t.opener.opened().size(), 2);

    // A write cut short keeps the earlier page whole.
    window.HtmlFolder = folder;
    // The page with "Second" in it. The name is changed next so that the new page would differ
    // from these bytes.
    const QByteArray earlier = ReadWholeFile(path);
    Pair(1)->PairName = QStringLiteral("Third");
    window.Initialise(1, 2);
    t.prompter.expect(PromptExpectation{QStringLiteral("Quillmark"),
                                        QStringLiteral("Write error on assignments file ") + path + "\r\n\r\n",
                                        MsgAnswer::OK});
    // The limit of 64 holds while the button is clicked. The click must report the failure through
    // the prompt expected above and raise nothing itself.
    EXPECT_FALSE(RaisesUnderFileSizeLimit(64, [&window] { window.PrintAssignments->click(); }));
    EXPECT_EQ(ReadWholeFile(path), earlier);
    EXPECT_EQ(t.opener.opened().size(), 2);
}

// At its first show the window holds the whole grid, each seat as wide as the
// longest name in it.
TEST_F(SeatAssignmentsWindowTest, TheFirstShowFitsTheWholeGridWithItsNames)
{
    EightPairs();
    // Names much longer than the usual ones, so default column widths are unlikely to pass. They
    // are set before the window is built.
    for (int n = 1; n <= 8; ++n)
        Pair(n)->PairName = QStringLiteral("Annabel Fotheringay %1 & Bert Smith").arg(n);
    frmSeatAssignments window(t.ui, *result, *competition);
    window.Initialise(1, 2);
    // Comes before show, because the test is about the size the window has when it first appears.
    PlaceWindow(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    // Measured with the grid's own font, since the check compares text width with column width in
    // pixels.
    const QFontMetrics metrics(window.Seats->font());
    for (int r = 1; r < window.Seats->rowCount(); ++r)
        for (int c = 1; c <= 2; ++c) {
            const QString text = window.Seats->item(r, c)->text();
            EXPECT_GE(window.Seats->columnWidth(c), metrics.horizontalAdvance(text)) << text.toStdString();
        }
    // The header's length is the height of all rows together, row 0 included, so none needs
    // scrolling.
    EXPECT_GE(window.Seats->viewport()->height(), window.Seats->verticalHeader()->length()) << "every row shows";
    const int columns = window.Seats->columnWidth(0) + window.Seats->columnWidth(1) + window.Seats->columnWidth(2)
                        + window.Seats->columnWidth(3);
    // The four columns fill the viewport to within 2 pixels, leaving neither a gap nor anything to
    // scroll sideways.
    EXPECT_NEAR(columns, window.Seats->viewport()->width(), 2);
}

// When the desktop cannot show the printed page, the director is told where it is.
TEST_F(SeatAssignmentsWindowTest, PrintNamesThePageWhenItCannotBeShown)
{
    EightPairs();
    QTemporaryDir dir;
    frmSeatAssignments window(t.ui, *result, *competition);
    // A fresh install: the folder for pages is not there yet, nor its parent.
    const QString folder = dir.filePath(QStringLiteral("Bridge/HTML"));
    window.HtmlFolder = folder;
    window.Initialise(1, 2);
    const QString path = JoinPath(folder, QStringLiteral("SeatAssignments.htm"));
    // Makes the opener report failure. The page itself is still written, and the prompt has to say
    // where.
    t.opener.result = false;
    t.prompter.expect(PromptExpectation{
        QStringLiteral("Quillmark"),
        QStringLiteral("The seat assignments could not be shown. They have been written to ") + path, MsgAnswer::OK});
    window.PrintAssignments->click();
    // Checks that the first prompt has been used up before the next is expected, so one can't make
    // up for the other.
    t.prompter.verifyDone();

    // Handed to an opener that cannot see a browser show it (or fail later): the
    // file is named all the same.
    t.opener.result = true;
    // The opener now reports success but can't confirm that the page was shown. The prompt is then
    // just the path, without the sentence about a failure.
    t.opener.confirms = false;
    t.prompter.expect(PromptExpectation{QStringLiteral("Quillmark"), path, MsgAnswer::OK});
    window.PrintAssignments->click();
    t.prompter.verifyDone();
    // The opener records both attempts, the failed one included.
    EXPECT_EQ(t.opener.opened(), (QStringList{path, path}));
    t.prompter.verifyDone();
    EXPECT_EQ(ReadWholeFile(path), window.Seating().AssignmentsPage());
}

}  // namespace
}  // namespace qm

// The verification dialog and the member chooser offscreen: the grid's headings
// and proposals, members chosen twice, the question about new members, and the
// chooser's OK after a click or a double click.
#include "components/namepicker/NamePicker.h"
#include "program/names/windows/ChooseMemberWindow.h"
#include "program/names/windows/DbNamesUpdateWindow.h"
#include "tests/names/NamesFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

namespace qm {
namespace {

// Drives the membership verification dialog and the member chooser without a user. A review test
// names pairs in the results container, opens the dialog on them, picks a player with MenuFor and
// triggers a menu action, then clicks OK, which writes the choices to the competitors and the
// member store. Questions and the chooser's behaviour are scripted before the click that brings
// them up. The grid, the competitors and the store are then compared with what was chosen. The
// chooser tests at the end need no competition and build their own members.
class ReviewTest : public NamesTest {
protected:
    void SetUp() override
    {
        NamesTest::SetUp();
        members.SetDatabaseMode(true);
        members.Add(12, QStringLiteral("Ann Lee"));
        // Ann Lee and Ann Leigh are both near "Ann Le", which gives a player with two matches; the
        // first, 12, is the one proposed.
        members.Add(13, QStringLiteral("Ann Leigh"));
        members.Add(40, QStringLiteral("Bob Ray"));
    }

    // Opening again destroys the window before it, so a reference from an earlier call must not be
    // used afterwards.
    frmDbNamesUpdate& Open()
    {
        window = std::make_unique<frmDbNamesUpdate>(*result, members, prompter, dialogs);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(window->Initialise());
        // Shown because isVisible on the duplicates label is true only when its window is visible
        // too.
        window->show();
        return *window;
    }
    // Columns 2 and 3 are the first player's name and membership, 5 and 6 the second's. The table
    // gives null where it has no item, so a test that depends on the row count asserts it first.
    QTableWidgetItem* Cell(int row, int column) const { return window->NonMemberGrid->item(row, column); }

    ScriptedDialogRunner dialogs;
    // Declared after the dialog runner so that it is destroyed first, while the runner it was
    // given still exists.
    std::unique_ptr<frmDbNamesUpdate> window;
};

TEST_F(ReviewTest, ProposesTheFirstNearMatchInBoldAndShowsGuestsAndMembers)
{
    // Every named pair is listed, two guests with typed names included.
    Named(1, false, QStringLiteral("Ann Le"), -1, QStringLiteral("Bob Ray"), 40);
    Named(2, false, QStringLiteral("Zed Zee"), -1, QStringLiteral("Ann Leigh"), 13);
    // The second player has no name, so that cell stays blank where a named player without a match
    // shows Guest.
    Named(3, false, QStringLiteral("Cy Dee"), 41, QString(), -1);
    Named(4, false, QStringLiteral("Di Eve"), -1, QStringLiteral("Ed Fay"), -1);
    frmDbNamesUpdate& w = Open();
    QStringList headings;
    for (int c = 0; c < w.NonMemberGrid->columnCount(); ++c)
        headings << w.NonMemberGrid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings, (QStringList{"Pair", "Regulars", "Name", "Membership", "", "Name", "Membership"}));
    ASSERT_EQ(w.NonMemberGrid->rowCount(), 4);
    EXPECT_EQ(Cell(0, 2)->text(), "Ann Le");
    EXPECT_EQ(Cell(0, 3)->text(), "12: Ann Lee");
    // Bold marks a player who came without a member id, whether the cell shows a proposal, Guest
    // or nothing. Bob Ray came with 40 and is plain.
    EXPECT_TRUE(Cell(0, 3)->font().bold());
    EXPECT_EQ(Cell(0, 6)->text(), "40: Bob Ray");
    EXPECT_FALSE(Cell(0, 6)->font().bold());
    EXPECT_EQ(Cell(1, 3)->text(), "Guest");
    EXPECT_TRUE(Cell(1, 3)->font().bold());
    EXPECT_EQ(Cell(2, 6)->text(), "");
    EXPECT_TRUE(Cell(2, 6)->font().bold());
    EXPECT_EQ(Cell(3, 2)->text(), "Di Eve");
    EXPECT_EQ(Cell(3, 3)->text(), "Guest");
    EXPECT_EQ(Cell(3, 6)->text(), "Guest");
    EXPECT_TRUE(w.OK->isEnabled());

    // The menu: all matches with two of them, Accept only with a suggestion.
    w.MenuFor(0, 0);
    EXPECT_TRUE(w.mnuShowAll->isEnabled());
    EXPECT_EQ(w.mnuAccept->text(), "&Accept \"Ann Lee\"");
    // Zed Zee resembles nobody in the store, so there is neither a list of matches nor a name to
    // accept.
    w.MenuFor(1, 0);
    EXPECT_FALSE(w.mnuShowAll->isEnabled());
    EXPECT_FALSE(w.mnuAccept->isEnabled());
    EXPECT_EQ(w.mnuAccept->text(), "&Accept");
}

TEST_F(ReviewTest, OneMemberInTwoRowsIsHighlightedAndHoldsOKUntilChanged)
{
    Named(1, false, QStringLiteral("Ann Lee"), 12, QStringLiteral("Bob Ray"), 40);
    // Ann Le has no id, but the dialog proposes 12, which pair 1 already holds: the repeat comes
    // from the proposal alone.
    Named(2, false, QStringLiteral("Ann Le"), -1, QStringLiteral("Ann Leigh"), 13);
    frmDbNamesUpdate& w = Open();
    const QColor yellow(0xFF, 0xFF, 0xC0);
    EXPECT_EQ(Cell(0, 3)->background().color(), yellow);
    EXPECT_EQ(Cell(1, 3)->background().color(), yellow);
    EXPECT_NE(Cell(0, 6)->background().color(), yellow);
    EXPECT_TRUE(w.lDuplicates->isVisible());
    EXPECT_EQ(w.lDuplicates->text(), "Competitor list contains duplicated members - see highlighted items.");
    EXPECT_FALSE(w.OK->isEnabled());

    w.MenuFor(1, 0);
    w.mnuGuest->trigger();
    EXPECT_EQ(Cell(1, 3)->text(), "Guest");
    // Changing row 1 must also clear the highlight in row 0, which was not itself touched.
    EXPECT_NE(Cell(0, 3)->background().color(), yellow);
    EXPECT_FALSE(w.lDuplicates->isVisible());
    EXPECT_TRUE(w.OK->isEnabled());
}

// A greyed OK or menu item says why; enabled, it has no tip.
TEST_F(ReviewTest, GreyedItemsSayWhy)
{
    Named(1, false, QStringLiteral("Ann Le"), -1, QStringLiteral("Bob Ray"), 40);
    Named(2, false, QStringLiteral("Zed Zee"), -1, QStringLiteral("Bob Ray"), 40);
    frmDbNamesUpdate& w = Open();
    EXPECT_TRUE(w.mnuFloater->toolTipsVisible());
    const QString twice =
        QStringLiteral("A member is chosen for more than one player: change the highlighted items first.");
    const QString fewMatches =
        QStringLiteral("This player has fewer than two near matches: use Show all Club Members.");
    const QString noSuggestion = QStringLiteral("There was no suggestion for this player when the window opened.");
    // An empty reason means the item is expected to be enabled, so one string gives both the state
    // and the tip.
    const struct {
        const char* what;
        int row;
        int player;
        QString showAll;
        QString accept;
    } cases[] = {
        {"two near matches and a suggestion", 0, 0, QString(), QString()},
        {"no near match and no suggestion", 1, 0, fewMatches, noSuggestion},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        w.MenuFor(k.row, k.player);
        const std::pair<QAction*, QString> items[] = {{w.mnuShowAll, k.showAll}, {w.mnuAccept, k.accept}};
        for (const auto& [item, why] : items) {
            EXPECT_EQ(item->isEnabled(), why.isEmpty()) << item->text().toStdString();
            EXPECT_EQ(item->statusTip(), why);
            // With no tip set, Qt returns the action's text without its ampersand, so an enabled
            // item is compared with that. The paragraph tags make Qt treat the reason as rich
            // text, which wraps.
            EXPECT_EQ(item->toolTip(), why.isEmpty() ? item->text().remove(QLatin1Char('&')).trimmed()
                                                     : QStringLiteral("<p>") + why + QStringLiteral("</p>"));
        }
    }

    // Bob Ray in both rows greys OK until one of them changes.
    EXPECT_FALSE(w.OK->isEnabled());
    EXPECT_EQ(w.OK->toolTip(), twice);
    w.MenuFor(1, 1);
    w.mnuGuest->trigger();
    EXPECT_TRUE(w.OK->isEnabled());
    EXPECT_EQ(w.OK->toolTip(), QString());
}

TEST_F(ReviewTest, NewMembersAreConfirmedRowByRowAndANoTurnsThemAllIntoGuests)
{
    CompetitorPtr a = Named(1, false, QStringLiteral("Cy Dee"), -1, QStringLiteral("Bob Ray"), 40);
    CompetitorPtr b = Named(2, false, QStringLiteral("Ed Fay"), -1, QStringLiteral("Ann Lee"), 12);
    frmDbNamesUpdate& w = Open();
    w.MenuFor(0, 0);
    // Triggered from one player's menu, it applies to the whole list, including Bob Ray and Ann
    // Lee, who already had ids.
    w.mnuAllNew->trigger();
    EXPECT_EQ(Cell(0, 3)->text(), "New Member");
    EXPECT_EQ(Cell(1, 3)->text(), "New Member");
    // One question comes for each row: Yes for the first, No for the second. The No also undoes
    // the row already confirmed, so the store keeps its 3 members.
    prompter
        .expect(QStringLiteral("WARNING: Dangerous feature selected"),
                QStringLiteral("Are you sure you wish to do this?"), MsgAnswer::Yes)
        .expect(QStringLiteral("WARNING: Dangerous feature selected"), MsgAnswer::No);
    w.OK->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Cell(0, 3)->text(), "Guest");
    EXPECT_EQ(Cell(0, 6)->text(), "Guest");
    EXPECT_EQ(Cell(1, 6)->text(), "Guest");
    EXPECT_EQ(members.memory().AllMembers().size(), 3u);

    // Yes to each makes the members, and a new regular pair on request.
    w.MenuFor(0, 0);
    w.mnuAllNew->trigger();
    prompter.expect(QStringLiteral("WARNING: Dangerous feature selected"), MsgAnswer::Yes)
        .expect(QStringLiteral("WARNING: Dangerous feature selected"), MsgAnswer::Yes);
    w.OK->click();
    EXPECT_FALSE(w.isVisible());
    // Three members before plus four new ones: Bob Ray and Ann Lee are added again although the
    // store has them.
    EXPECT_EQ(members.memory().AllMembers().size(), 7u);
    EXPECT_EQ(a->Player1Name, "Cy Dee");
    EXPECT_EQ(members.GetMemberName(a->Player1ID(), 7, QString()), "Cy Dee");
    // This player was 12; an id above 40, the highest of the fixture, shows a newly made member.
    EXPECT_GT(b->Player2ID(), 40);
}

TEST_F(ReviewTest, TheWholeListCommandsPassOverGuestsWithoutASuggestionAndPlayersWithoutAName)
{
    CompetitorPtr guests = Named(1, false, QStringLiteral("Zed Zee"), -1, QStringLiteral("Di Eve"), -1);
    CompetitorPtr alone = Named(2, false, QStringLiteral("Ann Le"), -1, QString(), -1);
    CompetitorPtr mixed = Named(3, false, QStringLiteral("Bob Ray"), 40, QStringLiteral("Ed Fay"), -1);
    frmDbNamesUpdate& w = Open();
    // Setting Ann Le to Guest puts the suggestion of 12 aside, which gives the accept command
    // below something to bring back.
    w.MenuFor(1, 0);
    w.mnuGuest->trigger();
    ASSERT_EQ(Cell(1, 3)->text(), "Guest");

    // Accepting takes back the one suggestion set aside; the guests stay guests.
    w.MenuFor(0, 0);
    w.mnuAcceptAll->trigger();
    // Row by row, first player then second: Zed Zee and Di Eve, Ann Le and the unnamed partner,
    // Bob Ray and Ed Fay.
    const QStringList accepted{"Guest", "Guest", "12: Ann Lee", "", "40: Bob Ray", "Guest"};
    QStringList shown;
    for (int row = 0; row < 3; ++row)
        shown << Cell(row, 3)->text() << Cell(row, 6)->text();
    EXPECT_EQ(shown, accepted);
    EXPECT_FALSE(w.lDuplicates->isVisible());
    ASSERT_TRUE(w.OK->isEnabled());
    w.OK->click();
    EXPECT_EQ(guests->Player1ID(), -1);
    EXPECT_EQ(guests->Player2ID(), -1);
    EXPECT_EQ(alone->Player1ID(), 12);
    EXPECT_EQ(mixed->Player2ID(), -1);

    // Everyone new: five named players become members; the player without a name makes none.
    frmDbNamesUpdate& again = Open();
    again.MenuFor(0, 0);
    again.mnuAllNew->trigger();
    EXPECT_EQ(Cell(1, 6)->text(), "");
    // The question comes once per row, also for the row with a single named player.
    for (int row = 0; row < 3; ++row)
        prompter.expect(QStringLiteral("WARNING: Dangerous feature selected"), MsgAnswer::Yes);
    again.OK->click();
    // Three members before plus the five named players; the blank one adds none.
    EXPECT_EQ(members.memory().AllMembers().size(), 8u);
    EXPECT_EQ(alone->Player2ID(), -1);
    EXPECT_EQ(alone->Player2Name, "");
}

TEST_F(ReviewTest, AMemberChosenFromTheMatchesAndARegularPairMarked)
{
    CompetitorPtr a = Named(1, false, QStringLiteral("Ann Le"), -1, QStringLiteral("Bob Ray"), 40);
    frmDbNamesUpdate& w = Open();
    EXPECT_EQ(Cell(0, 1)->text(), "");
    // Registered before the menu action, since the chooser opens and closes within the trigger.
    // The handler selects member 13 and emits the list's own signal, which stands for the user's
    // choice.
    dialogs.on<frmChooseMember>(QStringLiteral("frmChooseMember"), [](frmChooseMember& d) {
        EXPECT_EQ(d.Prompt->text(), "Please select correct match for \"Ann Le\" from this list:");
        const int index = d.Matches->FindPlayer(13);
        d.Matches->setSelectedItem(index);
        emit d.Matches->PlayerChosen(d.Matches->Text(index), 13, 50.0);
        return d.result();
    });
    w.MenuFor(0, 0);
    w.mnuShowAll->trigger();
    EXPECT_EQ(Cell(0, 3)->text(), "13: Ann Leigh");

    // A left press in the Regulars column of two members not yet a pair marks them.
    QWidget* grid = w.NonMemberGrid->viewport();
    const QPoint at = w.NonMemberGrid->visualItemRect(Cell(0, 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), grid->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(grid, &press);
    EXPECT_EQ(Cell(0, 1)->text(), "Yes");
    w.OK->click();
    EXPECT_EQ(a->Player1ID(), 13);
    // The typed "Ann Le" is replaced by the chosen member's full name.
    EXPECT_EQ(a->Player1Name, "Ann Leigh");
    QString pairName;
    double pairHandicap = 0;
    // The pair is stored under 13, the member chosen in the dialog, not under the 12 first
    // proposed.
    EXPECT_TRUE(members.IsRegularPair(13, 40, pairName, pairHandicap));
}

// The chooser's sort order read again from a store that has stopped answering: the
// prompt says so, the list stays as it was and nothing leaves the check box.
TEST(ChooseMember, ASortOrderTheStoreCannotReadKeepsTheList)
{
    ClubMembers members;
    members.Add(12, QStringLiteral("Ann Lee"));
    members.Add(13, QStringLiteral("Bob Hay"));
    frmChooseMember d(members);
    d.Initialise(QStringLiteral("A"), {}, true);
    d.show();
    // Set only now, because Initialise needs a working store to fill the list that must survive
    // the failure.
    members.memory().listingFails = true;
    d.SortByFirstname->click();
    // FindPlayer gives a position in the list, so 0 or more means the member is still there.
    EXPECT_GE(d.Matches->FindPlayer(12), 0);
    EXPECT_GE(d.Matches->FindPlayer(13), 0);
    EXPECT_TRUE(d.Prompt->text().contains(QStringLiteral("The store failed"))) << d.Prompt->text().toStdString();
}

// The chooser: OK takes a clicked member, as a double click does.
TEST(ChooseMember, AClickThenOKOrADoubleClickReturnsThatMember)
{
    ClubMembers members;
    members.Add(12, QStringLiteral("Ann Lee"));
    members.Add(13, QStringLiteral("Ann Leigh"));
    for (bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick);
        // A new dialog for each way of choosing, so the second round does not start with the first
        // one's selection.
        frmChooseMember d(members);
        d.Initialise(QStringLiteral("Ann Le"), {12, 13}, false);
        d.show();
        EXPECT_FALSE(d.OK->isEnabled());
        // The item's rectangle is only right once the list has been laid out.
        d.Matches->ensureLayout();
        const QPoint at = d.Matches->itemRect(d.Matches->FindPlayer(13)).center();
        auto mouse = [&](QEvent::Type type) {
            // Qt reports the buttons still held after the event, so a release of the only button
            // reports none.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, QPointF(at), d.Matches->mapToGlobal(QPointF(at)), Qt::LeftButton, held, {});
            QApplication::sendEvent(d.Matches, &e);
        };
        mouse(QEvent::MouseButtonPress);
        mouse(QEvent::MouseButtonRelease);
        EXPECT_TRUE(d.OK->isEnabled());
        // The click above is the first half of a double click; the second press arrives as a
        // double-click event, followed by its own release.
        if (doubleClick) {
            mouse(QEvent::MouseButtonDblClick);
            mouse(QEvent::MouseButtonRelease);
        } else {
            d.OK->click();
        }
        EXPECT_FALSE(d.Cancelled);
        // 13 is the second match, so taking the first in the list by default would not pass.
        EXPECT_EQ(d.ChosenMember, 13);
    }
}

}  // namespace
}  // namespace qm

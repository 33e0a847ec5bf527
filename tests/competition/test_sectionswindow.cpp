// The sections list: its modes and prompts, the popup menus' captions and states,
// the commands that reach the competition and the other subsystems' dialogs, and
// the warning for competitors seated in two sections.
#include "program/competition/windows/SectionsWindow.h"
#include "tests/competition/WidenedDialog.h"
#include "tests/competition/test_result_fixture.h"
#include "tests/support/FakeSectionDialogs.h"
#include "tests/support/Scripted.h"
#include "program/foundation/GreyedReasons.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/movements/Movement.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace qm {
namespace {

// Answers any scripted dialog as accepted without looking at it. What the window then does depends
// on the values held in `dialogs`, and its `cancelled` flag can still make the outcome a cancel.
int Accept(QDialog&)
{
    return QDialog::Accepted;
}

// The window under test runs against fakes that each test fills in before acting. Window() builds
// the window from them, one of the Init calls puts it in a mode, and RightClick drives the menus
// through `choose` and `popped`. The fakes are declared before `window`, so they are destroyed
// after it and the pointers handed over in the services outlive their user.
class SectionsWindowTest : public ResultTest {
protected:
    // The body runs before any member is destroyed, so the prompter and the window are both still
    // whole when the check is made. A test that scripts a prompt need not call verifyDone itself.
    ~SectionsWindowTest() override { prompter.verifyDone(); }

    // Sections 1..n of session 1, section s seating pairs 10s+1.. at two tables.
    void Sections(int n)
    {
        // The sections must exist before they are seated. Section s starts at pair 10s+1 and its
        // movement is kept at movements[s - 1]: for s = 2 that is pairs 21 to 24, "Movement 2" and
        // movements[1]. The vector is appended to, so the index holds only for one call on an
        // empty vector.
        competition->MakeSureSectionExists(1, n);
        for (int s = 1; s <= n; ++s)
            movements.push_back(Seat(1, s, 10 * s + 1, 2, QStringLiteral("Movement %1").arg(s)));
    }

    // Each call replaces the previous window, and with it the menus that `popped` may point at.
    // `withDialogs` is read here, so a test has to set it before the window is built; later
    // changes do not reach the window. The fakes are handed over by address, so changes to them
    // do.
    frmSections& Window()
    {
        SectionsWindowServices services;
        services.competition = competition.get();
        services.movementContext = MovementContext{competition.get(), &registry, nullptr, nullptr};
        services.dialogs = withDialogs ? &dialogs : nullptr;
        services.hooks = &hooks;
        services.runner = &runner;
        services.prompter = &prompter;
        services.anomalies = &anomalies;
        window = std::make_unique<frmSections>(services);
        // Stands in for showing the menu, which would wait for a user. It records the menu and
        // triggers the entry whose object name is in `choose`. Triggering a disabled action does
        // nothing in Qt, so choosing a greyed entry is harmless and tests can use it to prove that
        // nothing happens.
        window->ShowPopup = [this](QMenu& menu, const QPoint&) {
            popped = &menu;
            if (!choose.isEmpty())
                if (auto* action = menu.findChild<QAction*>(choose))
                    action->trigger();
            // The choice serves one popup only. A menu opened later by other means, such as the
            // menu key, then triggers nothing.
            choose.clear();
        };
        return *window;
    }

    // Section A seated in a second session too, whose seat assignment is accepted.
    void SecondSessionOfOneSection()
    {
        Sections(1);
        SessionPtr second;
        competition->AddSession(second);
        // The same first number as section A has in session 1, so pairs 11 to 14 sit in both
        // sessions.
        Seat(2, 1, 11, 2);
        runner.on(QStringLiteral("frmSeatAssignments"), Accept);
    }

    // Reviews the session and lays the list out.
    frmSections& Review(int session = 1, bool swissPairs = true)
    {
        Window().InitForReview(swissPairs, session, true);
        // With the timer stopped, the forced review cannot come in while a test is working; tests
        // that want it call TimerTick themselves. The window is shown because RowPoint needs rows
        // that have been laid out.
        window->Timer1->stop();
        window->show();
        return *window;
    }

    // The centre of the row whose first column is exactly the letter. A letter that is not listed
    // gives the point (0, 0), not a point below the rows, so callers pass letters they know to be
    // there.
    QPoint RowPoint(const QString& letter) const
    {
        const QList<QTreeWidgetItem*> items = window->SectionList->findItems(letter, Qt::MatchExactly, 0);
        return items.isEmpty() ? QPoint() : window->SectionList->visualItemRect(items.first()).center();
    }
    // Right-clicks a section's row (or below the rows for ""), choosing the named entry.
    void RightClick(const QString& letter, const QString& entry = QString())
    {
        // Both fields are set before the click because the popup handler runs inside ListClicked.
        // Clearing `popped` lets a test tell that this click opened a menu, not an earlier one.
        // The point 5000 pixels down lies below the last row, so it hits no section.
        choose = entry;
        popped = nullptr;
        window->ListClicked(Qt::RightButton, letter.isEmpty() ? QPoint(5, 5000) : RowPoint(letter));
    }
    // The first column of every row, from top to bottom, so a comparison checks the order of the
    // sections as well as their number.
    QStringList Letters() const
    {
        QStringList letters;
        for (int i = 0; i < window->SectionList->topLevelItemCount(); ++i)
            letters << window->SectionList->topLevelItem(i)->text(0);
        return letters;
    }
    // Turns the set into a list by asking for sections 1 to 26, the letters A to Z. The result is
    // in ascending order whatever order they were chosen in, so tests can compare it with a plain
    // list.
    std::vector<int> Chosen() const
    {
        std::vector<int> out;
        for (int s = 1; s <= 26; ++s)
            if (window->ChosenSections.Contains(static_cast<qint16>(s)))
                out.push_back(s);
        return out;
    }

    ScriptedPrompter prompter;
    ScriptedDialogRunner runner;
    FakeSectionDialogs dialogs;
    FakeSectionsHooks hooks;
    // Filled by Sections, and by tests that seat sections by hand. Keeping the movements lets a
    // test compare by identity and see whether the competition still holds the same object.
    std::vector<std::shared_ptr<FakeMovement>> movements;
    std::unique_ptr<frmSections> window;
    // The menu last opened, owned by the window; null when the last RightClick opened none.
    QMenu* popped = nullptr;
    QString choose;
    // When false, the window is given a null `dialogs`, the state of a list opened without the
    // dialogs it would launch.
    bool withDialogs = true;
};

TEST_F(SectionsWindowTest, TheListShowsEachSectionsMovement)
{
    Sections(2);
    // Set before Review, which fills the list from the movements. Rows count from 0, so
    // movements[1] is shown in row 1, section B.
    movements[1]->playerList = QStringLiteral("21-24");
    Review();
    EXPECT_EQ(window->windowTitle(), "Competition Sections and Movements");
    EXPECT_EQ(window->Prompt->text(),
              "Right click the section list to add or delete sections, change movements, boards etc.");
    ASSERT_EQ(window->SectionList->topLevelItemCount(), 2);
    const QTreeWidgetItem* b = window->SectionList->topLevelItem(1);
    EXPECT_EQ((QStringList{b->text(0), b->text(1), b->text(2), b->text(3)}),
              (QStringList{"B", "Movement 2", "21-24", "1-16"}));
    EXPECT_TRUE(window->OK->isEnabled());
    EXPECT_TRUE(window->WhatsWrong->text().isEmpty());
}

TEST_F(SectionsWindowTest, OkAndCancelKeepToTheRightEdgeAsTheWindowGrows)
{
    Sections(2);
    Review();
    ExpectButtonKeepsToTheRightEdge(*window, *window->Cancel);
}

TEST_F(SectionsWindowTest, ASectionWithoutAMovementShowsEmptyCellsAndIsSkipped)
{
    competition->SetUniqueNumbersAcrossSections(true);
    Sections(1);
    // Section B is created but never seated, so it has a row in the list and no movement behind
    // it.
    competition->MakeSureSectionExists(1, 2);
    SessionPtr second;
    competition->AddSession(second);
    Seat(2, 1, 11, 2);
    Review(2);
    ASSERT_EQ(window->SectionList->topLevelItemCount(), 2);
    EXPECT_EQ(window->SectionList->topLevelItem(1)->text(1), "");
    EXPECT_TRUE(window->OK->isEnabled());
    // Its boards cannot be chosen, and the greyed item says why.
    RightClick(QStringLiteral("B"));
    ASSERT_NE(popped, nullptr);
    const QAction* boards = popped->findChild<QAction*>(QStringLiteral("mnuSelectBoards"));
    ASSERT_NE(boards, nullptr);
    EXPECT_FALSE(boards->isEnabled());
    EXPECT_EQ(boards->toolTip(), greyed::kSectionWithoutMovement);
    window->ForceReview = true;
    runner.on(QStringLiteral("frmSeatAssignments"), Accept);
    // Calling the tick directly runs the forced review at once. Entries in `prepared` read
    // section/session, so the single "seats 1/2" shows that A was offered its seats in session 2
    // and B was passed over.
    window->TimerTick();
    EXPECT_EQ(dialogs.prepared, QStringList{"seats 1/2"});
}

TEST_F(SectionsWindowTest, DeletingFromASectionDropsItAndEveryLaterOne)
{
    Sections(3);
    Review();
    RightClick(QStringLiteral("A"));
    ASSERT_EQ(popped, window->floater);
    // Deleting takes every later section too, so deleting A would leave the session with no
    // sections at all.
    EXPECT_FALSE(window->mnuDelete->isEnabled());
    // C is the last section, so the caption names it alone. For B, with C after it, the caption
    // gives the range that will go.
    RightClick(QStringLiteral("C"));
    EXPECT_EQ(window->mnuDelete->text(), "&Delete Section C");
    EXPECT_EQ(window->mnuMoveLoad->text(), "&Load new movement in section C");
    EXPECT_EQ(window->mnuPrintTableCards->text(), "Print section C &Table cards");
    RightClick(QStringLiteral("B"), QStringLiteral("mnuDelete"));
    // The caption is set as the menu opens, so it still names B to C after the deletion has left
    // only A.
    EXPECT_EQ(window->mnuDelete->text(), "&Delete Sections B to C");
    EXPECT_EQ(competition->NumberOfSections(1), 1);
    EXPECT_EQ(Letters(), (QStringList{"A"}));
}

TEST_F(SectionsWindowTest, AddingStopsAtTwentySixSections)
{
    Sections(2);
    Review();
    // Adding from below the rows appends the next letter, C, and leaves the new section as the
    // chosen one.
    RightClick(QString(), QStringLiteral("mnuNHAdd"));
    EXPECT_EQ(popped, window->NoHitFloater);
    EXPECT_EQ(Letters(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Chosen(), std::vector<int>{3});

    // The list holds one section for each letter, so at Z both menus must grey their add entry.
    // The new Review is needed to show the sections added behind the window's back.
    competition->MakeSureSectionExists(1, 26);
    Review();
    RightClick(QStringLiteral("A"));
    EXPECT_FALSE(window->mnuAdd->isEnabled());
    RightClick(QString());
    EXPECT_FALSE(window->mnuNHAdd->isEnabled());
}

// A teams event is never split into sections from the list, as it is not from the
// main window: both add entries are greyed and say why.
TEST_F(SectionsWindowTest, ATeamsEventGetsNoSecondSection)
{
    competition->SetFormat(false, false, 2, 4);
    Sections(1);
    Review();
    for (const auto& [letter, entry] :
         {std::pair{QStringLiteral("A"), QStringLiteral("mnuAdd")}, std::pair{QString(), QStringLiteral("mnuNHAdd")}}) {
        SCOPED_TRACE(entry.toStdString());
        // Also tries to trigger the greyed entry. The counts after the loop, one section and four
        // teams, show that neither menu split the event.
        RightClick(letter, entry);
        ASSERT_NE(popped, nullptr);
        QAction* add = popped->findChild<QAction*>(entry);
        ASSERT_NE(add, nullptr);
        EXPECT_FALSE(add->isEnabled());
        EXPECT_EQ(add->toolTip(), greyed::kNoSectionsInTeams);
    }
    EXPECT_EQ(competition->NumberOfSections(1), 1);
    EXPECT_EQ(competition->AllTeams.size(), 4);
}

TEST_F(SectionsWindowTest, AnEarlierSessionCannotChangeWhileConnected)
{
    Sections(1);
    SessionPtr second;
    // The second session makes session 1 an earlier one. The restriction needs both this and the
    // connection: session 2 is just as connected, and its movement can still be changed below.
    competition->AddSession(second);
    hooks.connected = true;
    Review(1);
    EXPECT_EQ(window->windowTitle(), "1st Session: Sections and Movements");
    EXPECT_EQ(window->Prompt->text(),
              "Right click to review or print movements.  You cannot change this session's "
              "movements whilst connected to a wireless scoring system");
    RightClick(QStringLiteral("A"));
    for (QAction* entry : {window->mnuMoveLoad, window->mnuMoveWiz, window->mnuMissingRounds, window->mnuMissing})
        EXPECT_FALSE(entry->isEnabled()) << entry->objectName().toStdString();
    EXPECT_FALSE(window->mnuAdd->isEnabled());  // two sessions
    EXPECT_FALSE(window->mnuChangeComps->isEnabled());
    RightClick(QString());
    EXPECT_FALSE(window->mnuMissing2->isEnabled());

    Review(2);
    RightClick(QStringLiteral("A"));
    EXPECT_TRUE(window->mnuMoveLoad->isEnabled());
    EXPECT_TRUE(window->mnuMissing->isEnabled());
    EXPECT_TRUE(window->mnuChangeComps->isEnabled());
}

TEST_F(SectionsWindowTest, ACompetitorInTwoSectionsIsWarnedOfAndOKRefused)
{
    competition->SetUniqueNumbersAcrossSections(true);
    competition->MakeSureSectionExists(1, 2);
    // One table seats two pairs, so the sections get 11 and 12, then 12 and 13. Pair 12 is the
    // only overlap, which is why exactly one anomaly is expected. With unique numbers across
    // sections, 12 is the same competitor in both.
    movements.push_back(Seat(1, 1, 11, 1));  // 11 v 12
    movements.push_back(Seat(1, 2, 12, 1));  // 12 v 13
    Review();
    ASSERT_EQ(anomalies.ItemCount(), 1);
    EXPECT_EQ(anomalies.Items()[0].text, "12 is in sections 1-2");
    EXPECT_EQ(anomalies.Items()[0].seriousness, 40);
    EXPECT_EQ(window->WhatsWrong->text(), "Competitors in more than one section.  Click here for a list.");
    EXPECT_FALSE(window->OK->isEnabled());
}

TEST_F(SectionsWindowTest, TheWarningOpensTheListOfAnomaliesAndEndsTheModalShow)
{
    competition->SetUniqueNumbersAcrossSections(true);
    competition->MakeSureSectionExists(1, 2);
    Seat(1, 1, 11, 1);
    Seat(1, 2, 12, 1);
    Review();
    window->WhatsWrongClicked();
    // The click ends the dialog with Rejected, so a caller waiting on it returns and reads a
    // cancel. The window is then shown again, and its visibility must be checked apart from its
    // result.
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(window->Cancelled);
    EXPECT_FALSE(window->isHidden());  // shown again, without waiting
    AnomaliesWindow* list = window->findChild<AnomaliesWindow*>();
    // The list may be a child of the window or stand alone, so the top-level widgets are searched
    // only if no child is found.
    if (!list)
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((list = qobject_cast<AnomaliesWindow*>(w)))
                break;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->cancelButton()->isHidden());
    // Cancelling the sections window must also take down the list it opened.
    window->Cancel->click();
    EXPECT_FALSE(list->isVisible());
}

TEST_F(SectionsWindowTest, AWizardMovementMustNumberTheDirectionsAsTheCompetitionDoes)
{
    Sections(1);
    runner.on(QStringLiteral("frmMovementWizard"), Accept);
    auto made = FakeMovement::Pairs(1, 3, 1, 2, QStringLiteral("Wizard"));
    made->competition = competition.get();
    // The same movement is offered twice and only this flag differs, so the refusal and the later
    // acceptance can only come from the numbering of the directions.
    made->forcedMitchell = true;
    dialogs.newMovement = made;
    prompter.expect({QStringLiteral("Incompatible Movement"),
                     QStringLiteral("Your new movement cannot be used with the current competition because it uses a "
                                    "different method for numbering the EW pairs."),
                     MsgAnswer::OK});
    Review();
    RightClick(QStringLiteral("A"), QStringLiteral("mnuMoveWiz"));
    EXPECT_EQ(dialogs.prepared, QStringList{"wizard 1/0"});
    // A refused movement leaves both the competition and the chosen sections as they were, so a
    // caller has nothing to act on.
    EXPECT_TRUE(Chosen().empty());
    EXPECT_EQ(competition->GetMovement(1, 1), movements[0]);

    made->forcedMitchell = false;
    // No second prompt is scripted, as a compatible movement is taken without a question.
    RightClick(QStringLiteral("A"), QStringLiteral("mnuMoveWiz"));
    EXPECT_EQ(competition->GetMovement(1, 1), made);
    EXPECT_EQ(Chosen(), std::vector<int>{1});
    EXPECT_EQ(window->SectionList->topLevelItem(0)->text(1), "Wizard");
}

TEST_F(SectionsWindowTest, AnUnreadableMovementFileIsReportedAndChangesNothing)
{
    Sections(1);
    // The test never creates this file, so the path is well formed but opening it fails.
    hooks.movementFiles << QDir(qEnvironmentVariable("QUILLMARK_HOME")).filePath(QStringLiteral("absent.movement"));
    prompter.expect(QStringLiteral("Failed to load movement"), QStringLiteral("Unable to open movement card file."),
                    MsgAnswer::OK);
    Review();
    RightClick(QStringLiteral("A"), QStringLiteral("mnuMoveLoad"));
    EXPECT_EQ(hooks.fileRequests, std::vector<int>{1});
    EXPECT_EQ(prompter.last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(competition->GetMovement(1, 1), movements[0]);
    EXPECT_TRUE(Chosen().empty());
    EXPECT_FALSE(window->isHidden());  // the window stays open
}

TEST_F(SectionsWindowTest, AMovementFileReplacesTheSectionsMovement)
{
    Sections(2);
    const QString file = QDir(qEnvironmentVariable("QUILLMARK_HOME")).filePath(QStringLiteral("mitchell.movement"));
    {
        // The inner block closes the file, and so writes it out, before the window tries to read
        // it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(
            "Pairs Movement\r\n3-Table Mitchell\r\n\r\nExtended Vn 6\r\n 3 ;;Tot=24;Grp=0\r\n"
            "1,1,4/2,1,6/3,1,5;#3;#1N;#2E\r\n2,2,5/3,2,4/1,2,6;#1;#2N;#3E\r\n"
            "3,3,6/1,3,5/2,3,4;#2;#3N;#1E\r\n\r\n");
    }
    // One file is queued, for the first request. The later request for section A finds the queue
    // empty, which stands for a cancelled choice.
    hooks.movementFiles << file;
    Review();
    RightClick(QStringLiteral("B"), QStringLiteral("mnuMoveLoad"));
    EXPECT_EQ(hooks.fileRequests, std::vector<int>{2});
    ASSERT_NE(competition->GetMovement(2, 1), movements[1]);
    EXPECT_EQ(competition->GetMovement(2, 1)->MovementName(), "3-Table Mitchell");
    EXPECT_EQ(window->SectionList->topLevelItem(1)->text(1), "3-Table Mitchell");
    EXPECT_EQ(Chosen(), std::vector<int>{2});

    // A cancelled file choice changes nothing.
    RightClick(QStringLiteral("A"), QStringLiteral("mnuMoveLoad"));
    EXPECT_EQ(competition->GetMovement(1, 1), movements[0]);
}

// A card that gives no total of boards, loaded for a later session, takes the total it
// allows nearest the section's total in the session before, as the main window's Load
// does; not the first session's default.
TEST_F(SectionsWindowTest, ACardWithoutATotalTakesTheTotalNearestTheSessionBefore)
{
    SecondSessionOfOneSection();
    const QByteArray card =
        "Pairs Movement\r\n3-Table Mitchell\r\n\r\nExtended Vn 6\r\n 3 ;;Grp=0\r\n"
        "1,1,4/2,1,6/3,1,5;#3;#1N;#2E\r\n2,2,5/3,2,4/1,2,6;#1;#2N;#3E\r\n"
        "3,3,6/1,3,5/2,3,4;#2;#3N;#1E\r\n\r\n";
    ScriptedPrompter quiet;
    // A real movement, not a fake, because the total has to come from an actual card.
    // ParseMovementCard returns a false value on success, hence ASSERT_FALSE.
    auto before = std::make_shared<cMovement>(MovementContext{competition.get(), &registry, nullptr, nullptr});
    ASSERT_FALSE(before->ParseMovementCard(card, quiet));
    // The same card is used in both sessions, so 27 is a total it allows and the nearest one to 27
    // is 27 itself. Any other result would mean that the session before was not consulted.
    before->SetTotalBoards(27);
    competition->SetMovement(1, 1, before);
    const QString file = QDir(qEnvironmentVariable("QUILLMARK_HOME")).filePath(QStringLiteral("untotalled.movement"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(card);
    }
    hooks.movementFiles << file;
    Review(2);
    RightClick(QStringLiteral("A"), QStringLiteral("mnuMoveLoad"));
    const auto loaded = std::dynamic_pointer_cast<cMovement>(competition->GetMovement(1, 2));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->TotalBoards(), 27);
    EXPECT_EQ(Chosen(), std::vector<int>{1});
}

// Each item of the list's menus greyed in a state gives its reason as its tip, as the
// main window's greyed items do.
TEST_F(SectionsWindowTest, EveryGreyedItemSaysWhy)
{
    Sections(2);
    SessionPtr second;
    competition->AddSession(second);
    hooks.connected = true;
    struct State {
        const char* name;
        int session;
        bool swissPairs;
        bool withDialogs;
        int sections;
    };
    // The section counts go 2, 2, 26 because MakeSureSectionExists is used only to add sections;
    // the full state therefore comes last.
    for (const State& state : {State{"earlier session while connected", 1, true, true, 2},
                               State{"opened without its dialogs", 2, true, false, 2},
                               State{"not Swiss pairs, and full", 2, false, true, 26}}) {
        SCOPED_TRACE(state.name);
        withDialogs = state.withDialogs;
        competition->MakeSureSectionExists(1, state.sections);
        Window().InitForReview(state.swissPairs, state.session, true);
        window->Timer1->stop();
        window->show();
        int greyed = 0;
        for (const QString& letter : {QStringLiteral("A"), QString()}) {
            RightClick(letter);
            ASSERT_NE(popped, nullptr);
            for (QAction* item : popped->findChildren<QAction*>()) {
                // Enabled items need no reason, and separators and submenu titles are not
                // commands, so only greyed commands are counted and checked.
                if (item->isEnabled() || item->isSeparator() || item->menu())
                    continue;
                ++greyed;
                EXPECT_TRUE(item->toolTip().endsWith(QLatin1Char('.')))
                    << item->objectName().toStdString() << ": " << item->toolTip().toStdString();
            }
        }
        // Guards against a pass with nothing checked: each state must grey at least three items
        // over the two menus together.
        EXPECT_GE(greyed, 3);
        window->hide();
    }
}

// The list works from the keyboard: Enter chooses the current row as a click does,
// Space ticks a row, and the menu key opens the menu a right click opens.
TEST_F(SectionsWindowTest, TheListWorksFromTheKeyboard)
{
    Sections(3);
    Window().InitToChoseOne(QStringLiteral("to score"));
    window->show();
    window->SectionList->setFocus();
    window->SectionList->setCurrentItem(window->SectionList->topLevelItem(0));
    // From row 0, Down moves to row 1, so Return chooses section 2. Return both chooses and
    // accepts, with no OK needed.
    QTest::keyClick(window->SectionList, Qt::Key_Down);
    QTest::keyClick(window->SectionList, Qt::Key_Return);
    EXPECT_FALSE(window->Cancelled);
    EXPECT_EQ(Chosen(), std::vector<int>{2});
    EXPECT_EQ(window->result(), QDialog::Accepted);

    window->InitForMultipleChoice(QString());
    window->show();
    window->SectionList->setFocus();
    window->SectionList->setCurrentItem(window->SectionList->topLevelItem(2));
    QTest::keyClick(window->SectionList, Qt::Key_Space);
    EXPECT_EQ(window->SectionList->topLevelItem(2)->checkState(0), Qt::Checked);
    window->OK->setFocus();
    QTest::keyClick(window->OK, Qt::Key_Space);
    EXPECT_EQ(Chosen(), std::vector<int>{3});

    Review();
    window->SectionList->setFocus();
    window->SectionList->setCurrentItem(window->SectionList->topLevelItem(1));
    // A keyboard request carries no useful position, both points being (0, 0). The menu must
    // therefore follow the current row, B, and not the row under the point.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(window->SectionList, &menuKey);
    EXPECT_EQ(popped, window->floater);
    EXPECT_EQ(window->mnuMoveLoad->text(), "&Load new movement in section B");

    // Esc is Cancel: nothing chosen.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(window->Cancelled);
}

TEST_F(SectionsWindowTest, ChoosingSeveralTakesTheTickedRows)
{
    Sections(3);
    Window().InitForMultipleChoice(QStringLiteral("for the movement"));
    EXPECT_EQ(window->Prompt->text(), "Choose section(s) to use for the movement");
    // OK with nothing ticked is an accepted, empty choice. Callers can tell it from a cancel only
    // by `Cancelled`.
    window->OK->click();
    EXPECT_FALSE(window->Cancelled);
    EXPECT_EQ(window->ChosenSections.Count(), 0);

    window->InitForMultipleChoice(QString());
    // Each Init call starts again from cancelled, so closing the window without OK counts as a
    // cancel even after an earlier accepted use.
    EXPECT_TRUE(window->Cancelled);
    window->SectionList->topLevelItem(1)->setCheckState(0, Qt::Checked);
    window->SectionList->topLevelItem(2)->setCheckState(0, Qt::Checked);
    window->OK->click();
    EXPECT_EQ(Chosen(), (std::vector<int>{2, 3}));
}

TEST_F(SectionsWindowTest, ChoosingOneTakesTheRowClickedWithAnyButton)
{
    Sections(2);
    Window().InitToChoseOne(QStringLiteral("to score"));
    window->show();
    EXPECT_EQ(window->Prompt->text(), "Click on section to score");
    EXPECT_TRUE(window->OK->isHidden());
    // A click below the rows picks no section, so the window stays as Init left it, still
    // cancelled.
    window->ListClicked(Qt::LeftButton, QPoint(5, 5000));
    EXPECT_TRUE(window->Cancelled);
    window->ListClicked(Qt::MiddleButton, RowPoint(QStringLiteral("B")));
    EXPECT_FALSE(window->Cancelled);
    EXPECT_EQ(Chosen(), std::vector<int>{2});
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(SectionsWindowTest, BoardsAndSeatsReachTheSectionsMovement)
{
    Sections(2);
    SessionPtr second;
    competition->AddSession(second);
    auto later = Seat(2, 2, 21, 2);
    runner.on(QStringLiteral("frmChooseBoards"), Accept).on(QStringLiteral("frmSeatAssignments"), Accept);
    dialogs.firstBoard = 17;
    dialogs.box = 2;
    dialogs.compMap = std::make_shared<cCompetitorMap>(*competition);
    Review(2);
    RightClick(QStringLiteral("B"), QStringLiteral("mnuSelectBoards"));
    // The fake records a box as a negative number and a first board as a positive one, so box 2
    // and board 17 give -2, 17 in the order of the calls.
    EXPECT_EQ(later->boardCalls, (std::vector<int>{-2, 17}));  // the box first
    RightClick(QStringLiteral("B"), QStringLiteral("mnuChangeComps"));
    EXPECT_EQ(later->appliedMap, dialogs.compMap.get());
    EXPECT_EQ(dialogs.prepared, (QStringList{"boards 2/2", "seats 2/2"}));

    // A cancelled board choice changes nothing; a cancelled seat assignment closes
    // the window as Cancel does.
    dialogs.cancelled = true;
    RightClick(QStringLiteral("B"), QStringLiteral("mnuSelectBoards"));
    EXPECT_EQ(later->boardCalls.size(), 2u);
    RightClick(QStringLiteral("B"), QStringLiteral("mnuChangeComps"));
    EXPECT_EQ(later->appliedMaps, 1);
    EXPECT_TRUE(window->Cancelled);
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(SectionsWindowTest, TheForcedReviewAssignsSeatsInLaterSessionsOnly)
{
    Sections(2);
    runner.on(QStringLiteral("frmSeatAssignments"), Accept);
    Window().InitForReview(true, 1, true);
    window->ForceReview = true;
    window->TimerTick();
    EXPECT_FALSE(window->Timer1->isActive());
    // The tick stops the timer even when there is nothing to assign, so it does not come round
    // again.
    EXPECT_TRUE(dialogs.prepared.isEmpty());  // session 1: the seats cannot be set

    SessionPtr second;
    competition->AddSession(second);
    Seat(2, 1, 11, 2);
    Seat(2, 2, 21, 2);
    // `ForceReview` is still set from above, so the same window reopened for session 2 starts its
    // timer and goes through the sections in order.
    window->InitForReview(true, 2, true);
    EXPECT_TRUE(window->Timer1->isActive());
    window->TimerTick();
    EXPECT_EQ(dialogs.prepared, (QStringList{"seats 1/2", "seats 2/2"}));
}

// The forced review comes once the window shows; a window closed before it came (Esc
// typed ahead) leaves none to come over a session the Cancel took away.
TEST_F(SectionsWindowTest, TheForcedReviewComesOnceShownAndNeverAfterTheWindowClosed)
{
    SecondSessionOfOneSection();
    Window().InitForReview(true, 2, true);
    window->ForceReview = true;
    window->show();
    // The key arrives before the timer has been given time to fire, as when a user types ahead.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Timer1->isActive());

    window->InitForReview(true, 2, true);
    window->show();
    // Here the timer has to fire by itself. The wait runs the event loop, ends as soon as a dialog
    // has been prepared, and returns false if none comes in time.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !dialogs.prepared.isEmpty(); }));
    EXPECT_EQ(dialogs.prepared, QStringList{"seats 1/2"});
    EXPECT_FALSE(window->Timer1->isActive());
}

// Any other event keeps its seating in a later session: neither the popup entry nor
// the forced review nor a loaded movement opens the seat assignment.
TEST_F(SectionsWindowTest, SeatsAreAssignedOnlyInASwissPairsEvent)
{
    SecondSessionOfOneSection();
    for (const bool swissPairs : {true, false}) {
        SCOPED_TRACE(swissPairs ? "Swiss pairs" : "other");
        dialogs.prepared.clear();
        // Builds a new window on each pass, so `ForceReview` set in the first pass does not carry
        // over to the second.
        Review(2, swissPairs);
        RightClick(QStringLiteral("A"));
        EXPECT_EQ(window->mnuChangeComps->isEnabled(), swissPairs);
        window->ForceReview = true;
        window->TimerTick();
        EXPECT_EQ(dialogs.prepared, swissPairs ? QStringList{"seats 1/2"} : QStringList{});
    }
}

TEST_F(SectionsWindowTest, MissingPlayersChoosesEverySectionUnlessCancelled)
{
    Sections(3);
    runner.on(QStringLiteral("frmMissing"), Accept).on(QStringLiteral("frmMissingRounds"), Accept);
    Review();
    // The entry below the rows belongs to no section, so accepting it marks all three.
    RightClick(QString(), QStringLiteral("mnuMissing2"));
    EXPECT_EQ(Chosen(), (std::vector<int>{1, 2, 3}));
    // Initialising again empties the chosen set, so the next check sees only what the rounds entry
    // chose for B.
    window->InitForReview(false, 1, true);
    RightClick(QStringLiteral("B"), QStringLiteral("mnuMissingRounds"));
    EXPECT_EQ(Chosen(), std::vector<int>{2});
    dialogs.cancelled = true;
    window->InitForReview(false, 1, true);
    // The dialog is prepared before it is cancelled, so "missing" is recorded a second time
    // although no section is chosen.
    RightClick(QStringLiteral("B"), QStringLiteral("mnuMissing"));
    EXPECT_TRUE(Chosen().empty());
    EXPECT_EQ(dialogs.prepared, (QStringList{"missing", "rounds 2", "missing"}));
}

}  // namespace
}  // namespace qm

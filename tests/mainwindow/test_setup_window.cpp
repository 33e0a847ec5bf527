// The set-up commands from the main window's menus, with the windows they open
// driven by keys and clicks: loading a card for one of two sections, splitting
// into sections, the sections window from the Competition menu, the movement
// display, making a card under a name, the missing rounds, the next Swiss
// session's match length, the board-set sizes and the boards of a section.

#include "SetupFixture.h"
#include "StartedWindowFixture.h"

#include "program/competition/windows/NumberingSchemeWindow.h"
#include "program/competition/windows/SectionsWindow.h"
#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/VpScaleChoice.h"
#include "program/foundation/ImpTable.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/TestResults.h"
#include "program/mainwindow/EventScoring.h"
#include "program/movements/windows/ChooseBoardsWindow.h"
#include "program/movements/windows/MissingRoundsWindow.h"
#include "program/movements/windows/MovementDisplay.h"
#include "program/movements/windows/MovementNameWindow.h"
#include "program/movements/windows/NewBpmWindow.h"
#include "program/movements/windows/SetBsgSizesWindow.h"
#include "program/wizards/windows/ImportPage.h"
#include "program/wizards/windows/JeaniePage.h"
#include "platform/AppContext.h"
#include "platform/Components.h"
#include "platform/Files.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/wizards/windows/MissingWindow.h"
#include "program/wizards/windows/PlayersPerTeamWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"
#include "program/wizards/windows/MovementWizardWindow.h"
#include "program/wizards/windows/SwissPairsPage.h"
#include "program/wizards/windows/SeatAssignmentsWindow.h"
#include "program/movements/WizardSettings.h"
#include "program/mainwindow/windows/CompetitionOptionsWindow.h"
#include "program/mainwindow/windows/HeaderRow.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/names/windows/GetNamesWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <set>
#include <QTreeWidget>

namespace qm {
namespace {

// Each table has one row, its rounds split by slashes, and each round gives the board set, the
// North-South pair and the East-West pair. Table 1's second round, 2,1,6, is set 2 with pair 1
// against pair 6. North-South pairs stay at their table while pairs 4 to 6 move.
const QByteArray kCard =
    "Pairs Movement\r\n3-Table Mitchell\r\n\r\nExtended Vn 6\r\n 3 ;;Tot=24;Grp=0\r\n"
    "1,1,4/2,1,6/3,1,5;#3;#1N;#2E\r\n2,2,5/3,2,4/1,2,6;#1;#2N;#3E\r\n"
    "3,3,6/1,3,5/2,3,4;#2;#3N;#1E\r\n\r\n";

// Runs menu commands against the real main window, with the dialogs they open answered by
// handlers. A handler has to be registered with t.dialogs.on before Trigger, because the command
// opens its dialog inside that call; the handler drives the dialog and returns its result. It goes
// on serving later openings until another is registered for the same dialog. Values wanted
// afterwards are copied out inside the handler, into locals that outlive the Trigger call.
class SetupWindow : public StartedWindowFixture {
protected:
    // Gives the first session the number of sections asked for, with pair numbers starting again
    // in each, so that a competitor is named by section letter and number, as in B2. The
    // competition is changed directly, so the state has to be told of the new format and menus
    // before Refresh brings the window into line.
    void Cards(int sections)
    {
        Competition().SetUniqueNumbersAcrossSections(false);
        Competition().MakeSureSectionExists(1, sections);
        // Each section gets its card from a call of its own. Tests that change one section's
        // movement and expect the other's to be untouched depend on this.
        for (int k = 1; k <= sections; ++k)
            Competition().SetMovement(k, 1, ThreeTableMitchell(program.Event(), program.registry, &window.state()));
        window.state().CompetitionFormatChange();
        window.state().SetMovementDependentMenus();
        window.Refresh();
    }
    // Competition > Sections, a right click on the row's section, then the popup's item
    // (its text and whether it was enabled come back), then OK.
    struct PopupEntry {
        // Both fields keep their defaults when the popup has no item of the name asked for, so a
        // caller that expects an enabled item fails then too.
        QString text;
        bool enabled = false;
    };
    // Returns the item's text and state as they were before it was triggered. The row counts from
    // 0, so row 1 is section B. A dialog that the item itself opens needs its own handler
    // registered before this call.
    PopupEntry FromSectionsPopup(const char* item, int row)
    {
        PopupEntry entry;
        t.dialogs.on<frmSections>("frmSections", [&](frmSections& sections) {
            sections.show();
            // The hook receives the finished menu in place of a popup on the screen that would
            // wait for the user. The item is looked up by its object name, since its text can
            // change with the section clicked.
            sections.ShowPopup = [&](QMenu& menu, const QPoint&) {
                if (auto* action = menu.findChild<QAction*>(QString::fromLatin1(item))) {
                    // Read before the trigger: the item's command runs inside trigger and may
                    // change or close what the entry describes.
                    entry = {action->text(), action->isEnabled()};
                    action->trigger();
                }
            };
            QTreeWidget* list = sections.SectionList;
            sections.ListClicked(Qt::RightButton, list->visualItemRect(list->topLevelItem(row)).center());
            // Some items may close the sections window themselves, so OK is clicked only while it
            // is still open; the result returned is then right in both cases.
            if (sections.isVisible())
                QTest::mouseClick(sections.OK, Qt::LeftButton);
            return sections.result();
        });
        Trigger("mnuCompSections");
        return entry;
    }

    // The wizard opened by the menu item: `fill` sets its page, then OK; the first
    // section's movement after it (nullptr when none was made).
    MovementPtr MadeByWizard(const char* item, const std::function<void(frmMovementWizard&)>& fill)
    {
        // The caller's fill and the OK click both run while the wizard is open, inside Trigger. A
        // click on a disabled OK does nothing, so a page that refuses its settings ends here with
        // no movement made.
        t.dialogs.on<frmMovementWizard>("frmMovementWizard", [&](frmMovementWizard& wizard) {
            fill(wizard);
            // Lets updates queued by fill reach the page first, so that OK is clicked in the state
            // the settings lead to.
            QCoreApplication::processEvents();
            QTest::mouseClick(wizard.OK, Qt::LeftButton);
            return wizard.result();
        });
        Trigger(item);
        return Competition().GetMovement(1, 1);
    }
};

TEST_F(SetupWindow, LoadingACardForTheSectionsTicked)
{
    Cards(2);
    // Kept so that section A can be compared by identity afterwards: the same movement object has
    // to be there, not merely an equal card.
    const MovementPtr first = Competition().GetMovement(1, 1);
    const QString path = t.app->folders().path(Folder::Documents) + "/three.movement";
    WriteFileAtomically(path, kCard);
    // The answer is queued before the command, which asks for its file inside Trigger.
    t.files.answer(path);
    QString caption;
    t.dialogs.on<frmSections>("frmSections", [&](frmSections& sections) {
        caption = sections.Prompt->text();
        QTreeWidget* list = sections.SectionList;
        list->setFocus();
        // Row 1 is section B. Space ticks the current row, so B is the one section the card is
        // loaded into, and A keeps the movement it had.
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Space);
        QTest::mouseClick(sections.OK, Qt::LeftButton);
        return sections.result();
    });
    Trigger("mnuMoveLoad");
    EXPECT_EQ(Competition().GetMovement(1, 1), first);
    ASSERT_NE(Competition().GetMovement(2, 1), nullptr);
    EXPECT_EQ(Competition().GetMovement(2, 1)->MovementName(), "3-Table Mitchell");
    EXPECT_EQ(caption, "Choose section(s) to use 3-Table Mitchell");
}

TEST_F(SetupWindow, SplittingAsksTheSchemeAndShowsTheSections)
{
    Cards(1);
    // The command opens two windows in turn, first the numbering scheme and then the sections, so
    // both handlers are in place before the one Trigger.
    t.dialogs.on<frmNumberingScheme>("frmNumberingScheme", [](frmNumberingScheme& scheme) {
        QTest::mouseClick(scheme.oNonUnique, Qt::LeftButton);
        QTest::mouseClick(scheme.OK, Qt::LeftButton);
        return scheme.result();
    });
    int rows = 0;
    t.dialogs.on<frmSections>("frmSections", [&](frmSections& sections) {
        // Counted while the window is open: the second section has to exist by the time the list
        // is shown, not only after OK.
        rows = sections.SectionList->topLevelItemCount();
        QTest::mouseClick(sections.OK, Qt::LeftButton);
        return sections.result();
    });
    Trigger("mnuGoMultiSection");
    EXPECT_EQ(Competition().NumberOfSections(1), 2);
    EXPECT_FALSE(Competition().UniqueNumbersAcrossSections());
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(window.action("mnuGoMultiSection")->isVisible());
    EXPECT_EQ(window.header()->WhichSection->count(), 2);
    EXPECT_EQ(window.header()->WhichSection->itemText(1), "B Section");
}

TEST_F(SetupWindow, TheCompetitionsSectionsWindowCancelledChangesNothing)
{
    Cards(2);
    int shown = 0;
    // One handler serves both menu items. The count shows that each of them really opened the
    // window; without it, a command that did nothing would also leave two sections.
    t.dialogs.on<frmSections>("frmSections", [&](frmSections& sections) {
        ++shown;
        QTest::mouseClick(sections.Cancel, Qt::LeftButton);
        return sections.result();
    });
    Trigger("mnuCompSections");
    Trigger("mnuViewSections");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Competition().NumberOfSections(1), 2);
}

TEST_F(SetupWindow, DisplayShowsTheSelectedSectionsMovement)
{
    Cards(2);
    QComboBox* selector = window.header()->WhichSection;
    // The section is chosen by key in the real header control, as the user would, rather than by
    // setting the state behind it.
    selector->setFocus();
    QTest::keyClick(selector, Qt::Key_Down);
    Trigger("mnuMoveDisplay");
    // The display is modeless: Trigger returns while it is still open, so no dialog handler takes
    // part. It is found among the application's top-level widgets by its type, and hidden ones are
    // passed over.
    frmMovementDisplay* display = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<frmMovementDisplay*>(w); d && d->isVisible())
            display = d;
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->isModal());
}

TEST_F(SetupWindow, AMitchellFromTheWizardBecomesTheSectionsMovement)
{
    const QString path = t.app->folders().path(Folder::Documents) + "/wizard.mov";
    // OK on the wizard saves the card it made, so a path has to be waiting before the wizard is
    // opened.
    t.files.answer(path);
    QString caption;
    const MovementPtr made = MadeByWizard("mnuMoveWizard", [&](frmMovementWizard& wizard) {
        caption = wizard.windowTitle();
        // The list counts from 0, so item 6 is the seventh round, the last one of the seven-table
        // movement. That tick is what puts "arrow switch last round" into the name.
        wizard.ArrowList->item(6)->setCheckState(Qt::Checked);
    });
    EXPECT_EQ(caption, "Movement Wizard");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->MovementName(), "7 table Mitchell, arrow switch last round");
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(window.action("mnuMoveCancel")->isEnabled());
}

// File > New > Individual Competition, then Movement > Wizard: every page that makes a
// pairs movement greys OK and says where an individual card comes from, and the event
// keeps no movement; the Import page, which reads individual cards too, is left as it is.
TEST_F(SetupWindow, TheWizardOnAnIndividualEventRefusesAPairsMovement)
{
    Trigger("mnuNewIndividual");
    ASSERT_TRUE(Competition().Individual());
    QStringList refused;
    QStringList taken;
    const MovementPtr made = MadeByWizard("mnuMoveWizard", [&](frmMovementWizard& wizard) {
        // The wizard has to be shown before its tabs can be clicked, since each click is aimed at
        // the rectangle the tab takes up on the bar.
        wizard.show();
        QTabBar* tabs = wizard.BasicType->tabBar();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            QCoreApplication::processEvents();
            if (wizard.BasicType->currentWidget() == wizard.ImportPage)
                continue;
            // Both signs are needed for a refusal: OK greyed and the message that points
            // elsewhere. A page that shows one without the other goes into the second list with
            // its message, so that a failure names the page and what it said.
            if (!wizard.OK->isEnabled()
                && wizard.ErrorMsg->text().contains(QStringLiteral("Movement > Load, or the Import page")))
                refused << tabs->tabText(tab);
            else
                taken << tabs->tabText(tab) + QStringLiteral(": ") + wizard.ErrorMsg->text();
        }
        // Ends on a page that refuses, because MadeByWizard clicks OK after this. The click then
        // falls on a greyed button and the event is left without a movement.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QCoreApplication::processEvents();
    });
    // Five pages refuse and the Import page is skipped, so the wizard has six tabs. A new page
    // that makes pairs movements has to refuse here as well and raises this number.
    EXPECT_EQ(refused.size(), 5) << refused.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(taken.isEmpty()) << taken.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(Competition().Individual());
}

TEST_F(SetupWindow, NewSwissPairsOpensTheWizardOnItsSwissPage)
{
    Cards(1);
    int page = -1;
    t.files.answer(QString());
    // The fill sets nothing and only notes the page, so the movement comes from the wizard's
    // starting values: six tables on the Swiss page. Page index 2 is the same tab that the later
    // test of kept pages clicks.
    const MovementPtr made =
        MadeByWizard("mnuNewSwiss", [&](frmMovementWizard& wizard) { page = wizard.BasicType->currentIndex(); });
    EXPECT_EQ(page, 2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->MovementName(), "6 table Swiss");
    EXPECT_TRUE(made->IsSwissPairs());
    // The event is Swiss now, so its next session may take another match length.
    EXPECT_TRUE(window.action("mnuNewSessionLength")->isEnabled());
}

TEST_F(SetupWindow, AFilePickedOnTheWizardsImportPageBecomesTheSectionsMovement)
{
    const QString folder = t.app->folders().path(Folder::Documents);
    const QString text = folder + "/club.txt";
    // Each table lists its rounds as round, boards, North-South and East-West, two boards to a
    // set. Table 1's line "2 3-4 1 6" is round 2 on boards 3 and 4 with pair 1 against pair 6. It
    // is the same three-table Mitchell as the card at the top.
    WriteFileAtomically(text,
                        "Pairs Club Three\r\nRd Boards NS EW\r\nTable 1\r\n1 1-2 1 4\r\n2 3-4 1 6\r\n3 5-6 1 5\r\n"
                        "Table 2\r\n1 3-4 2 5\r\n2 5-6 2 4\r\n3 1-2 2 6\r\n"
                        "Table 3\r\n1 5-6 3 6\r\n2 1-2 3 5\r\n3 3-4 3 4\r\n");
    const QString card = folder + "/club.mov";
    // The answers are used in the order given: the first by Browse, for the text to read, and the
    // second by OK, for the card to write. Swapping them would send Browse to a card that does not
    // exist yet.
    t.files.answer(text).answer(card);
    QString title;
    const MovementPtr made = MadeByWizard("mnuMoveWizard", [&](frmMovementWizard& wizard) {
        wizard.BasicType->setCurrentWidget(wizard.ImportPage);
        wizard.ImportPage->Browse->click();
        QCoreApplication::processEvents();
        // The title is read before OK so that the page's proposal and the stored movement's name
        // can be compared separately. The table count is put in front of the text's own "Club
        // Three".
        title = wizard.MovTitle->text();
    });
    EXPECT_EQ(title, "3-table Club Three");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->MovementName(), "3-table Club Three");
    EXPECT_TRUE(QFile::exists(card));
}

// The outside movement wizard's stand-in, registered in the test's home as the
// registration tool records it: its library and movement chosen by clicks become
// the section's movement, read as the library wrote it.
TEST_F(SetupWindow, AMovementChosenOnTheWizardsJeaniePageBecomesTheSectionsMovement)
{
    // Registered before the wizard is opened, so that the library is there to be found when the
    // page lists what is installed.
    t.app->components().registerLibrary(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("JeanieStandin.so")));
    const QString card = t.app->folders().path(Folder::Documents) + "/jeanie.mov";
    t.files.answer(card);
    QStringList movements;
    QString title;
    const MovementPtr made = MadeByWizard("mnuMoveWizard", [&](frmMovementWizard& wizard) {
        wizard.show();
        QTabBar* tabs = wizard.BasicType->tabBar();
        // The page is taken as the last tab, so a tab added after it would move this click to
        // another page.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->count() - 1).center());
        QCoreApplication::processEvents();
        // Items are drawn on the list's viewport and their rectangles are given in its
        // coordinates, so the click goes there and not to the list itself. Events are then
        // processed, because the first click fills the second list and the second one fills the
        // title.
        const auto click = [](QListWidget* list, int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
            QCoreApplication::processEvents();
        };
        QListWidget* libraries = wizard.JeaniePage->lbJeanieLibraries;
        // A failed ASSERT leaves just this lambda. The wizard is still closed through OK, and the
        // checks after MadeByWizard still run.
        ASSERT_EQ(libraries->count(), 2);
        click(libraries, 0);
        QListWidget* list = wizard.JeaniePage->lbJeanieMovements;
        for (int i = 0; i < list->count(); ++i)
            movements << list->item(i)->text();
        ASSERT_EQ(list->count(), 2);
        click(list, 0);
        title = wizard.MovTitle->text();
    });
    EXPECT_EQ(movements, (QStringList{QStringLiteral("Mitchell 3: Three tables, three rounds 3 tables, 3 rounds. "),
                                      QStringLiteral("Mitchell 5: Five tables, five rounds 5 tables, 5 rounds. ")}));
    EXPECT_EQ(title, "Mitchell 3");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->MovementName(), "Mitchell 3");
    EXPECT_EQ(made->MaxTableNo(), 3);
    EXPECT_EQ(made->MaxRoundsPerTable(), 3);
    EXPECT_TRUE(made->ForcedMitchell()) << "the library numbers NS and EW apart";
    EXPECT_TRUE(QFile::exists(card));
}

TEST_F(SetupWindow, AWizardCancelledLeavesTheSectionWithoutAMovement)
{
    // Cards is not called, so the event starts without a movement and has to be without one after
    // Cancel as well.
    t.dialogs.on<frmMovementWizard>("frmMovementWizard", [](frmMovementWizard& wizard) {
        QTest::mouseClick(wizard.Cancel, Qt::LeftButton);
        return wizard.result();
    });
    Trigger("mnuMoveWizard");
    EXPECT_EQ(Competition().GetMovement(1, 1), nullptr);
}

// Within one event the wizard keeps its pages' values from one use to the next: the
// page last shown and the Swiss tables chosen there.
TEST_F(SetupWindow, TheWizardKeepsItsPagesBetweenUses)
{
    int chosen = 0;
    // This use ends in Cancel, so what is kept cannot depend on OK. The value is noted after both
    // key presses, to be compared with what the next opening shows.
    t.dialogs.on<frmMovementWizard>("frmMovementWizard", [&chosen](frmMovementWizard& wizard) {
        wizard.show();
        QTabBar* tabs = wizard.BasicType->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        QScrollBar* bar = wizard.SwissPairsFrame->SwissTablesScroll;
        QTest::keyClick(bar, Qt::Key_Up);
        QTest::keyClick(bar, Qt::Key_Up);
        chosen = bar->value();
        QTest::mouseClick(wizard.Cancel, Qt::LeftButton);
        return wizard.result();
    });
    Trigger("mnuMoveWizard");
    int page = -1;
    int tables = 0;
    t.dialogs.on<frmMovementWizard>("frmMovementWizard", [&](frmMovementWizard& wizard) {
        wizard.show();
        // Nothing is clicked before the reading, so the page and the value are those the wizard
        // opened with.
        page = wizard.BasicType->currentIndex();
        tables = wizard.SwissPairsFrame->SwissTablesScroll->value();
        QTest::mouseClick(wizard.Cancel, Qt::LeftButton);
        return wizard.result();
    });
    Trigger("mnuMoveWizard");
    EXPECT_EQ(page, 2);
    // Guards the comparison below: two zeros would be equal even if no table count had been chosen
    // at all.
    EXPECT_GT(chosen, 0);
    EXPECT_EQ(tables, chosen);
}

TEST_F(SetupWindow, MakeSavesTheCardUnderTheNameTyped)
{
    Cards(1);
    // Cancelled: no file is asked for.
    t.dialogs.on<frmMovementName>("frmMovementName", [](frmMovementName& dialog) {
        dialog.show();
        QTest::keyClicks(dialog.mName, "Thursday");
        QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
        return dialog.result();
    });
    // No file answer is queued at this point, so this use has to end at the name dialog. The path
    // for the second use is added only after it.
    Trigger("mnuMoveMake");

    const QString path = t.app->folders().path(Folder::Documents) + "/made.movement";
    t.files.answer(path);
    t.dialogs.on<frmMovementName>("frmMovementName", [](frmMovementName& dialog) {
        dialog.show();
        // The name typed and then cancelled does not come back, and with an empty box OK stays off
        // until something is typed. These are EXPECTs because ASSERT needs a function returning
        // void, and the handler returns the dialog's result.
        EXPECT_TRUE(dialog.mName->text().isEmpty());
        EXPECT_FALSE(dialog.OK->isEnabled());
        QTest::keyClicks(dialog.mName, "Tuesday pairs");
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    Trigger("mnuMoveMake");
    EventModel& e = program.Event();
    // The card is read back from disk into a new movement, so the name and the three rounds are
    // checked as written to the file and not as held by the event.
    cMovement read(MovementContext{&e.competition, &program.registry, &window.state(), &e.env});
    ASSERT_TRUE(QFile::exists(path));
    read.ReadMovementFile(path, t.prompter);
    EXPECT_EQ(read.MovementName(), "Tuesday pairs");
    EXPECT_EQ(read.MaxRoundsPerTable(), 3);
}

// A card already under the name chosen is the director's own: Make asks before
// replacing it; No keeps its bytes, Yes writes the new card.
TEST_F(SetupWindow, MakeOverAnExistingCardAsksFirst)
{
    Cards(1);
    const QByteArray own("Pairs Movement\r\nThe director's own card\r\n");
    // Every pass writes the director's card again and registers its own dialog handler, file
    // answer and expected question. No therefore leaves nothing behind that could make Yes pass.
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
        const QString path = t.app->folders().path(Folder::Documents) + "/own.movement";
        WriteFileAtomically(path, own);
        t.files.answer(path);
        t.dialogs.on<frmMovementName>("frmMovementName", [](frmMovementName& dialog) {
            dialog.show();
            QTest::keyClicks(dialog.mName, "Made");
            QTest::mouseClick(dialog.OK, Qt::LeftButton);
            return dialog.result();
        });
        t.prompter.expect(QStringLiteral("File already exists"), path, answer);
        Trigger("mnuMoveMake");
        // Shows that the question was really put. Without it, a command that stopped before asking
        // would keep the card's bytes and look the same as No.
        t.prompter.verifyDone();
        if (answer == MsgAnswer::No) {
            QFile kept(path);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), own);
            continue;
        }
        EventModel& e = program.Event();
        cMovement read(MovementContext{&e.competition, &program.registry, &window.state(), &e.env});
        read.ReadMovementFile(path, t.prompter);
        EXPECT_EQ(read.MovementName(), "Made");
    }
}

TEST_F(SetupWindow, MissingRoundsFromTheMovementMenu)
{
    Cards(1);
    // MissingRounds is read from the concrete movement type, so the cast has to succeed before the
    // command is run. The pointer stays in use for both openings below.
    auto* movement = dynamic_cast<cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(movement, nullptr);
    QString caption;
    QStringList offered;
    t.dialogs.on<frmMissingRounds>("frmMissingRounds", [&](frmMissingRounds& dialog) {
        dialog.show();
        caption = dialog.windowTitle();
        for (int i = 0; i < dialog.nMissing->count(); ++i)
            offered << dialog.nMissing->itemText(i);
        dialog.nMissing->setFocus();
        QTest::keyClick(dialog.nMissing, Qt::Key_Down);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    Trigger("mnuMoveIncomplete");
    EXPECT_EQ(caption, "Movement not complete");
    EXPECT_EQ(offered, QStringList{"the last round"});
    EXPECT_EQ(movement->MissingRounds, 1);

    t.dialogs.on<frmMissingRounds>("frmMissingRounds", [](frmMissingRounds& dialog) {
        dialog.show();
        // The second opening shows the count stored by the first, so the dialog reads the movement
        // and does not start afresh. None then sets the count back to 0.
        EXPECT_EQ(dialog.nMissing->currentText(), "the last round");
        QTest::mouseClick(dialog.None, Qt::LeftButton);
        return dialog.result();
    });
    Trigger("mnuMoveIncomplete");
    EXPECT_EQ(movement->MissingRounds, 0);
}

TEST_F(SetupWindow, MissingRoundsFromTheSectionsPopup)
{
    Cards(2);
    // Two windows are nested here: the sections window stays open while its popup item runs this
    // dialog. This handler is therefore registered before FromSectionsPopup, which adds the one
    // for the sections window.
    t.dialogs.on<frmMissingRounds>("frmMissingRounds", [](frmMissingRounds& dialog) {
        dialog.show();
        dialog.nMissing->setFocus();
        QTest::keyClick(dialog.nMissing, Qt::Key_Down);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    const PopupEntry popup = FromSectionsPopup("mnuMissingRounds", 1);
    EXPECT_TRUE(popup.enabled);
    EXPECT_EQ(popup.text, "Missing &Rounds in section B");
    const auto* a = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    const auto* b = dynamic_cast<const cMovement*>(Competition().GetMovement(2, 1).get());
    ASSERT_TRUE(a && b);
    // Row 1 was clicked, so section B's movement takes the missing round and section A's stays
    // complete.
    EXPECT_EQ(b->MissingRounds, 1);
    EXPECT_EQ(a->MissingRounds, 0);
}

// Type a competitor into the missing competitors dialog and add it to its list.
void AddMissing(frmMissing& dialog, const QString& competitor)
{
    // Typing adds to whatever the box already holds. Each caller adds one competitor to a dialog
    // just opened, so the box is not emptied here.
    dialog.tbCompetitor->setFocus();
    QTest::keyClicks(dialog.tbCompetitor, competitor);
    QTest::mouseClick(dialog.Add, Qt::LeftButton);
}

TEST_F(SetupWindow, MissingPairsFromTheMovementMenu)
{
    Cards(2);
    // Cleared after Cards, so that the flag found set at the end can come only from the command.
    window.state().ResultsChangedSinceSave = false;
    QString caption;
    t.dialogs.on<frmMissing>("frmMissing", [&](frmMissing& dialog) {
        dialog.show();
        caption = dialog.windowTitle();
        AddMissing(dialog, QStringLiteral("B2"));
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    Trigger("mnuMoveMissing");
    EXPECT_EQ(caption, "Pairs Missing from Movement");
    const std::vector<cCompetitorID> missing = Competition().AllMissingCompetitors(1);
    ASSERT_EQ(missing.size(), 1u);
    // Pair numbers start again in each section, so the letter is part of the answer: B2 is pair 2
    // of section B and not the pair 2 of section A.
    EXPECT_EQ(missing.front().ToString(Competition()), "B2");
    EXPECT_TRUE(window.state().ResultsChangedSinceSave);
}

TEST_F(SetupWindow, NewTeamsCompetitionFromTheFileMenu)
{
    // Row 1 of the sizes is teams of eight. The text box is selected before typing so that 6
    // replaces the number shown instead of being added to it. OK here leads to the teams wizard,
    // whose handler is also registered before the command.
    t.dialogs.on<frmPlayersPerTeam>("frmPlayersPerTeam", [](frmPlayersPerTeam& dialog) {
        dialog.show();
        QListWidget* sizes = dialog.TeamOptions;
        QTest::mouseClick(sizes->viewport(), Qt::LeftButton, {}, sizes->visualItemRect(sizes->item(1)).center());
        dialog.tbnTeams->selectAll();
        QTest::keyClicks(dialog.tbnTeams, QStringLiteral("6"));
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    QString caption;
    t.dialogs.on<frmTeamWizard>("frmTeamWizard", [&](frmTeamWizard& dialog) {
        dialog.show();
        caption = dialog.windowTitle();
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    Trigger("mnuNewTeams");
    EXPECT_EQ(caption, "Teams Movement Wizard (Teams of 8).");
    EXPECT_EQ(Competition().PairsPerTeam(), 4);
    EXPECT_EQ(Competition().NumberOfTeams(1, 1), 6);
    const auto* movement = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(movement, nullptr);
    // Six teams of four pairs make 24 pairs, and two pairs to a table give 12 tables. The 24
    // boards are one match of the length that is then also stored as the default.
    EXPECT_EQ(movement->MaxTableNo(), 12);
    EXPECT_EQ(movement->TotalBoards(), 24);
    EXPECT_EQ(program.registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Match Length"), 0), 24);
}

TEST_F(SetupWindow, TeamsWizardAndTeamMembersFromTheMovementMenu)
{
    // Four teams of two pairs each. The format is set directly, so the same three steps as in
    // Cards follow, to bring the menus and the window up to date before a command is run.
    Competition().SetFormat(false, false, 2, 4);
    window.state().CompetitionFormatChange();
    window.state().SetMovementDependentMenus();
    window.Refresh();
    QString caption;
    t.dialogs.on<frmTeamWizard>("frmTeamWizard", [&](frmTeamWizard& dialog) {
        dialog.show();
        caption = dialog.windowTitle();
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    // In a teams event this item opens the teams wizard, not the movement wizard that it opens for
    // pairs. Eight pairs then fill four tables.
    Trigger("mnuMoveWizard");
    EXPECT_EQ(caption, "Teams Movement Wizard (Teams of 4).");
    const auto* movement = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 1).get());
    ASSERT_NE(movement, nullptr);
    EXPECT_TRUE(movement->MatchPlay());
    EXPECT_EQ(movement->MaxTableNo(), 4);

    t.dialogs.on<frmTeamWizard>("frmTeamWizard", [&](frmTeamWizard& dialog) {
        dialog.show();
        caption = dialog.windowTitle();
        EXPECT_FALSE(dialog.MovementInfo->isVisible());
        QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
        return dialog.result();
    });
    Trigger("mnuMoveTeamMembers");
    EXPECT_EQ(caption, "Team Members and Selection (Teams of 4).");
    // The same object, not just an equal movement: looking at the team members and cancelling must
    // not build the movement again. The wizard's movement list is hidden in this use of the
    // window.
    EXPECT_EQ(Competition().GetMovement(1, 1).get(), movement);
}

TEST_F(SetupWindow, MissingPlayersFromTheSectionsPopup)
{
    Cards(2);
    // Both flags are cleared after Cards, because the command has to set each of them itself. The
    // auto-save keeps its own flag, so setting one is not enough.
    window.state().ResultsChangedSinceSave = false;
    window.state().ResultsChangedSinceAutosave = false;
    t.dialogs.on<frmMissing>("frmMissing", [](frmMissing& dialog) {
        dialog.show();
        AddMissing(dialog, QStringLiteral("A3"));
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    const PopupEntry popup = FromSectionsPopup("mnuMissing", 0);
    EXPECT_TRUE(popup.enabled);
    EXPECT_EQ(popup.text, "&Missing Players");
    const std::vector<cCompetitorID> missing = Competition().AllMissingCompetitors(1);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing.front().ToString(Competition()), "A3");
    EXPECT_TRUE(window.state().ResultsChangedSinceSave);
    EXPECT_TRUE(window.state().ResultsChangedSinceAutosave) << "the auto-save takes them too";
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The names button opens the names window over the event and the club's members.
TEST_F(SetupWindow, TheNamesButtonOpensTheNamesWindow)
{
    Cards(1);
    ClubMembers& club = *fakes.membership;
    // The window title takes its name from the club's database file, so database mode and the file
    // name are both set. One member is added, and Refresh brings the names button up to date
    // before it is checked.
    club.SetDatabaseMode(true);
    club.memory().fileName = QStringLiteral("ClubMembers.db");
    club.Add(1, QStringLiteral("Ann Lee"), QString(), 50.0);
    window.Refresh();
    QString title;
    t.dialogs.on<GetNames>("GetNames", [&](GetNames& w) {
        w.show();
        title = w.windowTitle();
        QTest::mouseClick(w.Cancel, Qt::LeftButton);
        return w.result();
    });
    ASSERT_TRUE(window.namesButton()->isEnabled());
    QTest::mouseClick(window.namesButton(), Qt::LeftButton);
    EXPECT_EQ(title, "Player Names (from ClubMembers.db)");
}

// The three Options items open the one competition options dialog over the event.
TEST_F(SetupWindow, EachOptionsItemOpensTheCompetitionOptions)
{
    for (const char* item : {"mnuCompOptions", "mnuScoringOptions", "mnuToolsOptions"}) {
        // Declared inside the loop, so an item that opens nothing leaves the caption empty and
        // fails, instead of passing on the caption of the item before it.
        QString caption;
        t.dialogs.on<frmCompetitionOptions>("frmCompetitionOptions", [&](frmCompetitionOptions& dialog) {
            dialog.show();
            caption = dialog.windowTitle();
            QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
            return dialog.result();
        });
        Trigger(item);
        EXPECT_EQ(caption, "Competition options") << item;
    }
}

// Competition > Options with "Automatically generate a P2P report file when saving
// results." ticked afresh: OK asks for the report's default details in their own
// window; cancelling them turns the option off again, OK keeps it and stores them.
TEST_F(SetupWindow, NewlyTickedAutomaticP2PAsksForTheDefaultReportDetails)
{
    struct Case {
        const char* name;
        bool confirm;          // OK in the details, else Cancel
        qint32 p2pOptions;     // "P2P Options" afterwards
        QString clubName;      // the "Club Name" default afterwards
        QString organisation;  // and the "Origanisation" one
    };
    // The order matters. The cancelled case comes first because it expects no club name to be
    // stored, and the confirmed case stores one that nothing here takes away again.
    const std::vector<Case> cases = {
        {"CancelledDetailsTurnTheOptionOff", false, 0, QStringLiteral("<none>"), QStringLiteral("<none>")},
        {"ConfirmedDetailsAreTheDefaults", true, 1, QStringLiteral("Downtown Bridge Club"), QStringLiteral("Downtown")},
    };
    const QString p2pKey = P2PRegistryKey();
    for (const Case& c : cases) {
        // Set back to 0 on every pass, since the box has to start unticked: the details are asked
        // for when the option is newly ticked, and a first click on a ticked box would turn it
        // off.
        program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 0);
        t.dialogs.on<frmCompetitionOptions>("frmCompetitionOptions", [](frmCompetitionOptions& dialog) {
            dialog.show();
            // The P2P boxes are on the page with index 8, which has to be the current one for the
            // click to land on the box. The box itself is looked up by its control name.
            dialog.TabStrip1->setCurrentIndex(8);
            auto* autoGenerate = qobject_cast<QAbstractButton*>(dialog.Control(QStringLiteral("cbP2PAutoGenerate")));
            EXPECT_FALSE(autoGenerate->isChecked());
            QTest::mouseClick(autoGenerate, Qt::LeftButton);
            QTest::mouseClick(dialog.OK, Qt::LeftButton);
            return dialog.result();
        });
        QString caption;
        bool eventShown = true;
        // Registered by name and taken as a plain QDialog, so its controls are reached through
        // their object names. A renamed control gives a null pointer here and not a compile error.
        t.dialogs.on("frmP2PInfo", [&](QDialog& details) {
            details.show();
            caption = details.windowTitle();
            eventShown = details.findChild<QWidget*>(QStringLiteral("EventFrame"))->isVisible();
            if (!c.confirm) {
                QTest::keyClick(&details, Qt::Key_Escape);
                return details.result();
            }
            // Only the boxes shown are typed in; the organisation (with the event's
            // details, hidden here) is made from the club name.
            const std::vector<std::pair<const char*, const char*>> typed = {
                {"tbClubName", "Downtown Bridge Club"}, {"tbClubID", "1234"}, {"tbContactName", "Ann Able"}};
            auto* ok = details.findChild<QPushButton*>(QStringLiteral("OK"));
            // OK follows the required boxes: it is off while the club is still missing and on
            // after the three values are typed, when the prompt for missing values is hidden too.
            EXPECT_FALSE(ok->isEnabled()) << "a fresh home has no club";
            for (const auto& [box, text] : typed) {
                auto* edit = details.findChild<QLineEdit*>(QString::fromLatin1(box));
                EXPECT_TRUE(edit->isVisible()) << box;
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromLatin1(text));
            }
            EXPECT_TRUE(ok->isEnabled());
            EXPECT_FALSE(details.findChild<QLabel*>(QStringLiteral("lbMissingValuePrompt"))->isVisible());
            QTest::mouseClick(ok, Qt::LeftButton);
            return details.result();
        });
        // The message that the option was disabled belongs to the cancelled case alone. With
        // verifyDone at the end of the pass, it has to be shown in that case.
        if (!c.confirm)
            t.prompter.expect({"Automatic P2P Reports", "Automatic P2P report generation disabled", MsgAnswer::OK});
        Trigger("mnuCompOptions");
        EXPECT_EQ(caption, "Default P2P Report Information") << c.name;
        EXPECT_FALSE(eventShown) << c.name;
        // The default of -1 can be told from a stored 0, so the cancelled case shows that the
        // option was really written back as 0 and is not just absent.
        EXPECT_EQ(program.registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), -1),
                  c.p2pOptions)
            << c.name;
        EXPECT_EQ(program.registry.GetRegString(Hive::CurrentUser, p2pKey, QStringLiteral("Club Name"),
                                                QStringLiteral("<none>")),
                  c.clubName)
            << c.name;
        // The value name has to match the stored one letter for letter, since any other spelling
        // would read the default even after the details were confirmed.
        EXPECT_EQ(program.registry.GetRegString(Hive::CurrentUser, p2pKey, QStringLiteral("Origanisation"),
                                                QStringLiteral("<none>")),
                  c.organisation)
            << c.name;
        t.prompter.verifyDone();
    }
}

// The rateable flag the options store reaches the report information the director
// confirmed earlier, as the P2P settings then show it.
TEST_F(SetupWindow, TheOptionsRateableFlagReachesTheConfirmedReportInformation)
{
    // Report information already confirmed as rateable is the starting point. Unticking the box
    // has to clear two flags, the competition's own and the one held here.
    program.p2pReport.optionsConfirmed = true;
    program.p2pReport.SetRateable(true);
    t.dialogs.on<frmCompetitionOptions>("frmCompetitionOptions", [](frmCompetitionOptions& dialog) {
        dialog.show();
        dialog.TabStrip1->setCurrentIndex(8);
        auto* rateable = qobject_cast<QAbstractButton*>(dialog.Control(QStringLiteral("cbRateable")));
        EXPECT_TRUE(rateable->isChecked());
        QTest::mouseClick(rateable, Qt::LeftButton);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    Trigger("mnuCompOptions");
    EXPECT_FALSE(Competition().IsRateable);
    // Starts as true, so a command that never opens the dialog fails the check. The handler only
    // reads the box and returns Rejected, so nothing is stored by looking.
    bool shown = true;
    t.dialogs.on("frmP2PInfo", [&](QDialog& details) {
        shown = details.findChild<QCheckBox*>(QStringLiteral("cbRateable"))->isChecked();
        return int(QDialog::Rejected);
    });
    Trigger("mnuCompP2P");
    EXPECT_FALSE(shown);
}

TEST_F(SetupWindow, ASwissSessionOfANewMatchLengthIsSeatedByTheRanking)
{
    const QString path = t.app->folders().path(Folder::Documents) + "/swiss.movement";
    WriteFileAtomically(path, SwissCard("Tot=8"));
    t.files.answer(path);
    // Loading a card also opens the sections window, although the event has one section; OK
    // accepts it as it stands.
    t.dialogs.on<frmSections>("frmSections", [](frmSections& sections) {
        QTest::mouseClick(sections.OK, Qt::LeftButton);
        return sections.result();
    });
    Trigger("mnuMoveLoad");
    ASSERT_TRUE(Competition().IsSwissPairs());
    EXPECT_TRUE(window.action("mnuNewSession")->isEnabled());
    EXPECT_TRUE(window.action("mnuNewSessionLength")->isEnabled());

    // Board 1 played at both tables and scored; the ranking is then the one given.
    cResult& result = program.Event().result;
    // One board is enough for a first scoring, and the other seven stay without scores. That is
    // why the new session later asks about missing scores and has to be told Yes.
    const std::array<qint16, 2> played{award::kPlayed, award::kPlayed};
    cBoard& board = BoardOf(*result.Board(1, 0, 1, true));
    ASSERT_EQ(board.AddScore(1, 2, 420, "4S= N", played, false, 0, 0, 1, "SA"), boardcode::kStored);
    ASSERT_EQ(board.AddScore(3, 4, -50, "4S-1 N", played, false, 0, 0, 1, "SA"), boardcode::kStored);
    EventScoring(program).ScoreUp();
    // Put in after ScoreUp, so that it takes the place of the ranking worked out from the scores.
    // The order 3, 1, 4, 2 cannot be mistaken for pair number order in the seating that follows.
    auto ranking = std::make_shared<RankingPool>();
    for (int pair : {3, 1, 4, 2})
        ranking->push_back(result.MakeSureCompetitorExists(pair, false));
    result.SessionInfo(1).OverallRanking = ranking;

    int started = 0;
    t.dialogs.on<frmNewBpm>("frmNewBpm", [&](frmNewBpm& dialog) {
        dialog.show();
        started = dialog.BoardsPerMatch();
        // The upper arrow and the up key give more boards, the down key fewer.
        QScrollBar* bar = dialog.SwissBpmScroll;
        // The click is aimed 2 pixels below the top edge of the bar, halfway across, which is on
        // its upper arrow.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 2));
        EXPECT_EQ(dialog.BoardsPerMatch(), started + 1) << "the upper arrow";
        // From 8 the arrow click has made 9; two presses up give 11 and one down gives 10, the
        // total the new session has to have.
        QTest::keyClick(bar, Qt::Key_Up);
        QTest::keyClick(bar, Qt::Key_Up);
        QTest::keyClick(bar, Qt::Key_Down);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    t.prompter.expect("Previous Session(s) not Finished", "There are still scores missing for the previous session.",
                      MsgAnswer::Yes);
    Trigger("mnuNewSessionLength");
    EXPECT_EQ(started, 8);
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    const auto* second = dynamic_cast<const cMovement*>(Competition().GetMovement(1, 2).get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->TotalBoards(), 10);
    // The leaders meet at table 1.
    EXPECT_EQ(second->NSAtTable(1, 1, false), 3);
    // Table 1 seats the first two of the ranking, 3 against 1, and table 2 begins with the next,
    // pair 4. These pairs have not met either, since the first round was 1 v 2 and 3 v 4.
    EXPECT_EQ(second->EWAtTable(1, 1, false), 1);
    EXPECT_EQ(second->NSAtTable(2, 1, false), 4);
}

TEST_F(SetupWindow, ChangeInTheBoardCountListSetsEachStanzasBoards)
{
    // Three tables over six rounds: sets 1-3, then sets 4-6, two boards each.
    auto movement = std::make_shared<cMovement>(
        MovementContext{&Competition(), &program.registry, &window.state(), &program.Event().env});
    MovementBuilder b(*movement);
    // Slot is given no round number, so the order of the calls sets the rounds and the second pass
    // of stanza makes rounds 4 to 6. The 3 is added before the second remainder because t - r can
    // be negative: table 1 in round 3 gives -2, then 1, so East-West pair 5. For table 2 in round
    // 3 of the second stanza the set is 3 + 1 + 0 = 4.
    for (int stanza = 0; stanza < 2; ++stanza)
        for (int r = 1; r <= 3; ++r)
            for (int t = 1; t <= 3; ++t)
                b.Slot(t, {.set = 3 * stanza + 1 + (t + r - 2) % 3, .ns = t, .ew = 4 + ((t - r) % 3 + 3) % 3});
    // Twelve boards over six sets are two boards a set. The groups are built before the table of
    // board ranges, as the boards each set covers follow from the group sizes.
    movement->BuildBoardSetGroups(12);
    movement->MakeBoardRangeTable();
    Competition().SetMovement(1, 1, movement);
    window.state().SetMovementDependentMenus();
    window.Refresh();

    QString second;
    t.dialogs.on<frmSetBsgSizes>("frmSetBsgSizes", [&](frmSetBsgSizes& dialog) {
        dialog.show();
        // Read before the click on Increment, so the text still gives the old size of two boards
        // per set.
        second = dialog.Description[1]->text();
        QTest::mouseClick(dialog.Increment[1], Qt::LeftButton);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        return dialog.result();
    });
    QComboBox* boards = window.header()->NoOfBoards;
    // The list holds the present total and the entry "Change". One press down from the first row
    // therefore lands on the entry that opens the sizes dialog.
    ASSERT_EQ(boards->count(), 2);
    EXPECT_EQ(boards->itemText(1), "Change");
    boards->setFocus();
    ExpectMarkedForSaving(window.state(), "sizes changed", true, [&] { QTest::keyClick(boards, Qt::Key_Down); });
    EXPECT_EQ(second, "Stanza 2: Played over 3 rounds(4-6). 2 boards per set.");
    EXPECT_EQ(movement->BoardSetGroups().back().BoardsPerSet, 3);
    // The first stanza keeps 3 sets of 2 boards and the second now has 3 sets of 3, so 6 + 9 = 15.
    EXPECT_EQ(movement->TotalBoards(), 15);

    // Cancelled, the sizes stay and nothing is to be saved.
    t.dialogs.on<frmSetBsgSizes>("frmSetBsgSizes", [](frmSetBsgSizes& dialog) {
        dialog.show();
        QTest::mouseClick(dialog.Increment[0], Qt::LeftButton);
        QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
        return dialog.result();
    });
    // Puts the list back on its first row, so that the next press down has "Change" to move to.
    // From the last row the key would change nothing and the dialog would not open.
    boards->setCurrentIndex(0);
    ExpectMarkedForSaving(window.state(), "sizes dialog cancelled", false,
                          [&] { QTest::keyClick(boards, Qt::Key_Down); });
    // The first stanza had been raised to 3 boards a set in the dialog, which would have made 18;
    // the 15 shows that Cancel threw it away.
    EXPECT_EQ(movement->TotalBoards(), 15);
}

TEST_F(SetupWindow, SelectBoardsFromTheSectionsPopup)
{
    Cards(2);
    QString caption;
    t.dialogs.on<frmChooseBoards>("frmChooseBoards", [&](frmChooseBoards& dialog) {
        dialog.show();
        caption = dialog.windowTitle();
        // One step up on each bar: B's first board goes to 2 and its first box to 1, while section
        // A, which was not clicked, still starts at board 1.
        QTest::keyClick(dialog.FirstBoardScroll, Qt::Key_Up);
        QTest::keyClick(dialog.BoxNoScroll, Qt::Key_Up);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    const PopupEntry popup = FromSectionsPopup("mnuSelectBoards", 1);
    EXPECT_TRUE(popup.enabled);
    EXPECT_EQ(popup.text, "Select &Boards to play");
    EXPECT_EQ(caption, "Select boards to use in B section, 1st Session");
    const MovementPtr b = Competition().GetMovement(2, 1);
    EXPECT_EQ(b->FirstBoardNo(), 2);
    EXPECT_EQ(dynamic_cast<const cMovement&>(*b).FirstBoxNo(), 1);
    EXPECT_EQ(Competition().GetMovement(1, 1)->FirstBoardNo(), 1);
}

TEST_F(SetupWindow, EverySetUpItemHasACommand)
{
    // The names of the menu items that have nothing to run. Each set-up item listed here must be
    // absent from it, and a failure prints the item's name.
    const QStringList withoutCommand = window.state().Menus.ItemsWithoutCommand();
    for (const char* item : {"mnuMoveLoad",         "mnuMoveCancel",
                             "mnuMoveDisplay",      "mnuMoveWho",
                             "mnuNewSession",       "mnuDeleteSession",
                             "mnuGoMultiSection",   "mnuViewSections",
                             "mnuCompSections",     "mnuMoveWizard",
                             "mnuMoveMake",         "mnuMoveIncomplete",
                             "mnuNewSessionLength", "mnuNewSwiss",
                             "mnuMoveMissing",      "mnuMoveTeamMembers",
                             "mnuMovePrint",        "mnuMovePrintTableCards",
                             "mnuMoveMakePersonal", "mnuAddSessionBridgemate"})
        EXPECT_FALSE(withoutCommand.contains(item)) << item;
}

// Two sessions of four-table Swiss matches; pairs ranked 8 down to 1 after the first.
std::shared_ptr<cMovement> SwissPairsEvent(ProgramContext& program, MainWindow& window)
{
    // Builds both sessions directly and returns the second one's movement, the one to be seated.
    // The window and the program must belong together, as the movements use the state of the one
    // and the event of the other.
    EventModel& event = program.Event();
    cCompetition& c = event.competition;
    c.MakeSureSectionExists(2, 1);
    std::shared_ptr<cMovement> last;
    // Both sessions come from the same wizard settings, four tables and six boards a match, and
    // start in the wizard's own seating. The pointer is overwritten on each pass, so it ends as
    // session 2's movement.
    for (int s = 1; s <= 2; ++s) {
        WizardSettings settings;
        settings.Choice = WizardChoice::SwissPairs;
        settings.Swiss.Tables = 4;
        settings.Swiss.BoardsPerMatch = 6;
        last = std::make_shared<cMovement>(MovementContext{&c, &program.registry, &window.state(), &event.env});
        last->InitialiseFromWizard(1, settings);
        c.SetMovement(1, s, last);
    }
    event.result.ResetSessionScoringInfo(2);
    auto ranking = std::make_shared<RankingPool>();
    for (int n = 8; n >= 1; --n)
        ranking->push_back(event.result.MakeSureCompetitorExists(n, false));
    // The ranking belongs to session 1, while session 2 is made the current one, since the next
    // session is seated from the standings of the one before it.
    event.result.SessionInfo(1).OverallRanking = ranking;
    event.result.SetCurrentSession(2);
    window.state().CompetitionFormatChange();
    window.state().SetMovementDependentMenus();
    window.Refresh();
    return last;
}

// OK seats the movement as the window proposes (ranked 8 down to 1); Cancel leaves
// the wizard's seating (1 v 2 at table 1).
TEST_F(SetupWindow, AssignCompetitorsToSeatsSeatsTheNextSwissSessionOnlyOnOK)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Built again on each pass, so the OK case starts from the wizard's seating too and owes
        // nothing to the Cancel case before it.
        const std::shared_ptr<cMovement> second = SwissPairsEvent(program, window);
        QString caption;
        t.dialogs.on<frmSeatAssignments>("frmSeatAssignments", [&](frmSeatAssignments& seats) {
            seats.show();
            caption = seats.windowTitle();
            QTest::mouseClick(ok ? seats.OK : seats.Cancel, Qt::LeftButton);
            return seats.result();
        });
        const PopupEntry popup = FromSectionsPopup("mnuChangeComps", 0);
        EXPECT_TRUE(popup.enabled);
        EXPECT_EQ(caption, QStringLiteral("Seat assignments in 2nd Session"));
        EXPECT_EQ(program.Event().competition.GetMovement(1, 2), second) << "the same movement, seated in place";
        for (int table = 1; table <= 4; ++table) {
            // With OK, table 1 has 10 - 2 = 8 against 9 - 2 = 7 and table 4 has 2 against 1. With
            // Cancel, table 1 has 1 against 2 and table 4 has 7 against 8.
            EXPECT_EQ(second->NSAtTable(table, 1, false), ok ? 10 - 2 * table : 2 * table - 1) << table;
            EXPECT_EQ(second->EWAtTable(table, 1, false), ok ? 9 - 2 * table : 2 * table) << table;
        }
    }
}

// The whole window as the director uses it, from the sections window: a seat
// clicked, a pair chosen with the arrows and Enter, Print, then OK. The movement is
// seated as the grid showed it (ranked 8 down to 1: 8 v 7, then 4 chosen for table
// 2's North-South seat, and the rest in ranking order).
TEST_F(SetupWindow, ASeatChosenInTheSeatAssignmentsReachesTheMovement)
{
    const std::shared_ptr<cMovement> second = SwissPairsEvent(program, window);
    QTemporaryDir html;
    // The printed page goes into a temporary directory that is removed at the end of the test, and
    // the opener records the path instead of being watched on the screen.
    window.state().DefaultHTMLDirectory = html.path();
    const QString page = QDir(html.path()).filePath(QStringLiteral("SeatAssignments.htm"));
    QByteArray printed;
    t.dialogs.on<frmSeatAssignments>("frmSeatAssignments", [&](frmSeatAssignments& seats) {
        seats.show();
        seats.activateWindow();
        // The arrow and Enter keys below go to the list of choices, so the window has to be active
        // before any of them is sent.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&seats));
        // Row 2, column 1 is table 2's North-South seat, where the proposal has put pair 6. The
        // grid is a view over a model, so the cell's rectangle comes from its model index.
        const QRect cell = seats.Seats->visualRect(seats.Seats->model()->index(2, 1));
        QTest::mouseClick(seats.Seats->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_TRUE(seats.Choices->isVisible());
        QTest::keyClick(seats.Choices, Qt::Key_Down);
        QTest::keyClick(seats.Choices, Qt::Key_Down);
        EXPECT_EQ(seats.Choices->currentData().toInt(), 4) << "6's list: 6 in the seat, then 5, 4, 3, 2, 1";
        QTest::keyClick(seats.Choices, Qt::Key_Return);
        QTest::mouseClick(seats.PrintAssignments, Qt::LeftButton);
        // Taken before OK, while the window and its seating still exist, and compared afterwards
        // with the bytes of the file written by Print.
        printed = seats.Seating().AssignmentsPage();
        QTest::mouseClick(seats.OK, Qt::LeftButton);
        return seats.result();
    });
    const PopupEntry popup = FromSectionsPopup("mnuChangeComps", 0);
    EXPECT_TRUE(popup.enabled);
    EXPECT_EQ(t.opener.opened(), QStringList{page});
    EXPECT_EQ(ReadWholeFile(page), printed);
    EXPECT_EQ(program.Event().competition.GetMovement(1, 2), second);
    // Taking 4 out of the order leaves 6, 5, 3, 2, 1 after the first table. So 6 drops to the
    // East-West seat at table 2, then 5 meets 3 and 2 meets 1.
    const std::pair<int, int> expected[] = {{8, 7}, {4, 6}, {5, 3}, {2, 1}};
    for (int table = 1; table <= 4; ++table) {
        EXPECT_EQ(second->NSAtTable(table, 1, false), expected[table - 1].first) << table;
        EXPECT_EQ(second->EWAtTable(table, 1, false), expected[table - 1].second) << table;
    }
}

// ---- A Swiss teams event over three sessions ----

// What the teams wizard showed: its draw caption, its matches and the boards per
// match it closed with.
struct TeamsWizardSeen {
    QString drawCaption;
    QStringList matches;
    int boards = 0;
};

// The victory points of each team over the event, worked out from the stored lines
// alone: a board's IMPs from the two tables' scores, a match's IMPs on the scale for
// its boards. Each match's two scores must make the scale's total.
std::map<int, int> SwissTeamsVPs(EventModel& event)
{
    cCompetition& c = event.competition;
    const auto teamOf = [&c](int pair) { return c.FindTeamContaining(pair)->TeamNo(); };
    struct Match {
        int imps = 0;  // for the lower-numbered team
        int boards = 0;
    };
    // Keyed by session, lower team and higher team, so the boards of one match collect in one
    // entry and two teams meeting in two sessions would stay apart.
    std::map<std::tuple<int, int, int>, Match> matches;
    for (const BoardPtr& entry : *event.result.AllBoards) {
        const cBoard& board = BoardOf(*entry);
        for (int i = 1; i <= board.ScoreLines(); ++i) {
            // Here a is the team sitting North-South on this line and b its opponent. Going on
            // only when a is the lower number counts each match once, from the table where the
            // lower-numbered team sits North-South.
            const int a = teamOf(board.NSPair(i));
            const int b = teamOf(board.EWPair(i));
            if (a >= b)
                continue;
            for (int j = 1; j <= board.ScoreLines(); ++j)
                if (teamOf(board.NSPair(j)) == b && teamOf(board.EWPair(j)) == a) {
                    Match& m = matches[{entry->SessionNo(), a, b}];
                    // Both scores are seen from North-South, so the other table's score, made by
                    // b, is subtracted to get a's swing. With +420 here and +170 there, a gains
                    // 250, and that difference is turned into IMPs.
                    m.imps += ScoreDiffToIMPs(board.NSScore(i) - board.NSScore(j));
                    ++m.boards;
                }
        }
    }
    StandardVictoryPoints& vps = *event.result.services().victoryPoints;
    std::map<int, int> total;
    for (const auto& [key, m] : matches) {
        const auto& [session, a, b] = key;
        // The two teams' IMPs are equal and opposite, so the second score is asked for with the
        // sign changed. The sum has to equal two draws for the same number of boards, which ties
        // each result to the scale's total.
        const int forA = vps.GetVPScore(m.imps, m.boards, false, false);
        const int forB = vps.GetVPScore(-m.imps, m.boards, false, false);
        EXPECT_EQ(forA + forB, 2 * vps.GetVPScoreForDraw(m.boards, false, false))
            << "session " << session << ": " << a << " v " << b;
        total[a] += forA;
        total[b] += forB;
    }
    return total;
}

// The teams in the order of the last session's ranking, by team number.
std::vector<int> RankedTeams(EventModel& event, int session)
{
    // Stays empty when the session has no ranking, so callers check the size before they use the
    // order. The list holds competitors, and each one's team is found through its section and
    // number.
    std::vector<int> teams;
    const std::shared_ptr<RankingPool> ranking = event.result.RankingList(session, true, false, true);
    if (ranking)
        for (const CompetitorPtr& c : *ranking)
            teams.push_back(event.competition.FindTeamContaining(c->SectionAndNumber)->TeamNo());
    return teams;
}

// Adds what an event drawn session by session needs: a scripted teams wizard that reports what it
// showed, a way to play and score the current session, and the set of teams that have met.
// OnTeamsWizard has to be called before each command that opens the wizard, and the results have
// to be scored before the next draw, which is made from their ranking.
class SwissTeamsWindow : public SetupWindow {
protected:
    // The teams wizard's next opening: boards > 0 chooses that many a match.
    void OnTeamsWizard(TeamsWizardSeen& seen, int boards, bool ok)
    {
        // The handler runs after this method has returned, so boards and ok are captured by value.
        // The caller's record is captured by reference and has to live until the command has run.
        t.dialogs.on<frmTeamWizard>("frmTeamWizard", [&seen, boards, ok](frmTeamWizard& dialog) {
            dialog.show();
            // Clicked only when it is not already chosen. The point lies 6 pixels from the left
            // edge at half height, on the button's mark, since the control may be wider than its
            // text.
            if (!dialog.oMatchPlay->isChecked())
                QTest::mouseClick(dialog.oMatchPlay, Qt::LeftButton, {}, QPoint(6, dialog.oMatchPlay->height() / 2));
            QComboBox* list = dialog.cBoardsPerMatch;
            if (boards > 0) {
                const int index = list->findData(boards);
                EXPECT_GE(index, 0) << boards;
                // Setting the index in code does not send the activated signal that a user's
                // choice does, so it is sent by hand and the wizard reacts to the new length.
                list->setCurrentIndex(index);
                emit list->activated(index);
            }
            // Read after the choice above, so the record holds the length the wizard closes with.
            // With boards at 0 it is whatever the wizard proposed by itself.
            seen.boards = list->currentData().toInt();
            seen.drawCaption = dialog.DrawCap->text();
            for (int r = 0; r < dialog.MovementInfo->rowCount(); ++r)
                seen.matches << dialog.MovementInfo->item(r, 0)->text();
            QTest::mouseClick(ok ? dialog.OK : dialog.Cancel, Qt::LeftButton);
            return dialog.result();
        });
    }
    // Every board of every session played, then the event scored as Result does.
    void PlayAndScore()
    {
        Trigger("mnuCreateTestResults");
        EventScoring(program).ScoreUp();
    }
    // Which teams met in a session's movement.
    std::set<std::pair<int, int>> Met(int session)
    {
        // Pairs are stored with the lower team number first, so a lookup must put its two numbers
        // in that order. The loops cover the eight teams of this event, and a session without a
        // usable movement gives an empty set.
        std::set<std::pair<int, int>> met;
        const auto* m = dynamic_cast<const cMovement*>(Competition().GetMovement(1, session).get());
        for (int a = 1; a <= 8; ++a)
            for (int b = a + 1; b <= 8; ++b)
                if (m && m->TeamsHavePlayed(a, b))
                    met.insert({a, b});
        return met;
    }
};

// The draw of the next round as the director expects it: the leader meets the best
// team it has not met, and so on down the ranking.
QStringList ExpectedSwissDraw(const std::vector<int>& ranking, const std::set<std::pair<int, int>>& met)
{
    QStringList draw;
    std::vector<int> left = ranking;
    while (!left.empty()) {
        // The team at the top of those left is taken out and paired with the first one it has not
        // met; if it has met them all, it gets the highest left. With the ranking 3, 4, 1, 2 and 3
        // v 4 already played, the draw is 3 v 1, then 4 v 2. The ranking must hold an even number
        // of teams, so that an opponent is left for each leader.
        const int leader = left.front();
        left.erase(left.begin());
        auto opponent = std::find_if(left.begin(), left.end(), [&](int other) {
            return !met.contains({std::min(leader, other), std::max(leader, other)});
        });
        if (opponent == left.end())
            opponent = left.begin();
        draw << QStringLiteral("%1 v %2").arg(leader).arg(*opponent);
        left.erase(opponent);
    }
    return draw;
}

TEST_F(SwissTeamsWindow, AnEventOfThreeSessionsFromTheMenusToTheFinalRanking)
{
    // Set before any results are made, so that the test scores, and with them the rankings and
    // draws, are the same on each run.
    program.random = std::make_unique<SeededRandomSource>(20261215);
    // File > New > Teams: 8 teams of two pairs, Swiss matches of 4 boards.
    t.dialogs.on<frmPlayersPerTeam>("frmPlayersPerTeam", [](frmPlayersPerTeam& dialog) {
        dialog.show();
        QListWidget* sizes = dialog.TeamOptions;
        QTest::mouseClick(sizes->viewport(), Qt::LeftButton, {}, sizes->visualItemRect(sizes->item(0)).center());
        dialog.tbnTeams->selectAll();
        QTest::keyClicks(dialog.tbnTeams, QStringLiteral("8"));
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    TeamsWizardSeen first;
    OnTeamsWizard(first, 4, true);
    Trigger("mnuNewTeams");
    ASSERT_TRUE(Competition().IsSwissTeams());
    EXPECT_EQ(first.matches, (QStringList{"1 v 2", "3 v 4", "5 v 6", "7 v 8"}));
    EXPECT_TRUE(window.action("mnuNewSessionLength")->isEnabled()) << "a Swiss event from the teams wizard";
    // Scoring options: the teams are ranked on their victory points.
    RankOnVictoryPoints();
    ASSERT_EQ(program.Event().result.BasicScoringMethod(), BasicScoring::kTeamsVps);

    // A session without a ranking is refused.
    t.prompter.expect("Please Score Current Session", "sufficient results to calculate a ranking", MsgAnswer::OK);
    // Session 1 has a movement but no scores yet, so there is nothing to draw from. The session
    // count is checked afterwards to show that the refusal added nothing.
    Trigger("mnuNewSession");
    EXPECT_EQ(Competition().NumberOfSessions(), 1);

    // Session 2 drawn from session 1's ranking, no team meeting one it has met.
    PlayAndScore();
    // Copied before the next session exists, because the expected draw has to come from the
    // standings that the wizard saw.
    const std::vector<int> afterFirst = RankedTeams(program.Event(), 1);
    ASSERT_EQ(afterFirst.size(), 8u);
    TeamsWizardSeen second;
    OnTeamsWizard(second, 0, true);
    Trigger("mnuNewSession");
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    EXPECT_EQ(second.drawCaption, "Draw for 2nd session.");
    EXPECT_EQ(second.boards, 4) << "the previous session's boards";
    // Compares the order of the matches and which team is named first, as well as who meets whom:
    // the leader's match comes first.
    EXPECT_EQ(second.matches, ExpectedSwissDraw(afterFirst, Met(1)));
    for (const auto& pair : Met(2))
        EXPECT_FALSE(Met(1).contains(pair)) << pair.first << " v " << pair.second;

    // Session 3 of 6 boards a match; the wizard cancelled first leaves two sessions.
    PlayAndScore();
    TeamsWizardSeen cancelled;
    OnTeamsWizard(cancelled, 0, false);
    Trigger("mnuNewSession");
    EXPECT_EQ(Competition().NumberOfSessions(), 2);
    EXPECT_EQ(cancelled.drawCaption, "Draw for 3rd session.");
    // Two steps up take the previous 4 boards to 6. This dialog comes before the teams wizard,
    // which is then opened with no length of its own chosen and has to show the 6 it was handed.
    t.dialogs.on<frmNewBpm>("frmNewBpm", [](frmNewBpm& dialog) {
        dialog.show();
        QTest::keyClick(dialog.SwissBpmScroll, Qt::Key_Up);
        QTest::keyClick(dialog.SwissBpmScroll, Qt::Key_Up);
        QTest::mouseClick(dialog.OK, Qt::LeftButton);
        return dialog.result();
    });
    TeamsWizardSeen third;
    OnTeamsWizard(third, 0, true);
    Trigger("mnuNewSessionLength");
    ASSERT_EQ(Competition().NumberOfSessions(), 3);
    EXPECT_EQ(third.boards, 6) << "the length chosen";
    EXPECT_EQ(dynamic_cast<const cMovement&>(*Competition().GetMovement(1, 3)).TotalBoards(), 6);
    PlayAndScore();

    // The final ranking: the VPs worked out from the lines, best first.
    const std::map<int, int> vps = SwissTeamsVPs(program.Event());
    const auto checkRanking = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::shared_ptr<RankingPool> ranking = program.Event().result.RankingList(3, true, false, true);
        ASSERT_TRUE(ranking);
        ASSERT_EQ(ranking->size(), 8u);
        // Starts above any score that can occur, so the first team passes and each later one may
        // equal the one before it but not exceed it. Ties are therefore allowed in the order.
        double previous = 1e9;
        for (const CompetitorPtr& c : *ranking) {
            const int team = Competition().FindTeamContaining(c->SectionAndNumber)->TeamNo();
            const double score = c->RankingScore(-1)->RankingScore();
            // The program's score is compared with the total worked out separately from the score
            // lines, which also shows that all three sessions count. A team without a total makes
            // vps.at throw.
            EXPECT_EQ(score, vps.at(team)) << "team " << team;
            EXPECT_LE(score, previous);
            previous = score;
        }
    };
    checkRanking("as scored");

    // Saved and opened again: the same three sessions and the same ranking.
    const QString path = t.root() + QStringLiteral("/swiss-teams.prs");
    t.files.answer(path);
    window.state().Commands().SaveAs();
    // The event is emptied before the file is opened, so what is checked afterwards comes from the
    // file and not from what was still in memory.
    program.NewEvent();
    ASSERT_TRUE(window.state().Commands().OpenResultsFile(path));
    ASSERT_EQ(Competition().NumberOfSessions(), 3);
    // The last session is made current and the event scored again before the ranking is asked for.
    // The totals from the lines must equal the earlier ones, which shows that the scores and teams
    // came back as they were saved.
    program.Event().result.SetCurrentSession(3);
    EventScoring(program).ScoreUp();
    EXPECT_EQ(SwissTeamsVPs(program.Event()), vps);
    checkRanking("opened again");
}

}  // namespace
}  // namespace qm

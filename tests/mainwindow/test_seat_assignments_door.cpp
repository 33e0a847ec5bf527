// The seat-assignment window from the real main window: Competition > Sections,
// the section's "Assign &Competitors to Seats" at the second session of a Swiss
// pairs event, OK, and the movement seating the proposal.

#include "MainFixture.h"

#include "program/competition/windows/SectionsWindow.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/wizards/windows/SeatAssignmentsWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace qm {
namespace {

// Drives the real main window from a menu action through two nested dialogs down to the movement
// that must receive the seats. The fixture starts the window on faked files and dialogs, and
// SwissEvent then builds the event directly in the model, ranking included, without scoring any
// board. The test registers a handler for each dialog before it triggers the menu action: the
// sections handler opens the row's popup, whose action brings up the seating dialog while the
// first is still open. The result is read from the second session's own movement object.
class SeatAssignmentsDoor : public ::testing::Test {
protected:
    SeatAssignmentsDoor()
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        // Replaced before StartUp, so that starting the window already works with the fake files.
        window.state().files = std::make_unique<FakeResultsFiles>();
        EXPECT_TRUE(window.StartUp({}));
        window.show();
    }
    ~SeatAssignmentsDoor() override { t.prompter.verifyDone(); }

    // Two sessions of four-table Swiss matches; pairs ranked 8 down to 1 after the first.
    std::shared_ptr<cMovement> SwissEvent()
    {
        EventModel& event = program.Event();
        cCompetition& c = event.competition;
        c.MakeSureSectionExists(2, 1);
        std::shared_ptr<cMovement> last;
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
        // The order of insertion is the ranking: pair 8 goes in first and so leads, pair 1 is
        // last. Reversed numbers let the final check tell seating by rank from seating by pair
        // number.
        for (int n = 8; n >= 1; --n)
            ranking->push_back(event.result.MakeSureCompetitorExists(n, false));
        event.result.SessionInfo(1).OverallRanking = ranking;
        // The later session must be the current one, because the proposal seats the session being
        // shown from the ranking before it.
        event.result.SetCurrentSession(2);
        window.state().CompetitionFormatChange();
        window.state().SetMovementDependentMenus();
        window.Refresh();
        // The loop leaves the movement of session 2 here, the one whose seats the test reads.
        return last;
    }

    // The order of these members matters: each is built from those above it, and they are
    // destroyed in reverse, the window first.
    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

TEST_F(SeatAssignmentsDoor, TheSectionsPopupSeatsTheNextSession)
{
    const std::shared_ptr<cMovement> second = SwissEvent();
    QString caption;
    t.dialogs.on<frmSeatAssignments>("frmSeatAssignments", [&](frmSeatAssignments& seats) {
        seats.show();
        caption = seats.windowTitle();
        QTest::mouseClick(seats.OK, Qt::LeftButton);
        return seats.result();
    });
    bool enabled = false;
    t.dialogs.on<frmSections>("frmSections", [&](frmSections& sections) {
        sections.show();
        // Stands in for showing the menu, which would otherwise wait for a user. If the action is
        // not found, enabled stays false and the check after the trigger fails.
        sections.ShowPopup = [&](QMenu& menu, const QPoint&) {
            if (auto* action = menu.findChild<QAction*>(QStringLiteral("mnuChangeComps"))) {
                enabled = action->isEnabled();
                action->trigger();
            }
        };
        QTreeWidget* list = sections.SectionList;
        sections.ListClicked(Qt::RightButton, list->visualItemRect(list->topLevelItem(0)).center());
        QTest::mouseClick(sections.OK, Qt::LeftButton);
        return sections.result();
    });
    QAction* action = window.action(QStringLiteral("mnuCompSections"));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_TRUE(enabled);
    EXPECT_EQ(caption, QStringLiteral("Seat assignments in 2nd Session"));
    // With the ranking 8 to 1, neighbours in rank meet: table 1 gets 10 - 2 = 8 against 9 - 2 = 7,
    // and table 4 gets 2 against 1.
    for (int table = 1; table <= 4; ++table) {
        EXPECT_EQ(second->NSAtTable(table, 1, false), 10 - 2 * table) << table;
        EXPECT_EQ(second->EWAtTable(table, 1, false), 9 - 2 * table) << table;
    }
}

}  // namespace
}  // namespace qm

// Windows made over an event's parts end with the event: walks over the menu commands
// in one run of the program (EventWalk.h), the walks that once kept a window past its
// event replayed as fixed cases, and the seeded walks (many and long under the long label).

#include "EventWalk.h"
#include "TwoSectionEvening.h"

#include "program/mainwindow/windows/SetupWindows.h"
#include "program/movements/windows/MovementNameWindow.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>

#include <functional>

namespace qm {
namespace {

// File > New, answered so that it begins a new event; what outlived the old one.
QString NewEvent(EventWalk& walk)
{
    const int before = walk.endings;
    QString fault;
    for (unsigned seed = 1; seed < 40 && walk.endings == before; ++seed)
        fault = walk.Apply({QStringLiteral("mnuNewPairs"), seed});
    EXPECT_GT(walk.endings, before) << "no answers began a new event";
    return fault;
}

// The check itself: a window the program made and kept past File > New is named.
TEST(EventWindows, AWindowKeptPastItsEventIsNamed)
{
    EventWalk walk;
    auto kept = std::make_unique<frmMovementName>(&walk.window);
    EXPECT_TRUE(NewEvent(walk).contains(QStringLiteral("qm::frmMovementName")));
}

// The sections window's dialogs, which no menu item opens by itself: each prepared over
// a Swiss pairs event in its second session, then the event ended.
TEST(EventWindows, TheSectionsWindowsDialogsGoWithTheirEvent)
{
    const struct {
        const char* what;
        std::function<QDialog&(ProgramSectionDialogs&)> prepare;
    } dialogs[] = {
        {"the seat assignments", [](ProgramSectionDialogs& d) -> QDialog& { return d.PrepareSeatAssignments(1, 2); }},
        {"the missing players", [](ProgramSectionDialogs& d) -> QDialog& { return d.PrepareMissingPlayers(); }},
        {"the missing rounds", [](ProgramSectionDialogs& d) -> QDialog& { return d.PrepareMissingRounds(1); }},
        {"the movement display", [](ProgramSectionDialogs& d) -> QDialog& { return d.PrepareMovementDisplay(1); }},
        {"the movement wizard", [](ProgramSectionDialogs& d) -> QDialog& { return d.PrepareMovementWizard(1, 0); }},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.what);
        EventWalk walk;
        SwissPairsTwoSessions(walk.program.Event(), walk.program.registry, &walk.window.state());
        walk.window.state().ResultsChangedSinceSave = false;
        ProgramSectionDialogs sectionDialogs(walk.ui, walk.window.state(), &walk.window);
        dialog.prepare(sectionDialogs);
        const QString fault = NewEvent(walk);
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    }
}

// Whether a window of the class is alive.
bool Alive(const EventWalk& walk, const char* className)
{
    for (const QPointer<QWidget>& w : ProgramWindowsAlive(walk.window))
        if (w && QLatin1String(w->metaObject()->className()) == QLatin1String(className))
            return true;
    return false;
}

// The windows a menu item makes over the event and keeps between uses: each made (the
// item run with answers that make it), then the event ended.
TEST(EventWindows, TheWindowsACommandKeepsGoWithTheirEvent)
{
    const struct {
        const char* item;
        const char* window;
    } kept[] = {
        {"mnuNewTeams", "qm::frmTeamWizard"},
        {"mnuViewSections", "qm::frmSections"},
        {"mnuBoardInput", "qm::EnterResultsWindow"},
        {"mnuToolsAdjustments", "qm::AdjustmentsWindow"},
    };
    for (const auto& k : kept) {
        SCOPED_TRACE(k.window);
        EventWalk walk;
        TwoSectionEvening(walk.program.Event(), walk.program.registry, &walk.window.state());
        walk.window.state().CompetitionFormatChange();
        walk.window.state().SetMovementDependentMenus();
        walk.window.state().ResultsChangedSinceSave = false;
        walk.window.Refresh();
        for (unsigned seed = 1; seed < 40 && !Alive(walk, k.window); ++seed)
            walk.Apply({QString::fromLatin1(k.item), seed});
        ASSERT_TRUE(Alive(walk, k.window)) << "the command never made the window";
        const QString fault = NewEvent(walk);
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    }
}

// Walks that kept a window over an event after the event had ended, shrunk.
TEST(EventWindows, FixedWalksKeepNoWindowOfAnEndedEvent)
{
    const struct {
        const char* what;
        const char* walk;
    } walks[] = {
        {"the movement wizard, then File > New", "mnuMoveWizard:1; mnuNewPairs:2"},
    };
    for (const auto& fixed : walks) {
        SCOPED_TRACE(fixed.what);
        const QString fault = ReplayWalk(ParseWalk(QString::fromLatin1(fixed.walk)));
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    }
}

void RunSeeds(unsigned first, unsigned count, int steps)
{
    for (unsigned seed = first; seed < first + count; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const QString fault = RandomWalk(seed, steps);
        ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
    }
}

// A walk whose message boxes were asked of the test's own prompter, which knew none of
// them, because the program's context kept the prompter it was made with: the walk's
// answers are the program's from its start. Teams results reviewed for handicaps say
// "Handicapping not available", as they must.
TEST(EventWindows, FixedWalkAnswersEveryMessageOfTheProgram)
{
    const char* walk =
        "mnuMoveWizard:3938800521; mnuNewTeams:3203243747; mnuMoveLoad:875525081; "
        "mnuCreateTestResults:2553070451; mnuReviewHandicaps:861933870";
    const QString fault = ReplayWalk(ParseWalk(QString::fromLatin1(walk)));
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
}

// QM_WALK_STEPS replays a walk as a failure reports it; QM_WALK_SEED walks one seed of
// the long run.
TEST(EventWindows, ReplayedOrSeededWalk)
{
    if (qEnvironmentVariableIsSet("QM_WALK_STEPS")) {
        const QString fault = ReplayWalk(ParseWalk(qEnvironmentVariable("QM_WALK_STEPS")));
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        return;
    }
    if (qEnvironmentVariableIsSet("QM_WALK_SEED"))
        RunSeeds(static_cast<unsigned>(qEnvironmentVariableIntValue("QM_WALK_SEED")), 1, 200);
}

// The long run (label long): many seeds, long walks.
TEST(EventWindows, DISABLED_ManySeededWalks)
{
    RunSeeds(1, 50, 200);
}

}  // namespace
}  // namespace qm

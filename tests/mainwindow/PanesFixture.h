#pragma once
// A small real event under the main window's panes: a program context with fakes
// of its neighbours, its current event, and the panes over it
// (the scoring run, the queries, the ranking columns, the positions producer and
// the result views). Lines are typed through the event's boards; sections and
// sessions come from small movements (TypedEvent.h).

#include "MainFixture.h"

#include "platform/Error.h"
#include "program/foundation/Anomalies.h"
#include "program/mainwindow/MainPanes.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/TypedEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {

// The windows the result views open, recorded.
class FakeViewsWindows : public ResultViewsWindows {
public:
    const ResultViews* views = nullptr;
    const Anomalies* anomalies = nullptr;
    int anomaliesShown = 0;
    bool cancelVisibleWhenShown = true;
    bool cancelChoice = true;
    std::vector<int> choice;
    QString caption;
    QList<int> selected;
    bool populatingWhenSelected = false;
    bool selectorFails = false;
    int gridChanges = 0;

    void ShowAnomalies() override
    {
        ++anomaliesShown;
        if (anomalies)
            cancelVisibleWhenShown = anomalies->CancelVisible;
    }
    bool ChooseSections(const QString& c, std::vector<int>& chosen) override
    {
        caption = c;
        chosen = choice;
        return !cancelChoice;
    }
    void SelectSection(int listIndex) override
    {
        selected.append(listIndex);
        populatingWhenSelected = views && views->PopulatingControls;
        if (selectorFails)
            throw Error(380, "WhichSection", "Invalid property value");
    }
    void GridTextChanged() override { ++gridChanges; }
};

class PanesTest : public ::testing::Test {
protected:
    PanesTest()
    {
        program.NewEvent();
        hooks.date = QDate(2012, 3, 5);
        windows.views = &panes.views;
        windows.anomalies = &program.anomalies;
    }
    ~PanesTest() override { t.prompter.verifyDone(); }

    EventModel& Event() { return program.Event(); }
    // Adds sessions up to n, each seated at three tables.
    void Sessions(int n) { SeatSessions(Event(), n); }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    FakeMainWindow hooks;
    FakeViewsWindows windows;
    MainPanes panes{program, hooks, windows};
};

}  // namespace qm

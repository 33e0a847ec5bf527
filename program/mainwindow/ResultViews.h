#pragma once
// Rescoring and the result views: every change to the results ends in ScoreUp,
// which rescores the whole competition, refills the grid, the positions and the
// board list, and shows the anomalies when scoring noticed something serious.
// Also the commands that choose which sections the panes show.

#include "program/mainwindow/BoardList.h"
#include "program/mainwindow/EventScoring.h"
#include "program/mainwindow/PaneModels.h"
#include "program/reports/Positions.h"
#include "program/reports/ScoreGrid.h"

#include <QString>

#include <vector>

namespace qm {

class Anomalies;
class Trace;
class WirelessControl;

// The windows the views open.
class ResultViewsWindows {
public:
    virtual ~ResultViewsWindows() = default;
    // The anomalies window, modal over the main window.
    virtual void ShowAnomalies() = 0;
    // The sections window in choose-one mode; false when cancelled.
    virtual bool ChooseSections(const QString& caption, std::vector<int>& chosen) = 0;
    // Selects the list entry of the main window's section selector (may raise).
    virtual void SelectSection(int listIndex) = 0;
    // The grid's text changed: the pane picks its font.
    virtual void GridTextChanged() = 0;
};

class ResultViews {
public:
    ResultViews(EventScoring& driver, const EventPaneQueries& queries, PositionsProducer& positions,
                Anomalies& anomalies, const WirelessControl& wireless, ResultViewsWindows& windows, const Trace* trace);

    ScoreGridModel gridModel;
    PositionsModel positionsModel;
    BoardListModel boardListModel;

    // While set, the section selector's own change handler does nothing.
    bool PopulatingControls = false;

    const QString& GridText() const { return gridText_; }
    const QString& PositionsText() const { return positionsModel.Text(); }

    void ScoreUp_Click();
    // Scores the event and refills the panes; false when there are no results.
    bool ScoreAndRefresh();
    void RefreshResultPanes(bool resultsExist);
    void UpdateBoardList();
    // View "Combined results all sections" and Competition "Results".
    void CombinedResults();
    // View "Results by Section" and Competition "Results by Section".
    void ResultsBySection();
    // Board "Results Sorted by NS pair (N player) no.".
    void mnuBoardSort_Click() { driver_.ToggleSortOrder(true); }

private:
    // The header's section box shows the section (by its place in the list) without
    // acting on the choice; a box that fails leaves the filter to be applied all the same.
    void ShowInSectionBox(int listIndex);

    EventScoring& driver_;
    const EventPaneQueries& queries_;
    PositionsProducer& positions_;
    Anomalies& anomalies_;
    const WirelessControl& wireless_;
    ResultViewsWindows& windows_;
    const Trace* trace_;
    QString gridText_;
};

}  // namespace qm

/*
 * Rescores the event and pours the outcome into the grid, positions and board list models. The
 * section commands set the driver's filter first and then run the same click handler as a plain
 * rescore, so scoring and the refilled panes follow the new filter. ScoreAndRefresh does that work
 * without the anomalies window, which only the click handler can open.
 */
#include "program/mainwindow/ResultViews.h"

#include "platform/Error.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/Text.h"
#include "program/foundation/Trace.h"
#include "program/mainwindow/MainNeighbours.h"

namespace qm {

ResultViews::ResultViews(EventScoring& driver, const EventPaneQueries& queries, PositionsProducer& positions,
                         Anomalies& anomalies, const WirelessControl& wireless, ResultViewsWindows& windows,
                         const Trace* trace)
    : driver_(driver), queries_(queries), positions_(positions), anomalies_(anomalies), wireless_(wireless),
      windows_(windows), trace_(trace)
{}

void ResultViews::ScoreUp_Click()
{
    if (trace_)
        trace_->TraceLine(QStringLiteral("Scoring up"));
    ScoreAndRefresh();
    // A seriousness of exactly 10 opens nothing; 11 does, unless the wireless control is
    // connected. The cancel flag is cleared first because the window is modal and must find it
    // already set.
    if (!wireless_.Connected() && anomalies_.Seriousness() > 10) {
        anomalies_.CancelVisible = false;
        windows_.ShowAnomalies();
    }
}

bool ResultViews::ScoreAndRefresh()
{
    const bool resultsExist = driver_.ScoreUp();
    RefreshResultPanes(resultsExist);
    return resultsExist;
}

void ResultViews::RefreshResultPanes(bool resultsExist)
{
    const int session = driver_.CurrentSession();
    if (resultsExist) {
        // A Swiss event's pane shows the boards of every session.
        CollectedGrid grid = CollectGrid(queries_, queries_.IsSwiss() ? -1 : session, false);
        // The qualifier is needed because the member GridText hides the free function. The text is
        // made before the grid is moved into the model, and stored before the windows are told, so
        // a handler that reads GridText() gets the new one.
        gridText_ = qm::GridText(grid, true);
        gridModel.SetGrid(std::move(grid));
        windows_.GridTextChanged();
        positionsModel.SetText(positions_.GetPositions(session, nullptr, 3, false, QString(), false, true));
    } else {
        gridText_.clear();
        gridModel.Clear();
        windows_.GridTextChanged();
        // Without results session 1 shows an empty pane, while session 2 or later names the
        // session that has none yet.
        positionsModel.SetText(
            session == 1 ? QString() : QStringLiteral("No results yet available for ") + SessionTitle(session, false));
    }
    UpdateBoardList();
}

void ResultViews::UpdateBoardList()
{
    boardListModel.SetItems(BuildBoardList(queries_, trace_));
}

void ResultViews::ShowInSectionBox(int listIndex)
{
    // The flag must be up while the selection changes, or the selector's handler would act on it.
    // Catching the error here lets the flag come down again and the caller go on to set the
    // filter.
    PopulatingControls = true;
    try {
        windows_.SelectSection(listIndex);
    } catch (const Error&) {
        // The filter is applied all the same.
    }
    PopulatingControls = false;
}

void ResultViews::CombinedResults()
{
    // The whole event's grid starts at the first section: the header's box leaves the
    // section a filter showed, and says so too.
    if (driver_.SectionFilter() > 0)
        ShowInSectionBox(0);
    driver_.SetSectionFilter(0);
    ScoreUp_Click();
}

void ResultViews::ResultsBySection()
{
    std::vector<int> chosen;
    if (!windows_.ChooseSections(QStringLiteral("to score"), chosen) || chosen.empty())
        return;
    // Sections count from 1 and list entries from 0, so section 3 selects entry 2. Only the first
    // chosen section is used, and the check above makes sure there is one.
    ShowInSectionBox(chosen.front() - 1);
    driver_.SetSectionFilter(chosen.front());
    ScoreUp_Click();
}

}  // namespace qm

/*
 * Passes the result views' window requests on to the anomalies window, the main window's functions
 * or the grid pane, and does nothing where the function or pane is not set.
 */
#include "program/mainwindow/windows/PaneWindows.h"

#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/mainwindow/windows/ResultPanes.h"

namespace qm {

void PaneWindows::ShowAnomalies()
{
    AnomaliesWindow window(anomalies_, parent_);
    window.MakeDisplayList();
    window.ShowModal(dialogs_);
}

bool PaneWindows::ChooseSections(const QString& caption, std::vector<int>& chosen)
{
    return chooseSections ? chooseSections(caption, chosen) : false;
}

void PaneWindows::SelectSection(int listIndex)
{
    if (selectSection)
        selectSection(listIndex);
}

void PaneWindows::GridTextChanged()
{
    // Without views the pane gets a null QString.
    if (panes_)
        panes_->SetGridFontSize(views ? views->GridText() : QString());
}

}  // namespace qm

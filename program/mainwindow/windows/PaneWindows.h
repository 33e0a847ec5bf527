#pragma once
// The windows the result views open from the main window: the anomalies window
// (modal, through the dialog runner), the sections window and the section
// selector (reached through functions the main window sets), and the grid pane's font.

#include "program/mainwindow/ResultViews.h"

#include <functional>

class QWidget;

namespace qm {

class Anomalies;
class DialogRunner;
class ResultPanes;

class PaneWindows : public ResultViewsWindows {
public:
    PaneWindows(DialogRunner& dialogs, Anomalies& anomalies, ResultPanes& panes, QWidget* parent)
        : dialogs_(dialogs), anomalies_(anomalies), panes_(&panes), parent_(parent)
    {}
    // The panes join later (SetPanes): they show the models of the views these
    // windows serve.
    PaneWindows(DialogRunner& dialogs, Anomalies& anomalies, QWidget* parent)
        : dialogs_(dialogs), anomalies_(anomalies), parent_(parent)
    {}

    void SetPanes(ResultPanes& panes) { panes_ = &panes; }

    // The views whose grid text the pane's font follows.
    const ResultViews* views = nullptr;
    // The sections window in choose-one mode; none: nothing is chosen.
    std::function<bool(const QString& caption, std::vector<int>& chosen)> chooseSections;
    // The section selector; none: nothing to select.
    std::function<void(int listIndex)> selectSection;

    void ShowAnomalies() override;
    bool ChooseSections(const QString& caption, std::vector<int>& chosen) override;
    void SelectSection(int listIndex) override;
    void GridTextChanged() override;

private:
    DialogRunner& dialogs_;
    Anomalies& anomalies_;
    ResultPanes* panes_ = nullptr;
    QWidget* parent_;
};

}  // namespace qm

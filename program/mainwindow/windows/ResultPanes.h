#pragma once
// The main window's three panes stacked in a splitter: the board list, the
// score grid and the positions. They only show their models; a double-click
// and the Delete key in the list, and the View toggles, go to the callbacks.

#include "program/mainwindow/PaneViews.h"

#include <QSplitter>
#include <QWidget>

#include <functional>

class QListView;
class QTableView;

namespace qm {

class BoardListModel;
class PositionsModel;
class ScoreGridModel;

class PaneSplitter : public QSplitter {
public:
    using QSplitter::moveSplitter;  // a drag of handle index to pos
    using QSplitter::QSplitter;
};

class ResultPanes : public QWidget {
public:
    ResultPanes(BoardListModel& boards, ScoreGridModel& grid, PositionsModel& positions, QWidget* parent = nullptr);

    // Least heights, in twips at the screen's logical resolution.
    static constexpr int kListMinimumTwips = 1000;
    static constexpr int kPaneMinimumTwips = 1500;

    // Shows and hides the panes as the View menu's ticks say; the grid keeps its
    // share of the height below the list.
    void ApplyVisibility(const PaneVisibility& visible);
    // Picks the grid's font: the fixed-pitch font at 10 points, or 6 points when
    // the longest line of the grid text does not fit the pane.
    void SetGridFontSize(const QString& gridText);

    double gridShare() const { return gridShare_; }
    PaneSplitter* splitter() const { return splitter_; }
    QListView* boardList() const { return boardList_; }
    QTableView* gridView() const { return grid_; }
    QListView* positionsView() const { return positions_; }

    // The tag of the double-clicked item.
    std::function<void(const QString& tag)> boardDoubleClicked;
    // Delete pressed in the list.
    std::function<void()> deleteBoard;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Twips(int twips) const;
    void Relayout();

    PaneSplitter* splitter_;
    QListView* boardList_;
    QTableView* grid_;
    QListView* positions_;
    double gridShare_ = 0.5;
    bool laying_ = false;
    QString gridText_;
};

}  // namespace qm

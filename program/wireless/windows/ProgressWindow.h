#pragma once
// frmProgress, "Session Status": the progress of a connected wireless session, a grid
// of tables by rounds coloured as WirelessProgress says. Modeless; its first opening
// puts it at the bottom right of the screen, on top ("Lock On Top" ticked); later
// openings only bring it to the front.

#include "program/wireless/WirelessProgress.h"

#include <QColor>
#include <QWidget>

class QCheckBox;
class QLabel;
class QTableWidget;

namespace qm {

class frmProgress : public QWidget {
    Q_OBJECT
public:
    explicit frmProgress(const WirelessProgress& progress, QWidget* parent = nullptr);

    // The colour a cell of the grid shows.
    static QColor ColourOf(ProgressColour colour);

    // Shows the model's cells.
    void Refresh();
    // Shows the window: placed at the first opening, brought to the front later.
    void Open();
    bool Placed() const { return placed_; }

    QTableWidget* pGrid;
    QLabel* SampleNotStarted;
    QLabel* SampleInProgress;
    QLabel* SampleFinished;
    QLabel* SampleSkip;
    QCheckBox* cbLock;
    // The results the poll did not store, one report a line; hidden while there is none.
    QLabel* lblNotStored;

private:
    void SetOnTop(bool onTop);

    const WirelessProgress& progress_;
    bool placed_ = false;
};

}  // namespace qm

#pragma once
// "Set board counts": the boards per set of each board-set group, for a movement
// whose groups do not all take the same number. Three rows show three groups at a
// time; the slider brings the others into view. Only copies of the groups change
// until OK, which gives the movement the new sizes and rebuilds its board ranges.

#include "program/movements/BoardSetGroup.h"

#include <QDialog>

#include <array>
#include <vector>

class QLabel;
class QPushButton;
class QScrollBar;

namespace qm {

class cMovement;
class Trace;

class frmSetBsgSizes : public QDialog {
    Q_OBJECT
public:
    // trace: where OK notes that it rebuilds the board ranges; may be null.
    explicit frmSetBsgSizes(const Trace* trace, QWidget* parent = nullptr);

    void Initialise(cMovement& movement);

    bool Cancelled = true;

    QLabel* lbBoardsRequired;
    QLabel* lbDurationCaption;
    QLabel* lbDuration;
    std::array<QLabel*, 3> Description{};
    std::array<QPushButton*, 3> Decrement{};
    std::array<QPushButton*, 3> Increment{};
    QScrollBar* Slider;
    QPushButton* btnOK;
    QPushButton* Cancel;

private:
    static constexpr int kRows = 3;
    static constexpr int kMostBoards = 49;  // a "+" that would reach this is disabled

    cBoardSetGroup* GroupInRow(int row);
    void DrawRows();
    void DescribeRow(int row);
    void ShowTotals();
    int Total() const;
    void Step(int row, int by);
    void Confirm();

    const Trace* trace_;
    cMovement* movement_ = nullptr;
    std::vector<cBoardSetGroup> groups_;
};

}  // namespace qm

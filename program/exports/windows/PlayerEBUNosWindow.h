#pragma once
// "Players' EBU membership nos.": the players' national numbers (PlayerNumbersCheck)
// in a grid. The number cells are edited in a box laid over the cell (Enter and Down
// go to the next row, Up to the one before, Escape keeps the box open); the rate cells
// in a Yes/No list (Y and N choose). A right click looks the row's player up in the
// national list. OK writes the grid back to the competitors.

#include "program/exports/PlayerNumbersCheck.h"

#include <QDialog>

#include <functional>

class QPoint;
class QTableWidget;
class QTableWidgetItem;

namespace qm {

class Membership;
struct UiContext;

class frmPlayerEBUNos : public QDialog {
    Q_OBJECT
public:
    // fileChanged: the results changed; may be empty.
    frmPlayerEBUNos(PlayerNumbersCheck& check, Membership& membership, const UiContext& ui, bool individual,
                    std::function<void()> fileChanged, QWidget* parent = nullptr);

    // Fills the grid from the check (after its Initialise).
    void ShowRows();
    QTableWidget* grid() const { return grid_; }

private:
    void CellEdited(QTableWidgetItem* item);
    void LookUp(const QPoint& position);
    void Ok();

    PlayerNumbersCheck& check_;
    Membership& membership_;
    const UiContext& ui_;
    bool individual_ = false;
    std::function<void()> fileChanged_;
    QTableWidget* grid_ = nullptr;
    bool filling_ = false;
};

}  // namespace qm

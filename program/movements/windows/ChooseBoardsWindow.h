#pragma once
// "Select boards to use in B section, 2nd Session": the first board number and
// the box of a section's movement in one session. The caller runs Initialise,
// shows the dialog modally and, unless Cancelled, sets the movement's first box
// to boxNo and then its first board to FirstBoard. The dialog never changes the
// movement itself.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace qm {

class cMovement;

class frmChooseBoards : public QDialog {
    Q_OBJECT
public:
    explicit frmChooseBoards(QWidget* parent = nullptr);

    void Initialise(const cMovement& movement, int section, int session);

    int boxNo = 0;  // 0: the default box
    int FirstBoard = 1;
    int BoardsInMovement = 0;
    bool Cancelled = true;

    QGroupBox* BoardNoFrame;
    QScrollBar* FirstBoardScroll;
    QLabel* lbFirstBoard;
    QLabel* BoardNosCaption;
    QScrollBar* BoxNoScroll;
    QLabel* lbBoxNo;
    QLabel* BoxNoCaption;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void ShowFirstBoard(int first);
    void ShowBox(int box);

    bool singleBoard_ = false;
};

}  // namespace qm

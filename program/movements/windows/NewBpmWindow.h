#pragma once
// "Match Length for Next Session": the boards per match of the session about to be
// added to a Swiss event. The caller runs Initialise with the current match length,
// shows the dialog modally and, unless Cancelled, takes the scroll bar's value.

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollBar;

namespace qm {

class frmNewBpm : public QDialog {
    Q_OBJECT
public:
    explicit frmNewBpm(QWidget* parent = nullptr);

    // Starts at the movement's total boards, kept within the 1 to 20 offered.
    void Initialise(int totalBoards);
    int BoardsPerMatch() const;

    bool Cancelled = true;

    QLabel* Prompt;
    QScrollBar* SwissBpmScroll;  // larger values towards the top
    QLabel* SwissBpMatch;
    QPushButton* OK;
    QPushButton* Cancel;
};

}  // namespace qm

#pragma once
// "Select box number": the board box a result line is forced into, with the
// option of moving every later line too while lines are kept in order of play.

#include "program/entry/EntrySeams.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace qm {

class frmChooseBox : public QDialog {
    Q_OBJECT
public:
    explicit frmChooseBox(QWidget* parent = nullptr);

    // Fills the dialog for the question; Cancelled until OK is pressed.
    void Initialise(const BoxChoiceRequest& request);

    // The chosen box, 0 for the default box.
    qint16 boxNo = 0;
    bool Cancelled = true;

    QLabel* Prompt;
    QComboBox* cbBox;
    QCheckBox* cbApplyToAll;
    QLabel* lbUnavailable;
    QLabel* Label1;
    QPushButton* OK;
    QPushButton* Cancel;
};

}  // namespace qm

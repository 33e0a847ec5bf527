#pragma once
// The question asked when results merged in from another results file meet a board
// that already has results: merge, overwrite or ignore, with a box to give the same
// answer every time. A button stores its answer in Answer and closes the window;
// closing it any other way leaves Answer as it was.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qm {

class BoardAlreadyExists : public QDialog {
    Q_OBJECT
public:
    enum : qint32 { Merge = 0, Overwrite = 1, Ignore = 2 };

    explicit BoardAlreadyExists(QWidget* parent = nullptr);

    qint32 Answer = Merge;
    // "If this happens again, use the same response every time."
    QCheckBox* SameEveryTime;

    QPushButton* cmdIgnore;
    QPushButton* cmdOverwrite;
    QPushButton* cmdMerge;

private:
    void answer(qint32 value);
};

}  // namespace qm

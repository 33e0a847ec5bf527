#pragma once
// "File Already Exists": whether to overwrite an output file, with a Yes-all answer
// for a batch. A button stores its answer (1 yes, 2 no, 3 yes to all) in Answer and
// closes the window. Answer keeps its value between showings: the code starting a
// batch sets it to 0, and a Yes-all covers the rest of the batch. Closing the window
// without a button (Esc, the title bar) answers No.

#include <QDialog>

class QLabel;
class QPushButton;

namespace qm {

class frmYesNoYesall : public QDialog {
    Q_OBJECT
public:
    explicit frmYesNoYesall(QWidget* parent = nullptr);

    qint32 Answer = 0;
    // The output file's path; "Output file:" until the caller fills it.
    QLabel* OfName;

    QPushButton* NoButton;
    QPushButton* YesButton;
    QPushButton* YesAll;

    void reject() override;

private:
    void answer(qint32 value);
};

}  // namespace qm

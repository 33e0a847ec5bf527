#pragma once
// "Suspicious Result Read": a result read straight from a table unit that lost its
// round; the director says whether to repair it from the movement, and may give the
// same answer to the rest of the poll's such results.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qm {

class frmSuspectResult : public QDialog {
    Q_OBJECT
public:
    explicit frmSuspectResult(QWidget* parent = nullptr);

    // Puts the record's description in WhichOne; ClosedTidily becomes false.
    void Initialise(const QString& text);

    bool YesResponse = false;
    // Closed by Yes or No rather than by the window's close.
    bool ClosedTidily = false;

    QLabel* WhichOne = nullptr;
    QCheckBox* cbRepeat = nullptr;
    QPushButton* YesButton = nullptr;
    QPushButton* NoButton = nullptr;

private:
    void Answer(bool yes);
};

}  // namespace qm

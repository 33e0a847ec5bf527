#pragma once
// "Specify Movement Name": the descriptive name of a movement about to be saved as
// a card. The caller runs Initialise, shows the dialog modally and, unless
// Cancelled, takes the name from mName as it stands (blanks included).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class frmMovementName : public QDialog {
    Q_OBJECT
public:
    explicit frmMovementName(QWidget* parent = nullptr);

    // Starts a use: an empty box, so OK is disabled until something is typed.
    void Initialise();

    bool Cancelled = true;

    QLabel* Prompt;
    QLineEdit* mName;
    QPushButton* OK;
    QPushButton* Cancel;
};

}  // namespace qm

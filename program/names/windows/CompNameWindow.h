#pragma once
// "Competition Name": the competition's name, stored (trimmed) on OK.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qm {

class cCompetition;

class frmCompName : public QDialog {
    Q_OBJECT
public:
    explicit frmCompName(cCompetition& competition, QWidget* parent = nullptr);

    void Initialise();

    QLineEdit* CompName = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

private:
    cCompetition& competition_;
};

}  // namespace qm

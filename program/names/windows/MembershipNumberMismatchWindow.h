#pragma once
// The question about one player whose membership number in a file differs from
// the club database's. It lives for the run: its answer and its repeat box hold
// for every later question.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qm {

class frmMembershipNumberMismatch : public QDialog {
    Q_OBJECT
public:
    explicit frmMembershipNumberMismatch(QWidget* parent = nullptr);

    void Initialise(const QString& name, qint32 inFile, qint32 inDatabase);
    int Answer = 7;  // 6 Yes, 7 No
    void reject() override;

    QLabel* lPlayer = nullptr;
    QLabel* lInFile = nullptr;
    QLabel* lInDatabase = nullptr;
    QCheckBox* cbRepeat = nullptr;
    QPushButton* Yes = nullptr;
    QPushButton* No = nullptr;
};

}  // namespace qm

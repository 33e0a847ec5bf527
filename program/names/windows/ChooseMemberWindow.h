#pragma once
// "Select existing club member": the candidates for a player (or every club
// member) in the name picker; OK, or a double click, returns the one chosen.

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabBar;

namespace qm {

class Membership;
class NamePicker;

class frmChooseMember : public QDialog {
    Q_OBJECT
public:
    frmChooseMember(Membership& membership, QWidget* parent = nullptr);

    void Initialise(const QString& enteredName, const std::vector<qint32>& candidates, bool allMembers);
    bool Cancelled = true;
    qint32 ChosenMember = -1;

    NamePicker* Matches = nullptr;
    QCheckBox* SortByFirstname = nullptr;
    QTabBar* Letter = nullptr;
    QLabel* Prompt = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    // OK while a member is chosen, saying why while greyed.
    void ShowOk();
    void SortOrderClicked();
    void Choose(qint32 id);

    Membership& membership_;
    std::vector<qint32> candidates_;
    bool allMembers_ = false;
};

}  // namespace qm

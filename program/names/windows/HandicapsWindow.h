#pragma once
// "Handicaps": every competitor of a handicapped event with its par score, typed in
// place or fetched from the club database (the latest stored handicap, or one
// calculated from recent results), and the choice between additive and proportional
// handicapping. OK stores the list only when every row reads as a number, or when
// the director goes on past the errors.

#include "program/competition/Competitor.h"

#include <QDialog>

#include <vector>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qm {

class DialogRunner;
class Membership;
class Prompter;
class cResult;

class frmHandicaps : public QDialog {
    Q_OBJECT
public:
    frmHandicaps(cResult& results, Membership& members, Prompter& prompter, DialogRunner& dialogs,
                 QWidget* parent = nullptr);

    // Fills the list; false when no competitor is named or has played.
    bool Initialise();
    bool RefreshList();

    QTableWidget* HandicapList = nullptr;
    QLineEdit* InputBox = nullptr;
    QCheckBox* cbAdditive = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* mnuDefaults = nullptr;
    QAction* mnuLast = nullptr;
    QAction* mnuCalculate = nullptr;
    QAction* mnuDontHandicap = nullptr;
    QAction* mnuSetOptions = nullptr;
    QMenu* mnuFloater = nullptr;
    QAction* mnuFloatLatest = nullptr;
    QAction* mnuFloatCalculate = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenus();
    void SetUpColumns();
    void FitColumns();
    void EditCell(int row, bool load);
    void StopEditing() { EditCell(-1, false); }
    void CommitEdit();
    void CellChanged(int row, int column);
    void KeyReleased(int key);
    void ShowFloater(const QPoint& at);
    void UseLatest();
    void Calculate();
    void FloatFill(bool calculate);
    void SetOptions();
    void Confirm();
    double LatestHandicap(const cCompetitor& competitor) const;

    cResult& results_;
    Membership& members_;
    Prompter& prompter_;
    DialogRunner& dialogs_;
    std::vector<CompetitorPtr> competitors_;
    int editRow_ = -1;  // 0-based; -1 when none
    bool updating_ = false;
};

}  // namespace qm

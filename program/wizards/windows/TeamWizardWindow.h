#pragma once
// The teams movement wizard: round robin or match play, the options that shape the
// movement, the boards, the team list (with its menu to add, edit or drop a team)
// and the draw list, whose cells are retyped in place. Its names-only form ("Team
// Members and Selection") shows the team list alone. The window is kept for the
// main window's life, so the ticks survive from one opening to the next.

#include "program/wizards/TeamWizardState.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace qm {

class CountSpin;
class NamesWindows;

class frmTeamWizard : public QDialog {
    Q_OBJECT
public:
    // markChanged marks the results file changed since it was saved and due for autosave.
    frmTeamWizard(cCompetition& competition, Registry& registry, Prompter& prompter, NamesWindows& names,
                  std::function<void()> markChanged, QWidget* parent = nullptr);
    ~frmTeamWizard() override;

    void Initialise(const cTeamMovementInitialiser& draw, int session, int section, int boardsPerMatch, bool namesOnly,
                    bool showCancel);
    bool Cancelled() const { return state_.Cancelled; }
    // The edited draw, after OK.
    const cTeamMovementInitialiser& Draw() const { return state_.Draw; }
    bool IsThurner() const { return state_.IsThurner(); }
    TeamWizardState& State() { return state_; }

    // Opens the team list's menu; tests replace it.
    std::function<void(QMenu&, const QPoint&)> ShowPopup;

    QRadioButton* oRoundRobin;
    QRadioButton* oMatchPlay;
    QLabel* tbFormat;
    QWidget* MainFrame;
    QGroupBox* NormalMatch;
    QWidget* SubFrame;
    QCheckBox* cbAllPlayAll;
    QCheckBox* cbLowerMove;
    QCheckBox* cbSingleSession;
    QCheckBox* cbMoveUp;
    QGroupBox* ThreesomesFrame;
    QCheckBox* cbMoveUp3;
    QCheckBox* cbLongThreesomes;
    QGroupBox* RobinPanel;
    QCheckBox* cbAllowSwitch;
    QCheckBox* cbRobinUp;
    QCheckBox* cbThurner;
    QLabel* nBoardsPrompt;
    QComboBox* cBoardsPerMatch;
    QWidget* HabPanel;
    CountSpin* HabNoScroll;
    CountSpin* SectionScroll;
    QLabel* lSection;
    QTableWidget* TeamsList;
    QPushButton* DoNames;
    QLabel* DrawCap;
    QLabel* DrawNote;       // a rematch no draw avoids
    QLabel* NumberingNote;  // the event numbered so that no second session can follow
    QTableWidget* MovementInfo;
    QLineEdit* InputBox;
    QMenu* Floater;
    QAction* mnuAddTeam;
    QAction* mnuEditTeam;
    QAction* mnuDropTeam;
    QPushButton* OK;
    QPushButton* Cancel;

    // The draw-list cell being edited; row 0 when none. Rows count from 1.
    int EditRow() const { return editRow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    // The format, option boxes and boards controls; the team and draw lists.
    void BuildOptions();
    void BuildLists();
    void Connect();
    // Runs a command with the controls quiet, then shows the state again.
    void Command(const std::function<void()>& command);
    void ShowState();
    void FillTeamList();
    void FillDrawList();
    void BeginEdit(int row, int column);
    bool CommitEdit();
    void AbandonEdit();
    void TeamListClicked(const QPoint& at);
    // The team a row of the team list shows (from 1); 0 for none.
    int TeamAtRow(int row) const;
    void EditTeam();
    void EditNames();
    void OKClicked();
    void CancelClicked();

    cCompetition& competition_;
    Prompter& prompter_;
    NamesWindows& names_;
    std::function<void()> markChanged_;
    TeamWizardState state_;
    bool busy_ = false;
    int session_ = 1;
    int editRow_ = 0;
    int editCol_ = 0;
    int teamRow_ = 0;
};

}  // namespace qm

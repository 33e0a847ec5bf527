#pragma once
// "Movement Wizard": the pages of a pairs movement on a tab strip, the title, the
// first fault found and OK, over the wizard's state (MovementWizardState). The
// window shows the state and forwards what the director changes; the state checks
// the settings once events settle (a zero-delay timer gathers the changes).
//
// A caller prepares it with SetToDefaults (section, tab), shows it modally and reads
// NewMovement: null when nothing was made.

#include "program/wizards/MovementWizardState.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace qm {

class DialogRunner;
class ImportPageWidget;
class JeaniePageWidget;
class frmMitchellRoverMovement;
class HowellSettingsPage;
class RevolvingSettingsPage;
class SwissPairsPage;

class frmMovementWizard : public QDialog {
    Q_OBJECT
public:
    frmMovementWizard(MovementWizardHost& host, const MovementContext& context, const cResult& result,
                      Prompter& prompter, DialogRunner& runner, QWidget* parent = nullptr);
    ~frmMovementWizard() override;

    void SetToDefaults(int section, int tab);
    std::shared_ptr<cMovement> NewMovement() const { return state_->NewMovement; }
    MovementWizardState& State() { return *state_; }
    // Checks the settings now when a change is waiting for its check.
    void Settle();
    // Shows every value of the state.
    void ShowState();

    // The frame.
    QTabWidget* BasicType;
    QLineEdit* MovTitle;
    QLabel* ErrorMsg;
    QPushButton* OK;
    QPushButton* Cancel;
    // The Mitchell page.
    QWidget* MitchellSettings;
    QLineEdit* MitchellTables;
    QScrollBar* TableScroll;
    QLabel* EWPairsPrompt;
    QLabel* FirstEWPair;
    QScrollBar* EWPairScroll;
    QCheckBox* SamePairNos;
    QCheckBox* MitchellRover;
    QGroupBox* EvenTablesFrame;
    QRadioButton* SkipMovement;
    QRadioButton* SharedBoards;
    QCheckBox* cbReplay;
    QRadioButton* BoardsDown;
    QRadioButton* BoardsUp;
    QListWidget* ArrowList;
    // The Howell page's round-1 grid and its cell editor.
    QWidget* HowellSettings;
    QTableWidget* BoardInitData;
    QLineEdit* InputBox;
    // The Howell page's other controls, and the other pages.
    HowellSettingsPage* HowellControls;
    SwissPairsPage* SwissPairsFrame;
    RevolvingSettingsPage* RevolvingSettings;
    // The Import page.
    ImportPageWidget* ImportPage;
    // The Jeanie page.
    JeaniePageWidget* JeaniePage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildMitchellPage();
    QWidget* BuildHowellPage();
    void BuildFrame();
    void ConnectMitchellPage();
    // Runs a change of the director's, then shows the state and schedules the check.
    template <class F>
    void Forward(F&& change);
    // Runs a command of the window's so that a failure is shown, never thrown out of
    // the slot.
    template <class F>
    void Guarded(F&& command);
    void ShowFrame();
    void ShowMitchellPage();
    void ShowGrid();
    void PageChosen(int index);
    void RoverClicked(bool ticked);
    void OKClicked();
    // The grid's cell editor.
    void OpenCellEditor(int row, int column);
    void CellEditorChanged();
    void CloseCellEditor(bool commit);
    void HideInputBox();
    bool CellEditorKey(int key, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<MovementWizardState> state_;
    Prompter& prompter_;
    DialogRunner& runner_;
    std::unique_ptr<frmMitchellRoverMovement> rover_;
    QTimer* settle_;
    bool busy_ = false;
};

// Runs the wizard once, modally over owner, for a section (0: none) on a tab (0: as
// it opens, the Mitchell page); the movement made, or null when none was.
std::shared_ptr<cMovement> RunMovementWizard(MovementWizardHost& host, const MovementContext& context,
                                             const cResult& result, Prompter& prompter, DialogRunner& runner,
                                             QWidget* owner, int section, int tab = 0);

}  // namespace qm

#pragma once
// The movement wizard's Howell page above its round-1 grid: the tables, the round
// limit, the three-table options, the total boards, the rover box, the assumptions
// and the arrow-switch controls of a three-quarter Howell. It forwards what the
// director changes to the wizard's state and says so by changed(); the wizard then
// shows the state again, the page through Show.

#include "program/wizards/windows/WizardPageWidget.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollBar;
class QToolButton;

namespace qm {

class DialogRunner;

class HowellSettingsPage : public WizardPageWidget {
    Q_OBJECT
public:
    HowellSettingsPage(MovementWizardState& state, Prompter& prompter, DialogRunner& runner, QWidget* parent = nullptr);

    // Shows the state's Howell page.
    void Show();

    QLineEdit* HowellTables;
    QScrollBar* HwlTableScroll;
    QComboBox* RoundLimit;
    QGroupBox* ThreeTableHowell;
    QComboBox* tthTable2NS;
    QComboBox* tthTable3NS;
    QCheckBox* tthContiguousBoards;
    QComboBox* TotalBoards;
    QCheckBox* HowellRover;
    QLabel* Assume1;
    QLabel* Assume2;
    QCheckBox* oSwitchTogether;
    QGroupBox* HowellArrowFrame;
    QLabel* PairsCaption;
    QLabel* HowellArrowPairs;
    QToolButton* ChangeArrowPairs;
    QListWidget* HowellStationaryPairs;
    QScrollBar* HowellPairScroll;
    QListWidget* HowellArrowRounds;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildArrowFrame();
    void Connect();
    void ConnectArrows();
    void RoverClicked(bool ticked);
    void DropPairList(bool down);
    void ShowArrows();

    DialogRunner& runner_;
};

}  // namespace qm

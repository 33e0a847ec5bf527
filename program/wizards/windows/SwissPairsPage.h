#pragma once
// The movement wizard's Swiss pairs page: tables, boards per match, the highest
// board in a box, how the boards are provided, a triple, the table groupings and
// whether the players skip the boards they set up. It forwards what the director
// changes to the wizard's state and says so by changed(); the wizard then shows the
// state again, the page through Show.

#include "program/wizards/windows/WizardPageWidget.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace qm {

class SwissPairsPage : public WizardPageWidget {
    Q_OBJECT
public:
    SwissPairsPage(MovementWizardState& state, Prompter& prompter, QWidget* parent = nullptr);

    void Show();

    QScrollBar* SwissTablesScroll;
    QLabel* SwissTables;
    QScrollBar* SwissBpmScroll;
    QLabel* SwissBpMatch;
    QScrollBar* SwissHabNoScroll;
    QLabel* SwissHabno;
    QRadioButton* oDuplicatedBoards;
    QRadioButton* oSingleBox;
    QRadioButton* oBoxPerGroup;
    QCheckBox* cbTriple;
    QComboBox* cbGroupings;
    QCheckBox* oSwissSkipBoardsDealt;

private:
    void Connect();
};

}  // namespace qm

#pragma once
// The movement of one section in the current session as text, in a fixed-width
// font: a list with the table-card instructions, or with "EBU format" ticked a grid
// of rounds against tables; "Show team nos." shows team numbers in place of pairs.

#include <QDialog>

#include <memory>

class QCheckBox;
class QFrame;
class QPlainTextEdit;

namespace qm {

class cCompetition;
class cMovement;
class Prompter;

class frmMovementDisplay : public QDialog {
    Q_OBJECT
public:
    frmMovementDisplay(cCompetition& competition, Prompter& prompter, QWidget* parent = nullptr);

    // Shows the section's movement of the current session.
    void Initialise(int section);

    QPlainTextEdit* Description;
    QFrame* Buttons;
    QCheckBox* cbEBU;
    QCheckBox* cbShowTeamNos;

private:
    void Refresh();

    cCompetition& competition_;
    Prompter& prompter_;
    std::shared_ptr<cMovement> movement_;
    int section_ = 0;
    bool loading_ = false;
};

}  // namespace qm

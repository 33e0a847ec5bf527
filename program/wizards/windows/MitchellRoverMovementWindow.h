#pragma once
// "Mitchell Rover Seating Position": the rover's table in each round, typed as a
// comma-separated list ("-" for a round it sits out), and the pole it starts at.
// The wizard runs Initialise, shows the dialog modally and reads Cancelled,
// RoverTables and SitsNS.

#include "program/wizards/MitchellRover.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qm {

class frmMitchellRoverMovement : public QDialog {
    Q_OBJECT
public:
    explicit frmMitchellRoverMovement(QWidget* parent = nullptr);

    // The box starts with the sequence for the pole checked; changing the pole
    // changes an untouched sequence to the other pole's.
    void Initialise(int tables, const QString& nsSequence = QString(), const QString& ewSequence = QString());
    bool Cancelled() const { return state_.Cancelled; }
    bool SitsNS() const { return state_.SitsNS; }
    // The table of each round (index 0 is round 1; 0 sits out), as OK left them.
    const std::vector<int>& RoverTables() const { return state_.RoverTables(); }

    QLineEdit* RoverSeatList;
    QLabel* ErrorPrompt;
    QRadioButton* optNS;
    QRadioButton* optEW;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void SequenceChanged();
    // Shows the sequence as it reads: pink with OK greyed while it is refused.
    void ShowReading();
    void OKClicked();
    void PoleChosen();

    MitchellRoverDialogState state_;
    bool busy_ = false;
    QString nsSequence_;
    QString ewSequence_;
};

}  // namespace qm

#pragma once
// "Rover Pair Details": the seat a Howell's rover pair takes and the round it
// starts from. The wizard runs Initialise, shows the dialog modally and, unless
// Cancelled, reads RoverTable, RoverNS and RoverStartRound.

#include <QDialog>

class QListWidget;
class QPushButton;

namespace qm {

class MovementWizardState;

class frmRoverDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmRoverDetails(const MovementWizardState& wizard, QWidget* parent = nullptr);

    // Fills the lists from the wizard's current settings.
    void Initialise();

    bool Cancelled = true;
    int RoverTable = 0;
    bool RoverNS = false;
    int RoverStartRound = 0;

    QListWidget* RoverSeat;
    QListWidget* StartRound;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void OKClicked();
    // A seat and a starting round are both chosen.
    bool Chosen() const;
    void ShowWhetherChosen();

    const MovementWizardState& wizard_;
};

}  // namespace qm

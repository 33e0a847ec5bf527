/*
 * Offers the possible rover seats and starting rounds in two lists and turns the selected items
 * into RoverTable, RoverNS and RoverStartRound. Initialise has to run before each showing: it sets
 * Cancelled again and refills both lists from the wizard's settings at that moment. Each change of
 * selection goes through Chosen to enable or grey OK, and OKClicked tests Chosen again before it
 * stores anything. The results are therefore written only when the dialog is accepted.
 */
#include "program/wizards/windows/RoverDetailsWindow.h"

#include "platform/StoredValues.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/wizards/RoverDetails.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace qm {

namespace {
const QString kChooseSeatAndRound =
    QStringLiteral("Choose the seat the rover pair takes and the round it starts from.");
}  // namespace

// The wizard state is held by reference, so it must outlive the dialog. The lists are left empty
// here until Initialise fills them.
frmRoverDetails::frmRoverDetails(const MovementWizardState& wizard, QWidget* parent) : QDialog(parent), wizard_(wizard)
{
    setObjectName(QStringLiteral("frmRoverDetails"));
    setWindowTitle(QStringLiteral("Rover Pair Details"));
    auto* about = NamedLabel(
        this, QStringLiteral("About"),
        QStringLiteral("A rover pair do not participate in the first round.  They normally start at round 2, taking "
                       "the seat of one of the moving pairs and then remaining in the same seats for the remainder "
                       "of the competition."),
        true);
    auto* note = NamedLabel(this, QStringLiteral("Note"),
                            QStringLiteral("Note that seats occupied by stationary pairs will not be offered in the "
                                           "list of possible rover positions."),
                            true);
    RoverSeat = new QListWidget(this);
    RoverSeat->setObjectName(QStringLiteral("RoverSeat"));
    StartRound = new QListWidget(this);
    StartRound->setObjectName(QStringLiteral("StartRound"));
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));

    // The lists grow with the window.
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Rover pair sit:"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Starting from:"), this), 0, 1);
    lists->addWidget(RoverSeat, 1, 0);
    lists->addWidget(StartRound, 1, 1);
    lists->setRowStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addWidget(note);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    connect(OK, &QPushButton::clicked, this, &frmRoverDetails::OKClicked);
    // OK takes a seat and a round: without both it is greyed and says so.
    connect(RoverSeat, &QListWidget::itemSelectionChanged, this, &frmRoverDetails::ShowWhetherChosen);
    connect(StartRound, &QListWidget::itemSelectionChanged, this, &frmRoverDetails::ShowWhetherChosen);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmRoverDetails::Initialise()
{
    Cancelled = true;
    RoverSeat->clear();
    StartRound->clear();
    const RoverDetailsChoices choices = RoverDetailsFor(wizard_);
    // Each item carries a signed code beside its text: the sign gives the direction and the size
    // gives the table, as OKClicked decodes it. The preselected seat is found by the same code; if
    // no seat matches it, none is made current here.
    for (const qm::RoverSeat& seat : choices.seats) {
        auto* item = new QListWidgetItem(seat.text, RoverSeat);
        item->setData(Qt::UserRole, seat.data);
        if (seat.data == choices.preselected)
            RoverSeat->setCurrentItem(item);
    }
    for (int r = 1; r <= choices.rounds; ++r) {
        auto* item = new QListWidgetItem(QStringLiteral("Round ") + QString::number(r), StartRound);
        item->setData(Qt::UserRole, r);
    }
    // Rows count from 0, so row 1 is "Round 2", the usual start for a rover. With fewer than two
    // rounds nothing is preselected.
    if (StartRound->count() >= 2)
        StartRound->setCurrentRow(1);
    // Called directly because filling the lists need not change a selection, for instance when
    // they end up empty, and OK would then keep its state from the last use.
    ShowWhetherChosen();
}

// An item can be current without being selected: Ctrl+click on the selected item deselects it but
// leaves it current. Both tests are needed, or OK would accept a seat that no longer looks chosen.
bool frmRoverDetails::Chosen() const
{
    const QListWidgetItem* seat = RoverSeat->currentItem();
    const QListWidgetItem* round = StartRound->currentItem();
    return seat && round && seat->isSelected() && round->isSelected();
}

void frmRoverDetails::ShowWhetherChosen()
{
    EnableOrSayWhy(*OK, Chosen() ? QString() : kChooseSeatAndRound);
}

void frmRoverDetails::OKClicked()
{
    if (!Chosen())
        return;
    const QListWidgetItem* seat = RoverSeat->currentItem();
    const QListWidgetItem* round = StartRound->currentItem();
    // A negative code means NS: -3 gives RoverNS true and RoverTable 3, while 3 gives RoverNS
    // false and the same table.
    const int seatCode = StoredInt(seat->data(Qt::UserRole));
    RoverNS = seatCode < 0;
    RoverTable = std::abs(seatCode);
    RoverStartRound = StoredInt(round->data(Qt::UserRole));
    Cancelled = false;
    accept();
}

}  // namespace qm

/*
 * Asks for the table a Mitchell rover visits in each round and for the pole it starts at.
 * Initialise offers a sequence for the checked pole. The text then goes to state_, which reads it
 * and supplies the warning and the refusal shown here. While state_ works on the box, busy_ keeps
 * the box's own change signal from calling back in. OKClicked hands the pole and the final text to
 * state_, where the caller finds the result.
 */
#include "program/wizards/windows/MitchellRoverMovementWindow.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/foundation/windows/LineEditBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {

QLabel* WrappedLabel(QWidget* parent, const QString& text)
{
    return NamedLabel(parent, QString(), text, true);
}

}  // namespace

// Builds the dialog with NS checked and no sequence; the number of tables and the offered
// sequences come with Initialise.
frmMitchellRoverMovement::frmMitchellRoverMovement(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMitchellRoverMovement"));
    setWindowTitle(QStringLiteral("Mitchell Rover Seating Position"));

    auto* tablesFrame = new QGroupBox(QStringLiteral("Mitchell Rover Table"), this);
    auto* tables = new QVBoxLayout(tablesFrame);
    tables->addWidget(WrappedLabel(
        tablesFrame,
        QStringLiteral("A Mitchell Rover visits a different table at each round.  Please type below a comma "
                       "separated list of the table numbers where the rover will sit at each round, "
                       "entering a dash for any round the rover sits out.")));
    tables->addWidget(
        WrappedLabel(tablesFrame, QStringLiteral("For example, if the rover sits out the first round then "
                                                 "plays at tables 1, 3, 5, 2 and 4 in rounds 2-6 "
                                                 "respectively, enter:")));
    tables->addWidget(new QLabel(QStringLiteral("-,1,3,5,2,4"), tablesFrame));
    RoverSeatList = new QLineEdit(tablesFrame);
    RoverSeatList->setObjectName(QStringLiteral("RoverSeatList"));
    SetFigureKind(*RoverSeatList, figurekind::kList);
    tables->addWidget(RoverSeatList);
    ErrorPrompt = NamedLabel(tablesFrame, QStringLiteral("ErrorPrompt"), QString(), true);
    tables->addWidget(ErrorPrompt);

    auto* seatFrame = new QGroupBox(QStringLiteral("Mitchell Rover Seat"), this);
    auto* seat = new QVBoxLayout(seatFrame);
    seat->addWidget(WrappedLabel(
        seatFrame, QStringLiteral("A Mitchell Rover normally sits NS but you can choose EW if you have a movement "
                                  "pattern with an EW rover.  ")
                       + QStringLiteral("If your movement uses an arrow switch, the wizard will automatically switch "
                                        "the rover at the appropriate time.  Please specify below the compass pole at "
                                        "which the rover pair STARTS.")));
    auto* poles = new QHBoxLayout;
    poles->addWidget(new QLabel(QStringLiteral("Mitchell rover sits:"), seatFrame));
    optNS = new QRadioButton(QStringLiteral("NS"), seatFrame);
    optNS->setObjectName(QStringLiteral("optNS"));
    optEW = new QRadioButton(QStringLiteral("EW"), seatFrame);
    optEW->setObjectName(QStringLiteral("optEW"));
    // Checked before toggled is connected below, so PoleChosen does not run during construction.
    optNS->setChecked(true);
    poles->addWidget(optNS);
    poles->addWidget(optEW);
    poles->addWidget(new QLabel(QStringLiteral("(except after arrow switch)"), seatFrame));
    poles->addStretch(1);
    seat->addLayout(poles);

    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    OK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tablesFrame);
    layout->addWidget(seatFrame);
    layout->addLayout(buttons);

    connect(RoverSeatList, &QLineEdit::textChanged, this, [this] { SequenceChanged(); });
    // The sequence typed shows how it reads when the box is left.
    OnFigureCommit(*RoverSeatList, *this, [this] { ShowReading(); });
    // The two buttons share a parent and exclude each other, so optNS toggles whichever one is
    // chosen. Connecting both would run PoleChosen twice for each change.
    connect(optNS, &QRadioButton::toggled, this, [this] { PoleChosen(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClicked(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The poles are not reset here. When the dialog is used again, the pole last checked still stands,
// and it decides which of the two sequences is offered.
void frmMitchellRoverMovement::Initialise(int tables, const QString& nsSequence, const QString& ewSequence)
{
    nsSequence_ = nsSequence;
    ewSequence_ = ewSequence;
    // A text change made while state_ sets up the box must not come back as if the director had
    // typed it.
    busy_ = true;
    LineEditBox box(RoverSeatList);
    state_.Initialise(tables, box, optNS->isChecked() ? nsSequence : ewSequence);
    busy_ = false;
    // SequenceChanged was held off above, so the warning has to be set here.
    ErrorPrompt->setText(state_.Warning());
    ShowReading();
}

// Called when the box is left, when the pole changes its text and when OK is pressed. Plain typing
// updates just ErrorPrompt, so the box is not marked as refused halfway through a list.
void frmMitchellRoverMovement::ShowReading()
{
    ShowFigureReading(*RoverSeatList, state_.Refusal());
    EnableOrSayWhy(*OK, state_.Refusal());
}

void frmMitchellRoverMovement::PoleChosen()
{
    // The button has already changed when this runs, so the checked pole is the new one. With
    // "1,2,3" offered for NS and "4,5,6" for EW, choosing EW makes before "1,2,3" and now "4,5,6".
    // The box changes if it still reads "1,2,3" and stays if the director has edited it.
    const bool ns = optNS->isChecked();
    const QString& before = ns ? ewSequence_ : nsSequence_;
    const QString& now = ns ? nsSequence_ : ewSequence_;
    // Only the sequence offered follows the pole; one the director typed stays.
    if (!now.isEmpty() && RoverSeatList->text() == before) {
        // Setting the text runs SequenceChanged, so state_ has read the new sequence before
        // ShowReading asks for its refusal.
        RoverSeatList->setText(now);
        ShowReading();
    }
}

void frmMitchellRoverMovement::SequenceChanged()
{
    if (busy_)
        return;
    // LineEditBox gives state_ access to the box itself; a change it makes there would raise
    // textChanged and enter this method again.
    busy_ = true;
    const LineEditBox box(RoverSeatList);
    state_.SequenceChanged(box);
    busy_ = false;
    ErrorPrompt->setText(state_.Warning());
}

// The text passes two tests: the refusal already known from typing, then state_.OK on the whole
// text. If either fails, the dialog stays open and shows why.
void frmMitchellRoverMovement::OKClicked()
{
    if (!state_.Refusal().isEmpty()) {
        ShowReading();
        return;
    }
    // Set before state_.OK, so the pole is in place by the time the sequence is accepted.
    state_.SitsNS = optNS->isChecked();
    if (!state_.OK(RoverSeatList->text())) {
        ShowReading();
        return;
    }
    accept();
}

}  // namespace qm

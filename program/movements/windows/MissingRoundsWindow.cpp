/*
 * Asks how many rounds at the end of a movement go unplayed and stores the answer in that
 * movement. Initialise fills the list from the movement's round count and selects the number
 * already set; None and OK both end in Answer, which does the writing. Between the two only the
 * section number is kept, so Initialise must come first.
 */
#include "program/movements/windows/MissingRoundsWindow.h"

#include "platform/StoredValues.h"
#include "platform/Guard.h"
#include "program/competition/Competition.h"
#include "program/foundation/Text.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/movements/Movement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

frmMissingRounds::frmMissingRounds(cCompetition& competition, Prompter& prompter, QWidget* parent)
    : QDialog(parent), competition_(competition), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmMissingRounds"));
    setWindowTitle(QStringLiteral("Movement Not Completed"));
    Prompt = NamedLabel(this, QStringLiteral("Prompt"),
                        QStringLiteral("In this competition, competitors will not be playing:"), true);
    nMissing = new QComboBox(this);
    nMissing->setObjectName(QStringLiteral("nMissing"));
    None = NamedButton(this, QStringLiteral("None"), QStringLiteral("No missing rounds"));
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(None);
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Prompt);
    layout->addWidget(nMissing);
    layout->addLayout(buttons);

    connect(None, &QPushButton::clicked, this, [this] { Answer(0); });
    connect(OK, &QPushButton::clicked, this, [this] {
        // Nothing chosen: no rounds are missing.
        Answer(nMissing->currentIndex() < 0 ? 0 : StoredInt(nMissing->currentData()));
    });
    // Cancelled needs no change here: it has been true since Initialise, and only a completed
    // Answer clears it.
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmMissingRounds::Initialise(int section)
{
    Cancelled = true;
    const int session = competition_.CurrentSession();
    // Kept for Answer, which looks the movement up under the same section number.
    section_ = competition_.NumberOfSections(static_cast<qint16>(session)) == 1 ? 1 : section;
    setWindowTitle(competition_.NumberOfSessions() == 1
                       ? QStringLiteral("Movement not complete")
                       : QStringLiteral("Movement not complete in ") + SessionTitle(session, false));
    // The cast gives null when there is no movement or it is of another type; the list then holds
    // just its first entry and nothing is selected.
    const auto* movement = dynamic_cast<const cMovement*>(competition_.GetMovement(section_, session).get());
    const int rounds = movement ? movement->MaxRoundsPerTable() : 0;
    nMissing->clear();
    // At least two rounds stay played; the last round is always offered.
    nMissing->addItem(QStringLiteral("the last round"), 1);
    // Seven rounds offer 1 to 5, while three rounds or fewer skip the loop and leave the single
    // entry. The count travels as item data, so OK does not have to read it out of the text.
    for (int n = 2; n <= rounds - 2; ++n)
        nMissing->addItem(QStringLiteral("the last ") + QString::number(n) + QStringLiteral(" rounds"), n);
    const int missing = movement ? movement->GetMissingRounds() : 0;
    // Entry n sits at index n - 1, so 3 missing rounds select index 2. Zero, or a number beyond
    // the list, needs the explicit -1, because a combo box selects the first item added to it when
    // empty.
    nMissing->setCurrentIndex(missing >= 1 && missing <= nMissing->count() ? missing - 1 : -1);
}

// If SetMissingRounds throws, the lines after it are not reached: Cancelled stays true and the
// dialog is not accepted. With the movement gone, the dialog closes as if cancelled.
void frmMissingRounds::Answer(int rounds)
{
    RunGuarded(prompter_, windowTitle(), [&] {
        auto* movement =
            dynamic_cast<cMovement*>(competition_.GetMovement(section_, competition_.CurrentSession()).get());
        if (!movement) {
            reject();
            return;
        }
        movement->SetMissingRounds(rounds);
        Cancelled = false;
        accept();
    });
}

}  // namespace qm

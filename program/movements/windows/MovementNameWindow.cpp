/*
 * Asks for a movement's name in a single text box and keeps OK disabled while the box is empty.
 * Each change of text settles the button anew, and the closing button sets Cancelled, which the
 * caller checks before reading the box.
 */
#include "program/movements/windows/MovementNameWindow.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/foundation/windows/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// The reason given with the disabled OK button, shared by the constructor, the text handler and
// Initialise.
const QString kNoName = QStringLiteral("Type the movement's name first.");
}  // namespace

frmMovementName::frmMovementName(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMovementName"));
    setWindowTitle(QStringLiteral("Specify Movement Name"));
    Prompt = NamedLabel(this, QStringLiteral("Prompt"),
                        QStringLiteral("Please specify a descriptive name for this movement in the box below (eg. 5 "
                                       "Table Howell)"),
                        true);
    mName = new QLineEdit(this);
    SetFigureKind(*mName, figurekind::kText);
    mName->setObjectName(QStringLiteral("mName"));
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);
    EnableOrSayWhy(*OK, kNoName);
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Prompt);
    layout->addWidget(mName);
    layout->addLayout(buttons);

    // Only a truly empty text counts as no name: a single space enables OK.
    connect(mName, &QLineEdit::textChanged, this,
            [this](const QString& text) { EnableOrSayWhy(*OK, text.isEmpty() ? kNoName : QString()); });
    connect(OK, &QPushButton::clicked, this, [this] {
        // The text is tested again here, so that an empty name comes back as cancelled even though
        // the dialog is accepted.
        Cancelled = mName->text().isEmpty();
        accept();
    });
    connect(Cancel, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        reject();
    });
}

void frmMovementName::Initialise()
{
    Cancelled = true;
    mName->clear();
    // Clearing a box that is already empty emits no textChanged, so the button is set directly.
    EnableOrSayWhy(*OK, kNoName);
    mName->setFocus();
}

}  // namespace qm

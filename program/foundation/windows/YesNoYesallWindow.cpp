/*
 * Asks whether one existing output file may be overwritten and leaves the reply in Answer. The
 * three buttons go through answer(), which stores the value and accepts the dialog, while a
 * dismissal goes through reject(), which stores No. The caller reads Answer once the dialog has
 * closed.
 */
#include "program/foundation/windows/YesNoYesallWindow.h"

#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/windows/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

frmYesNoYesall::frmYesNoYesall(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmYesNoYesall"));
    setWindowTitle(QStringLiteral("File Already Exists"));

    // Qt's default tab order follows creation, so No comes before Yes in it although Yes stands
    // first in the row.
    NoButton = NamedButton(this, QStringLiteral("NoButton"), QStringLiteral("No"));
    YesButton = NamedButton(this, QStringLiteral("YesButton"), QStringLiteral("Yes"));
    YesAll = NamedButton(this, QStringLiteral("YesAll"), QStringLiteral("Yes All"));
    OfName = NamedLabel(this, QStringLiteral("OfName"), QStringLiteral("Output file:"), true);

    auto* file = new QHBoxLayout;
    file->addWidget(NamedLabel(this, QStringLiteral("Label2"), QStringLiteral("Output file:")));
    file->addWidget(OfName, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(YesButton);
    buttons->addWidget(NoButton);
    buttons->addWidget(YesAll);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addWidget(NamedLabel(this, QStringLiteral("Label1"),
                                 QStringLiteral("Overwrite it (Yes All overwrites all output files)?")));
    layout->addLayout(buttons);

    connect(YesButton, &QPushButton::clicked, this, [this] { answer(OverwriteBatchQuestion::Yes); });
    connect(NoButton, &QPushButton::clicked, this, [this] { answer(OverwriteBatchQuestion::No); });
    connect(YesAll, &QPushButton::clicked, this, [this] { answer(OverwriteBatchQuestion::YesAll); });
}

void frmYesNoYesall::answer(qint32 value)
{
    // Stored before accept(), which closes the dialog and lets a modal run return to the code that
    // reads Answer.
    Answer = value;
    accept();
}

void frmYesNoYesall::reject()
{
    // Closed without a button (Esc, the title bar): the file is not overwritten,
    // whatever an earlier file of the batch was given.
    Answer = OverwriteBatchQuestion::No;
    QDialog::reject();
}

}  // namespace qm

/*
 * Asks a three-way question and leaves the reply in public members. Each button passes its own
 * value to answer, which stores it and closes the dialog as accepted. The check box is connected
 * to nothing here, so its state is there to be read after the window closes.
 */
#include "program/foundation/windows/BoardAlreadyExistsWindow.h"

#include "program/foundation/windows/DialogParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

BoardAlreadyExists::BoardAlreadyExists(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BoardAlreadyExists"));
    setWindowTitle(QStringLiteral("Board Already Exists"));

    SameEveryTime = new QCheckBox(QStringLiteral("If this happens again, use the same response every time."), this);
    SameEveryTime->setObjectName(QStringLiteral("SameEveryTime"));
    // NamedButton turns auto-default off and no default is set, so Enter alone chooses none of the
    // three answers.
    cmdIgnore = NamedButton(this, QStringLiteral("cmdIgnore"), QStringLiteral("Ignore"));
    cmdOverwrite = NamedButton(this, QStringLiteral("cmdOverwrite"), QStringLiteral("Overwrite"));
    cmdMerge = NamedButton(this, QStringLiteral("cmdMerge"), QStringLiteral("Merge"));

    auto* grid = new QGridLayout;
    grid->addWidget(NamedLabel(this, QStringLiteral("Label1"),
                               QStringLiteral("To merge filed results with existing results, click this button:")),
                    0, 0);
    grid->addWidget(cmdMerge, 0, 1);
    grid->addWidget(
        NamedLabel(this, QStringLiteral("Label2"), QStringLiteral("To discard existing results, click this button:")),
        1, 0);
    grid->addWidget(cmdOverwrite, 1, 1);
    grid->addWidget(
        NamedLabel(this, QStringLiteral("Label3"), QStringLiteral("To ignore filed board, click this button:")), 2, 0);
    grid->addWidget(cmdIgnore, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(SameEveryTime);

    connect(cmdMerge, &QPushButton::clicked, this, [this] { answer(Merge); });
    connect(cmdOverwrite, &QPushButton::clicked, this, [this] { answer(Overwrite); });
    connect(cmdIgnore, &QPushButton::clicked, this, [this] { answer(Ignore); });
}

void BoardAlreadyExists::answer(qint32 value)
{
    // Stored before accept, so the answer is in place when the dialog reports that it has
    // finished. Answer starts as Merge, so only the dialog's result tells a chosen merge from a
    // window closed without a button.
    Answer = value;
    accept();
}

}  // namespace qm

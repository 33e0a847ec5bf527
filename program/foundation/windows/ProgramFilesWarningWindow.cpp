/*
 * Builds the data-folder warning dialog and runs it for the data-folder check. Each choice goes to
 * the ProgramFilesWarning object, and the dialog then closes itself by accepting: at once for the
 * two refusals, but only on a true result for the two copies. The prompt class makes a new dialog
 * for each warning, shows it through the runner, and separately turns the wait cursor on and off.
 * The warning object is held by reference, so it must outlive the dialog.
 */
#include "program/foundation/windows/ProgramFilesWarningWindow.h"

#include "platform/ui/DialogRunner.h"
#include "program/foundation/windows/DialogParts.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

frmProgramFilesWarning::frmProgramFilesWarning(ProgramFilesWarning& warning, QWidget* parent)
    : QDialog(parent), warning_(warning)
{
    setObjectName(QStringLiteral("frmProgramFilesWarning"));
    setWindowTitle(QStringLiteral("Windows Vista Compatibility Warning."));

    static const char* const kLabels[] = {
        "Some of your bridge data files results, movements etc.) are currently stored in an area on your disc "
        "normally reserved for application programs.",
        "Prior to Windows Vista, this did not cause any problems but, for security reasons, Windows Vista does not "
        "expect applications like Quillmark to keep data in those folders normally  reserved for application "
        "programs themselves.  If and when you upgrade to Windows Vista you may experience problems unless you use "
        "a different folder.  For example, Quillmark may \"crash\" when run under Windows Vista.",
        "To overcome this problem it is strongly recommended that you move all your Quillmark data files into "
        "folders within My Documents or Shared Documents.  Quillmark can do this for you now if you like.",
        "If you click on one of the \"Copy\" buttons below, Quillmark will copy any existing data files currently "
        "stored in the programs area into folders within My Documents or Shared Documents as appropriate.  It will "
        "also reset your default data path so that future results etc. will be stored within documents folder.",
        "Results will be stored in Bridge\\Results within the chosen documents folder, movements in "
        "Bridge\\Movements and reports in Bridge\\HTML.",
        "For more information, click the Help button",
    };
    auto* layout = new QVBoxLayout(this);
    // The labels are named Label1 to Label6 in the order of the array, and the last one is found
    // by that name further down, so adding or moving a text changes which label is hidden.
    int number = 1;
    for (const char* text : kLabels) {
        layout->addWidget(NamedLabel(this, QStringLiteral("Label%1").arg(number++), QString::fromLatin1(text), true));
    }

    CopyToMy = NamedButton(this, QStringLiteral("CopyToMy"), QStringLiteral("Copy Quillmark files to My Documents"));
    CopyToShared =
        NamedButton(this, QStringLiteral("CopyToShared"), QStringLiteral("Copy Quillmark files to Shared Documents"));
    DontCopy = NamedButton(this, QStringLiteral("DontCopy"), QStringLiteral("Do not copy any files"));
    DontAsk = NamedButton(this, QStringLiteral("DontAsk"), QStringLiteral("Don't copy and don't ask me again"));
    Help = NamedButton(this, QStringLiteral("Help"), QStringLiteral("Help"));
    // The program has no help topic to open yet: the button, and the line that points
    // to it, stay hidden until it does.
    Help->setVisible(false);
    if (QLabel* pointer = findChild<QLabel*>(QStringLiteral("Label6")))
        pointer->setVisible(false);
    auto* buttons = new QGridLayout;
    buttons->addWidget(CopyToMy, 0, 0);
    buttons->addWidget(CopyToShared, 0, 1);
    buttons->addWidget(DontCopy, 1, 0);
    buttons->addWidget(DontAsk, 1, 1);
    buttons->addWidget(Help, 2, 1);
    layout->addLayout(buttons);
    setMinimumWidth(520);

    // A false result leaves the dialog open, so the user can choose another button.
    connect(CopyToMy, &QPushButton::clicked, this, [this] {
        if (warning_.CopyToMy())
            accept();
    });
    connect(CopyToShared, &QPushButton::clicked, this, [this] {
        if (warning_.CopyToShared())
            accept();
    });
    connect(DontCopy, &QPushButton::clicked, this, [this] {
        warning_.DontCopy();
        accept();
    });
    connect(DontAsk, &QPushButton::clicked, this, [this] {
        warning_.DontAsk();
        accept();
    });
}

// Restores the cursor if the prompt goes while still busy; otherwise the override would stay on
// the whole application.
ProgramFilesWarningPrompt::~ProgramFilesWarningPrompt()
{
    SetBusy(false);
}

void ProgramFilesWarningPrompt::ShowWarning(ProgramFilesWarning& warning)
{
    // The dialog lasts for this one run, so no state of it carries over to the next warning.
    frmProgramFilesWarning window(warning, owner_);
    runner_.run(window);
}

void ProgramFilesWarningPrompt::SetBusy(bool busy)
{
    // Qt stacks override cursors, and each set needs its own restore. Ignoring a repeated state
    // keeps at most one of this object's cursors on the stack: true, true, false sets once and
    // restores once.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace qm

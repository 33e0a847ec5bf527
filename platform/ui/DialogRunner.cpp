#include "platform/ui/DialogRunner.h"

#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QPointer>

namespace qm {

namespace {

// Where the keys go when a modal dialog closes. A window manager gives them to the
// dialog's owner, which need not be the window typed in (a dialog of the main window
// opened while typing results): they go back to the window that had them, or, when that
// was the owner of a window kept above it (the main window under the entry window), to
// that window, raised with them.
QWidget* KeysAfterDialog(QWidget* typedIn, const QDialog& dialog)
{
    const QWidget* owner = typedIn;
    if (!owner && dialog.parentWidget())
        owner = dialog.parentWidget()->window();
    if (owner)
        if (QWidget* above = KeptAboveWindow(*owner))
            return above;
    return typedIn;
}

}  // namespace

int ExecGivingKeysBack(QDialog& dialog)
{
    const QPointer<QWidget> typedIn = QApplication::activeWindow();
    const int answer = dialog.exec();
    const QPointer<QWidget> back = KeysAfterDialog(typedIn, dialog);
    if (back && back != &dialog && back->isVisible() && QApplication::activeWindow() != back) {
        back->raise();
        back->activateWindow();
    }
    return answer;
}

int QtDialogRunner::run(QDialog& dialog)
{
    PlaceWindow(dialog);
    return ExecGivingKeysBack(dialog);
}

}  // namespace qm

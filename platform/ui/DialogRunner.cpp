#include "platform/ui/DialogRunner.h"

#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QPointer>

namespace qm {

int QtDialogRunner::run(QDialog& dialog)
{
    // A window manager gives the keys to a closing dialog's owner, which need not be
    // the window typed in (a dialog of the main window opened while typing results):
    // they go back to the window that had them.
    const QPointer<QWidget> typedIn = QApplication::activeWindow();
    PlaceWindow(dialog);
    const int answer = dialog.exec();
    if (typedIn && typedIn != &dialog && typedIn->isVisible() && QApplication::activeWindow() != typedIn) {
        typedIn->raise();
        typedIn->activateWindow();
    }
    return answer;
}

}  // namespace qm

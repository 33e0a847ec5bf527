#include "platform/ui/DialogRunner.h"

#include "platform/ui/WindowPlacement.h"

namespace qm {

int QtDialogRunner::run(QDialog& dialog)
{
    PlaceWindow(dialog);
    return dialog.exec();
}

}  // namespace qm

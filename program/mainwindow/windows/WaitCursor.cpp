#include "program/mainwindow/windows/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace qm {

void ShowWaitCursor(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace qm

/*
 * Switches pointers on Qt's stack of override cursors, where each set adds an entry and each
 * restore removes one, so every ShowWaitCursor(true) needs its own ShowWaitCursor(false).
 */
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

OrdinaryPointer::OrdinaryPointer() : busy_(QGuiApplication::overrideCursor() != nullptr)
{
    if (busy_)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

OrdinaryPointer::~OrdinaryPointer()
{
    if (busy_)
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace qm

#pragma once
// The busy pointer over the program's windows while a long step runs on the window's
// own thread (a post, a mail being sent); message boxes asked meanwhile show the
// ordinary pointer (QtPrompter).

#include <QGuiApplication>

namespace qm {

class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace qm

#pragma once
// The busy pointer over the program's windows while a long step runs on the window's
// own thread (a post, a mail being sent); message boxes asked meanwhile show the
// ordinary pointer (QtPrompter). Its name differs from the main window's BusyPointer
// seam on purpose: two inline classes of one name in one program are one class to the
// linker, which then keeps either one's constructor for both.

#include <QCursor>
#include <QGuiApplication>

namespace qm {

class BusyPointerScope {
public:
    BusyPointerScope() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointerScope() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointerScope(const BusyPointerScope&) = delete;
    BusyPointerScope& operator=(const BusyPointerScope&) = delete;
};

}  // namespace qm

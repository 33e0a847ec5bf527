#pragma once
// The application object of every program here that shows windows (the program, the
// setup program, the tools with windows, the test programs): Qt's own, with every window
// it shows mapping at the size its contents need (WindowSizesSettled). A program made on
// a bare QApplication would show some windows at a stale size, growing once they are up.
// Its style is the one Qt chose, but that the icon of a menu bar's or tool bar's overflow
// button is made when it is first drawn (making it loads every image format plug-in).

#include "platform/ui/WindowPlacement.h"

#include <QApplication>

namespace qm {

class WidgetsApplication : public QApplication {
public:
    WidgetsApplication(int& argc, char** argv);

private:
    WindowSizesSettled settled_;
};

}  // namespace qm

// The yardsticks of bench_startup: the least a Qt Widgets program does to show a main
// window, an application object and an empty QMainWindow of the program's main
// window's size shown maximised as the program's is (where no window manager maximises
// it, as under a bare Xvfb, each window paints at that size), timed to its first paint
// the same way. Built a second time as bench_startup_floor (QUILLMARK_STARTUP_FLOOR):
// the same program linked with every shared library the program is linked with, and
// one line of text in its first paint, which loads the font database as the program's
// first paint does. The floor is what no main window can start under with those
// libraries and any text on it.
#include "platform/ui/FirstPaintExit.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QMainWindow>
#ifdef QUILLMARK_STARTUP_FLOOR
#include <QLabel>
#endif

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
#ifdef QUILLMARK_STARTUP_FLOOR
    window.setCentralWidget(new QLabel(QStringLiteral("Club Membership Database Active!")));
#endif
    qm::FirstPaintExit firstPaint(window);
    window.resize(qm::kMainWindowWidth, qm::kMainWindowHeight);
    window.showMaximized();
    return QApplication::exec();
}

// The yardsticks of bench_startup: the least a Qt Widgets program does to show a main
// window, an application object and an empty QMainWindow of the program's main
// window's size shown maximised as the program's is (where no window manager maximises
// it, as under a bare Xvfb, each window paints at that size), timed to its first paint
// the same way. Built again with one line of text in its first paint
// (QUILLMARK_STARTUP_TEXT), which loads the font database as the program's first paint
// does: as bench_startup_text, linked with Qt Widgets alone, and as bench_startup_floor,
// linked with every shared library the program is linked with. The floor is what no
// main window can start under with those libraries and any text on it; the text
// yardstick parts what the fonts cost from what the libraries cost.
#include "platform/ui/FirstPaintExit.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QMainWindow>
#ifdef QUILLMARK_STARTUP_TEXT
#include <QLabel>
#endif

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
#ifdef QUILLMARK_STARTUP_TEXT
    window.setCentralWidget(new QLabel(QStringLiteral("Club Membership Database Active!")));
#endif
    qm::FirstPaintExit firstPaint(window);
    window.resize(qm::kMainWindowWidth, qm::kMainWindowHeight);
    window.showMaximized();
    return QApplication::exec();
}

// The yardstick of bench_startup: the least a Qt Widgets program does to show a main
// window, an application object and an empty QMainWindow shown maximised as the
// program's is, timed to its first paint the same way.
#include "platform/ui/FirstPaintExit.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    qm::FirstPaintExit firstPaint(window);
    window.showMaximized();
    return QApplication::exec();
}

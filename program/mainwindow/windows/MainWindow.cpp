#include "program/mainwindow/windows/MainWindow.h"

namespace qm {
MainWindow::MainWindow(AppContext& context, QWidget* parent) : QMainWindow(parent), context_(context)
{
    setWindowTitle(QStringLiteral("Quillmark"));
    resize(900, 600);
}
}  // namespace qm

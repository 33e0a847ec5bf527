/*
 * Lays out a read-only text list above an OK button at fixed places and, after each resize, has
 * the size monitors refit both to the window.
 */
#include "program/foundation/windows/TextListWindow.h"

#include "program/foundation/windows/ControlSizing.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace qm {

TextListWindow::TextListWindow(const QString& title, const QString& listName, QWidget* parent)
    : QDialog(parent), list_(new QPlainTextEdit(this)), ok_(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(title);
    setSizeGripEnabled(true);
    resize(480, 300);
    list_->setObjectName(listName);
    list_->setReadOnly(true);
    list_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // These places fit the 480 by 300 size set above: the list ends at 8 + 464 = 472, in line with
    // the OK button's 392 + 80, leaving 8 at the right.
    list_->setGeometry(8, 8, 464, 246);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setGeometry(392, 264, 80, 28);
    ok_->setDefault(true);
    MonitorWidget(monitors_, list_, this, kGrowBoth);
    MonitorWidget(monitors_, ok_, this, kFollowCorner);
}

void TextListWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    monitors_.ResizeMonitoredControls();
}

}  // namespace qm

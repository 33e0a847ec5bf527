/*
 * Shows a start-up log in a read-only text box. Clear, Append and the public ShowLog change log_,
 * then the private ShowLog puts the whole text in the box.
 */
#include "program/wireless/windows/WirelessStartupProgressWindow.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

namespace qm {

frmWirelessStartupProgress::frmWirelessStartupProgress(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Starting Wireless Scoring"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    tbProgress = new QPlainTextEdit(this);
    tbProgress->setObjectName(QStringLiteral("tbProgress"));
    tbProgress->setReadOnly(true);
    layout->addWidget(tbProgress);
    resize(420, 260);
}

void frmWirelessStartupProgress::Clear()
{
    log_.clear();
    ShowLog();
}

void frmWirelessStartupProgress::Append(const QString& line)
{
    if (!log_.isEmpty())
        log_ += QStringLiteral("\r\n");
    log_ += line;
    ShowLog();
}

void frmWirelessStartupProgress::ShowLog(const QString& text)
{
    log_ = text;
    ShowLog();
}

// Setting the text returns the cursor to the start, so it is moved to the end. Pending events are
// handled before this returns, which repaints the box during a long start-up but also lets other
// handlers run inside the call.
void frmWirelessStartupProgress::ShowLog()
{
    tbProgress->setPlainText(log_);
    tbProgress->moveCursor(QTextCursor::End);
    tbProgress->ensureCursorVisible();
    QCoreApplication::processEvents();
}

}  // namespace qm

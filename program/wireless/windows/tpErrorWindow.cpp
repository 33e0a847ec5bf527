/*
 * Shows Trickpost messages in a modeless window that hides itself after a while. SetMessage sets
 * the text, the countdown and the timer; Timer1_Timer counts down and hides the window at zero. OK
 * and ShowLog only hide it, so the same window serves the next message.
 */
#include "program/wireless/windows/tpErrorWindow.h"

#include "platform/Interaction.h"
#include "platform/ui/WindowPlacement.h"
#include "program/wireless/TrickpostInterface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

frmtpError::frmtpError(TrickpostInterface& trickpost, DesktopOpener& opener, QWidget* parent)
    : QDialog(parent), trickpost_(trickpost), opener_(opener)
{
    setObjectName(QStringLiteral("frmtpError"));
    setWindowTitle(QStringLiteral("Android Trickpost Error"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    errorBox_ = new QLabel(this);
    errorBox_->setObjectName(QStringLiteral("errorBox"));
    errorBox_->setWordWrap(true);
    auto* label1 = new QLabel(QStringLiteral("Log file may contain more information"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    bShow_ = new QPushButton(QStringLiteral("ShowLog"), this);
    bShow_->setObjectName(QStringLiteral("bShow"));
    bOK_ = new QPushButton(QStringLiteral("OK"), this);
    bOK_->setObjectName(QStringLiteral("bOK"));
    bOK_->setDefault(true);
    timer_ = new QTimer(this);
    timer_->setInterval(kDefaultIntervalMs);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bShow_);
    buttons->addStretch();
    buttons->addWidget(bOK_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(errorBox_);
    layout->addWidget(label1);
    layout->addLayout(buttons);

    connect(timer_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(bOK_, &QPushButton::clicked, this, [this] { hide(); });
    connect(bShow_, &QPushButton::clicked, this, [this] { ShowLog(); });
}

void frmtpError::SetTimerInterval(int milliseconds)
{
    timer_->setInterval(milliseconds);
}

// Both the countdown and the running timer start afresh, so each message gets two full intervals:
// at the default 4000 ms it stays for about 8 seconds.
void frmtpError::SetMessage(const QString& text)
{
    errorBox_->setText(text);
    countdown_ = 2;
    timer_->start();
    if (!isVisible())
        ShowWindow(*this);
    GoTop();
}

void frmtpError::GoTop()
{
    raise();
}

// Ticks go 2, 1, 0, and the window hides on reaching 0. After OK the timer runs on until then; a
// call with the countdown already at 0 does nothing.
void frmtpError::Timer1_Timer()
{
    if (countdown_ <= 0)
        return;
    --countdown_;
    if (countdown_ == 0) {
        hide();
        timer_->stop();
    }
}

// The window stays on top, so it is hidden first to keep it from covering the log.
void frmtpError::ShowLog()
{
    hide();
    opener_.open(trickpost_.DailyLogPath());
}

}  // namespace qm

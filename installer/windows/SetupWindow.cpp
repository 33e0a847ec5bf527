/*
 * Shows the installer's main dialog and drives one run of the package script on a worker thread.
 * Initialise opens the session and must succeed before a run makes sense; startRun, from the OK
 * button or a timer, then creates the thread. Lines and the end of the run come back as queued
 * signals, so the controls are touched in the window's own thread. Cancelling only sets the
 * reader's run state, and the window stays open until runEnded has seen the thread finish.
 * runEnded then makes the session's offers and closes the window or leaves it for the user to
 * read.
 */
#include "installer/windows/SetupWindow.h"

#include "installer/windows/InstallOptionsWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// Returns the widget with its own type, so it can be created, named and assigned in one
// expression.
template <class W>
W* NamedSetupControl(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

// The session, worker, prompter, opener and dialog runner are kept as references and must outlive
// the window.
SetupWindow::SetupWindow(SetupSession& session, ScriptWorker& worker, Prompter& prompter, DesktopOpener& opener,
                         DialogRunner& dialogs, QWidget* parent)
    : QDialog(parent), session_(session), worker_(worker), prompter_(prompter), opener_(opener), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("SetupWindow"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    messages_ = NamedSetupControl(new QPlainTextEdit(this), "messages");
    messages_->setReadOnly(true);
    messages_->setLineWrapMode(QPlainTextEdit::NoWrap);
    installTo_ = NamedSetupControl(new QLabel(QStringLiteral("Install to:"), this), "installTo");
    prefix_ = NamedSetupControl(new QLabel(this), "prefix");
    prefix_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    prefix_->setAlignment(Qt::AlignCenter);
    stepper_ = NamedSetupControl(new QWidget(this), "prefixStepper");
    auto* stepperLayout = new QVBoxLayout(stepper_);
    stepperLayout->setContentsMargins(0, 0, 0, 0);
    stepperLayout->setSpacing(0);
    up_ = NamedSetupControl(new QToolButton(stepper_), "prefixUp");
    up_->setArrowType(Qt::UpArrow);
    down_ = NamedSetupControl(new QToolButton(stepper_), "prefixDown");
    down_->setArrowType(Qt::DownArrow);
    stepperLayout->addWidget(up_);
    stepperLayout->addWidget(down_);
    optionsLabel_ =
        NamedSetupControl(new QLabel(QStringLiteral("Install options (for advanced users):"), this), "optionsLabel");
    options_ = NamedSetupControl(new QPushButton(QStringLiteral("Options"), this), "optionsButton");
    ok_ = NamedSetupControl(new QPushButton(QStringLiteral("OK"), this), "okButton");
    ok_->setDefault(true);
    cancel_ = NamedSetupControl(new QPushButton(QStringLiteral("Cancel"), this), "cancelButton");

    auto* row = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(installTo_), static_cast<QWidget*>(prefix_), stepper_,
                       static_cast<QWidget*>(optionsLabel_), static_cast<QWidget*>(options_)})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messages_, 1);
    layout->addLayout(row);
    resize(720, 220);

    connect(ok_, &QPushButton::clicked, this, &SetupWindow::startRun);
    connect(cancel_, &QPushButton::clicked, this, &SetupWindow::cancelOrClose);
    connect(options_, &QPushButton::clicked, this, &SetupWindow::showOptions);
    connect(up_, &QToolButton::clicked, this, [this] { stepPrefix(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepPrefix(-1); });
}

SetupWindow::~SetupWindow()
{
    // The thread holds references to this window and its session, so it has to end before the
    // members go. The wait lasts until the script notices the request; for a thread that has
    // already finished it returns at once.
    if (thread_) {
        session_.reader().setRunState(RunState::CancelAsked);
        thread_->wait();
    }
}

// False means there is nothing to run and the user has already been told why; exitStatus() still
// gives the matching status from opening_.
bool SetupWindow::Initialise(const QString& version)
{
    ShowLine(QStringLiteral("Please Wait..."));
    opening_ = session_.Open();
    if (opening_ == SetupSession::Opening::NoPrefix) {
        prompter_.ask(session_.NoPrefixMessage());
        return false;
    }
    showPrefix();
    setWindowTitle(session_.WindowTitle(version));
    if (opening_ == SetupSession::Opening::Corrupt) {
        prompter_.ask(session_.CorruptMessage());
        return false;
    }
    // A removal offers no choice of prefix or options, so that part of the row is hidden.
    if (session_.removing()) {
        for (QWidget* w : {static_cast<QWidget*>(installTo_), static_cast<QWidget*>(prefix_), stepper_,
                           static_cast<QWidget*>(optionsLabel_), static_cast<QWidget*>(options_)})
            w->hide();
    }
    ClearLines();
    for (const QString& line : session_.WelcomeLines())
        ShowLine(line);
    const SetupCommandLine& line = session_.commandLine();
    // The zero timer starts the run from the event loop, after Initialise has returned to its
    // caller.
    if (session_.immediate() || line.diagnostic || line.unattended)
        QTimer::singleShot(0, this, &SetupWindow::startRun);
    return true;
}

void SetupWindow::showPrefix()
{
    prefix_->setText(session_.prefix());
    stepper_->setVisible(session_.morePrefixes() && !session_.removing());
}

void SetupWindow::ShowLine(const QString& text)
{
    QString all = messages_->toPlainText();
    // The line break goes before each line but the first, so the text never ends in an empty line
    // of its own making.
    all += all.isEmpty() ? text : QStringLiteral("\n") + text;
    messages_->setPlainText(all);
    messages_->moveCursor(QTextCursor::End);
    messages_->ensureCursorVisible();
    emit lineShown(text);
}

void SetupWindow::ClearLines()
{
    messages_->clear();
}

QString SetupWindow::lines() const
{
    return messages_->toPlainText();
}

// Stays true after the script's last step until runEnded has been delivered, so closing is held
// back until then too.
bool SetupWindow::running() const
{
    return thread_ && !ended_;
}

int SetupWindow::exitStatus() const
{
    // Until a run has ended the state counts as Stopped, so a window closed without a run does not
    // report completion.
    return session_.ExitStatus(opening_, ended_ ? session_.reader().runState() : RunState::Stopped);
}

void SetupWindow::startRun()
{
    // thread_ is never reset, so a window makes at most one run, even if the timer and a click
    // both arrive here.
    if (thread_ || !ok_->isEnabled())
        return;
    ok_->setEnabled(false);
    stepper_->setEnabled(false);
    PackageReader& reader = session_.reader();
    // The run state and the verbose setting are in place before the thread starts and can read
    // them.
    reader.setRunState(RunState::Running);
    reader.setVerbose(session_.options().verbose);
    thread_ = std::make_unique<ScriptThread>(session_, worker_, prompter_, *this);
    // Both connections precede start(), so no line is missed. Queued events for one receiver keep
    // their order, so the lines are shown before runEnded is called.
    connect(thread_.get(), &ScriptThread::lineShown, this, &SetupWindow::ShowLine, Qt::QueuedConnection);
    connect(thread_.get(), &QThread::finished, this, &SetupWindow::runEnded, Qt::QueuedConnection);
    thread_->start();
}

void SetupWindow::cancelOrClose()
{
    // Only asks the script to stop; the window closes on a later press, or through runEnded.
    if (running()) {
        session_.reader().setRunState(RunState::CancelAsked);
        return;
    }
    QDialog::reject();
}

// Escape reaches the dialog here, so it too asks a running script to stop instead of closing the
// window.
void SetupWindow::reject()
{
    cancelOrClose();
}

void SetupWindow::closeEvent(QCloseEvent* event)
{
    if (running()) {
        session_.reader().setRunState(RunState::CancelAsked);
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void SetupWindow::showOptions()
{
    setEnabled(false);
    InstallOptionsWindow window(this);
    window.Initialise(session_.options());
    if (dialogs_.run(window) == QDialog::Accepted)
        session_.options() = window.options();
    // The Options button stays enabled during a run, so the verbose setting is handed to the
    // reader here as well as in startRun.
    session_.reader().setVerbose(session_.options().verbose);
    setEnabled(true);
    raise();
    activateWindow();
}

void SetupWindow::stepPrefix(int direction)
{
    if (session_.StepPrefix(direction))
        showPrefix();
}

void SetupWindow::runEnded()
{
    // finished is emitted just before the thread really ends; the wait covers that gap.
    thread_->wait();
    ended_ = true;
    // The first offer answered with OK ends the dialog, and later ones are not made. Any other
    // answer moves on to the next.
    for (const CompletionOffer& offer : session_.CompletionOffers(session_.reader().runState())) {
        if (prompter_.ask(offer.message) != MsgAnswer::OK)
            continue;
        // An offer that cannot be opened is passed over silently, but the dialog still closes.
        if (IsOpenableOffer(offer.program))
            opener_.open(offer.program);
        done(QDialog::Accepted);
        return;
    }
    // With ended_ set, the same button now closes the window instead of asking for a stop.
    cancel_->setText(QStringLiteral("Done"));
    ok_->setEnabled(false);
    if (session_.immediate() || session_.invisible() || session_.commandLine().unattended)
        done(QDialog::Accepted);
}

void SetupWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The flag limits the hiding to the first show, so a later show leaves the window visible. The
    // timer puts off hide() until this event has been handled.
    if (session_.invisible() && !hiddenForGood_) {
        hiddenForGood_ = true;
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

}  // namespace qm

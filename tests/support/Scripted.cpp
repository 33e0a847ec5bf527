/*
 * Answers message boxes, file and folder choices, and dialogs from what a test scripted, and
 * records launches, opens and mails instead of performing them. A call is stored first and then
 * answered, except for dialogs, which are stored once their result is known. Departures from the
 * script are reported through ADD_FAILURE, which does not throw by default, so the code under test
 * gets a dismissing or empty answer and runs on. Leftover expectations and answers are reported
 * when their queue is verified, at the latest in its destructor, so these objects should end
 * within their test.
 */
#include "tests/support/Scripted.h"

#include "platform/ui/QtServices.h"

#include <gtest/gtest.h>

#include <QMetaObject>

#include <algorithm>

namespace qm {

namespace {

const char* AnswerName(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::OK:
        return "OK";
    case MsgAnswer::Cancel:
        return "Cancel";
    case MsgAnswer::Yes:
        return "Yes";
    case MsgAnswer::No:
        return "No";
    case MsgAnswer::Retry:
        return "Retry";
    case MsgAnswer::Abort:
        return "Abort";
    case MsgAnswer::Ignore:
        return "Ignore";
    case MsgAnswer::Discard:
        return "Discard";
    }
    return "?";
}

std::string Describe(const Message& m)
{
    return "title \"" + m.title.toStdString() + "\", text \"" + m.text.toStdString() + "\"";
}

// Both comparisons are case-sensitive.
bool Matches(const PromptExpectation& e, const Message& m)
{
    return (e.title.isEmpty() || e.title == m.title) && (e.textContains.isEmpty() || m.text.contains(e.textContains));
}

}  // namespace

// ---- ScriptedPrompter ----

ScriptedPrompter::~ScriptedPrompter()
{
    verifyDone();
}

ScriptedPrompter& ScriptedPrompter::expect(PromptExpectation expectation)
{
    queue_.push_back(std::move(expectation));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expect(const QString& title, MsgAnswer answer)
{
    return expect(PromptExpectation{title, QString(), answer});
}

ScriptedPrompter& ScriptedPrompter::expect(const QString& title, const QString& textContains, MsgAnswer answer)
{
    return expect(PromptExpectation{title, textContains, answer});
}

MsgAnswer ScriptedPrompter::ask(const Message& message)
{
    asked_.push_back(message);
    // Runs before the queue is looked at, so the callback can still queue the expectation that
    // answers this very box.
    if (whileShown)
        whileShown(message);
    if (queue_.empty()) {
        ADD_FAILURE() << "Unexpected message box: " << Describe(message);
        return DismissAnswer(message);
    }
    // Copied because pop_front destroys the element. The expectation is used up even if it does
    // not match, so verifyDone does not report it again and the next box is held against the one
    // after it.
    PromptExpectation next = queue_.front();
    queue_.pop_front();
    if (!Matches(next, message)) {
        ADD_FAILURE() << "Message box does not match the expected one (title \"" << next.title.toStdString()
                      << "\", text containing \"" << next.textContains.toStdString() << "\"): " << Describe(message);
        return DismissAnswer(message);
    }
    // Esc is always an answer, even where no button gives it.
    const auto offered = ButtonAnswers(message.buttons);
    if (std::find(offered.begin(), offered.end(), next.answer) == offered.end()
        && next.answer != DismissAnswer(message)) {
        ADD_FAILURE() << "Scripted answer " << AnswerName(next.answer)
                      << " is not a button of the message box: " << Describe(message);
        return DismissAnswer(message);
    }
    return next.answer;
}

// The reference points into asked_, so a later ask or clear can invalidate it.
const Message& ScriptedPrompter::last() const
{
    static const Message none;
    if (asked_.empty()) {
        ADD_FAILURE() << "No message box was asked";
        return none;
    }
    return asked_.back();
}

void ScriptedPrompter::verifyDone()
{
    for (const auto& e : queue_)
        ADD_FAILURE() << "Expected message box never asked: title \"" << e.title.toStdString()
                      << "\", text containing \"" << e.textContains.toStdString() << "\"";
    // Emptied so that the destructor's call does not report the same boxes a second time.
    queue_.clear();
}

// Drops pending expectations without failing the test, unlike verifyDone; whileShown stays set.
void ScriptedPrompter::clear()
{
    queue_.clear();
    asked_.clear();
}

// ---- ScriptedFileChooser / ScriptedFolderChooser ----

AnswerQueue::~AnswerQueue()
{
    verifyDone();
}

void AnswerQueue::verifyDone()
{
    for (const auto& answer : answers_)
        ADD_FAILURE() << "A " << kind_ << " dialog answer was scripted but never asked for: \"" << answer.toStdString()
                      << "\"";
    answers_.clear();
}

QString AnswerQueue::next(const QString& title)
{
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected " << kind_ << " dialog: \"" << title.toStdString() << "\"";
        return QString();
    }
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

QString ScriptedFileChooser::choose(const FileRequest& request)
{
    requests_.push_back(request);
    return next(request.title);
}

QString ScriptedFolderChooser::chooseFolder(const QString& title, const QString& startFolder)
{
    requests_.push_back({title, startFolder});
    return next(title);
}

// ---- FakeClock ----

FakeClock::FakeClock() : now_(QDate(2024, 3, 1), QTime(19, 30)) {}

// From the starting state, 90000 ms moves 19:30:00 to 19:31:30 and the ticks from 0 to 90000.
void FakeClock::advanceMs(qint64 ms)
{
    now_ = now_.addMSecs(ms);
    ticks_ += ms;
}

// ---- Recorders ----

bool RecordingLauncher::start(const QString& program, const QStringList& arguments, const QString& workingFolder,
                              qint64* pidOut)
{
    // Recorded even when result is false; in that case pidOut is left untouched.
    launches_.push_back({program, arguments, workingFolder});
    if (result && pidOut)
        *pidOut = pid;
    return result;
}

bool RecordingOpener::open(const QString& fileOrUrl)
{
    opened_ << fileOrUrl;
    return result;
}

QString RecordingMailer::compose(const QString& subject, const QString& body, const QStringList& to,
                                 const QStringList& bcc, const QStringList& attachments)
{
    // Kept whether or not failure is set, so a test can inspect a mail that was refused.
    mails_.push_back(Mail{subject, body, to, bcc, attachments});
    return failure;
}

// ---- ScriptedDialogRunner ----

ScriptedDialogRunner& ScriptedDialogRunner::on(const QString& classOrObjectName, Handler handler)
{
    // Replacing in place keeps the handler's position, which matters because run takes the first
    // match.
    for (auto& [name, h] : handlers_) {
        if (name == classOrObjectName) {
            h = std::move(handler);
            return *this;
        }
    }
    handlers_.emplace_back(classOrObjectName, std::move(handler));
    return *this;
}

int ScriptedDialogRunner::run(QDialog& dialog)
{
    const QString fullName = QString::fromLatin1(dialog.metaObject()->className());
    // For "qm::SomeDialog" the last "::" is at 2, so mid(4) gives "SomeDialog"; without a
    // namespace the index is -1 and the name is used whole.
    const qsizetype colons = fullName.lastIndexOf(QLatin1String("::"));
    const QString className = colons < 0 ? fullName : fullName.mid(colons + 2);
    const QString objectName = dialog.objectName();
    const Handler* found = nullptr;
    for (const auto& [name, h] : handlers_) {
        // Registration order decides between handlers that both match, not how specific the name
        // is. The empty check keeps a handler registered under "" from catching every unnamed
        // dialog.
        if ((!objectName.isEmpty() && name == objectName) || name == className || name == fullName) {
            found = &h;
            break;
        }
    }
    int result = QDialog::Rejected;
    if (found)
        result = (*found)(dialog);
    else
        ADD_FAILURE() << "Unexpected dialog: " << fullName.toStdString() << " \"" << objectName.toStdString() << "\"";
    // Added after the handler returns, so a dialog run from inside a handler is listed before the
    // one that opened it.
    runs_.push_back({className, objectName, result});
    return result;
}

}  // namespace qm

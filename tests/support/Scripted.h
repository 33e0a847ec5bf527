#pragma once
// Scripted doubles of the desktop seams. Each records what the code under test
// asked of it; the interactive ones answer from a queue the test fills, and any
// use the test did not script is a test failure (never a hang on a real dialog).

#include "platform/Interaction.h"
#include "platform/ui/DialogRunner.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace qm {

// One expected message box. An empty title or text fragment matches anything;
// otherwise the title must be equal and the text must contain the fragment.
struct PromptExpectation {
    QString title;
    QString textContains;
    MsgAnswer answer = MsgAnswer::OK;
};

class ScriptedPrompter : public Prompter {
public:
    ~ScriptedPrompter() override;
    using Prompter::ask;

    // Queues the next expected message box and the button it is answered with.
    ScriptedPrompter& expect(PromptExpectation expectation);
    ScriptedPrompter& expect(const QString& title, MsgAnswer answer = MsgAnswer::OK);
    ScriptedPrompter& expect(const QString& title, const QString& textContains, MsgAnswer answer);

    // Pops the next expectation. A box nobody expected, or one that does not
    // match, fails the test and is dismissed as Escape would (Cancel, or OK for
    // a lone OK button); so does an answer that is not among the box's buttons.
    MsgAnswer ask(const Message& message) override;

    // Runs while each box is shown, before its answer is given (what another program
    // does while the director reads it).
    std::function<void(const Message&)> whileShown;

    // Every message box asked, in order.
    const std::vector<Message>& asked() const { return asked_; }
    const Message& last() const;
    int pendingCount() const { return static_cast<int>(queue_.size()); }
    // Fails the test for every expected box that was not asked, then forgets them.
    void verifyDone();
    void clear();

private:
    std::deque<PromptExpectation> queue_;
    std::vector<Message> asked_;
};

// The queue of answers behind the scripted file and folder choosers.
class AnswerQueue {
public:
    explicit AnswerQueue(const char* dialogKind) : kind_(dialogKind) {}
    ~AnswerQueue();
    int pendingCount() const { return static_cast<int>(answers_.size()); }
    // Fails the test for every answer that was never asked for, then forgets them.
    void verifyDone();

protected:
    void push(const QString& answer) { answers_.push_back(answer); }
    // The next answer; a dialog nobody scripted fails the test and counts as cancelled.
    QString next(const QString& title);

private:
    const char* kind_;
    std::deque<QString> answers_;
};

class ScriptedFileChooser : public FileChooser, public AnswerQueue {
public:
    ScriptedFileChooser() : AnswerQueue("file") {}
    // Queues the next answer: a full path, or "" for a cancelled dialog.
    ScriptedFileChooser& answer(const QString& path)
    {
        push(path);
        return *this;
    }
    QString choose(const FileRequest& request) override;
    const std::vector<FileRequest>& requests() const { return requests_; }

private:
    std::vector<FileRequest> requests_;
};

struct FolderRequest {
    QString title;
    QString startFolder;
};

class ScriptedFolderChooser : public FolderChooser, public AnswerQueue {
public:
    ScriptedFolderChooser() : AnswerQueue("folder") {}
    ScriptedFolderChooser& answer(const QString& folder)  // "" for cancelled
    {
        push(folder);
        return *this;
    }
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    const std::vector<FolderRequest>& requests() const { return requests_; }

private:
    std::vector<FolderRequest> requests_;
};

// A clock the test sets; advancing moves both the time of day and the ticks.
class FakeClock : public Clock {
public:
    FakeClock();
    QDateTime now() const override { return now_; }
    qint64 ticksMs() const override { return ticks_; }

    void setNow(const QDateTime& now) { now_ = now; }
    void setTicks(qint64 ticks) { ticks_ = ticks; }
    void advanceMs(qint64 ms);

private:
    QDateTime now_;
    qint64 ticks_ = 0;
};

struct Beep {
    int frequencyHz = 0;
    int durationMs = 0;
    bool operator==(const Beep&) const = default;
};

class RecordingBeeper : public Beeper {
public:
    void beep(int frequencyHz, int durationMs) override { beeps_.push_back({frequencyHz, durationMs}); }
    const std::vector<Beep>& beeps() const { return beeps_; }

private:
    std::vector<Beep> beeps_;
};

struct LaunchRequest {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

class RecordingLauncher : public ProcessLauncher {
public:
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder,
               qint64* pid = nullptr) override;
    const std::vector<LaunchRequest>& launches() const { return launches_; }

    bool result = true;  // what start() reports
    qint64 pid = 4242;   // the process id it gives when it succeeds

private:
    std::vector<LaunchRequest> launches_;
};

class RecordingOpener : public DesktopOpener {
public:
    bool open(const QString& fileOrUrl) override;
    bool confirmsShown() const override { return confirms; }
    const QStringList& opened() const { return opened_; }

    bool result = true;
    // False acts as the desktop's opener, which cannot see the page shown.
    bool confirms = true;

private:
    QStringList opened_;
};

// Records each message handed to the mail program; failure, when set, is returned
// instead of "".
class RecordingMailer : public MailComposer {
public:
    struct Mail {
        QString subject;
        QString body;
        QStringList to;
        QStringList bcc;
        QStringList attachments;
    };
    QString compose(const QString& subject, const QString& body, const QStringList& to, const QStringList& bcc,
                    const QStringList& attachments) override;
    const std::vector<Mail>& mails() const { return mails_; }

    QString failure;

private:
    std::vector<Mail> mails_;
};

class MemoryClipboard : public Clipboard {
public:
    void setText(const QString& text) override { text_ = text; }
    QString text() const override { return text_; }

private:
    QString text_;
};

struct DialogRun {
    QString className;  // without the namespace
    QString objectName;
    int result = 0;
};

// Answers modal dialogs with handlers registered by class name (with or without
// the namespace) or objectName. A handler sets the dialog's fields and returns
// QDialog::Accepted or QDialog::Rejected; it stays until replaced. A dialog with
// no handler fails the test and is rejected.
class ScriptedDialogRunner : public DialogRunner {
public:
    using Handler = std::function<int(QDialog&)>;
    ScriptedDialogRunner& on(const QString& classOrObjectName, Handler handler);
    // Handy when the dialog is cast to its own type inside the handler.
    template <class D>
    ScriptedDialogRunner& on(const QString& classOrObjectName, std::function<int(D&)> handler)
    {
        return on(classOrObjectName, Handler([h = std::move(handler)](QDialog& d) { return h(static_cast<D&>(d)); }));
    }
    int run(QDialog& dialog) override;

    const std::vector<DialogRun>& runs() const { return runs_; }

private:
    std::vector<std::pair<QString, Handler>> handlers_;
    std::vector<DialogRun> runs_;
};

}  // namespace qm

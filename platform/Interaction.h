#pragma once
// The seams through which the program talks to the person at the desk and to the
// desktop: message boxes, file and folder choosers, the clock, the beep, outside
// programs, opening documents, the clipboard. Windows use the Qt implementations
// (platform/ui); tests use the scripted doubles (tests/support), which fail the
// test on any prompt the test did not expect.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qm {

enum class MsgIcon { None, Information, Exclamation, Question, Critical };
// YesNoDiscard: a Yes/No question with a third button that discards what it asks
// about; Esc and the close box answer No.
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore, YesNoDiscard };
enum class MsgAnswer { OK, Cancel, Yes, No, Retry, Abort, Ignore, Discard };

struct Message {
    QString title;
    QString text;  // paragraphs separated by a blank line
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    int defaultButton = 1;  // 1-based position of the default button
    // A Yes/No question where No goes on with the command: Esc and the close box
    // answer Cancel, and the command that asked backs out.
    bool escapeCancels = false;
    // A topic of the program's help: the box has a Help button (and F1) that shows it
    // while the question stays open. Empty: no Help button.
    QString helpTopic = {};
};

class GuardedFailureLog;

// Shows a topic of the program's help; "" is the help's first page.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showTopic(const QString& topic) = 0;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual MsgAnswer ask(const Message& message) = 0;

    // Where a guarded command's failure is written down besides its box (Guard.h);
    // the program sets its trace here, none otherwise.
    GuardedFailureLog* failureLog = nullptr;
    // What a box's Help button shows (Message::helpTopic); the program sets its help
    // here. Without one a box has no Help button.
    HelpViewer* helpViewer = nullptr;

    MsgAnswer ask(const QString& title, const QString& text, MsgIcon icon = MsgIcon::None,
                  MsgButtons buttons = MsgButtons::OK, int defaultButton = 1)
    {
        return ask(Message{title, text, icon, buttons, defaultButton});
    }
    // A refusal or warning: exclamation icon, OK button.
    void warn(const QString& title, const QString& text) { ask(title, text, MsgIcon::Exclamation, MsgButtons::OK); }
};

struct FileRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;
    QString filter;            // "Results files (*.prs *.pairs)|All files (*)", "|" between entries
    QString folder;            // the starting folder
    QString fileName;          // the starting name
    QString defaultExtension;  // without the dot; added when the typed name has none
    bool mustExist = false;
    bool confirmOverwrite = false;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen full path, or "" when the person cancelled.
    virtual QString choose(const FileRequest& request) = 0;
};

class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    // The chosen folder, or "" when cancelled.
    virtual QString chooseFolder(const QString& title, const QString& startFolder) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;   // local time
    virtual qint64 ticksMs() const = 0;  // milliseconds since an arbitrary start
    // The same instant as now(), in milliseconds since 1970 UTC: where only the passing
    // of seconds matters, it spares the local-time conversion now() costs.
    virtual qint64 epochMs() const { return now().toMSecsSinceEpoch(); }
};

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep(int frequencyHz, int durationMs) = 0;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts a program with an argument list (never through a shell). Returns false
    // when it could not be started; pid receives its process id.
    virtual bool start(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       qint64* pid = nullptr) = 0;
};

class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // Opens a file or URL with its default program; false on failure.
    virtual bool open(const QString& fileOrUrl) = 0;
    // Whether a true from open means the page is known to be shown. An opener that
    // only hands the page on never hears of a browser that is missing or fails later,
    // so its callers name the file for the person to open.
    virtual bool confirmsShown() const { return false; }
};

// Hands a message to the desktop's mail program for the person to check and send.
class MailComposer {
public:
    virtual ~MailComposer() = default;
    // Every address must pass IsPassableMailAddress; attachments are full paths, in
    // the order the message lists them. Returns "" when the mail program took the
    // message, else what went wrong.
    virtual QString compose(const QString& subject, const QString& body, const QStringList& to, const QStringList& bcc,
                            const QStringList& attachments) = 0;
};

// An address that may be handed to an outside program as one argument: one line, no
// control characters, no leading "-", an "@", at most 254 characters.
bool IsPassableMailAddress(const QString& address);

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

// The system clock, usable by model code without a window system.
class SystemClock : public Clock {
public:
    QDateTime now() const override;
    qint64 ticksMs() const override;
    qint64 epochMs() const override;
};

}  // namespace qm

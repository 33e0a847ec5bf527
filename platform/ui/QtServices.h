#pragma once
// The Qt Widgets implementations of the desktop seams.

#include "platform/AppContext.h"

#include <vector>

class QWidget;

namespace qm {

// The answers of a button set in the order the buttons are placed.
std::vector<MsgAnswer> ButtonAnswers(MsgButtons buttons);
// The answer a message box gives when it is dismissed with Escape or closed:
// Cancel where there is one, OK for a lone OK, otherwise No or Abort.
MsgAnswer DismissAnswer(MsgButtons buttons);
// The same for a message: Cancel for a question whose Esc backs out.
MsgAnswer DismissAnswer(const Message& message);
// The answer of the default button; a position outside the set means the first.
MsgAnswer DefaultAnswer(const Message& message);

// A "|" separated filter list ("Results (*.prs)|All files (*)") in Qt's ";;" form.
QString QtFilterList(const QString& filter);
// The chosen name with the default extension added when its file name has none.
QString WithDefaultExtension(const QString& path, const QString& defaultExtension);

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    using Prompter::ask;
    MsgAnswer ask(const Message& message) override;

private:
    QWidget* parent_;
};

class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget* parent = nullptr) : parent_(parent) {}
    QString choose(const FileRequest& request) override;

private:
    QWidget* parent_;
};

class QtFolderChooser : public FolderChooser {
public:
    explicit QtFolderChooser(QWidget* parent = nullptr) : parent_(parent) {}
    QString chooseFolder(const QString& title, const QString& startFolder) override;

private:
    QWidget* parent_;
};

// Linux has no tone generator for the desktop: frequency and duration are ignored.
class QtBeeper : public Beeper {
public:
    void beep(int frequencyHz, int durationMs) override;
};

class QtProcessLauncher : public ProcessLauncher {
public:
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder,
               qint64* pid = nullptr) override;
};

class QtDesktopOpener : public DesktopOpener {
public:
    bool open(const QString& fileOrUrl) override;
    // The desktop's opener starts a helper and returns: whether the page appears is
    // never known here.
    bool confirmsShown() const override { return false; }
};

class QtClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};

// Fills every seam with its Qt implementation (the clock is the system clock).
Services MakeQtServices();

}  // namespace qm

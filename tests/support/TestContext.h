#pragma once
// An AppContext for tests: every folder under a fresh temporary root, settings in
// memory, and every desktop seam a scripted double the test can reach by type.
//
//   qm::TestContext t;
//   t.prompter.expect("Save Results", qm::MsgAnswer::Yes);
//   frmSomething window(t.ui);

#include "platform/AppContext.h"
#include "platform/Settings.h"
#include "platform/ui/UiContext.h"
#include "tests/support/Scripted.h"

#include <QTemporaryDir>
#include <memory>

namespace qm {

struct TestContext {
    TestContext();
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    QString root() const { return home.path(); }

    QTemporaryDir home;  // the root of every folder; removed afterwards
    ScriptedDialogRunner dialogs;
    std::unique_ptr<AppContext> app;  // folders under home, settings in memory
    ScriptedPrompter& prompter;
    ScriptedFileChooser& files;
    ScriptedFolderChooser& folders;
    FakeClock& clock;
    RecordingBeeper& beeper;
    RecordingLauncher& launcher;
    RecordingOpener& opener;
    MemoryClipboard& clipboard;
    RecordingMailer& mailer;
    SettingsStore& settings;
    UiContext ui;
};

}  // namespace qm

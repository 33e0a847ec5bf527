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
#include "tests/support/ScratchFolder.h"
#include "tests/support/Scripted.h"

#include <memory>

namespace qm {

struct TestContext {
    TestContext();
    // Every folder under root, which outlives the context, and the settings kept in
    // files there as the program keeps them: a second context over the same root is
    // the program's next run.
    explicit TestContext(const QString& root);
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    QString root() const { return root_; }

    ScratchFolder home;  // the root of every folder unless one was given; removed afterwards
    QString root_;
    ScriptedDialogRunner dialogs;
    std::unique_ptr<AppContext> app;  // folders under root(), settings in memory unless a root was given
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

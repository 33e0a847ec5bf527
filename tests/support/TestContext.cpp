/*
 * Builds an AppContext wired to test doubles and gives the test a typed reference to each one.
 * MakeContext creates the doubles and passes their ownership to the context; the constructor then
 * fetches them back through services(), and As restores their concrete types. The types named in
 * the two places must therefore agree.
 */
#include "tests/support/TestContext.h"

#include "platform/Folders.h"

namespace qm {

namespace {

std::unique_ptr<AppContext> MakeContext(const QString& root, bool settingsInFiles)
{
    Services services;
    services.prompter = std::make_unique<ScriptedPrompter>();
    services.fileChooser = std::make_unique<ScriptedFileChooser>();
    services.folderChooser = std::make_unique<ScriptedFolderChooser>();
    services.clock = std::make_unique<FakeClock>();
    services.beeper = std::make_unique<RecordingBeeper>();
    services.launcher = std::make_unique<RecordingLauncher>();
    services.opener = std::make_unique<RecordingOpener>();
    services.clipboard = std::make_unique<MemoryClipboard>();
    services.mailer = std::make_unique<RecordingMailer>();
    FolderMap folders = FolderMap::UnderRoot(root);
    // Both paths are read here because folders is moved into the context below.
    auto settings = settingsInFiles ? std::make_unique<SettingsStore>(folders.path(Folder::UserConfig),
                                                                      folders.path(Folder::MachineConfig))
                                    : std::make_unique<SettingsStore>();
    return std::make_unique<AppContext>(std::move(folders), std::move(settings), std::move(services));
}

template <class T, class Base>
T& As(const std::unique_ptr<Base>& seam)
{
    // There is no run-time check: changing a double in MakeContext without changing the type asked
    // for here is undefined behaviour.
    return static_cast<T&>(*seam);
}

}  // namespace

TestContext::TestContext() : TestContext(QString()) {}

// Members initialise in declaration order, so root_ is set before MakeContext runs, and app exists
// before the references into it. An empty root selects both home's path and settings in memory.
TestContext::TestContext(const QString& root)
    : root_(root.isEmpty() ? home.path() : root), app(MakeContext(root_, !root.isEmpty())),
      prompter(As<ScriptedPrompter>(app->services().prompter)),
      files(As<ScriptedFileChooser>(app->services().fileChooser)),
      folders(As<ScriptedFolderChooser>(app->services().folderChooser)), clock(As<FakeClock>(app->services().clock)),
      beeper(As<RecordingBeeper>(app->services().beeper)), launcher(As<RecordingLauncher>(app->services().launcher)),
      opener(As<RecordingOpener>(app->services().opener)), clipboard(As<MemoryClipboard>(app->services().clipboard)),
      mailer(As<RecordingMailer>(app->services().mailer)), settings(app->settings()), ui{*app, dialogs}
{}

}  // namespace qm

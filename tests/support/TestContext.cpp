#include "tests/support/TestContext.h"

#include "platform/Folders.h"

namespace qm {

namespace {

std::unique_ptr<AppContext> MakeContext(const QString& root)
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
    return std::make_unique<AppContext>(FolderMap::UnderRoot(root), std::make_unique<SettingsStore>(),
                                        std::move(services));
}

template <class T, class Base>
T& As(const std::unique_ptr<Base>& seam)
{
    return static_cast<T&>(*seam);
}

}  // namespace

TestContext::TestContext()
    : app(MakeContext(home.path())), prompter(As<ScriptedPrompter>(app->services().prompter)),
      files(As<ScriptedFileChooser>(app->services().fileChooser)),
      folders(As<ScriptedFolderChooser>(app->services().folderChooser)), clock(As<FakeClock>(app->services().clock)),
      beeper(As<RecordingBeeper>(app->services().beeper)), launcher(As<RecordingLauncher>(app->services().launcher)),
      opener(As<RecordingOpener>(app->services().opener)), clipboard(As<MemoryClipboard>(app->services().clipboard)),
      mailer(As<RecordingMailer>(app->services().mailer)), settings(app->settings()), ui{*app, dialogs}
{}

}  // namespace qm

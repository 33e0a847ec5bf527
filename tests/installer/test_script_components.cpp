// Component libraries registered and unregistered by the script through the regcomp
// found in the prefix.
#include "installer/DrtCommands.h"
#include "platform/Components.h"
#include "platform/Folders.h"
#include "tests/installer/ScriptWorld.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace qm {
namespace {

QByteArray ComponentBytes()
{
    QFile file(QStringLiteral(QM_TEST_COMPONENT));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings regcomp wrote, read afresh.
std::unique_ptr<SettingsStore> ComponentStore()
{
    const FolderMap folders = FolderMap::FromEnvironment();
    return std::make_unique<SettingsStore>(folders.path(Folder::UserConfig), folders.path(Folder::MachineConfig));
}

struct ComponentWorld : ScriptWorld {
    // The prefix of this case's QUILLMARK_HOME, where regcomp looks for components.
    ComponentWorld() : ScriptWorld(FolderMap::FromEnvironment().path(Folder::ProgramFiles))
    {
        QDir().mkpath(prefix + QStringLiteral("/bin"));
        QFile::copy(QStringLiteral(QM_REGCOMP), prefix + QStringLiteral("/bin/regcomp"));
    }
    bool install(const char* folder)
    {
        PackageBuilder script;
        script.addText(drt::DRT_TEMP, folder);
        script.addFile(drt::DRT_REGISTER, "libtestcomponent.so", ComponentBytes());
        return run(script);
    }
};

// An install refused after it registered a component takes the registration back with
// the library: the registry names no component that is gone.
TEST(ScriptComponents, ARefusedInstallLeavesNoRegistrationOfWhatItTookBack)
{
    ComponentWorld world;
    PackageBuilder script;
    script.addText(drt::DRT_TEMP, "C:\\lib\\quillmark");
    script.addFile(drt::DRT_REGISTER, "libtestcomponent.so", ComponentBytes());
    script.addSetVar(1, "..\\outside.txt");
    script.addText(drt::DRT_DELETE, "\x01\x01\x01");
    ASSERT_TRUE(world.run(script));
    EXPECT_EQ(world.state(), RunState::Stopped) << JoinedLines(world.channel.lines);
    const QString library = world.prefix + QStringLiteral("/lib/quillmark/libtestcomponent.so");
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Registering: ") + library));
    EXPECT_FALSE(QFileInfo::exists(library));
    EXPECT_FALSE(ComponentStore()->keyExists(Hive::ClassesRoot, QStringLiteral("QuillmarkTest.Echo.1")));
}

TEST(ScriptComponents, ALibraryInTheComponentFolderIsRegisteredAndUnregistered)
{
    ComponentWorld world;
    ASSERT_TRUE(world.install("C:\\lib\\quillmark"));
    const QString library = world.prefix + QStringLiteral("/lib/quillmark/libtestcomponent.so");
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Registering: ") + library));
    EXPECT_TRUE(ScriptWorld::Lines(world.prefix + QStringLiteral("/lib/quillmark/Installation Inventory.txt"))
                    .contains(library + QStringLiteral(" was registered")))
        << JoinedLines(world.channel.lines);
    {
        std::unique_ptr<SettingsStore> store = ComponentStore();
        ComponentRegistry registry(*store, {world.prefix + QStringLiteral("/lib/quillmark")});
        EXPECT_NE(registry.create(QStringLiteral("QuillmarkTest.Echo.1")), nullptr);
    }

    PackageBuilder removal;
    removal.addText(drt::DRT_TEMP, "C:\\lib\\quillmark");
    removal.addText(drt::DRT_UNREGISTER, "libtestcomponent.so");
    removal.addText(drt::DRT_UNREGISTER, "libtestcomponent.so");
    ASSERT_TRUE(world.run(removal, {}, 1));
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Unregistered component libtestcomponent.so")));
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Deleted file ") + library));
    EXPECT_TRUE(
        world.channel.lines.contains(QStringLiteral("Cannot de-register libtestcomponent.so: file no longer exists")));
    EXPECT_FALSE(QFileInfo::exists(library));
    EXPECT_TRUE(ComponentStore()->subKeys(Hive::ClassesRoot, QStringLiteral("QuillmarkTest.Echo.1")).isEmpty());
    EXPECT_FALSE(ComponentStore()->keyExists(Hive::ClassesRoot, QStringLiteral("QuillmarkTest.Echo.1")));
}

TEST(ScriptComponents, SettingsSetAfterTheToolRanKeepWhatTheToolWrote)
{
    ComponentWorld world;
    std::unique_ptr<SettingsStore> installerStore = ComponentStore();
    world.store = installerStore.get();
    PackageBuilder script;
    script.addText(drt::DRT_TEMP, "C:\\lib\\quillmark");
    script.addFile(drt::DRT_REGISTER, "libtestcomponent.so", ComponentBytes());
    QString error;
    ASSERT_TRUE(script.addScript(QStringLiteral("DRT_REGSTRING HKEY_CLASSES_ROOT 1 .prs||Quillmark.Results\n"),
                                 world.root.path(), &error));
    ASSERT_TRUE(world.run(script));
    std::unique_ptr<SettingsStore> store = ComponentStore();
    EXPECT_TRUE(store->keyExists(Hive::ClassesRoot, QStringLiteral("QuillmarkTest.Echo.1")));
    EXPECT_EQ(store->stringValue(Hive::ClassesRoot, QStringLiteral(".prs"), QString()).toStdString(),
              "Quillmark.Results");
}

TEST(ScriptComponents, ALibraryOutsideTheComponentFolderIsRefusedAndTheRunStops)
{
    ComponentWorld world;
    ASSERT_TRUE(world.install("C:\\elsewhere"));
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Failed to register COM component.")))
        << JoinedLines(world.channel.lines);
    EXPECT_EQ(world.state(), RunState::Stopped);
    EXPECT_FALSE(ComponentStore()->keyExists(Hive::ClassesRoot, QStringLiteral("QuillmarkTest.Echo.1")));
}

}  // namespace
}  // namespace qm

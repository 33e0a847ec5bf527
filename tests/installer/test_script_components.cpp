// Component libraries registered and unregistered by the script through the regcomp
// found in the prefix.
#include "installer/DrtCommands.h"
#include "platform/Components.h"
#include "platform/Folders.h"
#include "tests/installer/ScriptWorld.h"
#include "tests/support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
    // The folders of this case's QUILLMARK_HOME: its prefix, where regcomp looks for
    // components, and its registry.
    ComponentWorld()
        : ScriptWorld(FolderMap::FromEnvironment().path(Folder::ProgramFiles), FolderMap::FromEnvironment())
    {
        QDir().mkpath(prefix + QStringLiteral("/bin"));
        QFile::copy(QStringLiteral(QM_REGCOMP), prefix + QStringLiteral("/bin/regcomp"));
    }
    QString library() const { return prefix + QStringLiteral("/lib/quillmark/libtestcomponent.so"); }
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

// A library that cannot be written (a file stands where its folder goes, as a read-only
// folder would refuse it): regcomp is never started on the file that is not there, and
// the run ends incomplete, naming it.
TEST(ScriptComponents, ALibraryThatWasNotWrittenIsNotRegistered)
{
    ComponentWorld world;
    ASSERT_TRUE(QDir().mkpath(world.prefix) && QFile(world.prefix + QStringLiteral("/lib")).open(QIODevice::WriteOnly));
    int started = 0;
    SetProgramStartHook([&started](const QString&) { ++started; });
    ASSERT_TRUE(world.install("C:\\lib\\quillmark"));
    SetProgramStartHook(nullptr);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(world.state(), RunState::Stopped);
    EXPECT_TRUE(
        world.channel.lines.contains(QStringLiteral("Not registered: %1 could not be written").arg(world.library())))
        << JoinedLines(world.channel.lines);
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("  ") + world.library()))
        << JoinedLines(world.channel.lines);
    EXPECT_FALSE(world.channel.lines.contains(QStringLiteral("Failed to register COM component.")));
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

// The registry's folder, or the one above it, swapped for a link to a decoy tree (at the
// removal another installation's registry, naming the same library) right before regcomp starts, at the
// install and at the removal: regcomp writes only in the folder the run checked, the
// decoy tree keeps every byte, and the run stops, naming the link.
struct RegCompRace {
    const char* swapped;  // under the machine folder: "" for the machine folder itself
    bool removal;
};

class ScriptComponentsRace : public ::testing::TestWithParam<RegCompRace> {};

TEST_P(ScriptComponentsRace, AFolderSwappedForALinkBeforeRegcompStartsLeadsItNowhereElse)
{
    const RegCompRace c = GetParam();
    ComponentWorld world;
    const QString machine = world.map.path(Folder::CommonAppData);
    const QString place = QDir::cleanPath(machine + QLatin1Char('/') + QLatin1String(c.swapped));
    const QString registry = world.map.path(Folder::MachineConfig);
    QTemporaryDir decoyRoot;
    const QString decoy = decoyRoot.path();
    const QString decoyRegistry = decoy + registry.mid(place.size());
    QDir().mkpath(decoyRegistry);
    if (c.removal) {
        // Another installation's registry naming the same library, as this one does.
        ASSERT_TRUE(world.install("C:\\lib\\quillmark"));
        ASSERT_EQ(world.state(), RunState::Completed) << JoinedLines(world.channel.lines);
        for (const QString& name : QDir(registry).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(registry + QLatin1Char('/') + name, decoyRegistry + QLatin1Char('/') + name));
    } else {
        QFile theirs(decoyRegistry + QStringLiteral("/theirs.txt"));
        ASSERT_TRUE(theirs.open(QIODevice::WriteOnly) && theirs.write("theirs\n") == 7);
    }
    const QStringList before = TreeSnapshot(decoy);
    ASSERT_FALSE(before.isEmpty());

    bool swapped = false;
    SetProgramStartHook([&](const QString& program) {
        if (swapped || !program.endsWith(QLatin1String("/regcomp")))
            return;
        // The folder moved aside, or the link put where it is still to be made.
        QDir().mkpath(QFileInfo(place).path());
        swapped = (!QFileInfo::exists(place) || QDir().rename(place, place + QStringLiteral(".moved")))
                  && QFile::link(decoy, place);
    });
    if (c.removal) {
        PackageBuilder removal;
        removal.addText(drt::DRT_TEMP, "C:\\lib\\quillmark");
        removal.addText(drt::DRT_UNREGISTER, "libtestcomponent.so");
        EXPECT_TRUE(world.run(removal, {}, 1));
    } else {
        EXPECT_TRUE(world.install("C:\\lib\\quillmark"));
    }
    SetProgramStartHook(nullptr);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(TreeSnapshot(decoy), before);
    EXPECT_EQ(world.state(), RunState::Stopped);
    EXPECT_TRUE(world.channel.lines.contains(QStringLiteral("Refused to write through the symbolic link ") + place))
        << JoinedLines(world.channel.lines);
}

INSTANTIATE_TEST_SUITE_P(InstallAndRemoval, ScriptComponentsRace,
                         ::testing::Values(RegCompRace{"", false}, RegCompRace{"registry", false},
                                           RegCompRace{"", true}, RegCompRace{"registry", true}));

}  // namespace
}  // namespace qm

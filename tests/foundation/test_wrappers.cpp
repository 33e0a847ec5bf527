/*
 * Checks the free functions that name result pages, classify and compare paths, read and write
 * settings, copy files and ask before overwriting. The fixture gives each test a temporary folder,
 * a folder map below it, and a registry working on the same settings store, so a value written
 * through one can be read through the other. Questions go to a scripted prompter, whose answer has
 * to be queued with expect() before the call that asks. Overwriting in a batch goes through a
 * second scripted object, which keeps its last answer between calls.
 */
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "tests/support/Scripted.h"
#include "tests/foundation/ProgramKeyText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qm {
namespace {

TEST(PageFileNames, TeamAndPersonalPages)
{
    EXPECT_EQ(TeamPageFileName(3, ""), "Team3.htm");
    EXPECT_EQ(TeamPageFileName(3, "Spring"), "Spring_team_3.htm");
    // The prefix contains what QString::arg would take for a place marker, so filling in the
    // number after the prefix could damage the name.
    EXPECT_EQ(TeamPageFileName(3, "50%2"), "50%2_team_3.htm") << "a prefix is taken as it stands";
    EXPECT_EQ(PersonalPageFileName("12", false, ""), "Pair_12.htm");
    EXPECT_EQ(PersonalPageFileName("12", false, "Spring"), "Spring_pr_12.htm");
    EXPECT_EQ(PersonalPageFileName("7", true, ""), "Player_7.htm");
    // The flag chooses between "Pair" and "Player" only when there is no prefix; with one, both
    // kinds use "_pr_".
    EXPECT_EQ(PersonalPageFileName("7", true, "Spring"), "Spring_pr_7.htm");
}

TEST(PathTests, AbsolutePaths)
{
    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_TRUE(IsAbsolutePath("\\\\server\\share"));
    EXPECT_FALSE(IsAbsolutePath("data\\x"));
    // On Windows a drive letter without a slash is relative to the current folder of that drive.
    EXPECT_FALSE(IsAbsolutePath("C:data"));
    EXPECT_FALSE(IsAbsolutePath(""));
}

TEST(PathTests, FixedDrive)
{
    EXPECT_FALSE(IsFixedDrive("relative/x"));
    EXPECT_FALSE(IsFixedDrive(""));
    EXPECT_FALSE(IsFixedDrive("/proc/self")) << "a virtual file system is no disk";
}

// The kernel's device folders, as a small tree: a fixed disk sda with partition
// sda1, a removable stick sdb with partition sdb1, and dm-0 on top of sda.
TEST(PathTests, FixedDeviceFollowsTheKernelsRemovableFlag)
{
    QTemporaryDir sys;
    // ASSERT_TRUE returns from the lambda only, so a failure here is recorded but the test body
    // runs on. The file is closed, and its contents written out, when f goes out of scope.
    const auto make = [&](const QString& folder, const QString& file, const QByteArray& contents) {
        ASSERT_TRUE(QDir().mkpath(sys.filePath(folder)));
        QFile f(sys.filePath(folder + u'/' + file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    };
    make("devices/pci0/block/sda", "removable", "0\n");
    make("devices/pci0/block/sda/sda1", "partition", "1\n");
    make("devices/usb1/block/sdb", "removable", "1\n");
    make("devices/usb1/block/sdb/sdb1", "partition", "1\n");
    make("devices/virtual/block/dm-0", "removable", "0\n");
    ASSERT_TRUE(QDir().mkpath(sys.filePath("class/block")));
    // Each link is relative and climbs two levels from class/block to the root of the tree.
    // Partition folders have no "removable" file of their own, so the flag for sda1 has to come
    // from the sda folder above its real location.
    for (const char* link :
         {"pci0/block/sda", "pci0/block/sda/sda1", "usb1/block/sdb", "usb1/block/sdb/sdb1", "virtual/block/dm-0"}) {
        const QString target = QStringLiteral("../../devices/") + QLatin1String(link);
        ASSERT_TRUE(QFile::link(target, sys.filePath("class/block/" + QFileInfo(target).fileName())));
    }

    struct Case {
        const char* type;
        const char* device;
        bool fixed;
    };
    // The file system type can decide alone: nfs4 is refused although sda1 is a fixed disk. A
    // device with no entry in the tree, such as unknown9, counts as fixed.
    for (const Case& c :
         {Case{"ext4", "/dev/sda1", true}, Case{"ext4", "/dev/sda", true}, Case{"xfs", "/dev/dm-0", true},
          Case{"vfat", "/dev/sdb1", false}, Case{"vfat", "/dev/sdb", false}, Case{"nfs4", "/dev/sda1", false},
          Case{"overlay", "overlay", false}, Case{"ext4", "/dev/unknown9", true}}) {
        EXPECT_EQ(IsFixedDevice(c.type, c.device, sys.path()), c.fixed) << c.type << ' ' << c.device;
    }
}

TEST(PathTests, SamePathComparesCanonicalPathsWithCase)
{
    // The test needs a file system that tells upper from lower case; otherwise "Data" and "data"
    // would be the same folder.
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Data");
    QDir(dir.path()).mkdir("data");
    EXPECT_TRUE(SamePath(dir.filePath("Data"), dir.filePath("Data/")));
    EXPECT_TRUE(SamePath(dir.filePath("Data"), dir.filePath("data/../Data")));
    EXPECT_FALSE(SamePath(dir.filePath("Data"), dir.filePath("data")));
    ASSERT_TRUE(QFile::link(dir.filePath("Data"), dir.filePath("link")));
    EXPECT_TRUE(SamePath(dir.filePath("link"), dir.filePath("Data")));
    EXPECT_EQ(ShortPath(dir.filePath("Data")), dir.filePath("Data"));
}

class WrapperTest : public testing::Test {
protected:
    QString at(const QString& name) const { return dir.filePath(name); }
    // The function returns void because ASSERT_TRUE needs that, and a failure ends only this
    // helper, not the calling test.
    void makeFile(const QString& path, const QByteArray& bytes) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void TearDown() override { prompter.verifyDone(); }

    // The order of these members matters: the folder map needs dir, and the registry is built from
    // folders and store, so they have to be declared before it.
    QTemporaryDir dir;
    FolderMap folders = FolderMap::UnderRoot(dir.filePath("root"));
    SettingsStore store;
    Registry registry{folders, store};
    ScriptedPrompter prompter;
};

TEST_F(WrapperTest, TypeSettingsUseTheCurrentType)
{
    const CompType teams{BasicScoring::kTeamsImps, false};
    EXPECT_EQ(GetTypeSettingString(registry, teams, "HTML Heading", "Pairs Result", "Individual Result",
                                   "Butler Competition Result", "Teams Result", "Aggregate Result"),
              "Teams Result");
    SetTypeSettingString(registry, teams, "HTML Heading", "Cup");
    EXPECT_EQ(store.stringValue(Hive::CurrentUser, kKey, "HTML Heading Teams"), "Cup");
    store.setDword(Hive::CurrentUser, kKey, "Options Teams", 0x40);
    // Mask 1 with value -1 touches only the lowest bit, so 0x40 becomes 0x41 and the bit already
    // there stays.
    SetTypeOptions(registry, teams, 1, -1);
    EXPECT_EQ(GetTypeOptions(registry, teams), 0x41);
    SetTypeOptions(registry, teams, 0, 0);
    EXPECT_EQ(GetTypeOptions(registry, teams), 0x41) << "a mask of 0 stores the word unchanged";
}

TEST_F(WrapperTest, UserValueWinsOverMachineValueEvenWhenEmpty)
{
    EXPECT_EQ(GetUserOrMachineString(registry, kKey, "Wireless Folder", "dflt"), "dflt");
    store.setString(Hive::LocalMachine, kKey, "Wireless Folder", "/machine");
    EXPECT_EQ(GetUserOrMachineString(registry, kKey, "Wireless Folder", "dflt"), "/machine");
    // An empty string that is stored counts as a value. Testing for empty text instead of a
    // missing entry would wrongly fall through to "/machine".
    store.setString(Hive::CurrentUser, kKey, "Wireless Folder", "");
    EXPECT_EQ(GetUserOrMachineString(registry, kKey, "Wireless Folder", "dflt"), "");
    SetUserAndMachineString(registry, kKey, "Wireless Folder", "/both");
    EXPECT_EQ(store.stringValue(Hive::CurrentUser, kKey, "Wireless Folder"), "/both");
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Wireless Folder", ""), "/both");
}

TEST_F(WrapperTest, KeysAndServerPaths)
{
    EXPECT_EQ(P2PRegistryKey(), "Software\\Vantrow\\Quillmark\\P2P");
    const QString prefix = folders.path(Folder::ProgramFiles);
    EXPECT_EQ(BridgemateProServerPath(folders), prefix + "/Bridgemate Pro/BMPro.exe");
    EXPECT_EQ(BridgepadServerPath(folders), prefix + "/BridgePad/BridgePad/BridgePad.exe");
    // The prefix lies below the fixture's temporary root, so it would exist only if building one
    // of the paths had created it.
    EXPECT_FALSE(QFileInfo::exists(prefix)) << "the program files folder is not created";
}

TEST_F(WrapperTest, CopyFileQuietlyReplacesTheDestination)
{
    makeFile(at("a.pdf"), "new");
    // The old contents are longer than the new ones, so a copy that failed to shorten the file
    // would leave a visible tail.
    makeFile(at("b.pdf"), "old contents");
    EXPECT_TRUE(CopyFileQuietly(at("a.pdf"), at("b.pdf"), true, prompter));
    QFile b(at("b.pdf"));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), "new");
}

TEST_F(WrapperTest, CopyFileQuietlyFailures)
{
    EXPECT_FALSE(CopyFileQuietly(at("missing"), at("b.pdf"), false, prompter));
    // The flag decides whether a failure is shown: the call above passes false and needs no queued
    // answer, the next passes true and uses this one.
    prompter.expect("File Copy Failed", "Failed to copy file " + at("missing") + " to " + at("b.pdf") + ":\n\n",
                    MsgAnswer::OK);
    EXPECT_FALSE(CopyFileQuietly(at("missing"), at("b.pdf"), true, prompter));
    EXPECT_EQ(prompter.last().icon, MsgIcon::Exclamation);
    makeFile(at("a.pdf"), "x");
    EXPECT_FALSE(CopyFileQuietly(at("a.pdf"), at("no/such/folder/b.pdf"), false, prompter));
    EXPECT_FALSE(QFileInfo::exists(at("b.pdf")));
}

// Plays the batch dialog: it records each path and answers with whatever the test put into next.
// The answer stays in the object, which is how a Yes-all reaches later files.
class ScriptedBatch : public OverwriteBatchQuestion {
public:
    void ask(const QString& path) override
    {
        asked << path;
        answer = next;
    }
    QStringList asked;
    qint32 next = Yes;
};

TEST_F(WrapperTest, ConfirmOverwriteOfAMissingFileAsksNothing)
{
    ScriptedBatch batch;
    EXPECT_TRUE(ConfirmOverwrite(at("none.htm"), false, prompter, &batch));
    EXPECT_TRUE(ConfirmOverwrite(at("none.htm"), true, prompter, &batch));
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_TRUE(batch.asked.isEmpty());
}

TEST_F(WrapperTest, ConfirmOverwriteAsksForAnUnreadableFileToo)
{
    makeFile(at("locked.htm"), "x");
    // Without read permission, a check that tries to open the file for reading could take it for
    // missing and overwrite it without asking.
    QFile::setPermissions(at("locked.htm"), QFileDevice::WriteOwner);
    prompter.expect("File already exists", "File " + at("locked.htm") + " already exists.\n\nOverwrite it?",
                    MsgAnswer::No);
    EXPECT_FALSE(ConfirmOverwrite(at("locked.htm"), false, prompter, nullptr));
    EXPECT_EQ(prompter.last().buttons, MsgButtons::YesNo);
    prompter.expect("File already exists", MsgAnswer::Yes);
    EXPECT_TRUE(ConfirmOverwrite(at("locked.htm"), false, prompter, nullptr));
}

TEST_F(WrapperTest, ConfirmOverwriteInABatch)
{
    makeFile(at("1.htm"), "x");
    makeFile(at("2.htm"), "x");
    makeFile(at("3.htm"), "x");
    ScriptedBatch batch;
    batch.next = OverwriteBatchQuestion::No;
    EXPECT_FALSE(ConfirmOverwrite(at("1.htm"), true, prompter, &batch));
    batch.next = OverwriteBatchQuestion::YesAll;
    EXPECT_TRUE(ConfirmOverwrite(at("2.htm"), true, prompter, &batch));
    // No covered only the first file, so the second was asked about again. Yes-all is still held
    // in the batch and answers for the third, even in the next call, where the flag is false and
    // the prompter has nothing queued.
    EXPECT_TRUE(ConfirmOverwrite(at("3.htm"), true, prompter, &batch));
    EXPECT_TRUE(ConfirmOverwrite(at("3.htm"), false, prompter, &batch)) << "Yes-all covers the batch";
    EXPECT_EQ(batch.asked, (QStringList{at("1.htm"), at("2.htm")}));
}

}  // namespace
}  // namespace qm

// Folder designations, the special folders and the path helpers.
#include "installer/InstallEscapeSources.h"
#include "installer/InstallFolders.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>

namespace qm {
namespace {

// Checks how the folder designations of an install script become real paths, and tests the helpers
// that split, join and search such paths. Each FolderWorld owns a fresh temporary folder, a folder
// map below it and a prefix whose name holds a space. The table test sends its designations
// through resolved(), which folds a path or a refusal into one text that can be compared exactly.
// The other tests ask for special folders directly, change the prefix of a live object, or build
// folders on disk for the search to find.
struct FolderWorld {
    QTemporaryDir root;
    // Members are initialised in the order they are declared, so root must stay above map and
    // prefix, and these two above folders.
    FolderMap map = FolderMap::UnderRoot(root.path());
    QString prefix = root.filePath(QStringLiteral("pre fix"));
    InstallFolders folders{map, prefix, root.filePath(QStringLiteral("home"))};

    std::string resolved(const char* designation, bool keepC = false) const
    {
        ZelString path, error;
        // A refusal is told by the return value. Its error text is put behind "refused: " so that
        // one expected column serves both outcomes.
        if (!folders.ResolveFolder(ZelString(designation), keepC, &path, &error))
            return std::string("refused: ") + error.Text();
        // The temporary folder has another name in each run, so it is shortened to R: "Apps" gives
        // "R/pre fix/Apps".
        return path.ToQString().replace(root.path(), QStringLiteral("R")).toStdString();
    }
};

TEST(InstallFolderDesignations, GoUnderThePrefixOrTheUsersFoldersAndNeverOutside)
{
    FolderWorld world;
    struct Case {
        const char* designation;
        bool keepC;
        const char* path;
    };
    const Case cases[] = {
        {"C:\\Apps", false, "R/pre fix/Apps"},
        {"\\Apps", false, "R/pre fix/Apps"},
        {"Apps", false, "R/pre fix/Apps"},
        {"c:Apps", false, "R/pre fix/Apps"},
        {"C:/Apps/Sub\\", false, "R/pre fix/Apps/Sub"},
        {"C:", false, "R/pre fix"},
        {"", false, "R/pre fix"},
        {"My Documents\\Bridge", false, "R/documents/Bridge"},
        {"my documents", false, "R/documents"},
        {"Shared Documents\\Club", false, "R/shared/Club"},
        {"Program Files\\Quillmark", false, "R/pre fix/Quillmark"},
        {"C|\\Apps", false, "R/pre fix/Apps"},
        {"C:\\usr\\lib", true, "/usr/lib"},
        {"C:", true, "/"},
        {"Apps", true, "R/pre fix/Apps"},
        {"Windows\\Fonts", false, "refused: Windows folders are not supported on this system."},
        {"windows\\System32\\drivers", false, "refused: Windows folders are not supported on this system."},
        {"D:\\x", false, "refused: Drive D: is not available on this system."},
        {"C:\\a\\..\\..\\x", false, "refused: Illegal folder in install file: C:\\a\\..\\..\\x"},
        {"My Documents\\..\\..", false, "refused: Illegal folder in install file: My Documents\\..\\.."},
        {"../etc", true, "refused: Illegal folder in install file: ../etc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.resolved(c.designation, c.keepC), c.path) << c.designation;
}

TEST(InstallFolderDesignations, SpecialFoldersAndTheirEscapesFollowThePrefix)
{
    FolderWorld world;
    SettingsStore settings;
    // The value is stored for the current user only. The lookup with 'U' therefore finds "/data",
    // while the one with 'L' falls back to the default "d".
    settings.setString(Hive::CurrentUser, QStringLiteral("Software\\Quillmark"), QStringLiteral("Path"),
                       QStringLiteral("/data"));
    InstallEscapeSources sources(settings, world.folders);
    EXPECT_EQ(sources.SpecialFolder('M').ToQString(), world.root.filePath(QStringLiteral("documents")));
    EXPECT_EQ(sources.SpecialFolder('S').ToQString(), world.root.filePath(QStringLiteral("shared")));
    EXPECT_EQ(sources.SpecialFolder('P').ToQString(), world.prefix);
    EXPECT_STREQ(sources.RegistryText('U', ZelString("Software\\Quillmark"), ZelString("Path"), ZelString("d")).Text(),
                 "/data");
    EXPECT_STREQ(sources.RegistryText('L', ZelString("Software\\Quillmark"), ZelString("Path"), ZelString("d")).Text(),
                 "d");
    EXPECT_STREQ(sources.ServiceState(ZelString("cron")).Text(), "0");
    // The prefix is changed on an object already in use. The next lookup must give the new folder,
    // so no path worked out earlier may be kept.
    world.folders.setPrefix(QStringLiteral("/opt/quillmark"));
    EXPECT_STREQ(world.folders.SpecialFolder(38).Text(), "/opt/quillmark");
}

TEST(InstallFolderDesignations, WithoutADocumentsFolderTheFirstOneBelowHomeIsTaken)
{
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/.hidden/Documents")));
    // The hidden branch holds a Documents folder nearer to home, yet the expected result is the
    // deeper one below "b", so the search must pass over hidden folders.
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/b/deep/Documents")));
    FolderMap map = FolderMap::UnderRoot(root.path());
    // Empty entries leave both documents folders unknown, which forces the search below home. Both
    // lookups must then end at the same folder.
    map.set(Folder::Documents, QString());
    map.set(Folder::CommonDocuments, QString());
    InstallFolders folders(map, root.filePath(QStringLiteral("prefix")), home);
    EXPECT_EQ(folders.SpecialFolder(5).ToQString(), home + QStringLiteral("/b/deep/Documents"));
    EXPECT_EQ(folders.SpecialFolder(46).ToQString(), home + QStringLiteral("/b/deep/Documents"));
    // A name found nowhere gives an empty path, not an error.
    EXPECT_TRUE(FindFolder(ZelString(home), ZelString("Nowhere")).IsEmpty());
}

TEST(InstallPathHelpers, SplitJoinAndExtensions)
{
    struct SplitCase {
        const char* path;
        const char* folder;
        const char* name;
    };
    // Both kinds of slash separate, and the one at the split belongs to neither part. In "c:x" the
    // colon stays with the folder. "\top" has its only separator at the start and comes back whole
    // as the name, with an empty folder.
    const SplitCase splits[] = {
        {"a\\b\\c.txt", "a\\b", "c.txt"},
        {"/usr/lib", "/usr", "lib"},
        {"c:x", "c:", "x"},
        {"name", "", "name"},
        {"\\top", "", "\\top"},
        {"", "", ""},
    };
    for (const SplitCase& c : splits) {
        ZelString folder, name;
        SplitPath(ZelString(c.path), &folder, &name);
        EXPECT_STREQ(folder.Text(), c.folder) << c.path;
        EXPECT_STREQ(name.Text(), c.name) << c.path;
    }
    // A separator is added only if the first part does not already end in one, and a closing
    // backslash counts too.
    EXPECT_STREQ(JoinPath(ZelString("/a"), ZelString("b")).Text(), "/a/b");
    EXPECT_STREQ(JoinPath(ZelString("/a/"), ZelString("b")).Text(), "/a/b");
    EXPECT_STREQ(JoinPath(ZelString("C:\\"), ZelString("b")).Text(), "C:\\b");
    EXPECT_STREQ(Extension(ZelString("dir.d/file.tar.gz")).Text(), "gz");
    // A dot in a folder's name does not start an extension, so "dir.d/file" has none and
    // SetExtension below appends one instead of cutting at "dir".
    EXPECT_STREQ(Extension(ZelString("dir.d/file")).Text(), "");
    EXPECT_STREQ(SetExtension(ZelString("dir.d/file"), "txt").Text(), "dir.d/file.txt");
    EXPECT_STREQ(SetExtension(ZelString("a/b.lnk"), "desktop").Text(), "a/b.desktop");
    EXPECT_STREQ(FirstPathPart(ZelString("My Documents\\Bridge")).Text(), "My Documents");
    EXPECT_STREQ(FirstPathPart(ZelString("a/b\\c")).Text(), "a");

    QTemporaryDir dir;
    const ZelString deep(dir.filePath(QStringLiteral("x/y/z")));
    CreateFolderPath(deep);
    EXPECT_TRUE(QDir(deep.ToQString()).exists());
    // FileExists is true for files only; a folder at the path does not count.
    EXPECT_FALSE(FileExists(deep));
    // This file can be created only because CreateFolderPath made the missing parent "x" on the
    // way to "x/y/z".
    QFile file(dir.filePath(QStringLiteral("x/f")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(FileExists(ZelString(dir.filePath(QStringLiteral("x/f")))));
}

}  // namespace
}  // namespace qm

/*
 * Checks where the program's folders lie and how its registry-like settings are kept. The folder
 * tests build a FolderMap from a made-up environment or a temporary root and compare paths, then
 * what is created on disk. The settings tests run one set of behaviour checks on a store in memory
 * and on one backed by files, and further tests look at the files themselves: when they appear,
 * what happens to a damaged one, a symbolic link on the way, or a save that fails. Store changes
 * are saved at once, so a test can open a second store on the same folders to see what reached the
 * disk.
 */
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {
namespace {

// The key most settings tests work under. Its parts are separated by backslashes, doubled here as
// C++ escapes.
const QString kQuillmark = QStringLiteral("Software\\Vantrow\\Quillmark");

QByteArray Slurp(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// ---------------------------------------------------------------------------------------
// Folder map

struct FolderCase {
    Folder folder;
    const char* underRoot;  // where the folder lies below QUILLMARK_HOME
};

// Written by hand and not checked against the Folder enum, so a folder added there is tested by
// the loops below once it has a row here.
constexpr FolderCase kEveryFolder[] = {
    {Folder::Documents, "documents"},
    {Folder::CommonDocuments, "shared"},
    {Folder::CommonAppData, "machine"},
    {Folder::ProgramFiles, "prefix"},
    {Folder::Diagnostics, "state/diagnostics"},
    {Folder::Recovery, "state/recovery"},
    {Folder::BridgeDocuments, "documents/Bridge"},
    {Folder::UserConfig, "config"},
    {Folder::MachineConfig, "machine/registry"},
    {Folder::Components, "prefix/lib/quillmark"},
    {Folder::XdgDataHome, "xdg/data"},
    {Folder::XdgConfigHome, "xdg/config"},
};

TEST(FolderMap, QuillmarkHomeHoldsEveryFolderWhateverElseIsSet)
{
    QTemporaryDir home;
    QProcessEnvironment env;
    // The trailing slash is deliberate: the expected paths have a single slash after the root, so
    // the map must drop this one.
    env.insert(QStringLiteral("QUILLMARK_HOME"), home.path() + QStringLiteral("/"));
    // These point to places that do not exist, so if one of them won over QUILLMARK_HOME the wrong
    // path would show in the comparison.
    env.insert(QStringLiteral("HOME"), QStringLiteral("/nonexistent/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("/nonexistent/config"));
    env.insert(QStringLiteral("QUILLMARK_SHARED"), QStringLiteral("/nonexistent/shared"));
    env.insert(QStringLiteral("QUILLMARK_MACHINE"), QStringLiteral("/nonexistent/machine"));
    env.insert(QStringLiteral("QUILLMARK_PREFIX"), QStringLiteral("/nonexistent/prefix"));
    const FolderMap map = FolderMap::FromEnvironment(env);
    for (const FolderCase& c : kEveryFolder) {
        SCOPED_TRACE(c.underRoot);
        EXPECT_EQ(map.path(c.folder), home.path() + QLatin1Char('/') + QLatin1String(c.underRoot));
    }
}

TEST(FolderMap, TheTestMainKeepsTheProgramInsideItsPrivateHome)
{
    const QString home = qEnvironmentVariable("QUILLMARK_HOME");
    // Needed before the loop: with an empty home the prefix would be just "/", and each absolute
    // path would pass.
    ASSERT_FALSE(home.isEmpty());
    const FolderMap map = FolderMap::FromEnvironment();
    for (const FolderCase& c : kEveryFolder)
        EXPECT_TRUE(map.path(c.folder).startsWith(QDir::cleanPath(home) + QLatin1Char('/'))) << c.underRoot;
}

TEST(FolderMap, MakesAMissingDataFolderOnlyWithinTheBridgeFolders)
{
    QTemporaryDir home;
    const FolderMap map = FolderMap::UnderRoot(home.path());
    const QString root = home.path();
    QDir().mkpath(root + QStringLiteral("/plain"));
    QFile file(root + QStringLiteral("/documents/Bridge/taken"));
    // Opening for writing creates the file, so one of the rows below finds a plain file where it
    // asks for a folder.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/documents/Bridge")) && file.open(QIODevice::WriteOnly));
    file.close();
    // A folder may be made if it is a Bridge folder or lies below one. "shared/Bridgework" begins
    // with the same letters but is a different folder, and "shared/Bridge/../../stick" starts
    // inside and resolves to "stick" under the root, so a plain comparison of text prefixes would
    // take both wrongly. The flag is also true for a folder that already exists, wherever it is.
    const struct {
        const char* folder;  // below the root
        bool made;
    } cases[] = {
        {"shared/Bridge/Results", true},      {"shared/Bridge", true},
        {"documents/Bridge/HTML/Club", true}, {"plain", true},  // already there
        {"shared/Bridgework", false},         {"shared/Results", false},
        {"stick/Bridge/Results", false},      {"shared/Bridge/../../stick", false},
        {"documents/Bridge/taken", false},  // a file stands there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = root + QLatin1Char('/') + QLatin1String(c.folder);
        // The answer and the disk must agree: a refusal leaves no folder behind, and a yes means
        // one is there.
        EXPECT_EQ(map.EnsureDataFolder(folder), c.made);
        EXPECT_EQ(QFileInfo(folder).isDir(), c.made);
    }
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/stick")));
    EXPECT_FALSE(map.EnsureDataFolder(QString()));
}

// Without QUILLMARK_HOME: the XDG folders of the given environment and the overrides.
class FolderMapFromXdg : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. Only HOME is set; each test adds the
    // variables it needs, and the environment of the process itself is left alone.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        home = root.path() + QStringLiteral("/home");
        env.insert(QStringLiteral("HOME"), home);
    }
    // Joins the text without tidying it, so at("cfg/") keeps its slash and can test that the map
    // removes it.
    QString at(const char* rel) const { return root.path() + QLatin1Char('/') + QLatin1String(rel); }
    // Builds a new map at each call, so a test must set its variables and write its files before
    // calling it.
    FolderMap map() const { return FolderMap::FromEnvironment(env); }

    QTemporaryDir root;
    QString home;
    QProcessEnvironment env;
};

TEST_F(FolderMapFromXdg, FallsBackToTheUsualFoldersUnderHome)
{
    const FolderMap m = map();
    EXPECT_EQ(m.path(Folder::Documents), home + QStringLiteral("/Documents"));
    EXPECT_EQ(m.path(Folder::BridgeDocuments), home + QStringLiteral("/Documents/Bridge"));
    // With no shared folder named, the common documents are the user's own.
    EXPECT_EQ(m.path(Folder::CommonDocuments), home + QStringLiteral("/Documents"));
    EXPECT_EQ(m.path(Folder::CommonAppData), home + QStringLiteral("/.local/share/quillmark/machine"));
    // Derived from the machine folder, as the Bridge folder is from the documents folder; it moves
    // along when the base is changed.
    EXPECT_EQ(m.path(Folder::MachineConfig), home + QStringLiteral("/.local/share/quillmark/machine/registry"));
    EXPECT_EQ(m.path(Folder::Diagnostics), home + QStringLiteral("/.local/state/quillmark/diagnostics"));
    EXPECT_EQ(m.path(Folder::Recovery), home + QStringLiteral("/.local/state/quillmark/recovery"));
    EXPECT_EQ(m.path(Folder::UserConfig), home + QStringLiteral("/.config/quillmark"));
    EXPECT_EQ(m.path(Folder::XdgDataHome), home + QStringLiteral("/.local/share"));
    EXPECT_EQ(m.path(Folder::XdgConfigHome), home + QStringLiteral("/.config"));
    // The prefix is the folder above the one holding the running program: a program in /opt/q/bin
    // gives /opt/q. cleanPath resolves the ".." in the text.
    const QString prefix = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    EXPECT_EQ(m.path(Folder::ProgramFiles), prefix);
    EXPECT_EQ(m.path(Folder::Components), prefix + QStringLiteral("/lib/quillmark"));
}

TEST_F(FolderMapFromXdg, FollowsTheXdgVariablesAndIgnoresRelativeOnes)
{
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), at("cfg/"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), at("data"));
    // A relative path is treated as if the variable were not set, so the state folders below stay
    // under HOME.
    env.insert(QStringLiteral("XDG_STATE_HOME"), QStringLiteral("relative/state"));
    ASSERT_TRUE(QDir().mkpath(at("cfg")));
    // The file is looked for in the folder XDG_CONFIG_HOME names, so it must be there before map()
    // is called. The comment line and the desktop entry have to be passed over, and $HOME stands
    // for the HOME of the given environment, giving home/Papers.
    WriteFileAtomically(at("cfg/user-dirs.dirs"),
                        "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                        "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    const FolderMap m = map();
    EXPECT_EQ(m.path(Folder::UserConfig), at("cfg/quillmark"));
    EXPECT_EQ(m.path(Folder::CommonAppData), at("data/quillmark/machine"));
    EXPECT_EQ(m.path(Folder::Diagnostics), home + QStringLiteral("/.local/state/quillmark/diagnostics"));
    EXPECT_EQ(m.path(Folder::Documents), home + QStringLiteral("/Papers"));
    EXPECT_EQ(m.path(Folder::BridgeDocuments), home + QStringLiteral("/Papers/Bridge"));
}

TEST_F(FolderMapFromXdg, UserDirsLinesWithControlCharactersAreNotTaken)
{
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), at("cfg"));
    ASSERT_TRUE(QDir().mkpath(at("cfg")));
    const struct {
        QByteArray file;
        QString documents;
    } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\r\n", home + QStringLiteral("/Papers")},  // a CR LF line end
        {"XDG_DOCUMENTS_DIR=/srv/do\x01cs\n", home + QStringLiteral("/Documents")},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\tb\"\nXDG_DOCUMENTS_DIR=/srv/docs\n", QStringLiteral("/srv/docs")},
    };
    // The file is rewritten for each row and map() reads it again. A carriage return before the
    // line feed belongs to the line end and does no harm. A control character within the value
    // drops that line alone: the second row falls back to the default, and the third takes the
    // good line that follows.
    for (const auto& c : cases) {
        WriteFileAtomically(at("cfg/user-dirs.dirs"), c.file);
        EXPECT_EQ(map().path(Folder::Documents), c.documents) << c.file.toStdString();
    }
}

TEST_F(FolderMapFromXdg, TakesTheSharedMachineAndPrefixFolders)
{
    ASSERT_TRUE(QDir().mkpath(at("club")));
    // Set outright so that the result does not hang on the umask. This is mode 0705: others may
    // read and enter the folder but not write in it, so it is accepted.
    ASSERT_TRUE(QFile::setPermissions(at("club"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                      | QFileDevice::ExeOther));
    // Neither the shared folder nor the prefix exists on disk here; both are taken from the
    // variables all the same.
    env.insert(QStringLiteral("QUILLMARK_SHARED"), at("shared/"));
    env.insert(QStringLiteral("QUILLMARK_MACHINE"), at("club"));
    env.insert(QStringLiteral("QUILLMARK_PREFIX"), at("opt/quillmark"));
    const FolderMap m = map();
    EXPECT_EQ(m.path(Folder::CommonDocuments), at("shared"));
    EXPECT_EQ(m.path(Folder::CommonAppData), at("club"));
    EXPECT_EQ(m.path(Folder::MachineConfig), at("club/registry"));
    EXPECT_EQ(m.path(Folder::ProgramFiles), at("opt/quillmark"));
    EXPECT_EQ(m.path(Folder::Components), at("opt/quillmark/lib/quillmark"));
}

TEST_F(FolderMapFromXdg, RefusesAMachineFolderThatEveryoneMayWrite)
{
    ASSERT_TRUE(QDir().mkpath(at("open")));
    // Mode 0707, which differs from the accepted 0705 by the write bit for others alone.
    ASSERT_TRUE(QFile::setPermissions(at("open"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                      | QFileDevice::WriteOther | QFileDevice::ExeOther));
    env.insert(QStringLiteral("QUILLMARK_MACHINE"), at("open"));
    // The refused folder is passed over without an error, and the default is used as if the
    // variable were not set.
    EXPECT_EQ(map().path(Folder::CommonAppData), home + QStringLiteral("/.local/share/quillmark/machine"));
}

struct SpecialCase {
    int csidl;
    Folder folder;
};

class SpecialFolders : public ::testing::TestWithParam<SpecialCase> {
protected:
    // Must stay above map, whose initialiser uses its path: members are initialised in the order
    // they are declared.
    QTemporaryDir root;
    FolderMap map = FolderMap::UnderRoot(root.path());
};

TEST_P(SpecialFolders, MapsTheShellNumberAndCreatesOnlyWhenAsked)
{
    const QString expected = map.path(GetParam().folder);
    // Makes the later checks mean something: a folder that was already there would hide whether
    // the plain call creates it.
    ASSERT_FALSE(QFileInfo::exists(expected));
    EXPECT_EQ(map.specialFolder(GetParam().csidl), expected);
    EXPECT_FALSE(QFileInfo::exists(expected));
    // Asking for creation changes the disk but not the answer, which is the same path as before.
    EXPECT_EQ(map.specialFolder(GetParam().csidl, true), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
}

TEST_P(SpecialFolders, TheShellsCreateFlagAsksForCreationToo)
{
    const QString expected = map.path(GetParam().folder);
    // The flag is combined with the number, so 5 arrives as 0x8005, and the map must take the flag
    // off before looking the number up.
    EXPECT_EQ(map.specialFolder(GetParam().csidl | 0x8000), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
}

// Each pair runs through both tests above, with a new root each time, so a folder made by one is
// not there for the next.
INSTANTIATE_TEST_SUITE_P(Shell, SpecialFolders,
                         ::testing::Values(SpecialCase{5, Folder::Documents}, SpecialCase{35, Folder::CommonAppData},
                                           SpecialCase{38, Folder::ProgramFiles},
                                           SpecialCase{46, Folder::CommonDocuments}));

TEST(SpecialFolder, AnUnmappedNumberGivesNothing)
{
    QTemporaryDir root;
    const FolderMap map = FolderMap::UnderRoot(root.path());
    // Creation is asked for each time, and an unknown number still gives an empty path. In the
    // last one, 26 remains once the create flag is taken off, and it is no better known than
    // before.
    for (int csidl : {0, 26, 28, 36, 0x8000 | 26})
        EXPECT_EQ(map.specialFolder(csidl, true), QString()) << csidl;
}

// ---------------------------------------------------------------------------------------
// Settings store: the same behaviour in memory and backed by files

enum class Backing { Memory, Files };

// Each TEST_P on this fixture runs once for each backing, so a test here may rely only on what
// both kinds of store do.
class SettingsBehaviour : public ::testing::TestWithParam<Backing> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = open();
    }
    // Stores opened on files share the same two folders, so a later one sees what an earlier one
    // saved. Each memory store starts empty and knows nothing of the others.
    std::unique_ptr<SettingsStore> open() const
    {
        if (GetParam() == Backing::Memory)
            return std::make_unique<SettingsStore>();
        return std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("user")),
                                               dir.filePath(QStringLiteral("machine")));
    }
    // After a change: what a store opened afresh holds must be the same.
    void expectSameAfterReopen(Hive hive, const QString& key) const
    {
        // A second memory store would be empty, so there is nothing to compare.
        if (GetParam() == Backing::Memory)
            return;
        const auto again = open();
        // Looks at this one key: the names of its subkeys, the names of its values and the values
        // themselves. Values in subkeys are not followed, so a test that changes several keys
        // calls this for each of them.
        EXPECT_EQ(again->subKeys(hive, key), store->subKeys(hive, key));
        const QStringList names = store->valueNames(hive, key);
        EXPECT_EQ(again->valueNames(hive, key), names);
        for (const QString& name : names)
            EXPECT_EQ(again->value(hive, key, name), store->value(hive, key, name)) << name.toStdString();
    }

    // Declared before store and so destroyed after it: the folder is still there when the store
    // goes.
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
};

struct ValueCase {
    const char* label;
    Hive hive;
    const char* key;
    // An empty name means the key's default value.
    QString name;
    RegValue value;
};

// The rows test what a text file could lose: quotes, a line feed, letters beyond ASCII, an empty
// string, and 4294967295, which does not fit a signed 32-bit number. All rows go into one store in
// turn, so a key and name pair must not appear twice under different hives: the check that the
// other roots are empty would fail.
const ValueCase kValues[] = {
    {"string", Hive::CurrentUser, "Software\\Vantrow\\Quillmark", QStringLiteral("HTML Folder"),
     RegValue::String(QStringLiteral("/home/club/web & results <2026>"))},
    {"empty string", Hive::CurrentUser, "Software\\Vantrow\\Quillmark", QStringLiteral("Autosave Folder"),
     RegValue::String(QString())},
    {"non-ASCII text", Hive::LocalMachine, "Software\\Vantrow\\Quillmark", QStringLiteral("Slave Folder"),
     RegValue::String(QStringLiteral("Caf\u00e9 \u20ac \"quoted\"\nline"))},
    {"default value", Hive::ClassesRoot, ".pairs", QString(), RegValue::String(QStringLiteral("QuillmarkResults"))},
    {"dword zero", Hive::LocalMachine, "Software\\Vantrow\\Quillmark", QStringLiteral("Rounding"), RegValue::Dword(0)},
    {"dword all ones", Hive::LocalMachine, "Software\\Vantrow\\Quillmark", QStringLiteral("IMP rounding"),
     RegValue::Dword(0xFFFFFFFFu)},
    {"value at the root", Hive::CurrentUser, "", QStringLiteral("Top"), RegValue::Dword(42)},
};

TEST_P(SettingsBehaviour, ValuesComeBackWithTheirTypeAndTheOtherTypeReadsAsTheDefault)
{
    for (const ValueCase& c : kValues) {
        SCOPED_TRACE(c.label);
        const QString key = QString::fromLatin1(c.key);
        store->setValue(c.hive, key, c.name, c.value);
        EXPECT_EQ(store->value(c.hive, key, c.name), c.value);
        if (c.value.isString()) {
            // "x" and 77 are stored by no row, so seeing one of them proves that the default was
            // returned.
            EXPECT_EQ(store->stringValue(c.hive, key, c.name, QStringLiteral("x")), c.value.text);
            EXPECT_EQ(store->dwordValue(c.hive, key, c.name, 77), 77u);
        } else {
            EXPECT_EQ(store->dwordValue(c.hive, key, c.name, 77), c.value.number);
            EXPECT_EQ(store->stringValue(c.hive, key, c.name, QStringLiteral("x")), QStringLiteral("x"));
        }
        // The three roots are separate.
        for (Hive other : {Hive::CurrentUser, Hive::LocalMachine, Hive::ClassesRoot}) {
            if (other != c.hive) {
                EXPECT_EQ(store->value(other, key, c.name), std::nullopt);
            }
        }
        expectSameAfterReopen(c.hive, key);
    }
}

TEST_P(SettingsBehaviour, ChangingTheTypeReplacesTheValue)
{
    // The text and the number look alike on purpose: after the change the value is a number, and
    // reading it as a string must give the default, not "12".
    store->setString(Hive::CurrentUser, kQuillmark, QStringLiteral("Options"), QStringLiteral("12"));
    store->setDword(Hive::CurrentUser, kQuillmark, QStringLiteral("Options"), 12);
    EXPECT_EQ(store->value(Hive::CurrentUser, kQuillmark, QStringLiteral("Options")), RegValue::Dword(12));
    EXPECT_EQ(store->stringValue(Hive::CurrentUser, kQuillmark, QStringLiteral("Options"), QStringLiteral("none")),
              QStringLiteral("none"));
    expectSameAfterReopen(Hive::CurrentUser, kQuillmark);
}

TEST_P(SettingsBehaviour, NamesMatchWithoutCaseButKeepTheCaseTheyWereCreatedWith)
{
    store->setString(Hive::CurrentUser, QStringLiteral("Software\\Vantrow\\Quillmark\\RecentFiles"),
                     QStringLiteral("F1"), QStringLiteral("a.pairs"));
    // The same key and value in other letter cases: this must overwrite "a.pairs" and not add a
    // second key or a second name.
    store->setString(Hive::CurrentUser, QStringLiteral("SOFTWARE\\vantrow\\QUILLMARK\\recentfiles"),
                     QStringLiteral("f1"), QStringLiteral("b.pairs"));
    store->setDword(Hive::CurrentUser, QStringLiteral("software\\VANTROW\\quillmark"), QStringLiteral("Café"), 1);

    EXPECT_EQ(store->stringValue(Hive::CurrentUser, QStringLiteral("software\\vantrow\\quillmark\\RECENTFILES"),
                                 QStringLiteral("F1")),
              QStringLiteral("b.pairs"));
    // É and é must match as well, so folding the case of ASCII letters alone is not enough.
    EXPECT_EQ(store->dwordValue(Hive::CurrentUser, kQuillmark, QStringLiteral("CAFÉ")), 1u);
    // An empty key path stands for the root. One name in each list shows that the other spellings
    // added no keys, and its case is the one first written.
    EXPECT_EQ(store->subKeys(Hive::CurrentUser, QString()), QStringList{QStringLiteral("Software")});
    EXPECT_EQ(store->subKeys(Hive::CurrentUser, QStringLiteral("software")), QStringList{QStringLiteral("Vantrow")});
    EXPECT_EQ(store->subKeys(Hive::CurrentUser, kQuillmark), QStringList{QStringLiteral("RecentFiles")});
    EXPECT_EQ(store->valueNames(Hive::CurrentUser, QStringLiteral("software\\vantrow\\quillmark\\recentfiles")),
              QStringList{QStringLiteral("F1")});
    EXPECT_EQ(store->valueNames(Hive::CurrentUser, kQuillmark), QStringList{QStringLiteral("Café")});
    expectSameAfterReopen(Hive::CurrentUser, kQuillmark + QStringLiteral("\\RecentFiles"));
    expectSameAfterReopen(Hive::CurrentUser, kQuillmark);
}

TEST_P(SettingsBehaviour, SlashesAndStraySeparatorsNameTheSameKey)
{
    store->setDword(Hive::LocalMachine, QStringLiteral("Software/Vantrow/Quillmark/MP Plugins/EBU"),
                    QStringLiteral("Last"), 3);
    // Both kinds of slash separate, runs of them count as one, and those at the ends are ignored.
    // The space in "MP Plugins" is part of the name.
    for (const char* spelling :
         {"Software\\Vantrow\\Quillmark\\MP Plugins\\EBU", "\\Software\\\\Vantrow/Quillmark\\MP Plugins\\EBU\\",
          "/Software/Vantrow\\/Quillmark/MP Plugins/EBU//"}) {
        EXPECT_EQ(store->dwordValue(Hive::LocalMachine, QString::fromLatin1(spelling), QStringLiteral("Last")), 3u)
            << spelling;
        EXPECT_TRUE(store->keyExists(Hive::LocalMachine, QString::fromLatin1(spelling))) << spelling;
    }
    EXPECT_EQ(store->subKeys(Hive::LocalMachine, QStringLiteral("Software\\Vantrow\\Quillmark")),
              QStringList{QStringLiteral("MP Plugins")});
}

TEST_P(SettingsBehaviour, AbsentKeysAndValuesReadAsNothing)
{
    EXPECT_FALSE(store->keyExists(Hive::CurrentUser, kQuillmark));
    EXPECT_TRUE(store->subKeys(Hive::CurrentUser, kQuillmark).isEmpty());
    EXPECT_TRUE(store->valueNames(Hive::CurrentUser, kQuillmark).isEmpty());
    EXPECT_EQ(store->value(Hive::CurrentUser, kQuillmark, QStringLiteral("Name Format")), std::nullopt);
    EXPECT_EQ(
        store->stringValue(Hive::CurrentUser, kQuillmark, QStringLiteral("Governing Body"), QStringLiteral("EBU")),
        QStringLiteral("EBU"));
    EXPECT_EQ(store->dwordValue(Hive::CurrentUser, kQuillmark, QStringLiteral("Rounding"), 2), 2u);
    // Checks the topmost part of the path, which would exist if a read above had created even part
    // of it.
    EXPECT_FALSE(store->keyExists(Hive::CurrentUser, QStringLiteral("Software"))) << "reading creates no key";
    // Deleting what is not there is no error; the return value tells that nothing was removed.
    EXPECT_FALSE(store->deleteValue(Hive::CurrentUser, kQuillmark, QStringLiteral("Rounding")));
    EXPECT_FALSE(store->deleteKey(Hive::CurrentUser, kQuillmark));
}

TEST_P(SettingsBehaviour, ListsAndDeletes)
{
    const QString p2p = kQuillmark + QStringLiteral("\\P2P");
    store->createKey(Hive::CurrentUser, kQuillmark + QStringLiteral("\\RecentFiles"));
    store->setString(Hive::CurrentUser, p2p, QStringLiteral("Server"), QStringLiteral("club"));
    // Creates the key between as well: neither Deep nor Below existed before this call.
    store->setString(Hive::CurrentUser, p2p + QStringLiteral("\\Deep\\Below"), QStringLiteral("x"),
                     QStringLiteral("y"));
    store->setString(Hive::CurrentUser, kQuillmark, QStringLiteral("Name Format"), QStringLiteral("1"));
    store->setString(Hive::CurrentUser, kQuillmark, QString(), QStringLiteral("default"));
    store->setDword(Hive::CurrentUser, kQuillmark, QStringLiteral("Additive Handicapping"), 0);

    EXPECT_TRUE(store->keyExists(Hive::CurrentUser, kQuillmark + QStringLiteral("\\RecentFiles")));
    // P2P comes first although RecentFiles was created first: the lists are sorted by name. The
    // outer parentheses keep the macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ(store->subKeys(Hive::CurrentUser, kQuillmark),
              (QStringList{QStringLiteral("P2P"), QStringLiteral("RecentFiles")}));
    // The default value is listed under its empty name, which sorts ahead of the others.
    EXPECT_EQ(store->valueNames(Hive::CurrentUser, kQuillmark),
              (QStringList{QString(), QStringLiteral("Additive Handicapping"), QStringLiteral("Name Format")}));

    // Found in spite of the different case; the next call uses the original case and gets false
    // because the value is already gone.
    EXPECT_TRUE(store->deleteValue(Hive::CurrentUser, kQuillmark, QStringLiteral("name format")));
    EXPECT_FALSE(store->deleteValue(Hive::CurrentUser, kQuillmark, QStringLiteral("Name Format")));
    EXPECT_TRUE(store->deleteValue(Hive::CurrentUser, kQuillmark, QString()));
    EXPECT_EQ(store->valueNames(Hive::CurrentUser, kQuillmark), QStringList{QStringLiteral("Additive Handicapping")});

    // Takes the whole tree below the key with it, and the path is matched by the same rules as for
    // reading: either slash, any letter case.
    EXPECT_TRUE(store->deleteKey(Hive::CurrentUser, QStringLiteral("software/vantrow/quillmark/p2p")));
    EXPECT_FALSE(store->keyExists(Hive::CurrentUser, p2p));
    EXPECT_FALSE(store->keyExists(Hive::CurrentUser, p2p + QStringLiteral("\\Deep\\Below")));
    EXPECT_EQ(store->value(Hive::CurrentUser, p2p, QStringLiteral("Server")), std::nullopt);
    EXPECT_EQ(store->subKeys(Hive::CurrentUser, kQuillmark), QStringList{QStringLiteral("RecentFiles")});
    EXPECT_FALSE(store->deleteKey(Hive::CurrentUser, p2p));
    // A lone separator leaves no parts and so names the root.
    EXPECT_FALSE(store->deleteKey(Hive::CurrentUser, QStringLiteral("\\"))) << "a root is not deleted";
    EXPECT_TRUE(store->keyExists(Hive::CurrentUser, kQuillmark));
    expectSameAfterReopen(Hive::CurrentUser, kQuillmark);
}

// A value read, then changed by each way the store changes, reads as changed at once,
// under the spelling read before as under another.
TEST_P(SettingsBehaviour, AValueReadBeforeAChangeReadsTheChange)
{
    const QString key = kQuillmark + QStringLiteral("\\Options");
    const QString name = QStringLiteral("Name Format");
    struct Step {
        const char* what;
        std::function<void()> change;
        // What the value must read as after the change; nullopt means that it is absent.
        std::optional<RegValue> reads;
    };
    // The steps build on one another and must run in this order: "value deleted" needs the number
    // set before it, and "key made empty" brings back the key but must not bring back the value it
    // held. The lambdas capture by reference and are called while key and name are still alive.
    const std::vector<Step> steps = {
        {"set", [&] { store->setString(Hive::CurrentUser, key, name, QStringLiteral("1")); },
         RegValue::String(QStringLiteral("1"))},
        {"set again under another case",
         [&] {
             store->setString(Hive::CurrentUser, key.toLower(), QStringLiteral("name format"), QStringLiteral("2"));
         },
         RegValue::String(QStringLiteral("2"))},
        {"set as a number", [&] { store->setDword(Hive::CurrentUser, key, name, 3); }, RegValue::Dword(3)},
        {"value deleted", [&] { store->deleteValue(Hive::CurrentUser, key, name); }, std::nullopt},
        {"set once more", [&] { store->setDword(Hive::CurrentUser, key, name, 4); }, RegValue::Dword(4)},
        {"key deleted", [&] { store->deleteKey(Hive::CurrentUser, key); }, std::nullopt},
        {"key made empty", [&] { store->createKey(Hive::CurrentUser, key); }, std::nullopt},
        {"set after the key", [&] { store->setDword(Hive::CurrentUser, key, name, 5); }, RegValue::Dword(5)},
    };
    // Read before the first change, so that an absence the store has remembered must also give way
    // once the value is set.
    EXPECT_EQ(store->value(Hive::CurrentUser, key, name), std::nullopt);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(store->value(Hive::CurrentUser, key, name), step.reads);
        EXPECT_EQ(store->value(Hive::CurrentUser, key.toUpper(), name.toLower()), step.reads);
        // Read twice: the second read is the one remembered.
        EXPECT_EQ(store->value(Hive::CurrentUser, key, name), step.reads);
    }
}

// Ends the test names with Memory or Files instead of a number, so a failure shows which backing
// it came from.
INSTANTIATE_TEST_SUITE_P(Store, SettingsBehaviour, ::testing::Values(Backing::Memory, Backing::Files),
                         [](const auto& info) { return info.param == Backing::Memory ? "Memory" : "Files"; });

// ---------------------------------------------------------------------------------------
// Settings store: the files

class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString userFolder() const { return dir.filePath(QStringLiteral("config")); }
    // Two levels deep, so the link test can replace the folder above the one the store is given.
    QString machineFolder() const { return dir.filePath(QStringLiteral("machine/registry")); }
    QString userFile() const { return userFolder() + QStringLiteral("/user.reg.json"); }
    std::unique_ptr<SettingsStore> open() const
    {
        return std::make_unique<SettingsStore>(userFolder(), machineFolder());
    }
    // The damaged files that were put out of the way. The list is empty if the folder does not
    // exist.
    QStringList asideFiles() const
    {
        return QDir(userFolder()).entryList({QStringLiteral("user.reg.json.damaged-*")}, QDir::Files);
    }

    QTemporaryDir dir;
};

TEST_F(SettingsFiles, NothingIsWrittenUntilAChangeAndThenEachRootHasItsFile)
{
    auto store = open();
    // Opening a store must not make its folders; they appear with the first change that has to be
    // saved.
    EXPECT_FALSE(QFileInfo::exists(userFolder()));
    EXPECT_FALSE(QFileInfo::exists(machineFolder()));
    store->createKey(Hive::CurrentUser, QString());  // no change
    EXPECT_FALSE(QFileInfo::exists(userFolder()));

    // One change in each of the three roots: the user's goes to the user folder, and the other two
    // go to separate files in the machine folder.
    store->setString(Hive::CurrentUser, kQuillmark, QStringLiteral("HTML Folder"), QStringLiteral("/web"));
    store->setDword(Hive::LocalMachine, kQuillmark, QStringLiteral("Rounding"), 2);
    store->setString(Hive::ClassesRoot, QStringLiteral(".pairs"), QString(), QStringLiteral("QuillmarkResults"));
    EXPECT_TRUE(QFileInfo::exists(userFile()));
    EXPECT_TRUE(QFileInfo::exists(machineFolder() + QStringLiteral("/machine.reg.json")));
    EXPECT_TRUE(QFileInfo::exists(machineFolder() + QStringLiteral("/classes.reg.json")));
    // Qt gives each class of user its own hexadecimal digit, so 0x0077 covers the group and
    // others; an octal 077 would test other bits.
    EXPECT_EQ(QFileInfo(userFile()).permissions() & 0x0077, QFileDevice::Permissions())
        << "the per-user settings are private";
    EXPECT_EQ(QFileInfo(userFile()).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(SettingsFiles, TheFileIsReadableTextWithTypesAndCaseKept)
{
    // The store is gone by the end of this statement, so the file read next holds whatever was
    // saved by then.
    open()->setDword(Hive::CurrentUser, kQuillmark, QStringLiteral("Unique Numbering"), 1);
    const QByteArray text = Slurp(userFile());
    // Looks for pieces of the text rather than the whole, so the layout of the file may change
    // without breaking the test.
    EXPECT_TRUE(text.contains("\"Quillmark\"")) << text.constData();
    EXPECT_TRUE(text.contains("\"Unique Numbering\"")) << text.constData();
    EXPECT_TRUE(text.contains("\"dword\"")) << text.constData();
}

struct DamageCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* label;
    QByteArray contents;
};

// Adds the parameter through WithParamInterface because SettingsFiles is already a gtest Test;
// TestWithParam would bring in that base a second time.
class DamagedFile : public SettingsFiles, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsSetAsideAndTheStoreStartsEmptyForThatRootOnly)
{
    // Gives the machine root a good file first, so the test can show that damage to the user's
    // file does not reach it.
    open()->setDword(Hive::LocalMachine, kQuillmark, QStringLiteral("Rounding"), 2);
    // Only the machine root has been saved so far, so the user folder does not exist yet, and
    // WriteFileAtomically raises when the folder is missing.
    ASSERT_TRUE(QDir().mkpath(userFolder()));
    WriteFileAtomically(userFile(), GetParam().contents);

    auto store = open();
    EXPECT_TRUE(store->subKeys(Hive::CurrentUser, QString()).isEmpty());
    EXPECT_EQ(store->dwordValue(Hive::LocalMachine, kQuillmark, QStringLiteral("Rounding")), 2u)
        << "the other roots are untouched";
    const QStringList aside = asideFiles();
    // Exactly one file must be set aside, and its bytes are compared in full, so the user's old
    // settings can still be recovered by hand.
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(Slurp(userFolder() + QLatin1Char('/') + aside.first()), GetParam().contents) << "kept as it was";
    EXPECT_FALSE(QFileInfo::exists(userFile()));
    ASSERT_EQ(store->loadProblems().size(), 1);
    // The message has to name the file set aside, so a reader of it can find the old contents.
    EXPECT_TRUE(store->loadProblems().first().contains(aside.first()));

    // The damaged file no longer stands under the usual name, so a new one can be saved there, and
    // a store opened afterwards loads it without a complaint.
    store->setString(Hive::CurrentUser, kQuillmark, QStringLiteral("Name Format"), QStringLiteral("2"));
    EXPECT_EQ(open()->stringValue(Hive::CurrentUser, kQuillmark, QStringLiteral("Name Format")), QStringLiteral("2"));
    EXPECT_TRUE(open()->loadProblems().isEmpty());
}

// Puts a correct header before the body, so what is wrong in a case comes from the body alone. The
// header ends in a comma, so the body must hold at least one member.
QByteArray UserFile(const char* body)
{
    return QByteArray(R"({"format":"quillmark-registry","version":1,"root":"HKEY_CURRENT_USER",)") + body + "}";
}

// Some cases are broken JSON: "cut_short" opens five braces and closes two. Others are well formed
// but break a rule: another root or version, an unknown type, or a number that is no dword, such
// as 4294967296, one more than 32 bits can hold. Two names differing only by case would be one key
// to the store, and a name with a backslash could not be told from a path. The size case is one
// byte over 16 MiB.
INSTANTIATE_TEST_SUITE_P(
    Settings, DamagedFile,
    ::testing::Values(
        DamageCase{"not_json", "<settings>\x01\xff"},
        DamageCase{"cut_short", UserFile(R"("keys":{"Software":{"values":{"A":{"type":"sz","data":"x"})")},
        DamageCase{"another_root", R"({"format":"quillmark-registry","version":1,"root":"HKEY_CLASSES_ROOT"})"},
        DamageCase{"newer_version", R"({"format":"quillmark-registry","version":2,"root":"HKEY_CURRENT_USER"})"},
        DamageCase{"unknown_type", UserFile(R"("values":{"A":{"type":"expand_sz","data":"%TEMP%"}})")},
        DamageCase{"dword_too_large", UserFile(R"("values":{"A":{"type":"dword","data":4294967296}})")},
        DamageCase{"dword_fraction", UserFile(R"("values":{"A":{"type":"dword","data":1.5}})")},
        DamageCase{"dword_negative", UserFile(R"("values":{"A":{"type":"dword","data":-1}})")},
        DamageCase{"names_differing_by_case", UserFile(R"("keys":{"Software":{},"SOFTWARE":{}})")},
        DamageCase{"key_with_separator", UserFile(R"("keys":{"A\\B":{}})")},
        DamageCase{"over_16_MiB", QByteArray(16 * 1024 * 1024 + 1, ' ')}),
    [](const auto& info) { return std::string(info.param.label); });

// A link put on the way to the settings after the store was made (the folder, or one
// above it, moved and linked to someone else's tree) is refused: the save fails, naming
// it, and nothing lands in the other tree. The user's own link, there when the store was
// made, is followed, and stays a link.
TEST_F(SettingsFiles, ALinkPutOnTheWayLaterIsRefusedAndTheUsersOwnIsFollowed)
{
    struct Case {
        const char* name;
        const char* linked;  // under the case's folder
        Hive hive;
        bool before;  // linked before the store was made
    };
    // The first and third cases use the same path, so each round has to clear away the link left
    // by an earlier one. In the second, the link stands one level above the folder given to the
    // store, so checking that folder alone would miss it.
    const Case cases[] = {
        {"the user's folder, later", "config", Hive::CurrentUser, false},
        {"a folder above the machine's, later", "machine", Hive::LocalMachine, false},
        {"the user's folder, their own link", "config", Hive::CurrentUser, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir other;
        const QString link = dir.filePath(QLatin1String(c.linked));
        // The folder an earlier link pointed to went with its QTemporaryDir, so the link dangles.
        // QDir would not find a folder there, and the link has to be removed as a file.
        if (QFileInfo(link).isSymLink())
            ASSERT_TRUE(QFile::remove(link));  // the case before's
        QDir(link).removeRecursively();
        const auto linkIt = [&] { ASSERT_TRUE(QFile::link(other.path(), link)); };
        if (c.before)
            linkIt();
        auto store = open();
        if (!c.before) {
            // A save that works first, so a real folder stands where the link is then put and the
            // store has already used it.
            store->setString(c.hive, kQuillmark, QStringLiteral("Before"), QStringLiteral("x"));
            ASSERT_TRUE(QDir(link).removeRecursively());
            linkIt();
        }
        const auto save = [&] { store->setString(c.hive, kQuillmark, QStringLiteral("Name"), QStringLiteral("y")); };
        // The save must go through the user's own link without replacing it by a real folder, so
        // the files turn up in the other tree.
        if (c.before) {
            save();
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_FALSE(QDir(other.path()).isEmpty());
            continue;
        }
        try {
            save();
            ADD_FAILURE() << "written through the link";
        } catch (const Error& e) {
            // The message names the link itself; in the machine case that is the parent of the
            // folder being written to.
            EXPECT_TRUE(e.description().contains(QStringLiteral("Refused to write through the symbolic link ") + link))
                << e.description().toStdString();
        }
        // In the machine case this also shows that the registry folder was not created behind the
        // link before the save was refused.
        EXPECT_TRUE(QDir(other.path()).isEmpty());
    }
}

// Makes every save fail: the settings folder is replaced by a plain file.
void BreakFolder(const QString& folder)
{
    // The folder must exist, so a store has to have saved into it before this is called. A file in
    // its place stops the saves even for root, who would not be held back by permissions. A failed
    // ASSERT leaves this function only, not the test that called it.
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".moved")));
    WriteFileAtomically(folder, "not a folder");
}

TEST_F(SettingsFiles, AFailedSaveRaisesAndLeavesMemoryAsTheFileHasIt)
{
    auto store = open();
    const QString recent = kQuillmark + QStringLiteral("\\RecentFiles");
    // These two saves create the folder that BreakFolder moves and set the state that each failed
    // change below must leave untouched.
    store->setString(Hive::CurrentUser, recent, QStringLiteral("F1"), QStringLiteral("a.pairs"));
    store->setDword(Hive::CurrentUser, kQuillmark, QStringLiteral("Rounding"), 2);
    BreakFolder(userFolder());

    try {
        // The change needs two new keys and a value. When the save fails all of it must be undone,
        // so not even the upper key may remain in memory.
        store->setString(Hive::CurrentUser, kQuillmark + QStringLiteral("\\New\\Key"), QStringLiteral("V"),
                         QStringLiteral("x"));
        ADD_FAILURE() << "a save that failed was taken as done";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(userFolder())) << e.description().toStdString();
    }
    EXPECT_FALSE(store->keyExists(Hive::CurrentUser, kQuillmark + QStringLiteral("\\New")));
    EXPECT_THROW(store->createKey(Hive::CurrentUser, kQuillmark + QStringLiteral("\\Other")), Error);
    EXPECT_FALSE(store->keyExists(Hive::CurrentUser, kQuillmark + QStringLiteral("\\Other")));
    EXPECT_THROW(store->setString(Hive::CurrentUser, kQuillmark, QStringLiteral("HTML Folder"), QStringLiteral("x")),
                 Error);
    // The value that could not be saved must not be listed either, or the store would show a
    // setting that is lost at the next start.
    EXPECT_EQ(store->valueNames(Hive::CurrentUser, kQuillmark), QStringList{QStringLiteral("Rounding")});
    // Overwrites under another letter case: after the failure both the old number and the old
    // spelling of the name must be back.
    EXPECT_THROW(store->setDword(Hive::CurrentUser, kQuillmark, QStringLiteral("rounding"), 3), Error);
    EXPECT_EQ(store->dwordValue(Hive::CurrentUser, kQuillmark, QStringLiteral("Rounding")), 2u);
    // A failed deletion must put the value back under its name, and a failed deleteKey must put
    // back the key with what it held.
    EXPECT_THROW(store->deleteValue(Hive::CurrentUser, kQuillmark, QStringLiteral("Rounding")), Error);
    EXPECT_EQ(store->dwordValue(Hive::CurrentUser, kQuillmark, QStringLiteral("Rounding")), 2u);
    EXPECT_EQ(store->valueNames(Hive::CurrentUser, kQuillmark), QStringList{QStringLiteral("Rounding")});
    EXPECT_THROW(store->deleteKey(Hive::CurrentUser, recent), Error);
    EXPECT_EQ(store->stringValue(Hive::CurrentUser, recent, QStringLiteral("F1")), QStringLiteral("a.pairs"));

    // The machine-wide roots have their own folder and still save.
    store->setDword(Hive::LocalMachine, kQuillmark, QStringLiteral("Rounding"), 1);
    // The new store opens although a plain file still stands in place of the user folder, and the
    // value it finds shows that the save reached the disk.
    EXPECT_EQ(open()->dwordValue(Hive::LocalMachine, kQuillmark, QStringLiteral("Rounding")), 1u);
}

}  // namespace
}  // namespace qm

/*
 * Exercises a settings layer that keeps machine-wide values in both an XML file and a settings
 * store, and per-user values in the store alone. A machine read tries the file first, then the
 * store, then the caller's default, and a value found only in the store is copied into the file. A
 * write goes to both places where the file can take it. The tests change one side directly and
 * then read through the registry to see which side answered. Each test has its own temporary
 * folder and an empty store, so it starts with no file at all.
 */
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "tests/support/ExpectError.h"
#include "tests/support/Scripted.h"
#include "tests/foundation/ProgramKeyText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace qm {
namespace {

// Compared byte for byte with the file on disk, so the CRLF line ends and the indentation count.
// There is no quillmark level yet; it appears when a value is first written.
const QByteArray kSkeleton =
    "<settings>\r\n  <hkey_local_machine>\r\n    <software>\r\n      <vantrow>\r\n      </vantrow>\r\n"
    "    </software>\r\n  </hkey_local_machine>\r\n</settings>\r\n";

class RegistryTest : public testing::Test {
protected:
    QString xmlPath() const { return registry.settingsXmlPath(); }
    // Reads the disk at each call, so it shows what was really saved and not a document the
    // registry holds in memory. A file that cannot be opened gives empty bytes.
    QByteArray xml() const
    {
        QFile f(xmlPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeXml(const QByteArray& bytes) const
    {
        // A test may place its file before the registry has made the folder, so the folder has to
        // be created first.
        QDir().mkpath(QFileInfo(xmlPath()).path());
        WriteFileAtomically(xmlPath(), bytes);
    }

    // Declared first so that it is destroyed last: the folder is deleted from disk with this
    // object, and the members below work inside it.
    QTemporaryDir root;
    FolderMap folders = FolderMap::UnderRoot(root.path());
    SettingsStore store;
    FakeClock clock;
    Trace trace{folders, clock};
    Registry registry{folders, store, &trace};
};

TEST_F(RegistryTest, SettingsFileLivesInPellmontUnderCommonAppData)
{
    EXPECT_EQ(xmlPath(), folders.path(Folder::CommonAppData) + "/Pellmont/Settings.xml");
}

TEST_F(RegistryTest, MissingFileIsCreatedWithTheSkeleton)
{
    // A read is enough to create the file. The value is in neither place, so the default comes
    // back and nothing but the skeleton is written.
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Bridgemate Pro", "none"), "none");
    EXPECT_EQ(xml(), kSkeleton);
    const QFileDevice::Permissions p = QFile::permissions(xmlPath());
    EXPECT_FALSE(p & QFileDevice::WriteOther) << "never writable by everyone";
    EXPECT_FALSE(QFile::permissions(QFileInfo(xmlPath()).path()) & QFileDevice::WriteOther);
}

TEST_F(RegistryTest, MachineValueOnlyInTheStoreIsCopiedIntoTheFile)
{
    store.setString(Hive::LocalMachine, kKey, "Duplimate Folder", "/dup");
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Duplimate Folder", ""), "/dup");
    // The space in the value name becomes an underscore, since an XML element name cannot hold a
    // space.
    EXPECT_TRUE(xml().contains("<Duplimate_Folder>/dup</Duplimate_Folder>")) << xml().constData();
    // The two places now disagree: the store says /changed and the file still says /dup. The file
    // must win.
    store.setString(Hive::LocalMachine, kKey, "Duplimate Folder", "/changed");
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Duplimate Folder", ""), "/dup")
        << "the next read comes from the file";

    store.setDword(Hive::LocalMachine, kKey, "Bridgemate Poll", 5);
    // Numbers are copied the same way, as decimal text. The default of 3 differs from the stored
    // 5, so falling back to it would show.
    EXPECT_EQ(registry.GetRegLong(Hive::LocalMachine, kKey, "Bridgemate Poll", 3), 5);
    EXPECT_TRUE(xml().contains("<Bridgemate_Poll>5</Bridgemate_Poll>"));
}

TEST_F(RegistryTest, WritingGoesToTheFileAndTheStore)
{
    EXPECT_TRUE(registry.SetRegLong(Hive::LocalMachine, kKey, "Rounding", 2));
    EXPECT_EQ(store.value(Hive::LocalMachine, kKey, "Rounding"), RegValue::Dword(2));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml()));
    // The levels of the key are lower-case elements, while the value name keeps its capital.
    const QDomElement rounding = doc.documentElement()
                                     .firstChildElement("hkey_local_machine")
                                     .firstChildElement("software")
                                     .firstChildElement("vantrow")
                                     .firstChildElement("quillmark")
                                     .firstChildElement("Rounding");
    ASSERT_FALSE(rounding.isNull()) << xml().constData();
    EXPECT_EQ(rounding.text(), "2");
    EXPECT_EQ(registry.GetRegLong(Hive::LocalMachine, kKey, "Rounding", 4), 2);
    EXPECT_EQ(registry.GetRegLong(Hive::LocalMachine, "SOFTWARE/Vantrow/Quillmark", "Rounding", 4), 2)
        << "key paths match in any case, with / read as \\";
}

TEST_F(RegistryTest, ChangesByAnotherProgramAreSeenAtTheNextRead)
{
    registry.SetRegString(Hive::LocalMachine, kKey, "Slave Folder", "/one");
    QByteArray bytes = xml();
    // The new text is as long as the old, so the file size alone does not give the edit away.
    bytes.replace("/one", "/two");
    WriteFileAtomically(xmlPath(), bytes);
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Slave Folder", ""), "/two");
}

TEST_F(RegistryTest, TextIsEscapedTwiceInTheFile)
{
    registry.SetRegString(Hive::LocalMachine, kKey, "Public Options", "a&b");
    // The value is escaped once as text, a&b to a&amp;b, and the XML writer then escapes that
    // ampersand again, giving a&amp;amp;b. Reading has to undo both steps.
    EXPECT_TRUE(xml().contains("<Public_Options>a&amp;amp;b</Public_Options>")) << xml().constData();
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Public Options", ""), "a&b");
    // This value mixes real angle brackets with text that already looks like an escape. One
    // unescape too many would turn the literal &lt; into a bracket, and one too few would leave
    // the brackets escaped.
    registry.SetRegString(Hive::LocalMachine, kKey, "Public Options", "<x> &lt;");
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Public Options", ""), "<x> &lt;");
}

TEST_F(RegistryTest, IntegerElementThatIsNotANumberFallsBackToTheStore)
{
    writeXml(
        "<settings><hkey_local_machine><software><vantrow><quillmark>"
        "<IMP_rounding>abc</IMP_rounding></quillmark></vantrow></software></hkey_local_machine></settings>");
    store.setDword(Hive::LocalMachine, kKey, "IMP rounding", 3);
    // Three outcomes can be told apart here: the file holds abc, the store 3 and the default is 0.
    // Getting 3 shows that an unreadable number counts as absent from the file and the search goes
    // on to the store.
    EXPECT_EQ(registry.GetRegLong(Hive::LocalMachine, kKey, "IMP rounding", 0), 3);
}

TEST_F(RegistryTest, FileWithoutMachineElementServesNothingAndIsNeverSavedOver)
{
    // This is well-formed XML without the hkey_local_machine element, so it is treated as somebody
    // else's file and not as a damaged one. Reads and writes still succeed through the store, and
    // the file's bytes stay as they were.
    const QByteArray foreign = "<settings><other/></settings>";
    writeXml(foreign);
    store.setString(Hive::LocalMachine, kKey, "Bridgepad", "/bp");
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Bridgepad", ""), "/bp");
    EXPECT_TRUE(registry.SetRegString(Hive::LocalMachine, kKey, "Bridgepad", "/new"));
    EXPECT_EQ(store.stringValue(Hive::LocalMachine, kKey, "Bridgepad"), "/new");
    EXPECT_EQ(xml(), foreign);
}

TEST_F(RegistryTest, DamagedFileIsSetAsideAndANewOneStarted)
{
    // The elements are left open, so the parser rejects the file. Unlike a foreign file, this one
    // is moved away and replaced.
    const QByteArray damaged = "<settings><hkey_local_machine><software>";
    writeXml(damaged);
    trace.RestartTraceFile();
    EXPECT_TRUE(registry.SetRegString(Hive::LocalMachine, kKey, "Bridgepad", "/bp"));
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Bridgepad", ""), "/bp");
    QFile aside(xmlPath() + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The copy set aside must hold the original bytes exactly, so its owner can still recover
    // settings from it.
    EXPECT_EQ(aside.readAll(), damaged);
    EXPECT_TRUE(xml().contains("<Bridgepad>/bp</Bridgepad>"));
    QFile traceFile(trace.filePath());
    ASSERT_TRUE(traceFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(traceFile.readAll().contains("Settings.xml.damaged"));

    // The first copy is still there, so the second damaged file needs a numbered name to avoid
    // overwriting it. This time a read triggers the move, where a write did before.
    writeXml(damaged);
    registry.GetRegString(Hive::LocalMachine, kKey, "Bridgepad", "");
    EXPECT_TRUE(QFileInfo::exists(xmlPath() + ".damaged-2")) << "an earlier damaged copy is kept";
}

TEST_F(RegistryTest, ValueNamesThatCannotBeElementsUseTheStoreAlone)
{
    // An empty name cannot be an element, nor can one that starts with a digit such as 1st. The
    // doubled backslash also makes an empty key level. Such writes still report success because
    // the store takes them.
    EXPECT_TRUE(registry.SetRegString(Hive::LocalMachine, kKey, "", "default value"));
    EXPECT_TRUE(registry.SetRegString(Hive::LocalMachine, kKey + "\\\\Odd", "1st", "x"));
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "", ""), "default value");
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey + "\\\\Odd", "1st", ""), "x");
}

// Qt's firstChildElement returns the first child of whatever name when it is given an empty one.
// An empty value name or key level passed on to it would thus read or overwrite an unrelated
// element, such as Rounding here.
TEST_F(RegistryTest, EmptyNamesAndLevelsNeverMatchAnotherElement)
{
    ASSERT_TRUE(registry.SetRegLong(Hive::LocalMachine, kKey, "Rounding", 2));
    ASSERT_TRUE(registry.SetRegString(Hive::LocalMachine, kKey + "\\Empty Key", "x", "1"));
    EXPECT_TRUE(registry.SetRegString(Hive::LocalMachine, kKey, "", "x"));
    // The trailing backslash makes an empty last level. Dropping that level would put Folder
    // directly under quillmark, which is checked further down.
    EXPECT_TRUE(registry.SetRegString(Hive::LocalMachine, kKey + "\\", "Folder", "/data"));
    EXPECT_TRUE(registry.SetRegString(Hive::LocalMachine, kKey + "\\\\Deeper", "Folder", "/other"));
    EXPECT_EQ(registry.GetRegLong(Hive::LocalMachine, kKey, "Rounding", 0), 2);
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "", ""), "x");
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey + "\\", "Folder", ""), "/data");
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml()));
    const QDomElement quillmark = doc.documentElement()
                                      .firstChildElement("hkey_local_machine")
                                      .firstChildElement("software")
                                      .firstChildElement("vantrow")
                                      .firstChildElement("quillmark");
    EXPECT_EQ(quillmark.firstChildElement("Rounding").text(), "2") << xml().constData();
    EXPECT_TRUE(quillmark.firstChildElement("Folder").isNull()) << xml().constData();

    // A key element with nothing in it is still a key.
    writeXml(
        "<settings><hkey_local_machine><software><vantrow><quillmark><mp_plugins><ebu/>"
        "<Value>3</Value></mp_plugins></quillmark></vantrow></software></hkey_local_machine></settings>");
    // The ebu element has neither text nor children and counts as a key, while Value holds text
    // and is a value, so it is left out. The key MP Plugins is found as mp_plugins.
    EXPECT_EQ(registry.GetRegSubKeys(Hive::LocalMachine, kKey + "\\MP Plugins", ""), QStringList{"ebu"});
}

TEST_F(RegistryTest, EveryValueReadsBackAndLeavesTheFileReadable)
{
    // Half of a surrogate pair with no partner is not valid Unicode and cannot be written as
    // proper UTF-8.
    const QString lone = QString(QChar(0xD800)) + u'x';
    // These values strain the round trip in different ways: markup and text that looks like
    // escapes, white space and line ends that an XML parser may drop or normalise, and characters
    // that XML 1.0 does not allow, such as code 1 or 0xFFFF.
    const QString values[] = {
        "a<b>c",
        "&amp;",
        "&lt;&gt;",
        "&#1;",
        "a&amp;#1;b",
        "]]>",
        "<![CDATA[x",
        "<!-- x -->",
        "--",
        "tab\tand\nline",
        "   ",
        "\n",
        " lead and trail ",
        QString("a") + QChar(1) + "b",
        "cr\r\nlf",
        QString(QChar(0x1F)),
        QString(QChar(0xFFFF)),
        QString(QChar(0xFFFE)),
        lone,
        QString::fromUtf8("pa\xC5\x82ka \xE2\x82\xAC \xF0\x9F\x82\xA1"),
        "\"quoted\" 'single'",
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_TRUE(registry.SetRegString(Hive::LocalMachine, kKey, "Hostile", value));
        EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Hostile", "?"), value);
        // A second registry starts without the first one's document, as another run of the program
        // would. Its store holds the value too, so the read must be right whether the file or the
        // store answers.
        SettingsStore otherStore;
        otherStore.setString(Hive::LocalMachine, kKey, "Hostile", value);
        Registry other(folders, otherStore, &trace);
        EXPECT_EQ(other.GetRegString(Hive::LocalMachine, kKey, "Hostile", "?"), value);
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(xml())) << xml().constData();
        // A file the registry could not parse again would have been set aside, so this catches a
        // value that spoils the file for later readers.
        EXPECT_FALSE(QFileInfo::exists(xmlPath() + ".damaged"));
    }
    // What the file already holds is unescaped once, not twice.
    writeXml(
        "<settings><hkey_local_machine><software><vantrow><quillmark><Odd>a&amp;#1;b</Odd>"
        "</quillmark></vantrow></software></hkey_local_machine></settings>");
    // The XML parser turns &amp; into an ampersand, which leaves the plain text a&#1;b. That text
    // is the value; decoding it again would produce a control character.
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Odd", ""), "a&#1;b");
    EXPECT_TRUE(registry.SetRegString(Hive::LocalMachine, kKey, "Odd", "a&#1;b"));
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Odd", ""), "a&#1;b");
}

TEST_F(RegistryTest, TextHoldingANulIsRefusedAndTheStoredValueStays)
{
    // The character is appended as a QChar because a C string would end at it. The result is five
    // characters long.
    const QString nul = QString("ab") + QChar(0) + "cd";
    for (const Hive root : {Hive::LocalMachine, Hive::CurrentUser}) {
        EXPECT_TRUE(registry.SetRegString(root, kKey, "Kept", "before"));
        // The refusal must come before either place is changed, so the checks below expect the old
        // text from the registry, the store and the file.
        EXPECT_TRUE(ExpectError([&] { registry.SetRegString(root, kKey, "Kept", nul); }, kUserError,
                                "The setting Kept in " + kKey + " cannot hold a NUL character", "Registry"));
        EXPECT_EQ(registry.GetRegString(root, kKey, "Kept", "?"), "before");
        EXPECT_EQ(store.stringValue(root, kKey, "Kept"), "before");
    }
    EXPECT_TRUE(xml().contains("<Kept>before</Kept>")) << xml().constData();
}

TEST_F(RegistryTest, NumbersThatAreNotFiniteReadAsTheDefault)
{
    // Number parsers commonly accept nan and inf as words, and 1e400 is beyond the range of a
    // double. The store has no Rounding, so the result falls through to the default of 7.
    for (const char* text : {"nan", "NaN", "inf", "-inf", "1e400"}) {
        writeXml(QByteArray("<settings><hkey_local_machine><software><vantrow><quillmark><Rounding>") + text
                 + "</Rounding></quillmark></vantrow></software></hkey_local_machine></settings>");
        EXPECT_EQ(registry.GetRegLong(Hive::LocalMachine, kKey, "Rounding", 7), 7) << text;
    }
}

TEST_F(RegistryTest, AFileNestedDeeperThanAnyKeyIsDamaged)
{
    QByteArray deep = "<settings><hkey_local_machine>";
    for (int i = 0; i < 100; ++i)
        deep += "<k>";
    for (int i = 0; i < 100; ++i)
        deep += "</k>";
    deep += "</hkey_local_machine></settings>";
    // The first input is well-formed and fails for its depth alone. The second has 100000 opening
    // tags and closes none of them.
    for (const QByteArray& bytes :
         {deep, QByteArray("<settings><hkey_local_machine>") + QByteArray(100000, 'x').replace("x", "<k>")}) {
        writeXml(bytes);
        // Removing the last round's copy keeps the check below honest: a leftover would satisfy
        // it, and the new copy would get a numbered name instead.
        QFile::remove(xmlPath() + ".damaged");
        EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Folder", "none"), "none");
        EXPECT_TRUE(QFileInfo::exists(xmlPath() + ".damaged"));
        EXPECT_EQ(xml(), kSkeleton);
    }
}

TEST_F(RegistryTest, TheFileIsParsedAgainOnlyWhenItChanges)
{
    // Another program's edit that keeps the file's identity, size and time is not
    // looked at again; one that changes any of them is.
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1700000000);
    // Edits through the open file, because an atomic write may put a new file in its place and
    // change its identity. The resize cuts off old bytes if the text got shorter, and the time is
    // set last because writing changes it. A failed ASSERT leaves only this lambda, not the test.
    const auto editInPlace = [this, &stamp](const QByteArray& from, const QByteArray& to) {
        QFile f(xmlPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        bytes.replace(from, to);
        f.seek(0);
        f.write(bytes);
        f.resize(bytes.size());
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    };
    ASSERT_TRUE(registry.SetRegString(Hive::LocalMachine, kKey, "Folder", "/one"));
    // The text stays the same, but the file gets the fixed time. The read that follows makes the
    // registry remember that time, which the next edit depends on.
    editInPlace("/one", "/one");
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Folder", ""), "/one");
    editInPlace("/one", "/two");
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Folder", ""), "/one") << "the kept document serves";
    // The new text is two characters longer, so the size differs even though the time is again the
    // same.
    editInPlace("/two", "/three");
    EXPECT_EQ(registry.GetRegString(Hive::LocalMachine, kKey, "Folder", ""), "/three");
}

TEST_F(RegistryTest, PerUserValuesOfTheWrongTypeReadAsTheDefault)
{
    // One value is a number read as text, the other is text read as a number. Neither is
    // converted, not even 24, which would parse; in the machine file, by contrast, numbers are
    // kept as text.
    store.setDword(Hive::CurrentUser, kKey, "HTML Folder", 7);
    store.setString(Hive::CurrentUser, kKey, "Available Boards", "24");
    EXPECT_EQ(registry.GetRegString(Hive::CurrentUser, kKey, "HTML Folder", "dflt"), "dflt");
    EXPECT_EQ(registry.GetRegLong(Hive::CurrentUser, kKey, "Available Boards", 36), 36);
    EXPECT_FALSE(QFileInfo::exists(xmlPath())) << "per-user values never touch the machine file";
}

TEST_F(RegistryTest, PerUserStringsAreReadWholeUpToANul)
{
    const QString longText(300, u'z');
    EXPECT_TRUE(registry.SetRegString(Hive::CurrentUser, kKey, "Long", longText));
    EXPECT_EQ(registry.GetRegString(Hive::CurrentUser, kKey, "Long", ""), longText);
    // Stored directly, since SetRegString refuses such text. Reading stops at the NUL and returns
    // the first two characters.
    store.setString(Hive::CurrentUser, kKey, "Nul", QString("ab") + QChar(0) + "cd");
    EXPECT_EQ(registry.GetRegString(Hive::CurrentUser, kKey, "Nul", ""), "ab");
    EXPECT_TRUE(registry.SetRegLong(Hive::CurrentUser, kKey, "Negative", -5));
    EXPECT_EQ(registry.GetRegLong(Hive::CurrentUser, kKey, "Negative", 0), -5);
}

TEST_F(RegistryTest, SubKeysAreKeysOnlyFromBothStores)
{
    EXPECT_TRUE(registry.GetRegSubKeys(Hive::CurrentUser, kKey + "\\Nothing", "").isEmpty());
    EXPECT_TRUE(registry.GetRegSubKeys(Hive::LocalMachine, kKey + "\\Nothing", "").isEmpty());

    // The elements ebu and xml_only contain further elements and are keys. Value_Element holds
    // only text, so it is a value and must not be listed.
    writeXml(
        "<settings><hkey_local_machine><software><vantrow><quillmark><mp_plugins>"
        "<ebu><Last>1</Last></ebu><xml_only><Last>2</Last></xml_only><Value_Element>3</Value_Element>"
        "</mp_plugins></quillmark></vantrow></software></hkey_local_machine></settings>");
    const QString plugins = kKey + "\\MP Plugins";
    // This is the same key as ebu in the file, in another case. The merged list shows it once,
    // with the store's spelling.
    store.setString(Hive::LocalMachine, plugins + "\\EBU", "x", "1");
    store.setString(Hive::LocalMachine, plugins + "\\Extra", "x", "1");
    store.setString(Hive::LocalMachine, plugins, "Value In Store", "1");
    QStringList all = registry.GetRegSubKeys(Hive::LocalMachine, plugins, "");
    // Sorted because the order of the names is not part of what is tested.
    all.sort();
    EXPECT_EQ(all, (QStringList{"EBU", "Extra", "xml_only"}));
    // The filter ignores case: e keeps EBU and Extra and drops xml_only.
    QStringList withE = registry.GetRegSubKeys(Hive::LocalMachine, plugins, "e");
    withE.sort();
    EXPECT_EQ(withE, (QStringList{"EBU", "Extra"}));
    EXPECT_EQ(registry.GetRegSubKeys(Hive::CurrentUser, plugins, ""), QStringList()) << "per-user keys only";
}

TEST_F(RegistryTest, DeleteValueIsFromTheStore)
{
    store.setString(Hive::CurrentUser, kKey, "Gone", "x");
    EXPECT_TRUE(registry.DeleteRegValue(Hive::CurrentUser, kKey, "Gone"));
    // Nothing is left to delete the second time, and the result says so.
    EXPECT_FALSE(registry.DeleteRegValue(Hive::CurrentUser, kKey, "Gone"));
}

TEST_F(RegistryTest, FileTypeRegistration)
{
    EXPECT_FALSE(registry.IsFileTypeRegistered("prs"));
    // Registration links the extension to a class, and the class to a command under its verb. An
    // icon index of -1 writes no DefaultIcon key.
    EXPECT_TRUE(registry.RegisterFileType("prs", "/usr/bin/quillmark", "QuillmarkResults", "open", "", true, -1));
    EXPECT_TRUE(registry.IsFileTypeRegistered("prs"));
    // The leading dot is optional, both here and when registering.
    EXPECT_TRUE(registry.IsFileTypeRegistered(".prs"));
    EXPECT_EQ(store.stringValue(Hive::ClassesRoot, ".prs", ""), "QuillmarkResults");
    EXPECT_EQ(store.stringValue(Hive::ClassesRoot, "QuillmarkResults\\shell\\open\\command", ""),
              "\"/usr/bin/quillmark\" \"%1\"");
    EXPECT_FALSE(store.keyExists(Hive::ClassesRoot, ".prs\\DefaultIcon"));

    // An existing class is kept; a command present is left alone unless overwriting.
    store.setString(Hive::ClassesRoot, ".pairs", "", "OtherClass");
    // The extension already names OtherClass, so the command goes under that class and the one
    // passed in is not used. The extra argument lands between the program and the file name.
    EXPECT_TRUE(registry.RegisterFileType(".pairs", "/bin/q", "QuillmarkResults", "open", "-N", false, 2));
    EXPECT_EQ(store.stringValue(Hive::ClassesRoot, "OtherClass\\shell\\open\\command", ""), "\"/bin/q\" -N \"%1\"");
    EXPECT_EQ(store.stringValue(Hive::ClassesRoot, ".pairs\\DefaultIcon", ""), "/bin/q,2");
    // The result is false because the existing command was kept, yet the icon is still updated.
    // Index 0 adds no suffix to the path, where index 2 gave /bin/q,2.
    EXPECT_FALSE(registry.RegisterFileType(".pairs", "/bin/other", "QuillmarkResults", "open", "", false, 0));
    EXPECT_EQ(store.stringValue(Hive::ClassesRoot, ".pairs\\DefaultIcon", ""), "/bin/other");
    EXPECT_EQ(store.stringValue(Hive::ClassesRoot, "OtherClass\\shell\\open\\command", ""), "\"/bin/q\" -N \"%1\"");
}

}  // namespace
}  // namespace qm

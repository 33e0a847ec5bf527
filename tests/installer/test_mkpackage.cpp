// mkpackage: a script text and a folder become a package the reader reads back.
#include "installer/DrtCommands.h"
#include "tests/installer/InstallerTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace qm {
namespace {

// Checks that a script text and a folder of files become a package that the package reader gives
// back record by record. WriteTestFile plants the inputs, RunMkPackage joins them into one file,
// and the reader then takes the records in the order of the script, with a record's data fetched
// before the next record is asked for. The second test calls the builder directly with faulty
// scripts and looks at the message.
bool WriteTestFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(MkPackage, BuildsEveryKindOfRecordFromAScriptText)
{
    QTemporaryDir dir;
    const QString files = dir.filePath(QStringLiteral("files"));
    ASSERT_TRUE(WriteTestFile(files + QStringLiteral("/bin/quillmark"), "program bytes"));
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("setup")), "IMAGE"));
    // The text mixes both kinds of line end and holds a comment and a blank line, neither of which
    // may yield a record. "%%" stands for one percent sign and "%x01" for the byte 1. A registry
    // root may be given by name or as a number, and "|" separates the parts.
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("script.txt")),
                              "# a comment\r\n"
                              "DRT_PROVIDER Pellmont\r\n"
                              "DRT_TITLE 6 Quillmark\n"
                              "\n"
                              "DRT_SETVAR 2 two%%parts\n"
                              "DRT_TEMP C:\\Apps%x01%x01%x02\n"
                              "DRT_FILE bin\\quillmark\n"
                              "DRT_NEEDED 123 libx.so\n"
                              "DRT_REGSTRING HKEY_CURRENT_USER 1 Software\\Q|Name|Text\n"
                              "DRT_REGDWORD 0x80000002 0 Key|Count|0x10\n"
                              "DRT_PLANT_UI uninstall|icon.png|1.0\n"));
    QString message;
    const QString out = dir.filePath(QStringLiteral("package"));
    ASSERT_EQ(RunMkPackage({QStringLiteral("--installer"), dir.filePath(QStringLiteral("setup")),
                            QStringLiteral("--folder"), files, QStringLiteral("--script"),
                            dir.filePath(QStringLiteral("script.txt")), QStringLiteral("--output"), out},
                           &message),
              0)
        << message.toStdString();

    PackageReader reader;
    ASSERT_TRUE(reader.OpenPackage(out)) << reader.LastError().Text();
    // The package follows the installer image directly, and "IMAGE" is five bytes long.
    EXPECT_EQ(reader.appendixPosition(), 5);
    ASSERT_EQ(reader.OpenScript(), 1);
    StringList variables;
    // Variable 2 has to be set before the DRT_TEMP record is read, because the bytes 1, 1, 2 at
    // the end of that text call for it: "C:\Apps" becomes "C:\Appstwo". Reading the DRT_SETVAR
    // record does not store anything by itself.
    SetScriptVariable(variables, 2, ZelString("two"));
    KnownEscapeSources sources;
    ZelString text;
    EXPECT_EQ(reader.ReadRecord(text, variables, sources), drt::DRT_PROVIDER);
    // The line ended in CR LF, so this also shows that the carriage return is not taken into the
    // text.
    EXPECT_STREQ(text.Text(), "Pellmont");
    EXPECT_EQ(reader.ReadRecord(text, variables, sources), drt::DRT_TITLE);
    quint32 flags = 0;
    // The number in front of the title is kept as four raw bytes of data, so it is read separately
    // from the text.
    reader.ReadExact(&flags, 4);
    EXPECT_EQ(flags, 6u);
    EXPECT_EQ(reader.ReadRecord(text, variables, sources), drt::DRT_SETVAR);
    EXPECT_STREQ(text.Text(), "two%parts");
    MemoryBlock block;
    reader.ReadData(block);
    ASSERT_EQ(block.size(), 1u);
    // The data of DRT_SETVAR is a single byte, the number of the variable.
    EXPECT_EQ(block.data()[0], 2);
    EXPECT_EQ(reader.ReadRecord(text, variables, sources), drt::DRT_TEMP);
    EXPECT_STREQ(text.Text(), "C:\\Appstwo");
    EXPECT_EQ(reader.ReadRecord(text, variables, sources), drt::DRT_FILE);
    reader.ReadData(block);
    // The file was found below the given folder although the script writes its name with a
    // backslash.
    EXPECT_EQ(QByteArray(block.data(), static_cast<qsizetype>(block.size())), "program bytes");
    EXPECT_EQ(reader.ReadRecord(text, variables, sources), drt::DRT_NEEDED);
    // The number of a DRT_NEEDED line comes back as the file date, not as data.
    EXPECT_EQ(reader.fileDate(), 123u);
    EXPECT_EQ(reader.ReadRecord(text, variables, sources), drt::DRT_REGSTRING);
    reader.ReadData(block);
    // The root key and the number after it take four bytes each, lowest byte first. The three
    // texts follow with their closing zeros, 11 + 5 + 5 bytes, which makes 29.
    EXPECT_EQ(QByteArray(block.data(), static_cast<qsizetype>(block.size())),
              QByteArray("\x01\x00\x00\x80\x01\x00\x00\x00Software\\Q\0Name\0Text\0", 29));
    EXPECT_EQ(reader.ReadRecord(text, variables, sources), drt::DRT_REGDWORD);
    reader.ReadData(block);
    // A DWORD value is stored as four bytes instead of text: 8 bytes of numbers, 4 + 6 for the two
    // names and 4 for the value make 22.
    EXPECT_EQ(QByteArray(block.data(), static_cast<qsizetype>(block.size())),
              QByteArray("\x02\x00\x00\x80\x00\x00\x00\x00Key\0Count\0\x10\x00\x00\x00", 22));
    EXPECT_EQ(reader.ReadRecord(text, variables, sources), drt::DRT_PLANT_UI);
    reader.ReadData(block);
    EXPECT_EQ(QByteArray(block.data(), static_cast<qsizetype>(block.size())), QByteArray("uninstall\0icon.png\0"
                                                                                         "1.0\0",
                                                                                         23));
    // The script has no line for the end; the record is added when the package is built.
    EXPECT_EQ(reader.ReadRecord(text, variables, sources), drt::DRT_END);
}

TEST(MkPackage, NamesTheLineOfAFault)
{
    struct Case {
        const char* script;
        const char* message;
    };
    // Lines are counted from 1, and the first row has a good line before the bad one to prove that
    // the count moves. Only the start of each message is compared, so the expected text may leave
    // out what follows, as after "cannot read".
    const Case cases[] = {
        {"DRT_TITLE 0 A\nDRT_NOPE x\n", "line 2: unknown command \"DRT_NOPE\""},
        {"DRT_FILE missing.bin\n", "line 1: cannot read"},
        {"DRT_MSGBOX bad %q escape\n", "line 1: bad escape in \"bad %q escape\""},
        {"DRT_SETVAR x value\n", "line 1: \"x\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The folder is empty, which is why "missing.bin" cannot be read.
        QTemporaryDir dir;
        PackageBuilder builder;
        QString error;
        EXPECT_FALSE(builder.addScript(QString::fromUtf8(c.script), dir.path(), &error));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.message))) << error.toStdString();
    }
}

}  // namespace
}  // namespace qm

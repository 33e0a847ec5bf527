// The package reader: finding the appendix, the header, the records and their data,
// and the bounds that keep a bad package from writing outside its folder.
#include "installer/DrtCommands.h"
#include "installer/PackageReader.h"
#include "tests/installer/InstallerTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace qm {
namespace {

// Tests the package reader against packages built in memory, some of them damaged on purpose.
// OpenedPackage writes the bytes to a file and keeps the reader together with the variables and
// escape sources that its texts need. The order of calls matters: OpenPackage finds the appendix,
// OpenScript checks the header, and next() then gives one record at a time, whose data is read,
// skipped or recreated as a file. Most failures show as a return value with the reason in
// LastError, while a refused data block is thrown as a ZelString.
QByteArray TitledPackage(const QByteArray& padding)
{
    PackageBuilder builder;
    builder.addText(drt::DRT_PROVIDER, "Pellmont");
    builder.addTitle("Quillmark", 0);
    builder.addEnd();
    return builder.appendTo(padding);
}

// Gives the bytes of the running test program, a real executable image. They are empty if it
// cannot be read, which the callers catch by checking the image before they use it.
QByteArray ReadSelf()
{
    QFile self(QCoreApplication::applicationFilePath());
    return self.open(QIODevice::ReadOnly) ? self.readAll() : QByteArray();
}

// Keeps one package open for a test. The file is declared before the reader, so it is created
// first and outlives the reader when the two are destroyed.
struct OpenedPackage {
    PackageFile file;
    PackageReader reader;
    StringList variables;
    KnownEscapeSources sources;
    ZelString text;

    explicit OpenedPackage(const QByteArray& bytes) : file(bytes) {}
    // True only if the appendix was found and its header accepted. Tests that need to know which
    // of the two steps refused call them separately.
    bool open() { return reader.OpenPackage(file.path) && reader.OpenScript() == 1; }
    // Returns the command of the record, or -1 on failure, and overwrites the text of the record
    // before.
    int next() { return reader.ReadRecord(text, variables, sources); }
    std::string error() const { return reader.LastError().Text(); }
};

// The paddings place the marker around the window boundaries. With windows of 4096 bytes and 16
// carried over, each step advances by 4080, so the third window starts at 8160. A padding of 4096
// - 8 starts the marker eight bytes before the first window's end, and 4080 + 4080 - 5 starts it
// five bytes before the third window.
TEST(PackageAppendix, FindsTheMarkerAfterAnyBytesEvenAcrossTwoWindows)
{
    // The 16 bytes carried from one window to the next let a marker that straddles
    // the boundary be found; a bare package at the file's start is found too.
    for (const int padding : {0, 1, 4096 - 8, 4096 - 17, 4096 - 16, 4080 + 4080 - 5, 20000}) {
        SCOPED_TRACE(padding);
        OpenedPackage package(TitledPackage(QByteArray(padding, 'x')));
        ASSERT_TRUE(package.open()) << package.error();
        EXPECT_EQ(package.reader.appendixPosition(), padding);
        EXPECT_EQ(package.next(), drt::DRT_PROVIDER);
        EXPECT_STREQ(package.text.Text(), "Pellmont");
        EXPECT_EQ(package.next(), drt::DRT_TITLE);
        EXPECT_STREQ(package.text.Text(), "Quillmark");
    }
}

TEST(PackageAppendix, AProgramImageHoldingTheMarkerIsSearchedOnlyFromItsEnd)
{
    // The test program links the reader, so its image holds the marker's bytes.
    const QByteArray image = ReadSelf();
    // The test proves nothing unless the marker's bytes really occur in the image, so that is
    // checked first.
    ASSERT_GE(image.indexOf(QByteArray(drt::kAppendixMarker, drt::kAppendixMarkerSize)), 0);
    {
        // Nothing is appended here. The marker inside the image must not be taken for a package.
        OpenedPackage bare(image);
        EXPECT_FALSE(bare.reader.OpenPackage(bare.file.path));
        EXPECT_EQ(bare.error(), "Install information not found.");
    }
    OpenedPackage appended(TitledPackage(image));
    ASSERT_TRUE(appended.open()) << appended.error();
    // The position must be the exact end of the image, not that of the earlier marker inside it.
    EXPECT_EQ(appended.reader.appendixPosition(), image.size());
}

TEST(PackageAppendix, AnElfImageWhoseSectionTableLiesPastTheEndIsRefused)
{
    QByteArray image = ReadSelf();
    // A 64-bit ELF header is 64 bytes long, so the eight bytes written at 0x28 below lie inside
    // the image.
    ASSERT_GT(image.size(), 64);
    // e_shoff of a 64-bit image moved beyond the file.
    const quint64 far = static_cast<quint64>(image.size()) + 1000;
    std::memcpy(image.data() + 0x28, &far, sizeof far);
    // A good package is still appended, so the refusal can come only from the section table.
    OpenedPackage package(TitledPackage(image));
    EXPECT_FALSE(package.reader.OpenPackage(package.file.path));
    EXPECT_EQ(package.error(), "Unable to read Section Table.");
}

TEST(PackageAppendix, TheHeaderMustBeWholeWithItsSignatureAndAKnownVersion)
{
    struct Case {
        const char* name;
        quint32 signature;
        quint32 version;
        int cut;  // bytes cut off the end of the appendix, -1 none
        bool accepted;
    };
    // With no records added, the appendix is just the marker and the header, which lets the rows
    // cut into the header by simple arithmetic.
    const int appendixSize = drt::kAppendixMarkerSize + drt::kPackageHeaderSize;
    // The last row cuts off all but 10 bytes of the header and leaves the marker whole.
    const Case cases[] = {
        {"version 7", 0xFFFFFFFFu, 7, -1, true},
        {"version 0", 0xFFFFFFFFu, 0, -1, true},
        {"version 8", 0xFFFFFFFFu, 8, -1, false},
        {"bad signature", 0xFFFFFFFEu, 7, -1, false},
        {"marker and 10 header bytes", 0xFFFFFFFFu, 7, drt::kPackageHeaderSize - 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackageBuilder builder;
        builder.setSignature(c.signature);
        builder.setVersion(c.version);
        QByteArray bytes = builder.appendix();
        ASSERT_EQ(bytes.size(), appendixSize);
        if (c.cut > 0)
            bytes.chop(c.cut);
        OpenedPackage package(bytes);
        // Finding the marker is enough for OpenPackage, so it succeeds in every row. The header is
        // judged by OpenScript, which gives the same message for a short header, a bad signature
        // and an unknown version.
        ASSERT_TRUE(package.reader.OpenPackage(package.file.path)) << package.error();
        EXPECT_EQ(package.reader.OpenScript(), c.accepted ? 1 : 0);
        EXPECT_EQ(package.error(), c.accepted ? "" : "Install information is wrong version.");
    }
}

TEST(PackageAppendix, AFileThatCannotBeOpenedIsNamed)
{
    PackageReader reader;
    const QString missing = QDir::temp().filePath(QStringLiteral("no-such-package.bin"));
    EXPECT_FALSE(reader.OpenPackage(missing));
    EXPECT_EQ(reader.LastError().ToQString(), QStringLiteral("Target file %1 not found").arg(missing));
    // After a failed OpenPackage there is no position to read from. OpenScript must fail as well
    // and replace the error with its own.
    EXPECT_EQ(reader.OpenScript(), 0);
    EXPECT_STREQ(reader.LastError().Text(), "Appendix position not known");
}

TEST(PackageRecords, TextsAreCutAtAZeroAndAnEmptyTextClearsTheFileName)
{
    PackageBuilder builder;
    builder.addTitle("Quillmark", 0);
    builder.addFile(drt::DRT_FILE, "a.txt", "abc");
    // The text is stored with all 11 bytes. The reader hands out only "Hello" but has to consume
    // the rest, or the next record would start in the middle of "World".
    builder.addText(drt::DRT_MSGBOX, QByteArray("Hello\0World", 11));
    builder.addText(drt::DRT_LINKTITLE, "");
    builder.addEnd();
    OpenedPackage package(builder.appendix());
    ASSERT_TRUE(package.open());
    EXPECT_EQ(package.next(), drt::DRT_TITLE);
    // Starting from 1 shows that the zero checked below was really read from the package.
    quint32 flags = 1;
    package.reader.ReadExact(&flags, 4);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(package.next(), drt::DRT_FILE);
    EXPECT_STREQ(package.reader.currentFileName().Text(), "a.txt");
    package.reader.SkipData();
    // This works only because the three bytes of the file were skipped first; the reader would
    // otherwise stand at the file's data.
    EXPECT_EQ(package.next(), drt::DRT_MSGBOX);
    EXPECT_STREQ(package.text.Text(), "Hello");
    EXPECT_EQ(package.next(), drt::DRT_LINKTITLE);
    EXPECT_STREQ(package.text.Text(), "");
    // The name "a.txt" of the earlier file must not linger once a record with an empty text has
    // been read.
    EXPECT_STREQ(package.reader.currentFileName().Text(), "");
    EXPECT_EQ(package.next(), drt::DRT_END);
    // Nothing follows the end record, so a further read runs into the end of the file and fails.
    EXPECT_EQ(package.next(), -1);
    EXPECT_EQ(package.error(), "Read fail on install file.");
}

TEST(PackageRecords, FilesAreRecreatedUnderTheOutputFolderEmptyOnesToo)
{
    PackageBuilder builder;
    builder.addText(drt::DRT_TEMP, "");  // output folder set below
    // The zero byte at the start shows that file data is not cut like a text. With 9003 bytes the
    // file is also larger than one 4096-byte window.
    builder.addFile(drt::DRT_FILE, "sub\\data.bin", QByteArray("\x00\x01\x02", 3) + QByteArray(9000, 'q'));
    builder.addFile(drt::DRT_FILE, "empty.txt", QByteArray());
    builder.addEnd();
    OpenedPackage package(builder.appendix());
    ASSERT_TRUE(package.open());
    EXPECT_EQ(package.next(), drt::DRT_TEMP);
    const QString out = package.file.folder(QStringLiteral("out"));
    package.reader.SetOutputFolder(ZelString(out));
    // The subfolder is made by the test, before the file in it is recreated.
    QDir(out).mkpath(QStringLiteral("sub"));
    EXPECT_EQ(package.next(), drt::DRT_FILE);
    EXPECT_EQ(package.reader.CurrentFilePath().ToQString(), out + QStringLiteral("/sub/data.bin"));
    EXPECT_TRUE(package.reader.RecreateFile()) << package.error();
    EXPECT_EQ(package.next(), drt::DRT_FILE);
    // A record without data still has to create its file, with a size of zero.
    EXPECT_TRUE(package.reader.RecreateFile()) << package.error();
    EXPECT_EQ(package.next(), drt::DRT_END);
    QFile data(out + QStringLiteral("/sub/data.bin"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(data.readAll(), QByteArray("\x00\x01\x02", 3) + QByteArray(9000, 'q'));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/empty.txt")));
    EXPECT_EQ(QFileInfo(out + QStringLiteral("/empty.txt")).size(), 0);
}

TEST(PackageRecords, FileNamesThatLeaveTheOutputFolderAreRefusedAndNothingIsWritten)
{
    // The names cover steps upwards, absolute paths and drive letters, with both kinds of slash.
    // "a/../../x" starts inside the folder but ends one above it.
    for (const char* name : {"../x", "a/../../x", "/etc/x", "C:\\x", "\\x", "c:x", "a\\..\\..\\x"}) {
        SCOPED_TRACE(name);
        PackageBuilder builder;
        builder.addFile(drt::DRT_FILE, name, "evil");
        builder.addEnd();
        OpenedPackage package(builder.appendix());
        ASSERT_TRUE(package.open());
        const QString out = package.file.folder(QStringLiteral("deep/out"));
        package.reader.SetOutputFolder(ZelString(out));
        // The name is refused while the record is being read, before any data is touched.
        EXPECT_EQ(package.next(), -1);
        EXPECT_EQ(package.error(), std::string("Illegal file name in install file: ") + name);
        // A caller that ignores the failed read and asks for the file anyway must get nothing
        // either.
        EXPECT_FALSE(package.reader.RecreateFile());
        EXPECT_TRUE(QDir(package.file.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot)
                    == QStringList{QStringLiteral("package.bin")});
        EXPECT_TRUE(QDir(out).isEmpty());
        // The machine may have an "/etc/x" of its own, so the test fails only if the file has
        // exactly the four bytes of "evil".
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/etc/x")) && QFileInfo(QStringLiteral("/etc/x")).size() == 4);
    }
}

TEST(PackageRecords, DataRunningPastThePackageEndCreatesNothing)
{
    PackageBuilder builder;
    PackageRecord& record = builder.addFile(drt::DRT_FILE, "big.bin", "only a little");
    // The record declares 100000 bytes, but only 13 follow.
    record.dataLength = 100000;
    OpenedPackage package(builder.appendix());
    ASSERT_TRUE(package.open());
    package.reader.SetOutputFolder(ZelString(package.file.folder(QStringLiteral("out"))));
    // The record itself reads well; the shortage shows only when the data is copied.
    EXPECT_EQ(package.next(), drt::DRT_FILE);
    EXPECT_FALSE(package.reader.RecreateFile());
    EXPECT_EQ(package.error(), "Read fail on installation file whilst reading file restore data.");
    EXPECT_FALSE(QFileInfo::exists(package.file.folder(QStringLiteral("out/big.bin"))));
}

TEST(PackageRecords, RefusedDataLeavesThePositionAtTheNextRecord)
{
    // A block too large for memory, or of the wrong size, is refused without reading
    // its bytes as the next record's header.
    struct Case {
        const char* name;
        quint64 declared;  // written as the data length
        int actual;        // bytes that follow
        bool exact;        // read with ReadExact(4) instead of ReadData
        const char* message;
    };
    // The lower 32 bits of 0x100000004 are 4, so a length cut to 32 bits would pass as a small
    // block. 0x100001 is one byte more than a mebibyte. In the last row the size is harmless, but
    // ReadExact wants 4 bytes and finds 6.
    const Case cases[] = {
        {"high half", 0x100000004ULL, 4, false, "Data block too large"},
        {"over a mebibyte", 0x100001, 0x100001, false, "Data block too large"},
        {"wrong size", 6, 6, true, "Incorrect size data block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackageBuilder builder;
        PackageRecord& record = builder.addText(drt::DRT_SETVAR, "v");
        record.data = QByteArray(c.actual, '\x01');
        record.dataLength = c.declared;
        builder.addText(drt::DRT_MSGBOX, "after");
        builder.addEnd();
        OpenedPackage package(builder.appendix());
        ASSERT_TRUE(package.open());
        EXPECT_EQ(package.next(), drt::DRT_SETVAR);
        // ReadData and ReadExact report a refusal by throwing. If nothing is thrown this stays
        // empty and the comparison fails.
        std::string raised;
        try {
            if (c.exact) {
                char four[4];
                package.reader.ReadExact(four, 4);
            } else {
                MemoryBlock block;
                package.reader.ReadData(block);
            }
        } catch (const ZelString& message) {
            raised = message.Text();
        }
        EXPECT_EQ(raised, c.message);
        // Only where the declared bytes really follow is there a next record to reach. In the
        // first row, skipping the declared length would lead past the end of the file.
        if (c.declared == static_cast<quint64>(c.actual)) {
            EXPECT_EQ(package.next(), drt::DRT_MSGBOX);
            EXPECT_STREQ(package.text.Text(), "after");
        }
    }
}

TEST(PackageRecords, ACancelStopsTheCopyWithoutLeavingAPartFile)
{
    PackageBuilder builder;
    builder.addFile(drt::DRT_FILE, "a.bin", QByteArray(10000, 'a'));
    builder.addText(drt::DRT_MSGBOX, "after");
    OpenedPackage package(builder.appendix());
    ASSERT_TRUE(package.open());
    package.reader.SetOutputFolder(ZelString(package.file.folder(QStringLiteral("out"))));
    EXPECT_EQ(package.next(), drt::DRT_FILE);
    package.reader.setRunState(RunState::CancelAsked);
    // The cancel was set after the record was read, so it is the copy that has to notice it and
    // remove what it has begun.
    EXPECT_FALSE(package.reader.RecreateFile());
    EXPECT_EQ(package.error(), "Cancelled by user.");
    EXPECT_FALSE(QFileInfo::exists(package.file.folder(QStringLiteral("out/a.bin"))));
    // Although the copy was given up, the reader must stand behind all 10000 bytes, at the next
    // record.
    EXPECT_EQ(package.next(), drt::DRT_MSGBOX);
}

TEST(PackageRecords, TextsAreExpandedWithTheScriptVariables)
{
    PackageBuilder builder;
    // The bytes 1, 1, 1 call for variable 1, which is not set until the second record, so this
    // text cannot be expanded yet. In the third record the same bytes give "there", and 1, 4, "M"
    // gives the folder "/docs" from the escape sources.
    builder.addText(drt::DRT_MSGBOX, "Hi \x01\x01\x01");
    builder.addSetVar(1, "there");
    builder.addText(drt::DRT_MSGBOX, "Hi \x01\x01\x01 \x01\x04M");
    builder.addText(drt::DRT_MSGBOX, QByteArray(kMaxScriptText + 1, 'x'));
    OpenedPackage package(builder.appendix());
    ASSERT_TRUE(package.open());
    // A failed expansion does not lose the place in the package: after SkipData the next record is
    // read normally.
    EXPECT_EQ(package.next(), -1);
    EXPECT_EQ(package.error(), "Error in install file (string substitution): Illegal variable reference");
    package.reader.SkipData();
    EXPECT_EQ(package.next(), drt::DRT_SETVAR);
    MemoryBlock number;
    package.reader.ReadData(number);
    ASSERT_EQ(number.size(), 1u);
    // The reader only expands variables. Storing the text of a DRT_SETVAR record is left to the
    // caller, or the next text would fail like the first.
    SetScriptVariable(package.variables, number.data()[0], package.text);
    EXPECT_EQ(package.next(), drt::DRT_MSGBOX);
    EXPECT_STREQ(package.text.Text(), "Hi there /docs");
    // This text is one character over kMaxScriptText.
    EXPECT_EQ(package.next(), -1);
    EXPECT_EQ(package.error(), "Text too long in install file.");
}

TEST(PackageRecords, AVariableDoubledTwentyTimesFails)
{
    PackageBuilder builder;
    builder.addSetVar(1, "ab");
    // Each record sets variable 1 to its own value twice over. From 2 characters the length goes
    // to 4, 8, 16 and so on, and would reach 2097152 after twenty rounds.
    for (int i = 0; i < 20; ++i)
        builder.addSetVar(1, "\x01\x01\x01\x01\x01\x01");
    OpenedPackage package(builder.appendix());
    ASSERT_TRUE(package.open());
    int command = 0;
    int records = 0;
    while ((command = package.next()) == drt::DRT_SETVAR) {
        MemoryBlock number;
        package.reader.ReadData(number);
        SetScriptVariable(package.variables, number.data()[0], package.text);
        ++records;
    }
    EXPECT_EQ(command, -1);
    // There are 21 records that set the variable, so a lower count means that one of the doublings
    // was refused.
    EXPECT_LT(records, 21);
    EXPECT_EQ(package.error(), "Error in install file (string substitution): Text too long");
    // Variable 1 is kept at index 0. It still holds the last value accepted, as the refused text
    // was never stored.
    EXPECT_LE(package.variables.GetAt(0).Length(), kMaxScriptText);
}

}  // namespace
}  // namespace qm

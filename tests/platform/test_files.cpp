/*
 * Drives the file helpers against real files in temporary folders: replacing a file whole by path
 * or by folder descriptor, recognising temporary names, reading little-endian values and reading
 * files within limits. The last test stands apart and turns stored QVariants into numbers. Where
 * contents matter, a test writes with WriteFileAtomically and looks at the result through Slurp,
 * which goes straight to QFile and so does not lean on the readers being tested. Each test makes
 * its own folder or data, so their order does not matter.
 */
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/ReadOnlyFile.h"
#include "platform/StoredValues.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

// Gives empty bytes both for an empty file and for one that cannot be opened, so callers here
// compare with text that is not empty.
QByteArray Slurp(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

TEST(AtomicWriter, ReplacesTheFileOnlyWhenEverythingWasWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.pairs"));
    WriteFileAtomically(path, "old contents");
    {
        // The inner block ends the writer's life before the checks: its destructor runs with no
        // commit, and the old contents must still be there.
        AtomicWriter w(path);
        w.write(QByteArray("new"));
        // abandoned without commit: as if the program failed half way
    }
    EXPECT_EQ(Slurp(path), QByteArray("old contents"));
    WriteFileAtomically(path, "new contents");
    EXPECT_EQ(Slurp(path), QByteArray("new contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left behind";
}

TEST(AtomicWriter, AFailedWriteRaisesAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    WriteFileAtomically(path, "precious");
    // A file-size limit makes the write fail half way, like a full disk: a large
    // write, and one small enough to sit in the file's buffer until the commit.
    EXPECT_TRUE(RaisesUnderFileSizeLimit(16, [&] { WriteFileAtomically(path, QByteArray(100000, 'x')); }));
    EXPECT_EQ(Slurp(path), QByteArray("precious"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left behind";
    EXPECT_TRUE(RaisesUnderFileSizeLimit(64, [&] { WriteFileAtomically(path, QByteArray(1000, 'x')); }));
    EXPECT_EQ(Slurp(path), QByteArray("precious"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left behind";
}

TEST(AtomicWriter, AWriteIntoAMissingFolderRaises)
{
    QTemporaryDir dir;
    EXPECT_THROW(WriteFileAtomically(dir.filePath(QStringLiteral("no/such/folder/x.txt")), "x"), Error);
}

// The descriptor form: the file named relative to its folder's descriptor is replaced
// whole, keeps the mode it had, and a write that fails half way leaves it as it was with
// no temporary file beside it; a name that is not one plain component is refused.
TEST(AtomicWriter, TheDescriptorFormReplacesWholeKeepsTheModeAndLeavesNothingOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Autosave.pairs"));
    // O_PATH gives a descriptor that just marks the folder's place, enough for calls taking a name
    // relative to it; O_DIRECTORY makes the open fail on a path that is no folder.
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    WriteFileAtomicallyAt(folder, QStringLiteral("Autosave.pairs"), path, "first");
    // Set between the two writes, so the second has a mode to carry over. 0640 differs from the
    // 0600 of a private temporary and the 0644 of a plain create under umask 022, so it would not
    // come out by chance.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    WriteFileAtomicallyAt(folder, QStringLiteral("Autosave.pairs"), path, "second");
    EXPECT_EQ(Slurp(path), QByteArray("second"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // st_mode also holds the file type; the mask leaves the permission, set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(RaisesUnderFileSizeLimit(
        16, [&] { WriteFileAtomicallyAt(folder, QStringLiteral("Autosave.pairs"), path, QByteArray(100000, 'x')); }));
    EXPECT_EQ(Slurp(path), QByteArray("second"));
    // Hidden files are listed too, so a temporary whose name begins with a dot would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left behind";
    for (const QString& name : {QStringLiteral("sub/x"), QStringLiteral(".."), QString()})
        EXPECT_THROW(WriteFileAtomicallyAt(folder, name, path, "x"), Error) << name.toStdString();
    ::close(folder);
}

// Each temporary the writer names is known as one, with its target; no other name is.
TEST(AtomicWriter, EveryTemporaryItNamesIsKnownWithItsTarget)
{
    // Repeated so that whatever part of the name varies between calls is met in many forms. The
    // target has a space, digits and a hyphen of its own, which must not be taken for the added
    // part.
    for (int i = 0; i < 1000; ++i) {
        const QByteArray name = TemporaryNameBeside("Autosave copy 1x-2.pairs");
        ASSERT_EQ(TargetOfTemporary(QFile::decodeName(name)), QStringLiteral("Autosave copy 1x-2.pairs"))
            << name.constData();
    }
    // Near misses: no suffix, a suffix of another shape, and a suffix with no target before it. An
    // empty answer means "not a temporary".
    for (const char* name : {"Autosave.pairs", "Autosave.pairs.tmp", "Autosave.pairs.tmp12345678",
                             "Autosave.pairs.Xq3b9Z", "Autosave.pairs.tmp12-45", ".tmpab"})
        EXPECT_EQ(TargetOfTemporary(QString::fromLatin1(name)), QString()) << name;
}

TEST(BinaryReader, ReadsLittleEndianAndFlagsAReadPastTheEnd)
{
    BinaryWriter w;
    w.writeI16(-2);
    w.writeI16(1000);
    w.writeI32(-70000);
    w.writeDouble(61.25);
    // -2 is 0xFFFE and 1000 is 0x03E8, so with the low byte first they are stored as FE FF E8 03.
    EXPECT_EQ(w.data().left(4), QByteArray("\xFE\xFF\xE8\x03", 4));

    BinaryReader r(w.data());
    EXPECT_EQ(r.readI16(), -2);
    EXPECT_EQ(r.readI16(), 1000);
    EXPECT_EQ(r.readI32(), -70000);
    EXPECT_DOUBLE_EQ(r.readDouble(), 61.25);
    EXPECT_TRUE(r.atEnd());
    try {
        r.readI16();
        FAIL() << "read past the end was not flagged";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InputPastEndOfFile);
    }

    // Three bytes hold one 16-bit value and a half: the first read takes 01 02, the second needs
    // two bytes and finds one, so the position stays at 2 and readUpTo can still fetch the 03.
    BinaryReader partial(QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(partial.readI16(), 0x0201);
    EXPECT_THROW(partial.readI16(), Error);
    EXPECT_EQ(partial.position(), 2) << "a failed read consumes nothing";
    EXPECT_EQ(partial.readUpTo(156), QByteArray("\x03", 1));
    EXPECT_THROW(partial.require(1), Error);
}

TEST(ReadWholeFile, RefusesMissingAndOversizedFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    WriteFileAtomically(path, QByteArray(100, 'x'));
    EXPECT_EQ(ReadWholeFile(path).size(), 100);
    // One byte over the limit is refused outright, not cut down to 99 bytes.
    EXPECT_THROW(ReadWholeFile(path, 99), Error);
    try {
        ReadWholeFile(dir.filePath(QStringLiteral("absent")));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::FileNotFound);
    }
}

TEST(ReadWholeFile, HoldsNoMoreThanTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hands.pbn"));
    // The last size is smaller than the one before, so a longer file is also replaced by a shorter
    // one with no old tail left.
    for (qsizetype size : {qsizetype(0), qsizetype(100), qsizetype(200 * 1024), qsizetype(64 * 1024)}) {
        const QByteArray bytes(size, 'h');
        WriteFileAtomically(path, bytes);
        const QByteArray read = ReadWholeFile(path, 128 * 1024 * 1024);
        EXPECT_EQ(read, bytes);
        EXPECT_LE(read.capacity(), size + 64) << "the limit is no allocation";
        EXPECT_EQ(ReadWholeFile(path, size).size(), size) << "a file of exactly the limit is read";
    }
}

TEST(ReadOnlyFile, ReadsBoundedSeeksAndReportsAMissingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("entry.ini"));
    WriteFileAtomically(path, "line one\r\nline two\r\n");
    ReadOnlyFile file;
    ASSERT_TRUE(file.open(path));
    // Each line is 8 letters plus CR LF, 10 bytes, so the file has 20 and offset 10 is the start
    // of the second line.
    EXPECT_EQ(file.size(), 20);
    EXPECT_EQ(file.read(4), QByteArray("line"));
    ASSERT_TRUE(file.seek(10));
    EXPECT_EQ(file.read(100), QByteArray("line two\r\n"));
    // Opened again as text, for the lines; the file itself is never changed.
    ASSERT_TRUE(file.open(path, true));
    EXPECT_EQ(file.read(100), QByteArray("line one\nline two\n"));
    file.close();
    EXPECT_EQ(Slurp(path), QByteArray("line one\r\nline two\r\n"));

    EXPECT_FALSE(file.open(dir.filePath(QStringLiteral("missing.ini"))));
    EXPECT_EQ(file.error(), QFileDevice::OpenError);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.ini"))));
}

TEST(StoredValues, ReadsStoredNumbersAndNeverATypedText)
{
    struct Case {
        QVariant stored;
        int asInt;
        double asDouble;
    };
    // QVariant's own toInt would turn the text "60" into 60; the stored readers must give 0 for
    // text and bytes alike, as they do for an empty QVariant.
    const Case cases[] = {
        {QVariant(7), 7, 7.0},
        {QVariant(qint16(-3)), -3, -3.0},
        {QVariant(), 0, 0.0},
        // What a director typed into a cell: read by its kind's reader, never here.
        {QVariant(QStringLiteral("60")), 0, 0.0},
        {QVariant(QStringLiteral("6 0%")), 0, 0.0},
        {QVariant(QByteArray("12")), 0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredInt(c.stored), c.asInt) << c.stored.toString().toStdString();
        EXPECT_EQ(StoredDouble(c.stored), c.asDouble) << c.stored.toString().toStdString();
    }
}

}  // namespace
}  // namespace qm

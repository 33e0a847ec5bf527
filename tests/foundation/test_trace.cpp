#include "platform/Codec1252.h"
#include "program/foundation/Trace.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace qm {
namespace {

class TraceTest : public testing::Test {
protected:
    TraceTest() { clock.setNow(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9))); }

    QString at(const QString& name) const { return QDir(folder).filePath(name); }
    QByteArray read(const QString& name) const
    {
        QFile f(at(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& name, const QByteArray& bytes, const QDateTime& modified) const
    {
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    QString folder = dir.filePath("Diagnostics");
    FakeClock clock;
    Trace trace{folder, clock};
};

TEST_F(TraceTest, LineIsTimeColonBlankText)
{
    QDir().mkpath(folder);
    trace.TraceLine("Reading file");
    clock.setNow(QDateTime(QDate(2026, 12, 13), QTime(9, 0, 1)));
    trace.TraceLine(QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(read("Quillmark.txt"), QByteArray("14:05:09: Reading file\r\n09:00:01: Caf\xE9\r\n"));
}

// Lines come many a second from traces of several folders: each line still carries
// its own time and reaches its own trace's file.
TEST_F(TraceTest, LinesOfTwoTracesInOneSecondAndTheNext)
{
    QDir().mkpath(folder);
    const QString other = dir.filePath("Other");
    QDir().mkpath(other);
    Trace second(other, clock);
    trace.TraceLine("one");
    clock.setNow(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9, 900)));
    second.TraceLine("two");
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(14, 5, 10)));
    trace.TraceLine("three");
    second.TraceBareLine("four");
    EXPECT_EQ(read("Quillmark.txt"), QByteArray("14:05:09: one\r\n14:05:10: three\r\n"));
    QFile f(QDir(other).filePath("Quillmark.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("14:05:09: two\r\nfour\r\n"));
}

TEST_F(TraceTest, BareLineHasNoTimeAndSharesTheFile)
{
    QDir().mkpath(folder);
    trace.TraceLine("Opening wireless database");
    trace.TraceBareLine(QStringLiteral("Checking database tables \u00E9"));
    EXPECT_EQ(read("Quillmark.txt"),
              QByteArray("14:05:09: Opening wireless database\r\nChecking database tables \xE9\r\n"));
    Trace nowhere(QString(), clock);
    EXPECT_NO_THROW(nowhere.TraceBareLine("lost"));
}

// The trace keeps its file open between lines. After a restart the next line starts
// the new trace; when others removed, moved or replaced the file, the first line of the
// next second goes where a line opened for itself would go.
TEST_F(TraceTest, LineAfterTheFileWasRestartedRemovedOrMovedStartsANewTrace)
{
    struct Case {
        const char* name;
        std::function<void()> step;
        QStringList filesAfter;  // besides the trace itself, holding "one" alone
        qint64 msLater;          // from "one" to "two"
    };
    const QString archive = "Quillmark Archive " + QDate::currentDate().toString("ddMMyyyy") + ".txt";
    const std::vector<Case> cases = {
        {"restarted", [this] { trace.RestartTraceFile(); }, {archive}, 0},
        {"removed", [this] { QFile::remove(at("Quillmark.txt")); }, {}, 1000},
        {"moved", [this] { QFile::rename(at("Quillmark.txt"), at("Moved.txt")); }, {"Moved.txt"}, 1000},
        {"replaced",
         [this] {
             write("Next.txt", "", clock.now());
             QFile::remove(at("Quillmark.txt"));
             QFile::rename(at("Next.txt"), at("Quillmark.txt"));
         },
         {},
         1000},
    };
    const QDateTime start = clock.now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        clock.setNow(start);
        trace.TraceLine("one");
        c.step();
        clock.advanceMs(c.msLater);
        trace.TraceLine("two");
        EXPECT_EQ(read("Quillmark.txt"), clock.now().toString("HH:mm:ss").toLatin1() + ": two\r\n");
        EXPECT_EQ(files(), QStringList(c.filesAfter) << "Quillmark.txt");
        for (const QString& other : c.filesAfter)
            EXPECT_EQ(read(other), QByteArray("14:05:09: one\r\n"));
    }
}

// Two traces of one folder, as in two copies of the program, and a writer of its own
// opening the file for a line: every line is appended whole after the last one.
TEST_F(TraceTest, WritersOfOneFileAppendInTurn)
{
    QDir().mkpath(folder);
    Trace second(folder, clock);
    trace.TraceLine("one");
    second.TraceLine("two");
    {
        QFile other(at("Quillmark.txt"));
        ASSERT_TRUE(other.open(QIODevice::Append));
        other.write("three\r\n");
    }
    trace.TraceBareLine("four");
    second.TraceBareLine("five");
    trace.TraceLine("six");
    EXPECT_EQ(read("Quillmark.txt"), QByteArray("14:05:09: one\r\n14:05:09: two\r\nthree\r\nfour\r\nfive\r\n"
                                                "14:05:09: six\r\n"));
}

// A line the system refuses to write is lost without a word to the caller; the lines
// after it are written once the file takes them again.
TEST_F(TraceTest, FailedWriteIsSwallowedAndLaterLinesReachTheFile)
{
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no device that refuses writes";
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::link("/dev/full", at("Quillmark.txt")));
    EXPECT_NO_THROW(trace.TraceLine("lost"));
    EXPECT_NO_THROW(trace.TraceBareLine("lost too"));
    ASSERT_TRUE(QFile::remove(at("Quillmark.txt")));
    trace.TraceLine("kept");
    EXPECT_EQ(read("Quillmark.txt"), QByteArray("14:05:09: kept\r\n"));
}

TEST_F(TraceTest, LineWithoutFolderIsSwallowed)
{
    EXPECT_NO_THROW(trace.TraceLine("lost"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    Trace nowhere(QString(), clock);
    EXPECT_NO_THROW(nowhere.TraceLine("lost"));
    EXPECT_NO_THROW(nowhere.RestartTraceFile());
}

TEST_F(TraceTest, RestartWithoutTraceCreatesTheFolderAndDeletesNothing)
{
    trace.RestartTraceFile();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    write("Quillmark Archive 01012020.txt", "ancient\r\n", clock.now().addYears(-6));
    trace.RestartTraceFile();
    EXPECT_EQ(files(), QStringList{"Quillmark Archive 01012020.txt"});
}

TEST_F(TraceTest, RestartArchivesByTheTracesOwnDate)
{
    QDir().mkpath(folder);
    write("Quillmark.txt", "10:00:00: old run\r\n", QDateTime(QDate(2026, 12, 3), QTime(22, 30)));
    trace.RestartTraceFile();
    EXPECT_EQ(files(), QStringList{"Quillmark Archive 03122026.txt"});
    EXPECT_EQ(read("Quillmark Archive 03122026.txt"), QByteArray("10:00:00: old run\r\n"));
}

TEST_F(TraceTest, SecondRestartTheSameDayAppendsToTheArchive)
{
    QDir().mkpath(folder);
    const QDateTime morning(QDate(2026, 12, 13), QTime(9, 0));
    write("Quillmark Archive 13122026.txt", "09:00:00: first\r\n", morning);
    write("Quillmark.txt", "11:00:00: second\r\n11:00:01: last", morning.addSecs(7200));
    trace.RestartTraceFile();
    EXPECT_EQ(files(), QStringList{"Quillmark Archive 13122026.txt"});
    EXPECT_EQ(read("Quillmark Archive 13122026.txt"),
              QByteArray("09:00:00: first\r\n\r\nTrace file restarted\r\n11:00:00: second\r\n11:00:01: last\r\n"));
    trace.TraceLine("new run");
    EXPECT_EQ(read("Quillmark.txt"), QByteArray("14:05:09: new run\r\n"));
}

TEST_F(TraceTest, TraceIsKeptWhenItsArchiveCannotBeWritten)
{
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no device that refuses writes";
    QDir().mkpath(folder);
    clock.setNow(QDateTime::currentDateTime());
    const QString archive = "Quillmark Archive " + clock.now().toString("ddMMyyyy") + ".txt";
    ASSERT_TRUE(QFile::link("/dev/full", at(archive)));  // every write to it fails
    write("Quillmark.txt", "11:00:00: second\r\n", clock.now());
    trace.RestartTraceFile();
    EXPECT_EQ(read("Quillmark.txt"), QByteArray("11:00:00: second\r\n"));
}

// The restart only archives; the tidy-up once start-up is done deletes the matching
// archives older than fourteen days, but never the one the restart has just written
// (a trace last written three weeks ago is archived under its own date), and nothing
// when no restart archived a trace.
TEST_F(TraceTest, TidyUpDeletesOnlyMatchingArchivesOlderThanFourteenDays)
{
    QDir().mkpath(folder);
    const QDateTime now = clock.now();
    write("Quillmark.txt", "line\r\n", now.addDays(-20));
    write("Quillmark Archive 28112026.txt", "a\r\n", now.addDays(-14).addSecs(-60));
    write("Quillmark Archive 29112026.txt", "b\r\n", now.addDays(-14).addSecs(3600));
    write("Other Archive 01012020.txt", "c\r\n", now.addYears(-6));
    write("Quillmark Archive notes.doc", "d\r\n", now.addYears(-6));
    write("Quillmark.txt.bak", "e\r\n", now.addYears(-6));
    const QStringList others{"Other Archive 01012020.txt", "Quillmark Archive 23112026.txt"};
    const QStringList rest{"Quillmark Archive 29112026.txt", "Quillmark Archive notes.doc", "Quillmark.txt.bak"};
    trace.RestartTraceFile();
    EXPECT_EQ(files(), others + QStringList{"Quillmark Archive 28112026.txt"} + rest);
    trace.RemoveOldArchives();
    EXPECT_EQ(files(), others + rest);
    EXPECT_EQ(read("Quillmark Archive 23112026.txt"), QByteArray("line\r\n"));

    // A second tidy-up, or one after a restart that found no trace, deletes nothing.
    write("Quillmark Archive 01012020.txt", "ancient\r\n", now.addYears(-6));
    trace.RemoveOldArchives();
    trace.RestartTraceFile();
    trace.RemoveOldArchives();
    EXPECT_TRUE(QFileInfo::exists(at("Quillmark Archive 01012020.txt")));
}

}  // namespace
}  // namespace qm

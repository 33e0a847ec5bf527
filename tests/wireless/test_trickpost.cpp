// The Trickpost exchange's own workings: the competition ID, the escaping of names, the
// writing of its files through a temporary file, its logs, start and stop.
#include "program/wireless/TrickpostText.h"
#include "tests/wireless/TrickpostFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace qm {
namespace {

// Spaces and brackets drop out of the name and the date follows as day, month and two-digit year:
// 1 February 2025 becomes 010225. Without a name the date stands alone.
TEST(TrickpostTextTest, CompetitionIDKeepsLettersAndDigitsThenTheDate)
{
    EXPECT_EQ(trickpost::CompetitionID(QDate(2025, 2, 1), QStringLiteral("Spring Teams (Day 1)")),
              QStringLiteral("SpringTeamsDay1010225"));
    EXPECT_EQ(trickpost::CompetitionID(QDate(2025, 2, 1), QString()), QStringLiteral("010225"));
    EXPECT_EQ(trickpost::CompetitionID(QDate(2024, 3, 5), QStringLiteral("Club Pairs 2")),
              QStringLiteral("ClubPairs2050324"));
}

// Markup characters and accented Latin letters become named entities, while an apostrophe and the
// pound sign pass through. A tab turns into a space, and braces and the bar vanish, so "x{y}|z"
// comes out as "xyz".
TEST(TrickpostTextTest, NamesAreEscapedAsTheAppReadsThem)
{
    const struct {
        QString name;
        QString escaped;
    } cases[] = {
        {QStringLiteral("José O'Neil & Co"), QStringLiteral("Jos&eacute; O'Neil &amp; Co")},
        {QStringLiteral("Čapek"), QStringLiteral("apek")},  // a letter with a caron vanishes
        {QStringLiteral("Æthel Ðan Þor"), QStringLiteral("&Aelig;thel &Eth;an &Thorn;or")},
        {QStringLiteral("a<b>\"c\"\td"), QStringLiteral("a&lt;b&gt;&quot;c&quot; d")},
        {QStringLiteral("£5 @ 10% ~#!?"), QStringLiteral("£5 @ 10% ~#!?")},
        {QStringLiteral("Müller-Smith, ß"), QStringLiteral("M&uuml;ller-Smith, &szlig;")},
        {QStringLiteral("x{y}|z"), QStringLiteral("xyz")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trickpost::XmlEscapeName(c.name), c.escaped) << c.name.toStdString();
}

// The owner ID becomes part of a file name such as tpErr-DEV1.txt, so an ID with a slash, a dot or
// a space is refused, and so is an empty one. Letters, digits, hyphens, underscores and braces
// pass.
TEST(TrickpostTextTest, OwnerIDsFitForAFileName)
{
    for (const char* good : {"1F2E3D4C-5B6A-7980-A1B2-C3D4E5F60718", "{abc_def}", "a"})
        EXPECT_TRUE(trickpost::IsPassableOwnerID(QLatin1StringView(good))) << good;
    for (const char* bad : {"", "../x", "a b", "a/b", "a.txt", "Scoring program"})
        EXPECT_FALSE(trickpost::IsPassableOwnerID(QLatin1StringView(bad))) << bad;
    // The longest ID that passes has 64 characters; one more is refused.
    EXPECT_FALSE(trickpost::IsPassableOwnerID(QString(65, u'a')));
    EXPECT_TRUE(trickpost::IsPassableOwnerID(QString(64, u'a')));
}

// Spaces go, and each X after the bid becomes a star, so "3 NT XX" gives "3NT**". A lone X has no
// bid before it and stays as it is.
TEST(TrickpostTextTest, ContractsShowDoublesAsStars)
{
    EXPECT_EQ(trickpost::ContractText(QStringLiteral("4Sx")), QStringLiteral("4S*"));
    EXPECT_EQ(trickpost::ContractText(QStringLiteral("3 NT XX")), QStringLiteral("3NT**"));
    EXPECT_EQ(trickpost::ContractText(QStringLiteral("X")), QStringLiteral("X"));
}

using TrickpostWritingTest = TrickpostTest;

// The new text goes to a temporary file which is then renamed over the real one, so a rename that
// fails must leave the previous file whole. The failed export is counted, and a later tick makes
// it good.
TEST_F(TrickpostWritingTest, ARenameThatKeepsFailingIsLoggedAndLeavesTheOldFile)
{
    seatTables(2);
    start();
    const QByteArray before = bytes(QStringLiteral("tpInfo.xml"));
    ASSERT_FALSE(before.isEmpty());
    // Three failures use up all the tries of one write. The pauses fall between tries, which is
    // why two are counted below and not three.
    disk.failRenamesTo[QStringLiteral("tpInfo.xml")] = 3;
    // The new name would change the competition ID in the file, so equal bytes afterwards prove
    // that the old file was left alone.
    host.event.competition.SetName(QStringLiteral("Other"));
    trickpost.WriteEventInfoFile();

    EXPECT_EQ(disk.pauses, 2);  // three tries, 100 ms apart
    EXPECT_EQ(bytes(QStringLiteral("tpInfo.xml")), before);
    EXPECT_TRUE(
        dailyLog().contains(QStringLiteral("Failed to rename temporary file as tpInfo.xml: Permission denied")));
    EXPECT_TRUE(dailyLog().contains(QStringLiteral("Failed to export movement details file")));
    EXPECT_EQ(trickpost.MovementRetryCount(), 1);

    // Two failures, then the third try goes through.
    disk.failRenamesTo[QStringLiteral("tpInfo.xml")] = 2;
    // The retry has its own three tries: two fail, the third succeeds, and the success sets the
    // count of failures back to 0.
    trickpost.CheckIfNeedToRetryMovement();
    EXPECT_EQ(trickpost.MovementRetryCount(), 0);
    EXPECT_TRUE(bytes(QStringLiteral("tpInfo.xml")).contains("compid=\"Other010225\""));
    EXPECT_TRUE(dailyLog().contains(QStringLiteral("File tpInfo.xml written OK.")));
}

// A rename that fails in this other way ends the write at its first try, without a pause. It still
// counts as a failed export, so the next tick can try again.
TEST_F(TrickpostWritingTest, OtherRenameFailuresAreNotTriedAgain)
{
    seatTables(1);
    start();
    disk.failRenamesTo[QStringLiteral("tpInfo.xml")] = 1;
    disk.failWith = TrickpostFolder::RenameResult::kOther;
    trickpost.WriteEventInfoFile();
    EXPECT_EQ(disk.pauses, 0);
    EXPECT_EQ(trickpost.MovementRetryCount(), 1);
}

// The failure strikes while the temporary file is being written, before any rename, so the real
// file keeps its old bytes through every attempt.
TEST_F(TrickpostWritingTest, AFailedWriteLeavesTheOldFileAndShowsItsWindowAtTheFifthFailure)
{
    seatTables(2);
    start();
    const QByteArray before = bytes(QStringLiteral("tpInfo.xml"));
    disk.failWritesAt = 10;
    trickpost.WriteEventInfoFile();
    // The direct write above was the first failure, so ticks 2 to 10 add nine more and the count
    // reaches 10. The window comes up on each fifth failure, so the director isn't interrupted at
    // every tick.
    for (int tick = 2; tick <= 10; ++tick)
        trickpost.CheckIfNeedToRetryMovement();
    EXPECT_EQ(trickpost.MovementRetryCount(), 10);
    EXPECT_EQ(bytes(QStringLiteral("tpInfo.xml")), before);
    // Shown at the fifth and the tenth failure.
    EXPECT_EQ(host.shown, QStringList(2, QStringLiteral("Failed to export movement details file")));
    EXPECT_TRUE(dailyLog().contains(QStringLiteral("Display Error: Write  fail on temporary file: Disk full")));
}

// Reads the file over and over while it is replaced 200 times. A reader may see the old text or
// the new one, but never a part of either or an empty file.
TEST_F(TrickpostWritingTest, AReaderInAnotherProcessAlwaysReadsAWholeFile)
{
    seatTables(1);
    start();
    // The reader may get in before the first replacement, so the size of the file that start()
    // wrote is a valid answer too.
    const qint64 eventFile = bytes(QStringLiteral("tpInfo.xml")).size();
    // The two texts are 7 and 20002 bytes long, far enough apart for a half-written file to match
    // neither size.
    const QByteArray shortText = "short\r\n";
    const QByteArray longText = QByteArray(20000, 'x') + "\r\n";
    // The reader opens the file relative to the folder's descriptor, as the app's side
    // of the folder does, on a thread of its own while the files are written.
    std::atomic<bool> stop{false};
    // Until the join the reader's thread alone touches this list, so it needs no lock. The test
    // must not look at it earlier.
    QStringList sizes;
    std::thread reader([&] {
        while (!stop)
            sizes << QString::number(FileBytes(dir.filePath(QStringLiteral("tpInfo.xml"))).size());
    });
    for (int i = 0; i < 200; ++i) {
        const QByteArray& text = i % 2 ? shortText : longText;
        // The last two characters, the line end, are cut off because line() puts one back. The
        // file then has just the size of the chosen text.
        trickpost.WriteExchangeFile(QStringLiteral("tpInfo.xml"),
                                    [&](TrickpostLines& out) { out.line(QString::fromLatin1(text.chopped(2))); });
    }
    stop = true;
    reader.join();
    // Without at least one reading the loop below would pass without checking anything.
    ASSERT_FALSE(sizes.isEmpty());
    for (const QString& size : sizes)
        EXPECT_TRUE(size.trimmed() == QString::number(shortText.size())
                    || size.trimmed() == QString::number(longText.size())
                    || size.trimmed() == QString::number(eventFile))
            << size.toStdString();
}

// The checks look at the permission bits for other users: they may neither read nor write the
// event file, and may not read the folder.
TEST_F(TrickpostWritingTest, FilesAreForTheOwnerOnly)
{
    seatTables(1);
    start();
    EXPECT_EQ(PlantedMode(dir.filePath(QStringLiteral("tpInfo.xml"))) & (S_IROTH | S_IWOTH), 0u);
    EXPECT_EQ(PlantedMode(folder()) & S_IROTH, 0u);
}

using TrickpostLogTest = TrickpostTest;

// On 10 June the log of 20 May is 21 days old and goes, while that of 30 May is 11 days old and
// stays. Names without a date after "tpLog" are left alone, even the one whose ending has eight
// characters as a date would.
TEST_F(TrickpostLogTest, TheFirstLineOfARunDeletesDailyLogsOlderThanTwoWeeks)
{
    // The clock must be set before the start, which writes the first line and so fixes the name of
    // the daily log for the whole run.
    clock.setNow(QDateTime(QDate(2025, 6, 10), QTime(9, 0, 0)));
    for (const char* name : {"tpLog20052025.txt", "tpLog30052025.txt", "tpLogfoo.txt", "tpLogabcdefgh.txt"})
        PutFileBytes(dir.filePath(QLatin1StringView(name)), QByteArray());
    trickpost.StartInterface(eventPath(), folder(), false, false);

    EXPECT_FALSE(NameExists(dir.filePath(QStringLiteral("tpLog20052025.txt"))));
    for (const char* kept : {"tpLog30052025.txt", "tpLogfoo.txt", "tpLogabcdefgh.txt"})
        EXPECT_TRUE(NameExists(dir.filePath(QLatin1StringView(kept)))) << kept;
    EXPECT_EQ(trickpost.DailyLogFileName(), QStringLiteral("tpLog10062025.txt"));
    // A run that passes midnight keeps its first day's log.
    clock.setNow(QDateTime(QDate(2025, 6, 11), QTime(0, 5, 0)));
    trickpost.WriteLogLine(QStringLiteral("after midnight"));
    EXPECT_TRUE(logLines(QStringLiteral("tpLog10062025.txt")).contains(QStringLiteral("after midnight")));
    EXPECT_EQ(bytes(QStringLiteral("tpLog10062025.txt")).left(10), QByteArray("09:00:00: "));
}

// The planted log is one byte over the limit, so the next line replaces it instead of joining it.
// The line after that is added as usual.
TEST_F(TrickpostLogTest, TheTickLogStartsAfreshBeyondItsBound)
{
    trickpost.StartInterface(eventPath(), folder(), false, false);
    ASSERT_TRUE(
        PutFileBytes(dir.filePath(QStringLiteral("tpTickLog.txt")), QByteArray(TrickpostLog::kTickLogLimit + 1, 'x')));
    trickpost.WriteTickLogLine(QStringLiteral("fresh"));
    EXPECT_EQ(logLines(QStringLiteral("tpTickLog.txt")), QStringList{QStringLiteral("fresh")});
    trickpost.WriteTickLogLine(QStringLiteral("more"));
    EXPECT_EQ(logLines(QStringLiteral("tpTickLog.txt")).size(), 2);
}

using TrickpostStartTest = TrickpostTest;

// Files left by an earlier event must not reach the app, so the start clears the exchange's own
// names, results, ranking and error files. A file it doesn't know, such as tpOther.xml, stays.
TEST_F(TrickpostStartTest, StartClearsTheOldFilesAndStopRemovesOnlyTheEventFile)
{
    for (const char* name : {"tpNames.xml", "tpEBUNames.xml", "tpResults-1.xml", "tpResults-A:2.xml", "tpErr-abc.txt",
                             "tpRanking.xml", "tpOther.xml"})
        PutFileBytes(dir.filePath(QLatin1StringView(name)), QByteArray());
    seatTables(1);
    // Initialise alone doesn't switch the mode on; StartInterface does that.
    trickpost.Initialise(QStringLiteral("3.2.1"));
    EXPECT_FALSE(trickpost.TrickpostMode());
    trickpost.StartInterface(eventPath(), folder(), false, true);
    EXPECT_TRUE(trickpost.TrickpostMode());
    for (const char* gone : {"tpNames.xml", "tpResults-1.xml", "tpResults-A:2.xml", "tpErr-abc.txt", "tpRanking.xml"})
        EXPECT_FALSE(app.exists(QLatin1StringView(gone))) << gone;
    EXPECT_TRUE(app.exists(QStringLiteral("tpEBUNames.xml")));  // kept when asked
    EXPECT_TRUE(app.exists(QStringLiteral("tpOther.xml")));
    EXPECT_TRUE(dailyLog().contains(QStringLiteral("Android Trickpost interface initialised.")));

    // The event file is written and a names file planted again, so that the stop has one file to
    // remove and one it must leave behind.
    trickpost.WriteEventInfoFile();
    PutFileBytes(dir.filePath(QStringLiteral("tpNames.xml")), QByteArray());
    trickpost.StopInterface();
    EXPECT_FALSE(trickpost.TrickpostMode());
    EXPECT_FALSE(app.exists(QStringLiteral("tpInfo.xml")));
    EXPECT_TRUE(app.exists(QStringLiteral("tpNames.xml")));
    EXPECT_TRUE(dailyLog().contains(QStringLiteral("Android interface stopped")));
}

// Each error is logged, but shown just when the last argument asks for it. Where a second text is
// given, the window shows that one in place of the first, and the log holds it too.
TEST_F(TrickpostStartTest, ErrorsAreLoggedAndShownWhenAsked)
{
    trickpost.StartInterface(eventPath(), folder(), false, false);
    trickpost.ReportError(QStringLiteral("quiet"), QString(), false);
    trickpost.ReportError(QStringLiteral("loud"), QString(), true);
    trickpost.ReportError(QStringLiteral("detail"), QStringLiteral("Failed to export X"), true);
    EXPECT_EQ(host.shown, (QStringList{QStringLiteral("loud"), QStringLiteral("Failed to export X")}));
    const QStringList log = dailyLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Error: quiet")));
    EXPECT_TRUE(log.contains(QStringLiteral("Display Error: loud")));
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to export X")));
}

}  // namespace
}  // namespace qm

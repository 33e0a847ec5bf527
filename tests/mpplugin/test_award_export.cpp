// Certificates and the award export file.
#include "plugins/mp_ebu/Calculator.h"
#include "platform/Codec1252.h"
#include "platform/Files.h"
#include "tests/support/CodePageNames.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qm::mpebu {
namespace {

// Pins the exact text of the certificates and of the award export file. The certificate cases call
// the number-to-words conversion and the text builder directly. The export cases work in a
// temporary folder and follow one sequence: open a file for a handle, start a competition, add its
// awards, end it with its counts, then close with the totals. The later calls find their file
// through the handle, and it appears under its final name only at the close. The last cases cover
// how that name is built.
TEST(EbuCertificate, PointsInWords)
{
    struct Case {
        double points;
        const char* words;
    };
    // Zero gives no words at all. The word "and" joins the hundreds to what follows, as in 115,
    // but not the thousands: 2005 is Two Thousand Five. Blanks in an expected text count too.
    const Case cases[] = {
        {0, ""},
        {7, "Seven"},
        {10, "Ten"},
        {11, "Eleven"},
        {13, "Thirteen"},
        {14, "Fourteen"},
        {17, "Seventeen"},
        {18, "Eighteen"},
        {19, "Nineteen"},
        {21, "Twenty One"},
        {40, "Forty"},
        {72, "Seventy Two"},
        {100, "One Hundred"},
        {115, "One Hundred and Fifteen"},
        {999, "Nine Hundred and Ninety Nine"},
        {1000, "One Thousand "},
        {1100, "One Thousand One Hundred"},
        {2005, "Two Thousand Five"},
        {1.5, "Two"},  // halves go to the even neighbour
        {2.5, "Two"},
        {3.5, "Four"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(PointsInWords(k.points), QString::fromLatin1(k.words)) << k.points;
}

TEST(EbuCertificate, Text)
{
    // The score appears twice, in words and in figures, and colour 1 becomes Green. The numbers
    // 123456 and 77 are passed in but do not show in the text. The eleven lines are parted by CR
    // LF, with none after the last.
    Calculator c;
    const QString text =
        c.GetCertificate(QStringLiteral("C17"), QDate(2009, 3, 5), 21, 1, QStringLiteral("123456"),
                         QStringLiteral("Jane Smith"), QStringLiteral("Hightown BC"), QStringLiteral("77"));
    EXPECT_EQ(text, QStringLiteral("#14##BC17#R5 March 2009\r\n"
                                   "#^#18##BEBU Master Points\r\n"
                                   "#^#IThis is to certify that\r\n"
                                   "#^#18##BJane Smith\r\n"
                                   "#^#Ihas this day scored\r\n"
                                   "#^#18##BTwenty One\r\n"
                                   "#R#14##B21#b#I Green Points\r\n"
                                   "#^Issued by #BHightown BC\r\n"
                                   "#^#8#This certificate is valid for THREE YEARS from the date of issue\r\n"
                                   "#^#8#Members can submit points for registration to the Master Points Office,\r\n"
                                   "#^#8#EBU, Broadfields, Bicester Road, Aylesbury, HP19 8AZ"));

    struct Case {
        double points;
        qint16 colour;
        const char* words;
        const char* line;
    };
    // Of these scores 1 takes the singular Point, and 1.5 is already plural. The words round to a
    // whole number while the figures keep the fraction, so 2.5 reads Two on one line and 2.5 on
    // the next.
    const Case cases[] = {
        {1, 0, "One", "#R#14##B1#b#I Local Point"},
        {1.5, 0, "Two", "#R#14##B1.5#b#I Local Points"},
        {2.5, 2, "Two", "#R#14##B2.5#b#I Gold Points"},
    };
    for (const Case& k : cases) {
        const QStringList lines = CertificateText(QStringLiteral("1"), QDate(2020, 12, 25), k.points, k.colour,
                                                  QStringLiteral("P"), QStringLiteral("C"))
                                      .split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 11);
        EXPECT_EQ(lines[0], QStringLiteral("#14##B1#R25 December 2020"));
        EXPECT_EQ(lines[5], QStringLiteral("#^#18##B") + QString::fromLatin1(k.words)) << k.points;
        EXPECT_EQ(lines[6], QString::fromLatin1(k.line)) << k.points;
    }
}

// Gives each test an empty folder and a new calculator. Members are destroyed in reverse order, so
// the calculator, with any export file it still holds open, goes before the folder is removed;
// keep dir declared first.
class EbuExport : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    static QString Read(const QString& file) { return cp1252::Decode(ReadWholeFile(file)); }

    QTemporaryDir dir;
    Calculator c;
};

// Heads the A rows, one for each award. The points go into Local, Green or Gold by colour, with 0
// in the other two, and both titles and rows have twelve fields.
const char* const kAwardTitles = "C,Date,Description,Club No.,EBU No.,Forename,Surname,Local,Green,Gold,Net,MPYear\r\n";
const char* const kEndTitles =
    "C,Date,Description,All Awards,Awards Sent,Awards Printed,Tables,Winners,Scale,Event Type,,\r\n";
// Heads the single T row at the end. These titles are padded to twelve fields, but the T row stops
// after its four values.
const char* const kTotalTitles = "C,Total Awards,Total Sent,Total Printed,,,,,,,,\r\n";

// The export file is Windows-1252: every character the code page holds in bytes 80 to
// 9F reaches it as its byte.
TEST_F(EbuExport, TheCodePagesOwnCharactersAreItsBytes)
{
    const QString file = path(QStringLiteral("awards.csv"));
    const qint32 handle = c.StartExportFile(file, QStringLiteral("Hightown"), QStringLiteral("77"));
    c.StartExportCompetition(handle, codepage::DifferingName(), QDate(2009, 3, 5), 1, 1, 0, 8, 1, false);
    c.AddToExport(handle, QStringLiteral("123456"), 77, QStringLiteral("Jane"), codepage::DifferingName(), 2.5, 1);
    c.EndExportCompetition(handle, 1, 0);
    c.CloseExportFile(handle, 1, 0);
    // Looks at the raw bytes, because decoding the file first could hide a wrong byte behind an
    // equal mistake in the decoder.
    const QByteArray bytes = ReadWholeFile(file);
    EXPECT_TRUE(bytes.contains(",Jane," + codepage::DifferingNameBytes() + ",")) << bytes.toHex(' ').toStdString();
    EXPECT_TRUE(bytes.contains("E,05-Mar-09," + codepage::DifferingNameBytes() + ","))
        << bytes.toHex(' ').toStdString();
}

TEST_F(EbuExport, OneCompetitionWithOneAward)
{
    const QString file = path(QStringLiteral("awards.csv"));
    const qint32 handle = c.StartExportFile(file, QStringLiteral("Hightown"), QStringLiteral("77"));
    c.StartExportCompetition(handle, QStringLiteral("Club Pairs, Monday"), QDate(2009, 3, 5), 1, 1, 0, 8, 1, false);
    // Colour 1 puts 2.5 into the Green column, written 2.50 with two decimals. The surname's comma
    // would start a new field, so it is dropped.
    c.AddToExport(handle, QStringLiteral("123456"), 77, QStringLiteral("Jane"), QStringLiteral("Smith, Jnr"), 2.5, 1);
    // Takes the awards sent and printed; the E row puts their sum in front, giving 1,1,0.
    // CloseExportFile does the same for the T row.
    c.EndExportCompetition(handle, 1, 0);
    // Nothing is in place until the file is closed.
    EXPECT_FALSE(QFile::exists(file));
    c.CloseExportFile(handle, 1, 0);
    EXPECT_EQ(Read(file),
              QString::fromLatin1(kAwardTitles)
                  + QStringLiteral("A,05-Mar-09,Club Pairs Monday,77,123456,Jane,Smith Jnr,0,2.50,0,0,2009\r\n")
                  + QString::fromLatin1(kEndTitles)
                  + QStringLiteral("E,05-Mar-09,Club Pairs Monday,1,1,0,8,1,A,P,,\r\n")
                  + QString::fromLatin1(kTotalTitles) + QStringLiteral("T,1,1,0\r\n"));
}

TEST_F(EbuExport, ColoursScalesAndEventTypes)
{
    const QString file = path(QStringLiteral("awards.csv"));
    const qint32 handle = c.StartExportFile(file, QString(), QString());
    // Gold and local points as plain numbers; a name's or national number's comma,
    // tab, line end and blank runs close up, so a field never splits a row.
    c.StartExportCompetition(handle, QStringLiteral(" Swiss\tTeams,  Cup "), QDate(2006, 8, 15), 8, 3, 0, 12, 1, false);
    // The number becomes 9 and the forename Ann B. Gold is written 2.5, without the two decimals
    // Green gets. In the next award the leading tab vanishes and the inner comma turns into a
    // blank, giving 1 0.
    c.AddToExport(handle, QStringLiteral("9,\r\n"), 5, QStringLiteral("Ann\r\nB"), QStringLiteral("Lee"), 2.5, 2);
    c.AddToExport(handle, QStringLiteral("\t1,0"), 5, QStringLiteral("Bob"), QStringLiteral("Ray"), 12, 0);
    // The counts come from the arguments, not from the rows: 2 sent and 1 printed make 3 awards,
    // although two were added.
    c.EndExportCompetition(handle, 2, 1);
    // A second competition gets its own award titles; one with none sent has no end titles.
    c.StartExportCompetition(handle, QStringLiteral("Final"), QDate(2007, 8, 15), 1, 1, 0, 8, 1, true);
    c.AddToExport(handle, QStringLiteral("11"), 5, QStringLiteral("Cy"), QStringLiteral("Day"), 3, 0);
    // With none sent the E row follows the award directly. Its scale is a bare Q and its event
    // type is empty, while the qualifier finals in the next test, with one sent, have a letter
    // before the Q and a type after it.
    c.EndExportCompetition(handle, 0, 1);
    // No award is added here, and the file then has no award titles for this competition: they
    // come with the first award, not with the start. Type 5 gives scale F in place of the level's
    // letter.
    c.StartExportCompetition(handle, QStringLiteral("Indy"), QDate(2007, 1, 2), 5, 2, 0, 4, 1, false);
    c.EndExportCompetition(handle, 1, 0);
    // 70000 does not fit in 16 bits, so the totals have to be kept wider. The first value of the T
    // row is 70000 + 2 = 70002.
    c.CloseExportFile(handle, 70000, 2);

    // The last field of an A row is not simply the calendar year. 15 August 2006 belongs to 2007,
    // but so does 15 August 2007, so one fixed day of change would not give both.
    const QString expected =
        QString::fromLatin1(kAwardTitles)
        + QStringLiteral("A,15-Aug-06,Swiss Teams Cup,5,9,Ann B,Lee,0,0,2.5,0,2007\r\n")
        + QStringLiteral("A,15-Aug-06,Swiss Teams Cup,5,1 0,Bob,Ray,12,0,0,0,2007\r\n")
        + QString::fromLatin1(kEndTitles) + QStringLiteral("E,15-Aug-06,Swiss Teams Cup,3,2,1,12,1,C,ST,,\r\n")
        + QString::fromLatin1(kAwardTitles) + QStringLiteral("A,15-Aug-07,Final,5,11,Cy,Day,3,0,0,0,2007\r\n")
        + QStringLiteral("E,15-Aug-07,Final,1,0,1,8,1,Q,,,\r\n") + QString::fromLatin1(kEndTitles)
        + QStringLiteral("E,02-Jan-07,Indy,1,1,0,4,1,F,I,,\r\n") + QString::fromLatin1(kTotalTitles)
        + QStringLiteral("T,70002,70000,2\r\n");
    EXPECT_EQ(Read(file), expected);
}

TEST_F(EbuExport, QualifierFinalScaleAndOtherEventTypes)
{
    struct Case {
        qint16 type;
        qint16 level;
        bool qualiFinal;
        const char* scaleAndType;
    };
    const Case cases[] = {{1, 1, true, "AQ,P"}, {3, 2, false, "B,P"},  {7, 4, false, "D,SP"}, {11, 5, false, "E,SP"},
                          {9, 6, false, "E,T"}, {10, 0, false, "A,T"}, {6, 3, true, "FQ,I"}};
    for (const Case& k : cases) {
        const QString file = path(QStringLiteral("t%1.csv").arg(k.type));
        const qint32 handle = c.StartExportFile(file, QString(), QString());
        c.StartExportCompetition(handle, QStringLiteral("E"), QDate(2010, 1, 1), k.type, k.level, 0, 5, 2,
                                 k.qualiFinal);
        // With no award added the file opens with the end titles, which makes the E row the second
        // line, rows[1].
        c.EndExportCompetition(handle, 1, 0);
        c.CloseExportFile(handle, 1, 0);
        const QStringList rows = Read(file).split(QStringLiteral("\r\n"));
        ASSERT_GE(rows.size(), 2);
        EXPECT_EQ(rows[1], QStringLiteral("E,01-Jan-10,E,1,1,0,5,2,") + QString::fromLatin1(k.scaleAndType)
                               + QStringLiteral(",,"))
            << k.type;
    }
}

TEST_F(EbuExport, HandlesAndFailures)
{
    // Each open file has its own handle; a closed one is no longer known.
    const qint32 first = c.StartExportFile(path(QStringLiteral("a.csv")), QString(), QString());
    const qint32 second = c.StartExportFile(path(QStringLiteral("b.csv")), QString(), QString());
    EXPECT_NE(first, second);
    c.CloseExportFile(first, 0, 0);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("a.csv"))));
    // A handle that was closed and one that was never given out raise the same error from each of
    // the three calls tried here.
    for (qint32 handle : {first, 99}) {
        EXPECT_TRUE(ExpectError([&] { c.AddToExport(handle, QString(), 0, QString(), QString(), 1, 0); },
                                err::BadFileNameOrNumber, "Bad file name or number"));
        EXPECT_TRUE(ExpectError([&] { c.EndExportCompetition(handle, 0, 0); }, err::BadFileNameOrNumber,
                                "Bad file name or number"));
        EXPECT_TRUE(
            ExpectError([&] { c.CloseExportFile(handle, 0, 0); }, err::BadFileNameOrNumber, "Bad file name or number"));
    }

    const QString bad = path(QStringLiteral("missing/awards.csv"));
    const auto raised = RaisedBy([&] { c.StartExportFile(bad, QString(), QString()); });
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->number(), kUserError);
    EXPECT_EQ(raised->source(), QStringLiteral("ZelMP_EBU"));
    EXPECT_TRUE(raised->description().startsWith(QStringLiteral("Failed to create export file ") + bad
                                                 + QStringLiteral("\r\n\r\n")))
        << raised->description().toStdString();
    // The text after the blank line is not compared. The description only has to be longer than
    // the fixed words and the path together, which shows that some reason follows them.
    EXPECT_GT(raised->description().size(),
              QStringLiteral("Failed to create export file \r\n\r\n").size() + bad.size());
}

TEST_F(EbuExport, AFileNeverClosedLeavesNothing)
{
    const QString file = path(QStringLiteral("awards.csv"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier upload\r\n");
    old.close();
    {
        // Local to this block, so its destructor runs at the closing brace with the export still
        // open, and the checks below see what that leaves.
        Calculator gone;
        const qint32 handle = gone.StartExportFile(file, QString(), QString());
        gone.StartExportCompetition(handle, QStringLiteral("E"), QDate(2010, 1, 1), 1, 1, 0, 5, 1, false);
        gone.AddToExport(handle, QStringLiteral("1"), 1, QStringLiteral("A"), QStringLiteral("B"), 6, 0);
    }
    EXPECT_EQ(Read(file), QStringLiteral("earlier upload\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("awards.csv")});
}

TEST(EbuExportName, FolderClubAndUploadNumber)
{
    Calculator c;
    struct Case {
        const char* folder;
        const char* club;
        qint32 upload;
        const char* name;
        const char* expected;
    };
    // The upload number is padded to four digits, and a longer one is kept whole. A slash is put
    // after the folder only where needed, and an empty folder gives a bare file name. Slashes and
    // tabs in the club or the name become underscores, while dots stay.
    const Case cases[] = {
        {"/exports", "1234", 7, "Hightown", "/exports/QM1234-0007AHightown.csv"},
        {"/exports/", "1234", 12345, "Hightown", "/exports/QM1234-12345AHightown.csv"},
        {"", "1", 0, "X", "QM1-0000AX.csv"},
        {"/exports", "12/34", 7, "../High\ttown", "/exports/QM12_34-0007A.._High_town.csv"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.GetExportFilename(QString::fromLatin1(k.folder), QString::fromLatin1(k.club), k.upload,
                                      QString::fromLatin1(k.name)),
                  QString::fromLatin1(k.expected));
    }
    // The two dates do not show in the result, which is the same single name as in the first case
    // above.
    EXPECT_EQ(c.GetExportFilenames(QStringLiteral("/exports"), QStringLiteral("1234"), 7, QStringLiteral("Hightown"),
                                   QDate(2020, 1, 1), QDate(2020, 2, 1)),
              QStringLiteral("/exports/QM1234-0007AHightown.csv"));
}

}  // namespace
}  // namespace qm::mpebu

// The print window on the offscreen platform, and the printed results written to a
// real PDF file read back with poppler's tools.
#include "platform/Settings.h"
#include "program/foundation/Registry.h"
#include "program/reports/PrintInfo.h"
#include "program/reports/windows/PrintOptionsWindow.h"
#include "program/reports/windows/PrintRunners.h"
#include "program/reports/windows/QtPrintSurface.h"
#include "program/scoring/Adjustments.h"
#include "program/foundation/windows/FigureBox.h"
#include "tests/reports/PrintedResultsFixture.h"
#include "tests/reports/TypedInches.h"
#include "tests/support/Scripted.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Drives the print information window through a scripted runner and checks what OK or Cancel
// leaves behind, then prints scored results to PDF files and reads them back. In the window tests
// a script plays the user: it fills the boxes and returns the dialog code, and the test compares
// the returned choices with the settings and the registry. Both of those live in the fixture and
// carry over from one Run to the next within a test. The PDF tests seat a movement, play it, score
// it up and hand a job to a runner, in that order, then compare the text that pdftotext extracts.
class PrintWindowTest : public ::testing::Test {
protected:
    // Runs the window, letting script fill it; the choices after OK.
    std::optional<PrintChoices> Run(CompType type, const std::function<int(frmPrintInfo&)>& script)
    {
        // The date is a fixed text, so a test can compare the window's date copy without depending
        // on the day it runs.
        ScriptedDialogRunner runner;
        runner.on<frmPrintInfo>(QStringLiteral("frmPrintInfo"), script);
        return RunPrintInfo(runner, registry, type, settings, QStringLiteral("Mar 5, 2012"));
    }
    // The default of -1 stands for an absent value, so a stored 0 can be told from nothing stored.
    qint32 Long(const QString& name, qint32 missing = -1) const
    {
        return registry.GetRegLong(Hive::CurrentUser, kProgramKey, name, missing);
    }
    QString Text(const QString& name) const
    {
        // The marker text keeps an absent value apart from one stored as an empty string.
        return registry.GetRegString(Hive::CurrentUser, kProgramKey, name, QStringLiteral("(missing)"));
    }
    // Accepts the window and also returns the code, because the runner takes the script's return
    // value as the dialog's result.
    static int Ok(frmPrintInfo& w)
    {
        w.accept();
        return QDialog::Accepted;
    }

    // Must stay declared before registry, whose initializer uses it: members are built in the
    // order of their declaration.
    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    // Shared by the Run calls of one test, so a second window starts from what the last OK put
    // here.
    PrintSettings settings;
};

TEST_F(PrintWindowTest, MeasurementsAreReadFromTheirLeadingNumberAndStoredAsTyped)
{
    // Measurements are typed in inches and kept in twips, 1440 to the inch. "0.25xyz" reads as
    // 0.25 and gives 360; "0,3" takes the comma as a decimal sign and gives 432. "abc" has no
    // leading number and gives 0, while 1e400 overflows a double and falls back to the default
    // 0.1, which is 144.
    const auto choices = Run(CompType{}, [](frmPrintInfo& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Enter Print Information"));
        EXPECT_EQ(w.PrinterSelection()->itemText(0), QStringLiteral("PDF file"));
        EXPECT_EQ(w.MeasurementBox(Measurement::TopGap)->text(), QStringLiteral("0.1"));
        EXPECT_EQ(w.MeasurementBox(Measurement::RightMargin)->text(), QStringLiteral("0"));
        w.MeasurementBox(Measurement::TopGap)->setText(QStringLiteral("abc"));
        w.MeasurementBox(Measurement::TopMargin)->setText(QStringLiteral("0.25xyz"));
        w.MeasurementBox(Measurement::LeftMargin)->setText(QStringLiteral("0,3"));
        w.MeasurementBox(Measurement::BottomGap)->setText(QStringLiteral("1e400"));
        return Ok(w);
    });
    ASSERT_TRUE(choices);
    EXPECT_EQ(settings.measurements.PrintTopGap, 0);
    EXPECT_EQ(settings.measurements.PrintTopMargin, 360);
    EXPECT_EQ(settings.measurements.PrintLeftMargin, 432);
    // This box was not touched, so it holds its default of 0.3 inches: 0.3 x 1440 = 432.
    EXPECT_EQ(settings.measurements.PrintBottomMargin, 432);
    EXPECT_EQ(settings.measurements.PrintBottomGap, 144);  // too large: the default
    EXPECT_EQ(settings.measurements.PrintRightMargin, 0);
    EXPECT_EQ(settings.printer, QStringLiteral("PDF file"));
    // The registry keeps the typed text and not the number read from it, which is why "abc" is
    // stored although it counted as 0.
    EXPECT_EQ(Text(QStringLiteral("TopGap")), QStringLiteral("abc"));
    EXPECT_EQ(Text(QStringLiteral("LeftMargin")), QStringLiteral("0,3"));

    // Shown again as typed; Use Defaults then Cancel stores nothing and keeps the
    // measurements of the last OK.
    const auto cancelled = Run(CompType{}, [](frmPrintInfo& w) {
        EXPECT_EQ(w.MeasurementBox(Measurement::TopGap)->text(), QStringLiteral("abc"));
        // Use Defaults changes the boxes at once, but the checks after Cancel show that neither
        // the registry nor settings follows until OK.
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("UseDefaults")), Qt::LeftButton);
        EXPECT_EQ(w.MeasurementBox(Measurement::TopGap)->text(), QStringLiteral("0.1"));
        w.reject();
        return QDialog::Rejected;
    });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Text(QStringLiteral("TopGap")), QStringLiteral("abc"));
    EXPECT_EQ(settings.measurements.PrintTopMargin, 360);
}

// Each text typed key by key into a measurement, then Enter: OK takes it as it reads,
// or the box is refused where it stands and OK is greyed with the reason.
TEST_F(PrintWindowTest, TypedMeasurementsAreTakenAsTheyReadOrRefused)
{
    for (const QString& text : TypedInches()) {
        SCOPED_TRACE(text.toStdString());
        // The expected reading comes from the test helper: a value if the text is a measurement,
        // nothing if the window must refuse it. The checks below compare the window with this one
        // answer.
        const std::optional<double> inches = InchesAsWritten(text);
        const auto choices = Run(CompType{}, [&](frmPrintInfo& w) {
            QLineEdit* box = w.MeasurementBox(Measurement::BottomMargin);
            box->clear();
            // Sent as single key presses and not with setText, so that a box that swallows a
            // character while typing is noticed by the comparison below.
            QTest::keyClicks(box, text);
            EXPECT_EQ(box->text(), text) << "a key was lost as it was typed";
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(w.OkButton()->isEnabled(), inches.has_value());
            EXPECT_EQ(FigureRefusal(*box).isEmpty(), inches.has_value());
            // Holds in both cases: a refused box gives its reason as the tooltip, and an accepted
            // one leaves both texts empty.
            EXPECT_EQ(w.OkButton()->toolTip(), FigureRefusal(*box));
            if (!w.OkButton()->isEnabled()) {
                w.reject();
                // The cast is needed because Ok returns int: a lambda without a declared return
                // type must return the same type from each branch.
                return int(QDialog::Rejected);
            }
            return Ok(w);
        });
        EXPECT_EQ(choices.has_value(), inches.has_value());
        if (inches) {
            // A tolerance of one twip, so the test does not depend on how the product is brought
            // to a whole number.
            EXPECT_NEAR(settings.measurements.PrintBottomMargin, *inches * 1440, 1);
            EXPECT_EQ(Text(QStringLiteral("BottomMargin")), text);
        }
    }
}

TEST_F(PrintWindowTest, HeadingAndOptionsAreKeptByCompetitionType)
{
    const CompType individual{BasicScoring::kMatchPoints, true};
    // Sets bits in the shared "Options" value that must not tick the four boxes checked below, and
    // that must still be there unchanged after OK.
    registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Options"), 0x10001);
    const auto choices = Run(individual, [](frmPrintInfo& w) {
        EXPECT_EQ(w.PageHeading()->text(), QStringLiteral("Individual Result"));
        for (QCheckBox* box : {w.GridsInPostab(), w.AppendDate(), w.GridFirst(), w.AllDetails()})
            EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        // The one box ticked in this run, so the stored print options must be exactly its bit,
        // 0x100000; had the bits of "Options" been carried over, the value would differ.
        QTest::mouseClick(w.IncludeMovementName(), Qt::LeftButton);
        w.PageHeading()->setText(QStringLiteral("Spring Individual"));
        return Ok(w);
    });
    ASSERT_TRUE(choices);
    EXPECT_TRUE(choices->IncludeMovementName);
    EXPECT_EQ(choices->PageHeading, QStringLiteral("Spring Individual"));
    EXPECT_EQ(Text(QStringLiteral("HTML Heading Individual")), QStringLiteral("Spring Individual"));
    EXPECT_EQ(Long(QStringLiteral("Print Options Individual")), 0x100000);
    EXPECT_EQ(Long(QStringLiteral("Options")), 0x10001);  // the HTML report's boxes untouched

    // Without print options of its own the type reads them from "Options".
    registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Options Aggregate"), 0x6000);
    const auto aggregate = Run(CompType{BasicScoring::kAggregate, false}, [](frmPrintInfo& w) {
        EXPECT_EQ(w.PageHeading()->text(), QStringLiteral("Aggregate Result"));
        EXPECT_TRUE(w.AppendDate()->isChecked());
        EXPECT_TRUE(w.AllDetails()->isChecked());
        EXPECT_FALSE(w.GridsInPostab()->isChecked());
        EXPECT_EQ(w.DateCopy()->text(), QStringLiteral("Mar 5, 2012"));
        // Unticking the box must empty the date copy straight away, and the empty text is then
        // what the choices carry after OK.
        QTest::mouseClick(w.AppendDate(), Qt::LeftButton);
        EXPECT_TRUE(w.DateCopy()->text().isEmpty());
        return Ok(w);
    });
    ASSERT_TRUE(aggregate);
    EXPECT_TRUE(aggregate->DateCopy.isEmpty());
    EXPECT_TRUE(aggregate->AllDetails);
}

// ---- The printed results in a PDF ----------------------------------------------------

QString Output(const QString& program, const QStringList& arguments)
{
    // Runs a command line tool and returns its standard output; error output is not included. A
    // tool that cannot be started or takes over 30 seconds fails the test here, but the function
    // still returns what it has, so the caller's text checks will usually fail as well.
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The printed text from the ranking lists on, blank runs collapsed; the font draws
// "ff" as one ligature. Empty when there is no ranking list.
QString RankingLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n'))
        if (!line.simplified().isEmpty())
            lines << line.simplified().replace(QChar(0xFB00), QStringLiteral("ff"));
    // Looks for a whole line equal to the heading, not for a part of one. Everything from there to
    // the end of the document is returned, so unexpected text after the lists also breaks a
    // comparison.
    const qsizetype first = lines.indexOf(QStringLiteral("Results for NS pairs"));
    return first < 0 ? QString() : lines.mid(first).join(u'\n');
}

class PrintPdfTest : public PrintedResultsTest {
protected:
    // Sets the default margins and gaps before a test body builds its job from settings.
    PrintPdfTest() { settings.measurements = DefaultMeasurements(); }
};

TEST_F(PrintPdfTest, TheDocumentHasTheSurfacesPagesAndItsTexts)
{
    // Two tables, 4 pairs, 12 boards a round: 1 v 3 and 2 v 4 throughout, the sets
    // changing tables. North-South 1 makes 420 on every board; 2 makes 450 on every
    // third board (3, 6 .. 24), beating 1's line there, and 400 on the other 16. With
    // a top of 2 a board: NS 1 and EW 4 take 2 x 16 = 32 of 48 (66.6667%), NS 2 and
    // EW 3 16 (33.3333%).
    const auto movement = Seat(1, 1, 2, 12, 0);
    // With three ways to score, board 3 gives NS 2 450 against 420 and so the top, while board 4
    // gives 400 against 420 and the top goes to NS 1. The East-West number plays no part.
    Play(*movement, 1, 1, [](int ns, int, int board) -> std::optional<qint16> {
        return static_cast<qint16>(ns == 1 ? 420 : board % 3 == 0 ? 450 : 400);
    });
    ASSERT_TRUE(Driver().ScoreUp());
    cAdjustments adjustments(result);
    // Added after the score-up. The expected list still shows pair 1 with 32 points, so the
    // awarded point appears in the note alone.
    adjustments.AddOrUpdate(1, 0, *result.GetCompetitor(1, false), false, 0, 1, 1, QStringLiteral("Slow play"));
    PrintChoices choices = Choices();
    choices.AllDetails = true;
    const PrintSources sources{result, env, &adjustments, masterPointLevel, boardReports, weighted};
    PrintedResultsJob job(settings, sources, choices, QStringLiteral("DejaVu Sans"));

    // The folder and the PDF in it are deleted when this goes out of scope, so the tools must read
    // the file before the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("results.pdf"));
    PdfFilePrintRunner runner(pdf);
    ASSERT_TRUE(runner.Run(QStringLiteral("PDF file"), job));
    // More than one page is needed because both an upright and a sideways page are looked for
    // below.
    ASSERT_GT(runner.pages, 1);

    // The page range makes pdfinfo report the size of each page; without it only one size is
    // printed and the sideways page could not be found.
    const QString info = Output(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QString::number(runner.pages), pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(runner.pages))))
        << info.toStdString();
    // A4 is about 595 x 842 points at 72 to the inch. The optional decimals accept both rounded
    // and exact sizes. Page 1 must be upright; the next check asks for a sideways page anywhere in
    // the range.
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts \\(A4\\)"))))
        << info.toStdString();
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("size:\\s+842(\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))))
        << info.toStdString();

    // The layout option keeps the columns of a table row on one line, which RankingLines relies
    // on. The final "-" sends the text to standard output, where Output reads it.
    const QString text = Output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Board Number")));
    EXPECT_TRUE(text.contains(QStringLiteral("Notes:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Slow play"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Board 24")));
    // The note of a North-South pair's adjustment stands under the North-South list alone.
    EXPECT_EQ(RankingLines(text), QStringLiteral("Results for NS pairs\n"
                                                 "Position Pair Score Boards Percentage Names\n"
                                                 "1st 1 32 24 66.6667%\n"
                                                 "2nd 2 16 24 33.3333%\n"
                                                 "Notes:\n"
                                                 "1) Pair 1 awarded 1 point: Slow play.\n"
                                                 "Results for EW pairs\n"
                                                 "Position Pair Score Boards Percentage Names\n"
                                                 "1st 4 32 24 66.6667%\n"
                                                 "2nd 3 16 24 33.3333%"))
        << RankingLines(text).toStdString();
}

TEST_F(PrintPdfTest, TheRankingListsReadAsPrinted)
{
    // Three tables of a Mitchell on 24 boards; North-South's score on a board is
    // 100 + 10 x ((3 x NS + EW + board) mod 7). Match points, a top of 4 a board:
    // NS 2 54, 3 46, 1 44; EW 6 58, 5 48, 4 38 (of 96), percentages to the event's
    // four decimals.
    const auto movement = Seat(1, 1, 3, 8, 0);
    // For example NS 1 against EW 4 on board 1 scores 100 + 10 x (8 mod 7) = 110. The scores fall
    // between 100 and 160, and as a check each side's match points add up to 24 boards x 3 results
    // x an average of 2 = 144.
    Play(*movement, 1, 1, [](int ns, int ew, int board) -> std::optional<qint16> {
        return static_cast<qint16>(100 + 10 * ((3 * ns + ew + board) % 7));
    });
    ASSERT_TRUE(Driver().ScoreUp());
    // The null pointer means no adjustments, and the expected text accordingly has no "Notes:"
    // lines.
    const PrintSources sources{result, env, nullptr, masterPointLevel, boardReports, weighted};
    PrintedResultsJob job(settings, sources, Choices(), QStringLiteral("DejaVu Sans"));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("ranking.pdf"));
    PdfFilePrintRunner runner(pdf);
    ASSERT_TRUE(runner.Run(QStringLiteral("PDF file"), job));

    const QString text = Output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Percentages are points out of 24 x 4 = 96: 54 / 96 is 56.2500% and 46 / 96 is 47.9167%.
    EXPECT_EQ(RankingLines(text), QStringLiteral("Results for NS pairs\n"
                                                 "Position Pair Score Boards Percentage Names\n"
                                                 "1st 2 54 24 56.2500%\n"
                                                 "2nd 3 46 24 47.9167%\n"
                                                 "3rd 1 44 24 45.8333%\n"
                                                 "Results for EW pairs\n"
                                                 "Position Pair Score Boards Percentage Names\n"
                                                 "1st 6 58 24 60.4167%\n"
                                                 "2nd 5 48 24 50.0000%\n"
                                                 "3rd 4 38 24 39.5833%"))
        << RankingLines(text).toStdString();
}

TEST_F(PrintPdfTest, AFailingJobLeavesNoFile)
{
    // Prints one text before it throws, so the failure comes in the middle of a document and not
    // before it has begun.
    struct Failing : PrintJob {
        void Print(PrintSurface& surface) override
        {
            surface.Print(QStringLiteral("half"));
            throw Error::User(QStringLiteral("test"), QStringLiteral("out of paper"));
        }
    } job;
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("partial.pdf"));
    PdfFilePrintRunner runner(pdf);
    // The job's error must reach the caller of Run, and the file begun for it must be gone by
    // then.
    EXPECT_THROW(runner.Run(QStringLiteral("PDF file"), job), Error);
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace qm

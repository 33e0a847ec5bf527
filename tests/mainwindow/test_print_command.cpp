// File > "&Print" over a real event: scoring first, the message when there is
// nothing to print, the anomalies window, the section-filter question, the real
// print window (scripted) and the document written to a PDF.
#include "MainFixture.h"
#include "TwoSectionEvening.h"
#include "platform/Numbers.h"
#include "program/foundation/Text.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/competition/VpScaleChoice.h"
#include "program/foundation/ScoreCodes.h"
#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/PrintCommand.h"
#include "program/reports/windows/PrintOptionsWindow.h"
#include "program/reports/windows/PrintRunners.h"
#include "program/scoring/Board.h"
#include "program/foundation/TypeOptions.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/RecordingPrintSurface.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <tuple>

namespace qm {
namespace {

class NoViewsWindows : public ResultViewsWindows {
public:
    void ShowAnomalies() override {}
    bool ChooseSections(const QString&, std::vector<int>&) override { return false; }
    void SelectSection(int) override {}
    void GridTextChanged() override {}
};

// Runs the job on a recording surface, kept for the test to read.
class RecordingPrintRunner : public PrintRunner {
public:
    bool Run(const QString&, PrintJob& job) override
    {
        surface = std::make_unique<RecordingPrintSurface>();
        job.Print(*surface);
        return true;
    }
    std::unique_ptr<RecordingPrintSurface> surface;
};

// The anomalies window answered as the test says; the real print window through
// the scripted dialog runner; the document to a PDF file, or to the runner the test
// gives.
class ScriptedPrintWindows : public PrintWindows {
public:
    ScriptedPrintWindows(DialogRunner& dialogs, ProgramContext& program, const QString& pdf)
        : dialogs_(dialogs), program_(program), runner_(pdf)
    {}
    bool cancelAnomalies = false;
    int anomaliesShown = 0;
    int printWindows = 0;

    bool ShowAnomalies() override
    {
        ++anomaliesShown;
        return !cancelAnomalies;
    }
    std::optional<PrintChoices> AskPrintInfo(PrintSettings& settings) override
    {
        ++printWindows;
        return RunPrintInfo(dialogs_, program_.registry, program_.Event().result.CurrentCompType(), settings,
                            QStringLiteral("Mar 5, 2012"));
    }
    PrintRunner* runner = nullptr;
    PrintRunner& Runner() override { return runner ? *runner : runner_; }
    // How often the busy pointer was shown, and how many showings are not put back.
    int busyShown = 0;
    int busy = 0;
    void ShowBusyPointer(bool on) override
    {
        busy += on ? 1 : -1;
        busyShown += on ? 1 : 0;
    }

private:
    DialogRunner& dialogs_;
    ProgramContext& program_;
    PdfFilePrintRunner runner_;
};

void TypeScore(EventModel& event, int boardNo, int ns, int ew, qint16 score)
{
    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
    cBoard& board = BoardOf(*event.result.Board(boardNo, 0, 1, true));
    ASSERT_EQ(board.AddScore(ns, ew, score, QString(), kPlayed, true, 0, 0, 0, QString()), boardcode::kStored);
}

class PrintCommandTest : public ::testing::Test {
protected:
    PrintCommandTest()
    {
        program.NewEvent();
        state.files = std::make_unique<FakeResultsFiles>();
        command.RegisterCommands(state.Menus.commands);
    }
    ~PrintCommandTest() override { t.prompter.verifyDone(); }

    // Three tables, North-South 1-3 against East-West 4-6 on boards 1 to 3.
    void TypeResults()
    {
        for (int b = 1; b <= 3; ++b)
            for (int table = 1; table <= 3; ++table)
                TypeScore(program.Event(), b, table, table + 3, static_cast<qint16>(400 + 10 * table + b));
    }
    // OK pressed, with "all details" ticked or not.
    void OkPrintWindow(bool allDetails = false)
    {
        t.dialogs.on<frmPrintInfo>(QStringLiteral("frmPrintInfo"), [allDetails](frmPrintInfo& w) {
            w.AllDetails()->setChecked(allDetails);
            w.accept();
            return int(QDialog::Accepted);
        });
    }
    // File > Print of the results with every detail, under the scoring method (cross-IMPs
    // for IMPs), onto a fresh recording surface.
    void PrintEverything(ScoringMethod scoring, RecordingPrintRunner& recording)
    {
        cResult& result = program.Event().result;
        result.SetScoring(scoring);
        if (scoring == ScoringMethod::kImps)
            result.SetIMPCalculationMethod(2);
        recording.surface.reset();
        OkPrintWindow(true);
        command.mnuPrint_Click();
    }
    void CancelPrintWindow()
    {
        t.dialogs.on<frmPrintInfo>(QStringLiteral("frmPrintInfo"), [](frmPrintInfo& w) {
            w.reject();
            return int(QDialog::Rejected);
        });
    }
    QString Pdf() const { return folder.filePath(QStringLiteral("results.pdf")); }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainState state{program};
    FakeMainWindow hooks;
    NoViewsWindows viewsWindows;
    MainPanes panes{program, hooks, viewsWindows};
    QTemporaryDir folder;
    ScriptedPrintWindows windows{t.dialogs, program, Pdf()};
    NoPrintMasterPoints masterPoints;
    QString font = QStringLiteral("DejaVu Sans");
    PrintCommand command{state.Context(), panes.views, program.anomalies, windows, program.printSettings,
                         masterPoints,    font};
};

TEST_F(PrintCommandTest, NothingToPrintIsSaidAndNothingIsPrinted)
{
    t.prompter.expect(QStringLiteral("Print Results"), QStringLiteral("No results to print"), MsgAnswer::OK);
    command.mnuPrint_Click();
    EXPECT_EQ(windows.printWindows, 0);
    EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(PrintCommandTest, ThePrintedResultsGoToThePrinterChosen)
{
    TypeResults();
    OkPrintWindow();
    command.mnuPrint_Click();
    EXPECT_EQ(windows.printWindows, 1);
    ASSERT_TRUE(QFile::exists(Pdf()));
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf(), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Pairs Result"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Results for NS pairs"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Position"))) << text.toStdString();
    EXPECT_EQ(program.printSettings.measurements.PrintLeftMargin, 432);
    EXPECT_EQ(windows.busyShown, 1) << "the busy pointer while printing";
    EXPECT_EQ(windows.busy, 0) << "and the pointer put back";
}

// Names in the scripts a club may type print as they read: each is in the PDF (read
// back with pdftotext), with no word after the print. A name holding a letter no font
// of the computer has (here a code point no script uses yet) is named after the print,
// alone.
TEST_F(PrintCommandTest, NamesInEveryScriptPrintAndOnesNoFontCanDrawAreNamed)
{
    TypeResults();
    const QString undrawable = QStringLiteral("Ann\u0378 Able & Bob Baker");
    const struct {
        const char* script;
        QString name;
    } cases[] = {
        {"Chinese", QStringLiteral("\u738b\u4f1f & \u674e\u5a1c")},
        {"Japanese", QStringLiteral("\u4f50\u85e4\u3055\u304f\u3089 & \u9234\u6728\u30b1\u30f3")},
        {"Korean", QStringLiteral("\uae40\ubbfc\uc900 & \uc774\uc11c\uc5f0")},
        {"Greek", QStringLiteral("\u0395\u03bb\u03ad\u03bd\u03b7 & \u039d\u03af\u03ba\u03bf\u03c2")},
        {"Cyrillic", QStringLiteral("\u0418\u0432\u0430\u043d & \u041e\u043b\u044c\u0433\u0430")},
        {"Latin", QStringLiteral("Zo\u00eb & \u0141ukasz")},
    };
    cResult& result = program.Event().result;
    for (int pair = 1; pair <= 6; ++pair)
        result.MakeSureCompetitorExists(pair, false)->PairName = cases[pair - 1].name;
    const auto printed = [this] {
        QFile::remove(Pdf());
        OkPrintWindow();
        command.mnuPrint_Click();
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {Pdf(), QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(30000)) << "Debian poppler-utils is needed (scripts/install-deps)";
        // Compatibility form: a glyph read back as its radical's sign reads as the letter.
        QString text = QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        return text;
    };
    const QString text = printed();
    for (const auto& c : cases)
        EXPECT_TRUE(text.contains(QString(c.name).remove(u' '))) << c.script << ": " << text.toStdString();
    t.prompter.verifyDone();

    result.MakeSureCompetitorExists(6, false)->PairName = undrawable;
    t.prompter.expect(QStringLiteral("Names written in other letters"),
                      QStringLiteral("so they were printed blank or in part:\r\n\r\n") + undrawable
                          + QStringLiteral("\r\n\r\nInstall fonts"),
                      MsgAnswer::OK);
    printed();
    t.prompter.verifyDone();
    EXPECT_EQ(t.prompter.last().icon, MsgIcon::Exclamation);
}

// A name in a script that no font of the computer shapes (Devanagari where no font has
// it) prints as boxes, the " & " beside it too, however many fonts have its letters'
// neighbours: it is named after the print. Where a font shapes the script it prints and
// is not named. Run also with the fonts cut to DejaVu's (test_print_without_script_fonts).
TEST_F(PrintCommandTest, ANameInAScriptNoFontShapesIsNamed)
{
    TypeResults();
    const QString name = QStringLiteral("\u0930\u093e\u0939\u0941\u0932 \u0936\u0930\u094d\u092e\u093e & Bob Roy");
    program.Event().result.MakeSureCompetitorExists(6, false)->PairName = name;
    const bool shaped = !QFontDatabase::families(QFontDatabase::Devanagari).isEmpty();
    if (!shaped)
        t.prompter.expect(QStringLiteral("Names written in other letters"),
                          QStringLiteral("so they were printed blank or in part:\r\n\r\n") + name
                              + QStringLiteral("\r\n\r\nInstall fonts"),
                          MsgAnswer::OK);
    OkPrintWindow();
    command.mnuPrint_Click();
    t.prompter.verifyDone();
}

TEST_F(PrintCommandTest, CancellingTheAnomaliesOrThePrintWindowPrintsNothing)
{
    TypeResults();
    TypeScore(program.Event(), 4, 1, 4, 420);  // "Only one score on board 4", seriousness 30
    windows.cancelAnomalies = true;
    command.mnuPrint_Click();
    EXPECT_EQ(program.anomalies.Seriousness(), 30);
    EXPECT_EQ(windows.anomaliesShown, 1);
    EXPECT_EQ(windows.printWindows, 0);

    windows.cancelAnomalies = false;
    CancelPrintWindow();
    command.mnuPrint_Click();
    EXPECT_EQ(windows.anomaliesShown, 2);
    EXPECT_EQ(windows.printWindows, 1);
    EXPECT_FALSE(QFile::exists(Pdf()));
    EXPECT_EQ(windows.busy, 0);
}

TEST_F(PrintCommandTest, TheSectionFilterIsKeptOrClearedAsAnswered)
{
    TypeResults();
    program.Event().result.SectionFilter = 1;
    const QString question = QStringLiteral(
        "You are currently filtering results to display section A as a separate "
        "competition.\n\nDo you wish to print only section A results?\n\nIf you "
        "select No, your section filter will be cancelled.");
    // Cancel ends the command.
    t.prompter.expect(QStringLiteral("Apply section filter?"), question, MsgAnswer::Cancel);
    command.mnuPrint_Click();
    EXPECT_EQ(windows.printWindows, 0);
    EXPECT_EQ(program.Event().result.SectionFilter, 1);

    // Yes keeps it; a cancelled print window leaves it as answered.
    t.prompter.expect(QStringLiteral("Apply section filter?"), question, MsgAnswer::Yes);
    CancelPrintWindow();
    command.mnuPrint_Click();
    EXPECT_EQ(windows.printWindows, 1);
    EXPECT_EQ(program.Event().result.SectionFilter, 1);

    // No clears it and prints everything.
    t.prompter.expect(QStringLiteral("Apply section filter?"), question, MsgAnswer::No);
    OkPrintWindow();
    command.mnuPrint_Click();
    EXPECT_EQ(program.Event().result.SectionFilter, 0);
    EXPECT_TRUE(QFile::exists(Pdf()));
}

TEST_F(PrintCommandTest, EveryPrintedNumberOfATwoSectionEventIsTheScoringsOwn)
{
    TwoSectionEvening(program.Event(), program.registry, &state);
    cResult& result = program.Event().result;
    cCompTypeRegSettings(program.registry, result.CurrentCompType()).ExtendedOption(QStringLiteral("PN "), true);
    const cCompetition& competition = program.Event().competition;
    const auto fixed = [&](double value) {
        return QString::number(RoundHalfEven(value, competition.RoundingDecimals()), 'f',
                               competition.RoundingDecimals());
    };
    const QRegularExpression ordinal(QStringLiteral("^\\d+(st|nd|rd|th)$"));
    for (const ScoringMethod scoring : {ScoringMethod::kMatchPoints, ScoringMethod::kImps, ScoringMethod::kAggregate}) {
        SCOPED_TRACE(static_cast<int>(scoring));
        result.SetScoring(scoring);
        if (scoring == ScoringMethod::kImps)
            result.SetIMPCalculationMethod(2);
        QFile::remove(Pdf());
        OkPrintWindow();
        command.mnuPrint_Click();
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf(), QStringLiteral("-")});
        ASSERT_TRUE(process.waitForFinished(30000)) << "Debian poppler-utils is needed (scripts/install-deps)";
        // Compatibility form: the PDF's ligatures ("ff") read as their letters.
        const QStringList lines =
            QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).split(u'\n');

        int rows = 0;
        // Of each list's positions (a section's direction), how many rows print it: a
        // tie prints it on its first row only.
        std::map<std::tuple<char, int, int>, int> positionsPrinted;
        for (const CompetitorPtr& c : result.GetCompetitorSet(1, 0, 0, 1, false)) {
            const QString id = c->IDString(0);
            SCOPED_TRACE(id.toStdString());
            // The ranking list's row: the number and the names (the grid's rows have no names).
            QString row;
            const QString names = c->Name(false, false, false);
            for (const QString& line : lines) {
                const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
                if (words.size() > 2 && (words[0] == id || words[1] == id) && line.contains(names)) {
                    row = line;
                    break;
                }
            }
            ASSERT_FALSE(row.isEmpty()) << lines.filter(id).join(u'\n').toStdString() << " / " << names.toStdString();
            const RankingDataPtr r = c->RankingScore(-1);
            const double score = c->MainScore(1);
            QStringList numbers{score == std::round(score) ? QString::number(std::llround(score)) : fixed(score)};
            const QString position = OrdinalSuffix(r->Position(true), true);
            const QString first = row.split(u' ', Qt::SkipEmptyParts).first();
            if (r->NumberOnThisScore(true) == 1)
                numbers << position;
            else if (ordinal.match(first).hasMatch())
                EXPECT_EQ(first, position);
            positionsPrinted[{id.front().toLatin1(), c->SessionScores[1].Poles, r->Position(true)}] +=
                first == position ? 1 : 0;
            if (scoring == ScoringMethod::kMatchPoints) {
                numbers << fixed(r->ExcludingHandicap) + u'%';
            } else if (scoring == ScoringMethod::kImps) {
                numbers << QString::number(c->TotalScoreDifference())
                        << FormatScoreValue(competition, r->RankingScore(), false, false, -1).trimmed()
                        << FormatScoreValue(competition, r->TieBreakerScore, false, false, -1).trimmed()
                        << result.services().victoryPoints->IMPAndVPText(c->EquivalentMatchScore(1));
            }
            for (const QString& number : numbers)
                EXPECT_TRUE((u' ' + row + u' ').contains(u' ' + number + u' '))
                    << number.toStdString() << " in " << row.toStdString();
            ++rows;
        }
        EXPECT_EQ(rows, 28);
        for (const auto& [position, printed] : positionsPrinted)
            EXPECT_EQ(printed, 1) << "position " << std::get<2>(position) << " of section " << std::get<0>(position)
                                  << " direction " << std::get<1>(position);
    }
}

// The whole printed results, board results included, with the names in them: no
// text runs into another, across a rule or off the page, whatever the scoring.
TEST_F(PrintCommandTest, TheFullPrintedResultsOfATwoSectionEventKeepEveryTextApartAndOnThePage)
{
    TwoSectionEvening(program.Event(), program.registry, &state);
    cResult& result = program.Event().result;
    cCompTypeRegSettings(program.registry, result.CurrentCompType()).ExtendedOption(QStringLiteral("PN "), true);
    RecordingPrintRunner recording;
    windows.runner = &recording;
    for (const ScoringMethod scoring : {ScoringMethod::kMatchPoints, ScoringMethod::kImps, ScoringMethod::kAggregate}) {
        SCOPED_TRACE(static_cast<int>(scoring));
        PrintEverything(scoring, recording);
        ASSERT_TRUE(recording.surface);
        const RecordingPrintSurface& printed = *recording.surface;
        EXPECT_TRUE(printed.finished);
        // The three parts are there: every board's block, the grid and the lists.
        for (int board = 1; board <= 21; ++board)
            EXPECT_TRUE(printed.Find(QStringLiteral("Board %1").arg(board))) << board;
        EXPECT_TRUE(printed.Find(QStringLiteral("Board Number")));
        EXPECT_TRUE(printed.Find(QStringLiteral("Position")));
        EXPECT_TRUE(printed.Find(QStringLiteral("A1:Zo\u00eb O'Brien & Smith & <Jones>")));
        EXPECT_EQ(printed.pages.front(), PageOrientation::Landscape) << "blocks too wide for an upright page";
        EXPECT_EQ(printed.OverlappingTexts(), QStringList());
        EXPECT_EQ(printed.TextsOutside(), QStringList());
        EXPECT_EQ(printed.TextsOverRules(QRegularExpression(QStringLiteral("."))), QStringList());
    }
}

// Long names give way on the board results: whatever their length every column of
// every block stays on the paper, and every board's scores are printed.
TEST_F(PrintCommandTest, BoardResultsWithLongNamesStayOnThePaperWithEveryScore)
{
    TwoSectionEvening(program.Event(), program.registry, &state);
    cResult& result = program.Event().result;
    cCompTypeRegSettings(program.registry, result.CurrentCompType()).ExtendedOption(QStringLiteral("PN "), true);
    const QString longName = QStringLiteral("Alexandra Fotheringham-Whitlock & Christopher Montgomery-Smythe");
    RecordingPrintRunner recording;
    windows.runner = &recording;
    for (const int length : {30, 40, 50, 63}) {
        for (int pair = 1; pair <= 7; ++pair)
            result.MakeSureCompetitorExists(pair, false)->PairName = longName.left(length);
        for (const ScoringMethod scoring : {ScoringMethod::kMatchPoints, ScoringMethod::kImps}) {
            SCOPED_TRACE(testing::Message() << "names of " << length << ", scoring " << static_cast<int>(scoring));
            PrintEverything(scoring, recording);
            ASSERT_TRUE(recording.surface);
            const RecordingPrintSurface& printed = *recording.surface;
            EXPECT_EQ(printed.TextsOutside(), QStringList());
            EXPECT_EQ(printed.OverlappingTexts(), QStringList());
            for (int b = 1; b <= 21; ++b) {
                const cBoard& board = BoardOf(*result.Board(b, 0, 1, false));
                const RecordingPrintSurface::Op* block = printed.Find(QStringLiteral("Board %1").arg(b));
                ASSERT_TRUE(block) << b;
                // The block's own texts: in its cell, up to the next blocks right and below.
                double right = 1e9;
                double bottom = 1e9;
                for (const RecordingPrintSurface::Op& op : printed.Texts(block->page))
                    if (op.text.startsWith(QStringLiteral("Board ")) && op.text != QStringLiteral("Board Number")) {
                        if (op.y == block->y && op.x > block->x)
                            right = std::min(right, op.x);
                        if (op.x == block->x && op.y > block->y)
                            bottom = std::min(bottom, op.y);
                    }
                std::vector<QString> inBlock;
                for (const RecordingPrintSurface::Op& op : printed.Texts(block->page))
                    if (op.y > block->y && op.y < bottom && op.x >= block->x - 10 && op.x < right)
                        inBlock.push_back(op.text);
                for (int line = 1; line <= board.ScoreLines(0); ++line) {
                    const qint16 score = board.ScoreLine(line)->NSScore();
                    if (score % 10 == 0 && score != 0)
                        EXPECT_NE(std::find(inBlock.begin(), inBlock.end(), QString::number(score)), inBlock.end())
                            << "board " << b << " score " << score;
                }
            }
        }
    }
    // A long name printed whole where it fits, cut short with an ellipsis where not.
    EXPECT_TRUE(std::any_of(recording.surface->ops.begin(), recording.surface->ops.end(),
                            [](const RecordingPrintSurface::Op& op) { return op.text.endsWith(QChar(0x2026)); }));
}

}  // namespace
}  // namespace qm

// The reports over a real event: the ranking table's columns as the lists ask for
// them, a whole HTML and text report with awkward names, and the Export menu's
// report commands with their questions.

#include "MainFixture.h"

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptions.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/ReportCommands.h"
#include "program/reports/HtmlReportOptions.h"
#include "program/scoring/Board.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <array>
#include <ostream>

// Readable strings in the failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace qm {
namespace {

class QuietViews : public ResultViewsWindows {
public:
    void ShowAnomalies() override {}
    bool ChooseSections(const QString&, std::vector<int>&) override { return false; }
    void SelectSection(int) override {}
    void GridTextChanged() override {}
};

// The options dialog pressed OK (or Cancel) with the options as the test left them.
class ScriptedReportWindows : public ReportWindows {
public:
    explicit ScriptedReportWindows(Prompter& prompter) : prompter_(prompter) {}
    bool cancelHtml = false;
    int duplimateAsked = 0;
    int anomaliesShown = 0;
    std::function<void(HtmlReportOptions&)> edit;

    bool RunHtmlOptions(HtmlReportOptions& options) override
    {
        if (cancelHtml) {
            options.Cancel(QString(), QString());
            return false;
        }
        if (edit)
            edit(options);
        return options.Ok(prompter_);
    }
    void ChooseDuplimateSession() override { ++duplimateAsked; }
    bool ShowAnomalies() override
    {
        ++anomaliesShown;
        return true;
    }

private:
    Prompter& prompter_;
};

void Type(EventModel& event, int boardNo, int ns, int ew, qint16 score)
{
    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
    cBoard& board = BoardOf(*event.result.Board(boardNo, 0, 1, true));
    ASSERT_EQ(board.AddScore(ns, ew, score, QString(), kPlayed, true, 0, 0, 0, QString()), boardcode::kStored);
}

class ReportsTest : public MainStateTest {
protected:
    ReportsTest()
    {
        program.NewEvent();
        commands.RegisterCommands(state.Menus);
        state.DefaultHTMLDirectory = t.root();
        state.DefaultDirectory = t.root();
    }

    // Two tables on two boards: pairs 1 and 2 North-South against 3 and 4.
    void TypeResults()
    {
        Type(Event(), 1, 1, 3, 420);
        Type(Event(), 1, 2, 4, 450);
        Type(Event(), 2, 1, 3, 100);
        Type(Event(), 2, 2, 4, -50);
    }
    void Name(int pair, const QString& name)
    {
        CompetitorPtr c = Event().result.MakeSureCompetitorExists(pair, false);
        c->PairName = name;
    }
    QString Read(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QByteArray Bytes(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QuietViews views;
    MainPanes panes{program, state, views};
    ScriptedReportWindows windows{t.prompter};
    ReportCommands commands{state, panes, windows};
};

// ---- The ranking table's columns ----

struct ColumnCase {
    BasicScoring method;
    const char* codes;
    bool allSessions;
    QStringList headings;  // each padded to its width
};

TEST_F(ReportsTest, ColumnCodesGiveTheirHeadingsAndWidthsByScoringMethod)
{
    TypeResults();
    panes.scoring.ScoreUp();
    const ColumnCase cases[] = {
        {BasicScoring::kMatchPoints, "v12v", false, {"Score"}},
        {BasicScoring::kTeamsVps, "v12v", false, {"VP", "Opp.Sc."}},
        {BasicScoring::kPairsImps, "12", false, {" IMP"}},
        {BasicScoring::kTeamsVps, "/+i1", false, {"Won/Drawn", "    IMP  ", " IMP", "VP"}},
        {BasicScoring::kTeamsImps, "1w", true, {"  IMP", " VP"}},
        {BasicScoring::kPairsImps, "q", false, {"  24brd Equivalent"}},
        {BasicScoring::kMatchPoints, "3xa^s", false, {}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.codes);
        Event().result.SetBasicScoringMethod(c.method);
        ColumnTemplate templ;
        templ.m_SessionNo = 1;
        templ.allSessions = c.allSessions;
        QStringList headings;
        for (const QChar code : QString::fromLatin1(c.codes)) {
            if (std::unique_ptr<RankingColumn> column = panes.columns.CheckColumn(code, templ)) {
                QString heading;
                column->OutputHeader(heading, nullptr);
                if (!column->MarkerColumn())
                    headings << heading;
            }
        }
        EXPECT_EQ(headings, c.headings);
        EXPECT_FALSE(templ.averages);
    }

    // A short threesome gives the single session's IMPs a mark column.
    Event().result.SetBasicScoringMethod(BasicScoring::kTeamsVps);
    ColumnTemplate threesome;
    threesome.m_SessionNo = 1;
    threesome.SomeShortThreesomes = true;
    QString heading;
    panes.columns.CheckColumn('i', threesome)->OutputHeader(heading, nullptr);
    EXPECT_EQ(heading, " IMP ");
}

TEST_F(ReportsTest, MatchColumnsShowTheMatchesOfTheRanking)
{
    TypeResults();
    panes.scoring.ScoreUp();
    ASSERT_FALSE(panes.queries.RankingList(1, true, false).empty());
    CompetitorPtr pair = Event().result.MakeSureCompetitorExists(1, false);
    RankingDataPtr ranking = pair->RankingScore(1);
    ASSERT_TRUE(ranking);
    const auto matches = [&](std::vector<std::pair<int, int>> imps) {
        ranking->MatchResults = std::make_shared<MatchResultCollection>();
        for (const auto& [plus, minus] : imps) {
            auto match = std::make_shared<cMatchResult>();
            match->IMPPlus = static_cast<qint16>(plus);
            match->IMPMinus = static_cast<qint16>(minus);
            ranking->MatchResults->add(QString::number(ranking->MatchResults->size() + 2), match);
        }
    };
    const auto cell = [&](QChar code, bool shortThreesomes) {
        ColumnTemplate templ;
        templ.m_SessionNo = 1;
        templ.SomeShortThreesomes = shortThreesomes;
        QString text;
        panes.columns.CheckColumn(code, templ)->OutputCol(text, nullptr, RankedCompetitor{1, false}, false, {}, 0);
        return text;
    };
    Event().result.SetBasicScoringMethod(BasicScoring::kTeamsVps);
    matches({{23, 0}, {0, 15}});
    EXPECT_EQ(cell('+', false), "  +23 -15");
    EXPECT_EQ(cell('i', true), "   8*");
    EXPECT_EQ(cell('i', false), "   8");
    matches({{8, 0}});
    EXPECT_EQ(cell('i', true), "   8 ");
}

TEST_F(ReportsTest, OmittedBoardCountsHideThePlayedColumnAndAverages)
{
    TypeResults();
    panes.scoring.ScoreUp();
    const auto headings = [&](const char* codes) {
        ColumnTemplate templ;
        templ.m_SessionNo = 1;
        QStringList out;
        for (const QChar code : QString::fromLatin1(codes))
            if (std::unique_ptr<RankingColumn> column = panes.columns.CheckColumn(code, templ)) {
                QString text;
                column->OutputHeader(text, nullptr);
                out << text.trimmed();
            }
        return out;
    };
    EXPECT_EQ(headings("bv1v"), QStringList({"Played", "Score"}));
    SetTypeOptions(program.registry, Event().result.CurrentCompType(), 0x4, 0x4);
    EXPECT_EQ(headings("bv1v1"), QStringList({"Score"})) << "everyone played both boards";

    Type(Event(), 1, 5, 6, 420);  // pairs 5 and 6 have played one board
    panes.scoring.ScoreUp();
    EXPECT_EQ(headings("bv1v"), QStringList({"Played", "Score"}));
}

TEST_F(ReportsTest, HandicapColumnsShowTheParAndTheAdjustedPercentageOnlyWhenHandicapped)
{
    TypeResults();
    Event().result.MakeSureCompetitorExists(1, false)->ParScore = 40;
    panes.scoring.ScoreUp();
    ColumnTemplate templ;
    templ.m_SessionNo = 1;
    EXPECT_EQ(panes.columns.CheckColumn('h', templ), nullptr);
    EXPECT_EQ(panes.columns.CheckColumn('f', templ), nullptr);

    Event().competition.IsHandicapped = true;
    panes.scoring.ScoreUp();
    const double percent = Event().result.GetCompetitor(1, false)->Percentage(1, false);
    ASSERT_GT(percent, 0);
    const auto column = [&](QChar code) {
        std::unique_ptr<RankingColumn> col = panes.columns.CheckColumn(code, templ);
        QString heading;
        QString cell;
        if (col) {
            col->OutputHeader(heading, nullptr);
            col->OutputCol(cell, nullptr, RankedCompetitor{1, false}, false, {}, 0);
        }
        return QStringList{heading.trimmed(), cell.trimmed()};
    };
    EXPECT_EQ(column('h'), QStringList({"H'cap", "40.00"}));
    EXPECT_EQ(column('f'), QStringList({"Adjusted", QString::number(percent * 50 / 40, 'f', 2)}));
}

TEST_F(ReportsTest, HtmlCellsAreEscapedAndLinkToThePersonalPages)
{
    TypeResults();
    Name(2, "<Lee> & Co");
    panes.scoring.ScoreUp();
    const std::vector<RankedCompetitor> list = panes.queries.RankingList(1, true, false);
    ASSERT_FALSE(list.empty());
    const RankedCompetitor pair2{2, false};
    ColumnTemplate templ;
    templ.html = true;
    templ.m_SessionNo = 1;
    StringHtmlSink html;
    QString unused;
    panes.columns.CheckColumn('c', templ)->OutputCol(unused, &html, pair2, true, "Club Night #3", 0);
    panes.columns.CheckColumn('n', templ)->OutputCol(unused, &html, pair2, false, "Club Night #3", 0);
    EXPECT_EQ(html.text,
              "<td align=\"right\"><a href=\"Club%20Night%20%233_pr_2.htm\">2</a></td>"
              "<td align=\"left\">&lt;Lee&gt; &amp; Co</td>");
}

// ---- Whole reports ----

TEST_F(ReportsTest, AnHtmlReportWithAwkwardNamesIsValidAndEscaped)
{
    TypeResults();
    Name(1, "Smith & \"Jones\"");
    Name(2, "<Lee>");
    Name(3, QStringLiteral("Zo\u00eb"));
    cCompTypeRegSettings(program.registry, CompType{}).ExtendedOption(QStringLiteral("RN"), true);
    windows.edit = [](HtmlReportOptions& o) {
        o.PageTitle = "Club \"A&B\" <Night>";
        o.GridFirst = true;
    };
    const QString path = t.root() + "/Club Night.htm";
    t.files.answer(path);
    t.prompter.expect("Results Exported to HTML", "Result summary saved as HTML in " + path, MsgAnswer::No);
    commands.mnuHTML_Click();
    t.prompter.verifyDone();
    EXPECT_EQ(windows.duplimateAsked, 1);
    ASSERT_EQ(t.files.requests().size(), 1u);
    EXPECT_EQ(t.files.requests()[0].title, "Select HTML file for results");
    EXPECT_EQ(GetTypeSettingString(program.registry, CompType{}, "HTML File Name", "", "", "", "", ""),
              "Club Night.htm");

    const QString page = Read(path);
    EXPECT_TRUE(page.contains("<title>Club \"A&amp;B\" &lt;Night&gt;</title>"));
    EXPECT_TRUE(page.contains("Smith &amp; \"Jones\""));
    EXPECT_TRUE(page.contains("&lt;Lee&gt;"));
    EXPECT_TRUE(page.contains("Zo&#235;"));

    QProcess tidy;
    tidy.start("tidy", {"-e", "-q", path});
    ASSERT_TRUE(tidy.waitForFinished(10000)) << "Debian tidy is needed (scripts/install-deps)";
    QStringList problems;
    for (const QString& line : QString::fromUtf8(tidy.readAllStandardError()).split('\n', Qt::SkipEmptyParts))
        if (!line.contains("summary") && !line.contains("empty") && !line.contains("<nobr>"))
            problems << line;
    EXPECT_EQ(problems, QStringList()) << page.toStdString();

    // The text report keeps its names in Windows-1252.
    const QString text = t.root() + "/r.txt";
    t.files.answer(text);
    t.prompter.expect("Quillmark", "Result summary saved as text in " + text, MsgAnswer::OK);
    commands.mnuReportResult_Click();
    EXPECT_TRUE(Bytes(text).contains("Zo\xeb"));
}

// ---- The commands ----

TEST_F(ReportsTest, CommandsStopWithoutResultsOrWhenAFileMayNotBeReplaced)
{
    for (const char* item : {"mnuExportHTML", "mnuExportText", "mnuExportClipboard"})
        EXPECT_FALSE(state.Menus.CommandsNotLanded().contains(item)) << item;

    t.prompter.expect("Report Error", "No results to export", MsgAnswer::OK);
    commands.mnuCopyReport_Click();
    t.prompter.verifyDone();

    TypeResults();
    const QString path = t.root() + "/old.txt";
    WriteFileAtomically(path, "old");
    t.files.answer(path);
    t.prompter.expect("File already exists", QString(), MsgAnswer::No);
    t.prompter.expect("Quillmark Error", "Cannot write to file " + path, MsgAnswer::OK);
    commands.mnuReportResult_Click();
    EXPECT_EQ(Bytes(path), "old");

    // A cancelled file dialog is a failure of the report.
    t.files.answer("");
    t.prompter.expect("Failed to produce report", QString(), MsgAnswer::OK);
    commands.mnuReportResult_Click();

    // The clipboard takes the summary.
    t.prompter.expect("Quillmark", "Result summary copied to clipboard", MsgAnswer::OK);
    commands.mnuCopyReport_Click();
    EXPECT_TRUE(t.clipboard.text().contains("Score"));
}

TEST_F(ReportsTest, CancellingTheSectionFilterRescoresAndChecksTheSeventyPercentRule)
{
    TypeResults();
    for (int board = 3; board <= 5; ++board) {
        Type(Event(), board, 1, 3, 420);
        Type(Event(), board, 2, 4, 400);
    }
    Type(Event(), 1, 5, 6, 420);
    Type(Event(), 2, 5, 6, 100);  // pairs 5 and 6 played 2 of 5 boards
    Event().result.MasterPointsLevel = 3;
    Event().result.SectionFilter = 2;

    t.prompter.expect("Apply section filter?", "Do you wish to export only section B results?", MsgAnswer::Cancel);
    commands.mnuHTML_Click();
    EXPECT_EQ(Event().result.SectionFilter, 2);
    t.prompter.verifyDone();

    windows.cancelHtml = true;
    t.prompter.expect("Apply section filter?", QString(), MsgAnswer::No);
    t.prompter.expect("Competition fails the 70% rule", "competitor 5 only played 2 boards out of 5 in circulation.",
                      MsgAnswer::OK);
    commands.mnuHTML_Click();
    EXPECT_EQ(Event().result.SectionFilter, 0);
}

}  // namespace
}  // namespace qm

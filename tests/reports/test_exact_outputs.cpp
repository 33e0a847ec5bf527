// Every output that prints a percentage, over evenings whose totals the doubles of
// board order put just below a half (boards played short give tenths), held to the
// fractions worked from the Laws: the main window's and the text report's lists, the
// HTML lists, the score card and the printed list each print the exact percentage
// rounded once, halves away from zero.
#include "program/entry/ScoreText.h"
#include "program/reports/PrintedResults.h"
#include "program/reports/Report.h"
#include "program/reports/ReportSources.h"
#include "tests/reports/ScoredEventFixture.h"
#include "tests/reports/PrintedResultsFixture.h"
#include "tests/support/ShortBoardEvenings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

using evenings::Evening;
using evenings::Fraction;

class ExactOutputsTest : public ScoredEventTest, public ::testing::WithParamInterface<Evening> {
protected:
    void TypeEvening(const Evening& e)
    {
        Event().competition.SetRoundingDecimals(e.decimals);
        for (const evenings::Line& l : evenings::Lines(e)) {
            const std::array<qint16, 4> awards{l.nsAward, l.ewAward, award::kPlayed, award::kPlayed};
            cBoard& board = BoardOf(*Event().result.Board(l.board, 0, 1, true));
            ASSERT_EQ(board.AddScore(l.ns, l.ew, l.score, QString(), awards, true, 0, 0, 0, QString()),
                      boardcode::kStored);
        }
        if (e.awards)
            Event().Adjustments()->AddOrUpdate(-1, adjustkind::kTotal,
                                               *Event().result.MakeSureCompetitorExists(evenings::kAdjustedPair, false),
                                               false, 0, 1, evenings::kAdjustment, QString());
        ASSERT_TRUE(run.ScoreUp());
    }
    // Each ranking row's pair and its last cell, the percentage.
    static std::map<QString, QString> RowPercentages(const QString& text)
    {
        std::map<QString, QString> rows;
        for (const QString& line : PaneLines(text)) {
            const QStringList cells = line.simplified().split(u' ');
            if (cells.size() >= 5 && cells[0].front().isDigit() && cells[1].front().isDigit())
                rows[cells[1]] = cells.last();
        }
        return rows;
    }
    QStringList Card(int pair, bool ew)
    {
        QTemporaryDir dir;
        NoReportSources sources;
        ScoreTextParser parser;
        cReport report(Event().result, Event().competition, sources, nullptr);
        report.UseBoards(Event().env, parser);
        const QString path = dir.filePath(QStringLiteral("card.htm"));
        report.OpenReport(path, ReportKind::kHtmlFile, false);
        report.CompetitorScoreCard(Event().result.GetCompetitor(static_cast<qint16>(pair), ew), false);
        report.CloseReport();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }
};

TEST_P(ExactOutputsTest, EveryOutputPrintsTheExactPercentageRoundedOnce)
{
    const Evening& e = GetParam();
    TypeEvening(e);
    const auto expected = evenings::Percentages(e, Event().result.TopForSession(1));
    const QString pane = positions.GetPositions(1, nullptr, 3, false, "", false, true);
    const std::map<QString, QString> shown = RowPercentages(pane);
    StringHtmlSink sink;
    positions.GetPositions(1, &sink, 3, false, "", false, false);
    PrintSettings settings;
    settings.measurements = DefaultMeasurements();
    RecordingPrintSurface surface;
    PrintCode code{surface, settings};
    FakeBoardReports boardReports;
    FakeWeightedBlocks weighted;
    FakePrintMasterPoints masterPointLevel;
    PrintChoices choices;
    choices.PageHeading = QStringLiteral("Pairs Result");
    PrintedResults printed(code,
                           PrintSources{Event().result, Event().env, nullptr, masterPointLevel, boardReports, weighted},
                           choices, QStringLiteral("Arial"));
    printed.Measure();
    printed.PrintRankingList(1036, true, 3);
    ASSERT_EQ(shown.size(), expected.size()) << pane.toStdString();
    for (const auto& [key, percentage] : expected) {
        const QString number = QString::number(key.first);
        const QString want = percentage.Printed();
        SCOPED_TRACE(number.toStdString() + " at " + want.toStdString());
        // The main window's pane, and the text report, which copies it.
        EXPECT_EQ(shown.at(number), want);
        // The HTML list: the row's cells hold the same figure.
        EXPECT_TRUE(sink.text.contains(QStringLiteral(">") + want + QStringLiteral("<")));
        // The printed list, to the configured decimals.
        EXPECT_TRUE(surface.Find(percentage.Printed(e.decimals) + u'%'));
        // The score card: its totals row and its closing paragraph.
        const QStringList card = Card(key.first, key.second);
        EXPECT_TRUE(
            card.join(QString()).contains(QStringLiteral("<td align=\"center\">") + want + QStringLiteral("%</td>")));
        EXPECT_TRUE(card.join(QString()).contains(QStringLiteral("Final percentage: ") + want + u'%'));
    }
}

INSTANTIATE_TEST_SUITE_P(Evenings, ExactOutputsTest, ::testing::ValuesIn(evenings::All()),
                         [](const ::testing::TestParamInfo<Evening>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm

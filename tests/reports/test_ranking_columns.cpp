// The ranking table's columns over a small real event: the headings, widths and
// cells each column code gives, by scoring method, and the number formats.

#include "tests/reports/ScoredEventFixture.h"

#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptions.h"
#include "program/reports/RankingTableColumns.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace qm {
namespace {

// Scores a small event, then asks for a column object by its code letter and compares the heading
// and cell text it gives. The event tests share one path: results are typed, ScoreUp turns them
// into rankings, CheckColumn picks a column from the code, the scoring method and a
// ColumnTemplate, and OutputHeader or OutputCol fills a string or an HTML sink. CheckColumn may
// return null where a code does not apply, so callers test the pointer unless the case guarantees
// a column. The closing test needs no event and checks the number patterns alone.
class RankingColumnsTest : public ScoredEventTest {
protected:
    // Two tables on two boards: pairs 1 and 2 North-South against 3 and 4.
    void TypeResults() { TypeTwoTablesTwoBoards(Event()); }
    void Name(int pair, const QString& name) { NamePair(Event(), pair, name); }
};

// ---- The ranking table's columns ----

struct ColumnCase {
    BasicScoring method;
    const char* codes;
    bool allSessions;
    QStringList headings;  // each padded to its width
};

TEST_F(RankingColumnsTest, ColumnCodesGiveTheirHeadingsAndWidthsByScoringMethod)
{
    TypeResults();
    run.ScoreUp();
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
        // The method changes after ScoreUp, so the rankings stay as they were and the cases differ
        // in which columns the codes pick.
        Event().result.SetBasicScoringMethod(c.method);
        // One template serves all the codes of a case, so anything an earlier code leaves in it is
        // there for the next; averages is checked after the last.
        ColumnTemplate templ;
        templ.m_SessionNo = 1;
        templ.allSessions = c.allSessions;
        QStringList headings;
        for (const QChar code : QString::fromLatin1(c.codes)) {
            // A code may yield null or a marker column, and neither adds to the list; that is how
            // 3xa^s ends with no headings at all.
            if (std::unique_ptr<RankingColumn> column = columns.CheckColumn(code, templ)) {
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
    columns.CheckColumn('i', threesome)->OutputHeader(heading, nullptr);
    // One character wider than the plain " IMP" above, which leaves room for the mark after the
    // number.
    EXPECT_EQ(heading, " IMP ");
}

TEST_F(RankingColumnsTest, MatchColumnsShowTheMatchesOfTheRanking)
{
    TypeResults();
    run.ScoreUp();
    ASSERT_FALSE(queries.RankingList(1, true, false).empty());
    CompetitorPtr pair = Event().result.MakeSureCompetitorExists(1, false);
    RankingDataPtr ranking = pair->RankingScore(1);
    ASSERT_TRUE(ranking);
    // Swaps in hand-made matches on the ranking that the columns read, so the IMPs are known
    // exactly and no second ScoreUp is wanted, as it could replace them.
    const auto matches = [&](std::vector<std::pair<int, int>> imps, bool shortThreesome = false) {
        ranking->MatchResults = std::make_shared<MatchResultCollection>();
        for (const auto& [plus, minus] : imps) {
            auto match = std::make_shared<cMatchResult>();
            match->IMPPlus = static_cast<qint16>(plus);
            match->IMPMinus = static_cast<qint16>(minus);
            match->ShortThreesome = shortThreesome;
            // The size is read before the match goes in, so the keys run 2, 3 and so on and two
            // matches never share one.
            ranking->MatchResults->add(QString::number(ranking->MatchResults->size() + 2), match);
        }
    };
    // The flag here belongs to the whole list and decides whether there is a mark column; the flag
    // on a match decides whether its IMPs are doubled.
    const auto cell = [&](QChar code, bool shortThreesomes) {
        ColumnTemplate templ;
        templ.m_SessionNo = 1;
        templ.SomeShortThreesomes = shortThreesomes;
        QString text;
        columns.CheckColumn(code, templ)->OutputCol(text, nullptr, RankedCompetitor{1, false}, false, {}, 0);
        return text;
    };
    Event().result.SetBasicScoringMethod(BasicScoring::kTeamsVps);
    // A short threesome's IMPs are doubled and marked; two matches of a round robin of
    // three are neither, whatever the list's footnote says of other rows.
    matches({{23, 0}, {0, 15}}, true);
    // The plus and minus sums stay undoubled: 23 + 0 and 0 + 15. The single figure is (23 - 15) x
    // 2 = 16, starred when the list has a mark column.
    EXPECT_EQ(cell('+', false), "  +23 -15");
    EXPECT_EQ(cell('i', true), "  16*");
    EXPECT_EQ(cell('i', false), "  16");
    matches({{23, 0}, {0, 15}});
    // Without short threesomes the figure is 23 - 15 = 8, and a blank fills the mark's place so
    // that the rows stay aligned.
    EXPECT_EQ(cell('i', true), "   8 ");
    matches({{8, 0}});
    EXPECT_EQ(cell('i', true), "   8 ");
}

TEST_F(RankingColumnsTest, OmittedBoardCountsHideThePlayedColumnAndAverages)
{
    TypeResults();
    run.ScoreUp();
    // Headings are trimmed because presence and order matter here, not width.
    const auto headings = [&](const char* codes) {
        ColumnTemplate templ;
        templ.m_SessionNo = 1;
        QStringList out;
        for (const QChar code : QString::fromLatin1(codes))
            if (std::unique_ptr<RankingColumn> column = columns.CheckColumn(code, templ)) {
                QString text;
                column->OutputHeader(text, nullptr);
                out << text.trimmed();
            }
        return out;
    };
    EXPECT_EQ(headings("bv1v"), QStringList({"Played", "Score"}));
    // The option hides the count while it would be the same for everyone: four pairs, two boards
    // each.
    SetTypeOptions(registry, Event().result.CurrentCompType(), 0x4, 0x4);
    EXPECT_EQ(headings("bv1v1"), QStringList({"Score"})) << "everyone played both boards";

    // Board 1 gains a line, so pairs 5 and 6 have one board against two for the others. The option
    // is still set, yet the count must come back; ScoreUp has to run first to take in the new
    // line.
    Type(Event(), 1, 5, 6, 420);  // pairs 5 and 6 have played one board
    run.ScoreUp();
    EXPECT_EQ(headings("bv1v"), QStringList({"Played", "Score"}));
}

TEST_F(RankingColumnsTest, HandicapColumnsShowTheParAndTheAdjustedPercentageOnlyWhenHandicapped)
{
    TypeResults();
    Event().result.MakeSureCompetitorExists(1, false)->ParScore = 40;
    run.ScoreUp();
    ColumnTemplate templ;
    templ.m_SessionNo = 1;
    EXPECT_EQ(columns.CheckColumn('h', templ), nullptr);
    EXPECT_EQ(columns.CheckColumn('f', templ), nullptr);

    // The pair already has its par of 40; it is this flag that turns the two null columns into
    // real ones.
    Event().competition.IsHandicapped = true;
    run.ScoreUp();
    const double percent = Event().result.GetCompetitor(1, false)->Percentage(1, false);
    // A zero percentage would stay zero under any par, and the adjusted figure below would prove
    // nothing.
    ASSERT_GT(percent, 0);
    const auto column = [&](QChar code) {
        std::unique_ptr<RankingColumn> col = columns.CheckColumn(code, templ);
        QString heading;
        QString cell;
        if (col) {
            col->OutputHeader(heading, nullptr);
            col->OutputCol(cell, nullptr, RankedCompetitor{1, false}, false, {}, 0);
        }
        return QStringList{heading.trimmed(), cell.trimmed()};
    };
    EXPECT_EQ(column('h'), QStringList({"H'cap", "40.00"}));
    // The percentage is scaled by 50 over the par: at a par of 40, 60.00 would become 75.00.
    EXPECT_EQ(column('f'), QStringList({"Adjusted", QString::number(percent * 50 / 40, 'f', 2)}));
}

TEST_F(RankingColumnsTest, HtmlCellsAreEscapedAndLinkToThePersonalPages)
{
    TypeResults();
    Name(2, "<Lee> & Co");
    run.ScoreUp();
    const std::vector<RankedCompetitor> list = queries.RankingList(1, true, false);
    ASSERT_FALSE(list.empty());
    const RankedCompetitor pair2{2, false};
    ColumnTemplate templ;
    templ.html = true;
    templ.m_SessionNo = 1;
    // Both cells go to the same sink one after the other, so the expected text is a single string.
    // The plain text argument is not examined for HTML.
    StringHtmlSink html;
    QString unused;
    // The link is asked for on the number cell alone. The report name becomes part of the address,
    // so its blanks and # must be percent-encoded, or the # would start a fragment.
    columns.CheckColumn('c', templ)->OutputCol(unused, &html, pair2, true, "Club Night #3", 0);
    columns.CheckColumn('n', templ)->OutputCol(unused, &html, pair2, false, "Club Night #3", 0);
    EXPECT_EQ(html.text,
              "<td align=\"right\"><a href=\"Club%20Night%20%233_pr_2.htm\">2</a></td>"
              "<td align=\"left\">&lt;Lee&gt; &amp; Co</td>");
}

TEST_F(RankingColumnsTest, TheEquivalentCellScalesTheImpsToTwentyFourBoardsWithBothSidesVps)
{
    // 12 IMPs over 16 boards: 18 IMPs over 24, 14-6 on the IMP pairs scale.
    for (int board = 1; board <= 16; ++board) {
        // Every board is flat at 420, so the real IMPs are level and the totals are set by hand
        // below.
        Type(Event(), board, 1, 3, 420);
        Type(Event(), board, 2, 4, 420);
    }
    Event().result.SetScoring(ScoringMethod::kImps);
    Event().result.SetIMPCalculationMethod(2);
    run.ScoreUp();
    const auto cell = [&](int pair, double imps) {
        CompetitorPtr c = Event().result.GetCompetitor(pair, false);
        EXPECT_TRUE(c);
        ColumnTemplate templ;
        templ.m_SessionNo = 1;
        std::unique_ptr<RankingColumn> column = columns.CheckColumn('q', templ);
        EXPECT_TRUE(column);
        // Written after ScoreUp, which would otherwise overwrite it, and before OutputCol, which
        // reads it.
        c->SessionScores[1].SessionTotal = imps;
        QString text;
        column->OutputCol(text, nullptr, RankedCompetitor{pair, false}, false, {}, 0);
        return text.trimmed();
    };
    // 12 x 24 / 16 = 18. The two sides' VPs add up to 20, so the sign of the IMPs just swaps them,
    // and no IMPs give 10 each.
    EXPECT_EQ(cell(1, 12), "18 IMP (14-6)");
    EXPECT_EQ(cell(2, -12), "-18 IMP (6-14)");
    EXPECT_EQ(cell(1, 0), "0 IMP (10-10)");
}

TEST(RankingNumbers, FormatsAsTheColumnPatternsSay)
{
    // Blanks at the end of a pattern are copied to the output, while zeros after the point fix the
    // number of decimals.
    EXPECT_EQ(FormatRankingNumber(123, "0 ", 4), "123 ");
    EXPECT_EQ(FormatRankingNumber(56.944, "0.00 ", 4), "56.94 ");
    EXPECT_EQ(FormatRankingNumber(24, "0  ", 4), "24  ");
    // Optional decimals line the points up under the rounding's places.
    EXPECT_EQ(FormatRankingNumber(12.5, "0.####", 4), "12.5   ");
    EXPECT_EQ(FormatRankingNumber(12, "0.####", 4), "12     ");
    EXPECT_EQ(FormatRankingNumber(12.34567, "0.####", 4), "12.3457");
    // Rounds to zero, and the minus sign must go with it.
    EXPECT_EQ(FormatRankingNumber(-0.001, "0.00", 4), "0.00");
}

}  // namespace
}  // namespace qm

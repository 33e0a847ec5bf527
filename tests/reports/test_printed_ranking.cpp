// The printed ranking list: where it stands, its columns, ties marked by a brace or
// separated by rules, the two lists of a two-field event with their notes, and the
// master-point column.
#include "program/competition/VpScaleChoice.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/StandardVpScales.h"
#include "program/scoring/Adjustments.h"
#include "tests/reports/PrintedResultsFixture.h"

#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace qm {
namespace {

// Puts rankings into the fixture's result, prints them on a recording surface, and checks the
// recorded texts and rules by position, page and wording. Most rankings are built by hand through
// Rank, which fills session 1's list directly; the tests of adjustments and event totals play
// whole sessions and run ScoreUp, so that real scoring makes the list. Every printer is measured
// before PrintRankingList is called on it. Tests that print more than once take a new surface or
// clear the old one, since a text left from an earlier list would satisfy or spoil a later search.
class PrintedRankingTest : public PrintedResultsTest {
protected:
    // Three sessions of five tables, each with scores of its own on every board.
    void PlayThreeSessions()
    {
        // Two sessions are added to the one the fixture starts with, which makes the three played
        // below.
        AddSession();
        AddSession();
        for (int session = 1; session <= 3; ++session) {
            const auto movement = Seat(session, 1, 5, 1, 0);
            // The session number is captured because it changes the scores: NS 1 against EW 2 on
            // board 3 gives (3 + 6 + 3) % 7 = 5, so 150, in session 1, and (4 + 6 + 6) % 7 = 2, so
            // 120, in session 2. Scores run from 100 to 160 in tens.
            Play(*movement, session, 1, [session](int ns, int ew, int board) -> std::optional<qint16> {
                return static_cast<qint16>(((ns * (session + 2) + ew * 3 + board * session) % 7) * 10 + 100);
            });
        }
    }
    // Pairs 1, 2, ... of one side at the given percentages, ranked as scoring ranks.
    void Rank(const std::vector<double>& percentages, bool ew = false)
    {
        // The session is reset only while it has no NS list, so a second call for the EW side
        // keeps the NS list already ranked. A test that wants a fresh start has to drop
        // OverallRanking first.
        if (!result.SessionInfo(1).OverallRanking)
            result.ResetSessionScoringInfo(1);
        auto list = std::make_shared<RankingPool>();
        // The number is raised before use, so NS pairs start at 1 and EW pairs at 101, and the two
        // sides never share a name.
        int number = ew ? 100 : 0;
        for (const double p : percentages) {
            CompetitorPtr c = result.MakeSureCompetitorExists(++number, ew);
            c->PairName = QStringLiteral("Name %1").arg(number);
            c->Reset(1);
            // One board carries the whole result: scored against a top of 100, as passed to the
            // calculation below, a board score of p is also a percentage of p.
            c->SetBoardScore(1, 1, 10171, ExactPoints::OfDecimal(p), 0, 0, 0);
            c->SetPole(1, ew ? 2 : 1);
            c->CalculateSpecialPercentagesAndScore(100);
            // The pair joins the pool only once its percentage is calculated, because its place is
            // found from that figure.
            c->SetRankInPool(*list, false, true);
        }
        (ew ? result.SessionInfo(1).OverallRankingEW : result.SessionInfo(1).OverallRanking) = list;
    }
    std::unique_ptr<PrintedResults> Measured(const PrintChoices& choices = Choices())
    {
        // Measuring belongs to the printer object, so each new one needs it before it prints;
        // doing it here lets a test print in a single statement.
        auto printed = Printed(choices);
        printed->Measure();
        return printed;
    }
    // The positions are 1, three at 2, 5, 6, two at 7, 9 and 10: one tie of three and one of two,
    // so both an odd and an even brace are drawn.
    const std::vector<double> kTies{70, 60, 60, 60, 55, 50, 45, 45, 40, 35};
};

TEST_F(PrintedRankingTest, AListThatFitsAPageStandsAThirdOfTheWayDownANewOne)
{
    // Ten pairs and the heading make eleven lines of 240, or 2640 in all. From 13000 they would
    // end at 15640, past the 14424 used below, so the list has to move to a new page.
    Rank(kTies);
    auto printed = Measured();
    // Something already stands on the surface before the list, so finding the heading on page 2
    // shows that the list left that page.
    surface.Print(QStringLiteral("the grid"));
    const int below = printed->PrintRankingList(13000, true, 3);
    const auto* position = surface.Find(QStringLiteral("Position"));
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->page, 2);
    EXPECT_EQ(position->y, 4619);  // (14424 - 1036 - 11 x 240) / 3 + 1036
    EXPECT_EQ(position->x, 1152);
    EXPECT_TRUE(position->bold);
    const auto* first = surface.Find(QStringLiteral("1st"));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->bold);
    EXPECT_EQ(first->y, 4619 + 240);
    // Ordinals are aligned on their right edge, so it is the end of the text that is checked and
    // not its x.
    EXPECT_EQ(surface.RightOf(*first), 1872);
    for (const QString& pair : {QStringLiteral("1"), QStringLiteral("10")}) {
        const auto* op = surface.Find(pair);
        ASSERT_NE(op, nullptr);
        // Numbers of one and two digits end at the same place, which a left-aligned column would
        // not give.
        EXPECT_EQ(surface.RightOf(*op), 2572);
    }
    EXPECT_EQ(surface.All(QStringLiteral("Results for NS pairs")).size(), 0u);
    // The value returned is the height just under the last row, 4619 + 2640 = 7259, from which a
    // caller can go on printing.
    EXPECT_EQ(below, 4619 + 11 * 240);  // no notes

    // From the top of the page it stays where it is.
    RecordingPrintSurface top;
    // A surface of its own keeps Find from returning the heading of the first list. From 1236 the
    // eleven lines end at 3876, so there is no need for a new page.
    PrintCode topCode(top, settings);
    const PrintSources sources{result, env, nullptr, masterPointLevel, boardReports, weighted};
    PrintedResults again(topCode, sources, Choices(), QStringLiteral("Arial"));
    again.Measure();
    again.PrintRankingList(1236, true, 3);
    EXPECT_EQ(top.Find(QStringLiteral("Position"))->y, 1236);
}

// The percentages printed to four places are those of the match points as scored:
// thirds of a point over three boards at a top of 2, whose totals show rounded.
TEST_F(PrintedRankingTest, PercentagesArePrintedFromTheMatchPointsAsScored)
{
    // Four decimals bring out the difference between exact and rounded totals: pair 1 has 10/3 of
    // 6, which is 55.5556%, while its total rounded to 3.3333 would give 55.5550%.
    competition.SetRoundingDecimals(4);
    result.ResetSessionScoringInfo(1);
    const std::vector<std::array<ExactPoints, 3>> scores{{1, 1, ExactPoints::Ratio(4, 3)},
                                                         {2, ExactPoints::Ratio(1, 2), ExactPoints::Ratio(2, 3)},
                                                         {0, 1, ExactPoints::Ratio(1, 3)}};
    auto list = std::make_shared<RankingPool>();
    int number = 0;
    for (const std::array<ExactPoints, 3>& boards : scores) {
        CompetitorPtr c = result.MakeSureCompetitorExists(++number, false);
        c->PairName = QStringLiteral("Name %1").arg(number);
        c->Reset(3);
        for (int b = 1; b <= 3; ++b)
            c->SetBoardScore(b, 1, 10171, boards[size_t(b - 1)], 0, 0, 0);
        c->SetPole(1, 1);
        // The top is 2 on each of three boards, so the most a pair can score is 6, the divisor in
        // the expected percentage below.
        c->CalculateSpecialPercentagesAndScore(2);
        c->SetRankInPool(*list, false, true);
    }
    result.SessionInfo(1).OverallRanking = list;
    // The printer is a temporary that is gone after this statement; what it printed stays on the
    // fixture's surface.
    Measured()->PrintRankingList(1036, true, 3);
    for (const std::array<ExactPoints, 3>& boards : scores) {
        const double exact = (boards[0].ToDouble() + boards[1].ToDouble() + boards[2].ToDouble()) * 100 / 6;
        // The value is rounded half to even before it is formatted, so that the formatting has no
        // rounding of its own left to decide.
        const QString printed = QString::number(RoundHalfEven(exact, 4), 'f', 4) + u'%';
        EXPECT_TRUE(surface.Find(printed)) << printed.toStdString();
    }
}

TEST_F(PrintedRankingTest, TiesShowTheirPositionOnceBesideABrace)
{
    Rank(kTies);
    Measured()->PrintRankingList(1036, true, 3);
    EXPECT_EQ(surface.All(QStringLiteral("2nd")).size(), 1u);
    EXPECT_EQ(surface.All(QStringLiteral("7th")).size(), 1u);
    // Tied rows after the first carry no ordinal, and the next position printed counts them: after
    // three pairs at 2nd comes 5th.
    EXPECT_EQ(surface.All(QStringLiteral("3rd")).size(), 0u);
    const auto* names = surface.Find(QStringLiteral("Names"));
    ASSERT_NE(names, nullptr);
    const double namesX = names->x;
    const double second = surface.Find(QStringLiteral("2nd"))->y;
    const double seventh = surface.Find(QStringLiteral("7th"))->y;

    std::vector<std::pair<QChar, double>> pieces;  // offset from the first tied row
    for (const auto& op : surface.Texts())
        if (op.text.size() == 1 && op.text[0].unicode() >= 0x23A7 && op.text[0].unicode() <= 0x23AA) {
            // The brace stands at the left edge of the Names column, and the tied names move right
            // to make room for it.
            EXPECT_EQ(op.x, namesX);
            // The 7th row parts the two ties: a piece above it belongs to the tie at 2nd, and the
            // rest are measured from the 7th row itself.
            pieces.emplace_back(op.text[0], op.y < seventh ? op.y - second : op.y - seventh);
        }
    // Pieces are half a row, 120, apart. Three tied rows span 480 and need the upper hook, an
    // extension, the middle, an extension and the lower hook; two rows span 240, which the hooks
    // and the middle fill without extensions. The comparison also holds the pieces to being drawn
    // from top to bottom.
    const std::vector<std::pair<QChar, double>> expected{
        {QChar(0x23A7), 0},   {QChar(0x23AA), 120}, {QChar(0x23A8), 240}, {QChar(0x23AA), 360},
        {QChar(0x23A9), 480}, {QChar(0x23A7), 0},   {QChar(0x23A8), 120}, {QChar(0x23A9), 240}};
    EXPECT_EQ(pieces, expected);
    // Tied names are indented by the middle piece; the others are not.
    EXPECT_EQ(surface.Find(QStringLiteral("Name 3"))->x, namesX + 120);
    EXPECT_EQ(surface.Find(QStringLiteral("Name 8"))->x, namesX + 120);
    EXPECT_EQ(surface.Find(QStringLiteral("Name 1"))->x, namesX);
    EXPECT_EQ(surface.Find(QStringLiteral("Name 5"))->x, namesX);
    // Ties are shown either by braces or by rules, so without GridsInPostab no rectangle may be
    // drawn.
    EXPECT_TRUE(surface.Rectangles().empty());
}

TEST_F(PrintedRankingTest, WithRulesRowsAreTallerAndEachPositionIsRuledOff)
{
    Rank(kTies);
    PrintChoices choices = Choices();
    // This choice replaces braces with rules: each row grows from 240 to 255, which is the 15 a
    // rule is thick.
    choices.GridsInPostab = true;
    Measured(choices)->PrintRankingList(1036, true, 3);
    std::vector<double> rows;
    for (const QString& name : {QStringLiteral("Name 1"), QStringLiteral("Name 2"), QStringLiteral("Name 3")})
        rows.push_back(surface.Find(name)->y);
    EXPECT_EQ(rows, (std::vector<double>{1036 + 255, 1036 + 510, 1036 + 765}));
    // With no brace to make room for, a tied name starts level with its heading.
    EXPECT_EQ(surface.Find(QStringLiteral("Name 3"))->x, surface.Find(QStringLiteral("Names"))->x);

    // Rows starting positions 1, 2, 5, 6, 7, 9, 10, and the last row.
    std::vector<double> centres;
    for (const auto& rule : surface.Rectangles()) {
        EXPECT_EQ(rule.bottom - rule.y, 15);
        EXPECT_EQ(rule.x, 1152);
        // Centres are compared because the expected heights are those of the middle of a rule: row
        // 1 gives 1036 + 255 + 240 = 1531, with the rule reaching 7.5 to either side.
        centres.push_back((rule.y + rule.bottom) / 2);
    }
    std::vector<double> expected;
    // Rows 3, 4 and 8 continue a tie and are left out. Row 10 is there twice, since it both starts
    // a position and ends the list.
    for (int row : {1, 2, 5, 6, 7, 9, 10, 10})
        expected.push_back(1036 + row * 255 + 240);
    EXPECT_EQ(centres, expected);
    for (const auto& op : surface.Texts())
        EXPECT_NE(op.text, QString(QChar(0x23A7)));
}

TEST_F(PrintedRankingTest, ATwoFieldEventPrintsBothListsEachWithItsNotes)
{
    Rank({60, 50, 40});
    // The NS list from the call above survives this one, because Rank does not reset a session
    // that already has it.
    Rank({55, 45}, true);
    result.SetMitchell(true);
    // This local object hides the fixture's own adjustments, so the sources below must be given
    // its address for the notes to appear.
    cAdjustments adjustments(result);
    // The first argument, 1 here and 2 in the next call, is the number by which Reason finds the
    // text again below.
    adjustments.AddOrUpdate(1, 0, *result.GetCompetitor(1, false), false, 0, 1, 1, QStringLiteral("Slow play"));
    adjustments.AddOrUpdate(2, 0, *result.GetCompetitor(102, true), false, 0, 1, -1, QStringLiteral("Late"));
    const PrintSources sources{result, env, &adjustments, masterPointLevel, boardReports, weighted};
    PrintedResults printed(code, sources, Choices(), QStringLiteral("Arial"));
    printed.Measure();
    printed.PrintRankingList(1036, true, 3);

    // Each note under the list of the pair it concerns, once.
    const QString north = adjustments.Reason(1);
    const QString east = adjustments.Reason(2);
    // An empty reason would match blank texts in the loop below and say nothing about where the
    // notes stand.
    ASSERT_FALSE(north.isEmpty());
    ASSERT_FALSE(east.isEmpty());
    QStringList order;
    for (const auto& op : surface.Texts())
        if (op.text.startsWith(QStringLiteral("Results for")) || op.text == QStringLiteral("Notes:")
            || op.text.startsWith(QStringLiteral("Name ")) || op.text == north || op.text == east)
            order << op.text;
    // The loop keeps every matching text in the order printed, so equality also rules out a note
    // that is repeated or stands under the other side's list.
    EXPECT_EQ(order, (QStringList{"Results for NS pairs", "Name 1", "Name 2", "Name 3", "Notes:", north,
                                  "Results for EW pairs", "Name 101", "Name 102", "Notes:", east}));
    EXPECT_EQ(surface.Find(QStringLiteral("Results for NS pairs"))->x, 1152);
}

TEST_F(PrintedRankingTest, MasterPointsShowOnlyInTheLastSessionWithAnAward)
{
    Rank({60, 50, 40});
    // Showing master points is allowed from here on, so the missing column below can only be due
    // to there being no award.
    masterPointLevel.show = true;
    Measured()->PrintRankingList(1036, true, 3);
    EXPECT_EQ(surface.Find(QStringLiteral("Master Pts")), nullptr) << "no award";

    auto award = std::make_shared<cMasterPointAward>();
    award->Points = 6;
    result.GetCompetitor(1, false)->MasterPointAwards.add(QStringLiteral("award"), award);
    RecordingPrintSurface withAward;
    PrintCode awardCode(withAward, settings);
    const PrintSources sources{result, env, nullptr, masterPointLevel, boardReports, weighted};
    // The same sources serve this printer and the one after it, so the added session is all that
    // differs between the two prints.
    PrintedResults last(awardCode, sources, Choices(), QStringLiteral("Arial"));
    last.Measure();
    last.PrintRankingList(1036, true, 3);
    ASSERT_NE(withAward.Find(QStringLiteral("Master Pts")), nullptr);
    EXPECT_NE(withAward.Find(QStringLiteral("6")), nullptr);

    // Not the last session: no column.
    AddSession();
    RecordingPrintSurface earlier;
    PrintCode earlierCode(earlier, settings);
    PrintedResults first(earlierCode, sources, Choices(), QStringLiteral("Arial"));
    first.Measure();
    first.PrintRankingList(1036, true, 3);
    EXPECT_EQ(earlier.Find(QStringLiteral("Master Pts")), nullptr);
}

// Cross-IMPs over a five-table Mitchell: the averages have fractions and the
// equivalent needs victory points on the IMP pairs scale.
TEST_F(PrintedRankingTest, AnImpListPrintsItsAveragesToTheDecimalsAndBothSidesVpsWithoutOverlaps)
{
    StandardVpScales scales;
    // The result is handed the address of this local, so it has to stay in scope until the list is
    // printed and the equivalents below are worked out.
    StandardVictoryPoints victoryPoints(result, scales);
    result.services().victoryPoints = &victoryPoints;
    // The scoring method is set before the Mitchell is played and scored, so that its rankings are
    // made in IMPs.
    result.SetScoring(ScoringMethod::kImps);
    result.SetIMPCalculationMethod(2);
    ScoredMitchell(5, 3);
    Measured()->PrintRankingList(1036, true, 3);

    int fractions = 0;
    for (const bool ew : {false, true})
        for (const CompetitorPtr& c : *result.RankingList(1, true, ew, true)) {
            const RankingDataPtr r = c->RankingScore(-1);
            const QString averageImp = FormatScoreValue(competition, r->RankingScore(), false, false, -1);
            const QString averageScore = FormatScoreValue(competition, r->TieBreakerScore, false, false, -1);
            // Counting fractions guards the test itself: if every average were whole, the printing
            // of decimals would go unchecked.
            fractions += averageImp.contains(u'.') ? 1 : 0;
            const QString equivalent = victoryPoints.IMPAndVPText(c->EquivalentMatchScore(1));
            for (const QString& text : {averageImp, averageScore, equivalent})
                EXPECT_FALSE(surface.All(text).empty()) << c->SectionAndNumber << " " << text.toStdString();
        }
    EXPECT_GT(fractions, 0) << "some average has a fraction";
    // The offending texts are joined into one string and compared with an empty one, so a failure
    // names them.
    EXPECT_EQ(surface.OverlappingTexts().join(u'\n').toStdString(), "");
    EXPECT_EQ(surface.TextsOutside().join(u'\n').toStdString(), "");
}

// Pair 1 scores 60% off a par of 60, pair 2 48% off a par of 40: scaled, pair 2's
// 60.00% beats pair 1's 50.00%; added, 58.00% does.
TEST_F(PrintedRankingTest, AHandicappedListRanksOnTheAdjustedPercentage)
{
    struct HandicapCase {
        bool additive;
        QString winnerAdjusted;
    };
    // Against a standard of 50, scaling gives 60 x 50 / 60 = 50 and 48 x 50 / 40 = 60, while
    // adding gives 60 + 50 - 60 = 50 and 48 + 50 - 40 = 58. Pair 1 comes to 50.00% both ways, so
    // only the winner's figure varies.
    const HandicapCase cases[] = {{false, QStringLiteral("60.00%")}, {true, QStringLiteral("58.00%")}};
    result.competition().SetRoundingDecimals(2);
    for (const HandicapCase& hc : cases) {
        SCOPED_TRACE(hc.additive);
        result.competition().IsHandicapped = true;
        result.competition().AdditiveHandicaps = hc.additive;
        for (const auto& [pair, par] : {std::pair{1, 60.0}, std::pair{2, 40.0}}) {
            CompetitorPtr c = result.MakeSureCompetitorExists(pair, false);
            // The par is set before Rank runs, since the adjusted percentage is worked out there.
            c->ParScore = par;
            c->ClearRankingScore();  // as a new scoring pass does
        }
        // The pairs are the same objects in both cases. Dropping the list makes Rank reset the
        // session, so nothing ranked under the first kind of handicap carries over.
        result.SessionInfo(1).OverallRanking.reset();
        Rank({60, 48});
        RecordingPrintSurface page;
        PrintCode pageCode(page, settings);
        const PrintSources sources{result, env, nullptr, masterPointLevel, boardReports, weighted};
        PrintedResults printed(pageCode, sources, Choices(), QStringLiteral("Arial"));
        printed.Measure();
        printed.PrintRankingList(1036, true, 3);

        const auto* adjusted = page.Find(QStringLiteral("Adjusted"));
        ASSERT_NE(adjusted, nullptr);
        EXPECT_GT(adjusted->x, page.Find(QStringLiteral("Percentage"))->x);
        const auto* first = page.Find(QStringLiteral("1st"));
        const auto* second = page.Find(QStringLiteral("2nd"));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        const auto* winner = page.Find(hc.winnerAdjusted);
        const auto* loser = page.Find(QStringLiteral("50.00%"));
        ASSERT_NE(winner, nullptr);
        ASSERT_NE(loser, nullptr);
        EXPECT_EQ(winner->y, first->y);
        EXPECT_EQ(loser->y, second->y);
        EXPECT_EQ(page.Find(QStringLiteral("Name 2"))->y, first->y);
        EXPECT_EQ(page.Find(QStringLiteral("48.00%"))->y, first->y);
        // When scaled, 60.00% is on both rows, as pair 2's adjusted figure and pair 1's own, and
        // the search meets the first row before the second. When added, only pair 1 has it, on the
        // second row.
        EXPECT_EQ(page.Find(QStringLiteral("60.00%"))->y, hc.additive ? second->y : first->y);
    }
}

// A printed list notes only the adjustments its figures hold: with the second of
// three sessions shown, the standings after it note the first session's fine and not
// the third session's award; the second session's own list notes neither.
TEST_F(PrintedRankingTest, AListNotesOnlyTheAdjustmentsItsFiguresHold)
{
    PlayThreeSessions();
    // The last two numbers are the session and the amount: half a point off pair 1 in session 1
    // here, and one point to pair 2 in session 3 in the next call.
    adjustments.AddOrUpdate(-1, adjustkind::kTotal, *result.GetCompetitor(1, false), false, 0, 1, -0.5,
                            QStringLiteral("Slow"));
    adjustments.AddOrUpdate(-1, adjustkind::kTotal, *result.GetCompetitor(2, false), false, 0, 3, 1,
                            QStringLiteral("Bonus"));
    // The session is chosen and the adjustments entered before ScoreUp, so that the standings are
    // made as of session 2 with the fine in them.
    result.SetCurrentSession(2);
    ASSERT_TRUE(Driver().ScoreUp());
    const PrintSources sources{result, env, &adjustments, masterPointLevel, boardReports, weighted};
    for (const bool overall : {true, false}) {
        SCOPED_TRACE(overall ? "standings after session 2" : "session 2's own list");
        // Both lists go to one surface; without clearing it, the fine noted under the standings
        // would still be found in the second pass.
        surface.ops.clear();
        PrintedResults printed(code, sources, Choices(), QStringLiteral("Arial"));
        printed.Measure();
        printed.PrintRankingList(1036, overall, 3);
        QString texts;
        for (const auto& op : surface.Texts())
            texts += op.text + u'\n';
        EXPECT_EQ(texts.contains(QStringLiteral("Slow")), overall) << texts.toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("Bonus"))) << texts.toStdString();
    }
}

// After the last of three sessions the list ranks on the event's totals; its main
// score, boards and percentage are those totals, with the fraction of a fine kept.
TEST_F(PrintedRankingTest, TheListAfterSeveralSessionsPrintsTheEventsTotalsBesideItsOrder)
{
    PlayThreeSessions();
    for (int n = 1; n <= 10; ++n)
        if (const CompetitorPtr c = result.MakeSureCompetitorExists(n, false))
            c->PairName = QStringLiteral("Name %1").arg(n);
    adjustments.AddOrUpdate(-1, adjustkind::kTotal, *result.GetCompetitor(1, false), false, 0, 1, -0.5,
                            QStringLiteral("Fined"));
    // Scoring with the last session current makes the list cover all three, and the fine entered
    // above is then part of session 1's score.
    result.SetCurrentSession(3);
    ASSERT_TRUE(Driver().ScoreUp());
    const PrintSources sources{result, env, &adjustments, masterPointLevel, boardReports, weighted};
    PrintedResults printed(code, sources, Choices(), QStringLiteral("Arial"));
    printed.Measure();
    printed.PrintRankingList(1036, true, 3);

    const int decimals = competition.RoundingDecimals();
    int rows = 0;
    for (const bool ew : {false, true}) {
        SCOPED_TRACE(ew);
        // The bound starts above any total and is reset for each side, because NS and EW are
        // ranked separately.
        double above = 1e9;
        const std::shared_ptr<RankingPool> list = result.RankingList(3, true, ew, true);
        if (!list)
            continue;  // one field: a single list
        for (const CompetitorPtr& c : *list) {
            ++rows;
            const auto* name = surface.Find(c->Name(false, false, false));
            ASSERT_NE(name, nullptr) << c->IDString(0).toStdString();
            QStringList row;
            // A row is put together from the texts on the same page at the same height as the
            // name, so a figure printed on another pair's row does not count.
            for (const auto& op : surface.Texts(name->page))
                if (op.y == name->y)
                    row << op.text;
            double total = 0;
            int boards = 0;
            for (int session = 1; session <= 3; ++session) {
                // The totals are added up session by session rather than read from the ranking,
                // which makes them a separate check on both the order and the printed figures.
                total += c->MainScore(session);
                boards += c->BoardsPlayedInSession(session);
            }
            // Equal totals are allowed, as ties are; the small margin absorbs floating-point error
            // in the sums.
            EXPECT_LE(total, above + 1e-9) << "ranked above a higher total";
            above = total;
            // A whole total is printed without decimals and any other with the competition's
            // number of them: at one decimal, 48 is "48" and 47.5 is "47.5".
            const QString totalText = std::fabs(total - std::round(total)) < 1e-9
                                          ? QString::number(std::llround(total))
                                          : QString::number(total, 'f', decimals);
            const QString percentage =
                QString::number(RoundHalfEven(c->RankingScore(-1)->ExcludingHandicap, decimals), 'f', decimals) + u'%';
            EXPECT_TRUE(row.contains(totalText)) << totalText.toStdString() << " in " << row.join(u' ').toStdString();
            EXPECT_TRUE(row.contains(QString::number(boards))) << row.join(u' ').toStdString();
            EXPECT_TRUE(row.contains(percentage)) << percentage.toStdString() << " in " << row.join(u' ').toStdString();
        }
    }
    // Five tables seat ten pairs, in one list or two. The count fails if the loops above skipped a
    // list and so checked too little.
    EXPECT_EQ(rows, 10);
    EXPECT_TRUE(surface.Find(QStringLiteral("Boards")));
    EXPECT_FALSE(surface.Find(QStringLiteral("Off")));
}

}  // namespace
}  // namespace qm

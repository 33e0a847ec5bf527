// Victory-point scales: the scale texts, IMP and percentage lookups, building a set
// from narrower ranges, the cap and the HTML table.
#include "program/foundation/VpScale.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace qm {
namespace {

// Each number is the highest margin of its band. Ten limits therefore make eleven bands, the last
// one open: 0-1, 2-5 and so on up to 66+.
const QString kStandard = QStringLiteral("0:1,5,10,15,21,27,34,43,53,65");
// Twenty limits make the 21 results 0 to 20. A sign carries on to the numbers after it: 34.3 and
// 39.3 take the "<" written before 31.5.
const QString kStandardPercent = QStringLiteral(
    "%0:<31.5,34.3,36.9,39.3,41.5,43.5,45.3,46.9,48.3,49.5,"
    "<=50.5,51.7,53.1,54.7,56.5,58.5,60.7,63.1,65.7,68.5");

cVpScale Parsed(const QString& text)
{
    cVpScale scale;
    scale.Initialise(text);
    return scale;
}

// Scales are numbered from 1, so the loop includes ScaleCount() itself. The pairs keep the order
// of the set, which lets the tests check order as well as ranges.
std::vector<std::pair<int, int>> Ranges(const cVpScaleSet& set)
{
    std::vector<std::pair<int, int>> ranges;
    for (int i = 1; i <= set.ScaleCount(); ++i)
        ranges.emplace_back(set.Scale(i).MinBoards, set.Scale(i).MaxBoards);
    return ranges;
}

TEST(VpScale, AnIMPMarginFallsIntoItsBandForBothSides)
{
    const cVpScale scale = Parsed(kStandard);
    EXPECT_FALSE(scale.PercentageRange);
    EXPECT_EQ(scale.MinBoards, 0);
    EXPECT_EQ(scale.MaxBoards, kNoMaxBoards);
    // The winner gets the draw value plus the steps above the first band, and the loser gets the
    // rest of 20. A margin of 5 is in the second band, so it gives 11, and -5 gives 9.
    const std::array<std::pair<int, int>, 10> cases{
        {{0, 10}, {1, 10}, {-1, 10}, {2, 11}, {5, 11}, {-5, 9}, {6, 12}, {65, 19}, {66, 20}, {-66, 0}}};
    for (const auto& [margin, vps] : cases)
        EXPECT_EQ(scale.VPScore(static_cast<qint16>(margin)), vps) << margin;
    EXPECT_EQ(scale.VPForDraw(), 10);
    EXPECT_EQ(scale.RangeForIndex(1), "0-1");
    EXPECT_EQ(scale.RangeForIndex(2), "2-5");
    EXPECT_EQ(scale.RangeForIndex(11), "66+");
    // The second band runs from 2 to 2 and is shown as a single number.
    EXPECT_EQ(Parsed(QStringLiteral("7-7:1,2,4")).RangeForIndex(2), "2");
}

TEST(VpScale, NarrowerRangesAreCarvedOutOfTheScalesTheyOverlap)
{
    // Each addition cuts its range out of what is there. 20-27 splits 0+ into 0-19 and 28+, then
    // 14-19 trims 0-19 to 0-13. Both remainders keep the limits of the scale they came from.
    cVpScaleSet set;
    set.AddNew(kStandard);
    set.AddNew(QStringLiteral("20-27:1,5,10,15,21,27,34,43,53,65"));
    set.AddNew(QStringLiteral("14-19:1,4,8,12,17,22,28,35,43,53"));
    const std::vector<std::pair<int, int>> expected{{0, 13}, {14, 19}, {20, 27}, {28, kNoMaxBoards}};
    EXPECT_EQ(Ranges(set), expected);
    EXPECT_EQ(set.Scale(1).Limits(), set.Scale(4).Limits());
    // 5 IMPs: the third band of the 14-19 scale, the second of the others.
    EXPECT_EQ(set.VPScore(5, 16), 12);
    EXPECT_EQ(set.VPScore(5, 13), 11);
    EXPECT_EQ(set.VPScore(5, 40), 11);
    EXPECT_EQ(set.VPScoreString(2, 8), "11-9");

    // Here the new range starts at the same count as the old one, so only an upper remainder is
    // left: 0-5 leaves 6+, and 0-4 then leaves the single count 5 with the limits of the second
    // text.
    cVpScaleSet low;
    low.AddNew(kStandard);
    low.AddNew(QStringLiteral("0-5:1,4,8,12,17,22,28,35,43,53"));
    low.AddNew(QStringLiteral("0-4:0,1,2,4,6,8,10,13,16,20"));
    const std::vector<std::pair<int, int>> lowRanges{{0, 4}, {5, 5}, {6, kNoMaxBoards}};
    EXPECT_EQ(Ranges(low), lowRanges);
    EXPECT_EQ(low.Scale(2).Limits(), Parsed(QStringLiteral("0-5:1,4,8,12,17,22,28,35,43,53")).Limits());
}

TEST(VpScale, ASetRoundsTheMarginHalvesToEvenAndCapsTheWinner)
{
    // Five limits give a draw of 5 and a total of 10. Rounding 2.5 up to 3 would give 7 instead of
    // 6.
    cVpScaleSet set;
    set.AddNew(QStringLiteral("0:1,2,3,4,5"));
    EXPECT_EQ(set.VPScore(2.5, 8), 6);  // 2 IMPs: band 2
    EXPECT_EQ(set.VPScore(3.5, 8), 8);  // 4 IMPs: band 4
    EXPECT_EQ(set.VPScore(-3.5, 8), 2);

    // Fifteen limits give a draw of 15 and a top score of 30. The cap cuts the winner to 25 and
    // adds nothing to the loser, so the two sides no longer sum to 30.
    cVpScaleSet capped;
    capped.MaxVP = 25;
    capped.AddNew(QStringLiteral("0:1,3,5,7,9,11,13,15,17,19,21,23,25,27,29"));
    EXPECT_EQ(capped.VPScore(100, 8), 25);
    EXPECT_EQ(capped.VPScore(-100, 8), 0);
    EXPECT_EQ(capped.VPScoreForDraw(8), 15);
    // The text shows the scale's own figures.
    EXPECT_EQ(capped.VPScoreString(100, 8), "30-0");
}

TEST(VpScale, TheHTMLTableHasAColumnPerScaleAndARowPerVPSplit)
{
    cVpScaleSet set;
    set.AddNew(kStandard);
    const QString html = set.AsHTML();
    EXPECT_TRUE(
        html.startsWith(QStringLiteral("<table border=1>\r\n<tr><td></td>\r\n<th>0+ Boards</th>\r\n</tr>\r\n"
                                       "<tr><td>10-10</td><td>0-1</td></tr>\r\n")))
        << html.toStdString();
    EXPECT_TRUE(html.endsWith(QStringLiteral("<tr><td>20-0</td><td>66+</td></tr>\r\n</table>\r\n")))
        << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("<tr><td>")), 12);  // the heading row and 11 splits

    // The three additions leave four ranges, which cover the forms of a heading: from-to, a single
    // count, and an open end with a plus sign.
    set.AddNew(QStringLiteral("7-7:1,5,10,15,21,27,34,43,53,65"));
    set.AddNew(QStringLiteral("8-13:1,5,10,15,21,27,34,43,53,65"));
    EXPECT_TRUE(set.AsHTML().contains(
        QStringLiteral("<th>0-6 Boards</th>\r\n<th>7 Boards</th>\r\n<th>8-13 Boards</th>\r\n<th>14+ Boards</th>")));
}

TEST(VpScale, PercentageLimitsAreExactHundredthsWithTheirRule)
{
    const cVpScale scale = Parsed(QStringLiteral("%5-9:<40,50"));
    EXPECT_TRUE(scale.PercentageRange);
    EXPECT_EQ(scale.MinBoards, 5);
    EXPECT_EQ(scale.MaxBoards, 9);
    // Limits are stored as the highest hundredth that still qualifies, so "<40" becomes 3999. A
    // "<=" limit keeps its own value, as 50.5 does with 5050 below.
    EXPECT_EQ(scale.Limits(), (std::vector<qint16>{3999, 4999}));

    const cVpScale standard = Parsed(kStandardPercent);
    // 34.3 and 39.3 have no exact binary form, so a conversion that truncates could end one
    // hundredth too low.
    EXPECT_EQ(standard.Limits()[0], 3149);
    EXPECT_EQ(standard.Limits()[1], 3429);  // "<34.3"
    EXPECT_EQ(standard.Limits()[3], 3929);  // "<39.3"
    EXPECT_EQ(standard.Limits()[10], 5050);

    cVpScaleSet set;
    set.AddNew(kStandardPercent);
    // 34.295 has to stay under the 34.3 step; rounded up to 34.30 it would score 2. 49.5 has left
    // the "<49.5" band, while 50.5 still belongs to "<=50.5", so both score 10.
    const std::array<std::pair<double, int>, 9> cases{
        {{34.295, 1}, {34.29, 1}, {34.3, 2}, {49.5, 10}, {50.5, 10}, {50.75, 11}, {31.25, 0}, {68.75, 20}, {100, 20}}};
    for (const auto& [percentage, vps] : cases)
        EXPECT_EQ(set.VPScore(percentage, 8), vps) << percentage;
    // The draw value equals the number of limits, as for the IMP scales. With twenty percentage
    // limits that is the top score, not the middle.
    EXPECT_EQ(set.VPScoreForDraw(8), 20);
    EXPECT_TRUE(ExpectError([&] { set.VPScoreString(2, 8); }, kUserError,
                            QStringLiteral("Cannot get VPScoreString for Pairs range"), QStringLiteral("cVpScaleSet")));
}

TEST(VpScale, BadTextsAreRefusedAndLeaveTheScaleAsItWas)
{
    const std::array<std::pair<const char*, const char*>, 7> cases{{
        {"7-3:1,2", "Max boards less than Min boards in VP scale"},
        {"0:5,3", "IMP values not in sequence in VP scale"},
        {"0:1,1", "IMP values not in sequence in VP scale"},
        {"1,2,3", "Illegal board range for VP scale"},
        {"0:1:2", "Illegal board range for VP scale"},
        {"0:1,40000", "Illegal IMP table for VP scale"},
        {"99999:1,2", "Illegal board range for VP scale"},
    }};
    for (const auto& [text, message] : cases) {
        // A valid scale is built afresh for each bad text, so a parse that stored its board range
        // or limits before failing would show up in the checks below.
        cVpScale scale = Parsed(QStringLiteral("3-4:1,2"));
        const QString scaleText = QString::fromLatin1(text);
        EXPECT_TRUE(ExpectError([&] { scale.Initialise(scaleText); }, kUserError, QString::fromLatin1(message),
                                QStringLiteral("cVpScale")))
            << text;
        EXPECT_EQ(scale.MinBoards, 3);
        EXPECT_EQ(scale.Limits(), (std::vector<qint16>{1, 2}));
    }
}

TEST(VpScale, ASetRefusesAScaleOfAnotherKindOrSizeAndStaysUnchanged)
{
    cVpScaleSet set;
    set.AddNew(kStandardPercent);
    EXPECT_TRUE(ExpectError([&] { set.AddNew(kStandard); }, kUserError,
                            QStringLiteral("Cannot mix percentage and IMP scales"), QStringLiteral("cVpScaleSet")));
    EXPECT_EQ(set.ScaleCount(), 1);
    EXPECT_TRUE(set.PercentageSet());

    cVpScaleSet imps;
    imps.AddNew(kStandard);
    // Five limits against ten. The refusal has to come before the existing scale is cut, or 0+
    // would be left as 5+.
    EXPECT_TRUE(ExpectError([&] { imps.AddNew(QStringLiteral("0-4:1,2,3,4,5")); }, kUserError,
                            QStringLiteral("New VP scale has different number of entries")));
    EXPECT_EQ(Ranges(imps), (std::vector<std::pair<int, int>>{{0, kNoMaxBoards}}));
}

TEST(VpScale, BoardCountsOutsideEveryRangeUseTheLastScale)
{
    cVpScaleSet set;
    set.AddNew(QStringLiteral("10:1,2,3"));
    set.AddNew(QStringLiteral("12-13:5,6,7"));
    set.AddNew(QStringLiteral("4-5:8,9,10"));  // below every range: appended with no maximum
    EXPECT_EQ(Ranges(set),
              (std::vector<std::pair<int, int>>{{10, 11}, {12, 13}, {14, kNoMaxBoards}, {4, kNoMaxBoards}}));
    EXPECT_EQ(set.VPScore(6, 12), 4);  // the 12-13 scale
    EXPECT_EQ(set.VPScore(6, 2), 3);   // below every range: the last scale (8, 9, 10)
    // Forty boards also fit the last scale, which is open from 4 up and would give 4 VPs for a
    // margin of 9. The earlier match in the set wins and gives 6.
    EXPECT_EQ(set.VPScore(9, 40), 6);  // the 14-up scale, ahead of the last one
}

}  // namespace
}  // namespace qm

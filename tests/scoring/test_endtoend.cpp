// Two Mitchell sections scored from typed results to ranking lists, checked
// against a calculation of the match points made here from first principles.
#include "platform/Numbers.h"
#include "tests/scoring/DriverFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace qm {
namespace {

// Plays two seven-table Mitchell sections through the fixture and keeps a copy of what is typed.
// The scoring run works on the boards, while the test works out match points, averages and
// percentages from the copy alone, so the two calculations meet only in the comparisons. The copy
// has to be complete before the run, and a competitor's plain boards have to be summed before
// averages can be valued. The ranking lists are then held against the sorted percentages of both
// sections.
constexpr int kTables = 7;
constexpr int kBoardsPerRound = 3;
constexpr int kTop = 12;
// On one board the index moves by 3 per table, so tables 1 to 7 pick seven different entries. Ties
// on a board can therefore come only from 420, which stands at indexes 0 and 5.
constexpr std::array<qint16, 10> kScores{420, 450, 400, -50, 170, 420, 100, -100, 620, 140};

struct Line {
    int ns = 0;
    int ew = 0;
    qint16 score = 0;  // the NS score, or the awards below
    qint16 nsAward = award::kPlayed;
    qint16 ewAward = award::kPlayed;
};

// Average codes are held back because average plus and minus depend on the competitor's percentage
// over the plain boards, known only once the last board is added.
struct Expected {
    double points = 0;  // plain results
    int plainBoards = 0;
    std::vector<qint16> averages;  // average codes held
    int boards = 0;                // boards that count
};

class EndToEndTest : public DriverFixture {
protected:
    // (box, board) -> the lines typed
    std::map<std::pair<int, int>, std::vector<Line>> typed;

    // Stores each line twice, on the board to be scored and in the copy. A result added past this
    // method would be scored but missing from the expected figures.
    void Type(int box, int board, const Line& line)
    {
        cBoard& b = Board(board, box);
        if (line.score == nsscore::kAwarded)
            Award(b, line.ns, line.ew, line.nsAward, line.ewAward);
        else
            Add(b, line.ns, line.ew, line.score);
        typed[{box, board}].push_back(line);
    }
};

// Points of each plain result on a board: 2 per result beaten, 1 per other equal
// result, factored up when fewer results than the top assumes.
double MatchPoints(int own, const std::vector<int>& field)
{
    // The loop also meets the result itself and adds 1 for it as a tie, which this start cancels.
    double p = -1;  // the result itself is in the field
    for (int other : field)
        p += other < own ? 2 : other == own ? 1 : 0;
    const int natural = 2 * (static_cast<int>(field.size()) - 1);
    if (natural >= kTop)
        return p;
    // With six results instead of seven, natural is 10, so e is 7 and a is 6: a clean top of 10
    // becomes (70 + 1) / 6 = 11.83 and a bottom of 0 becomes 0.17.
    const double e = kTop / 2.0 + 1;
    const double a = natural / 2.0 + 1;
    return (p * e + e - a) / a;
}

TEST_F(EndToEndTest, TwoMitchellSectionsRankAsTheirMatchPointsSay)
{
    competition.SetUniqueNumbersAcrossSections(false);
    competition.MakeSureSectionExists(1, 2);
    competition.SetRoundingDecimals(4);
    for (int section : {1, 2}) {
        const auto movement = Seat(1, section, kTables, kBoardsPerRound, section);
        // Section 2 numbers start above 1000, so the two sections never share a key in the
        // expected map.
        const int offset = (section - 1) * 1000;
        for (const FakeSeating& s : movement->seating())
            for (int b = s.lowBoard; b <= s.highBoard; ++b) {
                Line line{offset + s.ns, offset + s.ew,
                          kScores[static_cast<size_t>((b * 7 + s.table * 3 + section) % 10)]};
                if (section == 2 && s.table == 4 && s.round == 5)
                    line.score = nsscore::kNotPlayed;
                if (section == 1 && s.table == 2 && s.round == 3 && b == s.lowBoard) {
                    line.score = nsscore::kAwarded;
                    line.nsAward = award::kAveragePlus;
                    line.ewAward = award::kAverageMinus;
                }
                if (section == 2 && s.table == 6 && s.round == 1 && b == s.highBoard) {
                    line.score = nsscore::kAwarded;
                    line.nsAward = award::kAverage;
                    line.ewAward = award::kAverage;
                }
                Type(section, b, line);
            }
    }

    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_EQ(result.TopForSession(1), kTop);
    EXPECT_TRUE(result.Mitchell());

    // The calculation, competitor by competitor (keyed by number and side).
    std::map<std::pair<int, bool>, Expected> expected;
    for (const auto& [key, lines] : typed) {
        std::vector<int> field;
        for (const Line& l : lines)
            if (l.score != nsscore::kAwarded && l.score != nsscore::kNotPlayed)
                field.push_back(l.score);
        for (const Line& l : lines) {
            // A board not played adds nothing to the maximum, whereas an awarded one counts its
            // full 12.
            if (l.score == nsscore::kNotPlayed)
                continue;
            Expected& ns = expected[{l.ns, false}];
            Expected& ew = expected[{l.ew, true}];
            ++ns.boards;
            ++ew.boards;
            if (l.score == nsscore::kAwarded) {
                ns.averages.push_back(l.nsAward);
                ew.averages.push_back(l.ewAward);
                continue;
            }
            // Negating the scores lets the same function serve East-West: -50 for North-South is
            // 50 here and beats -420.
            std::vector<int> ewField;
            for (int f : field)
                ewField.push_back(-f);
            ns.points += MatchPoints(l.score, field);
            ew.points += MatchPoints(-l.score, ewField);
            ++ns.plainBoards;
            ++ew.plainBoards;
        }
    }
    std::vector<double> nsPercentages;
    std::vector<double> ewPercentages;
    for (const auto& [key, e] : expected) {
        // A fraction from 0 to 1. An average plus is then worth at least 7.2 of 12, an average
        // minus at most 4.8 and an average 6.
        const double own = e.plainBoards ? e.points / e.plainBoards / kTop : 0.5;
        double total = e.points;
        for (qint16 code : e.averages)
            total += code == award::kAveragePlus    ? kTop * std::max(own, 0.6)
                     : code == award::kAverageMinus ? kTop * std::min(own, 0.4)
                                                    : kTop / 2.0;
        const int maximum = e.boards * kTop;
        // The distance from half the maximum is rounded, not the total. With a maximum of 252, a
        // total of 130.12346 is 4.12346 above 126 and becomes 130.1235.
        const double rounded = maximum / 2.0 + RoundHalfEven(total - maximum / 2.0, 4);
        const CompetitorPtr c = result.GetCompetitor(key.first, key.second);
        ASSERT_NE(c, nullptr) << key.first;
        const SessionData& d = c->SessionScores.at(1);
        EXPECT_EQ(d.SessionMaximum, maximum) << key.first;
        EXPECT_NEAR(d.SessionTotal, rounded, 1e-9) << key.first;
        // The total shows rounded; the percentage is the match points' as scored.
        const double percentage = 100 * total / maximum;
        EXPECT_NEAR(c->Percentage(1, false), percentage, 1e-9) << key.first;
        (key.second ? ewPercentages : nsPercentages).push_back(percentage);
    }
    ASSERT_EQ(nsPercentages.size(), 14u);
    ASSERT_EQ(ewPercentages.size(), 14u);

    // Each direction is one list over both sections, best first.
    for (bool ew : {false, true}) {
        std::vector<double> want = ew ? ewPercentages : nsPercentages;
        std::sort(want.rbegin(), want.rend());
        const std::shared_ptr<RankingPool> list = result.RankingList(1, true, ew, true);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), want.size()) << ew;
        for (size_t i = 0; i < want.size(); ++i) {
            const CompetitorPtr& c = (*list)[i];
            EXPECT_EQ(c->PolesPlayed(1), ew ? 2 : 1);
            // Compares the score at each place and not who holds it, so tied competitors may stand
            // in either order.
            EXPECT_NEAR(c->RankingScore(-1)->RankingScore(), want[i], 1e-9) << (ew ? "EW " : "NS ") << i;
        }
        EXPECT_EQ(result.RankingList(1, false, ew, true)->size(), want.size());
    }
}

}  // namespace
}  // namespace qm

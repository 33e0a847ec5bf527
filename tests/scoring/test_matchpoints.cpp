// Frequency tables and match points, and the match-point scoring of a board.
#include "program/scoring/FrequencyTable.h"
#include "program/scoring/WeightedScores.h"
#include "tests/scoring/ScoringFixture.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace qm {
namespace {

constexpr double kTolerance = 1e-4;

// Match points worked out from first principles: 2 for every result beaten and 1
// for every other equal result, scaled by Neuberg when the top assumes more
// results than there are (k = 1 only).
std::vector<double> Independent(const std::vector<int>& own, int top)
{
    const int n = static_cast<int>(own.size());
    std::vector<double> points;
    for (int i = 0; i < n; ++i) {
        double p = 0;
        for (int j = 0; j < n; ++j) {
            if (j == i)
                continue;
            p += own[static_cast<size_t>(j)] < own[static_cast<size_t>(i)]    ? 2
                 : own[static_cast<size_t>(j)] == own[static_cast<size_t>(i)] ? 1
                                                                              : 0;
        }
        const int natural = 2 * (n - 1);
        if (n == 1) {
            p = top / 2.0;
        } else if (natural < top) {
            const double e = top / 2.0 + 1;
            const double a = natural / 2.0 + 1;
            p = (p * e + e - a) / a;
        }
        points.push_back(p);
    }
    return points;
}

cFrequencyTable Table(const std::vector<int>& nsScores, bool northSouth, int top, bool acbl = false)
{
    cFrequencyTable table;
    table.NorthOrSouth = northSouth;
    table.ACBLScale = acbl;
    for (int s : nsScores)
        table.Add(static_cast<qint16>(s));
    table.ScoreTable(top);
    return table;
}

std::vector<double> PointsOf(const cFrequencyTable& table, const std::vector<int>& nsScores)
{
    std::vector<double> points;
    for (int s : nsScores)
        points.push_back(table.ScoreFor(static_cast<qint16>(s)));
    return points;
}

std::vector<int> Negated(const std::vector<int>& scores)
{
    std::vector<int> out;
    for (int s : scores)
        out.push_back(-s);
    return out;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << what << " result " << i;
}

struct MatchPointCase {
    const char* name;
    std::vector<int> scores;
    int top;
    std::vector<double> ns;  // the expected figures, also checked against the independent count
    std::vector<double> ew;
};

TEST(FrequencyTable, MatchPointsAgreeWithAnIndependentCount)
{
    const std::vector<MatchPointCase> cases{
        {"six results, natural top", {420, 420, 450, 400, -50, 170}, 10, {7, 7, 10, 4, 0, 2}, {3, 3, 0, 6, 10, 8}},
        {"six results on a session top of 12",
         {420, 420, 450, 400, -50, 170},
         12,
         {8.3333, 8.3333, 11.8333, 4.8333, 0.1667, 2.5},
         {3.6667, 3.6667, 0.1667, 7.1667, 11.8333, 9.5}},
        {"four results", {420, 420, 450, 170}, 6, {3, 3, 6, 0}, {3, 3, 0, 6}},
        {"three results on top 6", {420, 170, -50}, 6, {5.6667, 3, 0.3333}, {0.3333, 3, 5.6667}},
        {"one result", {420}, 12, {6}, {6}},
    };
    for (const MatchPointCase& c : cases) {
        const std::vector<double> ns = PointsOf(Table(c.scores, true, c.top), c.scores);
        const std::vector<double> ew = PointsOf(Table(c.scores, false, c.top), c.scores);
        ExpectNear(ns, c.ns, c.name);
        ExpectNear(ew, c.ew, c.name);
        ExpectNear(ns, Independent(c.scores, c.top), c.name);
        ExpectNear(ew, Independent(Negated(c.scores), c.top), c.name);
        for (size_t i = 0; i < ns.size(); ++i)
            EXPECT_NEAR(ns[i] + ew[i], c.top, kTolerance) << c.name << " line " << i;
        // East-West taking North-South's field turned round: a result's place in the
        // North-South table, read from the top, gives its East-West points.
        const cFrequencyTable northSouth = Table(c.scores, true, c.top);
        cFrequencyTable eastWest;
        eastWest.NorthOrSouth = false;
        eastWest.TakeFieldOf(northSouth);
        eastWest.ScoreTable(c.top);
        for (size_t i = 0; i < c.scores.size(); ++i) {
            const int entry = northSouth.EntryIndex(static_cast<qint16>(c.scores[i]));
            EXPECT_EQ(northSouth.PointsAt(entry, false), ns[i]) << c.name << " line " << i;
            EXPECT_EQ(eastWest.PointsAt(entry, true), ew[i]) << c.name << " line " << i;
        }
    }
}

TEST(FrequencyTable, TheOneAndAHalfScaleHalvesThePointsAndFactorsOnItsOwnTop)
{
    const std::vector<int> scores{420, 420, 450, 400, -50, 170};
    ExpectNear(PointsOf(Table(scores, true, 5, true), scores), {3.5, 3.5, 5, 2, 0, 1}, "natural top 5");
    // Three results where the top assumes four: E = 4, A = 3, p' = (2pE + E - A) / 2A.
    const std::vector<int> three{420, 170, -50};
    ExpectNear(PointsOf(Table(three, true, 3, true), three), {(2 * 2 * 4 + 1) / 6.0, (2 * 1 * 4 + 1) / 6.0, 1 / 6.0},
               "top 3 on three results");
}

// A field gathered line by line, as scoring builds seat 1's table, keeps the points of
// the field turned round: each line's entry gives East-West exactly what a table of
// East-West's own gives it, so a seat of the other side needs no table of its own.
TEST(FrequencyTable, AGatheredFieldGivesBothSidesTheirOwnTablesPoints)
{
    struct Case {
        const char* name;
        std::vector<int> scores;
        int top;
        bool acbl;
    };
    std::vector<int> large;  // more results than are sorted one by one
    for (int i = 0; i < 50; ++i)
        large.push_back((i * 37) % 11 * 30 - 100);
    const std::vector<Case> cases{
        {"ties on a session top of 12", {420, 420, 450, 400, -50, 170}, 12, false},
        {"natural top", {420, 420, 450, 400, -50, 170}, 10, false},
        {"one and a half scale, top 3", {420, 170, -50}, 3, true},
        {"one result", {420}, 12, false},
        {"fifty results", large, 98, false},
        {"fifty results on a higher top", large, 120, false},
        {"two results after fifty", {-50, 620}, 2, false},
    };
    cFrequencyTable gathered;  // one table for every case, as scoring keeps it
    for (const Case& c : cases) {
        gathered.ACBLScale = c.acbl;
        for (size_t i = 0; i < c.scores.size(); ++i)
            gathered.Gather(static_cast<qint16>(c.scores[i]), static_cast<int>(i));
        gathered.BuildFromGathered(static_cast<int>(c.scores.size()));
        gathered.ScoreTable(c.top, true);
        const cFrequencyTable northSouth = Table(c.scores, true, c.top, c.acbl);
        const cFrequencyTable eastWest = Table(c.scores, false, c.top, c.acbl);
        EXPECT_EQ(gathered.EntryCount(), northSouth.EntryCount()) << c.name;
        for (size_t i = 0; i < c.scores.size(); ++i) {
            const auto score = static_cast<qint16>(c.scores[i]);
            const int entry = gathered.EntryOfTag(static_cast<int>(i));
            ASSERT_EQ(entry, gathered.EntryIndex(score)) << c.name << " line " << i;
            EXPECT_EQ(gathered.FieldPointsAt(entry, false), northSouth.ScoreFor(score)) << c.name << " line " << i;
            EXPECT_EQ(gathered.FieldPointsAt(entry, true), eastWest.ScoreFor(score)) << c.name << " line " << i;
        }
    }
}

TEST(FrequencyTable, AnEastWestTableHoldsTheNegatedScoresAscending)
{
    cFrequencyTable table = Table({100, -50, 100}, false, 4);
    ASSERT_EQ(table.EntryCount(), 2);
    EXPECT_EQ(table.EntryAt(1).score, -100);
    EXPECT_EQ(table.EntryAt(1).frequency, 2);
    EXPECT_EQ(table.EntryAt(2).score, 50);
    EXPECT_EQ(table.FrequencyFor(100), 2);
    EXPECT_EQ(table.FrequencyFor(-100), 0);
    EXPECT_TRUE(ExpectError([&] { table.ScoreFor(-100); }, kUserError, QStringLiteral("Score not found"),
                            QStringLiteral("cFrequencyTable")));
}

TEST(FrequencyTable, MeanMedianAndCumulativeFrequencies)
{
    const cFrequencyTable three = Table({100, 200, 600}, true, 4);
    EXPECT_DOUBLE_EQ(three.Mean(0), 300);
    EXPECT_DOUBLE_EQ(three.Mean(1), 200);
    EXPECT_DOUBLE_EQ(three.Mean(5), 200) << "one result's worth is always kept";
    EXPECT_DOUBLE_EQ(three.Median(), 200);
    EXPECT_DOUBLE_EQ(Table({100, 200, 600, 700}, true, 6).Median(), 400);
    EXPECT_DOUBLE_EQ(cFrequencyTable().Mean(1), 0);
    EXPECT_DOUBLE_EQ(cFrequencyTable().Median(), 0);

    cFrequencyTable split;
    split.AddPercent(420, 60);
    split.AddPercent(450, 40);
    split.Add(170);
    split.MakeCumulative();
    EXPECT_DOUBLE_EQ(split.FrequencyFor(170), 1);
    EXPECT_DOUBLE_EQ(split.FrequencyFor(420), 1.6);
    EXPECT_DOUBLE_EQ(split.FrequencyFor(450), 2.0);
}

TEST(FrequencyTable, CrossIMPAverageAgainstTheRestOfTheField)
{
    cFrequencyTable table = Table({420, 450, 170}, true, 4);
    double points = -1;
    double weight = -1;
    // -30 is -1 IMP and +250 is +6: 2.5, to even.
    EXPECT_DOUBLE_EQ(table.GetFieldButlerScoreFor(420, 1, points, weight), 2);
    EXPECT_DOUBLE_EQ(points, 220);
    EXPECT_DOUBLE_EQ(weight, 2);
    table.IMPDecimals = 1;
    EXPECT_DOUBLE_EQ(table.GetFieldButlerScoreFor(420, 1, points, weight), 2.5);

    // Played once: nothing to compare with gives no IMPs and no weight.
    cFrequencyTable once = Table({420}, true, 0);
    EXPECT_DOUBLE_EQ(once.GetFieldButlerScoreFor(420, 1, points, weight), 0);
    EXPECT_DOUBLE_EQ(weight, 0);
    EXPECT_DOUBLE_EQ(points, 0);
}

TEST(WeightedScores, ScoringMembersKeepTheSeatsScored)
{
    cWeightedScores set;
    set.Line(1).Percent = 60;
    set.Line(1).Score = 420;
    set.AddLine(40, QString(), 450);
    set.AddLine(0, QString(), 420);
    EXPECT_DOUBLE_EQ(set.FrequencyOf(420), 0.6) << "the first line with the score";
    EXPECT_DOUBLE_EQ(set.FrequencyOf(100), 0);

    set.SetCompetitionPoints(2, 2, 6.5);
    EXPECT_TRUE(set.SeatScored(2));
    EXPECT_FALSE(set.SeatScored(1));
    EXPECT_DOUBLE_EQ(set.FactoredScore(2, 2), 2.6);
    set.PrepareForScoring();
    EXPECT_FALSE(set.SeatScored(2));
    EXPECT_TRUE(ExpectError([&] { set.SetCompetitionPoints(1, 5, 1); }, err::SubscriptOutOfRange,
                            QStringLiteral("Subscript out of range")));

    set.SingleScoreDummy(-50);
    ASSERT_EQ(set.LineCount(), 1);
    EXPECT_EQ(set.Line(1).Percent, 100);
    EXPECT_EQ(set.Line(1).Score, -50);
}

// ---- A board's match points -------------------------------------------------------

class BoardScoringTest : public ScoringFixture {
protected:
    // The next case's board, number one up from the last case's, in an event of that
    // format; the last case's board goes first, as the format changes only while no
    // results are held.
    cBoard& NextCaseBoard(int& number, bool individual)
    {
        if (number > 0)
            results.DeleteBoard(number, 0, true);
        SetIndividual(individual);
        return MakeBoard(++number);
    }
};

TEST_F(BoardScoringTest, PlainScoresAndASplitScoreTakeTheirShareOfTheField)
{
    cBoard& board = MakeBoard(1);
    Add(board, 1, 11, 420);
    Add(board, 2, 12, 450);
    Add(board, 3, 13, 170);
    cWeightedScores* set = &AddSplit(board, 4, 14, 420, 450);

    ReadyScoreCards();
    ASSERT_TRUE(board.ScoreUp(6, ScoringMethod::kMatchPoints, 0));

    EXPECT_TRUE(board.ContainsWeightedScores);
    EXPECT_TRUE(board.ScoredUp());
    const std::vector<double> ns{2.6, 5.6, 0, 3.8};
    const std::vector<double> ew{3.4, 0.4, 6, 2.2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(board.ScoreLine(i + 1)->CompetitorScore(1), ns[static_cast<size_t>(i)], kTolerance) << i;
        EXPECT_NEAR(board.ScoreLine(i + 1)->CompetitorScore(2), ew[static_cast<size_t>(i)], kTolerance) << i;
        EXPECT_NEAR(Card(i + 1, false).points, ns[static_cast<size_t>(i)], kTolerance) << i;
        EXPECT_EQ(Card(i + 1, false).opponent, i + 11);
        EXPECT_NEAR(Card(i + 11, true).points, ew[static_cast<size_t>(i)], kTolerance) << i;
    }
    EXPECT_NEAR(set->CompetitionPoints(1, 1), 2.6, kTolerance);
    EXPECT_NEAR(set->CompetitionPoints(2, 2), 0.4, kTolerance);
    EXPECT_EQ(board.FrequencyTable(3), nullptr) << "pairs boards build two tables";
    EXPECT_EQ(board.GetWeightedScoreByIndex(4, 1), set);
    EXPECT_EQ(board.GetWeightedScoreByIndex(4, 2), nullptr) << "seat 2 shares the set it does not own";
    EXPECT_EQ(board.GetWeightedScoreByIndex(0, 1), nullptr);
    EXPECT_EQ(board.GetWeightedScoreByIndex(5, 1), nullptr);
    EXPECT_EQ(board.GetWeightedScoreByIndex(4, 0), nullptr);
    EXPECT_TRUE(board.WeightedScoresSummary(false).startsWith(QStringLiteral("Board 1\r\n")));
}

struct AwardCase {
    const char* name;
    qint16 code;
    int top;
    qint16 resultType;
    double points;
};

TEST_F(BoardScoringTest, AwardsScoreByTheirKind)
{
    const std::vector<AwardCase> cases{
        {"60% on top 10", qint16(award::kPercentZero + 60), 10, qint16(award::kPercentZero + 60), 6},
        {"40% on top 10", qint16(award::kPercentZero + 40), 10, qint16(award::kPercentZero + 40), 4},
        {"100% on top 398", award::kPercentHundred, 398, award::kPercentHundred, 398},
        {"assigned 7", 20007, 10, 20007, 7},
        {"not played", award::kDidNotPlay, 10, award::kDidNotPlay, 0},
    };
    int board = 0;
    for (const AwardCase& c : cases) {
        cBoard& b = MakeBoard(++board);
        Add(b, 1, 11, 420);
        Add(b, 2, 12, 450);
        ASSERT_EQ(Award(b, 3, 13, c.code, c.code), boardcode::kStored) << c.name;
        ReadyScoreCards();
        ASSERT_TRUE(b.ScoreUp(c.top, ScoringMethod::kMatchPoints, 0)) << c.name;
        EXPECT_EQ(b.ScoreLine(3)->ResultType(1), c.resultType) << c.name;
        EXPECT_DOUBLE_EQ(b.ScoreLine(3)->CompetitorScore(1), c.points) << c.name;
        EXPECT_EQ(Card(3, false, board).resultType, c.resultType) << c.name;
        EXPECT_DOUBLE_EQ(Card(3, false, board).points, c.points) << c.name;
        EXPECT_EQ(b.FrequencyTable(1)->EntryCount(), 2) << c.name << ": awards stay out of the field";
    }
}

TEST_F(BoardScoringTest, AveragesTakeTheirCompetitorsPointsOnlyAfterwards)
{
    cBoard& board = MakeBoard(1);
    Add(board, 1, 11, 420);
    Add(board, 2, 12, 450);
    Award(board, 3, 13, award::kAveragePlus, award::kAverageMinus);
    ASSERT_TRUE(board.ScoreUp(2, ScoringMethod::kMatchPoints, 0));
    EXPECT_DOUBLE_EQ(board.ScoreLine(3)->CompetitorScore(1), 0);
    EXPECT_DOUBLE_EQ(board.ScoreLine(3)->CompetitorScore(2), 0);

    // The competitors' own scores, as the run works them out for their cards.
    ReadyScoreCards();
    results.UpdateScoreCard(3, false, 1, award::kAveragePlus, ExactPoints::Ratio(7, 5), 13, 0, 0);
    results.UpdateScoreCard(13, true, 1, award::kAverageMinus, ExactPoints::Ratio(4, 5), 3, 0, 0);
    board.UpdateSpecialPercentages(0);
    EXPECT_DOUBLE_EQ(board.ScoreLine(3)->CompetitorScore(1), 1.4);
    EXPECT_DOUBLE_EQ(board.ScoreLine(3)->CompetitorScore(2), 0.8);
    EXPECT_DOUBLE_EQ(board.ScoreLine(1)->CompetitorScore(1), 0) << "plain scores are left alone";
}

struct SidesCase {
    const char* name;
    bool individual;
    int filter;
    size_t sides;  // the sides recorded: every seat of the played lines in the filter
};

// Match points record the sides the competitors sat as they post the score cards,
// as SetPlayerSeats does: the played lines in the section filter, every seat.
TEST_F(BoardScoringTest, MatchPointsRecordTheSidesSatAsSetPlayerSeatsDoes)
{
    const std::vector<SidesCase> cases{
        {"pairs, every section", false, 0, 8},
        {"pairs, section 2", false, 2, 4},
        {"individual", true, 0, 16},
    };
    using Sides = std::vector<std::tuple<int, bool, int, int>>;
    auto recorded = [this] { return TakeSides(); };
    int number = 0;
    for (const SidesCase& c : cases) {
        cBoard& board = NextCaseBoard(number, c.individual);
        // Two played tables in section 1, one not played, two in section 2.
        const std::vector<std::pair<int, qint16>> tables{
            {1, 420}, {5, 450}, {9, nsscore::kNotPlayed}, {1001, 170}, {1005, 620}};
        for (const auto& [first, score] : tables) {
            const int south = c.individual ? first + 2 : 0;
            const int west = c.individual ? first + 3 : 0;
            ASSERT_EQ(board.AddScore(first, c.individual ? first + 1 : first + 10, score, QString(), kNoAwards, true,
                                     south, west, 0, QString()),
                      boardcode::kStored)
                << c.name;
        }
        TakeSides();
        board.SetPlayerSeats(c.filter);
        const Sides expected = recorded();
        EXPECT_EQ(expected.size(), c.sides) << c.name;

        ASSERT_TRUE(board.ScoreUp(6, ScoringMethod::kMatchPoints, c.filter)) << c.name;
        EXPECT_EQ(recorded(), expected) << c.name;
        ASSERT_TRUE(board.ScoreUp(6, ScoringMethod::kImps, c.filter)) << c.name;
        EXPECT_TRUE(recorded().empty()) << c.name << ": IMPs leave the sides to SetPlayerSeats";
    }
}

// One line of a board's traveller: a North-South score, or award codes for the two
// pairs (score kAwarded), or with split set North-South's 60/40 split of two scores.
struct FieldLine {
    int ns;
    qint16 score;
    qint16 nsAward = award::kPlayed;
    qint16 ewAward = award::kPlayed;
    std::pair<qint16, qint16> split{};
};

struct FieldCase {
    const char* name;
    bool individual;
    int filter;
    int top;
    std::vector<FieldLine> lines;
    // Each scored line's points: North-South (seat 1, and seat 3 of an individual)
    // and East-West (seat 2, and seat 4).
    std::vector<double> ns;
    std::vector<double> ew;
};

// A board's field is built in one go unless a seat has a split score: its ties, the
// lines outside the field (awards, not played, other sections) and a side whose field
// is its own must all come out as the results counted one by one.
TEST_F(BoardScoringTest, EveryLineTakesThePointsOfItsOwnScoreInTheField)
{
    std::vector<FieldCase> cases{
        {"ties, East-West turned round",
         false,
         0,
         12,
         {{1, 420}, {2, 420}, {3, 420}, {4, 450}, {5, 170}, {6, 170}, {7, 420}},
         {7, 7, 7, 12, 1, 1, 7},
         {5, 5, 5, 0, 11, 11, 5}},
        {"awards and a table not played among the scores",
         false,
         0,
         6,
         {{1, 420},
          {2, nsscore::kAwarded, qint16(award::kPercentZero + 60), qint16(award::kPercentZero + 40)},
          {3, 450},
          {4, nsscore::kNotPlayed},
          {5, 170},
          {6, 420}},
         {3, 3.6, 6, 0, 0, 3},
         {3, 2.4, 0, 0, 6, 3}},
        // North-South's field holds the split; East-West's, built apart, holds the four
        // whole results only, factored up to the top of 8.
        {"a split score for North-South only",
         false,
         0,
         8,
         {{1, 420},
          {2, 450},
          {3, 170},
          {4, nsscore::kAwarded, award::kWeightedFirst, award::kAverage, {420, 450}},
          {5, 420}},
         {3.6, 7.6, 0, 5.2, 3.6},
         {4, 0.25, 7.75, 0, 4}},
        {"section 2 of two",
         false,
         2,
         4,
         {{1, 170}, {1001, 450}, {2, 620}, {1002, 450}, {1003, 420}},
         {0, 3, 0, 3, 0},
         {0, 1, 0, 1, 4}},
        {"individual", true, 0, 4, {{1, 420}, {5, 170}, {9, 420}}, {3, 0, 3}, {1, 4, 1}},
    };
    // A large field, sorted by another road than a board's handful: scores either side
    // of 0, some alike in their low byte (170 and 1450), on a top above the natural one.
    FieldCase large{"forty results", false, 0, 100, {}, {}, {}};
    const std::vector<int> pattern{420, -50, 170, 1450, 420, -1430, 450, 170, 420, 0};
    std::vector<int> scores;
    for (int k = 0; k < 40; ++k) {
        scores.push_back(pattern[static_cast<size_t>(k * 7 % 10)]);
        large.lines.push_back({k + 1, static_cast<qint16>(scores.back())});
    }
    large.ns = Independent(scores, large.top);
    large.ew = Independent(Negated(scores), large.top);
    cases.push_back(large);
    int number = 0;
    for (const FieldCase& c : cases) {
        cBoard& board = NextCaseBoard(number, c.individual);
        for (const FieldLine& l : c.lines) {
            const int ew = c.individual ? l.ns + 1 : l.ns + 100;
            const std::array<qint16, 4> awards{l.nsAward, l.ewAward, award::kPlayed, award::kPlayed};
            ASSERT_EQ(board.AddScore(l.ns, ew, l.score, QString(), awards, true, c.individual ? l.ns + 2 : 0,
                                     c.individual ? l.ns + 3 : 0, 0, QString()),
                      boardcode::kStored)
                << c.name;
            if (l.split.first != 0) {
                cWeightedScores* set = board.ScoreLine(board.ScoreLines())->GetWeightedScoresForSeat(1);
                ASSERT_NE(set, nullptr) << c.name;
                set->Line(1).Percent = 60;
                set->Line(1).Score = l.split.first;
                set->AddLine(40, QString(), l.split.second);
            }
        }
        ReadyScoreCards();
        ASSERT_TRUE(board.ScoreUp(c.top, ScoringMethod::kMatchPoints, c.filter)) << c.name;
        ASSERT_EQ(board.ScoreLines(), static_cast<int>(c.lines.size())) << c.name;
        for (int i = 1; i <= board.ScoreLines(); ++i) {
            const ScoreLinePtr line = board.ScoreLine(i);
            const auto given =
                std::find_if(c.lines.begin(), c.lines.end(), [&](const FieldLine& l) { return l.ns == line->NS(); });
            ASSERT_NE(given, c.lines.end()) << c.name;
            const auto k = static_cast<size_t>(given - c.lines.begin());
            EXPECT_NEAR(line->CompetitorScore(1), c.ns[k], kTolerance) << c.name << " line " << k + 1;
            EXPECT_NEAR(line->CompetitorScore(2), c.ew[k], kTolerance) << c.name << " line " << k + 1;
            if (c.individual) {
                EXPECT_NEAR(line->CompetitorScore(3), c.ns[k], kTolerance) << c.name << " line " << k + 1;
                EXPECT_NEAR(line->CompetitorScore(4), c.ew[k], kTolerance) << c.name << " line " << k + 1;
            }
        }
    }
}

struct HandfulCase {
    const char* name;
    int lines;
    int top;
    bool acbl;
};

// A board of a handful of lines, every seat played, is scored straight from its
// scores: each line's points and card must be its field's tables' own to the last
// bit, whatever the top (below, at or above the natural one), the scale and the ties.
// Seventeen lines go through the tables.
TEST_F(BoardScoringTest, AHandfulOfLinesTakesTheTablesPointsToTheLastBit)
{
    const std::vector<HandfulCase> cases{
        {"one line", 1, 10, false},
        {"eight lines, natural top", 8, 14, false},
        {"eight lines, above the natural top", 8, 24, false},
        {"eight lines, below the natural top", 8, 7, false},
        {"eight lines, one and a half scale", 8, 7, true},
        {"eight lines, one and a half scale above its natural top", 8, 25, true},
        {"sixteen lines", 16, 40, false},
        {"seventeen lines", 17, 40, false},
    };
    const std::vector<qint16> pattern{420, -50, 170, 1450, 420, -1430, 450, 170, 420, 0, 620, 100, -100};
    int number = 0;
    for (const HandfulCase& c : cases) {
        competition.ACBLPairsScoring = c.acbl;
        cBoard& board = NextCaseBoard(number, false);
        for (int k = 0; k < c.lines; ++k)
            Add(board, k + 1, k + 101, pattern[static_cast<size_t>(k * 5) % pattern.size()]);
        ReadyScoreCards();
        ASSERT_TRUE(board.ScoreUp(c.top, ScoringMethod::kMatchPoints, 0)) << c.name;
        for (int i = 1; i <= board.ScoreLines(); ++i) {
            const ScoreLinePtr line = board.ScoreLine(i);
            for (int seat = 1; seat <= 2; ++seat) {
                const double points = board.FrequencyTable(seat)->ScoreFor(line->NSScore());
                EXPECT_EQ(line->CompetitorScore(seat), points) << c.name << " line " << i << " seat " << seat;
                EXPECT_EQ(Card(line->PlayerInSeat(seat), seat == 2, number).points, points)
                    << c.name << " line " << i << " seat " << seat;
            }
        }
    }
    competition.ACBLPairsScoring = false;
}

TEST_F(BoardScoringTest, TheSummaryIsEmptyWithoutWeightedScoresAndNamesTheSessionWhenThereAreSeveral)
{
    cBoard& board = MakeBoard(5);
    Add(board, 1, 11, 420);
    Add(board, 2, 12, 450);
    board.ScoreUp(2, ScoringMethod::kMatchPoints, 0);
    EXPECT_EQ(board.WeightedScoresSummary(false), QString());
    EXPECT_EQ(board.WeightedScoresSummary(true), QString());

    Award(board, 3, 13, award::kWeightedFirst, award::kWeightedFirst);
    board.ScoreLine(3)->GetWeightedScoresForSeat(1)->Line(1).Score = 420;
    board.ScoreUp(4, ScoringMethod::kMatchPoints, 0);
    EXPECT_TRUE(board.WeightedScoresSummary(false).startsWith(QStringLiteral("Board 5\r\n")));
    EXPECT_TRUE(board.WeightedScoresSummary(true).startsWith(QStringLiteral("<table><tr><th>Board 5</th></tr>\r\n")));
    AddSession();
    EXPECT_TRUE(board.WeightedScoresSummary(false).startsWith(QStringLiteral("1st Session, Board 5\r\n")));
}

}  // namespace
}  // namespace qm

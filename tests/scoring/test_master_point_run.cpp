// The award run over a real competition and results container, with a calculator
// that records what it is told and asked.
#include "program/scoring/MasterPointRun.h"
#include "tests/scoring/DriverFixture.h"
#include "tests/support/ExpectError.h"
#include "tests/support/FakeAwardCalculator.h"

namespace qm {
namespace {

class MasterPointRunTest : public DriverFixture {
protected:
    MasterPointRunTest()
    {
        masterPoints.levelCalculator = &calculator;
        masterPoints.servedLevel = 1;
        result.MasterPointsLevel = 1;
        result.DefaultMasterPointsColour = 4;
        calculator.awards = {{1, QStringLiteral("10")}, {2, QStringLiteral("6")}, {4, QStringLiteral("2")}};
    }
    // Pairs 1-4 North-South against 101-104 on two boards: 1 first, 2 and 3 level,
    // 4 last; East-West the other way round.
    void PlayTiedSecond(int session = 1)
    {
        for (int board : {1, 2}) {
            cBoard& b = Board(board, 0, session);
            Add(b, 1, 101, 620);
            Add(b, 2, 102, 420);
            Add(b, 3, 103, 420);
            Add(b, 4, 104, -100);
        }
    }
    double PointsOf(int number, int colour) const
    {
        double points = 0;
        if (CompetitorPtr c = result.GetCompetitor(number, number > 100))
            for (const MasterPointAwardPtr& award : c->MasterPointAwards)
                if (award->Colour == colour)
                    points += award->Points;
        return points;
    }
    FakeAwardCalculator calculator;
};

TEST_F(MasterPointRunTest, LevelPairsShareOneAskAndTheNextIsAskedPastThem)
{
    PlayTiedSecond();
    calculator.minBoards = 1;
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_EQ(AnomalyTexts(), QStringList());
    EXPECT_EQ(calculator.calls,
              (QStringList{QStringLiteral("Initialise(3,-1,1,1,4)"), QStringLiteral("GetAward(1,1,4)"),
                           QStringLiteral("GetAward(2,2,4)"), QStringLiteral("GetAward(4,1,4)"),
                           QStringLiteral("NextPole(EW)"), QStringLiteral("GetAward(1,1,4)"),
                           QStringLiteral("GetAward(2,2,4)"), QStringLiteral("GetAward(4,1,4)")}));
    EXPECT_EQ(calculator.fields.value(QStringLiteral("Competitors")).toInt(), 8);
    EXPECT_EQ(calculator.fields.value(QStringLiteral("NSCount")).toInt(), 4);
    EXPECT_EQ(calculator.fields.value(QStringLiteral("MinBoardCount")).toInt(), 2);
    EXPECT_EQ(calculator.fields.value(QStringLiteral("MaxBoardCount")).toInt(), 2);
    EXPECT_EQ(calculator.fields.value(QStringLiteral("InitialEntry")).toInt(), 8);
    const std::vector<std::pair<int, double>> expected{{1, 10},   {2, 6},   {3, 6},   {4, 2},
                                                       {104, 10}, {102, 6}, {103, 6}, {101, 2}};
    for (const auto& [pair, points] : expected)
        EXPECT_DOUBLE_EQ(PointsOf(pair, 4), points) << pair;
    EXPECT_TRUE(competition.ValidMasterPointsIn(1, 0));
}

TEST_F(MasterPointRunTest, AnEmptyAwardEndsThePlacesAndTooFewBoardsGetNothing)
{
    PlayTiedSecond();
    calculator.awards = {{1, QStringLiteral("10")}};
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_EQ(calculator.calls.count(QStringLiteral("GetAward(2,2,4)")), 2);
    EXPECT_FALSE(calculator.calls.contains(QStringLiteral("GetAward(4,1,4)")));
    EXPECT_DOUBLE_EQ(PointsOf(1, 4), 10);
    EXPECT_DOUBLE_EQ(PointsOf(2, 4), 0);

    calculator.minBoards = 3;  // each pair played two boards
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_DOUBLE_EQ(PointsOf(1, 4), 0);
    EXPECT_DOUBLE_EQ(PointsOf(104, 4), 0);
}

TEST_F(MasterPointRunTest, AwardTextsGiveTheirPointsAndColours)
{
    const auto awards = MasterPointRun::ParseAwardString(QStringLiteral("3.5:2;1"), 2, QStringLiteral("FAKE"), 4);
    ASSERT_EQ(awards.size(), 2u);
    EXPECT_DOUBLE_EQ(awards[0]->Points, 3.5);
    EXPECT_EQ(awards[0]->Colour, 2);
    EXPECT_DOUBLE_EQ(awards[1]->Points, 1);
    EXPECT_EQ(awards[1]->Colour, 4);
    EXPECT_EQ(awards[1]->SessionNo, 2);
    EXPECT_TRUE(MasterPointRun::ParseAwardString(QString(), 1, QStringLiteral("FAKE"), 0).empty());
    for (const char* bad : {"x", "1:y", "1:2:3", "1;", "1,5"}) {
        const QString text = QString::fromLatin1(bad);
        EXPECT_TRUE(ExpectError([&] { MasterPointRun::ParseAwardString(text, 1, QStringLiteral("FAKE"), 0); },
                                kUserError,
                                QStringLiteral("FAKE Master Points calculator returned illegal award string: ") + text,
                                QStringLiteral("cResult")));
    }
}

struct StoppedRun {
    const char* name;
    void (*setUp)(MasterPointRunTest& t);
    const char* anomaly;
};

class MasterPointRunStops : public MasterPointRunTest, public ::testing::WithParamInterface<StoppedRun> {
public:
    using MasterPointRunTest::calculator;
    using MasterPointRunTest::competition;
    using MasterPointRunTest::result;
};

TEST_P(MasterPointRunStops, AsAnAnomalyAndLeavesThePointsInvalid)
{
    PlayTiedSecond();
    competition.SetValidMasterPointsIn(1, 0, true);
    GetParam().setUp(*this);
    EXPECT_TRUE(Driver().ScoreUp());
    EXPECT_TRUE(HasAnomaly(QString::fromLatin1(GetParam().anomaly), 20)) << AnomalyTexts().join(u'|').toStdString();
    EXPECT_FALSE(competition.ValidMasterPointsIn(1, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, MasterPointRunStops,
    ::testing::Values(
        StoppedRun{"IllegalAward",
                   [](MasterPointRunTest& t) {
                       static_cast<MasterPointRunStops&>(t).calculator.awards[1] = QStringLiteral("x");
                   },
                   "Error calculating Master Points: FAKE Master Points calculator returned illegal award string: x"},
        StoppedRun{"Aggregate",
                   [](MasterPointRunTest& t) {
                       static_cast<MasterPointRunStops&>(t).result.SetScoring(ScoringMethod::kAggregate);
                   },
                   "Cannot award Master Points in a competition scored at aggregate."},
        StoppedRun{"StratifiedVersion4",
                   [](MasterPointRunTest& t) {
                       auto& s = static_cast<MasterPointRunStops&>(t);
                       s.competition.SetStratified(true);
                       s.calculator.version = 4;
                   },
                   "Your MP Calculator does not support stratified so Master Points cannot be awarded."},
        StoppedRun{"NoCalculator",
                   [](MasterPointRunTest& t) { static_cast<MasterPointRunStops&>(t).result.MasterPointsLevel = 7; },
                   "The Master Points module for this type of Master Pointed competition is not installed on this "
                   "computer."}),
    [](const ::testing::TestParamInfo<StoppedRun>& info) { return std::string(info.param.name); });

TEST_F(MasterPointRunTest, LevelZeroTakesEveryAwardAway)
{
    PlayTiedSecond();
    ASSERT_TRUE(Driver().ScoreUp());
    ASSERT_DOUBLE_EQ(PointsOf(1, 4), 10);
    result.MasterPointsLevel = 0;
    calculator.calls.clear();
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_TRUE(calculator.calls.isEmpty());
    for (int pair : {1, 2, 3, 4, 101, 102, 103, 104})
        EXPECT_TRUE(result.GetCompetitor(pair, pair > 100)->MasterPointAwards.items().empty()) << pair;
}

TEST_F(MasterPointRunTest, AnEventOfTwoSessionsGetsItsEventAwardsWhenSessionAwardsAreRefused)
{
    AddSession();
    for (int session : {1, 2})
        Seat(session, 1, 4, 2, 0)->totalBoards = 8;
    PlayTiedSecond(1);
    PlayTiedSecond(2);
    calculator.ready = false;  // no awards for a session's ranking

    result.SetCurrentSession(1);
    ASSERT_TRUE(Driver().ScoreUp());
    // Session, sessions, level and colour after the competition type.
    const auto told = [this](int call) { return calculator.calls.value(call).section(u',', 1); };
    ASSERT_EQ(calculator.calls.size(), 1);
    EXPECT_EQ(told(0), QStringLiteral("1,2,1,4)"));
    EXPECT_FALSE(competition.ValidMasterPointsIn(1, 0));
    EXPECT_DOUBLE_EQ(PointsOf(1, 4), 0);

    calculator.calls.clear();
    result.SetCurrentSession(2);
    ASSERT_TRUE(Driver().ScoreUp());
    // Scoring runs session 1 again before session 2.
    ASSERT_GE(calculator.calls.size(), 4);
    EXPECT_EQ(told(0), QStringLiteral("1,2,1,4)"));
    EXPECT_EQ(told(1), QStringLiteral("2,2,1,4)"));
    EXPECT_EQ(told(2), QStringLiteral("-1,2,1,4)"));
    EXPECT_EQ(calculator.fields.value(QStringLiteral("TotalDuration")).toInt(), 16);
    EXPECT_DOUBLE_EQ(PointsOf(1, 4), 10);
    EXPECT_TRUE(competition.ValidMasterPointsIn(2, 0));
}

TEST_F(MasterPointRunTest, CompetitionTypesAsCalculatorsNumberThem)
{
    PlayTiedSecond();
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_EQ(result.GetMasterPointsCompetitionType(), 3);  // ranked apart
    result.SetMitchell(false);
    EXPECT_EQ(result.GetMasterPointsCompetitionType(), 1);
    result.SetScoring(ScoringMethod::kImps);
    EXPECT_EQ(result.GetMasterPointsCompetitionType(), 2);
    result.SetMitchell(true);
    EXPECT_EQ(result.GetMasterPointsCompetitionType(), 4);
    EXPECT_TRUE(result.ShowMasterPoints());
    result.MasterPointsLevel = 0;
    EXPECT_FALSE(result.ShowMasterPoints());
    EXPECT_EQ(result.MasterPointLevelDescription(), QString());
}

}  // namespace
}  // namespace qm

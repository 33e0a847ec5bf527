// The award run over a real competition and results container, with a calculator
// that records what it is told and asked.
#include "platform/Components.h"
#include "program/foundation/TypeOptions.h"
#include "program/scoring/MPCalculators.h"
#include "program/scoring/MasterPointRun.h"
#include "tests/scoring/DriverFixture.h"
#include "tests/support/ExpectError.h"
#include "tests/support/FakeAwardCalculator.h"
#include "tests/support/TestContext.h"

#include <QCoreApplication>
#include <QDir>

namespace qm {
namespace {

// Small events are scored through the driver, and the awards given to the competitors are compared
// with what a recording calculator was asked. The calculator's awards map goes from place to award
// text, and its call list shows the order in which the run starts, asks for places and changes
// direction. The fixture sets the level and colour that the run passes on; tests then alter the
// calculator or the container before calling ScoreUp.
class MasterPointRunTest : public DriverFixture {
protected:
    MasterPointRunTest()
    {
        masterPoints.levelCalculator = &calculator;
        // Must equal the container's MasterPointsLevel for a calculator to be found; a test below
        // sets level 7 to get the run stopped.
        masterPoints.servedLevel = 1;
        result.MasterPointsLevel = 1;
        result.DefaultMasterPointsColour = 4;
        // There is no entry for place 3, because two pairs share place 2 and the next place asked
        // for is 4.
        calculator.awards = {{1, QStringLiteral("10")}, {2, QStringLiteral("6")}, {4, QStringLiteral("2")}};
    }
    // Pairs 1-4 North-South against 101-104 on two boards: 1 first, 2 and 3 level,
    // 4 last; East-West the other way round.
    void PlayTiedSecond(int session = 1)
    {
        for (int board : {1, 2}) {
            cBoard& b = Board(board, 0, session);
            // The scores are North-South's, so East-West rank in reverse: 104, against whom
            // North-South lost 100, comes first and 101, who conceded 620, last.
            Add(b, 1, 101, 620);
            Add(b, 2, 102, 420);
            Add(b, 3, 103, 420);
            Add(b, 4, 104, -100);
        }
    }
    double PointsOf(int number, int colour) const
    {
        double points = 0;
        // Numbers above 100 are the East-West pairs and are looked up as such. A competitor who is
        // not found counts as 0 points, the same as one without awards.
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
    // The one-session event is announced with session -1, meaning the event as a whole. GetAward
    // takes the place, the number of pairs level on it and the colour, so 2,2,4 is asked once for
    // both pairs on place 2. The places start again at 1 after the change to East-West.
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
    // Both pairs on place 2 get the full 6, because the text returned for a shared place is given
    // to each of the pairs sharing it.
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
    // Two calls, one for each direction: the empty answer ends the places of that direction only.
    // Place 4 is then never asked for.
    EXPECT_EQ(calculator.calls.count(QStringLiteral("GetAward(2,2,4)")), 2);
    EXPECT_FALSE(calculator.calls.contains(QStringLiteral("GetAward(4,1,4)")));
    EXPECT_DOUBLE_EQ(PointsOf(1, 4), 10);
    EXPECT_DOUBLE_EQ(PointsOf(2, 4), 0);

    // The second run must also take away the 10 points the first one gave, so awards are replaced
    // and do not add up from run to run.
    calculator.minBoards = 3;  // each pair played two boards
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_DOUBLE_EQ(PointsOf(1, 4), 0);
    EXPECT_DOUBLE_EQ(PointsOf(104, 4), 0);
}

TEST_F(MasterPointRunTest, AwardTextsGiveTheirPointsAndColours)
{
    // A semicolon separates awards and a colon separates points from colour. The first part gives
    // 3.5 points of colour 2; the second names no colour and takes the default passed last, 4.
    // Both are marked with the session passed in, 2.
    const auto awards = MasterPointRun::ParseAwardString(QStringLiteral("3.5:2;1"), 2, QStringLiteral("FAKE"), 4);
    ASSERT_EQ(awards.size(), 2u);
    EXPECT_DOUBLE_EQ(awards[0]->Points, 3.5);
    EXPECT_EQ(awards[0]->Colour, 2);
    EXPECT_DOUBLE_EQ(awards[1]->Points, 1);
    EXPECT_EQ(awards[1]->Colour, 4);
    EXPECT_EQ(awards[1]->SessionNo, 2);
    // An empty text is a valid answer that means no awards, and must not raise the error.
    EXPECT_TRUE(MasterPointRun::ParseAwardString(QString(), 1, QStringLiteral("FAKE"), 0).empty());
    // Points that are no number, a colour that is no number, a third field, an empty award after
    // the last semicolon, and a comma used as decimal sign.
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
    // A plain function pointer is enough because the lambdas below capture nothing. It takes the
    // base fixture, as the derived one is declared only after this struct and needs it as its
    // parameter type.
    void (*setUp)(MasterPointRunTest& t);
    const char* anomaly;
};

// The using-declarations make protected members public, so that the set-up lambdas, which are not
// members, can reach them. Their casts from the base fixture are valid because the test passes
// itself, an object derived from this class.
class MasterPointRunStops : public MasterPointRunTest, public ::testing::WithParamInterface<StoppedRun> {
public:
    using MasterPointRunTest::calculator;
    using MasterPointRunTest::competition;
    using MasterPointRunTest::result;
};

TEST_P(MasterPointRunStops, AsAnAnomalyAndLeavesThePointsInvalid)
{
    PlayTiedSecond();
    // Set to true beforehand, so that the false expected at the end proves that the stopped run
    // cleared it.
    competition.SetValidMasterPointsIn(1, 0, true);
    GetParam().setUp(*this);
    // Scoring itself still succeeds: trouble with the awards is reported as an anomaly and does
    // not fail the run as a whole.
    EXPECT_TRUE(Driver().ScoreUp());
    EXPECT_TRUE(HasAnomaly(QString::fromLatin1(GetParam().anomaly), 20)) << AnomalyTexts().join(u'|').toStdString();
    EXPECT_FALSE(competition.ValidMasterPointsIn(1, 0));
}

// The illegal award is met only while places are being asked for, and the parser's text arrives
// behind a general prefix. The other three causes are reported with a message of their own.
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
                       // The refusal takes both settings together: a stratified competition and a
                       // calculator that reports version 4.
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
    // Fatal, because taking the awards away proves nothing unless there were some.
    ASSERT_DOUBLE_EQ(PointsOf(1, 4), 10);
    result.MasterPointsLevel = 0;
    // Emptied between the runs, so that the check below sees only what the second run asked: at
    // level 0 the calculator is not even started.
    calculator.calls.clear();
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_TRUE(calculator.calls.isEmpty());
    for (int pair : {1, 2, 3, 4, 101, 102, 103, 104})
        EXPECT_TRUE(result.GetCompetitor(pair, pair > 100)->MasterPointAwards.items().empty()) << pair;
}

TEST_F(MasterPointRunTest, AnEventOfTwoSessionsGetsItsEventAwardsWhenSessionAwardsAreRefused)
{
    AddSession();
    // Eight boards in each of two sessions give the total duration of 16 that is checked after the
    // last session.
    for (int session : {1, 2})
        Seat(session, 1, 4, 2, 0)->totalBoards = 8;
    PlayTiedSecond(1);
    PlayTiedSecond(2);
    calculator.ready = false;  // no awards for a session's ranking

    result.SetCurrentSession(1);
    ASSERT_TRUE(Driver().ScoreUp());
    // Session, sessions, level and colour after the competition type.
    const auto told = [this](int call) { return calculator.calls.value(call).section(u',', 1); };
    // The calculator is told of session 1 and declines, so no place is asked for. The event as a
    // whole is not tried yet, because a session is still to come.
    ASSERT_EQ(calculator.calls.size(), 1);
    // The first field, the competition type, is cut off by the section call, which leaves session
    // 1 of 2, level 1 and colour 4.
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
    // Only after the last session comes the request for the whole event, marked by -1. It is the
    // one that yields awards here.
    EXPECT_EQ(told(2), QStringLiteral("-1,2,1,4)"));
    EXPECT_EQ(calculator.fields.value(QStringLiteral("TotalDuration")).toInt(), 16);
    // Exactly 10: the first place in the event ranking counts once, and the two refused sessions
    // add nothing.
    EXPECT_DOUBLE_EQ(PointsOf(1, 4), 10);
    EXPECT_TRUE(competition.ValidMasterPointsIn(2, 0));
}

TEST_F(MasterPointRunTest, CompetitionTypesAsCalculatorsNumberThem)
{
    PlayTiedSecond();
    ASSERT_TRUE(Driver().ScoreUp());
    EXPECT_EQ(result.GetMasterPointsCompetitionType(), 3);  // ranked apart
    // Scoring and ranking decide the type together. At match points it is 3 when the directions
    // are ranked apart and 1 when they are not; at IMPs it is 4 and 2.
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

TEST_F(MasterPointRunTest, FullMovementsAreNumberedByTheirKindOfEvent)
{
    // Victory points matter only for Swiss pairs on a full movement, 11 against 7. On a partial
    // card both fall back to 1. Two teams give 10 whereas four give 9, or 8 when they play
    // matches.
    const struct {
        const char* name;
        bool individual;
        int pairsPerTeam, teams;
        bool matchPlay, swissPairs, full, victoryPoints;
        qint32 expected;
    } cases[] = {
        {"individual", true, 0, 0, false, false, true, false, 5},
        {"two teams", false, 2, 2, false, false, true, false, 10},
        {"teams in matches", false, 2, 4, true, false, true, false, 8},
        {"teams", false, 2, 4, false, false, true, false, 9},
        {"Swiss pairs", false, 0, 0, false, true, true, false, 7},
        {"Swiss pairs in VPs", false, 0, 0, false, true, true, true, 11},
        {"pairs in VPs on a partial card", false, 0, 0, false, true, false, true, 1},
        {"pairs on a partial card", false, 0, 0, false, true, false, false, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A new competition and container for every case, so that no format or movement carries
        // over from the case before.
        cCompetition c{CompetitionServices{&registry, nullptr}};
        cResult r{ResultServices{&c, &registry, ContainerBoardFactory(env)}};
        c.AttachResults(&r);
        r.Clear(true);
        c.SetFormat(k.individual, false, k.pairsPerTeam, k.teams);
        auto movement = std::make_shared<FakeMovement>(QStringLiteral("M"), MitchellSeating(2, 1));
        movement->competition = &c;
        movement->individual = k.individual;
        movement->pairsPerTeam = k.pairsPerTeam;
        movement->matchPlay = k.matchPlay;
        movement->swissPairs = k.swissPairs;
        movement->full = k.full;
        c.SetMovement(1, 1, movement);
        // Settings are kept by competition type, so the type is asked for only after the format
        // and the movement are in place.
        cCompTypeRegSettings options(registry, r.CurrentCompType());
        // Switched on before the option is set, so that the change goes through to the registry.
        // The registry is shared by all cases, which is why the option is written even when it is
        // false.
        options.WriteThroughUpdates = true;
        options.ExtendedOption(QStringLiteral("SV"), k.victoryPoints);
        EXPECT_EQ(r.GetMasterPointsCompetitionType(), k.expected);
    }
}

// ---- With the real calculator, found as the program finds it ----

class RealCalculatorTest : public DriverFixture {
protected:
    RealCalculatorTest()
    {
        // The library is expected beside the test program and is registered before the calculators
        // are built over the same components.
        t.app->components().registerLibrary(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ZelMP_EBU.so")));
        calculators = std::make_unique<cMPCalculators>(t.app->components(), registry);
        result.MasterPointsLevel = 1;
        result.DefaultMasterPointsColour = 0;
    }
    double Points(int number) const
    {
        // Adds up every colour. All pairs are looked up as North-South, since these events number
        // both directions in one run, 1 to 14.
        double points = 0;
        for (const MasterPointAwardPtr& award : result.GetCompetitor(number, false)->MasterPointAwards)
            points += award->Points;
        return points;
    }
    bool Score()
    {
        // Drives the scoring with the calculators found through the components in place of the
        // recording one.
        ScoringDriverServices services;
        services.env = &env;
        services.results = &result;
        services.masterPoints = calculators.get();
        return cScoringDriver(services).ScoreUp();
    }

    // Must stay above the calculators, which are built over its components: they are then
    // destroyed first.
    TestContext t;
    std::unique_ptr<cMPCalculators> calculators;
};

TEST_F(RealCalculatorTest, AClubMitchellGivesTheFirstThreePlacesOfEachDirection)
{
    // North-South 1 first, 2 and 3 level second, then 4 to 7. Every East-West pair
    // meets each of them on three boards, so East-West all share the first place.
    const std::map<int, int> northSouthStrength{{1, 9}, {2, 7}, {3, 7}, {4, 5}, {5, 4}, {6, 3}, {7, 2}};
    // Seven tables with three boards a round put 1 to 7 North-South and 8 to 14 East-West.
    const auto movement = Seat(1, 1, 7, 3, 0);
    Play(*movement, 1, 1, [&](int ns, int, int) -> std::optional<qint16> {
        // The score depends on the North-South pair alone, 900 for pair 1 and 700 for 2 and 3, so
        // no East-West pair can do better than another.
        return static_cast<qint16>(100 * northSouthStrength.at(ns));
    });
    ASSERT_TRUE(Score());
    EXPECT_TRUE(AnomalyTexts().filter(QStringLiteral("Master Points")).isEmpty())
        << AnomalyTexts().join(u'|').toStdString();
    ASSERT_TRUE(result.Mitchell());
    // First place takes 30 of the 60 points. Pairs 2 and 3 share what the second and third places
    // bring, 30 in all, so 15 each, and place 4 gets nothing.
    const std::vector<std::pair<int, double>> northSouth{{1, 30}, {2, 15}, {3, 15}, {4, 0}, {7, 0}};
    for (const auto& [pair, points] : northSouth)
        EXPECT_DOUBLE_EQ(Points(pair), points) << pair;
    // Seven pairs sharing places 1 to 7 share the 60 points of the first three
    // (the calculator rounds a share up to whole points).
    EXPECT_DOUBLE_EQ(Points(8), 9);
    for (int pair = 9; pair <= 14; ++pair)
        EXPECT_DOUBLE_EQ(Points(pair), Points(8)) << pair;
    EXPECT_TRUE(competition.ValidMasterPointsIn(1, 0));
}

TEST_F(RealCalculatorTest, ATwoSessionEventGetsItsEventAwardsAfterTheLastSession)
{
    AddSession();
    // All strengths differ here, so pair 1 is strictly ahead of pair 2 and no place is shared.
    const std::map<int, int> northSouthStrength{{1, 9}, {2, 8}, {3, 7}, {4, 5}, {5, 4}, {6, 3}, {7, 2}};
    for (int session : {1, 2}) {
        const auto movement = Seat(session, 1, 7, 3, 0);
        Play(*movement, session, 1, [&](int ns, int, int) -> std::optional<qint16> {
            return static_cast<qint16>(100 * northSouthStrength.at(ns));
        });
    }
    result.SetCurrentSession(1);
    ASSERT_TRUE(Score());
    EXPECT_DOUBLE_EQ(Points(1), 0);  // the calculator gives no award for a session

    result.SetCurrentSession(2);
    ASSERT_TRUE(Score());
    EXPECT_TRUE(AnomalyTexts().filter(QStringLiteral("Master Points")).isEmpty())
        << AnomalyTexts().join(u'|').toStdString();
    // Only the order and the presence of points are checked, not the amounts.
    EXPECT_GT(Points(1), Points(2));
    EXPECT_GT(Points(2), 0);
    EXPECT_TRUE(competition.ValidMasterPointsIn(2, 0));
}

}  // namespace
}  // namespace qm

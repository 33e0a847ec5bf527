// A competitor's board scores and awards, its session total under the director's
// adjustments, its percentages with handicaps, and its identity texts.
#include "tests/competition/test_scores_fixture.h"

#include "program/foundation/IntegerList.h"

namespace qm {
namespace {

// ---- Totals --------------------------------------------------------------------------------

TEST_F(ScoresTest, TotalIsRoundedAboutTheAverageWithTheAdjustmentInside)
{
    competition->SetRoundingDecimals(2);
    std::vector<BoardScore> boards = Same(11, 6);
    boards.push_back({10171, 4, 0});  // 70 match points in all
    CompetitorPtr c = Boards(1, boards);
    // The adjustment is given before the calculation, which takes it into the total: 70 + 3 = 73
    // against a maximum of 12 boards x 12 = 144.
    c->AdjustTotal(3);
    c->CalculateSpecialPercentagesAndScore(12);
    const SessionData& d = c->SessionScores[1];
    EXPECT_EQ(d.SessionMaximum, 144);
    EXPECT_DOUBLE_EQ(d.SessionTotal, 73.00);
    EXPECT_DOUBLE_EQ(c->Percentage(1, false), 73.0 * 100 / 144);
    EXPECT_DOUBLE_EQ(c->MainScore(1), 73.0);
}

// The total shown is rounded; the percentages are worked from the match points as
// scored, so that every place printed is right. Thirds of a match point over three
// boards at a top of 2: 3 1/3 shows as 3.3333, whose 55.5550% would be wrong.
TEST_F(ScoresTest, PercentagesAreWorkedFromTheUnroundedMatchPoints)
{
    competition->SetRoundingDecimals(4);
    // The sum is 1 + 1 + 4/3 = 10/3 out of 3 x 2 = 6. The displayed total is cut to four decimals,
    // but the percentage must stay at 55.5555... and not follow it.
    CompetitorPtr c = Boards(1, {{10171, 1, 0}, {10171, 1, 0}, {10171, 4.0 / 3, 0}});
    c->CalculateSpecialPercentagesAndScore(2);
    const double exact = (2 + 4.0 / 3) * 100 / 6;
    EXPECT_DOUBLE_EQ(c->MainScore(1), 3.3333);
    EXPECT_DOUBLE_EQ(c->Percentage(1, false), exact);
    EXPECT_DOUBLE_EQ(c->RankingScore(1)->ExcludingHandicap, exact);
    // Session -1 is the whole event. With one session played it must agree with session 1 to the
    // last digit, so rounding may not slip in on that path either.
    EXPECT_DOUBLE_EQ(c->RankingScore(-1)->ExcludingHandicap, exact);
    EXPECT_DOUBLE_EQ(c->Percentage(-1, false), exact);
}

// A total to round and the result wanted. The difference from the average of 72 is what gets
// rounded.
struct HalfCase {
    const char* name;
    double total;  // over 12 boards at top 12: the average is 72
    double expected;
};

class HalvesToEven : public ScoresTest, public ::testing::WithParamInterface<HalfCase> {};

TEST_P(HalvesToEven, AboutTheAverage)
{
    competition->SetRoundingDecimals(0);
    std::vector<BoardScore> boards = Same(11, 6);
    // Eleven boards of 6 give 66 and the last board supplies the rest: for a total of 72.5 it
    // scores 6.5.
    boards.push_back({10171, GetParam().total - 66, 0});
    CompetitorPtr c = Boards(1, boards);
    c->CalculateSpecialPercentagesAndScore(12);
    EXPECT_DOUBLE_EQ(c->SessionScores[1].SessionTotal, GetParam().expected);
}

// Worked as distances from 72: 0.5 rounds to 0 and gives 72, 1.5 rounds to 2 and gives 74, and
// -0.5 rounds to 0 and gives 72.
INSTANTIATE_TEST_SUITE_P(Totals, HalvesToEven,
                         ::testing::Values(HalfCase{"HalfAboveStays", 72.5, 72}, HalfCase{"OneAndAHalfUp", 73.5, 74},
                                           HalfCase{"HalfBelowStays", 71.5, 72}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoresTest, SessionMaximumIsThirtyTwoBit)
{
    // 36 boards at a top of 1000 make 36000, above the 32767 a signed 16-bit number can hold. The
    // score of 36 x 500 = 18000 is half of it, hence 50%.
    CompetitorPtr c = Boards(1, Same(36, 500));
    c->CalculateSpecialPercentagesAndScore(1000);
    EXPECT_EQ(c->SessionScores[1].SessionMaximum, 36000);
    EXPECT_DOUBLE_EQ(c->Percentage(1, false), 50);
}

TEST_F(ScoresTest, EveryBoardDiscountedGivesNothing)
{
    CompetitorPtr c = Boards(1, Same(3, 6));
    c->CalculateSpecialPercentagesAndScore(12);
    // Confirms that the boards counted at first, 3 x 12 = 36, so the zeros below come from the
    // discounting.
    ASSERT_EQ(c->SessionScores[1].SessionMaximum, 36);
    c->AdjustTotal(3);
    for (int b = 1; b <= 3; ++b)
        c->DiscountBoard(b);
    // Discounting marks the boards, and the total follows when it is worked again. With no board
    // left even the adjustment of 3 is dropped, and the percentage is 0 instead of a division by a
    // zero maximum.
    c->CalculateSpecialPercentagesAndScore(12);
    EXPECT_DOUBLE_EQ(c->SessionScores[1].SessionTotal, 0);
    EXPECT_DOUBLE_EQ(c->Percentage(1, false), 0);
    EXPECT_EQ(c->BoardsPlayed(false), 0);
}

TEST_F(ScoresTest, ASessionRescoredWithNothingCountingLeavesTheEventPercentage)
{
    Sessions(2);
    AtPercent(1, 60);
    // AtPercent scores in the current session, so moving on makes the next call add a second
    // session to the same pair. Two equal sessions of 60% and 40% average 50%.
    result->SetCurrentSession(2);
    CompetitorPtr c = AtPercent(1, 40);
    EXPECT_DOUBLE_EQ(c->Percentage(-1, false), 50);

    // Replaces the record of session 2, the current one, with a single board; session 1 keeps its
    // 60%.
    c->Reset(1);
    c->SetBoardScore(1, 2, 10171, 40, 0, 0, 0);
    c->DiscountBoard(1);
    c->CalculateSpecialPercentagesAndScore(100);
    EXPECT_EQ(c->SessionScores[2].SessionMaximum, 0);
    // The event percentage was already read as 50 above. The ranking score kept from that reading
    // has to be cleared before the new session figures can show.
    c->ClearRankingScore();
    EXPECT_DOUBLE_EQ(c->Percentage(-1, false), 60) << "session 2 adds nothing to the event";
    EXPECT_DOUBLE_EQ(c->Percentage(2, false), 0);
}

TEST_F(ScoresTest, AdjustmentsOutsideTheSessionsBoardsChangeNothing)
{
    CompetitorPtr c = Boards(1, {{10171, 7, 2}, {10171, 5, 2}});
    const SessionData before = c->SessionScores[1];
    // Boards 0 and 3 lie just outside a record of two boards, one at each end. Both adjustments
    // must leave them alone without raising an error.
    for (int board : {0, 3}) {
        c->DiscountBoard(board);
        c->Overrule(board, 9);
    }
    // Reduces a session to the code and score of each board, the two things an adjustment changes,
    // so that the states before and after can be compared as plain lists.
    const auto codesAndScores = [](const SessionData& d) {
        std::vector<std::pair<qint16, ExactPoints>> boards;
        for (const BoardRecord& r : d.Boards)
            boards.emplace_back(r.Code, r.Score);
        return boards;
    };
    EXPECT_EQ(codesAndScores(c->SessionScores[1]), codesAndScores(before));

    c->DiscountBoard(1);
    c->Overrule(2, 9);
    // An adjustment leaves its mark in the board's code: 11000 for a discounted board and 20000
    // for an overruled one.
    EXPECT_EQ(c->ResultType(1, 1), 11000);
    EXPECT_EQ(c->Opponents(1, 1), 2) << "a discounted board keeps its opponent";
    EXPECT_EQ(c->ResultType(2, 1), 20000);
    EXPECT_DOUBLE_EQ(c->Points(2, 1), 9);
    c->CalculateSpecialPercentagesAndScore(10);
    // One board at a top of 10 is left in the maximum: the discounted board drops out while the
    // overruled one still counts.
    EXPECT_EQ(c->SessionScores[1].SessionMaximum, 10);
}

TEST_F(ScoresTest, AnAverageUnderImpsKeepsItsScore)
{
    result->SetScoring(ScoringMethod::kImps);
    // Under IMPs the scores of the two award boards stand as entered and are not worked out from
    // their codes, as the match-point cases further down are. The total is 1.5 - 2 + 3 = 2.5.
    CompetitorPtr c = Boards(1, {{10151, 1.5, 0}, {10152, -2, 0}, {10171, 3, 0}});
    c->CalculateSpecialPercentagesAndScore(0);
    EXPECT_DOUBLE_EQ(c->Points(1, 1), 1.5);
    EXPECT_DOUBLE_EQ(c->Points(2, 1), -2);
    EXPECT_DOUBLE_EQ(c->SessionScores[1].SessionTotal, 2.5);
}

TEST_F(ScoresTest, ANewResetDropsTheAdjustments)
{
    CompetitorPtr c = Boards(1, Same(2, 5));
    c->AdjustTotal(1);
    c->AdjustTotal(2);
    // Successive adjustments add up, 1 + 2 = 3; the second does not replace the first.
    EXPECT_EQ(c->SessionScores[1].AdjustmentTotal, ExactPoints(3));
    c->Reset(2);
    EXPECT_EQ(c->SessionScores[1].AdjustmentTotal, ExactPoints());
    EXPECT_EQ(c->SessionScores[1].Poles, 0);
    // After the reset the boards carry code 11000 again, the code of a board that does not count,
    // until a score is stored.
    EXPECT_EQ(c->ResultType(2, 1), 11000);
}

// ---- Averages ------------------------------------------------------------------------------

struct AverageCase {
    // A competitor's ordinary scores and one award code; the expected value is what the award
    // earns on its own board.
    const char* name;
    std::vector<double> ordinary;  // scores of ordinary boards at top 10
    qint16 code;
    double expected;
};

class AverageAwards : public ScoresTest, public ::testing::WithParamInterface<AverageCase> {};

TEST_P(AverageAwards, EarnTheirShareOfTheTop)
{
    std::vector<BoardScore> boards;
    for (double s : GetParam().ordinary)
        boards.push_back({10171, s, 0});
    // The award goes in last and with a score of 0, so its points must come from the calculation,
    // and its board number equals the length of the list.
    boards.push_back({GetParam().code, 0, 0});
    CompetitorPtr c = Boards(1, boards);
    c->CalculateSpecialPercentagesAndScore(10);
    EXPECT_DOUBLE_EQ(c->Points(static_cast<int>(boards.size()), 1), GetParam().expected);
}

// Code 10152 pays the pair's own average or 60%, whichever is higher; 10150 pays its own average
// or 40%, whichever is lower; 10151 pays half the top. At 70% of a top of 10 this gives 7, 4 and
// 5. Without an ordinary board there is no own average, and the fixed 60% and 40% apply.
INSTANTIATE_TEST_SUITE_P(Shares, AverageAwards,
                         ::testing::Values(AverageCase{"PlusAtOwnSeventy", {7, 7}, 10152, 7},
                                           AverageCase{"MinusAtOwnSeventy", {7, 7}, 10150, 4},
                                           AverageCase{"PlusAtOwnThirty", {3, 3}, 10152, 6},
                                           AverageCase{"MinusAtOwnThirty", {3, 3}, 10150, 3},
                                           AverageCase{"AverageIsHalf", {9}, 10151, 5},
                                           AverageCase{"PlusWithNoOrdinaryBoard", {}, 10152, 6},
                                           AverageCase{"MinusWithNoOrdinaryBoard", {}, 10150, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CreditCase {
    const char* name;
    double own;  // the one ordinary board's score at top 200, as a percentage
    qint16 code;
    int expected;
};

class CreditedPercent : public ScoresTest, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(CreditedPercent, RoundsHalvesToEven)
{
    // At a top of 200 one per cent is two points, so the own percentage is doubled: 35.5% is
    // stored as 71. The award follows on board 2, which is the one asked about.
    Boards(1, {{10171, GetParam().own * 2, 0}, {GetParam().code, 0, 0}});
    EXPECT_EQ(result->GetCompetitor(1, false)->ActualPercentAward(2, 200), GetParam().expected);
}

// The whole number comes from rounding halves to even, 35.5 to 36 and 64.5 to 64, after the limits
// of 40 and 60 are applied. Code 10037 carries its percentage in its last digits, and an ordinary
// score has no award, shown as -1.
INSTANTIATE_TEST_SUITE_P(
    Awards, CreditedPercent,
    ::testing::Values(CreditCase{"MinusBelowForty", 35.5, 10150, 36}, CreditCase{"MinusAboveForty", 45, 10150, 40},
                      CreditCase{"PlusBelowSixty", 55, 10152, 60}, CreditCase{"PlusAboveSixty", 64.5, 10152, 64},
                      CreditCase{"Average", 80, 10151, 50}, CreditCase{"Percentage", 80, 10037, 37},
                      CreditCase{"Ordinary", 80, 10171, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoresTest, ATopOfZeroGivesNoOwnAverage)
{
    CompetitorPtr c = Boards(1, {{10171, 3, 0}, {10152, 0, 0}});
    // The ordinary score of 3 cannot be turned into a percentage of a zero top, so the own average
    // is left out and the award falls back to 60.
    EXPECT_EQ(c->ActualPercentAward(2, 0), 60);
    c->CalculateSpecialPercentagesAndScore(0);
    // 60% of a top of 0 is 0, so the total of 3 comes from the ordinary board alone.
    EXPECT_DOUBLE_EQ(c->Points(2, 1), 0);
    EXPECT_DOUBLE_EQ(c->SessionScores[1].SessionTotal, 3);
}

TEST_F(ScoresTest, PercentageAwardIsOnlyForPercentageCodes)
{
    // The percentage is the code less 10000, so 10042 gives 42. The average code 10151 is not such
    // a code although it too earns a share of the top.
    CompetitorPtr c = Boards(1, {{10042, 0, 0}, {10171, 3, 0}, {10151, 0, 0}, {11000, 0, 0}});
    EXPECT_EQ(c->PercentageAward(1), 42);
    // Board 5 is past the end of the four-board record; it answers -1 like the others and raises
    // no error.
    for (int board : {2, 3, 4, 5})
        EXPECT_EQ(c->PercentageAward(board), -1) << board;
    EXPECT_EQ(c->GetAwardType(5), -1);
}

// ---- Handicaps -----------------------------------------------------------------------------

struct HandicapCase {
    const char* name;
    bool additive;
    double par;
    double percentage;
    double expected;
};

class Handicapped : public ScoresTest, public ::testing::WithParamInterface<HandicapCase> {};

// no
TEST_P(Handicapped, MovesThePercentageByThePar)
{
    // The handicap settings and the par are in place before the first percentage is read. The par
    // is set after the session was scored, so the handicap must be applied when the percentage is
    // asked for, not stored with the session total.
    competition->IsHandicapped = true;
    competition->AdditiveHandicaps = GetParam().additive;
    CompetitorPtr c = AtPercent(1, GetParam().percentage);
    c->ParScore = GetParam().par;
    EXPECT_DOUBLE_EQ(c->Percentage(1, true), GetParam().expected);
    EXPECT_DOUBLE_EQ(c->Percentage(1, false), GetParam().percentage);
    EXPECT_DOUBLE_EQ(c->RankingScore(1)->RankingScore(), GetParam().expected);
}

// Additive handicaps add 50 less the par: 60 + 50 - 45 = 65, with the result held between 0 and
// 100, so 97 + 10 stops at 100 and 5 - 10 at 0. Multiplicative ones scale by 50 over the par: 48 x
// 50 / 40 = 60. A par of 50 leaves both unchanged.
INSTANTIATE_TEST_SUITE_P(Pars, Handicapped,
                         ::testing::Values(HandicapCase{"AdditiveUp", true, 45, 60, 65},
                                           HandicapCase{"AdditiveCappedAtHundred", true, 40, 97, 100},
                                           HandicapCase{"AdditiveFloorAtZero", true, 60, 5, 0},
                                           HandicapCase{"Multiplicative", false, 40, 48, 60},
                                           HandicapCase{"DefaultParChangesNothing", false, 50, 48, 48}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoresTest, AParOfZeroIsNoHandicapAndIsNotedOnce)
{
    competition->IsHandicapped = true;
    CompetitorPtr c = AtPercent(7, 48);
    // A par of 0 cannot serve as a divisor, so the plain percentage stands. Three separate
    // readings follow, and together they may leave one note.
    c->ParScore = 0;
    EXPECT_DOUBLE_EQ(c->Percentage(1, true), 48);
    EXPECT_DOUBLE_EQ(c->RankingScore(-1)->RankingScore(), 48);
    EXPECT_DOUBLE_EQ(c->RankingScore(1)->RankingScore(), 48);
    ASSERT_EQ(anomalies.ItemCount(), 1);
    EXPECT_EQ(anomalies.Items()[0].text, QStringLiteral("Handicap of 7 ignored: par score 0"));
    EXPECT_EQ(anomalies.Items()[0].seriousness, 20);

    // Further ranking passes of the same run add nothing; the next run's list has it again.
    for (int pass = 0; pass < 2; ++pass) {
        // Clearing forces the ranking score to be worked again, so each pass really meets the zero
        // par once more.
        c->ClearRankingScore();
        c->RankingScore(-1);
    }
    EXPECT_EQ(anomalies.ItemCount(), 1);
    // The note is held back while the list already has it, so emptying the list is enough for it
    // to return.
    anomalies.Clear();
    c->ClearRankingScore();
    c->RankingScore(-1);
    EXPECT_EQ(anomalies.ItemCount(), 1);
}

// ---- Records -------------------------------------------------------------------------------

TEST_F(ScoresTest, ANeverResetCompetitorHasNoBoards)
{
    // Pair makes the competitor but gives it no session record, the state before any Reset. Counts
    // then answer 0 and the award type -1, while reading the points of a board raises an error.
    CompetitorPtr c = Pair(1);
    EXPECT_EQ(c->BoardsPlayed(false), 0);
    EXPECT_EQ(c->BoardsPlayed(true), 0);
    EXPECT_EQ(c->BoardsRecorded(0), 0);
    EXPECT_EQ(c->BoardsPlayedInSession(1), 0);
    EXPECT_EQ(c->GetAwardType(1), -1);
    EXPECT_EQ(c->ScoreForGrid(1, 1, false), c->ScoreForGrid(0, 1, false)) << "outside the record: an ordinary 0";
    EXPECT_EQ(ErrorNumberOf([&] { c->Points(1, 1); }), err::SubscriptOutOfRange);
}

TEST_F(ScoresTest, SetBoardScoreKeepsTheFirstOpponentAndZeroesBoardsNotPlayed)
{
    CompetitorPtr c = Boards(1, Same(2, 0));
    // Code 11000 marks a board that does not count, so the 7.5 handed in with it is stored as 0
    // and the board is left out of the count.
    c->SetBoardScore(1, 1, 11000, ExactPoints::Ratio(15, 2), 4, 3, 20);
    EXPECT_DOUBLE_EQ(c->Points(1, 1), 0);
    EXPECT_EQ(c->BoardsPlayed(false), 1);
    c->SetBoardScore(2, 1, 10171, 3, 6, 2, 0);
    // A second score for the same board replaces the points, 3 by 4, but not the opponent, which
    // stays 6 although 8 is given.
    c->SetBoardScore(2, 1, 10171, 4, 8, 2, 0);
    EXPECT_EQ(c->Opponents(2, 1), 6);
    EXPECT_DOUBLE_EQ(c->Points(2, 1), 4);
    cIntegerList played;
    c->AddBoardsPlayedToList(played, 1);
    EXPECT_EQ(played.ToString(), QStringLiteral("2"));
    EXPECT_EQ(ErrorNumberOf([&] { c->SetBoardScore(3, 1, 10171, 1, 0, 0, 0); }), err::SubscriptOutOfRange);
}

TEST_F(ScoresTest, TeamsSetOpponentsThemselves)
{
    competition->SetFormat(false, false, 2, 0);
    // The opponent 5 passed with the score is ignored in a teams format; it takes the explicit
    // call below to fill it in.
    CompetitorPtr c = Boards(1, {{10171, 3, 5}});
    EXPECT_EQ(c->Opponents(1, 1), 0);
    c->SetOpponents(1, 1, 2);
    EXPECT_EQ(c->Opponents(1, 1), 2);
}

TEST_F(ScoresTest, IDStringOfAPairInNoTeam)
{
    competition->SetFormat(false, false, 2, 0);
    EXPECT_EQ(Pair(8)->IDString(8), QStringLiteral("No Team!"));
    competition->AddTeam(MakeTeam(*competition, 3, {8}));
    EXPECT_EQ(Pair(8)->IDString(8), QStringLiteral("3"));
    // An argument of 0 asks for the pair's own number, even though the pair now belongs to team 3.
    EXPECT_EQ(Pair(8)->IDString(0), QStringLiteral("8"));
}

TEST_F(ScoresTest, OldStyleNumberOfAForcedMitchell)
{
    ForcedMitchell();
    // East-West numbers are shifted by 1000, so 5 becomes 1005. For 32000 the sum of 33000 passes
    // the 16-bit limit of 32767 and raises an overflow.
    EXPECT_EQ(Pair(5, true)->OldStyleCompetitorNo(), 1005);
    EXPECT_EQ(Pair(5, false)->OldStyleCompetitorNo(), 5);
    EXPECT_EQ(ErrorNumberOf([&] { Pair(32000, true)->OldStyleCompetitorNo(); }), err::Overflow);
}

TEST_F(ScoresTest, ScoreDifferenceOnlyUnderImps)
{
    CompetitorPtr c = Pair(1);
    c->Reset(1);
    // A difference of 40000 is accepted when stored. It is too large for a 16-bit result, so under
    // IMPs the error comes when it is read.
    c->SetBoardScore(1, 1, 10171, 2, 0, 1, 40000);
    const auto e = RaisedBy([&] { c->ScoreDifference(1); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), kUserError);
    EXPECT_EQ(e->source(), QStringLiteral("cCompetitor"));
    EXPECT_EQ(e->description(), QStringLiteral("ScoreDifference only relevant in IMP competitions."));
    // The total answers 0 outside IMPs, where asking for a single board raises an error.
    EXPECT_EQ(c->TotalScoreDifference(), 0);
    result->SetScoring(ScoringMethod::kImps);
    EXPECT_EQ(ErrorNumberOf([&] { c->ScoreDifference(1); }), err::Overflow);
    c->SetBoardScore(1, 1, 10171, 2, 0, 1, -450);
    EXPECT_EQ(c->ScoreDifference(1), -450);
    c->CalculateSpecialPercentagesAndScore(0);
    EXPECT_EQ(c->TotalScoreDifference(), -450);
}

TEST_F(ScoresTest, PolesAndPlayInSessions)
{
    Sessions(2);
    CompetitorPtr c = Boards(1, {{10151, 0, 0}});
    // The one board is an average award, which counts as play only when the second argument lets
    // awards in.
    EXPECT_FALSE(c->HasPlayed(1, false)) << "only awards";
    EXPECT_TRUE(c->HasPlayed(1, true));
    c->SetPole(2, 2);
    EXPECT_EQ(c->PolesPlayedUpToSession(1), 1);
    // Sides are bits gathered over the sessions: 1 from session 1 and 2 from session 2 make 3,
    // while session 1 alone still gives 1.
    EXPECT_EQ(c->PolesPlayedUpToSession(2), 3);
    EXPECT_EQ(c->PolesPlayed(0), 1);
}

TEST_F(ScoresTest, TwentyFourBoardEquivalentsUseTheBoardsOfTheirOwnScore)
{
    Sessions(2);
    result->PrivilegedSetImpCalculationMethod(1);
    CompetitorPtr c = Boards(1, Same(12, 1));  // 12 IMPs over 12 boards in session 1
    c->CalculateSpecialPercentagesAndScore(0);
    result->SetCurrentSession(2);
    c->Reset(6);
    for (int b = 1; b <= 6; ++b)
        c->SetBoardScore(b, 2, 10171, ExactPoints::Ratio(1, 2), 0, 0, 0);  // 3 IMPs over 6 boards
    c->CalculateSpecialPercentagesAndScore(0);
    EXPECT_DOUBLE_EQ(c->IMPEquivalentOver24Boards(true), 12);
    EXPECT_DOUBLE_EQ(c->IMPEquivalentOver24Boards(false), 12);
    // Each figure is scaled by its own boards: 12 x 24 / 12 = 24 for session 1, 3 x 24 / 6 = 12
    // for session 2, and 15 x 24 / 18 = 20 for the event.
    EXPECT_EQ(c->EquivalentMatchScore(1), 24);
    EXPECT_EQ(c->EquivalentMatchScore(2), 12);
    EXPECT_EQ(c->EquivalentMatchScore(-1), 20);  // 15 IMPs over 18 boards
    result->PrivilegedSetImpCalculationMethod(5);
    EXPECT_DOUBLE_EQ(c->IMPEquivalentOver24Boards(true), 3) << "outside the Butler methods: the session's score";
}

}  // namespace
}  // namespace qm

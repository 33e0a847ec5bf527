// The director's adjustments with a real competition, results container and boards:
// their wording, applying them to the competitors, the list's services and the
// results-file record.
#include "platform/Files.h"
#include "program/competition/CompetitorMap.h"
#include "program/foundation/Archive.h"
#include "program/scoring/Adjustments.h"
#include "tests/scoring/DriverFixture.h"
#include "tests/scoring/ScoringFixture.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace qm {
namespace {

// Fixture for a director's list bound to the fixture's own results. Entries are reached by
// position from 1, so a test that adds one entry to an empty list reads it back with Reason(1),
// ErrorString(1) or Adjustment(1).
class AdjustmentsTest : public DriverFixture {
protected:
    // The expected texts name competitors by bare number, such as Pair 7. The mapping test
    // switches this off again, because there 1003 has to count as a number of another section.
    AdjustmentsTest() { competition.SetUniqueNumbersAcrossSections(true); }

    // Creates the competitor when the pool has none with that number and side, so an adjustment
    // can be added for a pair that has no result yet. It also means a competitor unknown to the
    // results cannot be had this way.
    CompetitorPtr Pair(int number, bool ew = false) { return result.MakeSureCompetitorExists(number, ew); }
    // Shorthand for an entry on the North-South side, since Pair is called without its side.
    // Entries for an East-West pair go to AddOrUpdate directly.
    void Add(qint32 kind, int number, int board, double amount, const QString& reason = QString(), bool partner = false,
             int session = 1)
    {
        // Position -1 appends a new entry. A real position overwrites the entry standing there,
        // which FailuresAreRecordedNotRaised does with position 2.
        list.AddOrUpdate(-1, kind, *Pair(number), partner, board, session, amount, reason);
    }
    // Call it before any line is added: the format can change only while no results are held.
    void MakeIndividual() { competition.SetFormat(true, false, 0, 0); }
    // An individual line: North, East, South, West.
    void AddIndividual(cBoard& board, int n, int e, int s, int w)
    {
        // AddScore takes North and East first, and South and West only after the replace flag. So
        // n=3, e=4, s=12, w=13 seats 3 with 12 against 4 with 13.
        ASSERT_EQ(board.AddScore(n, e, 420, QString(), std::array<qint16, 4>{}, true, s, w, 0, QString()),
                  boardcode::kStored);
    }
    // Adjustments apply to the session being scored: score it, then apply one.
    void ScoreWithList(int top = 0)
    {
        ScoringDriverServices services;
        services.env = &env;
        services.results = &result;
        services.adjustments = &list;
        // The driver works on the list through the pointer in its services, so an adjustment added
        // between two calls takes effect at the next run.
        cScoringDriver(services).ScoreUp();
        if (top)
            result.SetTopForSession(1, top);
    }

    // As a member of the derived class it is built after the results it refers to and destroyed
    // before them.
    cAdjustments list{result};
};

// ---- Wording ---------------------------------------------------------------------

struct WordingCase {
    // A plain number, not an enumeration, so that a kind the program does not know, such as 7, can
    // be put in the table.
    qint32 kind;
    int number;
    int board;
    double amount;
    const char* reason;
    const char* expected;
};

TEST_F(AdjustmentsTest, PairsWording)
{
    Lines(5, 2);
    // The sign picks the verb and the text shows the size: 3 is awarded, -1 is fined 1. Zero falls
    // on the fined side and takes the plural; a size of exactly 1 takes the singular. Kind 7 is
    // accepted into the list but has no wording, so its text stays empty even with a reason given.
    const WordingCase cases[] = {
        {adjustkind::kTotal, 7, 0, 3, "slow play", "Pair 7 awarded 3 points: slow play."},
        {adjustkind::kTotal, 4, 0, -1, "", "Pair 4 fined 1 point."},
        {adjustkind::kTotal, 4, 0, 0, "", "Pair 4 fined 0 points."},
        {adjustkind::kTotal, 4, 0, 1.5, "", "Pair 4 awarded 1.5 points."},
        {adjustkind::kTotal, 4, 0, -2.5, "late", "Pair 4 fined 2.5 points: late."},
        // A reason that ends its own sentence gets no second stop.
        {adjustkind::kTotal, 4, 0, 1, "one match point.", "Pair 4 awarded 1 point: one match point."},
        {adjustkind::kDiscount, 1, 5, 0, "", "Pair 1: score for board 5 discounted."},
        {adjustkind::kOverrule, 1, 5, 1, "", "Pair 1: awarded 1 point for board 5."},
        {7, 1, 5, 1, "odd", ""},
    };
    for (const WordingCase& c : cases) {
        SCOPED_TRACE(c.expected);
        // Texts are read by position, so without this every case after the first would read the
        // first entry again.
        list.Clear();
        Add(c.kind, c.number, c.board, c.amount, QString::fromLatin1(c.reason));
        EXPECT_EQ(list.Reason(1), QString::fromLatin1(c.expected));
    }
    // The last case leaves one entry. A position past the end and a null entry both give an empty
    // text, not an error.
    EXPECT_EQ(list.Reason(2), QString());
    EXPECT_EQ(list.ReasonString(nullptr, true), QString());
}

TEST_F(AdjustmentsTest, IndividualWordingNamesThePartnerOnTheBoard)
{
    MakeIndividual();
    // Seats 3 with 12 on board 5. The entry stores only number 3 and the partner flag; 12 has to
    // be looked up from this line when the text is made.
    AddIndividual(Board(5), 3, 4, 12, 13);
    // Board 14 was not made. Wording a discount does not need the board to exist; applying one
    // does.
    Add(adjustkind::kDiscount, 9, 14, 0, QStringLiteral("fouled board"));
    Add(adjustkind::kOverrule, 3, 5, 60, QString(), true);
    Add(adjustkind::kOverrule, 3, 6, 60, QString(), true);  // no such board: no partner
    EXPECT_EQ(list.Reason(1), QStringLiteral("Player 9: score for board 14 discounted: fouled board."));
    EXPECT_EQ(list.Reason(2), QStringLiteral("Players 3 and 12: awarded 60 points for board 5."));
    EXPECT_EQ(list.Reason(3), QStringLiteral("Player 3: awarded 60 points for board 6."));
    // AsString words an adjustment from its values alone, in the order kind, competitor, partner
    // flag, board, session, amount, reason. Nothing has to be in the list for it.
    EXPECT_EQ(list.AsString(adjustkind::kTotal, *Pair(13), false, 0, 1, 2, QString()),
              QStringLiteral("Player 13 awarded 2 points."));
    EXPECT_EQ(list.Count(), 3);  // a preview adds nothing
}

TEST_F(AdjustmentsTest, TeamsWordingUsesTheScoringUnitAndTheTeam)
{
    // In a teams event the text can name the team as well as the pair, so the format must be set
    // before the team is looked up.
    competition.SetFormat(false, false, 2, 2);
    const TeamPtr team = competition.FindTeamContaining(3);  // team 2 holds pairs 3 and 4
    // The expected text below is built from team->TeamNo(), so the test has to stop here if there
    // is no team.
    ASSERT_TRUE(team);
    Add(adjustkind::kTotal, 3, 0, 1);
    // Pair 99 belongs to no team, so its text has no team in brackets.
    Add(adjustkind::kTotal, 99, 0, -3);
    // Set after the entries were added: the unit is looked up when a text is asked for, not stored
    // with the entry. The same entry reads VP here and IMP further down, and neither unit takes a
    // plural.
    result.SetBasicScoringMethod(BasicScoring::kTeamsVps);
    EXPECT_EQ(list.Reason(1), QStringLiteral("Pair 3 (Team %1) awarded 1 VP.").arg(team->TeamNo()));
    EXPECT_EQ(list.Reason(2), QStringLiteral("Pair 99 fined 3 VP."));
    // With false as second argument the team is left out; Reason(1) for the same entry has it.
    EXPECT_EQ(list.ReasonString(list.Adjustment(1), false), QStringLiteral("Pair 3 awarded 1 VP."));
    result.SetBasicScoringMethod(BasicScoring::kTeamsImps);
    EXPECT_EQ(list.ReasonString(list.Adjustment(1), false), QStringLiteral("Pair 3 awarded 1 IMP."));
}

TEST_F(AdjustmentsTest, LaterSessionsAndBoxesAreNamed)
{
    // Session names appear once the event has more than one session. With a single session the
    // texts in the tests above leave them out.
    AddSession();
    Seat(2, 1, 5, 2, 2);  // pairs 1 to 5 sit North-South at box 2 in the second session
    Add(adjustkind::kTotal, 7, 0, 3, QString(), false, 2);
    // The entry holds board number 12 and no box. The B comes from where pair 5 sits in the second
    // session: box 2.
    Add(adjustkind::kDiscount, 5, 12, 0, QString(), false, 2);
    EXPECT_EQ(list.Reason(1), QStringLiteral("Pair 7 awarded 3 points in 2nd Session."));
    EXPECT_EQ(list.Reason(2), QStringLiteral("Pair 5: score for board B:12, 2nd Session discounted."));
}

// ---- Applying --------------------------------------------------------------------

TEST_F(AdjustmentsTest, ACompetitorNoMovementPlacesIsReportedNotRaised)
{
    Lines(1, 3);
    AddSession();
    Seat(2, 1, 5, 2, 2);  // the first session has no movement
    Add(adjustkind::kDiscount, 1, 1, 0);
    EXPECT_EQ(list.Reason(1), QStringLiteral("Pair 1: score for board 1, 1st Session discounted."));
    // Pair 1 has no seat in session 1 from which its box could be found. That ends as an error
    // text on the entry, and the call itself returns normally.
    list.ApplyAdjustment(1, 4);
    EXPECT_EQ(list.ErrorString(1), QStringLiteral("Board 1 does not exist"));
}

TEST_F(AdjustmentsTest, FailuresAreRecordedNotRaised)
{
    Lines(1, 3);
    AddSession();
    Seat(1, 1, 5, 2, 0);
    Seat(2, 1, 5, 2, 2);
    // Made on its own and not put in the pool, so looking up number 55 while applying finds
    // nothing. Pair(55) could not be used here because it would create the competitor.
    cCompetitor ghost(result);
    ghost.SectionAndNumber = 55;
    // Pair 1 sits at box 0 in session 1, so the error names plain board 12. The overrule on the
    // next line is for session 2, where pair 5 sits at box 2, and its error names B:12.
    Add(adjustkind::kDiscount, 1, 12, 0);
    Add(adjustkind::kOverrule, 5, 12, 3, QString(), false, 2);
    list.AddOrUpdate(-1, adjustkind::kTotal, ghost, false, 0, 1, 1, QString());
    // AddOrUpdate stores an unknown kind without complaint. It is rejected only when the entry is
    // applied.
    Add(7, 1, 1, 1);
    Add(adjustkind::kTotal, 1, 0, 1);
    // Entries 1 to 4 fail for four different reasons and entry 5 is valid, which shows that one
    // failure does not keep later entries from being applied.
    for (int i = 1; i <= list.Count(); ++i)
        list.ApplyAdjustment(i, 4);
    EXPECT_EQ(list.ErrorString(1), QStringLiteral("Board 12 does not exist"));
    EXPECT_EQ(list.ErrorString(2), QStringLiteral("Board B:12 does not exist"));
    EXPECT_EQ(list.ErrorString(3), QStringLiteral("Pair 55 does not exist."));
    EXPECT_EQ(list.ErrorString(4), QStringLiteral("Unknown adjustment type."));
    EXPECT_TRUE(list.AppliedOK(5));
    EXPECT_FALSE(list.AppliedOK(1));
    // Position 6 is past the end: it counts as not applied, yet has no error text. AppliedOK being
    // false therefore does not promise a message.
    EXPECT_FALSE(list.AppliedOK(6));
    EXPECT_EQ(list.ErrorString(6), QString());

    // Every application starts afresh.
    list.DeleteItem(1);
    // After the deletion the entry for number 55 has moved from third to second place, still
    // carrying its error. Overwriting it with a valid total and applying it again must clear that
    // error.
    list.AddOrUpdate(2, adjustkind::kTotal, *Pair(1), false, 0, 2, 1, QString());
    list.ApplyAdjustment(2, 4);
    EXPECT_TRUE(list.AppliedOK(2));
}

TEST_F(AdjustmentsTest, TheScoringRunAppliesDiscountsAndOverrules)
{
    Lines(1, 3);
    Lines(2, 3);
    // A run with an empty list gives the figures the later ones are compared with.
    ScoreWithList();
    const CompetitorPtr one = result.GetCompetitor(1, false);
    // Copied as plain numbers because the competitor object stays the same through the second run
    // and then shows the new figures.
    const double total = one->SessionScores[1].SessionTotal;
    const qint32 maximum = one->SessionScores[1].SessionMaximum;
    const double boardOne = one->Points(1, 1);

    Add(adjustkind::kDiscount, 1, 1, 0);
    ScoreWithList();
    EXPECT_EQ(one->ResultType(1, 1), award::kDidNotPlay);
    EXPECT_DOUBLE_EQ(one->SessionScores[1].SessionTotal, total - boardOne);
    // The session has two boards that count equally towards the maximum, so discounting one takes
    // away half of it. The total loses just what the pair had scored on that board.
    EXPECT_EQ(one->SessionScores[1].SessionMaximum, maximum / 2);

    struct OverruleCase {
        ScoringMethod scoring;
        double amount;
        double points;
    };
    // Applied with 12 as the board's limit. At match points the award is made whole and held
    // between 0 and 12: 8.5 gives 8, 15 gives 12 and -2 gives 0. At IMPs the limit does not bind,
    // so 15 stays 15 and -2.5 becomes -2.
    const OverruleCase cases[] = {
        {ScoringMethod::kMatchPoints, 8.5, 8}, {ScoringMethod::kMatchPoints, 15, 12},
        {ScoringMethod::kMatchPoints, -2, 0},  {ScoringMethod::kImps, 15, 15},
        {ScoringMethod::kImps, -2.5, -2},
    };
    for (const OverruleCase& c : cases) {
        SCOPED_TRACE(c.amount);
        result.SetScoring(c.scoring);
        list.Clear();
        Add(adjustkind::kOverrule, 2, 2, c.amount);
        list.ApplyAdjustment(1, 12);
        // Stops before the points are compared, since they mean nothing if the overrule was
        // refused.
        ASSERT_TRUE(list.AppliedOK(1));
        const CompetitorPtr two = result.GetCompetitor(2, false);
        EXPECT_EQ(two->ResultType(2, 1), award::kAssignedFirst);
        EXPECT_DOUBLE_EQ(two->Points(2, 1), c.points);
    }
}

TEST_F(AdjustmentsTest, ThePartnerFlagReachesThePartnerOnTheBoard)
{
    MakeIndividual();
    // Partners are 3 with 12 and 4 with 13, the North and South players against East and West.
    AddIndividual(Board(1), 3, 4, 12, 13);
    Add(adjustkind::kOverrule, 3, 1, 5, QString(), true);
    Add(adjustkind::kTotal, 4, 0, 2, QString(), true);  // board 0: never a partner
    Add(adjustkind::kOverrule, 4, 1, 6);                // the flag is clear
    // The adjustments are applied directly here, without a scoring run, so session 1 of all four
    // players is cleared first. The side passed must fit the seat: 4 and 13 are held as East-West.
    for (auto& c : {3, 12, 4, 13})
        result.GetCompetitor(c, c == 4 || c == 13)->Reset(1);
    for (int i = 1; i <= list.Count(); ++i)
        list.ApplyAdjustment(i, 12);
    // The overrule was entered for 3 alone; the flag carries it to 12, found as South on the same
    // line.
    EXPECT_EQ(result.GetCompetitor(12, false)->ResultType(1, 1), award::kAssignedFirst);
    EXPECT_DOUBLE_EQ(result.GetCompetitor(12, false)->Points(1, 1), 5);
    EXPECT_EQ(result.GetCompetitor(4, true)->SessionScores[1].AdjustmentTotal, ExactPoints(2));
    EXPECT_EQ(result.GetCompetitor(13, true)->SessionScores[1].AdjustmentTotal, ExactPoints());
    // Player 4's overrule on the same board has no flag, so 13 gets nothing from it.
    EXPECT_NE(result.GetCompetitor(13, true)->ResultType(1, 1), award::kAssignedFirst);
}

// ---- List services -----------------------------------------------------------------

TEST_F(AdjustmentsTest, TheReturnTotalIsSummedExactlyAndRoundedOnce)
{
    Lines(1, 3);
    struct Case {
        std::vector<double> amounts;
        const char* expected;
    };
    // Summing comes before rounding, and halves go to the even number. 0.5 and 0.5 give 1, where
    // rounding each first would give 0. 2.5 and 1 make 3.5 and give 4, not 3, while 2.5 alone
    // gives 2. A sum of zero gives an empty text.
    const Case cases[] = {{{0.5, 0.5}, "1"}, {{2.5, 1}, "4"}, {{2.5}, "2"}, {{-3}, "-3"}, {{1, -1}, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        list.Clear();
        for (double amount : c.amounts)
            Add(adjustkind::kTotal, 1, 0, amount);
        // A discount and an overrule of 7, and 5 points for another pair, must stay out of pair
        // 1's sum.
        Add(adjustkind::kDiscount, 1, 1, 7);
        Add(adjustkind::kOverrule, 1, 1, 7);
        Add(adjustkind::kTotal, 2, 0, 5);
        EXPECT_EQ(list.P2PAdjustmentStringFor(*Pair(1), -1), QString::fromLatin1(c.expected));
    }
    // A session's sum holds that session's adjustments only; -1 every session's.
    list.Clear();
    Add(adjustkind::kTotal, 1, 0, 2);
    Add(adjustkind::kTotal, 1, 0, -3, QString(), false, 2);
    // 2 in session 1 and -3 in session 2 give -1 over the whole event.
    for (const auto& [session, expected] : {std::pair{1, "2"}, std::pair{2, "-3"}, std::pair{-1, "-1"}})
        EXPECT_EQ(list.P2PAdjustmentStringFor(*Pair(1), session), QString::fromLatin1(expected)) << session;
}

TEST_F(AdjustmentsTest, AwardsOnABoardNeedEachNumberNamed)
{
    Add(adjustkind::kOverrule, 3, 4, 1);
    Add(adjustkind::kOverrule, 5, 4, 1, QString(), false, 2);  // another session
    Add(adjustkind::kOverrule, 6, 5, 1);                       // another board
    // The arguments are board, session and two numbers. A number of 0 names nobody and asks for
    // nothing, so 3 may stand in either place.
    EXPECT_TRUE(list.AwardsExistFor(4, 1, 3, 0));
    EXPECT_TRUE(list.AwardsExistFor(4, 1, 0, 3));
    // Pair 5's only entry for board 4 is in session 2, so one of the two numbers is without an
    // adjustment.
    EXPECT_FALSE(list.AwardsExistFor(4, 1, 3, 5));
    EXPECT_FALSE(list.AwardsExistFor(4, 1, 3, 3));  // one adjustment for one number
    // With both numbers 0 there is nobody to find an award for, and the answer is false, not
    // trivially true.
    EXPECT_FALSE(list.AwardsExistFor(4, 1, 0, 0));
    Add(adjustkind::kDiscount, 3, 4, 0);
    // Pair 3 now has two entries on the board, one for each time it is named. The kinds differ,
    // and that makes no difference.
    EXPECT_TRUE(list.AwardsExistFor(4, 1, 3, 3));
    // Even a total of 0 points counts, as long as it carries the board's number.
    Add(adjustkind::kTotal, 7, 4, 0);
    EXPECT_TRUE(list.AwardsExistFor(4, 1, 3, 7));
}

TEST_F(AdjustmentsTest, DeletingACompetitorsAdjustmentsKeepsTheOthersInOrder)
{
    Add(adjustkind::kTotal, 3, 0, 1, QStringLiteral("a"));
    Add(adjustkind::kTotal, 4, 0, 1, QStringLiteral("b"));
    Add(adjustkind::kTotal, 3, 0, 1, QStringLiteral("c"), false, 2);
    Add(adjustkind::kDiscount, 3, 2, 0, QStringLiteral("d"));
    Add(adjustkind::kTotal, 5, 0, 1, QStringLiteral("e"));
    // Takes out a and d, pair 3's entries in session 1 whatever their kind. Its entry c is in
    // session 2 and stays.
    list.DeleteAllAdjustmentsFor(3, false, 1);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Adjustment(1)->Reason, QStringLiteral("b"));
    EXPECT_EQ(list.Adjustment(2)->Reason, QStringLiteral("c"));
    EXPECT_EQ(list.Adjustment(3)->Reason, QStringLiteral("e"));
}

TEST_F(AdjustmentsTest, DeletingAPlayerTakesAdjustmentsThatReachHimAsPartner)
{
    MakeIndividual();
    AddIndividual(Board(1), 3, 4, 12, 13);
    Add(adjustkind::kOverrule, 3, 1, 5, QString(), true);
    Add(adjustkind::kOverrule, 3, 1, 5);
    // The two entries differ only in the partner flag. With it, player 3's overrule also reaches
    // 12, South on that line, so deleting 12 removes the whole entry; without it the entry
    // concerns 3 alone and stays.
    list.DeleteAllAdjustmentsFor(12, false, 1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.Adjustment(1)->AppliesToPartner);
}

TEST_F(AdjustmentsTest, MappingRenumbersTheSectionAndDropsTheUnmapped)
{
    // With numbers unique across sections 1003 would be an ordinary number. Switched off, it
    // belongs to another section than 1 to 5.
    competition.SetUniqueNumbersAcrossSections(false);
    competition.SetNumberOfSections(1, 2);
    Add(adjustkind::kTotal, 1, 0, 1, QStringLiteral("a"));
    Add(adjustkind::kTotal, 2, 0, 1, QStringLiteral("b"));
    Add(adjustkind::kTotal, 1003, 0, 1, QStringLiteral("c"));
    Add(adjustkind::kTotal, 4, 0, 1, QStringLiteral("d"));
    Add(adjustkind::kTotal, 5, 0, 1, QStringLiteral("e"));
    // 1 moves to 7, 4 is mapped to number 0, 5 is in the map without a number and 2
    // is not in it; 1003 lies in another section.
    cCompetitorMap map(competition);
    map.SectionNo = 1;
    map.ForceMapping(cCompetitorID(1, false, false), cCompetitorID(7, false, false));
    map.ForceMapping(cCompetitorID(4, false, false), cCompetitorID(0, false, false));
    map.Add(cCompetitorID(5, false, false));
    // Given a target of 9 on purpose: the entry must still keep 1003, so the section decides
    // before the map is asked.
    map.ForceMapping(cCompetitorID(1003, false, false), cCompetitorID(9, false, false));
    list.ProcessMapping(map);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Adjustment(1)->SectionAndNumber, 7);
    EXPECT_EQ(list.Adjustment(2)->SectionAndNumber, 1003);  // another section stays
    EXPECT_EQ(list.Adjustment(2)->Reason, QStringLiteral("c"));
}

// ---- Results file ------------------------------------------------------------------

TEST_F(AdjustmentsTest, ARecordOfTheCurrentVersionReadsBackTheSame)
{
    // With the sides numbered apart, East-West 7 is a pair of its own, and its side has to be in
    // the record.
    competition.SetForcedMitchell(true);
    // The character beyond ASCII in the reason checks that such text survives writing and reading.
    list.AddOrUpdate(-1, adjustkind::kTotal, *Pair(7, true), false, 0, 1, -2.5, QStringLiteral("slow \xe9"));
    list.AddOrUpdate(-1, adjustkind::kOverrule, *Pair(3), true, 14, 2, 60, QString());
    BinaryWriter out;
    list.Archive(out, 38);
    // The layout is the number of entries, then for each entry kind, number, side, partner flag,
    // board, session, amount as a double and reason. True is written as -1.
    const QByteArray expected = RecordBytes()
                                    .i16(2)
                                    .i16(0)
                                    .i16(7)
                                    .i16(-1)
                                    .i16(0)
                                    .i16(0)
                                    .i16(1)
                                    .f64(-2.5)
                                    .str("slow \xe9")
                                    .i16(2)
                                    .i16(3)
                                    .i16(0)
                                    .i16(-1)
                                    .i16(14)
                                    .i16(2)
                                    .f64(60)
                                    .str("")
                                    .data();
    EXPECT_EQ(out.data(), expected);

    cAdjustments back(result);
    QStringList warnings;
    BinaryReader in(out.data());
    back.Restore(in, 38, warnings);
    // Writing the restored list again compares all its stored fields at once: one that was lost or
    // changed in reading shows up as different bytes.
    BinaryWriter again;
    back.Archive(again, 38);
    EXPECT_EQ(again.data(), out.data());
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(back.Adjustment(1)->ErrorMessage, QString());
}

TEST_F(AdjustmentsTest, OlderVersionsWriteWholeAmountsAndOneNumber)
{
    competition.SetForcedMitchell(true);
    list.AddOrUpdate(-1, adjustkind::kTotal, *Pair(5, true), false, 0, 2, 2.5, QString());
    list.AddOrUpdate(-1, adjustkind::kTotal, *Pair(5), false, 0, 2, 3.5, QString());
    // At version 33 the amount is a whole number, with halves going to the even one: 2.5 is
    // written as 2 and 3.5 as 4. Side and session are still in the record.
    BinaryWriter v33;
    list.Archive(v33, 33);
    EXPECT_EQ(v33.data(), RecordBytes()
                              .i16(2)
                              .i16(0)
                              .i16(5)
                              .i16(-1)
                              .i16(0)
                              .i16(0)
                              .i16(2)
                              .i16(2)
                              .str("")
                              .i16(0)
                              .i16(5)
                              .i16(0)
                              .i16(0)
                              .i16(0)
                              .i16(2)
                              .i16(4)
                              .str("")
                              .data());
    // Version 11 has no field for the side or the session. East-West pair 5 is written as 1005 to
    // keep it apart from North-South 5, and session 2 is not recorded.
    BinaryWriter v11;
    list.Archive(v11, 11);
    EXPECT_EQ(v11.data(), RecordBytes()
                              .i16(2)
                              .i16(0)
                              .i16(1005)
                              .i16(0)
                              .i16(0)
                              .i16(2)
                              .str("")
                              .i16(0)
                              .i16(5)
                              .i16(0)
                              .i16(0)
                              .i16(4)
                              .str("")
                              .data());
}

TEST_F(AdjustmentsTest, OlderRecordsReadTheirNumberAndSession)
{
    // 1005 means East-West pair 5 only where the sides are numbered apart. Otherwise it stays the
    // number 1005 on the North-South side.
    for (bool split : {true, false}) {
        SCOPED_TRACE(split);
        competition.SetForcedMitchell(split);
        cAdjustments back(result);
        QStringList warnings;
        // Version 11 fields: one entry, kind 1, number 1005, partner flag set, board 9, amount 3,
        // reason. With no session in the record the entry is read as session 1.
        BinaryReader in(RecordBytes().i16(1).i16(1).i16(1005).i16(-1).i16(9).i16(3).str("why").data());
        back.Restore(in, 11, warnings);
        ASSERT_EQ(back.Count(), 1);
        const cAdjustmentDetails& a = *back.Adjustment(1);
        EXPECT_EQ(a.SectionAndNumber, split ? 5 : 1005);
        EXPECT_EQ(a.IsEW, split);
        EXPECT_TRUE(a.AppliesToPartner);
        EXPECT_EQ(a.BoardNumber, 9);
        EXPECT_EQ(a.SessionNumber, 1);
        EXPECT_DOUBLE_EQ(a.AdjustmentAmount, 3);
        EXPECT_EQ(a.Reason, QStringLiteral("why"));
    }
    cAdjustments back(result);
    QStringList warnings;
    // Version 15 has a field for the side but still none for the session, so there is one more
    // number before the amount than at version 11.
    BinaryReader v15(RecordBytes().i16(1).i16(0).i16(4).i16(0).i16(0).i16(0).i16(-2).str("").data());
    back.Restore(v15, 15, warnings);
    EXPECT_EQ(back.Adjustment(1)->SessionNumber, 1);
    EXPECT_FALSE(back.Adjustment(1)->IsEW);
}

TEST_F(AdjustmentsTest, ADamagedListLeavesTheListAsItWas)
{
    Add(adjustkind::kTotal, 1, 0, 1, QStringLiteral("kept"));
    QStringList warnings;
    const QByteArray whole = RecordBytes()
                                 .i16(2)
                                 .i16(0)
                                 .i16(7)
                                 .i16(0)
                                 .i16(0)
                                 .i16(0)
                                 .i16(1)
                                 .f64(3)
                                 .str("a")
                                 .i16(0)
                                 .i16(8)
                                 .i16(0)
                                 .i16(0)
                                 .i16(0)
                                 .i16(1)
                                 .f64(3)
                                 .str("b")
                                 .data();
    // The cuts fall inside the first entry's kind, inside its amount, and one byte before the end
    // of the second entry. The last one has a complete first entry, which must not be added
    // either: the list changes only after everything has been read.
    for (qsizetype cut : {qsizetype(3), qsizetype(20), whole.size() - 1}) {
        SCOPED_TRACE(cut);
        BinaryReader in(whole.left(cut));
        const std::optional<Error> raised = RaisedBy([&] { list.Restore(in, 38, warnings); });
        ASSERT_TRUE(raised.has_value());
        EXPECT_EQ(raised->number(), err::InputPastEndOfFile);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Adjustment(1)->Reason, QStringLiteral("kept"));
    }
    // A file that ends before the list is not an error.
    for (qsizetype cut : {qsizetype(0), qsizetype(1)}) {
        BinaryReader in(whole.left(cut));
        list.Restore(in, 38, warnings);
        EXPECT_EQ(list.Count(), 1);
    }
    BinaryReader in(whole);
    list.Restore(in, 38, warnings);
    ASSERT_EQ(list.Count(), 3);  // appended
    EXPECT_EQ(list.Adjustment(3)->Reason, QStringLiteral("b"));
}

}  // namespace
}  // namespace qm

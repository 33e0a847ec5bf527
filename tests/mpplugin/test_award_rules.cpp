// The award scale: the checks on an event, the scale by type, level and length, ties,
// the team share and the strata.
#include "plugins/mp_ebu/Calculator.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

namespace qm::mpebu {
namespace {

// Checks the scale that Initialise works out from an event and how the award calls read it. The
// defaults here describe a club event that is accepted, so a case names only the fields that
// matter to it. Start writes the figures through the setters before it calls Initialise, which
// needs them. GetAward then takes a place and its ties from the scale, while GetAwardStrat also
// needs the field of each stratum. A refused event raises an error; too few boards or a later
// session only return false.
struct Event {
    qint16 type = 1;
    qint16 level = 1;
    qint16 colour = 0;
    qint16 tables = 10;
    qint16 boards = 24;   // most, fewest and in the whole event
    qint16 duration = 0;  // whole event when it differs from boards
    qint16 pairsPerTeam = 0;
};

// Writes the event into the calculator and initialises it.
bool Start(Calculator& c, const Event& e)
{
    c.setFullTables(e.tables);
    c.setTotalTables(e.tables);
    c.setMaxBoardCount(e.boards);
    c.setMinBoardCount(e.boards);
    c.setTotalDuration(e.duration ? e.duration : e.boards);
    c.setPairsPerTeam(e.pairsPerTeam);
    return c.Initialise(e.type, 0, 1, e.level, e.colour);
}

TEST(EbuAwards, TenTablesOfTwentyFourBoardsGiveTheClubScale)
{
    Calculator c;
    ASSERT_TRUE(Start(c, Event{}));
    EXPECT_EQ(c.getMinBoardsToGetMPs(), 12);
    // Two thirds of ten tables is 6.67, counted as 7. Seven places at 6 a place give 42 at the
    // top, and the eighth gets nothing.
    const char* expected[] = {"42:0", "36:0", "30:0", "24:0", "18:0", "12:0", "6:0", ""};
    for (int place = 1; place <= 8; ++place)
        EXPECT_EQ(c.GetAward(place, 1, 20), QString::fromLatin1(expected[place - 1])) << "place " << place;
    // Ties share the places they cover; one that runs off the scale is raised to 6.
    EXPECT_EQ(c.GetAward(2, 2, 20), QStringLiteral("33:0"));
    // Places 7 and 8 hold 6 and nothing, an average of 3, which is below the least award. The next
    // case starts beyond the scale, so it is not raised and stays empty.
    EXPECT_EQ(c.GetAward(7, 2, 20), QStringLiteral("6:0"));
    EXPECT_EQ(c.GetAward(8, 3, 20), QString());
    // Place 0 takes the top award: the places above it are counted towards zero.
    EXPECT_EQ(c.GetAward(0, 1, 20), QStringLiteral("42:0"));
    EXPECT_EQ(c.GetAward(1, 0, 20), QString());
}

TEST(EbuAwards, RefusedEventsRaiseTheirReason)
{
    struct Case {
        Event event;
        const char* message;
    };
    // Fields must be named in the order Event declares them, and those left out keep its defaults.
    // Type 7 is refused for the 36 boards of the whole event, although its card has only 24.
    const Case cases[] = {
        {{.type = 1, .tables = 2},
         "You need at least three tables to award EBU Master Points in a single winner pairs competition"},
        {{.type = 4, .tables = 4},
         "You need at least five tables to award EBU Master Points in a two-winner competition"},
        {{.type = 6, .tables = 1},
         "You need at least two tables to award EBU Master Points in an individual competition"},
        {{.type = 7, .tables = 20, .boards = 24, .duration = 36},
         "EBU Master Points not currently supported for Swiss Pairs or Swiss Teams competitions of more than 35 "
         "boards"},
        {{.type = 11, .tables = 3},
         "You need at least four tables to award EBU Master Points in Swiss Pairs or Teams competition"},
        {{.type = 8, .tables = 20, .duration = 36},
         "EBU Master Points not currently supported for round robin teams competitions of more than 35 boards"},
        {{.type = 9, .tables = 2},
         "You need at least three tables to award EBU Master Points in a round robin or Swiss teams competition"},
        {{.type = 10}, "EBU Master Points not yet supported for Team Matches"},
        {{.type = 12}, "Unrecognised competition type for EBU Master Points."},
        {{.type = 0}, "Unrecognised competition type for EBU Master Points."},
        {{.colour = 1}, "EBU Green points not yet supported.  Please calculate by hand."},
    };
    for (const Case& k : cases) {
        Calculator c;
        EXPECT_TRUE(ExpectError([&] { Start(c, k.event); }, kUserError, QString::fromLatin1(k.message),
                                QStringLiteral("ZelMP_EBU")))
            << "type " << k.event.type;
        // A refusal past the session check has already set the board minimum.
        EXPECT_EQ(c.getMinBoardsToGetMPs(), 12);
    }
    Calculator c;
    EXPECT_TRUE(Start(c, Event{.type = 1, .tables = 3}));
}

TEST(EbuAwards, ALaterSessionGivesNoAwardAndKeepsTheScale)
{
    Calculator c;
    ASSERT_TRUE(Start(c, Event{}));
    // Two tables would be refused, and a card of 60 boards would raise the minimum above 12, if
    // the call got that far. It returns false instead, so the session is checked before both and
    // the earlier results stay.
    c.setFullTables(2);
    c.setMaxBoardCount(60);
    EXPECT_FALSE(c.Initialise(1, 1, 2, 1, 0));
    EXPECT_EQ(c.getMinBoardsToGetMPs(), 12);
    EXPECT_EQ(c.GetAward(1, 1, 20), QStringLiteral("42:0"));
}

TEST(EbuAwards, NoScaleBeforeInitialise)
{
    Calculator c;
    EXPECT_EQ(c.GetAward(1, 1, 20), QString());
    EXPECT_EQ(c.GetAwardStrat(2, {1, 1}, {1, 1}), QStringLiteral("0"));
}

TEST(EbuAwards, BoardsNeededFollowTheLongestCard)
{
    Calculator c;
    c.setFullTables(10);
    c.setMaxBoardCount(40);
    // One board short of the 14 that a 40-board card calls for. Initialise then returns false and
    // does not raise, unlike for a refused event, and the minimum can still be read.
    c.setMinBoardCount(13);
    c.setTotalDuration(40);
    EXPECT_FALSE(c.Initialise(1, 0, 1, 1, 0));
    EXPECT_EQ(c.getMinBoardsToGetMPs(), 14);
    c.setMinBoardCount(14);
    EXPECT_TRUE(c.Initialise(1, 0, 1, 1, 0));
    // Short events need 12 boards whatever the card.
    c.setMaxBoardCount(24);
    c.setMinBoardCount(11);
    EXPECT_FALSE(c.Initialise(1, 0, 1, 1, 0));
    EXPECT_EQ(c.getMinBoardsToGetMPs(), 12);
}

TEST(EbuAwards, ScaleByTypeLevelAndLength)
{
    struct Case {
        Event event;
        qint16 place;
        const char* award;
    };
    // The card decides how many tables count, and the length of the whole event changes the
    // level's factor. With 24 boards and a duration of 72 the tables still count as two thirds, so
    // level 1 goes from 42 to 63, half as much again. Level 2 goes from 1.5 to 2 times 42, while
    // level 6 stays at 6 times. Type 5 drops by 3 a place, from 18 to 6 at place 5.
    const Case cases[] = {
        {{.tables = 10, .boards = 17}, 1, "30:0"},  // under 18 boards: half the tables
        {{.tables = 10, .boards = 18}, 1, "42:0"},  // from 18: two thirds
        {{.tables = 10, .boards = 36}, 1, "60:0"},  // from 36: every table
        {{.level = 1, .boards = 24, .duration = 72}, 1, "63:0"},
        {{.level = 2, .boards = 24}, 1, "63:0"},
        {{.level = 2, .boards = 24, .duration = 72}, 1, "84:0"},
        {{.level = 3, .boards = 24, .duration = 72}, 1, "126:0"},
        {{.level = 4, .boards = 24}, 1, "126:0"},
        {{.level = 5, .boards = 24, .duration = 72}, 1, "252:0"},
        {{.level = 6, .boards = 24}, 1, "252:0"},
        {{.level = 6, .boards = 24, .duration = 72}, 1, "252:0"},
        {{.level = 0, .boards = 24}, 1, "42:0"},
        {{.type = 3, .tables = 5, .boards = 36}, 1, "30:0"},
        {{.type = 3, .tables = 5, .boards = 36}, 3, "10:0"},
        {{.type = 5, .tables = 4, .boards = 24}, 1, "18:0"},
        {{.type = 5, .tables = 4, .boards = 24}, 5, "6:0"},
        {{.type = 5, .tables = 4, .boards = 24}, 6, "6:0"},  // 3, raised to 6
        {{.type = 5, .tables = 4, .boards = 24}, 7, ""},
        {{.type = 6, .tables = 4, .boards = 24}, 1, "30:0"},
        {{.type = 7, .tables = 6, .boards = 24}, 1, "24:0"},
        {{.colour = 2}, 1, "42:2"},
    };
    for (const Case& k : cases) {
        Calculator c;
        Start(c, k.event);
        EXPECT_EQ(c.GetAward(k.place, 1, 0), QString::fromLatin1(k.award))
            << "type " << k.event.type << " level " << k.event.level << " boards " << k.event.boards << " duration "
            << k.event.duration << " place " << k.place;
    }
}

TEST(EbuAwards, TeamMembersShareTheAward)
{
    struct Case {
        qint16 pairsPerTeam;
        const char* first;
        const char* second;
    };
    // A value of 5 or 6 leaves three quarters of what 4 gives, and 7 leaves half. Second place
    // gets half of first, so 15 leads to 7.5, given as 8.
    const Case cases[] = {{4, "20:0", "10:0"}, {5, "15:0", "8:0"}, {6, "15:0", "8:0"}, {7, "10:0", "5:0"}};
    for (const Case& k : cases) {
        Calculator c;
        ASSERT_TRUE(Start(c, Event{.type = 9, .tables = 6, .boards = 24, .pairsPerTeam = k.pairsPerTeam}));
        EXPECT_EQ(c.GetAward(1, 1, 6), QString::fromLatin1(k.first)) << k.pairsPerTeam;
        EXPECT_EQ(c.GetAward(2, 1, 6), QString::fromLatin1(k.second)) << k.pairsPerTeam;
    }
}

TEST(EbuAwards, ScaleBeyondSixteenBitsOverflows)
{
    Calculator c;
    // At 40 boards every table counts, so the top would be 30000 x 6 = 180000, beyond the 32767 a
    // signed 16-bit number can hold. The error keeps a wrapped figure out of the scale, and the
    // same calculator can be started again afterwards.
    EXPECT_TRUE(ExpectError([&] { Start(c, Event{.tables = 30000, .boards = 40}); }, err::Overflow, "Overflow"));
    ASSERT_TRUE(Start(c, Event{}));
    EXPECT_TRUE(ExpectError([&] { c.GetAward(32767, 1, 0); }, err::Overflow, "Overflow"));
}

TEST(EbuStrata, BestAwardOverTheCompetitorsStrata)
{
    Calculator c;
    ASSERT_TRUE(Start(c, Event{}));
    // The fields have to be set before GetAwardStrat, because a place earns something only in the
    // top third of its stratum's field.
    c.SetFieldInStratum(1, 12, 12);
    c.SetFieldInStratum(2, 6, 6);
    // Fifth of twelve misses the top third of stratum 1; first of six in stratum 2
    // takes 42 x 4/6 = 28 exactly.
    EXPECT_EQ(c.GetAwardStrat(2, {5, 1}, {1, 1}), QStringLiteral("28"));
    // Both strata qualify here, and 42 x 5/6 = 35 from stratum 1 beats the 28 from stratum 2.
    EXPECT_EQ(c.GetAwardStrat(2, {1, 1}, {1, 1}), QStringLiteral("35"));
    // Only the strata up to the competitor's own count.
    EXPECT_EQ(c.GetAwardStrat(1, {5, 1}, {1, 1}), QStringLiteral("0"));
    // A tie shares the award; the first stratum without a tie count ends the search.
    EXPECT_EQ(c.GetAwardStrat(2, {5, 1}, {1, 2}), QStringLiteral("14"));
    // Stratum 2 alone would give 28, but the 0 for stratum 1 stops the search before it gets
    // there.
    EXPECT_EQ(c.GetAwardStrat(2, {1, 1}, {0, 1}), QStringLiteral("0"));
    // A small award is raised to 6 less the stratum.
    c.SetFieldInStratum(3, 30, 30);
    // Place 40 is outside the top third of strata 1 and 2. Place 10 of 30 is just inside, but the
    // scale of seven places has nothing for it, so it gets the least award, 6 - 3 = 3.
    EXPECT_EQ(c.GetAwardStrat(3, {40, 40, 10}, {1, 1, 1}), QStringLiteral("3"));

    Calculator two;
    ASSERT_TRUE(Start(two, Event{.type = 3, .tables = 17, .boards = 36}));
    two.SetFieldInStratum(1, 60, 60);
    two.SetFieldInStratum(2, 10, 10);
    EXPECT_EQ(two.GetAwardStrat(2, {20, 1}, {1, 1}), QStringLiteral("63"));
}

TEST(EbuStrata, FieldsAndQuorum)
{
    Calculator pairs;
    ASSERT_TRUE(Start(pairs, Event{.type = 1}));
    // A third of 12 is 4, so fourth place still counts and gets 24 x 5/6 = 20. A field of 9 would
    // end at third place, which is what the two-winner case below shows.
    pairs.SetFieldInStratum(1, 12, 9);
    EXPECT_EQ(pairs.GetAwardStrat(1, {4}, {1}), QStringLiteral("20"));  // field 12: place 4 qualifies

    Calculator twoWinner;
    ASSERT_TRUE(Start(twoWinner, Event{.type = 3, .tables = 10}));
    twoWinner.SetFieldInStratum(1, 12, 9);  // two winners: the smaller field
    EXPECT_EQ(twoWinner.GetAwardStrat(1, {4}, {1}), QStringLiteral("0"));
    EXPECT_EQ(twoWinner.GetAwardStrat(1, {3}, {1}), QStringLiteral("18"));

    pairs.SetFieldInStratum(2, 3, 3);
    pairs.SetFieldInStratum(3, 2, 2);
    EXPECT_TRUE(pairs.QuorumInStratum(2));
    EXPECT_FALSE(pairs.QuorumInStratum(3));
    EXPECT_FALSE(pairs.QuorumInStratum(4));

    for (qint16 stratum : {0, 5}) {
        EXPECT_TRUE(ExpectError([&] { pairs.SetFieldInStratum(stratum, 3, 3); }, err::SubscriptOutOfRange,
                                "Subscript out of range"));
        EXPECT_TRUE(
            ExpectError([&] { pairs.QuorumInStratum(stratum); }, err::SubscriptOutOfRange, "Subscript out of range"));
    }
    EXPECT_TRUE(ExpectError(
        [&] {
            // There are five places and five tie counts, so the lists are long enough and it is
            // the fifth stratum itself that is out of range.
            pairs.GetAwardStrat(5, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1});
        },
        err::SubscriptOutOfRange, "Subscript out of range"));
    // Lists shorter than the competitor's strata.
    EXPECT_TRUE(
        ExpectError([&] { pairs.GetAwardStrat(2, {1}, {1}); }, err::SubscriptOutOfRange, "Subscript out of range"));
}

TEST(EbuStrata, StratifiedEventsAreClubPairsOrIndividualsOnly)
{
    const QString source = QStringLiteral("ZelMP_EBU");
    Calculator c;
    ASSERT_TRUE(Start(c, Event{}));
    c.SetStratified();

    // The refused event still leaves its type and colour in the calculator, and SetStratified
    // judges by those. The next event has colour 0 again, so it gets past the club level check and
    // meets the one on its type.
    EXPECT_THROW(Start(c, Event{.colour = 1}), Error);
    EXPECT_TRUE(ExpectError([&] { c.SetStratified(); }, kUserError,
                            "Stratification currently only supported for Club Level (or non Masterpointed) "
                            "competitions.",
                            source));
    EXPECT_THROW(Start(c, Event{.type = 7, .boards = 36}), Error);
    EXPECT_TRUE(ExpectError([&] { c.SetStratified(); }, kUserError,
                            "Stratification currently only supported for pairs and individual competitions.", source));
    ASSERT_TRUE(Start(c, Event{.type = 6}));
    // Set after Start, because SetStratified reads the flag itself. The individual event passes
    // the two earlier checks, which leaves this one to refuse it.
    c.setQualiFinal(true);
    EXPECT_TRUE(
        ExpectError([&] { c.SetStratified(); }, kUserError, "Stratification not supported for Qualifinals.", source));
}

TEST(EbuAwards, EachCalculatorKeepsItsOwnScale)
{
    Calculator first;
    ASSERT_TRUE(Start(first, Event{}));
    Calculator second;
    ASSERT_TRUE(Start(second, Event{.type = 5, .level = 2, .colour = 0, .tables = 4}));
    // The share is taken when the award is read, not when the scale is made. For type 5 with four
    // tables, 18 at level 1 becomes 27 at level 2, and half of that, 13.5, comes out as 14.
    second.setPairsPerTeam(7);
    EXPECT_EQ(first.GetAward(1, 1, 0), QStringLiteral("42:0"));
    EXPECT_EQ(second.GetAward(1, 1, 0), QStringLiteral("14:0"));
}

}  // namespace
}  // namespace qm::mpebu

// The movement records: defaults, rounds and boards, tables in order, forced Mitchell
// and missing pairs.
#include "platform/Error.h"
#include "wirelessdb/SectionInfo.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Builds a round whose boards are a plain range. Fields not set here, such as the session and
// round numbers, keep the values of a new record.
bmProRound RoundOf(qint16 ns, qint16 ew, qint16 first, qint16 last)
{
    bmProRound round;
    round.NSPair = ns;
    round.EWPair = ew;
    round.SetFirstBoard(first);
    round.SetLastBoard(last);
    return round;
}

// A table with one round per entry of boards: {first, last}, pairs t v t+10.
bmTableMovement TableOf(qint16 number, std::initializer_list<std::pair<qint16, qint16>> boards)
{
    bmTableMovement table;
    table.TableNumber = number;
    // Raised before each use, so rounds go in as 1, 2, 3 and so on, without the gap that SetRound
    // refuses.
    qint16 r = 0;
    for (const auto& [first, last] : boards)
        table.SetRound(++r, RoundOf(number, static_cast<qint16>(number + 10), first, last));
    return table;
}

TEST(WirelessRecords, NewAndClearedSection)
{
    bmSectionInfo info;
    EXPECT_EQ(info.SessionNo, 1);
    EXPECT_EQ(info.BoardSetsPerRound, 1);
    EXPECT_TRUE(info.UniqueCompetitorNumbering);
    EXPECT_EQ(info.SectionNo(), 1);
    EXPECT_EQ(info.NumberOfTables(), 0);
    EXPECT_EQ(info.MaxRounds(), 0);
    EXPECT_FALSE(info.ForcedMitchell());

    info.MovementName = QStringLiteral("Mitchell 2");
    info.NumberOfTeams = 4;
    info.PairNoMap = QStringLiteral("map");
    info.BoardSetGroupInfo = QStringLiteral("groups");
    info.SetMissingPairsString(QStringLiteral("3"));
    info.SessionNo = 2;
    info.BoardSetsPerRound = 3;
    info.isSwiss = true;
    info.SetSectionNo(4);
    info.SetForcedMitchell(true);
    info.AddOrUpdate(TableOf(1, {{1, 2}}));
    // Clear keeps the names, team count, maps and missing pairs, but returns the session, board
    // sets, Swiss flag, section number and tables to a new record's values. A reused record thus
    // carries the old missing pairs until they are set again.
    info.Clear();
    EXPECT_EQ(info.MovementName, QStringLiteral("Mitchell 2"));
    EXPECT_EQ(info.NumberOfTeams, 4);
    EXPECT_EQ(info.PairNoMap, QStringLiteral("map"));
    EXPECT_EQ(info.BoardSetGroupInfo, QStringLiteral("groups"));
    EXPECT_EQ(info.MissingPairsString(), QStringLiteral("3"));
    EXPECT_EQ(info.SessionNo, 1);
    EXPECT_EQ(info.BoardSetsPerRound, 1);
    EXPECT_FALSE(info.isSwiss);
    EXPECT_EQ(info.SectionNo(), 1);
    EXPECT_EQ(info.NumberOfTables(), 0);
    EXPECT_FALSE(info.ForcedMitchell());  // not known again, and no table asks for it
}

TEST(WirelessRecords, RoundsAreContiguous)
{
    bmTableMovement table;
    try {
        // The table is empty, so round 2 would leave a gap. The call must raise and add nothing.
        table.SetRound(2, RoundOf(1, 2, 1, 2));
        ADD_FAILURE() << "round 2 without round 1";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), -2147221504);
        EXPECT_EQ(e.source(), QStringLiteral("bmTableMovement"));
        EXPECT_EQ(e.description(), QStringLiteral("Rounds within bmpro movement list must be contiguous"));
    }
    EXPECT_EQ(table.NumberOfRounds(), 0);
    table = TableOf(1, {{1, 2}, {3, 4}, {5, 6}});
    // Setting a round that exists replaces it in place, so the count stays at 3 and only rounds 1
    // to 3 can be read.
    table.SetRound(1, RoundOf(7, 8, 9, 10));
    EXPECT_EQ(table.NumberOfRounds(), 3);
    EXPECT_EQ(table.Round(1).NSPair, 7);
    EXPECT_EQ(table.Round(1).FirstBoard(), 9);
    EXPECT_THROW(table.Round(4), Error);
    EXPECT_THROW(table.Round(0), Error);
    table.Clear();
    EXPECT_EQ(table.NumberOfRounds(), 0);
}

TEST(WirelessRecords, BoardsAsRangeOrList)
{
    bmProRound round = RoundOf(1, 2, 5, 8);
    EXPECT_EQ(round.boardList(), QStringLiteral("5,6,7,8"));
    EXPECT_FALSE(round.MultipleBoardSets());
    // The first and last boards now come from the list, 1 and 4, while the range 5 to 8 is kept
    // underneath. Setting a null list brings that range back.
    round.SetBoardList(QStringLiteral("1,3-4"));
    EXPECT_EQ(round.FirstBoard(), 1);
    EXPECT_EQ(round.LastBoard(), 4);
    EXPECT_TRUE(round.MultipleBoardSets());
    EXPECT_EQ(round.boardList(), QStringLiteral("1,3,4"));
    round.SetBoardList(QString());
    EXPECT_EQ(round.boardList(), QStringLiteral("5,6,7,8"));
    round.SetBoardList(QStringLiteral("9&2"));
    // The first board is 5 from the earlier range, not 9 or 2 from the list, so the boards become
    // 5 and 6.
    round.SetLastBoard(6);  // a range again, the list forgotten
    EXPECT_FALSE(round.MultipleBoardSets());
    EXPECT_EQ(round.boardList(), QStringLiteral("5,6"));
    // Both bounds of a new record are 0, which reads as the single board 0, not as no boards.
    EXPECT_EQ(bmProRound().boardList(), QStringLiteral("0"));
}

TEST(WirelessRecords, ReplacedTableMovesToTheEnd)
{
    bmSectionInfo info;
    info.SetSectionNo(2);
    info.AddOrUpdate(TableOf(1, {{1, 2}, {5, 6}}));
    info.AddOrUpdate(TableOf(2, {{3, 4}, {7, 8}}));
    info.AddOrUpdate(TableOf(3, {{5, 6}, {3, 5}}));
    // The arguments are board and round. Tables 1 and 3 both have board 5 in round 2, and the
    // first in the stored order is the answer. Replacing table 1 moves it behind table 3 and so
    // changes the answer to 3.
    EXPECT_EQ(info.FindWherePlayed(5, 2), 1);
    info.AddOrUpdate(TableOf(1, {{1, 2}, {5, 6}, {9, 10}}));
    EXPECT_EQ(info.FindWherePlayed(5, 2), 3);
    EXPECT_EQ(info.NumberOfTables(), 3);
    EXPECT_EQ(info.MaxRounds(), 3);
    EXPECT_EQ(info.TableMovement(1).Section, 2);
    EXPECT_EQ(info.FindWherePlayed(9, 3), 1);
    // A board nobody plays in the round, or a round that no table has, gives 0, whereas asking for
    // a table that does not exist raises.
    EXPECT_EQ(info.FindWherePlayed(11, 1), 0);
    EXPECT_EQ(info.FindWherePlayed(1, 4), 0);
    EXPECT_THROW(info.TableMovement(4), Error);
    // The tables carry the section number too, so changing it must reach the ones already added.
    info.SetSectionNo(5);
    for (const bmTableMovement& table : info.Tables())
        EXPECT_EQ(table.Section, 5);
}

TEST(WirelessRecords, ForcedMitchellFromTheRoundsUntilSet)
{
    bmSectionInfo info;
    info.AddOrUpdate(TableOf(1, {{1, 2}}));
    EXPECT_FALSE(info.ForcedMitchell());
    bmTableMovement same = TableOf(2, {{3, 4}});
    // Pair 3 sits both ways in this round, and that makes the table ask for a forced Mitchell. The
    // section follows its tables until SetForcedMitchell is called; after that the set value wins,
    // even false.
    same.SetRound(2, RoundOf(3, 3, 5, 6));
    EXPECT_TRUE(same.MustBeForcedMitchell());
    info.AddOrUpdate(same);
    EXPECT_TRUE(info.ForcedMitchell());
    info.SetForcedMitchell(false);
    EXPECT_FALSE(info.ForcedMitchell());
}

TEST(WirelessRecords, MissingPairsBySide)
{
    // CheckMissing gives 0 for a missing pair and the pair's own number otherwise.
    struct Case {
        qint16 pair;
        bool ew;
        qint16 forced;    // CheckMissing under a forced Mitchell
        qint16 unforced;  // and without one
    };
    const Case cases[] = {
        {3, false, 0, 0}, {3, true, 3, 0},  {5, true, 0, 0},  {5, false, 5, 0},
        {7, true, 0, 0},  {7, false, 7, 0}, {4, false, 4, 4}, {9, false, 0, 0},
    };
    bmSectionInfo info;
    // Spaces and letter case do not matter. Under a forced Mitchell a number without a letter
    // means North-South, E or W means East-West, and S means North-South: 3 is missing as NS only,
    // 5 and 7 as EW only.
    info.SetMissingPairsString(QStringLiteral(" 3, 5E , 7w,9s"));
    info.SetForcedMitchell(true);
    for (const Case& c : cases)
        EXPECT_EQ(info.CheckMissing(c.pair, c.ew), c.forced) << c.pair << (c.ew ? " EW" : " NS");
    // Without a forced Mitchell the letters are ignored, so 5E makes pair 5 missing on both sides.
    info.SetForcedMitchell(false);
    for (const Case& c : cases)
        EXPECT_EQ(info.CheckMissing(c.pair, c.ew), c.unforced) << c.pair << (c.ew ? " EW" : " NS");
    info.SetMissingPairsString(QString());
    EXPECT_EQ(info.CheckMissing(3, false), 3);
}

}  // namespace
}  // namespace qm

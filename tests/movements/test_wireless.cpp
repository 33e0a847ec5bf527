// The movement in the wireless scoring database's form: the records written from
// generated and built movements (rover tables, split sets, the Swiss triple table,
// missing competitors under a competitor map), read back into new movements, held
// against the movement they came from, and the first difference told in words.
#include "tests/movements/MovementFixture.h"

#include "program/movements/TeamMovementInitialiser.h"
#include "program/movements/WizardSettings.h"
#include "wirelessdb/SectionInfo.h"

#include <functional>

namespace qm {
namespace {

// Turns movements into wireless records with BridgemateFormat and rebuilds them in new movements
// with SetBridgemateFormat, checking both the record's fields and the rebuilt seats and boards.
// The builder functions below set up the shared competition and host first, then call Make and lay
// out the rounds. Tests then write a record, perhaps alter it through EditRounds or CutRounds, and
// pass it to ReadBack. SameBasicMovementAs and CheckMatches finally hold the result against the
// source movement, which must stay usable after later calls to Make. The text here is the refusal
// expected when a record lacks its board groups but has a second stanza.
const QString kOldDatabase = QStringLiteral(
    "The wireless scoring database to which you are trying to connect was set up using an old version of Quillmark "
    "and does not contain sufficient information to reconstruct the movement");

class WirelessMovementTest : public MovementTest {
protected:
    // The host's default total has to be in place before the wizard runs, because the set size
    // comes from it: 21 boards over 7 sets give the 3 boards a set that the tests below expect.
    cMovement& Mitchell7()
    {
        host.defaultTotalBoards = 21;
        WizardSettings s;
        s.Choice = WizardChoice::Mitchell;
        s.Mitchell.Tables = 7;
        cMovement& m = Make();
        m.InitialiseFromWizard(1, s);
        return m;
    }

    cMovement& PublishedHowell()
    {
        cMovement& m = Make();
        m.InitialiseFromWizard(1, PublishedFourTableHowell());
        return m;
    }

    // Two sets a round at two tables, sets of 4 boards: table 1 plays sets 1 and 3
    // (boards 1-4 and 9-12), table 2 sets 2 and 4.
    cMovement& TwoSetsARound()
    {
        // With two sets a round, two consecutive Slot calls for one table fill a single round, so
        // the four calls make one round at two tables. The seats repeat in both slots because the
        // same pairs play both sets.
        cMovement& m = Make();
        Build()
            .SetsPerRound(2)
            .Slot(1, {.set = 1, .ns = 1, .ew = 2})
            .Slot(1, {.set = 3, .ns = 1, .ew = 2})
            .Slot(2, {.set = 2, .ns = 3, .ew = 4})
            .Slot(2, {.set = 4, .ns = 3, .ew = 4})
            .Rounds(1);
        // The second field is the set size and the fourth the sets it covers: four boards in each
        // of sets 1 to 4. Set 3 therefore starts at board 2 x 4 + 1 = 9. The groups are set before
        // the board ranges are made from them.
        m.SetBoardSetGroupsFromText(QStringLiteral("1;4;0;1-4;0;1"));
        m.MakeBoardRangeTable();
        return m;
    }

    // An individual of two tables and 13 players: 9 to 13 sit out round 1 and 1 to 5
    // round 2. Sets of 2 boards.
    cMovement& IndividualWithFiveRovers()
    {
        // The competition is put into individual format before the movement is made. It belongs to
        // the fixture and stays an individual afterwards, so a test that wants to read the record
        // into a pairs competition has to set the format back itself.
        competition.SetFormat(true, false, 0, 0);
        cMovement& m = Make();
        Build()
            .Slot(1, {.set = 1, .ns = 1, .ew = 2, .south = 3, .west = 4})
            .Slot(2, {.set = 2, .ns = 5, .ew = 6, .south = 7, .west = 8})
            .Slot(1, {.set = 2, .ns = 6, .ew = 9, .south = 10, .west = 11})
            .Slot(2, {.set = 1, .ns = 12, .ew = 13, .south = 7, .west = 8});
        m.SetBoardSetGroupsFromText(QStringLiteral("1;2;0;1-2;0;1"));
        m.MakeBoardRangeTable();
        return m;
    }

    // Two tables of pairs with pair 5 moving in: it sits out round 1, pair 4 round 2.
    cMovement& PairsWithOneRover()
    {
        // With one set a round, the second Slot call for a table is its round 2. Four of the five
        // pairs are seated in a round, which leaves exactly one for the rover table.
        cMovement& m = Make();
        Build()
            .Slot(1, {.set = 1, .ns = 1, .ew = 3})
            .Slot(2, {.set = 2, .ns = 2, .ew = 4})
            .Slot(1, {.set = 2, .ns = 1, .ew = 5})
            .Slot(2, {.set = 1, .ns = 2, .ew = 3});
        m.SetBoardSetGroupsFromText(QStringLiteral("1;3;0;1-2;0;1"));
        m.MakeBoardRangeTable();
        return m;
    }

    // Two teams of two pairs in a match, of section 1 or of a later section under
    // section letters, whose teams and pairs are numbered from 1001.
    cMovement& TeamMatch(int section = 1)
    {
        // Numbers restart in each section here, so a later section's teams need the section joined
        // to them. That section must exist and have its two teams before the draw names them.
        competition.SetFormat(false, false, 2, 2);
        competition.SetUniqueNumbersAcrossSections(false);
        if (section > 1) {
            competition.MakeSureSectionExists(1, section);
            competition.SetNumberOfTeams(1, section, 2);
        }
        cMovement& m = Make();
        m.SetPairsPerTeam(2);
        m.SetMatchPlay(true);
        cTeamMovementInitialiser draw;
        draw.SectionNo = section;
        // For section 2 this gives 1001, so the match is between teams 1001 and 1002, while its
        // tables and sets are still numbered 1 and 2.
        const int first = competition.MakeSectionAndNumber(section, 1);
        draw.Matches = {cMatchInitialiser{{first, first + 1}, {1, 2}, {1, 2}}};
        m.MakeFromTeamMoveInitialiser(draw, 24);
        return m;
    }

    // A new movement rebuilt from the record; the change for the competition is kept.
    cMovement& ReadBack(const bmSectionInfo& info)
    {
        // The source movement is left alone, so a test can compare the two afterwards. The section
        // number is not set here: callers that need a later section set it themselves. Each call
        // replaces the change kept from the call before.
        cMovement& m = Make();
        change = m.SetBridgemateFormat(info);
        return m;
    }

    // The record with every round of every table passed through edit.
    static bmSectionInfo EditRounds(const bmSectionInfo& info, const std::function<void(int, int, bmProRound&)>& edit)
    {
        // Starting from a whole copy keeps the name, groups, flags and the other header fields, so
        // a difference found later can only come from the edited rounds.
        bmSectionInfo out = info;
        // The loop walks the untouched record while the copies go into the new one, so replacing a
        // table never disturbs the list being walked.
        for (const bmTableMovement& table : info.Tables()) {
            bmTableMovement copy = table;
            for (int r = 1; r <= table.NumberOfRounds(); ++r) {
                // The round is a copy: what edit does to it counts only once SetRound puts it back
                // under the same number.
                bmProRound round = table.Round(static_cast<qint16>(r));
                edit(table.TableNumber, r, round);
                copy.SetRound(static_cast<qint16>(r), round);
            }
            out.AddOrUpdate(copy);
        }
        return out;
    }

    // The record with a table's rounds cut to the first `rounds`.
    static bmSectionInfo CutRounds(const bmSectionInfo& info, int table, int rounds)
    {
        // The rounds are emptied first and then refilled from the untouched record, so rounds 1 to
        // the limit keep their contents and the later ones are gone. The other tables stay as they
        // were, which gives a record whose tables differ in length.
        bmSectionInfo out = info;
        bmTableMovement copy = info.TableMovement(static_cast<qint16>(table));
        copy.Clear();
        for (int r = 1; r <= rounds; ++r)
            copy.SetRound(static_cast<qint16>(r),
                          info.TableMovement(static_cast<qint16>(table)).Round(static_cast<qint16>(r)));
        out.AddOrUpdate(copy);
        return out;
    }

    // Turns the exception CheckMatches throws at a difference into its text, so that tests can
    // compare strings; an empty string means that no difference was found. Only Error is caught,
    // so an exception of another type still fails the test.
    static QString CheckMessage(const cMovement& mine, const cMovement& other)
    {
        try {
            mine.CheckMatches(other);
        } catch (const Error& e) {
            return e.description();
        }
        return QString();
    }

    // Holds what the last ReadBack would alter in the competition. Reading a record does not touch
    // the competition; that happens only when a test calls ApplyTo.
    BridgemateFormatChange change;
};

// ---- Writing ------------------------------------------------------------------

TEST_F(WirelessMovementTest, AScoreSheetOnlyCardCannotBeWritten)
{
    // Make leaves the new movement in the fixture's movement member, which is why its result can
    // be dropped here and the movement still reached below.
    Make();
    Build().ScoreSheet(3);
    EXPECT_TRUE(ExpectError([&] { (void)movement->BridgemateFormat(); }, kUserError,
                            "Cannot generate wireless scoring movement from score-sheet-only movement card",
                            QStringLiteral("cMovement")));
}

// Checks a record field by field against known values, so that an error made alike in writing and
// reading, which a round trip would hide, still shows.
TEST_F(WirelessMovementTest, SevenTableMitchellIsWrittenWithItsGroupsCodesAndRounds)
{
    const bmSectionInfo info = Mitchell7().BridgemateFormat();
    EXPECT_EQ(info.MovementName, QStringLiteral("7-Table Mitchell"));
    EXPECT_EQ(info.BoardSetGroupInfo, QStringLiteral("1;3;0;1&2&3&4&5&6&7;0;1"));
    EXPECT_EQ(info.Flags, 2);
    EXPECT_EQ(info.BoardsPerSet, 3);
    EXPECT_EQ(info.PairNoMap, QString());
    EXPECT_EQ(info.MissingPairsString(), QString());
    EXPECT_EQ(info.NumberOfTables(), 7);
    EXPECT_EQ(info.MaxRounds(), 7);

    const bmTableMovement& table1 = info.TableMovement(1);
    EXPECT_EQ(table1.BoardMovementInstructions, QStringLiteral("#7"));
    EXPECT_EQ(table1.NSMovementInstructions, QStringLiteral("#1N"));
    EXPECT_EQ(table1.EWMovementInstructions, QStringLiteral("#2E"));
    // In round 2 table 1 has the pair that started at table 7, number 14, since #2E sends
    // East-West up one table and the last table feeds the first. It plays set 2, whose boards run
    // from 1 x 3 + 1 = 4 to 6.
    const bmProRound& round2 = table1.Round(2);
    EXPECT_EQ(round2.RoundNo, 2);
    EXPECT_EQ(round2.NSPair, 1);
    EXPECT_EQ(round2.EWPair, 14);
    EXPECT_EQ(round2.FirstBoard(), 4);
    EXPECT_EQ(round2.LastBoard(), 6);
    EXPECT_FALSE(round2.MultipleBoardSets());
}

// A teams draw seats section B's pairs joined with the section (B1 as 1001); the
// terminals show each by its number within the section, as they show section B's
// pairs of a card, and send it back so.
TEST_F(WirelessMovementTest, ALaterSectionsTeamsAreWrittenByTheirNumbersWithinTheSection)
{
    cMovement& m = TeamMatch(2);
    const bmSectionInfo info = m.BridgemateFormat();
    EXPECT_EQ(info.SectionNo(), 2);
    for (int table = 1; table <= 2; ++table)
        for (int round = 1; round <= m.RoundsAtTable(table); ++round) {
            const bmProRound& written =
                info.TableMovement(static_cast<qint16>(table)).Round(static_cast<qint16>(round));
            // Makes sure the movement itself still holds the joined number; otherwise taking off
            // 1000 below would prove nothing. Pair 1001 is written as 1.
            EXPECT_GT(m.NSAtTable(table, round, false), 1000);
            EXPECT_EQ(written.NSPair, m.NSAtTable(table, round, false) - 1000) << table << " " << round;
            EXPECT_EQ(written.EWPair, m.EWAtTable(table, round, false) - 1000) << table << " " << round;
        }
}

// Sets 1 and 3 are not adjacent, so a first and a last board could not describe the round: 1 to 12
// would take in set 2, which is at the other table. The record therefore lists the eight boards
// and still counts one round.
TEST_F(WirelessMovementTest, TwoSetsARoundAreWrittenAsOneBoardList)
{
    const bmSectionInfo info = TwoSetsARound().BridgemateFormat();
    EXPECT_EQ(info.BoardSetsPerRound, 2);
    EXPECT_EQ(info.TableMovement(1).NumberOfRounds(), 1);
    EXPECT_EQ(info.TableMovement(1).Round(1).boardList(), QStringLiteral("1,2,3,4,9,10,11,12"));
    EXPECT_TRUE(info.TableMovement(1).Round(1).MultipleBoardSets());

    // Read back, the round's first set is that of its lowest board, the second that
    // of its highest.
    const cMovement& back = ReadBack(info);
    // With four boards a set, board 1 lies in set 1 and board 12 in set 3. At table 2 the lowest
    // board is 5 and the highest 16, which gives sets 2 and 4.
    EXPECT_EQ(Ints(back.Table(1).BoardSet), (std::vector<int>{1, 3}));
    EXPECT_EQ(Ints(back.Table(2).BoardSet), (std::vector<int>{2, 4}));
}

// Three numberings meet here: the movement's own seat numbers, the competitors they stand for, and
// the missing list, which the record keeps in movement numbers although the movement keeps
// competitors.
TEST_F(WirelessMovementTest, MissingCompetitorsAreWrittenByMovementNumberWithoutChangingTheMovement)
{
    // The block from 15 and the bare number 17 below rely on numbers that are unique over the
    // sections, so the test stops here if the fixture's default changes.
    ASSERT_TRUE(competition.UniqueNumbersAcrossSections());
    cMovement& m = Make();
    MovementBuilder b = Build();
    Mitchell(b, 4, 4);
    m.SetBoardSetGroupsFromText(QStringLiteral("1;3;0;1-4;0;1"));
    m.MakeBoardRangeTable();
    // Seat number n now stands for competitor 14 + n, so the eight pairs are 15 to 22 and
    // competitor 17 is movement number 3.
    m.SetContiguousBlock(15);
    m.MissingPlayer(17, false, true);

    // The record is written twice on purpose. If writing turned the movement's own missing list
    // into movement numbers, the second record or the list checked after it would no longer agree
    // with competitor 17.
    const bmSectionInfo first = m.BridgemateFormat();
    EXPECT_EQ(first.PairNoMap, QStringLiteral("15,16,17,18,19,20,21,22"));
    EXPECT_EQ(first.MissingPairsString(), QStringLiteral("3"));
    EXPECT_EQ(m.BridgemateFormat().MissingPairsString(), QStringLiteral("3"));
    ASSERT_EQ(m.GetMissingPlayers().size(), 1u);
    EXPECT_EQ(m.GetMissingPlayers().front().SectionAndNumber(), 17);
    // The seats are written as the competitors they stand for.
    EXPECT_EQ(first.TableMovement(1).Round(1).NSPair, 15);

    // Read back, movement number 3 stands for 17 again, which is marked missing.
    const cMovement& back = ReadBack(first);
    // The map brings 3 back to 17. The seat number still stands for that competitor, but the
    // lookup of who sits at table 3 gives 0 because the pair is missing.
    EXPECT_TRUE(back.IsMissing(17, false));
    EXPECT_EQ(back.CompetitorNoForSeat(3, false, false), 17);
    EXPECT_EQ(back.NSAtTable(3, 1, false), 0);
    EXPECT_TRUE(m.SameBasicMovementAs(back));
    EXPECT_EQ(CheckMessage(m, back), QString());
}

// Numbers repeat from section to section here, so a missing pair 4 has a meaning only together
// with its section. Both movements are therefore given section 2.
TEST_F(WirelessMovementTest, MissingCompetitorsOfALaterSectionReadBackWithinTheirSection)
{
    competition.SetUniqueNumbersAcrossSections(false);
    cMovement& m = Make();
    m.SetSectionNo(2);
    MovementBuilder b = Build();
    Mitchell(b, 3, 3);
    m.SetBoardSetGroupsFromText(QStringLiteral("1;3;0;1-3;0;1"));
    m.MakeBoardRangeTable();
    m.MissingPlayer(4, false, true);

    const bmSectionInfo info = m.BridgemateFormat();
    EXPECT_EQ(info.MissingPairsString(), QStringLiteral("4"));
    cMovement& back = Make();
    // The section is set before the record is read, so that the missing number 4 is taken as pair
    // 4 of section 2. ReadBack makes its movement and reads in one step, which leaves no room for
    // this, so the two steps are written out.
    back.SetSectionNo(2);
    back.SetBridgemateFormat(info);
    EXPECT_TRUE(back.IsMissing(4, true));
    // In three tables pairs 4 to 6 start East-West, so the missing pair 4 leaves the East-West
    // seat of table 1 empty in round 1.
    EXPECT_EQ(back.EWAtTable(1, 1, false), 0);
    EXPECT_EQ(CheckMessage(m, back), QString());
}

// Competitors who sit out are written at extra tables numbered after the real ones. Their rounds
// carry round number 0 and no boards, which sets them apart from rounds that are played.
TEST_F(WirelessMovementTest, RoverTablesFollowTheLastTable)
{
    const bmSectionInfo individual = IndividualWithFiveRovers().BridgemateFormat();
    EXPECT_TRUE(individual.Individual);
    // A rover table of an individual takes three players, in the NS, South and West fields, and
    // leaves EW at 0. Five players out need two such tables, numbered 3 and 4 after the two real
    // ones.
    ASSERT_EQ(individual.NumberOfTables(), 4);
    const bmProRound& first = individual.TableMovement(3).Round(1);
    // Players 9 to 13 sit out round 1: 9, 10 and 11 fill table 3, and 12 and 13 go on to table 4,
    // whose West stays 0. In round 2 the list starts again at table 3 with player 1.
    EXPECT_EQ((std::vector<int>{first.RoundNo, first.NSPair, first.EWPair, first.SouthPlayer, first.WestPlayer}),
              (std::vector<int>{0, 9, 0, 10, 11}));
    const bmProRound& second = individual.TableMovement(4).Round(1);
    EXPECT_EQ((std::vector<int>{second.NSPair, second.SouthPlayer, second.WestPlayer}), (std::vector<int>{12, 13, 0}));
    EXPECT_EQ(individual.TableMovement(3).Round(2).NSPair, 1);
    // The tables themselves carry South and West.
    EXPECT_EQ(individual.TableMovement(1).Round(2).SouthPlayer, 10);
    EXPECT_EQ(individual.TableMovement(1).Round(2).WestPlayer, 11);

    const bmSectionInfo pairs = PairsWithOneRover().BridgemateFormat();
    ASSERT_EQ(pairs.NumberOfTables(), 3);
    const bmTableMovement& rover = pairs.TableMovement(3);
    ASSERT_EQ(rover.NumberOfRounds(), 2);
    const bmProRound& r1 = rover.Round(1);
    // A pair needs only the NS field, so one rover table serves one pair a round: pair 5 in round
    // 1, pair 4 in round 2.
    EXPECT_EQ((std::vector<int>{r1.RoundNo, r1.NSPair, r1.EWPair, r1.FirstBoard(), r1.LastBoard()}),
              (std::vector<int>{0, 5, 0, 0, 0}));
    EXPECT_EQ(rover.Round(2).NSPair, 4);
}

TEST_F(WirelessMovementTest, ARoverTableNobodyNeedsInARoundKeepsItsRoundsInOrder)
{
    // Pairs 5 and 6 sit out rounds 1 and 3; in round 2 table 3 seats 1 v 4 and
    // nobody sits out.
    cMovement& m = Make();
    // A slot that names only a set leaves its seats empty: table 3 has boards in rounds 1 and 3
    // but no players. That is what puts pairs 5 and 6 out in those rounds.
    Build()
        .Slot(1, {.set = 1, .ns = 1, .ew = 2})
        .Slot(2, {.set = 2, .ns = 3, .ew = 4})
        .Slot(3, {.set = 3})
        .Slot(1, {.set = 2, .ns = 5, .ew = 2})
        .Slot(2, {.set = 3, .ns = 3, .ew = 6})
        .Slot(3, {.set = 1, .ns = 1, .ew = 4})
        .Slot(1, {.set = 3, .ns = 1, .ew = 2})
        .Slot(2, {.set = 1, .ns = 3, .ew = 4})
        .Slot(3, {.set = 2});
    m.SetBoardSetGroupsFromText(QStringLiteral("1;3;0;1-3;0;1"));
    m.MakeBoardRangeTable();
    // Declared outside the assertion because the assignment happens inside the macro and the
    // record is still needed after it.
    bmSectionInfo info;
    ASSERT_NO_THROW(info = m.BridgemateFormat());
    ASSERT_EQ(info.NumberOfTables(), 5);
    const bmTableMovement& second = info.TableMovement(5);
    ASSERT_EQ(second.NumberOfRounds(), 3);
    // Table 5 is the second rover table and holds pair 6. Round 2 must be there with a 0: left
    // out, the next entry would be taken for round 2 and pair 6 would be shown out in the wrong
    // round.
    EXPECT_EQ((std::vector<int>{second.Round(1).NSPair, second.Round(2).NSPair, second.Round(3).NSPair}),
              (std::vector<int>{6, 0, 6}));
}

TEST_F(WirelessMovementTest, ARoverIsWrittenAsTheCompetitorItIs)
{
    // Read back with movement number n standing for competitor 6 - n, the rover
    // (competitor 5) is movement number 1: written as 5, not mapped a second time.
    bmSectionInfo info = PairsWithOneRover().BridgemateFormat();
    // Changing only the map leaves the seats written as competitors; reading has to turn them back
    // into movement numbers. Competitor 5, who enters at table 1 East-West in round 2, becomes 6 -
    // 5 = 1.
    info.PairNoMap = QStringLiteral("5,4,3,2,1");
    const cMovement& back = ReadBack(info);
    EXPECT_EQ(back.Table(1).EW.at(2), 1);
    const bmSectionInfo again = back.BridgemateFormat();
    // Movement number 1 maps to 5 once. Mapped again as if it were a movement number, 5 would come
    // out as 1.
    EXPECT_EQ(again.TableMovement(3).Round(1).NSPair, 5);
    EXPECT_EQ(again.Tables(), info.Tables());
}

TEST_F(WirelessMovementTest, TheSwissTripleTablePlaysThreeRounds)
{
    const bmSectionInfo info = SwissTriples().BridgemateFormat();
    // Masking and comparing with 24 requires both bits, 8 and 16; a plain test for non-zero would
    // pass with only one of them.
    EXPECT_EQ(info.Flags & 24, 24);
    // The third pair plays at the triple table: no rover table for it.
    EXPECT_EQ(info.NumberOfTables(), 3);
    const bmTableMovement& triple = info.TableMovement(3);
    ASSERT_EQ(triple.NumberOfRounds(), 3);
    // Pairs 5, 6 and 7 meet each other in turn, with four new boards for each meeting: 5 v 6 on 1
    // to 4, 6 v 7 on 5 to 8, 7 v 5 on 9 to 12. The pair not playing in one of these rounds must
    // not be taken for a rover.
    struct Expected {
        int ns, ew, first, last;
    } rounds[] = {{5, 6, 1, 4}, {6, 7, 5, 8}, {7, 5, 9, 12}};
    for (int r = 1; r <= 3; ++r) {
        const bmProRound& round = triple.Round(static_cast<qint16>(r));
        const Expected& e = rounds[r - 1];
        EXPECT_EQ((std::vector<int>{round.NSPair, round.EWPair, round.FirstBoard(), round.LastBoard()}),
                  (std::vector<int>{e.ns, e.ew, e.first, e.last}))
            << "round " << r;
    }
}

// ---- Reading back ---------------------------------------------------------------

TEST_F(WirelessMovementTest, FlagsAndArrowRoundsReadBack)
{
    bmSectionInfo info = Mitchell7().BridgemateFormat();
    // The record and the movement keep the Swiss flags in different bits: 24 (16 + 8) in the
    // record reads back as 5 (4 + 1).
    info.Flags = 24;
    EXPECT_EQ(ReadBack(info).SwissFlags(), 5);

    // The value a plain Mitchell is written with must not be taken for match play. The assertion
    // below makes sure the record is not one for teams, since the check is meant for pairs.
    info.Flags = 2;
    ASSERT_EQ(info.PairsPerTeam, 0);
    EXPECT_FALSE(ReadBack(info).MatchPlay());

    info.ArrowRoundString = QStringLiteral("3&5");
    EXPECT_EQ(Ints(ReadBack(info).m_ArrowList), (std::vector<int>{3, 5}));
    // Text that cannot be read as a list of rounds is dropped whole and without an error: "3&y"
    // does not even keep its valid 3.
    for (const char* bad : {"x", "3&y", "1-2-3"}) {
        info.ArrowRoundString = QString::fromLatin1(bad);
        // A pointer carries the movement out of the macro, since a reference could not be bound
        // inside it and used after it.
        cMovement* back = nullptr;
        EXPECT_NO_THROW(back = &ReadBack(info)) << bad;
        EXPECT_TRUE(back->m_ArrowList.IsEmpty()) << bad;
    }
}

TEST_F(WirelessMovementTest, TheLowestFirstBoardBecomesTheMovementsFirstBoard)
{
    // Both ends are read before either is set, so the shift does not depend on what setting the
    // first board does to the last. Boards 1 to 21 become 19 to 39, and the sets keep their order.
    const bmSectionInfo info = EditRounds(Mitchell7().BridgemateFormat(), [](int, int, bmProRound& round) {
        const qint16 first = round.FirstBoard();
        const qint16 last = round.LastBoard();
        round.SetFirstBoard(static_cast<qint16>(first + 18));
        round.SetLastBoard(static_cast<qint16>(last + 18));
    });
    const cMovement& back = ReadBack(info);
    EXPECT_EQ(back.FirstBoardNo(), 19);
    // The shift is kept as the movement's first board, not as other sets: set 1 now starts at 19,
    // and set 2, played at table 1 in round 2, at 19 + 3 = 22.
    EXPECT_EQ(back.FirstBoardOfSet(1, 0), 19);
    EXPECT_EQ(Ints(back.BoardsAtTable(1, 2)), (std::vector<int>{22, 23, 24}));
}

TEST_F(WirelessMovementTest, TablesWithoutBoardsAreDroppedOnlyAtTheEnd)
{
    // The rover table carries no boards and is dropped.
    cMovement& rovers = PairsWithOneRover();
    EXPECT_EQ(ReadBack(rovers.BridgemateFormat()).MaxTableNo(), 2);

    // Table 2 of three without boards stays: table 3 has boards.
    cMovement& m = Make();
    MovementBuilder b = Build();
    Mitchell(b, 3, 3);
    m.SetBoardSetGroupsFromText(QStringLiteral("1;3;0;1-3;0;1"));
    m.MakeBoardRangeTable();
    // Zero as both first and last board stands for a round without boards. Only table 2, in the
    // middle, is cleared; dropping it would renumber table 3.
    const bmSectionInfo info = EditRounds(m.BridgemateFormat(), [](int table, int, bmProRound& round) {
        if (table == 2) {
            round.SetFirstBoard(0);
            round.SetLastBoard(0);
        }
    });
    const cMovement& back = ReadBack(info);
    ASSERT_EQ(back.MaxTableNo(), 3);
    // The three rounds stay, each with set 0. The zeros do not count when the lowest board is
    // looked for, so the movement still starts at board 1.
    EXPECT_EQ(Ints(back.Table(2).BoardSet), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(back.FirstBoardNo(), 1);
}

// A round's board list does not say where one set ends and the next begins, so reading uses only
// its two ends. With three or more sets a round the middle ones are not recovered.
TEST_F(WirelessMovementTest, FurtherSetsOfARoundReadBackAsTheSetOfItsHighestBoard)
{
    cMovement& m = Make();
    Build()
        .SetsPerRound(3)
        .Slot(1, {.set = 1, .ns = 1, .ew = 2})
        .Slot(1, {.set = 2, .ns = 1, .ew = 2})
        .Slot(1, {.set = 3, .ns = 1, .ew = 2})
        .Rounds(1);
    m.SetBoardSetGroupsFromText(QStringLiteral("1;2;0;1-3;0;1"));
    m.MakeBoardRangeTable();
    // The boards are 1 to 6 in sets of two. Board 1 gives set 1 and board 6 gives set 3, which
    // also fills the place where set 2 was.
    EXPECT_EQ(Ints(ReadBack(m.BridgemateFormat()).Table(1).BoardSet), (std::vector<int>{1, 3, 3}));
}

TEST_F(WirelessMovementTest, ARecordWhoseBoardsAreInNoBoardSetIsRefusedAsItIsRead)
{
    // Written back, the round's boards would be lost: the table's round would carry no
    // boards, the tables after it would be dropped, and a later write would fail.
    struct Case {
        const char* name;
        QString groups;
        qint16 setsPerRound;
        qint16 playingTable;  // the one table with boards, in box 0, of tables 3, 1, 2
        qint16 firstBoard;
        qint16 lastBoard;
        const char* refusal;  // what the playing table is refused for
    };
    const std::vector<Case> cases = {
        // One group of a single board, three sets a round; boards 0 to 2.
        {"boards below the first set", QStringLiteral("1"), 3, 3, 0, 2,
         "boards in round 1 that belong to no board set"},
        // Sets of two boards only in box 1: board 1 belongs to a set of another box.
        {"boards of a set in another box", QStringLiteral("1;2;0;1;1;1"), 1, 1, 1, 2,
         "boards in round 1 that belong to no board set"},
        // Sets of four boards; boards -3 to 4 read as set 1, and the movement's boards
        // would be numbered from -3.
        {"boards numbered below 1", QStringLiteral("1;4;0;1-2;0;1"), 1, 1, -3, 4, "boards numbered below 1 in round 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so that tables added for one case cannot remain in the next.
        bmSectionInfo info;
        info.BoardSetGroupInfo = c.groups;
        info.BoardSetsPerRound = c.setsPerRound;
        // Table 3 is added first, so the record is not filled in table order. The two tables that
        // do not play are added without rounds, which leaves one table for the refusal to name.
        for (qint16 number : {3, 1, 2}) {
            bmTableMovement table;
            table.TableNumber = number;
            if (number == c.playingTable) {
                bmProRound round;
                round.SetFirstBoard(c.firstBoard);
                round.SetLastBoard(c.lastBoard);
                table.SetRound(1, round);
            }
            info.AddOrUpdate(table);
        }
        EXPECT_TRUE(ExpectError([&] { ReadBack(info); }, kUserError,
                                QStringLiteral("The movement in the wireless scoring database cannot be used: table "
                                               "%1 plays %2")
                                    .arg(c.playingTable)
                                    .arg(QString::fromLatin1(c.refusal)),
                                QStringLiteral("cMovement")));
    }
}

TEST_F(WirelessMovementTest, ARecordWithoutGroupsAndASecondStanzaIsRefused)
{
    bmSectionInfo info = Mitchell7().BridgemateFormat();
    info.BoardSetGroupInfo.clear();
    // Without a second stanza the groups are rebuilt from the boards.
    const cMovement& rebuilt = ReadBack(info);
    // The text comes back exactly as it was written: the 21 boards at the tables fall into seven
    // sets of three, enough to work the groups out again.
    EXPECT_EQ(rebuilt.BoardSetGroupsText(), QStringLiteral("1;3;0;1&2&3&4&5&6&7;0;1"));
    EXPECT_EQ(rebuilt.TotalBoards(), 21);

    info.bpsStanza2 = 1;
    EXPECT_TRUE(ExpectError([&] { ReadBack(info); }, kUserError, kOldDatabase, QStringLiteral("cMovement")));

    // The sets are made up from the last table with boards; another table's boards
    // beyond them extend them, as such a database has always been read.
    bmSectionInfo old;
    old.BoardsPerSet = 2;
    old.BoardSetsPerRound = 1;
    for (const qint16 number : {1, 2}) {
        bmTableMovement table;
        table.TableNumber = number;
        // The remainder gives table 1 two rounds (1 % 2 + 1) and table 2 one (2 % 2 + 1). Table 2,
        // the last, therefore plays only boards 1-2, while table 1 also plays 3-4 in round 2.
        for (qint16 r = 1; r <= number % 2 + 1; ++r) {
            bmProRound round;
            round.SetFirstBoard(static_cast<qint16>(2 * r - 1));
            round.SetLastBoard(static_cast<qint16>(2 * r));
            table.SetRound(r, round);
        }
        old.AddOrUpdate(table);
    }
    const cMovement& extended = ReadBack(old);
    // Table 2 alone yields only set 1. Boards 3-4 of table 1 lie beyond it and have to add set 2
    // instead of being refused as boards of no set.
    EXPECT_EQ(extended.Table(1).BoardSet.at(2), 2);
}

TEST_F(WirelessMovementTest, AnIndividualRecordLeavesAPairsCompetitionAsItWas)
{
    const bmSectionInfo info = IndividualWithFiveRovers().BridgemateFormat();
    // The builder made the competition an individual to write the record. It is set back to pairs
    // before reading, so that the checks show whether reading alone changes it.
    competition.SetFormat(false, false, 0, 0);
    const cMovement& back = ReadBack(info);
    EXPECT_FALSE(competition.Individual());
    EXPECT_TRUE(back.IsIndividual());
    EXPECT_EQ(back.Table(1).South.size(), 2);
    // The format is optional and is set when the record needs another one than the competition
    // has. It is asserted first because the next line takes its value.
    ASSERT_TRUE(change.format);
    EXPECT_EQ(*change.format, (BridgemateFormatChange::Format{true, false, 0, 0}));

    // Applied by the caller, the competition becomes an individual.
    change.ApplyTo(competition);
    EXPECT_TRUE(competition.Individual());
}

// ---- Round trip and comparison -------------------------------------------------

TEST_F(WirelessMovementTest, WrittenAndReadBackMovementsAreTheSame)
{
    // The functions delay the building: the builders change the format of the one shared
    // competition, so each movement is made just before it is checked. The written-out return type
    // keeps the reference; without it the lambda would return a copy.
    const std::vector<std::pair<const char*, std::function<cMovement&()>>> cases = {
        {"7-table Mitchell", [&]() -> cMovement& { return Mitchell7(); }},
        {"published 4-table Howell", [&]() -> cMovement& { return PublishedHowell(); }},
        {"two sets a round", [&]() -> cMovement& { return TwoSetsARound(); }},
        {"individual with rovers", [&]() -> cMovement& { return IndividualWithFiveRovers(); }},
        {"team match", [&]() -> cMovement& { return TeamMatch(); }},
        {"team match of section B", [&]() -> cMovement& { return TeamMatch(2); }},
    };
    for (const auto& [name, make] : cases) {
        cMovement& m = make();
        cMovement& back = ReadBack(m.BridgemateFormat());
        // ReadBack leaves the section unset, so it is copied here for the match of section B. It
        // must be done before the comparisons and the second writing, which use the section's
        // numbering.
        back.SetSectionNo(m.SectionNo());
        EXPECT_TRUE(m.SameBasicMovementAs(back)) << name;
        EXPECT_EQ(CheckMessage(m, back), QString()) << name;
        EXPECT_EQ(back.MovementName(), m.MovementName()) << name;
        // The comparisons above look at the movements; this one compares what they write, so rover
        // tables, which are dropped on reading and made again on writing, are covered as well.
        EXPECT_EQ(back.BridgemateFormat().Tables(), m.BridgemateFormat().Tables()) << name;
    }
}

TEST_F(WirelessMovementTest, SameBasicMovementComparesOnlyTheRoundsBothHave)
{
    cMovement& m = Mitchell7();
    const bmSectionInfo info = m.BridgemateFormat();

    bmSectionInfo boxed = info;
    bmTableMovement table2 = info.TableMovement(2);
    table2.BoxNo = 1;
    // The record's groups cover box 0 only, so moving table 2 to box 1 leaves its boards without a
    // set.
    boxed.AddOrUpdate(table2);
    // Box 1 has no board sets: the record is refused before anything is compared.
    EXPECT_THROW(ReadBack(boxed), Error);

    bmSectionInfo split = info;
    // Seats and boards are untouched; the number of sets a round is enough to make the movements
    // different.
    split.BoardSetsPerRound = 2;
    EXPECT_FALSE(m.SameBasicMovementAs(ReadBack(split)));

    // Table 1 read back with five rounds of seven: the two it lacks are not compared.
    EXPECT_TRUE(m.SameBasicMovementAs(ReadBack(CutRounds(info, 1, 5))));
    // A seat that differs in a round both have is compared.
    EXPECT_FALSE(m.SameBasicMovementAs(ReadBack(EditRounds(info, [](int table, int r, bmProRound& round) {
        // East-West pairs come to table 1 in falling order, 14 in round 2 and so 11 in round 5.
        // Pair 9 is a valid number in this movement, only not in that seat.
        if (table == 1 && r == 5)
            round.EWPair = 9;
    }))));
}

TEST_F(WirelessMovementTest, CheckMatchesTellsTheFirstDifference)
{
    // A case alters one or both of two equal movements and gives the message expected. The message
    // describes the other movement, so altering mine leads to the opposite wording: making mine a
    // teams movement reports that the database's isn't one.
    struct Case {
        const char* name;
        std::function<void(cMovement& mine, cMovement& other)> change;
        QString message;
    };
    const QString subject = QStringLiteral("The movement in the wireless database");
    const std::vector<Case> cases = {
        {"NS", [](cMovement&, cMovement& o) { MovementBuilder(o).Table(3).NS.set(2, 99); },
         subject + " has a different NS at table 3 in round 2."},
        {"section 2",
         [](cMovement& m, cMovement& o) {
             // Only mine gets the section: it decides whether the message names one, and the other
             // movement's section is not reported as a difference.
             m.SetSectionNo(2);
             MovementBuilder(o).Table(3).NS.set(2, 99);
         },
         "The section 2 movement in the wireless database has a different NS at table 3 in round 2."},
        {"EW", [](cMovement&, cMovement& o) { MovementBuilder(o).Table(4).EW.set(7, 99); },
         subject + " has a different EW at table 4 in round 7."},
        {"missing pair", [](cMovement& m, cMovement&) { m.MissingPlayer(8, false, true); },
         subject + " has a different NS at table 1 in round 1."},
        {"teams", [](cMovement&, cMovement& o) { o.SetPairsPerTeam(2); }, subject + " is a teams movement."},
        {"not teams", [](cMovement& m, cMovement&) { m.SetPairsPerTeam(2); }, subject + " isn't a teams movement."},
        {"players per team",
         [](cMovement& m, cMovement& o) {
             // Both sides are made teams movements, since otherwise being for teams or not would
             // be the difference reported and the team sizes would never be compared.
             m.SetPairsPerTeam(2);
             o.SetPairsPerTeam(3);
         },
         subject + " is for a different number of players per team."},
        {"forced Mitchell", [](cMovement& m, cMovement&) { m.SetForcedMitchell(true); },
         subject + " doesn't use the same set of pair numbers for NS and EW."},
        {"Howell", [](cMovement&, cMovement& o) { o.SetForcedMitchell(true); },
         subject + " uses the same set of pair numbers for NS and EW."},
        {"Swiss", [](cMovement& m, cMovement&) { MovementBuilder(m).SwissFlags(1); },
         subject + " isn't for Swiss pairs."},
        {"not Swiss", [](cMovement&, cMovement& o) { MovementBuilder(o).SwissFlags(1); },
         subject + " is for Swiss pairs."},
        {"boards", [](cMovement&, cMovement& o) { MovementBuilder(o).Table(2).BoardSet.set(1, 1); },
         subject + " specifies different boards on table 2 in round 1."},
        {"rounds", [](cMovement&, cMovement& o) { o.ResizeRoundsAtTable(2, 6); },
         subject + " has a different number of rounds at table 2."},
    };
    for (const Case& c : cases) {
        // Each case starts from a new movement and its clone, because the change may alter either
        // of them.
        cMovement& mine = PublishedHowell();
        const std::shared_ptr<cMovement> other = mine.CloneMovement();
        // The two must agree before the change, so that the message checked below can come only
        // from it.
        ASSERT_EQ(CheckMessage(mine, *other), QString()) << c.name;
        c.change(mine, *other);
        EXPECT_EQ(CheckMessage(mine, *other), c.message) << c.name;
    }
}

TEST_F(WirelessMovementTest, CheckMatchesNamesTheSeatsOfAnIndividual)
{
    cMovement& mine = IndividualWithFiveRovers();
    const bmSectionInfo info = mine.BridgemateFormat();
    const QString subject = QStringLiteral("The movement in the wireless database");
    // In an individual the NS and EW fields hold North and East alone, and the message has to name
    // the single seat. Table 2 seats 12, 13, 7 and 8 in round 2 as North, East, South and West, so
    // each edit puts another player in one seat.
    const std::vector<std::pair<std::function<void(bmProRound&)>, QString>> cases = {
        {[](bmProRound& r) { r.NSPair = 13; }, subject + " has a different North at table 2 in round 2."},
        {[](bmProRound& r) { r.EWPair = 1; }, subject + " has a different East at table 2 in round 2."},
        {[](bmProRound& r) { r.SouthPlayer = 1; }, subject + " has a different South at table 2 in round 2."},
        {[](bmProRound& r) { r.WestPlayer = 1; }, subject + " has a different West at table 2 in round 2."},
    };
    for (const auto& c : cases) {
        const std::function<void(bmProRound&)>& edit = c.first;
        const cMovement& other = ReadBack(EditRounds(info, [&edit](int table, int r, bmProRound& round) {
            if (table == 2 && r == 2)
                edit(round);
        }));
        EXPECT_EQ(CheckMessage(mine, other), c.second);
    }
    bmSectionInfo pairs = info;
    // Only the kind of movement is changed and the seats stay as written. The message must name
    // the kind, not a seat that reads differently because of it.
    pairs.Individual = false;
    EXPECT_EQ(CheckMessage(mine, ReadBack(pairs)), subject + " isn't for an individual.");
}

TEST_F(WirelessMovementTest, CheckMatchesAgainstFewerTablesSaysSo)
{
    cMovement& mine = Mitchell7();
    bmSectionInfo info = mine.BridgemateFormat();
    // Tables 6 and 7 without boards are dropped when read back.
    info = EditRounds(info, [](int table, int, bmProRound& round) {
        if (table >= 6) {
            round.SetFirstBoard(0);
            round.SetLastBoard(0);
        }
    });
    const cMovement& other = ReadBack(info);
    // Makes sure the two tables really were dropped. The tables left agree with mine, so the count
    // is the only difference to report.
    ASSERT_EQ(other.MaxTableNo(), 5);
    EXPECT_EQ(CheckMessage(mine, other),
              QStringLiteral("The movement in the wireless database has a different number of tables."));
}

}  // namespace
}  // namespace qm

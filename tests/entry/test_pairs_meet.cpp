// Whether two pairs meet on a board, as entry asks it of a movement's table cards, held
// to the movement's travellers (who plays each board, in which seats) for movements the
// wizard makes: Mitchells with an arrow switch, with shared boards and with a rover, and
// a Howell. A pair meets another on a board exactly when a traveller line of the board
// seats them against each other, either way round.
#include "tests/movements/MovementFixture.h"

#include "program/entry/EntrySeams.h"

#include <set>
#include <string>
#include <utility>

namespace qm {
namespace {

class PairsMeet : public MovementTest {};

TEST_F(PairsMeet, TwoPairsMeetOnABoardExactlyWhenItsTravellerSeatsThem)
{
    const auto mitchell = [](int tables) {
        WizardSettings s;
        s.Choice = WizardChoice::Mitchell;
        s.Mitchell.Tables = tables;
        return s;
    };
    WizardSettings arrow = mitchell(5);
    arrow.Mitchell.Switches = cSwitchSchedule{5};
    WizardSettings shared = mitchell(6);
    shared.Mitchell.SharedBoards = true;
    WizardSettings rover = mitchell(5);
    rover.Mitchell.RoverTables = {1, 2, 3, 4, 5};
    WizardSettings howell;
    howell.Choice = WizardChoice::Howell;
    howell.Howell.Tables = 4;
    howell.Howell.Grid = {{1, 5, 6}, {4, 3, 8}, {13, 4, 1}, {19, 2, 7}};
    howell.Howell.TotalBoards = 21;
    const struct {
        const char* name;
        WizardSettings settings;
    } cases[] = {{"Mitchell, arrow switch in the last round", arrow},
                 {"Mitchell sharing boards", shared},
                 {"Mitchell with a rover", rover},
                 {"Howell", howell}};
    const TableCardMovementQueries queries;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cMovement& m = Make();
        m.InitialiseFromWizard(1, c.settings);
        const int boards = queries.HighestKnownBoard(m);
        const int pairs = m.MaxPlayerNo(0, false);
        ASSERT_GE(boards, 1);
        int met = 0;
        for (int board = 1; board <= boards; ++board) {
            std::set<std::pair<int, int>> seated;
            for (const BoardPlay& play : m.GetBoardPlays(board, 0).Plays)
                seated.insert({std::min(play.NS, play.EW), std::max(play.NS, play.EW)});
            for (int a = 1; a <= pairs; ++a)
                for (int b = a + 1; b <= pairs; ++b) {
                    const bool traveller = seated.count({a, b}) > 0;
                    met += traveller;
                    EXPECT_EQ(queries.PairsMeetOnBoard(m, board, 0, a, b), traveller)
                        << "board " << board << ", pairs " << a << " and " << b;
                    EXPECT_EQ(queries.PairsMeetOnBoard(m, board, 0, b, a), traveller)
                        << "board " << board << ", pairs " << b << " and " << a;
                }
        }
        EXPECT_GT(met, 0);
    }
}

}  // namespace
}  // namespace qm

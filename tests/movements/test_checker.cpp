// The movement checker of the test support: it passes a sound movement and catches
// each kind of fault on its own.
#include "MovementFixture.h"

#include "tests/support/MovementChecker.h"

#include <functional>

namespace qm {
namespace {

class CheckerTest : public MovementTest {
protected:
    cMovement& ThreeTableMitchell();
};

// A 3-table Mitchell: NS stay, EW move up a table, boards go down a table, with the
// codes that say so.
cMovement& CheckerTest::ThreeTableMitchell()
{
    cMovement& m = Make();
    m.SetForcedMitchell(true);
    MovementBuilder b = Build();
    Mitchell(b, 3, 3);
    for (int t = 1; t <= 3; ++t) {
        TableRecord& record = b.Table(t);
        record.BoardInstructions = QStringLiteral("#%1").arg(t == 1 ? 3 : t - 1);
        record.NSInstructions = QStringLiteral("#%1N").arg(t);
        record.EWInstructions = QStringLiteral("#%1E").arg(t % 3 + 1);
    }
    m.BuildBoardSetGroups(9);
    return m;
}

TEST_F(CheckerTest, PassesAHandBuiltMitchell)
{
    cMovement& m = ThreeTableMitchell();
    EXPECT_EQ(CheckMovement(m, {.meetings = Meetings::ExactlyOnce}), QStringList());
}

TEST_F(CheckerTest, CatchesEachFaultOnItsOwn)
{
    struct Case {
        const char* name;
        std::function<void(MovementBuilder&)> build;
        Meetings meetings;
        QString problem;
    };
    const Case cases[] = {
        {"replayed board",
         [](MovementBuilder& b) { b.Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(1, {.set = 1, .ns = 1, .ew = 3}); },
         Meetings::AtMostOnce, "1 replays boards at table 1 in round 2"},
        {"pair seated twice",
         [](MovementBuilder& b) { b.Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(2, {.set = 2, .ns = 1, .ew = 3}); },
         Meetings::AtMostOnce, "1 is seated at tables 1 and 2 in round 1"},
        {"double meeting",
         [](MovementBuilder& b) { b.Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(1, {.set = 2, .ns = 2, .ew = 1}); },
         Meetings::AtMostOnce, "1 and 2 meet 2 times"},
        {"unmarked shared set",
         [](MovementBuilder& b) { b.Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(2, {.set = 1, .ns = 3, .ew = 4}); },
         Meetings::AtMostOnce, "tables 1 and 2 share boards in round 1 unmarked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cMovement& m = Make();
        MovementBuilder b(m);
        c.build(b);
        m.BuildBoardSetGroups(4);
        EXPECT_EQ(CheckMovement(m, {.meetings = c.meetings}), QStringList{c.problem});
    }

    // The same shared set passes once a table marks it.
    cMovement& shared = Make();
    Build().Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(2, {.set = 1, .ns = 3, .ew = 4});
    MovementBuilder(shared).Table(2).BoardInstructions = QStringLiteral("#=1");
    shared.BuildBoardSetGroups(4);
    EXPECT_EQ(CheckMovement(shared), QStringList());
}

TEST_F(CheckerTest, CatchesRoundOneCodesThatDisagreeWithRoundTwo)
{
    cMovement& m = ThreeTableMitchell();
    MovementBuilder(m).Table(1).BoardInstructions = QStringLiteral("#2");
    EXPECT_EQ(CheckMovement(m), QStringList{"the boards of table 1 do not reach table 2 in round 2"});

    cMovement& seats = ThreeTableMitchell();
    MovementBuilder(seats).Table(3).EWInstructions = QStringLiteral("#1N");
    EXPECT_EQ(CheckMovement(seats), QStringList{"6EW of table 3 does not arrive at table 1 NS in round 2"});
    // Round 2 arrow-switched: "#1N" sends the pair to the EW seat, where it arrives;
    // the other tables' codes now name the wrong seats.
    seats.m_ArrowList.Add(2);
    const QStringList switched = CheckMovement(seats);
    EXPECT_EQ(switched.size(), 5);
    EXPECT_FALSE(switched.contains("6EW of table 3 does not arrive at table 1 EW in round 2"));
    EXPECT_TRUE(switched.contains("1 of table 1 does not arrive at table 1 EW in round 2"));

    cMovement& relay = ThreeTableMitchell();
    MovementBuilder(relay).Table(1).BoardInstructions = QStringLiteral("#1,2");
    EXPECT_EQ(CheckMovement(relay), QStringList{"the relayed boards of table 1 reach table 3 in round 2"});
}

}  // namespace
}  // namespace qm

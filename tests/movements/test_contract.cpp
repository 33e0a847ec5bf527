// The test movement of the competition's suites and the real movement answer the
// competition's questions alike: one table of cases, run on both.
#include "MovementFixture.h"

#include "tests/support/FakeMovement.h"

#include <functional>

namespace qm {
namespace {

// Puts the same questions to the fake movement and to the real one and expects identical text from
// both. Fake() and Real() each set up the same seating and return it as a MovementView, so a
// case's ask function need not know which one it has. Both read section, so the case loop sets it,
// with the competition's section count, before it builds either. The table-card test works on the
// concrete types instead and has to call Fake() before it uses the fake member.
class ContractTest : public MovementTest {
protected:
    // Two tables sharing boards 1-2 in round 1 (pairs 1 v 2 and 3 v 4) and boards 3-4
    // in round 2, the same pairs.
    MovementView& Fake()
    {
        // Each call replaces the fake held by the fixture, so a reference from an earlier call
        // must not be used afterwards.
        fake = FakeMovement::Pairs(1, 2, 2, 2);
        // In a competition of two sections a refusal opens with the section's letter, so the fake
        // is given both the competition and its section number.
        fake->competition = &competition;
        fake->SetSectionNo(section);
        return *fake;
    }

    MovementView& Real()
    {
        cMovement& m = Make();
        Build()
            .Slot(1, {.set = 1, .ns = 1, .ew = 2})
            .Slot(2, {.set = 1, .ns = 3, .ew = 4})
            .Slot(1, {.set = 2, .ns = 1, .ew = 2})
            .Slot(2, {.set = 2, .ns = 3, .ew = 4});
        // Four boards over two sets make two a set: set 1 is boards 1-2 and set 2 is boards 3-4,
        // as in the fake.
        m.BuildBoardSetGroups(4);
        m.SetSectionNo(section);
        return m;
    }

    std::shared_ptr<FakeMovement> fake;
    int section = 1;
};

// Runs the call and gives its answer, or the refusal's text.
QString Answer(const std::function<QString()>& call)
{
    try {
        return call();
    } catch (const Error& e) {
        // Turning the refusal into text lets a case expect it like any other answer; an exception
        // of another type passes through.
        return QStringLiteral("refused: ") + e.description();
    }
}

TEST_F(ContractTest, FakeAndRealMovementAnswerAlike)
{
    const QString onePair = "refused: You cannot have more than one missing pair in pairs or teams.";
    struct Case {
        const char* name;
        // Also the number of the section that the movement is put in, so 2 means section B of two.
        int sections;
        std::function<QString(MovementView&)> ask;
        QString answer;
    };
    auto number = [](int n) { return QString::number(n); };
    const Case cases[] = {
        {"highest number", 1, [&](MovementView& m) { return number(m.MaxPlayerNo(3, false)); }, "4"},
        {"highest NS number ignores the side", 1, [&](MovementView& m) { return number(m.MaxPlayerNo(1, false)); },
         "4"},
        {"tables in play", 1, [&](MovementView& m) { return number(m.TablesInPlay(false)); }, "2"},
        {"tables in play less a missing pair", 1,
         [&](MovementView& m) {
             // Pair 3 sits at table 2, so one table is left with false; true counts both tables in
             // spite of the missing pair.
             m.MissingPlayer(3, false, true);
             return number(m.TablesInPlay(false)) + "/" + number(m.TablesInPlay(true));
         },
         "1/2"},
        {"involves a seated pair", 1, [&](MovementView& m) { return number(m.InvolvesCompetitor(4, true)); }, "1"},
        {"involves no stranger", 1, [&](MovementView& m) { return number(m.InvolvesCompetitor(9, false)); }, "0"},
        {"involves no missing pair", 1,
         [&](MovementView& m) {
             m.MissingPlayer(4, false, true);
             return number(m.InvolvesCompetitor(4, true));
         },
         "0"},
        {"expected scores", 1,
         [&](MovementView& m) { return number(m.ExpectedScores(1, 0)) + "/" + number(m.ExpectedScores(3, 0)); }, "2/2"},
        {"expected scores less a missing pair", 1,
         [&](MovementView& m) {
             // Board 1 is played at both tables; without pair 2, table 1 gives no score and one
             // remains.
             m.MissingPlayer(2, false, true);
             return number(m.ExpectedScores(1, 0));
         },
         "1"},
        {"expected scores of a board nobody plays", 1, [&](MovementView& m) { return number(m.ExpectedScores(9, 0)); },
         "0"},
        {"the same pair twice", 1,
         [&](MovementView& m) {
             m.MissingPlayer(3, false, true);
             m.MissingPlayer(3, false, true);
             return number(static_cast<int>(m.GetMissingPlayers().size()));
         },
         "1"},
        {"a second pair", 1,
         [&](MovementView& m) {
             // The first pair is marked outside Answer, so only a refusal of the second can become
             // the expected text.
             m.MissingPlayer(3, false, true);
             return Answer([&] {
                 m.MissingPlayer(4, false, true);
                 return QString();
             });
         },
         onePair},
        {"a second pair without limits", 1,
         [&](MovementView& m) {
             m.MissingPlayer(3, false, true);
             m.MissingPlayer(4, false, false);
             return number(static_cast<int>(m.GetMissingPlayers().size()));
         },
         "2"},
        {"a second pair in section B", 2,
         [&](MovementView& m) {
             m.MissingPlayer(3, false, true);
             return Answer([&] {
                 m.MissingPlayer(4, false, true);
                 return QString();
             });
         },
         "refused: Error in section B:\r\n\r\nYou cannot have more than one missing pair in pairs or teams."},
    };
    for (const Case& c : cases) {
        competition.SetNumberOfSections(1, c.sections);
        section = c.sections;
        // A new movement for each question keeps the pairs one case marks missing out of the next.
        EXPECT_EQ(c.ask(Fake()), c.answer) << "fake: " << c.name;
        EXPECT_EQ(c.ask(Real()), c.answer) << "real: " << c.name;
    }
}

// The table-card and box queries, which both have outside the competition's view.
TEST_F(ContractTest, TableCardQueriesAnswerAlike)
{
    auto ask = [](auto& m) {
        int ns = 0, ew = 0, south = 0, west = 0;
        const bool present = m.GetTableCardInfo(2, 2, ns, ew, south, west);
        QString answer = QStringLiteral("%1 v %2 %3 boards %4 box %5/%6")
                             .arg(ns)
                             .arg(ew)
                             .arg(present)
                             .arg(m.BoardsAtTable(2, 2).ToPrettyString())
                             .arg(m.BoxNoAtTable(2))
                             .arg(m.BoxNoAtTable(9));
        // Pair 4 sits at table 2, so from here the same query must report no card there.
        m.MissingPlayer(4, false, true);
        return answer + QStringLiteral(", then %1").arg(m.GetTableCardInfo(2, 2, ns, ew, south, west));
    };
    // Called only to fill the fake member, since the table-card queries are asked of the concrete
    // type.
    Fake();
    EXPECT_EQ(ask(*fake), "3 v 4 1 boards 3-4 box 0/0, then 0");
    EXPECT_EQ(ask(static_cast<cMovement&>(Real())), "3 v 4 1 boards 3-4 box 0/0, then 0");
}

}  // namespace
}  // namespace qm

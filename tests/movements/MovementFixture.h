#pragma once
// A movement of a real competition over an in-memory settings store, with a fake
// main window; the competition makes its own teams.

#include "program/competition/Competition.h"
#include "program/foundation/Registry.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "tests/support/ExpectError.h"
#include "tests/support/FakeMovementHost.h"
#include "tests/support/Teams.h"
#include "tests/support/MovementBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qm {

// The card of a 3-table Mitchell of 24 boards: NS pair t at table t, EW pairs 4 to
// 6 moving up a table and the board sets down a table each round.
inline const QByteArray kGoldenMitchellCard =
    "Pairs Movement\r\n3-Table Mitchell\r\n\r\nExtended Vn 6\r\n 3 ;;Tot=24;Grp=0\r\n"
    "1,1,4/2,1,6/3,1,5;#3;#1N;#2E\r\n2,2,5/3,2,4/1,2,6;#1;#2N;#3E\r\n"
    "3,3,6/1,3,5/2,3,4;#2;#3N;#1E\r\n\r\n";

class MovementTest : public ::testing::Test {
protected:
    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    FakeMovementHost host;
    cCompetition competition{CompetitionServices{&registry, nullptr}};
    std::vector<std::unique_ptr<cMovement>> made;  // every movement made stays alive
    cMovement* movement = nullptr;                 // the last one

    MovementContext Context() { return MovementContext{&competition, &registry, &host}; }

    // A new movement of this competition.
    cMovement& Make()
    {
        made.push_back(std::make_unique<cMovement>(Context()));
        movement = made.back().get();
        return *movement;
    }

    MovementBuilder Build() { return MovementBuilder(movement ? *movement : Make()); }

    // The movement as a results file of the current version gives it back: its
    // record written and read into a new movement of this competition.
    cMovement& ReadBackFromFile(cMovement& source)
    {
        BinaryWriter out;
        source.SaveMovementInfo(out, 38);
        cMovement& back = Make();
        BinaryReader in(out.take());
        QStringList warnings;
        back.RestoreMovementInfo(in, 38, false, warnings, source.PairsPerTeam(), 3);
        return back;
    }

    // A teams movement of pairsPerTeam pairs a team, in a competition of that many teams.
    cMovement& Teams(int pairsPerTeam, int teams, bool matchPlay)
    {
        competition.SetFormat(false, false, pairsPerTeam, teams);
        cMovement& m = Make();
        m.SetPairsPerTeam(pairsPerTeam);
        m.SetMatchPlay(matchPlay);
        return m;
    }

    // A Swiss pairs movement of three tables with a triple table: table 3 seats pairs
    // 5 and 6, and pair 7 joins them; sets 1 to 3 hold boards 1-12, 13-24 and 25-36.
    cMovement& SwissTriples()
    {
        cMovement& m = Make();
        Build()
            .SwissFlags(4)
            .Slot(1, {.set = 2, .ns = 1, .ew = 2})
            .Slot(2, {.set = 3, .ns = 3, .ew = 4})
            .Slot(3, {.set = 1, .ns = 5, .ew = 6});
        m.SetBoardSetGroupsFromText("1;12;0;1-3;0;1");
        m.MakeBoardRangeTable();
        return m;
    }

    // A Mitchell of n tables over the given rounds: NS pair t stays at table t,
    // the EW pairs n + 1 .. 2n move up a table and the board sets down a table
    // each round.
    static void Mitchell(MovementBuilder& b, int n, int rounds, int firstSet = 1, int roundOffset = 0)
    {
        for (int r = 1; r <= rounds; ++r)
            for (int t = 1; t <= n; ++t)
                b.Slot(t, {.set = firstSet + (t + r + roundOffset - 2) % n,
                           .ns = t,
                           .ew = n + 1 + ((t - r - roundOffset) % n + n) % n});
    }
};

// The wizard's settings of the published 4-table Howell of 21 boards: table 1 seats
// 8 v 1 on set 1 in round 1.
inline WizardSettings PublishedFourTableHowell()
{
    WizardSettings s;
    s.Choice = WizardChoice::Howell;
    s.Howell.Tables = 4;
    s.Howell.Grid = {{1, 8, 1}, {4, 6, 5}, {7, 4, 2}, {13, 7, 3}};
    s.Howell.TotalBoards = 21;
    return s;
}

inline std::vector<int> Ints(const cIntegerList& list)
{
    return std::vector<int>(list.items().begin(), list.items().end());
}

template <typename T>
std::vector<int> Ints(const OneBased<T>& array)
{
    return std::vector<int>(array.items().begin(), array.items().end());
}

// "N1S0 1-3, N2S0 4-6, ..." of a movement's board-range table.
inline QString RangeText(const cMovement& m)
{
    QStringList parts;
    for (const cBoardRange& r : m.BoardRanges())
        parts << QStringLiteral("%1 %2-%3").arg(r.Key()).arg(r.LowBoardNo).arg(r.HighBoardNo);
    return parts.join(QStringLiteral(", "));
}

}  // namespace qm

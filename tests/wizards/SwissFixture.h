#pragma once
// Pairs of a real results container for the Swiss seating: a pool in ranking order,
// a replay history to fill by hand, and earlier meetings written into the pairs'
// session records.

#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/wizards/PairingStrategy.h"
#include "program/wizards/SwissPairing.h"
#include "program/wizards/SwissReplays.h"
#include "program/wizards/SwissSeating.h"
#include "tests/support/FakeMovementHost.h"
#include "tests/competition/test_result_fixture.h"

#include <vector>

namespace qm {

class SwissTest : public ResultTest {
protected:
    SwissReplays replays;

    // Pairs 1 to n, best first.
    std::vector<CompetitorPtr> PoolOf(int n)
    {
        std::vector<CompetitorPtr> pool;
        for (int i = 1; i <= n; ++i) {
            pool.push_back(Pair(i));
            pool.back()->SwissSeatCode = kSwissNotYetSeated;
        }
        return pool;
    }

    // Makes the competition hold the sessions up to n.
    void Sessions(int n)
    {
        while (competition->NumberOfSessions() < n) {
            SessionPtr next;
            competition->AddSession(next);
        }
    }

    // Writes that a and b met on the boards of the session.
    static void Meet(cCompetitor& a, cCompetitor& b, int session, std::initializer_list<int> boards)
    {
        for (int board : boards) {
            Record(a, session, board).Boards[size_t(board)].Opponent = b.SectionAndNumber;
            Record(b, session, board).Boards[size_t(board)].Opponent = a.SectionAndNumber;
        }
    }

    static SessionData& Record(cCompetitor& c, int session, int board)
    {
        if (c.SessionScores.size() <= size_t(session))
            c.SessionScores.resize(size_t(session) + 1);
        SessionData& d = c.SessionScores[size_t(session)];
        if (d.Boards.size() <= size_t(board))
            d.Boards.resize(size_t(board) + 1);
        return d;
    }
};

// An event of three sessions whose sections play Swiss matches, with the rankings
// the seating starts from.
class SwissSeatingTest : public SwissTest {
protected:
    FakeMovementHost movementHost;

    void SetUp() override
    {
        SwissTest::SetUp();
        Sessions(3);
        result->ResetSessionScoringInfo(3);
    }

    std::shared_ptr<cMovement> NewMovement()
    {
        return std::make_shared<cMovement>(MovementContext{competition.get(), &registry, &movementHost});
    }

    // A one-round Swiss match of the given tables in a session: NS 2t - 1, EW 2t.
    cMovement& SwissMatch(int session, int tables, bool triple = false, int section = 1)
    {
        WizardSettings s;
        s.Choice = WizardChoice::SwissPairs;
        s.Swiss.Tables = tables;
        s.Swiss.BoardsPerMatch = 6;
        s.Swiss.Triple = triple;
        const std::shared_ptr<cMovement> m = NewMovement();
        m->InitialiseFromWizard(1, s);
        competition->SetMovement(section, session, m);
        return *m;
    }

    // The ranking after a session, best first.
    void Rank(int session, std::initializer_list<int> numbers)
    {
        auto ranking = std::make_shared<RankingPool>();
        for (int n : numbers)
            ranking->push_back(Pair(n));
        result->SessionInfo(session).OverallRanking = ranking;
    }

    // Nine pairs ranked 1 to 9 for four tables with a triple in session 2, after
    // five tables in session 1 that left pair 10 out; seated by the fewest replays.
    void NinePairsWithATriple()
    {
        result->SetSwissAvoidRematches(true);
        SwissMatch(1, 5).MissingPlayer(10, true, true);
        SwissMatch(2, 4, true);
        Rank(1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    }

    static std::vector<int> PoolNumbers(const SwissSeating& seating)
    {
        std::vector<int> out;
        for (const CompetitorPtr& c : seating.Pool())
            out.push_back(c->SectionAndNumber);
        return out;
    }

    // "1v2 3v4 ..." of the grid, a seat by its number ("-" when empty).
    static std::string Grid(const SwissSeating& s)
    {
        std::string text;
        for (int r = 1; r <= s.GridRows(); ++r) {
            if (!text.empty())
                text += ' ';
            for (int c = 1; c <= 2; ++c) {
                const QString cell = s.CellText(r, c);
                text += cell.isEmpty() ? "-" : cell.section(u':', 0).toStdString();
                if (c == 1)
                    text += 'v';
            }
        }
        return text;
    }
};

}  // namespace qm

#pragma once
// Pairs of a real results container for the Swiss seating: a pool in ranking order,
// a replay history to fill by hand, and earlier meetings written into the pairs'
// session records.

#include "program/wizards/PairingStrategy.h"
#include "program/wizards/SwissPairing.h"
#include "program/wizards/SwissReplays.h"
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
            Record(a, session, board).BoardOpponents[size_t(board)] = b.SectionAndNumber;
            Record(b, session, board).BoardOpponents[size_t(board)] = a.SectionAndNumber;
        }
    }

    static SessionData& Record(cCompetitor& c, int session, int board)
    {
        if (c.SessionScores.size() <= size_t(session))
            c.SessionScores.resize(size_t(session) + 1);
        SessionData& d = c.SessionScores[size_t(session)];
        if (d.BoardCodes.size() <= size_t(board)) {
            d.BoardCodes.resize(size_t(board) + 1, 0);
            d.BoardScores.resize(size_t(board) + 1, 0.0);
            d.BoardScoreDifferences.resize(size_t(board) + 1, 0);
            d.BoardIMPCounts.resize(size_t(board) + 1, 0);
            d.BoardOpponents.resize(size_t(board) + 1, 0);
        }
        return d;
    }
};

}  // namespace qm

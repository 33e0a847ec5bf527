#pragma once
// A results container whose competitors are given board scores directly, as the
// scoring driver gives them.

#include "tests/competition/test_result_fixture.h"

#include <utility>
#include <vector>

namespace qm {

struct BoardScore {
    qint16 code = 10171;
    double points = 0;
    int opponent = 0;
};

class ScoresTest : public ResultTest {
protected:
    int session() const { return result->CurrentSession(); }

    void Sessions(int count)
    {
        while (competition->NumberOfSessions() < count) {
            SessionPtr next;
            competition->AddSession(next);
        }
    }

    // A competitor reset to the given boards in the current session, each stored
    // through SetBoardScore, sitting North-South.
    CompetitorPtr Boards(int number, const std::vector<BoardScore>& boards, bool ew = false)
    {
        CompetitorPtr c = Pair(number, ew);
        c->Reset(static_cast<int>(boards.size()));
        for (size_t i = 0; i < boards.size(); ++i)
            c->SetBoardScore(static_cast<int>(i) + 1, session(), boards[i].code,
                             ExactPoints::OfDecimal(boards[i].points), boards[i].opponent, 0, 0);
        c->SetPole(session(), ew ? 2 : 1);
        return c;
    }

    // n ordinary boards of the given score each.
    static std::vector<BoardScore> Same(int n, double points)
    {
        return std::vector<BoardScore>(static_cast<size_t>(n), BoardScore{10171, points, 0});
    }

    // A competitor totalled at percentage p: one board of p at a top of 100.
    CompetitorPtr AtPercent(int number, double p, bool ew = false, int opponent = 0)
    {
        CompetitorPtr c = Boards(number, {{10171, p, opponent}}, ew);
        c->CalculateSpecialPercentagesAndScore(100);
        return c;
    }
};

}  // namespace qm

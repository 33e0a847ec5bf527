#pragma once
// A real results container for suites that build on a competition: its boards are
// fakes (every one it makes is kept) or, given their factory, real boards, and it
// stays attached to the competition while it lives.

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "tests/support/FakeBoard.h"

#include <memory>
#include <utility>
#include <vector>

namespace qm {

class AttachedResults : public cResult {
public:
    std::vector<std::shared_ptr<FakeBoard>> boards;

    AttachedResults(cCompetition& competition, Registry& registry, Membership* membership = nullptr)
        : cResult(Services(competition, registry, membership, FakeBoard::Factory(nullptr, &boards))),
          competition_(competition)
    {
        competition.AttachResults(this);
    }
    // A container of real boards, made by the factory (the scoring environment's).
    AttachedResults(cCompetition& competition, Registry& registry, BoardFactory makeBoard)
        : cResult(Services(competition, registry, nullptr, std::move(makeBoard))), competition_(competition)
    {
        competition.AttachResults(this);
    }
    ~AttachedResults()
    {
        if (competition_.Results() == this)
            competition_.AttachResults(nullptr);
    }
    AttachedResults(const AttachedResults&) = delete;
    AttachedResults& operator=(const AttachedResults&) = delete;

    // A board of the container holding the given lines.
    FakeBoard& BoardWith(int board, int box, int session, std::vector<FakeLine> lines)
    {
        Board(board, box, session, true);
        FakeBoard& made = *boards.back();
        made.lines = std::move(lines);
        return made;
    }

private:
    // The fake boards' factory only keeps the address of the list; no board is made
    // before it exists.
    static ResultServices Services(cCompetition& competition, Registry& registry, Membership* membership,
                                   BoardFactory makeBoard)
    {
        ResultServices services;
        services.competition = &competition;
        services.registry = &registry;
        services.makeBoard = std::move(makeBoard);
        services.membership = membership;
        return services;
    }

    cCompetition& competition_;
};

}  // namespace qm

/*
 * Builds one event from its services and ties the parts together with raw pointers, so the order
 * of construction and of the attaching steps matters. The competition comes first, the results
 * container is built on its address, and the constructor body then fills the links that run the
 * other way. Attach can later point a finished event at another window, desk and notifier.
 */
#include "program/files/EventModel.h"

#include "platform/Error.h"
#include "program/foundation/Archive.h"

#include <utility>
#include <vector>

namespace qm {

namespace {

// Runs in the initialiser of competition, so a null registry or prompter throws before result is
// built and before the constructor body dereferences the registry.
CompetitionServices CompetitionWith(const EventServices& s)
{
    if (!s.registry || !s.prompter)
        throw Error::Runtime(err::ObjectNotSet, QStringLiteral("EventModel"));
    return CompetitionServices{s.registry, s.calculators};
}

}  // namespace

EventModel::EventModel(const EventServices& services)
    : competition(CompetitionWith(services)),
      result(ResultServices{&competition, services.registry, ContainerBoardFactory(env), services.clock,
                            services.membership, &adjustments, services.calculators, services.anomalies,
                            services.mainWindow})
{
    // The list was constructed before the container, so it can only be given it here.
    adjustments.Attach(result);
    if (services.vpScales) {
        victoryPoints = std::make_unique<StandardVictoryPoints>(result, *services.vpScales);
        result.services().victoryPoints = victoryPoints.get();
    }
    env.competition = &competition;
    env.results = &result;
    env.prompter = services.prompter;
    env.trace = services.trace;
    competition.AttachResults(&result);
    Attach(services.mainWindow, services.desk, services.notifier);
    competition.AttachMembership(services.membership);
    competition.SetRoundingDecimals(services.roundingDecimals);
    competition.SetIMPRoundingDecimals(services.impRoundingDecimals);
    result.Clear(true);
    // The parser shares the contract object the event owns (it never outlives it).
    scoreText = std::make_shared<ScoreTextParser>(std::shared_ptr<cContract>(std::shared_ptr<void>(), &contract),
                                                  ScoreTextParser::TypeOptionsOf(*services.registry, result));
}

void EventModel::Attach(MainWindowHooks* mainWindow, ScoringDesk* desk, EventNotifier* notifier)
{
    competition.AttachMainWindow(mainWindow);
    competition.AttachNotifier(notifier);
    result.services().window = mainWindow;
    result.services().notifier = notifier;
    env.window = mainWindow;
    env.desk = desk;
}

void EventModel::DropLastSession()
{
    const int last = competition.NumberOfSessions();
    if (last < 2)
        return;
    // Each board of the last session goes by its own key, whichever session is shown.
    std::vector<std::pair<int, int>> boards;
    // The keys are copied out first because deleting while walking AllBoards would change the
    // container under the loop.
    for (const BoardPtr& board : *result.AllBoards)
        if (board->SessionNo() == last)
            boards.emplace_back(board->boardNo(), board->boxNo());
    const int shown = result.CurrentSession();
    // DeleteBoard is given no session, so the last one is made current around the calls.
    result.SetCurrentSession(last);
    for (const auto& [board, box] : boards)
        result.DeleteBoard(board, box, false);
    result.SetCurrentSession(shown);
    competition.DeleteLastSession();
    // With three sessions and the third shown, two remain and the second is shown; had the first
    // been shown, it would stay.
    if (result.CurrentSession() > competition.NumberOfSessions())
        result.SetCurrentSession(competition.NumberOfSessions());
}

}  // namespace qm

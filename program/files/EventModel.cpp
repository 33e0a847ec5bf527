#include "program/files/EventModel.h"

#include "platform/Error.h"
#include "program/foundation/Archive.h"

namespace qm {

namespace {

CompetitionServices CompetitionWith(const EventServices& s)
{
    if (!s.registry || !s.prompter)
        throw Error::Runtime(err::ObjectNotSet, QStringLiteral("EventModel"));
    return CompetitionServices{s.registry, s.calculators, s.makeTeam};
}

std::unique_ptr<DirectorAdjustments> AdjustmentsWith(const EventServices& s)
{
    if (s.makeAdjustments)
        if (auto list = s.makeAdjustments())
            return list;
    return std::make_unique<cAdjustments>();
}

}  // namespace

EventModel::EventModel(const EventServices& services)
    : adjustments(AdjustmentsWith(services)), competition(CompetitionWith(services)),
      result(ResultServices{&competition, services.registry, ContainerBoardFactory(env), services.clock,
                            services.membership, adjustments.get(), services.calculators, services.anomalies,
                            services.resultWindow})
{
    if (cAdjustments* real = Adjustments())
        real->Attach(result);
    if (services.vpScales) {
        victoryPoints = std::make_unique<StandardVictoryPoints>(result, *services.vpScales);
        result.services().victoryPoints = victoryPoints.get();
    }
    env.competition = &competitionView;
    env.results = &resultsView;
    env.prompter = services.prompter;
    env.trace = services.trace;
    competition.AttachResults(&result);
    Attach(services.mainWindow, services.resultWindow, services.desk);
    competition.AttachMembership(services.membership);
    competition.SetRoundingDecimals(services.roundingDecimals);
    competition.SetIMPRoundingDecimals(services.impRoundingDecimals);
    result.Clear(true);
    // The parser shares the contract object the event owns (it never outlives it).
    scoreText = std::make_shared<ScoreTextParser>(std::shared_ptr<cContract>(std::shared_ptr<void>(), &contract),
                                                  ScoreTextParser::TypeOptionsOf(*services.registry, result));
}

void EventModel::Attach(MainWindowHooks* mainWindow, ResultWindowHooks* resultWindow, ScoringDesk* desk)
{
    competition.AttachMainWindow(mainWindow);
    result.services().window = resultWindow;
    env.desk = desk;
}

}  // namespace qm

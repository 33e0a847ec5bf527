/*
 * Collects the facts that pick a victory-point scale from the results' competition and settings,
 * and hands them with each request to the shared scales. The lookup methods hold no scoring rules
 * of their own; they forward their arguments unchanged.
 */
#include "program/competition/VpScaleChoice.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/SettingsWrappers.h"

namespace qm {

VpScaleChoice VpScaleChoiceOf(cResult& results)
{
    const cCompetition& competition = results.competition();
    VpScaleChoice choice;
    choice.teams = competition.IsTeams();
    choice.teamsScoringMethod = competition.TeamsScoringMethod;
    choice.pairsPerTeam = competition.PairsPerTeam();
    // Without a registry typeOptions keeps the value a new VpScaleChoice starts with, and the
    // lookup still goes ahead.
    if (Registry* registry = results.services().registry)
        choice.typeOptions = GetTypeOptions(*registry, results.CurrentCompType());
    return choice;
}

}  // namespace qm

namespace qm {

int StandardVictoryPoints::GetVPScore(double score, int boards, bool threesome, bool forIMPPairs)
{
    return scales_.GetVPScore(VpScaleChoiceOf(results_), score, boards, threesome, forIMPPairs);
}

int StandardVictoryPoints::GetVPScoreForDraw(int boards, bool threesome, bool forIMPPairs)
{
    return scales_.GetVPScoreForDraw(VpScaleChoiceOf(results_), boards, threesome, forIMPPairs);
}

QString StandardVictoryPoints::IMPAndVPText(int imps)
{
    return scales_.IMPAndVPText(VpScaleChoiceOf(results_), imps);
}

}  // namespace qm

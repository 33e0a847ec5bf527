/*
 * Clears a member's record between boards and adds each board's points to the tallies of the match
 * and the card.
 */
#include "program/reports/ReportTeamMemberInfo.h"

#include "platform/Numbers.h"

namespace qm {

void cReportTeamMemberInfo::NewBoard()
{
    WhereSat = 0;
    ContractEtc.clear();
    Score.clear();
    Opponent.reset();
}

void cReportTeamMemberInfo::SetPoints(double points)
{
    points_ = points;
    // Rounded once, so both tallies receive the same whole number.
    const qint16 imps = RoundToInt16(points, QStringLiteral("cReportTeamMemberInfo"));
    MatchContribution.Add(imps);
    ResultContribution.Add(imps);
}

}  // namespace qm

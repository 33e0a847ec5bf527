// What the results container answers about master points: the kind of competition
// the calculators are told and the description of the level awarded.
#include "platform/Components.h"
#include "platform/Error.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"

namespace qm {

qint32 cResult::GetMasterPointsCompetitionType() const
{
    const cCompetition& c = competition();
    if (c.Individual())
        return 5;
    if (c.MovementType() == MovementKind::kFullCards) {
        if (c.IsTeams()) {
            if (c.NumberOfTeams(CurrentSession(), SectionFilter) == 2)
                return 10;
            const MovementPtr& first =
                c.NumberOfSessions() >= 1 && c.NumberOfSections(1) >= 1 ? c.GetMovement(1, 1) : MovementPtr();
            return first && first->MatchPlay() ? 8 : 9;
        }
        if (c.IsSwissPairs())
            return c.IsVPdSwissPairs() ? 11 : 7;
    }
    if (Scoring() == ScoringMethod::kImps)
        return Mitchell() ? 4 : 2;
    return Mitchell() ? 3 : 1;
}

QString cResult::MasterPointLevelDescription() const
{
    if (!ShowMasterPoints())
        return QString();
    // No calculator installed for the governing body: nothing to describe.
    try {
        QObject* calculator = competition().MPCalculator();
        if (!calculator)
            return QString();
        return CallByName(calculator, QStringLiteral("GetMPLevelDescription"), {MasterPointsLevel}).toString();
    } catch (const Error&) {
        return QString();
    }
}

}  // namespace qm

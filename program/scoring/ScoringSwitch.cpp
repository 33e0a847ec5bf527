/*
 * Carries assigned scores between scoring methods by decoding each stored code under the old
 * method and encoding it again under the new one. A pass that looks for refusals comes first, then
 * the IMP method, the codes and last the scoring method itself. One walk over boards, lines and
 * seats serves both the check and the rewrite.
 */
#include "program/scoring/ScoringSwitch.h"

#include "platform/Error.h"
#include "program/competition/Result.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"

namespace qm {

namespace {

const QString kScoringSwitchSource = QStringLiteral("Scoring");

// Calls visit(line, seat, code) for every seat of every line that holds an assigned
// score; stops at the first visit that answers false.
template <typename Visit>
void ForEachAssignedScore(const cResult& result, Visit visit)
{
    for (const BoardPtr& entry : *result.AllBoards)
        for (const ScoreLinePtr& line : BoardOf(*entry).Lines())
            for (int seat = 1; seat <= 4; ++seat)
                if (ScoreKind(line->Award(seat)) == kKindAssigned && !visit(*line, seat, line->Award(seat)))
                    return;
}

}  // namespace

QString ScoringSwitchRefusal(const cResult& result, ScoringMethod to)
{
    const ScoringMethod from = result.Scoring();
    QString refusal;
    if (from == to)
        return refusal;
    // The walk goes on while the refusal is empty, so the first score the new method cannot hold
    // supplies the text.
    ForEachAssignedScore(result, [&](const cScoreLine&, int, qint16 code) {
        refusal = AssignedScoreRefusal(to, CodeToAwardedScore(from, code));
        return refusal.isEmpty();
    });
    return refusal;
}

qint16 CarriedAwardCode(qint16 code, ScoringMethod from, ScoringMethod to)
{
    if (from == to || ScoreKind(code) != kKindAssigned)
        return code;
    const int score = CodeToAwardedScore(from, code);
    if (const QString refusal = AssignedScoreRefusal(to, score); !refusal.isEmpty())
        throw Error::User(kScoringSwitchSource, refusal);
    return AwardedScoreToCode(to, score);
}

void SwitchScoringMethod(cResult& result, ScoringMethod to, int impMethod)
{
    // Kept before SetScoring runs, as the stored codes can only be read under the method they were
    // written in.
    const ScoringMethod from = result.Scoring();
    if (const QString refusal = ScoringSwitchRefusal(result, to); !refusal.isEmpty())
        throw Error::User(kScoringSwitchSource, refusal);
    // The IMP method first: it may refuse a teams event's change, with nothing changed.
    if (to == ScoringMethod::kImps)
        result.SetIMPCalculationMethod(impMethod);
    // The same scores passed the check above, so none should be refused halfway with some codes
    // already rewritten.
    if (from != to)
        ForEachAssignedScore(result, [&](cScoreLine& line, int seat, qint16 code) {
            line.SetAward(seat, CarriedAwardCode(code, from, to));
            return true;
        });
    result.SetScoring(to);
}

}  // namespace qm

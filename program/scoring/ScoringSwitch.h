#pragma once
// The one place a director's choice changes the scoring method of an event that may
// hold results. An assigned score is stored as a code read by the scoring method (under
// IMPs a negative score is 25000 and its size, under aggregate scoring it sets the
// lowest bit), so a switch carries every assigned score across: read under the old
// method, written under the new. A switch that some assigned score cannot make (a
// negative score to match points, a score that is not a multiple of 10 to aggregate
// scoring, one beyond the new method's range) is refused before anything changes.
// Percentage, average and weighted awards mean the same under every method and stay.
// Reading a results file takes the method the file was written under, with its codes as
// they are, and does not come here (scripts/check-one-place, place scoring-switch); a
// merge carries the file's assigned scores to the event's method.

#include "program/foundation/ScoringMethods.h"

#include <QString>
#include <QtGlobal>

namespace qm {

class cResult;

// Why the event's assigned scores cannot all be held under the method: the first
// refusal met, "" when they can (always, when the method stays).
QString ScoringSwitchRefusal(const cResult& result, ScoringMethod to);

// The code of the same award under another scoring method: an assigned score is read
// under from and written under to; any other code stays as it is. Raises the refusal
// (a user error) when to cannot hold the score. A merged file's lines come through it.
qint16 CarriedAwardCode(qint16 code, ScoringMethod from, ScoringMethod to);

// Sets the scoring method, with the IMP method under IMPs, and carries the assigned
// scores across. A refused switch raises the refusal (a user error) and changes nothing.
void SwitchScoringMethod(cResult& result, ScoringMethod to, int impMethod);

}  // namespace qm

/*
 * Tallies IMPs won and lost separately, netting them only when the total is asked for.
 */
#include "program/scoring/IMPScore.h"

#include "platform/Numbers.h"

namespace qm {

namespace {
const QString kIMPScoreSource = QStringLiteral("cIMPScore");
}  // namespace

void cIMPScore::Zeroise()
{
    for_ = 0;
    against_ = 0;
}

void cIMPScore::SetTo(qint16 imps)
{
    Zeroise();
    Add(imps);
}

void cIMPScore::Add(qint16 imps)
{
    // Losses arrive as negative numbers, so subtracting -3 raises the tally against by 3.
    if (imps >= 1)
        for_ = Add16(for_, imps, kIMPScoreSource);
    else
        against_ = Sub16(against_, imps, kIMPScoreSource);
}

qint16 cIMPScore::IMPTotal() const
{
    return Sub16(for_, against_, kIMPScoreSource);
}

}  // namespace qm

#pragma once
// Award texts: the text of an average, a percentage, a weighted or an assigned
// score code, alone or for the seats of a score line.

#include <QString>
#include <QtGlobal>

#include <span>

namespace qm {

class CompetitionView;

// "A-", "A", "A+", "Wgt", "60%", an assigned score in its IMP reading, or "".
// With strictAveragesAndPercent, a code that is not an average or a percentage
// raises "Not average or percent" (source "AwardToString").
QString AwardToString(qint16 code, bool strictAveragesAndPercent);
// A score line's seat codes as "A/A" or "A60%/40%" (four seats in an individual
// competition); failureText when a code is not an average or a percentage.
QString AwardsToString(const CompetitionView& competition, std::span<const qint16> codes, const QString& failureText);

}  // namespace qm

#pragma once
// The award text of a result line ("A", "A+/A-", "A60%/40%", "."): whether it reads
// whole, and the award it gives each seat. Blanks and letter case do not count.

#include <QString>
#include <QtGlobal>

#include <array>

namespace qm {

// Award codes that exist only while an award is typed.
namespace awardentry {
inline constexpr qint16 kInvalidBox = 10170;  // the box holds no valid award
inline constexpr qint16 kUnreached = 10172;   // the award text does not reach this seat
}  // namespace awardentry

// Why an award text (typed into a result cell) is not one award per seat at most:
// empty when it is ("A", "A+/A-", "A60%/40%", "."). "Incomplete award" while a
// percentage waits for its "%" or a "/" for the next award.
QString AwardTextProblem(const QString& text, bool individual);

// The seats' award codes (seats 1 to 4) of an award text that reads whole: average
// minus, average, average plus or a percentage per seat, in seat order, with or
// without a "/" between them; 0 for a seat of the event the text gives nothing, and
// kUnreached for South and West outside an individual event.
std::array<qint16, 4> ReadAwardText(const QString& text, bool individual);

}  // namespace qm

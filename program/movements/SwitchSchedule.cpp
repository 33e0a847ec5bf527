/*
 * Edits and reads one list of flip rounds; the switched state is not stored but worked out from
 * the list at each question. Adding, removing and cloning narrow their numbers through ToInt16,
 * while the lookups accept an int of any size. AsList walks the list two flips at a time through
 * NextSwitch, starting from round 0.
 */
#include "program/movements/SwitchSchedule.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <limits>

namespace qm {

namespace {
const QString kSwitchScheduleSource = QStringLiteral("cSwitchSchedule");
}  // namespace

cSwitchSchedule::cSwitchSchedule(std::initializer_list<int> rounds)
{
    for (int round : rounds)
        SwitchRound(round, true);
}

void cSwitchSchedule::AppliesToByDefault(const QString& pairs)
{
    cIntegerList list;
    list.SetTo(pairs);
    m_AppliesByDefaultTo = std::move(list);
}

bool cSwitchSchedule::SwitchRound(int round) const
{
    // The range is tested before the cast, which would otherwise wrap 65541 to 5 and find a listed
    // round 5.
    return round >= std::numeric_limits<qint16>::min() && round <= std::numeric_limits<qint16>::max()
           && rounds_.Contains(static_cast<qint16>(round));
}

bool cSwitchSchedule::Switched(int round) const
{
    bool switched = false;
    // Parity decides, so the order of the list is irrelevant: with {8, 9, 10}, round 9 has had two
    // flips and is unswitched, round 10 three and is switched.
    for (const qint16 listed : rounds_.items())
        if (listed <= round)
            switched = !switched;
    return switched;
}

void cSwitchSchedule::SwitchRound(int round, bool on)
{
    const qint16 value = ToInt16(round, kSwitchScheduleSource);
    if (on)
        rounds_.Add(value);
    else
        rounds_.Remove(value);
}

cSwitchSchedule cSwitchSchedule::Clone(int pair) const
{
    cSwitchSchedule copy = *this;
    if (pair >= 0)
        copy.PairNo = ToInt16(pair, kSwitchScheduleSource);
    return copy;
}

int cSwitchSchedule::NextSwitch(int round) const
{
    if (round >= std::numeric_limits<qint16>::max())
        return 0;
    return rounds_.NextAfter(static_cast<qint16>(std::max<int>(round, std::numeric_limits<qint16>::min())));
}

QString cSwitchSchedule::AsList(int rounds) const
{
    const int count = Count();
    if (count == 0)
        return QString();
    if (count == 1) {
        const int left = rounds + 1 - rounds_.Item(1);
        return left == 1 ? QStringLiteral("last round") : QStringLiteral("last %1 rounds.").arg(left);
    }
    QString text;
    bool plural = false;
    for (int b = 0;;) {
        const int a = NextSwitch(b);
        b = a == 0 ? 0 : NextSwitch(a);
        if (a == 0)
            break;
        // Only the last join keeps its ampersand: "2 & 4" becomes "2, 4" before " & last 3"
        // follows.
        text.replace(QStringLiteral(" &"), QStringLiteral(","));
        if (!text.isEmpty()) {
            plural = true;
            text += QStringLiteral(" & ");
        }
        if (b == 0) {
            text += a == rounds ? QStringLiteral("last") : QStringLiteral("last %1").arg(rounds + 1 - a);
            break;
        }
        if (b == a + 1) {
            text += QString::number(a);
        } else {
            // Round b is already switched back, so the stretch ends one earlier: flips at 3 and 6
            // give "3-5".
            text += QStringLiteral("%1-%2").arg(a).arg(b - 1);
            plural = true;
        }
    }
    return (plural ? QStringLiteral("rounds ") : QStringLiteral("round ")) + text;
}

}  // namespace qm

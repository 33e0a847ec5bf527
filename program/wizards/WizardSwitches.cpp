/*
 * Parses and serves arrow-switch schedules, keyed by text. A Howell lookup in GetSwitchList
 * follows SwitchTogether: when it is off, the pair's own key is searched for in SwitchSchedules,
 * and when it is on, the first schedule serves the pairs ticked in StationaryPairs. DefaultsFor
 * prefers an entry of SwitchDefaults and computes a schedule when the tables and rounds have none.
 */
#include "program/wizards/WizardSwitches.h"

#include "program/foundation/Text.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace qm {

QString SwitchInfoKey(int pair)
{
    return u'P' + QString::number(pair);
}

QString SwitchDefaultsKey(int tables, int rounds)
{
    return QStringLiteral("T%1R%2").arg(tables).arg(rounds);
}

std::vector<cSwitchSchedule> ParseSwitchDefaults(const QString& text)
{
    std::vector<cSwitchSchedule> schedules;
    // This must come before the split: "None" has no colon, so it would otherwise yield one
    // schedule instead of an empty list. Empty text still yields one, since splitting it gives a
    // single empty piece.
    if (TrimBlanks(text).compare(QStringLiteral("None"), Qt::CaseInsensitive) == 0)
        return schedules;
    for (const QString& piece : text.split(u';')) {
        const qsizetype colon = piece.indexOf(u':');
        cSwitchSchedule schedule;
        schedule.AppliesToByDefault(colon < 0 ? QString() : piece.left(colon));
        schedule.FromRoundListString(colon < 0 ? QString() : piece.mid(colon + 1));
        schedules.push_back(std::move(schedule));
    }
    return schedules;
}

cSwitchSchedule DefaultStationarySchedule(int rounds, int firstStationary, int lastStationary)
{
    cSwitchSchedule schedule;
    cIntegerList pairs;
    // The range stops one short of lastStationary: 12 to 16 gives 12 to 15, and a lone stationary
    // pair leaves the list empty.
    if (lastStationary - 1 >= firstStationary)
        pairs.AddAllIntegersBetween(ToInt16(firstStationary), ToInt16(lastStationary - 1));
    schedule.m_AppliesByDefaultTo = pairs;
    // 7 rounds give 5.25 and so round 5, 8 rounds give round 6, and 9 or more give round 8.
    schedule.SwitchRound(rounds > 8 ? 8 : static_cast<int>(RoundHalfEven(3.0 * rounds / 4)), true);
    return schedule;
}

WizardSwitches::WizardSwitches()
{
    SwitchSchedules.emplace_back(SwitchInfoKey(0), cSwitchSchedule());
    SwitchDefaults[SwitchDefaultsKey(8, 11)] = ParseSwitchDefaults(QStringLiteral("12-16:8,9,10"));
}

// The result points into this object, so adding to or clearing SwitchSchedules can leave an
// earlier result dangling.
const cSwitchSchedule* WizardSwitches::GetSwitchList(int pair, WizardPage page) const
{
    if (page == WizardPage::Mitchell)
        return &MitchellSwitches;
    if (page == WizardPage::TwoTableRevolving)
        return &none_;
    if (!SwitchTogether) {
        const QString key = SwitchInfoKey(pair);
        const auto found = std::find_if(SwitchSchedules.begin(), SwitchSchedules.end(),
                                        [&key](const auto& item) { return item.first == key; });
        return found == SwitchSchedules.end() ? nullptr : &found->second;
    }
    const auto entry = std::find_if(StationaryPairs.begin(), StationaryPairs.end(),
                                    [pair](const StationaryPairEntry& e) { return e.pair == pair; });
    // The emptiness test guards the front() below.
    if (entry == StationaryPairs.end() || !entry->selected || SwitchSchedules.empty())
        return nullptr;
    return &SwitchSchedules.front().second;
}

std::vector<cSwitchSchedule> WizardSwitches::DefaultsFor(int tables, int rounds, int firstStationary,
                                                         int lastStationary) const
{
    const auto found = SwitchDefaults.find(SwitchDefaultsKey(tables, rounds));
    if (found != SwitchDefaults.end())
        return found->second;
    return {DefaultStationarySchedule(rounds, firstStationary, lastStationary)};
}

bool WizardSwitches::AnySchedule() const
{
    return std::any_of(SwitchSchedules.begin(), SwitchSchedules.end(),
                       [](const auto& item) { return item.second.Count() > 0; });
}

}  // namespace qm

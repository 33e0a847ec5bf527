/*
 * Keeps the switch schedules, the marks of the chosen stationary pairs and the texts shown in
 * step, in one of two modes told by SwitchTogether. When shared, one schedule stands for the pairs
 * marked as selected; otherwise each stationary pair has a schedule under its own key. Edits go to
 * the schedule that Shown finds, and the tip is then rebuilt from it. Setup must come first,
 * because it fills Rounds and the later calls only flip the flags in it.
 */
#include "program/wizards/HowellArrows.h"

#include <QStringList>

#include <algorithm>

namespace qm {

namespace {

// The pointer returned leads into SwitchSchedules itself, so it dies as soon as that vector grows
// or is replaced.
cSwitchSchedule* HowellArrowsScheduleOf(WizardSwitches& switches, int pair)
{
    const QString key = SwitchInfoKey(pair);
    for (auto& [itemKey, schedule] : switches.SwitchSchedules)
        if (itemKey == key)
            return &schedule;
    return nullptr;
}

// A schedule without m_AppliesByDefaultTo applies to no pair at all.
bool HowellArrowsApplies(const cSwitchSchedule& schedule, int pair)
{
    return schedule.m_AppliesByDefaultTo && schedule.m_AppliesByDefaultTo->Contains(static_cast<qint16>(pair));
}

}  // namespace

void HowellArrows::Setup(WizardSwitches& switches, int tables, int rounds, int firstStationary, int lastStationary)
{
    switches.StationaryPairs.clear();
    for (int p = firstStationary; p <= lastStationary; ++p)
        switches.StationaryPairs.push_back({p, false});
    Rounds.clear();
    // Round 1 gets no entry, so no click can write a switch to it: 9 rounds give the entries 2 to
    // 9.
    for (int r = 2; r <= rounds; ++r)
        Rounds.emplace_back(r, false);

    const std::vector<cSwitchSchedule> defaults = switches.DefaultsFor(tables, rounds, firstStationary, lastStationary);
    switches.SwitchSchedules.clear();
    // No default still yields one empty schedule, so the front entry read below exists. A single
    // default is shared whatever pairs it names; several lead to a schedule for each pair.
    if (defaults.empty()) {
        switches.SwitchSchedules.emplace_back(SwitchInfoKey(0), cSwitchSchedule());
    } else if (defaults.size() == 1) {
        switches.SwitchSchedules.emplace_back(SwitchInfoKey(0), defaults.front().Clone(0));
    } else {
        for (int p = firstStationary; p <= lastStationary; ++p) {
            // The first default that applies to the pair wins. A pair that none applies to gets an
            // empty schedule carrying its own number.
            const auto first = std::find_if(defaults.begin(), defaults.end(),
                                            [p](const cSwitchSchedule& s) { return HowellArrowsApplies(s, p); });
            cSwitchSchedule schedule;
            if (first != defaults.end())
                schedule = first->Clone(p);
            else
                schedule.PairNo = static_cast<qint16>(p);
            switches.SwitchSchedules.emplace_back(SwitchInfoKey(p), std::move(schedule));
        }
    }
    switches.SwitchTogether = switches.SwitchSchedules.size() == 1;
    for (StationaryPairEntry& entry : switches.StationaryPairs)
        entry.selected = std::any_of(defaults.begin(), defaults.end(), [&entry](const cSwitchSchedule& s) {
            // A default that applies but switches in no round does not mark the pair as chosen.
            return HowellArrowsApplies(s, entry.pair) && s.Count() > 0;
        });
    if (switches.SwitchTogether) {
        SummariseArrowPairs(switches);
        PerPair = false;
    } else {
        ShowPairScroller(switches, rounds);
    }
    // Pair by pair, ShowPairScroller has already shown the first pair. Both lists run upward from
    // firstStationary, so the front entry is that pair's and the same schedule is shown again.
    ShowSwitchSchedule(&switches.SwitchSchedules.front().second);
    ShowSwitchTip(&switches.SwitchSchedules.front().second, rounds);
}

// Changes the mark only. ArrowPairs and PairsCaption stay as they were until SummariseArrowPairs
// is called.
void HowellArrows::SetPairSelected(WizardSwitches& switches, int pair, bool selected)
{
    for (StationaryPairEntry& entry : switches.StationaryPairs)
        if (entry.pair == pair)
            entry.selected = selected;
}

void HowellArrows::SummariseArrowPairs(const WizardSwitches& switches)
{
    if (!switches.SwitchTogether)
        return;
    const std::vector<StationaryPairEntry>& list = switches.StationaryPairs;
    const int count = static_cast<int>(list.size());
    // An index past the end counts as not selected, so the looks ahead below need no bounds checks
    // of their own.
    auto selected = [&list, count](int i) { return i < count && list[static_cast<size_t>(i)].selected; };
    QStringList pieces;
    int chosen = 0;
    for (int i = 0; i < count; ++i) {
        if (!selected(i))
            continue;
        ++chosen;
        // Three chosen in a row or more make a run.
        if (selected(i + 1) && selected(i + 2)) {
            int last = i + 2;
            while (selected(last + 1))
                ++last;
            // Pair i is already counted, so only the rest of the run is added. With 12 to 16 all
            // selected, i is 0 and last is 4: chosen becomes 1 + 4 = 5 and the piece reads
            // "12-16".
            chosen += last - i;
            pieces << QString::number(list[static_cast<size_t>(i)].pair) + u'-'
                          + QString::number(list[static_cast<size_t>(last)].pair);
            // The loop's own increment then steps past the run.
            i = last;
        } else {
            pieces << QString::number(list[static_cast<size_t>(i)].pair);
        }
    }
    if (pieces.isEmpty()) {
        ArrowPairs = QStringLiteral("No pairs");
        PairsCaption.clear();
        return;
    }
    // Counts pairs, not pieces, so a lone "12-16" is still captioned in the plural.
    PairsCaption = chosen == 1 ? QStringLiteral("Pair") : QStringLiteral("Pairs");
    // The last piece is taken off to be joined by " & ": 12, 13, 14 and 16 give "12-14 & 16". The
    // list cannot be empty here, as that case has returned above.
    const QString last = pieces.takeLast();
    ArrowPairs = pieces.isEmpty() ? last : pieces.join(QStringLiteral(", ")) + QStringLiteral(" & ") + last;
}

cSwitchSchedule* HowellArrows::Shown(WizardSwitches& switches) const
{
    if (switches.SwitchTogether)
        return switches.SwitchSchedules.empty() ? nullptr : &switches.SwitchSchedules.front().second;
    return HowellArrowsScheduleOf(switches, PairShown);
}

void HowellArrows::RoundClicked(WizardSwitches& switches, int round, bool selected, int rounds)
{
    for (auto& item : Rounds)
        if (item.first == round)
            item.second = selected;
    cSwitchSchedule* target = Shown(switches);
    if (!target)
        return;
    // The whole list is written, not just the round clicked, so the schedule agrees with the
    // display for every round listed.
    for (const auto& [r, on] : Rounds)
        target->SwitchRound(r, on);
    ShowSwitchTip(target, rounds);
}

void HowellArrows::PairScrolled(WizardSwitches& switches, int pair, int rounds)
{
    if (switches.SwitchTogether)
        return;
    PairShown = pair;
    ArrowPairs = QString::number(pair);
    // Null when the pair has no schedule; the two calls below then show "No switches" and clear
    // all rounds.
    const cSwitchSchedule* schedule = HowellArrowsScheduleOf(switches, pair);
    ShowSwitchTip(schedule, rounds);
    ShowSwitchSchedule(schedule);
}

// SwitchTogether must already be false, or PairScrolled returns at once and nothing is shown.
void HowellArrows::ShowPairScroller(WizardSwitches& switches, int rounds)
{
    PairsCaption = QStringLiteral("Pair:");
    PerPair = true;
    PairScrolled(switches, switches.StationaryPairs.empty() ? 0 : switches.StationaryPairs.front().pair, rounds);
}

void HowellArrows::SetSwitchTogether(WizardSwitches& switches, bool on, int rounds)
{
    if (on == switches.SwitchTogether)
        return;
    std::vector<std::pair<QString, cSwitchSchedule>> schedules;
    if (!on) {
        const cSwitchSchedule shared =
            switches.SwitchSchedules.empty() ? cSwitchSchedule() : switches.SwitchSchedules.front().second;
        for (const StationaryPairEntry& entry : switches.StationaryPairs) {
            cSwitchSchedule schedule;
            // Only the selected pairs inherit the shared schedule; the others start empty.
            if (entry.selected)
                schedule = shared.Clone(entry.pair);
            else
                schedule.PairNo = static_cast<qint16>(entry.pair);
            schedules.emplace_back(SwitchInfoKey(entry.pair), std::move(schedule));
        }
        switches.SwitchSchedules = std::move(schedules);
        switches.SwitchTogether = false;
        ShowPairScroller(switches, rounds);
        return;
    }
    // The first pair that switches gives the shared schedule; with none, the first
    // pair is chosen and nobody switches yet.
    const cSwitchSchedule* first = nullptr;
    // The marks are worked out again from the schedules. If 12 and 14 switch in different rounds
    // and 13 in none, then 12 and 14 are marked, 12's schedule is shared and 14's own is dropped.
    for (StationaryPairEntry& entry : switches.StationaryPairs) {
        const cSwitchSchedule* own = HowellArrowsScheduleOf(switches, entry.pair);
        entry.selected = own && own->Count() > 0;
        if (entry.selected && !first)
            first = own;
    }
    cSwitchSchedule shared;
    // Cloned before SwitchSchedules is replaced, since first points into it.
    if (first)
        shared = first->Clone(0);
    else if (!switches.StationaryPairs.empty())
        switches.StationaryPairs.front().selected = true;
    schedules.emplace_back(SwitchInfoKey(0), std::move(shared));
    switches.SwitchSchedules = std::move(schedules);
    // Set before SummariseArrowPairs, which does nothing while the mode is pair by pair.
    switches.SwitchTogether = true;
    PerPair = false;
    SummariseArrowPairs(switches);
    ShowSwitchSchedule(&switches.SwitchSchedules.front().second);
    ShowSwitchTip(&switches.SwitchSchedules.front().second, rounds);
}

void HowellArrows::ShowSwitchSchedule(const cSwitchSchedule* schedule)
{
    for (auto& [round, on] : Rounds)
        on = schedule && schedule->SwitchRound(round);
}

void HowellArrows::ShowSwitchTip(const cSwitchSchedule* schedule, int rounds)
{
    const QString text = schedule ? schedule->AsList(rounds) : QString();
    Tip = text.isEmpty() ? QStringLiteral("No switches") : QStringLiteral("Switch ") + text;
}

}  // namespace qm

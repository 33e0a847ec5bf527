#pragma once
// cSwitchSchedule: when the two pairs of a table change direction, for one pair or
// for a whole field, as the rounds at which the switched state flips. Play starts
// unswitched; each listed round flips it, so {8, 9, 10} of an 11-round session
// switches rounds 8, 10 and 11, {5} every round from 5 on, and {1} alone the whole
// session.

#include "program/foundation/IntegerList.h"

#include <QString>

#include <initializer_list>
#include <optional>

namespace qm {

class cSwitchSchedule {
public:
    cSwitchSchedule() = default;
    cSwitchSchedule(std::initializer_list<int> rounds);

    // The pair the schedule belongs to; 0 for one shared by several pairs and for a
    // Mitchell's.
    qint16 PairNo = 0;
    // The pairs a default schedule applies to; only default schedules have them.
    std::optional<cIntegerList> m_AppliesByDefaultTo;

    // Empties the rounds; the pair and the default pairs stay.
    void Clear() { rounds_.Clear(); }
    // The default pairs from a text such as "12-16", "1&3" or "1-3,5".
    void AppliesToByDefault(const QString& pairs);
    int Count() const { return rounds_.Count(); }
    bool SwitchRound(int round) const;
    // Whether the pairs play the round switched: from a listed round on, until the next
    // listed round switches them back.
    bool Switched(int round) const;
    // Adds (on) or removes the round; a round beyond 16 bits raises overflow.
    void SwitchRound(int round, bool on);
    // Both hold the same rounds.
    bool SamePatternAs(const cSwitchSchedule& other) const { return rounds_ == other.rounds_; }
    // A copy belonging to pair; a negative pair keeps this schedule's.
    cSwitchSchedule Clone(int pair) const;
    cIntegerList ToIntegerList() const { return rounds_; }
    void FromIntegerList(const cIntegerList& rounds) { rounds_ = rounds; }
    // The rounds from a text such as "8,9,10" or "8-10".
    void FromRoundListString(const QString& text) { rounds_.SetTo(text); }
    // Switched throughout: round 1 is the only round listed.
    bool SwitchAll() const { return rounds_.Count() == 1 && rounds_.Item(1) == 1; }
    // The first listed round after round; 0 when there is none.
    int NextSwitch(int round) const;
    // The switched rounds of a session of the given rounds in words, as the wizard's
    // title gives them: "round 3", "rounds 2 & last 3", "last 3 rounds.", "".
    QString AsList(int rounds) const;

private:
    cIntegerList rounds_;
};

}  // namespace qm

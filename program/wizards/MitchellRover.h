#pragma once
// The table sequence of a Mitchell rover as the director types it: one entry a
// round, separated by ",", each a table number or "-" for a round the rover sits
// out. The text keeps every key typed and is read whole: one that is no such
// sequence for the number of tables is refused with the reason; the warning names
// tables visited twice and a rover playing in round 1.

#include "program/foundation/FigureReaders.h"
#include "program/foundation/IntegerList.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace qm {

class EditBox;
class cMovement;

// The sequence a dialog starts from: "-" then every table once, or "-," where
// there is no usual one.
QString DefaultRoverSequence(int tables);

// A sequence as typed, read over the given tables: the table of each round (0 sits
// out), or the reason it is refused; and the tables it names more than once.
struct RoverSequenceReading {
    QString text;
    Figure<QList<int>> rounds;
    cIntegerList repeated;
};

// Reads the whole text as typed: a round for each table at most, each a table or "-".
RoverSequenceReading ReadRoverSequence(const QString& text, int tables);
// The warning to show over a sequence that reads; "" when none.
QString RoverSequenceWarning(const RoverSequenceReading& sequence);
// The table of each round (index 0 is round 1) as the sequence reads: 0 for "-" or an
// empty entry; none when the text is no sequence.
std::vector<int> ProcessMitchellRovers(const QString& text);
// What a Mitchell built with a rover's sequence gets wrong: "" when the rover (the
// pair of that number) meets no pair twice and plays no board twice; otherwise the
// first such fault.
QString MitchellRoverFault(const cMovement& movement, int rover);
// The sequences found so far, by what the search was asked: Mitchells that give the
// rover the same seats (an arrow switch often changes none of them) share one search.
class RoverSequenceMemo {
public:
    const QString* Find(const std::vector<std::uint64_t>& asked) const;
    void Keep(std::vector<std::uint64_t> asked, const QString& found);

private:
    std::map<std::vector<std::uint64_t>, QString> found_;
};

// A sequence for a rover joining a Mitchell built without one, the rover sitting NS
// or EW: the usual sequence for its tables when that keeps the Mitchell sound,
// otherwise the first found in which the rover sits out one round (round 1 where it
// can), then meets no pair twice, plays no board twice and displaces no pair twice.
// "" when no sequence does. With a memo, a search asked before is not made again.
QString FindSoundRoverSequence(const cMovement& mitchell, bool roverNS, RoverSequenceMemo* memo = nullptr);
// The sequence the rover dialog offers: the one found, or the usual sequence when
// there is none.
QString SoundRoverSequence(const cMovement& mitchell, bool roverNS);

// The rover dialog's state: the tables, the sequence and its warning, the seat and
// whether the dialog was cancelled.
class MitchellRoverDialogState {
public:
    // The box starts with the sequence given, or the usual one for the tables.
    void Initialise(int tables, EditBox& box, const QString& sequence = QString());
    // The sequence box changed: reads it and updates the warning, or the refusal.
    void SequenceChanged(const EditBox& box);
    // Stores the seats the sequence reads as; false, with the refusal, when it does not read.
    bool OK(const QString& sequence);

    bool Cancelled = true;
    bool SitsNS = true;  // kept from one use to the next
    QString Warning() const { return warning_; }
    // Why the sequence typed is refused; "" when it reads.
    QString Refusal() const { return refusal_; }
    int Tables() const { return tables_; }
    const std::vector<int>& RoverTables() const { return roverTables_; }

private:
    int tables_ = 0;
    QString warning_;
    QString refusal_;
    std::vector<int> roverTables_;
};

}  // namespace qm

#pragma once
// What a results file holds, line by line, read from the disc: the measure of whether
// the results of a kept auto-save are in a saved results file, or in the event now.

#include <QByteArray>
#include <QString>

#include <optional>
#include <set>

namespace qm {

class EventModel;
class ProgramContext;

// Each score line (its board and session, competitors, score or award codes, contract
// and result, lead and weighted sets) and each director adjustment, one text each.
using ResultLines = std::set<QByteArray>;

ResultLines LinesOfEvent(const EventModel& event);
// The lines of a results file read into an event of its own, asking and showing
// nothing; nullopt when it cannot be read.
std::optional<ResultLines> LinesOfFile(ProgramContext& program, const QString& path);
// A score line's place: its board, session and competitors ("" for an adjustment).
QByteArray PlaceOf(const QByteArray& line);
// Every line of part is in whole.
bool HoldsAll(const ResultLines& whole, const ResultLines& part);
// Every line of part is in whole, or whole holds another result in its place (the same
// board, session and competitors): a result corrected since. Adjustments count only as
// they are.
bool HoldsAllOrReplaced(const ResultLines& whole, const ResultLines& part);

}  // namespace qm

#include "program/wizards/MitchellRover.h"

#include "program/foundation/Text.h"
#include "program/foundation/TextFilters.h"
#include "program/movements/Movement.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace qm {

QString DefaultRoverSequence(int tables)
{
    switch (tables) {
    case 6:
        return QStringLiteral("-,1,3,5,2,4");
    case 7:
        return QStringLiteral("-,1,3,5,7,2,4");
    case 8:
        return QStringLiteral("-,1,6,2,7,3,8,4");
    case 9:
        return QStringLiteral("-,1,5,9,2,4,7,3,6");
    case 10:
        return QStringLiteral("-,1,7,2,8,3,9,4,10,5");
    case 11:
        return QStringLiteral("-,1,3,5,7,9,11,2,4,6,8");
    case 12:
        return QStringLiteral("-,3,9,4,10,5,11,6,12,7,1,8");
    case 13:
        return QStringLiteral("-,1,3,5,7,9,11,13,2,4,6,8,10");
    case 14:
        return QStringLiteral("-,1,3,5,7,9,11,13,2,4,6,8,10,12");
    case 15:
        return QStringLiteral("-,1,3,5,7,9,12,14,2,4,6,8,10,11,13");
    default:
        return QStringLiteral("-,");
    }
}

namespace {

// The filter's walk through the text: the entry being read and the tables seen.
struct RoverScan {
    int tables = 0;
    QString out;
    QString entry;
    int entries = 1;
    cIntegerList seen;
    cIntegerList repeated;

    int EntryNumber() const { return entry == u'-' ? 0 : entry.toInt(); }
    void Note()
    {
        const int table = EntryNumber();
        if (table < 1)
            return;
        const auto t = static_cast<qint16>(table);
        if (seen.Contains(t))
            repeated.Add(t);
        else
            seen.Add(t);
    }
    // What the character becomes: "" when it is dropped.
    QString Take(QChar c)
    {
        if (c == u'-') {
            if (!entry.isEmpty())
                return QString();
            entry = c;
            return c;
        }
        if (c == u',') {
            if (entries >= tables)
                return QString();
            const QString kept = entry.isEmpty() ? QStringLiteral("-,") : QStringLiteral(",");
            Note();
            entry.clear();
            ++entries;
            return kept;
        }
        if (c < u'0' || c > u'9' || entry == u'-' || (c == u'0' && entry.isEmpty()))
            return QString();
        if (EntryNumber() * 10 + (c.unicode() - u'0') > tables)
            return QString();
        entry += c;
        return c;
    }
};

}  // namespace

FilteredRoverSequence FilterRoverSequence(const QString& text, int tables, int& selStart, int& selEnd)
{
    RoverScan scan;
    scan.tables = tables;
    int newStart = -1;
    int newEnd = -1;
    for (int i = 0; i <= text.size(); ++i) {
        // A position keeps to the characters: those before it, as kept, come before it.
        if (i == selStart)
            newStart = static_cast<int>(scan.out.size());
        if (i == selEnd)
            newEnd = static_cast<int>(scan.out.size());
        if (i < text.size())
            scan.out += scan.Take(text[i]);
    }
    scan.Note();
    selStart = newStart < 0 ? static_cast<int>(scan.out.size()) : newStart;
    selEnd = newEnd < 0 ? static_cast<int>(scan.out.size()) : newEnd;
    return {scan.out, scan.repeated};
}

QString RoverSequenceWarning(const FilteredRoverSequence& sequence)
{
    if (sequence.repeated.Count() == 1)
        return QStringLiteral("Rover visits table %1 more than once").arg(sequence.repeated.Item(1));
    if (sequence.repeated.Count() > 1)
        return QStringLiteral("Rover visits tables ") + sequence.repeated.ToPrettyString()
               + QStringLiteral(" more than once");
    if (!sequence.text.isEmpty() && !sequence.text.startsWith(u'-'))
        return QStringLiteral("Rover normally sits out round 1.  ") + QStringLiteral("You have them down to play.");
    return QString();
}

std::vector<int> ProcessMitchellRovers(const QString& text)
{
    std::vector<int> tables;
    for (const QString& item : text.split(u',')) {
        const QString entry = TrimBlanks(item);
        tables.push_back(entry == u'-' || entry.isEmpty() ? 0 : entry.toInt());
    }
    return tables;
}

void MitchellRoverDialogState::Initialise(int tables, EditBox& box)
{
    tables_ = tables;
    busy_ = false;
    Cancelled = true;
    box.SetText(DefaultRoverSequence(tables));
    box.SetSelection(static_cast<int>(box.Text().size()), 0);
    SequenceChanged(box);
}

void MitchellRoverDialogState::SequenceChanged(EditBox& box)
{
    if (busy_)
        return;
    int start = box.SelStart();
    int end = start + box.SelLength();
    const FilteredRoverSequence filtered = FilterRoverSequence(box.Text(), tables_, start, end);
    if (filtered.text != box.Text()) {
        busy_ = true;
        box.SetText(filtered.text);
        box.SetSelection(start, end - start);
        busy_ = false;
    }
    warning_ = RoverSequenceWarning(filtered);
}

void MitchellRoverDialogState::OK(const QString& sequence)
{
    roverTables_ = ProcessMitchellRovers(sequence);
    Cancelled = false;
}

QString MitchellRoverFault(const cMovement& movement)
{
    // A seat is a pair's number, and its direction where NS and EW pairs share numbers.
    using Seat = std::pair<int, bool>;
    const bool forced = movement.ForcedMitchell();
    const auto name = [forced](const Seat& seat) {
        return QString::number(seat.first)
               + (forced ? (seat.second ? QStringLiteral(" EW") : QStringLiteral(" NS")) : QString());
    };
    const cIntegerList tables = movement.TableList();
    int rounds = 0;
    for (const qint16 t : tables.items())
        rounds = std::max(rounds, movement.RoundsAtTable(t));
    std::set<std::pair<Seat, Seat>> met;
    std::map<Seat, std::set<std::pair<int, int>>> played;
    for (int r = 1; r <= rounds; ++r)
        for (const qint16 t : tables.items()) {
            if (r > movement.RoundsAtTable(t))
                continue;
            const Seat ns{movement.NSAtTable(t, r, true), false};
            const Seat ew{movement.EWAtTable(t, r, true), forced};
            if (ns.first < 1 || ew.first < 1)
                continue;
            if (!met.insert(std::minmax(ns, ew)).second)
                return QStringLiteral("With this rover sequence pairs %1 and %2 meet twice.").arg(name(ns), name(ew));
            const int box = movement.BoxNoAtTable(t);
            const cIntegerList boards = movement.BoardsAtTable(t, r);
            for (const Seat& seat : {ns, ew})
                for (const qint16 board : boards.items())
                    if (!played[seat].insert({box, board}).second)
                        return QStringLiteral("With this rover sequence pair %1 plays board %2 twice.")
                            .arg(name(seat))
                            .arg(board);
        }
    return QString();
}

}  // namespace qm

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

void MitchellRoverDialogState::Initialise(int tables, EditBox& box, const QString& sequence)
{
    tables_ = tables;
    busy_ = false;
    Cancelled = true;
    box.SetText(sequence.isEmpty() ? DefaultRoverSequence(tables) : sequence);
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

QString MitchellRoverFault(const cMovement& movement, int rover)
{
    const cIntegerList tables = movement.TableList();
    int rounds = 0;
    for (const qint16 t : tables.items())
        rounds = std::max(rounds, movement.RoundsAtTable(t));
    std::set<int> met;
    std::set<std::pair<int, int>> played;
    for (int r = 1; r <= rounds; ++r)
        for (const qint16 t : tables.items()) {
            if (r > movement.RoundsAtTable(t))
                continue;
            const int ns = movement.NSAtTable(t, r, true);
            const int ew = movement.EWAtTable(t, r, true);
            if (ns != rover && ew != rover)
                continue;
            const int opponent = ns == rover ? ew : ns;
            if (opponent >= 1 && !met.insert(opponent).second)
                return QStringLiteral("With this rover sequence the rover meets pair %1 twice.").arg(opponent);
            const int box = movement.BoxNoAtTable(t);
            const cIntegerList boards = movement.BoardsAtTable(t, r);
            for (const qint16 board : boards.items())
                if (!played.insert({box, board}).second)
                    return QStringLiteral("With this rover sequence the rover plays board %1 twice.").arg(board);
        }
    return QString();
}

namespace {

// The rover's search over a Mitchell: in each round from the second, the table it
// takes, such that every pair it meets, every pair it displaces and every board it
// plays is new to it.
class RoverSearch {
public:
    RoverSearch(const cMovement& mitchell, bool roverNS) : tables_(mitchell.TableList().Largest())
    {
        for (int t = 1; t <= tables_; ++t)
            rounds_ = std::max(rounds_, mitchell.RoundsAtTable(t));
        seats_.resize(static_cast<size_t>(rounds_ + 1) * static_cast<size_t>(tables_ + 1));
        for (int r = 1; r <= rounds_; ++r)
            for (int t = 1; t <= tables_; ++t) {
                if (r > mitchell.RoundsAtTable(t))
                    continue;
                Seat& seat = At(r, t);
                const int ns = mitchell.NSAtTable(t, r, true);
                const int ew = mitchell.EWAtTable(t, r, true);
                seat.opponent = roverNS ? ew : ns;
                seat.displaced = roverNS ? ns : ew;
                const cIntegerList boards = mitchell.BoardsAtTable(t, r);
                for (const qint16 board : boards.items())
                    seat.boards.push_back({mitchell.BoxNoAtTable(t), board});
            }
    }

    // The sequence, trying first the tables of the usual one; empty when none is found.
    // Each pair is displaced at most once unless that leaves no sequence.
    std::vector<int> Find(const std::vector<int>& usual)
    {
        usual_ = usual;
        for (const bool distinct : {true, false}) {
            distinctDisplaced_ = distinct;
            nodes_ = 0;
            met_.clear();
            displaced_.clear();
            played_.clear();
            chosen_.assign(static_cast<size_t>(rounds_), 0);
            if (rounds_ >= 2 && Place(2))
                return chosen_;
        }
        return {};
    }

    bool Sound(const std::vector<int>& sequence)
    {
        std::set<int> met, displaced;
        std::set<std::pair<int, int>> played;
        for (int r = 1; r <= static_cast<int>(sequence.size()) && r <= rounds_; ++r) {
            const int t = sequence[static_cast<size_t>(r - 1)];
            if (t < 1 || t > tables_)
                continue;
            if (!Free(At(r, t), met, displaced, played))
                return false;
            Take(At(r, t), met, displaced, played);
        }
        return true;
    }

private:
    struct Seat {
        int opponent = 0;
        int displaced = 0;
        std::vector<std::pair<int, int>> boards;
    };

    Seat& At(int r, int t) { return seats_[static_cast<size_t>(r) * static_cast<size_t>(tables_ + 1) + size_t(t)]; }

    bool Free(const Seat& seat, const std::set<int>& met, const std::set<int>& displaced,
              const std::set<std::pair<int, int>>& played) const
    {
        if (seat.opponent < 1 || seat.displaced < 1 || met.contains(seat.opponent)
            || (distinctDisplaced_ && displaced.contains(seat.displaced)))
            return false;
        return std::none_of(seat.boards.begin(), seat.boards.end(), [&](const auto& b) { return played.contains(b); });
    }

    static void Take(const Seat& seat, std::set<int>& met, std::set<int>& displaced,
                     std::set<std::pair<int, int>>& played)
    {
        met.insert(seat.opponent);
        displaced.insert(seat.displaced);
        played.insert(seat.boards.begin(), seat.boards.end());
    }

    bool Place(int r)
    {
        if (r > rounds_)
            return true;
        if (++nodes_ > kRoverSearchLimit)
            return false;
        std::vector<int> order;
        if (r <= static_cast<int>(usual_.size()) && usual_[static_cast<size_t>(r - 1)] >= 1)
            order.push_back(usual_[static_cast<size_t>(r - 1)]);
        for (int t = 1; t <= tables_; ++t)
            if (order.empty() || t != order.front())
                order.push_back(t);
        for (const int t : order) {
            if (t > tables_)
                continue;
            Seat& seat = At(r, t);
            if (!Free(seat, met_, displaced_, played_))
                continue;
            // Free found none of the seat's pairs and boards taken, so taking them back
            // leaves the sets as they were.
            Take(seat, met_, displaced_, played_);
            chosen_[static_cast<size_t>(r - 1)] = t;
            if (Place(r + 1))
                return true;
            met_.erase(seat.opponent);
            if (distinctDisplaced_)
                displaced_.erase(seat.displaced);
            for (const auto& board : seat.boards)
                played_.erase(board);
            chosen_[static_cast<size_t>(r - 1)] = 0;
        }
        return false;
    }

    static constexpr int kRoverSearchLimit = 20000;
    int tables_ = 0;
    int rounds_ = 0;
    std::vector<Seat> seats_;
    std::vector<int> usual_;
    std::vector<int> chosen_;
    std::set<int> met_;
    std::set<int> displaced_;
    std::set<std::pair<int, int>> played_;
    int nodes_ = 0;
    bool distinctDisplaced_ = true;
};

}  // namespace

QString SoundRoverSequence(const cMovement& mitchell, bool roverNS)
{
    const int tables = mitchell.TableList().Largest();
    const QString usualText = DefaultRoverSequence(tables);
    const std::vector<int> usual = ProcessMitchellRovers(usualText);
    RoverSearch search(mitchell, roverNS);
    if (usualText != QStringLiteral("-,") && search.Sound(usual))
        return usualText;
    const std::vector<int> found = search.Find(usual);
    if (found.empty())
        return usualText;
    QStringList entries;
    for (const int t : found)
        entries << (t < 1 ? QStringLiteral("-") : QString::number(t));
    return entries.join(u',');
}

}  // namespace qm

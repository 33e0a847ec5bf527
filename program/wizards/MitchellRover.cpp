#include "program/wizards/MitchellRover.h"

#include "program/foundation/Text.h"
#include "program/foundation/TextFilters.h"
#include "program/movements/Movement.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

RoverSequenceReading ReadRoverSequence(const QString& text, int tables)
{
    RoverSequenceReading reading{text, ReadSeatList(text, tables, std::max(tables, 1)), {}};
    if (!reading.rounds)
        return reading;
    cIntegerList seen;
    for (const int table : *reading.rounds) {
        if (table < 1)
            continue;
        const auto t = static_cast<qint16>(table);
        if (seen.Contains(t))
            reading.repeated.Add(t);
        else
            seen.Add(t);
    }
    return reading;
}

QString RoverSequenceWarning(const RoverSequenceReading& sequence)
{
    if (sequence.repeated.Count() == 1)
        return QStringLiteral("Rover visits table %1 more than once").arg(sequence.repeated.Item(1));
    if (sequence.repeated.Count() > 1)
        return QStringLiteral("Rover visits tables ") + sequence.repeated.ToPrettyString()
               + QStringLiteral(" more than once");
    const QString text = sequence.text.trimmed();
    if (!text.isEmpty() && !text.startsWith(u'-'))
        return QStringLiteral("Rover normally sits out round 1.  ") + QStringLiteral("You have them down to play.");
    return QString();
}

std::vector<int> ProcessMitchellRovers(const QString& text)
{
    const Figure<QList<int>> rounds = ReadSeatList(text, 32767, static_cast<int>(text.count(u',')) + 1);
    return rounds ? std::vector<int>(rounds.value->begin(), rounds.value->end()) : std::vector<int>();
}

void MitchellRoverDialogState::Initialise(int tables, EditBox& box, const QString& sequence)
{
    tables_ = tables;
    Cancelled = true;
    box.SetText(sequence.isEmpty() ? DefaultRoverSequence(tables) : sequence);
    box.SetSelection(static_cast<int>(box.Text().size()), 0);
    SequenceChanged(box);
}

void MitchellRoverDialogState::SequenceChanged(const EditBox& box)
{
    const RoverSequenceReading reading = ReadRoverSequence(box.Text(), tables_);
    refusal_ = reading.rounds.reason;
    warning_ = reading.rounds ? RoverSequenceWarning(reading) : QString();
}

bool MitchellRoverDialogState::OK(const QString& sequence)
{
    // The seats stored are those the sequence read as, or none.
    const RoverSequenceReading reading = ReadRoverSequence(sequence, tables_);
    refusal_ = reading.rounds.reason;
    if (!reading.rounds)
        return false;
    roverTables_.assign(reading.rounds.value->begin(), reading.rounds.value->end());
    Cancelled = false;
    return true;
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

// The rover's search over a Mitchell: in each round, the table it takes or a sit-out,
// such that every pair it meets, every pair it displaces and every board it plays
// is new to it. Pairs and boards are numbered afresh so that what the rover has
// met, displaced and played are sets of bits.
class RoverSearch {
public:
    RoverSearch(const cMovement& mitchell, bool roverNS) : tables_(mitchell.TableList().Largest())
    {
        for (int t = 1; t <= tables_; ++t)
            rounds_ = std::max(rounds_, mitchell.RoundsAtTable(t));
        seats_.resize(static_cast<size_t>(rounds_ + 1) * static_cast<size_t>(tables_ + 1));
        std::map<int, size_t> pairIds;
        std::map<std::pair<int, int>, size_t> boardIds;
        const auto id = [this](auto& ids, const auto& key, size_t limit) -> size_t {
            const auto found = ids.find(key);
            if (found != ids.end())
                return found->second;
            if (ids.size() >= limit) {
                tooLarge_ = true;
                return 0;
            }
            return ids.emplace(key, ids.size()).first->second;
        };
        // An arrow-switched Mitchell's card keeps every North-South pair at its table, so
        // a North-South rover that plays round 1 stays there for round 2.
        for (int t = 1; t <= tables_ && roverNS; ++t)
            if (mitchell.Table(t).NSInstructions.startsWith(QStringLiteral("#A")))
                roundOneStays_ = true;
        for (int r = 1; r <= rounds_; ++r)
            for (int t = 1; t <= tables_; ++t) {
                if (r > mitchell.RoundsAtTable(t))
                    continue;
                // The rover takes the seat of the stationary pair (NS) or of the
                // moving one (EW) whichever way an arrow switch turns the round.
                Seat& seat = At(r, t);
                const int stationary = Stationary(mitchell, t);
                int ns = mitchell.NSAtTable(t, r, true);
                int ew = mitchell.EWAtTable(t, r, true);
                if (ew == stationary && ns != stationary)
                    std::swap(ns, ew);
                const int opponent = roverNS ? ew : ns;
                const int displaced = roverNS ? ns : ew;
                seat.usable = opponent >= 1 && displaced >= 1;
                if (!seat.usable)
                    continue;
                seat.opponent = id(pairIds, opponent, kMaxPairs);
                seat.displaced = id(pairIds, displaced, kMaxPairs);
                const cIntegerList boards = mitchell.BoardsAtTable(t, r);
                for (const qint16 board : boards.items())
                    seat.AddBoard(id(boardIds, std::pair<int, int>(mitchell.BoxNoAtTable(t), board), kMaxBoards));
            }
    }

    // The sequence, the rover sitting out one round, trying first the tables of the
    // usual one and a sit-out in round 1; empty when none is found. Each pair is
    // displaced at most once unless that leaves no sequence.
    std::vector<int> Find(const std::vector<int>& usual)
    {
        if (tooLarge_ || rounds_ < 2)
            return {};
        usual_ = usual;
        const size_t depths = static_cast<size_t>(rounds_ + 1);
        firstFree_.assign(depths * depths, 0);
        orders_.assign(depths, {});
        for (std::vector<int>& order : orders_)
            order.reserve(static_cast<size_t>(tables_) + 1);
        for (const bool distinct : {true, false}) {
            distinctDisplaced_ = distinct;
            nodes_ = 0;
            chosen_.assign(static_cast<size_t>(rounds_), 0);
            if (Place(1, true, Taken{}))
                return chosen_;
        }
        return {};
    }

    // All that the search's answer depends on: the Mitchell's size and the rover's
    // seats as the search numbers their pairs and boards.
    std::vector<std::uint64_t> Asked() const
    {
        std::vector<std::uint64_t> asked{static_cast<std::uint64_t>(tables_), static_cast<std::uint64_t>(rounds_),
                                         tooLarge_ ? 1U : 0U, roundOneStays_ ? 1U : 0U};
        for (const Seat& seat : seats_) {
            asked.push_back(seat.usable ? seat.boards.size() + 1 : 0);
            if (!seat.usable)
                continue;
            asked.push_back(seat.opponent);
            asked.push_back(seat.displaced);
            for (const BoardWord& word : seat.boards) {
                asked.push_back(word.index);
                asked.push_back(word.bits);
            }
        }
        return asked;
    }

    bool Sound(const std::vector<int>& sequence)
    {
        if (tooLarge_)
            return false;
        distinctDisplaced_ = true;
        if (roundOneStays_ && rounds_ >= 2 && !sequence.empty() && sequence.front() >= 1
            && (sequence.size() < 2 || sequence[1] != sequence.front()))
            return false;
        Taken taken;
        for (int r = 1; r <= static_cast<int>(sequence.size()) && r <= rounds_; ++r) {
            const int t = sequence[static_cast<size_t>(r - 1)];
            if (t < 1 || t > tables_)
                continue;
            if (!Free(At(r, t), taken))
                return false;
            taken = Take(At(r, t), taken);
        }
        return true;
    }

private:
    static constexpr size_t kMaxPairs = 128;
    static constexpr size_t kMaxBoards = 512;
    static constexpr int kRoverSearchLimit = 20000;

    // The search asks these sets millions of times in a large Mitchell: a seat keeps
    // only the words of its few boards, tested against the boards played word by word.
    using Word = std::uint64_t;
    static constexpr size_t kWordBits = 64;
    struct BoardWord {
        size_t index = 0;
        Word bits = 0;
    };
    struct Seat {
        bool usable = false;
        size_t opponent = 0;
        size_t displaced = 0;
        std::vector<BoardWord> boards;
        void AddBoard(size_t board)
        {
            const size_t index = board / kWordBits;
            const Word bit = Word(1) << (board % kWordBits);
            for (BoardWord& word : boards)
                if (word.index == index) {
                    word.bits |= bit;
                    return;
                }
            boards.push_back({index, bit});
        }
    };
    template <size_t N>
    struct Bits {
        std::array<Word, N / kWordBits> words{};
        bool Test(size_t i) const { return ((words[i / kWordBits] >> (i % kWordBits)) & 1U) != 0; }
        void Set(size_t i) { words[i / kWordBits] |= Word(1) << (i % kWordBits); }
    };
    struct Taken {
        Bits<kMaxPairs> met;
        Bits<kMaxPairs> displaced;
        Bits<kMaxBoards> played;
    };

    // The pair that stays at the table: of the two of round 1, the one still there in
    // round 2 (the North-South pair when both or neither are).
    static int Stationary(const cMovement& mitchell, int t)
    {
        const int ns = mitchell.NSAtTable(t, 1, true);
        const int ew = mitchell.EWAtTable(t, 1, true);
        if (mitchell.RoundsAtTable(t) < 2)
            return ns;
        const auto there = [&](int pair) {
            return mitchell.NSAtTable(t, 2, true) == pair || mitchell.EWAtTable(t, 2, true) == pair;
        };
        return there(ew) && !there(ns) ? ew : ns;
    }

    Seat& At(int r, int t) { return seats_[static_cast<size_t>(r) * static_cast<size_t>(tables_ + 1) + size_t(t)]; }

    bool Free(const Seat& seat, const Taken& taken) const
    {
        if (!seat.usable || taken.met.Test(seat.opponent)
            || (distinctDisplaced_ && taken.displaced.Test(seat.displaced)))
            return false;
        for (const BoardWord& word : seat.boards)
            if ((taken.played.words[word.index] & word.bits) != 0)
                return false;
        return true;
    }

    static Taken Take(const Seat& seat, Taken taken)
    {
        taken.met.Set(seat.opponent);
        taken.displaced.Set(seat.displaced);
        for (const BoardWord& word : seat.boards)
            taken.played.words[word.index] |= word.bits;
        return taken;
    }

    // Some round from r on has no table left for the rover, beyond the one round it
    // may still sit out. Each round's first free table is kept for the rounds after:
    // what the rover has taken only grows along a sequence, so a table that was not
    // free for the round before is not free now, and the one that was is tried first.
    bool Blocked(int r, bool sitOutLeft, const Taken& taken)
    {
        const size_t width = static_cast<size_t>(rounds_ + 1);
        int* const firstFree = &firstFree_[static_cast<size_t>(r) * width];
        const int* const before = r > 1 ? firstFree - width : nullptr;
        int stuck = 0;
        for (int later = r; later <= rounds_; ++later) {
            int t = before ? before[later] : 1;
            while (t <= tables_ && !Free(At(later, t), taken))
                ++t;
            firstFree[later] = t;
            if (t > tables_ && ++stuck > (sitOutLeft ? 1 : 0))
                return true;
        }
        return false;
    }

    // The tables to try in round r, in order; 0: the rover sits the round out.
    const std::vector<int>& Order(int r, bool sitOutLeft)
    {
        std::vector<int>& order = orders_[static_cast<size_t>(r)];
        order.clear();
        const int usual = r <= static_cast<int>(usual_.size()) ? usual_[static_cast<size_t>(r - 1)] : -1;
        if (usual >= 0 && usual <= tables_ && (usual >= 1 || sitOutLeft))
            order.push_back(usual);
        if (sitOutLeft && r == 1 && usual != 0)
            order.push_back(0);
        for (int t = 1; t <= tables_; ++t)
            if (t != usual)
                order.push_back(t);
        if (sitOutLeft && r != 1 && usual != 0)
            order.push_back(0);
        return order;
    }

    // Rounds r on, the rover sitting out one of them when sitOutLeft.
    bool Place(int r, bool sitOutLeft, const Taken& taken)
    {
        if (r > rounds_)
            return !sitOutLeft;
        if (++nodes_ > kRoverSearchLimit || Blocked(r, sitOutLeft, taken))
            return false;
        for (const int t : Order(r, sitOutLeft)) {
            if (r == 2 && roundOneStays_ && chosen_.front() >= 1 && t != chosen_.front())
                continue;
            if (t == 0) {
                chosen_[static_cast<size_t>(r - 1)] = 0;
                if (Place(r + 1, false, taken))
                    return true;
                continue;
            }
            const Seat& seat = At(r, t);
            if (!Free(seat, taken))
                continue;
            chosen_[static_cast<size_t>(r - 1)] = t;
            if (Place(r + 1, sitOutLeft, Take(seat, taken)))
                return true;
            chosen_[static_cast<size_t>(r - 1)] = 0;
        }
        return false;
    }

    int tables_ = 0;
    int rounds_ = 0;
    bool tooLarge_ = false;
    std::vector<Seat> seats_;
    std::vector<int> usual_;
    std::vector<int> chosen_;
    std::vector<int> firstFree_;            // by round searched, then by later round
    std::vector<std::vector<int>> orders_;  // by round
    int nodes_ = 0;
    bool distinctDisplaced_ = true;
    bool roundOneStays_ = false;
};

}  // namespace

const QString* RoverSequenceMemo::Find(const std::vector<std::uint64_t>& asked) const
{
    const auto found = found_.find(asked);
    return found == found_.end() ? nullptr : &found->second;
}

void RoverSequenceMemo::Keep(std::vector<std::uint64_t> asked, const QString& found)
{
    // A wizard asks about a few dozen Mitchells at most; a long session starts afresh.
    constexpr size_t kMostKept = 256;
    if (found_.size() >= kMostKept)
        found_.clear();
    found_.emplace(std::move(asked), found);
}

QString FindSoundRoverSequence(const cMovement& mitchell, bool roverNS, RoverSequenceMemo* memo)
{
    const int tables = mitchell.TableList().Largest();
    const QString usualText = DefaultRoverSequence(tables);
    const std::vector<int> usual = ProcessMitchellRovers(usualText);
    RoverSearch search(mitchell, roverNS);
    std::vector<std::uint64_t> asked;
    if (memo) {
        asked = search.Asked();
        if (const QString* known = memo->Find(asked))
            return *known;
    }
    QString answer;
    if (usualText != QStringLiteral("-,") && search.Sound(usual)) {
        answer = usualText;
    } else {
        QStringList entries;
        for (const int t : search.Find(usual))
            entries << (t < 1 ? QStringLiteral("-") : QString::number(t));
        answer = entries.join(u',');
    }
    if (memo)
        memo->Keep(std::move(asked), answer);
    return answer;
}

QString SoundRoverSequence(const cMovement& mitchell, bool roverNS)
{
    const QString found = FindSoundRoverSequence(mitchell, roverNS);
    return found.isEmpty() ? DefaultRoverSequence(mitchell.TableList().Largest()) : found;
}

}  // namespace qm

/*
 * Keeps a set of 16-bit integers in one sorted vector and converts it to and from text. Searches,
 * unions and the writing of runs all rely on the items being ascending and distinct, so whatever
 * fills items_ must leave it that way. SetTo collects ranges and merges them in one pass, whereas
 * Add and Remove find their place by binary search and change the vector there.
 */
#include "program/foundation/IntegerList.h"

#include "program/foundation/Text.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace qm {

namespace {

const QString kIntegerListSource = QStringLiteral("cIntegerList");

// Strips the space character only; a tab stays and ends the reading of a number.
QStringView TrimmedOfBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

// Reads the leading number of a piece ("", "x" and "-" give 0) and leaves in piece
// what follows it, trimmed of blanks. The piece is a view: a stored list of every
// 16-bit value has 65,536 pieces, and none is copied.
qint16 TakeLeadingNumber(QStringView& piece)
{
    piece = TrimmedOfBlanks(piece);
    bool negative = false;
    if (piece.startsWith(u'-')) {
        negative = true;
        // Blanks may follow the sign, so "- 5" reads as -5.
        piece = TrimmedOfBlanks(piece.sliced(1));
    }
    // -32768 is a 16-bit value too, and ToString writes it so.
    const int limit = negative ? 32768 : 32767;
    int value = 0;
    qsizetype digits = 0;
    for (; digits < piece.size() && piece[digits] >= u'0' && piece[digits] <= u'9'; ++digits) {
        // The limit is tested after each digit, so value never passes 327689 and a long row of
        // digits cannot overflow the int.
        value = value * 10 + (piece[digits].unicode() - u'0');
        if (value > limit)
            throw Error::Overflow(kIntegerListSource);
    }
    piece = TrimmedOfBlanks(piece.sliced(digits));
    return static_cast<qint16>(negative ? -value : value);
}

}  // namespace

void cIntegerList::SetTo(const QString& text)
{
    // Text that is blank throughout must leave here, since the loop below would read it as one
    // empty piece and add 0.
    Clear();
    if (TrimmedOfBlanks(text).isEmpty())
        return;
    // The ranges are gathered first and merged once (not the whole list for every
    // piece), so a long stored list reads quickly; those read before a bad number
    // still go in.
    std::vector<std::pair<int, int>> ranges;
    const auto addRanges = [&] {
        // Sorting by lower end lets one pass drop overlaps: 5-7, 1-3 and 2-6 become 1-3, 2-6, 5-7,
        // which add 1 to 3, then 4 to 6, then 7.
        std::sort(ranges.begin(), ranges.end());
        std::vector<qint16> values;
        int next = std::numeric_limits<int>::min();  // the lowest value not yet added
        for (const auto& [low, high] : ranges) {
            for (int v = std::max(low, next); v <= high; ++v)
                values.push_back(static_cast<qint16>(v));
            next = std::max(next, high + 1);
        }
        items_ = std::move(values);
    };
    try {
        // Pieces end at "," or "&".
        for (qsizetype start = 0; start <= text.size();) {
            // A start equal to the text's size still gives a piece, so "1," ends with an empty one
            // and reads as 0 and 1.
            qsizetype end = start;
            while (end < text.size() && text[end] != u',' && text[end] != u'&')
                ++end;
            QStringView piece = QStringView(text).sliced(start, end - start);
            start = end + 1;
            const qint16 low = TakeLeadingNumber(piece);
            qint16 high = low;
            // The first number has taken its own sign, so a "-" here joins a range: "-5--3" runs
            // from -5 to -3. Other text after a number is ignored.
            if (piece.startsWith(u'-')) {
                piece = piece.sliced(1);
                high = TakeLeadingNumber(piece);
            }
            ranges.emplace_back(std::min(low, high), std::max(low, high));
        }
    } catch (...) {
        // A range is stored only once both its numbers are read, so a bad upper number drops its
        // whole piece and keeps the earlier ones.
        addRanges();
        throw;
    }
    addRanges();
}

void cIntegerList::MergeIn(const cIntegerList& other)
{
    // Merging a list into itself works, because Add inserts nothing for a value already present
    // and the iteration stays valid.
    for (qint16 value : other.items_)
        Add(value);
}

qint16 cIntegerList::Count() const
{
    return ToInt16(static_cast<qint64>(items_.size()), kIntegerListSource);
}

qint16 cIntegerList::Item(int position) const
{
    if (position < 1 || static_cast<size_t>(position) > items_.size())
        throw Error::Runtime(err::SubscriptOutOfRange, kIntegerListSource);
    return items_[static_cast<size_t>(position) - 1];
}

qint16 cIntegerList::NextAfter(qint16 value) const
{
    // With negative items a result of 0 may also be a real item, so it marks the end only when
    // value is 0 or more.
    auto it = std::upper_bound(items_.begin(), items_.end(), value);
    return it == items_.end() ? qint16(0) : *it;
}

void cIntegerList::Add(qint16 value)
{
    auto it = std::lower_bound(items_.begin(), items_.end(), value);
    if (it == items_.end() || *it != value)
        items_.insert(it, value);
}

void cIntegerList::Remove(qint16 value)
{
    auto it = std::lower_bound(items_.begin(), items_.end(), value);
    if (it != items_.end() && *it == value)
        items_.erase(it);
}

bool cIntegerList::Contains(qint16 value) const
{
    return std::binary_search(items_.begin(), items_.end(), value);
}

bool cIntegerList::Overlaps(const cIntegerList& other) const
{
    return std::any_of(other.items_.begin(), other.items_.end(), [this](qint16 v) { return Contains(v); });
}

QString cIntegerList::ToString() const
{
    return JoinIntegers(items_, u'&');
}

QString cIntegerList::ToPrettyString() const
{
    QString out;
    if (items_.empty() || items_.front() < 0)
        return out;
    // Runs are closed in 32 bits, so a list holding 32767 is written like any other.
    size_t i = 0;
    while (i < items_.size()) {
        const int start = items_[i];
        int end = start;
        // Here i moves to the last item of the run and the step after the loop goes past it; 1, 2,
        // 3, 5 gives "1-3, 5".
        while (i + 1 < items_.size() && items_[i + 1] == end + 1) {
            ++end;
            ++i;
        }
        ++i;
        if (!out.isEmpty())
            out += QLatin1String(", ");
        out += QString::number(start);
        if (end != start)
            out += u'-' + QString::number(end);
    }
    return out;
}

cIntegerList cIntegerList::AllItemsUpTo(qint16 value) const
{
    cIntegerList list;
    for (qint16 item : items_)
        if (item <= value)
            list.items_.push_back(item);
    return list;
}

qint16 cIntegerList::NearestTo(qint16 value) const
{
    if (items_.empty())
        return 0;
    // Squares in 64 bits: items and value may lie 65535 apart.
    qint16 best = items_.front();
    std::int64_t bestDistance = std::int64_t(best - value) * (best - value);
    for (qint16 item : items_) {
        const std::int64_t d = std::int64_t(item - value) * (item - value);
        // The strict comparison keeps the earlier, smaller item on a tie: for 4, a list of 2 and 6
        // gives 2.
        if (d < bestDistance) {
            best = item;
            bestDistance = d;
        }
    }
    return best;
}

void cIntegerList::SetToAllIntegersUpTo(qint16 n)
{
    if (n >= 1)
        AddAllIntegersBetween(1, n);
}

void cIntegerList::AddAllIntegersBetween(qint16 a, qint16 b)
{
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    std::vector<qint16> range;
    // A negative bound wraps in size_t and the subtraction wraps it back, so -2 to 3 reserves 6.
    range.reserve(static_cast<size_t>(high) - static_cast<size_t>(low) + 1);
    // The counter is an int so that the loop can end when high is 32767.
    for (int v = low; v <= high; ++v)
        range.push_back(static_cast<qint16>(v));
    std::vector<qint16> merged;
    merged.reserve(items_.size() + range.size());
    // Both inputs are ascending and distinct, which set_union needs to write a value found in both
    // just once and in order.
    std::set_union(items_.begin(), items_.end(), range.begin(), range.end(), std::back_inserter(merged));
    items_ = std::move(merged);
}

}  // namespace qm

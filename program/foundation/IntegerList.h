#pragma once
// cIntegerList: a small set of 16-bit integers kept in ascending order without
// repeats (boards, rounds, tables, sections, team members...). It has two text
// forms: "1&2&3" for storage and "1-3, 5" for people; SetTo reads both.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace qm {

class cIntegerList {
public:
    void Clear() { items_.clear(); }
    // Clears the list and reads items separated by "," or "&"; "a-b" adds every
    // integer from a to b in either order. A piece without a number counts as 0.
    // A number beyond 16 bits raises overflow; the items read before it stay.
    void SetTo(const QString& text);
    void MergeIn(const cIntegerList& other);

    bool IsEmpty() const { return items_.empty(); }
    // The number of items (16-bit: a list of every 16-bit value raises overflow).
    qint16 Count() const;
    // The item at a 1-based position; a bad position raises "Subscript out of range".
    qint16 Item(int position) const;
    // The smallest item greater than value; 0 when there is none.
    qint16 NextAfter(qint16 value) const;

    // A value already present (Add) or absent (Remove) leaves the list as it is.
    void Add(qint16 value);
    void Remove(qint16 value);
    bool Contains(qint16 value) const;
    // Some item of other is in this list (false when other is empty).
    bool Overlaps(const cIntegerList& other) const;

    // "1&2&5"; "" for an empty list.
    QString ToString() const;
    // "1-3, 5, 7-8"; "" for an empty list or one whose smallest item is negative.
    QString ToPrettyString() const;

    cIntegerList Clone() const { return *this; }
    // A new list of the items up to and including value.
    cIntegerList AllItemsUpTo(qint16 value) const;
    // The item nearest to value, the smaller of two equally near; 0 when empty.
    qint16 NearestTo(qint16 value) const;
    // Adds 1 to n (nothing for n < 1); the list is not cleared first.
    void SetToAllIntegersUpTo(qint16 n);
    // Adds every integer from a to b inclusive, in either order.
    void AddAllIntegersBetween(qint16 a, qint16 b);
    // The last item; -1 when empty.
    qint16 Largest() const { return items_.empty() ? qint16(-1) : items_.back(); }
    // The first item; valueIfEmpty when empty.
    qint16 Smallest(qint16 valueIfEmpty = 0) const { return items_.empty() ? valueIfEmpty : items_.front(); }

    const std::vector<qint16>& items() const { return items_; }
    bool operator==(const cIntegerList&) const = default;

private:
    std::vector<qint16> items_;  // ascending, distinct
};

}  // namespace qm

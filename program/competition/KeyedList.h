#pragma once
// An ordered collection keyed by text: items keep the order they were placed in
// (appended, or inserted at a position), and a key (compared without regard to
// case) names at most one item. Adding a key that is already present raises the
// duplicate-key error (457) and adds nothing.

#include "platform/Error.h"

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

namespace qm {

template <typename T>
class KeyedList {
public:
    void add(const QString& key, T item) { insert(size(), key, std::move(item)); }

    // Inserts before position (size() appends); a position outside 0..size()
    // raises the bad-index error (5).
    void insert(int position, const QString& key, T item)
    {
        const QString k = key.toUpper();
        if (index_.contains(k))
            throw Error::Runtime(err::KeyAlreadyExists, QStringLiteral("Collection"));
        if (position < 0 || position > size())
            throw Error::Runtime(err::InvalidProcedureCall, QStringLiteral("Collection"));
        ++generation_;
        items_.insert(items_.begin() + position, std::move(item));
        keys_.insert(keys_.begin() + position, k);
        if (position < size() - 1)
            shiftFrom(position, 1);
        index_.insert(k, position);
        lastInsert_ = position;
    }

    bool contains(const QString& key) const { return index_.contains(key.toUpper()); }
    // The position (0-based) of the item under key; -1 when the key is absent.
    int indexOf(const QString& key) const
    {
        auto it = index_.constFind(key.toUpper());
        return it == index_.constEnd() ? -1 : static_cast<int>(*it);
    }

    // The item under key, or nullptr.
    const T* find(const QString& key) const
    {
        auto it = index_.constFind(key.toUpper());
        return it == index_.constEnd() ? nullptr : &items_[static_cast<size_t>(*it)];
    }
    T* find(const QString& key)
    {
        auto it = index_.constFind(key.toUpper());
        return it == index_.constEnd() ? nullptr : &items_[static_cast<size_t>(*it)];
    }

    // False when the key is absent.
    bool remove(const QString& key)
    {
        auto it = index_.constFind(key.toUpper());
        if (it == index_.constEnd())
            return false;
        const qsizetype at = *it;
        ++generation_;
        items_.erase(items_.begin() + at);
        keys_.erase(keys_.begin() + at);
        index_.erase(it);
        shiftFrom(at, -1);
        lastInsert_ = -1;
        return true;
    }

    void clear()
    {
        ++generation_;
        lastInsert_ = -1;
        items_.clear();
        keys_.clear();
        index_.clear();
    }

    int size() const { return static_cast<int>(items_.size()); }
    // Changes whenever a key is added or removed, so an index built over the keys
    // knows when it is out of date.
    quint64 generation() const { return generation_; }
    // Where the last change put a key when it was an insert (0-based); -1 after a
    // removal or a clear. With generation, an index over the keys can take in one
    // insert without starting again.
    int lastInsert() const { return lastInsert_; }
    // The key of the item at a position (0-based), as stored (upper case).
    const QString& keyAt(int position) const { return keys_.at(static_cast<size_t>(position)); }
    bool isEmpty() const { return items_.empty(); }
    const std::vector<T>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    // Moves the recorded positions from position on by delta: the keys stay where
    // they are in the hash, only their positions change.
    void shiftFrom(qsizetype position, qsizetype delta)
    {
        for (auto it = index_.begin(); it != index_.end(); ++it)
            if (*it >= position)
                *it += delta;
    }

    std::vector<T> items_;
    std::vector<QString> keys_;
    QHash<QString, qsizetype> index_;
    quint64 generation_ = 0;
    int lastInsert_ = -1;
};

}  // namespace qm

#pragma once
// An ordered collection of shared items keyed by text, as the results container
// keeps its boards and competitor pools: items may be inserted at any position,
// keys are compared without regard to case, and a key names at most one item
// (adding one already present raises the duplicate-key error and adds nothing).

#include "platform/Error.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

namespace qm {

template <typename T>
class ResultCollection {
public:
    using Ptr = std::shared_ptr<T>;

    Ptr find(const QString& key) const
    {
        const int at = indexOf(key);
        return at < 0 ? nullptr : items_[static_cast<size_t>(at)];
    }
    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    // Inserts before position (size() appends).
    void insert(int position, const QString& key, Ptr item)
    {
        if (indexOf(key) >= 0)
            throw Error::Runtime(err::KeyAlreadyExists, QStringLiteral("Collection"));
        items_.insert(items_.begin() + position, std::move(item));
        keys_.insert(keys_.begin() + position, key.toUpper());
    }
    void add(const QString& key, Ptr item) { insert(size(), key, std::move(item)); }
    // False when the key is absent.
    bool remove(const QString& key)
    {
        const int at = indexOf(key);
        if (at < 0)
            return false;
        items_.erase(items_.begin() + at);
        keys_.erase(keys_.begin() + at);
        return true;
    }
    void clear()
    {
        items_.clear();
        keys_.clear();
    }

    int size() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    const std::vector<Ptr>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    int indexOf(const QString& key) const
    {
        const QString k = key.toUpper();
        auto it = std::find(keys_.begin(), keys_.end(), k);
        return it == keys_.end() ? -1 : static_cast<int>(it - keys_.begin());
    }

    std::vector<Ptr> items_;
    std::vector<QString> keys_;  // upper case
};

}  // namespace qm

#pragma once
// The keyed collection of shared items in which the results container keeps its
// boards and competitor pools: a KeyedList whose lookup hands out the shared item
// itself (null when the key is absent).

#include "program/competition/KeyedList.h"

#include <memory>

namespace qm {

template <typename T>
class ResultCollection : public KeyedList<std::shared_ptr<T>> {
public:
    using Ptr = std::shared_ptr<T>;

    Ptr find(const QString& key) const
    {
        const Ptr* item = KeyedList<Ptr>::find(key);
        return item ? *item : nullptr;
    }
};

}  // namespace qm

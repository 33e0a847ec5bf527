#pragma once
// Look-up in keyed collections, standard or Qt.

namespace qm {

namespace detail {
template <class It>
auto ItemAddress(It it)
{
    if constexpr (requires { it->second; })
        return &it->second;
    else
        return &it.value();
}
}  // namespace detail

// The item stored under key, or nullptr when the key (or the collection) is absent.
// Works on the standard and the Qt associative containers.
template <class Map, class Key>
auto CollectionItem(Map* collection, const Key& key) -> decltype(detail::ItemAddress(collection->find(key)))
{
    if (!collection)
        return nullptr;
    auto it = collection->find(key);
    if (it == collection->end())
        return nullptr;
    return detail::ItemAddress(it);
}

}  // namespace qm

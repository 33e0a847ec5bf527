#pragma once
// The selectors' stored property bags as the fuzz targets build them: records of
// (key, kind, length, value bytes), the key one of the selector's own or one it does
// not know, the value of any type a host may hand back. A bag that reads is written
// back and read by a fresh selector, which must write the same bag; a bag that is
// refused leaves the selector's properties as they were.

#include "tests/fuzz/FuzzSupport.h"

#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <span>

namespace qm::fuzz {

QVariantMap BagOf(const uint8_t* data, size_t size, std::span<const char* const> keys);

template <class Selector>
void CheckBagRoundTrip(Selector& selector, Selector& fresh, const QVariantMap& preset, const QVariantMap& bag)
{
    selector.ReadProperties(preset);
    const QVariantMap before = selector.WriteProperties();
    try {
        selector.ReadProperties(bag);
    } catch (const Error&) {
        Require(selector.WriteProperties() == before, "a refused property bag changed the selector");
        throw;
    }
    const QVariantMap written = selector.WriteProperties();
    fresh.ReadProperties({});
    try {
        fresh.ReadProperties(written);
    } catch (const Error& e) {
        throw FuzzFault("a selector's written property bag cannot be read again: " + e.description().toStdString());
    }
    Require(fresh.WriteProperties() == written, "a selector's property bag changes when written and read again");
}

}  // namespace qm::fuzz

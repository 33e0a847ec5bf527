// The text selector's stored property bag, built from records of (key, kind,
// length, value bytes): it must read, write and read again to the same bag, and a
// refused bag leaves the selector as it was.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/PropertyBags.h"

#include "selectors/TextSelector.h"

namespace qm::fuzz {

namespace {

// Built once for the whole run: building a control takes far longer than a read.
TextSelector& TextSelectorAt(int which)
{
    static TextSelector* const selectors[] = {new TextSelector(nullptr), new TextSelector(nullptr)};
    return *selectors[which];
}

const char* const kTextbagKeys[] = {"AutoExtend",      "AutoSelectAll", "InsertKeyEnabled", "DeleteKeyEnabled",
                                    "ValidateOnEnter", "Enabled",       "Unknown"};

}  // namespace

int FuzzTextBag(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        CheckBagRoundTrip(TextSelectorAt(0), TextSelectorAt(1),
                          {{QStringLiteral("AutoExtend"), false}, {QStringLiteral("Enabled"), false}},
                          BagOf(data, size, kTextbagKeys));
    });
}

}  // namespace qm::fuzz

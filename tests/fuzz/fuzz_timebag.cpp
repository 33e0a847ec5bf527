// The time selector's stored property bag, built from records of (key, kind,
// length, value bytes): it must read, write and read again to the same bag, and a
// refused bag leaves the selector as it was.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/PropertyBags.h"

#include "selectors/TimeSelector.h"

namespace qm::fuzz {

namespace {

const FixedClock kTimebagClock(QDateTime(QDate(2014, 3, 12), QTime(10, 0)));

// Built once for the whole run: building a control takes far longer than a read.
TimeSelector& TimeSelectorAt(int which)
{
    static TimeSelector* const selectors[] = {new TimeSelector(nullptr, &kTimebagClock),
                                              new TimeSelector(nullptr, &kTimebagClock)};
    return *selectors[which];
}

const char* const kTimebagKeys[] = {"TwelveHour", "Interval", "AutoSelectAll", "Unknown"};

}  // namespace

int FuzzTimeBag(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        CheckBagRoundTrip(TimeSelectorAt(0), TimeSelectorAt(1),
                          {{QStringLiteral("TwelveHour"), true}, {QStringLiteral("Interval"), 5}},
                          BagOf(data, size, kTimebagKeys));
    });
}

}  // namespace qm::fuzz

// The date selector's readers of outside text: a date set by name from a host
// ("5 Mar 2014", "2014-03-05") and the host's stored property bag. The first byte
// chooses: even, the rest is a date text; odd, the rest builds a property bag of
// records (key, kind, length, value bytes). A date that reads is shown in the edit
// box, and what the box shows must read back to the same day. A bag that reads is
// written back and read by a fresh selector, which must write the same bag; a bag
// that is refused leaves the selector's properties as they were.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/PropertyBags.h"

#include "selectors/DateSelector.h"
#include "selectors/SelectorSupport.h"

#include <QDate>
#include <QLineEdit>
#include <QVariantMap>

namespace qm::fuzz {

namespace {

const FixedClock kDatetextClock(QDateTime(QDate(2014, 3, 12), QTime(10, 0)));

// Building a control takes far longer than a read, so the two selectors are
// built once and kept for the whole run. Every check sets what it reads: a date
// text sets the date, a property bag every property.
DateSelector& DateSelectorAt(int which)
{
    static DateSelector* const selectors[] = {new DateSelector(nullptr, &kDatetextClock),
                                              new DateSelector(nullptr, &kDatetextClock)};
    return *selectors[which];
}

void CheckDateText(const QString& text)
{
    DateSelector& selector = DateSelectorAt(0);
    selector.ReadProperties({{QStringLiteral("NotADate"), QStringLiteral("No date")}});
    selector.SetToString(text);
    if (!selector.DateSet())
        return;
    const double day = selector.Value();
    const QString shown = selector.editBox()->text();
    DateSelector& again = DateSelectorAt(1);
    again.ReadProperties({});
    try {
        again.SetToString(shown);
    } catch (const Error& e) {
        throw FuzzFault("the date a selector shows cannot be set again: " + e.description().toStdString());
    }
    Require(again.Value() == day, "the date a selector shows reads as another day");
    again.SetToString(DateOfDayNumber(day).toString(Qt::ISODate));
    Require(again.Value() == day, "a selector's date in ISO form reads as another day");
}

// The keys the date selector keeps, and one it does not.
const char* const kDatetextKeys[] = {"LongMonths",        "LongDays",      "MonthFontSize",     "AutoSelectAll",
                                     "MonthOnly",         "NotADate",      "AnyDayText",        "BackColour",
                                     "WeekStartDay",      "SelectedCol",   "SelectedBackCol",   "UnselectedCol",
                                     "UnselectedBackCol", "OtherMonthCol", "OtherMonthBackCol", "Unknown"};

}  // namespace

int FuzzDateText(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    return Guarded([&] {
        if (data[0] % 2 == 0)
            CheckDateText(Text1252(data + 1, size - 1));
        else
            CheckBagRoundTrip(DateSelectorAt(0), DateSelectorAt(1),
                              {{QStringLiteral("MonthOnly"), true}, {QStringLiteral("WeekStartDay"), 3}},
                              BagOf(data + 1, size - 1, kDatetextKeys));
    });
}

}  // namespace qm::fuzz

// The date selector's readers of outside text: a date set by name from a host
// ("5 Mar 2014", "2014-03-05") and the host's stored property bag. The first byte
// chooses: even, the rest is a date text; odd, the rest builds a property bag of
// records (key, kind, length, value bytes). A date that reads is shown in the edit
// box, and what the box shows must read back to the same day. A bag that reads is
// written back and read by a fresh selector, which must write the same bag; a bag
// that is refused leaves the selector's properties as they were.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "selectors/DateSelector.h"
#include "selectors/SelectorSupport.h"

#include <QDate>
#include <QLineEdit>
#include <QVariantMap>

#include <cstring>

namespace qm::fuzz {

namespace {

class FixedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2014, 3, 12), QTime(10, 0)); }
    qint64 ticksMs() const override { return 0; }
};

const FixedClock kClock;

// Building a control takes far longer than a read, so the two selectors are
// built once and kept for the whole run. Every check sets what it reads: a date
// text sets the date, a property bag every property.
DateSelector& Selector(int which)
{
    static DateSelector* const selectors[] = {new DateSelector(nullptr, &kClock), new DateSelector(nullptr, &kClock)};
    return *selectors[which];
}

void CheckDateText(const QString& text)
{
    DateSelector& selector = Selector(0);
    selector.ReadProperties({{QStringLiteral("NotADate"), QStringLiteral("No date")}});
    selector.SetToString(text);
    if (!selector.DateSet())
        return;
    const double day = selector.Value();
    const QString shown = selector.editBox()->text();
    DateSelector& again = Selector(1);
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
const char* const kKeys[] = {"LongMonths",        "LongDays",      "MonthFontSize",     "AutoSelectAll",
                             "MonthOnly",         "NotADate",      "AnyDayText",        "BackColour",
                             "WeekStartDay",      "SelectedCol",   "SelectedBackCol",   "UnselectedCol",
                             "UnselectedBackCol", "OtherMonthCol", "OtherMonthBackCol", "Unknown"};

template <class T>
T Take(const QByteArray& bytes)
{
    T value{};
    std::memcpy(&value, bytes.constData(), std::min(sizeof value, static_cast<size_t>(bytes.size())));
    return value;
}

QVariant ValueOf(uint8_t kind, const QByteArray& bytes)
{
    switch (kind % 9) {
    case 0:
        return bytes.isEmpty() ? false : (bytes[0] & 1) != 0;
    case 1:
        return Take<qint16>(bytes);
    case 2:
        return Take<qint32>(bytes);
    case 3:
        return Take<quint32>(bytes);
    case 4:
        return Take<double>(bytes);
    case 5:
        return Take<qint64>(bytes);
    case 6:
        return Text1252(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    case 7:
        return bytes;
    default:
        return QVariant();
    }
}

QVariantMap BagOf(const uint8_t* data, size_t size)
{
    QVariantMap bag;
    size_t at = 0;
    while (at + 3 <= size) {
        const char* key = kKeys[data[at] % (sizeof kKeys / sizeof kKeys[0])];
        const uint8_t kind = data[at + 1];
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        bag.insert(QString::fromLatin1(key), ValueOf(kind, Bytes(data + at + 3, length)));
        at += 3 + length;
    }
    return bag;
}

void CheckBag(const QVariantMap& bag)
{
    DateSelector& selector = Selector(0);
    selector.ReadProperties({{QStringLiteral("MonthOnly"), true}, {QStringLiteral("WeekStartDay"), 3}});
    const QVariantMap before = selector.WriteProperties();
    try {
        selector.ReadProperties(bag);
    } catch (const Error&) {
        Require(selector.WriteProperties() == before, "a refused property bag changed the selector");
        throw;
    }
    const QVariantMap written = selector.WriteProperties();
    DateSelector& fresh = Selector(1);
    fresh.ReadProperties({});
    try {
        fresh.ReadProperties(written);
    } catch (const Error& e) {
        throw FuzzFault("a selector's written property bag cannot be read again: " + e.description().toStdString());
    }
    Require(fresh.WriteProperties() == written, "a selector's property bag changes when written and read again");
}

}  // namespace

int FuzzDateText(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    return Guarded([&] {
        if (data[0] % 2 == 0)
            CheckDateText(Text1252(data + 1, size - 1));
        else
            CheckBag(BagOf(data + 1, size - 1));
    });
}

}  // namespace qm::fuzz

// The date selector's value, edit box, keys, date arithmetic and stored properties.
#include "selectors/DateSelector.h"

#include "platform/Error.h"
#include "selectors/SelectorSupport.h"
#include "tests/selectors/SelectorHost.h"
#include "tests/support/OneKeyTypos.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <limits>
#include <optional>

namespace qm {
namespace {

// Tests the date selector from its day numbers outwards. A value is a count of days, converted by
// DateOfDayNumber and DayNumberOf, and reaches the selector through setValue, SetToString, the
// date steps, keys or typed text; the tests then read back the value, the box's text and the
// Change signals. Calls from code that fail raise an Error, while typed text that cannot be read
// is refused inside the box. The fixture gives a selector in an active window with a fixed clock,
// and the bag tests at the end use bare controls.
constexpr double k5Mar2014 = 41703;

class DateSelectorTest : public ::testing::Test {
protected:
    // The selector is built on the clock and then given 12 March 2014 outright, so a test that
    // moves the clock does not alter the starting date.
    DateSelectorTest() : host(&clock) { sel.setValue(k12Mar2014); }

    // Returns a clock already set to the starting day, so that the time is fixed before the host
    // builds the selector.
    static FakeClock MakeClock()
    {
        FakeClock c;
        c.setNow(QDateTime(QDate(2014, 3, 12), QTime(10, 0)));
        return c;
    }

    QString boxText() const { return sel.editBox()->text(); }

    // Must stay above host: members are initialised in the order they are declared, and the
    // selector is given this clock's address.
    FakeClock clock = MakeClock();
    SelectorHost<DateSelector> host;
    DateSelector& sel = *host.control;
};

TEST(DayNumbers, CountFromTheLastDayButOneOf1899)
{
    EXPECT_EQ(DateOfDayNumber(0), QDate(1899, 12, 30));
    EXPECT_EQ(DateOfDayNumber(41710.75), QDate(2014, 3, 12));
    EXPECT_EQ(DateOfDayNumber(-1.5), QDate(1899, 12, 29));  // the fraction is cut towards zero
    EXPECT_EQ(DayNumberOf(QDate(2014, 3, 5)), k5Mar2014);
    // Only years 100 to 9999 give a valid date, so the days just outside at both ends are refused,
    // and so is a value that is not a number.
    EXPECT_FALSE(DateOfDayNumber(DayNumberOf(QDate(99, 12, 31))).isValid());
    EXPECT_FALSE(DateOfDayNumber(DayNumberOf(QDate(10000, 1, 1))).isValid());
    EXPECT_TRUE(DateOfDayNumber(DayNumberOf(QDate(9999, 12, 31))).isValid());
    EXPECT_FALSE(DateOfDayNumber(std::numeric_limits<double>::quiet_NaN()).isValid());
}

TEST_F(DateSelectorTest, TodayComesFromTheClock)
{
    // One minute before midnight, to show that the time of day is dropped and not rounded up to
    // the next day.
    clock.setNow(QDateTime(QDate(2015, 2, 1), QTime(23, 59)));
    sel.Today();
    EXPECT_EQ(sel.Value(), DayNumberOf(QDate(2015, 2, 1)));
    EXPECT_EQ(boxText(), QStringLiteral("1 Feb 2015"));

    // A second selector on the same clock shows that a new control starts from the clock's day
    // without a call to Today.
    SelectorHost<DateSelector> fresh(&clock);
    EXPECT_EQ(fresh.control->Value(), DayNumberOf(QDate(2015, 2, 1)));
}

TEST_F(DateSelectorTest, ValueShowsWholeDaysAndTheNoDateText)
{
    struct Case {
        double value;
        const char* noDate;
        bool monthOnly;
        const char* anyDay;
        const char* shows;
        double reads;
        bool dateSet;
    };
    // Fractions are cut towards zero, so 41710.75 reads 41710 and -1.5 reads -1. With "None" as
    // the text for no date, a value of 0 shows that text and DateSet turns false, though Value
    // still reads 0. MonthOnly changes only what is shown, not the value.
    const Case cases[] = {
        {41710.75, "", false, "", "12 Mar 2014", k12Mar2014, true},
        {0, "", false, "", "30 Dec 1899", 0, true},
        {0, "None", false, "", "None", 0, false},
        {k5Mar2014, "None", false, "", "5 Mar 2014", k5Mar2014, true},
        {k12Mar2014, "", true, "In ", "In Mar 2014", k12Mar2014, true},
        {k12Mar2014, "", true, "", "Mar 2014", k12Mar2014, true},
        {-1.5, "", false, "", "29 Dec 1899", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // Starts each row from a full date and a known value, so the settings of the row before do
        // not carry over.
        sel.setMonthOnly(false);
        sel.setValue(k12Mar2014);
        sel.setNoDateString(QString::fromLatin1(c.noDate));
        sel.setAnyDayString(QString::fromLatin1(c.anyDay));
        sel.setMonthOnly(c.monthOnly);
        sel.setValue(c.value);
        EXPECT_EQ(boxText(), QString::fromLatin1(c.shows));
        EXPECT_EQ(sel.Value(), c.reads);
        EXPECT_EQ(sel.DateSet(), c.dateSet);
    }
}

TEST_F(DateSelectorTest, TheNoDateTextTypedInAnyCaseStaysWhenLeaving)
{
    sel.setNoDateString(QStringLiteral("None"));
    sel.editBox()->setFocus();
    sel.editBox()->selectAll();
    // Typed text may match the no-date text in any case and is kept as typed. SetToString is
    // stricter and raises for "none".
    QTest::keyClicks(sel.editBox(), QStringLiteral("nONe"));
    host.leave();
    EXPECT_EQ(boxText(), QStringLiteral("nONe"));
    EXPECT_EQ(sel.Value(), 0);
    EXPECT_FALSE(sel.DateSet());
    // DateAsString pays no heed to the no-date text: the value is 0, so day 0 is written out as a
    // date.
    EXPECT_EQ(sel.DateAsString(QString()), QStringLiteral("30 December 1899"));
}

TEST_F(DateSelectorTest, DaysInMonth)
{
    struct Case {
        qint16 month, year, days;
    };
    // 2100 is a century not divisible by 400 and so no leap year, while 2000 is one. February of
    // year -1 gives 29, and the months 0 and 13, which do not exist, give 31 and raise nothing.
    const Case cases[] = {{2, -1, 29},    {2, 2100, 28}, {2, 2000, 29}, {2, 2012, 29},  {2, 2013, 28},
                          {13, 2014, 31}, {0, 2014, 31}, {4, 2014, 30}, {11, 2014, 30}, {12, 2014, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(sel.DaysInMonth(c.month, c.year), c.days) << c.month << " " << c.year;
}

TEST_F(DateSelectorTest, StepsKeepTheDayOrTakeTheMonthsLast)
{
    struct Case {
        const char* step;
        double from;
        qint16 count;
        QDate to;
    };
    // Where the target month is too short its last day is taken: 31 January and one month gives 28
    // February, as does 29 February 2012 and one year. Counts may be negative, and 12 months cross
    // into the next year.
    const Case cases[] = {
        {"month", 41305, 1, QDate(2013, 2, 28)},   // 31 Jan 2013
        {"year", 40968, 1, QDate(2013, 2, 28)},    // 29 Feb 2012
        {"month", 41729, -1, QDate(2014, 2, 28)},  // 31 Mar 2014
        {"month", k12Mar2014, 12, QDate(2015, 3, 12)}, {"day", k5Mar2014, 7, QDate(2014, 3, 12)},
        {"day", k5Mar2014, -5, QDate(2014, 2, 28)},    {"year", k12Mar2014, -114, QDate(1900, 3, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.count));
        sel.setValue(c.from);
        // Created after the starting value is set, so it counts only the signals of the step
        // itself.
        QSignalSpy change(&sel, &DateSelector::Change);
        // Compared as std::string, because == between two C strings would compare their addresses.
        if (c.step == std::string("day"))
            sel.AdvanceDate(c.count);
        else if (c.step == std::string("month"))
            sel.AdvanceMonth(c.count);
        else
            sel.AdvanceYear(c.count);
        EXPECT_EQ(sel.Value(), DayNumberOf(c.to));
        EXPECT_GE(change.count(), 1);
        EXPECT_EQ(sel.shownMonth(), QDate(c.to.year(), c.to.month(), 1));
    }
}

TEST_F(DateSelectorTest, SetToStringReadsTheBoxsFormIsoAndTheLocalesForms)
{
    // A default QLocale is the English (United Kingdom) one, which the fixture's host has set, so
    // the short and long forms below are the ones the selector meets.
    const QLocale locale;
    const QString inputs[] = {
        QStringLiteral("5 Mar 2014"),
        QStringLiteral("5 mar 2014"),
        QStringLiteral(" 05  MARCH 2014 "),
        QStringLiteral("2014-03-05"),
        locale.toString(QDate(2014, 3, 5), QLocale::ShortFormat),
        locale.toString(QDate(2014, 3, 5), QLocale::LongFormat),
    };
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        // Puts the value back to the 12th, so that each input has a change to make.
        sel.setValue(k12Mar2014);
        QSignalSpy change(&sel, &DateSelector::Change);
        sel.SetToString(input);
        EXPECT_EQ(sel.Value(), k5Mar2014);
        EXPECT_EQ(boxText(), QStringLiteral("5 Mar 2014"));
        EXPECT_EQ(change.count(), 1);  // the box's change only
    }
    sel.setNoDateString(QStringLiteral("None"));
    sel.SetToString(QStringLiteral("None"));
    EXPECT_EQ(boxText(), QStringLiteral("None"));
    EXPECT_EQ(sel.Value(), 0);
}

TEST_F(DateSelectorTest, FailuresRaiseAndLeaveTheValue)
{
    struct Case {
        const char* what;
        std::function<void(DateSelector&)> call;
        qint32 number;
    };
    // The limits follow from the starting date: 2014 + 8000 is past 9999, and 2014 - 1915 is 99,
    // just below the first year allowed. Day 3,000,000 also lies beyond the year 9999.
    const Case cases[] = {
        {"none in another case", [](DateSelector& s) { s.SetToString(QStringLiteral("none")); }, err::TypeMismatch},
        {"no such day", [](DateSelector& s) { s.SetToString(QStringLiteral("31 Feb 2014")); }, err::TypeMismatch},
        {"no such month", [](DateSelector& s) { s.SetToString(QStringLiteral("5 Mrz 2014")); }, err::TypeMismatch},
        {"empty", [](DateSelector& s) { s.SetToString(QString()); }, err::TypeMismatch},
        {"year 8000 on", [](DateSelector& s) { s.AdvanceYear(8000); }, err::InvalidProcedureCall},
        {"before year 100", [](DateSelector& s) { s.AdvanceYear(-1915); }, err::InvalidProcedureCall},
        {"too large", [](DateSelector& s) { s.setValue(3e6); }, err::InvalidProcedureCall},
        {"not a number", [](DateSelector& s) { s.setValue(std::numeric_limits<double>::infinity()); },
         err::InvalidProcedureCall},
        {"week start 8", [](DateSelector& s) { s.setWeekStartDay(8); }, err::InvalidProcedureCall},
        {"colour beyond 32 bits", [](DateSelector& s) { s.setSelectedDateBackColour(1e12); }, err::Overflow},
    };
    // Makes "None" a valid text, so the first case fails on its capitals alone.
    sel.setNoDateString(QStringLiteral("None"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call(sel);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.number);
        }
        // Checked after each failure: the selector must test its input before it stores or shows
        // anything, or a caught error would leave it half changed.
        EXPECT_EQ(sel.Value(), k12Mar2014);
        EXPECT_EQ(boxText(), QStringLiteral("12 Mar 2014"));
        EXPECT_EQ(sel.WeekStartDay(), 1);
        // 14737663 is 0xE0E0FF, the selected day's back colour before the failed call.
        EXPECT_EQ(sel.SelectedDateBackColour(), 14737663);
    }
}

TEST_F(DateSelectorTest, DateAsStringFormatsThroughTheLocale)
{
    sel.setValue(k5Mar2014);
    EXPECT_EQ(sel.DateAsString(QString()), QStringLiteral("5 March 2014"));
    EXPECT_EQ(sel.DateAsString(QStringLiteral("dd/mm/yy")), QStringLiteral("05/03/14"));
    EXPECT_EQ(sel.DateAsString(QStringLiteral("d mmm yyyy")), QStringLiteral("5 Mar 2014"));
    // Quotes do not mark literal text in this format. They come out as written and only the d is
    // replaced.
    EXPECT_EQ(sel.DateAsString(QStringLiteral("'on' d")), QStringLiteral("'on' 5"));
    sel.setMonthOnly(true);
    EXPECT_EQ(sel.DateAsString(QString()), QStringLiteral("March 2014"));
}

TEST_F(DateSelectorTest, KeysStepTheDate)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QDate to;
    };
    // Up and Down step a week, Left and Right a day, and PageUp and PageDown a month, or a year
    // with Shift or Control. The last two rows expect no move: Alt with Up and Control with Right
    // are not date steps.
    const Case cases[] = {
        {Qt::Key_Up, {}, QDate(2014, 3, 5)},
        {Qt::Key_Down, {}, QDate(2014, 3, 19)},
        {Qt::Key_Left, {}, QDate(2014, 3, 11)},
        {Qt::Key_Right, {}, QDate(2014, 3, 13)},
        {Qt::Key_PageUp, {}, QDate(2014, 2, 12)},
        {Qt::Key_PageDown, {}, QDate(2014, 4, 12)},
        {Qt::Key_PageUp, Qt::ShiftModifier, QDate(2013, 3, 12)},
        {Qt::Key_PageDown, Qt::ControlModifier, QDate(2015, 3, 12)},
        {Qt::Key_PageDown, Qt::AltModifier | Qt::ShiftModifier, QDate(2015, 3, 12)},
        {Qt::Key_Up, Qt::AltModifier, QDate(2014, 3, 12)},
        {Qt::Key_Right, Qt::ControlModifier, QDate(2014, 3, 12)},
    };
    // The keys must work the same from the box and from the grid.
    for (QWidget* target : {static_cast<QWidget*>(sel.editBox()), static_cast<QWidget*>(sel.grid())}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
            sel.setValue(k12Mar2014);
            target->setFocus();
            QTest::keyClick(target, c.key, c.modifiers);
            EXPECT_EQ(sel.Value(), DayNumberOf(c.to));
            // The focus is checked only for keys that move the date. After a step it is in the box
            // with the cursor at the end, even when the key was pressed in the grid.
            if (c.to != QDate(2014, 3, 12)) {
                EXPECT_EQ(host.focused(), sel.editBox());
                EXPECT_EQ(sel.editBox()->cursorPosition(), boxText().size());
            }
        }
    }
}

TEST_F(DateSelectorTest, AKeyStepBeyondTheLastDateIsDropped)
{
    sel.setValue(DayNumberOf(QDate(9999, 12, 20)));
    sel.editBox()->setFocus();
    // A month on from 20 December 9999 would be in the year 10000. From the keyboard such a step
    // is ignored without an error, while AdvanceYear raises when it leaves the range.
    QTest::keyClick(sel.editBox(), Qt::Key_PageDown);
    EXPECT_EQ(sel.Value(), DayNumberOf(QDate(9999, 12, 20)));
    EXPECT_EQ(boxText(), QStringLiteral("20 Dec 9999"));
}

TEST_F(DateSelectorTest, BackspaceInAnEmptyBoxMovesTheFocusBack)
{
    sel.editBox()->setFocus();
    sel.editBox()->clear();
    QTest::keyClick(sel.editBox(), Qt::Key_Backspace);
    // With nothing left to delete, Backspace acts as a step back to the previous control in the
    // window, here the line edit before the selector.
    EXPECT_EQ(host.focused(), host.before);
}

TEST_F(DateSelectorTest, EditsRaiseChangeExceptByDeletingKeys)
{
    QLineEdit* box = sel.editBox();
    box->setFocus();
    box->setCursorPosition(box->text().size());
    QSignalSpy change(&sel, &DateSelector::Change);
    QTest::keyClick(box, Qt::Key_Backspace);
    box->setCursorPosition(0);
    QTest::keyClick(box, Qt::Key_Delete);
    // Backspace at the end took the 4 and Delete at the start took the 1. Both are real edits of
    // the text, yet neither may raise Change.
    EXPECT_EQ(box->text(), QStringLiteral("2 Mar 201"));
    EXPECT_EQ(change.count(), 0);

    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("abc"));
    // One signal for each letter: the first replaces the whole selection in a single edit, the
    // other two are added after it.
    EXPECT_EQ(change.count(), 3);
}

// Indexed by the month less 1.
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The date a director means by a text typed into the box: a day, an English month's
// short or full name and a year of three or four digits, blanks between.
std::optional<QDate> TypedDateReading(const QString& text)
{
    // The position in the list gives the month, so both lists must stay in calendar order and in
    // lower case to match the lowered text.
    static const QStringList months = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    static const QStringList longMonths = {"january", "february", "march",     "april",   "may",      "june",
                                           "july",    "august",   "september", "october", "november", "december"};
    // Runs of blanks count as one, so extra blanks between the parts do no harm.
    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    // The pattern admits digits only, so a sign such as in "-2", which toInt would take, is turned
    // down.
    static const QRegularExpression day(QStringLiteral("^[0-9]{1,2}$"));
    static const QRegularExpression year(QStringLiteral("^[0-9]{3,4}$"));
    const QString month = parts[1].toLower();
    // indexOf gives -1 for a text it does not find, so after adding 1 a 0 means no such month, and
    // the full names are tried next.
    int m = static_cast<int>(months.indexOf(month)) + 1;
    if (m == 0)
        m = static_cast<int>(longMonths.indexOf(month)) + 1;
    if (!day.match(parts[0]).hasMatch() || !year.match(parts[2]).hasMatch() || m == 0)
        return std::nullopt;
    const QDate date(parts[2].toInt(), m, parts[0].toInt());
    // QDate itself accepts years below 100, so a year typed as "099" passes isValid and has to be
    // ruled out here.
    return date.isValid() && date.year() >= 100 ? std::optional<QDate>(date) : std::nullopt;
}

// Typed texts are read when the box is left or on Enter: a date becomes the value,
// anything else is refused where it stands (the box pink with the reason on its tip,
// the text kept, the value unchanged) and the box turns white again when edited.
TEST_F(DateSelectorTest, TypedTextBecomesTheValueOrIsRefusedWhereItStands)
{
    const QString meant = QStringLiteral("2 Nov 2026");
    // A slip of one key can still leave a date, such as "2 Nov 226", so no outcome is listed
    // beside each text. TypedDateReading decides what each should give.
    QStringList texts = OneKeyTypos(meant, QStringLiteral("0129 aNov/-x"));
    texts << meant << QStringLiteral("2 november 2026") << QStringLiteral("abc") << QString()
          << QStringLiteral("31 Feb 2026") << QStringLiteral("2 Nov 10000");
    QLineEdit* box = sel.editBox();
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        sel.setValue(k12Mar2014);
        box->setFocus();
        box->selectAll();
        // Empties the box with a key press, as a person would. For the empty text this is the
        // whole edit, since keyClicks then types nothing.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        // Texts of even length are ended with Enter and the others by leaving the box, so both
        // ways of finishing are used. "2 Nov 2026" has 10 characters and gets Enter, "abc" is
        // left.
        const bool enter = text.size() % 2 == 0;
        if (enter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            host.leave();
        const std::optional<QDate> reading = TypedDateReading(text);
        if (reading) {
            EXPECT_EQ(DateOfDayNumber(sel.Value()), *reading);
            EXPECT_TRUE(sel.Refusal().isEmpty());
            // A year is written with four digits: "2 Nov 0226" for a year typed "226".
            const QString shown = QStringLiteral("%1 %2 %3")
                                      .arg(reading->day())
                                      .arg(QString::fromLatin1(kShortMonths[reading->month() - 1]))
                                      .arg(reading->year(), 4, 10, QLatin1Char('0'));
            EXPECT_EQ(box->text(), shown);
            continue;
        }
        EXPECT_EQ(sel.Value(), k12Mar2014) << "the value is kept";
        EXPECT_EQ(box->text(), text) << "the typed text stays";
        EXPECT_FALSE(sel.Refusal().isEmpty());
        // The reason is compared with the selector's own Refusal and not with fixed words, so its
        // wording can change without breaking the test.
        EXPECT_EQ(box->toolTip(), sel.Refusal());
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 192, 192));
    }
    // Relies on the last text, "2 Nov 10000", having been refused: the box is still pink here, and
    // one Backspace must clear both the refusal and the colour. Keep a refused text at the end of
    // the list.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_TRUE(sel.Refusal().isEmpty()) << "an edit clears the refusal";
    EXPECT_NE(box->palette().color(QPalette::Base), QColor(255, 192, 192));
}

TEST_F(DateSelectorTest, AValueThatChangesTheTextRaisesChangeTwice)
{
    QSignalSpy change(&sel, &DateSelector::Change);
    sel.setValue(k12Mar2014 + 1);
    // One signal comes from the box's new text and one from the value. Half a day more leaves the
    // text as it is, so only one is added below.
    EXPECT_EQ(change.count(), 2);
    sel.setValue(k12Mar2014 + 1.5);
    EXPECT_EQ(change.count(), 3);
}

TEST_F(DateSelectorTest, AutoSelectAllSelectsTheBoxOnArrival)
{
    sel.setAutoSelectAll(true);
    // The focus is put elsewhere first, so that the box really receives it. The mouse is given as
    // the reason because a QLineEdit selects its text by itself when reached with Tab.
    host.before->setFocus();
    sel.editBox()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(sel.editBox()->selectedText(), QStringLiteral("12 Mar 2014"));
}

// ---- Stored properties ----

TEST(DateSelectorBag, ANewControlWritesOnlyWhatDiffersFromTheBagDefaults)
{
    DateSelector fresh;
    const QVariantMap written = fresh.WriteProperties();
    // A new control has LongMonths false while the bag's default is true, so this one property
    // differs and is written.
    EXPECT_EQ(written, (QVariantMap{{QStringLiteral("LongMonths"), false}}));

    DateSelector read;
    // A key missing from the bag takes the bag's default, not the control's starting value.
    // LongMonths therefore turns true, and nothing is left to write.
    read.ReadProperties({});
    EXPECT_TRUE(read.LONGMONTHS());
    EXPECT_TRUE(read.WriteProperties().isEmpty());
}

TEST(DateSelectorBag, EveryStoredPropertyTravelsUnderItsKey)
{
    DateSelector from;
    // True is the bag's default for this property, so it is set here but does not appear among the
    // keys expected below.
    from.setLONGMONTHS(true);
    from.setLongDays(false);
    from.setMonthFontSize(10);
    from.setAutoSelectAll(true);
    from.setMonthOnly(true);
    from.setNoDateString(QStringLiteral("None"));
    from.setAnyDayString(QStringLiteral("In "));
    from.setBackColour(0xFF);
    from.setWeekStartDay(2);
    // The six colours all differ, so a colour read back under another's key would change the bag
    // written by the second control.
    from.setSelectedDateTextColour(1);
    from.setSelectedDateBackColour(2);
    from.setUnselectedDateTextColour(3);
    from.setUnselectedDateBackColour(4);
    from.setOtherMonthsTextColour(5);
    from.setOtherMonthsBackColour(6);
    const QVariantMap bag = from.WriteProperties();
    const QStringList keys = {"LongDays",      "MonthFontSize",     "AutoSelectAll", "MonthOnly",
                              "NotADate",      "AnyDayText",        "BackColour",    "WeekStartDay",
                              "OtherMonthCol", "OtherMonthBackCol", "UnselectedCol", "UnselectedBackCol",
                              "SelectedCol",   "SelectedBackCol"};
    QStringList written = bag.keys();
    // Both lists are sorted before they are compared, so the order in which the keys are written
    // down above does not matter.
    written.sort();
    QStringList expected = keys;
    expected.sort();
    EXPECT_EQ(written, expected);

    DateSelector to;
    to.ReadProperties(bag);
    EXPECT_EQ(to.WriteProperties(), bag);
    EXPECT_TRUE(to.editBox()->text().startsWith(QStringLiteral("In ")));
    EXPECT_EQ(to.editBox()->text(), from.editBox()->text());
    // A week start of 2 with LongDays false must show at once in the headings, so reading the bag
    // also has to rebuild the grid.
    EXPECT_EQ(to.grid()->item(0, 0)->text(), QStringLiteral("Mon"));
}

TEST(DateSelectorBag, ABadBagRaisesAndChangesNothing)
{
    // Each bag pairs a good MonthOnly with one bad entry. MonthOnly must still be false
    // afterwards, so all the entries have to be checked before any is applied.
    const QVariantMap bags[] = {
        {{QStringLiteral("MonthOnly"), true}, {QStringLiteral("WeekStartDay"), QStringLiteral("x")}},
        {{QStringLiteral("MonthOnly"), true}, {QStringLiteral("WeekStartDay"), 9}},
        {{QStringLiteral("MonthOnly"), true}, {QStringLiteral("MonthFontSize"), 40000}},
        {{QStringLiteral("MonthOnly"), true}, {QStringLiteral("SelectedBackCol"), QStringLiteral("red")}},
    };
    for (const QVariantMap& bag : bags) {
        // A new control for each bag, so that the starting values 1 and 14 hold every time.
        DateSelector sel;
        EXPECT_THROW(sel.ReadProperties(bag), Error);
        EXPECT_FALSE(sel.MonthOnly());
        EXPECT_EQ(sel.WeekStartDay(), 1);
        EXPECT_EQ(sel.MonthFontSize(), 14);
    }
}

}  // namespace
}  // namespace qm

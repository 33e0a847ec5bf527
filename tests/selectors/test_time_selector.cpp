// The time selector: typed times, keys, the twelve-hour display, the clock face.
#include "selectors/TimeSelector.h"

#include "selectors/ClockFace.h"
#include "selectors/SelectorSupport.h"
#include "tests/selectors/SelectorHost.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace qm {
namespace {

// Checks how a TimeSelector reads typed text, keys and values, and how its ClockFace keeps the
// time. Times are passed as fractions of a day, which TimeOf computes: 8:20 is 30000 / 86400. The
// fixture gives the control a fake clock standing at 8:20:40, so the starting time is known. Most
// tests set a time, type or press a key, and compare the box with the expected display. The number
// parser, the property bag and the clock face are also tested without the host.
double TimeOf(int hour, int minute, int second = 0)
{
    return (hour * 3600 + minute * 60 + second) / 86400.0;
}

class TimeSelectorTest : public ::testing::Test {
protected:
    TimeSelectorTest() : host(&clock) {}

    static FakeClock MakeClock()
    {
        FakeClock c;
        // The 40 seconds are there to be dropped: the control's first value must be exactly 8:20.
        c.setNow(QDateTime(QDate(2014, 3, 12), QTime(8, 20, 40)));
        return c;
    }
    QString boxText() const { return sel.editBox()->text(); }

    // Must stay declared before host, whose constructor receives its address: members are
    // initialised in the order of their declaration.
    FakeClock clock = MakeClock();
    SelectorHost<TimeSelector> host;
    TimeSelector& sel = *host.control;
};

TEST(LeadingNumbers, ReadTheNumberAtTheStart)
{
    struct Case {
        const char* text;
        double value;
    };
    // Blanks are skipped even between digits, so "3 0" is 30. The letter d marks an exponent as e
    // does, an exponent without digits is ignored, and text without a leading number gives 0.
    const Case cases[] = {{"30:45", 30}, {"3 0", 30},  {"xx", 0},    {"", 0},   {" 5", 5}, {"-1", -1},
                          {"5.5x", 5.5}, {"1e2", 100}, {"1d2", 100}, {"1e", 1}, {".", 0},  {"+7", 7}};
    for (const Case& c : cases)
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST_F(TimeSelectorTest, TheClockStartsAtTheClocksTimeAndTheBoxStaysEmpty)
{
    EXPECT_EQ(sel.clockFace()->Hour(), 8);
    EXPECT_EQ(sel.clockFace()->Minute(), 20);
    EXPECT_EQ(boxText(), QString());
    EXPECT_EQ(sel.Value(), TimeOf(8, 20));

    FakeClock later;
    later.setNow(QDateTime(QDate(2014, 3, 12), QTime(17, 3)));
    // Unlike the clock given at the start, which left the box empty, a clock set later shows its
    // time at once.
    sel.setClock(&later);
    EXPECT_EQ(boxText(), QStringLiteral("17:03"));
}

TEST_F(TimeSelectorTest, TypedTimesAreTakenOrRefused)
{
    struct Case {
        const char* typed;
        const char* shows;  // the clock's time as the box shows it afterwards
    };
    // Hour 24 is taken as 0, minutes are rounded (5.6 gives 6), minutes that are no number count
    // as 0, and a third part is ignored. An hour that is missing, malformed or out of range, or
    // minutes outside the hour, refuse the whole text.
    const Case cases[] = {
        {"12:5", "12:05"},  {"24:00", "0:00"}, {"9:xx", "9:00"},  {"12:30:45", "12:30"}, {" 7 : 15 ", "7:15"},
        {"07:5.6", "7:06"}, {"7:75", "8:20"},  {"25:00", "8:20"}, {":30", "8:20"},       {"abc", "8:20"},
        {"123:00", "8:20"}, {"1a:00", "8:20"}, {"-1:00", "8:20"}, {"12:-5", "8:20"},     {"12:99999", "8:20"},
        {"12:1e9", "8:20"}, {"", "8:20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case starts from 8:20, so a refused text shows up as 8:20 in the box: the control
        // writes back the time it kept.
        sel.setValue(TimeOf(8, 20));
        sel.setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(boxText(), QString::fromLatin1(c.shows));
        EXPECT_EQ(sel.Text(), boxText());
    }
}

TEST_F(TimeSelectorTest, LeavingTheBoxValidatesWhatWasTyped)
{
    sel.editBox()->setFocus();
    QTest::keyClicks(sel.editBox(), QStringLiteral("13:4"));
    EXPECT_EQ(boxText(), QStringLiteral("13:4"));
    // Keystrokes change only the box. The time follows when the focus leaves, and the box is then
    // rewritten with two-digit minutes.
    EXPECT_EQ(sel.Value(), TimeOf(8, 20));
    host.leave();
    EXPECT_EQ(boxText(), QStringLiteral("13:04"));
    EXPECT_EQ(sel.Value(), TimeOf(13, 4));
}

TEST_F(TimeSelectorTest, TheTwelveHourClockShowsHoursOneToTwelve)
{
    struct Case {
        int hour, minute;
        const char* shows;
    };
    // Only the display changes: hour 13 shows as 1, and hour 0 shows as 12, just as noon does.
    const Case cases[] = {{13, 45, "1:45"}, {0, 30, "12:30"}, {12, 0, "12:00"}, {11, 59, "11:59"}};
    sel.setTwelveHourClock(true);
    for (const Case& c : cases) {
        sel.setValue(TimeOf(c.hour, c.minute));
        EXPECT_EQ(boxText(), QString::fromLatin1(c.shows));
    }
    sel.setText(QStringLiteral("1:45"));  // typed hours are always on the 24-hour clock
    EXPECT_EQ(sel.clockFace()->Hour(), 1);
}

TEST_F(TimeSelectorTest, KeysStepTheTime)
{
    struct Case {
        int hour, minute;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* shows;
    };
    // Up and Down go to the neighbouring quarter, not by 15 minutes: 10:07 becomes 10:00 or 10:15,
    // and only from a quarter is the step a full one. The page keys move by an hour, Left and
    // Right by a minute, all wrapping at midnight. With Shift or Ctrl the tested keys leave the
    // time alone.
    const Case cases[] = {
        {10, 7, Qt::Key_Up, {}, "10:00"},
        {10, 0, Qt::Key_Up, {}, "9:45"},
        {10, 7, Qt::Key_Down, {}, "10:15"},
        {10, 15, Qt::Key_Down, {}, "10:30"},
        {10, 30, Qt::Key_PageDown, {}, "11:30"},
        {0, 30, Qt::Key_PageUp, {}, "23:30"},
        {0, 0, Qt::Key_Left, {}, "23:59"},
        {23, 59, Qt::Key_Right, {}, "0:00"},
        {23, 50, Qt::Key_Down, {}, "0:00"},
        {10, 7, Qt::Key_Up, Qt::ShiftModifier, "10:07"},
        {10, 7, Qt::Key_PageDown, Qt::ControlModifier, "10:07"},
    };
    sel.setInterval(5);  // the step is a quarter whatever the interval
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        sel.setValue(TimeOf(c.hour, c.minute));
        sel.editBox()->setFocus();
        QTest::keyClick(sel.editBox(), c.key, c.modifiers);
        EXPECT_EQ(boxText(), QString::fromLatin1(c.shows));
    }
}

TEST_F(TimeSelectorTest, BackspaceInAnEmptyBoxMovesTheFocusBack)
{
    sel.editBox()->setFocus();
    QTest::keyClick(sel.editBox(), Qt::Key_Backspace);
    EXPECT_EQ(host.focused(), host.before);
}

TEST_F(TimeSelectorTest, ValueDropsSecondsAndTheDate)
{
    sel.setValue(TimeOf(18, 45, 59));
    EXPECT_EQ(boxText(), QStringLiteral("18:45"));
    // 18:45 is 67500 / 86400 = 0.78125, which a double holds exactly, so a plain comparison will
    // do.
    EXPECT_EQ(sel.Value(), 0.78125);
    sel.setValue(41710 + TimeOf(6, 5));
    EXPECT_EQ(boxText(), QStringLiteral("6:05"));
    // The whole part is dropped and the sign ignored, giving 6:05 and not 17:55, which counting
    // back from midnight would give.
    sel.setValue(-1 - TimeOf(6, 5));  // before day 0 the fraction still counts forwards
    EXPECT_EQ(boxText(), QStringLiteral("6:05"));
}

TEST_F(TimeSelectorTest, IntervalIsOnlyStored)
{
    const struct {
        qint16 set, reads;
    } cases[] = {{5, 5}, {0, 1}, {-3, 1}, {1, 1}};
    // Values below 1 are stored as 1.
    for (const auto& c : cases) {
        sel.setInterval(c.set);
        EXPECT_EQ(sel.Interval(), c.reads);
    }
}

TEST(TimeSelectorBag, ANewControlWritesOnlyItsInterval)
{
    TimeSelector fresh;
    // A new control holds interval 0, which setInterval cannot produce. It differs from the
    // default of 1 used when reading, so it is written.
    EXPECT_EQ(fresh.WriteProperties(), (QVariantMap{{QStringLiteral("Interval"), QVariant::fromValue(qint16(0))}}));
    EXPECT_EQ(fresh.WriteProperties().value(QStringLiteral("Interval")).toInt(), 0);

    TimeSelector read;
    read.ReadProperties(fresh.WriteProperties());
    EXPECT_EQ(read.Interval(), 0);
    // The bag has no Interval, so it becomes 1 and is then left out on writing. The number -1
    // counts as true.
    read.ReadProperties({{QStringLiteral("TwelveHour"), true}, {QStringLiteral("AutoSelectAll"), -1}});
    EXPECT_TRUE(read.TwelveHourClock());
    EXPECT_TRUE(read.AutoSelectAll());
    EXPECT_EQ(read.Interval(), 1);
    EXPECT_EQ(read.WriteProperties(),
              (QVariantMap{{QStringLiteral("TwelveHour"), true}, {QStringLiteral("AutoSelectAll"), true}}));
    EXPECT_THROW(read.ReadProperties({{QStringLiteral("Interval"), QStringLiteral("often")}}), Error);
    // That bag had no TwelveHour, and a completed read would have reset it to false. The failed
    // read left it alone.
    EXPECT_TRUE(read.TwelveHourClock());
}

TEST(ClockFaceTime, WrapsWithinTheDayAndReportsEveryChange)
{
    ClockFace face;
    QSignalSpy changed(&face, &ClockFace::Changed);
    face.setTime(23, 50);
    face.AddMinutes(15);
    EXPECT_EQ(face.Hour(), 0);
    EXPECT_EQ(face.Minute(), 5);
    face.AddMinutes(-6);
    EXPECT_EQ(face.Hour(), 23);
    EXPECT_EQ(face.Minute(), 59);
    face.setHour(7);
    face.setMinute(30);
    // One signal for each of the five calls above: setTime, AddMinutes twice, setHour and
    // setMinute. 23:50 + 15 is minute 1445 of the day, which wraps to 5; 0:05 - 6 is -1, which
    // wraps to 23:59.
    EXPECT_EQ(changed.count(), 5);
    EXPECT_THROW(face.setHour(24), Error);
    EXPECT_THROW(face.setMinute(60), Error);
    // The refused hour leaves the old one in place.
    EXPECT_EQ(face.Hour(), 7);
}

TEST(ClockFaceTime, PointingSetsTheMinuteHand)
{
    ClockFace face;
    // A fixed size puts the centre at about (50, 50), from which the directions of the clicks
    // below are measured. Pointing moves the minutes and keeps the hour.
    face.resize(100, 100);
    face.setTime(9, 0);
    QTest::mouseClick(&face, Qt::LeftButton, {}, QPoint(50, 90));  // straight down: half past
    EXPECT_EQ(face.Hour(), 9);
    EXPECT_EQ(face.Minute(), 30);
    QTest::mouseClick(&face, Qt::LeftButton, {}, QPoint(90, 50));  // to the right: a quarter past
    EXPECT_EQ(face.Minute(), 15);
}

}  // namespace
}  // namespace qm

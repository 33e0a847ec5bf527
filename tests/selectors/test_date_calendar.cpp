// The date selector's month calendar: layout, grid, colours, clicks and typing.
#include "selectors/DateSelector.h"

#include "platform/ui/OleColour.h"
#include "selectors/SelectorSupport.h"
#include "tests/selectors/SelectorHost.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace qm {
namespace {

// A cell's colours as OLE colours.
struct CellColours {
    // Both values hold red in the lowest byte, then green, then blue.
    quint32 text = 0, back = 0;
    bool operator==(const CellColours&) const = default;
};
// With red in the low byte, 0xE0E0FF is red 255, green 224 and blue 224, a pale pink.
constexpr CellColours kSelected{0, 0xE0E0FF};
constexpr CellColours kUnselected{0, 0xFFFFFF};
constexpr CellColours kOther{0, 0xE0E0E0};

// GoogleTest prints a failed comparison through this operator. The stream is set back to decimal
// because the row and column numbers that follow use it too.
std::ostream& operator<<(std::ostream& out, const CellColours& c)
{
    return out << std::hex << c.text << " on " << c.back << std::dec;
}

class CalendarTest : public ::testing::Test {
protected:
    // The host passes the clock's address on to the selector. The value is then set outright, so
    // the tests start from 12 March 2014 whatever the clock says.
    CalendarTest() : host(&clock) { sel.setValue(k12Mar2014); }

    QTableWidget* grid() const { return sel.grid(); }
    // Joins the seven cells of a row with single blanks, so that a whole week can be compared with
    // one string.
    QString row(int r) const
    {
        QStringList texts;
        for (int c = 0; c < 7; ++c)
            texts << grid()->item(r, c)->text();
        return texts.join(QLatin1Char(' '));
    }
    // Packs each QColor the way the constants above are written, red lowest, so that the two can
    // be compared directly.
    CellColours colours(int r, int c) const
    {
        const QTableWidgetItem* item = grid()->item(r, c);
        const auto ole = [](const QColor& q) {
            return quint32(q.red()) | (quint32(q.green()) << 8) | (quint32(q.blue()) << 16);
        };
        return {ole(item->foreground().color()), ole(item->background().color())};
    }
    // The click goes to the viewport, because that is the widget that takes a table's mouse events
    // and the one whose coordinates visualItemRect returns.
    void click(int r, int c)
    {
        const QRect rect = grid()->visualItemRect(grid()->item(r, c));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The order of these members matters: the clock must exist before the host builds a selector
    // on it, and sel is bound to the control that the host has made.
    FakeClock clock;
    SelectorHost<DateSelector> host;
    DateSelector& sel = *host.control;
};

TEST(DateSelectorLayout, PartsFollowTheControlsSize)
{
    // Sizes are in twips. What does not divide by seven goes to one part: six columns of 550 and a
    // last one of 555 make 3855, and six rows of 282 and a heading of 283 make 1975.
    const DateSelectorLayout l = LayOutDateSelector(4050, 2880);
    EXPECT_EQ(l.editWidth, 4050);
    EXPECT_EQ(l.gridLeft, 120);
    EXPECT_EQ(l.gridTop, 840);
    EXPECT_EQ(l.gridWidth, 4050);
    EXPECT_EQ(l.gridHeight, 2040);
    EXPECT_EQ(l.rowHeight, 282);
    EXPECT_EQ(l.headingRowHeight, 283);
    EXPECT_EQ(l.columnWidth, 550);
    EXPECT_EQ(l.lastColumnWidth, 555);
    EXPECT_EQ(l.onLeft, 3675);
    EXPECT_EQ(l.backLeft, 120);
    EXPECT_EQ(l.captionWidth, 3300);

    DateSelector sel;
    sel.resize(TwipsToPixels(4050), TwipsToPixels(2880));
    // The same layout at 15 twips to a pixel: 120 becomes 8, 840 becomes 56, 4050 becomes 270 and
    // 2040 becomes 136.
    EXPECT_EQ(sel.grid()->geometry(), QRect(8, 56, 270, 136));
    EXPECT_EQ(sel.grid()->rowHeight(0), TwipsToPixels(283));
    EXPECT_EQ(sel.grid()->columnWidth(6), TwipsToPixels(555));
    EXPECT_EQ(sel.onButton()->x(), TwipsToPixels(3675));
    EXPECT_EQ(sel.caption()->width(), TwipsToPixels(3300));
}

TEST_F(CalendarTest, MonthsFillTheGrid)
{
    struct Case {
        QDate value;
        qint16 weekStart;
        const char* headings;
        const char* caption;
        // The column, counted from 0, in which the 1st of the month stands in row 1. The cells to
        // its left belong to the month before.
        int firstColumn;
        std::vector<const char*> rows;  // rows 1 to 6
        int lastRow, lastColumn;        // the month's last day
    };
    // The first two cases show one month under two week starts, which moves 1 March from the last
    // column to the one before it. February 2015 starts in the first column and has 28 days, so it
    // ends with row 4 and the last two rows are all March.
    const Case cases[] = {
        {QDate(2014, 3, 12),
         1,
         "Sun Mon Tue Wed Thu Fri Sat",
         "March 2014",
         6,
         {"23 24 25 26 27 28 1", "2 3 4 5 6 7 8", "9 10 11 12 13 14 15", "16 17 18 19 20 21 22", "23 24 25 26 27 28 29",
          "30 31 1 2 3 4 5"},
         6,
         1},
        {QDate(2014, 3, 12),
         2,
         "Mon Tue Wed Thu Fri Sat Sun",
         "March 2014",
         5,
         {"24 25 26 27 28 1 2", "3 4 5 6 7 8 9", "10 11 12 13 14 15 16", "17 18 19 20 21 22 23", "24 25 26 27 28 29 30",
          "31 1 2 3 4 5 6"},
         6,
         0},
        {QDate(2015, 2, 10),
         1,
         "Sun Mon Tue Wed Thu Fri Sat",
         "February 2015",
         0,
         {"1 2 3 4 5 6 7", "8 9 10 11 12 13 14", "15 16 17 18 19 20 21", "22 23 24 25 26 27 28", "1 2 3 4 5 6 7",
          "8 9 10 11 12 13 14"},
         4,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " from " + std::to_string(c.weekStart));
        sel.setWeekStartDay(c.weekStart);
        sel.setValue(DayNumberOf(c.value));
        EXPECT_EQ(row(0), QString::fromLatin1(c.headings));
        EXPECT_EQ(sel.caption()->text(), QString::fromLatin1(c.caption));
        for (int r = 1; r <= 6; ++r)
            EXPECT_EQ(row(r), QString::fromLatin1(c.rows[r - 1])) << "row " << r;
        // The point holds the column in x and the row in y, the reverse of the (row, column) order
        // that item() takes.
        const QPoint selected = sel.CellOfDate(c.value);
        for (int r = 1; r <= 6; ++r) {
            for (int col = 0; col < 7; ++col) {
                const bool before = r == 1 && col < c.firstColumn;
                const bool after = r > c.lastRow || (r == c.lastRow && col > c.lastColumn);
                // Cells outside the month are tested first, so a day number that appears twice in
                // the grid, such as 28, gets the grey in its other-month place.
                const CellColours want = (before || after)              ? kOther
                                         : (QPoint(col, r) == selected) ? kSelected
                                                                        : kUnselected;
                EXPECT_EQ(colours(r, col), want) << "row " << r << " column " << col;
            }
        }
        EXPECT_EQ(grid()->item(selected.y(), selected.x())->text(), QString::number(c.value.day()));
    }
}

TEST(CalendarDates, EveryCellsDateAgreesWithTheWeekdays)
{
    DateSelector sel;
    const QTableWidget* grid = sel.grid();
    for (qint16 weekStart = 1; weekStart <= 7; ++weekStart) {
        sel.setWeekStartDay(weekStart);
        // Qt counts Monday 1 to Sunday 7; the control Sunday 1 to Saturday 7.
        const int isoStart = weekStart == 1 ? 7 : weekStart - 1;
        for (int year = 1900; year <= 2100; ++year) {
            for (int month = 1; month <= 12; ++month) {
                const QDate first(year, month, 1);
                // The 15th lies in the middle of the month, so the grid shown is certain to be
                // this month's.
                sel.setValue(DayNumberOf(first.addDays(14)));
                // Goes back from the 1st to the nearest week start. 1 March 2014 is a Saturday (6)
                // and with Sunday as start (7) this gives (6 - 7 + 7) % 7 = 6 days back, 23
                // February. Without the + 7 the remainder could be negative.
                const QDate gridStart = first.addDays(-((first.dayOfWeek() - isoStart + 7) % 7));
                for (int r = 1; r <= 6; ++r) {
                    for (int c = 0; c < 7; ++c) {
                        const QDate want = gridStart.addDays((r - 1) * 7 + c);
                        // One plain test for about 700,000 cells (7 week starts, 201 years, 12
                        // months, 42 cells) in place of an EXPECT on each.
                        if (sel.DateOfCell(r, c) != DayNumberOf(want)
                            || grid->item(r, c)->text().toInt() != want.day()) {
                            ADD_FAILURE() << year << "-" << month << " week start " << weekStart << " row " << r
                                          << " column " << c;
                            // Stops at the first wrong cell, since one shifted grid would
                            // otherwise report thousands of failures.
                            return;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(CalendarTest, MovingWithinTheMonthRepaintsOnlyTheOldAndNewDays)
{
    // Mark a cell that a rebuild would repaint: moving within the month leaves it.
    grid()->item(6, 6)->setBackground(Qt::red);
    sel.setValue(k12Mar2014 + 1);
    EXPECT_EQ(colours(3, 3), kUnselected);  // the 12th
    EXPECT_EQ(colours(3, 4), kSelected);    // the 13th
    EXPECT_EQ(grid()->item(6, 6)->background().color(), QColor(Qt::red));
    sel.setValue(k12Mar2014 + 31);  // 12 April: the grid is rebuilt
    EXPECT_EQ(sel.caption()->text(), QStringLiteral("April 2014"));
    EXPECT_NE(grid()->item(6, 6)->background().color(), QColor(Qt::red));
}

TEST_F(CalendarTest, ColourChangesRedrawAtOnceAndBackColourDoesNot)
{
    sel.setSelectedDateBackColour(0x0000FF);
    // The cell of 12 March, in row 3 and column 3, has the new colour although no value was set
    // after the change.
    EXPECT_EQ(colours(3, 3), (CellColours{0, 0x0000FF}));
    sel.setOtherMonthsTextColour(0x00FF00);
    EXPECT_EQ(colours(1, 0), (CellColours{0x00FF00, 0xE0E0E0}));
    // Painted by hand as a marker: a redraw would turn this cell white again, so red afterwards
    // shows that setBackColour did not redraw the days.
    grid()->item(2, 0)->setBackground(Qt::red);
    sel.setBackColour(0x123456);
    EXPECT_EQ(grid()->item(2, 0)->background().color(), QColor(Qt::red));
}

TEST_F(CalendarTest, ClickingADayChoosesIt)
{
    click(6, 2);  // 1 April, greyed
    EXPECT_EQ(sel.Value(), 41730);
    EXPECT_EQ(sel.caption()->text(), QStringLiteral("April 2014"));
    EXPECT_EQ(sel.editBox()->text(), QStringLiteral("1 Apr 2014"));
    EXPECT_EQ(host.focused(), sel.editBox());

    // The first click has rebuilt the grid for April, so the top left cell is now 30 March.
    click(1, 0);  // 30 March, greyed
    EXPECT_EQ(sel.Value(), 41728);
    click(0, 3);  // a heading: nothing
    EXPECT_EQ(sel.Value(), 41728);
}

TEST_F(CalendarTest, TheButtonsChangeTheMonth)
{
    QTest::mouseClick(sel.onButton(), Qt::LeftButton);
    // The day of the month is kept. One month on and then two back must end in February, which
    // shows that each click starts from the value the last one left.
    EXPECT_EQ(sel.Value(), DayNumberOf(QDate(2014, 4, 12)));
    QTest::mouseClick(sel.backButton(), Qt::LeftButton);
    QTest::mouseClick(sel.backButton(), Qt::LeftButton);
    EXPECT_EQ(sel.Value(), DayNumberOf(QDate(2014, 2, 12)));
    EXPECT_EQ(sel.caption()->text(), QStringLiteral("February 2014"));
}

TEST_F(CalendarTest, ADigitTypedInTheGridStartsTheBox)
{
    struct Case {
        Qt::Key key;
        const char* box;
        bool toBox;  // the edit box takes the focus
    };
    // A day cannot begin with 0 and a letter is no digit, so both leave the box and the focus as
    // they were.
    const Case cases[] = {{Qt::Key_7, "7", true}, {Qt::Key_0, "12 Mar 2014", false}, {Qt::Key_A, "12 Mar 2014", false}};
    for (const Case& c : cases) {
        // Restores the box's text, which the digit of an earlier case has replaced.
        sel.setValue(k12Mar2014);
        grid()->setFocus();
        QTest::keyClick(grid(), c.key);
        EXPECT_EQ(sel.editBox()->text(), QString::fromLatin1(c.box));
        EXPECT_EQ(host.focused(), c.toBox ? static_cast<QWidget*>(sel.editBox()) : grid());
        if (c.toBox) {
            // The cursor stands after the digit, so the next one typed follows it and "7" is not
            // overwritten.
            EXPECT_EQ(sel.editBox()->cursorPosition(), 1);
        }
    }
}

TEST(CalendarCreation, ANewControlShowsItsMonthAtOnce)
{
    FakeClock clock;
    clock.setNow(QDateTime(QDate(2014, 3, 12), QTime(9, 0)));
    DateSelector sel(nullptr, &clock);
    // No value is set and the control is never shown, so the month, the grid and the box must all
    // be filled from the clock during construction.
    EXPECT_EQ(sel.caption()->text(), QStringLiteral("March 2014"));
    EXPECT_EQ(sel.grid()->item(3, 3)->text(), QStringLiteral("12"));
    EXPECT_EQ(sel.editBox()->text(), QStringLiteral("12 Mar 2014"));
}

}  // namespace
}  // namespace qm

#pragma once
// DateSelector (Pickwell): an edit box showing the chosen date ("5 Mar 2014")
// above a month calendar with "<" and ">" buttons and a grid of day numbers. The
// date moves with the arrow and page keys, the buttons and clicks in the grid;
// hosts read and set it through the members below, by name through the component
// registry. A date is a day number (days from 30 December 1899).

#include "platform/Interaction.h"

#include <QDate>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qm {

// Where the parts of a date selector go for a control of the given size, in twips.
struct DateSelectorLayout {
    int editWidth = 0;
    int gridLeft = 0, gridTop = 0, gridWidth = 0, gridHeight = 0;
    int headingRowHeight = 0, rowHeight = 0;   // row 0, rows 1 to 6
    int columnWidth = 0, lastColumnWidth = 0;  // columns 0 to 5, column 6
    int backLeft = 0, onLeft = 0;              // the "<" and ">" buttons
    int captionLeft = 0, captionWidth = 0;
};
DateSelectorLayout LayOutDateSelector(double widthTwips, double heightTwips);

// A text typed into the box as the host reads it: the date, or why it is refused.
struct DateReading {
    std::optional<QDate> date;
    QString reason;
};
using DateReader = std::function<DateReading(const QString& text)>;

class DateSelector : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool LONGMONTHS READ LONGMONTHS WRITE setLONGMONTHS)
    Q_PROPERTY(bool LongDays READ LongDays WRITE setLongDays)
    Q_PROPERTY(qint16 MonthFontSize READ MonthFontSize WRITE setMonthFontSize)
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(bool DateSet READ DateSet)
    Q_PROPERTY(bool AutoSelectAll READ AutoSelectAll WRITE setAutoSelectAll)
    Q_PROPERTY(bool MonthOnly READ MonthOnly WRITE setMonthOnly)
    Q_PROPERTY(QString NoDateString READ NoDateString WRITE setNoDateString)
    Q_PROPERTY(QString AnyDayString READ AnyDayString WRITE setAnyDayString)
    // Colours are OLE colours (0x00BBGGRR, or 0x800000nn for a system colour).
    Q_PROPERTY(quint32 BackColour READ BackColour WRITE setBackColour)
    Q_PROPERTY(qint16 WeekStartDay READ WeekStartDay WRITE setWeekStartDay)
    Q_PROPERTY(double SelectedDateTextColour READ SelectedDateTextColour WRITE setSelectedDateTextColour)
    Q_PROPERTY(double SelectedDateBackColour READ SelectedDateBackColour WRITE setSelectedDateBackColour)
    Q_PROPERTY(double UnselectedDateTextColour READ UnselectedDateTextColour WRITE setUnselectedDateTextColour)
    Q_PROPERTY(double UnselectedDateBackColour READ UnselectedDateBackColour WRITE setUnselectedDateBackColour)
    Q_PROPERTY(double OtherMonthsTextColour READ OtherMonthsTextColour WRITE setOtherMonthsTextColour)
    Q_PROPERTY(double OtherMonthsBackColour READ OtherMonthsBackColour WRITE setOtherMonthsBackColour)

public:
    // The clock gives today's date; without one the system clock does.
    explicit DateSelector(QWidget* parent = nullptr, const Clock* clock = nullptr);
    ~DateSelector() override;

    void setClock(const Clock* clock);

    bool LONGMONTHS() const { return longMonths_; }
    void setLONGMONTHS(bool on) { longMonths_ = on; }
    bool LongDays() const { return longDays_; }
    void setLongDays(bool on) { longDays_ = on; }
    qint16 MonthFontSize() const { return monthFontSize_; }
    void setMonthFontSize(qint16 size) { monthFontSize_ = size; }
    double Value() const;
    void setValue(double value);
    bool DateSet() const;
    bool AutoSelectAll() const { return autoSelectAll_; }
    void setAutoSelectAll(bool on) { autoSelectAll_ = on; }
    bool MonthOnly() const { return monthOnly_; }
    void setMonthOnly(bool on);
    QString NoDateString() const { return noDateString_; }
    void setNoDateString(const QString& text) { noDateString_ = text; }
    QString AnyDayString() const { return anyDayString_; }
    void setAnyDayString(const QString& text);
    quint32 BackColour() const { return backColour_; }
    void setBackColour(quint32 colour);
    qint16 WeekStartDay() const { return weekStartDay_; }
    void setWeekStartDay(qint16 day);
    double SelectedDateTextColour() const { return colours_[kSelectedText]; }
    void setSelectedDateTextColour(double c) { setColour(kSelectedText, c); }
    double SelectedDateBackColour() const { return colours_[kSelectedBack]; }
    void setSelectedDateBackColour(double c) { setColour(kSelectedBack, c); }
    double UnselectedDateTextColour() const { return colours_[kUnselectedText]; }
    void setUnselectedDateTextColour(double c) { setColour(kUnselectedText, c); }
    double UnselectedDateBackColour() const { return colours_[kUnselectedBack]; }
    void setUnselectedDateBackColour(double c) { setColour(kUnselectedBack, c); }
    double OtherMonthsTextColour() const { return colours_[kOtherText]; }
    void setOtherMonthsTextColour(double c) { setColour(kOtherText, c); }
    double OtherMonthsBackColour() const { return colours_[kOtherBack]; }
    void setOtherMonthsBackColour(double c) { setColour(kOtherBack, c); }

    Q_INVOKABLE qint16 DaysInMonth(qint16 monthno, qint16 Year) const;
    Q_INVOKABLE void SetToString(const QString& StringVal);
    Q_INVOKABLE void SelectAll();
    Q_INVOKABLE void AdvanceMonth(qint16 MonthsToAdd) { advance(0, MonthsToAdd, 0, false); }
    Q_INVOKABLE void AdvanceYear(qint16 YearsToAdd) { advance(0, 0, YearsToAdd, false); }
    Q_INVOKABLE void AdvanceDate(qint16 DaysToAdd) { advance(DaysToAdd, 0, 0, false); }
    Q_INVOKABLE QString DateAsString(const QString& FormatString) const;
    Q_INVOKABLE void Today();

    // The host's reader of typed dates, so that a text reads in this box as it reads in
    // the host's other date boxes; without one the control reads a typed date itself.
    void setDateReader(DateReader reader) { reader_ = std::move(reader); }

    // Reads the edit box's text as a date, as leaving the box or Enter does: a date
    // becomes the value; any other text (but the no-date text) stays in the box, pink
    // with the reason on its tip, and the value is kept. False when refused.
    bool CommitText();
    // Why the box's text was refused at its last reading; empty when it was not or
    // when it has been edited since.
    QString Refusal() const { return refusal_; }

    // The host's stored properties: keys and defaults as the control keeps them; a
    // value equal to its default is not written. Reading refreshes the calendar.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    // The parts, for hosts and tests.
    QLineEdit* editBox() const { return edit_; }
    QTableWidget* grid() const { return grid_; }
    QLabel* caption() const { return caption_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* onButton() const { return on_; }
    // The date a grid cell shows (row 1 to 6, column 0 to 6), as a day number.
    double DateOfCell(int row, int column) const;
    // The cell that shows a day of the shown month.
    QPoint CellOfDate(const QDate& date) const;  // x = column, y = row
    QDate shownMonth() const { return shown_; }

signals:
    void Change();
    // The box's text was refused, or a refused text was edited or replaced.
    void RefusalChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum ColourIndex {
        kSelectedText,
        kSelectedBack,
        kUnselectedText,
        kUnselectedBack,
        kOtherText,
        kOtherBack,
        kColours
    };

    bool isNoDateText(const QString& text) const;
    void refreshText(bool takeFocus);
    void refreshCalendar(bool force);
    void writeHeadings();
    void paintCell(int row, int column, ColourIndex text, ColourIndex back);
    void setColour(ColourIndex which, double colour);
    void advance(int days, int months, int years, bool takeFocus);
    void layOut();
    bool dateKey(QKeyEvent* event);
    void gridClicked(int row, int column);
    void caretToEnd();
    QDate today() const;
    void showRefusal(const QString& reason);
    DateReading readTypedText(const QString& text) const;

    QLineEdit* edit_ = nullptr;
    QPushButton* back_ = nullptr;
    QLabel* caption_ = nullptr;
    QPushButton* on_ = nullptr;
    QTableWidget* grid_ = nullptr;

    const Clock* clock_ = nullptr;
    DateReader reader_;
    mutable std::unique_ptr<SystemClock> systemClock_;

    double value_ = 0;
    bool longMonths_ = false;
    bool longDays_ = true;
    qint16 monthFontSize_ = 14;
    bool autoSelectAll_ = false;
    bool monthOnly_ = false;
    QString noDateString_;
    QString anyDayString_;
    quint32 backColour_ = 2147483663u;
    qint16 weekStartDay_ = 1;
    double colours_[kColours] = {0, 14737663, 0, 16777215, 0, 14737632};
    bool deletingKey_ = false;
    bool showingValue_ = false;
    QString refusal_;

    // The calendar.
    QDate shown_;          // first day of the month on show; null when cleared
    int firstColumn_ = 0;  // the first day is in row 1 at this column
    int lastRow_ = 0, lastColumn_ = 0;
    int selectedRow_ = -1, selectedColumn_ = -1;
    bool busy_ = false;
};

}  // namespace qm

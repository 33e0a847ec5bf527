/*
 * Holds one date as a day number and shows it twice, as text in an edit box and as the marked cell
 * of a month grid. Typed text is read by CommitText, clicks on the grid by DateOfCell, and keys
 * and buttons move the date by days, months or years; these routes end in setValue, which stores
 * the number, then refreshes the grid and the text, then emits Change. The box may instead hold a
 * "no date" text, during which Value gives 0 while the stored number keeps the last date. The grid
 * is rebuilt when the month changes or a rebuild is forced; otherwise just the old and new cells
 * are repainted.
 */
#include "selectors/DateSelector.h"

#include "platform/Error.h"
#include "platform/ui/OleColour.h"
#include "selectors/SelectorSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

#include <cmath>
#include <limits>
#include <optional>

namespace qm {

namespace {

const QString kDateSelectorSource = QStringLiteral("DateSelector");

// The names shown in the edit box and the headings are fixed English texts.
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The month must be 1 to 12, as it indexes the table unchecked.
QString MonthAbbreviation(int month)
{
    return QString::fromLatin1(kMonthNames[month - 1], 3);
}

// Design places, in twips.
constexpr int kDateSelectorEditHeight = 285;
constexpr int kButtonTop = 360, kButtonWidth = 255, kButtonHeight = 315;
constexpr int kBackLeft = 120;
constexpr int kCaptionLeft = 360, kCaptionHeight = 375;
constexpr int kGridLeft = 120, kGridTop = 840;
constexpr int kDateSelectorDesignWidth = 4050, kDateSelectorDesignHeight = 2880;

// One heading row and six weeks. Six are enough for any month: at most 6 cells stand before the
// 1st, and 6 + 31 = 37 fits in 42.
constexpr int kRows = 7, kColumns = 7;

// Bag defaults.
constexpr bool kBagLongMonths = true;
constexpr quint32 kButtonFace = 2147483663u;  // the system's button-face colour
// These defaults, the keys below and colours_ share one order, that of ColourIndex, so an entry
// must be added or moved in all of them together.
const double kColourDefaults[6] = {0, 14737663, 0, 16777215, 0, 14737632};
const char* const kColourKeys[6] = {"SelectedCol",       "SelectedBackCol", "UnselectedCol",
                                    "UnselectedBackCol", "OtherMonthCol",   "OtherMonthBackCol"};

// A month named in English: its three-letter abbreviation or its full name.
int MonthOfName(const QString& name)
{
    for (int m = 1; m <= 12; ++m) {
        const QString full = QString::fromLatin1(kMonthNames[m - 1]);
        // Just the full name or exactly three letters match: "Sep" and "september" give 9, "Sept"
        // gives 0, which the caller treats as no month.
        if (name.compare(full, Qt::CaseInsensitive) == 0 || name.compare(full.left(3), Qt::CaseInsensitive) == 0)
            return m;
    }
    return 0;
}

// A date written as the edit box writes it ("5 Mar 2014", any case, or with the
// month's full English name), in ISO form, or in the default locale's short or
// long form.
std::optional<QDate> ReadDateText(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression dayMonthYear(QStringLiteral("^(\\d{1,2})\\s+([A-Za-z]+)\\s+(\\d{3,4})$"));
    const QRegularExpressionMatch m = dayMonthYear.match(t);
    if (m.hasMatch()) {
        const int month = MonthOfName(m.captured(2));
        const QDate date(m.captured(3).toInt(), month, m.captured(1).toInt());
        if (month > 0 && date.isValid())
            return date;
        // Text of this shape is settled here and does not go on to the locale's formats, so "31
        // Feb 2014" is refused rather than read in some other way.
        return std::nullopt;
    }
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (iso.match(t).hasMatch()) {
        const QDate date = QDate::fromString(t, Qt::ISODate);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    const QLocale locale;
    // The locale's forms come last, so the box's own form and the ISO form read the same under any
    // locale.
    for (const auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDate date = locale.toDate(t, format);
        if (!t.isEmpty() && date.isValid())
            return date;
    }
    return std::nullopt;
}

// A date pattern in the codes hosts use (d, dd, mmm, mmmm, yy, yyyy) as a Qt date
// format; every other character is kept as it stands.
QString QtDateFormat(const QString& pattern)
{
    QString out;
    QString literal;
    // Qt would take some letters of plain text as format codes, so text between codes is collected
    // and put in quotes, with a quote inside it doubled: "d of mmmm" becomes "d' of 'MMMM". It
    // must be flushed before each code and once after the loop, or text would move or be lost.
    const auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            out += QLatin1Char('\'') + QString(literal).replace(QLatin1Char('\''), QStringLiteral("''"))
                   + QLatin1Char('\'');
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        // Runs are measured without regard to case, but literal text is copied from the pattern
        // itself and so keeps its case.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        if (c == QLatin1Char('d')) {
            flushLiteral();
            out += QString(std::min<qsizetype>(run, 4), QLatin1Char('d'));
        } else if (c == QLatin1Char('m')) {
            flushLiteral();
            out += QString(std::min<qsizetype>(run, 4), QLatin1Char('M'));
        } else if (c == QLatin1Char('y')) {
            flushLiteral();
            // One or two y give the two-digit year, three or more the full year, since Qt knows no
            // other lengths.
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else {
            literal += pattern.mid(i, run);
        }
        i += run;
    }
    flushLiteral();
    return out;
}

// A colour held as a double becomes a 32-bit OLE colour by rounding.
std::optional<quint32> OleOf(double colour)
{
    const double r = std::nearbyint(colour);
    // Both signed and unsigned 32-bit numbers are accepted, from -2147483648 to 4294967295. A
    // negative one keeps its bit pattern through the casts below: -1 becomes 4294967295. Infinity
    // and NaN give no colour.
    if (!std::isfinite(r) || r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return static_cast<quint32>(static_cast<qint64>(r));
}

}  // namespace

// Works in twips throughout. What the division by 7 leaves over goes to the heading row and the
// last column, so the cells fill the space exactly. At the design size of 4050 by 2880 the rows
// share 1975: six of 282 and a heading of 283; the columns share 3855: six of 550 and a last one
// of 555. A very small control gives negative sizes, which layOut raises to 0.
DateSelectorLayout LayOutDateSelector(double widthTwips, double heightTwips)
{
    DateSelectorLayout l;
    const int w = static_cast<int>(std::lround(widthTwips));
    l.editWidth = w;
    l.gridLeft = kGridLeft;
    l.gridTop = kGridTop;
    l.gridWidth = w;
    l.gridHeight = static_cast<int>(std::lround(heightTwips)) - kGridTop;
    const int h = l.gridHeight - 65;
    const int v = l.gridWidth - 195;
    l.rowHeight = h / 7;
    l.headingRowHeight = h - 6 * l.rowHeight;
    l.columnWidth = v / 7;
    l.lastColumnWidth = v - 6 * l.columnWidth;
    l.backLeft = kBackLeft;
    l.onLeft = l.editWidth - kButtonWidth - 120;
    l.captionLeft = kCaptionLeft;
    l.captionWidth = l.onLeft - kBackLeft - kButtonWidth;
    return l;
}

DateSelector::DateSelector(QWidget* parent, const Clock* clock) : QWidget(parent), clock_(clock)
{
    // While this is set refreshCalendar returns at once, so setValue below can store today's date
    // and write the text without drawing the grid. It must be cleared before the forced refresh at
    // the end.
    busy_ = true;
    edit_ = new QLineEdit(this);
    // The box names the kind of text it takes, as the program's figure boxes do: it is
    // read whole as a date when committed (CommitText).
    edit_->setProperty("figureKind", QStringLiteral("date"));
    back_ = new QPushButton(QStringLiteral("<"), this);
    caption_ = new QLabel(QStringLiteral("September 2014"), this);
    on_ = new QPushButton(QStringLiteral(">"), this);
    grid_ = new QTableWidget(kRows, kColumns, this);

    QFont captionFont(QStringLiteral("Arial"), 12, QFont::Bold);
    caption_->setFont(captionFont);
    caption_->setAlignment(Qt::AlignCenter);

    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // The rows and columns take the heights and widths the layout gives them, whatever the
    // font: a header's own minimum follows the font's height and would override them.
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->horizontalHeader()->setMinimumSectionSize(1);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setFocusPolicy(Qt::StrongFocus);
    // The arrows move between the days; Tab leaves the month, as from any control.
    grid_->setTabKeyNavigation(false);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new QTableWidgetItem;
            // Enabled alone lets a cell be clicked but neither selected nor edited; the marked day
            // is shown by paintCell's colours.
            item->setFlags(Qt::ItemIsEnabled);
            item->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(row, column, item);
        }
    }
    writeHeadings();

    // Keys and focus changes go to these parts and not to the control itself, so eventFilter
    // watches them there.
    for (QWidget* part : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(back_), static_cast<QWidget*>(on_),
                          static_cast<QWidget*>(grid_)})
        part->installEventFilter(this);
    // Runs for typed text and for setText alike. A change of text withdraws an earlier refusal.
    // Change is held back when dateKey has just seen a plain Delete or Backspace, so removing
    // characters does not announce a new date.
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (!refusal_.isEmpty())
            showRefusal(QString());
        if (!deletingKey_)
            emit Change();
    });
    connect(back_, &QPushButton::clicked, this, [this] { IgnoringErrors([&] { AdvanceMonth(-1); }); });
    connect(on_, &QPushButton::clicked, this, [this] { IgnoringErrors([&] { AdvanceMonth(1); }); });
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) { gridClicked(row, column); });

    resize(TwipsToPixels(kDateSelectorDesignWidth), TwipsToPixels(kDateSelectorDesignHeight));
    layOut();
    setValue(DayNumberOf(today()));
    shown_ = QDate();
    selectedRow_ = selectedColumn_ = -1;
    busy_ = false;
    // A new control shows its month at once rather than a blank grid.
    refreshCalendar(true);
}

DateSelector::~DateSelector() = default;

void DateSelector::setClock(const Clock* clock)
{
    clock_ = clock;
}

// Asks the given clock on each call, so that clock must outlive its use here. With none, a system
// clock is made on first need and kept.
QDate DateSelector::today() const
{
    if (clock_)
        return clock_->now().date();
    if (!systemClock_)
        systemClock_ = std::make_unique<SystemClock>();
    return systemClock_->now().date();
}

// ---- Value and text ----

bool DateSelector::isNoDateText(const QString& text) const
{
    // An empty "no date" text means the feature is off, so an empty box does not count as "no
    // date".
    return !noDateString_.isEmpty() && text.compare(noDateString_, Qt::CaseInsensitive) == 0;
}

void DateSelector::caretToEnd()
{
    edit_->setCursorPosition(edit_->text().size());
}

void DateSelector::refreshText(bool takeFocus)
{
    // setText emits Change through the box's textChanged, and a handler that sets the value would
    // come back here while the text is still being written. The flag ends that recursion.
    if (showingValue_)
        return;
    showingValue_ = true;
    const QDate date = DateOfDayNumber(value_);
    // A year of fewer than four digits is written with its zeros ("0226"): a year of
    // three is a key left out, and is read as none.
    const QString monthYear = MonthAbbreviation(date.month()) + QLatin1Char(' ')
                              + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    // For 5 March 2014 the box shows "5 Mar 2014", or with MonthOnly the any-day text followed
    // directly by "Mar 2014"; a space between them has to be part of the any-day text.
    edit_->setText(monthOnly_ ? anyDayString_ + monthYear : QString::number(date.day()) + QLatin1Char(' ') + monthYear);
    showingValue_ = false;
    caretToEnd();
    if (takeFocus)
        edit_->setFocus(Qt::OtherFocusReason);
}

// The text decides: while the box holds the "no date" text the result is 0, though value_ still
// has the last date and the grid still marks it.
double DateSelector::Value() const
{
    return isNoDateText(edit_->text()) ? 0 : value_;
}

void DateSelector::setValue(double value)
{
    // Zero means "no date" only when there is a text to show for it; otherwise it is a day number
    // like the others. In the "no date" branch value_ and the grid stay as they are, and Change
    // comes from the box when its text really changes.
    if (noDateString_.isEmpty() || value != 0) {
        // The number must be stored before the two refreshes, because both read value_ and not the
        // argument.
        value_ = DayNumberOf(CheckedDate(value, kDateSelectorSource));
        refreshCalendar(false);
        refreshText(false);
        emit Change();
    } else {
        edit_->setText(noDateString_);
    }
}

bool DateSelector::DateSet() const
{
    return !isNoDateText(edit_->text());
}

void DateSelector::SetToString(const QString& StringVal)
{
    // This comparison heeds case, unlike isNoDateText: the text in another case goes on to be read
    // as a date.
    if (!noDateString_.isEmpty() && StringVal == noDateString_) {
        edit_->setText(noDateString_);
        return;
    }
    const std::optional<QDate> date = ReadDateText(StringVal);
    // Thrown before a member is touched, so text that cannot be read leaves the value, the grid
    // and the box as they were.
    if (!date)
        throw Error::Runtime(err::TypeMismatch, kDateSelectorSource);
    value_ = DayNumberOf(CheckedDate(DayNumberOf(*date), kDateSelectorSource));
    refreshCalendar(false);
    refreshText(false);
}

// The text a director typed, read as a date by the host's reader (or, without one, as
// SetToString reads it), or with MonthOnly a month and year after the any-day text
// (the first of that month).
DateReading DateSelector::readTypedText(const QString& text) const
{
    QString typed = text;
    if (monthOnly_) {
        // The any-day text is taken off if it is there and a day put in front: with "Any day " as
        // that text, "Any day Mar 2014" becomes "1 Mar 2014". A bare "Mar 2014" gives the same.
        QString monthYear = text.trimmed();
        if (!anyDayString_.isEmpty() && monthYear.startsWith(anyDayString_.trimmed()))
            monthYear = monthYear.mid(anyDayString_.trimmed().size());
        typed = QStringLiteral("1 ") + monthYear.trimmed();
    }
    if (reader_)
        return reader_(typed);
    const std::optional<QDate> date = ReadDateText(typed);
    if (!date)
        return {std::nullopt, QStringLiteral("\"%1\" is not a date: type one such as 5 Mar 2014").arg(text.trimmed())};
    return {date, QString()};
}

// Returns false when the text is refused; the text and the value then stay, and the reason is
// shown on the box. The "no date" text is accepted as it stands. Reached from Enter and when the
// box loses the focus.
bool DateSelector::CommitText()
{
    const QString text = edit_->text();
    if (isNoDateText(text))
        return true;
    const DateReading read = readTypedText(text);
    if (!read.date) {
        showRefusal(read.reason.isEmpty() ? QStringLiteral("\"%1\" is not a date").arg(text.trimmed()) : read.reason);
        return false;
    }
    const QDate date = *read.date;
    // The reader may return a date that day numbers here do not cover, so the range is tested by
    // converting there and back before setValue is called.
    if (!DateOfDayNumber(DayNumberOf(date)).isValid()) {
        showRefusal(QStringLiteral("Dates go from the year 100 to 9999"));
        return false;
    }
    if (DayNumberOf(date) != value_ || isNoDateText(edit_->text()))
        setValue(DayNumberOf(date));
    // Needed even when the date is the same, to put the text in the standard form: "05 march 2014"
    // becomes "5 Mar 2014".
    refreshText(false);
    return true;
}

// An empty reason clears the refusal: the box gets the application's base colour back and loses
// its tool tip. RefusalChanged is emitted both when a refusal is shown and when it is cleared.
void DateSelector::showRefusal(const QString& reason)
{
    refusal_ = reason;
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Base,
                     reason.isEmpty() ? QApplication::palette(edit_).color(QPalette::Base) : QColor(255, 192, 192));
    edit_->setPalette(palette);
    edit_->setToolTip(reason);
    emit RefusalChanged();
}

void DateSelector::SelectAll()
{
    edit_->setSelection(0, edit_->text().size());
}

void DateSelector::Today()
{
    setValue(DayNumberOf(today()));
    refreshText(false);
}

void DateSelector::advance(int days, int months, int years, bool takeFocus)
{
    setValue(MovedDate(Value(), days, months, years, kDateSelectorSource));
    // setValue has written the text without moving the focus; this second call is what takes the
    // focus to the box when a key asked for the move.
    refreshText(takeFocus);
}

QString DateSelector::DateAsString(const QString& FormatString) const
{
    QString pattern = FormatString;
    if (pattern.isEmpty())
        pattern = monthOnly_ ? QStringLiteral("mmmm yyyy") : QStringLiteral("d mmmm yyyy");
    // Month names follow the default locale here, while the edit box keeps its fixed English ones.
    return QLocale().toString(DateOfDayNumber(Value()), QtDateFormat(pattern));
}

qint16 DateSelector::DaysInMonth(qint16 monthno, qint16 Year) const
{
    // The month number is not checked: outside 1 to 12 the answer is 31.
    if (monthno != 2)
        return (monthno == 4 || monthno == 6 || monthno == 9 || monthno == 11) ? 30 : 31;
    // A negative year stands for no particular year and gives February its longest length.
    // Otherwise the Gregorian rule holds: 1900 gives 28, 2000 gives 29.
    if (Year < 0)
        return 29;
    const bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return leap ? 29 : 28;
}

// ---- Properties ----

void DateSelector::setMonthOnly(bool on)
{
    monthOnly_ = on;
    refreshText(false);
}

void DateSelector::setAnyDayString(const QString& text)
{
    anyDayString_ = text;
    refreshText(false);
}

void DateSelector::setBackColour(quint32 colour)
{
    backColour_ = colour;
    refreshCalendar(false);
}

void DateSelector::setWeekStartDay(qint16 day)
{
    // Only a weekday can start the week: any other number would put days outside the grid.
    if (day < 1 || day > 7)
        throw Error::Runtime(err::InvalidProcedureCall, kDateSelectorSource);
    weekStartDay_ = day;
    // The same month now starts in another column, so it has to be laid out afresh although the
    // date has not changed.
    shown_ = QDate();
    refreshCalendar(true);
}

void DateSelector::setColour(ColourIndex which, double colour)
{
    // Checked before it is stored, so a refused number leaves the old colour in place.
    if (!OleOf(colour))
        throw Error::Overflow(kDateSelectorSource);
    colours_[which] = colour;
    refreshCalendar(true);
}

// ---- Stored properties ----

void DateSelector::ReadProperties(const QVariantMap& bag)
{
    // All values are read and checked into locals first. A bag with WeekStartDay 8 or a colour out
    // of range throws before a member is written, so the control is never left half loaded.
    const BagReader r(bag, kDateSelectorSource);
    // The defaults here must equal those WriteProperties compares with. It leaves a default out of
    // the bag, so a font size of 14 is not written and comes back as 14 only because this line of
    // defaults agrees.
    const bool longMonths = r.boolean(QStringLiteral("LongMonths"), kBagLongMonths);
    const bool longDays = r.boolean(QStringLiteral("LongDays"), true);
    const qint16 monthFontSize = r.integer(QStringLiteral("MonthFontSize"), 14);
    const bool autoSelectAll = r.boolean(QStringLiteral("AutoSelectAll"), false);
    const bool monthOnly = r.boolean(QStringLiteral("MonthOnly"), false);
    const QString noDate = r.text(QStringLiteral("NotADate"), QString());
    const QString anyDay = r.text(QStringLiteral("AnyDayText"), QString());
    const quint32 backColour = r.colour(QStringLiteral("BackColour"), kButtonFace);
    const qint16 weekStart = r.integer(QStringLiteral("WeekStartDay"), 1);
    if (weekStart < 1 || weekStart > 7)
        throw Error::Runtime(err::InvalidProcedureCall, kDateSelectorSource);
    double colours[kColours];
    for (int i = 0; i < kColours; ++i) {
        colours[i] = r.real(QString::fromLatin1(kColourKeys[i]), kColourDefaults[i]);
        if (!OleOf(colours[i]))
            throw Error::Overflow(kDateSelectorSource);
    }

    longMonths_ = longMonths;
    longDays_ = longDays;
    monthFontSize_ = monthFontSize;
    autoSelectAll_ = autoSelectAll;
    monthOnly_ = monthOnly;
    noDateString_ = noDate;
    anyDayString_ = anyDay;
    backColour_ = backColour;
    weekStartDay_ = weekStart;
    std::copy(std::begin(colours), std::end(colours), std::begin(colours_));
    shown_ = QDate();
    refreshText(false);
    refreshCalendar(true);
}

QVariantMap DateSelector::WriteProperties() const
{
    QVariantMap bag;
    if (longMonths_ != kBagLongMonths)
        bag.insert(QStringLiteral("LongMonths"), longMonths_);
    if (!longDays_)
        bag.insert(QStringLiteral("LongDays"), longDays_);
    if (monthFontSize_ != 14)
        bag.insert(QStringLiteral("MonthFontSize"), QVariant::fromValue(monthFontSize_));
    if (autoSelectAll_)
        bag.insert(QStringLiteral("AutoSelectAll"), autoSelectAll_);
    if (monthOnly_)
        bag.insert(QStringLiteral("MonthOnly"), monthOnly_);
    if (!noDateString_.isEmpty())
        bag.insert(QStringLiteral("NotADate"), noDateString_);
    if (!anyDayString_.isEmpty())
        bag.insert(QStringLiteral("AnyDayText"), anyDayString_);
    if (backColour_ != kButtonFace)
        bag.insert(QStringLiteral("BackColour"), QVariant::fromValue(backColour_));
    if (weekStartDay_ != 1)
        bag.insert(QStringLiteral("WeekStartDay"), QVariant::fromValue(weekStartDay_));
    for (int i = 0; i < kColours; ++i) {
        // Comparing doubles exactly works here because the defaults are whole numbers that a
        // double holds without rounding.
        if (colours_[i] != kColourDefaults[i])
            bag.insert(QString::fromLatin1(kColourKeys[i]), colours_[i]);
    }
    return bag;
}

// ---- The calendar ----

void DateSelector::writeHeadings()
{
    for (int column = 0; column < kColumns; ++column) {
        // Day 1 is Sunday. With a start of 2 the first column takes index 1, "Mon", and the last
        // (1 + 6) % 7 = 0, "Sun".
        const int day = (weekStartDay_ - 1 + column) % 7;
        grid_->item(0, column)->setText(QString::fromLatin1(kDayNames[day], 3));
    }
}

void DateSelector::paintCell(int row, int column, ColourIndex text, ColourIndex back)
{
    QTableWidgetItem* item = grid_->item(row, column);
    item->setForeground(OleColour(OleOf(colours_[text]).value_or(0), grid_->palette()));
    item->setBackground(OleColour(OleOf(colours_[back]).value_or(0), grid_->palette()));
}

// The date must lie in the month shown, since only its day is used. The point holds the column as
// x and the row as y, row 0 being the headings. September 2014 with weeks from Sunday has its 1st
// in column 1, so the 14th gives n = 14: column 0, row 3.
QPoint DateSelector::CellOfDate(const QDate& date) const
{
    const int n = firstColumn_ + date.day() - 1;
    return QPoint(n % 7, n / 7 + 1);
}

double DateSelector::DateOfCell(int row, int column) const
{
    if (!shown_.isValid() || row < 1 || row >= kRows || column < 0 || column >= kColumns)
        throw Error::Runtime(err::InvalidProcedureCall, kDateSelectorSource);
    // A cell holds just a day number, so its place tells the month: before the 1st is the month
    // before, past the last day the month after. In September 2014, with weeks from Sunday, row 1
    // column 0 is 31 August and row 5 column 3 is 1 October.
    QDate month = shown_;
    if (row == 1 && column < firstColumn_)
        month = shown_.addMonths(-1);
    else if (row > lastRow_ || (row == lastRow_ && column > lastColumn_))
        month = shown_.addMonths(1);
    const QDate date(month.year(), month.month(), grid_->item(row, column)->text().toInt());
    if (!date.isValid())
        throw Error::Runtime(err::InvalidProcedureCall, kDateSelectorSource);
    return DayNumberOf(date);
}

void DateSelector::refreshCalendar(bool force)
{
    if (busy_)
        return;
    const QDate value = DateOfDayNumber(value_);
    // Within the month already shown, only the old cell and the new one need new colours. Changes
    // that affect other cells, such as a colour or the first weekday, must therefore pass force.
    if (!force && shown_.isValid() && value.year() == shown_.year() && value.month() == shown_.month()) {
        const QPoint cell = CellOfDate(value);
        if (selectedRow_ >= 1) {
            if (selectedRow_ == cell.y() && selectedColumn_ == cell.x())
                return;
            paintCell(selectedRow_, selectedColumn_, kUnselectedText, kUnselectedBack);
        }
        selectedRow_ = cell.y();
        selectedColumn_ = cell.x();
        paintCell(selectedRow_, selectedColumn_, kSelectedText, kSelectedBack);
        return;
    }

    shown_ = QDate(value.year(), value.month(), 1);
    const QDate last = shown_.addMonths(1).addDays(-1);
    caption_->setText(QLocale().toString(shown_, QStringLiteral("MMMM yyyy")));
    writeHeadings();
    // Qt counts Monday 1 to Sunday 7; the remainder brings Sunday round to the front.
    const int weekday = shown_.dayOfWeek() % 7 + 1;  // Sunday 1 to Saturday 7
    firstColumn_ = weekday - weekStartDay_;
    // The 1st can fall on a weekday before the one that starts the week: a Monday (2) with weeks
    // from Tuesday (3) gives -1, which is column 6.
    if (firstColumn_ < 0)
        firstColumn_ += 7;

    // Fills the cells before the 1st backwards with the end of the month before. When the 1st is
    // in column 0 there are none.
    for (int column = firstColumn_ - 1; column >= 0; --column) {
        const QDate day = shown_.addDays(column - firstColumn_);
        grid_->item(1, column)->setText(QString::number(day.day()));
        paintCell(1, column, kOtherText, kOtherBack);
    }
    ColourIndex text = kUnselectedText, back = kUnselectedBack;
    selectedRow_ = selectedColumn_ = -1;
    QDate day = shown_;
    // The first week starts at the column of the 1st, later ones at 0. The days run on into the
    // next month until the grid is full, so no cell keeps text from an earlier month.
    for (int row = 1, column = firstColumn_; row < kRows; ++row, column = 0) {
        for (; column < kColumns; ++column, day = day.addDays(1)) {
            grid_->item(row, column)->setText(QString::number(day.day()));
            if (day == value) {
                paintCell(row, column, kSelectedText, kSelectedBack);
                selectedRow_ = row;
                selectedColumn_ = column;
            } else {
                paintCell(row, column, text, back);
            }
            // The last day is painted before the colours switch, so the days after it are the
            // first to look like another month. Its place is kept for DateOfCell.
            if (day == last) {
                lastRow_ = row;
                lastColumn_ = column;
                text = kOtherText;
                back = kOtherBack;
            }
        }
    }
}

void DateSelector::gridClicked(int row, int column)
{
    // The heading row holds no dates.
    if (row < 1)
        return;
    IgnoringErrors([&] {
        setValue(DateOfCell(row, column));
        refreshText(true);
    });
}

// ---- Layout ----

void DateSelector::layOut()
{
    const DateSelectorLayout l =
        LayOutDateSelector(width() * double(kTwipsPerPixel), height() * double(kTwipsPerPixel));
    // Each size is turned from twips to pixels on its own, and a negative one becomes 0.
    const auto px = [](int twips) { return std::max(0, TwipsToPixels(twips)); };
    edit_->setGeometry(0, 0, px(l.editWidth), px(kDateSelectorEditHeight));
    back_->setGeometry(px(l.backLeft), px(kButtonTop), px(kButtonWidth), px(kButtonHeight));
    caption_->setGeometry(px(l.captionLeft), px(kButtonTop), px(l.captionWidth), px(kCaptionHeight));
    on_->setGeometry(px(l.onLeft), px(kButtonTop), px(kButtonWidth), px(kButtonHeight));
    grid_->setGeometry(px(l.gridLeft), px(l.gridTop), px(l.gridWidth), px(l.gridHeight));
    for (int row = 0; row < kRows; ++row)
        grid_->setRowHeight(row, px(row == 0 ? l.headingRowHeight : l.rowHeight));
    for (int column = 0; column < kColumns; ++column)
        grid_->setColumnWidth(column, px(column == kColumns - 1 ? l.lastColumnWidth : l.columnWidth));
}

void DateSelector::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// ---- Keys and focus ----

bool DateSelector::dateKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = HeldModifiers(event);
    const int key = event->key();
    // Set afresh on each key press, before the box handles the key, so the textChanged that
    // follows can tell a deletion from typing.
    deletingKey_ = (key == Qt::Key_Delete || key == Qt::Key_Backspace) && held == Qt::NoModifier;
    if (deletingKey_) {
        // With text left the box does the deleting itself; in an empty box the key moves the focus
        // back to the control before.
        if (!edit_->text().isEmpty())
            return false;
        focusPreviousChild();
        return true;
    }
    int days = 0, months = 0, years = 0;
    if (held == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Up:
            days = -7;
            break;
        case Qt::Key_Down:
            days = 7;
            break;
        case Qt::Key_Left:
            days = -1;
            break;
        case Qt::Key_Right:
            days = 1;
            break;
        case Qt::Key_PageUp:
            months = -1;
            break;
        case Qt::Key_PageDown:
            months = 1;
            break;
        default:
            return false;
        }
    } else if (key == Qt::Key_PageUp) {
        years = -1;
    } else if (key == Qt::Key_PageDown) {
        years = 1;
    } else {
        return false;
    }
    IgnoringErrors([&] { advance(days, months, years, true); });
    return true;
}

bool DateSelector::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Comes first, so the date keys work alike in the box, the buttons and the grid, and a key
        // it takes goes no further.
        if (dateKey(key))
            return true;
        // Enter commits but is not swallowed: the box still receives it.
        if (watched == edit_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            CommitText();
        if (watched == grid_) {
            // A day typed in the grid starts a new date in the edit box.
            const QString text = key->text();
            // 0 is left out because no day begins with it in the form the box writes.
            if (text.size() == 1 && text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('9')) {
                edit_->setText(text);
                edit_->setFocus(Qt::OtherFocusReason);
                caretToEnd();
                return true;
            }
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (HeldModifiers(key) == Qt::NoModifier)
                caretToEnd();
            break;
        default:
            break;
        }
        break;
    }
    case QEvent::FocusIn:
        if (watched == edit_ && autoSelectAll_)
            SelectAll();
        break;
    case QEvent::FocusOut:
        // The result is not used: a refused text does not hold the focus, and the box keeps
        // showing the refusal.
        if (watched == edit_)
            CommitText();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace qm

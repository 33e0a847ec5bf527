#include "program/mainwindow/HeaderControls.h"

#include "platform/AppContext.h"
#include "platform/Interaction.h"
#include "program/foundation/TextFilters.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace qm {

namespace {

// Runs a write of the program's own with the populating flag set.
template <class F>
void Populating(bool& flag, F&& write)
{
    const bool was = flag;
    flag = true;
    write();
    flag = was;
}

// Where the year of a date typed with two digits falls: the hundred years that end
// this many years after today.
constexpr int kHeaderTwoDigitYearsAhead = 10;

// The order of day, month and year in a locale's short date format, when all
// three are numbers there: "M/d/yy" gives "Mdy". Empty when the month is a name.
QString NumericFieldOrder(const QString& format)
{
    QString order;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || (c != u'd' && c != u'M' && c != u'y'))
            continue;
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if ((c == u'M' && run > 2) || (c == u'd' && run > 2))
            return {};
        if (!order.contains(c))
            order += c;
        i += run - 1;
    }
    return order.size() == 3 ? order : QString();
}

bool HasTwoDigitYear(const QString& format)
{
    return format.contains(QStringLiteral("yy")) && !format.contains(QStringLiteral("yyyy"));
}

QDate IntoTwoDigitYearWindow(const QDate& date, const QDate& today)
{
    const int last = today.year() + kHeaderTwoDigitYearsAhead;
    int year = date.year();
    while (year > last)
        year -= 100;
    while (year <= last - 100)
        year += 100;
    return QDate(year, date.month(), date.day());
}

// Day, month and year as numbers in the locale's order, each with its own
// separator as the desktop's date rules take them: "3/1/12" and "3/1/2012" under
// "M/d/yy", "3/1/12" under "dd/MM/yyyy". A year of two digits lies in the window
// above; one of four digits stands as typed.
QDate ParseNumericDate(const QString& text, const QLocale& locale, const QDate& today)
{
    const QString order = NumericFieldOrder(locale.dateFormat(QLocale::ShortFormat));
    if (order.isEmpty())
        return {};
    static const QRegularExpression shape(QStringLiteral("^([0-9]+)[ ./-]+([0-9]+)[ ./-]+([0-9]+)\\.?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return {};
    int day = 0;
    int month = 0;
    int year = 0;
    for (int field = 0; field < 3; ++field) {
        const QString digits = match.captured(field + 1);
        const int value = digits.size() <= 4 ? digits.toInt() : -1;
        switch (order[field].unicode()) {
        case u'd':
            day = digits.size() <= 2 ? value : -1;
            break;
        case u'M':
            month = digits.size() <= 2 ? value : -1;
            break;
        default:
            if (digits.size() == 2)
                year = IntoTwoDigitYearWindow(QDate(1900 + value, 1, 1), today).year();
            else if (digits.size() == 4)
                year = value;
            else
                return {};
            break;
        }
    }
    return QDate(year, month, day);
}

}  // namespace

void HeaderControls::bps_Change(const QString& text, int caret)
{
    bpsText = text;
    bpsCaret = caret;
    if (text == QStringLiteral("?") || PopulatingControls())
        return;
    PlainEditBox box(text, caret);
    // Digits that would take the count past the limit are dropped as they are typed.
    const double value = FilterNumberBox(box, PopulatingControls(), 0, kMaxBoardsPerSet, 0, 0);
    bpsText = box.text;
    bpsCaret = box.selStart;
    const long n = std::lround(value);
    if (n < 1) {
        bpsText = QStringLiteral("?");
        bpsCaret = 1;
        return;
    }
    state_.program.Event().competition.SetDefaultBoardsPerSet(static_cast<int>(n));
}

void HeaderControls::StepBoardsPerSet(int step)
{
    cCompetition& competition = state_.program.Event().competition;
    const int n = competition.DefaultBoardsPerSet() + step;
    if (n < 0 || n > kMaxBoardsPerSet)
        return;
    competition.SetDefaultBoardsPerSet(n);
    Populating(PopulatingControls(), [&] {
        bpsText = QString::number(n);
        bpsCaret = static_cast<int>(bpsText.size());
    });
}

QDate HeaderControls::ParseDate(const QString& text, const QLocale& locale, const QDate& today)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QDate numeric = ParseNumericDate(trimmed, locale, today);
    if (numeric.isValid())
        return numeric;
    for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
        const QString format = locale.dateFormat(type);
        const QDate date = locale.toDate(trimmed, format);
        if (date.isValid())
            return HasTwoDigitYear(format) ? IntoTwoDigitYearWindow(date, today) : date;
    }
    for (const QString& format : {QStringLiteral("MMM d, yyyy"), QStringLiteral("MMM d yyyy"),
                                  QStringLiteral("d MMM yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QLocale::c().toDate(trimmed, format);
        if (date.isValid())
            return date;
    }
    return {};
}

QDate HeaderControls::ParseTypedDate(const QString& text) const
{
    return ParseDate(text, QLocale(), state_.program.app.clock().now().date());
}

void HeaderControls::ShowCompetitionDate(const QDate& date)
{
    Populating(PopulatingControls(), [&] { dateText = CompetitionDate::Format(date); });
}

void HeaderControls::CompetitionDate_Change(const QString& text)
{
    dateText = text;
    if (PopulatingControls())
        return;
    const QDate date = ParseTypedDate(text);
    if (!date.isValid()) {
        dowText.clear();
        dayButtonsVisible = false;
        return;
    }
    state_.Date.Set(date);
    dowText = QStringLiteral("(") + QLocale::c().toString(date, QStringLiteral("ddd")) + QStringLiteral(")");
    dayButtonsVisible = true;
    state_.SetDefaultSaveFileName();
}

void HeaderControls::CompetitionDate_LostFocus()
{
    const QDate date = ParseTypedDate(dateText);
    if (date.isValid()) {
        state_.Date.Set(date);
        return;
    }
    state_.Date.Set(state_.program.app.clock().now());
    state_.program.app.prompter().warn(QStringLiteral("Warning"),
                                       QStringLiteral("Competition Date is not a valid date"));
}

void HeaderControls::StepDate(int days)
{
    const QDate date = ParseTypedDate(dateText);
    if (!date.isValid())
        return;
    // Written as typed: the change handler stores it and shows its weekday.
    CompetitionDate_Change(CompetitionDate::Format(date.addDays(days)));
}

void HeaderControls::FillNoOfBoards(const cMovement* movement)
{
    Populating(PopulatingControls(),
               [&] { NoOfBoards = movement ? movement->PopulateTotalBoardsList() : BoardCountList{}; });
}

void HeaderControls::NoOfBoards_Click(int index)
{
    if (PopulatingControls() || index < 0 || index >= static_cast<int>(NoOfBoards.items.size()))
        return;
    NoOfBoards.selected = index;
    const EventModel& event = state_.program.Event();
    auto* movement = dynamic_cast<cMovement*>(
        event.competition.GetMovement(state_.SelectedSection(), event.result.CurrentSession()).get());
    if (!movement)
        return;
    const int count = NoOfBoards.items[static_cast<size_t>(index)].data;
    if (count >= 0) {
        movement->SetTotalBoards(count);
        return;
    }
    state_.ShowBoardSetSizes(*movement);
    FillNoOfBoards(movement);
}

int HeaderControls::GetDefaultTotalBoards() const
{
    if (TotalBoardsFrameVisible && NoOfBoards.selected >= 0
        && NoOfBoards.selected < static_cast<int>(NoOfBoards.items.size()))
        return NoOfBoards.items[static_cast<size_t>(NoOfBoards.selected)].data;
    return kDefaultTotalBoards;
}

}  // namespace qm

#include "program/mainwindow/HeaderControls.h"

#include "platform/AppContext.h"
#include "platform/Interaction.h"
#include "program/foundation/TextFilters.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"

#include <QLocale>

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

QDate HeaderControls::ParseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QLocale system = QLocale::system();
    for (QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat, QLocale::NarrowFormat}) {
        const QDate date = system.toDate(trimmed, format);
        if (date.isValid())
            return date;
    }
    for (const QString& format : {QStringLiteral("MMM d, yyyy"), QStringLiteral("MMM d yyyy"),
                                  QStringLiteral("d MMM yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QLocale::c().toDate(trimmed, format);
        if (date.isValid())
            return date;
    }
    return {};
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
    const QDate date = ParseDate(text);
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
    const QDate date = ParseDate(dateText);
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
    const QDate date = ParseDate(dateText);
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

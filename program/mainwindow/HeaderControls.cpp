#include "program/mainwindow/HeaderControls.h"

#include "platform/AppContext.h"
#include "platform/Interaction.h"
#include "program/foundation/FigureReaders.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"

#include <QLocale>

#include <cmath>
#include <vector>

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

// Each board-set group's boards per set, as the movement's record in the results file
// holds them.
std::vector<int> BoardSetSizes(const cMovement& movement)
{
    std::vector<int> sizes;
    for (const cBoardSetGroup& group : movement.BoardSetGroups())
        sizes.push_back(group.BoardsPerSet);
    return sizes;
}

}  // namespace

void HeaderControls::bps_Change(const QString& text, int caret)
{
    // The box keeps what is typed; the count is read when the box is left.
    bpsText = text;
    bpsCaret = caret;
    bpsRefusal.clear();
}

void HeaderControls::bps_Commit()
{
    if (PopulatingControls() || bpsText == QStringLiteral("?"))
        return;
    const Figure<int> count = ReadCount(bpsText, 1, kMaxBoardsPerSet);
    bpsRefusal = count.reason;
    cCompetition& competition = state_.program.Event().competition;
    if (count && *count != competition.DefaultBoardsPerSet()) {
        competition.SetDefaultBoardsPerSet(*count);
        state_.SetFileChanged();  // the results file holds it
    }
}

void HeaderControls::StepBoardsPerSet(int step)
{
    cCompetition& competition = state_.program.Event().competition;
    const int n = competition.DefaultBoardsPerSet() + step;
    if (n < 0 || n > kMaxBoardsPerSet)
        return;
    competition.SetDefaultBoardsPerSet(n);
    state_.SetFileChanged();
    Populating(PopulatingControls(), [&] {
        bpsText = QString::number(n);
        bpsCaret = static_cast<int>(bpsText.size());
        bpsRefusal.clear();
    });
}

QDate HeaderControls::ParseDate(const QString& text, const QLocale& locale, const QDate& today)
{
    return ReadDate(text, locale, today).value.value_or(QDate());
}

QDate HeaderControls::ParseTypedDate(const QString& text) const
{
    return ParseDate(text, QLocale(), state_.program.app.clock().now().date());
}

void HeaderControls::ShowCompetitionDate(const QDate& date)
{
    Populating(PopulatingControls(), [&] {
        dateText = CompetitionDate::Format(date);
        dateRefusal.clear();
    });
    // Nothing of the date shown before stays: its weekday goes (the label shows a
    // weekday again once the box is typed in, as at start-up), and the day buttons come
    // back with a date.
    dowText.clear();
    dayButtonsVisible = date.isValid();
}

void HeaderControls::ShowWeekday(const QDate& date)
{
    dowText = date.isValid()
                  ? QStringLiteral("(") + QLocale::c().toString(date, QStringLiteral("ddd")) + QStringLiteral(")")
                  : QString();
    dayButtonsVisible = date.isValid();
}

void HeaderControls::CompetitionDate_Change(const QString& text)
{
    dateText = text;
    dateRefusal.clear();
    if (PopulatingControls())
        return;
    // The weekday and the day buttons follow the text; the date is stored when the
    // box is left.
    ShowWeekday(ParseTypedDate(text));
}

void HeaderControls::CompetitionDate_LostFocus()
{
    const Figure<QDate> date = ReadDate(dateText, QLocale(), state_.program.app.clock().now().date());
    if (date) {
        dateRefusal.clear();
        if (*date != state_.Date.Get()) {
            state_.Date.Set(*date);
            state_.SetDefaultSaveFileName();
            state_.SetFileChanged();  // the results file holds the date
        }
        return;
    }
    // The event keeps its date; the text stays as typed, with the reason on its tip.
    dateRefusal = QStringLiteral("Competition Date is not a valid date");
    state_.program.app.prompter().warn(QStringLiteral("Warning"), dateRefusal);
}

void HeaderControls::StepDate(int days)
{
    const QDate date = ParseTypedDate(dateText);
    if (!date.isValid())
        return;
    CompetitionDate_Change(CompetitionDate::Format(date.addDays(days)));
    CompetitionDate_LostFocus();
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
        // The movement's record in the results file holds its total.
        if (count != movement->TotalBoards()) {
            movement->SetTotalBoards(count);
            state_.SetFileChanged();
        }
        return;
    }
    const std::vector<int> before = BoardSetSizes(*movement);
    state_.ShowBoardSetSizes(*movement);
    if (BoardSetSizes(*movement) != before)
        state_.SetFileChanged();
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

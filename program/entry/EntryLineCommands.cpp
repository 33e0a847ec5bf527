// The result list's pop-up menu and its line commands: delete, negate, the two
// swaps, a forced board box, moving a line and the order of the lines.

#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/EventLimits.h"
#include "program/competition/Result.h"
#include "program/entry/EntryController.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Keys.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"

#include <algorithm>

namespace qm {

namespace {

// Carries out what the director picks from the pop-up menu of the result list. ShowLineMenu closes
// the cell editor and sets CurrentRow, and the commands then act on that row. For a stored line,
// whose record has line type 0, the record's box and ScoreLineNo lead to the line on its cBoard;
// the board is changed and UpdateSummary shows the list again from it. A line not stored yet has
// no board line, so negating or swapping it works on its record in Lines and its cells. Records
// and row numbers do not outlast a rebuilt list, so a command that needs them afterwards copies
// them first.
constexpr int kEntryLineCommandsStoredLine = 0;

// An individual's side: North and South, or East and West, joined by "&".
QString JoinSeats(const QString& first, const QString& second)
{
    // Two empty seats give an empty text, which the delete question relies on to leave a missing
    // side out.
    return first.isEmpty() ? second : first + QLatin1Char('&') + second;
}

// Compares the competitors as texts and leaves box and score out, so a line can be found again
// after its box has changed.
bool SameCompetitors(const cResultEntryData& a, const cResultEntryData& b)
{
    return a.OriginalNS == b.OriginalNS && a.OriginalEW == b.OriginalEW && a.OriginalSouth == b.OriginalSouth
           && a.OriginalWest == b.OriginalWest;
}

}  // namespace

cResultEntryData* EntryController::StoredLine(int row)
{
    // The heading row and rows past the end give null, so callers can pass CurrentRow unchecked.
    // The pointer returned leads into Lines and must not be kept once the list is rebuilt.
    if (row < 1 || row > static_cast<int>(Lines.size()))
        return nullptr;
    cResultEntryData& record = Lines[static_cast<size_t>(row - 1)];
    return record.LineType() == kEntryLineCommandsStoredLine ? &record : nullptr;
}

cBoard* EntryController::CurrentStoredLine(const cResultEntryData*& record)
{
    record = StoredLine(CurrentRow);
    // The record can be set while the board is still null, so callers test the board, which covers
    // both.
    return record ? BoardIn(*s_.env->results, CurrentBoard, record->boxNo(), SessionValue, false) : nullptr;
}

bool EntryController::Ask(const QString& title, const QString& text, bool yesByDefault)
{
    // The default button is counted from 1: Yes is 1 and No is 2.
    return s_.prompter
           && s_.prompter->ask(title, text, MsgIcon::Question, MsgButtons::YesNo, yesByDefault ? 1 : 2)
                  == MsgAnswer::Yes;
}

EntryLineMenu EntryController::ShowLineMenu(int row)
{
    EntryLineMenu menu;
    menu.sortedByPair = s_.result->SortOrder() == 0;
    // Over the heading row the editor stays open and CurrentRow keeps its value; only the sort
    // tick is filled in.
    if (row < 1)
        return menu;
    // The line commands close the editor: a result typed there and not stored is asked
    // about first.
    if (!LeaveEditorText(QStringLiteral("Leave the line without it?"))) {
        menu.shown = false;
        return menu;
    }
    AbortInputBox();
    menu.onLine = true;
    const bool stored = StoredLine(row) != nullptr;
    // Lines can be moved by hand only while the list is in order of play and the competition has
    // no movement.
    menu.moveShown = s_.result->SortOrder() == 1 && s_.competition->MovementType() == MovementKind::kNone;
    if (menu.moveShown && stored) {
        // Row 1 is the first line under the headings, so it has nowhere higher to go.
        menu.moveUpEnabled = row >= 2;
        // The last stored line sits above the blank line and cannot go lower.
        menu.moveDownEnabled = row < grid.RowCount() - 2;
    }
    menu.deleteEnabled = stored;
    menu.swapEnabled = !s_.competition->ForcedMitchell();
    // Set only now, so a director who stays on an unstored result also keeps the former current
    // row.
    CurrentRow = row;
    return menu;
}

void EntryController::mnuDeleteScore_Click()
{
    const cResultEntryData* record = nullptr;
    cBoard* board = CurrentStoredLine(record);
    if (!board)
        return;
    const int line = record->ScoreLineNo;
    const cCompetition& competition = *s_.competition;
    const auto text = [&](int number, bool ew) { return competition.CompetitorIDString(number, ew, 0, QString()); };
    QString ns = text(board->NSPair(line), false);
    QString ew = text(board->EWPair(line), true);
    if (competition.Individual()) {
        ns = JoinSeats(ns, text(board->SouthPlayer(line), false));
        ew = JoinSeats(ew, text(board->WestPlayer(line), true));
    }
    QString question;
    if (ns.isEmpty())
        question = QStringLiteral("Delete result for ") + ew;
    else if (ew.isEmpty())
        question = QStringLiteral("Delete result for ") + ns;
    else
        question = QStringLiteral("Delete result of ") + ns + QStringLiteral(" v. ") + ew + QLatin1Char('?');
    // Unlike the other Yes/No questions by default, this one has Yes as its default answer.
    if (!Ask(QStringLiteral("Delete Score"), question, true))
        return;
    board->DeleteScore(line);
    AbortInputBox();
    UpdateSummary(false);
    if (s_.notifier)
        emit s_.notifier->resultsChanged();
}

void EntryController::TakeTypedCells(int row)
{
    if (row < 1 || row > static_cast<int>(Lines.size()) || StoredLine(row))
        return;
    cResultEntryData& record = Lines[static_cast<size_t>(row - 1)];
    // A column the list does not have is negative and reads as empty text.
    const auto cell = [&](int column) { return column >= 0 ? grid.CellText(row, column) : QString(); };
    record.OriginalNS = cell(columns.NSCol);
    record.OriginalEW = cell(columns.EWCol);
    record.OriginalSouth = cell(columns.SouthCol);
    record.OriginalWest = cell(columns.WestCol);
    record.SetOriginalContract(cell(columns.ResultCol));
    record.OriginalNSScore = cell(columns.NSScoreCol);
    record.OriginalEWScore = cell(columns.EWScoreCol);
    // Without a Lead column the record keeps the lead it holds, whereas the fields above are
    // emptied when their column is missing.
    if (columns.LeadCol >= 0)
        record.SetLeadString(cell(columns.LeadCol));
}

void EntryController::mnuNegate_Click()
{
    // Read before the editor closes, so that it can be reopened on the same cell.
    const int editRow = EditRow;
    AbortInputBox();
    const int row = CurrentRow;
    if (row < 1 || row > static_cast<int>(Lines.size()))
        return;
    // The editor comes back on the line; the menu closed it, so its row is the line's.
    const auto reopen = [&] {
        EditRow = editRow >= 1 ? editRow : row;
        ReopenCellEditor();
    };
    cResultEntryData* stored = StoredLine(row);
    if (!stored) {
        // The score as North-South see it; a leading minus means it belongs to East-West.
        const QString s = columns.LineNSScoreText(grid, row);
        if (s.isEmpty())
            return;
        // What the line's other cells show stays; only its score turns round.
        TakeTypedCells(row);
        cResultEntryData& record = Lines[static_cast<size_t>(row - 1)];
        // "420" moves to the East-West score as "420"; "-50" becomes a North-South score of "50".
        // The other side is emptied, so only one side holds a score.
        if (!s.startsWith(QLatin1Char('-'))) {
            record.OriginalNSScore.clear();
            record.OriginalEWScore = s;
        } else {
            record.OriginalNSScore = s.mid(1);
            record.OriginalEWScore.clear();
        }
        // The contract typed no longer fits the turned score, so it is cleared.
        record.SetOriginalContract(QString());
        ShowLine(row, false);
        reopen();
        return;
    }
    cBoard* board = BoardIn(*s_.env->results, CurrentBoard, stored->boxNo(), SessionValue, false);
    if (!board)
        return;
    const int line = stored->ScoreLineNo;
    const qint16 score = board->NSScore(line);
    if (score == 0)
        return;
    // Played scores are multiples of 10; awarded scores and no plays are kept as other numbers,
    // which have no opposite to turn to.
    if (!IsMultipleOf10(score)) {
        reopen();
        if (s_.prompter)
            s_.prompter->warn(QStringLiteral("Awarded Score or No Score"),
                              QStringLiteral("Cannot negate awarded scores or no plays."));
        return;
    }
    const bool individual = s_.competition->Individual();
    // Stores the line again for the same competitors with the sign turned, 420 becoming -420, and
    // with an empty contract. South and West are 0 unless the event is individual, and
    // kLeadNoChange leaves the lead alone.
    board->AddScore(board->NSPair(line), board->EWPair(line), static_cast<qint16>(-score), QString(), {}, true,
                    individual ? board->SouthPlayer(line) : 0, individual ? board->WestPlayer(line) : 0, 0,
                    kLeadNoChange);
    UpdateSummary(false);
    if (s_.notifier)
        emit s_.notifier->resultsChanged();
}

void EntryController::SwapLine(bool keepScoreColumn)
{
    const int row = CurrentRow;
    if (row < 1 || row > static_cast<int>(Lines.size()) || s_.competition->ForcedMitchell())
        return;
    // Does nothing for a stored line; for one being typed it brings the cells into the record,
    // which would otherwise be swapped without them.
    TakeTypedCells(row);
    Lines[static_cast<size_t>(row - 1)].SwapNSAndEW(keepScoreColumn);
    ShowLine(row, false);
    // A line that still lacks competitors is shown swapped but not stored.
    if (LineHasCompetitors(row))
        CheckAndStoreLine(row);
}

BoxChoiceRequest EntryController::BoxRequestFor(const cResultEntryData& record) const
{
    const int session = SessionValue;
    const cIntegerList used = s_.competition->BoxNos(session, true);
    int largest = 0;
    for (int i = 1; i <= used.Count(); ++i)
        largest = std::max<int>(largest, used.Item(i));
    // The boxes of the movement itself are not offered; the choice starts with the one after them.
    const int first = s_.competition->MaxMovementBox(session) + 1;
    BoxChoiceRequest request;
    request.items << QStringLiteral("default");
    request.boxes.push_back(0);
    // Boxes past the last lettered one are not offered: no box of boards is past it.
    for (int box = first; box <= std::min(largest + 1, kMaxBoardBox); ++box) {
        request.items << SectionLetters(box);
        request.boxes.push_back(box);
    }
    const QString ns =
        s_.competition->Individual() ? record.OriginalNS + QLatin1Char(',') + record.OriginalSouth : record.OriginalNS;
    const QString ew =
        s_.competition->Individual() ? record.OriginalEW + QLatin1Char(',') + record.OriginalWest : record.OriginalEW;
    request.prompt = QStringLiteral("Board box for ") + ns + QStringLiteral(" v. ") + ew + QLatin1Char(':');
    // Moving the later lines too is offered only in order of play.
    request.applyToAll = s_.result->SortOrder() == 1;
    // A line on the default box opens with the first other box selected, if there is one; a line
    // already on another box opens with "default".
    request.selected = record.boxNo() == 0 && request.items.size() > 1 ? 1 : 0;
    return request;
}

void EntryController::mnuChangeBox_Click()
{
    const cResultEntryData* record = StoredLine(CurrentRow);
    if (!record || !s_.boxes)
        return;
    const std::optional<BoxChoice> choice = s_.boxes->ChooseBox(BoxRequestFor(*record));
    if (!choice)
        return;
    // The lines to move, known by their competitors: each move rebuilds the list.
    std::vector<cResultEntryData> moving{*record};
    if (choice->applyToAll)
        for (int row = CurrentRow + 1; row <= static_cast<int>(Lines.size()); ++row)
            if (const cResultEntryData* later = StoredLine(row))
                moving.push_back(*later);
    for (const cResultEntryData& line : moving) {
        // Row numbers may have shifted with the move before, so each line is looked up again by
        // its old box and competitors.
        const auto found = std::find_if(Lines.begin(), Lines.end(), [&](const cResultEntryData& shown) {
            return shown.LineType() == kEntryLineCommandsStoredLine && shown.boxNo() == line.boxNo()
                   && SameCompetitors(shown, line);
        });
        if (found == Lines.end())
            continue;
        // A line that cannot be stored ends the run; the lines moved before it stay on the new
        // box.
        if (!ChangeBoxOfLine(static_cast<int>(found - Lines.begin()) + 1, choice->box))
            return;
    }
}

bool EntryController::ChangeBoxOfLine(int row, int box)
{
    const cResultEntryData* stored = StoredLine(row);
    if (!stored)
        return false;
    // A copy, because UpdateSummary rebuilds Lines while the record is still needed.
    const cResultEntryData record = *stored;
    cBoard* old = BoardIn(*s_.env->results, CurrentBoard, record.boxNo(), SessionValue, false);
    if (!old)
        return false;
    // Taken before the deletion, so that the line can go back on its old board if the new box
    // refuses it.
    const ScoreLinePtr kept = old->ScoreLine(record.ScoreLineNo);
    old->DeleteScore(record.ScoreLineNo);
    if (!BoardIn(*s_.env->results, CurrentBoard, box, SessionValue, false))
        NewBoardIn(*s_.env->results, CurrentBoard, box, SessionValue);
    ArrangeColumns(CurrentBoard);
    UpdateSummary(false);

    // The line is shown again where the list now expects it: the suggestion of its
    // competitors, or else the blank line at the end.
    int target = static_cast<int>(Lines.size());
    for (int r = 1; r <= static_cast<int>(Lines.size()); ++r) {
        const cResultEntryData& shown = Lines[static_cast<size_t>(r - 1)];
        if (shown.LineType() != kEntryLineCommandsStoredLine && SameCompetitors(shown, record)) {
            target = r;
            break;
        }
    }
    cResultEntryData moved = record;
    moved.setBoxNo(static_cast<qint16>(box));
    const QStringList cells = columns.LineCells(moved);
    // The line is filled in as if typed, so that CheckAndStoreLine puts it through the same checks
    // as an entered result.
    for (int column = 0; column < columns.Count; ++column)
        grid.SetCellText(target, column, cells.value(column));
    if (columns.BoxCol >= 0)
        grid.SetCellText(target, columns.BoxCol, SectionLetters(box));
    if (CheckAndStoreLine(target)) {
        // Without a Lead column the line check keeps no lead: the moved line takes its own.
        cBoard* fresh = BoardIn(*s_.env->results, CurrentBoard, box, SessionValue, false);
        if (kept && fresh && columns.LeadCol < 0) {
            // The result is used without a null test; IsNew tells that no stored line was found
            // for these competitors.
            const ScoreLinePtr line = fresh->FindScoreObject(kept->NS(), kept->EW, kept->SouthPlayer, kept->WestPlayer);
            if (!line->IsNew && line->LeadCard.isEmpty())
                line->LeadCard = kept->LeadCard;
        }
        return true;
    }

    // Not stored on the new box: the line goes back where it was, and the message stays.
    const QString message = ErrorMessage;
    if (kept)
        old->AddScoreLine(kept);
    UpdateSummary(false);
    // Set after UpdateSummary, so that the reason for the refusal is what remains on show.
    SetErrorMessage(message);
    return false;
}

void EntryController::MoveLine(bool up)
{
    const cResultEntryData* record = nullptr;
    cBoard* board = CurrentStoredLine(record);
    if (!board)
        return;
    // The board's own flag runs the other way: true moves the line towards the end.
    board->MoveScoreLine(record->ScoreLineNo, !up);
    UpdateSummary(false);
}

void EntryController::mnuSorted_Click()
{
    s_.result->ToggleSortOrder(true);
    // The new order shows only once the list is built again.
    UpdateSummary(false);
}

}  // namespace qm

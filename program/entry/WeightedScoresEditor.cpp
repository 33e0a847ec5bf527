/*
 * Edits the weighted lines of one board, each a percentage with a result text and its score,
 * through one edit box that moves over a grid. Initialise must run first: it clones the caller's
 * set, and editing changes the clone until OK copies it back. A result is stored and scored at
 * each change, but a weight is read whole by CommitWeight when the editor leaves its cell.
 * OpenEditor fills the box for the current row and column.
 */
#include "program/entry/WeightedScoresEditor.h"

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/entry/ScoreText.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/ScoreCodes.h"

#include <Qt>

#include <algorithm>

namespace qm {

namespace {

// Marks a line whose text gives no score; real scores are multiples of 10, so none can equal it.
constexpr qint16 kNoResult = 101;

}  // namespace

WeightReading ReadWeight(const QString& typed, int most)
{
    // Blanks do not count, but one between two digits leaves two numbers ("5 0"), not 50.
    if (SplitsDigits(typed))
        return {0, QStringLiteral("A weight is a whole percentage, eg 60%")};
    QString text = typed;
    text.remove(QLatin1Char(' '));
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    // The limit of four characters keeps toInt from overflowing and still lets "0060" through as
    // 60.
    const bool digits = !text.isEmpty() && text.size() <= 4
                        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits)
        return {0, QStringLiteral("A weight is a whole percentage, eg 60%")};
    const int percent = text.toInt();
    if (percent < 1)
        return {0, QStringLiteral("A weight is at least 1%")};
    if (percent > most)
        return {0, QStringLiteral("This line can take at most ") + QString::number(most) + QLatin1Char('%')};
    return {percent, {}};
}

void WeightedScoresEditor::Initialise(int board, const std::array<qint16, 4>& codes, int seat,
                                      const std::array<int, 4>& competitors, cWeightedScores& set)
{
    Cancelled = true;
    closing = false;
    board_ = board;
    editorVisible = false;
    // Only the pointer is kept, so the caller's set must live until OK has written to it.
    set_ = &set;
    work_ = set.Clone();
    competitors_ = competitors;
    caption = QStringLiteral("Board ") + QString::number(board) + QStringLiteral(" weighted scores");

    // Seats count from 1, the array from 0. Seats with the same code share these scores, and the
    // label names them together.
    const auto code = [&](int s) { return codes[static_cast<size_t>(s - 1)]; };
    const qint16 own = code(seat);
    if (!result_.competition().Individual()) {
        if (code(1) == code(2))
            forWhom = QStringLiteral("Scores for both sides");
        else
            forWhom = QStringLiteral("Scores for ") + (seat == 1 ? QStringLiteral("NS") : QStringLiteral("EW"))
                      + QStringLiteral(": ") + PlayersText(seat);
    } else if (code(1) == code(2) && code(2) == code(3) && code(3) == code(4)) {
        forWhom = QStringLiteral("Scores for all players");
    } else if ((seat == 1 || seat == 3) && code(1) == code(3) && code(1) != code(2) && code(1) != code(4)) {
        forWhom = QStringLiteral("Scores for NS");
    } else if ((seat == 2 || seat == 4) && code(2) == code(4) && code(2) != code(1) && code(2) != code(3)) {
        forWhom = QStringLiteral("Scores for EW");
    } else {
        // The NS and EW labels need partners who agree and differ from both opponents, so codes a,
        // b, a, a for seat 1 end up here, listed as three players.
        QStringList players;
        int only = 0;
        for (int s = 1; s <= 4; ++s)
            if (code(s) == own) {
                only = s;
                const bool ew = s == 2 || s == 4;
                const CompetitorPtr c = result_.MakeSureCompetitorExists(competitors_[static_cast<size_t>(s - 1)], ew);
                players << (c ? c->IDString(0) : QString());
            }
        // The loop always matches the given seat itself, so the list has at least one entry and
        // takeLast has something to take.
        if (players.size() == 1) {
            forWhom = QStringLiteral("Player ") + PlayersText(only);
        } else {
            const QString last = players.takeLast();
            forWhom = QStringLiteral("Players ") + players.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
        }
    }
    okEnabled = work_.Complete();
    row = 1;
    column = 1;
    OpenEditor();
}

QString WeightedScoresEditor::PlayersText(int seat) const
{
    const bool ew = seat == 2 || seat == 4;
    const CompetitorPtr c = result_.MakeSureCompetitorExists(competitors_[static_cast<size_t>(seat - 1)], ew);
    if (!c)
        return {};
    QString text = c->IDString(0);
    const QString name = c->Name(false, false, false).trimmed();
    if (!name.isEmpty())
        text += result_.competition().Individual() ? QStringLiteral(": ") + name
                                                   : QStringLiteral(" (") + name + QLatin1Char(')');
    return text;
}

QString WeightedScoresEditor::Cell(int gridRow, int gridColumn) const
{
    if (gridRow == 0) {
        static const QStringList headings{QStringLiteral("Weight"), QStringLiteral("Contract/Result"),
                                          QStringLiteral("Score")};
        return headings.value(gridColumn);
    }
    if (gridRow < 1 || gridRow > work_.LineCount())
        return {};
    const WeightedLine& line = work_.Line(gridRow);
    switch (gridColumn) {
    case 0:
        return QString::number(line.Percent) + QLatin1Char('%');
    case 1:
        return line.ResultString;
    case 2:
        return line.Score == kNoResult ? QString() : QString::number(line.Score);
    default:
        return {};
    }
}

void WeightedScoresEditor::OpenEditor()
{
    if (row < 1 || row > work_.LineCount() || (column != 0 && column != 1)) {
        editorVisible = false;
        return;
    }
    editorVisible = true;
    // While this is set EditorChanged does nothing, so filling the box is not taken for typing.
    // The result case then calls ResultChanged itself to renew the score, colour and tip.
    busy_ = true;
    if (column == 1) {
        editor.SetText(work_.ResultString(row));
        editor.SetSelection(0, static_cast<int>(editor.Text().size()));
        busy_ = false;
        ResultChanged();
    } else {
        const QString text = QString::number(work_.Percent(row)) + QLatin1Char('%');
        editor.SetText(text);
        // The selection stops short of the "%": in "60%" it covers two characters, so typing
        // replaces the number and keeps the sign.
        editor.SetSelection(0, static_cast<int>(text.size()) - 1);
        editorPink = false;
        editorTip.clear();
        busy_ = false;
    }
}

bool WeightedScoresEditor::CommitWeight()
{
    // True here means that nothing stands in the way of leaving the cell, not that a weight was
    // stored.
    if (!editorVisible || column != 0 || row < 1 || row > work_.LineCount() || busy_)
        return true;
    // A weight the other lines leave no room for is refused, not cut to one that fits.
    const WeightReading weight = ReadWeight(editor.Text(), work_.MaxPercentForLine(row));
    editorPink = !weight.ok();
    editorTip = weight.refusal;
    if (!weight.ok())
        return false;
    if (weight.percent != work_.Percent(row))
        work_.SetPercent(row, static_cast<qint16>(weight.percent));
    // A new percentage can split the line and so add one, which is why completeness is worked out
    // again here.
    okEnabled = work_.Complete();
    return true;
}

void WeightedScoresEditor::GoToCell(int gridRow, int gridColumn)
{
    if (busy_ || !CommitWeight())
        return;
    row = gridRow;
    column = gridColumn;
    OpenEditor();
}

void WeightedScoresEditor::EditorChanged()
{
    if (busy_ || !editorVisible || row < 1 || row > work_.LineCount())
        return;
    if (column == 0) {
        // The weight keeps every key typed; it is read whole when the editor leaves it.
        editorPink = false;
        editorTip.clear();
        return;
    }
    if (column == 1)
        ResultChanged();
}

void WeightedScoresEditor::ResultChanged()
{
    // The line keeps the text as typed, and the score it reads as: what is shown is
    // what is scored.
    const qint16 score = ReadResult(editor.Text(), editorTip);
    // The text is stored even when refused, with 101 as its score, so the line does not keep a
    // score from earlier typing.
    work_.SetResult(row, editor.Text(), score);
    editorPink = score == kNoResult;
    okEnabled = work_.Complete();
}

qint16 WeightedScoresEditor::ReadResult(const QString& text, QString& refusal)
{
    refusal.clear();
    const QString typed = text.trimmed();
    // An empty text has no score but no refusal either, so the cell turns pink without a tip.
    if (typed.isEmpty())
        return kNoResult;
    QString description;
    const qint16 score = parser_.ValidateScore(typed, description, static_cast<qint16>(board_));
    if (score == kIllegalScore) {
        // This must follow ValidateScore at once, because for a contract text the reason is
        // whatever the last parse left in the parser.
        refusal = parser_.RefusalReason(typed);
        return kNoResult;
    }
    // A line of a split is a result at the table: an award or a board not played is
    // no share of one.
    if (score == nsscore::kAwarded || score == nsscore::kNotPlayed || score == nsscore::kNotPlayedToo) {
        refusal = QStringLiteral("A weighted line takes a contract and result, or a score");
        return kNoResult;
    }
    return score;
}

bool WeightedScoresEditor::LeaveByTab(bool forward, bool fromAnyCell)
{
    // Tab leaves the grid forwards from the last result and backwards from the first weight, or
    // from other cells when fromAnyCell is set. A refused weight also gives false.
    const bool atEnd = forward ? column == 1 && row == work_.LineCount() : column == 0 && row == 1;
    if (!fromAnyCell && !atEnd)
        return false;
    return CommitWeight();
}

bool WeightedScoresEditor::Key(int qtKey, bool caretAtStart, bool caretAtEnd)
{
    // True tells the caller the key is used up; false leaves it to the edit box, as with Left and
    // Right while the caret is inside the text.
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Down:
        if (!CommitWeight())
            return true;
        // LineCount is read after the commit, since a split may have added a line. From a result,
        // Return goes to the next line's weight and Down to its result; from the last result the
        // set is submitted.
        if (column == 1 && row == work_.LineCount()) {
            if (OK()) {
                closing = true;
                return true;
            }
        } else if (column == 1) {
            ++row;
            column = qtKey == Qt::Key_Down ? 1 : 0;
        } else {
            column = 1;
        }
        OpenEditor();
        return true;
    case Qt::Key_Escape:
        // A weight that is refused is given up: the editor shows the line's own again.
        CommitWeight();
        // A result was already stored as it was typed, so Escape does not bring back an earlier
        // text.
        OpenEditor();
        return true;
    case Qt::Key_Up:
        if (!CommitWeight())
            return true;
        if (row > 1)
            --row;
        OpenEditor();
        return true;
    case Qt::Key_Left:
        if (!caretAtStart)
            return false;
        if (column == 1) {
            column = 0;
            OpenEditor();
        }
        return true;
    case Qt::Key_Right:
        if (!caretAtEnd)
            return false;
        if (column == 0 && CommitWeight()) {
            column = 1;
            OpenEditor();
        }
        return true;
    default:
        return false;
    }
}

bool WeightedScoresEditor::OK()
{
    // A weight still in the editor counts first: one that splits a line leaves a line
    // without a result, and such a set is not taken; nor is one refused.
    if (!CommitWeight())
        return false;
    okEnabled = work_.Complete();
    if (!okEnabled) {
        OpenEditor();
        return false;
    }
    // The caller's set changes here and nowhere else in this code; until now Cancelled has stayed
    // true from Initialise.
    Cancelled = false;
    set_->CopyFrom(work_);
    return true;
}

}  // namespace qm

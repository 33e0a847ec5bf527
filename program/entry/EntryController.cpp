#include "program/entry/EntryController.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/Sections.h"
#include "program/entry/BoardSummary.h"
#include "program/entry/CellCommit.h"
#include "program/entry/ContractBoxKeys.h"
#include "program/entry/LineMessages.h"
#include "program/entry/ScoreText.h"
#include "program/entry/AwardText.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/ContractKeys.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/Keys.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/Text.h"
#include "program/foundation/TypeOptions.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace qm {

namespace {

constexpr int kEntryControllerStoredLine = 0;
constexpr int kEntryControllerBlankLine = 2;
constexpr qint16 kAward = -102;
constexpr int kBeepHz = 1000;
constexpr int kBeepMs = 200;
const QString kShowLeadsOption = QStringLiteral("SL");

class BusyScope {
public:
    explicit BusyScope(bool& busy) : busy_(busy), was_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = was_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
    bool was_;
};

bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

bool IsCommitKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// ---- EntryGrid ----

QString EntryGrid::CellText(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= rows_[row].size())
        return QString();
    return rows_[row][column];
}

void EntryGrid::SetCellText(int row, int column, const QString& text)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= columns_)
        return;
    rows_[row][column] = text;
}

void EntryGrid::SetRowCount(int rows)
{
    rows_.resize(static_cast<size_t>(std::max(rows, 1)));
    for (QStringList& row : rows_)
        while (row.size() < columns_)
            row.append(QString());
}

void EntryGrid::SetColumnCount(int columns)
{
    columns_ = columns;
    for (QStringList& row : rows_) {
        while (row.size() < columns_)
            row.append(QString());
        while (row.size() > columns_)
            row.removeLast();
    }
}

void EntryGrid::ClearRow(int row)
{
    for (int column = 0; column < columns_; ++column)
        SetCellText(row, column, QString());
}

// ---- EntryController ----

EntryController::EntryController(const EntryServices& services) : s_(services)
{
    if (!s_.awards)
        s_.awards = &cancelling_;
    if (!s_.store)
        s_.store = &boardStore_;
}

int EntryController::Sessions() const
{
    return s_.competition->NumberOfSessions();
}

int EntryController::SectionsOfSessionShown() const
{
    // The lines shown are the session's own: a later session may have more sections
    // than the first (a Swiss field split into sections) or fewer.
    return s_.competition->NumberOfSections(static_cast<qint16>(SessionValue));
}

const MovementView* EntryController::MovementOf(int section) const
{
    return s_.competition->GetMovement(section, SessionValue).get();
}

void EntryController::Load()
{
    SectionShown = 0;
    Busy = false;
    SessionValue = 1;
    CurrentBoard = 0;
    LastOriginalResult.clear();
    SetBoardNo(1, false);
    CompetitionTypeChanged();
}

void EntryController::Initialise(int session)
{
    if (session == 0)
        session = s_.result->CurrentSession();
    CloseEditorPending = true;
    MouseDownRow = -1;
    SessionCount = std::max(Sessions(), 1);
    {
        BusyScope busy(Busy);
        SessionValue = session;
    }
    lSession = SessionTitle(session, false);
    if (Sessions() < 2) {
        caption = QStringLiteral("Enter Results");
        sessionEnabled = false;
    } else {
        caption = QStringLiteral("Enter Results for ") + SessionTitle(session, false);
        sessionEnabled = true;
    }
    LineBox = 0;
    WorkingSection = 1;
    CompetitionTypeChanged();
    EditorChanged = false;
    AbortInputBox();
}

void EntryController::SetBoardNo(int board, bool goFirstEmptyLine)
{
    // Showing a board builds its list again, the board shown too (End on the first
    // incomplete board): a typed result not stored is not dropped without a word.
    if (!LeaveUnstoredLines()) {
        // The board stays, and its box and session show it again.
        boardKept_ = true;
        BusyScope busy(Busy);
        boardBox.SetText(QString::number(CurrentBoard));
        if (SessionValue != BoardSession && BoardSession >= 1) {
            SessionValue = BoardSession;
            lSession = SessionTitle(SessionValue, false);
        }
        return;
    }
    if (CloseEditorPending) {
        AbortInputBox();
        CloseEditorPending = false;
    }
    ArrangeColumns(board);
    if (board != CurrentBoard || SessionValue != BoardSession) {
        goFirstEmptyLine = true;
        {
            BusyScope busy(Busy);
            BoardSession = SessionValue;
            AbortInputBox();
            boardBox.SetText(QString::number(board));
        }
        LineBox = 0;
        CurrentBoard = board;
        LastOriginalResult.clear();
    }
    s_.scoreText->SetCurrentBoard(static_cast<qint16>(board));
    UpdateSummary(true);
    caption = QStringLiteral("Enter Scores for Board ") + QString::number(board);
    if (Sessions() >= 2)
        caption += QStringLiteral(", ") + SessionTitle(SessionValue, false).toLower();
    if (goFirstEmptyLine)
        GoFirstEmptyLine(1);
}

void EntryController::ArrangeColumns(int board)
{
    const CompType type = s_.result->CurrentCompType();
    const qint32 options = GetTypeOptions(*s_.registry, type);
    {
        BusyScope busy(Busy);
        showLeads = cCompTypeRegSettings(*s_.registry, type).ExtendedOption(kShowLeadsOption);
    }
    EntryColumnLayout layout;
    layout.individual = s_.competition->Individual();
    layout.westBeforeEast = WestBeforeEast(options);
    layout.showLeads = showLeads;
    if (board > 0) {
        cBoardIndex index(*s_.env);
        bool first = true;
        int firstBox = 0;
        for (index.BOF(SessionValue, true, 0, 0, board, false); !index.AtEOF(); index.NextBoard()) {
            if (first) {
                firstBox = index.boxNo();
                first = false;
            } else if (index.boxNo() != firstBox) {
                layout.boxColumn = true;
            }
        }
    }
    columns = ArrangeEntryColumns(layout);
    grid.SetColumnCount(columns.Count);
    const QStringList headings = columns.Headings(s_.result->Scoring());
    for (int column = 0; column < columns.Count; ++column)
        grid.SetCellText(0, column, headings.value(column));
}

void EntryController::NoteScoringMethod(ScoringMethod scoring)
{
    grid.SetCellText(0, columns.NSPointsCol, NSPointsHeading(scoring));
    grid.SetCellText(0, columns.EWPointsCol, EWPointsHeading(scoring));
}

void EntryController::CompetitionTypeChanged()
{
    WorkingSection = 1;
    ArrangeColumns(CurrentBoard);
    OfferSectionsOfSession();
    GoFirstEmptyLine(1);
}

void EntryController::OfferSectionsOfSession()
{
    if (SectionsOfSessionShown() <= 1) {
        SectionShown = 1;
        sectionsVisible = false;
    } else {
        SectionShown = 0;
        BusyScope busy(Busy);
        sectionItems = {QStringLiteral("All Sections")};
        sectionData = {0};
        for (int i = 1; i <= SectionsOfSessionShown(); ++i) {
            sectionItems << QStringLiteral("Section ") + SectionLetter(i);
            sectionData.push_back(i);
        }
        sectionIndex = 0;
        sectionsVisible = true;
    }
}

void EntryController::ShowLeadsClicked(bool ticked)
{
    if (Busy)
        return;
    cCompTypeRegSettings settings(*s_.registry, s_.result->CurrentCompType());
    settings.WriteThroughUpdates = true;
    settings.ExtendedOption(kShowLeadsOption, ticked);
    CompetitionTypeChanged();
    AbortInputBox();
    UpdateSummary(false);
}

// ---- The list ----

void EntryController::UpdateSummary(bool remember)
{
    ScoreBoardShown();
    // A line typed and not stored (refused) stays in the list of its board as typed,
    // until the director empties it or answers for it: a line stored elsewhere on the
    // board builds the list again around it.
    const std::vector<KeptLine> kept = UnstoredLinesKept();
    // The editor keeps what the director typed there; text it was only showing is read
    // again from its cell, which the list built again may have changed.
    const bool typedInEditor = EditorChanged || refusedCell_ == CellAt{EditRow, EditColumn};
    ResultTexts.clear();
    ResultTextIndex = 0;
    Lines.clear();
    typedResults_.clear();
    lineRefusals_.clear();
    refusedCell_ = {};
    grid.SetRowCount(1);
    int row = 1;
    int precedent = s_.competition->MovementType() == MovementKind::kNone ? PrecedentBoard(CurrentBoard) : 0;
    if (SectionShown != 0) {
        FillSectionLines(SectionShown, row, precedent, remember);
    } else {
        for (int section = 1; section <= SectionsOfSessionShown(); ++section)
            FillSectionLines(section, row, precedent, remember);
    }
    ShowPrecedent(precedent);
    Lines.emplace_back();
    grid.SetRowCount(row + 1);
    grid.ClearRow(row);
    listShown_ = {CurrentBoard, SessionValue, SectionShown};
    PutBackKept(kept);
    if (EditRow >= 1 && editorVisible && !typedInEditor) {
        FillEditor(EditRow, EditColumn);
        editor.SetSelection(0, static_cast<int>(editor.Text().size()));
    }
    // The lines shown again clear the status line; the editor on a refused line keeps
    // showing why.
    if (const auto refusal = lineRefusals_.find(EditRow);
        EditRow >= 1 && editorVisible && refusal != lineRefusals_.end() && ErrorMessage.isEmpty()) {
        SetErrorMessage(refusal->second);
        editorTip = refusal->second;
        editorPink = true;
    }
}

std::vector<EntryController::KeptLine> EntryController::UnstoredLinesKept() const
{
    std::vector<KeptLine> kept;
    if (!(listShown_ == ListKey{CurrentBoard, SessionValue, SectionShown}))
        return kept;
    for (int row = 1; row <= static_cast<int>(Lines.size()) && row < grid.RowCount(); ++row) {
        const cResultEntryData& record = Lines[static_cast<size_t>(row - 1)];
        if (!record.Changed || LineScoresEmpty(row))
            continue;
        KeptLine line{record, {}, {}, {}};
        for (int column = 0; column < columns.Count; ++column)
            line.cells << grid.CellText(row, column);
        if (const auto typed = typedResults_.find(row); typed != typedResults_.end())
            line.typed = typed->second;
        if (const auto refusal = lineRefusals_.find(row); refusal != lineRefusals_.end())
            line.refusal = refusal->second;
        kept.push_back(line);
    }
    return kept;
}

void EntryController::PutBackKept(const std::vector<KeptLine>& kept)
{
    for (const KeptLine& line : kept) {
        // The same line of the list: the new line at its foot, or the line of the same
        // competitors, box and kind.
        int at = 0;
        for (int row = 1; row <= static_cast<int>(Lines.size()) && at == 0; ++row) {
            const cResultEntryData& record = Lines[static_cast<size_t>(row - 1)];
            const bool same = line.record.LineType() == kEntryControllerBlankLine
                                  ? record.LineType() == kEntryControllerBlankLine
                                  : record.LineType() == line.record.LineType() && record.boxNo() == line.record.boxNo()
                                        && record.OriginalNS == line.record.OriginalNS
                                        && record.OriginalEW == line.record.OriginalEW
                                        && record.OriginalSouth == line.record.OriginalSouth
                                        && record.OriginalWest == line.record.OriginalWest;
            if (same && !record.Changed)
                at = row;
        }
        if (at == 0)
            continue;
        for (int column = 0; column < columns.Count; ++column)
            grid.SetCellText(at, column, line.cells.value(column));
        Lines[static_cast<size_t>(at - 1)].Changed = true;
        if (!line.typed.typed.isEmpty())
            typedResults_[at] = line.typed;
        if (!line.refusal.isEmpty())
            lineRefusals_[at] = line.refusal;
    }
}

// Under IMPs a board's points are its own: the board shown is scored again after a
// change, so that the IMP columns follow each line as it is stored (a teams board as
// soon as the twin table's result is in). Its problems are the scoring run's to
// report, which scores the whole event when entry ends; the list of them stays as it
// was. Match points and aggregates wait for that run: their points follow the field.
void EntryController::ScoreBoardShown()
{
    cResult& result = *s_.result;
    if (CurrentBoard <= 0 || result.Scoring() != ScoringMethod::kImps || SessionValue != result.CurrentSession())
        return;
    Anomalies* const anomalies = std::exchange(result.services().anomalies, nullptr);
    const auto restore = qScopeGuard([&] { result.services().anomalies = anomalies; });
    cBoardIndex index(*s_.env);
    for (cBoard* b = index.BOF(SessionValue, false, 0, 0, CurrentBoard, false); !index.AtEOF(); b = index.NextBoard())
        if (b && !b->ScoredUp())
            b->ScoreUp(result.TopForSession(SessionValue), ScoringMethod::kImps, result.SectionFilter);
}

void EntryController::FillSectionLines(int section, int& row, int& precedent, bool remember)
{
    const int session = SessionValue;
    const int board = CurrentBoard;
    const bool individual = s_.competition->Individual();
    std::vector<cResultEntryData> records;

    if (const MovementView* movement = MovementOf(section)) {
        const bool sorted = s_.result->SortOrder() == 0;
        cBoardIndex index(*s_.env);
        for (index.BOF(session, true, 0, section, board, false); !index.AtEOF(); index.NextBoard()) {
            const int box = index.boxNo();
            for (const TravellerPairing& p : tableCards_.GetTravellerInfo(*movement, board, box, sorted)) {
                const auto label = [&](int number) {
                    if (number <= 0)
                        return QString();
                    int sec = 0;
                    int within = 0;
                    s_.competition->SplitOutSectionAndNumber(number, session, sec, within);
                    return SuggestionLabel(*s_.competition, section, within);
                };
                cResultEntryData record;
                record.setBoxNo(static_cast<qint16>(box));
                record.OriginalNS = label(p.ns);
                record.OriginalEW = label(p.ew);
                if (individual) {
                    record.OriginalSouth = label(p.south);
                    record.OriginalWest = label(p.west);
                }
                records.push_back(record);
            }
        }
    }

    bool precedentExists = false;
    if (precedent > 0) {
        if (cBoard* from = BoardIn(*s_.env->results, precedent, 0, session, false)) {
            precedentExists = true;
            for (int i = 1; i <= from->ScoreLines(); ++i) {
                cResultEntryData record;
                record.setBoxNo(0);
                record.OriginalNS = QString::number(from->NSPair(i));
                record.OriginalEW = QString::number(from->EWPair(i));
                record.SetLeadString(from->LeadCard(i));
                if (individual) {
                    record.OriginalSouth = QString::number(from->SouthPlayer(i));
                    record.OriginalWest = QString::number(from->WestPlayer(i));
                }
                records.push_back(record);
            }
        }
    }

    // A movement's lines all stay, each stored line it does not suggest after them: a
    // pair mistyped leaves the lines it should have gone on in view, still to be typed.
    const size_t suggested = records.size();
    const bool movementLines = suggested > 0 && !precedentExists;
    const int maxBox = s_.competition->MaxMovementBox(session);
    cBoardIndex stored(*s_.env);
    for (cBoard* b = stored.BOF(session, false, 0, 0, board, false); !stored.AtEOF(); b = stored.NextBoard()) {
        if (!b)
            continue;
        for (int i = 1; i <= b->ScoreLines(section); ++i)
            if (const std::optional<cResultEntryData> line = b->GetResultData(i, section, false))
                MergeStoredLine(records, *line, maxBox, *s_.competition, movementLines);
    }
    RemoveClashingSuggestions(records);
    if (movementLines) {
        std::vector<cResultEntryData> extra(records.begin() + static_cast<std::ptrdiff_t>(suggested), records.end());
        records.resize(suggested);
        // The movement's lines keep their places (by North-South pair when sorted, as
        // the movement gives them), whichever way round a result was typed on one.
        if (s_.result->SortOrder() == 0)
            SortByBoxAndPair(extra);
        records.insert(records.end(), extra.begin(), extra.end());
    } else if (s_.result->SortOrder() == 0) {
        SortByBoxAndPair(records);
    }

    for (const cResultEntryData& record : records) {
        Lines.push_back(record);
        if (grid.RowCount() < row + 1)
            grid.SetRowCount(row + 1);
        ShowLine(row, remember);
        ++row;
    }
    if (precedentExists && !AnySuggestionLeft(records)) {
        SetErrorMessage(QStringLiteral("No more suitable pairings on board ") + QString::number(precedent));
        precedent = 0;
    }
}

void EntryController::ShowLine(int row, bool remember)
{
    if (row < 1 || row > static_cast<int>(Lines.size()))
        return;
    cResultEntryData& record = Lines[static_cast<size_t>(row - 1)];
    typedResults_.erase(row);
    lineRefusals_.erase(row);
    const QStringList cells = columns.LineCells(record);
    for (int column = 0; column < columns.Count; ++column)
        grid.SetCellText(row, column, cells.value(column));
    QString result = record.OriginalContract();
    if (result.isEmpty())
        result = record.OriginalNSScore;
    if (result.isEmpty())
        result = QStringLiteral("-") + record.OriginalEWScore;
    if (remember && result != QStringLiteral("-"))
        LastOriginalResult = result;
    record.Changed = false;
    SetErrorMessage(QString());
    if (!result.isEmpty() && result != QStringLiteral("-")) {
        const bool known = std::any_of(ResultTexts.begin(), ResultTexts.end(), [&](const QString& text) {
            return text.compare(result, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            ResultTexts << result;
    }
}

int EntryController::PrecedentBoard(int board) const
{
    if (s_.competition->MovementType() != MovementKind::kNone)
        return 0;
    const int perSet = s_.competition->DefaultBoardsPerSet();
    if (perSet <= 1 || board < 1)
        return 0;
    const int first =
        FirstOfBlock(BlockNumber(static_cast<qint16>(board), static_cast<qint16>(perSet)), static_cast<qint16>(perSet));
    for (int b = first; b < first + perSet; ++b)
        if (b != board && s_.result->BoardHasScoreLines(b, 0))
            return b;
    return 0;
}

void EntryController::ShowPrecedent(int precedent)
{
    precedentGreen = precedent >= 1;
    if (s_.competition->MovementType() != MovementKind::kNone)
        PrecedentPrompt = QStringLiteral("Taking competitor numbers from movement card");
    else if (precedent >= 1)
        PrecedentPrompt = QStringLiteral("Taking competitor numbers from board ") + QString::number(precedent);
    else
        PrecedentPrompt = QStringLiteral("Green light=precedent available for pair nos.");
}

void EntryController::FirstIncompleteBoard(bool goFirstEmptyLine)
{
    // The session the window shows, which need not be the main window's.
    const int session = SessionValue;
    const int filter = s_.result->SectionFilter;
    cBoardIndex index(*s_.env);
    for (cBoard* b = index.BOF(session, true, 0, filter, 0, false); !index.AtEOF(); b = index.NextBoard()) {
        if (!b || !b->AllScoresPresent(2)) {
            SetBoardNo(index.boardNo(), goFirstEmptyLine);
            return;
        }
    }
    if (s_.competition->MovementType() != MovementKind::kNone) {
        int highest = 0;
        for (int section = 1; section <= s_.competition->NumberOfSections(static_cast<qint16>(session)); ++section) {
            if (filter != 0 && section != filter)
                continue;
            if (const MovementView* movement = s_.competition->GetMovement(section, session).get())
                highest = std::max(highest, tableCards_.HighestKnownBoard(*movement));
        }
        SetBoardNo(std::max(highest, 1), goFirstEmptyLine);
        return;
    }
    // Only a one-session event goes without a movement: its session is the one shown.
    // The highest board of any box (-1): boards read back or moved keep their boxes.
    SetBoardNo(s_.result->MaxBoardNo(-1, 0, false) + 1, goFirstEmptyLine);
}

int EntryController::FirstEmptyLine(int firstLine) const
{
    for (int row = std::max(firstLine, 1); row <= grid.RowCount() - 2; ++row)
        if (columns.LineResultText(grid, row).isEmpty())
            return row;
    return 0;
}

bool EntryController::BoardLinesAllIn() const
{
    return CurrentBoard >= 1 && s_.competition->MovementType() != MovementKind::kNone && FirstEmptyLine(1) == 0;
}

void EntryController::GoFirstEmptyLine(int firstLine)
{
    if (const int row = FirstEmptyLine(firstLine); row >= 1) {
        GoToCell(row, columns.ResultCol);
        return;
    }
    if (s_.competition->MovementType() != MovementKind::kNone) {
        // The lines above still without a result come next: the editor closes only
        // when every line has one.
        if (const int row = FirstEmptyLine(1); row >= 1)
            GoToCell(row, columns.ResultCol);
        else
            AbortInputBox();
        return;
    }
    const int last = grid.RowCount() - 1;
    for (int column = 0; column < columns.ResultCol; ++column) {
        if (grid.CellText(last, column).isEmpty()) {
            GoToCell(last, column);
            return;
        }
    }
    GoToCell(last, columns.ResultCol);
}

void EntryController::SelectSection(int section)
{
    {
        BusyScope busy(Busy);
        if (section != 0 && (section < 1 || section > SectionsOfSessionShown()))
            return;
        SectionShown = section;
        const auto it = std::find(sectionData.begin(), sectionData.end(), section);
        if (it != sectionData.end())
            sectionIndex = static_cast<int>(it - sectionData.begin());
    }
    UpdateSummary(false);
    GoFirstEmptyLine(1);
}

void EntryController::SectionsListClicked(int index)
{
    if (Busy)
        return;
    if (index < 0 || index >= static_cast<int>(sectionData.size()))
        index = 0;
    // Another section's lines replace the list: a result typed and not stored is asked
    // about first, and kept with the section shown when the director stays.
    if (!LeaveUnstoredLines())
        return;
    sectionIndex = index;
    SectionShown = sectionData.empty() ? 0 : sectionData[static_cast<size_t>(index)];
    WorkingSection = SectionShown;
    UpdateSummary(false);
    GoFirstEmptyLine(1);
}

// ---- Board sets in barometer order ----

int EntryController::CountLines(int board, int box) const
{
    const cBoard* b = BoardIn(*s_.env->results, board, box, SessionValue, false);
    return b ? b->ScoreLines() : 0;
}

void EntryController::GoToSetEnd(int board, bool lastBoard)
{
    const cBoardRange range = s_.competition->BoardRangeInfo(WorkingSection, SessionValue, board, LineBox);
    SetBoardNo(lastBoard ? range.HighBoardNo : range.LowBoardNo, false);
}

void EntryController::NextBoardInEntryOrder()
{
    const cBoardRange range = s_.competition->BoardRangeInfo(WorkingSection, SessionValue, CurrentBoard, LineBox);
    int most = 0;
    for (int b = range.LowBoardNo; b <= range.HighBoardNo; ++b)
        most = std::max(most, CountLines(b, range.boxNo));
    if (most == 0) {
        if (range.BoardsInSet() > 1 && CurrentBoard >= range.HighBoardNo)
            SetBoardNo(range.LowBoardNo, false);
        else
            SetBoardNo(CurrentBoard + 1, false);
        return;
    }
    int fewest = most;
    int fewestBoard = 0;
    for (int b = range.LowBoardNo; b <= range.HighBoardNo; ++b) {
        const int count = CountLines(b, range.boxNo);
        if (count < fewest) {
            fewest = count;
            fewestBoard = b;
        }
    }
    if (fewestBoard > 0) {
        SetBoardNo(fewestBoard, false);
        return;
    }
    if (s_.competition->MovementType() == MovementKind::kNone) {
        SetBoardNo(CurrentBoard + 1, false);
        return;
    }
    int highest = 0;
    int maxBox = 0;
    for (int section = 1; section <= SectionsOfSessionShown(); ++section) {
        if (SectionShown != 0 && section != SectionShown)
            continue;
        if (const MovementView* movement = MovementOf(section)) {
            highest = std::max(highest, tableCards_.HighestKnownBoard(*movement));
            maxBox = std::max(maxBox, tableCards_.MaxBoxNo(*movement));
        }
    }
    if (highest < 1) {
        SetBoardNo(CurrentBoard + 1, false);
        return;
    }
    int b = range.HighBoardNo;
    for (int steps = 0; steps <= highest; ++steps) {
        b = b >= highest ? 1 : b + 1;
        if (b == range.LowBoardNo)
            break;
        int total = 0;
        for (int box = 0; box <= maxBox; ++box)
            total += CountLines(b, box);
        if (total < most) {
            SetBoardNo(b, false);
            return;
        }
    }
    SetBoardNo(CurrentBoard + 1, false);
}

// ---- The cell editor ----

void EntryController::SetErrorMessage(const QString& text)
{
    const bool beep = !text.isEmpty() && text != ErrorMessage;
    ErrorMessage = text;
    if (beep && s_.beeper)
        s_.beeper->beep(kBeepHz, kBeepMs);
}

QString EntryController::CellEditorText(int row, int column) const
{
    if (column >= columns.ResultCol && column != columns.LeadCol) {
        // The line's own result, or nothing: a result of another line is never carried here.
        const QString text = columns.LineResultText(grid, row);
        return column == columns.EWScoreCol ? NegateText(text) : text;
    }
    return grid.CellText(row, column);
}

void EntryController::FillEditor(int row, int column)
{
    BusyScope busy(Busy);
    editor.SetText(CellEditorText(row, column));
}

void EntryController::MoveInputBox(int row, int column, const QString& given)
{
    if (row < 1) {
        AbortInputBox();
        return;
    }
    // On a line typed and refused, still not stored, the reason shows again.
    QString message = given;
    if (const auto refusal = lineRefusals_.find(row); message.isEmpty() && refusal != lineRefusals_.end()
                                                      && row <= static_cast<int>(Lines.size())
                                                      && Lines[static_cast<size_t>(row - 1)].Changed)
        message = refusal->second;
    SetErrorMessage(message);
    editorTip = message;
    editorPink = !message.isEmpty();
    const bool stays = row == EditRow && column == EditColumn;
    if (!stays) {
        EditRow = row;
        EditColumn = column;
        refusedCell_ = {};
        FillEditor(row, column);
    }
    editorVisible = true;
    // Refused where it was typed, the text is mended where it stands: the caret at its
    // end with nothing selected, so BackSpace takes one character, not the whole text.
    if (stays && !given.isEmpty())
        editor.SetSelection(static_cast<int>(editor.Text().size()), 0);
    else
        editor.SetSelection(0, static_cast<int>(editor.Text().size()));
    EditorChanged = false;
    if (s_.view)
        s_.view->FocusEditor();
}

void EntryController::AbortInputBox()
{
    EditRow = 0;
    editorVisible = false;
}

void EntryController::ReopenCellEditor()
{
    const int row = EditRow;
    const int column = EditColumn;
    EditRow = 0;
    MoveInputBox(row, column, QString());
}

void EntryController::GoToCell(int row, int column)
{
    const bool visible = s_.view && s_.view->Visible();
    if (visible && row >= 1 && column >= 0 && column <= columns.EWScoreCol)
        MoveInputBox(row, column, QString());
    else
        AbortInputBox();
}

CommitOutcome EntryController::CommitCell(bool force)
{
    if (!force && !EditorChanged)
        return CommitOutcome::Nothing;
    if (EditRow < 1 || EditRow >= grid.RowCount() || EditRow > static_cast<int>(Lines.size()))
        return CommitOutcome::Nothing;
    cResultEntryData& record = Lines[static_cast<size_t>(EditRow - 1)];
    const int row = EditRow;
    const CellCommit commit =
        CommitCellText(grid, columns, row, EditColumn, editor.Text(), record.LineType(), *s_.scoreText);
    if (commit.changed)
        record.Changed = true;
    if (!commit.resultRead.isEmpty())
        typedResults_[row] = {commit.resultRead, grid.CellText(row, columns.ResultCol)};
    else if (LineScoresEmpty(row))
        typedResults_.erase(row);
    if (!commit.message.isEmpty())
        MoveInputBox(row, commit.messageColumn, commit.message);
    if (!commit.message.isEmpty() && commit.outcome != CommitOutcome::IllegalResult)
        lineRefusals_[row] = commit.message;
    if (commit.outcome == CommitOutcome::IllegalResult)
        refusedCell_ = {row, EditColumn};
    return commit.outcome;
}

void EntryController::EditorTextChanged()
{
    if (Busy)
        return;
    // The editor keeps every key typed: its whole text is read when the cell is committed.
    EditorChanged = true;
    editorPink = false;
    if (EditColumn >= columns.ResultCol || EditColumn == columns.LeadCol || EditColumn == columns.BoxCol)
        return;
    const int side = (EditColumn == columns.NSCol || EditColumn == columns.SouthCol) ? 1 : 2;
    const std::optional<cCompetitorID> id = s_.competition->ParseCompetitorInput(editor, Busy, side);
    if (EditColumn == columns.NSCol) {
        LineBox = 0;
        if (id && s_.competition->MovementType() == MovementKind::kFullCards && id->SectionAndNumber() > 0)
            LineBox = s_.competition->BoxPlayedBy(id->SectionAndNumber(), false, SessionValue);
    }
}

// "?" in a result cell opens the Score Calculator on the cell's text; the key is not typed.
bool EntryController::OpenCalculatorKey()
{
    if (EditRow < 1 || EditColumn < columns.ResultCol || EditColumn == columns.LeadCol || !s_.view)
        return false;
    qint16 board = static_cast<qint16>(CurrentBoard);
    s_.view->OpenScoreCalculator(editor, board);
    return true;
}

// ---- Lines ----

bool EntryController::LineHasCompetitors(int row) const
{
    if (row < 1)
        return false;
    if (grid.CellText(row, columns.NSCol).isEmpty() || grid.CellText(row, columns.EWCol).isEmpty()
        || columns.LineResultText(grid, row).isEmpty())
        return false;
    if (s_.competition->Individual())
        return !grid.CellText(row, columns.SouthCol).isEmpty() && !grid.CellText(row, columns.WestCol).isEmpty();
    return true;
}

bool EntryController::LineScoresEmpty(int row) const
{
    for (int column = columns.ResultCol; column <= columns.EWScoreCol; ++column)
        if (column != columns.LeadCol && !grid.CellText(row, column).isEmpty())
            return false;
    return true;
}

// A typed line on its way to its board: its competitors, its score and its box.
struct EntryController::TypedLine {
    int row = 0;
    LineCompetitors competitors;
    bool anyPresent = false;
    qint16 status = 3;  // 3: no score typed
    QString description;
    bool mayBeMissing = true;  // a competitor may be left out
    int ns = 0;
    int ew = 0;
    int south = 0;
    int west = 0;
    int section = 0;  // the section of the line's competitors, once one is known
    int box = 0;
    bool westBeforeEast = false;
};

bool EntryController::CheckAndStoreLine(int row)
{
    const bool individual = s_.competition->Individual();
    s_.scoreText->ParsingError.clear();
    SetErrorMessage(QString());
    if (row < 1 || row > static_cast<int>(Lines.size()))
        return false;

    TypedLine line;
    line.row = row;
    line.competitors.ns = s_.competition->ParseCompetitorCell(grid, row, columns.NSCol, 1);
    line.competitors.ew = s_.competition->ParseCompetitorCell(grid, row, columns.EWCol, 2);
    if (individual) {
        line.competitors.south = s_.competition->ParseCompetitorCell(grid, row, columns.SouthCol, 1);
        line.competitors.west = s_.competition->ParseCompetitorCell(grid, row, columns.WestCol, 2);
    }
    cResultEntryData& record = Lines[static_cast<size_t>(row - 1)];
    line.anyPresent = line.competitors.ns || line.competitors.ew || line.competitors.south || line.competitors.west;

    if (!CheckLineScore(line, record) || !CheckLineSeats(line) || !FindLineBox(line) || !PairsMeetOrStored(line))
        return false;
    const std::optional<qint32> code = StoreTypedLine(line, record);
    return code && AnswerStoredLine(line, *code);
}

bool EntryController::RefuseLine(int row, int column, const QString& message)
{
    lineRefusals_[row] = message;
    MoveInputBox(row, column, message);
    return false;
}

// The typed score, or a deletion when a stored line's score cells were emptied; false
// (and the editor on the score) for an illegal score.
bool EntryController::CheckLineScore(TypedLine& line, const cResultEntryData& record)
{
    if (LineScoresEmpty(line.row)) {
        if (record.LineType() == kEntryControllerStoredLine && line.anyPresent) {
            line.status = kDeleteRequest;
            line.mayBeMissing = false;
        }
        return true;
    }
    const QString resultText = columns.LineResultText(grid, line.row);
    line.status = s_.scoreText->ValidateScore(resultText, line.description, 0);
    // "Not Played" is what both a board and a round not played show: the text typed
    // says which, while the cell still shows what it was read as.
    if (const auto typed = typedResults_.find(line.row);
        line.status == nsscore::kNotPlayed && typed != typedResults_.end() && typed->second.shown == resultText) {
        QString description;
        if (s_.scoreText->ValidateScore(typed->second.typed, description, 0) == nsscore::kNotPlayedToo) {
            line.status = nsscore::kNotPlayedToo;
            line.description = description;
        }
    }
    if (line.status == kIllegalScore) {
        RefuseLine(line.row, columns.ResultCol, QStringLiteral("Illegal Score.  ") + s_.scoreText->ParsingError);
        refusedCell_ = {line.row, columns.ResultCol};
        return false;
    }
    line.mayBeMissing = s_.result->Scoring() == ScoringMethod::kAggregate && line.status == kAward && line.anyPresent;
    return true;
}

// Every competitor named, unless an award may leave some out, and all of one section;
// that section becomes the working one.
bool EntryController::CheckLineSeats(TypedLine& line)
{
    cCompetition& competition = *s_.competition;
    const int session = SessionValue;  // the line goes to the session shown
    if (!line.competitors.ns) {
        if (!line.mayBeMissing)
            return RefuseLine(line.row, columns.NSCol,
                              competition.Individual() ? QStringLiteral("North not specified or Illegal.")
                                                       : QStringLiteral("NS not specified or illegal."));
    } else {
        line.ns = line.competitors.ns->SectionAndNumber();
        line.section = competition.GetPlayersSection(line.ns, session);
    }
    const auto seat = [&](const std::optional<cCompetitorID>& id, int column, const QString& name, int& number) {
        number = 0;
        if (!id) {
            if (!line.mayBeMissing)
                return RefuseLine(line.row, column, name + QStringLiteral(" not specified or Illegal."));
            return true;
        }
        number = id->SectionAndNumber();
        const int section = competition.GetPlayersSection(number, session);
        if (line.section >= 1 && section != line.section)
            return RefuseLine(line.row, column, name + QStringLiteral(" is playing in a different section"));
        if (line.section < 1)
            line.section = section;
        return true;
    };
    if (competition.Individual()) {
        if (!seat(line.competitors.south, columns.SouthCol, QStringLiteral("South"), line.south)
            || !seat(line.competitors.ew, columns.EWCol, QStringLiteral("East"), line.ew)
            || !seat(line.competitors.west, columns.WestCol, QStringLiteral("West"), line.west))
            return false;
    } else if (!seat(line.competitors.ew, columns.EWCol, QStringLiteral("EW"), line.ew)) {
        return false;
    }
    if (line.section >= 1)
        WorkingSection = line.section;
    return true;
}

// The box the line's pairs play, unless the box cell names one; false when NS and EW
// play different boxes.
bool EntryController::FindLineBox(TypedLine& line)
{
    const cCompetition& competition = *s_.competition;
    if (line.ns != 0) {
        line.box = competition.BoxPlayedBy(line.ns, false, SessionValue);
        if (line.ew != 0 && competition.BoxPlayedBy(line.ew, true, SessionValue) != line.box)
            return RefuseLine(line.row, columns.EWCol, QStringLiteral("NS and EW not playing the same box of boards"));
    } else if (line.ew != 0) {
        line.box = competition.BoxPlayedBy(line.ew, true, SessionValue);
    }
    if (columns.BoxCol >= 0) {
        const QString cell = grid.CellText(line.row, columns.BoxCol).trimmed().toUpper();
        if (!cell.isEmpty()) {
            // Boards come from no box past the last lettered one.
            QString rest = cell;
            int typed = 0;
            try {
                typed = TakeSectionLetters(rest);
            } catch (const Error&) {
                return RefuseLine(line.row, columns.BoxCol, BoardBoxRefusal(cell));
            }
            if (typed > kMaxBoardBox)
                return RefuseLine(line.row, columns.BoxCol, BoardBoxRefusal(cell.left(cell.size() - rest.size())));
            if (typed >= 1)
                line.box = typed;
        }
    }
    return true;
}

// With a movement, a result for two pairs the movement never seats against each other
// on this board (a mistyped pair, most often) is stored only when the director says so;
// a line of the board already holding those pairs was answered for before.
bool EntryController::PairsMeetOrStored(const TypedLine& line)
{
    const cCompetition& competition = *s_.competition;
    if (line.status == 3 || line.status == kDeleteRequest || line.ns == 0 || line.ew == 0 || competition.Individual()
        || competition.IsTeams())
        return true;
    const MovementView* movement = MovementOf(line.section >= 1 ? line.section : 1);
    // One pair on both sides is the board's to refuse.
    if (!movement || movement->MaxTableNo() < 1 || (line.ns == line.ew && !movement->ForcedMitchell()))
        return true;
    const int box = line.box > competition.MaxMovementBox(SessionValue) ? -1 : line.box;
    if (tableCards_.PairsMeetOnBoard(*movement, CurrentBoard, box, line.ns, line.ew))
        return true;
    if (const cBoard* board = BoardIn(*s_.env->results, CurrentBoard, line.box, SessionValue, false);
        board
        && (!board->FindScoreObject(line.ns, line.ew, 0, 0)->IsNew
            || (!movement->ForcedMitchell() && !board->FindScoreObject(line.ew, line.ns, 0, 0)->IsNew)))
        return true;
    const QString ns = grid.CellText(line.row, columns.NSCol).trimmed();
    const QString ew = grid.CellText(line.row, columns.EWCol).trimmed();
    const QString meet = QStringLiteral("Pairs %1 and %2 do not play board %3 against each other in this movement")
                             .arg(ns, ew)
                             .arg(CurrentBoard);
    if (Ask(QStringLiteral("Pairs do not meet"), meet + QStringLiteral(". Store the result anyway?")))
        return true;
    return RefuseLine(line.row, columns.EWCol, QStringLiteral("Not stored: ") + meet);
}

// Stores the line on its board (made when a score needs it); the board's result code,
// or nullopt when the director cancelled the awards.
std::optional<qint32> EntryController::StoreTypedLine(TypedLine& line, cResultEntryData& record)
{
    cBoard* board = BoardIn(*s_.env->results, CurrentBoard, line.box, SessionValue, false);
    if (!board && line.status != kDeleteRequest && line.status != 3)
        board = &NewBoardIn(*s_.env->results, CurrentBoard, line.box, SessionValue);

    // Each player is read from the box under their own seat's heading, whichever of
    // East and West the window asks for first: the seats are stored as typed.
    const LineCompetitors& competitors = line.competitors;
    line.westBeforeEast = columns.individual && columns.WestCol < columns.EWCol;

    qint32 code = boardcode::kStored;
    if (line.status == kAward) {
        std::array<qint16, 4> codes{};
        if (s_.result->Scoring() == ScoringMethod::kAggregate) {
            codes =
                AverageAwardCodes(competitors.ns.has_value(), competitors.ew.has_value(), competitors.south.has_value(),
                                  competitors.west.has_value(), s_.competition->Individual());
            code = s_.store->AddScoreInformingWirelessSystem(*board, line.ns, line.ew, line.status, line.description,
                                                             codes, line.south, line.west, kLeadNoChange);
        } else {
            code = StoreAward(*board, line.description, line.ns, line.ew, line.south, line.west);
            if (code < 0)
                return std::nullopt;
        }
    } else if (line.status != 3 && board) {
        QString lead = kLeadNoChange;
        if (columns.LeadCol >= 1) {
            record.SetLeadString(grid.CellText(line.row, columns.LeadCol));
            lead = record.LeadString();
        }
        // A round not played replaces a played result on another board of the set only
        // when the director says so: this board is stored as not played, and the
        // others are marked but those kept.
        const std::vector<int> kept =
            line.status == nsscore::kNotPlayedToo ? RoundBoardsKept(*board, line) : std::vector<int>{};
        const qint16 status = kept.empty() ? line.status : nsscore::kNotPlayed;
        code = s_.store->AddScoreInformingWirelessSystem(*board, line.ns, line.ew, status, line.description, {},
                                                         line.south, line.west, lead);
        if (!kept.empty() && code == boardcode::kStored)
            board->MarkRoundUnplayed(*board->FindScoreObject(line.ns, line.ew, line.south, line.west), kept);
    }
    return code;
}

std::vector<int> EntryController::RoundBoardsKept(const cBoard& board, const TypedLine& line)
{
    std::vector<int> kept;
    const QString seats = grid.CellText(line.row, columns.NSCol).trimmed() + QStringLiteral(" v. ")
                          + grid.CellText(line.row, columns.EWCol).trimmed();
    for (const int other : board.RoundBoardsWithResults(line.ns, line.ew, line.south, line.west)) {
        const QString text = QStringLiteral(
                                 "Board %1 already holds a result for %2. Replace it with Not Played "
                                 "(round not played)?")
                                 .arg(other)
                                 .arg(seats);
        if (!Ask(QStringLiteral("Replace result?"), text))
            kept.push_back(other);
    }
    return kept;
}

// What follows the board's answer: the summary after a store (and the news of it), or
// the message of a refusal with the editor on its cell.
bool EntryController::AnswerStoredLine(const TypedLine& line, qint32 code)
{
    // Stored, or the director declined to replace: the line is answered for, and the
    // list built again shows the board as it is.
    if (code == boardcode::kStored || code == boardcode::kReplaceDeclined) {
        Lines[static_cast<size_t>(line.row - 1)].Changed = false;
        lineRefusals_.erase(line.row);
    }
    if (code == boardcode::kStored) {
        SetErrorMessage(QString());
        if (s_.notifier)
            emit s_.notifier->resultsChanged();
        UpdateSummary(false);
        return true;
    }
    if (code == boardcode::kReplaceDeclined) {
        // Nothing was stored: the list shows the board as it is.
        UpdateSummary(false);
        return true;
    }
    const LineMessage message = StoreCodeMessage(code, columns, *s_.competition, line.competitors, line.westBeforeEast);
    if (message.text.isEmpty())
        return true;
    return RefuseLine(line.row, message.column, message.text);
}

namespace {

// The line the awards dialog edits. A new line is edited as found; a stored line through
// a copy of its codes and weighted sets, so that the board's own line changes only when
// the awards are stored (storing an award over a played result starts its sets afresh).
ScoreLinePtr AwardsWorkingLine(const ScoreLinePtr& found, qint16 boardNo)
{
    if (found->IsNew)
        return found;
    auto work = std::make_shared<cScoreLine>(found->Env());
    work->SessionNo = found->SessionNo;
    work->IsNew = false;
    work->SetNSScore(found->NSScore());
    for (int seat = 1; seat <= 4; ++seat)
        work->SetAward(seat, found->Award(seat));
    for (int seat = 1; seat <= 4; ++seat)
        if (const cWeightedScores* set = found->GetWeightedScoresForSeat(seat);
            set && found->IsNaturalOwnerOfWeightedScore(seat))
            work->GetOrCreateWeightedScoresForAward(found->Award(seat), boardNo).CopyFrom(*set);
    return work;
}

}  // namespace

qint32 EntryController::StoreAward(cBoard& board, const QString& description, int ns, int ew, int south, int west)
{
    const ScoreLinePtr line = AwardsWorkingLine(board.FindScoreObject(ns, ew, south, west), board.boardNo);
    std::array<qint16, 4> codes{};
    const bool asked = s_.awards->AskAwards(CurrentBoard, description, ns, ew, south, west, *line, codes);
    // The dialog took the release of the key that committed the line: a key that comes
    // up here from now on went down here (Enter in the board box takes its board).
    committedKeysDown_.clear();
    if (!asked)
        return -1;
    const qint32 code = s_.store->AddScoreInformingWirelessSystem(board, ns, ew, kAward, description, codes, south,
                                                                  west, kLeadNoChange);
    if (code != boardcode::kStored)
        return code;
    // The weighted scores were edited on the line the dialog was given: the stored line
    // takes them, over a result stored before as on a new line.
    const ScoreLinePtr stored = board.FindScoreObject(ns, ew, south, west);
    if (stored == line || stored->IsNew)
        return code;
    for (int seat = 1; seat <= 4; ++seat) {
        const qint16 award = codes[static_cast<size_t>(seat - 1)];
        if (award != cScoreLine::WeightedScoreIndexToPPV(seat))
            continue;
        const cWeightedScores& edited = line->GetOrCreateWeightedScoresForAward(award, board.boardNo);
        stored->GetOrCreateWeightedScoresForAward(award, board.boardNo).CopyFrom(edited);
    }
    return code;
}

// ---- Keys and controls ----

bool EntryController::KeyDown(int qtKey, Qt::KeyboardModifiers modifiers, EntryFocus focus)
{
    if (qtKey == Qt::Key_Question && focus == EntryFocus::Editor && OpenCalculatorKey())
        return true;
    const bool tab = qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab;
    if (tab && (modifiers & Qt::AltModifier))
        return false;
    if (ContractKeyDown(qtKey, modifiers, focus))
        return true;
    if (qtKey == Qt::Key_Escape)
        escapeDown_ = true;
    else if (qtKey != Qt::Key_Shift && qtKey != Qt::Key_Control && qtKey != Qt::Key_Alt && qtKey != Qt::Key_Meta)
        escapeDown_ = false;
    // Tab over a typed cell commits it and moves on as Enter does, so that a line's
    // competitors can be typed one Tab after another; over an empty cell it moves
    // right as it goes up.
    const bool tabCommits = qtKey == Qt::Key_Tab && focus == EntryFocus::Editor && EditRow >= 1
                            && !editor.Text().isEmpty() && (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) == 0;
    // Shift+Tab commits the cell as Tab does, then goes one cell left.
    if (qtKey == Qt::Key_Backtab && focus == EntryFocus::Editor && EditRow >= 1
        && (modifiers & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
        if (std::find(committedKeysDown_.begin(), committedKeysDown_.end(), qtKey) == committedKeysDown_.end())
            committedKeysDown_.push_back(qtKey);
        CommitThenMoveLeft();
        return true;
    }
    if ((IsCommitKey(qtKey) || tabCommits) && focus == EntryFocus::Editor) {
        if (std::find(committedKeysDown_.begin(), committedKeysDown_.end(), qtKey) == committedKeysDown_.end())
            committedKeysDown_.push_back(qtKey);
        CommitKey(qtKey == Qt::Key_Space);
        return true;
    }
    if (tab && focus == EntryFocus::Editor)
        return TabInEditor(qtKey, modifiers);
    // B goes to the board box as it comes up. Over a cell nothing was typed into it is
    // that command alone; after typing it is kept as typed, as every key is.
    if (qtKey == Qt::Key_B && focus == EntryFocus::Editor && (modifiers & (Qt::ControlModifier | Qt::AltModifier)) == 0
        && EditRow >= 1 && editor.Text() == CellEditorText(EditRow, EditColumn))
        return true;
    // Past the last line a board's movement gives it no box takes what is typed (the
    // hidden cell editor may still have the focus): say so, and where the next board
    // is chosen, rather than let the keys go unseen. (B goes to the board box as it
    // comes up.)
    const bool typed = ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
                       && qtKey != Qt::Key_B && (modifiers & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (typed && focus != EntryFocus::BoardBox && EditRow < 1 && BoardLinesAllIn()) {
        SetErrorMessage(QStringLiteral("Board %1 has all its lines. Type the next board's number in the board box "
                                       "(B, or Page Down for the next board), or click a line to change it.")
                            .arg(CurrentBoard));
        return true;
    }
    if (qtKey == Qt::Key_Space && EditRow >= 1)
        editor.SetSelection(static_cast<int>(editor.Text().size()), 0);
    return IsNavigationKey(qtKey);
}

bool EntryController::KeyUp(int qtKey, Qt::KeyboardModifiers modifiers, EntryFocus focus)
{
    if (qtKey == Qt::Key_Tab && (modifiers & Qt::AltModifier))
        return false;
    const bool modifier = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;

    if (const auto down = std::find(contractKeysDown_.begin(), contractKeysDown_.end(), qtKey);
        down != contractKeysDown_.end()) {
        // It acted as it went down.
        contractKeysDown_.erase(down);
        return true;
    }
    if (EditRow >= 1 && EditColumn >= columns.ResultCol && !(modifiers & Qt::ControlModifier)) {
        const ContractKey key = ContractKeyFor(qtKey, modifiers);
        if (key.keyCode != 0 && ContractArrowKey(editor, key.keyCode, key.shift))
            return true;
    }
    if (qtKey == Qt::Key_F3) {
        if (ResultTexts.isEmpty() || EditRow < 1 || EditColumn != columns.ResultCol)
            return false;
        const int count = static_cast<int>(ResultTexts.size());
        for (int step = 0; step < count; ++step) {
            const int at = (ResultTextIndex + step) % count;
            if (ResultTexts[at].compare(editor.Text(), Qt::CaseInsensitive) != 0) {
                ResultTextIndex = at + 1;
                BusyScope busy(Busy);
                editor.SetText(ResultTexts[at]);
                editor.SetSelection(0, static_cast<int>(ResultTexts[at].size()));
                return true;
            }
        }
        return false;
    }
    if (const auto down = std::find(committedKeysDown_.begin(), committedKeysDown_.end(), qtKey);
        down != committedKeysDown_.end()) {
        // It committed as it went down.
        committedKeysDown_.erase(down);
        return true;
    }
    // A blank typed after a board number stays in the box, which is read whole at Enter:
    // "1 2" names no board, neither 1 nor 12.
    if (qtKey == Qt::Key_Space && focus == EntryFocus::BoardBox && boardBox.Text().contains(u' '))
        return true;
    if (IsCommitKey(qtKey))
        return CommitKeyUpElsewhere(focus);
    switch (qtKey) {
    case Qt::Key_Up:
        if (EditRow >= 2) {
            GoToCell(EditRow - 1, EditColumn);
            return true;
        }
        return false;
    case Qt::Key_Down:
        if (EditRow >= 1 && EditRow < grid.RowCount() - 1) {
            GoToCell(EditRow + 1, EditColumn);
            return true;
        }
        return false;
    case Qt::Key_Left:
        if (EditRow >= 1 && EditColumn > 0 && (editor.Text().isEmpty() || modifier)) {
            GoToCell(EditRow, EditColumn - 1);
            return true;
        }
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Only a Tab that went down in the editor and stayed in the table moves it: one
        // that went down elsewhere, or left the table, has moved the focus already.
        return std::exchange(tabKeptInTable_, false) && MoveRight(modifier);
    case Qt::Key_Right:
        return MoveRight(modifier);
    case Qt::Key_Escape:
        return EscapeKey(modifiers);
    case Qt::Key_PageUp:
        if (s_.competition->BarometerEntryOrder)
            GoToSetEnd(CurrentBoard, false);
        else if (CurrentBoard >= 2)
            SetBoardNo(CurrentBoard - 1, false);
        return true;
    case Qt::Key_PageDown:
        if (s_.competition->BarometerEntryOrder)
            GoToSetEnd(CurrentBoard, true);
        else
            SetBoardNo(CurrentBoard + 1, false);
        return true;
    case Qt::Key_Home:
        if (CurrentBoard != 1)
            SetBoardNo(1, false);
        return true;
    case Qt::Key_End:
        FirstIncompleteBoard(false);
        return true;
    default:
        break;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        const int section = qtKey - Qt::Key_A + 1;
        if ((modifiers & Qt::ControlModifier) && SectionsOfSessionShown() >= 2 && section <= SectionsOfSessionShown()) {
            if (LeaveUnstoredLines())
                SelectSection(section);
            return true;
        }
        if (qtKey == Qt::Key_B) {
            if (s_.view)
                s_.view->FocusBoardBox();
            return true;
        }
    }
    return false;
}

// Enter or Space up that went down elsewhere.
bool EntryController::CommitKeyUpElsewhere(EntryFocus focus)
{
    // Down in the editor it would have committed; it went down elsewhere. In the
    // board box the typed board is taken first, as leaving the box takes it; a
    // text that is no board keeps its reason on the status line.
    QString refusal;
    boardKept_ = false;
    if (focus == EntryFocus::BoardBox)
        refusal = BoardBoxLostFocus();
    // A board kept for a result not stored keeps the editor on that line, and a
    // result typed in the editor and not stored keeps it there too.
    const bool kept = std::exchange(boardKept_, false);
    if (focus != EntryFocus::Editor && !kept && !EditorHoldsUnstoredText())
        GoFirstEmptyLine(1);
    else if (focus != EntryFocus::Editor && EditorHoldsUnstoredText() && s_.view)
        s_.view->FocusEditor();
    if (!refusal.isEmpty())
        SetErrorMessage(refusal);
    return true;
}

// Ctrl keys of a contract act as they go down, before the text box sees them (its own
// Ctrl+U would empty the cell), and whichever of the two keys then comes up first.
bool EntryController::ContractKeyDown(int qtKey, Qt::KeyboardModifiers modifiers, EntryFocus focus)
{
    if (!(modifiers & Qt::ControlModifier) || focus != EntryFocus::Editor || EditRow < 1
        || EditColumn < columns.ResultCol)
        return false;
    const ContractKey key = ContractKeyFor(qtKey, modifiers);
    if (key.keyCode == 0 || !ContractArrowKey(editor, key.keyCode, key.shift))
        return false;
    if (std::find(contractKeysDown_.begin(), contractKeysDown_.end(), qtKey) == contractKeysDown_.end())
        contractKeysDown_.push_back(qtKey);
    return true;
}

bool EntryController::MovesRight(bool modifier) const
{
    return EditRow >= 1 && EditColumn < columns.EWScoreCol && (editor.Text().isEmpty() || modifier);
}

bool EntryController::MoveRight(bool modifier)
{
    if (!MovesRight(modifier))
        return false;
    GoToCell(EditRow, EditColumn + 1);
    return true;
}

// Off a line, Esc ends entry as Done does; only an Esc that went down here, not the
// release of one that closed a box in front. On a line it undoes the cell's typing.
bool EntryController::EscapeKey(Qt::KeyboardModifiers modifiers)
{
    if (EditRow < 1 && std::exchange(escapeDown_, false)) {
        Done();
        return true;
    }
    escapeDown_ = false;
    return EscapeInEditor(modifiers);
}

// Tab and Shift+Tab (Ctrl held or not) in the editor: where the editor moves one column
// right as the key comes up, the table keeps it; anywhere else the focus goes on to the
// control after the table (before it, with Shift) as Tab does in any window.
bool EntryController::TabInEditor(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool modifier = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    tabKeptInTable_ = MovesRight(modifier);
    if (!tabKeptInTable_ && s_.view)
        s_.view->FocusBesideTable(qtKey == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
    return true;
}

// Esc undoes the cell's typing; over a cell that shows what it holds it undoes the
// line's: a stored line changed and not stored (its awards cancelled, say) shows its
// stored result again. Shift+Esc undoes the line at once.
bool EntryController::EscapeInEditor(Qt::KeyboardModifiers modifiers)
{
    if (EditRow < 1)
        return false;
    const cResultEntryData* stored = StoredLine(EditRow);
    if ((modifiers & Qt::ShiftModifier)
        || (stored && stored->Changed && editor.Text() == CellEditorText(EditRow, EditColumn)))
        ShowLine(EditRow, false);
    FillEditor(EditRow, EditColumn);
    EditorChanged = false;
    refusedCell_ = {};
    editorPink = false;
    return true;
}

void EntryController::CommitKey(bool space)
{
    if (EditRow < 1 || EmptiedAfterRefusal())
        return;
    const bool beforeLead = columns.LeadCol >= 0 && EditColumn == columns.LeadCol - 1;
    CommitOutcome outcome = CommitCell(true);
    // A line changed but not stored (its awards dialog cancelled, say) is checked again,
    // never left behind looking stored.
    if (outcome == CommitOutcome::Nothing && EditRow <= static_cast<int>(Lines.size())
        && Lines[static_cast<size_t>(EditRow - 1)].Changed && LineHasCompetitors(EditRow))
        outcome = CommitOutcome::ReadyToCheck;
    if (outcome == CommitOutcome::IllegalResult)
        return;
    bool stored = false;
    if (outcome == CommitOutcome::ReadyToCheck) {
        if (space && beforeLead) {
            GoToCell(EditRow, columns.LeadCol);
            return;
        }
        if (!CheckAndStoreLine(EditRow))
            return;
        stored = true;
    }
    if (space && beforeLead) {
        GoToCell(EditRow, columns.LeadCol);
    } else if (EditColumn >= columns.ResultCol || stored) {
        // A line stored from any of its cells (a pair mended, say) moves the editor on.
        if (s_.competition->BarometerEntryOrder) {
            NextBoardInEntryOrder();
        } else {
            // After a store the editor opens afresh, on the same cell too: the line typed
            // on may be empty again (its pairs went on a line of their own).
            const int from = EditRow;
            if (stored)
                AbortInputBox();
            GoFirstEmptyLine(from);
            if (stored)
                UpdateSummary(false);
        }
    } else if (!editor.Text().isEmpty()) {
        GoToCell(EditRow, EditColumn + 1);
    }
}

void EntryController::BoardBoxChanged()
{
    if (Busy)
        return;
    const QString text = boardBox.Text();
    if (!text.isEmpty() && text.trimmed().isEmpty())
        SetBoardNo(CurrentBoard + 1, false);
    // Anything else stays as typed until the box is left or Enter is pressed.
}

QString EntryController::BoardBoxLostFocus()
{
    // Digits only: "1O", "B3" or "1 2" names no board anybody plays.
    const QString text = boardBox.Text().trimmed();
    const int value = ReadBoardNumber(text, 32767).value.value_or(0);
    const bool ok = value >= 1;
    if (ok && (value != CurrentBoard || SessionValue != BoardSession)) {
        SetBoardNo(value, false);
        return {};
    }
    QString refusal;
    if (!ok && !text.isEmpty()) {
        refusal = QStringLiteral("Not a board number: ") + text + QStringLiteral(" (board ")
                  + QString::number(CurrentBoard) + QStringLiteral(" kept)");
        SetErrorMessage(refusal);
    }
    BusyScope busy(Busy);
    boardBox.SetText(QString::number(CurrentBoard));
    return refusal;
}

void EntryController::SessionChanged(int session)
{
    if (Busy)
        return;
    // A result typed and not stored keeps the session (the scroll bar shows it again).
    if (!LeaveUnstoredLines())
        return;
    AbortInputBox();
    SessionValue = session;
    lSession = SessionTitle(session, false);
    OfferSectionsOfSession();
    if (s_.view && s_.view->Visible())
        BoardBoxLostFocus();
}

void EntryController::CellClicked(int row, int column)
{
    // A click on another cell leaves a result typed in the editor and not stored only
    // when the director says so; otherwise it is committed as Enter does.
    if ((row != EditRow || column != EditColumn) && !LeaveEditorText(QStringLiteral("Leave the line without it?")))
        return;
    // A click starts the cell afresh, a refused result's too.
    refusedCell_ = {};
    GoToCell(row, column);
}

bool EntryController::Done()
{
    if (!LeaveUnstoredLines())
        return false;
    AbortInputBox();
    if (s_.notifier) {
        emit s_.notifier->entryFinished();
        emit s_.notifier->scoringWanted();
    }
    if (s_.view)
        s_.view->HideWindow();
    return true;
}

int EntryController::UnstoredTypedLine() const
{
    for (int row = 1; row <= static_cast<int>(Lines.size()) && row < grid.RowCount(); ++row)
        if (Lines[static_cast<size_t>(row - 1)].Changed && !LineScoresEmpty(row))
            return row;
    return 0;
}

bool EntryController::EditorHoldsUnstoredText() const
{
    if (EditRow < 1 || !editorVisible || EditColumn < columns.ResultCol || EditColumn == columns.LeadCol)
        return false;
    const QString text = editor.Text().trimmed();
    // Committed as typed: the cell shows what it was read as (a line of it not stored
    // is asked about as a line).
    if (const auto typed = typedResults_.find(EditRow);
        typed != typedResults_.end() && typed->second.typed.trimmed().compare(text, Qt::CaseInsensitive) == 0
        && typed->second.shown == grid.CellText(EditRow, columns.ResultCol))
        return false;
    return !text.isEmpty() && text.compare(CellEditorText(EditRow, EditColumn).trimmed(), Qt::CaseInsensitive) != 0;
}

bool EntryController::LeaveEditorText(const QString& leave)
{
    if (!EditorHoldsUnstoredText())
        return true;
    const int row = EditRow;
    const QString seats =
        grid.CellText(row, columns.NSCol) + QStringLiteral(" v. ") + grid.CellText(row, columns.EWCol);
    const QString text = QStringLiteral("The result %1 typed on line %2 (%3) of board %4 is not stored.\n\n%5")
                             .arg(editor.Text().trimmed())
                             .arg(row)
                             .arg(seats.trimmed())
                             .arg(CurrentBoard)
                             .arg(leave);
    if (Ask(QStringLiteral("Result not stored"), text)) {
        FillEditor(EditRow, EditColumn);
        EditorChanged = false;
        refusedCell_ = {};
        return true;
    }
    CommitKey(false);
    return false;
}

bool EntryController::LeaveUnstoredLines()
{
    if (!LeaveEditorText(QStringLiteral("Leave the board without it?")))
        return false;
    const int row = UnstoredTypedLine();
    if (row < 1)
        return true;
    const QString seats =
        grid.CellText(row, columns.NSCol) + QStringLiteral(" v. ") + grid.CellText(row, columns.EWCol);
    const QString text = QStringLiteral(
                             "The result %1 typed on line %2 (%3) of board %4 is not stored.\n\n"
                             "Leave the board without it?")
                             .arg(columns.LineResultText(grid, row))
                             .arg(row)
                             .arg(seats.trimmed())
                             .arg(CurrentBoard);
    if (Ask(QStringLiteral("Result not stored"), text)) {
        for (cResultEntryData& record : Lines)
            record.Changed = false;
        lineRefusals_.clear();
        return true;
    }
    CheckAndStoreLine(row);
    return false;
}

bool EntryController::EmptiedAfterRefusal()
{
    const bool resultCell = EditColumn >= columns.ResultCol && EditColumn != columns.LeadCol;
    if (!resultCell || !(refusedCell_ == CellAt{EditRow, EditColumn}) || !editor.Text().trimmed().isEmpty())
        return false;
    refusedCell_ = {};
    const int row = EditRow;
    const QString seats =
        (grid.CellText(row, columns.NSCol) + QStringLiteral(" v. ") + grid.CellText(row, columns.EWCol)).trimmed();
    // The editor moves on as after a result, so the next result typed never lands on
    // these pairs; a new line goes with its pairs, a line of the list stays without a
    // result (and counts as missing).
    if (row <= static_cast<int>(Lines.size())
        && Lines[static_cast<size_t>(row - 1)].LineType() == kEntryControllerBlankLine) {
        grid.ClearRow(row);
        Lines[static_cast<size_t>(row - 1)].Changed = false;
        typedResults_.erase(row);
    }
    GoFirstEmptyLine(row + 1);
    SetErrorMessage(
        QStringLiteral("Nothing stored on line %1 (%2): its result was refused, then emptied").arg(row).arg(seats));
    return true;
}

void EntryController::CommitThenMoveLeft()
{
    const int column = EditColumn;
    int row = EditRow;
    if (!editor.Text().isEmpty()) {
        CommitOutcome outcome = CommitCell(true);
        if (outcome == CommitOutcome::Nothing && Lines[static_cast<size_t>(row - 1)].Changed && LineHasCompetitors(row))
            outcome = CommitOutcome::ReadyToCheck;
        // Refused, or a message moved the editor onto what the line lacks: it stays there.
        if (outcome == CommitOutcome::IllegalResult || EditRow != row || EditColumn != column)
            return;
        if (outcome == CommitOutcome::ReadyToCheck) {
            const QString ns = grid.CellText(row, columns.NSCol);
            const QString ew = grid.CellText(row, columns.EWCol);
            if (!CheckAndStoreLine(row))
                return;
            // The list was built again: the line is found by its pairs.
            for (int r = 1; r < grid.RowCount(); ++r)
                if (grid.CellText(r, columns.NSCol) == ns && grid.CellText(r, columns.EWCol) == ew)
                    row = r;
        }
    }
    if (column > 0)
        GoToCell(row, column - 1);
    else if (s_.view)
        s_.view->FocusBesideTable(false);
}

}  // namespace qm

// The result entry window's state without widgets: typing lines, their checks and
// storing, the keys, the layout and the lines a board offers.
#include "EntryFixture.h"

#include "program/entry/ScoreText.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptions.h"
#include "tests/support/FakeMovement.h"

namespace qm {
namespace {

class EntryController_ : public EntryFixture {};

TEST_F(EntryController_, ADirectorTypesThreeLinesAndCorrectsOne)
{
    EntryController& e = Open();
    EXPECT_EQ(e.CurrentBoard, 1);
    EXPECT_EQ(e.caption, "Enter Scores for Board 1");
    EXPECT_EQ(e.EditRow, 1);
    EXPECT_EQ(e.EditColumn, e.columns.NSCol);
    for (const QString& text : {"1", "2", "4SN=", "3", "4", "3NS+1", "5", "6", "4SE="})
        TypeEnter(text);
    EXPECT_EQ(Row(3).mid(0, 5), (QStringList{"5", "6", "4S= E", "", "420"}));
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(e.EditRow, 2);
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    EXPECT_EQ(e.EditColumn, e.columns.ResultCol);
    EXPECT_EQ(e.editor.Text(), "3NT+1 S");
    TypeEnter("3NS=");
    e.Done();

    ExpectTheDirectorsThreeLines();
    EXPECT_TRUE(view.hidden);
    EXPECT_TRUE(t.beeper.beeps().empty());
}

// Writes a line's cells straight into the list, as a director would have typed them.
void Fill(EntryController& e, int row, const QString& ns, const QString& ew, const QString& result)
{
    e.grid.SetCellText(row, e.columns.NSCol, ns);
    e.grid.SetCellText(row, e.columns.EWCol, ew);
    e.grid.SetCellText(row, e.columns.ResultCol, result);
}

TEST_F(EntryController_, LineChecksShowTheirMessageAtTheCell)
{
    struct Case {
        const char* ns;
        const char* ew;
        const char* result;
        const char* message;
        bool atEW;  // else at NS, or at Result for a score
    };
    const Case cases[] = {
        {"3", "3", "420", "Same pair number as NS/EW", true},
        {"3", "", "420", "EW not specified or Illegal.", true},
        {"", "4", "420", "NS not specified or illegal.", false},
        {"3", "4", "425", "Illegal Score.  ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EntryController& e = Open();
        Fill(e, 1, c.ns, c.ew, c.result);
        EXPECT_FALSE(e.CheckAndStoreLine(1));
        EXPECT_EQ(e.ErrorMessage, c.message);
        const int column = c.atEW                       ? e.columns.EWCol
                           : QString(c.result) == "425" ? e.columns.ResultCol
                                                        : e.columns.NSCol;
        EXPECT_EQ(e.EditColumn, column);
        EXPECT_TRUE(e.editorPink);
    }
    EXPECT_EQ(t.beeper.beeps().size(), std::size(cases));
    EXPECT_EQ(t.beeper.beeps().front().frequencyHz, 1000);
    EXPECT_FALSE(BoardIn(*event.env.results, 1, 0, 1, false)
                 && BoardIn(*event.env.results, 1, 0, 1, false)->ScoreLines());
}

TEST_F(EntryController_, SectionsAndBoxes)
{
    event.competition.SetUniqueNumbersAcrossSections(false);
    event.competition.SetNumberOfSections(1, 2);
    EntryController& e = Open();
    EXPECT_EQ(e.sectionItems, (QStringList{"All Sections", "Section A", "Section B"}));
    EXPECT_EQ(e.sectionIndex, 0);
    Fill(e, 1, "A1", "B2", "420");
    EXPECT_FALSE(e.CheckAndStoreLine(1));
    EXPECT_EQ(e.ErrorMessage, "EW is playing in a different section");

    // A board played in two boxes has a Box column; its letters choose the box.
    Board(1, 1);
    Board(1, 2);
    e.SetBoardNo(2, false);
    e.SetBoardNo(1, false);
    ASSERT_EQ(e.columns.BoxCol, 0);
    e.grid.SetCellText(1, 0, "b");
    Fill(e, 1, "A1", "A2", "420");
    EXPECT_TRUE(e.CheckAndStoreLine(1));
    EXPECT_EQ(BoardIn(*event.env.results, 1, 2, 1, false)->ScoreLines(), 1);
    // Boxes of boards run from A to Z: a box past Z is refused where it is typed, and
    // the line stores once the box is mended.
    e.grid.SetCellText(2, 0, "aa");
    Fill(e, 2, "A3", "A4", "420");
    EXPECT_FALSE(e.CheckAndStoreLine(2));
    EXPECT_EQ(e.ErrorMessage, "There is no box AA: boxes of boards run from A to Z.");
    EXPECT_EQ(BoardIn(*event.env.results, 1, 27, 1, false), nullptr);
    e.grid.SetCellText(2, 0, "z");
    EXPECT_TRUE(e.CheckAndStoreLine(2));
    ASSERT_NE(BoardIn(*event.env.results, 1, 26, 1, false), nullptr);
}

// Numbers run on across sections, and the field that played as one section in the
// first session is split in two for the second, which the main window shows. Entry of
// the first session's lines works by the first session's seating: a pair's section,
// and the board that End finds.
TEST_F(EntryController_, AnEarlierSessionShownIsCheckedAndWalkedByItsOwnSeating)
{
    event.competition.SetUniqueNumbersAcrossSections(true);
    // 1 v 4 and 3 v 2, boards 1-2.
    event.competition.SetMovement(
        1, 1,
        std::make_shared<FakeMovement>(QStringLiteral("Two tables"),
                                       std::vector<FakeSeating>{{1, 1, 1, 4, 1, 2}, {2, 1, 3, 2, 1, 2}}));
    SessionPtr second;
    event.competition.AddSession(second);
    event.competition.SetNumberOfSections(2, 2);
    event.competition.SetMovement(1, 2, FakeMovement::Pairs(1, 1));  // 1 v 2
    event.competition.SetMovement(2, 2, FakeMovement::Pairs(3, 1));  // 3 v 4
    ASSERT_EQ(event.competition.GetPlayersSection(4, 2), 2);
    ASSERT_EQ(event.competition.GetPlayersSection(4, 1), 1);
    event.result.SetCurrentSession(2);

    entry = std::make_unique<EntryController>(Services());
    entry->Load();
    entry->Initialise(1);
    EntryController& e = *entry;
    e.SetBoardNo(1, false);
    // 1 v 4 sat at one table of the first session's single section.
    Fill(e, 1, "1", "4", "420");
    EXPECT_TRUE(e.CheckAndStoreLine(1)) << e.ErrorMessage.toStdString();
    const cBoard* first = BoardIn(*event.env.results, 1, 0, 1, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ScoreLines(), 1);
    EXPECT_EQ(BoardIn(*event.env.results, 1, 0, 2, false), nullptr);

    // Every board of the first session complete; the second not begun: End goes to the
    // first session's last board, not to the second's first.
    ASSERT_TRUE(Board(1).DeleteScore(1));
    for (int board = 1; board <= 2; ++board) {
        Store(board, 1, 2, 420);
        Store(board, 3, 4, 400);
    }
    e.SetBoardNo(1, false);
    Key(Qt::Key_End);
    EXPECT_EQ(e.CurrentBoard, 2);
}

TEST_F(EntryController_, PairsPlayingDifferentBoxesAreRefusedAtEW)
{
    auto movement = FakeMovement::Pairs(1, 1, 1, 2);  // 1 v 2 play boards 1 and 2 in box 1
    movement->boxForTables = 1;
    event.competition.SetMovement(1, 1, movement);
    EntryController& e = Open();
    Fill(e, 1, "1", "3", "420");  // pair 3 is seated nowhere: no box
    EXPECT_FALSE(e.CheckAndStoreLine(1));
    EXPECT_EQ(e.ErrorMessage, "NS and EW not playing the same box of boards");
    EXPECT_EQ(e.EditColumn, e.columns.EWCol);
    EXPECT_FALSE(BoardIn(*event.env.results, 1, 1, 1, false)
                 && BoardIn(*event.env.results, 1, 1, 1, false)->ScoreLines());
}

TEST_F(EntryController_, AStoredLineIsToldOnceWithNoWindowAndDoneAsksForScoring)
{
    EntryController& e = Open();
    Fill(e, 1, "1", "2", "420");
    EXPECT_TRUE(e.CheckAndStoreLine(1));
    EXPECT_EQ(heard.calls, QStringList{"resultsChanged"});
    EXPECT_EQ(Board(1).ScoreLines(), 1);

    // A line that fails its checks stores nothing and tells nothing.
    Fill(e, 2, "3", "3", "420");
    EXPECT_FALSE(e.CheckAndStoreLine(2));
    EXPECT_EQ(heard.calls, QStringList{"resultsChanged"});

    e.Done();
    EXPECT_EQ(heard.calls, (QStringList{"resultsChanged", "entryFinished", "scoringWanted"}));
}

TEST_F(EntryController_, AReplacedLineIsAskedAboutAndADeclinedOneIsNotShownAsStored)
{
    Store(1, 3, 5, 420, "4S= N");
    EntryController& e = Open();
    ASSERT_EQ(Shown(), (QStringList{"3 v 5*"}));
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        t.prompter.expect(QString(), "Replace result of 3 v. 5?", answer);
        const int row = static_cast<int>(e.Lines.size());
        Fill(e, row, "3", "7", "100");
        EXPECT_TRUE(e.CheckAndStoreLine(row));
        t.prompter.verifyDone();
        if (answer == MsgAnswer::No)
            EXPECT_EQ(Shown(), (QStringList{"3 v 5*"}));
        else
            EXPECT_EQ(Shown(), (QStringList{"3 v 7*"}));
    }
}

TEST_F(EntryController_, AwardsUnderAggregateAndMatchPointScoring)
{
    EntryController& e = Open();
    Fill(e, 1, "3", "", "A");
    EXPECT_FALSE(e.CheckAndStoreLine(1));  // the dialog is cancelled
    EXPECT_EQ(awards.asked, 0);            // an award needs both pairs outside aggregate scoring
    Fill(e, 1, "3", "4", "A");
    EXPECT_FALSE(e.CheckAndStoreLine(1));
    EXPECT_EQ(awards.asked, 1);
    EXPECT_EQ(e.ErrorMessage, "");
    EXPECT_EQ(BoardIn(*event.env.results, 1, 0, 1, false)->ScoreLines(), 0);

    event.result.SetScoring(ScoringMethod::kAggregate);
    struct RecordingStore : BoardLineStore {
        std::vector<qint16> codes;
        qint32 AddScoreInformingWirelessSystem(cBoard& board, int ns, int ew, qint16 score, const QString& text,
                                               std::span<const qint16> awards, int south, int west,
                                               const QString& lead) override
        {
            codes.assign(awards.begin(), awards.end());
            return BoardLineStore::AddScoreInformingWirelessSystem(board, ns, ew, score, text, awards, south, west,
                                                                   lead);
        }
    } store;
    EntryServices services = Services();
    services.store = &store;
    entry = std::make_unique<EntryController>(services);
    entry->Load();
    entry->Initialise(0);
    entry->FirstIncompleteBoard(true);
    Fill(*entry, 1, "3", "", "A");
    EXPECT_TRUE(entry->CheckAndStoreLine(1));
    EXPECT_EQ(store.codes, (std::vector<qint16>{10151, 11000, 11000, 11000}));
    EXPECT_EQ(BoardIn(*event.env.results, 1, 0, 1, false)->ScoreLines(), 1);
}

TEST_F(EntryController_, TheCellEditorCommitsScoresAndResults)
{
    EntryController& e = Open();
    TypeEnter("1");
    TypeEnter("2");
    e.GoToCell(1, e.columns.EWScoreCol);
    TypeEnter("420");
    EXPECT_EQ(Row(1).mid(2, 3), (QStringList{"", "", "420"}));
    EXPECT_EQ(BoardIn(*event.env.results, 1, 0, 1, false)->NSScore(1), -420);
    e.GoToCell(1, e.columns.EWScoreCol);
    EXPECT_EQ(e.editor.Text(), "420");
    e.GoToCell(1, e.columns.NSScoreCol);
    EXPECT_EQ(e.editor.Text(), "-420");

    // Emptying a stored line's score deletes it.
    e.GoToCell(1, e.columns.ResultCol);
    TypeEnter("4SN=");
    e.GoToCell(1, e.columns.NSScoreCol);
    TypeEnter("");
    EXPECT_EQ(Row(1).mid(2, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(BoardIn(*event.env.results, 1, 0, 1, false)->ScoreLines(), 0);
    EXPECT_EQ(Shown(), QStringList());

    // The cells a commit writes, before the line is checked.
    TypeEnter("7");
    TypeEnter("8");
    for (const auto& [typed, cells] : {std::pair<QString, QStringList>{"P", {"Passed Out", "0", "0"}},
                                       std::pair<QString, QStringList>{"X", {"Not Played", "", ""}}}) {
        e.GoToCell(1, e.columns.ResultCol);
        Type(typed);
        EXPECT_EQ(e.CommitCell(true), CommitOutcome::ReadyToCheck);
        EXPECT_EQ(Row(1).mid(2, 3), cells);
    }

    // "?" opens the Score Calculator on the text typed; the key itself is not typed.
    e.GoToCell(1, e.columns.ResultCol);
    Type("4S=");
    Key(Qt::Key_Question);
    EXPECT_EQ(view.calculatorOpened, 1);
    EXPECT_EQ(view.calculatorText, "4S=");
    EXPECT_EQ(view.calculatorBoard, 1);
}

// With results typed as digits only, every score a contract can give is read as that
// score in each result cell, never as the code of a contract that makes no tricks
// ("1440" is six no trumps made, vulnerable, not one spade by West going seven down).
TEST_F(EntryController_, PureNumericInputKeepsEveryContractScore)
{
    SetTypeOptions(program.registry, event.result.CurrentCompType(), kPureNumericResults, kPureNumericResults);
    const std::vector<int>& scores = ContractScores();
    ASSERT_EQ(scores.size(), 204u);
    EntryController& e = Open();
    TypeEnter("1");
    TypeEnter("2");
    struct Cell {
        const char* name;
        int column;
        int sign;  // of the North-South score stored
    };
    for (const Cell& cell : {Cell{"Result", e.columns.ResultCol, 1}, Cell{"NS Score", e.columns.NSScoreCol, 1},
                             Cell{"EW Score", e.columns.EWScoreCol, -1}}) {
        for (const int score : scores) {
            const QString typed = QString::number(score);
            SCOPED_TRACE(std::string(cell.name) + " " + typed.toStdString());
            e.GoToCell(1, cell.column);
            TypeEnter(typed);
            ASSERT_EQ(BoardIn(*event.env.results, 1, 0, 1, false)->NSScore(1), cell.sign * score);
            ASSERT_EQ(Row(1).mid(2, 3), cell.sign > 0 ? (QStringList{"", typed, ""}) : (QStringList{"", "", typed}));
        }
    }
}

// The lead cell keeps every key typed; its whole text is read at commit: one card is
// shown as leads are, anything else is refused where it stands with its reason.
TEST_F(EntryController_, ALeadIsReadWholeWhenCommitted)
{
    cCompTypeRegSettings settings(program.registry, event.result.CurrentCompType());
    settings.WriteThroughUpdates = true;
    settings.ExtendedOption("SL", true);
    EntryController& e = Open();
    ASSERT_GE(e.columns.LeadCol, 0);
    const std::pair<const char*, const char*> cases[] = {
        {"h10", "10H"},   {"tS", "10S"},    {"10h", "10H"},  {"x s", "xS"},   {"Sk", "KS"},    {"d2", "2D"},
        {"HHK", nullptr}, {"KQH", nullptr}, {"h?", nullptr}, {"S1", nullptr}, {"ZZ", nullptr}, {"S100", nullptr},
    };
    for (const auto& [typed, card] : cases) {
        SCOPED_TRACE(typed);
        e.GoToCell(1, e.columns.LeadCol);
        e.grid.SetCellText(1, e.columns.LeadCol, QStringLiteral("AS"));
        Type(QString::fromLatin1(typed));
        EXPECT_EQ(e.editor.Text(), QString::fromLatin1(typed));
        Key(Qt::Key_Return);
        if (card) {
            EXPECT_EQ(e.grid.CellText(1, e.columns.LeadCol), QString::fromLatin1(card));
        } else {
            EXPECT_EQ(e.grid.CellText(1, e.columns.LeadCol), "AS");  // the old lead kept
            EXPECT_EQ(e.ErrorMessage, "Illegal lead: A lead is one card, eg KS or 10H");
            EXPECT_TRUE(e.editorPink);
            EXPECT_EQ(e.editor.Text(), QString::fromLatin1(typed));
        }
    }
}

TEST_F(EntryController_, Keys)
{
    EntryController& e = Open();
    e.boardBox.SetText(" ");
    e.BoardBoxChanged();
    EXPECT_EQ(e.CurrentBoard, 2);
    EXPECT_EQ(e.boardBox.Text(), "2");
    // A board box keeps what is typed and reads it whole when left: no board is kept
    // with the reason.
    for (const char* typed : {"B5", "1O", "5.", "0"}) {
        SCOPED_TRACE(typed);
        e.boardBox.SetText(QString::fromLatin1(typed));
        e.BoardBoxChanged();
        EXPECT_EQ(e.boardBox.Text(), QString::fromLatin1(typed));
        e.BoardBoxLostFocus();
        EXPECT_EQ(e.CurrentBoard, 2);
        EXPECT_EQ(e.boardBox.Text(), "2");
        EXPECT_EQ(e.ErrorMessage, QStringLiteral("Not a board number: ") + typed + " (board 2 kept)");
    }
    e.boardBox.SetText(" 5 ");
    e.BoardBoxChanged();
    e.BoardBoxLostFocus();
    EXPECT_EQ(e.CurrentBoard, 5);

    e.SetBoardNo(1, false);
    Key(Qt::Key_PageUp);
    Key(Qt::Key_Home);
    EXPECT_EQ(e.CurrentBoard, 1);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(e.CurrentBoard, 2);

    Key(Qt::Key_B);
    EXPECT_EQ(view.boardBoxFocus, 1);

    Store(1, 1, 2, 420);
    Store(1, 3, 4, 420);
    Store(2, 1, 2, 420);
    e.SetBoardNo(5, false);
    Key(Qt::Key_End);
    EXPECT_EQ(e.CurrentBoard, 2);  // board 2 has one line: not complete
}

TEST_F(EntryController_, CtrlWithASectionLetterChoosesTheSection)
{
    event.competition.SetUniqueNumbersAcrossSections(false);
    event.competition.SetNumberOfSections(1, 2);
    EntryController& e = Open();
    Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(e.SectionShown, 2);
    EXPECT_EQ(e.sectionIndex, 2);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(e.SectionShown, 2);
    EXPECT_EQ(view.boardBoxFocus, 0);
}

TEST_F(EntryController_, BarometerOrderGoesToTheSetsShortBoard)
{
    event.competition.BarometerEntryOrder = true;
    event.competition.SetDefaultBoardsPerSet(3);
    Store(1, 1, 2, 420);
    Store(1, 3, 4, 420);
    Store(2, 1, 2, 420);
    Store(2, 3, 4, 420);
    Store(3, 1, 2, 420);
    EntryController& e = Open();
    e.SetBoardNo(2, false);
    e.NextBoardInEntryOrder();
    EXPECT_EQ(e.CurrentBoard, 3);
}

TEST_F(EntryController_, LayoutAndCaptions)
{
    EntryController& e = Open();
    EXPECT_EQ(Row(0), (QStringList{"NS", "EW", "Result", "NS Score", "EW Score", "NS Points", "EW Points"}));
    EXPECT_FALSE(e.sectionsVisible);

    event.competition.SetFormat(true, false, 0, 0);
    SetTypeOptions(program.registry, event.result.CurrentCompType(), 0xF0000, 0x10000);
    cCompTypeRegSettings settings(program.registry, event.result.CurrentCompType());
    settings.WriteThroughUpdates = true;
    settings.ExtendedOption("SL", true);
    Board(1, 1);
    Board(1, 2);
    Open();
    EXPECT_EQ(Row(0), (QStringList{"Box", "N", "S", "W", "E", "Result", "Lead", "NS Score", "EW Score", "NS Points",
                                   "EW Points"}));

    SessionPtr second;
    event.competition.AddSession(second);
    event.competition.SetMovement(1, 1, FakeMovement::Pairs(1, 2));
    event.competition.SetMovement(1, 2, FakeMovement::Pairs(1, 2));
    entry = std::make_unique<EntryController>(Services());
    entry->Load();
    entry->Initialise(2);
    EXPECT_EQ(entry->caption, "Enter Results for 2nd Session");
    entry->SetBoardNo(5, true);
    EXPECT_EQ(entry->caption, "Enter Scores for Board 5, 2nd session");
}

TEST_F(EntryController_, ImpHeadingsStayOnTheNextBoard)
{
    event.result.SetScoring(ScoringMethod::kImps);
    EntryController& e = Open();
    e.SetBoardNo(2, false);
    EXPECT_EQ(Row(0).mid(5), (QStringList{"NS IMP", "EW IMP"}));
}

TEST_F(EntryController_, SuggestionsFromTheMovement)
{
    auto movement = FakeMovement::Pairs(1, 2, 1, 2);  // 1 v 2 and 3 v 4 play boards 1 and 2
    movement->boxForTables = 1;
    event.competition.SetMovement(1, 1, movement);
    Store(1, 3, 4, 420, QString(), 1);
    EntryController& e = Open();
    e.SetBoardNo(1, false);
    EXPECT_EQ(Shown(), (QStringList{"1 v 2", "3 v 4*"}));
    EXPECT_EQ(e.Lines.back().LineType(), 2);
    EXPECT_EQ(e.PrecedentPrompt, "Taking competitor numbers from movement card");

    // A stored line the movement does not suggest goes after its lines, which all stay.
    Store(2, 3, 5, 420, QString(), 1);
    e.SetBoardNo(2, false);
    EXPECT_EQ(Shown(), (QStringList{"1 v 2", "3 v 4", "3 v 5*"}));
}

TEST_F(EntryController_, SuggestionsFromThePrecedentBoard)
{
    event.competition.SetDefaultBoardsPerSet(3);
    ASSERT_EQ(Board(1).AddScore(1, 2, 420, "4S= N", {}, true, 0, 0, 0, "H10"), 0);
    Store(1, 3, 4, 100);
    EntryController& e = Open();
    e.SetBoardNo(2, false);
    EXPECT_EQ(Shown(), (QStringList{"1 v 2", "3 v 4"}));
    EXPECT_EQ(e.Lines[0].LeadSuit, "H");
    EXPECT_EQ(e.Lines[0].LeadCard, "10");
    EXPECT_TRUE(e.precedentGreen);
    EXPECT_EQ(e.PrecedentPrompt, "Taking competitor numbers from board 1");
    Store(2, 1, 2, 420);
    Store(2, 3, 4, 420);
    e.UpdateSummary(false);
    EXPECT_EQ(e.ErrorMessage, "No more suitable pairings on board 1");
}

TEST_F(EntryController_, FirstIncompleteBoard)
{
    Open();
    for (int board = 1; board <= 18; ++board) {
        Store(board, 1, 2, 420);
        Store(board, 3, 4, 420);
    }
    entry->FirstIncompleteBoard(false);
    EXPECT_EQ(entry->CurrentBoard, 19);
}

TEST_F(EntryController_, FirstIncompleteBoardOfACompleteMovement)
{
    Open();
    auto movement = FakeMovement::Pairs(1, 1, 12, 2);  // 1 v 2 play boards 1 to 24
    event.competition.SetMovement(1, 1, movement);
    for (int board = 1; board <= 24; ++board)
        Store(board, 1, 2, 420);
    entry->FirstIncompleteBoard(false);
    EXPECT_EQ(entry->CurrentBoard, 24);
}

TEST_F(EntryController_, EditingKeys)
{
    Store(1, 1, 2, 420, "4S= N");
    Store(1, 3, 4, 50, "4S-1 N");
    EntryController& e = Open();
    EXPECT_EQ(e.CurrentBoard, 2);  // board 1 has its two lines
    e.SetBoardNo(1, true);
    ASSERT_EQ(e.EditRow, 3);  // the blank line's NS cell

    // Left and Right leave a cell that holds text only with a modifier.
    Type("5");
    Key(Qt::Key_Right);
    EXPECT_EQ(e.EditColumn, e.columns.NSCol);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(e.EditColumn, e.columns.EWCol);
    Key(Qt::Key_Left);
    EXPECT_EQ(e.EditColumn, e.columns.NSCol);

    // Esc gives the cell its text back.
    e.GoToCell(1, e.columns.NSCol);
    Type("9");
    Key(Qt::Key_Escape);
    EXPECT_EQ(e.editor.Text(), "1");

    // F3 offers the board's earlier results in turn from the first, passing over the
    // text the editor holds, and wraps round.
    e.GoToCell(3, e.columns.ResultCol);
    EXPECT_EQ(e.ResultTexts, (QStringList{"4S= N", "4S-1 N"}));
    Type("");
    QStringList offered;
    for (int press = 0; press < 3; ++press) {
        Key(Qt::Key_F3);
        offered << e.editor.Text();
    }
    EXPECT_EQ(offered, (QStringList{"4S= N", "4S-1 N", "4S= N"}));
    e.UpdateSummary(false);
    e.GoToCell(3, e.columns.ResultCol);
    e.editor.SetText("4s= n");
    Key(Qt::Key_F3);
    EXPECT_EQ(e.editor.Text(), "4S-1 N");

    // Enter outside the editor goes to the first line without a result.
    e.AbortInputBox();
    Key(Qt::Key_Return, Qt::NoModifier, EntryFocus::BoardBox);
    EXPECT_EQ(e.EditRow, 3);

    // Leaving the board box with no board shows the board again.
    e.boardBox.SetText("0");
    e.BoardBoxLostFocus();
    EXPECT_EQ(e.boardBox.Text(), "1");
    EXPECT_EQ(e.CurrentBoard, 1);
    e.boardBox.SetText("4");
    e.BoardBoxLostFocus();
    EXPECT_EQ(e.CurrentBoard, 4);
}

}  // namespace
}  // namespace qm

// The entry window's whole keyboard held to what the boards hold. A director's lines,
// mends, Ctrl keys, board changes and Done are pressed and released as keys on the real
// window (offscreen), and after every step a reference model, written from the rules of
// entry and not from the window's code, says what each board holds and which questions
// the director was asked. Seeded random runs: a sample here, many seeds as the long test
// test_entry_keyboard_long. A failing run is shrunk to the fewest steps that still fail
// and printed, to be kept below as a fixed case.
#include "EntryGrammar.h"
#include "EntryWindowFixture.h"

#include "program/competition/Result.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"
#include "tests/support/FakeMovement.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace qm {
namespace {

const QString kNotStoredTitle = QStringLiteral("Result not stored");
const QString kReplaceTitle = QStringLiteral("Replace result?");

QWidget* Focused()
{
    return QApplication::focusWidget();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* w = Focused())
        QTest::keyPress(w, key, modifiers);
}

void Release(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* w = Focused())
        QTest::keyRelease(w, key, modifiers);
}

void Tap(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Press(key, modifiers);
    Release(key, modifiers);
}

// Each character pressed and released on whichever control has the focus.
void Keys(const QString& text)
{
    for (const QChar ch : text) {
        if (QWidget* w = Focused()) {
            QTest::keyPress(w, ch.toLatin1());
            QTest::keyRelease(w, ch.toLatin1());
        }
    }
}

// A Mitchell of the tables: North-South 1 to n stay, East-West n + 1 to 2n move up a
// table and the boards down one each round; boardsPerRound boards a round.
std::shared_ptr<FakeMovement> Mitchell(const cCompetition& competition, int tables, int boardsPerRound)
{
    std::vector<FakeSeating> seating;
    for (int round = 1; round <= tables; ++round)
        for (int table = 1; table <= tables; ++table) {
            const int set = ((table - round) % tables + tables) % tables;
            seating.push_back({table, round, table, tables + 1 + (table - 1 + round - 1) % tables,
                               set * boardsPerRound + 1, (set + 1) * boardsPerRound});
        }
    auto movement = std::make_shared<FakeMovement>(QStringLiteral("Mitchell"), seating);
    movement->competition = &competition;
    return movement;
}

// Six pairs over three tables and five rounds, each pair sitting both ways and playing
// each of the six boards once at most (a board set of one board).
std::shared_ptr<FakeMovement> Howell(const cCompetition& competition)
{
    // Table 1 round r: 6 v r; the others by the circle; even rounds turned round.
    const int sets[5][3] = {{1, 2, 3}, {3, 2, 1}, {4, 5, 3}, {2, 5, 6}, {6, 4, 1}};
    std::vector<FakeSeating> seating;
    for (int r = 0; r < 5; ++r) {
        const auto other = [&](int k) { return (r + k) % 5 + 1; };
        const std::pair<int, int> tables[3] = {{6, other(0)}, {other(1), other(4)}, {other(2), other(3)}};
        for (int t = 0; t < 3; ++t) {
            const auto [a, b] = tables[t];
            const bool turned = r % 2 == 1;
            seating.push_back({t + 1, r + 1, turned ? b : a, turned ? a : b, sets[r][t], sets[r][t]});
        }
    }
    auto movement = std::make_shared<FakeMovement>(QStringLiteral("Howell"), seating);
    movement->competition = &competition;
    return movement;
}

// Answers every question from a seeded stream and keeps what was asked.
class AnsweringPrompter : public Prompter {
public:
    using Prompter::ask;
    MsgAnswer ask(const Message& message) override
    {
        asked.push_back(message);
        const bool yes = answers.empty() ? false : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        if (message.buttons == MsgButtons::OK)
            return MsgAnswer::OK;
        return yes ? MsgAnswer::Yes : MsgAnswer::No;
    }
    std::vector<bool> answers;
    std::vector<Message> asked;
};

class EntryKeyboard : public EntryWindowFixture {
protected:
    ~EntryKeyboard() override { event.env.prompter = savedPrompter_; }

    // The window over its own prompter (the board's questions too), opened as the
    // data-entry command opens it.
    EntryController& OpenAnswered()
    {
        savedPrompter_ = event.env.prompter;
        event.env.prompter = &answering;
        EntryServices s = Services();
        s.awards = nullptr;
        s.prompter = &answering;
        window = std::make_unique<EnterResultsWindow>(s, answering);
        window->SetDialogRunner(&t.dialogs);
        Reopen();
        return window->controller();
    }
    void Reopen()
    {
        window->controller().Initialise(0);
        window->Sync();
        window->show();
        window->activateWindow();
        // Shown again after Done, the window is made active again as the desktop does.
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->controller().FirstIncompleteBoard(true);
        window->Sync();
    }
    EntryController& c() { return window->controller(); }
    cBoard* BoardAt(int board) const { return BoardIn(*event.env.results, board, 0, 1, false); }
    int Lines(int board) const
    {
        const cBoard* b = BoardAt(board);
        return b ? b->ScoreLines() : 0;
    }
    // A click on a cell of the list (row from 1), as the director clicks a line.
    void Click(int row, int column)
    {
        QTableWidget* list = window->resultList();
        QTableWidgetItem* item = list->item(row - 1, column);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    int BlankRow() { return c().grid.RowCount() - 1; }
    // The row of the list showing ns v ew; 0 when none does.
    int RowOf(int ns, int ew)
    {
        for (int row = 1; row < c().grid.RowCount(); ++row)
            if (c().grid.CellText(row, c().columns.NSCol) == QString::number(ns)
                && c().grid.CellText(row, c().columns.EWCol) == QString::number(ew))
                return row;
        return 0;
    }
    QString Asked() const
    {
        QStringList titles;
        for (const Message& m : answering.asked)
            titles << m.title + ": " + m.text;
        return titles.join(" | ");
    }

    AnsweringPrompter answering;
    Prompter* savedPrompter_ = nullptr;
};

// ---- Fixed cases ----

// A new line typed by keys with a result and one pair left out names the pair missing at
// Enter, with the editor on it, and stores the line once the pair is typed.
TEST_F(EntryKeyboard, ALineWithoutAPairNamesItAtEnterAndWaitsForIt)
{
    struct Case {
        const char* name;
        QString nsKeys;  // empty: Tab over the cell
        QString ewKeys;
        QString message;
        bool nsMissing;
    };
    const Case cases[] = {
        {"EW left out", "3", "", "EW not specified or Illegal.", false},
        {"NS left out", "", "4", "NS not specified or illegal.", true},
    };
    EntryController& e = OpenAnswered();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        e.SetBoardNo(k.nsMissing ? 2 : 1, true);
        window->Sync();
        ASSERT_EQ(e.EditColumn, e.columns.NSCol);
        Keys(k.nsKeys);
        Tap(Qt::Key_Tab);
        Keys(k.ewKeys);
        Tap(Qt::Key_Tab);
        ASSERT_EQ(e.EditColumn, e.columns.ResultCol);
        Keys("3NTS=");
        Tap(Qt::Key_Return);
        EXPECT_EQ(Lines(e.CurrentBoard), 0);
        EXPECT_EQ(window->errorMessage()->text(), k.message);
        EXPECT_EQ(e.EditColumn, k.nsMissing ? e.columns.NSCol : e.columns.EWCol);
        EXPECT_EQ(Focused(), window->inputBox());
        Keys(k.nsMissing ? "3" : "4");
        Tap(Qt::Key_Return);
        ASSERT_EQ(Lines(e.CurrentBoard), 1) << window->errorMessage()->text().toStdString();
        const cBoard& board = *BoardAt(e.CurrentBoard);
        EXPECT_EQ((QList<int>{board.NSPair(1), board.EWPair(1), board.NSScore(1)}),
                  (QList<int>{3, 4, grammar::Read("3NTS=", false, e.CurrentBoard).score}));
    }
    EXPECT_TRUE(answering.asked.empty()) << Asked().toStdString();
}

// Done, or another board, with a typed result not stored asks first: No stays on the line
// and says again why it is not stored; Yes leaves it. Shift+Esc takes the line back, and
// then nothing is asked.
TEST_F(EntryKeyboard, LeavingATypedResultNotStoredAsksFirst)
{
    EntryController& e = OpenAnswered();
    int row = 0;
    const auto typeWithoutEW = [&] {
        row = BlankRow();
        Click(row, e.columns.NSCol);
        Keys("3");
        Tap(Qt::Key_Tab);
        Tap(Qt::Key_Tab);
        Keys("3NTS=");
        Tap(Qt::Key_Return);
        ASSERT_EQ(window->errorMessage()->text(), "EW not specified or Illegal.");
    };
    typeWithoutEW();
    answering.answers = {false};
    QTest::mouseClick(window->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(answering.asked.size(), 1u);
    EXPECT_EQ(answering.asked[0].title, kNotStoredTitle);
    // The question names the line and the board the result was typed on.
    EXPECT_EQ(answering.asked[0].text, QStringLiteral("The result 3NT= S typed on line %1 (3 v.) of board 1 is not "
                                                      "stored.\n\nLeave the board without it?")
                                           .arg(row));
    EXPECT_EQ(window->errorMessage()->text(), "EW not specified or Illegal.");
    EXPECT_EQ(e.EditColumn, e.columns.EWCol);

    answering.answers = {false};
    Tap(Qt::Key_PageDown);
    EXPECT_EQ(e.CurrentBoard, 1);
    EXPECT_EQ(window->boardNumber()->text(), "1");
    EXPECT_EQ(answering.asked.size(), 2u);

    answering.answers = {true};
    Tap(Qt::Key_PageDown);
    EXPECT_EQ(e.CurrentBoard, 2);
    EXPECT_EQ(answering.asked.size(), 3u);

    typeWithoutEW();
    Tap(Qt::Key_Escape, Qt::ShiftModifier);
    QTest::mouseClick(window->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(answering.asked.size(), 3u) << Asked().toStdString();
    EXPECT_EQ(Lines(1) + Lines(2), 0);
}

// "X", a round not played, stores the board as not played and marks the other boards of
// the set for the same pairs; a played result already there is replaced only when the
// director says so.
TEST_F(EntryKeyboard, ARoundNotPlayedMarksTheOtherBoardsOfTheSet)
{
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "kept");
        event.competition.SetDefaultBoardsPerSet(3);
        for (int board = 1; board <= 3; ++board)
            if (cBoard* b = BoardAt(board))
                while (b->ScoreLines() > 0)
                    b->DeleteScore(1);
        Store(2, 4, 3, 420, "4S= N");  // the same pairs, sides exchanged
        EntryController& e = window ? c() : OpenAnswered();
        answering.asked.clear();
        answering.answers = {replace};
        e.SetBoardNo(1, true);
        window->Sync();
        Click(BlankRow(), e.columns.NSCol);
        for (const char* cell : {"3", "4", "x"}) {
            Keys(cell);
            Tap(Qt::Key_Return);
        }
        ASSERT_EQ(answering.asked.size(), 1u) << Asked().toStdString();
        EXPECT_EQ(answering.asked[0].title, kReplaceTitle);
        EXPECT_EQ(answering.asked[0].defaultButton, 2) << "No is the default";
        EXPECT_TRUE(answering.asked[0].text.contains("Board 2")) << answering.asked[0].text.toStdString();
        ASSERT_EQ(Lines(1), 1);
        EXPECT_EQ(BoardAt(1)->NSScore(1), nsscore::kNotPlayed);
        EXPECT_EQ(BoardAt(1)->ContractInformation(1), "Not Played");
        ASSERT_EQ(Lines(3), 1);
        EXPECT_EQ((QList<int>{BoardAt(3)->NSPair(1), BoardAt(3)->EWPair(1), BoardAt(3)->NSScore(1)}),
                  (QList<int>{3, 4, nsscore::kNotPlayed}));
        ASSERT_EQ(Lines(2), 1);
        EXPECT_EQ(BoardAt(2)->NSScore(1), replace ? nsscore::kNotPlayed : 420);
    }
}

// The Ctrl keys of a contract act as they go down, whichever key comes up first; the
// text box does not act on them (its own Ctrl+U would empty the cell).
TEST_F(EntryKeyboard, CtrlKeysOfAContractActAsTheyGoDown)
{
    struct Case {
        const char* name;
        QString typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool ctrlUpFirst;
        QString after;  // typed after the key
        QString stored;
    };
    const Case cases[] = {
        {"Ctrl+U removes the double", "4SXN=", Qt::Key_U, Qt::ControlModifier, false, "", "4S= N"},
        {"Ctrl+D let go after Ctrl", "4SN=", Qt::Key_D, Qt::ControlModifier, true, "", "4S*= N"},
        {"Ctrl+keypad + starts the overtricks", "4SN=", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, false,
         "1", "4S+1 N"},
        {"Ctrl+F5 no trumps, let go after Ctrl", "3SS=", Qt::Key_F5, Qt::ControlModifier, true, "", "3NT= S"},
    };
    EntryController& e = OpenAnswered();
    int board = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        e.SetBoardNo(++board, true);
        window->Sync();
        for (const char* cell : {"1", "2"}) {
            Keys(cell);
            Tap(Qt::Key_Return);
        }
        Keys(k.typed);
        Press(Qt::Key_Control, Qt::ControlModifier);
        Press(k.key, k.modifiers);
        if (k.ctrlUpFirst) {
            Release(Qt::Key_Control);
            Release(k.key, k.modifiers & ~Qt::ControlModifier);
        } else {
            Release(k.key, k.modifiers);
            Release(Qt::Key_Control);
        }
        Keys(k.after);
        Tap(Qt::Key_Return);
        ASSERT_EQ(Lines(board), 1) << window->errorMessage()->text().toStdString();
        EXPECT_EQ(BoardAt(board)->ContractInformation(1), k.stored);
        EXPECT_EQ(BoardAt(board)->NSScore(1), grammar::Read(k.stored.split(' ').join(""), false, board).score);
    }
}

// Opened over results read back with boards 1 to 12 complete, most of them in a box of
// their own, and board 13 made but empty, the window shows board 13.
TEST_F(EntryKeyboard, TheWindowOpensOnTheFirstIncompleteBoard)
{
    for (int board = 1; board <= 12; ++board) {
        const int box = board == 1 ? 0 : 2;
        Store(board, 1, 2, 420, "4S= N", box);
        Store(board, 3, 4, 420, "4S= N", box);
    }
    Board(13);
    OpenAnswered();
    EXPECT_EQ(c().CurrentBoard, 13);
    EXPECT_EQ(window->windowTitle(), "Enter Scores for Board 13");
}

// ---- A club's evening: a movement loaded ----

// The lines of the list, "ns v ew" and "*" after a stored one, the blank line left out.
QStringList ListedLines(const EntryController& e)
{
    QStringList shown;
    for (int row = 1; row < e.grid.RowCount() - 1; ++row)
        shown << e.grid.CellText(row, e.columns.NSCol) + " v " + e.grid.CellText(row, e.columns.EWCol)
                     + (e.Lines[static_cast<size_t>(row - 1)].LineType() == 0 ? "*" : "");
    return shown;
}

class EntryKeyboardMovement : public EntryKeyboard {
protected:
    void SetUp() override
    {
        event.result.SetSortOrder(0);
        event.competition.SetMovement(1, 1, Mitchell(event.competition, 5, 1));
    }
};

// With a Mitchell of five tables, 1 v 8 typed on board 1 (where 1 meets 6 and 8 meets
// 2) is stored only when the director says so, No the default; the list keeps every
// line the movement gives the board, the stored line after them, and the editor goes
// on to the lines still without a result, closing only when none is left.
TEST_F(EntryKeyboardMovement, APairTheMovementDoesNotSeatOnTheBoardIsAskedAbout)
{
    EntryController& e = OpenAnswered();
    ASSERT_EQ(e.CurrentBoard, 1);
    const QStringList movementLines{"1 v 6", "2 v 8", "3 v 10", "4 v 7", "5 v 9"};
    ASSERT_EQ(ListedLines(e), movementLines);
    EXPECT_EQ(e.EditRow, 1);
    EXPECT_EQ(e.EditColumn, e.columns.ResultCol);

    Click(BlankRow(), e.columns.NSCol);
    Keys("1");
    Tap(Qt::Key_Tab);
    Keys("8");
    Tap(Qt::Key_Tab);
    Keys("4SN=");
    answering.answers = {false};
    Tap(Qt::Key_Return);
    ASSERT_EQ(answering.asked.size(), 1u) << Asked().toStdString();
    EXPECT_EQ(answering.asked[0].text,
              "Pairs 1 and 8 do not play board 1 against each other in this movement. Store the result anyway?");
    EXPECT_EQ(answering.asked[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(answering.asked[0].defaultButton, 2) << "No is the default";
    EXPECT_EQ(Lines(1), 0);
    EXPECT_TRUE(window->errorMessage()->text().startsWith("Not stored: Pairs 1 and 8"))
        << window->errorMessage()->text().toStdString();

    answering.answers = {true};
    Tap(Qt::Key_Return);
    ASSERT_EQ(Lines(1), 1) << window->errorMessage()->text().toStdString();
    EXPECT_EQ((QList<int>{BoardAt(1)->NSPair(1), BoardAt(1)->EWPair(1), BoardAt(1)->NSScore(1)}),
              (QList<int>{1, 8, 420}));
    EXPECT_EQ(ListedLines(e), movementLines + QStringList{"1 v 8*"});
    EXPECT_EQ(e.EditRow, 1) << "the first line without a result";
    EXPECT_EQ(e.EditColumn, e.columns.ResultCol);

    // Lines the movement gives are never asked about; past the last line the editor
    // goes back up to those still without a result.
    Click(3, e.columns.ResultCol);
    for (int line = 3; line <= 5; ++line) {
        Keys("3NTS=");
        Tap(Qt::Key_Return);
    }
    EXPECT_EQ(Lines(1), 4) << window->errorMessage()->text().toStdString() << ListedLines(e).join(", ").toStdString();
    EXPECT_EQ(answering.asked.size(), 2u) << Asked().toStdString();
    EXPECT_TRUE(window->inputBox()->isVisible());
    EXPECT_EQ(e.EditRow, 1);
    EXPECT_EQ(e.EditColumn, e.columns.ResultCol);
}

// The commonest slip at the table: 1 v 9 typed where the board holds 1 v 10 and 3 v 9.
// The movement's question, then the board's naming both lines the new one clashes
// with; Yes to both leaves one line for each pair.
TEST_F(EntryKeyboardMovement, AMistypedPairReplacesEveryLineItClashesWith)
{
    Store(2, 1, 10, 420, "4S= N");
    Store(2, 3, 9, 400, "3NT= S");
    EntryController& e = OpenAnswered();
    e.SetBoardNo(2, true);
    window->Sync();
    Click(BlankRow(), e.columns.NSCol);
    Keys("1");
    Tap(Qt::Key_Tab);
    Keys("9");
    Tap(Qt::Key_Tab);
    Keys("4HN=");
    answering.answers = {true, true};
    Tap(Qt::Key_Return);
    ASSERT_EQ(answering.asked.size(), 2u) << Asked().toStdString();
    EXPECT_TRUE(answering.asked[1].text.contains("1 v. 10") && answering.asked[1].text.contains("3 v. 9"))
        << answering.asked[1].text.toStdString();
    ASSERT_EQ(Lines(2), 1) << "each pair once on the board";
    // Board 2: North-South vulnerable, four hearts made by North scores 620.
    EXPECT_EQ((QList<int>{BoardAt(2)->NSPair(1), BoardAt(2)->EWPair(1), BoardAt(2)->NSScore(1)}),
              (QList<int>{1, 9, 620}));
}

// ---- Mends, questions and moves ----

// A refused result is mended where it stands: the caret at the end, nothing selected,
// so BackSpace takes one character. Emptied instead, Enter says nothing was stored on
// the line and moves on, so the next result never lands on the refused line's pairs;
// a result stored on the line stays as it was.
TEST_F(EntryKeyboard, ARefusedResultIsMendedOrLeftAndTheEditorMovesOn)
{
    Store(2, 1, 2, 420, "4S= N");
    EntryController& e = OpenAnswered();
    for (const int board : {1, 2}) {
        SCOPED_TRACE(board == 1 ? "new line" : "stored line");
        e.SetBoardNo(board, true);
        window->Sync();
        if (board == 1) {
            for (const char* cell : {"1", "2"}) {
                Keys(cell);
                Tap(Qt::Key_Return);
            }
        } else {
            Click(RowOf(1, 2), e.columns.ResultCol);
        }
        const int row = e.EditRow;
        ASSERT_EQ(e.EditColumn, e.columns.ResultCol);
        Keys("4SN=1");
        Tap(Qt::Key_Return);
        ASSERT_TRUE(window->errorMessage()->text().startsWith("Illegal or incomplete result"));
        EXPECT_EQ(window->inputBox()->selectedText(), "");
        EXPECT_EQ(window->inputBox()->cursorPosition(), 5);
        for (int i = 0; i < 5; ++i)
            Tap(Qt::Key_Backspace);
        ASSERT_EQ(window->inputBox()->text(), "");
        Tap(Qt::Key_Return);
        EXPECT_TRUE(window->errorMessage()->text().startsWith("Nothing stored on line"))
            << window->errorMessage()->text().toStdString();
        EXPECT_EQ(Lines(board), board == 1 ? 0 : 1);
        EXPECT_FALSE(e.EditRow == row && e.EditColumn == e.columns.ResultCol) << "the editor moved on";
        // The next line as the director reads it from the next traveller.
        Click(BlankRow(), e.columns.NSCol);
        for (const char* cell : {"3", "4", "4SN=1"}) {
            Keys(cell);
            Tap(Qt::Key_Return);
        }
        Tap(Qt::Key_Backspace);
        Tap(Qt::Key_Return);
        ASSERT_EQ(Lines(board), board == 1 ? 1 : 2) << window->errorMessage()->text().toStdString();
        const cBoard& b = *BoardAt(board);
        EXPECT_EQ((QList<int>{b.NSPair(b.ScoreLines()), b.EWPair(b.ScoreLines()), b.NSScore(b.ScoreLines())}),
                  (QList<int>{3, 4, grammar::Read("4SN=", false, board).score}));
        if (board == 2)
            EXPECT_EQ((QList<int>{b.NSPair(1), b.EWPair(1), b.NSScore(1)}), (QList<int>{1, 2, 420}));
    }
}

// A result typed into its cell and not committed is not dropped without a word: Done,
// Page Down, another board typed in the board box and Home each ask first, No the
// default. No commits it as Enter does and the board stays; Yes leaves it.
TEST_F(EntryKeyboard, AResultTypedAndNotCommittedIsAskedAboutBeforeItIsLeft)
{
    enum class Road { Done, PageDown, BoardBox, Home };
    const struct {
        const char* name;
        Road road;
        bool overStored;
    } roads[] = {{"Done", Road::Done, false},
                 {"Page Down", Road::PageDown, false},
                 {"the board box", Road::BoardBox, true},
                 {"Home over a stored result", Road::Home, true}};
    EntryController& e = OpenAnswered();
    int board = 1;
    for (const auto& r : roads) {
        for (const bool leave : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (leave ? ", Yes" : ", No"));
            ++board;
            if (r.overStored)
                Store(board, 1, 2, 100, "1NT+1 S");
            if (!window->isVisible())
                Reopen();
            e.SetBoardNo(board, true);
            window->Sync();
            if (r.overStored) {
                Click(RowOf(1, 2), e.columns.ResultCol);
            } else {
                for (const char* cell : {"1", "2"}) {
                    Keys(cell);
                    Tap(Qt::Key_Return);
                }
            }
            const int row = e.EditRow;
            Keys("4SN=");
            const size_t asked = answering.asked.size();
            answering.answers = {leave};
            switch (r.road) {
            case Road::Done:
                QTest::mouseClick(window->doneButton(), Qt::LeftButton);
                break;
            case Road::PageDown:
                Tap(Qt::Key_PageDown);
                break;
            case Road::BoardBox:
                QTest::mouseClick(window->boardNumber(), Qt::LeftButton);
                window->boardNumber()->selectAll();
                Keys("1");
                Tap(Qt::Key_Return);
                break;
            case Road::Home:
                Tap(Qt::Key_Home);
                break;
            }
            ASSERT_EQ(answering.asked.size(), asked + 1) << Asked().toStdString();
            EXPECT_EQ(answering.asked.back().title, kNotStoredTitle);
            // The question names the line and the board the result was typed on.
            EXPECT_TRUE(answering.asked.back().text.startsWith(
                QStringLiteral("The result 4SN= typed on line %1 (1 v. 2) of board %2 is not stored.")
                    .arg(row)
                    .arg(board)))
                << answering.asked.back().text.toStdString();
            EXPECT_EQ(answering.asked.back().defaultButton, 2) << "No is the default";
            const int score = Lines(board) == 1 ? BoardAt(board)->NSScore(1) : 0;
            EXPECT_EQ(score, leave ? (r.overStored ? 100 : 0) : grammar::Read("4SN=", false, board).score);
            if (!leave) {
                EXPECT_TRUE(window->isVisible());
                EXPECT_EQ(e.CurrentBoard, board);
            }
        }
    }
}

// A new line refused for a missing pair stays in the list, as typed, with its reason,
// when another line of the board is stored; Done then asks about it.
TEST_F(EntryKeyboard, ARefusedNewLineStaysListedWhenAnotherLineIsStored)
{
    Store(1, 1, 2, 100, "1NT+1 S");
    EntryController& e = OpenAnswered();
    e.SetBoardNo(1, true);
    window->Sync();
    Click(BlankRow(), e.columns.NSCol);
    Keys("3");
    Tap(Qt::Key_Tab);
    Tap(Qt::Key_Tab);
    Keys("3NTS=");
    Tap(Qt::Key_Return);
    ASSERT_EQ(window->errorMessage()->text(), "EW not specified or Illegal.");
    Click(RowOf(1, 2), e.columns.ResultCol);
    Keys("2SN=");
    Tap(Qt::Key_Return);
    ASSERT_EQ(BoardAt(1)->NSScore(1), 110);
    // The editor goes back to the refused line, its reason shown again.
    EXPECT_EQ(window->errorMessage()->text(), "EW not specified or Illegal.");
    const int blank = BlankRow();
    EXPECT_EQ(e.grid.CellText(blank, e.columns.NSCol), "3");
    EXPECT_EQ(e.grid.CellText(blank, e.columns.ResultCol), "3NT= S");
    answering.answers = {false};
    QTest::mouseClick(window->doneButton(), Qt::LeftButton);
    ASSERT_EQ(answering.asked.size(), 1u) << Asked().toStdString();
    EXPECT_EQ(answering.asked[0].title, kNotStoredTitle);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->errorMessage()->text(), "EW not specified or Illegal.");
}

// Shift+Tab in a result cell commits it as Tab does, then goes one cell left; a refused
// text stays marked with the editor on it. A click on another line, or the line
// commands' menu there, then asks before the refused text is left.
TEST_F(EntryKeyboard, ShiftTabCommitsThenMovesLeftAndAClickAwayAsks)
{
    Store(1, 5, 6, 100, "1NT+1 S");
    EntryController& e = OpenAnswered();
    e.SetBoardNo(1, true);
    window->Sync();
    Click(BlankRow(), e.columns.NSCol);
    for (const char* cell : {"1", "2"}) {
        Keys(cell);
        Tap(Qt::Key_Return);
    }
    Keys("4SN=");
    Tap(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Lines(1), 2) << window->errorMessage()->text().toStdString();
    const int row = RowOf(1, 2);
    ASSERT_GE(row, 1);
    EXPECT_EQ(e.EditRow, row);
    EXPECT_EQ(e.EditColumn, e.columns.ResultCol - 1);

    Click(BlankRow(), e.columns.NSCol);
    for (const char* cell : {"3", "4", "8CN="}) {
        Keys(cell);
        Tap(Qt::Key_Return);
    }
    Keys("8CN=");  // the result cell holds the refused text again
    const int refusedRow = e.EditRow;
    Tap(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(window->errorMessage()->text().startsWith("Illegal or incomplete result"));
    EXPECT_EQ(e.EditRow, refusedRow);
    EXPECT_EQ(e.EditColumn, e.columns.ResultCol);
    EXPECT_TRUE(window->inputBox()->text().contains("8CN="));

    answering.answers = {false};
    Click(RowOf(5, 6), e.columns.ResultCol);
    ASSERT_EQ(answering.asked.size(), 1u) << Asked().toStdString();
    EXPECT_EQ(answering.asked[0].title, kNotStoredTitle);
    EXPECT_EQ(e.EditRow, refusedRow) << "No stays on the refused text";
    // The line commands' menu on another line asks too; No shows no menu.
    answering.answers = {false};
    QTableWidget* list = window->resultList();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                      list->visualItemRect(list->item(RowOf(5, 6) - 1, e.columns.NSCol)).center());
    EXPECT_EQ(answering.asked.size(), 2u) << Asked().toStdString();
    EXPECT_FALSE(window->lineMenu()->isVisible());
    EXPECT_EQ(e.EditRow, refusedRow);
    answering.answers = {true};
    Click(RowOf(5, 6), e.columns.ResultCol);
    EXPECT_EQ(answering.asked.size(), 3u);
    EXPECT_EQ(e.EditRow, RowOf(5, 6));
}

// The session scroll bar's upper end is the last session: its upper arrow goes from the
// first session to the second.
TEST_F(EntryKeyboard, TheSessionScrollBarsUpperArrowRaisesTheSession)
{
    event.competition.SetMovement(1, 1, Mitchell(event.competition, 3, 1));
    SessionPtr second;
    event.competition.AddSession(second);
    event.competition.SetMovement(1, 2, Mitchell(event.competition, 3, 1));
    EntryController& e = OpenAnswered();
    e.Initialise(1);
    e.SetBoardNo(1, true);
    window->Sync();
    ASSERT_EQ(e.SessionValue, 1);
    QScrollBar* bar = window->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isEnabled());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 3));
    EXPECT_EQ(e.SessionValue, 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));
    EXPECT_EQ(e.SessionValue, 1);
}

// ---- The model ----

constexpr int kBoards = 6;
constexpr int kBoardsPerSet = 3;

const QString kMeetTitle = QStringLiteral("Pairs do not meet");

// The steps of a director's evening. With a movement: Down types results down the
// list from where the editor is, Mistype types a wrong pair over a line's own.
enum class Step { NewLine, Mend, OverType, Empty, RefuseThenEmpty, Escape, Board, Done, Tricks, Down, Mistype };

// The event the director types into: no movement (lines typed on the new line), a
// Mitchell or a Howell of six pairs over boards 1 to 6.
enum class Setting { None, Mitchell, Howell };

// What the director does, as keys. Pairs are 1 to 6; 0 is a cell Tabbed over.
struct Gesture {
    Step step = Step::NewLine;
    int ns = 0;
    int ew = 0;
    QString result;
    int commit = 0;  // Enter, Tab or Space after the result; Enter or Tab after a pair
    int ctrl = -1;   // a Ctrl key of the contract after the result, -1 none
    bool ctrlUpFirst = false;
    int target = 0;  // which stored line, or the board key
    int again = 0;   // a second Enter, Shift with Esc
    std::string Describe() const;
};

const char* const kStepNames[] = {"NewLine", "Mend", "OverType", "Empty", "RefuseThenEmpty", "Escape",
                                  "Board",   "Done", "Tricks",   "Down",  "Mistype"};

// The Ctrl keys of a contract in the alphabet and what each sets.
struct CtrlKey {
    Qt::Key key;
    char sets;  // 'd' doubling, 's' strain, 'b' declarer
    int value;
};
const CtrlKey kCtrlKeys[] = {{Qt::Key_D, 'd', 1},  {Qt::Key_R, 'd', 2}, {Qt::Key_U, 'd', 0}, {Qt::Key_N, 'b', 0},
                             {Qt::Key_S, 'b', 1},  {Qt::Key_E, 'b', 2}, {Qt::Key_W, 'b', 3}, {Qt::Key_F1, 's', 0},
                             {Qt::Key_F3, 's', 2}, {Qt::Key_F5, 's', 4}};

std::string Gesture::Describe() const
{
    return QStringLiteral("{%1, ns %2, ew %3, \"%4\", commit %5, ctrl %6%7, target %8, again %9}")
        .arg(QLatin1String(kStepNames[static_cast<int>(step)]))
        .arg(ns)
        .arg(ew)
        .arg(result)
        .arg(commit)
        .arg(ctrl)
        .arg(ctrlUpFirst ? QStringLiteral(" Ctrl up first") : QString())
        .arg(target)
        .arg(again)
        .toStdString();
}

// A contract as its parts, typed in one of its spellings.
struct TypedContract {
    int level = 4;
    int strain = 3;  // clubs to no trumps
    int doubling = 0;
    int declarer = 0;  // N, S, E, W
    int over = 0;      // tricks over the contract
    bool stars = false;
    QString Typed() const
    {
        QString text =
            QString::number(level) + (strain == 4 ? QStringLiteral("NT") : QString(QStringLiteral("CDHS")[strain]));
        text += doubling == 0 ? QString() : QString(doubling, stars ? u'*' : u'X');
        text += QStringLiteral("NSEW")[declarer];
        text += over == 0 ? QStringLiteral("=") : (over > 0 ? QStringLiteral("+") : QString()) + QString::number(over);
        return text;
    }
};

std::optional<TypedContract> ParseTyped(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([1-7])([CDHS]|NT)(\\*{0,2}|X{0,2})([NSEW])(=|[+-]\\d)$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    TypedContract c;
    c.level = m.captured(1).toInt();
    c.strain = static_cast<int>(QStringList{"C", "D", "H", "S", "NT"}.indexOf(m.captured(2)));
    c.doubling = static_cast<int>(m.captured(3).size());
    c.stars = m.captured(3).startsWith(u'*');
    c.declarer = static_cast<int>(QStringLiteral("NSEW").indexOf(m.captured(4)));
    c.over = m.captured(5) == QStringLiteral("=") ? 0 : m.captured(5).toInt();
    return c;
}

// What the director means after a Ctrl key of the contract.
QString AfterCtrlKey(const QString& typed, int ctrl)
{
    std::optional<TypedContract> c = ParseTyped(typed);
    if (!c || ctrl < 0)
        return typed;
    const CtrlKey& k = kCtrlKeys[ctrl];
    (k.sets == 'd' ? c->doubling : k.sets == 's' ? c->strain : c->declarer) = k.value;
    return c->Typed();
}

struct ModelLine {
    int ns = 0;
    int ew = 0;
    int score = 0;
    QString contract;
    bool operator<(const ModelLine& o) const
    {
        return std::tie(ns, ew, score, contract) < std::tie(o.ns, o.ew, o.score, o.contract);
    }
    bool operator==(const ModelLine&) const = default;
};

// What the Laws and the rules of entry say the boards hold: one result per pair and
// board whatever is typed; a pair the movement does not seat on the board stored only
// when the director says so; a line sharing a pair with lines stored replaces them all
// when the director says so, else nothing changes. With a movement the model also says
// where the editor is: the list holds the movement's lines of the board, sorted by
// North-South pair, then the lines stored that it does not give; after a result the
// editor goes to the next line of the movement's still without one, from the line typed
// on (from the top after the last), and closes only when none is left.
struct Model {
    std::map<int, std::vector<ModelLine>> boards;
    // The boards that exist: a line checked as far as its board makes it, lines or not.
    std::set<int> made;
    int board = 1;
    // The movement's seatings: who sits against whom on which boards; none without one.
    std::vector<FakeSeating> movement;
    // The new line at the foot of the list as committed: its pairs and result.
    int blankNs = 0;
    int blankEw = 0;
    bool blankResult = false;
    QString blankTyped;
    bool pending = false;  // the new line holds a result not stored
    // A stored line whose result cells were emptied and whose deletion was refused: the
    // list shows it so until it is built again.
    std::optional<ModelLine> emptied;
    int missingSeat = 0;  // 1 NS, 2 EW (or the same pair twice, or a pair not met), while pending
    // A result refused where it was typed, still in the editor: on the new line, or on
    // the line of these pairs.
    bool editorRefused = false;
    bool refusedOnBlank = false;
    int refusedNs = 0;
    int refusedEw = 0;
    // Where the editor is, while the model knows: on the movement's line of these pairs
    // (its Result cell), or closed (none).
    bool editorKnown = false;
    std::optional<std::pair<int, int>> editorOn;
    std::vector<bool> answers;
    size_t answered = 0;
    QStringList questions;
    // What the step leaves on the status line (its start) and where the editor is.
    QString message;
    int messageColumn = -1;

    bool Ask(const QString& title)
    {
        questions << title;
        return answered < answers.size() && answers[answered++];
    }
    void ClearBlank()
    {
        blankNs = blankEw = 0;
        blankResult = false;
        blankTyped.clear();
        pending = false;
        missingSeat = 0;
        emptied.reset();
    }
    static void Sort(std::vector<ModelLine>& lines)
    {
        std::stable_sort(lines.begin(), lines.end(),
                         [](const ModelLine& a, const ModelLine& b) { return a.ns < b.ns; });
    }
    static bool Same(const ModelLine& line, int ns, int ew)
    {
        return (line.ns == ns && line.ew == ew) || (line.ns == ew && line.ew == ns);
    }
    static bool Common(const ModelLine& line, int ns, int ew)
    {
        return line.ns == ns || line.ns == ew || line.ew == ns || line.ew == ew;
    }
    bool Held(int b, int ns, int ew)
    {
        const std::vector<ModelLine>& lines = boards[b];
        return std::any_of(lines.begin(), lines.end(), [&](const ModelLine& l) { return Same(l, ns, ew); });
    }
    // The movement seats the pairs against each other, either way round, on the board.
    bool Meet(int b, int ns, int ew) const
    {
        return std::any_of(movement.begin(), movement.end(), [&](const FakeSeating& s) {
            return b >= s.lowBoard && b <= s.highBoard && ((s.ns == ns && s.ew == ew) || (s.ns == ew && s.ew == ns));
        });
    }
    // The movement's lines of the board, by North-South pair.
    std::vector<std::pair<int, int>> Suggested(int b) const
    {
        std::vector<std::pair<int, int>> lines;
        for (const FakeSeating& s : movement)
            if (b >= s.lowBoard && b <= s.highBoard)
                lines.emplace_back(s.ns, s.ew);
        std::stable_sort(lines.begin(), lines.end());
        return lines;
    }
    // The position of the movement's line of these pairs; past the last when none.
    size_t IndexOf(int ns, int ew) const
    {
        const std::vector<std::pair<int, int>> lines = Suggested(board);
        for (size_t i = 0; i < lines.size(); ++i)
            if (Same({lines[i].first, lines[i].second, 0, {}}, ns, ew))
                return i;
        return lines.size();
    }
    // After a result typed on the line at from (or a line past the movement's).
    void EditorMovesOn(size_t from)
    {
        editorKnown = !movement.empty();
        editorOn.reset();
        const std::vector<std::pair<int, int>> lines = Suggested(board);
        for (size_t pass = 0; pass < 2 && !editorOn; ++pass)
            for (size_t i = pass == 0 ? from : 0; i < lines.size() && !editorOn; ++i)
                if (!Held(board, lines[i].first, lines[i].second))
                    editorOn = lines[i];
    }
    // The boards of the board's set: the movement's, else blocks of three.
    std::pair<int, int> SetOf(int b) const
    {
        for (const FakeSeating& s : movement)
            if (b >= s.lowBoard && b <= s.highBoard)
                return {s.lowBoard, s.highBoard};
        const int low = (b - 1) / kBoardsPerSet * kBoardsPerSet + 1;
        return {low, low + kBoardsPerSet - 1};
    }
    // A board stores a line: the same pairs (either way round) are replaced; a line
    // sharing a pair with lines stored replaces them all when the director says so.
    // False when declined.
    bool AddScore(int b, int ns, int ew, int score, const QString& contract)
    {
        made.insert(b);
        std::vector<ModelLine>& lines = boards[b];
        const auto same = std::find_if(lines.begin(), lines.end(), [&](const ModelLine& l) { return Same(l, ns, ew); });
        if (same != lines.end()) {
            *same = {ns, ew, score, contract};
        } else {
            const auto clashes =
                std::count_if(lines.begin(), lines.end(), [&](const ModelLine& l) { return Common(l, ns, ew); });
            if (clashes > 0 && !Ask(kReplaceTitle))
                return false;
            std::erase_if(lines, [&](const ModelLine& l) { return Common(l, ns, ew); });
            lines.push_back({ns, ew, score, contract});
        }
        Sort(lines);
        return true;
    }
    // The board entry opens on. With a movement: the first whose lines are fewer than the
    // movement's, else its last board. Without: the first board, up to the highest with
    // results, that exists with fewer than two lines; else the one after the highest.
    int FirstIncomplete()
    {
        if (!movement.empty()) {
            for (int b = 1; b <= kBoards; ++b)
                if (boards[b].size() < Suggested(b).size())
                    return b;
            return kBoards;
        }
        int highest = 0;
        for (const auto& [b, lines] : boards)
            if (!lines.empty())
                highest = std::max(highest, b);
        for (int b = 1; b <= highest; ++b) {
            const auto lines = boards.find(b);
            if (made.count(b) && (lines == boards.end() || lines->second.size() < 2))
                return b;
        }
        return highest + 1;
    }
    // A line's result emptied: the board deletes the line of these pairs. True when
    // deleted.
    bool Delete(const ModelLine& target)
    {
        std::vector<ModelLine>& lines = boards[board];
        const auto line =
            std::find_if(lines.begin(), lines.end(), [&](const ModelLine& l) { return Same(l, target.ns, target.ew); });
        if (line != lines.end()) {
            lines.erase(line);
            emptied.reset();
            return true;
        }
        message = QStringLiteral("Pair ");
        messageColumn = -2;  // the seat the board names
        emptied = target;
        return false;
    }
    // A round not played: this board not played, and the others of its set marked too,
    // but a played result there stays unless the director replaces it.
    bool RoundNotPlayed(int ns, int ew)
    {
        const auto [low, high] = SetOf(board);
        std::vector<int> kept;
        for (int b = low; b <= high; ++b) {
            if (b == board)
                continue;
            for (const ModelLine& line : boards[b]) {
                if (Same(line, ns, ew) && line.score != nsscore::kNotPlayed) {
                    if (!Ask(kReplaceTitle))
                        kept.push_back(b);
                    break;
                }
            }
        }
        if (!AddScore(board, ns, ew, nsscore::kNotPlayed, QStringLiteral("Not Played")))
            return false;
        for (int b = low; b <= high; ++b)
            if (b != board && std::find(kept.begin(), kept.end(), b) == kept.end())
                AddScore(b, ns, ew, nsscore::kNotPlayed, QStringLiteral("Not Played"));
        return true;
    }
    // The line check of a line with its result (the new line, or a line of the list):
    // stored, refused with its message, or declined by the director. True when the
    // list was built again.
    bool Check(int ns, int ew, const QString& typed, const EntryColumns& columns, bool blank = true)
    {
        const grammar::Reading reading = grammar::Read(typed, false, board);
        if (blank)
            pending = true;
        const auto refuse = [&](int seat, const QString& text, int column) {
            if (blank)
                missingSeat = seat;
            message = text;
            messageColumn = column;
            editorKnown = false;
            return false;
        };
        if (ns == 0)
            return refuse(1, QStringLiteral("NS not specified or illegal."), columns.NSCol);
        if (ew == 0)
            return refuse(2, QStringLiteral("EW not specified or Illegal."), columns.EWCol);
        if (ns != ew && !movement.empty() && !Meet(board, ns, ew) && !Held(board, ns, ew) && !Ask(kMeetTitle))
            return refuse(2, QStringLiteral("Not stored: Pairs"), columns.EWCol);
        made.insert(board);
        if (ns == ew)
            return refuse(2, QStringLiteral("Same pair number as NS/EW"), columns.EWCol);
        if (reading.score == nsscore::kNotPlayedToo)
            RoundNotPlayed(ns, ew);
        else
            AddScore(board, ns, ew, reading.score, reading.description);
        if (blank)
            ClearBlank();
        emptied.reset();
        return true;
    }
};

// A score typed from East-West's side, as North-South's.
QString TurnedRound(const QString& score)
{
    return score.startsWith(u'-') ? score.mid(1) : QStringLiteral("-") + score;
}

// The text a typed result leaves unchanged on a stored line: its own score as the NS
// Score cell reads it.
QString ScoreCellText(int score)
{
    if (score == nsscore::kNotPlayed)
        return QString();
    return QString::number(score);
}

QString RandomResult(std::mt19937& rng, TypedContract* contract)
{
    const int pick = static_cast<int>(rng() % 20);
    if (pick == 0)
        return QStringLiteral("X");
    if (pick == 1)
        return QStringLiteral("P");
    if (pick == 2)
        return QStringLiteral("8CN=");  // no such level
    if (pick == 3)
        return QStringLiteral("4SN");  // no tricks
    if (pick == 4)
        return QStringLiteral("420");
    if (pick == 5)
        return QStringLiteral("-100");
    TypedContract c;
    c.level = 1 + static_cast<int>(rng() % 5);
    c.strain = static_cast<int>(rng() % 5);
    c.doubling = static_cast<int>(rng() % 3);
    c.stars = rng() % 2 == 0;
    c.declarer = static_cast<int>(rng() % 4);
    c.over = static_cast<int>(rng() % 3) - 1;
    if (contract)
        *contract = c;
    return c.Typed();
}

// With a movement the director mostly types down the list, now and then a line on the
// new line or a wrong pair over a line's own.
Step RandomStep(int pick, bool movement)
{
    if (movement)
        return pick < 12   ? Step::NewLine
               : pick < 36 ? Step::Down
               : pick < 46 ? Step::Mistype
               : pick < 50 ? Step::Mend
               : pick < 60 ? Step::OverType
               : pick < 65 ? Step::Tricks
               : pick < 70 ? Step::Empty
               : pick < 75 ? Step::RefuseThenEmpty
               : pick < 80 ? Step::Escape
               : pick < 94 ? Step::Board
                           : Step::Done;
    return pick < 38   ? Step::NewLine
           : pick < 46 ? Step::Mend
           : pick < 58 ? Step::OverType
           : pick < 66 ? Step::Tricks
           : pick < 71 ? Step::Empty
           : pick < 76 ? Step::RefuseThenEmpty
           : pick < 82 ? Step::Escape
           : pick < 94 ? Step::Board
                       : Step::Done;
}

std::vector<Gesture> RandomRun(unsigned seed, int steps, bool movement)
{
    std::mt19937 rng(seed);
    std::vector<Gesture> run;
    const auto pair = [&](int missingOneIn) { return rng() % missingOneIn == 0 ? 0 : 1 + static_cast<int>(rng() % 6); };
    for (int i = 0; i < steps; ++i) {
        Gesture g;
        g.step = RandomStep(static_cast<int>(rng() % 100), movement);
        g.ns = pair(8);
        g.ew = pair(8);
        TypedContract c;
        g.result = RandomResult(rng, &c);
        g.commit = static_cast<int>(rng() % 3);
        if (ParseTyped(g.result) && rng() % 3 == 0) {
            g.ctrl = static_cast<int>(rng() % std::size(kCtrlKeys));
            g.ctrlUpFirst = rng() % 2 == 0;
        }
        g.target = static_cast<int>(rng() % 12);
        g.again = static_cast<int>(rng() % 2);
        run.push_back(g);
    }
    return run;
}

class EntryKeyboardModel : public EntryKeyboard {
protected:
    // Runs the gestures on a fresh window over empty boards; the first difference from
    // the model, or empty.
    std::string Run(const std::vector<Gesture>& run, unsigned answerSeed, Setting setting = Setting::None)
    {
        for (int b = 1; b <= kBoards + 1; ++b)
            if (cBoard* board = BoardAt(b))
                while (board->ScoreLines() > 0)
                    board->DeleteScore(1);
        window.reset();
        std::shared_ptr<FakeMovement> movement;
        if (setting == Setting::Mitchell)
            movement = Mitchell(event.competition, 3, 2);
        else if (setting == Setting::Howell)
            movement = Howell(event.competition);
        event.competition.SetMovement(1, 1, movement);
        answering.asked.clear();
        std::mt19937 rng(answerSeed);
        answering.answers.clear();
        for (int i = 0; i < 64; ++i)
            answering.answers.push_back(rng() % 2 == 0);
        model = Model();
        if (movement)
            model.movement = movement->seating();
        model.answers = answering.answers;
        for (int b = 1; b <= kBoards + 1; ++b)
            if (BoardAt(b))
                model.made.insert(b);
        OpenAnswered();
        model.board = model.FirstIncomplete();
        model.EditorMovesOn(0);
        for (size_t i = 0; i < run.size(); ++i) {
            const size_t asked = answering.asked.size();
            model.questions.clear();
            model.message.clear();
            model.messageColumn = -1;
            Perform(run[i]);
            std::string problem = Compare(asked);
            if (!problem.empty())
                return "step " + std::to_string(i + 1) + " " + run[i].Describe() + ": " + problem;
        }
        return {};
    }

    // The shortest run found, by dropping one step at a time, that still fails.
    std::vector<Gesture> Shrink(std::vector<Gesture> run, unsigned answerSeed, Setting setting)
    {
        for (size_t i = run.size(); i-- > 0;) {
            std::vector<Gesture> shorter = run;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(i));
            if (!Run(shorter, answerSeed, setting).empty())
                run = shorter;
        }
        return run;
    }

    // Half the seeds over a movement, a Mitchell and a Howell in turn.
    static Setting SettingOf(unsigned seed)
    {
        return seed % 2 == 0 ? Setting::None : seed % 4 == 1 ? Setting::Mitchell : Setting::Howell;
    }

    void RunSeeds(unsigned first, unsigned count, int steps)
    {
        for (unsigned seed = first; seed < first + count; ++seed) {
            const Setting setting = SettingOf(seed);
            const std::vector<Gesture> run = RandomRun(seed, steps, setting != Setting::None);
            if (Run(run, seed, setting).empty())
                continue;
            const std::vector<Gesture> shrunk = Shrink(run, seed, setting);
            std::string listing;
            for (const Gesture& g : shrunk)
                listing += "\n  " + g.Describe();
            static const char* const kSettings[] = {"no movement", "a Mitchell", "a Howell"};
            ADD_FAILURE() << "seed " << seed << " (" << kSettings[static_cast<int>(setting)]
                          << "): " << Run(shrunk, seed, setting) << "\nshrunk to:" << listing;
            return;
        }
    }

    // ---- The gestures as keys, and what the model makes of them ----

    void CommitResult(int commit) { Tap(commit == 0 ? Qt::Key_Return : commit == 1 ? Qt::Key_Tab : Qt::Key_Space); }
    void TypeResult(const Gesture& g)
    {
        Keys(g.result);
        if (g.ctrl >= 0) {
            const Qt::Key key = kCtrlKeys[g.ctrl].key;
            Press(Qt::Key_Control, Qt::ControlModifier);
            Press(key, Qt::ControlModifier);
            if (g.ctrlUpFirst) {
                Release(Qt::Key_Control);
                Release(key);
            } else {
                Release(key, Qt::ControlModifier);
                Release(Qt::Key_Control);
            }
        }
        CommitResult(g.commit);
    }
    // An empty cell is passed over with Tab or Right: each moves one cell on.
    static void SkipEmptyCell(int how)
    {
        if (how % 2 == 0)
            Tap(Qt::Key_Tab);
        else
            Tap(Qt::Key_Right);
    }
    // A click on a cell of the new line (blank) or of the line of these pairs. A result
    // refused in the editor on another cell is asked about first: No stays on it (the
    // gesture ends there, false), Yes leaves it.
    bool ClickAway(int row, int column, bool blank, int ns = 0, int ew = 0)
    {
        const bool same =
            column == c().columns.ResultCol
            && (blank ? model.refusedOnBlank
                      : !model.refusedOnBlank && Model::Same({model.refusedNs, model.refusedEw, 0, {}}, ns, ew));
        Click(row, column);
        // On the refused cell itself the click selects the text, and what is typed next
        // replaces it.
        if (!model.editorRefused || same) {
            model.editorRefused = false;
            return true;
        }
        if (model.Ask(kNotStoredTitle)) {
            model.editorRefused = false;
            return true;
        }
        model.message = QStringLiteral("Illegal or incomplete result");
        model.messageColumn = c().columns.ResultCol;
        return false;
    }
    // Leaving the board or entry with a refused result in the editor asks first; false
    // when the director stays.
    bool LeaveRefusedText()
    {
        if (!model.editorRefused)
            return true;
        if (model.Ask(kNotStoredTitle)) {
            model.editorRefused = false;
            return true;
        }
        model.message = QStringLiteral("Illegal or incomplete result");
        model.messageColumn = c().columns.ResultCol;
        model.editorKnown = false;
        return false;
    }
    // Up or Down over a stored contract steps its tricks, and Enter stores it.
    void StepTricks(const Gesture& g)
    {
        static const QRegularExpression form(QStringLiteral("^([1-7])([CDHS]|NT)(\\*{0,2})(=|[+-]\\d+) ([NSEW])$"));
        const std::vector<ModelLine>& lines = model.boards[model.board];
        if (lines.empty())
            return;
        const ModelLine line = lines[static_cast<size_t>(g.target) % lines.size()];
        const QRegularExpressionMatch m = form.match(line.contract);
        const int row = RowOf(line.ns, line.ew);
        if (!m.hasMatch() || row < 1)
            return;
        TypedContract contract;
        contract.level = m.captured(1).toInt();
        contract.strain = static_cast<int>(QStringList{"C", "D", "H", "S", "NT"}.indexOf(m.captured(2)));
        contract.doubling = static_cast<int>(m.captured(3).size());
        contract.stars = true;
        contract.over = m.captured(4) == QStringLiteral("=") ? 0 : m.captured(4).toInt();
        contract.declarer = static_cast<int>(QStringLiteral("NSEW").indexOf(m.captured(5)));
        // Esc first: a click on the cell the editor is on keeps what was typed there.
        if (!ClickAway(row, c().columns.ResultCol, false, line.ns, line.ew))
            return;
        Tap(Qt::Key_Escape);
        model.editorRefused = false;
        const bool up = g.commit % 2 == 0;
        for (int press = 0; press <= g.again; ++press) {
            Tap(up ? Qt::Key_Up : Qt::Key_Down);
            // The tricks stay from 0 to 13.
            const int tricks = std::clamp(contract.level + 6 + contract.over + (up ? 1 : -1), 0, 13);
            contract.over = tricks - (contract.level + 6);
        }
        Tap(Qt::Key_Return);
        Stored(model.Check(line.ns, line.ew, contract.Typed(), c().columns, false), line.ns, line.ew);
    }
    // After a line's check: the editor moves on from the line, or stays where the
    // refusal put it.
    void Stored(bool stored, int ns, int ew)
    {
        if (stored)
            model.EditorMovesOn(model.IndexOf(ns, ew));
    }
    // A result the cell refuses where it was typed: on the new line, or on a line.
    void ResultRefused(bool blank, int ns = 0, int ew = 0)
    {
        model.message = QStringLiteral("Illegal or incomplete result");
        model.messageColumn = c().columns.ResultCol;
        model.editorRefused = true;
        model.refusedOnBlank = blank;
        model.refusedNs = ns;
        model.refusedEw = ew;
        model.editorKnown = false;
    }

    void Perform(const Gesture& g)
    {
        const QString meant = AfterCtrlKey(g.result, g.ctrl);
        const bool legal = grammar::Read(meant, false, model.board).kind == grammar::Kind::Score;
        switch (g.step) {
        case Step::NewLine:
            return NewLine(g, meant, legal);
        case Step::Mend: {
            if (!model.pending)
                return;
            const EntryColumns& k = c().columns;
            const int column = model.missingSeat == 1 ? k.NSCol : k.EWCol;
            const int pair = g.ns ? g.ns : 1;
            if (!ClickAway(BlankRow(), column, true))
                return;
            Keys(QString::number(pair));
            Tap(Qt::Key_Return);
            (model.missingSeat == 1 ? model.blankNs : model.blankEw) = pair;
            if (model.Check(model.blankNs, model.blankEw, model.blankTyped, k))
                model.EditorMovesOn(model.Suggested(model.board).size());
            return;
        }
        case Step::OverType:
        case Step::Empty:
        case Step::RefuseThenEmpty:
            return OnStoredLine(g, meant, legal);
        case Step::Tricks:
            StepTricks(g);
            return;
        case Step::Escape: {
            const std::vector<ModelLine>& lines = model.boards[model.board];
            const bool onBlank = lines.empty() || g.target % 3 == 0;
            const ModelLine line = onBlank ? ModelLine{} : lines[static_cast<size_t>(g.target) % lines.size()];
            const int row = onBlank ? BlankRow() : RowOf(line.ns, line.ew);
            if (row < 1 || !ClickAway(row, c().columns.ResultCol, onBlank, line.ns, line.ew))
                return;
            Keys(QStringLiteral("9"));
            Tap(Qt::Key_Escape, g.again ? Qt::ShiftModifier : Qt::NoModifier);
            model.editorRefused = false;
            model.editorKnown = false;
            if (onBlank && g.again)
                model.ClearBlank();
            return;
        }
        case Step::Board:
            return ChangeBoard(g);
        case Step::Done: {
            QTest::mouseClick(window->doneButton(), Qt::LeftButton);
            if (!LeaveRefusedText())
                return;
            if (model.pending && !model.Ask(kNotStoredTitle)) {
                model.Check(model.blankNs, model.blankEw, model.blankTyped, c().columns);
                model.editorKnown = false;
                return;
            }
            if (window->isVisible()) {
                performProblem_ = "Done left the window open";
                return;
            }
            Reopen();
            model.ClearBlank();
            model.board = model.FirstIncomplete();
            model.EditorMovesOn(0);
            return;
        }
        case Step::Down:
            return TypeDown(g, meant, legal);
        case Step::Mistype:
            return Mistype(g, meant, legal);
        }
    }
    void NewLine(const Gesture& g, const QString& meant, bool legal)
    {
        const EntryColumns& k = c().columns;
        // Shift+Esc takes the new line back: what an earlier line left there, and what
        // the editor kept (a click on its own cell keeps what was typed).
        if (!ClickAway(BlankRow(), k.NSCol, true))
            return;
        Tap(Qt::Key_Escape, Qt::ShiftModifier);
        model.ClearBlank();
        for (const int pair : {g.ns, g.ew}) {
            if (pair) {
                // On the keypad now and then.
                if ((g.target / 3) % 2 == 1)
                    Tap(static_cast<Qt::Key>(Qt::Key_0 + pair), Qt::KeypadModifier);
                else
                    Keys(QString::number(pair));
                Tap(g.commit == 0 ? Qt::Key_Return : Qt::Key_Tab);
            } else {
                SkipEmptyCell(g.target);
            }
        }
        model.blankNs = g.ns;
        model.blankEw = g.ew;
        // A score may go into its own column: East-West's is turned round.
        const bool scoreColumn = grammar::IsNumber(g.result) && g.target % 2 == 1;
        if (scoreColumn) {
            Tap(Qt::Key_Right);
            if (g.again)
                Tap(Qt::Key_Right);
        }
        TypeResult(g);
        if (!legal)
            return ResultRefused(true);
        model.blankResult = true;
        model.blankTyped = scoreColumn && g.again ? TurnedRound(meant) : meant;
        if (model.Check(g.ns, g.ew, model.blankTyped, k))
            model.EditorMovesOn(model.Suggested(model.board).size());
    }
    void OnStoredLine(const Gesture& g, const QString& meant, bool legal)
    {
        const EntryColumns& k = c().columns;
        const std::vector<ModelLine>& lines = model.boards[model.board];
        if (lines.empty())
            return;
        const ModelLine line = lines[static_cast<size_t>(g.target) % lines.size()];
        const int row = RowOf(line.ns, line.ew);
        if (row < 1 || !ClickAway(row, k.ResultCol, false, line.ns, line.ew))
            return;
        if (g.step == Step::OverType) {
            TypeResult(g);
            if (!legal)
                return ResultRefused(false, line.ns, line.ew);
            // The same score typed again as the NS Score cell shows it changes nothing.
            if (g.ctrl < 0 && meant == ScoreCellText(line.score))
                return model.EditorMovesOn(model.IndexOf(line.ns, line.ew));
            Stored(model.Check(line.ns, line.ew, meant, k, false), line.ns, line.ew);
            return;
        }
        if (g.step == Step::RefuseThenEmpty) {
            // Refused, mended where it stands down to nothing, and Enter: nothing stored,
            // and the editor moves on past the line.
            Keys(QStringLiteral("8CN="));
            Tap(Qt::Key_Return);
            for (int i = 0; i < 4; ++i)
                Tap(Qt::Key_Backspace);
            Tap(Qt::Key_Return);
            model.editorRefused = false;
            model.message = QStringLiteral("Nothing stored on line");
            model.messageColumn = -3;  // the editor wherever it moved on to, or closed
            model.EditorMovesOn(model.IndexOf(line.ns, line.ew) + 1);
            if (!g.again || !window->inputBox()->isVisible())
                return;
            model.message.clear();
            model.messageColumn = -1;
            Tap(Qt::Key_Return);
            return;
        }
        Tap(g.again ? Qt::Key_Delete : Qt::Key_Backspace);
        Tap(Qt::Key_Return);
        // The Result cell emptied takes the line off its board; a plain score shows
        // nothing there, and is taken off from its score cell.
        if (line.contract.isEmpty())
            return model.EditorMovesOn(model.IndexOf(line.ns, line.ew));
        if (model.Delete(line))
            model.EditorMovesOn(model.IndexOf(line.ns, line.ew));
        else
            model.editorKnown = false;
    }
    // With a movement: results typed into the line the editor is on, Enter (Tab, Space)
    // after each, once or twice down the list.
    void TypeDown(const Gesture& g, const QString& meant, bool legal)
    {
        for (int line = 0; line <= g.again; ++line) {
            if (model.movement.empty() || !model.editorKnown || !model.editorOn)
                return;
            const auto [ns, ew] = *model.editorOn;
            TypeResult(g);
            if (!legal)
                return ResultRefused(false, ns, ew);
            Stored(model.Check(ns, ew, meant, c().columns, false), ns, ew);
        }
    }
    // With a movement: a line of the movement's still without a result, its North-South
    // or East-West pair typed over with another number, then its result. A line refused
    // is taken back (Shift+Esc).
    void Mistype(const Gesture& g, const QString& meant, bool legal)
    {
        const std::vector<std::pair<int, int>> lines = model.Suggested(model.board);
        if (lines.empty())
            return;
        const size_t at = static_cast<size_t>(g.target) % lines.size();
        const auto [ns, ew] = lines[at];
        const int row = RowOf(ns, ew);
        if (model.Held(model.board, ns, ew) || row < 1)
            return;
        const bool northSouth = g.commit % 2 == 0;
        const int typed = g.ns ? g.ns : 1;
        if (!ClickAway(row, northSouth ? c().columns.NSCol : c().columns.EWCol, false, ns, ew))
            return;
        Keys(QString::number(typed));
        Tap(Qt::Key_Tab);
        if (northSouth)
            Tap(Qt::Key_Tab);  // over the East-West pair
        TypeResult(g);
        const int typedNs = northSouth ? typed : ns;
        const int typedEw = northSouth ? ew : typed;
        if (legal && model.Check(typedNs, typedEw, meant, c().columns, false))
            return model.EditorMovesOn(at);
        Tap(Qt::Key_Escape, Qt::ShiftModifier);
        model.message.clear();
        model.messageColumn = -1;
        model.editorKnown = false;
    }
    void ChangeBoard(const Gesture& g)
    {
        const int key = g.target % 5;
        int to = model.board;
        if (key == 0) {
            to = model.board < kBoards ? model.board + 1 : model.board;
            Tap(model.board < kBoards ? Qt::Key_PageDown : Qt::Key_Home);
            if (model.board == kBoards)
                to = 1;
        } else if (key == 1) {
            to = std::max(model.board - 1, 1);
            Tap(Qt::Key_PageUp);
        } else if (key == 2) {
            to = 1;
            Tap(Qt::Key_Home);
        } else if (key == 4) {
            // The board is shown again even when it is the board shown.
            Tap(Qt::Key_End);
            LeaveBoard(model.FirstIncomplete(), true);
            return;
        } else {
            to = 1 + g.ns % kBoards;
            Tap(Qt::Key_B);
            Keys(QString::number(to));
            Tap(Qt::Key_Return);
            // Enter in the board box on the board shown goes to its first line without a
            // result, unless a refused result stays in the editor.
            if (to == model.board && !model.editorRefused)
                model.EditorMovesOn(0);
        }
        LeaveBoard(to);
    }
    void LeaveBoard(int to, bool shownAgain = false)
    {
        if (to == model.board && !shownAgain)
            return;
        if (!LeaveRefusedText())
            return;
        if (model.pending && !model.Ask(kNotStoredTitle)) {
            model.Check(model.blankNs, model.blankEw, model.blankTyped, c().columns);
            model.editorKnown = false;
            return;
        }
        const bool another = to != model.board;
        model.board = to;
        model.ClearBlank();
        // A board shown again keeps the editor where it was.
        if (another)
            model.EditorMovesOn(0);
    }

    // ---- The properties, after every step ----

    std::string Compare(size_t askedBefore)
    {
        if (!performProblem_.empty())
            return std::exchange(performProblem_, std::string());
        QStringList asked;
        for (size_t i = askedBefore; i < answering.asked.size(); ++i)
            asked << answering.asked[i].title;
        if (asked != model.questions)
            return "asked [" + asked.join(", ").toStdString() + "], the model ["
                   + model.questions.join(", ").toStdString() + "]: " + Asked().toStdString();
        if (!window->isVisible())
            return "the window closed";
        if (c().CurrentBoard != model.board)
            return "board " + std::to_string(c().CurrentBoard) + " shown, the model " + std::to_string(model.board);
        for (int b = 1; b <= kBoards + 1; ++b) {
            std::vector<ModelLine> held;
            if (const cBoard* board = BoardAt(b))
                for (int i = 1; i <= board->ScoreLines(); ++i)
                    held.push_back(
                        {board->NSPair(i), board->EWPair(i), board->NSScore(i), board->ContractInformation(i)});
            // The Laws' invariant, from the board itself: one result per pair.
            std::map<int, int> results;
            for (const ModelLine& line : held)
                if (++results[line.ns] > 1 || ++results[line.ew] > 1)
                    return "board " + std::to_string(b) + " holds a pair on two lines: " + Listing(held);
            std::vector<ModelLine> expected = model.boards[b];
            std::sort(held.begin(), held.end());
            std::sort(expected.begin(), expected.end());
            if (held != expected)
                return "board " + std::to_string(b) + " holds " + Listing(held) + ", the model " + Listing(expected);
        }
        const QString shown = window->errorMessage()->text();
        if (!model.message.isEmpty()) {
            if (!shown.startsWith(model.message))
                return "message \"" + shown.toStdString() + "\", the model \"" + model.message.toStdString()
                       + "\"; the editor at " + std::to_string(c().EditRow) + ", " + std::to_string(c().EditColumn)
                       + " holding \"" + window->inputBox()->text().toStdString() + "\", the list " + ListShown();
            if (model.messageColumn != -3
                && ((model.messageColumn != -2 && c().EditColumn != model.messageColumn)
                    || !window->inputBox()->isVisible()))
                return "the editor at column " + std::to_string(c().EditColumn) + ", the model "
                       + std::to_string(model.messageColumn);
        }
        if (std::string editor = CompareEditor(); !editor.empty())
            return editor;
        // Each stored line of the board shown shows what its board holds.
        for (const ModelLine& line : model.boards[model.board]) {
            if (model.emptied == line)
                continue;
            const EntryColumns& k = c().columns;
            const QString ns = line.score > 0 || line.score == 0 ? QString::number(line.score) : QString();
            const QString ew = line.score < 0 && line.score != nsscore::kNotPlayed ? QString::number(-line.score)
                               : line.score == 0                                   ? QStringLiteral("0")
                                                                                   : QString();
            const QStringList wanted{QString::number(line.ns), QString::number(line.ew), line.contract, ns, ew};
            bool found = false;
            for (int row = 1; row < c().grid.RowCount() && !found; ++row)
                found = QStringList{c().grid.CellText(row, k.NSCol), c().grid.CellText(row, k.EWCol),
                                    c().grid.CellText(row, k.ResultCol), c().grid.CellText(row, k.NSScoreCol),
                                    c().grid.CellText(row, k.EWScoreCol)}
                        == wanted;
            if (!found)
                return "no line shows " + wanted.join(" | ").toStdString() + ", the board holds "
                       + Listing(model.boards[model.board]) + ", the list " + ListShown();
        }
        return {};
    }
    // With a movement, where the model knows it: the editor on the Result cell of the
    // movement's line it names, or closed.
    std::string CompareEditor()
    {
        if (!model.editorKnown)
            return {};
        const bool open = window->inputBox()->isVisible() && c().EditRow >= 1;
        if (!model.editorOn) {
            if (open)
                return "the editor open at row " + std::to_string(c().EditRow) + ", the model: closed; the list "
                       + ListShown();
            return {};
        }
        const auto [ns, ew] = *model.editorOn;
        const EntryColumns& k = c().columns;
        if (!open || c().EditColumn != k.ResultCol || c().grid.CellText(c().EditRow, k.NSCol) != QString::number(ns)
            || c().grid.CellText(c().EditRow, k.EWCol) != QString::number(ew))
            return "the editor at row " + std::to_string(open ? c().EditRow : 0) + ", column "
                   + std::to_string(c().EditColumn) + "; the model: on " + std::to_string(ns) + " v "
                   + std::to_string(ew) + "; the list " + ListShown();
        return {};
    }
    std::string ListShown()
    {
        std::string text;
        for (int row = 1; row < c().grid.RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < c().grid.ColumnCount(); ++column)
                cells << c().grid.CellText(row, column);
            text += "\n    " + cells.join(" | ").toStdString();
        }
        return text;
    }
    static std::string Listing(const std::vector<ModelLine>& lines)
    {
        std::string text = "[";
        for (const ModelLine& l : lines)
            text += QStringLiteral(" %1v%2 %3 \"%4\"").arg(l.ns).arg(l.ew).arg(l.score).arg(l.contract).toStdString();
        return text + " ]";
    }

    void SetUp() override
    {
        event.competition.SetDefaultBoardsPerSet(kBoardsPerSet);
        event.result.SetSortOrder(0);
    }

    Model model;
    std::string performProblem_;
};

Gesture Make(Step step, int ns, int ew, const char* result, int commit, int target = 0, int again = 0)
{
    Gesture g;
    g.step = step;
    g.ns = ns;
    g.ew = ew;
    g.result = QString::fromLatin1(result);
    g.commit = commit;
    g.target = target;
    g.again = again;
    return g;
}

// Runs the seeded runs found failing, shrunk, each with the seed of its answers.
TEST_F(EntryKeyboardModel, RunsOnceFoundFailing)
{
    struct Found {
        const char* what;
        unsigned answers;
        std::vector<Gesture> run;
        Setting setting = Setting::None;
    };
    const Found found[] = {
        // 3 v 5 replaced 4 v 3 (Yes); 5 v 2 typed again was asked about 3 v 5 before the
        // line of 5 v 2 itself, and Yes left the board two results of 5 v 2.
        {"the same pairs' line after one sharing a pair",
         1212,
         {Make(Step::NewLine, 5, 2, "3HXXW-1", 0), Make(Step::NewLine, 4, 3, "5SXXE-1", 1),
          Make(Step::NewLine, 3, 5, "3CXE-1", 1), Make(Step::NewLine, 5, 2, "420", 1),
          Make(Step::Empty, 0, 0, "", 0, 1)}},
        // End with the first incomplete board shown built its list again and dropped the
        // line typed without its North-South pair, without a word.
        {"End on the board shown",
         1095,
         {Make(Step::NewLine, 2, 6, "2NT*N+1", 2, 3), Make(Step::NewLine, 4, 5, "420", 1, 10, 1),
          Make(Step::Board, 4, 0, "", 0, 0), Make(Step::NewLine, 0, 5, "1NTE-1", 0, 0, 1),
          Make(Step::Board, 6, 6, "", 0, 9), Make(Step::Mend, 6, 2, "", 1, 1)}},
        // A pair mistyped over a Howell's line and stored on its own line left that line
        // empty with the typed result still in the editor: the next click asked about it.
        {"the editor on a line emptied by a store",
         3,
         {Make(Step::Done, 4, 6, "4DXS+1", 1, 8), Make(Step::Mistype, 2, 2, "1H*W+1", 1, 11),
          Make(Step::OverType, 2, 4, "X", 0, 5)},
         Setting::Howell},
        // Esc over a line, then a line stored from the board change's question: the list
        // built again left the editor showing a result its line no longer held.
        {"the editor after the list is built again",
         1271,
         {Make(Step::NewLine, 0, 3, "420", 1, 3), Make(Step::Board, 5, 5, "X", 0, 8),
          Make(Step::Down, 5, 1, "420", 1, 8), Make(Step::NewLine, 1, 4, "P", 0, 0, 1),
          Make(Step::Escape, 5, 3, "5D**E+1", 1, 10), Make(Step::Board, 0, 5, "2SE-1", 1, 2),
          Make(Step::Board, 5, 2, "P", 1, 6)},
         Setting::Howell},
        // A result for a Mitchell's 2 v 6 typed as 6 v 2 moved the line to the foot of the
        // list; emptied, the editor went to the line after it.
        {"a line typed turned round keeps its place",
         1221,
         {Make(Step::NewLine, 6, 3, "2NT*S=", 0, 10, 1), Make(Step::Mend, 2, 4, "-100", 0, 9),
          Make(Step::Empty, 0, 2, "2HS-1", 2, 4)},
         Setting::Mitchell},
        // 3 v 6 stored anyway on a Mitchell's board 1; 6 v 3 typed later was asked about
        // again, as if the board did not hold those pairs.
        {"a line stored anyway, typed again turned round",
         1077,
         {Make(Step::NewLine, 3, 6, "1HW-1", 0, 10), Make(Step::Done, 0, 0, "X", 0, 8),
          Make(Step::Board, 6, 1, "2NT**E=", 1, 3), Make(Step::NewLine, 6, 3, "P", 2, 4)},
         Setting::Mitchell},
        // A Mitchell's board 1 holding 1 v 4 and 2 v 6, typed down the list; 1 v 6 (a
        // pair mistyped) on the new line, Yes to the movement's question and Yes to the
        // board's: only 1 v 6 stays.
        {"a mistyped pair clashing with two lines",
         3,
         {Make(Step::Down, 0, 0, "4SN=", 0, 0, 1), Make(Step::NewLine, 1, 6, "4HN=", 0)},
         Setting::Mitchell},
    };
    for (const Found& f : found) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(Run(f.run, f.answers, f.setting), "");
    }
}

TEST_F(EntryKeyboardModel, ASampleOfSeededRunsKeepsTheBoardsAsTheModelSays)
{
    RunSeeds(1, 3, 30);
}

// Many seeds: the long test test_entry_keyboard_long runs it.
TEST_F(EntryKeyboardModel, DISABLED_ManySeedsKeepTheBoardsAsTheModelSays)
{
    RunSeeds(1000, 300, 40);
}

}  // namespace
}  // namespace qm

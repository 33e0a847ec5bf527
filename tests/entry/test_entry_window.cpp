// The result entry window on the offscreen platform: a director at the keyboard.
#include "EntryFixture.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "program/foundation/SettingsWrappers.h"
#include "tests/support/FakeMovement.h"
#include "tests/support/Teams.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QStyle>
#include <QTest>

#include <array>

namespace qm {
namespace {

class EnterResultsWindow_ : public EntryFixture {
protected:
    void TypeLine(const char* text)
    {
        QTest::keyClicks(window->inputBox(), QString::fromLatin1(text));
        QTest::keyClick(window->inputBox(), Qt::Key_Return);
    }
    QStringList TableRow(int row) const
    {
        QStringList cells;
        for (int column = 0; column < window->resultList()->columnCount(); ++column)
            cells << window->resultList()->item(row, column)->text();
        return cells;
    }
    // Types each cell and commits it with the key, as a quick typist does: each cell's
    // first character goes down before the key that committed the cell before comes
    // up. Every key goes to the control that has the focus at that moment.
    static void TypeRolledOver(const QStringList& cells, Qt::Key commit)
    {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QByteArray text = cells[i].toLatin1();
            for (qsizetype j = 0; j < text.size(); ++j) {
                QTest::keyPress(Focused(), text[j]);
                if (i > 0 && j == 0)
                    QTest::keyRelease(Focused(), commit);
                QTest::keyRelease(Focused(), text[j]);
            }
            QTest::keyPress(Focused(), commit);
        }
        QTest::keyRelease(Focused(), commit);
    }
    static QWidget* Focused()
    {
        QWidget* focused = QApplication::focusWidget();
        EXPECT_NE(focused, nullptr);
        return focused;
    }
    // Each character pressed and released on whichever control has the focus.
    static void Keys(const QString& text)
    {
        for (const QChar ch : text) {
            QTest::keyPress(Focused(), ch.toLatin1());
            QTest::keyRelease(Focused(), ch.toLatin1());
        }
    }
    static void Key(Qt::Key key)
    {
        QTest::keyPress(Focused(), key);
        QTest::keyRelease(Focused(), key);
    }
    // The window opened for the current session and shown, as the main window opens it.
    EntryController& OpenWindow()
    {
        window = std::make_unique<EnterResultsWindow>(Services(), t.prompter);
        window->controller().Initialise(0);
        window->show();
        window->activateWindow();
        return window->controller();
    }
    std::unique_ptr<EnterResultsWindow> window;
};

TEST_F(EnterResultsWindow_, ADirectorAtTheKeyboard)
{
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    c.FirstIncompleteBoard(true);
    window->Sync();
    EXPECT_EQ(window->windowTitle(), "Enter Scores for Board 1");
    ASSERT_TRUE(window->inputBox()->isVisible());

    for (const char* text : {"1", "2", "4SN=", "3", "4", "3NS+1", "5", "6", "4SE="})
        TypeLine(text);
    EXPECT_EQ(TableRow(2).mid(2, 3), (QStringList{"4S= E", "", "420"}));
    QTest::keyClick(window->inputBox(), Qt::Key_Up);
    QTest::keyClick(window->inputBox(), Qt::Key_Up);
    QTest::keyClick(window->inputBox(), Qt::Key_Return);
    QTest::keyClick(window->inputBox(), Qt::Key_Return);
    EXPECT_EQ(c.EditRow, 2);
    EXPECT_EQ(c.EditColumn, c.columns.ResultCol);
    EXPECT_EQ(window->inputBox()->selectedText(), "3NT+1 S");
    TypeLine("3NS=");
    QTest::mouseClick(window->doneButton(), Qt::LeftButton);

    ExpectTheDirectorsThreeLines();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(t.beeper.beeps().empty());
}

// Tab, with Ctrl or without, moves the editor one column right while it is left of the
// EW Score column, and Shift+Tab one column left from the second column on; where it
// does not move the editor (at the end of the line, or with the editor off a line) it
// leaves the list as it leaves any control: on to "Show opening leads" and Done, or
// back before the list with Shift.
TEST_F(EnterResultsWindow_, TabMovesAlongALineThenLeavesTheList)
{
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    c.FirstIncompleteBoard(true);
    window->Sync();
    QWidget* editor = window->inputBox();
    QWidget* leads = window->showLeadsBox();
    QWidget* before = window->sectionsList()->isVisible() ? static_cast<QWidget*>(window->sectionsList())
                                                          : static_cast<QWidget*>(window->boardNumber());
    const int ns = c.columns.NSCol;
    const int ewScore = c.columns.EWScoreCol;
    const struct {
        const char* keys;
        int column;  // where the editor is
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* focus;  // where the focus goes
        int columnAfter;
    } cases[] = {
        {"Tab", ns, Qt::Key_Tab, Qt::NoModifier, editor, ns + 1},
        {"Shift+Tab", ns + 1, Qt::Key_Backtab, Qt::ShiftModifier, editor, ns},
        {"Shift+Tab at NS", ns, Qt::Key_Backtab, Qt::ShiftModifier, before, ns},
        {"Ctrl+Tab", ns, Qt::Key_Tab, Qt::ControlModifier, editor, ns + 1},
        {"Shift+Tab at EW Score", ewScore, Qt::Key_Backtab, Qt::ShiftModifier, editor, ewScore - 1},
        {"Tab at EW Score", ewScore, Qt::Key_Tab, Qt::NoModifier, leads, ewScore},
        {"Ctrl+Tab at EW Score", ewScore, Qt::Key_Tab, Qt::ControlModifier, leads, ewScore},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.keys);
        c.GoToCell(1, k.column);
        window->Sync();
        editor->setFocus();
        QTest::keyClick(editor, k.key, k.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), k.focus);
        EXPECT_EQ(c.EditRow, 1);
        EXPECT_EQ(c.EditColumn, k.columnAfter);
    }
    // From "Show opening leads" on to Done, and back into the list's editor.
    leads->setFocus();
    QTest::keyClick(leads, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->doneButton());
    leads->setFocus();
    QTest::keyClick(leads, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(c.EditColumn, ewScore) << "a Tab that went down elsewhere moves no editor";

    // The editor off a line: Tab leaves the list at once.
    c.AbortInputBox();
    window->Sync();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), leads);
}

// Esc where no cell is being typed, and Done's Alt+D, end entry as Done does; Esc over a
// cell gives the cell its text back and keeps the window, and the release of an Esc
// that went down elsewhere (closing a box in front) closes nothing.
TEST_F(EnterResultsWindow_, EscOffALineAndAltDEndEntryAsDoneDoes)
{
    event.competition.SetMovement(1, 1, FakeMovement::Pairs(1, 1, 1, 2));  // 1 v 2 play boards 1 and 2
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->doneButton()->text().remove(u'&'), QStringLiteral("Done"));
    c.FirstIncompleteBoard(true);
    window->Sync();
    ASSERT_TRUE(window->inputBox()->isVisible());
    Keys(QStringLiteral("9"));
    Key(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->inputBox()->text(), QString());
    TypeLine("4SN=");
    ASSERT_FALSE(window->inputBox()->isVisible()) << "board 1 has its one line";
    QTest::keyRelease(Focused(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(heard.calls.count("scoringWanted"), 1);

    EntryController& again = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    again.FirstIncompleteBoard(true);
    window->Sync();
    QTest::keyClick(Focused(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(!window->isVisible());
    EXPECT_EQ(heard.calls.count("scoringWanted"), 2);
}

// In text a quarter larger (120 dots an inch), every cell of the grid shows on one line,
// the longest result too: a column is as wide as its widest text.
TEST_F(EnterResultsWindow_, EveryCellShowsWholeInLargerText)
{
    EntryController& c = OpenWindow();
    QFont larger = window->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.25);
    window->setFont(larger);
    c.FirstIncompleteBoard(true);
    window->Sync();
    for (const char* text : {"1", "2", "3NXXS+1", "3", "4", "7NXXE-7"})
        TypeLine(text);
    const QTableWidget& grid = *window->resultList();
    const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    QStringList cut;
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int column = 0; column < grid.columnCount(); ++column) {
            const QTableWidgetItem* item = grid.item(row, column);
            if (item && grid.fontMetrics().horizontalAdvance(item->text()) + margin > grid.columnWidth(column))
                cut << item->text();
        }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(TableRow(0).join(u'|').contains(QStringLiteral("3NT**+1 S"))) << TableRow(0).join(u'|').toStdString();
}

// Past the last line a board's movement gives it, nothing takes a typed key: the
// window says so and where the next board is chosen, rather than drop the keys
// unseen; nothing is stored.
TEST_F(EnterResultsWindow_, KeysTypedAfterABoardsLastLineSayWhereTheyCanGo)
{
    event.competition.SetMovement(1, 1, FakeMovement::Pairs(1, 1, 1, 2));  // 1 v 2 play boards 1 and 2
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    c.FirstIncompleteBoard(true);
    window->Sync();
    ASSERT_TRUE(window->inputBox()->isVisible());
    TypeLine("4SN=");
    ASSERT_FALSE(window->inputBox()->isVisible()) << "board 1 has its one line";
    window->errorMessage()->clear();
    Keys(QStringLiteral("1"));
    EXPECT_TRUE(window->errorMessage()->text().startsWith(QStringLiteral("Board 1 has all its lines")))
        << window->errorMessage()->text().toStdString();
    EXPECT_EQ(BoardIn(*event.env.results, 1, 0, 1, false)->ScoreLines(), 1);
    EXPECT_EQ(t.beeper.beeps().size(), 1u);
    // B, as the message says, goes to the board box.
    Keys(QStringLiteral("b"));
    EXPECT_EQ(QApplication::focusWidget(), window->boardNumber());
}

// The board box keeps what is typed and reads it whole at Enter: a text that is no
// board number is refused with its reason and the board shown is kept.
TEST_F(EnterResultsWindow_, TheBoardBoxReadsItsWholeTextAndASpaceShowsTheNextBoard)
{
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    c.FirstIncompleteBoard(true);
    window->Sync();
    for (const char* typed : {"B5", "1O", "5-", "1 2"}) {
        SCOPED_TRACE(typed);
        QTest::keyClick(window->inputBox(), Qt::Key_B);
        EXPECT_TRUE(window->boardNumber()->hasFocus());
        window->boardNumber()->setText(QString());
        QTest::keyClicks(window->boardNumber(), typed);
        EXPECT_EQ(window->boardNumber()->text(), typed);
        QTest::keyClick(window->boardNumber(), Qt::Key_Return);
        EXPECT_EQ(c.CurrentBoard, 1);
        EXPECT_EQ(window->boardNumber()->text(), "1");
        EXPECT_EQ(window->errorMessage()->text(),
                  QStringLiteral("Not a board number: ") + typed + QStringLiteral(" (board 1 kept)"));
    }
    QTest::keyClick(window->inputBox(), Qt::Key_B);
    window->boardNumber()->setText(QString());
    QTest::keyClick(window->boardNumber(), Qt::Key_Space);
    EXPECT_EQ(c.CurrentBoard, 2);
    EXPECT_EQ(window->windowTitle(), "Enter Scores for Board 2");
}

// Enter or Space commits as it goes down: a key pressed before it comes up belongs
// to the next cell, and nothing typed is lost whatever order the keys come up in.
TEST_F(EnterResultsWindow_, KeysPressedBeforeEnterOrSpaceComesUpGoToTheNextCell)
{
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const struct {
        const char* name;
        Qt::Key commit;
        int board;
    } cases[] = {{"Enter", Qt::Key_Return, 1}, {"Space", Qt::Key_Space, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        c.SetBoardNo(k.board, true);
        window->Sync();
        ASSERT_EQ(QApplication::focusWidget(), window->inputBox());
        TypeRolledOver({"1", "2", "4SN=", "3", "4", "3NS+1"}, k.commit);

        const cBoard* board = BoardIn(*event.env.results, k.board, 0, 1, false);
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->ScoreLines(), 2);
        const bool vulnerable = k.board == 2;  // North-South on board 2
        EXPECT_EQ((QList<int>{board->NSPair(1), board->EWPair(1), board->NSScore(1)}),
                  (QList<int>{1, 2, vulnerable ? 620 : 420}));
        EXPECT_EQ((QList<int>{board->NSPair(2), board->EWPair(2), board->NSScore(2)}),
                  (QList<int>{3, 4, vulnerable ? 630 : 430}));
        EXPECT_EQ(c.EditRow, 3);
        EXPECT_EQ(c.EditColumn, c.columns.NSCol);
    }
    EXPECT_TRUE(t.beeper.beeps().empty());
}

// A contract level other than 1 to 7 is refused with the line, like any illegal
// result: the declarer's letter after it is never read as a code of its own.
TEST_F(EnterResultsWindow_, AContractLevelThatDoesNotExistIsRefusedAndNothingStored)
{
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    c.FirstIncompleteBoard(true);
    window->Sync();
    ASSERT_EQ(QApplication::focusWidget(), window->inputBox());
    for (const char* cell : {"1", "2"}) {
        Keys(QString::fromLatin1(cell));
        Key(Qt::Key_Return);
    }
    for (const char* typed : {"8CN=", "9HN-1"}) {
        SCOPED_TRACE(typed);
        window->inputBox()->selectAll();
        Keys(QString::fromLatin1(typed));
        EXPECT_EQ(window->inputBox()->text(), typed);
        Key(Qt::Key_Return);
        EXPECT_EQ(window->errorMessage()->text(), "Illegal or incomplete result: Illegal contract level");
        EXPECT_EQ(Board(1).ScoreLines(), 0);
        EXPECT_EQ(c.EditRow, 1);
        EXPECT_EQ(c.EditColumn, c.columns.ResultCol);
        EXPECT_EQ(QApplication::focusWidget(), window->inputBox());
    }

    window->inputBox()->selectAll();
    Keys(QStringLiteral("8"));
    Key(Qt::Key_Backspace);
    Keys(QStringLiteral("2CN-1"));
    Key(Qt::Key_Return);
    ASSERT_EQ(Board(1).ScoreLines(), 1);
    EXPECT_EQ((QList<int>{Board(1).NSPair(1), Board(1).EWPair(1), Board(1).NSScore(1)}), (QList<int>{1, 2, -50}));
    EXPECT_EQ(TableRow(0).mid(2, 3), (QStringList{"2C-1 N", "", "50"}));
}

// Results typed key by key, as a director types them: a text is stored as what it
// says, or the line is refused with its message and a pink cell and nothing stored.
// No key is dropped in a way that turns a typo into a different score.
TEST_F(EnterResultsWindow_, ATypedResultIsStoredAsItReadsOrRefused)
{
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto typeResult = [&](const char* typed) {
        window->inputBox()->selectAll();
        Keys(QString::fromLatin1(typed));
        Key(Qt::Key_Return);
    };

    // Board 3: East-West vulnerable, so East's doubled two down is 500.
    const struct {
        const char* typed;
        int score;  // North-South
        const char* stored;
    } stored[] = {{"4SXE-2", 500, "4S*-2 E"},
                  {"4SXXE-2", 1000, "4S**-2 E"},
                  {"4sxe-2", 500, "4S*-2 E"},
                  {"4S*E-2", 500, "4S*-2 E"},
                  {"4SDE-2", 500, "4S*-2 E"},
                  {"4S**E-2", 1000, "4S**-2 E"},
                  {"6HN+1", 1010, "6H+1 N"},
                  {"7NTN=", 1520, "7NT= N"},
                  {"2S-8W", 800, "2S-8 W"},
                  {"4SN13", 510, "4S+3 N"},
                  {"3NTS9", 400, "3NT= S"},
                  {"420", 420, ""},
                  // The words of a board not played or passed out, read whole.
                  {"np", -103, "Not Played"},
                  {"Pass", 0, "Passed Out"},
                  {"x", -103, "Not Played"},
                  {"P", 0, "Passed Out"},
                  {"N", -103, "Not Played"}};
    for (const auto& k : stored) {
        SCOPED_TRACE(k.typed);
        c.SetBoardNo(3, true);
        window->Sync();
        // The line of pairs 1 and 2 typed afresh; the result replaces the one before.
        if (Board(3).ScoreLines() == 0) {
            Keys(QStringLiteral("1"));
            Key(Qt::Key_Return);
            Keys(QStringLiteral("2"));
            Key(Qt::Key_Return);
        } else {
            c.GoToCell(1, c.columns.ResultCol);
            window->Sync();
        }
        typeResult(k.typed);
        EXPECT_EQ(window->errorMessage()->text(), "");
        ASSERT_EQ(Board(3).ScoreLines(), 1);
        EXPECT_EQ(Board(3).NSScore(1), k.score);
        EXPECT_EQ(Board(3).ContractInformation(1), k.stored);
    }

    // Each refused text stays in the cell as typed, on a line of its own board.
    c.SetBoardNo(4, true);
    window->Sync();
    Keys(QStringLiteral("1"));
    Key(Qt::Key_Return);
    Keys(QStringLiteral("2"));
    Key(Qt::Key_Return);
    const struct {
        const char* typed;
        const char* why;
    } refused[] = {{"7NE+1", "Impossible number of tricks"},
                   {"7NTN+1", "Impossible number of tricks"},
                   {"4SN14", "Impossible number of tricks"},
                   {"4SN134", "Impossible number of tricks"},
                   {"1SN-8", "Impossible number of tricks"},
                   {"2S-10E", "Impossible number of tricks"},
                   {"2HW+6", "Impossible number of tricks"},
                   {"10NTN=", "Illegal denomniation"},
                   {"420N", "Illegal denomniation"},
                   {"4SQN=", "Illegal character in contract/result"},
                   {"4SNE=", "Duplicate declarer"},
                   {"4SNX*-1", "Duplicate double specification"},
                   {"4SN=1", "Duplicate tricks made"},
                   {"+8000", "No score is larger than 7600"},
                   {"-7601", "No score is larger than 7600"},
                   {"425", "A score is a multiple of 10"},
                   // Scores no contract makes, however near one typed.
                   {"4200", "No contract scores 4200"},
                   {"4020", "No contract scores 4020"},
                   {"1420", "No contract scores 1420"},
                   {"20", "No contract scores 20"},
                   {"-40", "No contract scores 40"},
                   {"4220", "No contract scores 4220"},
                   // A code letter stands for its own words only.
                   {"NTS+1", "Illegal contract level"},
                   {"N4SN=", "Illegal contract level"},
                   {"X4SN=", "Illegal contract level"},
                   {"P4SN=", "Illegal contract level"},
                   {"Pas", "Illegal contract level"},
                   {"A6", "Incomplete award"},
                   {"A+/A-/A", "More awards than seats"}};
    for (const auto& k : refused) {
        SCOPED_TRACE(k.typed);
        typeResult(k.typed);
        EXPECT_EQ(window->errorMessage()->text(), QStringLiteral("Illegal or incomplete result: ") + k.why);
        EXPECT_EQ(window->inputBox()->text(), k.typed);
        EXPECT_TRUE(window->inputBox()->styleSheet().contains("255, 192, 192"));
        EXPECT_EQ(c.EditColumn, c.columns.ResultCol);
        EXPECT_EQ(Board(4).ScoreLines(), 0);
    }
}

// Tab over a typed cell commits it and moves on as Enter does: the four players of an
// individual line are typed one Tab after another, never run together in one cell.
// Over an empty cell it moves right.
TEST_F(EnterResultsWindow_, TabMovesOnFromEachPlayerOfAnIndividualLine)
{
    event.competition.SetFormat(true, false, 0, 0);
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    c.FirstIncompleteBoard(true);
    window->Sync();
    ASSERT_EQ(c.EditColumn, c.columns.NSCol);
    QStringList cells;
    for (const char* player : {"1", "5", "2", "6"}) {
        cells << QString::fromLatin1(player);
        Keys(QString::fromLatin1(player));
        Key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), window->inputBox());
    }
    EXPECT_EQ(c.EditColumn, c.columns.ResultCol);
    const QStringList row = TableRow(0);
    EXPECT_EQ(
        (QStringList{row[c.columns.NSCol], row[c.columns.SouthCol], row[c.columns.EWCol], row[c.columns.WestCol]}),
        cells);
    Keys(QStringLiteral("4SN="));
    Key(Qt::Key_Return);
    ASSERT_EQ(Board(1).ScoreLines(), 1);
    EXPECT_EQ(Board(1).NSScore(1), 420);

    // An empty cell: Tab moves one cell right.
    c.GoToCell(2, c.columns.NSCol);
    window->Sync();
    window->inputBox()->clear();
    Key(Qt::Key_Tab);
    EXPECT_EQ(c.EditColumn, c.columns.NSCol + 1);
}

// Each player of an individual line is stored in the seat whose heading they were typed
// under, whichever of East and West the competition options put first; the line reads
// back as typed, and a repeated player is pointed at in the box typed second.
TEST_F(EnterResultsWindow_, EachIndividualPlayerIsStoredInTheSeatTypedUnder)
{
    event.competition.SetFormat(true, false, 0, 0);
    for (const bool westFirst : {false, true}) {
        SCOPED_TRACE(westFirst);
        SetTypeOptions(program.registry, event.result.CurrentCompType(), 0xF0000, westFirst ? 0x10000 : 0);
        event.result.DeleteBoard(1, 0, true);
        EntryController& c = OpenWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        c.FirstIncompleteBoard(true);
        window->Sync();
        const QStringList headings = {"N", "S", westFirst ? "W" : "E", westFirst ? "E" : "W"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(window->resultList()->horizontalHeaderItem(c.columns.NSCol + i)->text(), headings[i]);
        // North 1, South 5, East 2, West 6, each under its own heading.
        const QStringList typed = westFirst ? QStringList{"1", "5", "6", "2"} : QStringList{"1", "5", "2", "6"};
        for (const QString& player : typed) {
            Keys(player);
            Key(Qt::Key_Tab);
        }
        Keys(QStringLiteral("4SN="));
        Key(Qt::Key_Return);
        cBoard& board = Board(1);
        ASSERT_EQ(board.ScoreLines(), 1);
        EXPECT_EQ((std::array<int, 4>{board.NSPair(1), board.SouthPlayer(1), board.EWPair(1), board.WestPlayer(1)}),
                  (std::array<int, 4>{1, 5, 2, 6}));
        EXPECT_EQ(TableRow(0).mid(c.columns.NSCol, 4), typed);

        // East and West the same player: the box typed second is the repeat.
        c.GoToCell(2, c.columns.NSCol);
        window->Sync();
        for (const char* player : {"3", "7", "4", "4"}) {
            Keys(QString::fromLatin1(player));
            Key(Qt::Key_Tab);
        }
        Keys(QStringLiteral("3NTN="));
        Key(Qt::Key_Return);
        EXPECT_EQ(window->errorMessage()->text(),
                  westFirst ? QStringLiteral("Duplicate of West player") : QStringLiteral("Duplicate of East player"));
        EXPECT_EQ(c.EditColumn, c.columns.NSCol + 3);
        EXPECT_EQ(board.ScoreLines(), 1);
        window.reset();
    }
}

// A score typed from East-West's side is North-South's with the sign turned round,
// whether or not a "+" was typed; one beyond any contract is refused as it stands.
TEST_F(EnterResultsWindow_, TheEastWestScoreColumnTurnsTheTypedSignRound)
{
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const struct {
        const char* typed;
        int score;        // North-South's, when stored
        const char* why;  // the refusal, else nullptr
    } cases[] = {{"+420", -420, nullptr},
                 {"420", -420, nullptr},
                 {"-100", 100, nullptr},
                 {"+8000", 0, "No score is larger than 7600"},
                 {"+4200", 0, "No contract scores 4200"}};
    int board = 3;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        c.SetBoardNo(board, true);
        window->Sync();
        Keys(QStringLiteral("1"));
        Key(Qt::Key_Return);
        Keys(QStringLiteral("2"));
        Key(Qt::Key_Return);
        c.GoToCell(c.EditRow, c.columns.EWScoreCol);
        window->Sync();
        Keys(QString::fromLatin1(k.typed));
        EXPECT_EQ(window->inputBox()->text(), k.typed);
        Key(Qt::Key_Return);
        if (k.why) {
            EXPECT_EQ(window->errorMessage()->text(), QStringLiteral("Illegal or incomplete result: ") + k.why);
            EXPECT_EQ(window->inputBox()->text(), k.typed);
            EXPECT_EQ(Board(board).ScoreLines(), 0);
            // The director takes the typing back before the next board.
            Key(Qt::Key_Escape);
        } else {
            ASSERT_EQ(Board(board).ScoreLines(), 1);
            EXPECT_EQ(Board(board).NSScore(1), k.score);
        }
        ++board;
    }
}

// The lead cell keeps the keys typed and is read whole at Enter: one card is stored as
// the line's lead, anything else is refused where it stands and nothing is stored.
TEST_F(EnterResultsWindow_, ALeadTypedIsStoredAsOneCardOrRefused)
{
    cCompTypeRegSettings settings(program.registry, event.result.CurrentCompType());
    settings.WriteThroughUpdates = true;
    settings.ExtendedOption("SL", true);
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_GE(c.columns.LeadCol, 0);
    const struct {
        const char* typed;
        const char* lead;  // as the board keeps it; nullptr: refused
    } cases[] = {{"h10", "10H"}, {"ks", "KS"}, {"tS", "10S"}, {"ZZ", nullptr}, {"HHK", nullptr}, {"S1", nullptr}};
    int board = 3;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        c.SetBoardNo(board, true);
        window->Sync();
        for (const char* cell : {"1", "2", "4SN="}) {
            Keys(QString::fromLatin1(cell));
            Key(Qt::Key_Tab);
        }
        ASSERT_EQ(Board(board).ScoreLines(), 1);
        c.GoToCell(1, c.columns.LeadCol);  // the line just stored
        window->Sync();
        Keys(QString::fromLatin1(k.typed));
        EXPECT_EQ(window->inputBox()->text(), k.typed);
        Key(Qt::Key_Return);
        if (k.lead) {
            ASSERT_EQ(Board(board).ScoreLines(), 1);
            EXPECT_EQ(Board(board).LeadCard(1), k.lead);
        } else {
            EXPECT_EQ(window->errorMessage()->text(), "Illegal lead: A lead is one card, eg KS or 10H");
            EXPECT_EQ(window->inputBox()->text(), k.typed);
            EXPECT_EQ(c.EditColumn, c.columns.LeadCol);
        }
        ++board;
    }
}

// The hint of the special scores says how doubles and two sides' awards are typed.
TEST_F(EnterResultsWindow_, TheHintNamesTheDoublingMarksAndTheAwards)
{
    OpenWindow();
    QString hint;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->text() == "Hover mouse here for special scores.")
            hint = label->toolTip();
    for (const char* part : {"X or *=doubled", "XX or **=redoubled", "A+/A-: A+ to NS, A- to EW"})
        EXPECT_TRUE(hint.contains(QLatin1String(part))) << part;
}

// Enter in the board box takes the typed board, as leaving the box does, and opens
// the editor on that board's first line without a result; nothing typed, or 0,
// shows the current board again.
TEST_F(EnterResultsWindow_, EnterInTheBoardBoxShowsTheTypedBoard)
{
    Store(12, 1, 2, 420, QStringLiteral("4S= N"));
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    c.SetBoardNo(21, true);
    window->Sync();

    Key(Qt::Key_B);
    ASSERT_EQ(QApplication::focusWidget(), window->boardNumber());
    Keys(QStringLiteral("12"));
    Key(Qt::Key_Return);
    EXPECT_EQ(c.CurrentBoard, 12);
    EXPECT_EQ(window->windowTitle(), "Enter Scores for Board 12");
    EXPECT_EQ(window->boardNumber()->text(), "12");
    EXPECT_EQ(QApplication::focusWidget(), window->inputBox());
    EXPECT_EQ(c.EditRow, 2);

    for (const char* typed : {"", "0"}) {
        SCOPED_TRACE(typed);
        Key(Qt::Key_B);
        ASSERT_EQ(QApplication::focusWidget(), window->boardNumber());
        Key(Qt::Key_Backspace);
        Keys(QString::fromLatin1(typed));
        Key(Qt::Key_Return);
        EXPECT_EQ(c.CurrentBoard, 12);
        EXPECT_EQ(window->boardNumber()->text(), "12");
        EXPECT_EQ(QApplication::focusWidget(), window->inputBox());
    }
}

// A teams match typed room by room: once both rooms' results are in, each line shows
// its IMPs at once, and a corrected result changes them; nothing waits for Done.
TEST_F(EnterResultsWindow_, TheIMPColumnsOfATeamsMatchFollowEachStoredLine)
{
    cCompetition& competition = event.competition;
    competition.SetFormat(false, false, 2, 2);
    competition.AllTeams = {};
    competition.AddTeam(MakeTeam(competition, 1, {1, 2}));
    competition.AddTeam(MakeTeam(competition, 2, {3, 4}));
    ASSERT_EQ(event.result.Scoring(), ScoringMethod::kImps);
    const qint16 anomalies = program.anomalies.ItemCount();
    EntryController& c = OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    c.SetBoardNo(1, true);
    window->Sync();
    const auto imps = [&](int row) { return TableRow(row).mid(c.columns.NSPointsCol, 2); };

    // Team 1's pair 1 makes 420 in one room; its pair 2 defends 2S+1 in the other.
    for (const char* text : {"1", "3", "4SN=", "4", "2", "2SN+1"})
        TypeLine(text);
    ASSERT_EQ(Board(1).ScoreLines(), 2);
    EXPECT_EQ(TableRow(0).mid(0, 2), (QStringList{"1", "3"}));
    EXPECT_EQ(imps(0), (QStringList{"7", "-7"}));
    EXPECT_EQ(imps(1), (QStringList{"-7", "7"}));

    // The second room's result corrected to the same 420: a flat board.
    c.GoToCell(2, c.columns.ResultCol);
    window->Sync();
    window->inputBox()->selectAll();
    TypeLine("4SN=");
    ASSERT_EQ(Board(1).NSScore(2), 420);
    EXPECT_EQ(imps(0), (QStringList{"0", "0"}));
    EXPECT_EQ(imps(1), (QStringList{"0", "0"}));
    EXPECT_EQ(program.anomalies.ItemCount(), anomalies);
    EXPECT_TRUE(t.beeper.beeps().empty());
}

}  // namespace
}  // namespace qm

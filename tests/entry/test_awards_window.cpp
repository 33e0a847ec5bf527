// The awards dialog and the weighted scores window on the offscreen platform,
// reached as the director reaches them: typing "A" as a line's result.

#include "EntryGrammar.h"
#include "EntryWindowFixture.h"

#include "program/competition/Result.h"
#include "program/files/LinDataStore.h"
#include "program/files/P2PReportInfo.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/ScoreCodes.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "program/entry/windows/PercentagesWindow.h"
#include "program/entry/windows/WeightedScoresWindow.h"
#include "program/scoring/ScoreLine.h"
#include "tests/support/OneKeyTypos.h"
#include "tests/support/QuietReaderHost.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>

namespace qm {
namespace {

class AwardsWindow : public EntryWindowFixture {
protected:
    EntryController& OpenWindow()
    {
        OpenWithItsDialogs();
        window->controller().SetBoardNo(5, true);
        window->Sync();
        return window->controller();
    }
    void TypeLine(const char* text)
    {
        QTest::keyClicks(window->inputBox(), QString::fromLatin1(text));
        QTest::keyClick(window->inputBox(), Qt::Key_Return);
    }
    static void Show(QDialog& d) { d.show(); }
    // The box loses the focus, as Tab or a click elsewhere takes it: the dialog run
    // from inside the entry window's key handling is never the active window offscreen,
    // so the focus change is sent as the box would get it.
    static void Leave(QLineEdit* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    static void Retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    // Opens the awards dialog from a new line of 3 against 4 ("A"), has enter give NS's
    // box 60%, leaves the box and presses OK: says what East-West's box then showed.
    QString AwardSixtyPercent(const std::function<void(frmPercentages&)>& enter)
    {
        QString partner;
        t.dialogs.on<frmPercentages>("frmPercentages", [&](frmPercentages& d) {
            Show(d);
            enter(d);
            Leave(d.Percent[0]);  // leaving the box fills its partner
            partner = d.Percent[1]->text();
            d.OK->click();
            return d.result();
        });
        TypeLine("3");
        TypeLine("4");
        TypeLine("A");
        return partner;
    }
    const cScoreLine* StoredLine() const
    {
        cBoard* board = BoardIn(*event.env.results, 5, 0, 1, false);
        return board && board->ScoreLines() == 1 ? board->ScoreLine(1).get() : nullptr;
    }
};

TEST_F(AwardsWindow, TypingAwardsInTheDialogStoresTheirCodes)
{
    OpenWindow();
    QString caption;
    QString prompt;
    const QString partner = AwardSixtyPercent([&](frmPercentages& d) {
        caption = d.windowTitle();
        prompt = d.Prompt[0]->text();
        EXPECT_TRUE(d.IndividualControls->isHidden());
        Retype(d.Percent[0], "60%");
    });
    EXPECT_EQ(caption, "Director Awarded Scores for Board 5");
    EXPECT_EQ(prompt, "Award for NS (No 3)");
    EXPECT_EQ(partner, "40%");
    const cScoreLine* line = StoredLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Award(1), 10060);
    EXPECT_EQ(line->Award(2), 10040);
}

// An award set into the box by an assistive tool, through the accessibility interface,
// is taken as a typed one is: leaving the box fills its partner, and OK stores both.
TEST_F(AwardsWindow, AnAwardSetThroughTheAccessibilityInterfaceIsTaken)
{
    OpenWindow();
    const QString partner = AwardSixtyPercent([](frmPercentages& d) {
        d.Percent[0]->setFocus();
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(d.Percent[0]);
        ASSERT_TRUE(box != nullptr && box->editableTextInterface() != nullptr);
        box->editableTextInterface()->replaceText(0, static_cast<int>(d.Percent[0]->text().size()),
                                                  QStringLiteral("60%"));
    });
    EXPECT_EQ(partner, "40%");
    const cScoreLine* line = StoredLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Award(1), 10060);
    EXPECT_EQ(line->Award(2), 10040);
}

// Two awards typed one after the other, "/" or not, give the second to East-West,
// on a new line and over a line that holds a played result alike: the boxes show what
// was typed, and the line stores those awards under the text typed.
TEST_F(AwardsWindow, TheSecondAwardTypedGoesToEastWest)
{
    EntryController& c = OpenWindow();
    const struct {
        const char* typed;
        QStringList boxes;
        qint16 ns;
        qint16 ew;
    } cases[] = {{"A+A-", {"A+", "A-"}, 10152, 10150},
                 {"A-/A+", {"A-", "A+"}, 10150, 10152},
                 {"a+a", {"A+", "A"}, 10152, 10151},
                 // Typed key by key, the digits wait for their "%".
                 {"A60%/40%", {"60%", "40%"}, 10060, 10040},
                 {"A60%40%", {"60%", "40%"}, 10060, 10040}};
    int board = 5;
    QString newLineText;
    for (const auto& k : cases) {
        for (const bool overAStoredLine : {false, true}) {
            SCOPED_TRACE(std::string(k.typed) + (overAStoredLine ? " over a stored line" : " on a new line"));
            if (overAStoredLine)
                Store(board, 3, 4, 400, QStringLiteral("3NT= N"));
            QStringList boxes;
            t.dialogs.on<frmPercentages>("frmPercentages", [&](frmPercentages& d) {
                d.show();
                boxes = QStringList{d.Percent[0]->text(), d.Percent[1]->text()};
                d.OK->click();
                return d.result();
            });
            c.SetBoardNo(board, true);
            window->Sync();
            TypeLine("3");
            TypeLine("4");
            TypeLine(k.typed);
            EXPECT_EQ(boxes, k.boxes);
            const cBoard* stored = BoardIn(*event.env.results, board++, 0, 1, false);
            ASSERT_TRUE(stored && stored->ScoreLines() == 1);
            EXPECT_EQ(stored->ScoreLine(1)->Award(1), k.ns);
            EXPECT_EQ(stored->ScoreLine(1)->Award(2), k.ew);
            if (overAStoredLine)
                EXPECT_EQ(stored->ContractInformation(1), newLineText);
            newLineText = stored->ContractInformation(1);
        }
    }
}

// Esc and the close box leave the dialog as Cancel does: the line is not stored, a
// line stored before keeps its awards, and the event saves byte for byte as before.
TEST_F(AwardsWindow, EscAndTheCloseBoxStoreNothing)
{
    EntryController& c = OpenWindow();
    QuietReaderHost host{program.ServicesForEvent()};
    P2PReportInfo report;
    LinDataStore plays;
    const ResultsFileServices files{&program.registry, &t.prompter, &host, &report, &plays};
    const std::array<qint16, 2> averages{10152, 10150};
    // Board 5 exists without lines: a line refused on a board not yet there leaves
    // the board it was checked for, as Cancel always has.
    Board(5);
    ASSERT_EQ(Board(6).AddScore(3, 4, -102, "A+/A-", averages, true, 0, 0, 0, QString()), 0);
    const struct {
        const char* how;
        int board;  // 6 holds the line already
        std::function<void(frmPercentages&)> leave;
    } cases[] = {
        {"Esc", 5, [](frmPercentages& d) { QTest::keyClick(d.Percent[0], Qt::Key_Escape); }},
        {"the close box", 5, [](frmPercentages& d) { d.close(); }},
        {"Esc over a stored line", 6, [](frmPercentages& d) { QTest::keyClick(d.Percent[0], Qt::Key_Escape); }},
        {"the close box over a stored line", 6, [](frmPercentages& d) { d.close(); }},
    };
    int shownBoard = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.how);
        // The award cancelled is a result typed and not stored: showing a board, the
        // same one too, asks first.
        if (shownBoard != 0)
            t.prompter.expect("Result not stored", "is not stored", MsgAnswer::Yes);
        shownBoard = k.board;
        const QByteArray saved = WriteResultsFile(event, 38, files);
        bool shown = false;
        t.dialogs.on<frmPercentages>("frmPercentages", [&](frmPercentages& d) {
            d.show();
            shown = d.isVisible();
            Retype(d.Percent[0], "60%");
            k.leave(d);
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        c.SetBoardNo(k.board, true);
        window->Sync();
        TypeLine("3");
        TypeLine("4");
        TypeLine("A");
        EXPECT_TRUE(shown);
        EXPECT_EQ(WriteResultsFile(event, 38, files), saved);
        const cBoard* board = BoardIn(*event.env.results, k.board, 0, 1, false);
        EXPECT_EQ(board ? board->ScoreLines() : 0, k.board == 6 ? 1 : 0);
    }
    EXPECT_EQ(Board(6).ScoreLine(1)->Award(1), 10152);
    EXPECT_EQ(Board(6).ScoreLine(1)->Award(2), 10150);
}

TEST_F(AwardsWindow, AnOkGreyedByABoxThatDoesNotReadSaysWhy)
{
    OpenWindow();
    const struct {
        const char* text;
        const char* why;  // the tip of a greyed OK; nullptr: the box reads
    } cases[] = {{"XYZ", "Award for NS: Not an award of the kinds listed above"},
                 {"60%", nullptr},
                 {"A+", nullptr},
                 {"150%", "Award for NS: No award is above 100%"},
                 {"6O%", "Award for NS: A percentage is a whole number and \"%\", eg 60%"},
                 {"-5", "Award for NS: Negative awards not allowed at pairs"},
                 {"", "Award for NS: No award typed"},
                 {"W", nullptr}};
    bool shown = false;
    t.dialogs.on<frmPercentages>("frmPercentages", [&](frmPercentages& d) {
        d.show();
        shown = true;
        for (const auto& k : cases) {
            SCOPED_TRACE(k.text);
            Retype(d.Percent[0], QString::fromLatin1(k.text));
            EXPECT_EQ(d.OK->isEnabled(), k.why == nullptr);
            EXPECT_EQ(d.OK->toolTip(), QString::fromLatin1(k.why));
            const bool pink = k.why && *k.text;
            EXPECT_EQ(d.Percent[0]->styleSheet(),
                      pink ? QStringLiteral("background-color: rgb(255, 192, 192);") : QString());
        }
        d.Cancel->click();
        return d.result();
    });
    TypeLine("3");
    TypeLine("4");
    TypeLine("A");
    EXPECT_TRUE(shown);
}

// A partner box takes the award of the finished text, when the box typed is left or
// at OK, never of the keys typed so far ("6" of "60%", "A" of "A+").
struct PartnerCase {
    const char* typed;
    bool individual;
    bool leave;  // the box left before OK
    QStringList shown;
    std::array<qint16, 4> codes;
};
const PartnerCase kPartnerCases[] = {
    {"60%", true, true, {"60%", "40%", "60%", "40%"}, {10060, 10040, 10060, 10040}},
    {"60%", true, false, {"60%", "40%", "60%", "40%"}, {10060, 10040, 10060, 10040}},
    {"A+", true, true, {"A+", "A-", "A+", "A-"}, {10152, 10150, 10152, 10150}},
    {"a+", true, false, {"a+", "A-", "A+", "A-"}, {10152, 10150, 10152, 10150}},
    {"A+", false, true, {"A+", "A-"}, {10152, 10150, 0, 0}},
    {"A+", false, false, {"A+", "A-"}, {10152, 10150, 0, 0}},
    {"+", false, true, {"+", "A-"}, {10152, 10150, 0, 0}},
};

class PartnerBoxes : public AwardsWindow {
protected:
    void TypeEach(bool individual)
    {
        event.competition.SetFormat(individual, false, 0, 0);
        EntryController& c = OpenWindow();
        int board = 5;
        for (const PartnerCase& k : kPartnerCases) {
            if (k.individual != individual)
                continue;
            SCOPED_TRACE(std::string(k.typed) + (k.leave ? " left" : " OK"));
            c.SetBoardNo(board, true);
            window->Sync();
            const int boxes = individual ? 4 : 2;
            QStringList shown;
            t.dialogs.on<frmPercentages>("frmPercentages", [&](frmPercentages& d) {
                Show(d);
                Retype(d.Percent[0], QString::fromLatin1(k.typed));
                if (k.leave)
                    Leave(d.Percent[0]);
                d.OK->click();
                for (int i = 0; i < boxes; ++i)
                    shown << d.Percent[static_cast<size_t>(i)]->text();
                return d.result();
            });
            const QStringList players = individual ? QStringList{"1", "5", "2", "6"} : QStringList{"3", "4"};
            for (const QString& player : players) {
                QTest::keyClicks(window->inputBox(), player);
                QTest::keyClick(window->inputBox(), Qt::Key_Tab);
            }
            TypeLine("A");
            EXPECT_EQ(shown, k.shown);  // the boxes North (NS), East (EW), South, West
            const cBoard* stored = BoardIn(*event.env.results, board++, 0, 1, false);
            ASSERT_TRUE(stored && stored->ScoreLines() == 1);
            for (int seat = 1; seat <= boxes; ++seat)
                EXPECT_EQ(stored->ScoreLine(1)->Award(seat), k.codes[static_cast<size_t>(seat - 1)]) << seat;
        }
    }
};

TEST_F(PartnerBoxes, OfAPair)
{
    TypeEach(false);
}

TEST_F(PartnerBoxes, OfAPlayer)
{
    TypeEach(true);
}

// An editor opens on a line with that line's own result, or empty: neither a line
// stored before nor an award whose dialog was closed unstored is carried to another
// line, and a line left unstored is checked again at the next Enter.
TEST_F(AwardsWindow, AnEditorOpensWithItsOwnLinesResultOrEmpty)
{
    EntryController& c = OpenWindow();
    QTableWidget* list = window->resultList();
    const auto click = [&](int row, int column) {
        const QRect cell = list->visualItemRect(list->item(row - 1, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    };
    TypeLine("1");
    TypeLine("2");
    TypeLine("4SN=");
    ASSERT_EQ(Board(5).ScoreLines(), 1);
    ASSERT_GE(list->rowCount(), 2);
    click(2, c.columns.ResultCol);
    EXPECT_EQ(c.EditRow, 2);
    EXPECT_EQ(window->inputBox()->text(), "");

    int asked = 0;
    t.dialogs.on<frmPercentages>("frmPercentages", [&](frmPercentages& d) {
        ++asked;
        d.Cancel->click();
        return d.result();
    });
    click(2, c.columns.NSCol);
    TypeLine("3");
    TypeLine("4");
    TypeLine("A+");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Board(5).ScoreLines(), 1);
    // Still on the unstored line: Enter asks for its awards again, and stores nothing
    // anywhere while they are cancelled.
    EXPECT_EQ(c.EditRow, 2);
    EXPECT_EQ(c.EditColumn, c.columns.ResultCol);
    EXPECT_EQ(window->inputBox()->text(), "A+");
    QTest::keyClick(window->inputBox(), Qt::Key_Return);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(c.EditRow, 2);
    EXPECT_EQ(Board(5).ScoreLines(), 1);
    // The stored line's own result, not the award typed since.
    click(1, c.columns.ResultCol);
    EXPECT_EQ(window->inputBox()->text(), "4S= N");
}

// The release of the Enter that opens the awards dialog goes to the dialog. After Esc
// there nothing is stored, and the window answers at once: Esc in the editor puts the
// line's stored result back, and a board typed in the board box is shown, the award
// typed over the line dropped.
TEST_F(AwardsWindow, AfterEscInTheAwardsEscAndTheBoardBoxAnswerAtOnce)
{
    Store(5, 3, 4, 620, QStringLiteral("4S= N"));
    EntryController& c = OpenWindow();
    QTableWidget* list = window->resultList();
    QLineEdit* editor = window->inputBox();
    int asked = 0;
    t.dialogs.on<frmPercentages>("frmPercentages", [&](frmPercentages& d) {
        ++asked;
        d.show();
        QTest::keyRelease(d.Percent[0], Qt::Key_Return);
        QTest::keyClick(d.Percent[0], Qt::Key_Escape);
        return d.result();
    });
    const auto typeAnAwardOverTheStoredLine = [&] {
        const QRect cell = list->visualItemRect(list->item(0, c.columns.ResultCol));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_EQ(c.EditRow, 1);
        ASSERT_EQ(editor->text(), "4S= N");
        editor->selectAll();
        QTest::keyClicks(editor, "A+A-");
        QTest::keyPress(editor, Qt::Key_Return);  // its release goes to the dialog
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    };
    typeAnAwardOverTheStoredLine();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editor->text(), "A+A-");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(editor->text(), "4S= N");
    EXPECT_EQ(c.grid.CellText(1, c.columns.ResultCol), "4S= N");
    EXPECT_EQ(c.grid.CellText(1, c.columns.NSScoreCol), "620");

    typeAnAwardOverTheStoredLine();
    EXPECT_EQ(asked, 2);
    // The award cancelled is not stored: leaving the board asks first.
    t.prompter.expect("Result not stored", "A+A-", MsgAnswer::Yes);
    window->boardNumber()->setFocus();
    QTest::keyClicks(window->boardNumber(), "9");
    QTest::keyClick(window->boardNumber(), Qt::Key_Return);
    EXPECT_EQ(c.CurrentBoard, 9);
    EXPECT_EQ(window->windowTitle(), "Enter Scores for Board 9");
    EXPECT_EQ(Board(5).ScoreLines(), 1);
    EXPECT_EQ(Board(5).NSScore(1), 620);
}

// An award box read again for the test, at match points or under IMPs: "A", "A+",
// "A-" (a sign alone at match points), "N", a whole percentage to 100 and "%", or a
// whole assigned score, blanks aside but between digits (none below 0 at match points, none past 4999 under IMPs);
// the code the seat takes, 0 when the text is none.
int AwardAsRead(const QString& typed, bool imps)
{
    // A blank between two digits leaves two numbers ("6 0%"), not one award.
    static const QRegularExpression splitDigits(QStringLiteral("[0-9] +[0-9]"));
    if (splitDigits.match(typed).hasMatch())
        return 0;
    QString t = typed.toUpper();
    t.remove(QLatin1Char(' '));
    if (!imps && (t == QStringLiteral("+") || t == QStringLiteral("-")))
        t.prepend(QLatin1Char('A'));
    const QStringList words{QStringLiteral("A-"), QStringLiteral("A"), QStringLiteral("A+")};
    if (words.contains(t))
        return 10150 + static_cast<int>(words.indexOf(t));
    if (t == QStringLiteral("N"))
        return 11000;
    const bool percent = t.endsWith(QLatin1Char('%'));
    if (percent)
        t.chop(1);
    const bool sign = !percent && (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')));
    const QString digits = sign ? t.mid(1) : t;
    if (digits.isEmpty() || digits.size() > 5
        || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    const int n = t.toInt();
    if (percent)
        return n <= 100 ? 10000 + n : 0;
    if (n < 0 && !imps)
        return 0;
    if (n > (imps ? 4999 : 9999) || n < -4999)
        return 0;
    return n >= 0 ? 20000 + n : 25000 - n;
}

// Every one-key typo of a good award, typed key by key into the North-South box of
// the real dialog, is stored as it reads or greys OK, never stored as another award.
TEST_F(AwardsWindow, EveryOneKeyTypoOfAnAwardIsStoredAsItReadsOrRefused)
{
    ScoreLinePtr line = Board(5).FindScoreObject(3, 4, 0, 0);
    frmPercentages d(event.competition, event.result, *event.scoreText, t.dialogs);
    for (const bool imps : {false, true}) {
        event.result.SetScoring(imps ? ScoringMethod::kImps : ScoringMethod::kMatchPoints);
        for (const char* good : {"60%", "A+", "A-", "N", "12", "100%", "-5", "+"}) {
            for (const QString& typed : OneKeyTypos(QString::fromLatin1(good), QStringLiteral("0159%+-AaNX. "))) {
                SCOPED_TRACE(typed.toStdString() + (imps ? " IMPs" : " match points"));
                // The dialog as the entry window opens it for a line typed "A".
                d.Initialise(5, QStringLiteral("A"), 3, 4, 0, 0, *line);
                d.setResult(QDialog::Rejected);
                d.show();
                Retype(d.Percent[0], typed);
                ASSERT_EQ(d.Percent[0]->text(), typed);
                const int expected = AwardAsRead(typed, imps);
                EXPECT_EQ(d.OK->isEnabled(), expected != 0);
                d.OK->click();
                EXPECT_EQ(d.result() == QDialog::Accepted, expected != 0);
                if (expected != 0)
                    EXPECT_EQ(d.entry().Awards(1), expected);
            }
        }
    }
}

TEST_F(AwardsWindow, AWeightedAwardOpensItsWindowAndItsCancelKeepsTheAwardsOpen)
{
    OpenWindow();
    int weightedRuns = 0;
    int awardsOks = 0;
    QString forWhom;
    t.dialogs.on<frmWeightedScores>("frmWeightedScores", [&](frmWeightedScores& w) {
        ++weightedRuns;
        if (weightedRuns == 1) {
            w.Cancel->click();
            return w.result();
        }
        w.show();
        forWhom = w.ForWhom->text();
        EXPECT_FALSE(w.OK->isEnabled());
        QTest::keyClicks(w.InputBox, "4SN=");
        EXPECT_EQ(w.WeightedScoresList->item(0, 2)->text(), "620");  // board 5: North-South vulnerable
        EXPECT_TRUE(w.OK->isEnabled());
        QTest::keyClick(w.InputBox, Qt::Key_Return);  // the last line, complete: OK
        return w.result();
    });
    t.dialogs.on<frmPercentages>("frmPercentages", [&](frmPercentages& d) {
        d.show();
        Retype(d.Percent[0], "W");
        Retype(d.Percent[1], "");
        d.OK->click();
        EXPECT_EQ(d.result(), 0);  // the weighted window was cancelled: still open
        EXPECT_EQ(weightedRuns, 1);
        d.OK->click();
        ++awardsOks;
        return d.result();
    });
    TypeLine("3");
    TypeLine("4");
    TypeLine("A");
    EXPECT_EQ(weightedRuns, 2);
    EXPECT_EQ(awardsOks, 1);
    EXPECT_EQ(forWhom, "Scores for both sides");
    const cScoreLine* line = StoredLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Award(1), 10153);
    EXPECT_EQ(line->Award(2), 10153);
    // The stored line holds the weighted score edited on the new line.
    const cWeightedScores* set = line->GetWeightedScoresForSeat(1);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Score(1), 620);
}

// A weighted award typed over a line that already holds a result is kept as on a new
// line: the twins (a new line, a line holding a played result) take the same steps,
// A, W for North-South with East-West blank, "4SN=" in the weighted window and OK,
// and store and save the same awards and the same set.
TEST_F(AwardsWindow, AWeightedSetOverAStoredLineIsKeptAsOnANewLine)
{
    EntryController& c = OpenWindow();
    t.dialogs.on<frmWeightedScores>("frmWeightedScores", [&](frmWeightedScores& w) {
        w.show();
        QTest::keyClicks(w.InputBox, "4SN=");
        QTest::keyClick(w.InputBox, Qt::Key_Return);
        return w.result();
    });
    t.dialogs.on<frmPercentages>("frmPercentages", [&](frmPercentages& d) {
        d.show();
        Retype(d.Percent[0], "W");
        Retype(d.Percent[1], "");
        d.OK->click();
        return d.result();
    });
    Store(5, 1, 2, 600, QStringLiteral("3NT= S"));
    const auto typeTheSteps = [&](const char* ns, const char* ew) {
        c.SetBoardNo(5, true);
        window->Sync();
        TypeLine(ns);
        TypeLine(ew);
        TypeLine("A");
    };
    typeTheSteps("3", "4");  // a new line
    typeTheSteps("1", "2");  // over the stored line
    ASSERT_EQ(Board(5).ScoreLines(), 2);
    const ScoreLinePtr fresh = Board(5).FindScoreObject(3, 4, 0, 0);
    const ScoreLinePtr over = Board(5).FindScoreObject(1, 2, 0, 0);
    ASSERT_FALSE(fresh->IsNew);
    ASSERT_FALSE(over->IsNew);
    for (const ScoreLinePtr& line : {fresh, over}) {
        SCOPED_TRACE(line->NS());
        EXPECT_EQ(line->NSScore(), -102);
        EXPECT_EQ(line->Award(1), 10153);
        EXPECT_EQ(line->Award(2), 10153);
        const cWeightedScores* set = line->GetWeightedScoresForSeat(1);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->P2PString(), fresh->GetWeightedScoresForSeat(1)->P2PString());
        EXPECT_EQ(set->Score(1), 620);
    }
    // Both sets are saved.
    QuietReaderHost host{program.ServicesForEvent()};
    P2PReportInfo report;
    LinDataStore plays;
    const ResultsFileServices files{&program.registry, &t.prompter, &host, &report, &plays};
    const QByteArray typed = fresh->GetWeightedScoresForSeat(1)->ResultString(1).toLatin1();
    ASSERT_FALSE(typed.isEmpty());
    EXPECT_EQ(WriteResultsFile(event, 38, files).count(typed), 2);
}

TEST_F(AwardsWindow, TheWeightedWindowAtTheKeyboard)
{
    cWeightedScores set;
    set.boardNo = 1;
    frmWeightedScores w(event.result, *event.scoreText);
    w.Initialise(1, {10153, 10154, 0, 0}, 1, {3, 4, 0, 0}, set);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), "Board 1 weighted scores");
    EXPECT_EQ(w.WeightedScoresList->rowCount(), 1);
    EXPECT_EQ(w.WeightedScoresList->item(0, 0)->text(), "100%");
    EXPECT_FALSE(w.OK->isEnabled());

    QTest::keyClicks(w.InputBox, "4SX");
    EXPECT_EQ(w.InputBox->styleSheet(), "background-color: rgb(255, 192, 192);");
    EXPECT_EQ(w.WeightedScoresList->item(0, 2)->text(), "");
    w.InputBox->selectAll();
    QTest::keyClicks(w.InputBox, "4SN=");
    EXPECT_TRUE(w.OK->isEnabled());

    // To the weight: Left with the caret at the start.
    w.InputBox->setCursorPosition(0);
    QTest::keyClick(w.InputBox, Qt::Key_Left);
    EXPECT_EQ(w.editor().column, 0);
    QTest::keyClicks(w.InputBox, "60");
    QTest::keyClick(w.InputBox, Qt::Key_Return);
    EXPECT_EQ(w.WeightedScoresList->rowCount(), 2);
    EXPECT_EQ(w.WeightedScoresList->item(0, 0)->text(), "60%");
    EXPECT_EQ(w.WeightedScoresList->item(1, 0)->text(), "40%");
    EXPECT_FALSE(w.OK->isEnabled());
    EXPECT_EQ(w.editor().row, 1);
    EXPECT_EQ(w.editor().column, 1);

    w.Cancel->click();
    EXPECT_EQ(set.LineCount(), 1);  // cancelled: the set as it was
    EXPECT_EQ(set.ResultString(1), "");
}

// A weight typed key by key is read whole at Enter: a text that is no weight the line
// can take stays in the box, pink with its reason on the tip, and the weights stay.
TEST_F(AwardsWindow, AWeightTypedIsTakenWholeOrRefused)
{
    const struct {
        const char* typed;
        const char* why;  // nullptr: taken
        const char* first;
    } cases[] = {{"2.5", "A weight is a whole percentage, eg 60%", "100%"},
                 {"6O", "A weight is a whole percentage, eg 60%", "100%"},
                 {"0", "A weight is at least 1%", "100%"},
                 {"150", "This line can take at most 100%", "100%"},
                 {"25", nullptr, "25%"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        cWeightedScores set;
        set.boardNo = 1;
        frmWeightedScores w(event.result, *event.scoreText);
        w.Initialise(1, {10153, 10154, 0, 0}, 1, {3, 4, 0, 0}, set);
        w.show();
        QTest::keyClicks(w.InputBox, "4SN=");
        w.InputBox->setCursorPosition(0);
        QTest::keyClick(w.InputBox, Qt::Key_Left);
        ASSERT_EQ(w.editor().column, 0);
        w.InputBox->selectAll();
        QTest::keyClicks(w.InputBox, k.typed);
        EXPECT_EQ(w.InputBox->text(), k.typed);
        QTest::keyClick(w.InputBox, Qt::Key_Return);
        EXPECT_EQ(w.WeightedScoresList->item(0, 0)->text(), k.first);
        if (k.why) {
            EXPECT_EQ(w.editor().column, 0);
            EXPECT_EQ(w.InputBox->text(), k.typed);
            EXPECT_EQ(w.InputBox->toolTip(), k.why);
            EXPECT_EQ(w.InputBox->styleSheet(), "background-color: rgb(255, 192, 192);");
        }
        w.Cancel->click();
    }
}

// A line's result is read as the result cell reads it. Each text, and each text one
// slipped key away from it, typed key by key, is scored as the test reads it, or leaves
// the line without a score (pink, OK greyed, the reason on the tip); never another
// score. Awards and boards not played are no share of a split.
TEST_F(AwardsWindow, AWeightedLineReadsItsResultAsTheResultCellDoes)
{
    constexpr int kBoard = 5;  // North-South vulnerable
    cWeightedScores set;
    set.boardNo = kBoard;
    frmWeightedScores w(event.result, *event.scoreText);
    w.Initialise(kBoard, {10153, 10154, 0, 0}, 1, {3, 4, 0, 0}, set);
    w.show();
    const auto typeResult = [&](const QString& keys) {
        w.InputBox->selectAll();
        QTest::keyClick(w.InputBox, Qt::Key_Backspace);
        for (const QChar key : keys)
            QTest::keyClick(w.InputBox, key.toLatin1());
    };
    for (const char* meant : {"4SN=", "3NTE*-2", "420", "-1430", "P", "N"}) {
        const QString text = QString::fromLatin1(meant);
        QStringList texts = OneKeyTypos(text, QStringLiteral("1=+-*NSX"));
        texts.prepend(text);
        for (const QString& typed : texts) {
            SCOPED_TRACE(typed.toStdString());
            typeResult(typed);
            ASSERT_EQ(w.InputBox->text(), typed) << "every key is kept";
            const grammar::Reading reading = grammar::Read(typed, false, kBoard);
            const bool scored = reading.kind == grammar::Kind::Score && reading.score != nsscore::kNotPlayed
                                && reading.score != nsscore::kNotPlayedToo;
            EXPECT_EQ(w.editor().Working().Score(1), scored ? reading.score : 101);
            EXPECT_EQ(w.WeightedScoresList->item(0, 2)->text(), scored ? QString::number(reading.score) : QString());
            EXPECT_EQ(w.OK->isEnabled(), scored);
            EXPECT_EQ(w.InputBox->styleSheet().isEmpty(), scored);
            EXPECT_EQ(w.InputBox->toolTip().isEmpty(), scored || typed.isEmpty()) << "a refusal says why";
        }
    }
    const struct {
        const char* typed;
        const char* why;
    } refusals[] = {{"4200", "No contract scores 4200"},
                    {"A60%", "A weighted line takes a contract and result, or a score"},
                    {"X", "A weighted line takes a contract and result, or a score"}};
    for (const auto& r : refusals) {
        typeResult(QString::fromLatin1(r.typed));
        EXPECT_EQ(w.InputBox->toolTip(), r.why) << r.typed;
        EXPECT_FALSE(w.OK->isEnabled()) << r.typed;
    }
    // A score typed as a number is stored with the text as typed.
    typeResult(QStringLiteral("-1430"));
    QTest::keyClick(w.InputBox, Qt::Key_Return);  // the last line, complete: OK
    EXPECT_FALSE(w.Cancelled());
    EXPECT_EQ(set.Score(1), -1430);
    EXPECT_EQ(set.ResultString(1), "-1430");
}

}  // namespace
}  // namespace qm

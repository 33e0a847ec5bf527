// The awards dialog and the weighted scores window on the offscreen platform,
// reached as the director reaches them: typing "A" as a line's result.

#include "EntryFixture.h"

#include "program/competition/Result.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "program/entry/windows/PercentagesWindow.h"
#include "program/entry/windows/WeightedScoresWindow.h"
#include "program/scoring/ScoreLine.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace qm {
namespace {

class AwardsWindow : public EntryFixture {
protected:
    EntryController& OpenWindow()
    {
        EntryServices s = Services();
        s.awards = nullptr;  // the window's own dialog
        window = std::make_unique<EnterResultsWindow>(s, t.prompter);
        window->SetDialogRunner(&t.dialogs);
        window->controller().Initialise(0);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->controller().SetBoardNo(5, true);
        window->Sync();
        return window->controller();
    }
    void TypeLine(const char* text)
    {
        QTest::keyClicks(window->inputBox(), QString::fromLatin1(text));
        QTest::keyClick(window->inputBox(), Qt::Key_Return);
    }
    static void Retype(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    const cScoreLine* StoredLine() const
    {
        cBoard* board = BoardIn(*event.env.results, 5, 0, 1, false);
        return board && board->ScoreLines() == 1 ? board->ScoreLine(1).get() : nullptr;
    }

    std::unique_ptr<EnterResultsWindow> window;
};

TEST_F(AwardsWindow, TypingAwardsInTheDialogStoresTheirCodes)
{
    OpenWindow();
    QString caption;
    QString prompt;
    QString partner;
    t.dialogs.on<frmPercentages>("frmPercentages", [&](frmPercentages& d) {
        d.show();
        caption = d.windowTitle();
        prompt = d.Prompt[0]->text();
        EXPECT_TRUE(d.IndividualControls->isHidden());
        Retype(d.Percent[0], "60%");
        partner = d.Percent[1]->text();
        d.OK->click();
        return d.result();
    });
    TypeLine("3");
    TypeLine("4");
    TypeLine("A");
    EXPECT_EQ(caption, "Director Awarded Scores for Board 5");
    EXPECT_EQ(prompt, "Award for NS (No 3)");
    EXPECT_EQ(partner, "40%");
    const cScoreLine* line = StoredLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Award(1), 10060);
    EXPECT_EQ(line->Award(2), 10040);
}

// Two awards typed one after the other, "/" or not, give the second to East-West.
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
                 {"a+a", {"A+", "A"}, 10152, 10151}};
    int board = 5;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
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

TEST_F(AwardsWindow, TheWeightedWindowAtTheKeyboard)
{
    cWeightedScores set;
    set.boardNo = 1;
    frmWeightedScores w(event.result);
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

}  // namespace
}  // namespace qm

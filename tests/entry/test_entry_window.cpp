// The result entry window on the offscreen platform: a director at the keyboard.
#include "EntryFixture.h"
#include "program/entry/windows/EnterResultsWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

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
    std::unique_ptr<EnterResultsWindow> window;
};

TEST_F(EnterResultsWindow_, ADirectorAtTheKeyboard)
{
    window = std::make_unique<EnterResultsWindow>(Services(), t.prompter);
    EntryController& c = window->controller();
    c.Initialise(0);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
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

TEST_F(EnterResultsWindow_, TheBoardBoxTakesDigitsAndASpaceShowsTheNextBoard)
{
    window = std::make_unique<EnterResultsWindow>(Services(), t.prompter);
    EntryController& c = window->controller();
    c.Initialise(0);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    c.FirstIncompleteBoard(true);
    window->Sync();
    QTest::keyClick(window->inputBox(), Qt::Key_B);
    EXPECT_TRUE(window->boardNumber()->hasFocus());
    window->boardNumber()->setText(QString());
    QTest::keyClicks(window->boardNumber(), "B5");
    EXPECT_EQ(window->boardNumber()->text(), "5");
    window->boardNumber()->setText(QString());
    QTest::keyClick(window->boardNumber(), Qt::Key_Space);
    EXPECT_EQ(c.CurrentBoard, 2);
    EXPECT_EQ(window->windowTitle(), "Enter Scores for Board 2");
}

}  // namespace
}  // namespace qm

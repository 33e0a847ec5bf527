// The anomalies list, its window and the error list window.
#include "program/foundation/Anomalies.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/foundation/windows/ErrorsWindow.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace qm {
namespace {

// The tests check a list of anomalies that keeps itself ordered by seriousness, and the windows
// that show such text to the user. The anomalies window works on the list it is given: it draws
// the list's text in the colours of the gravest item and writes the user's answer back to the list
// as Cancelled. Items added show only after MakeDisplayList, whereas Clear reaches the window by
// itself. Modal runs go through a scripted runner, whose handler presses the button or key in
// place of a user. This helper reduces the items to pairs that can be compared in order.
std::vector<std::pair<qint16, QString>> Contents(const Anomalies& list)
{
    std::vector<std::pair<qint16, QString>> items;
    for (const AnomalyItem& item : list.Items())
        items.emplace_back(item.seriousness, item.text);
    return items;
}

TEST(Anomalies, GravestFirstEqualOnesInTheOrderAdded)
{
    Anomalies list;
    list.AddItem(QStringLiteral("a"), 20);
    list.AddItem(QStringLiteral("b"), 40);
    list.AddItem(QStringLiteral("c"), 30);
    list.AddItem(QStringLiteral("d"), 40);
    // The two items of 40 come first and keep the order in which they were added, b before d,
    // though c was added between them.
    const std::vector<std::pair<qint16, QString>> expected{
        {40, QStringLiteral("b")}, {40, QStringLiteral("d")}, {30, QStringLiteral("c")}, {20, QStringLiteral("a")}};
    EXPECT_EQ(Contents(list), expected);
    EXPECT_EQ(list.ItemCount(), 4);
    EXPECT_EQ(list.Seriousness(), 40);
    // Each mark is padded to five characters so that the texts line up. Lines are parted by CR LF,
    // with none after the last.
    EXPECT_EQ(list.DisplayText(), QStringLiteral("**** b\r\n**** d\r\n**   c\r\n*    a"));
}

TEST(Anomalies, SeriousnessOfEmptyAndLowLists)
{
    Anomalies list;
    EXPECT_EQ(list.Seriousness(), 0);
    EXPECT_EQ(list.DisplayText(), QString());
    list.AddItem(QStringLiteral("x"), 20);
    list.AddItem(QStringLiteral("y"), 20);
    // The list's seriousness is that of its gravest item, not a sum: two items of 20 give 20, not
    // 40.
    EXPECT_EQ(list.Seriousness(), 20);
}

// One seriousness with the mark and style expected for it. A style is the text colour, the
// background colour and whether the text is bold.
struct BandCase {
    qint16 seriousness;
    const char* mark;
    AnomalyListStyle style;
};

class AnomalyBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(AnomalyBands, MarkAndColours)
{
    const BandCase& c = GetParam();
    EXPECT_EQ(AnomalyMark(c.seriousness), QString::fromLatin1(c.mark));
    EXPECT_EQ(AnomalyStyle(c.seriousness), c.style);
}

// The values sit on the edges of the bands: 19 has no mark and 20 has one star, 29 still has one
// and 30 has two, and 99 is treated as 40 is. Red is the lowest byte of a colour, so 0x0000FF is
// red and 0x00FFFF yellow, as the window test sees for 40 and 30. Each case is named after its
// seriousness, so a value may appear only once.
INSTANTIATE_TEST_SUITE_P(Bands, AnomalyBands,
                         ::testing::Values(BandCase{10, "     ", {0x000000, 0xFFFFFF, false}},
                                           BandCase{19, "     ", {0x000000, 0xFFFFFF, false}},
                                           BandCase{20, "*    ", {0x000000, 0xFFFF00, false}},
                                           BandCase{29, "*    ", {0x000000, 0xFFFF00, false}},
                                           BandCase{30, "**   ", {0x000000, 0x00FFFF, false}},
                                           BandCase{40, "**** ", {0xFFFFFF, 0x0000FF, true}},
                                           BandCase{99, "**** ", {0xFFFFFF, 0x0000FF, true}}),
                         [](const auto& info) { return "Seriousness" + std::to_string(info.param.seriousness); });

class AnomaliesWindowTest : public ::testing::Test {
protected:
    // Declared before the window, which is built on it: members are made in this order and
    // destroyed in reverse, so the list outlives the window.
    Anomalies list;
    AnomaliesWindow window{list};
    ScriptedDialogRunner runner;

    // Finds the box by its object name and gives null if no child has that name.
    QPlainTextEdit* box() { return window.findChild<QPlainTextEdit*>(QStringLiteral("AnomalyList")); }
    QPushButton* button(const char* name) { return window.findChild<QPushButton*>(QString::fromLatin1(name)); }
};

TEST_F(AnomaliesWindowTest, GravestItemColoursTheList)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Anomalies noted during scoring."));
    list.AddItem(QStringLiteral("Board 3 has no results"), 20);
    list.AddItem(QStringLiteral("Team 4 played twice"), 40);
    window.MakeDisplayList();
    ASSERT_NE(box(), nullptr);
    // The item added second comes first, being graver. The box gives its lines back with a plain
    // line feed, where DisplayText has CR LF.
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("**** Team 4 played twice\n*    Board 3 has no results"));
    EXPECT_EQ(box()->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(box()->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_TRUE(box()->font().bold());

    // Refilling with a lesser item shows that the colours and the bold type follow the present
    // list and do not stay from the graver one.
    list.Clear();
    list.AddItem(QStringLiteral("Odd score"), 30);
    window.MakeDisplayList();
    EXPECT_EQ(box()->toPlainText(), QStringLiteral("**   Odd score"));
    EXPECT_EQ(box()->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(box()->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_FALSE(box()->font().bold());
    EXPECT_EQ(list.Seriousness(), 30);
}

// Clearing the list empties the window's list box and takes back its colours.
TEST_F(AnomaliesWindowTest, ClearEmptiesTheWindowsList)
{
    list.AddItem(QStringLiteral("Team 4 played twice"), 40);
    window.MakeDisplayList();
    // Takes effect when the window is next shown, which is why a modal run comes before the button
    // is checked.
    list.CancelVisible = false;
    runner.on(QStringLiteral("AnomaliesWindow"), [](QDialog&) { return int(QDialog::Accepted); });
    window.ShowModal(runner);
    ASSERT_TRUE(button("Cancel")->isHidden());
    // MakeDisplayList is not called again after this, so the empty box, the plain colours and the
    // returned Cancel button all come from Clear.
    list.Clear();
    EXPECT_EQ(box()->toPlainText(), QString());
    EXPECT_EQ(box()->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(box()->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_FALSE(box()->font().bold());
    EXPECT_FALSE(button("Cancel")->isHidden());
}

TEST_F(AnomaliesWindowTest, ButtonsSetCancelledAndClearResetsIt)
{
    // The handler clicks the real button and returns the result the window then has, so the path
    // from the button to Cancelled is the one tested.
    runner.on(QStringLiteral("AnomaliesWindow"), [this](QDialog&) {
        button("Cancel")->click();
        return window.result();
    });
    list.AddItem(QStringLiteral("x"), 30);
    window.ShowModal(runner);
    EXPECT_TRUE(list.Cancelled);
    list.Clear();
    EXPECT_FALSE(list.Cancelled);

    runner.on(QStringLiteral("AnomaliesWindow"), [this](QDialog&) {
        button("OK")->click();
        return window.result();
    });
    // Set beforehand so that the false found afterwards must come from OK and cannot be left over
    // from Clear.
    list.Cancelled = true;
    window.ShowModal(runner);
    EXPECT_FALSE(list.Cancelled);
}

// Esc and the close box answer as the buttons shown: beside Cancel they cancel (a print
// or report stops), with OK alone they acknowledge the list (it goes on).
TEST_F(AnomaliesWindowTest, EscAndTheCloseBoxAnswerAsTheButtonsShown)
{
    const struct {
        bool cancelShown;
        bool closeBox;  // else Esc
        bool cancelled;
        int result;
    } cases[] = {
        {true, false, true, QDialog::Rejected},
        {true, true, true, QDialog::Rejected},
        {false, false, false, QDialog::Accepted},
        {false, true, false, QDialog::Accepted},
    };
    list.AddItem(QStringLiteral("Team 4 played twice"), 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Cancel shown " << c.cancelShown << ", close box " << c.closeBox);
        list.CancelVisible = c.cancelShown;
        // Starts as the opposite of what is expected, so a window that never wrote its answer
        // would fail in all four cases.
        list.Cancelled = !c.cancelled;
        runner.on(QStringLiteral("AnomaliesWindow"), [&](QDialog&) {
            // The handler shows the window itself, so that there is something to close and the
            // check that it is hidden afterwards has a meaning.
            window.show();
            if (c.closeBox)
                window.close();
            else
                QTest::keyClick(&window, Qt::Key_Escape);
            return window.result();
        });
        EXPECT_EQ(window.ShowModal(runner), c.result);
        EXPECT_EQ(list.Cancelled, c.cancelled);
        EXPECT_TRUE(window.isHidden());
    }
}

TEST_F(AnomaliesWindowTest, HiddenCancelComesBackAfterClear)
{
    runner.on(QStringLiteral("AnomaliesWindow"), [](QDialog&) { return int(QDialog::Accepted); });
    list.CancelVisible = false;
    window.ShowModal(runner);
    EXPECT_TRUE(button("Cancel")->isHidden());
    // Clear also puts CancelVisible back, so hiding Cancel for one run does not carry over to the
    // next list.
    list.Clear();
    window.ShowModal(runner);
    EXPECT_FALSE(button("Cancel")->isHidden());
}

TEST_F(AnomaliesWindowTest, ListGrowsAndOkFollowsTheCorner)
{
    // Shown before measuring, so that the starting positions are those of a window already laid
    // out.
    window.show();
    const QRect list0 = box()->geometry();
    const QRect ok0 = button("OK")->geometry();
    window.resize(window.width() + 300, window.height() + 120);
    // The list box takes up all of the added 300 by 120, and OK moves by the same amounts, which
    // keeps its distance from the bottom right corner.
    EXPECT_EQ(box()->size(), list0.size() + QSize(300, 120));
    EXPECT_EQ(button("OK")->pos(), ok0.topLeft() + QPoint(300, 120));
}

TEST(ErrorsWindow, ShowsTheTextGiven)
{
    frmErrors window;
    window.Initialise(QStringLiteral("Line 3: bad card"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Error list"));
    auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("ErrorList"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Line 3: bad card"));
    // The window is never shown or run modally here; clicking OK is enough to set its result.
    window.findChild<QPushButton*>(QStringLiteral("OK"))->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace qm

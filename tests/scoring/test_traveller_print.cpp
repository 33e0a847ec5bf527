// A board's rows on the printed travellers: what goes in which column, the font
// sizes, footnotes for points too wide for their column, and the section filter.
#include "tests/scoring/TravellerFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// What a board prints, as calls.
struct RecordingSurface : TravellerSurface {
    struct Text {
        int x;
        int y;
        QString text;
        int points;
    };
    std::vector<Text> texts;
    QStringList notes;
    // The current font size is also an input to TextWidth. It starts at 10, so a test can tell
    // whether the code under test puts it back.
    int points = 10;
    double charWidth = 100;

    void PrintRightAligned(int x, int y, const QString& text) override
    {
        // Blank cells are dropped, so an empty texts list means nothing visible was printed, and
        // its first entry is the first visible text.
        if (!text.isEmpty())
            texts.push_back({x, y, text, points});
    }
    void SetPrinterFontSize(int p) override { points = p; }
    int AddNote(const QString& text) override
    {
        notes << text;
        // Notes are numbered from 1 in the order they are added, which gives the marks "*1" and
        // "*2".
        return static_cast<int>(notes.size());
    }
    int SmallFontOffset() const override { return 30; }
    double TextWidth(const QString& text) const override
    {
        // The width scales with both length and font size: "60%" measures 300 at 10 points and 240
        // at 8.
        return static_cast<double>(text.size()) * charWidth * points / 10;
    }
};

const std::vector<int>& kColumns = kTravellerColumns;
constexpr int kX = kTravellerX;
constexpr int kY = kTravellerY;
constexpr int kLine = kTravellerLine;

class TravellerPrintTest : public TravellerFixture {
protected:
    // Prints the board's rows, every competitor having played in the session.
    void Print(const cBoard& board, TravellerSurface& surface, int declarerWidth, int pointsWidth)
    {
        EveryonePlayed();
        board.PrintResults(surface, names, kX, kY, kColumns, kLine, declarerWidth, pointsWidth);
    }
};

TEST_F(TravellerPrintTest, TooWidePointsShrinkThenBecomeFootnotes)
{
    cBoard& board = MakeBoard(1);
    Award(board, 1, 2, award::kPercentZero + 60, award::kPercentZero + 40);
    // Print does this as well, but the width below is asked for before the first Print.
    EveryonePlayed();
    RecordingSurface surface;
    EXPECT_EQ(board.WidestResultWidth(surface), 300);
    // A points column 1 wide holds neither the 300 of 10 points nor the 240 of 8, so both awards
    // must go to notes.
    Print(board, surface, 200, 1);
    ASSERT_EQ(surface.notes.size(), 2);
    EXPECT_EQ(surface.notes[0], QStringLiteral("Director allocated scores to NS on board 1: 60%"));
    EXPECT_EQ(surface.notes[1], QStringLiteral("Director allocated scores to EW on board 1: 40%"));
    std::vector<QString> marks;
    for (const auto& t : surface.texts)
        if (t.text.startsWith(u'*')) {
            marks.push_back(t.text);
            EXPECT_EQ(t.points, 8);
            EXPECT_EQ(t.y, kY + 30);
        }
    EXPECT_EQ(marks, (std::vector<QString>{QStringLiteral("*1"), QStringLiteral("*2")}));
    EXPECT_EQ(surface.points, 10);  // set back after the rows

    // Wide enough in 8 point only: shrunk, no note.
    RecordingSurface narrow;
    // 250 lies between 240 and 300, so the text fits only once it is shrunk.
    Print(board, narrow, 200, 250);
    EXPECT_TRUE(narrow.notes.isEmpty());
}

TEST_F(TravellerPrintTest, TheSectionFilterLeavesNoGap)
{
    competition.SetNumberOfSections(1, 2);
    cBoard& board = MakeBoard(1);
    Add(board, 1, 2, 420, QStringLiteral("4S= N"));
    Add(board, 1001, 1002, 100, QStringLiteral("1NT+1 S"));
    results.SectionFilter = 2;
    RecordingSurface surface;
    Print(board, surface, 200, 1000);
    ASSERT_FALSE(surface.texts.empty());
    EXPECT_EQ(surface.texts.front().text, QStringLiteral("1001 name"));
    // The row of pair 1 is filtered out and must not use up a line, so all the printed text stays
    // within the first line's height.
    for (const auto& t : surface.texts)
        EXPECT_LT(t.y, kY + kLine) << t.text.toStdString();

    results.SectionFilter = 3;
    // No row belongs to section 3, so the widest result is 0 and nothing is printed.
    RecordingSurface none;
    EXPECT_EQ(board.WidestResultWidth(none), 0);
    Print(board, none, 200, 1000);
    EXPECT_TRUE(none.texts.empty());
}

}  // namespace
}  // namespace qm

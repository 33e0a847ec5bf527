// A board's rows on the printed travellers: what goes in which column, the font
// sizes, footnotes for points too wide for their column, and the section filter.
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/TravellerSurface.h"
#include "tests/scoring/ScoringFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace qm {
namespace {

struct NumberAndName : TravellerNames {
    QString NoAndName(const cBoard& board, int line, bool eastWest) const override
    {
        const int number = eastWest ? board.EWPair(line) : board.NSPair(line);
        return QStringLiteral("%1 name").arg(number);
    }
};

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
    int points = 10;
    double charWidth = 100;

    void PrintRightAligned(int x, int y, const QString& text) override
    {
        if (!text.isEmpty())
            texts.push_back({x, y, text, points});
    }
    void SetPrinterFontSize(int p) override { points = p; }
    int AddNote(const QString& text) override
    {
        notes << text;
        return static_cast<int>(notes.size());
    }
    int SmallFontOffset() const override { return 30; }
    double TextWidth(const QString& text) const override
    {
        return static_cast<double>(text.size()) * charWidth * points / 10;
    }
};

// Column right edges (index 0 unused) and the block's place on the page.
const std::vector<int> kColumns{0, 1400, 2800, 3600, 0, 4400, 5200, 6200, 6800};
constexpr int kX = 720;
constexpr int kY = 1440;
constexpr int kLine = 300;

class TravellerPrintTest : public ScoringFixture {
protected:
    void Award(cBoard& board, int ns, int ew, qint16 nsCode, qint16 ewCode)
    {
        const std::array<qint16, 4> awards{nsCode, ewCode, award::kPlayed, award::kPlayed};
        ASSERT_EQ(board.AddScore(ns, ew, nsscore::kAwarded, QString(), awards, true, 0, 0, 0, QString()),
                  boardcode::kStored);
    }
    void Print(const cBoard& board, TravellerSurface& surface, int declarerWidth, int pointsWidth)
    {
        board.PrintResults(surface, names, kX, kY, kColumns, kLine, declarerWidth, pointsWidth);
    }

    NumberAndName names;
};

TEST_F(TravellerPrintTest, TooWidePointsShrinkThenBecomeFootnotes)
{
    cBoard& board = MakeBoard(1);
    Award(board, 1, 2, award::kPercentZero + 60, award::kPercentZero + 40);
    RecordingSurface surface;
    EXPECT_EQ(board.WidestResultWidth(surface), 300);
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
    Print(board, narrow, 200, 250);
    EXPECT_TRUE(narrow.notes.isEmpty());
}

TEST_F(TravellerPrintTest, TheSectionFilterLeavesNoGap)
{
    competition.view.sections = 2;
    cBoard& board = MakeBoard(1);
    Add(board, 1, 2, 420, QStringLiteral("4S= N"));
    Add(board, 1001, 1002, 100, QStringLiteral("1NT+1 S"));
    results.sectionFilter = 2;
    RecordingSurface surface;
    Print(board, surface, 200, 1000);
    ASSERT_FALSE(surface.texts.empty());
    EXPECT_EQ(surface.texts.front().text, QStringLiteral("1001 name"));
    for (const auto& t : surface.texts)
        EXPECT_LT(t.y, kY + kLine) << t.text.toStdString();

    results.sectionFilter = 3;
    RecordingSurface none;
    EXPECT_EQ(board.WidestResultWidth(none), 0);
    Print(board, none, 200, 1000);
    EXPECT_TRUE(none.texts.empty());
}

}  // namespace
}  // namespace qm

// A board's rows on the printed travellers: what goes in which column, the font
// sizes, footnotes for points too wide for their column, and the section filter.
// The geometry is read back from a real PDF with pdftotext.
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/TravellerSurface.h"
#include "program/scoring/windows/PainterTravellerSurface.h"
#include "tests/scoring/ScoringFixture.h"

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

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

// ---- Geometry in a real PDF ----------------------------------------------------------

struct Word {
    QString text;
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};

std::vector<Word> WordsOf(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

const Word* Find(const std::vector<Word>& words, const QString& text, int occurrence = 1)
{
    for (const Word& w : words)
        if (w.text == text && --occurrence == 0)
            return &w;
    return nullptr;
}

double Points(int twips)
{
    return twips / 20.0;
}

TEST_F(TravellerPrintTest, ColumnsFontsAndTheDeclarerBandInAPdf)
{
    cBoard& board = MakeBoard(1);
    Add(board, 1, 2, -300, QStringLiteral("4S*-2 N"));
    Add(board, 3, 4, 0, QStringLiteral("P"));
    Add(board, 5, 6, nsscore::kNotPlayed, QStringLiteral("Not Played"));
    Award(board, 7, 8, award::kPercentZero + 60, award::kPercentZero + 40);
    for (int line = 1; line <= 2; ++line)
        for (int seat = 1; seat <= 2; ++seat)
            board.ScoreLine(line)->SetCompetitorScore(seat, 3 * seat);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("travellers.pdf"));
    constexpr int kDeclarerWidth = 400;
    {
        QPdfWriter writer(pdf);
        writer.setResolution(1440);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        PainterTravellerSurface surface(painter, QFont(QStringLiteral("DejaVu Sans")));
        EXPECT_GT(surface.SmallFontOffset(), 0);
        EXPECT_GT(board.WidestResultWidth(surface), 0);
        int declarerWidth = kDeclarerWidth;
        int pointsWidth = 2000;
        board.PrintResults(surface, names, kX, kY, kColumns, kLine, declarerWidth, pointsWidth);
        EXPECT_TRUE(surface.Notes().isEmpty());
    }
    const std::vector<Word> words = WordsOf(pdf);
    ASSERT_FALSE(words.empty()) << "pdftotext gave no words";

    const auto rightEdge = [&](const QString& text, int column) {
        const Word* w = Find(words, text);
        ASSERT_NE(w, nullptr) << text.toStdString();
        EXPECT_NEAR(w->xMax, Points(kX + kColumns[static_cast<size_t>(column)]), 0.5) << text.toStdString();
    };
    rightEdge(QStringLiteral("4S*-2"), 7);
    rightEdge(QStringLiteral("-300"), 3);
    rightEdge(QStringLiteral("0"), 3);
    rightEdge(QStringLiteral("P"), 8);
    rightEdge(QStringLiteral("Played"), 8);  // "Not Played" ends on the contract column
    rightEdge(QStringLiteral("60%"), 5);
    rightEdge(QStringLiteral("40%"), 6);

    const Word* declarer = Find(words, QStringLiteral("N"));
    ASSERT_NE(declarer, nullptr);
    const double bandCentre = Points(kX + kColumns[8] - kDeclarerWidth / 2);
    EXPECT_NEAR((declarer->xMin + declarer->xMax) / 2, bandCentre, 0.5);

    // Nothing in the score column on the unplayed and awarded rows: one "0" only.
    EXPECT_EQ(Find(words, QStringLiteral("0"), 2), nullptr);

    // A percentage award prints smaller and lower than the row's 10 point texts.
    const Word* award = Find(words, QStringLiteral("60%"));
    const Word* name = Find(words, QStringLiteral("7"));
    ASSERT_NE(award, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_LT(award->yMax - award->yMin, name->yMax - name->yMin);
    EXPECT_GT(award->yMin, name->yMin);
}

}  // namespace
}  // namespace qm

// A board's traveller rows printed through the printing procedures on a Qt
// printer writing a PDF: the columns, fonts and the declarer band read back with
// pdftotext.
#include "program/reports/PrintCode.h"
#include "program/reports/windows/PrintRunners.h"
#include "program/reports/windows/QtPrintSurface.h"
#include "tests/scoring/TravellerFixture.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace qm {
namespace {

// Prints one board's traveller to a PDF and checks where the words land on the page. The test
// fills a board with a doubled contract, a passed-out deal, a result not played and a percentage
// award, and PrintResults draws it on a QPrinter through QtPrintSurface. WordsOf then has
// pdftotext list each word with its box, Find picks words by their text, and Points turns the
// twips used for printing into the points of those boxes. The PDF must be finished before it is
// read.
const std::vector<int>& kColumns = kTravellerColumns;
constexpr int kX = kTravellerX;
constexpr int kY = kTravellerY;
// The printable area starts a quarter inch in.
constexpr int kMargin = 360;

using TravellerPdfTest = TravellerFixture;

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
    // The pdftotext program must be on the path. The last argument sends its output to standard
    // output instead of a file.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // Groups 1 to 4 are the box edges and group 5 the text, so the text is taken from the last
    // group although it comes first in Word.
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

// The count goes down only on a word that matches, so occurrence 2 passes over the first match and
// returns the second. The pointer is into the given vector and is good only as long as that vector
// is unchanged.
const Word* Find(const std::vector<Word>& words, const QString& text, int occurrence = 1)
{
    for (const Word& w : words)
        if (w.text == text && --occurrence == 0)
            return &w;
    return nullptr;
}

// A point is 20 twips, and print positions start at the margin while the PDF counts from the edge
// of the page. Position 1440 gives (1440 + 360) / 20 = 90 points.
double Points(int twips)
{
    return (twips + kMargin) / 20.0;
}

TEST_F(TravellerPdfTest, ColumnsFontsAndTheDeclarerBandInAPdf)
{
    cBoard& board = MakeBoard(1);
    Add(board, 1, 2, -300, QStringLiteral("4S*-2 N"));
    Add(board, 3, 4, 0, QStringLiteral("P"));
    Add(board, 5, 6, nsscore::kNotPlayed, QStringLiteral("Not Played"));
    Award(board, 7, 8, award::kPercentZero + 60, award::kPercentZero + 40);
    for (int line = 1; line <= 2; ++line)
        for (int seat = 1; seat <= 2; ++seat)
            board.ScoreLine(line)->SetCompetitorScore(seat, 3 * seat);
    EveryonePlayed();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("travellers.pdf"));
    constexpr int kDeclarerWidth = 400;
    {
        // The printer and the surface live in a block of their own, so they are gone, after
        // EndDoc, by the time WordsOf opens the file.
        QPrinter printer(QPrinter::HighResolution);
        SetUpPrinter(printer, QString());
        printer.setOutputFileName(pdf);
        QtPrintSurface surface(printer);
        surface.SetFontName(QStringLiteral("DejaVu Sans"));
        PrintSettings settings;
        settings.SmallFontDrop = 40;
        PrintCode code(surface, settings);
        code.SetPrinterFontSize(10);
        EXPECT_GT(board.WidestResultWidth(code), 0);
        int declarerWidth = kDeclarerWidth;
        int pointsWidth = 2000;
        board.PrintResults(code, names, kX, kY, kColumns, kTravellerLine, declarerWidth, pointsWidth);
        EXPECT_TRUE(settings.Notes.isEmpty());
        surface.EndDoc();
    }
    const std::vector<Word> words = WordsOf(pdf);
    ASSERT_FALSE(words.empty()) << "pdftotext gave no words";

    // Texts are right-aligned, so the right edge of the box is compared with the column, within
    // half a point. A failed assertion in here leaves only the lambda, and the other columns are
    // still checked.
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
    // The band ends at column 8 and is 400 twips wide, so its centre lies 200 twips, or 10 points,
    // to the left of that column.
    const double bandCentre = Points(kX + kColumns[8] - kDeclarerWidth / 2);
    EXPECT_NEAR((declarer->xMin + declarer->xMax) / 2, bandCentre, 0.5);

    // Nothing in the score column on the unplayed and awarded rows: one "0" only.
    EXPECT_EQ(Find(words, QStringLiteral("0"), 2), nullptr);

    // A percentage award prints smaller and lower than the row's 10 point texts.
    const Word* award = Find(words, QStringLiteral("60%"));
    // The 7 is a competitor of the awarded row, so both words come from the same printed row and
    // their heights and tops can be compared.
    const Word* name = Find(words, QStringLiteral("7"));
    ASSERT_NE(award, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_LT(award->yMax - award->yMin, name->yMax - name->yMin);
    EXPECT_GT(award->yMin, name->yMin);
}

}  // namespace
}  // namespace qm

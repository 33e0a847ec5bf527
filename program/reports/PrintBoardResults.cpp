// The full result of every scored board: one block per board in a grid of cells
// over the page, all blocks sharing one set of column stops so that the columns
// line up from block to block; the footnotes the lines raise come after the last.
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/reports/PrintSurface.h"
#include "program/reports/PrintedResults.h"
#include "program/scoring/Board.h"
#include "program/scoring/TravellerSurface.h"

#include <algorithm>
#include <climits>

namespace qm {

namespace {

constexpr int kPrintBoardResultsBodyPoints = 10;
constexpr int kPrintBoardResultsSmallPoints = 8;
constexpr int kCellRule = 15;

// The report's labels, each cut short with an ellipsis where it is wider than its
// column at the size the row prints it.
class ElidedNames : public TravellerNames {
public:
    ElidedNames(const TravellerNames& names, const TextMeasurer& measurer, int width)
        : names_(names), measurer_(measurer), width_(width)
    {}
    QString NoAndName(const cBoard& board, int line, bool eastWest) const override
    {
        return ElidedText(measurer_, names_.NoAndName(board, line, eastWest), width_);
    }

private:
    const TravellerNames& names_;
    const TextMeasurer& measurer_;
    int width_;
};

}  // namespace

// Stops 1 to 8 (index 0 unused) from a block's left edge.
std::vector<int> PrintedResults::BoardStops(int& declarerWidth, int& resultWidth, bool& smallNames, int nameCap)
{
    const std::shared_ptr<PrintBoardReport> report = sources_.boardReports.NewBoardReport();
    code_.Settings().BoardReport = report;
    smallNames = report->IncludePlayerNames();
    const bool aggregate = sources_.result.Scoring() == ScoringMethod::kAggregate;
    const bool individual = sources_.result.competition().Individual();
    // The labels are measured at the size the rows print them: the small size only
    // for an individual aggregate event.
    const int boardPoints = individual && aggregate ? kPrintBoardResultsSmallPoints : kPrintBoardResultsBodyPoints;
    code_.ClearNotes();
    const auto width = [this](const QString& text) { return surface_.TextWidth(text); };

    const int twoLetters = code_.WidestChunk(QStringLiteral("NSEW"), 2);
    code_.SetPrinterFontSize(boardPoints);
    const std::vector<cBoard*> boards = ScoredBoards();
    int nameWidth = 1;
    for (const cBoard* board : boards)
        for (int line = 1; line <= board->ScoreLines(0); ++line)
            for (const bool ew : {false, true})
                nameWidth = std::max(nameWidth, RoundTwips(width(report->NoAndName(*board, line, ew))));
    nameWidth = std::max(std::min(nameWidth, nameCap), twoLetters);

    std::vector<int> stops(9, 0);
    stops[1] = nameWidth + spaceWidth_;
    stops[2] = 2 * stops[1];
    const int scoreWidth =
        RoundTwips(std::max(width(QStringLiteral("+/-NS")), width(QStringLiteral("-")) + 4 * digitWidth_));
    stops[3] = stops[2] + 3 * spaceWidth_ + scoreWidth;
    stops[4] = std::max(stops[3] + 3 * spaceWidth_,
                        RoundTwips(width(QStringLiteral("Board")) + 3 * (spaceWidth_ + digitWidth_)));

    if (aggregate) {
        if (individual)
            code_.SetPrinterFontSize(kPrintBoardResultsSmallPoints);
        double widest = width(QStringLiteral("-8888"));
        code_.SetPrinterFontSize(kPrintBoardResultsSmallPoints);
        widest = std::max({widest, width(QStringLiteral("A-8888")), width(QStringLiteral("(-8888)"))});
        resultWidth = RoundTwips(widest);
    } else {
        code_.SetPrinterFontSize(kPrintBoardResultsSmallPoints);
        resultWidth = std::max(3 * digitWidth_, RoundTwips(width(QStringLiteral("A888"))));
        code_.SetPrinterFontSize(kPrintBoardResultsBodyPoints);
        if (sources_.result.Scoring() == ScoringMethod::kMatchPoints)
            for (const cBoard* board : boards)
                resultWidth = std::max(resultWidth, board->WidestResultWidth(code_));
    }
    if (individual)
        resultWidth = RoundTwips(width(QStringLiteral(",")) + 2.0 * resultWidth);
    const int pointsWidth = RoundTwips(std::max(2.0 * resultWidth + spaceWidth_, width(QStringLiteral("Points"))));
    stops[5] = stops[4] + resultWidth;
    stops[6] = stops[4] + pointsWidth;
    stops[4] = RoundTwips((stops[5] - width(QStringLiteral("NS")) + stops[6]) / 2);
    stops[4] -= RoundTwips(width(QStringLiteral("Points")) / 2);

    double contract = width(QStringLiteral("Contract"));
    code_.SetPrinterFontSize(kPrintBoardResultsSmallPoints);
    contract = std::max({contract, width(QStringLiteral("Passed Out")), width(QStringLiteral("8NT**+13 W"))});
    stops[8] = stops[6] + spaceWidth_ + RoundTwips(contract);
    declarerWidth = code_.WidestChunk(QStringLiteral("NSEW"), 1);
    stops[7] = RoundTwips(stops[8] - width(QStringLiteral(" ")) - declarerWidth);
    return stops;
}

void PrintedResults::PrintBoardResults(int boardLines)
{
    int declarerWidth = 0;
    int resultWidth = 0;
    bool smallNames = false;
    std::vector<int> stops = BoardStops(declarerWidth, resultWidth, smallNames, INT_MAX);
    const PrintMeasurements& m = code_.Measures();

    int availableWidth = RoundTwips(surface_.PrintableWidth() - m.PrintRightMargin - 40);
    // Long names can make a block wider than an upright page: the board results are
    // then printed across the page (the caller turns it back for what follows).
    if (stops[8] > availableWidth && surface_.Orientation() == PageOrientation::Portrait) {
        if (surface_.PageCount() > 0)
            surface_.NewPage();
        surface_.SetOrientation(PageOrientation::Landscape);
        availableWidth = RoundTwips(surface_.PrintableWidth() - m.PrintRightMargin - 40);
    }
    // Still too wide: the names give way, cut short, so that every column of the
    // block stays on the paper.
    if (stops[8] > availableWidth) {
        const int nameWidth = stops[1] - spaceWidth_;
        stops = BoardStops(declarerWidth, resultWidth, smallNames,
                           std::max(1, nameWidth - (stops[8] - availableWidth + 1) / 2));
    }
    const int nameWidth = stops[1] - spaceWidth_;
    const int across = std::max(1, availableWidth / (stops[8] + 50));
    // A block still wider than the page starts at its cell's left edge, never left of
    // the printable area.
    const int spareAcross = std::max(0, RoundTwips(static_cast<double>(availableWidth - across * stops[8]) / across));
    const int cellWidth = stops[8] + spareAcross;
    const int blockHeight = (boardLines + 2) * lineHeight_;
    const int availableHeight =
        RoundTwips(surface_.PrintableHeight() - bodyTop_ - m.PrintBottomMargin - m.PrintBottomGap - lineHeight_);
    const int down = std::max(1, availableHeight / (blockHeight + 70));
    const int spareDown = RoundTwips(static_cast<double>(availableHeight - down * blockHeight) / down);
    const int cellHeight = blockHeight + spareDown;

    int column = 1;
    int row = 1;
    bool pagePending = false;
    for (const cBoard* board : ScoredBoards()) {
        if (pagePending) {
            surface_.NewPage();
            pagePending = false;
        }
        if (row == 1 && column == 1) {
            code_.PrintPageHeading(heading_);
            surface_.SetBold(false);
        }
        const int cellLeft = (column - 1) * cellWidth + 20;
        const int cellTop = (row - 1) * cellHeight + bodyTop_;
        PrintBoardBlock(*board, RoundTwips(spareAcross / 2.0) + cellLeft, RoundTwips(spareDown / 2.0) + cellTop, stops,
                        declarerWidth, resultWidth, nameWidth);
        code_.DrawHorizontalRule(cellLeft, cellLeft + cellWidth, cellTop + cellHeight, kCellRule);
        code_.DrawVerticalRule(cellLeft + cellWidth, cellTop, cellTop + cellHeight, kCellRule);
        if (column == 1)
            code_.DrawVerticalRule(cellLeft, cellTop, cellTop + cellHeight, kCellRule);
        if (row == 1)
            code_.DrawHorizontalRule(cellLeft, cellLeft + cellWidth, cellTop, kCellRule);
        if (++column > across) {
            column = 1;
            if (++row > down) {
                pagePending = true;
                row = 1;
            }
        }
    }
    // After a full page the notes begin below its last row, so on a new page.
    const int notesRow = pagePending ? down + 1 : row;
    const int bottom = code_.BodyBottom();
    code_.PrintNotes(notesRow * cellHeight + bodyTop_ + lineHeight_, bodyTop_, lineHeight_, heading_, bottom);
}

void PrintedResults::PrintBoardBlock(const cBoard& board, int x, int y, std::span<const int> stops, int declarerWidth,
                                     int resultWidth, int nameWidth)
{
    code_.SetPrinterFontSize(kPrintBoardResultsBodyPoints);
    surface_.SetCurrentX(x);
    surface_.SetCurrentY(y);
    surface_.Print(QStringLiteral("Board ") + board.BoardDisplayString());
    surface_.SetCurrentX(x + stops[4]);
    surface_.SetCurrentY(y);
    surface_.Print(sources_.result.Scoring() == ScoringMethod::kImps ? QStringLiteral("IMP")
                                                                     : QStringLiteral("Points"));
    const int headings = y + lineHeight_;
    code_.PrintCentredIn(x, stops[1], headings, QStringLiteral("NS"));
    code_.PrintCentredIn(x + stops[1], stops[2] - stops[1], headings, QStringLiteral("EW"));
    code_.PrintRightAligned(x + stops[3], headings, QStringLiteral("+/-NS"));
    code_.PrintRightAligned(x + stops[5], headings, QStringLiteral("NS"));
    code_.PrintRightAligned(x + stops[6], headings, QStringLiteral("EW"));
    code_.PrintRightAligned(x + stops[8], headings, QStringLiteral("Contract"));
    int declarer = declarerWidth;
    int result = resultWidth;
    const ElidedNames names(*code_.Settings().BoardReport, surface_, nameWidth);
    board.PrintResults(code_, names, x, y + 2 * lineHeight_, stops, lineHeight_, declarer, result);
}

}  // namespace qm

// The grid of every competitor's score on every scored board of the session: a
// ruled table, competitor numbers down the left and board numbers across the top.
// A grid too wide for the page turns it to landscape; one still too wide is printed
// in strips of board columns, each within the printable width. A strip longer than
// a page goes on over the next, its heading rows printed again at the body top.
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/reports/PrintedResults.h"
#include "program/scoring/Board.h"

#include <algorithm>
#include <numeric>

namespace qm {

namespace {

constexpr int kPrintScoreGridBodyPoints = 10;
constexpr int kPrintScoreGridSmallPoints = 8;
constexpr int kPrintScoreGridRule = 15;
constexpr int kCellPadding = 80;
constexpr int kRightGap = 40;

}  // namespace

struct PrintedResults::GridLayout {
    std::vector<int> boards;
    std::vector<int> columns;  // one width per board
    std::vector<CompetitorPtr> competitors;
    std::vector<std::vector<QString>> texts;  // by competitor, then board
    QString numberHeading;
    int firstColumn = 0;
    int Width(size_t first, size_t count) const
    {
        return std::accumulate(columns.begin() + static_cast<std::ptrdiff_t>(first),
                               columns.begin() + static_cast<std::ptrdiff_t>(first + count), 0);
    }
};

PrintedResults::GridLayout PrintedResults::MeasureGrid(const std::vector<int>& boards) const
{
    const cResult& result = sources_.result;
    GridLayout grid;
    grid.boards = boards;
    // The rows are the competitors who played in the session shown: a pair of another
    // session (one of a section this session does not have) has no row of dashes here.
    grid.competitors = result.GetCompetitorSet(1, 0, result.SectionFilter, result.CurrentSession(), false).items();
    grid.numberHeading = result.competition().Individual() ? QStringLiteral("Plyr") : QStringLiteral("Pair");
    const auto width = [this](const QString& text) { return surface_.TextWidth(text); };

    code_.SetPrinterFontSize(kPrintScoreGridSmallPoints);
    double least = width(QStringLiteral("A888"));
    code_.SetPrinterFontSize(kPrintScoreGridBodyPoints);
    grid.firstColumn = RoundTwips(std::max(width(grid.numberHeading), 3.0 * digitWidth_)) + kCellPadding;
    const bool signedScores = result.Scoring() == ScoringMethod::kImps || result.Scoring() == ScoringMethod::kAggregate;
    least = std::max({least,
                      signedScores ? static_cast<double>(RoundTwips(width(QStringLiteral("-")) + 5.0 * digitWidth_))
                                   : 3.0 * digitWidth_,
                      width(QStringLiteral("top")),
                      static_cast<double>(RoundTwips(width(QStringLiteral("%")) + 2.0 * digitWidth_))});
    const int leastColumn = RoundTwips(least) + kCellPadding;

    code_.SetPrinterFontSize(kPrintScoreGridSmallPoints);
    grid.columns.assign(boards.size(), leastColumn);
    for (const CompetitorPtr& c : grid.competitors) {
        std::vector<QString> row;
        for (size_t j = 0; j < boards.size(); ++j) {
            row.push_back(c->ScoreForGrid(boards[j], result.CurrentSession(), true));
            // A wide score keeps the padding the others have, off the rules and its neighbours.
            grid.columns[j] = std::max(grid.columns[j], RoundTwips(width(row.back())) + kCellPadding);
        }
        grid.texts.push_back(std::move(row));
    }
    code_.SetPrinterFontSize(kPrintScoreGridBodyPoints);
    return grid;
}

int PrintedResults::PrintScoreGrid(int y)
{
    std::vector<int> boards;
    for (const cBoard* board : ScoredBoards())
        boards.push_back(board->boardNo);
    std::sort(boards.begin(), boards.end());
    boards.erase(std::unique(boards.begin(), boards.end()), boards.end());
    if (boards.empty())
        return y;

    const GridLayout grid = MeasureGrid(boards);
    const PrintMeasurements& m = code_.Measures();
    const int gridWidth = grid.firstColumn + grid.Width(0, boards.size());
    int available = code_.AvailableWidth();
    if (m.PrintLeftMargin + gridWidth > available) {
        if (y != bodyTop_) {
            surface_.NewPage();
            y = bodyTop_;
        }
        surface_.SetOrientation(PageOrientation::Landscape);
        available = code_.AvailableWidth();
    }
    const int bottom = code_.BodyBottom();

    // Strips: as many board columns as fit beside the first column within the
    // available width from the left margin on.
    std::vector<std::pair<size_t, size_t>> strips;
    int widest = 0;
    for (size_t first = 0; first < boards.size();) {
        size_t count = 0;
        while (first + count < boards.size()
               && m.PrintLeftMargin + grid.firstColumn + grid.Width(first, count + 1) <= available)
            ++count;
        if (count == 0)
            break;  // a board column wider than the page ends the grid
        strips.emplace_back(first, count);
        widest = std::max(widest, grid.firstColumn + grid.Width(first, count));
        first += count;
    }
    const int left = std::max(RoundTwips((available - widest) / 2.0), static_cast<int>(m.PrintLeftMargin));

    surface_.SetBold(true);
    code_.SetPrinterFontSize(18);
    surface_.SetCurrentY(m.PrintTopGap);
    surface_.SetCurrentX((available - surface_.TextWidth(heading_)) / 2);
    code_.PrintUnderlinedHeading(heading_);
    surface_.SetBold(false);
    code_.SetPrinterFontSize(kPrintScoreGridBodyPoints);

    const int rowHeight = lineHeight_ + kPrintScoreGridRule;
    const int rowsPerPage =
        std::max(1, std::min(RoundTwips(static_cast<double>(bottom - bodyTop_ - 2 * rowHeight) / rowHeight),
                             static_cast<int>(grid.competitors.size())));
    const int stripHeight = (rowsPerPage + 2) * rowHeight;
    for (size_t s = 0; s < strips.size(); ++s) {
        // A strip at the body top is on a page of its own already.
        if (y + stripHeight > bottom && y != bodyTop_) {
            surface_.NewPage();
            y = bodyTop_;
        }
        y = PrintGridRows(y, left, grid, strips[s].first, strips[s].second);
        if (s + 1 < strips.size())
            y += lineHeight_ + 65;
    }
    return y + rowHeight;
}

// The strip's heading rows and its competitors' rows, going on over further pages
// (the heading rows again at the body top) when the rows of a page are used up.
int PrintedResults::PrintGridRows(int y, int left, const GridLayout& grid, size_t first, size_t count)
{
    const int rowHeight = lineHeight_ + kPrintScoreGridRule;
    const int bottom = code_.BodyBottom();
    const int stripWidth = grid.firstColumn + grid.Width(first, count);
    const int total = static_cast<int>(grid.competitors.size());
    const auto rowsFrom = [&](int top, int done) {
        const int fit = std::max(1, RoundTwips(static_cast<double>(bottom - top - 2 * rowHeight) / rowHeight));
        return std::min(fit, total - done);
    };
    int onPage = rowsFrom(y, 0);
    y = PrintGridHeader(y, left, grid, first, count, stripWidth, onPage);
    int printed = 0;
    for (int i = 0; i < total; ++i) {
        if (printed == onPage) {
            surface_.NewPage();
            onPage = rowsFrom(bodyTop_, i);
            y = PrintGridHeader(bodyTop_, left, grid, first, count, stripWidth, onPage);
            printed = 0;
        }
        const cCompetitor& c = *grid.competitors[static_cast<size_t>(i)];
        code_.PrintRightAligned(left + grid.firstColumn - kRightGap, y, c.IDString(0));
        int x = left + grid.firstColumn;
        for (size_t j = first; j < first + count; ++j) {
            const int w = grid.columns[j];
            const QString& text = grid.texts[static_cast<size_t>(i)][j];
            if (text.isEmpty()) {
                surface_.SetCurrentX(x + (w - surface_.TextWidth(QStringLiteral("-"))) / 2);
                surface_.SetCurrentY(y);
                surface_.Print(QStringLiteral("-"));
            } else if (surface_.TextWidth(text) + kCellPadding <= w) {
                code_.PrintRightAligned(x + w - kRightGap, y, text);
            } else {
                code_.SetPrinterFontSize(kPrintScoreGridSmallPoints);
                code_.PrintRightAligned(x + w - kRightGap, y + RoundTwips(code_.Settings().SmallFontDrop / 2.0), text);
                code_.SetPrinterFontSize(kPrintScoreGridBodyPoints);
            }
            x += w;
        }
        y += rowHeight;
        ++printed;
    }
    return y;
}

int PrintedResults::PrintGridHeader(int y, int left, const GridLayout& grid, size_t first, size_t count, int stripWidth,
                                    int rows)
{
    const int rowHeight = lineHeight_ + kPrintScoreGridRule;
    const int rulesBottom = RoundTwips(y + (rows + 2) * rowHeight - 7.5);
    const int x0 = left + grid.firstColumn;
    code_.DrawVerticalRule(x0, y, rulesBottom, kPrintScoreGridRule);
    surface_.SetCurrentX(x0 + 110);
    surface_.SetCurrentY(y);
    surface_.Print(QStringLiteral("Board Number"));
    const int y2 = y + rowHeight;
    code_.PrintRightAligned(x0 - kRightGap, y2, grid.numberHeading);
    int x = x0;
    for (size_t j = first; j < first + count; ++j) {
        x += grid.columns[j];
        code_.DrawVerticalRule(x, y2, rulesBottom, kPrintScoreGridRule);
        code_.PrintRightAligned(x - kRightGap, y2, QString::number(grid.boards[j]));
    }
    code_.DrawHorizontalRule(left, left + stripWidth, y2 + lineHeight_, kPrintScoreGridRule);
    return y2 + rowHeight;
}

}  // namespace qm

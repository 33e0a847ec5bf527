// The printed results' run: the page measurements every piece shares, then the
// pieces in order, and the helpers they share.
#include "program/reports/PrintedResults.h"

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/foundation/Text.h"
#include "program/reports/Report.h"
#include "program/reports/ReportSpan.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/scoring/WeightedScores.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr int kPrintedResultsHeadingPoints = 18;
constexpr int kPrintedResultsBodyPoints = 10;
constexpr int kPrintedResultsSmallPoints = 8;

// Printing reads none of the report's sources (NoReportSources): only its labels.
// The report writer set for printing: numbers, with the players' names or initials
// as the competition type's options ask.
class PrintingReport : public PrintBoardReport {
public:
    PrintingReport(cResult& results, cCompetition& competition) : report_(results, competition, sources_, nullptr)
    {
        // The report is switched to printing once, as it is built, so the label calls below need
        // no set-up of their own.
        report_.SetForPrinting();
    }
    bool IncludePlayerNames() const override { return report_.IncludePlayerNames; }
    QString NoAndName(const cBoard& board, int line, bool eastWest) const override
    {
        return report_.NoAndName(board, line, eastWest);
    }

private:
    // Declared before report_, because members are constructed in this order and report_'s
    // constructor is handed sources_.
    NoReportSources sources_;
    cReport report_;
};

}  // namespace

std::shared_ptr<PrintBoardReport> ReportBoardReportMaker::NewBoardReport()
{
    return std::make_shared<PrintingReport>(results_, competition_);
}

// Counting walks the container's own cursor from the start to its end, so it moves state that
// other users of the same cResult share. A caller in the middle of its own NextWs walk would lose
// its place.
int ResultWeightedScores::Count() const
{
    int count = 0;
    results_.ResetWsIndex();
    while (results_.NextWs())
        ++count;
    return count;
}

// The block is found by walking the shared cursor afresh, so calls may come in any order of index.
// An index past the end, or one whose scores come back null, gives height 0, which the page layout
// treats as an empty block.
int ResultWeightedScores::PrintReport(int index, double x, double y)
{
    results_.ResetWsIndex();
    for (int i = 0; results_.NextWs(); ++i)
        if (i == index)
            if (const cWeightedScores* scores = results_.GetWs())
                return scores->PrintReport(x, y);
    return 0;
}

PrintedResults::PrintedResults(PrintCode& code, const PrintSources& sources, const PrintChoices& choices,
                               QString fontName)
    : code_(code), surface_(code.Surface()), sources_(sources), choices_(choices), fontName_(std::move(fontName))
{}

void PrintedResultsJob::Print(PrintSurface& surface)
{
    PrintCode code(surface, settings_);
    PrintedResults results(code, sources_, choices_, fontName_);
    // Cleared before the run and copied after it, so that a run ended by an exception leaves an
    // empty list and not the names of the document before.
    undrawnNames_.clear();
    results.PrintCompetitionResults();
    undrawnNames_ = results.UndrawnNames();
}

// Looks for an earlier entry before asking the surface, so a name already noted is not asked about
// again, and the list keeps the order of first printing.
void PrintedResults::NoteName(const QString& name)
{
    if (!name.isEmpty() && !undrawnNames_.contains(name) && !surface_.CanDraw(name))
        undrawnNames_ << name;
}

void PrintedResults::PrintCompetitionResults()
{
    // Has to come first: the pieces below start from bodyTop_ and step by lineHeight_, which are
    // zero until measured.
    Measure();
    if (choices_.AllDetails) {
        // Kept and put back on the new page after the details, so the grid and the ranking print
        // in the orientation the run began with, whatever the detail pages used.
        const PageOrientation orientation = surface_.Orientation();
        PrintBoardResults(BoardLines());
        if (sources_.result.IncludesWeightedScores(-1))
            PrintWeightedScores();
        surface_.NewPage();
        surface_.SetOrientation(orientation);
    }
    // From here y is the running bottom edge, handed from piece to piece. With no scored board the
    // grid gives back bodyTop_ itself, and the ranking list then starts 200 below it.
    int y = PrintScoreGrid(bodyTop_);
    // Set before the call that follows, since the title reaches the ranking list through this
    // member and not as an argument.
    rankingTitle_ =
        ReportSpan::StandingsAfter(sources_.result.CurrentSession()).RankingTitle(sources_.result.competition());
    y = PrintRankingList(y + 200, true, 3);
    const QString level = sources_.masterPoints.MasterPointLevelDescription();
    if (!level.isEmpty()) {
        surface_.SetBold(false);
        surface_.SetCurrentY(y);
        surface_.SetCurrentX(code_.Measures().PrintLeftMargin);
        surface_.Print(QStringLiteral("Master point calculation level: ") + level);
        // Moves on only when a level was printed, so without one the movement's description takes
        // this line instead of leaving a gap.
        y += lineHeight_;
    }
    if (choices_.IncludeMovementName) {
        const QString movement = sources_.result.competition().GetMovementDescription(sources_.result.CurrentSession());
        if (!movement.isEmpty()) {
            surface_.SetBold(false);
            surface_.SetCurrentX(code_.Measures().PrintLeftMargin);
            surface_.SetCurrentY(y);
            surface_.Print(movement);
        }
    }
    surface_.EndDoc();
}

void PrintedResults::Measure()
{
    const cResult& result = sources_.result;
    heading_ = choices_.PageHeading;
    if (choices_.AppendDate)
        heading_ += QLatin1Char(' ') + choices_.DateCopy;
    if (result.competition().NumberOfSessions() > 1)
        heading_ += QLatin1Char(' ') + SessionTitle(result.CurrentSession(), false);

    const PrintMeasurements& m = code_.Measures();
    // Name, weight and size are set before each measurement, because the surface measures text in
    // whatever font is current. Reordering these lines would change the figures without any error.
    surface_.SetFontName(fontName_);
    surface_.SetBold(true);
    code_.SetPrinterFontSize(kPrintedResultsHeadingPoints);
    // The heading's height is enlarged by a fifteenth and rounded down before the gap and margin
    // are added: a height of 360 counts as 384.
    bodyTop_ = static_cast<int>(std::floor(surface_.TextHeight(heading_) * 16 / 15)) + m.PrintTopGap + m.PrintTopMargin;
    surface_.SetBold(false);
    code_.SetPrinterFontSize(kPrintedResultsSmallPoints);
    const int small = RoundTwips(surface_.TextHeight(QStringLiteral("a")));
    code_.SetPrinterFontSize(kPrintedResultsBodyPoints);
    // The difference in height between the body and small sizes, stored in the shared settings:
    // heights of 200 and 160 give a drop of 40. The widths and line height that follow are taken
    // at body size, which is still set when Measure returns.
    code_.Settings().SmallFontDrop = RoundTwips(surface_.TextHeight(QStringLiteral("a")) - small);
    spaceWidth_ = RoundTwips(surface_.TextWidth(QStringLiteral(" ")));
    digitWidth_ = code_.WidestChunk(QStringLiteral("0123456789"), 1);
    lineHeight_ = RoundTwips(surface_.TextHeight(QStringLiteral("Adg")));
}

// The walk ends on AtEOF and not on a null board, so a null is skipped without cutting the list
// short.
std::vector<cBoard*> PrintedResults::ScoredBoards() const
{
    std::vector<cBoard*> boards;
    cBoardIndex index(sources_.env);
    for (cBoard* board = index.BOF(sources_.result.CurrentSession(), false, 0, 0, 0, false); !index.AtEOF();
         board = index.NextBoard())
        if (board && board->ScoredUp())
            boards.push_back(board);
    return boards;
}

// Counts only the lines the section filter lets through, and is 0 when no board is scored.
int PrintedResults::BoardLines() const
{
    int lines = 0;
    for (const cBoard* board : ScoredBoards())
        lines = std::max(lines, board->ScoreLines(sources_.result.SectionFilter));
    return lines;
}

// A section filter narrows the set to that section in the current session; without one the section
// is 0 and the session -1.
std::vector<CompetitorPtr> PrintedResults::CompetitorsToPrint(int pool) const
{
    const cResult& result = sources_.result;
    const CompetitorSet set = result.SectionFilter != 0 ? result.GetCompetitorSet(1, pool, result.SectionFilter,
                                                                                  result.CurrentSession(), false)
                                                        : result.GetCompetitorSet(1, pool, 0, -1, false);
    return set.items();
}

void PrintedResults::PrintWeightedScores()
{
    WeightedScoreBlocks& blocks = sources_.weightedScores;
    const PrintMeasurements& m = code_.Measures();
    const int left = m.PrintLeftMargin;
    const int right = RoundTwips(surface_.PrintableWidth() - m.PrintRightMargin);
    const int bottom = RoundTwips(surface_.PrintableHeight() - m.PrintBottomMargin);
    const int count = blocks.Count();

    surface_.SetBold(true);
    code_.SetPrinterFontSize(kPrintedResultsBodyPoints);
    int blockWidth = 0;
    for (const QString& heading : {QStringLiteral("Weight"), QStringLiteral("Result"), QStringLiteral("Score")})
        blockWidth += code_.MeasureText(heading).Width;
    // The first pass prints nothing: coordinates of -1 ask for heights alone, which are needed to
    // decide on page breaks before a row is begun.
    std::vector<int> heights;
    for (int i = 0; i < count; ++i)
        heights.push_back(blocks.PrintReport(i, -1, -1));

    // The last block in a row needs no gap after it, so one gap of 50 is added to the space
    // available. With 10000 to fill and blocks of 1950, 10050 / 2000 gives 5, which take 9950. At
    // least one goes across, or the loop below would never advance.
    const int across = std::max(1, (right - left + 50) / (blockWidth + 50));
    // Starting at the bottom makes the first row with any height open a new page, so the blocks
    // never run on beneath the board results.
    int y = bottom;
    for (int first = 0; first < count; first += across) {
        const int last = std::min(count, first + across);
        // The tallest block sets the height of its row, so the next row clears all of them.
        const int rowHeight = *std::max_element(heights.begin() + first, heights.begin() + last);
        // A row of empty blocks prints nothing and so starts no page.
        if (rowHeight > 0 && rowHeight + y > bottom) {
            surface_.NewPage();
            y = bodyTop_;
        }
        for (int i = first; i < last; ++i)
            blocks.PrintReport(i, (i - first) * (blockWidth + 50), y);
        y += rowHeight + 70;
    }
}

}  // namespace qm

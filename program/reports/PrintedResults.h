#pragma once
// The printed results of the current session: the full result of every board and
// the weighted scores (when asked for), the grid of board scores, the ranking lists,
// the master-point level and the movement. One run prints one document on the
// print code's surface and ends it.

#include "program/reports/PrintCode.h"
#include "program/reports/PrintRunner.h"
#include "program/scoring/TravellerSurface.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <vector>

namespace qm {

class cAdjustmentDetails;
class cAdjustments;
class cBoard;
class cCompetition;
class cCompetitor;
class cResult;
struct ScoringEnv;

// What the director chose in the print window.
struct PrintChoices {
    QString PageHeading;
    bool AppendDate = false;
    // The competition date as the window showed it; empty when not appended.
    QString DateCopy;
    bool AllDetails = false;
    bool IncludeMovementName = false;
    bool GridsInPostab = false;
    bool GridFirst = false;  // kept with the settings; the grid always comes first
};

// The master-point level and whether awards are shown, as the calculators say.
class PrintMasterPoints {
public:
    virtual ~PrintMasterPoints() = default;
    virtual QString MasterPointLevelDescription() const = 0;
    virtual bool ShowMasterPoints() const = 0;
};

// Until the calculators answer: no level, no awards.
class NoPrintMasterPoints : public PrintMasterPoints {
public:
    QString MasterPointLevelDescription() const override { return QString(); }
    bool ShowMasterPoints() const override { return false; }
};

// The report that names the competitors of the board results' lines.
class PrintBoardReport : public TravellerNames {
public:
    // Player names are printed beside the numbers (the lines then print at 8 points).
    virtual bool IncludePlayerNames() const = 0;
};

// Makes a fresh board report, prepared for printing, for each run.
class BoardReportMaker {
public:
    virtual ~BoardReportMaker() = default;
    virtual std::shared_ptr<PrintBoardReport> NewBoardReport() = 0;
};

// The report writer's labels, set for printing.
class ReportBoardReportMaker : public BoardReportMaker {
public:
    ReportBoardReportMaker(cResult& results, cCompetition& competition) : results_(results), competition_(competition)
    {}
    std::shared_ptr<PrintBoardReport> NewBoardReport() override;

private:
    cResult& results_;
    cCompetition& competition_;
};

// The weighted scores' blocks, in order.
class WeightedScoreBlocks {
public:
    virtual ~WeightedScoreBlocks() = default;
    virtual int Count() const = 0;
    // With x = y = -1 only the block's height; otherwise the block printed with its
    // top left at (x, y), and its height.
    virtual int PrintReport(int index, double x, double y) = 0;
};

// The weighted scores of the results container.
class ResultWeightedScores : public WeightedScoreBlocks {
public:
    explicit ResultWeightedScores(cResult& results) : results_(results) {}
    int Count() const override;
    int PrintReport(int index, double x, double y) override;

private:
    cResult& results_;
};

// Where the printed results come from.
struct PrintSources {
    cResult& result;
    const ScoringEnv& env;
    const cAdjustments* adjustments;  // null: no notes from adjustments
    const PrintMasterPoints& masterPoints;
    BoardReportMaker& boardReports;
    WeightedScoreBlocks& weightedScores;
};

class PrintedResults {
public:
    PrintedResults(PrintCode& code, const PrintSources& sources, const PrintChoices& choices, QString fontName);

    // The whole document, ended.
    void PrintCompetitionResults();

    // ---- The pieces, for a run's measurements (Measure first) ----
    // The heading with the date and the session, the body top, the line height,
    // the space and digit widths and the small-font drop.
    void Measure();
    const QString& Heading() const { return heading_; }
    int BodyTop() const { return bodyTop_; }
    int LineHeight() const { return lineHeight_; }
    int SpaceWidth() const { return spaceWidth_; }
    int DigitWidth() const { return digitWidth_; }

    // The largest number of lines of a scored board of the session.
    int BoardLines() const;
    void PrintBoardResults(int boardLines);
    void PrintWeightedScores();
    // Returns the y below the grid; y itself when no board is scored.
    int PrintScoreGrid(int y);
    // pool 1 North-South, 2 East-West, 3 all (both lists in a two-field event).
    int PrintRankingList(int y, bool overall, int pool);
    // A teams event's one list: each team by its number and name, its IMPs and VPs.
    int PrintTeamRankingList(int y);

    // The names in the lists that the surface could not draw whole (no font has some of
    // their letters), each once, in the order printed.
    const QStringList& UndrawnNames() const { return undrawnNames_; }

private:
    struct RankingColumn;
    struct RankingLayout;
    struct GridLayout;

    std::vector<cBoard*> ScoredBoards() const;
    std::vector<std::shared_ptr<cCompetitor>> CompetitorsToPrint(int pool) const;

    // Board results
    // The labels are cut to nameCap when they are wider.
    std::vector<int> BoardStops(int& declarerWidth, int& resultWidth, bool& smallNames, int nameCap);
    void PrintBoardBlock(const cBoard& board, int x, int y, std::span<const int> stops, int declarerWidth,
                         int resultWidth, int nameWidth);

    // Score grid
    GridLayout MeasureGrid(const std::vector<int>& boards) const;
    int PrintGridHeader(int y, int left, const GridLayout& grid, size_t first, size_t count, int stripWidth, int rows);
    int PrintGridRows(int y, int left, const GridLayout& grid, size_t first, size_t count);

    // Ranking list
    int PrintOneRankingList(int y, bool overall, int pool);
    RankingLayout MeasureRanking(bool overall, int pool) const;
    int PlaceRanking(int y, int pool, int rowsHeight, int bottom);
    void PrintRankingHeadings(int y, RankingLayout& layout);
    void FitNamesToPage(RankingLayout& layout) const;
    void PrintRankingRow(int y, cCompetitor& c, const RankingLayout& layout, int& lastPosition, int& nameIndent);
    void DrawTieBrace(int y, int ties, const RankingLayout& layout);
    // The notes of the adjustments among the figures of the session's list; under
    // one side's list of an event ranked by direction (pool 1 or 2), that side's alone.
    int PrintAdjustmentNotes(int y, int bottom, int lineHeight, int session, bool cumulative, int pool = 3);
    // The adjustment concerns a competitor of the East-West list of the session.
    bool InEastWestList(const cAdjustmentDetails& adjustment, int session, bool overall) const;
    // A name printed in a list: kept among the undrawn names when the surface cannot draw it.
    void NoteName(const QString& name);

    PrintCode& code_;
    PrintSurface& surface_;
    PrintSources sources_;
    PrintChoices choices_;
    QString fontName_;
    QString heading_;
    // The span of the ranking printed next, over its first list; empty when the event
    // has one session.
    QString rankingTitle_;
    int bodyTop_ = 0;
    int lineHeight_ = 0;
    int spaceWidth_ = 0;
    int digitWidth_ = 0;
    QStringList undrawnNames_;
};

// The printed results as a print job: each run on a fresh surface.
class PrintedResultsJob : public PrintJob {
public:
    PrintedResultsJob(PrintSettings& settings, const PrintSources& sources, PrintChoices choices, QString fontName)
        : settings_(settings), sources_(sources), choices_(std::move(choices)), fontName_(std::move(fontName))
    {}
    void Print(PrintSurface& surface) override;
    // The names of the last document printed that the surface could not draw whole.
    const QStringList& UndrawnNames() const { return undrawnNames_; }

private:
    PrintSettings& settings_;
    PrintSources sources_;
    PrintChoices choices_;
    QString fontName_;
    QStringList undrawnNames_;
};

}  // namespace qm

#pragma once
// The score grid: one row per competitor of a session, one column per board
// that at least two score lines of the filtered section played. It is collected
// once (CollectGrid) and then written as text for the main window's pane, as an
// HTML table for the reports, or shown through ScoreGridModel.

#include "program/mainwindow/OutputSink.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

class cBoard;

// A board as the grid asks it: where it lies, the section of each of its score
// lines (0 for a line without one) and the room its scores need beyond the usual.
struct GridBoard {
    int session = 0;
    int box = 0;
    int number = 0;
    int extraSpace = 0;
    QList<int> lineSections;
    // The board itself, when the queries read real boards.
    const cBoard* board = nullptr;

    int ScoreLines(int sectionFilter) const;
};

// A competitor of the session's competitor set.
struct GridCompetitor {
    int number = 0;
    bool ew = false;
};

// What the grid reads of the scored competition.
class GridQueries {
public:
    virtual ~GridQueries() = default;
    virtual bool IsSwiss() const = 0;
    virtual int NumberOfSessions() const = 0;
    // "Pair", or "Plyr" in an individual event.
    virtual QString CompetitorTitle() const = 0;
    virtual bool ScoredByMatchPoints() const = 0;
    virtual bool ForcedMitchell() const = 0;
    virtual int SectionFilter() const = 0;
    // Every board of the session (-1: every session) in walking order: by
    // session, box and board number.
    virtual std::vector<GridBoard> Boards(int session) const = 0;
    // Every competitor that played in the session, of every section.
    virtual std::vector<GridCompetitor> Competitors(int session) const = 0;
    // The competitor's identity text; flags as the competitor's IDString takes them
    // (0 plain, 2 bare number, 4 number with its direction letter).
    virtual QString IDString(const GridCompetitor& competitor, int flags, bool html) const = 0;
    // The competitor's score on the board, or "" when it has none.
    virtual QString ScoreForGrid(const GridCompetitor& competitor, int board, int session,
                                 bool bracketAwards) const = 0;
};

struct GridColumn {
    int session = 0;
    int board = 0;
    int width = 0;  // text width
};

struct GridRow {
    QString idText;
    QString idHtml;
    QStringList cells;  // one per column; "" where there is no score
};

struct CollectedGrid {
    QString heading;  // the session's title; "" in a competition of one session
    QString competitorTitle;
    bool matchPoints = true;
    int baseWidth = 4;
    std::vector<GridColumn> columns;
    std::vector<GridRow> rows;
};

CollectedGrid CollectGrid(const GridQueries& q, int session, bool bracketAwards);

// The grid as text: lines separated by CR LF, none at the end.
QString GridText(const CollectedGrid& grid, bool numbersAtBothEnds);
// The grid as an HTML table, printed to the sink.
void GridHtml(const CollectedGrid& grid, bool numbersAtBothEnds, bool pageBreak, HtmlSink& sink);

// Collects and writes in one go: HTML into the sink when there is one (returning
// ""), else the text.
QString GetGrid(const GridQueries& q, int session, bool bracketAwards, bool numbersAtBothEnds, HtmlSink* sink,
                bool pageBreak);

// The length of the text's longest line (lines split at CR LF).
int LongestLineLength(const QString& text);

}  // namespace qm

#pragma once
// The score grid: one row per competitor of a session, one column per board
// that at least two score lines of the filtered section played. It is collected
// once (CollectGrid) and then written as text for the main window's pane, as an
// HTML table for the reports, or shown through ScoreGridModel.

#include "program/reports/OutputSink.h"
#include "program/reports/EventQueries.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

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

// The grid of a session, or of every session (session below 1), headed by its span
// in an event of several sessions.
CollectedGrid CollectGrid(const EventPaneQueries& q, int session, bool bracketAwards);

// The grid as text: lines separated by CR LF, none at the end.
QString GridText(const CollectedGrid& grid, bool numbersAtBothEnds);
// The grid as an HTML table, printed to the sink.
void GridHtml(const CollectedGrid& grid, bool numbersAtBothEnds, bool pageBreak, HtmlSink& sink);

// Collects and writes in one go: HTML into the sink when there is one (returning
// ""), else the text.
QString GetGrid(const EventPaneQueries& q, int session, bool bracketAwards, bool numbersAtBothEnds, HtmlSink* sink,
                bool pageBreak);

// The length of the text's longest line (lines split at CR LF).
int LongestLineLength(const QString& text);

}  // namespace qm

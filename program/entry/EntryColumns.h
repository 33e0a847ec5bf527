#pragma once
// The columns of the result entry list and the texts of one line's cells. Which
// columns exist depends on the event (pairs or individual, and whether West is
// typed before East), on whether the board is played in more than one board box
// and on whether opening leads are shown.

#include "program/foundation/ScoringMethods.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace qm {

class GridCells;
class cResultEntryData;

// Grid alignments of the entry list.
inline constexpr int kAlignCentreCentre = 4;
inline constexpr int kAlignGeneral = 9;

struct EntryColumnLayout {
    bool individual = false;
    bool westBeforeEast = false;
    bool boxColumn = false;  // the board is played in more than one board box
    bool showLeads = false;
};

// Column indexes from 0; -1 for a column the list does not have.
struct EntryColumns {
    int BoxCol = -1;
    int NSCol = 0;
    int SouthCol = -1;
    int EWCol = 1;
    int WestCol = -1;
    int ResultCol = 2;
    int LeadCol = -1;
    int NSScoreCol = 3;
    int EWScoreCol = 4;
    int NSPointsCol = 5;
    int EWPointsCol = 6;
    int Count = 7;
    bool individual = false;

    // The headings of row 0, one per column; the points columns follow the scoring
    // method ("NS IMP" and "EW IMP" under IMPs).
    QStringList Headings(ScoringMethod scoring) const;
    // Width in twips and grid alignment of a column.
    int Width(int column) const;
    int Alignment(int column) const;
    // The texts of a line's cells, one per column: the box's letters, the
    // competitors, the result as stored, the lead, the scores and the points.
    QStringList LineCells(const cResultEntryData& line) const;

    // "NS", "EW" (pairs) or "North", "South", "East", "West"; "" for any other column.
    QString ColumnName(int column) const;
    // The line's result as typed: the Result cell, else the NS Score, else the EW
    // Score turned round (when it is a whole number); "" when all are empty.
    QString LineResultText(const GridCells& grid, int row) const;
    // North-South's score of the line: the EW Score's digits with a minus sign, or
    // else the NS Score cell.
    QString LineNSScoreText(const GridCells& grid, int row) const;
};

EntryColumns ArrangeEntryColumns(const EntryColumnLayout& layout);

// The option bits put West before East.
bool WestBeforeEast(qint32 typeOptions);

// The text a score stands for on the list: "Not Played", "Awarded Scores", "Passed
// Out", else the contract when there is one, else the score's digits.
QString ScoreAsText(qint16 score, const QString& contract);

// A whole number with its sign turned round ("420" and "-420"); other text unchanged.
QString NegateText(const QString& text);

// Average for each competitor present, did-not-play for the others: North-South,
// East-West, South and West (the last two did-not-play outside individual events).
std::array<qint16, 4> AverageAwardCodes(bool ns, bool ew, bool south, bool west, bool individual);

// The headings of the two points columns under a scoring method.
QString NSPointsHeading(ScoringMethod scoring);
QString EWPointsHeading(ScoringMethod scoring);

}  // namespace qm

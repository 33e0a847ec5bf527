#pragma once
// The ranking table's columns over the scored event's competitors: heading,
// width, alignments, number format and cell of each column code the lists of
// pairs and individual events ask for. The teams and Swiss columns (won and
// drawn, IMPs for and against, team IMPs, victory points, the 24-board
// equivalent) give no column until teams and Swiss scoring land.

#include "program/mainwindow/Positions.h"

#include <QString>

#include <memory>

namespace qm {

class EventPaneQueries;

// A number in a format pattern: "0" digits, "." and "#" optional decimals, then
// literal text (blanks). A pattern ending in "#" drops a trailing "." and pads
// with blanks so that decimal points line up over roundingDecimals places.
QString FormatRankingNumber(double value, const QString& format, int roundingDecimals);

class RankingTableColumns : public RankingColumns {
public:
    explicit RankingTableColumns(EventPaneQueries& queries) : q_(queries) {}

    std::unique_ptr<RankingColumn> CheckColumn(QChar code, ColumnTemplate& templ) override;

private:
    EventPaneQueries& q_;
};

}  // namespace qm

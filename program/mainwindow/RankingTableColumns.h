#pragma once
// The ranking table's columns over the scored event's competitors: heading,
// width, alignments, number format and cell of each column code the lists of
// events ask for. With the competition type's option to omit board counts, an
// event where everyone played the same boards has no boards-played column and
// no columns at all in average mode. In HTML the texts are escaped, and the
// number, name and team cells can link to the personal or team pages.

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
    bool BoardCountsShown(int session) const;

    EventPaneQueries& q_;
};

}  // namespace qm

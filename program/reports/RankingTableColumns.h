#pragma once
// The ranking table's columns over the scored event's competitors: heading,
// width, alignments, number format and cell of each column code the lists of
// events ask for. With the competition type's option to omit board counts, an
// event where everyone played the same boards has no boards-played column and
// no columns at all in average mode. In HTML the texts are escaped, and the
// number, name and team cells can link to the personal or team pages.

#include "program/reports/EventQueries.h"
#include "program/reports/OutputSink.h"

#include <QString>

#include <memory>

namespace qm {

// What every column of a list copies from the list's template; markers set or
// clear allSessions and "v" toggles averages for the columns after them.
struct ColumnTemplate {
    int LongestCompetitorNameLength = 0;
    int LongestMPString = 0;
    bool html = false;
    int m_SessionNo = 0;
    bool SomeShortThreesomes = false;
    bool allSessions = false;
    bool averages = false;
};

// One column of a ranking table: its heading, width, alignments and number
// format, and the cell it gives each competitor of the list.
class RankingColumn {
public:
    enum class Kind {
        Marker,
        Separator,
        Spacer,
        Position,
        Overall,
        Number,
        Name,
        Main,
        Played,
        Percent,
        Handicap,
        Adjusted,
        RankingMPs,
        SessionMPs,
        Tbs,
        TeamImps,
        VictoryPoints,
        ImpsForAgainst,
        OppScore,
        WonDrawn,
        Equivalent,
        TeamNumber
    };

    RankingColumn(EventPaneQueries& q, Kind kind, const ColumnTemplate& t);

    QString heading;
    int width = 0;
    int headAlign;
    int cellAlign;
    QString format = QStringLiteral("0");
    int roundingDecimals = 0;

    bool MarkerColumn() const { return kind_ == Kind::Marker; }
    bool IsSeparator() const { return kind_ == Kind::Separator; }
    bool AllSessions() const { return allSessions_; }
    int ColumnWidth() const { return width; }
    // Widens the column by n characters for every later use.
    void Widen(int n) { width += n; }
    // Text output appends to the buffer; HTML output prints without a line break.
    void OutputHeader(QString& buffer, HtmlSink* sink) const;
    void OutputCol(QString& buffer, HtmlSink* sink, const RankedCompetitor& competitor, bool links,
                   const QString& prefix, int stratum) const;

private:
    int Session() const { return allSessions_ ? -1 : listSession_; }
    // The main score and boards played of the list's scope: the session's own, or
    // every session up to the one in view.
    double Total(const cCompetitor& c) const;
    int Boards(const cCompetitor& c) const;
    QString Number(double value) const;
    bool IsLinkCell() const;
    // The personal page, or in a teams event the page of the competitor's team.
    QString PageName(const RankedCompetitor& who, const QString& prefix) const;
    // IMPs of the session's matches; a single session's list marks with "*" the
    // teams of a short threesome that played two matches.
    QString TeamImpsCell(cCompetitor& c) const;
    // The score scaled to 24 boards, with the victory points of that margin for
    // and against: "18 IMP (14-6) ".
    QString EquivalentCell(cCompetitor& c) const;
    QString Cell(const RankedCompetitor& who, int stratum) const;

    EventPaneQueries& q_;
    Kind kind_;
    bool html_;
    int listSession_;
    bool allSessions_;
    bool shortThreesomes_;
};

// A number in a format pattern: "0" digits, "." and "#" optional decimals, then
// literal text (blanks). A pattern ending in "#" drops a trailing "." and pads
// with blanks so that decimal points line up over roundingDecimals places.
QString FormatRankingNumber(double value, const QString& format, int roundingDecimals);
// The same from an exact value: every printed figure is rounded once, halves away from
// zero, from the value as scored (a double as the decimal it reads as).
QString FormatRankingNumber(const ExactPoints& value, const QString& format, int roundingDecimals);

// The column definitions: the column a code letter gives, or none.
class RankingTableColumns {
public:
    explicit RankingTableColumns(EventPaneQueries& queries) : q_(queries) {}

    std::unique_ptr<RankingColumn> CheckColumn(QChar code, ColumnTemplate& templ);

private:
    bool BoardCountsShown(int session) const;

    EventPaneQueries& q_;
};

}  // namespace qm

#pragma once
// The positions: the ranking lists of the scored competition, as text for the
// main window's pane or as HTML printed into a report. The lists' columns are the
// ranking-table column definitions (RankingColumns); this producer chooses which
// lists, in which order, with which headings and column codes, and lays out the
// table around the columns.

#include "program/foundation/ScoringMethods.h"
#include "program/mainwindow/OutputSink.h"
#include "program/mainwindow/PaneQueries.h"

#include <QString>

#include <memory>
#include <vector>

namespace qm {

class MainWindowHooks;
class MasterPointHost;
class Prompter;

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

// One column of a ranking table.
class RankingColumn {
public:
    virtual ~RankingColumn() = default;
    virtual bool MarkerColumn() const = 0;
    virtual bool IsSeparator() const = 0;
    virtual bool AllSessions() const = 0;
    virtual int ColumnWidth() const = 0;
    // Widens the column by n characters for every later use.
    virtual void Widen(int n) = 0;
    // Text output appends to the buffer; HTML output prints without a line break.
    virtual void OutputHeader(QString& buffer, HtmlSink* sink) const = 0;
    virtual void OutputCol(QString& buffer, HtmlSink* sink, const RankedCompetitor& competitor, bool links,
                           const QString& prefix, int stratum) const = 0;
};

// The column definitions: the column a code letter gives, or none.
class RankingColumns {
public:
    virtual ~RankingColumns() = default;
    virtual std::unique_ptr<RankingColumn> CheckColumn(QChar code, ColumnTemplate& templ) = 0;
};

class PositionsProducer {
public:
    // prompter and window: the handicapping message and the format change that follows it.
    PositionsProducer(PaneQueries& q, RankingColumns& columns, Prompter& prompter, MainWindowHooks& window,
                      MasterPointHost* calculators)
        : q_(q), columns_(columns), prompter_(prompter), window_(window), calculators_(calculators)
    {}

    // With a sink the lists are printed as HTML and "" is returned; else the text.
    QString GetPositions(int session, HtmlSink* sink, int direction, bool links, const QString& prefix, bool pageBreak,
                         bool allSessions);
    QString DoGetPositions(HtmlSink* sink, int direction, int session, bool cumulative, bool links,
                           const QString& prefix, bool pageBreak, int stratum);
    QString GetAdjustmentNotes(HtmlSink* sink);

    // Text: appends with every "<br>" as CR LF; HTML: prints the text as a line.
    static void WriteOutput(const QString& text, HtmlSink* sink, QString& buffer);

private:
    QString MitchellHalves(HtmlSink* sink, int session, bool cumulative, bool links, const QString& prefix);
    // Handicapping is for match-pointed pairs only: elsewhere it is switched off, saying so.
    void SwitchOffHandicappingOutsideMatchPoints();

    PaneQueries& q_;
    RankingColumns& columns_;
    Prompter& prompter_;
    MainWindowHooks& window_;
    MasterPointHost* calculators_;
};

}  // namespace qm

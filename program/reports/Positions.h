#pragma once
// The positions: the ranking lists of the scored competition, as text for the
// main window's pane or as HTML printed into a report. The lists' columns are the
// ranking-table column definitions (RankingTableColumns); this producer chooses which
// lists, in which order, with which headings and column codes, and lays out the
// table around the columns.

#include "program/foundation/ScoringMethods.h"
#include "program/reports/OutputSink.h"
#include "program/reports/EventQueries.h"

#include <QString>

#include <memory>
#include <vector>

namespace qm {

class MainWindowHooks;
class MasterPointHost;
class Prompter;
class RankingTableColumns;

class PositionsProducer {
public:
    // prompter and window: the handicapping message and the format change that follows it.
    PositionsProducer(EventPaneQueries& q, RankingTableColumns& columns, Prompter& prompter, MainWindowHooks& window,
                      MasterPointHost* calculators)
        : q_(q), columns_(columns), prompter_(prompter), window_(window), calculators_(calculators)
    {}

    // With a sink the lists are printed as HTML and "" is returned; else the text.
    QString GetPositions(int session, HtmlSink* sink, int direction, bool links, const QString& prefix, bool pageBreak,
                         bool allSessions);
    QString DoGetPositions(HtmlSink* sink, int direction, int session, bool cumulative, bool links,
                           const QString& prefix, bool pageBreak, int stratum);
    // The notes of the adjustments among the figures of the session's list.
    QString GetAdjustmentNotes(HtmlSink* sink, int session, bool cumulative);

    // Text: appends with every "<br>" as CR LF; HTML: prints the text as a line.
    static void WriteOutput(const QString& text, HtmlSink* sink, QString& buffer);

private:
    QString MitchellHalves(HtmlSink* sink, int session, bool cumulative, bool links, const QString& prefix,
                           int stratum);
    // Handicapping is for match-pointed pairs only: elsewhere it is switched off, saying so.
    void SwitchOffHandicappingOutsideMatchPoints();

    EventPaneQueries& q_;
    RankingTableColumns& columns_;
    Prompter& prompter_;
    MainWindowHooks& window_;
    MasterPointHost* calculators_;
};

}  // namespace qm

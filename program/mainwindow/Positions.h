#pragma once
// The positions: the ranking lists of the scored competition, as text for the
// main window's pane or as HTML printed into a report. The lists' columns are the
// ranking-table column definitions (RankingColumns); this producer chooses which
// lists, in which order, with which headings and column codes, and lays out the
// table around the columns.

#include "program/foundation/ScoringMethods.h"
#include "program/mainwindow/OutputSink.h"

#include <QString>

#include <memory>
#include <vector>

namespace qm {

class MasterPointHost;

// A competitor of a ranking list.
struct RankedCompetitor {
    int number = 0;
    bool ew = false;
};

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

// What the lists read of the scored competition and its results.
class PositionsQueries {
public:
    virtual ~PositionsQueries() = default;
    virtual int NumberOfSessions() const = 0;
    virtual int CurrentSession() const = 0;
    virtual int SectionFilter() const = 0;
    // "Pair", or "Plyr" in an individual event.
    virtual QString CompetitorTitle() const = 0;
    virtual bool Mitchell() const = 0;
    virtual bool IsTeams() const = 0;
    virtual bool IsIndividual() const = 0;
    virtual bool IsSwiss() const = 0;
    virtual bool IsSwissPairs() const = 0;
    virtual bool IsVPdSwissPairs() const = 0;
    virtual BasicScoring BasicScoringMethod() const = 0;
    virtual bool ScoredByMatchPoints() const = 0;

    virtual bool IsHandicapped() const = 0;
    virtual void SetHandicapped(bool on) = 0;

    virtual bool Stratified() const = 0;
    virtual int MaxStratum() const = 0;
    virtual int CompsInStratum(int stratum) const = 0;
    virtual QString StratumDescription(int stratum) const = 0;
    virtual int PairStratum(const RankedCompetitor& c) const = 0;

    // session -1: all sessions.
    virtual std::vector<RankedCompetitor> RankingList(int session, bool cumulative, bool ew) const = 0;
    virtual std::vector<RankedCompetitor> GetCompetitorSet(int section, int session) const = 0;
    virtual QString TeamName(const RankedCompetitor& c) const = 0;
    virtual QString MasterPointString(const RankedCompetitor& c, bool html) const = 0;
    virtual bool LongThreesomes(int session) const = 0;  // the movement of section 1
    virtual int CumulativeMatchResults(const RankedCompetitor& c) const = 0;
    // The team adjustments of the team that holds the competitor.
    virtual int TeamAdjustmentsCount(const RankedCompetitor& c) const = 0;

    // Whether the session has session awards; the flags tell which kinds exist.
    virtual bool HaveSessionMPs(int session, bool& perSession, bool& forRanking) const = 0;
    virtual int MasterPointsLevel() const = 0;
    virtual int DefaultMasterPointsColour() const = 0;
    virtual bool EnoughBoardsForMasterPoints() const = 0;
    virtual bool ValidMasterPointsIn(int session, int section) const = 0;
    virtual bool SomeRankedOnHeadToHead() const = 0;

    // The adjustments list.
    virtual int AdjustmentsCount() const = 0;
    virtual bool AppliedOK(int index) const = 0;  // 1-based
    virtual QString Reason(int index) const = 0;
};

// What the lists ask of the window: the handicapping message and the format
// change that follows it.
class PositionsWindow {
public:
    virtual ~PositionsWindow() = default;
    virtual void ShowInformation(const QString& title, const QString& text) = 0;
    virtual void CompetitionFormatChange() = 0;
};

class PositionsProducer {
public:
    PositionsProducer(PositionsQueries& q, RankingColumns& columns, PositionsWindow& window,
                      MasterPointHost* calculators)
        : q_(q), columns_(columns), window_(window), calculators_(calculators)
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

    PositionsQueries& q_;
    RankingColumns& columns_;
    PositionsWindow& window_;
    MasterPointHost* calculators_;
};

}  // namespace qm

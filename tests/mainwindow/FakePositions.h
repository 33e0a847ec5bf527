#pragma once
// A ranked competition as the positions lists read it, and ranking-table columns
// built to the column definitions' headings, widths and formats for the codes
// the lists of pairs events use.

#include "program/foundation/Text.h"
#include "program/mainwindow/Positions.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace qm {

struct FakeRanked {
    QString name;
    int position = 1;
    bool tied = false;
    double score = 0;
    int played = 0;
    double percent = 0;
    int stratum = 1;
    bool ew = false;
    QList<int> sessions{1};  // sessions it has a ranking in
};

class FakePositionsQueries : public PositionsQueries {
public:
    int sessions = 1;
    int current = 1;
    int filter = 0;
    bool mitchell = false;
    BasicScoring method = BasicScoring::kMatchPoints;
    bool handicapped = false;
    bool stratified = false;
    bool teams = false;
    bool swissPairs = false;
    bool vpSwissPairs = false;
    bool sessionMPs = false;  // the answers of HaveSessionMPs
    bool perSessionMPs = false;
    bool rankingMPs = false;
    QMap<int, QString> strata;                // stratum -> description
    QMap<int, FakeRanked> field;              // number -> competitor
    QList<QPair<bool, QString>> adjustments;  // applied, reason
    int setHandicappedCalls = 0;

    bool In(const FakeRanked& r, int session) const { return session < 1 || r.sessions.contains(session); }
    std::vector<RankedCompetitor> All(int session, int onlyDirection) const
    {
        std::vector<RankedCompetitor> out;
        for (auto it = field.begin(); it != field.end(); ++it)
            if (In(*it, session) && (onlyDirection < 0 || int(it->ew) == onlyDirection))
                out.push_back({it.key(), it->ew});
        std::stable_sort(out.begin(), out.end(), [this](const RankedCompetitor& a, const RankedCompetitor& b) {
            return field[a.number].position < field[b.number].position;
        });
        return out;
    }

    int NumberOfSessions() const override { return sessions; }
    int CurrentSession() const override { return current; }
    int SectionFilter() const override { return filter; }
    QString CompetitorTitle() const override { return "Pair"; }
    bool Mitchell() const override { return mitchell; }
    bool IsTeams() const override { return teams; }
    bool IsIndividual() const override { return false; }
    bool IsSwiss() const override { return false; }
    bool IsSwissPairs() const override { return swissPairs; }
    bool IsVPdSwissPairs() const override { return vpSwissPairs; }
    BasicScoring BasicScoringMethod() const override { return method; }
    bool ScoredByMatchPoints() const override { return method == BasicScoring::kMatchPoints; }
    bool IsHandicapped() const override { return handicapped; }
    void SetHandicapped(bool on) override
    {
        ++setHandicappedCalls;
        handicapped = on;
    }
    bool Stratified() const override { return stratified; }
    int MaxStratum() const override { return strata.isEmpty() ? 0 : strata.lastKey(); }
    int CompsInStratum(int s) const override
    {
        int n = 0;
        for (const FakeRanked& r : field)
            n += r.stratum == s;
        return n;
    }
    QString StratumDescription(int s) const override { return strata.value(s); }
    int PairStratum(const RankedCompetitor& c) const override { return field[c.number].stratum; }
    std::vector<RankedCompetitor> RankingList(int session, bool, bool ew) const override
    {
        return All(session, mitchell ? int(ew) : -1);
    }
    std::vector<RankedCompetitor> GetCompetitorSet(int, int session) const override { return All(session, -1); }
    QString TeamName(const RankedCompetitor& c) const override { return field[c.number].name; }
    QString MasterPointString(const RankedCompetitor&, bool) const override { return QString(); }
    bool LongThreesomes(int) const override { return true; }
    int CumulativeMatchResults(const RankedCompetitor&) const override { return 0; }
    int TeamAdjustmentsCount(const RankedCompetitor&) const override { return 0; }
    bool HaveSessionMPs(int, bool& perSession, bool& forRanking) const override
    {
        perSession = perSessionMPs;
        forRanking = rankingMPs;
        return sessionMPs;
    }
    int MasterPointsLevel() const override { return 0; }
    int DefaultMasterPointsColour() const override { return 0; }
    bool EnoughBoardsForMasterPoints() const override { return true; }
    bool ValidMasterPointsIn(int, int) const override { return false; }
    bool SomeRankedOnHeadToHead() const override { return false; }
    int AdjustmentsCount() const override { return int(adjustments.size()); }
    bool AppliedOK(int i) const override { return adjustments[i - 1].first; }
    QString Reason(int i) const override { return adjustments[i - 1].second; }
};

// One column: heading, width, alignments (0 left, 1 right, 2 centre) and the cell.
class FakeColumn : public RankingColumn {
public:
    QString heading;
    int width = 0;
    int headAlign = 1;
    int cellAlign = 1;
    bool marker = false;
    bool separator = false;
    bool allSessions = false;
    bool html = false;
    std::function<QString(const RankedCompetitor&)> cell;

    bool MarkerColumn() const override { return marker; }
    bool IsSeparator() const override { return separator; }
    bool AllSessions() const override { return allSessions; }
    int ColumnWidth() const override { return width; }
    void Widen(int n) override { width += n; }
    void OutputHeader(QString& buffer, HtmlSink* sink) const override
    {
        if (marker)
            return;
        if (sink)
            sink->Print("<th" + HtmlAlignAttribute(headAlign) + ">" + heading.trimmed() + "</th>", false);
        else
            buffer += PadText(heading, width, headAlign, false);
    }
    void OutputCol(QString& buffer, HtmlSink* sink, const RankedCompetitor& c, bool, const QString&, int) const override
    {
        if (marker)
            return;
        if (separator) {
            OutputHeader(buffer, sink);
            return;
        }
        const QString text = cell(c);
        if (sink)
            sink->Print("<td" + HtmlAlignAttribute(cellAlign) + ">" + text.trimmed() + "</td>", false);
        else
            buffer += PadText(text, width, cellAlign, false);
    }
};

class FakeRankingColumns : public RankingColumns {
public:
    explicit FakeRankingColumns(const FakePositionsQueries& q) : q_(q) {}

    QStringList asked;  // the code string of each list, in order

    std::unique_ptr<RankingColumn> CheckColumn(QChar code, ColumnTemplate& t) override
    {
        if (code == 'r' || code == 'o')  // every list's codes begin with its position
            asked.append(QString());
        asked.last() += code;
        auto col = std::make_unique<FakeColumn>();
        col->html = t.html;
        const FakePositionsQueries& q = q_;
        switch (code.unicode()) {
        case 'a':
        case 's':
            t.allSessions = code == 'a';
            col->marker = true;
            col->allSessions = t.allSessions;
            return col;
        case '|':
            if (t.html)
                return nullptr;
            col->heading = "|";
            col->width = 2;
            col->separator = true;
            return col;
        case '_':
            if (!t.html)
                return nullptr;
            col->cell = [](const RankedCompetitor&) { return QString(); };
            return col;
        case 'r':
        case 'o':
            col->heading = "Position";
            col->cell = [&q](const RankedCompetitor& c) {
                const FakeRanked& r = q.field[c.number];
                return QString::number(r.position) + (r.tied ? "=  " : "   ");
            };
            break;
        case 'c':
            col->heading = "Pair";
            col->width = 4;
            col->cell = [](const RankedCompetitor& c) { return QString::number(c.number); };
            break;
        case 'n':
            col->heading = "Names";
            col->width = t.LongestCompetitorNameLength;
            col->headAlign = col->cellAlign = 0;
            col->cell = [&q](const RankedCompetitor& c) { return q.field[c.number].name; };
            break;
        case '1':
            col->heading = t.allSessions ? "Total" : "Score";
            col->headAlign = 2;
            col->cell = [&q](const RankedCompetitor& c) {
                return QString::number(q.field[c.number].score, 'f', 0) + " ";
            };
            break;
        case 'b':
            col->heading = "Played";
            col->cell = [&q](const RankedCompetitor& c) { return QString::number(q.field[c.number].played) + "  "; };
            break;
        case 'p':
            col->heading = t.allSessions ? "Overall" : "Percent";
            col->cell = [&q](const RankedCompetitor& c) {
                return QString::number(q.field[c.number].percent, 'f', 2) + " ";
            };
            break;
        case 'h':
        case 'f':
            if (!q.handicapped)
                return nullptr;
            col->heading = code == 'h' ? "H'cap" : "Adjusted";
            col->cell = [](const RankedCompetitor&) { return QString("0.00"); };
            break;
        default:
            return nullptr;
        }
        col->allSessions = t.allSessions;
        col->width = std::max(col->width, int(col->heading.size()));
        return col;
    }

private:
    const FakePositionsQueries& q_;
};

class FakePositionsWindow : public PositionsWindow {
public:
    QStringList messages;
    int formatChanges = 0;
    void ShowInformation(const QString& title, const QString& text) override { messages.append(title + "|" + text); }
    void CompetitionFormatChange() override { ++formatChanges; }
};

}  // namespace qm

/*
 * Answers the pane queries from public fields that a test fills beforehand, with no scoring behind
 * them. Boards come back filtered by session in the order they were added, while a ranked list is
 * built afresh from the field at each call, filtered by session and direction and ordered by
 * position. In both, a session below 1 asks for every session. The flags are independent: setting
 * one adjusts no other, so a test sets each flag its case depends on.
 */
#pragma once
// A scored event as the result panes read it: for the grid and the board list,
// boards with the sections of their lines and competitors with their scores per
// board; for the positions lists, a ranked field with its strata and adjustments.

#include "program/mainwindow/PaneQueries.h"

#include <QMap>
#include <QPair>
#include <QString>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace qm {

// One competitor of the ranked field, filed under its number. Position and tie mark are taken as
// given, not worked out from the score, so two that tie need the same position and the mark on
// both.
struct FakeRanked {
    QString name;
    int position = 1;
    bool tied = false;
    double score = 0;
    int played = 0;
    double percent = 0;
    int stratum = 1;
    bool ew = false;
    // Left at the default, a competitor is listed for session 1 and for session 0, but not for
    // session 2.
    QList<int> sessions{1};  // sessions it has a ranking in
};

class FakePaneQueries : public PaneQueries {
public:
    // ---- The event ----
    int sessions = 1;
    int current = 1;
    int filter = 0;
    bool swiss = false;
    QString title = QStringLiteral("Pair");
    bool matchPoints = true;  // with method, what ScoredByMatchPoints answers

    // ---- The grid and the board list ----
    bool forcedMitchell = false;
    std::vector<GridBoard> boards;
    std::vector<GridCompetitor> competitors;
    // (number, ew, board, session) -> score text
    std::map<std::tuple<int, bool, int, int>, QString> scores;
    // Mutable because ScoreForGrid is const yet counts its calls; a lookup that finds no score
    // counts as well.
    mutable int scoreCalls = 0;

    // ---- The positions ----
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

    // A board of session 1, box 0, with lines of the given sections.
    GridBoard& AddBoard(int number, QList<int> sections, int session = 1, int box = 0)
    {
        GridBoard b;
        b.session = session;
        b.box = box;
        b.number = number;
        // Each entry stands for one line, so {1, 1, 2} gives three lines, two of them of section
        // 1.
        b.lineSections = std::move(sections);
        boards.push_back(b);
        // The reference lets a test adjust the board it has just added. Adding another may move
        // the vector's storage, so it must not be kept across the next add.
        return boards.back();
    }
    // A board with that many lines, all of section 1; for the board list, a board
    // is complete when its lines reach the most any board has.
    GridBoard& Add(int number, int lines, int session = 1, int box = 0)
    {
        GridBoard b;
        b.number = number;
        b.session = session;
        b.box = box;
        for (int i = 0; i < lines; ++i)
            b.lineSections.append(1);
        boards.push_back(b);
        return boards.back();
    }
    void Score(int number, bool ew, int board, const QString& text, int session = 1)
    {
        // A second score under the same key replaces the first. The session is part of the key, so
        // a text filed under session 1 is not found by asking for session 0.
        scores[{number, ew, board, session}] = text;
    }
    bool In(const FakeRanked& r, int session) const { return session < 1 || r.sessions.contains(session); }
    // A negative onlyDirection takes both directions, 0 those with ew false and 1 those with ew
    // true.
    std::vector<RankedCompetitor> All(int session, int onlyDirection) const
    {
        std::vector<RankedCompetitor> out;
        for (auto it = field.begin(); it != field.end(); ++it)
            if (In(*it, session) && (onlyDirection < 0 || int(it->ew) == onlyDirection))
                out.push_back({it.key(), it->ew});
        // The map yields competitors by rising number and the stable sort keeps that order among
        // equal positions: numbers 5, 2 and 7 at positions 1, 2 and 2 come out as 5, 2, 7.
        std::stable_sort(out.begin(), out.end(), [this](const RankedCompetitor& a, const RankedCompetitor& b) {
            return field[a.number].position < field[b.number].position;
        });
        return out;
    }

    int NumberOfSessions() const override { return sessions; }
    int CurrentSession() const override { return current; }
    int SectionFilter() const override { return filter; }
    QString CompetitorTitle() const override { return title; }
    bool IsSwiss() const override { return swiss; }
    // Both must hold, so changing the method alone is enough to turn this off, while matchPoints
    // can turn it off with the method left as it is.
    bool ScoredByMatchPoints() const override { return matchPoints && method == BasicScoring::kMatchPoints; }

    bool ForcedMitchell() const override { return forcedMitchell; }
    std::vector<GridBoard> Boards(int session) const override { return BoardsOf(session); }
    std::vector<GridCompetitor> Competitors(int) const override { return competitors; }
    // Flags 2 and 4 fix the form whatever the event; any other value adds a direction only when
    // forcedMitchell is set. Number 3 with ew set is then "3EW" in HTML and "3E" in plain text.
    QString IDString(const GridCompetitor& c, int flags, bool html) const override
    {
        const QString n = QString::number(c.number);
        switch (flags) {
        case 2:
            return n;
        case 4:
            return n + (c.ew ? "E" : "N");
        default:
            if (!forcedMitchell)
                return n;
            return n + (c.ew ? (html ? "EW" : "E") : (html ? "NS" : "N"));
        }
    }
    QString ScoreForGrid(const GridCompetitor& c, int board, int session, bool) const override
    {
        ++scoreCalls;
        auto it = scores.find({c.number, c.ew, board, session});
        // A missing score gives a null string, so a test needs to enter only the cells it cares
        // about.
        return it == scores.end() ? QString() : it->second;
    }

    std::vector<GridBoard> BoardsForList(int session) const override { return BoardsOf(session); }
    int TimesPlayed(const GridBoard& b, int section) const override { return b.ScoreLines(section); }
    bool AllScoresPresent(const GridBoard& b, int most) const override { return b.ScoreLines(0) >= most; }

    bool Mitchell() const override { return mitchell; }
    bool IsTeams() const override { return teams; }
    bool IsIndividual() const override { return false; }
    bool IsSwissPairs() const override { return swissPairs; }
    bool IsVPdSwissPairs() const override { return vpSwissPairs; }
    BasicScoring BasicScoringMethod() const override { return method; }
    bool IsHandicapped() const override { return handicapped; }
    void SetHandicapped(bool on) override
    {
        ++setHandicappedCalls;
        handicapped = on;
    }
    bool Stratified() const override { return stratified; }
    // The map is sorted by key, so its last key is the highest stratum described. Strata given to
    // competitors in the field do not count here.
    int MaxStratum() const override { return strata.isEmpty() ? 0 : strata.lastKey(); }
    int CompsInStratum(int s) const override
    {
        int n = 0;
        for (const FakeRanked& r : field)
            n += r.stratum == s;
        return n;
    }
    QString StratumDescription(int s) const override { return strata.value(s); }
    // On a const map the index operator returns a default value for an unknown number and inserts
    // nothing, so such a competitor is in stratum 1.
    int PairStratum(const RankedCompetitor& c) const override { return field[c.number].stratum; }
    std::vector<RankedCompetitor> RankingList(int session, bool, bool ew) const override
    {
        // The direction matters only when mitchell is set; otherwise both directions share one
        // list and ew is ignored. The flag forcedMitchell plays no part.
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
        // Both out parameters are written even when the answer is false.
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
    // Adjustments are numbered from 1 up to AdjustmentsCount, hence the shift to the list's index;
    // 0 is out of range.
    bool AppliedOK(int i) const override { return adjustments[i - 1].first; }
    QString Reason(int i) const override { return adjustments[i - 1].second; }

private:
    std::vector<GridBoard> BoardsOf(int session) const
    {
        // The boards are copied, so a caller's list is unaffected by boards added later.
        std::vector<GridBoard> out;
        for (const GridBoard& b : boards)
            if (session < 1 || b.session == session)
                out.push_back(b);
        return out;
    }
};

}  // namespace qm

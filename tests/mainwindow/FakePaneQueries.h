#pragma once
// A scored session as the grid and the board list read it: boards with the
// sections of their lines, competitors with their scores per board.

#include "program/mainwindow/BoardList.h"
#include "program/mainwindow/ScoreGrid.h"

#include <QMap>
#include <QString>

#include <map>
#include <tuple>
#include <vector>

namespace qm {

class FakeGridQueries : public GridQueries {
public:
    bool swiss = false;
    int sessions = 1;
    QString title = QStringLiteral("Pair");
    bool matchPoints = true;
    bool forcedMitchell = false;
    int filter = 0;
    std::vector<GridBoard> boards;
    std::vector<GridCompetitor> competitors;
    // (number, ew, board, session) -> score text
    std::map<std::tuple<int, bool, int, int>, QString> scores;
    mutable int scoreCalls = 0;

    // A board of session 1, box 0, with lines of the given sections.
    GridBoard& AddBoard(int number, QList<int> sections, int session = 1, int box = 0)
    {
        GridBoard b;
        b.session = session;
        b.box = box;
        b.number = number;
        b.lineSections = std::move(sections);
        boards.push_back(b);
        return boards.back();
    }
    void Score(int number, bool ew, int board, const QString& text, int session = 1)
    {
        scores[{number, ew, board, session}] = text;
    }

    bool IsSwiss() const override { return swiss; }
    int NumberOfSessions() const override { return sessions; }
    QString CompetitorTitle() const override { return title; }
    bool ScoredByMatchPoints() const override { return matchPoints; }
    bool ForcedMitchell() const override { return forcedMitchell; }
    int SectionFilter() const override { return filter; }
    std::vector<GridBoard> Boards(int session) const override
    {
        std::vector<GridBoard> out;
        for (const GridBoard& b : boards)
            if (session < 1 || b.session == session)
                out.push_back(b);
        return out;
    }
    std::vector<GridCompetitor> Competitors(int) const override { return competitors; }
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
        return it == scores.end() ? QString() : it->second;
    }
};

// Boards as the list walks them; a board is complete when its lines reach the
// most any board has.
class FakeBoardListQueries : public BoardListQueries {
public:
    bool swiss = false;
    int current = 1;
    int filter = 0;
    std::vector<GridBoard> boards;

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

    bool IsSwiss() const override { return swiss; }
    int CurrentSession() const override { return current; }
    int SectionFilter() const override { return filter; }
    std::vector<GridBoard> BoardsForList(int session) const override
    {
        std::vector<GridBoard> out;
        for (const GridBoard& b : boards)
            if (session < 1 || b.session == session)
                out.push_back(b);
        return out;
    }
    int TimesPlayed(const GridBoard& b, int section) const override { return b.ScoreLines(section); }
    bool AllScoresPresent(const GridBoard& b, int most) const override { return b.ScoreLines(0) >= most; }
};

}  // namespace qm

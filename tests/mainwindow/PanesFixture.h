#pragma once
// A small real event under the main window's panes: a program context with fakes
// of its neighbours, its current event, and the panes over it
// (the scoring run, the queries, the ranking columns, the positions producer and
// the result views). Lines are typed through the event's boards; sections and
// sessions come from small movements.

#include "MainFixture.h"

#include "platform/Error.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/ScoreCodes.h"
#include "program/mainwindow/MainPanes.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/Board.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/FakeMovement.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <vector>

// Failures show the panes' texts as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qm {

// Two sections in session 1, numbered apart: section A's pairs from 1, section
// B's from 1001.
inline void TwoSections(EventModel& event)
{
    event.competition.SetUniqueNumbersAcrossSections(false);
    event.competition.SetNumberOfSections(1, 2);
}

// The windows the result views open, recorded.
class FakeViewsWindows : public ResultViewsWindows {
public:
    const ResultViews* views = nullptr;
    const Anomalies* anomalies = nullptr;
    int anomaliesShown = 0;
    bool cancelVisibleWhenShown = true;
    bool cancelChoice = true;
    std::vector<int> choice;
    QString caption;
    QList<int> selected;
    bool populatingWhenSelected = false;
    bool selectorFails = false;
    int gridChanges = 0;

    void ShowAnomalies() override
    {
        ++anomaliesShown;
        if (anomalies)
            cancelVisibleWhenShown = anomalies->CancelVisible;
    }
    bool ChooseSections(const QString& c, std::vector<int>& chosen) override
    {
        caption = c;
        chosen = choice;
        return !cancelChoice;
    }
    void SelectSection(int listIndex) override
    {
        selected.append(listIndex);
        populatingWhenSelected = views && views->PopulatingControls;
        if (selectorFails)
            throw Error(380, "WhichSection", "Invalid property value");
    }
    void GridTextChanged() override { ++gridChanges; }
};

// Types a line on the board of the session: North-South ns against East-West ew.
inline void Type(EventModel& event, int boardNo, int ns, int ew, qint16 score, int session = 1, int box = 0)
{
    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
    cBoard& board = BoardOf(*event.result.Board(boardNo, box, session, true));
    ASSERT_EQ(board.AddScore(ns, ew, score, QString(), kPlayed, true, 0, 0, 0, QString()), boardcode::kStored);
}

// Two tables on two boards: pairs 1 and 2 North-South against 3 and 4.
inline void TypeTwoTablesTwoBoards(EventModel& event)
{
    Type(event, 1, 1, 3, 420);
    Type(event, 1, 2, 4, 450);
    Type(event, 2, 1, 3, 100);
    Type(event, 2, 2, 4, -50);
}

// Gives a pair its name.
inline void NamePair(EventModel& event, int pair, const QString& name)
{
    event.result.MakeSureCompetitorExists(pair, false)->PairName = name;
}

// Three tables, North-South 1-3 against East-West 4-6 on every board.
constexpr std::array<std::array<qint16, 3>, 3> kThreeBoardScores{{{420, 450, 400}, {100, 100, -50}, {620, 650, 600}}};

inline void TypeThreeBoards(EventModel& event, int session = 1)
{
    for (int b = 1; b <= 3; ++b)
        for (int table = 1; table <= 3; ++table)
            Type(event, b, table, table + 3, kThreeBoardScores[size_t(b - 1)][size_t(table - 1)], session);
}

// Three tables of section 1 in the session, North-South 1-3 against East-West 4-6,
// one round of boards 1 to 3 from the box.
inline void SeatThreeTables(EventModel& event, int session, bool forcedMitchell = false, bool swissPairs = false,
                            int box = 0)
{
    std::vector<FakeSeating> seating;
    for (int table = 1; table <= 3; ++table)
        seating.push_back(FakeSeating{table, 1, table, table + 3, 1, 3});
    auto movement = std::make_shared<FakeMovement>(QStringLiteral("Three tables"), seating);
    movement->competition = &event.competition;
    movement->forcedMitchell = forcedMitchell;
    movement->swissPairs = swissPairs;
    movement->boxForTables = box;
    event.competition.SetMovement(1, session, movement);
}

inline const QString kPanesCrLf = QStringLiteral("\r\n");

inline QStringList PaneLines(const QString& text)
{
    return text.split(kPanesCrLf);
}

class PanesTest : public ::testing::Test {
protected:
    PanesTest()
    {
        program.NewEvent();
        hooks.date = QDate(2012, 3, 5);
        windows.views = &panes.views;
        windows.anomalies = &program.anomalies;
    }
    ~PanesTest() override { t.prompter.verifyDone(); }

    EventModel& Event() { return program.Event(); }
    // Adds sessions up to n, each seated at three tables.
    void Sessions(int n)
    {
        SeatThreeTables(Event(), 1);
        while (Event().competition.NumberOfSessions() < n) {
            SessionPtr next;
            Event().competition.AddSession(next);
            SeatThreeTables(Event(), Event().competition.NumberOfSessions());
        }
    }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    FakeMainWindow hooks;
    FakeViewsWindows windows;
    MainPanes panes{program, hooks, windows};
};

}  // namespace qm

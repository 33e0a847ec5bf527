#pragma once
// Small real events typed line by line through their boards, for the suites that
// score them: sections and sessions seated from small fake movements, lines typed
// on the boards, and the panes' texts split into their lines.

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "tests/support/FakeMovement.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <ostream>
#include <vector>

// Failures show the texts as text.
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

// Boards 1-3 of a one-session event: North-South 1-3 against East-West 4-6, board
// 2 played at tables 1 and 2 only, so pairs 3 and 6 have no score on it.
inline void TypeThreeBoardsBoardTwoShort(EventModel& event)
{
    for (int b : {1, 3})
        for (int table = 1; table <= 3; ++table)
            Type(event, b, table, table + 3, kThreeBoardScores[size_t(b - 1)][size_t(table - 1)]);
    Type(event, 2, 1, 4, 100);
    Type(event, 2, 2, 5, 100);
}

// Six pairs, each sitting both ways at three tables over boards 1-6 of the
// session: one ranking list. Boards 4-6 repeat boards 1-3 with the pairs turned
// round and moved a table on.
inline void TypeHowell(EventModel& event, int session = 1)
{
    for (int b = 1; b <= 3; ++b)
        for (int table = 1; table <= 3; ++table) {
            Type(event, b, table, table + 3, kThreeBoardScores[size_t(b - 1)][size_t(table - 1)], session);
            Type(event, b + 3, table + 3, table, kThreeBoardScores[size_t(b - 1)][size_t(table % 3)], session);
        }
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

// Adds sessions up to n, each seated at three tables.
inline void SeatSessions(EventModel& event, int n)
{
    SeatThreeTables(event, 1);
    while (event.competition.NumberOfSessions() < n) {
        SessionPtr next;
        event.competition.AddSession(next);
        SeatThreeTables(event, event.competition.NumberOfSessions());
    }
}

inline const QString kPanesCrLf = QStringLiteral("\r\n");

inline QStringList PaneLines(const QString& text)
{
    return text.split(kPanesCrLf);
}

}  // namespace qm

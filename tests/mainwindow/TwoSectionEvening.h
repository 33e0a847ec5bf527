#pragma once
// A two-section evening as a director would set it up and try it: seven-table
// Mitchells in both sections sharing the boards, random results and names from
// the test results generator, two awkward names, a fine of 2 with an awkward
// reason and half a point awarded, an average-plus/average-minus award on board 2
// and the leads on board 1, all before scoring; a hand-record file of random deals
// for the boards.

#include "platform/Numbers.h"
#include "platform/Files.h"
#include "program/entry/EntrySeams.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/TestResults.h"
#include "program/movements/Movement.h"
#include "program/movements/TeamMovementInitialiser.h"
#include "program/movements/WizardSettings.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoreLine.h"
#include "tests/support/MovementBuilder.h"

#include <algorithm>
#include <array>
#include <memory>
#include <random>

namespace qm {

// A seven-table Mitchell card of seven board sets, three boards a set; East-West
// pairs 8-14, or 1-7 where the event numbers North-South and East-West apart.
inline std::shared_ptr<cMovement> SevenTableMitchell(EventModel& event, const Registry& registry, MovementHost* host)
{
    auto m = std::make_shared<cMovement>(MovementContext{&event.competition, &registry, host, &event.env});
    MovementBuilder b(*m);
    const int firstEW = event.competition.ForcedMitchell() ? 1 : 8;
    for (int r = 1; r <= 7; ++r)
        for (int t = 1; t <= 7; ++t)
            b.Slot(t, {.set = 1 + (t + r - 2) % 7, .ns = t, .ew = firstEW + ((t - r) % 7 + 7) % 7});
    m->SetForcedMitchell(event.competition.ForcedMitchell());
    m->BuildBoardSetGroups(21);
    m->MakeBoardRangeTable();
    return m;
}

// Pair A1 is "Zoë O'Brien & Smith & <Jones>", pair B2 '"Quoted" Name & Derek
// Doone'; pair A3 is fined 2 and pair B5 awarded half a point. Board 2's first
// line is an award of average plus to North-South and average minus to East-West;
// every line of board 1 records its lead.
inline void TwoSectionEvening(EventModel& event, const Registry& registry, MovementHost* host)
{
    cCompetition& competition = event.competition;
    competition.SetUniqueNumbersAcrossSections(false);
    competition.MakeSureSectionExists(1, 2);
    for (const int section : {1, 2})
        competition.SetMovement(section, 1, SevenTableMitchell(event, registry, host));
    SeededRandomSource random(88);
    BoardLineStore store;
    TestResultsGenerator generator(event, store, random);
    for (const int section : {1, 2})
        generator.CreateTestResults(1, section);
    generator.NameCompetitors();
    cResult& result = event.result;
    result.MakeSureCompetitorExists(1, false)->PairName = QStringLiteral("Zo\u00eb O'Brien & Smith & <Jones>");
    result.MakeSureCompetitorExists(1002, false)->PairName = QStringLiteral("\"Quoted\" Name & Derek Doone");
    cAdjustments& adjustments = *event.Adjustments();
    adjustments.AddOrUpdate(-1, adjustkind::kTotal, *result.MakeSureCompetitorExists(3, false), false, 0, 1, -2,
                            QStringLiteral("Slow play <warned> & fined"));
    adjustments.AddOrUpdate(-1, adjustkind::kTotal, *result.MakeSureCompetitorExists(1005, false), false, 0, 1, 0.5,
                            QStringLiteral("Half a point"));

    cBoard& board2 = BoardOf(*result.Board(2, 0, 1, false));
    const ScoreLinePtr first = board2.ScoreLine(1);
    const std::array<qint16, 4> averages{award::kAveragePlus, award::kAverageMinus, award::kPlayed, award::kPlayed};
    board2.ReplaceScoreLineNo(1, first->NS(), first->EW, nsscore::kAwarded, QString(), averages, 0, 0, QString());
    static constexpr std::array<const char*, 5> kLeads{"SA", "H10", "DX", "C2", "S7"};
    cBoard& board1 = BoardOf(*result.Board(1, 0, 1, false));
    for (int line = 1; line <= board1.ScoreLines(); ++line)
        board1.ScoreLine(line)->LeadCard = QString::fromLatin1(kLeads[static_cast<size_t>(line) % kLeads.size()]);
}

// Results of the section's first session from the test results generator, dealt
// from seed, and names for every competitor.
inline void PlayedAndNamed(EventModel& event, int session, int sections, quint64 seed)
{
    SeededRandomSource random(seed);
    BoardLineStore store;
    TestResultsGenerator generator(event, store, random);
    for (int section = 1; section <= sections; ++section)
        generator.CreateTestResults(session, section);
    generator.NameCompetitors();
}

// Five teams of four in match play, two matches and a threesome of 8 boards a match,
// nothing played yet.
inline void FiveTeamsDrawn(EventModel& event, const Registry& registry, MovementHost* host)
{
    cCompetition& competition = event.competition;
    competition.SetFormat(false, false, 2, 5);
    competition.SetName(QStringLiteral("Thursday Teams"));
    const int rounds = competition.DefaultRoundsPerMatch(-1);
    cTeamMovementInitialiser draw;
    draw.SetToDefault(competition, rounds, false);
    draw.BoardsPerMatch = 8;
    draw.DistributeBoards(8, rounds, false, 24);
    const auto movement = std::make_shared<cMovement>(MovementContext{&competition, &registry, host, &event.env});
    movement->MakeFromTeamMoveInitialiser(draw, 26);
    movement->SetTotalBoards(8);
    competition.SetMovement(1, 1, movement);
}

// The five teams of FiveTeamsDrawn, the first session played.
inline void FiveTeamsInMatchPlay(EventModel& event, const Registry& registry, MovementHost* host)
{
    FiveTeamsDrawn(event, registry, host);
    PlayedAndNamed(event, 1, 1, 121);
}

// A session of Swiss pairs of six tables, 4 boards a match, drawn as the wizard draws
// it (the same draw each session) and made the current session; played from its own
// deal of results (seed) unless seed is 0.
inline void SwissPairsSession(EventModel& event, const Registry& registry, MovementHost* host, int session,
                              quint64 seed)
{
    cCompetition& competition = event.competition;
    competition.SetName(QStringLiteral("Swiss Pairs"));
    WizardSettings settings;
    settings.Choice = WizardChoice::SwissPairs;
    settings.Swiss.Tables = 6;
    settings.Swiss.BoardsPerMatch = 4;
    settings.Swiss.GroupSize = 6;
    if (session > 1)
        competition.MakeSureSectionExists(session, 1);
    const auto movement = std::make_shared<cMovement>(MovementContext{&competition, &registry, host, &event.env});
    movement->InitialiseFromWizard(1, settings);
    movement->SetMovementName(QStringLiteral("6 table Swiss"));
    competition.SetMovement(1, session, movement);
    if (session > 1)
        event.result.ResetSessionScoringInfo(session);
    event.result.SetCurrentSession(session);
    if (seed != 0)
        PlayedAndNamed(event, session, 1, seed);
}

// Swiss pairs of six tables, 4 boards a match, over two sessions with results (the
// second drawn and not played unless told); the second session is the current one.
inline void SwissPairsTwoSessions(EventModel& event, const Registry& registry, MovementHost* host,
                                  bool playSecond = true)
{
    for (const int session : {1, 2})
        SwissPairsSession(event, registry, host, session,
                          session == 1 || playSecond ? 200 + static_cast<quint64>(session) : 0);
}

// A hand-record file of random deals for boards 1 to boards, dealt from seed.
inline void WriteRandomDeals(const QString& path, int boards, unsigned seed)
{
    static constexpr std::array<const char*, 4> kDealers{"N", "E", "S", "W"};
    static constexpr std::array<const char*, 4> kVulnerable{"None", "NS", "EW", "All"};
    std::mt19937 engine(seed);
    QByteArray text;
    for (int board = 1; board <= boards; ++board) {
        std::array<int, 52> cards{};
        for (int i = 0; i < 52; ++i)
            cards[static_cast<size_t>(i)] = i;
        std::shuffle(cards.begin(), cards.end(), engine);
        QByteArray deal = "N:";
        for (int hand = 0; hand < 4; ++hand) {
            std::array<int, 13> held{};
            std::copy_n(cards.begin() + 13 * hand, 13, held.begin());
            std::sort(held.begin(), held.end());
            for (int suit = 3; suit >= 0; --suit) {  // spades first, highest card first
                for (auto card = held.rbegin(); card != held.rend(); ++card)
                    if (*card / 13 == suit)
                        deal += "23456789TJQKA"[*card % 13];
                if (suit > 0)
                    deal += '.';
            }
            if (hand < 3)
                deal += ' ';
        }
        const size_t turn = static_cast<size_t>(board - 1) % 4;
        text += "[Board \"" + QByteArray::number(board) + "\"]\r\n[Dealer \"" + kDealers[turn] + "\"]\r\n[Vulnerable \""
                + kVulnerable[(turn + static_cast<size_t>(board - 1) / 4) % 4] + "\"]\r\n[Deal \"" + deal
                + "\"]\r\n\r\n";
    }
    WriteFileAtomically(path, text);
}

// A number as the lists show it to decimals: no trailing zeros, no point for a
// whole number.
inline QString ListNumber(double value, int decimals)
{
    QString text = QString::number(RoundHalfEven(value, decimals), 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

}  // namespace qm

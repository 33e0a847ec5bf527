#pragma once
// A two-section evening as a director would set it up and try it: seven-table
// Mitchells in both sections sharing the boards, random results and names from
// the test results generator, two awkward names, a fine of 2 with an awkward
// reason and half a point awarded, all before scoring.

#include "platform/Numbers.h"
#include "program/entry/EntrySeams.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/TestResults.h"
#include "program/movements/Movement.h"
#include "program/scoring/Adjustments.h"
#include "tests/support/MovementBuilder.h"

#include <memory>

namespace qm {

// A seven-table Mitchell card of seven board sets, three boards a set.
inline std::shared_ptr<cMovement> SevenTableMitchell(EventModel& event, const Registry& registry, MovementHost* host)
{
    auto m = std::make_shared<cMovement>(MovementContext{&event.competition, &registry, host, &event.env});
    MovementBuilder b(*m);
    for (int r = 1; r <= 7; ++r)
        for (int t = 1; t <= 7; ++t)
            b.Slot(t, {.set = 1 + (t + r - 2) % 7, .ns = t, .ew = 8 + ((t - r) % 7 + 7) % 7});
    m->SetForcedMitchell(event.competition.ForcedMitchell());
    m->BuildBoardSetGroups(21);
    m->MakeBoardRangeTable();
    return m;
}

// Pair A1 is "Zoë O'Brien & Smith & <Jones>", pair B2 '"Quoted" Name & Derek
// Doone'; pair A3 is fined 2 and pair B5 awarded half a point.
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

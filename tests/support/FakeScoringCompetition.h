/*
 * Answers the questions of boards and score lines from three sources: general settings are
 * forwarded to the embedded view, per-session or per-competitor facts are looked up in maps, and
 * sections, names and board ranges are computed from the numbers passed in. A lookup without an
 * entry gives a neutral answer such as null, zero or an empty list, so a test fills in just what
 * it needs. Teams are built through AddTeam and then found by their members.
 */
#pragma once
// The competition as boards and score lines ask it, answered from plain fields.
// Combined numbers follow the usual rule: section s holds (s - 1) x 1000 + n unless
// numbers are unique across sections.

#include "program/foundation/Keys.h"
#include "program/scoring/ScoringNeighbours.h"
#include "tests/support/FakeCompetitionView.h"
#include "tests/support/FakeTeam.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace qm {

struct FakeScoringCompetition : ScoringCompetition {
    FakeCompetitionView view;  // sections, sessions, format flags, scoring, decimals
    MovementKind movementType = MovementKind::kNone;
    // The pointers are not owned, so the test must keep each movement alive as long as this object
    // may hand it out.
    std::map<std::pair<int, int>, const MovementQueries*> movements;  // (section, session)
    int boardsPerSet = 2;
    std::map<int, cIntegerList> boxes;           // session -> the movements' boxes
    std::map<int, cIntegerList> emergencyBoxes;  // session -> boxes beyond them
    int maxMovementBox = 1;
    std::map<std::pair<int, bool>, int> boxPlayedBy;  // (number, ew) -> box
    bool swiss = false;
    std::map<int, int> sectionOf;  // overrides the numbering rule for a number

    qint16 NumberOfSections(qint16 session) const override { return view.NumberOfSections(session); }
    qint16 NumberOfSessions() const override { return view.NumberOfSessions(); }
    qint16 CurrentSession() const override { return view.CurrentSession(); }
    bool Individual() const override { return view.Individual(); }
    bool ForcedMitchell() const override { return view.ForcedMitchell(); }
    bool UniqueNumbersAcrossSections() const override { return view.UniqueNumbersAcrossSections(); }
    ScoringMethod Scoring() const override { return view.Scoring(); }
    qint16 RoundingDecimals() const override { return view.RoundingDecimals(); }

    int GetPlayersSection(int number, int) const override
    {
        // The override is consulted first, so it wins even for numbers below 1, which otherwise
        // belong to section 0.
        if (auto it = sectionOf.find(number); it != sectionOf.end())
            return it->second;
        if (number < 1)
            return 0;
        // Subtracting 1 first keeps 1000 in section 1: 999 / 1000 + 1 = 1, while 1001 gives 1000 /
        // 1000 + 1 = 2.
        return view.uniqueNumbers ? 1 : (number - 1) / 1000 + 1;
    }
    QString CompetitorIDString(int number, bool ew, int) const override
    {
        // Leaving before the direction is appended keeps an absent competitor from showing as a
        // bare NS or EW.
        if (number == 0)
            return QString();
        // With section numbering, 2003 becomes the letter of section 3 followed by 3; with unique
        // numbers it stays 2003. Entries in sectionOf do not affect this text.
        QString text = view.uniqueNumbers ? QString::number(number)
                                          : SectionLetter(number / 1000 + 1) + QString::number(number % 1000);
        if (view.forcedMitchell)
            text += ew ? QStringLiteral("EW") : QStringLiteral("NS");
        return text;
    }
    MovementKind MovementType() const override { return movementType; }
    const MovementQueries* GetMovement(int section, int session) const override
    {
        auto it = movements.find({section, session});
        return it == movements.end() ? nullptr : it->second;
    }
    cBoardRange BoardRangeInfo(int, int, int board, int box) const override
    {
        cBoardRange range;
        // Sets are numbered from 1 and follow each other without gaps. With boardsPerSet 2, board
        // 5 falls in set 4 / 2 + 1 = 3, which runs from board 5 to board 6. boardsPerSet must not
        // be zero, as it is the divisor.
        range.SetNumber = (board - 1) / boardsPerSet + 1;
        range.LowBoardNo = (range.SetNumber - 1) * boardsPerSet + 1;
        range.HighBoardNo = range.LowBoardNo + boardsPerSet - 1;
        range.boxNo = box;
        return range;
    }
    int MaxMovementBox(int) const override { return maxMovementBox; }
    cIntegerList BoxNos(int session, bool includeEmergencyBoxes) const override
    {
        cIntegerList list;
        if (auto it = boxes.find(session); it != boxes.end())
            list = it->second;
        // The merge goes into the local list, so the stored lists stay unchanged between calls. A
        // session that has just emergency boxes still gets them.
        if (includeEmergencyBoxes)
            if (auto it = emergencyBoxes.find(session); it != emergencyBoxes.end())
                list.MergeIn(it->second);
        return list;
    }
    int BoxPlayedBy(int number, bool ew, int) const override
    {
        auto it = boxPlayedBy.find({number, ew});
        return it == boxPlayedBy.end() ? 0 : it->second;
    }
    bool IsSwiss() const override { return swiss; }
    bool acbl = false;
    int impDecimals = 0;
    bool ACBLPairsScoring() const override { return acbl; }
    int IMPRoundingDecimals() const override { return impDecimals; }
    int teamsScoringMethod = 0;
    std::vector<std::shared_ptr<FakeTeam>> teams;
    int TeamsScoringMethod() const override { return teamsScoringMethod; }
    const cTeam* FindTeamContaining(int competitorNumber) const override
    {
        // Teams are searched in the order they were added, so the first one wins if a number is in
        // several. The returned pointer stays owned by teams.
        for (const auto& team : teams)
            if (team->Contains(competitorNumber))
                return team.get();
        return nullptr;
    }
    // Adds a team of those members; twins as (pair, twin) pairs, both ways.
    FakeTeam& AddTeam(int number, std::vector<int> members, std::vector<std::pair<int, int>> twinPairs = {})
    {
        // Each team is a separate heap object held by a shared pointer, so the returned reference
        // survives later additions that make the vector grow.
        auto team = std::make_shared<FakeTeam>();
        team->teamNo = number;
        team->members = std::move(members);
        for (const auto& [a, b] : twinPairs) {
            team->twins[a] = b;
            team->twins[b] = a;
        }
        teams.push_back(team);
        return *team;
    }
};

}  // namespace qm

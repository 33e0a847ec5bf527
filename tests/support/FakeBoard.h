/*
 * Boards are built by a factory that hands each one its number, box and session, and a test then
 * fills in the score lines. Counting, searching and deleting all scan that one vector, so a change
 * to it shows in the next answer. Sorting, target checks and mappings leave the lines as they are
 * and only record that they were asked for. The optional section filter is a pointer shared with
 * its owner, not a copy.
 */
#pragma once
// A board for tests of the results container: its score lines are plain
// (North-South, East-West, section) triples, and the calls it receives are counted.

#include "program/competition/ResultNeighbours.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <tuple>
#include <vector>

namespace qm {

struct FakeLine {
    int ns = 0;
    int ew = 0;
    int section = 1;
    bool award = false;
};

class FakeBoard : public ResultBoard {
public:
    // The section that WasPlayedInSection looks for (0 = any), as the container's filter.
    const int* sectionFilter = nullptr;
    std::vector<FakeLine> lines;
    bool weighted = false;
    bool splitNumbering = false;  // North-South and East-West numbers apart (forced Mitchell)
    // Weighted-score sets by (line, seat); the board does not own them.
    std::map<std::pair<int, int>, cWeightedScores*> weightedSets;
    int lastSortOrder = -1;
    int sortCalls = 0;
    std::vector<int> checkedTargets;

    // The returned function holds both raw pointers, so what they point to must outlive it, and
    // the filter must outlive the boards as well. Boards put in made are shared with the caller of
    // the factory, so a test can fill the very board that the code under test holds.
    static BoardFactory Factory(const int* sectionFilter = nullptr,
                                std::vector<std::shared_ptr<FakeBoard>>* made = nullptr)
    {
        return [sectionFilter, made](int boardNo, int box, int session) {
            auto board = std::make_shared<FakeBoard>();
            board->board_ = boardNo;
            board->box_ = box;
            board->session_ = session;
            board->sectionFilter = sectionFilter;
            if (made)
                made->push_back(board);
            return board;
        };
    }

    int boardNo() const override { return board_; }
    int boxNo() const override { return box_; }
    int SessionNo() const override { return session_; }
    bool ContainsWeightedScores() const override { return weighted; }

    // Section 0 counts the lines of all sections; any other number counts only its own.
    int ScoreLines(int section) const override
    {
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [section](const FakeLine& l) { return section == 0 || l.section == section; }));
    }
    int TimesPlayed(int section) const override { return ScoreLines(section); }
    bool WasPlayedInSection(int) const override
    {
        // The method's argument is ignored. The filter is read afresh on each call, so a new value
        // applies at once, and without a filter one line in any section is enough.
        const int filter = sectionFilter ? *sectionFilter : 0;
        return ScoreLines(filter) > 0;
    }
    // Session decides first, then box, then board: board 9 of session 1 comes before board 1 of
    // session 2. Equal keys give false both ways, as a strict ordering for sorting needs.
    bool CollateBefore(const ResultBoard& other) const override
    {
        return std::make_tuple(session_, box_, board_)
               < std::make_tuple(other.SessionNo(), other.boxNo(), other.boardNo());
    }
    void SortScores(int order) override
    {
        lastSortOrder = order;
        ++sortCalls;
    }
    bool AnyAwards() const override
    {
        return std::any_of(lines.begin(), lines.end(), [](const FakeLine& l) { return l.award; });
    }
    void CheckValidFor(int exportTarget) const override
    {
        // The interface makes this check const, so the cast is what lets it record the target; the
        // board must not itself be declared const.
        const_cast<FakeBoard*>(this)->checkedTargets.push_back(exportTarget);
    }
    void DeleteScoreFor(int competitorNumber, bool ew) override
    {
        // Every line with the number in the chosen seat goes, not just the first. Deleting 3 as
        // North-South removes 3 against 5 but keeps 5 against 3.
        std::erase_if(lines, [&](const FakeLine& l) { return (ew ? l.ew : l.ns) == competitorNumber; });
    }

    bool HoldsLineFor(int northSouth, int eastWest) const override
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const FakeLine& l) { return l.ns == northSouth && l.ew == eastWest; });
    }
    // As a real board: without split numbering a number is found in either seat.
    int ScoreLineContaining(int number, bool ew) const override
    {
        // The result counts from 1, leaving 0 to mean not found, and the first match wins. For a
        // line with North-South 3 and East-West 5, asking for 5 with ew false gives 1 without
        // split numbering and 0 with it.
        for (size_t i = 0; i < lines.size(); ++i)
            if ((lines[i].ns == number && !(splitNumbering && ew))
                || (lines[i].ew == number && (!splitNumbering || ew)))
                return static_cast<int>(i) + 1;
        return 0;
    }
    cWeightedScores* GetWeightedScoreByIndex(int line, int seat) const override
    {
        // A lookup with find adds no empty entry, and a pair without a set answers null.
        auto it = weightedSets.find({line, seat});
        return it == weightedSets.end() ? nullptr : it->second;
    }
    void ProcessMapping(const cCompetitorMap&) override { ++mappings; }
    int mappings = 0;  // calls of ProcessMapping

private:
    int board_ = 0;
    int box_ = 0;
    int session_ = 0;
};

}  // namespace qm

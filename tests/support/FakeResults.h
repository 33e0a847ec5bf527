/*
 * Keeps the answers as public fields that a test fills in before the object is used through
 * ResultsView, whose queries read them back. The setters for scoring and IMP method write to the
 * same fields the queries read, so a change made by the competition shows in its next query. Two
 * further calls just raise a counter, and completion is looked up by section and session.
 */
#pragma once
// A results container for tests: every answer is a field the test sets, and the
// calls the competition makes are counted.

#include "program/competition/Neighbours.h"
#include "program/foundation/IntegerList.h"

#include <map>
#include <utility>
#include <vector>

namespace qm {

class FakeResults : public ResultsView {
public:
    bool empty = true;
    ScoringMethod scoring = ScoringMethod::kMatchPoints;
    int impMethod = 1;
    BasicScoring basicScoringMethod = BasicScoring::kMatchPoints;
    int currentSession = 1;
    int playedCompetitors = 0;
    std::vector<int> northSouth;
    std::vector<int> extraBoxes;
    // (section, session) -> completed; absent means completed.
    std::map<std::pair<int, int>, bool> completed;
    // (section, session) whose check sets the previous-threesomes flag.
    std::vector<std::pair<int, int>> incompleteThreesomes;

    int masterPointTypeCalls = 0;
    int typeChangedCalls = 0;

    bool IsEmpty(bool) const override { return empty; }
    ScoringMethod Scoring() const override { return scoring; }
    int IMPCalculationMethod() const override { return impMethod; }
    void SetScoringForFormat(ScoringMethod value) override { scoring = value; }
    void SetIMPCalculationMethodForFormat(int method) override { impMethod = method; }
    BasicScoring BasicScoringMethod() const override { return basicScoringMethod; }
    int CurrentSession() const override { return currentSession; }
    void SetMasterPointType() override { ++masterPointTypeCalls; }
    void CompetitionTypeChanged() override { ++typeChangedCalls; }
    int PlayedCompetitorCount() const override { return playedCompetitors; }
    std::vector<int> NorthSouthCompetitorNumbers() const override { return northSouth; }
    void AddExtraBoxes(cIntegerList& boxes) const override
    {
        for (int box : extraBoxes)
            boxes.Add(static_cast<qint16>(box));
    }
    bool MovementCompleted(int section, int session, bool& previousThreesomesIncomplete) const override
    {
        // The flag is raised here but not cleared: without a matching entry the caller's value
        // stays as it was, so the caller must initialise it. It is independent of the return
        // value, so a section listed here can still answer completed.
        for (const auto& key : incompleteThreesomes)
            if (key == std::make_pair(section, session))
                previousThreesomesIncomplete = true;
        auto it = completed.find({section, session});
        return it == completed.end() || it->second;
    }
};

}  // namespace qm

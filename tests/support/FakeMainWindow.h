#pragma once
// The main window's services for tests: it holds the competition date and records
// the calls it receives.

#include "program/competition/Neighbours.h"

#include <QDate>

#include <vector>

namespace qm {

class FakeMainWindow : public MainWindowHooks {
public:
    QDate date;
    int formatChanges = 0;
    int entryTypeChanges = 0;
    int fileChanges = 0;
    std::vector<bool> sortChecks;
    std::vector<ScoringMethod> scoringNotes;

    QDate GetCompetitionDate() const override { return date; }
    void SetCompetitionDate(const QDate& d) override { date = d; }
    void CompetitionFormatChange() override { ++formatChanges; }
    void EntryCompetitionTypeChanged() override { ++entryTypeChanges; }
    void NoteScoringMethod(ScoringMethod scoring) override { scoringNotes.push_back(scoring); }
    void SetFileChanged() override { ++fileChanges; }
    void ShowScoreSortByPair(bool checked) override { sortChecks.push_back(checked); }
};

}  // namespace qm

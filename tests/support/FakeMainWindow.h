#pragma once
// The main window's hooks for tests: it holds the competition date and counts the
// calls it receives. It also stands in for the membership front end's club name.

#include "program/competition/Neighbours.h"

#include <QDate>

namespace qm {

class FakeMainWindow : public MainWindowHooks {
public:
    QDate date;
    int formatChanges = 0;
    int entryTypeChanges = 0;

    QDate GetCompetitionDate() const override { return date; }
    void SetCompetitionDate(const QDate& d) override { date = d; }
    void CompetitionFormatChange() override { ++formatChanges; }
    void EntryCompetitionTypeChanged() override { ++entryTypeChanges; }
};

}  // namespace qm

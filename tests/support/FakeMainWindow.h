#pragma once
// The main window's services for tests: it holds the competition date and records
// the calls it receives, and what it hears through the event notifier it follows.

#include "program/competition/Neighbours.h"
#include "program/foundation/EventNotifier.h"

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
    int scoringMethodChanges = 0;

    // Counts the notifier's type and scoring-method changes, as the main window
    // follows them. The notifier must not outlive the window.
    void Follow(EventNotifier& notifier)
    {
        QObject::connect(&notifier, &EventNotifier::typeChanged, [this] { ++entryTypeChanges; });
        QObject::connect(&notifier, &EventNotifier::scoringMethodChanged, [this] { ++scoringMethodChanges; });
    }

    QDate GetCompetitionDate() const override { return date; }
    void SetCompetitionDate(const QDate& d) override { date = d; }
    void CompetitionFormatChange() override { ++formatChanges; }
    void SetFileChanged() override { ++fileChanges; }
    void ShowScoreSortByPair(bool checked) override { sortChecks.push_back(checked); }
};

}  // namespace qm

#pragma once
// Scripted stand-ins for what the competition commands open: the names windows,
// the competition options dialog and the main window's own windows. Each records
// what it was asked and answers as the test set it up.

#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/CompetitionCommands.h"
#include "program/mainwindow/OptionsDialog.h"
#include "program/names/NamesWindows.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class FakeNamesWindows : public NamesWindows {
public:
    // What each window was asked, in order: "names", "handicaps", "team 1 1 1 bench",
    // "membership askFirst reviewNow", "name", "evenwright", "strata".
    QStringList calls;
    // What the names window does (true: names changed).
    std::function<bool()> editNames = [] { return false; };
    // Whether the handicap list and the strata window have anybody to show.
    bool handicapsListed = true;
    bool strataKnown = true;

    bool EditNames() override
    {
        calls << QStringLiteral("names");
        return editNames();
    }
    void EditCompetitionName() override { calls << QStringLiteral("name"); }
    // What the director does with the name box of an unnamed competition (true: a
    // name stored).
    std::function<bool(const QString& proposed)> nameCompetition = [](const QString&) { return false; };
    bool NameCompetition(const QString& proposed) override
    {
        calls << QStringLiteral("name proposed ") + proposed;
        return nameCompetition(proposed);
    }
    void EditTeam(int team, int section, int session, bool bench) override
    {
        calls << QStringLiteral("team %1 %2 %3 %4").arg(team).arg(section).arg(session).arg(bench ? "bench" : "-");
    }
    void CheckPlayerMembership(bool askFirst, bool reviewNow) override
    {
        calls << QStringLiteral("membership %1 %2").arg(int(askFirst)).arg(int(reviewNow));
    }
    bool EditHandicaps() override
    {
        calls << QStringLiteral("handicaps");
        return handicapsListed;
    }
    void EvenwrightSettings() override { calls << QStringLiteral("evenwright"); }
    bool EditStrata() override
    {
        calls << QStringLiteral("strata");
        return strataKnown;
    }
};

class FakeOptionsDialog : public CompetitionOptionsDialog {
public:
    // What the director changes before OK; none: the dialog is cancelled.
    std::function<void()> confirm;
    int runs = 0;
    bool Run() override
    {
        ++runs;
        if (!confirm)
            return false;
        confirm();
        return true;
    }
};

class FakeCompetitionWindows : public CompetitionWindows {
public:
    // The answers to the boards-per-set question, in turn; none left: cancelled.
    std::vector<std::optional<int>> boardsPerSet;
    int bpsAsked = 0;
    int entryOpened = 0;
    int adjustmentsShown = 0;
    QString selectedTag;

    std::optional<int> AskBoardsPerSet() override
    {
        if (bpsAsked >= static_cast<int>(boardsPerSet.size())) {
            ++bpsAsked;
            return std::nullopt;
        }
        return boardsPerSet[static_cast<size_t>(bpsAsked++)];
    }
    void OpenResultEntry() override { ++entryOpened; }
    void ShowAdjustments() override { ++adjustmentsShown; }
    QString SelectedBoardTag() const override { return selectedTag; }
};

}  // namespace qm

#pragma once
// The team editor's own state: copies of the teams of one section, edited freely
// (name, members, captain, the current session's line-up) and written back only
// when every team passes OK's checks; the default naming of teams.

#include "program/competition/Team.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace qm {

class Prompter;
class cResult;

// A line of the members' or the available pairs' list; "New Pair" carries -1. A team
// numbered by direction lists its North-South and East-West pairs under one number.
struct TeamListEntry {
    QString text;
    int number = 0;
    bool ew = false;
};

class TeamEditor {
public:
    explicit TeamEditor(cResult& result);

    // team: the one shown first (a team number); session and section those edited.
    void Initialise(int team, int session, int section);
    bool Cancelled = true;
    // Default naming: true as a player list, false by the captain's name.
    bool NamesAsList = false;

    int TeamCount() const { return static_cast<int>(copies_.size()); }
    int Shown() const { return shown_; }
    // The spinner: commits a pending name to its team first.
    void ShowTeam(int index);
    QString TeamLabel() const;
    // The name box's text for the shown team: its own name or the default.
    QString NameText() const;
    void NameTyped(const QString& text);
    // The name box left: the text becomes the team's own name unless it is the default.
    void CommitName(const QString& text);

    std::vector<TeamListEntry> Members() const;
    std::vector<TeamListEntry> Available() const;
    QStringList LineUpLabels() const;
    QStringList LineUp() const;
    int Captain() const;

    void MakeCaptain(int member);
    // The member to the line-up's row (from 0), leaving every other row it held; ew
    // tells a team's East-West pair from its North-South pair of the same number.
    void MakePlay(int member, int row, bool ew = false);
    void PutOnBench(int row);
    // The numbers of the available entries chosen; -1 is a new pair.
    void AddPlayers(const std::vector<int>& numbers);
    void RemovePlayers(const std::vector<int>& numbers);

    // Checks every team; true when they passed and were written back.
    bool OK(Prompter& prompter);

private:
    CompetitionTeam& Current() const { return *copies_.at(static_cast<size_t>(shown_ - 1)); }
    bool IsInAnyTeam(int number) const;
    int NewPairNumber() const;
    QString PairText(int number, bool numberWhenUnnamed, bool ew = false) const;
    std::vector<int>& Holders();

    cResult& result_;
    std::vector<TeamPtr> originals_;
    std::vector<std::shared_ptr<CompetitionTeam>> copies_;
    int session_ = 1;
    int section_ = 1;
    int shown_ = 1;
    int pendingNameTeam_ = 0;
    // A team numbered by direction holds its one number in every position it fills:
    // which of its pairs holds each position of the shown line-ups (by team, then
    // position from 1): 0 none, 1 the North-South pair, 2 the East-West pair.
    std::map<int, std::vector<int>> holders_;
    QString pendingName_;
};

}  // namespace qm

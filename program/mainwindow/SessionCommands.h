#pragma once
// The Session/Sections menu's session commands: adding a session (a copy of each
// section's movement, a fresh draw in Swiss events), showing one, and removing the
// last; and the draw of the next round of a Swiss teams event.

#include "program/movements/TeamMovementInitialiser.h"

#include <QString>

#include <QtGlobal>

#include <memory>
#include <unordered_map>
#include <vector>

namespace qm {

class CommandContext;
class CommandRegistry;
class EventModel;
class MainState;
class MenuBarModel;
class MovementCommands;
class cSessionInfo;

// How often pairs of teams have met so far, counted once for a draw.
class TeamMeetings {
public:
    void Add(int teamA, int teamB) { ++counts_[Key(teamA, teamB)]; }
    int Count(int teamA, int teamB) const
    {
        const auto it = counts_.find(Key(teamA, teamB));
        return it == counts_.end() ? 0 : it->second;
    }

private:
    static quint32 Key(int a, int b)
    {
        const auto low = static_cast<quint32>(a < b ? a : b) & 0xFFFFu;
        const auto high = static_cast<quint32>(a < b ? b : a) & 0xFFFFu;
        return (high << 16) | low;
    }
    std::unordered_map<quint32, int> counts_;
};

// The order of the next round's draw from the teams in ranking order: the first two
// meet, then the next two, and so on; three left at the end form a threesome. Each
// leader meets the best-ranked team it has met no more than maxRematches times, or
// the best remaining team when there is none.
std::vector<int> DrawNextRound(const std::vector<int>& ranking, const TeamMeetings& met, int maxRematches);

class SessionCommands {
public:
    SessionCommands(MainState& host, const CommandContext& context, MovementCommands& movements)
        : host_(host), context_(context), movements_(movements)
    {}

    void RegisterCommands(MenuBarModel& menus);
    // The session menu's item for the session shows that session; the first item is
    // registered with the other commands, later ones as the menu grows.
    void RegisterSessionSelect(CommandRegistry& commands, int session);

    // "New Session": the board list is shown, then a session is added.
    void NewSession(MenuBarModel& menus);
    // "New Session Different Match length": the next session's boards per match first.
    void NewSessionDifferentMatchLength();
    // Adds a session after the last; boardsPerMatch -1 keeps each movement's total.
    void AddNewSession(int boardsPerMatch);
    // "Delete last created session": asks, then removes it.
    void DeleteSession();
    // Removes the last session with its boards; the menus and panes follow.
    void DeleteLastSession();

    // The draw of the next session of a teams event in a section: its teams in the
    // current session's ranking (with long threesomes, only those with fewer than two
    // matches), each leader meeting the best team it has met no more often than the
    // rematches allowed.
    cTeamMovementInitialiser MakeNextRoundDraw(int section) const;

    // A Swiss pairs movement from one box moves on to the next boards: the first
    // board after this session's, or 1 when those would run past the box.
    static int NextFirstBoard(int firstBoard, int totalBoards, int boardsPerBox);

private:
    // The warning before a session is added to an unfinished one; "" when none.
    QString UnfinishedWarning(int last, QString& title) const;
    // A teams event's new session, attached after the event was scored again: each
    // section's draw settled in the teams wizard, starting from boardsPerMatch (-1:
    // the last session's). False, with the session detached, when the ranking is
    // missing in a Swiss event or the wizard is cancelled.
    bool DrawTeamsSession(const std::shared_ptr<cSessionInfo>& session, int shown, int boardsPerMatch);
    // The teams in the ranking after the current session, by a competitor of each.
    std::vector<int> RankedTeamMembers(int section) const;

    MainState& host_;
    const CommandContext& context_;
    MovementCommands& movements_;
};

}  // namespace qm

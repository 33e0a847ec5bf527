#pragma once
// The Session/Sections menu's session commands: adding a session (a copy of each
// section's movement, a fresh draw in Swiss events), showing one, and removing the
// last; and the draw of the next round of a Swiss teams event.

#include "program/movements/TeamMovementInitialiser.h"

#include <QString>

#include <memory>
#include <vector>

namespace qm {

class CommandContext;
class CommandRegistry;
class EventModel;
class MainState;
class MenuBarModel;
class MovementCommands;
class cMovement;
class cSessionInfo;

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

    // The draw of the next session of a teams event in a section: the teams that
    // played the current session in its ranking, each leader meeting the best team it
    // has met no more often than the rematches allowed. A threesome of long matches
    // that has boards left goes on with its teams at its own tables; every other team
    // is drawn. The draw keeps what it was made from (its basis), so that a team added
    // or withdrawn in the wizard is drawn again from the ranking.
    cTeamMovementInitialiser MakeNextRoundDraw(int section) const;

    // A Swiss pairs movement from one box moves on to the next boards: the first
    // board after the played ones, or 1 when the coming match's boards would run past
    // the box from there.
    static int NextFirstBoard(int firstBoard, int playedBoards, int comingBoards, int boardsPerBox);
    // The boards of a new match length that the movement can play: a triple table's
    // three pairs play them a third at a time, so a multiple of 3, at least 3.
    static int PlayableMatchLength(const cMovement& movement, int boardsPerMatch);

private:
    // The warning before a session is added to an unfinished one; "" when none.
    QString UnfinishedWarning(int last, QString& title) const;
    // A teams event's new session, attached after the event was scored again: each
    // section's draw settled in the teams wizard, starting from boardsPerMatch (-1:
    // the last session's). False, with the session detached, when the ranking is
    // missing in a Swiss event or the wizard is cancelled.
    bool DrawTeamsSession(const std::shared_ptr<cSessionInfo>& session, int shown, int boardsPerMatch);
    // The teams of the section that played the current session, in its ranking
    // (teams without a result last), less those of a long threesome still going on;
    // their tables go to reserved.
    std::vector<int> RankedTeams(int section, std::vector<int>& reserved) const;

    MainState& host_;
    const CommandContext& context_;
    MovementCommands& movements_;
};

}  // namespace qm

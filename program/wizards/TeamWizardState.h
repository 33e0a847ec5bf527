#pragma once
// The teams movement wizard without its window: round robin or match play, the
// option ticks that shape the movement (they are kept from one opening to the
// next), the boards-per-match list, the highest board of a box and the draw being
// edited, a copy of the caller's. The window mirrors the flags below after every
// change and hands clicks and typed cells back here.

#include "program/movements/TeamMovementInitialiser.h"

#include <QString>

#include <vector>

namespace qm {

class cCompetition;
class Prompter;
class Registry;

class TeamWizardState {
public:
    TeamWizardState(cCompetition& competition, Registry& registry, Prompter& prompter);

    // Starts an opening over a copy of the draw; the draw itself is not changed.
    void Initialise(const cTeamMovementInitialiser& draw, int session, int section, int boardsPerMatch, bool namesOnly);

    // ---- What the window shows ----
    QString Caption;      // "Teams Movement Wizard (Teams of 4)."
    QString DrawCaption;  // "Draw for 2nd session."
    // A later Swiss session's draw that no draw could make without a rematch beyond
    // the limit says so: "No draw avoids a rematch: 5 v 6 meet again."; else "".
    QString RematchNote() const;
    // In the first session, where the format and ticks number the NS and EW pairs alike
    // (the same numbers on both sides), that the event then cannot have a second session
    // and which tick numbers every pair apart; else "".
    QString NumberingNote() const;
    bool NamesOnly = false;
    bool Cancelled = true;
    cTeamMovementInitialiser Draw;  // the copy being edited

    // The format: both options shown, or the only possible format as a text.
    bool RoundRobin = false;
    bool FormatEnabled = true;
    bool FormatChoiceShown = true;
    QString FormatText;  // "Match Play" or "Round Robin" while the choice is hidden
    // Match play shows the match options, the draw and the highest board; round
    // robin its own panel instead. Threesome options show for an odd team count.
    bool ThreesomesShown = false;
    bool ThurnerEnabled = false;
    bool RobinUpEnabled = true;
    QString BoardsPrompt;  // "Boards per match:" or "Total boards played by each team:"

    // The option ticks.
    bool AllPlayAll = true;  // "Change opponents at half time"
    bool LowerMove = true;   // "Team sitting NS at 1st table remain stationary."
    bool SingleSession = false;
    bool MoveUp = true;
    bool MoveUp3 = true;
    bool LongThreesomes = false;
    bool AllowSwitch = false;
    bool RobinUp = false;
    bool Thurner = false;

    struct BoardsChoice {
        QString text;
        int value = 0;
    };
    std::vector<BoardsChoice> BoardsList;
    int BoardsChosen = -1;  // index into BoardsList

    int HighestBoard = 24;  // 24 to 99
    int ShownSection = 1;
    int RoundsPerMatch = 2;

    // ---- The director's changes ----
    void SelectFormat(bool roundRobin);
    void SetSingleSession(bool on);
    void SetAllPlayAll(bool on);
    void SetLongThreesomes(bool on);
    void SetMoveUp(bool on);
    void SetAllowSwitch(bool on);
    void SetThurner(bool on);
    void ChooseBoards(int index);
    void SetHighestBoard(int value);
    void ShowSection(int section);
    void AddTeam();
    void DropLastTeam();
    // Withdraws a team from the draw: any team in a later Swiss session, else the
    // last (see cTeamMovementInitialiser::DropTeam).
    void DropTeam(int team);
    bool CanDropTeam(int team) const;
    // The team list's teams, in number order.
    std::vector<int> TeamList() const;

    // OK: false (after the message) when the draw names a team twice, gives a match
    // boards beyond the highest available board, gives two matches boards in sets of
    // different sizes, or gives two matches the same boards in one round and the
    // director does not have them duplicated (the names-only form changes no boards
    // and is not asked); otherwise the options and "Available Boards" are stored and
    // the wizard is done.
    bool Accept();

    // The option bits the ticks give, as the competition stores them.
    int OptionsMask() const;
    // A round robin of a Thurner size with the box ticked.
    bool IsThurner() const;
    bool IsThurnerSize() const;
    // Pairs may change direction, and so are numbered together.
    bool PairsMaySwitch() const;
    int NumberOfTeams() const;

private:
    // The teams the shown section draws: the draw's in a later Swiss session.
    int TeamsOfShownSection() const;
    void RecalculateRounds();
    // Fills the boards list and chooses from it the most boards, up to those wanted,
    // whose draw plays only boards the boxes hold.
    void FillBoardsPerMatch(int teams);
    // Whether a match draw of so many boards plays only boards the boxes hold.
    bool BoardsFit(int boards) const;
    void UseBoards(int index);
    void RedistributeBoards();
    void ShowFormatControls();
    void ShowFormatChoice();
    void SyncRobinUp();
    void SetForcedMitchell(bool value);
    // A session after the first: the pairs keep the numbering the event has.
    bool LaterSession() const;
    // Whether the draw of a later session could be played with so many teams, that
    // format and those ticks without numbering NS and EW pairs apart (or together)
    // where the event does not, which would change every team's members for the
    // sessions already played.
    bool KeepsNumbering(int teams, bool roundRobin, bool allPlayAll, bool allowSwitch) const;
    // Says why a change is refused and what was left as it was.
    void RefuseNumberingChange(const QString& outcome) const;
    // Whether the team may be dropped from the draw; says why not.
    bool MayLeave(int team) const;
    // Whether the draw's boards can be played: says why not, or asks whether boards
    // two matches share in a round are duplicated.
    bool BoardsPlayable();

    cCompetition& competition_;
    Registry& registry_;
    Prompter& prompter_;
    int session_ = 1;
    std::vector<int> teamsBefore_;  // the event's teams when the wizard opened
    // The boards a match the caller or the director asked for; the list's choice is
    // the most of them that fit.
    int wantedBoards_ = 0;
};

}  // namespace qm

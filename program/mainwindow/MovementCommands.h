#pragma once
// The Movement menu: loading a movement card for sections of the current session,
// cancelling it, missing competitors and rounds, making a card from the
// competition, the wizard, and the list of who can stack boards. Each command that
// changes a movement checks first that the session may change, hands the work to
// the movement and the dialogs, and then tells the main window which sections
// changed.

#include "program/foundation/IntegerList.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

struct OutputChoices;
struct OutputTarget;

class CommandContext;
class MainState;
class MenuBarModel;
class cMovement;
struct cTeamMovementInitialiser;

// The sections window as the set-up commands show it, modally over the main window.
class SectionsWindow {
public:
    virtual ~SectionsWindow() = default;
    // Sections ticked under the caption; none when cancelled.
    virtual std::optional<cIntegerList> ChooseSeveral(const QString& caption) = 0;
    // One section clicked; none when cancelled.
    virtual std::optional<int> ChooseOne(const QString& caption) = 0;
    // The sections of a session (0: the current one) for review, with the seat
    // assignments run at once when forced: the sections whose movements changed,
    // none when cancelled.
    virtual std::optional<cIntegerList> Review(bool swissPairs, int session, bool force) = 0;
};

// Until the window is connected: every choice is cancelled.
class NoSectionsWindow : public SectionsWindow {
public:
    std::optional<cIntegerList> ChooseSeveral(const QString&) override { return std::nullopt; }
    std::optional<int> ChooseOne(const QString&) override { return std::nullopt; }
    std::optional<cIntegerList> Review(bool, int, bool) override { return std::nullopt; }
};

class MovementCommands {
public:
    MovementCommands(MainState& host, const CommandContext& context) : host_(host), context_(context) {}

    // Registers the items; those that open a dialog, the wizard or the printing once
    // the main window has connected it.
    void RegisterCommands(MenuBarModel& menus);

    // False, after a message, while a wireless session is connected and the current
    // session is not the last.
    bool CheckOKForNewMovement();
    // Asks for a movement card and reads it, choosing its total when the card does
    // not give one; null when cancelled or refused.
    std::shared_ptr<cMovement> PromptForNewMovement();
    // Gives the movement to the sections chosen of the current session. False when
    // nothing was assigned; a refused movement in a teams event may be replaced by
    // section 1's movement of session 1.
    bool AssignMovementToSections(std::shared_ptr<cMovement>& movement);

    // Unless the competition has a full card: the text under "Movement Card Needed",
    // then a card loaded; true when the competition has one.
    bool RequireFullCard(const QString& text);

    void Load();
    void Cancel();
    void MissingRounds();
    void MissingPair();
    void Make();
    void Display();
    void WhoCanStackBoards();
    // Travellers and table cards of a section of the current session; a failure is
    // shown under "Print failed".
    void PrintTravellersForSection(int section);
    void PrintTableCardsForSection(int section);
    // The movement wizard; swiss starts on its Swiss page. A teams event has the
    // teams wizard instead.
    void RunMovementWizard(bool swiss);
    // The teams wizard over the default draw of a section of the current session,
    // then its movement rebuilt from the draw (namesOnly: the team list alone, then
    // the pair numbers taken from the line-ups).
    void RunTeamsMovementWizard(bool namesOnly);
    // A section's movement built from a draw the teams wizard accepted, playing the
    // draw's boards per match (in a round robin, the boards in circulation).
    std::shared_ptr<cMovement> MovementFromDraw(const cTeamMovementInitialiser& draw);
    // One line per board set of each box: who does not play it.
    QString WhoCanStackBoardsText() const;

private:
    // The section's movement in the current session; raises when it has none.
    const cMovement& SectionMovement(int section) const;
    // Asks for the print settings (and for table cards to reprint, the tables), then
    // prints the item's registered output with them; a failure is shown under "Print
    // failed".
    void PrintSection(int section, bool tableCards);
    // A section's travellers or table cards onto the target's print, with the print
    // window's settings, the tables and the section chosen (none: as the window opens,
    // every table, the section selected).
    void PrintSectionOutput(bool tableCards, OutputTarget& target, const OutputChoices& choices) const;

    MainState& host_;
    const CommandContext& context_;
};

}  // namespace qm

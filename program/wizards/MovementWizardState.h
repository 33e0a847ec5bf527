#pragma once
// The movement wizard without its window: the page chosen, the Mitchell page's
// values and captions, the Howell values the round-1 grid and the checks read, the
// automatic title, the checks that enable OK (a test build through the real
// generator included) and the OK road that generates, names and saves the card.
// The window shows these values and forwards the director's changes.
//
// Each change ends by checking the settings and refreshing the title, at once, or,
// with CoalesceUpdates, when the window calls UpdateOKAndTitle once events settle.

#include "program/movements/MovementHost.h"
#include "program/movements/WizardSettings.h"
#include "program/wizards/HowellPage.h"
#include "program/wizards/ImportPageState.h"
#include "program/wizards/JeaniePageState.h"
#include "program/wizards/MitchellRover.h"
#include "program/wizards/RoundOneGrid.h"
#include "program/wizards/SwissPage.h"
#include "program/wizards/WizardPage.h"
#include "program/wizards/WizardSwitches.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

class EditBox;
class MovementWizardHost;
class Prompter;
class cResult;

// The Mitchell page as it shows.
struct MitchellPage {
    QString tablesText;
    QString tablesRefusal;  // why tablesText is no count of tables; empty when it is
    int tables = 0;         // 0 when the box is blank
    int tableScroll = 7;
    int firstEWPair = 8;
    int ewPairMinimum = 8;
    bool ewPairEnabled = true;
    bool samePairNos = false;
    bool rover = false;
    bool roverEnabled = true;
    bool evenTablesEnabled = false;
    bool skip = false;  // else the first and last tables share boards
    bool replay = false;
    bool replayEnabled = false;
    bool boardsUp = false;
    QString skipCaption;
    QString sharedCaption;
    // The arrow-switch list: round and tick, in round order.
    std::vector<std::pair<int, bool>> arrowList;
};

// The Howell choices the frame, the grid and the checks read.
struct HowellValues {
    int tables = 5;  // m_nHowellTables
    int rounds = 0;  // 0: a full Howell
    int totalBoards = 0;
    bool threeQuarter = false;
    int firstStationary = 0;
    int lastStationary = 0;
    bool contiguousBoards = true;
    int table2NS = 2;
    int table3NS = 3;
    int roverTable = 0;
    bool roverNS = true;
    int roverStartRound = 1;
};

class MovementWizardState {
public:
    // context.competition is required; context.registry gives "Available Boards".
    MovementWizardState(MovementWizardHost& host, const MovementContext& context, const cResult& result,
                        Prompter& prompter);

    // ---- Callers ----
    // Resets for a section (0: none) and selects the tab (1 to 6; any other: as it is).
    void SetToDefaults(int section, int tab);
    static int SwissTabNo() { return static_cast<int>(WizardPage::SwissPairs); }
    int Section() const { return section_; }
    QString Caption() const { return caption_; }
    // Made by OK; null after SetToDefaults, Cancel and a failed OK.
    std::shared_ptr<cMovement> NewMovement;

    // ---- The frame ----
    WizardPage Page() const { return page_; }
    void SelectPage(WizardPage page);
    bool ChoseMitchell() const { return page_ == WizardPage::Mitchell; }
    QString Title() const { return title_; }
    bool TitleEdited() const { return titleEdited_; }
    // The director changed the title box.
    void TitleTyped(const QString& text);
    // The title box lost the focus: blanks give the automatic title back.
    void TitleLeft();
    QString MovementDescription() const;
    // Checks the settings; false with the first fault in ErrorMsg.
    bool ValidateSettings();
    QString ErrorMsg() const { return errorMsg_; }
    bool OKEnabled() const { return okEnabled_; }
    void UpdateOKAndTitle();
    // With coalesce, changes only mark an update as pending.
    void CoalesceUpdates(bool coalesce) { coalesce_ = coalesce; }
    bool UpdatePending() const { return pending_; }
    // Makes the movement and saves its card; true when the window is to close.
    bool OK();
    void Cancel() { NewMovement.reset(); }
    // What the generator is given for the current choices.
    WizardSettings Settings() const;

    // ---- The Mitchell page ----
    const MitchellPage& Mitchell() const { return mitchell_; }
    void MitchellTablesChanged(EditBox& box);
    void TableScrolled(int tables);
    void EWPairScrolled(int pair);
    void SetSamePairNos(bool on);
    void SetSkip(bool skip);
    void SetReplay(bool on);
    void SetBoardsUp(bool up) { mitchell_.boardsUp = up; }
    // A round of the arrow-switch list ticked or cleared.
    void ArrowRoundClicked(int round, bool ticked);
    // The rover box: ticking it is followed by the rover dialog (MitchellRoverChosen,
    // or, when it is cancelled, SetMitchellRover(false)).
    void SetMitchellRover(bool on);
    void MitchellRoverChosen(const std::vector<int>& tables, bool sitsNS);
    // The sequence the rover dialog offers for a rover starting at the pole: one that
    // keeps the Mitchell as the page now makes it sound (SoundRoverSequence).
    QString MitchellRoverDefault(bool sitsNS) const;
    // The rover's pair number in the Mitchell the page makes.
    int MitchellRoverNumber() const;
    int ActualMitchellRounds() const;
    int MitchellRoverRounds() const;
    int MitchellRoverTable(int round) const;
    int MitchellRoverSeat() const { return roverSeat_; }
    void SetMitchellRoverSeat(int seat) { roverSeat_ = seat == 2 ? 2 : 1; }

    // ---- The Howell values and the round-1 grid ----
    const HowellValues& Howell() const { return howell_; }
    // Sets the Howell's tables, rounds (0: full) and total boards; the grid is
    // filled afresh for them.
    void SetHowell(int tables, int rounds, int totalBoards);
    void SetHowellValues(const HowellValues& values);
    // The total boards changed: the grid follows.
    void SetTotalBoards(int totalBoards);
    int GetTotalBoards() const { return howell_.totalBoards; }
    int ActualHowellRounds() const;
    // The last multiple of the rounds up to 26.
    static int DefaultTotalBoards(int rounds) { return rounds >= 1 ? 26 / rounds * rounds : 0; }
    RoundOneGrid& Grid() { return grid_; }
    const RoundOneGrid& Grid() const { return grid_; }
    // The upper bound of the grid editor's column.
    int GridEditorBound(int column) const;
    // A grid edit was committed.
    void GridChanged() { Changed(); }

    WizardSwitches& Switches() { return switches_; }
    const WizardSwitches& Switches() const { return switches_; }
    const cSwitchSchedule* GetSwitchList(int pair) const { return switches_.GetSwitchList(pair, page_); }

    // ---- The Howell page ----
    const HowellPage& HowellShown() const { return howellPage_; }
    // The tables box changed (digits only, up to 16); a new count of 4 or more
    // rebuilds the page, the same count changes nothing.
    void HowellTablesChanged(EditBox& box);
    // The scroller beside the box: the automatic title follows again.
    void HowellTablesScrolled(int tables);
    void RoundLimitChosen(int index);
    void TotalBoardsChosen(int index);
    void SetContiguousBoards(bool on);
    // Table 2's North-South pair at round 1 (three tables): table 3's choices follow.
    void Table2NSChosen(int pair);
    void Table3NSChosen(int pair);
    // The rover box: ticking it is followed by the rover dialog (HowellRoverChosen,
    // or, when it is cancelled, SetHowellRover(false)); unticking drops the rover.
    void SetHowellRover(bool on);
    void HowellRoverChosen(int table, bool ns, int startRound);
    // The arrow-switch controls of a three-quarter Howell.
    void SetSwitchTogether(bool on);
    void StationaryPairClicked(int pair, bool selected);
    // The list of stationary pairs closes: the choice is put in words.
    void StationaryPairsClosed();
    void HowellArrowRoundClicked(int round, bool selected);
    void HowellPairScrolled(int pair);

    // ---- The Swiss pairs page ----
    const SwissPage& Swiss() const { return swiss_; }
    // The automatic title follows the tables again.
    void SwissTablesScrolled(int tables);
    void SwissBoardsPerMatchScrolled(int boards);
    void SwissHighestBoardScrolled(int highest);
    void SetSwissUsage(SwissBoardUsage usage);
    void SetSwissTriple(bool on);
    void SwissGroupingChosen(int index);
    void SetSwissSkipDealt(bool on);
    void SwissGroupSize(bool& rows, int& size) const { swiss_.SwissGroupSize(rows, size); }

    // ---- The Import page ----
    ImportPageState& ImportPage() { return import_; }
    // A change of the page's: checked and the title refreshed as any other.
    void ImportPageChanged() { Changed(); }
    // Browse: the director picks the text movement file, starting in the folder last
    // picked from; the pick becomes the file name. False when cancelled.
    bool BrowseImportFile();

    // ---- The Jeanie page ----
    const JeaniePageState& JeaniePage() const { return jeanie_; }
    // A library chosen: its movements listed, the title emptied as if typed and no
    // movement chosen; the outside wizard's failure is shown ("Failed to get
    // movements") and the list keeps what was read.
    void JeanieLibraryChosen(int row);
    // A movement chosen: its name becomes the title, as if typed.
    void JeanieMovementChosen(int row);

private:
    void RebuildHowellPage();
    void Changed();
    void RefreshTitle();
    void MitchellCaptions();
    void RoundListRefresh();
    void ReadSwitchSchedule();
    int BoardSetsPerRound() const;
    QString ValidatePage() const;
    QString ValidateHowell() const;
    QString HowellRoverFault() const;
    // The sound rover sequence for the Mitchell the page makes without its rover; ""
    // when there is none, and nullopt when the page cannot make its Mitchell.
    std::optional<QString> FoundMitchellRoverSequence(bool sitsNS) const;
    QString MitchellDescription() const;
    bool RoverOnPage() const;

    MovementWizardHost& host_;
    MovementContext context_;
    const cResult& result_;
    Prompter& prompter_;

    WizardPage page_ = WizardPage::Mitchell;
    int section_ = 0;
    QString caption_;
    QString title_;
    bool titleEdited_ = false;
    QString errorMsg_;
    bool okEnabled_ = false;
    bool coalesce_ = false;
    bool pending_ = false;

    MitchellPage mitchell_;
    std::vector<int> roverTables_;
    int roverSeat_ = 1;
    HowellValues howell_;
    HowellPage howellPage_;
    RoundOneGrid grid_;
    WizardSwitches switches_;
    SwissPage swiss_;
    ImportPageState import_;
    JeaniePageState jeanie_;
    mutable RoverSequenceMemo roverSequences_;
};

}  // namespace qm

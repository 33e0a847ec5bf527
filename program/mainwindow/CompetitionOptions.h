#pragma once
// The competition options dialog's state, without widgets: nine pages of controls
// (OptionControls), filled from the current event, the main window's fields and the
// settings when the dialog opens, kept consistent while the director changes them,
// and stored by OK. windows/ProgramOptionsDialog shows it.
//
// OK is all or nothing: the questions that may stop it (a rateable handicapped event,
// a missing autosave folder) are asked, and that folder made, before anything is
// stored.

#include "program/foundation/ScoringMethods.h"
#include "program/foundation/TypeOptions.h"
#include "program/mainwindow/MasterPointOptions.h"
#include "program/mainwindow/OptionControls.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>

namespace qm {

class FolderChooser;
class MainState;
class NamesWindows;
class Prompter;

// The wireless terminals' own options window, shown modally.
class Bm2OptionsWindow {
public:
    virtual ~Bm2OptionsWindow() = default;
    // leadInput: lead cards input at the tables, as the options window shows it.
    virtual void EditOptions(bool leadInput) = 0;
};

// The pay-to-play report's information window.
class P2PInfoWindow {
public:
    virtual ~P2PInfoWindow() = default;
    // The report's default details (the settings alone), shown modally; false when
    // the director cancelled them.
    virtual bool EditDefaults() = 0;
    // The window's rateable box follows the competition's flag.
    virtual void RateableChanged() = 0;
};

class CompetitionOptions {
public:
    // calculators: the master-point calculators installed (none: the page says so).
    CompetitionOptions(MainState& main, Prompter& prompter, FolderChooser& folders, NamesWindows& names,
                       MasterPointHost* calculators);
    ~CompetitionOptions();
    CompetitionOptions(const CompetitionOptions&) = delete;
    CompetitionOptions& operator=(const CompetitionOptions&) = delete;

    // Other subsystems' windows; while one is null its button is disabled and OK
    // opens nothing of it.
    Bm2OptionsWindow* bm2 = nullptr;
    P2PInfoWindow* p2pInfo = nullptr;

    // False only after OK stored the options.
    bool Cancelled = true;
    int CurrentPage = 1;
    bool Loading = false;
    // 0 standard pairs, 1 Mitchell numbered as one field, 2 individual, as opened.
    int OpeningCompetitionType = 0;
    bool AutoP2PAtOpening = false;

    static QStringList TabCaptions();
    OptionControls& Controls() { return controls_; }
    const OptionControls& Controls() const { return controls_; }
    OptionControl& operator[](const QString& name) { return controls_[name]; }
    cCompTypeRegSettings& TypeSettings() { return *typeSettings_; }
    MasterPointOptions& MasterPoints() { return masterPoints_; }

    // Fills every page for the current event; before each showing.
    void Initialise();
    // The scoring page's method chooses the type whose extended options the pages show.
    void RefreshTypeDependentOptions();

    // ---- The director's changes; each control's rules follow ----
    void ChooseTab(int page);
    void SetChecked(const QString& name, bool checked);  // check boxes and toggles
    void Choose(const QString& name);                    // option buttons
    void SetValue(const QString& name, int value);       // spinners
    void SetText(const QString& name, const QString& text);
    void Select(const QString& name, int index);  // lists
    void Press(const QString& name);              // buttons

    // OK: true when everything was stored (the dialog then closes); false when a
    // question stopped it, with nothing stored.
    bool ClickOK();
    // Cancel: the calculators' changed settings are dropped.
    void ClickCancel();

private:
    MainState& main_;
    Prompter& prompter_;
    FolderChooser& folders_;
    NamesWindows& names_;
    OptionControls controls_;
    MasterPointOptions masterPoints_;
    std::unique_ptr<cCompTypeRegSettings> typeSettings_;

    void BuildPages();
    void SetUp();
    BasicScoring ChosenType() const;
    // The scoring method and IMP method the pages choose; none for a teams event,
    // whose method its format sets.
    struct ChosenMethod {
        ScoringMethod scoring;
        int impMethod;
    };
    std::optional<ChosenMethod> ChosenScoring() const;
    void FillEvent();
    void FillSettings();
    void FillScoringMethod();
    void ShowIgnoreCount();
    void CheckAutosaveFolder();
    void AutosaveTextChanged();
    void CreateAutosaveFolder();
    void Browse(const QString& box, const QString& title, const QString& start);
    void BrowseP2PSlaveRelativeFolder();
    void ShowEvenwright();
    bool AskBeforeStoring();
    void StoreSlaving();
    void StoreExtendedOptions();
    void StoreFolders();
    void StoreCompetition();
    void StoreStartup();
    void StoreOptionWord(qint32 word);
    void StoreP2P();
    void OfferToCreateFolder(const QString& folder);
};

// An extended-option code the dialog owns and the control that sets it: the code
// stands while the control is ticked (whenTicked) or while it is not. In the order
// OK writes them.
struct OwnedCode {
    const char* code;
    const char* control;
    bool whenTicked;
};
std::span<const OwnedCode> OwnedCodes();
// The bits of the type's option word that check boxes show, in the order OK writes them.
struct OptionWordBit {
    int bit;
    const char* control;
};
std::span<const OptionWordBit> OptionWordBits();

// "Top and Bottom Score" for one, else "Top n and Bottom n Scores".
QString IgnoreCountText(int count);
// The folder chosen under the slave folder as a path relative to it: the rest after
// the slave folder when it lies inside (by whole components), else what is left of the
// chosen path after as many leading components as the slave folder has.
QString RelativeToSlaveFolder(const QString& slaveFolder, const QString& chosen);

}  // namespace qm

// The nine pages of the competition options dialog: every control with its caption.
#include "program/mainwindow/CompetitionOptions.h"

namespace qm {

namespace {

// Adds controls to one page, each inside the frame last opened.
class PageBuilder {
public:
    // The page number given here is stamped on each control the builder adds. It counts from 1 in
    // the order of TabCaptions(), so page 2 is the tab captioned "Scoring".
    PageBuilder(OptionControls& controls, int page) : controls_(controls), page_(page) {}

    // Frames do not nest. Opening one closes the one before it, and the controls added afterwards
    // belong to the new frame until frame() or onPage() is called again.
    PageBuilder& frame(const QString& name, const QString& caption)
    {
        // Cleared before the frame's own control is added, because add() stamps frame_ on whatever
        // it makes. Without this, ThisCompetitionFrame on page 1 would be recorded as lying inside
        // AppDefaultsFrame.
        frame_.clear();
        add(name, OptionKind::kFrame, caption);
        // Set after add(), so the frame never names itself as its own parent; the controls that
        // follow pick it up from here.
        frame_ = name;
        return *this;
    }
    // Ends the open frame without starting another: what follows sits directly on the page, with
    // an empty frame name.
    PageBuilder& onPage()
    {
        frame_.clear();
        return *this;
    }
    // Every other adding method goes through here, so page and frame are filled in one place. The
    // reference returned is to the control as the collection holds it, which lets option(), spin()
    // and toggle() complete it after it was added. They finish with it before another control is
    // added; keep to that, since a later add may move what the collection stores.
    OptionControl& add(const QString& name, OptionKind kind, const QString& caption = QString())
    {
        OptionControl c;
        // The name is the key by which the rest of the dialog finds the control, as in
        // controls_["cbRateable"]. Renaming one here means renaming it in the code that fills,
        // follows and stores it, and the compiler will not notice a mismatch.
        c.name = name;
        c.kind = kind;
        c.page = page_;
        c.frame = frame_;
        c.caption = caption;
        return controls_.add(std::move(c));
    }
    PageBuilder& label(const QString& name, const QString& caption)
    {
        add(name, OptionKind::kLabel, caption);
        return *this;
    }
    PageBuilder& check(const QString& name, const QString& caption)
    {
        add(name, OptionKind::kCheck, caption);
        return *this;
    }
    // The group, not the frame, ties option buttons together. OK asks controls_.chosen(group) and
    // compares the answer with the button names, so both strings are part of what the storing code
    // relies on: group "names" with "Formal" chosen gives name format 10.
    PageBuilder& option(const QString& group, const QString& name, const QString& caption)
    {
        add(name, OptionKind::kOption, caption).group = group;
        return *this;
    }
    PageBuilder& button(const QString& name, const QString& caption)
    {
        add(name, OptionKind::kButton, caption);
        return *this;
    }
    PageBuilder& text(const QString& name)
    {
        add(name, OptionKind::kText);
        return *this;
    }
    PageBuilder& list(const QString& name)
    {
        add(name, OptionKind::kList);
        return *this;
    }
    // Minimum and maximum are both values the spinner may take.
    PageBuilder& spin(const QString& name, int minimum, int maximum)
    {
        OptionControl& c = add(name, OptionKind::kSpin);
        c.minimum = minimum;
        c.maximum = maximum;
        // Starts at the low end so that the value is within its range before the page is filled.
        // ExtremeSpin, with range 1 to 20, starts at 1 and not at 0.
        c.value = minimum;
        return *this;
    }
    // A toggle is an on/off control whose caption tells its state, so it needs a text for each.
    // The off text comes first; swapping the two would make the button say the opposite of what OK
    // stores.
    PageBuilder& toggle(const QString& name, const QString& off, const QString& on)
    {
        // The caption begins as the off text, and both texts are kept beside it so that either can
        // be shown later.
        OptionControl& c = add(name, OptionKind::kToggle, off);
        c.offCaption = off;
        c.onCaption = on;
        return *this;
    }

private:
    // Held by reference: the builder fills the dialog's own collection and owns nothing itself, so
    // it can be thrown away once its page is built.
    OptionControls& controls_;
    int page_;
    // Name of the frame now open, empty while controls go straight onto the page.
    QString frame_;
};

// A shorthand for this run of page functions, undefined again after the last one. It takes string
// literals alone, since QStringLiteral builds its data at compile time; a name put together at run
// time needs an ordinary QString, as in MasterPointsPage.
#define QS QStringLiteral

// The page has two sets of the same three choices, kept apart by group. "startup" is what the next
// run begins with and goes to the settings; "type" is the current competition and is acted on by
// OK when the results are empty and the choice differs from the one at opening.
void CompetitionTypePage(OptionControls& controls)
{
    // The builder is a temporary that lives to the end of the whole chained statement. Each call
    // returns the same builder, so the order of the chain is the order in which the controls are
    // added and decides the frame each one falls in.
    PageBuilder(controls, 1)
        .frame(QS("AppDefaultsFrame"), QS("Default when application starts"))
        .check(QS("oStartupHandicapped"), QS("Apply handicaps"))
        .option(QS("startup"), QS("StartupNormal"), QS("Standard Pairs Competition"))
        .option(QS("startup"), QS("StartupMitchell"), QS("Mitchell using the same set of numbers for NS and EW pairs."))
        .option(QS("startup"), QS("StartupIndividual"), QS("Individual"))
        .label(QS("Label12"), QS("Note:"))
        .label(QS("Label11"),
               QS("Default Master Points and Names options may be set using the appropriate tab from the list above.  "
                  "The most recently chosen Master Points and Names options are automatically applied to all new "
                  "competitions until explicitly reset."))
        .frame(QS("ThisCompetitionFrame"), QS("This Competition"))
        .check(QS("cbStratified"), QS("Stratified"))
        .option(QS("type"), QS("ctPairs"), QS("Standard Pairs Competition"))
        .option(QS("type"), QS("ct2WinnerMitchell"), QS("Mitchell using the same set of numbers for NS and EW pairs."))
        .option(QS("type"), QS("ctIndividual"), QS("Individual"))
        .label(QS("CantChangeCaption"), QS("Competition type cannot be changed once results, names or scorer "
                                           "adjustments have been entered."));
}

// The "method" group serves events other than teams, and ChosenScoring() turns its button names
// into a scoring method and IMP method. The "teams" group is read separately and sets how team
// scores are compared. IgnoreExtremes alters the IMP method for smAverageButler alone.
void ScoringPage(OptionControls& controls)
{
    // Each spinner has a label beside it that shows its number, and the labels' first captions
    // agree with the spinners' first values: "0" for nPlaces, nIMPPlaces and MaxSTReplays, and the
    // singular "Top and Bottom Score" for ExtremeSpin at 1. Change a minimum and the caption must
    // change with it. Mind the spelling too: the spinner is MaxStReplaysScroll, its label
    // MaxSTReplays.
    PageBuilder(controls, 2)
        .frame(QS("Frame11"), QS("ACBL Pairs Scoring"))
        .check(QS("cbACBLAlways"), QS("Use ACBL scoring in future pairs competitions"))
        .check(QS("cbACBLinThis"), QS("Use ACBL scoring in this competition"))
        .label(QS("Label29"), QS("ACBL Pairs Scoring awards 1pt for each pair beaten and  \u00bd for tie, rather than "
                                 "2pts and 1pt."))
        .frame(QS("NormalScoreOptions"), QString())
        .option(QS("method"), QS("smStandard"), QS("Standard pairs (MP) scoring"))
        .option(QS("method"), QS("smAggregate"), QS("Aggregate scoring"))
        .option(QS("method"), QS("smFieldButler"), QS("\"Field Butler\" (IMP scoring, all against all)."))
        .option(QS("method"), QS("smAverageButler"), QS("\"Average Butler\" (IMP scoring against mean score)"))
        .option(QS("method"), QS("smHalfwayButler"), QS("\"Halfway Butler\" (IMP scoring against middle score)"))
        .check(QS("IgnoreExtremes"), QS("Ignore"))
        .spin(QS("ExtremeSpin"), 1, 20)
        .label(QS("IgnoreCount"), QS("Top and Bottom Score"))
        .check(QS("RoundAggregateAverages"), QS("Round aggregate averages to the nearest 10 points."))
        .check(QS("cbSwissVP"), QS("Use VPs in Swiss Pairs"))
        .frame(QS("TeamScoreOptions"), QString())
        .label(QS("Label20"), QS("Teams scoring options"))
        .option(QS("teams"), QS("oCrossImp"), QS("IMP score against each opponent then add IMPs"))
        .option(QS("teams"), QS("oOppositeNumber"), QS("Only compare with opposite number."))
        .option(QS("teams"), QS("oAddThenImp"), QS("Add scores then IMP."))
        .check(QS("cbUseEBL_WBF"), QS("Use EBL/WBF VP scale."))
        .check(QS("cbRankOnVP"), QS("Use VPs to rank teams."))
        .label(QS("Label21"), QS("Maximum number of rematches in Swiss:"))
        .spin(QS("MaxStReplaysScroll"), 0, 99)
        .label(QS("MaxSTReplays"), QS("0"))
        .onPage()
        .check(QS("cbHandicapped"), QS("Apply handicaps"))
        .button(QS("ShowEvenwright"), QS("Evenwright options"))
        .frame(QS("Frame7"), QS("Rounding of fractional pairs (MP) scores"))
        .label(QS("Label18"), QS("Round MP Scores to"))
        .spin(QS("nPlacesScroll"), 0, 6)
        .label(QS("nPlaces"), QS("0"))
        .label(QS("Label19"), QS("decimal places"))
        .label(QS("Label15"), QS("Note:"))
        .label(QS("Label13"), QS("EBU Whitebook recommends rounding MP scores to 4 decimal places"))
        .label(QS("Label16"), QS("ACBL recommendation is 2 decimal places."))
        .label(QS("Label17"), QS("For example, two pairs scoring 56.342 and 56.343 would be ranked equal if scoring to "
                                 "2 decimal places but in different positions if scoring to 3 or more places."))
        .onPage()
        .label(QS("Label38"), QS("Round Board IMP Scores to"))
        .spin(QS("nIMPPlacesScroll"), 0, 4)
        .label(QS("nIMPPlaces"), QS("0"))
        .label(QS("Label36"), QS("decimal places"));
}

// Settings for typing in results. Of the two order buttons OK reads OrderNSWE alone, and takes its
// absence to mean North, South, East, West, so a third order would need more than another button
// here.
void EnteringResultsPage(OptionControls& controls)
{
    // The caption of cbBoardSort runs on into Label8, so the two have to be reworded and placed
    // together. Ticked, that box stores sort order 0, and unticked 1.
    PageBuilder(controls, 3)
        .frame(QS("Frame4"), QS("Pure numeric results input"))
        .check(QS("AcceptPureNumeric"), QS("Accept pure numeric input in the format:"))
        .label(QS("Label2"), QS("Level (1-7)"))
        .label(QS("Label3"), QS("Suit (1=Clubs, 2=Diamonds, 3=Hearts, 4=Spades, 5=NT)"))
        .label(QS("Label4"), QS("Optionally 7=Doubled or 9=Redoubled"))
        .label(QS("Label5"), QS("Declarer (2=South, 4=West, 8=North, 6=East)"))
        .label(QS("Label6"), QS("Tricks made (absolute, 0-13)"))
        .label(QS("Label7"), QS("Eg. 2147 = 2C by West making 7 tricks."))
        .frame(QS("Frame2"), QS("Barometer entry order"))
        .check(QS("cbBarometer"), QS("Use Barometer entry order"))
        .label(QS("Label1"), QS("Barometer entry order is where the same boards are played at each table and results "
                                "are entered in batches, for each pairing, several boards per batch."))
        .frame(QS("Frame3"), QS("Results entered in ascending order of NS (or N in individual)"))
        .check(QS("cbBoardSort"), QS("Uncheck this option if you are using computer travellers on which results are"))
        .label(QS("Label8"), QS("are entered in order of play."))
        .frame(QS("Frame1"), QS("Order of entering player numbers in individual competitions"))
        .option(QS("order"), QS("OrderNSEW"), QS("North, South, East then West"))
        .option(QS("order"), QS("OrderNSWE"), QS("North, South, West then East"));
}

// The controls here are a fixed set of slots whose content depends on the master-point calculator
// in use, which is why several have no caption yet. The label lbNoMpCalculators is added like the
// rest, whether or not a calculator is installed.
void MasterPointsPage(OptionControls& controls)
{
    // A named builder, unlike on the other pages, because the loop below must go on adding to the
    // same page and the same open frame after the first statement has ended.
    PageBuilder page(controls, 4);
    page.frame(QS("MPFrame"), QString())
        .label(QS("GoverningBodyCaption"), QS("Select governing body:"))
        .list(QS("cbGoverningBody"))
        .button(QS("NotInList"), QString())
        .label(QS("lbNoMpCalculators"),
               QS("There are no Master Point calculation plug-ins installed on this computer.  "
                  "Quillmark cannot therefore calculate Master Point awards."))
        .list(QS("cbMPType"))
        .list(QS("cbMPColour"))
        .label(QS("DisplayMPColour"), QString())
        .frame(QS("MPCalculatorOptions"), QS("Master Points Options"));
    // Four rows of option slots. Each row has a prompt and three kinds of input, a check box, a
    // list and a text box, so one row can serve an option of any of these kinds.
    for (int r = 0; r < 4; ++r) {
        // The row number, from 0 to 3, ends each name in the row: MPOptPrompt2, MpCheckOption2,
        // MpChoiceOption2 and MpTextOption2 belong together. Code that looks the slots up has to
        // count from 0 as well.
        const QString n = QString::number(r);
        page.label(QS("MPOptPrompt") + n, QS("Option:"))
            .check(QS("MpCheckOption") + n, QString())
            .list(QS("MpChoiceOption") + n)
            .text(QS("MpTextOption") + n);
    }
    // No frame was opened since MPCalculatorOptions, so these two buttons lie inside it with the
    // rows they page through.
    page.button(QS("PreviousMPOptions"), QS("Previous options")).button(QS("MoreMPOptions"), QS("More options"));
}

// Four independent choices of how names appear, each its own group: "team", "reports", "printing"
// and "names". The last is stored by OK as a name format number, where Full is 6, VeryFull 7,
// Formal 10 and anything else, Informal included, 9.
void NamesDisplayPage(OptionControls& controls)
{
    // The doubled ampersand in the first caption is how Qt button texts write a plain one; a
    // single ampersand there would mark the next letter as a keyboard shortcut.
    PageBuilder(controls, 5)
        .frame(QS("Frame10"), QS("Default team naming"))
        .option(QS("team"), QS("cbTeamFromList"), QS("As a player list (eg. Bob, Carol, Ted && Alice)"))
        .option(QS("team"), QS("cbTeamFromCap"), QS("Using captain's name (eg.Bob's team)"))
        .frame(QS("Frame9"), QS("In Result Report"))
        .option(QS("reports"), QS("oLookupInReports"), QS("Include look-up list"))
        .option(QS("reports"), QS("oNumbersInReports"), QS("Only include competitors' numbers"))
        .option(QS("reports"), QS("oInitsInReports"), QS("Include competitors' initials"))
        .option(QS("reports"), QS("oNamesInReports"), QS("Include competitors' names"))
        .frame(QS("Frame8"), QS("When Printing"))
        .option(QS("printing"), QS("oNumbersWhenPrinting"), QS("Only include competitors' numbers"))
        .option(QS("printing"), QS("oInitsWhenPrinting"), QS("Include competitors' initials"))
        .option(QS("printing"), QS("oNamesWhenPrinting"), QS("Include competitors' names"))
        .frame(QS("Frame5"), QS("Display competitor names using:"))
        .option(QS("names"), QS("Full"), QS("First name last name (John Smith)"))
        .option(QS("names"), QS("VeryFull"), QS("Full name (John Henry Smith)"))
        .option(QS("names"), QS("Formal"), QS("Formal (Smith, John Henry)"))
        .option(QS("names"), QS("Informal"), QS("First name or nickname (John)"))
        .frame(QS("CompSpecificOptionsFrame"), QS("Pairs competition options"))
        .check(QS("OmitBoardCounts"),
               QS("Omit board counts from results if everyone has played the same number of boards."))
        .check(QS("IncludeMovementName"), QS("Include movement name in results summary."))
        .frame(QS("Frame6"), QS("Supress duplicate surnames:"))
        .check(QS("TransferSurnames"), QS("Supress duplicate surnames"))
        .label(QS("Label9"), QS("Eg. \"David Jones\" and \"Alice Jones\""))
        .label(QS("Label25"), QS("will be displayed as \"David & Alice Jones\""))
        .onPage()
        .label(QS("Label22"),
               QS("Note:  You can override display options for specific competitors using the names input window"));
}

// These are toggles and not check boxes because both states need wording. With oBmNS off, results
// are taken from declarer's side, and with it on from NS; neither reading could be guessed from
// the other's caption.
void WirelessPage(OptionControls& controls)
{
    // EditBM2 leads to a window that belongs to another subsystem, so the button is of use only
    // while the dialog has been given that window through its bm2 pointer.
    PageBuilder(controls, 6)
        .button(QS("EditBM2"), QS("Edit options for Bridgemate 2 and Android Trickpost"))
        .toggle(QS("oBmShowPrevious"), QS("Hide previous results"), QS("Show previous results"))
        .toggle(QS("oBmRepeatResults"), QS("Don't repeat results"), QS("Repeat results"))
        .toggle(QS("oBmNS"), QS("Results from declarer perspective"), QS("Results from NS perspective"))
        .toggle(QS("oBmLead"), QS("Don't input lead card"), QS("Input lead card"))
        .toggle(QS("oBmHideBoardList"), QS("Retain board list at end of session"),
                QS("Hide board list at end of session"))
        .label(QS("Label35"), QS("Options common to all wireless systems. Options specific to particular systems can "
                                 "be set when you start wireless scoring"));
}

// The slave folder typed here matters to two storing steps: StoreSlaving() keeps it and makes it
// if needed, and StoreP2P() joins the relative path from the P2P page to it. Left blank, it makes
// OK untick cbSlavingEnabled.
void ClubPage(OptionControls& controls)
{
    // The Duplimate folder has a frame of its own, and onPage() then puts the slaving controls
    // outside it. DbOnlyFrame groups the boxes that need the club database, so they can be treated
    // as one set.
    PageBuilder(controls, 7)
        .frame(QS("Frame14"), QS("Duplimate Integration"))
        .label(QS("Label34"), QS("Root folder for Duplimate files"))
        .text(QS("tbDmRootFolder"))
        .button(QS("DmFolderBrowse"), QS("Browse"))
        .onPage()
        .label(QS("Label26"), QS("Slave folder:"))
        .text(QS("tbSlaveFolder"))
        .button(QS("BrowseSlaveFolder"), QS("Browse"))
        .check(QS("cbSlavingEnabled"), QS("Slaving enabled"))
        .check(QS("cbDontSlaveThisComp"), QS("To disble slaving for current competition only, check this box:"))
        .frame(QS("DbOnlyFrame"), QS("These options are only available when running in Database Mode:"))
        .check(QS("KeepInDatabase"), QS("Store result in club database"))
        .check(QS("IncludeInHandicaps"),
               QS("Include in future handicap calculations (only applies to pairs-scored competitions)"));
}

// The text box, the two buttons and the label lbDoesntExist all concern the autosave folder. OK
// checks that folder again by itself while cbAutoSave is ticked, so a missing folder is noticed
// even if the director ignores the label.
void SettingsPage(OptionControls& controls)
{
    PageBuilder(controls, 8)
        .check(QS("OwnSettings"), QS("Ignore filed options"))
        .label(QS("Label24"),
               QS("To ignore filed options and always maintain your explicitly set options, check the above box."))
        .label(QS("Label23"), QS("Some settings, such as name display options, are saved when you save your results "
                                 "to file.  If you a open a results file, your current options settings will be "
                                 "changed to those which were in effect when the file was saved."))
        .check(QS("cbAutoSave"), QS("AutoSave to folder:"))
        .text(QS("tbAutoSave"))
        .button(QS("asBrowse"), QS("Browse"))
        .button(QS("CreateAs"), QS("Create Folder"))
        .label(QS("lbDoesntExist"), QS("Auto-save folder does not exist"))
        .label(QS("Label33"), QS("Note: AutoSave is the feature that constantly takes backup copies of your results "
                                 "to date to protect you from power failure. This should not be confused with the "
                                 "slaving feature on the Club tab."));
}

// Two folders are typed here and they follow different rules. The automatic folder may be blank,
// relative or absolute, and OK offers to create it when it is absolute; the slave path is always
// taken as lying below the slave folder of the Club page.
void P2PPage(OptionControls& controls)
{
    // Ticking cbRateable for a handicapped event makes OK ask for confirmation. Ticking
    // cbP2PAutoGenerate when it was off at opening makes OK show the report's default details, if
    // that window is available.
    PageBuilder(controls, 9)
        .label(QS("Label27"),
               QS("To conform to the English Bridge Union's  (EBU) Pay To Play (P2P) scheme, you need to submit a "
                  "results report to the EBU for every competition you run. The options below can be used to "
                  "generate a P2P report file automatically for every competition. The report will be generated "
                  "whenever you save results to file."))
        .check(QS("cbRateable"), QS("Rateable for National Grading System"))
        .check(QS("cbP2PAutoGenerate"), QS("Automatically generate a P2P report file when saving results."))
        .frame(QS("Frame12"), QS("Folder to use for automatically generated P2P reports"))
        .label(QS("Label28"), QS("You can choose to create your P2P result reports in the same folder as the "
                                 "corresponding results file, in a subfolder of the results file folder, or keep "
                                 "all P2P reports together in a common folder. See Help (press F1) for details."))
        .label(QS("Label31"),
               QS("Leave this box empty to store P2P reports with results, or type explicit or relative path:"))
        .text(QS("tbP2PAutoFolder"))
        .button(QS("BrowseP2PAutoFolder"), QS("Browse"))
        .frame(QS("Frame13"), QS("Slave folder relative path"))
        .label(QS("Label32"), QS("If you are using the slave folder feature (see Club tab) a second copy of the P2P "
                                 "report will always be created in the slave folder or a subfolder thereof. If you "
                                 "want to use a subfolder of the slave folder, type a relative path in the box "
                                 "below, othewise leave it empty."))
        .text(QS("tbP2PSlaveRelativePath"))
        .button(QS("BrowseP2PSlaveRelativeFolder"), QS("Browse"));
}

#undef QS

}  // namespace

// The caption at index i belongs to page i + 1. Moving or adding a tab means changing the page
// number passed to PageBuilder in the matching function as well.
QStringList CompetitionOptions::TabCaptions()
{
    return {QStringLiteral("Competition Type"),
            QStringLiteral("Scoring"),
            QStringLiteral("Entering Results"),
            QStringLiteral("Master Points"),
            QStringLiteral("Names/Display"),
            QStringLiteral("Wireless"),
            QStringLiteral("Club"),
            QStringLiteral("Settings"),
            QStringLiteral("P2P")};
}

// Where a control appears is decided by the number inside each page function, not by the order of
// these calls. They all fill one collection that is searched by name alone, so a name must be
// unique across all nine pages, not just within its own.
void CompetitionOptions::BuildPages()
{
    CompetitionTypePage(controls_);
    ScoringPage(controls_);
    EnteringResultsPage(controls_);
    MasterPointsPage(controls_);
    NamesDisplayPage(controls_);
    WirelessPage(controls_);
    ClubPage(controls_);
    SettingsPage(controls_);
    P2PPage(controls_);
}

}  // namespace qm

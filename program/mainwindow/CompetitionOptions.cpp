/*
 * Fills the controls of the options dialog from the current event, the registry and the main
 * window, and keeps dependent controls in step as values change. The constructor builds the pages
 * and fills in the machine-wide settings; Initialise then makes typeSettings_, which the event and
 * settings filling rely on. Filling and user changes go through the same setters (SetChecked,
 * Choose, SetValue, SetText), so a setter's side effects also run while the dialog is being
 * filled. The shared Loading flag holds back those that would override what is being loaded.
 * Choosing a scoring method leads to RefreshTypeDependentOptions, which shows the extended options
 * of the resulting competition type.
 */
#include "program/mainwindow/CompetitionOptions.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/files/EventModel.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"
#include "program/foundation/StandardVpScales.h"
#include "program/foundation/TeamsScoring.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/names/Membership.h"
#include "program/names/NamesWindows.h"

#include <QDir>

#include <algorithm>

namespace qm {

namespace {

// Reads the per-user and machine-wide values of the program's key.
struct Values {
    // Held by reference, so a Values must not outlive the registry it reads; here each one is a
    // local of the method that uses it.
    Registry& registry;
    QString user(const QString& name, const QString& fallback = QString()) const
    {
        return registry.GetRegString(Hive::CurrentUser, kProgramKey, name, fallback);
    }
    qint32 userLong(const QString& name, qint32 fallback) const
    {
        return registry.GetRegLong(Hive::CurrentUser, kProgramKey, name, fallback);
    }
    QString machine(const QString& name) const
    {
        return registry.GetRegString(Hive::LocalMachine, kProgramKey, name, QString());
    }
    qint32 machineLong(const QString& name, qint32 fallback) const
    {
        return registry.GetRegLong(Hive::LocalMachine, kProgramKey, name, fallback);
    }
};

// Lets Press decide whether the text in a folder box can serve as the chooser's starting point.
bool IsAbsoluteFolder(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

// Splits at either kind of slash and drops empty parts, so leading, doubled and trailing
// separators make no difference: "C:\Slave\\P2P/" gives "C:", "Slave", "P2P".
QStringList Components(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

// Ties each extended option code to its control. The third field is false in the rows where the
// control is on when the code is absent, XD and XH. The table is static, so the returned span
// stays valid.
std::span<const OwnedCode> OwnedCodes()
{
    static constexpr OwnedCode kCodes[] = {
        {"BR", "oBmShowPrevious", true},
        {"BA", "oBmRepeatResults", true},
        {"BN", "oBmNS", true},
        {"BL", "oBmLead", true},
        {"BH", "oBmHideBoardList", true},
        {"XD", "KeepInDatabase", false},
        {"XS", "cbDontSlaveThisComp", true},
        {"XH", "IncludeInHandicaps", false},
        {"PN", "oNamesWhenPrinting", true},
        {"PI", "oInitsWhenPrinting", true},
        {"RN", "oNamesInReports", true},
        {"RI", "oInitsInReports", true},
        {"RL", "oLookupInReports", true},
        {"TL", "cbTeamFromList", true},
        {"SV", "cbSwissVP", true},
        {"HP", "cbACBLAlways", true},
    };
    return kCodes;
}

// Pairs single bits of the type's option word with their controls. Seat order is not among them
// because it is a masked field, which FillSettings reads separately.
std::span<const OptionWordBit> OptionWordBits()
{
    // clang-format off
    static constexpr OptionWordBit kBits[] = {
        {kPureNumericResultsBit, "AcceptPureNumeric"},
        {kRankTeamsOnVpsBit, "cbRankOnVP"},
        {kUseEblVpScaleBit, "cbUseEBL_WBF"},
        {kRoundAggregateAveragesBit, "RoundAggregateAverages"},
        {kOmitBoardCountsBit, "OmitBoardCounts"},
        {kMovementNameInReportsBit, "IncludeMovementName"},
        {kOwnDisplaySettingsBit, "OwnSettings"},
    };
    // clang-format on
    return kBits;
}

// One has its own wording, singular and without a number; 3 gives "Top 3 and Bottom 3 Scores".
QString IgnoreCountText(int count)
{
    if (count == 1)
        return QStringLiteral("Top and Bottom Score");
    const QString n = QString::number(count);
    return QStringLiteral("Top ") + n + QStringLiteral(" and Bottom ") + n + QStringLiteral(" Scores");
}

// With the slave folder "C:/Slave", "C:/Slave/P2P/Club" becomes "P2P/Club", and
// "D:/Reports/Web/May", which lies elsewhere, loses its first two components and becomes
// "Web/May". Choosing the slave folder itself gives an empty string.
QString RelativeToSlaveFolder(const QString& slaveFolder, const QString& chosen)
{
    QStringList slave = Components(slaveFolder);
    QStringList rest = Components(chosen);
    // mid returns a shorter list when the chosen path has fewer components, so the comparison then
    // simply fails. It is case-sensitive, but a path differing only in case loses the same number
    // of components in the loop below and ends up the same.
    if (rest.mid(0, slave.size()) == slave)
        return rest.mid(slave.size()).join(QLatin1Char('/'));
    // Elsewhere: as many leading components go as the slave folder has.
    while (!slave.isEmpty() && !rest.isEmpty()) {
        // Both lists shrink together and the loop ends when either is empty, so a chosen path no
        // longer than the slave folder's yields an empty result.
        slave.removeFirst();
        rest.removeFirst();
    }
    return rest.join(QLatin1Char('/'));
}

CompetitionOptions::CompetitionOptions(MainState& main, Prompter& prompter, FolderChooser& folders, NamesWindows& names,
                                       MasterPointHost* calculators)
    : main_(main), prompter_(prompter), folders_(folders), names_(names),
      masterPoints_(controls_, Loading, prompter, calculators)
{
    // The pages come first because SetUp looks controls up by name and reads their kind and
    // captions.
    BuildPages();
    SetUp();
}

CompetitionOptions::~CompetitionOptions() = default;

// Once, when the window is first made.
void CompetitionOptions::SetUp()
{
    Values values{main_.program.registry};
    // While this is set, SetText leaves cbSlavingEnabled alone. Its tick has to come from the
    // stored bit, not from the mere presence of a folder.
    Loading = true;
    controls_[QStringLiteral("MPCalculatorOptions")].visible = false;
    SetText(QStringLiteral("tbSlaveFolder"), values.machine(QStringLiteral("Slave Folder")));
    SetText(QStringLiteral("tbDmRootFolder"), values.machine(QStringLiteral("Duplimate Folder")));
    OptionControl& slaving = controls_[QStringLiteral("cbSlavingEnabled")];
    // Bit 0 holds the tick, and a missing value counts as off. Whether the control can be used is
    // a separate matter, decided by the folder being non-blank.
    slaving.checked = (values.machineLong(QStringLiteral("Public Options"), 0) & 1) != 0;
    slaving.enabled = !controls_[QStringLiteral("tbSlaveFolder")].text.trimmed().isEmpty();
    masterPoints_.BuildBodyList();
    Loading = false;
    // Ticks written straight to the controls bypass SetChecked, which normally switches a toggle's
    // caption, so the captions are brought into line here.
    for (OptionControl& c : controls_.all())
        if (c.kind == OptionKind::kToggle)
            c.caption = c.checked ? c.onCaption : c.offCaption;
    CurrentPage = 1;
}

void CompetitionOptions::Initialise()
{
    EventModel& event = main_.program.Event();
    // Cancelled is assumed from the start, and nothing in the filling clears it, so the dialog
    // counts as cancelled until something else says otherwise.
    Cancelled = true;
    // Must exist before FillEvent and FillSettings, which use it without a null check. Replacing
    // the object also drops whatever the previous one held.
    typeSettings_ = std::make_unique<cCompTypeRegSettings>(
        main_.program.registry, CompType{event.result.BasicScoringMethod(), event.competition.Individual()});
    SetValue(QStringLiteral("nPlacesScroll"), main_.RoundingDecimals);
    SetValue(QStringLiteral("nIMPPlacesScroll"), main_.IMPRoundingDecimals);
    masterPoints_.Open(event);
    // IMP method 5 is treated as teams scoring: it swaps the two score panels and greys the
    // handicap and Evenwright controls.
    const bool teams = event.result.IMPCalculationMethod() == 5;
    controls_[QStringLiteral("TeamScoreOptions")].visible = teams;
    controls_[QStringLiteral("NormalScoreOptions")].visible = !teams;
    controls_[QStringLiteral("cbHandicapped")].enabled = !teams;
    // In text-file mode the button says why there is nothing to show.
    controls_[QStringLiteral("ShowEvenwright")].enabled = !teams;
    controls_[QStringLiteral("EditBM2")].enabled = bm2 != nullptr;
    // FillEvent goes first: choosing the method sets the scoring type in typeSettings_, and
    // FillSettings then asks that object for its option word.
    FillEvent();
    FillSettings();
}

// What the current event decides.
void CompetitionOptions::FillEvent()
{
    EventModel& event = main_.program.Event();
    const cCompetition& c = event.competition;
    SetValue(QStringLiteral("MaxStReplaysScroll"), c.SwissTeamsMaxRematches);
    // 2 is individual, 1 a forced Mitchell and 0 ordinary pairs. Individual is tested first, so it
    // wins if both hold. The value is kept as the type the dialog opened with.
    OpeningCompetitionType = c.Individual() ? 2 : c.ForcedMitchell() ? 1 : 0;
    Choose(OpeningCompetitionType == 2   ? QStringLiteral("ctIndividual")
           : OpeningCompetitionType == 1 ? QStringLiteral("ct2WinnerMitchell")
                                         : QStringLiteral("ctPairs"));
    // The competition type can be changed only while the event counts as empty; otherwise the
    // three buttons are greyed and the caption explaining this appears.
    const bool empty = event.result.IsEmpty(true);
    for (const char* type : {"ctPairs", "ct2WinnerMitchell", "ctIndividual"})
        controls_[QLatin1String(type)].enabled = empty;
    controls_[QStringLiteral("CantChangeCaption")].visible = !empty;
    SetChecked(QStringLiteral("cbRateable"), c.IsRateable);
    Choose(c.TeamsScoringMethod == TeamsScoring::kOppositeNumber ? QStringLiteral("oOppositeNumber")
           : c.TeamsScoringMethod == TeamsScoring::kCrossImp     ? QStringLiteral("oCrossImp")
                                                                 : QStringLiteral("oAddThenImp"));
    FillScoringMethod();
    RefreshTypeDependentOptions();
    SetChecked(QStringLiteral("cbACBLinThis"), c.ACBLPairsScoring);
    SetChecked(QStringLiteral("cbHandicapped"), c.IsHandicapped);
    SetChecked(QStringLiteral("cbBarometer"), c.BarometerEntryOrder);
    controls_[QStringLiteral("CompSpecificOptionsFrame")].caption =
        c.Individual() ? QStringLiteral("Individual competition options") : QStringLiteral("Pairs competition options");
    SetChecked(QStringLiteral("TransferSurnames"), c.TransferSurname);
    // Formats 1 and 9 share one button, and a number not listed here shows as Full.
    Choose(c.NameFormat == 1 || c.NameFormat == 9 ? QStringLiteral("Informal")
           : c.NameFormat == 7                    ? QStringLiteral("VeryFull")
           : c.NameFormat == 10                   ? QStringLiteral("Formal")
                                                  : QStringLiteral("Full"));
    SetChecked(QStringLiteral("cbBoardSort"), event.result.SortOrder() == 0);
    SetChecked(QStringLiteral("cbStratified"), c.Stratified());
    // The slave copy is made or not for this type as its extended options say.
    SetChecked(QStringLiteral("cbDontSlaveThisComp"), typeSettings_->ExtendedOption(QStringLiteral("XS")));
}

// The extremes and the scoring method. With the average Butler that ignores
// extremes the count is the event's own, which OK stores.
void CompetitionOptions::FillScoringMethod()
{
    const cResult& result = main_.program.Event().result;
    Values values{main_.program.registry};
    const int imp = result.IMPCalculationMethod();
    // Without this, setting the count would make ShowIgnoreCount choose the average Butler and
    // tick IgnoreExtremes. A match-point event would get its own method back below but keep the
    // stray tick.
    Loading = true;
    // Other methods show the user's stored count, or 1 when none is stored. SetValue then clamps
    // either figure to the spin control's limits.
    const int count = result.Scoring() == ScoringMethod::kImps && imp == 3
                          ? result.ExtremesToIgnore()
                          : values.userLong(QStringLiteral("Ignore"), 1);
    SetValue(QStringLiteral("ExtremeSpin"), count);
    Loading = false;
    switch (result.Scoring()) {
    case ScoringMethod::kAggregate:
        Choose(QStringLiteral("smAggregate"));
        return;
    case ScoringMethod::kImps:
        // Methods 2 and 3 are both the average Butler, 3 being the one that ignores extremes. Of
        // the rest, 4 is the halfway Butler and anything else, including 5, shows as the field
        // Butler.
        if (imp == 2 || imp == 3) {
            Choose(QStringLiteral("smAverageButler"));
            SetChecked(QStringLiteral("IgnoreExtremes"), imp == 3);
        } else {
            Choose(imp == 4 ? QStringLiteral("smHalfwayButler") : QStringLiteral("smFieldButler"));
        }
        return;
    case ScoringMethod::kMatchPoints:
        break;
    }
    Choose(QStringLiteral("smStandard"));
}

// What the settings and the main window decide.
void CompetitionOptions::FillSettings()
{
    Values values{main_.program.registry};
    // The comparison ignores case, and text that is neither Individual nor Mitchell falls back to
    // the normal start.
    const QString startup = values.user(QStringLiteral("Startup Competition"), QStringLiteral("Pairs"));
    Choose(startup.compare(QStringLiteral("Individual"), Qt::CaseInsensitive) == 0 ? QStringLiteral("StartupIndividual")
           : startup.compare(QStringLiteral("Mitchell"), Qt::CaseInsensitive) == 0 ? QStringLiteral("StartupMitchell")
                                                                                   : QStringLiteral("StartupNormal"));
    SetChecked(QStringLiteral("oStartupHandicapped"), (values.userLong(QStringLiteral("Initial Options"), 0) & 1) != 0);
    const qint32 word = typeSettings_->GetOptions();
    // The order is compared as a whole field under its mask; any value other than NSWE shows as
    // NSEW.
    Choose((word & kSeatOrderMask) == kOrderNSWE ? QStringLiteral("OrderNSWE") : QStringLiteral("OrderNSEW"));
    for (const OptionWordBit& b : OptionWordBits())
        SetChecked(QLatin1String(b.control), (word & TypeOptionMask(b.bit)) != 0);
    // The tick is set before the path on purpose. Ticking with an empty box fills in the default
    // directory, but the SetText that follows puts the real path there and, if that is empty,
    // clears the tick. In the reverse order, auto-save with no path would come up ticked with the
    // default directory.
    SetChecked(QStringLiteral("cbAutoSave"), main_.AutosaveEnabled);
    SetText(QStringLiteral("tbAutoSave"), main_.AutosavePath);
    AutoP2PAtOpening = (values.userLong(QStringLiteral("P2P Options"), 0) & 1) != 0;
    SetChecked(QStringLiteral("cbP2PAutoGenerate"), AutoP2PAtOpening);
    SetText(QStringLiteral("tbP2PAutoFolder"), values.user(QStringLiteral("P2P Auto Folder")));
    SetText(QStringLiteral("tbP2PSlaveRelativePath"), values.user(QStringLiteral("P2P Slave Folder")));
}

// Runs whenever a scoring method is chosen. It points typeSettings_ at the resulting type,
// refreshes the extended options and rewrites the controls that show them, so ticks changed there
// beforehand give way to what the settings hold.
void CompetitionOptions::RefreshTypeDependentOptions()
{
    // Before Initialise has run there are no settings to show.
    if (!typeSettings_)
        return;
    const QString method = controls_.chosen(QStringLiteral("method"));
    typeSettings_->ScoringMethod = ChosenType();
    const bool matchPoints = typeSettings_->ScoringMethod == BasicScoring::kMatchPoints;
    controls_[QStringLiteral("cbACBLinThis")].enabled = matchPoints;
    typeSettings_->RefreshExtendedOptions();
    controls_[QStringLiteral("IgnoreExtremes")].enabled = method == QLatin1String("smAverageButler");
    controls_[QStringLiteral("RoundAggregateAverages")].enabled = method == QLatin1String("smAggregate");
    // During loading just the enabling above is done; ticks and choices stay as they are.
    if (Loading)
        return;
    const cCompTypeRegSettings& type = *typeSettings_;
    auto has = [&](const char* code) { return type.ExtendedOption(QLatin1String(code)); };
    OptionControl& db = controls_[QStringLiteral("DbOnlyFrame")];
    OptionControl& keep = controls_[QStringLiteral("KeepInDatabase")];
    OptionControl& include = controls_[QStringLiteral("IncludeInHandicaps")];
    const Membership* membership = main_.program.membership.get();
    db.enabled = membership && membership->DatabaseMode();
    keep.enabled = db.enabled;
    // XD and XH record a refusal, so a missing code means ticked. In database mode under match
    // points, with neither code present, both boxes come up ticked; outside database mode both are
    // greyed and clear. The fields are written directly because SetChecked on KeepInDatabase would
    // enable IncludeInHandicaps whatever the scoring type.
    keep.checked = db.enabled && !has("XD");
    include.enabled = db.enabled && matchPoints;
    include.checked = include.enabled && !has("XH");
    // The first code present wins, so PN beats PI, and with neither the choice is numbers. The
    // report choice below works the same way with RN, RI and RL.
    Choose(has("PN")   ? QStringLiteral("oNamesWhenPrinting")
           : has("PI") ? QStringLiteral("oInitsWhenPrinting")
                       : QStringLiteral("oNumbersWhenPrinting"));
    Choose(has("TL") ? QStringLiteral("cbTeamFromList") : QStringLiteral("cbTeamFromCap"));
    Choose(has("RN")   ? QStringLiteral("oNamesInReports")
           : has("RI") ? QStringLiteral("oInitsInReports")
           : has("RL") ? QStringLiteral("oLookupInReports")
                       : QStringLiteral("oNumbersInReports"));
    // has() is passed on unreversed here, which suits codes whose presence means ticked.
    // KeepInDatabase and IncludeInHandicaps mean the opposite and so have their own lines above.
    for (const OwnedCode& owned : OwnedCodes())
        if (controls_[QLatin1String(owned.control)].kind == OptionKind::kToggle || QLatin1String(owned.code) == "SV"
            || QLatin1String(owned.code) == "HP")
            SetChecked(QLatin1String(owned.control), has(owned.code));
}

// The kind of competition the pages choose: teams by how they rank, else by the
// scoring method.
BasicScoring CompetitionOptions::ChosenType() const
{
    const QString method = controls_.chosen(QStringLiteral("method"));
    // The event itself says whether it is for teams; in that case the method buttons play no part.
    if (main_.program.Event().competition.IsTeams())
        return controls_[QStringLiteral("cbRankOnVP")].checked ? BasicScoring::kTeamsVps : BasicScoring::kTeamsImps;
    if (method == QLatin1String("smAggregate"))
        return BasicScoring::kAggregate;
    // No method chosen yet counts as match points. What remains after this test is the three
    // Butler buttons, all of them pairs IMPs.
    if (method == QLatin1String("smStandard") || method.isEmpty())
        return BasicScoring::kMatchPoints;
    return BasicScoring::kPairsImps;
}

void CompetitionOptions::ChooseTab(int page)
{
    // Pages are numbered from 1 to 9; any other number leaves the current page as it was.
    if (page >= 1 && page <= 9)
        CurrentPage = page;
}

// Sets one control and its knock-on effects, without clearing others in a group, which is left to
// Choose. Loading is not consulted, so these effects also happen during filling.
void CompetitionOptions::SetChecked(const QString& name, bool checked)
{
    OptionControl& c = controls_[name];
    c.checked = checked;
    if (c.kind == OptionKind::kToggle)
        c.caption = checked ? c.onCaption : c.offCaption;
    if (name == QLatin1String("oBmShowPrevious")) {
        controls_[QStringLiteral("oBmRepeatResults")].visible = checked;
    } else if (name == QLatin1String("KeepInDatabase")) {
        OptionControl& include = controls_[QStringLiteral("IncludeInHandicaps")];
        include.enabled = checked;
        // Clearing KeepInDatabase clears this tick too; ticking it again enables the box but does
        // not bring the old tick back.
        if (!checked)
            include.checked = false;
    } else if (name == QLatin1String("cbAutoSave") && checked) {
        // Both branches end in the folder check, since SetText on this box reaches it through
        // AutosaveTextChanged.
        if (controls_[QStringLiteral("tbAutoSave")].text.isEmpty())
            SetText(QStringLiteral("tbAutoSave"), main_.DefaultDirectory);
        else
            CheckAutosaveFolder();
    } else if (name.startsWith(QLatin1String("MpCheckOption"))) {
        masterPoints_.Changed(name);
    }
}

void CompetitionOptions::Choose(const QString& name)
{
    controls_.choose(name);
    // Just the method group triggers a refresh. The refresh itself calls Choose for other groups,
    // so choosing a method button from inside it would recurse without end.
    if (controls_[name].group == QLatin1String("method"))
        RefreshTypeDependentOptions();
}

void CompetitionOptions::SetValue(const QString& name, int value)
{
    OptionControl& c = controls_[name];
    // A value outside the control's limits moves to the nearest one, and the label shows the
    // clamped figure rather than the one asked for. The minimum must not exceed the maximum, as
    // std::clamp requires.
    c.value = std::clamp(value, c.minimum, c.maximum);
    const QString shown = QString::number(c.value);
    if (name == QLatin1String("nPlacesScroll"))
        controls_[QStringLiteral("nPlaces")].caption = shown;
    else if (name == QLatin1String("nIMPPlacesScroll"))
        controls_[QStringLiteral("nIMPPlaces")].caption = shown;
    else if (name == QLatin1String("MaxStReplaysScroll"))
        controls_[QStringLiteral("MaxSTReplays")].caption = shown;
    else if (name == QLatin1String("ExtremeSpin"))
        ShowIgnoreCount();
}

void CompetitionOptions::ShowIgnoreCount()
{
    controls_[QStringLiteral("IgnoreCount")].caption = IgnoreCountText(controls_[QStringLiteral("ExtremeSpin")].value);
    if (Loading)
        return;
    // Changing the count by hand implies the method that uses it. Choosing the average Butler also
    // enables IgnoreExtremes through the refresh, so it is then ticked as a usable box.
    Choose(QStringLiteral("smAverageButler"));
    SetChecked(QStringLiteral("IgnoreExtremes"), true);
}

void CompetitionOptions::SetText(const QString& name, const QString& text)
{
    // Stored before the branches below, because the auto-save check reads the text back from the
    // control.
    controls_[name].text = text;
    if (name == QLatin1String("tbSlaveFolder")) {
        if (Loading)
            return;
        OptionControl& slaving = controls_[QStringLiteral("cbSlavingEnabled")];
        // Entering a folder both enables and ticks slaving, and clearing it undoes both. Text of
        // spaces alone counts as blank.
        slaving.enabled = !text.trimmed().isEmpty();
        slaving.checked = slaving.enabled;
    } else if (name == QLatin1String("tbAutoSave")) {
        AutosaveTextChanged();
    } else if (name.startsWith(QLatin1String("MpTextOption"))) {
        masterPoints_.Changed(name);
    }
}

// Emptying the box turns auto-save off, but filling it does not turn it on.
void CompetitionOptions::AutosaveTextChanged()
{
    if (controls_[QStringLiteral("tbAutoSave")].text.isEmpty())
        controls_[QStringLiteral("cbAutoSave")].checked = false;
    CheckAutosaveFolder();
}

void CompetitionOptions::CheckAutosaveFolder()
{
    const QString folder = controls_[QStringLiteral("tbAutoSave")].text;
    // An empty box is not reported as a missing folder, so neither the message nor the CreateAs
    // button appears for it.
    const bool missing = !folder.isEmpty() && !FolderExists(folder);
    controls_[QStringLiteral("lbDoesntExist")].visible = missing;
    controls_[QStringLiteral("CreateAs")].visible = missing;
}

void CompetitionOptions::Select(const QString& name, int index)
{
    OptionControl& c = controls_[name];
    // An index outside the list becomes -1, meaning no selection.
    c.current = index >= 0 && index < c.items.size() ? index : -1;
    masterPoints_.Changed(name);
}

// Buttons without a branch of their own go to the master-point pages. That includes EditBM2 when
// bm2 is null, since its branch tests both.
void CompetitionOptions::Press(const QString& name)
{
    if (name == QLatin1String("CreateAs"))
        CreateAutosaveFolder();
    else if (name == QLatin1String("asBrowse"))
        Browse(QStringLiteral("tbAutoSave"), QStringLiteral("Select Auto-save Folder"),
               controls_[QStringLiteral("tbAutoSave")].text);
    else if (name == QLatin1String("BrowseSlaveFolder"))
        Browse(QStringLiteral("tbSlaveFolder"), QStringLiteral("Select Slave Folder"),
               controls_[QStringLiteral("tbSlaveFolder")].text);
    else if (name == QLatin1String("BrowseP2PAutoFolder")) {
        // Relative text is no use as a starting point, so the chooser is then given an empty one.
        const QString text = controls_[QStringLiteral("tbP2PAutoFolder")].text;
        Browse(QStringLiteral("tbP2PAutoFolder"), QStringLiteral("Select P2P Report Folder"),
               IsAbsoluteFolder(text) ? text : QString());
    } else if (name == QLatin1String("DmFolderBrowse")) {
        const QString text = controls_[QStringLiteral("tbDmRootFolder")].text;
        // Offered as the start only when the box is empty and this folder exists; otherwise the
        // box's own text is used.
        const QString bos = QDir::homePath() + QStringLiteral("/Duplimate/BOS");
        Browse(QStringLiteral("tbDmRootFolder"), QStringLiteral("Select Duplimate Folder"),
               text.isEmpty() && FolderExists(bos) ? bos : text);
    } else if (name == QLatin1String("BrowseP2PSlaveRelativeFolder"))
        BrowseP2PSlaveRelativeFolder();
    else if (name == QLatin1String("EditBM2") && bm2)
        bm2->EditOptions(controls_[QStringLiteral("oBmLead")].checked);
    else if (name == QLatin1String("ShowEvenwright"))
        ShowEvenwright();
    else
        masterPoints_.Changed(name);
}

void CompetitionOptions::CreateAutosaveFolder()
{
    if (!main_.MayMakeAutosaveFolder(controls_[QStringLiteral("tbAutoSave")].text))
        return;
    try {
        CreateHierarchy(controls_[QStringLiteral("tbAutoSave")].text);
    } catch (const Error& e) {
        prompter_.warn(QStringLiteral("Unable to auto save folder"), e.description());
    }
    // Runs after success and failure alike, so the message and the button disappear only if the
    // folder now exists.
    AutosaveTextChanged();
}

void CompetitionOptions::Browse(const QString& box, const QString& title, const QString& start)
{
    const QString chosen = folders_.chooseFolder(title, start);
    // An empty answer keeps the old text. Going through SetText matters for the slave folder,
    // where a new choice also ticks slaving.
    if (!chosen.isEmpty())
        SetText(box, chosen);
}

// The chooser cannot be kept inside the slave folder, so the choice is made relative
// to it afterwards.
void CompetitionOptions::BrowseP2PSlaveRelativeFolder()
{
    // Taken from the box, so a slave folder just typed in is used at once.
    const QString slave = controls_[QStringLiteral("tbSlaveFolder")].text.trimmed();
    if (slave.isEmpty()) {
        prompter_.warn(QStringLiteral("Cannot browse relative path"),
                       QStringLiteral("Unable to browse relative path because the Slave folder is not set. \n\n"
                                      "The Slave folder setting is on the Club tab"));
        return;
    }
    const QString relative = controls_[QStringLiteral("tbP2PSlaveRelativePath")].text.trimmed();
    // With the slave folder "C:/Slave" and "P2P" in the box, the chooser starts in "C:/Slave/P2P".
    const QString start = relative.isEmpty() ? slave : slave + QLatin1Char('/') + relative;
    const QString chosen = folders_.chooseFolder(QStringLiteral("Select P2P Slave Folder"), start);
    if (!chosen.isEmpty())
        SetText(QStringLiteral("tbP2PSlaveRelativePath"), RelativeToSlaveFolder(slave, chosen));
}

void CompetitionOptions::ShowEvenwright()
{
    const Membership* membership = main_.program.membership.get();
    // Checked at the press because Initialise does not look at database mode when it enables the
    // button.
    if (!membership || !membership->DatabaseMode()) {
        prompter_.ask(QStringLiteral("Feature requires club database"),
                      QStringLiteral("Evenwright is Quillmark's mechanism for calculating competitors' handicaps "
                                     "from previous performance.\n\nIt is only available when operating in club "
                                     "database mode."),
                      MsgIcon::Exclamation);
        return;
    }
    names_.EvenwrightSettings();
}

void CompetitionOptions::ClickCancel()
{
    // The master-point pages are told separately, as they handle their own part of the dialog.
    masterPoints_.Cancel();
    Cancelled = true;
}

}  // namespace qm

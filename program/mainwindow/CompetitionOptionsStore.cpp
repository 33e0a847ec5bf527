// What OK stores, in its order: the competition, the results container, the main
// window's fields and the settings.
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/files/EventModel.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"
#include "program/foundation/TeamsScoring.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/mainwindow/CompetitionOptions.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/names/NamesWindows.h"
#include "program/scoring/ScoringSwitch.h"

#include <QDir>

namespace qm {

namespace {

// Shorthand for the registry the program context holds, so every store below goes to the same one.
Registry& Settings(MainState& main)
{
    return main.program.registry;
}

// For values that belong to the person at the machine, kept under the program's key in the current
// user's hive. Values shared by all users, such as Rounding and Slave Folder, are written to the
// local machine hive directly.
void SetUserLong(MainState& main, const char* name, qint32 value)
{
    Settings(main).SetRegLong(Hive::CurrentUser, kProgramKey, QLatin1String(name), value);
}

void SetUser(MainState& main, const char* name, const QString& text)
{
    Settings(main).SetRegString(Hive::CurrentUser, kProgramKey, QLatin1String(name), text);
}

// Sets or clears one bit and leaves the others alone. Bits count from 0: word 5 with bit 1 on
// gives 7, and word 5 with bit 0 off gives 4.
qint32 WithBit(qint32 word, int bit, bool on)
{
    const qint32 mask = qint32(1) << bit;
    return on ? (word | mask) : (word & ~mask);
}

}  // namespace

// The questions that may stop OK, and the autosave folder they may make: all before
// anything is stored, so a stop leaves the event and the settings as they were.
bool CompetitionOptions::AskBeforeStoring()
{
    // A method the assigned scores cannot be carried to is refused; the pages stay open.
    if (const std::optional<ChosenMethod> chosen = ChosenScoring()) {
        // An empty text means the switch can be made. The same ChosenScoring() is used again when
        // StoreCompetition() makes the switch, so what is checked here is what the pages then ask
        // for. Teams events give no chosen method and skip this check.
        const QString refusal = ScoringSwitchRefusal(main_.program.Event().result, chosen->scoring);
        if (!refusal.isEmpty()) {
            prompter_.warn(QStringLiteral("Competition options"), refusal);
            return false;
        }
    }
    OptionControl& rateable = controls_[QStringLiteral("cbRateable")];
    if (rateable.checked && main_.program.Event().competition.IsHandicapped) {
        const MsgAnswer answer = prompter_.ask(
            QStringLiteral("Competition is Handicapped"),
            QStringLiteral("Handicapped competitions should not normally be marked as rateable. Are you sure you wish "
                           "to mark this competition as rateable?"),
            MsgIcon::None, MsgButtons::YesNo, 2);
        if (answer != MsgAnswer::Yes) {
            // Unticked before returning, so the dialog stays open showing the change and the next
            // OK passes this question without asking again.
            rateable.checked = false;
            return false;
        }
    }
    OptionControl& autoSave = controls_[QStringLiteral("cbAutoSave")];
    const QString folder = controls_[QStringLiteral("tbAutoSave")].text;
    // Nothing to ask when autosave is off, whatever the folder box says, or when the folder is
    // already there.
    if (!autoSave.checked || FolderExists(folder))
        return true;
    // The three answers part ways: Cancel stops OK and leaves the box ticked, No lets OK go on
    // with autosave switched off, and Yes tries to make the folder.
    const MsgAnswer answer = prompter_.ask(QStringLiteral("Autosave folder not found"),
                                           QStringLiteral("Autosave folder does not exist.  Create it?"), MsgIcon::None,
                                           MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Cancel)
        return false;
    // MayMakeAutosaveFolder() is consulted only after a Yes. If it declines, the outcome is the
    // same as a No: autosave is off and the other options are still stored.
    if (answer != MsgAnswer::Yes || !main_.MayMakeAutosaveFolder(folder)) {
        autoSave.checked = false;
        return true;
    }
    try {
        CreateHierarchy(folder);
    } catch (const Error& e) {
        // A reported failure does not stop OK. The director sees the reason, autosave is switched
        // off, and the rest is stored.
        prompter_.warn(QStringLiteral("Unable to create auto-save folder"), e.description());
        autoSave.checked = false;
        return true;
    }
    // Checked on disk as well, for the case where creation raised no error yet left no folder.
    // Here OK does stop, so another folder can be chosen.
    if (!FolderExists(folder)) {
        prompter_.warn(QStringLiteral("Create Failed"), QStringLiteral("Failed to create Autosave folder ") + folder);
        return false;
    }
    return true;
}

// The order of the steps matters. AskBeforeStoring() comes first because it can still refuse;
// after it each step stores at once, and nothing later makes OK return false. Without type
// settings, which the storing steps use, OK does nothing.
bool CompetitionOptions::ClickOK()
{
    if (!typeSettings_ || !AskBeforeStoring())
        return false;
    EventModel& event = main_.program.Event();
    cCompetition& c = event.competition;
    // The results are of the kind whose options the pages show, as the next scoring
    // finds them: what the competition keeps among that kind's options (stratified)
    // goes there, and a file saved before that scoring carries that kind's options.
    event.result.SetBasicScoringMethod(ChosenType());
    // Set before the report window or the report fields are told, because they take the flag from
    // the competition.
    c.IsRateable = controls_[QStringLiteral("cbRateable")].checked;
    // The report information carries the flag in the results file.
    if (p2pInfo)
        p2pInfo->RateableChanged();
    else
        main_.Commands().report.fields.rateable = c.IsRateable ? 1 : 0;
    if (controls_[QStringLiteral("tbSlaveFolder")].text.trimmed().isEmpty())
        controls_[QStringLiteral("cbSlavingEnabled")].checked = false;
    c.ACBLPairsScoring = controls_[QStringLiteral("cbACBLinThis")].checked;
    StoreSlaving();
    // The calculators' settings are committed here, ahead of the masterPoints_.Store() call that
    // StoreCompetition() makes at its end.
    masterPoints_.Commit(event.result);
    StoreExtendedOptions();
    const bool stratified = controls_[QStringLiteral("cbStratified")].checked;
    // Strata are edited only when the event turns stratified with this OK and has named
    // competitors to place. The test needs the competition's old flag, so it has to stand before
    // SetStratified().
    if (stratified && !c.Stratified() && event.result.AnyNamedCompetitors())
        names_.EditStrata();
    c.SetStratified(stratified);
    // The option word is taken before StoreCompetition(), which may clear the results and set a
    // new format, and is handed to StoreOptionWord() afterwards.
    const qint32 word = typeSettings_->GetOptions();
    // Must come before StoreStartup(), which reads the barometer and surname flags from the
    // competition and not from the pages; the other way round it would store the old ones.
    StoreCompetition();
    StoreStartup();
    StoreOptionWord(word);
    event.result.SetSortOrder(controls_[QStringLiteral("cbBoardSort")].checked ? 0 : 1);
    // Saves what the line before has just set, so the two must stay in this order.
    event.result.SaveSortOrderAsDefaultInRegistry();
    StoreP2P();
    Cancelled = false;
    // Both flags are raised on every OK, without comparing old and new values, so an OK with
    // nothing altered also counts as a change.
    main_.ResultsChangedSinceSave = true;
    main_.ResultsChangedSinceAutosave = true;
    // The conditions are tested from left to right, so the details window opens only when
    // automatic reports were switched on in this dialog and the window exists. Cancelling it
    // undoes the switch.
    if (controls_[QStringLiteral("cbP2PAutoGenerate")].checked && !AutoP2PAtOpening && p2pInfo
        && !p2pInfo->EditDefaults()) {
        prompter_.ask(QStringLiteral("Automatic P2P Reports"),
                      QStringLiteral("Automatic P2P report generation disabled"), MsgIcon::Information);
        // Read back from the registry, since StoreP2P() has already stored the ticked state.
        // Clearing bit 0 turns 1 into 0 and keeps any other bit.
        const qint32 options =
            Settings(main_).GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 0);
        SetUserLong(main_, "P2P Options", options & ~1);
    }
    return true;
}

// These values go to the local machine hive, so they hold for all users of the computer. A folder
// that cannot be made does not stop OK: slaving is stored as off, while the path is still stored
// as typed.
void CompetitionOptions::StoreSlaving()
{
    Registry& registry = Settings(main_);
    const QString slave = controls_[QStringLiteral("tbSlaveFolder")].text.trimmed();
    // The whole word is read first because only bit 0, slaving, is this method's to change; the
    // other bits are written back as they were.
    qint32 options = registry.GetRegLong(Hive::LocalMachine, kProgramKey, QStringLiteral("Public Options"), 0);
    bool slaving = controls_[QStringLiteral("cbSlavingEnabled")].checked;
    if (slaving && !FolderExists(slave)) {
        try {
            CreateHierarchy(slave);
        } catch (const Error& e) {
            prompter_.warn(QStringLiteral("Unable to create slave folder"), e.description());
            slaving = false;
        }
    }
    registry.SetRegLong(Hive::LocalMachine, kProgramKey, QStringLiteral("Public Options"),
                        WithBit(options, 0, slaving));
    registry.SetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Slave Folder"), slave);
    registry.SetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Duplimate Folder"),
                          controls_[QStringLiteral("tbDmRootFolder")].text.trimmed());
}

// Each code the dialog owns is taken out and, when set, put back at the end, so
// the codes stand in the order they were written; other codes stay where they are.
void CompetitionOptions::StoreExtendedOptions()
{
    // Read afresh: the codes the terminals' options (opened from this window) stored
    // meanwhile, such as the lead's validation, stay.
    typeSettings_->RefreshExtendedOptions();
    typeSettings_->WriteThroughUpdates = true;
    for (const OwnedCode& c : OwnedCodes()) {
        // True when the box is in the state that calls for the code. For a code with whenTicked
        // false, an unticked box gives false == false, so the code is set.
        const bool set = controls_[QLatin1String(c.control)].checked == c.whenTicked;
        typeSettings_->ExtendedOption(QLatin1String(c.code), false);
        if (set)
            typeSettings_->ExtendedOption(QLatin1String(c.code), true);
    }
}

// The competition, the results container and the program's values: teams scoring
// to the name format.
void CompetitionOptions::StoreCompetition()
{
    EventModel& event = main_.program.Event();
    cCompetition& c = event.competition;
    cResult& result = event.result;
    Registry& registry = Settings(main_);
    const QString teams = controls_.chosen(QStringLiteral("teams"));
    // The last case also takes in no choice at all, so an empty group counts as adding scores
    // before converting to IMPs.
    c.TeamsScoringMethod = teams == QLatin1String("oCrossImp")         ? TeamsScoring::kCrossImp
                           : teams == QLatin1String("oOppositeNumber") ? TeamsScoring::kOppositeNumber
                                                                       : TeamsScoring::kAddThenImp;
    SetUserLong(main_, "Teams Scoring", StoredTeamsScoring(c.TeamsScoringMethod));
    const auto places = static_cast<qint16>(controls_[QStringLiteral("nPlacesScroll")].value);
    const auto impPlaces = static_cast<qint16>(controls_[QStringLiteral("nIMPPlacesScroll")].value);
    // The same number is kept by the main window, the program context and the competition, and as
    // the machine's default in the registry. All of them are written together here so that none
    // shows a different rounding.
    main_.RoundingDecimals = main_.program.roundingDecimals = places;
    main_.IMPRoundingDecimals = main_.program.impRoundingDecimals = impPlaces;
    c.SetRoundingDecimals(places);
    c.SetIMPRoundingDecimals(impPlaces);
    registry.SetRegLong(Hive::LocalMachine, kProgramKey, QStringLiteral("Rounding"), places);
    registry.SetRegLong(Hive::LocalMachine, kProgramKey, QStringLiteral("IMP rounding"), impPlaces);
    StoreFolders();
    c.SwissTeamsMaxRematches = controls_[QStringLiteral("MaxStReplaysScroll")].value;
    SetUserLong(main_, "Swiss Teams Rematches", c.SwissTeamsMaxRematches);
    // The competition type can change only while the results container counts as empty; otherwise
    // the choice on the page is passed over.
    if (result.IsEmpty(true)) {
        const QString type = controls_.chosen(QStringLiteral("type"));
        // Numbered as OpeningCompetitionType is, so the two can be compared directly: individual
        // 2, one-field Mitchell 1, anything else 0.
        const int chosen = type == QLatin1String("ctIndividual")        ? 2
                           : type == QLatin1String("ct2WinnerMitchell") ? 1
                                                                        : 0;
        if (chosen != OpeningCompetitionType) {
            result.Clear(true);
            // The two flags are individual and one-field Mitchell: choice 2 gives true, false;
            // choice 1 gives false, true; and standard pairs gives false for both. This comes
            // before the scoring switch below, which therefore works on the new format.
            c.SetFormat(chosen == 2, chosen == 1, 0, 0);
            // The new format starts from this machine's defaults; what the director
            // chose for this competition in the dialog stands.
            c.ACBLPairsScoring = controls_[QStringLiteral("cbACBLinThis")].checked;
            c.SetStratified(controls_[QStringLiteral("cbStratified")].checked);
        }
    }
    if (const std::optional<ChosenMethod> chosen = ChosenScoring())
        SwitchScoringMethod(result, chosen->scoring, chosen->impMethod);
    result.SetExtremesToIgnore(controls_[QStringLiteral("ExtremeSpin")].value);
    // Stores the count the results container reports after being set, not the spinner's own value,
    // so the setting agrees with what the event uses.
    SetUserLong(main_, "Ignore", result.ExtremesToIgnore());
    c.IsHandicapped = controls_[QStringLiteral("cbHandicapped")].checked;
    c.BarometerEntryOrder = controls_[QStringLiteral("cbBarometer")].checked;
    const QString format = controls_.chosen(QStringLiteral("names"));
    c.NameFormat = format == QLatin1String("Formal")     ? 10
                   : format == QLatin1String("Full")     ? 6
                   : format == QLatin1String("VeryFull") ? 7
                                                         : 9;
    SetUserLong(main_, "Name Format", c.NameFormat);
    c.TransferSurname = controls_[QStringLiteral("TransferSurnames")].checked;
    masterPoints_.Store(c, result, registry);
}

// Changes nothing, so it can serve both the check before storing and the switch itself. It looks
// at the event's present format, which in StoreCompetition() may have been set a moment earlier.
std::optional<CompetitionOptions::ChosenMethod> CompetitionOptions::ChosenScoring() const
{
    if (main_.program.Event().competition.IsTeams())
        return std::nullopt;
    const QString method = controls_.chosen(QStringLiteral("method"));
    if (method == QLatin1String("smAggregate"))
        return ChosenMethod{ScoringMethod::kAggregate, 0};
    // No button chosen is treated as standard match points.
    if (method.isEmpty() || method == QLatin1String("smStandard"))
        return ChosenMethod{ScoringMethod::kMatchPoints, 0};
    const bool ignore = controls_[QStringLiteral("IgnoreExtremes")].checked;
    // Gives 1 for smFieldButler, 2 for smAverageButler, 3 for smAverageButler with IgnoreExtremes
    // ticked, and 4 for smHalfwayButler. The tick has no effect on the other methods.
    return ChosenMethod{ScoringMethod::kImps, method == QLatin1String("smAverageButler")   ? (ignore ? 3 : 2)
                                              : method == QLatin1String("smHalfwayButler") ? 4
                                                                                           : 1};
}

// The autosave folder serves the rest of the run, and the next one starts with it.
void CompetitionOptions::StoreFolders()
{
    // Stored ahead of the folder check, so switching autosave off takes effect even when the
    // folder box names nothing that exists.
    main_.AutosaveEnabled = controls_[QStringLiteral("cbAutoSave")].checked;
    // A folder that is not there (it could not be made, or was not to be) is not stored:
    // the run and the next start keep the folder they had.
    const QString folder = controls_[QStringLiteral("tbAutoSave")].text;
    if (!FolderExists(folder))
        return;
    main_.AutosavePath = folder;
    SetUser(main_, "Autosave Folder", folder);
    main_.program.recovery->UseFolder(folder);
}

// Builds what the next run starts with. For example, handicaps ticked, barometer off and surnames
// transferred gives 1 + 4 = 5. The barometer and surname bits come from the competition, so
// StoreCompetition() has to run first.
void CompetitionOptions::StoreStartup()
{
    const cCompetition& c = main_.program.Event().competition;
    qint32 startup = 0;
    startup = WithBit(startup, 0, controls_[QStringLiteral("oStartupHandicapped")].checked);
    startup = WithBit(startup, 1, c.BarometerEntryOrder);
    startup = WithBit(startup, 2, c.TransferSurname);
    const QString chosen = controls_.chosen(QStringLiteral("startup"));
    SetUser(main_, "Startup Competition",
            chosen == QLatin1String("StartupNormal")     ? QStringLiteral("Pairs")
            : chosen == QLatin1String("StartupMitchell") ? QStringLiteral("Mitchell")
                                                         : QStringLiteral("Individual"));
    SetUserLong(main_, "Initial Options", startup);
}

void CompetitionOptions::StoreOptionWord(qint32 word)
{
    // The old seat order is removed before the new one is set. With OrderNSWE unticked the bits
    // stay clear, which stands for North, South, East, West.
    word &= ~kSeatOrderMask;
    if (controls_[QStringLiteral("OrderNSWE")].checked)
        word |= kOrderNSWE;
    // Each listed bit is written either way, set or cleared; bits not in the list keep the value
    // they had in the word passed in.
    for (const OptionWordBit& b : OptionWordBits())
        word = WithBit(word, b.bit, controls_[QLatin1String(b.control)].checked);
    typeSettings_->SetOptions(-1, word);
    cCompetition& c = main_.program.Event().competition;
    typeSettings_->ImplementExtendedOptions(c.RecordInDatabase, c.IncludeInHandicaps);
}

void CompetitionOptions::StoreP2P()
{
    SetUserLong(main_, "P2P Options", controls_[QStringLiteral("cbP2PAutoGenerate")].checked ? 1 : 0);
    const QString autoFolder = controls_[QStringLiteral("tbP2PAutoFolder")].text.trimmed();
    SetUser(main_, "P2P Auto Folder", autoFolder);
    // Only an absolute path can be checked now. A relative one depends on where the results file
    // is saved, so it is stored as typed and no folder is offered.
    if (QDir::isAbsolutePath(autoFolder) && !autoFolder.isEmpty())
        OfferToCreateFolder(autoFolder);
    const QString relative = controls_[QStringLiteral("tbP2PSlaveRelativePath")].text.trimmed();
    SetUser(main_, "P2P Slave Folder", relative);
    const QString slave = controls_[QStringLiteral("tbSlaveFolder")].text.trimmed();
    // The relative path means something only below a slave folder, so both must be filled in:
    // D:/Slave and P2P lead to an offer for D:/Slave/P2P.
    if (!slave.isEmpty() && !relative.isEmpty())
        OfferToCreateFolder(slave + QLatin1Char('/') + relative);
}

// By the time this runs the path is already stored. Declining, or a failure to create, leaves the
// setting in place and does not stop OK.
void CompetitionOptions::OfferToCreateFolder(const QString& folder)
{
    if (FolderExists(folder))
        return;
    const MsgAnswer answer = prompter_.ask(
        QStringLiteral("Create Folder?"),
        QStringLiteral("Folder: \n") + folder + QStringLiteral("\ndoes not exist. Would you like to create it?"),
        MsgIcon::Question, MsgButtons::YesNo);
    if (answer == MsgAnswer::No)
        return;
    try {
        CreateHierarchy(folder);
    } catch (const Error&) {
        // Shown below as a folder not made.
    }
    // Testing the disk covers both ways of failing, an error caught above and a creation that
    // ended quietly without a folder, with one message.
    if (!FolderExists(folder))
        prompter_.warn(QStringLiteral("Create folder failed"), QStringLiteral("Failed to create folder \n") + folder);
}

}  // namespace qm

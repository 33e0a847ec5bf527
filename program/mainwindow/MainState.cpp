/*
 * Holds the main window's state without widgets and carries the program from start to close. The
 * constructor builds the command groups over one menu model. StartUp takes the run lock, makes the
 * services and the event, settles settings and folders and opens or recovers the initial file;
 * AfterShown then reports problems and offers kept results. The notifier's fileChanged raises two
 * flags, one for the results file and one for the auto-save, and QueryClose uses the first to
 * decide whether to ask for a save.
 */
#include "program/mainwindow/MainState.h"

#include "platform/AppContext.h"
#include "platform/Error.h"
#include "platform/Settings.h"
#include "program/foundation/DataFolders.h"
#include "program/foundation/Paths.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/Text.h"
#include "program/foundation/UserSettings.h"
#include "program/mainwindow/CommandContext.h"
#include "program/mainwindow/CommandLine.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/FileMenuCommands.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/recovery/RecoveryStore.h"
#include "program/mainwindow/ResultLines.h"
#include "program/names/Membership.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#ifndef QUILLMARK_VERSION
#error "QUILLMARK_VERSION must be defined by the build"
#endif

namespace qm {

namespace {

// Names of the folder settings under the program's key. SettleFolders reads with them and writes a
// moved folder back under the same name, so a changed name would lose the folder the user chose.
const QString kFileFolder = QStringLiteral("File Folder");
const QString kMovementFolder = QStringLiteral("Movement Folder");
const QString kHtmlFolder = QStringLiteral("HTML Folder");
const QString kAutosaveFolder = QStringLiteral("Autosave Folder");

}  // namespace

// The order of building matters: the context takes the file commands, the movement commands take
// the context, and the session and section commands take the movement commands.
MainState::MainState(ProgramContext& context) : program(context)
{
    // First of the notifier's listeners: those after it (the window) see the flags set.
    QObject::connect(&program.notifier, &EventNotifier::fileChanged, &subscriber_, [this] {
        // A change is owed to the results file and to the auto-save alike, so both flags go up
        // together.
        ResultsChangedSinceSave = true;
        ResultsChangedSinceAutosave = true;
    });
    commands_ = std::make_unique<MainFileCommands>(*this);
    context_ = std::make_unique<CommandContext>(program, *commands_, ResultsFileName);
    RegisterFileCommands(Menus.commands, *context_);
    movements_ = std::make_unique<MovementCommands>(*this, *context_);
    movements_->RegisterCommands(Menus);
    sessions_ = std::make_unique<SessionCommands>(*this, *context_, *movements_);
    sessions_->RegisterCommands(Menus);
    sections_ = std::make_unique<SectionCommands>(*this, *context_, *movements_);
    sections_->RegisterCommands(Menus);
    competition_ = std::make_unique<CompetitionCommands>(*this, *context_);
    competition_->RegisterCommands(Menus);
    tools_ = std::make_unique<ToolsCommands>(*this, program, *context_);
    tools_->RegisterCommands(Menus);
    wireless_ = std::make_unique<WirelessCommands>(*this);
    wireless_->RegisterCommands(Menus);
    // Before anything keeps a reference to the program's wireless control.
    wireless_->InstallSession();
    // The program reaches this state through these two pointers, which do not own it; the
    // destructor takes them back.
    program.mainWindowHooks = this;
    program.desk = this;
}

// Clears each pointer only while it still names this object, since another state over the same
// program may have put itself there since.
MainState::~MainState()
{
    if (program.mainWindowHooks == this)
        program.mainWindowHooks = nullptr;
    if (program.desk == this)
        program.desk = nullptr;
}

// The windows are stored before the commands are registered on them, so the commands refer to the
// object kept here. They must not be null, and must be set before StartUp if the file type
// registration is to be offered there.
void MainState::SetToolsWindows(std::unique_ptr<ToolsWindows> windows)
{
    toolsWindows_ = std::move(windows);
    tools_->RegisterWindowCommands(Menus, *toolsWindows_);
}

QString MainState::VersionText()
{
    return QStringLiteral(QUILLMARK_VERSION);
}

void MainState::TraceLine(const QString& text) const
{
    program.trace.TraceLine(text);
}

// Runs the start in a fixed order, because later steps use what earlier ones set. Close is the
// answer when another run holds the lock, or when the named file's read fails or is cancelled;
// otherwise the window may be shown and AfterShown called.
MainState::Outcome MainState::StartUp(const QStringList& arguments, ProgramFilesWarningView& owner)
{
    AppContext& app = program.app;
    Registry& registry = program.registry;

    NoClubDatabase = false;
    const QString version = VersionText();
    program.wireless->Initialise(version);
    const QString initialFile = ReadCommandLine(arguments, app);
    // Must be known before MakeProgramServices, which hands it to the membership.
    NoClubDatabase = app.noMembershipDatabase;
    FirstTimerTick = true;

    // Before anything of this run is written: a second run would write over the trace,
    // the settings and the auto-save of the run that holds the lock.
    const RunStart run = TakeRunLock(initialFile);
    if (run == RunStart::Refused)
        return Outcome::Close;

    program.trace.RestartTraceFile();
    TraceLine(QStringLiteral("Starting Quillmark Vn ") + version);
    if (run == RunStart::AfterCrash)
        TraceLine(QStringLiteral("The last run did not close"));
    if (!settingsProblem_.isEmpty())
        TraceLine(QStringLiteral("Settings not kept: ") + settingsProblem_);
    // A damaged settings file was set aside and started afresh; say so and go on.
    for (const QString& problem : app.settings().loadProblems())
        TraceLine(problem);

    Menus.Item(QStringLiteral("mnuDiag")).visible = false;
    // The menu starts with the item for session 1. SetSessionMenuItems adds the later ones and
    // counts them here.
    SessionMenuItemsLoaded = 1;

    // Comes before the menus and folders are set, as both SetClubDatabaseMenus and SettleFolders
    // ask the membership made here.
    MakeProgramServices();
    EventModel& event = program.NewEvent();

    TraceLine(QStringLiteral("Setting menus"));
    SetClubDatabaseMenus();

    BridgemateProProgramPath =
        registry.GetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Bridgemate Pro"), QString());
    BridgepadProgramPath =
        registry.GetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Bridgepad"), QString());
    PrintFontName =
        registry.GetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Print Font"), QStringLiteral("Arial"));

    TraceLine(QStringLiteral("Clearing result object"));
    event.result.Clear(true);

    bool individual = false;
    bool mitchell = false;
    GetStartupCompetition(app.settings(), individual, mitchell);
    TraceLine(QStringLiteral("Setting competition format"));
    event.competition.SetFormat(individual, mitchell, 0, 0);

    TraceLine(QStringLiteral("Setting competition date"));
    // The date has to be in place before SetDefaultSaveFileName, which builds it into the proposed
    // name.
    SetCompetitionDate(app.clock().now().date());
    TraceLine(QStringLiteral("Date set OK"));

    SetTypeOptions(registry, event.result.CurrentCompType(), 0, 0);

    // Fills the two rounding members that are handed on to the program and to this event just
    // below.
    ReadSettings();
    // Every event scores with them, this one and each one opened or made later.
    program.roundingDecimals = RoundingDecimals;
    program.impRoundingDecimals = IMPRoundingDecimals;
    event.competition.SetRoundingDecimals(RoundingDecimals);
    event.competition.SetIMPRoundingDecimals(IMPRoundingDecimals);
    // Nothing set up so far is the director's work, so neither file is owed anything.
    ResultsChangedSinceSave = false;
    ResultsChangedSinceAutosave = false;

    // Settles AutosavePath, which the next two calls rely on, and DefaultDirectory, which the
    // proposed file name needs.
    SettleFolders(owner);
    CreateAutosaveFolder();
    // The recovery store is told of the folder even when CreateAutosaveFolder has switched
    // auto-save off.
    program.recovery->UseFolder(AutosavePath);

    // Without a name of its own the event takes a proposed one; with this set,
    // SetDefaultSaveFileName would return at once.
    HasResultsFileName = false;
    SetDefaultSaveFileName();

    program.recentFiles.LoadRecentFiles(kProgramKey);
    UpdateRecentFilesMenu();

    program.Event().result.SetCurrentSession(1);

    // The crashed run's auto-save named (opened from the file manager): it was set
    // aside at this start, and is recovered, not opened as the event's file; another
    // auto-save named is read as File > Open reads one, never as the event's file.
    const QString kept = initialFile.isEmpty() ? QString() : program.recovery->KeptFileFor(initialFile);
    // A file kept from a crashed run wins over this case, so at most one of the two recoveries
    // applies to the named file.
    const bool autosave = kept.isEmpty() && !initialFile.isEmpty() && program.recovery->Protected(initialFile);
    if (!ReadInitialFile(initialFile, kept, autosave))
        return Outcome::Close;

    TraceLine(QStringLiteral("Resetting competition format"));
    // This raises both changed flags even though nobody has edited anything, which is why they are
    // lowered again below for a new event or an ordinary file.
    CompetitionFormatChange();
    SetMovementDependentMenus();
    // Recovered results are in no results file yet.
    if (kept.isEmpty() && !autosave) {
        // Recovered results skip this and keep the flags up, so that closing the program asks for
        // them to be saved.
        ResultsChangedSinceSave = false;
        ResultsChangedSinceAutosave = false;
    }
    TraceLine(QStringLiteral("End of initialisation"));
    return Outcome::Run;
}

// Takes the first case that fits: a kept file, another auto-save, no file at all, or an ordinary
// results file. Only the last can answer false, after a cancelled or failed read, and StartUp then
// closes. The two recoveries go straight to the main commands, while the ordinary read goes
// through Files(), which may be replaced.
bool MainState::ReadInitialFile(const QString& initialFile, const QString& kept, bool autosave)
{
    if (!kept.isEmpty()) {
        TraceLine(QStringLiteral("Recovering auto-save ") + kept);
        Commands().RecoverAutosaveFile(kept, true);
    } else if (autosave) {
        TraceLine(QStringLiteral("Recovering auto-save ") + initialFile);
        Commands().OpenResultsFile(initialFile);
    } else if (initialFile.isEmpty()) {
        TraceLine(QStringLiteral("No initial file to open"));
        TraceLine(QStringLiteral("P2PInfo loaded"));
        program.p2pReport.NewCompetition();
        TraceLine(QStringLiteral("Set new P2P competition"));
        program.Event().competition.IsRateable = true;
        TraceLine(QStringLiteral("Checking for file type registration"));
        // Asked again at every start when the answer cannot be kept: not asked then.
        if (toolsWindows_ && settingsProblem_.isEmpty())
            tools_->OfferRegistration(*toolsWindows_);
    } else {
        TraceLine(QStringLiteral("Opening file ") + initialFile);
        try {
            // False means that the director cancelled the read, so the program closes without a
            // message.
            if (!Files().ReadResultsFromFile(initialFile))
                return false;
        } catch (const Error& e) {
            TraceLine(QStringLiteral("FileReadError"));
            // The reader raises its reason without showing it, so it is shown here.
            program.app.prompter().ask(QStringLiteral("File Read Error"),
                                       QStringLiteral("Failed to read results from file ") + initialFile
                                           + QStringLiteral("\n\n") + e.description(),
                                       MsgIcon::Exclamation);
            return false;
        }
    }
    return true;
}

// The program's neighbours that no one (a test) put in before start-up.
void MainState::MakeProgramServices()
{
    AppContext& app = program.app;
    // Each service is made only where none is set, so one put in beforehand is kept as it is.
    if (!program.fileTypes)
        program.fileTypes =
            std::make_unique<XdgResultsFileTypes>(app.folders(), QCoreApplication::applicationFilePath());
    if (!program.credentials)
        program.credentials = std::make_unique<CredentialStore>(app.folders(), app.settings(), MakeKeyringBackend());
    // The two calls after the making apply only to a membership made here; one put in beforehand
    // must have been prepared by whoever made it.
    if (!program.membership) {
        program.membership = std::make_unique<Membership>(program.registry, program.trace,
                                                          ClubDataFolder(app.folders()), NoClubDatabase);
        // Files written later record the club's name as read now, without asking.
        program.membership->HeldClubName();
        // Another program's update of the club database is the director's to wait for.
        program.membership->AskWhenBusy(app.prompter());
    }
}

// Runs once the window is up, so that its messages have a window behind them. The problems are
// told first and the kept results offered last, when the director knows which folders or copies
// are missing.
void MainState::AfterShown()
{
    // What start-up left to be written and tidied once the window is up.
    program.recovery->WriteOwedRecord();
    program.trace.RemoveOldArchives();
    if (!settingsProblem_.isEmpty()) {
        program.app.prompter().ask(
            QStringLiteral("Settings Not Kept"),
            QStringLiteral("Quillmark cannot write to its settings folder:\n\n")
                + program.app.folders().path(Folder::UserConfig) + QStringLiteral("\n\n") + settingsProblem_
                + QStringLiteral("\n\nSettings changed in this run will not be kept. Have this folder made "
                                 "writable."),
            MsgIcon::Exclamation);
        // Cleared so that the message comes once. ReadInitialFile also tests this text, to hold
        // back the registration question, so it must last until StartUp is over.
        settingsProblem_.clear();
    }
    const QString recordProblem = program.recovery->RecordProblem();
    if (!recordProblem.isEmpty())
        program.app.prompter().ask(
            QStringLiteral("Results Not Kept"),
            QStringLiteral("Quillmark cannot keep its record of unsaved results in:\n\n")
                + program.app.folders().path(Folder::BridgeDocuments) + QStringLiteral("\n\n") + recordProblem
                + QStringLiteral("\n\nIf Quillmark does not close normally, the results it has not saved will "
                                 "not be offered back when it next starts. Save the results to a results file "
                                 "as you go."),
            MsgIcon::Exclamation);
    if (const QString copyProblem = program.recovery->CopyProblem(); !copyProblem.isEmpty())
        program.app.prompter().ask(
            QStringLiteral("Results Copy Not Kept"),
            QStringLiteral("Quillmark cannot keep its own copy of unsaved results in:\n\n")
                + program.app.folders().path(Folder::Recovery) + QStringLiteral("\n\n") + copyProblem
                + QStringLiteral("\n\nThe auto-save is then the only copy of results not saved to a results file."),
            MsgIcon::Exclamation);
    // Tells of each lost copy in a message of its own, as each names a different file.
    for (const QString& copy : program.recovery->MissingCopies())
        program.app.prompter().ask(
            QStringLiteral("Results Copy Missing"),
            QStringLiteral("Quillmark's own copy of results an earlier run did not save is gone:\n\n") + copy
                + QStringLiteral("\n\nWhat the auto-save folders still hold of them is offered."),
            MsgIcon::Exclamation);
    // The closing words about auto-save being off are added only for the current auto-save folder,
    // which CreateAutosaveFolder has switched off. AutosavePath is cleaned before the comparison,
    // so that a trailing slash, say, does not hide a match.
    for (const QString& folder : program.recovery->Unreachable())
        program.app.prompter().ask(
            QStringLiteral("Auto-save Not Reached"),
            QStringLiteral("Quillmark cannot reach a folder that holds, or may hold, the auto-save of a run that "
                           "did not close normally, with results that were not saved to a results file:\n\n")
                + folder
                + QStringLiteral("\n\nThe results are kept there. When the folder is back (the USB stick plugged "
                                 "in, the network folder connected), start Quillmark again and it offers them.")
                + (folder == QDir::cleanPath(AutosavePath)
                       ? QStringLiteral("\n\nUntil then auto-save is off: choose another folder "
                                        "with File > Set Auto-save Path to switch it on.")
                       : QString()),
            MsgIcon::Exclamation);
    for (const QString& folder : program.recovery->ReplacedFolders())
        program.app.prompter().ask(
            QStringLiteral("Auto-save Folder Changed"),
            QStringLiteral("The auto-save folder:\n\n") + folder
                + QStringLiteral("\n\nis not the folder Quillmark last auto-saved to at that place (a disc put back "
                                 "over a folder made in its place, or a folder made while the disc was away). "
                                 "Results kept in either are offered."),
            MsgIcon::Information);
    // Must come before the loop reads the offers, or the director could be asked twice about the
    // same results.
    Commands().DropRepeatedOffers();
    for (const RecoveryStore::Kept& kept : program.recovery->Offers())
        Commands().OfferUnrecoveredAutosave(kept.file, MainFileCommands::RecoveryOffer::AtStart);
}

// Reads the rounding and polling settings and brings them into range. A rounding that is too high
// is also corrected in the registry, while a polling time out of range is corrected for this run
// only.
void MainState::ReadSettings()
{
    Registry& registry = program.registry;

    qint32 rounding = registry.GetRegLong(Hive::LocalMachine, kProgramKey, QStringLiteral("Rounding"), 4);
    // Six decimals is the most: a stored 9 becomes 6 here and in the registry.
    if (rounding > 6) {
        rounding = 6;
        registry.SetRegLong(Hive::LocalMachine, kProgramKey, QStringLiteral("Rounding"), rounding);
    }
    // The lower bound keeps the cast to 16 bits from wrapping round: -40000 would turn into 25536,
    // but is held at -32768.
    RoundingDecimals = static_cast<qint16>(std::max(rounding, -32768));

    qint32 impRounding = registry.GetRegLong(Hive::LocalMachine, kProgramKey, QStringLiteral("IMP rounding"), 0);
    if (impRounding > 4) {
        impRounding = 4;
        registry.SetRegLong(Hive::LocalMachine, kProgramKey, QStringLiteral("IMP rounding"), impRounding);
    }
    IMPRoundingDecimals = static_cast<qint16>(std::max(impRounding, -32768));

    qint32 poll = registry.GetRegLong(Hive::LocalMachine, kProgramKey, QStringLiteral("Bridgemate Poll"), 3);
    // Zero or less falls back to the default of 3 seconds, and more than 10 is cut to 10: a stored
    // 15 gives an interval of 10000 milliseconds.
    if (poll < 1)
        poll = 3;
    else if (poll > 10)
        poll = 10;
    TimerIntervalMs = poll * 1000;
}

// Reads the working folders and moves those that lie in the install prefix to the data folders.
// The defaults depend on each other, so the order of the reads matters. Each folder that moves has
// its new place stored at once, and one summary at the end tells the director what was copied.
void MainState::SettleFolders(ProgramFilesWarningView& owner)
{
    AppContext& app = program.app;
    Registry& registry = program.registry;

    ProgramFilesWarning warning(app.folders(), app.settings(), app.prompter());
    const QString personal = warning.GetQuillmarkDefaultDataDirectory(true);
    const QString shared = warning.GetQuillmarkDefaultDataDirectory(false);
    QuillmarkDefaultDataDirectory = shared;

    auto user = [&](const QString& name, const QString& defaultValue) {
        return registry.GetRegString(Hive::CurrentUser, kProgramKey, name, defaultValue);
    };
    // The user's own setting wins; without one the folder is a subfolder of the shared data
    // directory.
    DefaultDirectory = user(kFileFolder, JoinPath(shared, QStringLiteral("Results")));
    DefaultMovementDirectory = user(kMovementFolder, JoinPath(shared, QStringLiteral("Movements")));
    DefaultHTMLDirectory = user(kHtmlFolder, JoinPath(shared, QStringLiteral("HTML")));
    // This folder and the next fall back to the results folder, so DefaultDirectory has to be read
    // before them.
    DefaultP2PDirectory = GetUserOrMachineString(registry, kProgramKey, QStringLiteral("P2P Folder"), DefaultDirectory);
    DefaultBridgeWebsDirectory =
        GetUserOrMachineString(registry, kProgramKey, QStringLiteral("BridgeWebs Folder"), DefaultDirectory);

    TraceLine(QStringLiteral("Loading bmpro interface"));
    WirelessControl& wireless = *program.wireless;
    // Settled before the folder is asked for below, so that the answer is the settled one.
    wireless.SettleFolder(app.folders());
    // The wireless folder is the wireless system's: here only as a text to trace and to
    // move out of the install prefix.
    QString wirelessFolder = wireless.DatabaseFolder();
    TraceLine(QStringLiteral("BmPro folder ") + wirelessFolder);
    // An empty answer means that no folder is set; the control's own text then serves for the
    // trace and for the move.
    if (wirelessFolder.isEmpty()) {
        wirelessFolder = wireless.FolderText();
        TraceLine(QStringLiteral("BmPro folder not set, defaulting to ") + wirelessFolder);
    }

    AutosavePath = user(kAutosaveFolder, personal);
    TraceLine(QStringLiteral("Autosave path: ") + AutosavePath);
    // The auto-save folder moves without a question and without copying files, unlike the folders
    // in the table below. The new path is stored so that the next start finds it.
    if (warning.PathIsWithinProgramFiles(AutosavePath)) {
        AutosavePath = personal;
        TraceLine(QStringLiteral("Autosave path is under Program Files. Restting to ") + AutosavePath);
        registry.SetRegString(Hive::CurrentUser, kProgramKey, kAutosaveFolder, AutosavePath);
    }

    int reset = 0;
    // One row for each folder that may have to move: the value, its place under the new root and
    // the setting that keeps it. An empty setting marks the wireless folder, which is handed to
    // the wireless control instead of the registry.
    struct Moved {
        QString* folder;
        const char* name;
        QString setting;
    };
    const Moved folders[] = {
        {&DefaultDirectory, "Bridge\\Results", kFileFolder},
        {&DefaultMovementDirectory, "Bridge\\Movements", kMovementFolder},
        {&DefaultHTMLDirectory, "Bridge\\HTML", kHtmlFolder},
        {&wirelessFolder, "Bridge\\Bridgemate", QString()},
    };
    for (const Moved& m : folders) {
        // False leaves the folder where it is, uncounted and with its setting untouched.
        if (!warning.CheckCopy(owner, *m.folder, QString::fromLatin1(m.name)))
            continue;
        if (m.setting.isEmpty())
            wireless.ChooseFolder(*m.folder);
        else
            registry.SetRegString(Hive::CurrentUser, kProgramKey, m.setting, *m.folder);
        ++reset;
    }

    Membership* membership = program.membership.get();
    // The club database follows the same check but has no folder setting: the membership is
    // switched to the copy, and only once the check has answered true. The menus are renewed only
    // if the switch worked.
    if (membership && membership->DatabaseMode()) {
        QString database = membership->DatabaseFileName();
        if (warning.CheckCopy(owner, database, QStringLiteral("Bridge\\Database"))
            && membership->SwitchDatabase(warning.FinalPath))
            SetClubDatabaseMenus();
    }

    // The summary appears only when at least one folder of the table was reset.
    if (reset > 0) {
        // The install prefix as the director knows it, not in the comparison's form.
        const QString programFiles = app.folders().path(Folder::ProgramFiles);
        // Files that were already there and files that failed both need the director's attention.
        // Two of the first and one of the second make 3 and the text says "files were" and "them";
        // a single one gives "file was" and "it".
        const int notCopied = warning.AlreadyExisted + warning.CopyFailures;
        QString text = QStringLiteral(
                           "Files copied: %1\nFiles not copied because already in output folder: %2\n"
                           "Copy failures: %3\n\nYour default save locations have been reset to "
                           "folders within ")
                           .arg(warning.TotalFilesCopied)
                           .arg(warning.AlreadyExisted)
                           .arg(warning.CopyFailures)
                       + warning.Destination;
        if (notCopied > 0) {
            text += QStringLiteral("\n\nYou should check the original location to ascertain which ")
                    + (notCopied == 1 ? QStringLiteral("file was") : QStringLiteral("files were"))
                    + QStringLiteral(" not copied.  You may have to copy ")
                    + (notCopied == 1 ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(" manually.");
        }
        if (warning.TotalFilesCopied > 0) {
            text += QStringLiteral("\n\nNote that no files have been deleted from their original location under ")
                    + programFiles
                    + QStringLiteral(
                        ".  When you are satisfied that all files have been copied successfully you are "
                        "advised to delete the originals to free up disc space.");
        }
        app.prompter().ask(QStringLiteral("Default Folders Reset"), text, MsgIcon::Information);
    }
}

// Answers whether a folder may be made for auto-saves. Only a folder that was used before and has
// since gone brings up the question, and anything but Yes counts as a refusal.
bool MainState::MayMakeAutosaveFolder(const QString& folder)
{
    if (!program.recovery->Vanished(folder))
        return true;
    return program.app.prompter().ask(
               QStringLiteral("Auto-save Folder Away"),
               QStringLiteral("The folder ") + folder
                   + QStringLiteral(" was on a disc that is not there now: results kept there are offered when it "
                                    "is back. Auto-save to ")
                   + folder + QStringLiteral(" instead?"),
               MsgIcon::Question, MsgButtons::YesNo, 2)
           == MsgAnswer::Yes;
}

// Decides AutosaveEnabled. It starts as true and is switched off when the folder holds a crashed
// run's results but cannot be reached, when it was used before and has gone, or when it cannot be
// made. None of these stops the program's start.
void MainState::CreateAutosaveFolder()
{
    AutosaveEnabled = true;
    // A folder away with a crashed run's results in it is not made anew here: the
    // start says where they are (AfterShown), and auto-save is off until it is back.
    if (program.recovery->Unreachable().contains(QDir::cleanPath(AutosavePath))) {
        // Only traced here, as AfterShown tells the director about every unreachable folder.
        TraceLine(QStringLiteral("Auto-save folder not reached"));
        AutosaveEnabled = false;
        return;
    }
    // Nor is a folder used before that has gone (a stick, a network folder): made anew,
    // it would hide the real one when that comes back.
    if (program.recovery->Vanished(AutosavePath)) {
        TraceLine(QStringLiteral("Auto-save folder not reached"));
        AutosaveEnabled = false;
        // The folder is not in the unreachable list that AfterShown goes through, so the director
        // is told here. Testing that list first keeps one folder from being reported twice.
        program.app.prompter().ask(
            QStringLiteral("Auto-save Not Reached"),
            QStringLiteral("Quillmark cannot reach the auto-save folder:\n\n") + AutosavePath
                + QStringLiteral("\n\nIt is not made anew, so that the folder is not hidden when it is back (the "
                                 "USB stick plugged in, the network folder connected).\n\nUntil then auto-save "
                                 "is off: choose another folder with File > Set Auto-save Path to switch it on."),
            MsgIcon::Exclamation);
        return;
    }
    // The check after the making raises an error of its own, so a folder that silently failed to
    // appear ends in the same message as one whose making raised.
    try {
        CreateHierarchy(AutosavePath);
        // Folders that cannot be made are passed over; what matters is whether it is there.
        if (!FolderExists(AutosavePath))
            throw Error::Runtime(err::PathNotFound, QStringLiteral("CreateHierarchy"));
    } catch (const Error& e) {
        TraceLine(QStringLiteral("Failed to create auto-save folder"));
        program.app.prompter().ask(QStringLiteral("Auto-save error"),
                                   QStringLiteral("Warning: Unable to create auto-save folder: \n") + AutosavePath
                                       + QStringLiteral("\n\n") + e.description()
                                       + QStringLiteral("\n\nAutosave feature will be disabled"),
                                   MsgIcon::Exclamation);
        AutosaveEnabled = false;
    }
}

// Takes the lock that keeps two runs apart and tells whether the last run crashed. A lock already
// held by this program counts as a fresh start without being opened again. When another run holds
// it, the director is pointed to that window, with the file to open there if one was named.
MainState::RunStart MainState::TakeRunLock(const QString& initialFile)
{
    AppContext& app = program.app;
    RecoveryStore& store = *program.recovery;
    // One lock per run: a second state over the same program is the same run.
    if (store.Held())
        return RunStart::Fresh;
    // A write's temporary left behind is offered only when the reader takes it whole.
    const RecoveryStore::Start start =
        store.Open(app.clock().now(), [this](const QString& file) { return LinesOfFile(program, file).has_value(); });
    if (start != RecoveryStore::Start::Refused) {
        // Kept for later: StartUp traces it, ReadInitialFile lets it hold back the registration
        // question and AfterShown shows it.
        settingsProblem_ = store.SettingsProblem();
        return start == RecoveryStore::Start::AfterCrash ? RunStart::AfterCrash : RunStart::Fresh;
    }
    // The other run's start may be unknown; the message then leaves the time out. The C locale
    // gives English month names to match the rest of the text.
    const QDateTime started = store.Other().started;
    app.prompter().ask(
        QStringLiteral("Quillmark Already Running"),
        QStringLiteral("Quillmark is already running")
            + (started.isValid()
                   ? QStringLiteral(" (started ")
                         + QLocale::c().toString(started, QStringLiteral("MMM d, yyyy 'at' hh:mm")) + QLatin1Char(')')
                   : QString())
            + QStringLiteral(". Only one copy runs at a time, so that each copy's auto-save and settings stay its own.")
            + QStringLiteral("\n\nSwitch to that window")
            + (initialFile.isEmpty() ? QString() : QStringLiteral(" and use File > Open to open ") + initialFile)
            + QLatin1Char('.'),
        MsgIcon::Information);
    return RunStart::Refused;
}

// Answers whether the window may close. The questions come in order, wireless connection first and
// unsaved results second, and a refusal at either one keeps the window open.
bool MainState::QueryClose()
{
    Prompter& prompter = program.app.prompter();
    // An event whose results count as empty has nothing to lose, so the save question is dropped
    // for it.
    if (program.HasEvent() && program.Event().result.IsEmpty(true))
        ResultsChangedSinceSave = false;

    if (program.wireless->Connected()) {
        const MsgAnswer answer = prompter.ask(
            QStringLiteral("Wireless Connection Active"),
            QStringLiteral(
                "You have an active wireless scoring connection.  Are you sure you want to close Quillmark?"),
            MsgIcon::Question, MsgButtons::YesNo, 2);
        if (answer != MsgAnswer::Yes)
            return false;
        // The connection ends before the changed flag is looked at, so a result stored up to this
        // point still brings up the save question.
        program.wireless->StopInterface();
    }

    if (!ResultsSavedForClose())
        return false;
    // Only once the close is certain: a server stopped here is not started again.
    program.wireless->OfferToStopServerAtExit();
    return true;
}

// Answers true when nothing is unsaved, when the director gives the results up, or when a save has
// succeeded. Cancel, or a save that wrote nothing, answers false.
bool MainState::ResultsSavedForClose()
{
    if (!ResultsChangedSinceSave)
        return true;
    const MsgAnswer answer = program.app.prompter().ask(
        QStringLiteral("Quillmark Closing Down"),
        QStringLiteral("Results have been entered since last save.\nDo you want to save them before closing?"),
        MsgIcon::None, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::No) {
        // The recovery store is told that the results were given up on purpose, as opposed to lost
        // in a crash.
        program.recovery->NoteDiscarded();
        return true;
    }
    if (answer != MsgAnswer::Yes)
        return false;
    // A name that was merely proposed does not count as the event's file, so the director is then
    // asked where to save.
    if (HasResultsFileName)
        Files().Save();
    else
        Files().SaveAs();
    // Saving lowers the flag only when the results were written, so a cancelled or failed save
    // shows here and stops the close.
    return !ResultsChangedSinceSave;
}

void MainState::SetSetupWindows(std::unique_ptr<MovementDialogs> dialogs, std::unique_ptr<SectionsWindow> sections,
                                std::unique_ptr<MovementWizard> wizard, std::unique_ptr<SectionPrinting> printing)
{
    sectionPrinting = std::move(printing);
    // Noted before the move on the next line, which leaves the parameter empty.
    dialogsConnected_ = dialogs != nullptr;
    movementDialogs = dialogs ? std::move(dialogs) : std::make_unique<NoMovementDialogs>();
    sectionsWindow = std::move(sections);
    movementWizard = std::move(wizard);
    // The constructor registered these commands before any windows were given, so they are
    // registered again now that the windows are in place.
    movements_->RegisterCommands(Menus);
    sessions_->RegisterCommands(Menus);
    sections_->RegisterCommands(Menus);
}

void MainState::SetCompetitionWindows(std::unique_ptr<NamesWindows> names,
                                      std::unique_ptr<CompetitionOptionsDialog> options,
                                      std::unique_ptr<CompetitionWindows> windows)
{
    namesConnected_ = names != nullptr;
    namesWindows = names ? std::move(names) : std::make_unique<NoNamesWindows>();
    optionsDialog = std::move(options);
    competitionWindows = windows ? std::move(windows) : std::make_unique<NoCompetitionWindows>();
    competition_->RegisterCommands(Menus);
    NamesButtonEnabled = namesConnected_;
    HandicapsButtonEnabled = namesConnected_;
}

// False as long as there is no membership, which is the case until MakeProgramServices has run or
// one has been put in.
bool MainState::DatabaseMode() const
{
    return program.membership && program.membership->DatabaseMode();
}

// Writes the event's boards per set into the box. A count below 1 is shown as "?", the text that
// bps_Commit passes over, so leaving the box untouched is not refused.
void MainState::ShowBoardsPerSet()
{
    const int boards = program.Event().competition.DefaultBoardsPerSet();
    const QString text = boards >= 1 ? QString::number(boards) : QStringLiteral("?");
    // The old value is put back at the end instead of false, so that a call from within another
    // write by the program does not end that write's protection early.
    const bool was = Header.PopulatingControls();
    Header.PopulatingControls() = true;
    Header.bpsText = text;
    Header.bpsCaret = static_cast<int>(text.size());
    Header.bpsRefusal.clear();
    Header.PopulatingControls() = was;
}

void MainState::ShowScoreSortByPair(bool checked)
{
    Menus.Item(QStringLiteral("mnuBoardSortByPair")).checked = checked;
}

// Commands put in from outside take the place of the main window's own, which lets a test use a
// fake.
ResultsFileCommands& MainState::Files()
{
    if (files)
        return *files;
    return *commands_;
}

ExpectedResults* MainState::ExpectedResultList()
{
    return program.wireless->ExpectedResultList();
}

WirelessResultLink* MainState::WirelessResults()
{
    return program.wireless->WirelessResults();
}

// The one way for an edit to be reported. The constructor's listener raises the two flags first,
// so the listeners after it already see them set.
void MainState::SetFileChanged()
{
    emit program.notifier.fileChanged();
}

// Proposes a file name from the event's name and date. It does nothing without an event, or once
// the event has a file of its own, so a change of date never renames a saved file.
void MainState::SetDefaultSaveFileName()
{
    if (!program.HasEvent() || HasResultsFileName)
        return;
    ResultsFileVersion = kResultsFileVersion;
    // No folder separators or control characters, and no leading dot or blank.
    const auto plain = [](QString text) {
        // Separators would point into another folder, so they become dashes, as do control
        // characters: "../A/B" turns into "..-A-B".
        for (QChar& c : text)
            if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QLatin1Char('-');
        // Leading dots and blanks are then dropped, as a leading dot hides a file on Unix-like
        // systems: "..-A-B" ends as "-A-B".
        qsizetype lead = 0;
        while (lead < text.size() && (text.at(lead) == QLatin1Char('.') || text.at(lead) == QLatin1Char(' ')))
            ++lead;
        return text.mid(lead);
    };
    const QString name = plain(program.Event().competition.Name().trimmed());
    // The date and extension are cleaned apart from the name so that they can be kept whole when
    // the name is cut. With the name "Club Night" and a date text of "Mar 5, 2012" the file is
    // "Club Night Mar 5, 2012.prs"; without a name it is "Mar 5, 2012.prs".
    const QString tail = plain(Date.Text() + QStringLiteral(".prs"));
    // A long name is cut to what the file system takes; the date and extension stay.
    const QString file = name.isEmpty() ? tail : FitFileName(name, QLatin1Char(' ') + tail);
    // This is a proposal only: HasResultsFileName stays false, so a save at closing goes through
    // Save As.
    ResultsFileName = JoinPath(DefaultDirectory, file);
    ResetFormCaption();
}

// Builds the window caption from the version, the scoring, the kind of event, the file name, the
// movement and the number of sessions. It also settles whether the handicaps button shows. Callers
// run it after any change to one of these, as the caption is not followed automatically.
void MainState::ResetFormCaption()
{
    const EventModel& event = program.Event();
    const cCompetition& competition = event.competition;
    const cResult& result = event.result;

    QString caption = QStringLiteral("Quillmark vn ") + VersionText() + QStringLiteral(".  ");
    HandicapsButtonVisible = competition.IsHandicapped;
    if (competition.IsHandicapped)
        caption += QStringLiteral("Handicapped ");

    if (result.Scoring() == ScoringMethod::kImps) {
        // Only IMP scoring has these variants. A method outside 2 to 5 is captioned as a field
        // Butler.
        switch (result.IMPCalculationMethod()) {
        case 2:
            caption += QStringLiteral("Average Butler ");
            break;
        case 3:
            // One ignored extreme is written without a number; three give "(-3 extremes)".
            caption += result.ExtremesToIgnore() == 1
                           ? QStringLiteral("Average Butler (-extremes) ")
                           : QStringLiteral("Average Butler (-%1 extremes) ").arg(result.ExtremesToIgnore());
            break;
        case 4:
            caption += QStringLiteral("Halfway Butler ");
            break;
        case 5:
            // The caption counts players, not pairs: two pairs per team give "Teams of 4".
            caption += QStringLiteral("Teams of %1 ").arg(2 * competition.PairsPerTeam());
            break;
        default:
            caption += QStringLiteral("Field Butler ");
            break;
        }
    } else if (result.Scoring() == ScoringMethod::kAggregate) {
        caption += QStringLiteral("Aggregate scored ");
    }

    // Without a file name only an individual event is described, and the movement is left out.
    if (ResultsFileName.isEmpty()) {
        if (competition.Individual())
            caption += QStringLiteral("Individual Competition.");
    } else {
        // The first match wins, so a Mitchell setting is mentioned only for an event that is
        // neither individual nor for teams.
        if (competition.Individual())
            caption += QStringLiteral("Individual Results: ");
        else if (competition.IsTeams())
            caption += QStringLiteral("Results: ");
        else if (competition.ForcedMitchell())
            caption += QStringLiteral("(Mitchell) Pairs Results: ");
        else
            caption += QStringLiteral("Pairs Results: ");
        caption += FileNameOf(ResultsFileName);
        const QString movement = competition.GetMovementDescription(result.CurrentSession());
        if (!movement.isEmpty())
            caption += QStringLiteral(".  ") + movement;
    }

    if (competition.NumberOfSessions() > 1)
        caption += QStringLiteral("  %1 sessions.").arg(competition.NumberOfSessions());
    Caption = caption;
}

// Shows the club items by what the membership offers. The database itself brings the club tools,
// the member check and the label, while a membership library alone is enough for the switch item,
// so that the director can turn to a database. Without a membership everything here is hidden.
void MainState::SetClubDatabaseMenus()
{
    const Membership* membership = program.membership.get();
    const bool database = membership && membership->DatabaseMode();
    const bool library = database || (membership && membership->MembershipLibraryPresent());
    DatabaseActiveLabelVisible = database;
    Menus.Item(QStringLiteral("mnuToolsClub")).visible = database;
    Menus.Item(QStringLiteral("mnuToolsSwitch")).visible = library;
    Menus.Item(QStringLiteral("mnuToolsClubSep")).visible = library;
    Menus.Item(QStringLiteral("mnuCheckMembers")).visible = database;
}

void MainState::UpdateRecentFilesMenu()
{
    const RecentFileList& list = program.recentFiles;
    UpdateRecentFilesMenu([&list](int slot) { return list.RecentFile(static_cast<qint16>(slot)); });
}

// Fills the recent files submenu from a function that gives the file for each slot, counted from
// 1. The submenu must already hold an item for every slot, as none are added here.
void MainState::UpdateRecentFilesMenu(const std::function<QString(int)>& slot)
{
    MenuItem& recent = Menus.Item(QStringLiteral("mnuFileRecent"));
    bool found = false;
    for (int i = 1; i <= RecentFileList::kSlots; ++i) {
        MenuItem& item = recent.items[static_cast<size_t>(i - 1)];
        const QString file = slot(i);
        if (!file.isEmpty()) {
            found = true;
            item.visible = true;
            // The digit is the item's access key. Slot 10 puts the mark before its 0, since slot 1
            // already uses the 1.
            item.caption = (i < 10 ? QStringLiteral("&%1 ").arg(i) : QStringLiteral("1&0 ")) + file;
        } else if (i == RecentFileList::kSlots && !found) {
            // Reached only at the last slot with every slot empty: the whole submenu is then
            // disabled.
            recent.enabled = false;
        } else {
            item.visible = false;
        }
    }
    if (found)
        recent.enabled = true;
}

// Matches the session items to the event's sessions. Items are added when first needed and
// afterwards only shown or hidden, with SessionMenuItemsLoaded counting how many exist. A single
// session needs no choice, so its item and the separator are hidden.
void MainState::SetSessionMenuItems()
{
    MenuItem& menu = Menus.Item(QStringLiteral("mnuSession"));
    // Looks an item up by name each time, because adding to the list can move its items and leave
    // an earlier pointer stale. It gives null for an item not yet made, so it is called only for
    // numbers up to SessionMenuItemsLoaded.
    auto sessionItem = [&menu](int i) -> MenuItem* {
        const QString name = QStringLiteral("mnuSessionSelect%1").arg(i);
        for (MenuItem& item : menu.items)
            if (item.name == name)
                return &item;
        return nullptr;
    };

    const int sessions = program.Event().competition.NumberOfSessions();
    if (sessions > 1) {
        Menus.Item(QStringLiteral("mnuSessionSep2")).visible = true;
        for (int i = 1; i <= sessions; ++i) {
            if (i > SessionMenuItemsLoaded) {
                MenuItem added;
                added.name = QStringLiteral("mnuSessionSelect%1").arg(i);
                menu.items.push_back(added);
                sessions_->RegisterSessionSelect(Menus.commands, i);
                SessionMenuItemsLoaded = static_cast<qint16>(i);
            }
            MenuItem* item = sessionItem(i);
            // Sessions from 10 on get no access key mark.
            item->caption = (i < 10 ? QStringLiteral("&") : QString()) + SessionTitle(i, false);
            item->visible = true;
        }
    } else {
        Menus.Item(QStringLiteral("mnuSessionSep2")).visible = false;
        sessionItem(1)->visible = false;
    }
    // Hides what a larger event left behind: with four items made and two sessions, items 3 and 4
    // go. Starting no lower than 2 leaves item 1 to the branches above.
    for (int i = std::max(sessions, 1) + 1; i <= SessionMenuItemsLoaded; ++i)
        sessionItem(i)->visible = false;
    // The number of sessions may have changed, and the item for adding sessions to the wireless
    // database depends on it.
    CheckBridgemateSessions();
}

// Brings the whole window in line with a new competition format and marks the event as changed. A
// caller for whom the format is no edit, such as StartUp, has to lower the flags afterwards.
void MainState::CompetitionFormatChange()
{
    ResultsChangedSinceSave = true;
    ResultsChangedSinceAutosave = true;
    ResetFormCaption();
    // The session items must exist before the last session is chosen below.
    SetSessionMenuItems();
    cCompetition& competition = program.Event().competition;
    competition.ResetCompSpecificOptions();
    const bool teams = competition.IsTeams();
    // ECats and handicaps serve pairs events; in a teams event their items say so.
    for (const char* name : {"mnuTeamResult", "mnuCompTeamNames", "mnuMoveTeamMembers"})
        Menus.Item(QString::fromLatin1(name)).visible = teams;
    // Called here as well as by the session change below, which returns at once when the last
    // session is already on show.
    SetSectionDependentMenus();
    mnuSessionSelect_Click(competition.NumberOfSessions());
    // Sent last, so that listeners find the menus, the caption and the session already settled.
    emit program.notifier.formatChanged();
}

// Ctrl+Alt+D. The two modifiers are tested one by one, so the keys still count with Shift held as
// well.
bool MainState::IsDiagnosticsKey(int key, Qt::KeyboardModifiers modifiers)
{
    return key == Qt::Key_D && modifiers.testFlag(Qt::ControlModifier) && modifiers.testFlag(Qt::AltModifier);
}

// Brings up the diagnostics menu that StartUp hides. True tells the caller that the key has been
// used; other keys answer false and change nothing.
bool MainState::KeyReleased(int key, Qt::KeyboardModifiers modifiers)
{
    if (!IsDiagnosticsKey(key, modifiers))
        return false;
    Menus.Item(QStringLiteral("mnuDiag")).visible = true;
    return true;
}

}  // namespace qm

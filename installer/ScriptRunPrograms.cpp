// The script's programs (run with argument lists, never through a shell) and links.
#include "installer/DrtCommands.h"
#include "installer/InstallUnzip.h"
#include "installer/ScriptRun.h"
#include "platform/Components.h"
#include "platform/Folders.h"
#include "platform/TreeWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QThread>

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace qm {

namespace {

// The environment of this process with the extra variables set.
std::vector<QByteArray> ProgramEnvironment(const QProcessEnvironment& extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A variable set in both places takes the value from extra, so a caller can override what this
    // process inherited.
    env.insert(extra);
    std::vector<QByteArray> out;
    for (const QString& entry : env.toStringList())
        out.push_back(entry.toLocal8Bit());
    return out;
}

// Guards s_programHook, which SetProgramStartHook may replace while another thread is starting a
// program.
QMutex s_programHookLock;
ProgramStartHook s_programHook;

void RunProgramStartHook(const QString& program)
{
    // The hook is copied under the lock and called after the lock is released. QMutex is not
    // recursive, so a hook that itself called SetProgramStartHook would otherwise deadlock, and a
    // slow hook would block other threads.
    ProgramStartHook hook;
    {
        QMutexLocker lock(&s_programHookLock);
        hook = s_programHook;
    }
    if (hook)
        hook(program);
}

}  // namespace

namespace {
// A run waits this long for another in the same prefix to end.
std::atomic<int> s_prefixLockWaitMs{5000};
}  // namespace

// The wait is in milliseconds and atomic, so it can be read and changed from different threads
// without a lock.
int PrefixLockWait()
{
    return s_prefixLockWaitMs.load();
}

void SetPrefixLockWait(int milliseconds)
{
    s_prefixLockWaitMs.store(milliseconds);
}

void SetProgramStartHook(ProgramStartHook hook)
{
    QMutexLocker lock(&s_programHookLock);
    s_programHook = std::move(hook);
}

namespace {
QMutex s_settingsHookLock;
SettingsHook s_settingsHook;
}  // namespace

void SetSettingsHook(SettingsHook hook)
{
    QMutexLocker lock(&s_settingsHookLock);
    s_settingsHook = std::move(hook);
}

// Works as RunProgramStartHook does, with a lock of its own. HoldSettings calls it with Waiting
// when another run has the settings locked, and with Held once it has them itself.
void RunSettingsHook(const QString& prefix, SettingsHold hold)
{
    SettingsHook hook;
    {
        QMutexLocker lock(&s_settingsHookLock);
        hook = s_settingsHook;
    }
    if (hook)
        hook(prefix, hold);
}

// Starts the program with posix_spawn, then polls until it ends or cancelled() returns true. The
// program hook runs just before the start, and cancelled() is called on the calling thread between
// polls.
ProgramRun StartProgramAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder,
                               const QProcessEnvironment& extra, const std::function<bool()>& cancelled)
{
    ProgramRun run;
    // The first word serves both as argv[0] and as the path to start. posix_spawn does not search
    // PATH, so the caller must give a path that leads to the program.
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    // argv holds bare pointers into the byte arrays of words, so words must be complete before
    // this and must stay unchanged until posix_spawn returns. The same goes for envp and
    // environment. Both lists must end in a null pointer.
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> environment = ProgramEnvironment(extra);
    std::vector<char*> envp;
    for (QByteArray& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(workingFolder);
    // The folder change happens in the child alone, so this process and its other threads keep
    // their current folder. With an empty name the program inherits that folder.
    if (!workingFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    RunProgramStartHook(program);
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno, so the returned value itself
    // is kept for RunAndWait's message.
    if (started != 0) {
        run.startError = started;
        return run;
    }
    for (;;) {
        int status = 0;
        // WNOHANG makes waitpid return 0 at once while the program still runs, which leaves room
        // to look for a cancel between polls.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            run.result = ProgramRun::Result::Finished;
            // An exit code of 3 is given as 3. A program ended by signal 9 gives 128 + 9 = 137, as
            // a shell reports it, so a death by signal never looks like success.
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return run;
        }
        // An interrupted call says nothing about the program, so EINTR goes round the loop again.
        // Another error would come back on each poll, so it ends the wait.
        if (done < 0 && errno != EINTR) {
            run.result = ProgramRun::Result::Finished;
            return run;
        }
        // Asked only after waitpid has found the program still running: one that has already ended
        // is reported as finished even if a cancel came at the same moment.
        if (cancelled()) {
            run.result = ProgramRun::Result::Aborted;
            return run;
        }
        QThread::msleep(100);
    }
}

// Wraps StartProgramAndWait with the messages for the log and window. It leaves abort_ alone, so
// each caller decides whether a failed or cancelled program ends the install.
ProgramRun ScriptRun::RunAndWait(const ZelString& path, const QStringList& arguments, const QString& workingFolder,
                                 const QProcessEnvironment& extra)
{
    // This text is for the messages only. Its arguments are joined without quotes, so one holding
    // a space looks like two here, while the program still receives it whole from the list.
    QString commandLine = path.ToQString();
    for (const QString& argument : arguments)
        commandLine += QLatin1Char(' ') + argument;
    const ZelString shown(commandLine);
    ZelString line;
    line.Format("Running %s", shown.Text());
    Say(line, kLog);
    const ProgramRun run = StartProgramAndWait(path.ToQString(), arguments, workingFolder, extra, [this] {
        if (!reader_.cancelAsked())
            return false;
        // Marks the cancel as noticed before the wait ends, so the reader's run state has changed
        // by the time RunAndWait returns.
        reader_.setRunState(RunState::CancelNoticed);
        return true;
    });
    if (run.result == ProgramRun::Result::NotStarted) {
        Say("Failed to run:", kWindow | kLog);
        line.Format("  %s", shown.Text());
        Say(line, kWindow | kLog);
        ZelString reason;
        reason.AssignSystemError(run.startError);
        line.Format("  Error 0x%08X: %s", static_cast<unsigned>(run.startError), reason.Text());
        Say(line, kWindow | kLog);
    } else if (run.result == ProgramRun::Result::Aborted) {
        line.Format("User abort whilst running %s", shown.Text());
        Say(line, kLog);
    } else if (verbose_) {
        Say("Process has finished", kLog);
    }
    return run;
}

// Installs the script's current file and runs it at once. A non-zero exit code is shown but the
// install goes on; a cancel or a program that would not start sets abort_.
void ScriptRun::RunNow()
{
    InstallFile(updateMode_);
    if (!abort_.IsEmpty())
        return;
    const ProgramRun run = RunAndWait(lastInstalled_, {}, installFolder_.ToQString());
    ZelString line;
    switch (run.result) {
    case ProgramRun::Result::Finished:
        if (run.exitCode == 0) {
            line.Format("%s run OK", lastInstalled_.Text());
            Say(line, kInventory);
        } else {
            line.Format("%s exited with code %d", lastInstalled_.Text(), run.exitCode);
            Say(line, kWindow | kLog | kInventory);
        }
        break;
    case ProgramRun::Result::Aborted:
        abort_.Assign("Aborted by user");
        break;
    case ProgramRun::Result::NotStarted:
        abort_.Assign("Failed to run executable.");
        break;
    }
}

// A menu entry or desktop icon made by this run is taken back with its files when the
// run is refused; the folders made for it are noted as made by the install.
ZelString ScriptRun::MakeLink(LinkChoice choice, const LinkRequest& request)
{
    ZelString error("");
    const QString path = LinkPath(machine_.links, choice, request, &error);
    if (path.isEmpty())
        return error;
    // The refusal's text is already in abort_, and handing it back as the error makes Link report
    // it like another failed link.
    if (RefuseLink(ZelString(path)))
        return ZelString(abort_);
    MakeFolder(ZelString(QFileInfo(path).path()));
    // Must be read before CreateLink, after which the file is there either way. exists() follows
    // symbolic links and is false for a dangling one, hence the second test.
    const bool existed = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    error = CreateLink(machine_.links, choice, request, nullptr, &writer_);
    // A link refused or not saved is a file of the install not written: the run goes on
    // but ends incomplete, never completed.
    if (!error.IsEmpty())
        NoteUnwritten(path);
    // A file that was there before is left out of madeFiles_, so taking this run back does not
    // delete something it merely replaced.
    if (error.IsEmpty() && !existed && !madeFiles_.contains(path))
        madeFiles_ << path;
    // Entries that replaced an older one are listed too, because WriteUninstallEntry records them
    // and a later removal deletes by that list. Paths are cleaned so that two spellings of one
    // path count once.
    if (error.IsEmpty() && !menuEntries_.contains(QDir::cleanPath(path)))
        menuEntries_ << QDir::cleanPath(path);
    return error;
}

// Makes a start menu link, a desktop icon, both or neither, as the session's options say. The
// target is the file installed last, so the command depends on its place in the script.
void ScriptRun::Link(const ZelString& text)
{
    ZelString name(text);
    if (!name.EndsWith(".lnk", false))
        name.Append(".lnk");
    LinkRequest request;
    request.linkName = name;
    request.target = lastInstalled_;
    request.title = linkTitle_;
    request.group = group_;
    request.startIn = startIn_;
    const InstallOptions& options = session_.options();
    if (options.startMenu != LinkChoice::None) {
        Say("Creating start menu link.", kWindow);
        const ZelString error = MakeLink(options.startMenu, request);
        if (error.IsEmpty())
            Say("Created start menu link.", kInventory | kLog);
        else
            Say(ZelString(QStringLiteral("Error creating link: ") + error.ToQString()), kWindow | kInventory | kLog);
    }
    // A refused start menu link has set abort_, and then no icon is tried. A link that merely
    // failed to be written leaves abort_ empty, and the icon is still attempted.
    if (options.desktop != LinkChoice::None && abort_.IsEmpty()) {
        Say("Creating desk top icon.", kWindow);
        request.desktop = true;
        // The same request is used again for the icon, so the menu group has to be cleared from it
        // first.
        request.group.Empty();
        const ZelString error = MakeLink(options.desktop, request);
        if (error.IsEmpty())
            Say("Created desk top icon.", kInventory | kLog);
        else
            Say(ZelString(QStringLiteral("Error creating icon: ") + error.ToQString()), kWindow | kInventory | kLog);
    }
}

void ScriptRun::DeleteLinks(const ZelString& text)
{
    const LinkPlaces& places = machine_.links;
    // An entry that records the menu entries its install made: only those go.
    const QStringList* only = entryNamesLinks_ ? &menuEntries_ : nullptr;
    if (removing_)
        HandMenuEntriesOver(text);
    int count = 0;
    // The qm:: is needed: inside this method the plain name finds the member, which hides the free
    // function. A place with an empty path is skipped.
    if (!places.userDesktop.isEmpty())
        count += qm::DeleteLinks(text, ZelString(places.userDesktop), false, &writer_, only);
    for (const QString& menu : {places.allUsersStartMenu, places.userStartMenu}) {
        if (!menu.isEmpty())
            count += qm::DeleteLinks(text, ZelString(menu), true, &writer_, only);
    }
    const QString line = count > 0 ? QStringLiteral("Deleted desktop and start menu links to ")
                                   : QStringLiteral("No desktop or start menu links found for ");
    Say(ZelString(line + text.ToQString()), kWindow);
}

QString ScriptRun::RegCompPath() const
{
    return machine_.folders.prefix() + QStringLiteral("/bin/regcomp");
}

// The tool writes the registry's files, and only in the registry's folder: that folder
// (made first by an install) is checked under the rule and held open, and the tool is
// given it by its descriptor's name. A link put in its place, or above it, once it was
// checked leads the tool nowhere else; one found there after the tool ran stops the run.
ProgramRun ScriptRun::RunRegComp(const QStringList& arguments, const ZelString& path)
{
    // Stands for a run that was stopped before or after the tool. Its exit code of 1 makes
    // Register and Unregister treat it as a failure, although no program need have run.
    const ProgramRun failed{ProgramRun::Result::Finished, 1, 0};
    if (RefuseChangedPlaces())
        return failed;
    const QString registry = machine_.folders.map().path(Folder::MachineConfig);
    // A removal counts a missing registry folder as success, and so does not create one just to
    // delete from it. A symbolic link there, even a dangling one, goes on to the checks below.
    if (removing_ && !QFileInfo(registry).isDir() && !QFileInfo(registry).isSymLink())
        return ProgramRun{ProgramRun::Result::Finished, 0, 0};  // nothing is registered anywhere
    // Must stay open until the tool has ended, since the tool reaches the folder through this
    // descriptor.
    TreeWriter::Descriptor held;
    if (writer_.MakeFolders(registry))
        held = writer_.Hold(registry);
    if (!held) {
        // A refused link ends the whole run through abort_ and refused_. An ordinary failure, such
        // as a full disc, is only shown here, and the caller judges the failed result.
        if (!writer_.refused().isEmpty()) {
            abort_ = LinkRefusedMessage(ZelString(writer_.refused()));
            refused_ = true;
        } else {
            Say(ZelString(writer_.error()), kWindow | kLog);
        }
        return failed;
    }
    // Kept until the method returns, so that no other run changes the settings files between the
    // tool's writing and the reload below. HoldSettings counts its holds, so a caller may already
    // have one.
    const HeldSettings settings(*this);
    if (!settings)
        return failed;
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("QUILLMARK_PREFIX"), machine_.folders.prefix());
    // /proc/self is resolved in the tool's own process, so the tool has to inherit the descriptor
    // under the same number: descriptor 7 is passed as /proc/self/fd/7.
    extra.insert(QStringLiteral("QUILLMARK_REGISTRY"), QStringLiteral("/proc/self/fd/%1").arg(held.get()));
    const ProgramRun run = RunAndWait(ZelString(RegCompPath()), arguments + QStringList{path.ToQString()},
                                      QFileInfo(path.ToQString()).path(), extra);
    // Checked again before anything is read back: if a place changed while the tool ran, even its
    // successful result is dropped.
    if (RefuseChangedPlaces())
        return failed;
    // The tool wrote the settings files: what this process cached of them is stale.
    if (machine_.settings != nullptr)
        machine_.settings->reload();
    return run;
}

void ScriptRun::Register()
{
    InstallFile(updateMode_);
    if (!abort_.IsEmpty())
        return;
    ZelString line;
    // A library that could not be written (a read-only folder, a full disc) is not there
    // to register: the tool is not started on it, and the run ends incomplete, naming it.
    if (unwritten_.contains(QDir::cleanPath(lastInstalled_.ToQString()))) {
        line.Format("Not registered: %s could not be written", lastInstalled_.Text());
        Say(line, kWindow | kLog);
        return;
    }
    // Nor is the tool started when the run could not write the tool itself.
    if (const QString tool = QDir::cleanPath(RegCompPath()); unwritten_.contains(tool)) {
        Say(ZelString(QStringLiteral("Not registered: %1, for %2 could not be written")
                          .arg(lastInstalled_.ToQString(), tool)),
            kWindow | kLog);
        return;
    }
    line.Format("Registering: %s", lastInstalled_.Text());
    Say(line, kWindow);
    const ProgramRun run = RunRegComp({QStringLiteral("/s")}, lastInstalled_);
    // A refusal has already put its own text in abort_, which the general messages below would
    // overwrite.
    if (refused_)
        return;
    if (run.result == ProgramRun::Result::Aborted) {
        abort_.Assign("Aborted by user");
    } else if (run.result == ProgramRun::Result::NotStarted || run.exitCode != 0) {
        // A library the tool refused is not registered: the run cannot go on as if it were.
        abort_.Assign("Failed to register COM component.");
    } else {
        line.Format("%s was registered", lastInstalled_.Text());
        Say(line, kInventory | kLog);
        registeredHere_ << lastInstalled_.ToQString();
    }
}

// Takes the library out of the registry, then deletes it. The deletion goes ahead even when the
// tool reports failure; only a refusal keeps the file.
void ScriptRun::Unregister(const ZelString& text)
{
    const ZelString path = UnderOutput(text);
    if (RefuseLink(path, LinkCheck::Deletion))
        return;
    ZelString line;
    if (!FileExists(path)) {
        line.Format("Cannot de-register %s: file no longer exists", text.Text());
        Say(line, kWindow | kInventory);
        return;
    }
    // Has to be gathered before the tool runs, since afterwards the registry may no longer name
    // this library for those classes.
    const QStringList named = ClassesNaming(path.ToQString());
    const ProgramRun run = RunRegComp({QStringLiteral("/u"), QStringLiteral("/s")}, path);
    if (refused_)
        return;
    if (run.result == ProgramRun::Result::Finished && run.exitCode == 0) {
        line.Format("Unregistered component %s", text.Text());
        Say(line, kWindow | kInventory);
        SayComponentsKept(named);
    }
    const Deletion done = DeleteInstalled(path.ToQString());
    if (done == Deletion::Deleted) {
        line.Format("Deleted file %s", path.Text());
        Say(line, kWindow | kInventory);
    } else if (done == Deletion::Failed && writer_.errorCode() != ENOENT) {
        DeletionFailed(path.ToQString());
    }
}

// The classes of the registry that name the library now.
QStringList ScriptRun::ClassesNaming(const QString& library) const
{
    QStringList named;
    if (machine_.settings == nullptr)
        return named;
    // The registry may hold the path with its symbolic links resolved or as it was given, so both
    // forms are compared.
    const QString canonical = QFileInfo(library).canonicalFilePath();
    for (const ComponentInfo& c : ComponentRegistry(*machine_.settings, {}).classes()) {
        if (c.libraryPath == canonical || c.libraryPath == QDir::cleanPath(library))
            named << c.clsid;
    }
    return named;
}

// The registry is shared by the installations in every prefix: a class the library
// unregistered named that another installation's library registered too is that one's
// again (regcomp gives it back as that library registered it, loading nothing).
void ScriptRun::SayComponentsKept(const QStringList& clsids)
{
    if (clsids.isEmpty() || machine_.settings == nullptr)
        return;
    const QStringList remaining = RemainingPrefixes();
    // Reads the classes as they stand after RunRegComp's reload. One from clsids that is still
    // listed now belongs to the library it names.
    for (const ComponentInfo& c : ComponentRegistry(*machine_.settings, {}).classes()) {
        if (!clsids.contains(c.clsid))
            continue;
        // The longest matching prefix wins: with /opt and /opt/app both remaining,
        // /opt/app/lib/x.so belongs to /opt/app. The added slash keeps /opt/app from matching
        // /opt/app2/lib/x.so.
        QString standing;
        for (const QString& prefix : remaining) {
            if (c.libraryPath.startsWith(QDir::cleanPath(prefix) + QLatin1Char('/')) && prefix.size() > standing.size())
                standing = prefix;
        }
        const QString where = standing.isEmpty() ? QString() : QStringLiteral(" in ") + standing;
        Say(ZelString(QStringLiteral("Kept component %1 for %2%3: it is created from %4 now")
                          .arg(c.progId, ProductName(), where, c.libraryPath)),
            kWindow);
    }
}

void ScriptRun::Unzip()
{
    // Passes false instead of updateMode_, so a DRT_UPDATE earlier in the script has no effect on
    // how the zip file is installed.
    InstallFile(false);
    if (!abort_.IsEmpty())
        return;
    ZelString line;
    line.Format("Unzipping %s", lastInstalled_.Text());
    Say(line, kLog);
    const QString failed =
        UnzipInto(lastInstalled_.ToQString(), reader_.OutputFolder().ToQString(), UnzipLimits(), &writer_);
    if (!failed.isEmpty()) {
        abort_.AssignQString(failed);
        refused_ = true;  // the zip file and what came before it go again
    }
}

// Carries out one script command. True means it was dealt with, which includes being held back by
// a guard or by removeShared_; false means the command is not one of these, and its data is left
// unread.
bool ScriptRun::ExecuteFileCommand(int command, const ZelString& text)
{
    // Pairs a command with the number handed to Guarded. Commands not listed, the deletions among
    // them, go straight to the switch.
    static const int kGuardNumbers[][2] = {{drt::DRT_FILE, 6},     {drt::DRT_RUNATEND, 3}, {drt::DRT_RUNNOW, 4},
                                           {drt::DRT_REGISTER, 7}, {drt::DRT_LINK, 8},     {drt::DRT_STARTIN, 2},
                                           {drt::DRT_MAKEDIR, 0}};
    for (const auto& guard : kGuardNumbers) {
        // A guarded command ends here as handled, without reaching the SkipData at the end.
        if (guard[0] == command && Guarded(guard[1]))
            return true;
    }
    switch (command) {
    case drt::DRT_TEMP:
        TempFolder(text);
        break;
    case drt::DRT_FILE:
        InstallFile(updateMode_);
        break;
    case drt::DRT_RUNATEND:
        // The path is taken from the reader's current file before InstallFile works on that file.
        endProgram_ = reader_.CurrentFilePath();
        InstallFile(updateMode_);
        break;
    case drt::DRT_RUNNOW:
        RunNow();
        break;
    case drt::DRT_LINK:
        Link(text);
        break;
    case drt::DRT_REGISTER:
        Register();
        break;
    case drt::DRT_UNREGISTER:
    case drt::DRT_UNREG_SHARED:
        // The shared form acts only when removeShared_ is set. Otherwise nothing is done, but the
        // command still counts as handled and its data is skipped. DRT_DEL_SHARED works the same
        // way.
        if (command == drt::DRT_UNREGISTER || removeShared_)
            Unregister(text);
        break;
    case drt::DRT_UPDATE:
    case drt::DRT_ALWAYS:
        // Stays in force for the later file, run and register commands until the script switches
        // it again.
        updateMode_ = command == drt::DRT_UPDATE;
        break;
    case drt::DRT_WINDOWS:
        // A text of System becomes the folder Windows\System, which then takes the same way as
        // DRT_FOLDER.
        OutputFolder(ZelString(QStringLiteral("Windows\\") + text.ToQString()));
        break;
    case drt::DRT_FOLDER:
        OutputFolder(text);
        break;
    case drt::DRT_STARTIN:
        // Kept for the links made later: Link copies startIn_ into its request, so this command
        // must come before them in the script.
        startIn_ = Resolve(text);
        if (!RefuseLink(startIn_, LinkCheck::Folder))
            MakeFolder(startIn_);
        break;
    case drt::DRT_MAKEDIR: {
        const ZelString folder = Resolve(text);
        if (!RefuseLink(folder, LinkCheck::Folder))
            MakeFolder(folder);
        break;
    }
    case drt::DRT_DESIRABLE:
    case drt::DRT_NEEDED:
        Dependency(command, text);
        break;
    case drt::DRT_DELETE:
    case drt::DRT_DEL_SHARED:
        if (command == drt::DRT_DELETE || removeShared_)
            Delete(text);
        break;
    case drt::DRT_DEL_ON_REBOOT:
        DeleteAtExit(text);
        break;
    case drt::DRT_DEL_IF_EMPTY:
        DeleteIfEmpty(text);
        break;
    case drt::DRT_LOGNAME:
        LogName(text);
        break;
    case drt::DRT_ALT_DEST:
        AlternativeDestinations(text);
        break;
    case drt::DRT_DEL_LINK:
        DeleteLinks(text);
        break;
    default:
        return false;
    }
    // Moves the reader past whatever the command left unread, so that the next read starts at the
    // following command.
    reader_.SkipData();
    return true;
}

}  // namespace qm

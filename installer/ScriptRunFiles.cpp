// The script's file commands: folders, installed files, dependencies, deletions, the
// log and the tidy-up of what the inventory lists.
#include "installer/DrtCommands.h"
#include "installer/ScriptRun.h"
#include "installer/UninstallEntry.h"
#include "platform/DesktopFileTypes.h"
#include "platform/Error.h"
#include "platform/Secrets.h"
#include "stringlib/MemoryBlock.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr std::uint64_t kFileTimeOfUnixEpoch = 116444736000000000ULL;

// "day/month/year@hh:mm" of a FILETIME as it stands.
ZelString ScriptFileTimeText(std::uint64_t fileTime)
{
    ZelString text;
    if (fileTime < kFileTimeOfUnixEpoch) {
        text.Assign("0/0/0@00:00");
        return text;
    }
    const std::time_t seconds = static_cast<std::time_t>((fileTime - kFileTimeOfUnixEpoch) / 10000000ULL);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    text.Format("%u/%u/%u@%02u:%02u", static_cast<unsigned>(parts.tm_mday), static_cast<unsigned>(parts.tm_mon + 1),
                static_cast<unsigned>(parts.tm_year + 1900), static_cast<unsigned>(parts.tm_hour),
                static_cast<unsigned>(parts.tm_min));
    return text;
}

bool ScriptHasWildcard(const ZelString& path)
{
    return std::strpbrk(path.Text(), "*?") != nullptr;
}

ZelString ScriptErrnoText(int code)
{
    ZelString text;
    text.AssignSystemError(code);
    return text;
}

// The files of folder matching the pattern of its last part.
QStringList ScriptMatchingFiles(const ZelString& path)
{
    const QFileInfo info(path.ToQString());
    const QDir folder(info.path());
    QStringList found;
    for (const QString& name : folder.entryList({info.fileName()}, QDir::Files | QDir::Hidden | QDir::System))
        found.append(folder.filePath(name));
    return found;
}

}  // namespace

void SetFileTimeFromPackage(const QString& path, std::uint64_t fileTime, TreeWriter* writer)
{
    if (fileTime < kFileTimeOfUnixEpoch)
        return;
    const std::uint64_t since = fileTime - kFileTimeOfUnixEpoch;
    TreeWriter own;
    (writer != nullptr ? *writer : own)
        .SetTimes(path, static_cast<qint64>(since / 10000000ULL), static_cast<long>((since % 10000000ULL) * 100));
}

std::uint64_t PackageTimeOfFile(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || info.st_mtim.tv_sec < 0)
        return 0;
    return kFileTimeOfUnixEpoch + static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 10000000ULL
           + static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100;
}

void ScriptRun::TempFolder(const ZelString& text)
{
    installFolder_ = Resolve(text);
    inventoryPath_ = JoinPath(installFolder_, ZelString("Installation Inventory.txt"));
    if (removing_) {
        if (FileExists(inventoryPath_) && writer_.Remove(inventoryPath_.ToQString())) {
            ZelString line;
            line.Format("Deleted file %s", inventoryPath_.Text());
            Say(line, kWindow);
        }
        reader_.SelectOutputFolder(installFolder_);
        return;
    }
    // The folder the files go to on this system, not the package's own designation.
    ZelString line("Installing files to: ");
    line.AppendString(installFolder_);
    Say(line, kWindow);
    if (RefuseLink(inventoryPath_))
        return;
    MakeFolder(installFolder_);
    reader_.SetOutputFolder(installFolder_);
    inventoryMade_ = inventoryMade_ || !QFileInfo::exists(inventoryPath_.ToQString());
    inventory_.Create(inventoryPath_, writer_);
    line.Format("The following files were created when installing %s:", session_.title().toUtf8().constData());
    inventory_.WriteLine(line);
    inventory_.WriteLine(ZelString());
}

void ScriptRun::OutputFolder(const ZelString& text)
{
    installFolder_ = Resolve(text);
    ZelString line("Switching output folder to: ");
    line.AppendString(text);
    Say(line, kWindow);
    if (removing_) {
        reader_.SelectOutputFolder(installFolder_);
        return;
    }
    if (RefuseLink(installFolder_, LinkCheck::Folder))
        return;
    MakeFolder(installFolder_);
    reader_.SetOutputFolder(installFolder_);
}

bool ScriptRun::MakeFolder(const ZelString& folder)
{
    QStringList made;
    const bool there = writer_.MakeFolders(folder.ToQString(), &made);
    madeFolders_ << made;
    return there;
}

// A symbolic link where a file or folder goes is refused unless it is the user's own:
// found when the run began (and, for a removal, recorded by the install) and pointing
// where it did. Nothing is ever written or deleted through any other.
bool ScriptRun::RefuseLink(const ZelString& path, LinkCheck check)
{
    const QString link = writer_.Refused(path.ToQString(), check != LinkCheck::Deletion);
    if (link.isEmpty())
        return false;
    abort_ = LinkRefusedMessage(ZelString(link));
    refused_ = true;
    return true;
}

// The places the run may write or delete in, as a new user's home and the prefix lay
// them out: every part of each is recorded before anything is written.
QStringList ScriptRun::RecordedPlaces() const
{
    const QString prefix = QDir::cleanPath(session_.prefix());
    QStringList places;
    for (const char* under : {"bin", "lib/quillmark", "share/quillmark/machine", "share/uninstall",
                              "share/applications", "share/mime/packages"})
        places << prefix + QLatin1Char('/') + QLatin1String(under);
    const FolderMap& map = machine_.folders.map();
    for (const Folder folder : {Folder::UserConfig, Folder::MachineConfig, Folder::XdgConfigHome, Folder::Documents})
        places << map.path(folder);
    const QString data = map.path(Folder::XdgDataHome);
    places << data + QStringLiteral("/mime/packages") << data + QStringLiteral("/applications")
           << map.path(Folder::XdgConfigHome) + QStringLiteral("/mimeapps.list");
    places << SecretFilePath(map);
    places << machine_.links.userStartMenu << machine_.links.userDesktop << machine_.links.allUsersStartMenu;
    if (machine_.fileTypes != nullptr)
        places << machine_.fileTypes->Places();
    places << installedFolders_ << linksOfInstall_.keys();
    places.removeAll(QString());
    return places;
}

// A removal killed part way (the machine turned off) leaves what it was removing in a
// staging folder beside the first file it removed in each file system: the next run
// finds those in the places it knows and deletes them.
void ScriptRun::DiscardLeftStaging()
{
    QStringList folders;
    for (const QString& place : RecordedPlaces() + installedFolders_) {
        for (const QString& folder : {place, QFileInfo(place).path()}) {
            if (!folders.contains(folder))
                folders << folder;
        }
    }
    for (const QString& folder : std::as_const(folders)) {
        for (const QString& gone : writer_.DiscardLeftStaging(folder))
            Say(ZelString(QStringLiteral("Deleted %1, left by a removal that did not finish").arg(gone)),
                kWindow | kLog);
    }
    // A desktop tool's own folder, left by a run hung up or killed while the tool ran.
    if (machine_.fileTypes != nullptr) {
        for (const QString& gone : machine_.fileTypes->DiscardLeftToolFolders())
            Say(ZelString(QStringLiteral("Deleted %1, left by a run that did not finish").arg(gone)), kWindow | kLog);
    }
    // What a run killed while it wrote one of the install's files (the entry's, the
    // journal's, the script's, the registry's and the desktop's shared ones) left beside
    // it: its temporary copy, half written, once its writer is gone.
    QStringList own = writer_.manifest().keys() + OwnFilesOf(journal_).keys() + scriptFiles_ + EntryFiles();
    const FolderMap& map = machine_.folders.map();
    for (const Hive hive : {Hive::CurrentUser, Hive::LocalMachine, Hive::ClassesRoot})
        own << map.path(hive == Hive::CurrentUser ? Folder::UserConfig : Folder::MachineConfig) + QLatin1Char('/')
                   + SettingsStore::FileName(hive);
    if (machine_.fileTypes != nullptr) {
        own << FileTypeFilesOfTheStore(session_.title()).uniqueKeys();
        for (const QString& place : machine_.fileTypes->Places()) {
            if (!QFileInfo(place).isDir())
                own << place;
        }
    }
    own << menuEntries_ << MenuEntriesOf(EntryFiles().value(0));
    own.removeDuplicates();
    own.sort();
    for (const QString& file : std::as_const(own)) {
        for (const QString& gone : writer_.DiscardLeftTemporaries(file))
            Say(ZelString(QStringLiteral("Deleted %1, left by a run that did not finish").arg(gone)), kWindow | kLog);
    }
}

// The folders a removal changes on the desktop besides the script's: the menu's, the
// file types' (and the MIME database made from their packages), the settings'.
QStringList ScriptRun::DesktopFolders() const
{
    const FolderMap& map = machine_.folders.map();
    QStringList folders{map.path(Folder::UserConfig), map.path(Folder::MachineConfig), machine_.links.userStartMenu,
                        machine_.links.userDesktop};
    if (machine_.fileTypes != nullptr) {
        for (const QString& place : machine_.fileTypes->Places())
            folders << (QFileInfo(place).isFile() ? QFileInfo(place).path() : place);  // a file: its folder
        folders << map.path(Folder::XdgDataHome) + QStringLiteral("/mime");
    }
    folders.removeAll(QString());
    return folders;
}

// Before anything is written: every part of every place the run names is recorded. A
// removal follows only the links its install recorded, pointing where they did then; a
// link made since (or pointed elsewhere) stops it here, before anything is deleted.
void ScriptRun::RecordTree()
{
    // A removal also records the folders of every path its script names: a link among
    // them that its install did not record stops it before anything is deleted. An
    // install records those outside the prefix (the user's documents and the like): in
    // the prefix only the program's own folders may be the user's links.
    QStringList named = PathsOfTheScript();
    if (!removing_) {
        const QString under = QDir::cleanPath(session_.prefix()) + QLatin1Char('/');
        named.removeIf([&under](const QString& path) { return QDir::cleanPath(path).startsWith(under); });
    }
    writer_.Record(RecordedPlaces() + named);
    if (!removing_)
        return;
    QHash<QString, QString> trusted = linksOfInstall_;
    if (entryFound_ && !entryNamesLinks_) {
        // An entry of an earlier version names only the links of the prefix it followed.
        const QString under = QDir::cleanPath(session_.prefix()) + QLatin1Char('/');
        const QMap<QString, QString> links = writer_.UserLinks();
        for (auto it = links.cbegin(); it != links.cend(); ++it) {
            if (!it.key().startsWith(under) && !trusted.contains(it.key()))
                trusted.insert(it.key(), it.value());
        }
    }
    writer_.TrustOnly(trusted);
    if (!abort_.IsEmpty() || diagnostic_)
        return;
    const QString link = writer_.FirstUntrustedLink();
    if (!link.isEmpty()) {
        abort_ = LinkRefusedMessage(ZelString(link));
        abort_.Append(
            ": it was made after the installation, so nothing has been removed. Put the folder "
            "back in its place and run the removal again.");
        return;
    }
    // Every folder the removal deletes from or writes in must let it (the script's, and the
    // desktop's: its menu entries, file types and settings): one that does not stops it
    // here, before anything is deleted, rather than leave part of the program behind.
    for (const QString& folder : named + DesktopFolders()) {
        if (QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
            abort_.AssignQString(QStringLiteral("Cannot delete files in %1: %2, so nothing has been removed. Make the "
                                                "folder writable and run the removal again.")
                                     .arg(folder, ScriptErrnoText(errno).ToQString()));
            return;
        }
    }
}

// Deletes one of the install's files; one changed since it was installed is the user's
// now and stays, and the end of the removal names it.
ScriptRun::Deletion ScriptRun::DeleteInstalled(const QString& path)
{
    const qsizetype kept = writer_.kept().size();
    if (!writer_.Remove(path))
        return Deletion::Failed;
    // The new version an upgrade put beside the user's changed file goes with the program.
    const QString beside = QDir::cleanPath(path) + QStringLiteral(".new");
    if (writer_.manifest().contains(beside) && !writer_.Remove(beside))
        return Deletion::Failed;
    return writer_.kept().size() > kept ? Deletion::Kept : Deletion::Deleted;
}

// A removal's deletion that fails stops it: what it had taken away is put back, so that
// it never ends with part of the program left and its entry gone.
void ScriptRun::DeletionFailed(const QString& path)
{
    const int code = writer_.errorCode();
    ZelString line;
    line.Format("Failed to delete %s. %s", path.toUtf8().constData(), ScriptErrnoText(code).Text());
    if (removing_ && !diagnostic_ && code != ENOENT && abort_.IsEmpty())
        abort_ = line;
    else
        Say(line, kWindow | kInventory);
}

// A look ahead over the script, from where the reader stands to its end, changing
// nothing: the folders its records write in or delete from (each section's, whatever
// the conditions), so the run knows them all before it changes anything. A deletion acts
// on its last part itself: only the folder it lies in is on the way.
QStringList ScriptRun::PathsOfTheScript()
{
    if (diagnostic_)
        return {};
    const PackageReader::Mark mark = reader_.Where();
    StringList variables = variables_;
    QStringList paths;
    for (;;) {
        ZelString text;
        const int command = reader_.ReadRecord(text, variables, machine_.sources);
        if (command == -1 || command == drt::DRT_END)
            break;
        try {
            NoteScriptPath(command, text, variables, paths);
        } catch (const ZelString&) {
            break;  // the run itself reports it when it gets there
        }
        reader_.SkipData();
    }
    reader_.Return(mark);
    return paths;
}

void ScriptRun::NoteScriptPath(int command, const ZelString& text, StringList& variables, QStringList& paths)
{
    switch (command) {
    case drt::DRT_TEMP:
    case drt::DRT_FOLDER: {
        const ZelString folder = Resolve(text);
        reader_.SelectOutputFolder(folder);
        paths << folder.ToQString();
        return;
    }
    case drt::DRT_MAKEDIR:
    case drt::DRT_STARTIN:
        paths << Resolve(text).ToQString();
        return;
    case drt::DRT_DEL_IF_EMPTY:
        paths << QFileInfo(Resolve(text).ToQString()).path();
        return;
    case drt::DRT_DELETE:
    case drt::DRT_DEL_SHARED:
    case drt::DRT_UNREGISTER:
    case drt::DRT_UNREG_SHARED:
    case drt::DRT_DEL_ON_REBOOT:
        paths << QFileInfo(UnderOutput(text).ToQString()).path();
        scriptFiles_ << UnderOutput(text).ToQString();
        return;
    case drt::DRT_SETVAR: {
        MemoryBlock data;
        reader_.ReadData(data);
        if (data.size() > 0 && data.data()[0] != 0)
            SetScriptVariable(variables, static_cast<unsigned char>(data.data()[0]), text);
        return;
    }
    default:
        if (drt::CarriesFile(command)) {
            paths << QFileInfo(reader_.CurrentFilePath().ToQString()).path();
            scriptFiles_ << reader_.CurrentFilePath().ToQString();
        }
    }
}

bool ScriptRun::RefuseChangedPlaces()
{
    for (const QString& place : RecordedPlaces()) {
        if (RefuseLink(ZelString(place), LinkCheck::Folder))
            return true;
    }
    return false;
}

// The folders where the settings store, the menu and the file types write are made as
// they are needed, by this process or a program it runs; what of them was not there
// at the start was made for this install and goes with its removal.
void ScriptRun::WatchUserFolders()
{
    const FolderMap& map = machine_.folders.map();
    const QStringList places{map.path(Folder::UserConfig),    map.path(Folder::MachineConfig),
                             map.path(Folder::XdgConfigHome), map.path(Folder::XdgDataHome),
                             machine_.links.userStartMenu,    machine_.links.userDesktop};
    // The file types' folders too, as the desktop's registration finds them.
    const QStringList types = machine_.fileTypes != nullptr ? machine_.fileTypes->Places() : QStringList();
    for (const QString& place : places + types) {
        if (place.isEmpty())
            continue;
        const QString folder = QDir::cleanPath(QFileInfo(place).absoluteFilePath());
        QFileInfo there(folder);
        while (!there.exists() && !there.isSymLink() && there.absolutePath() != there.absoluteFilePath())
            there = QFileInfo(there.absolutePath());
        watched_.append({folder, there.absoluteFilePath()});
    }
}

void ScriptRun::NoteUserFoldersMade()
{
    for (const auto& [folder, there] : std::as_const(watched_)) {
        QStringList made;
        for (QString path = folder; path.startsWith(there + QLatin1Char('/')); path = QFileInfo(path).path()) {
            const QFileInfo info(path);
            if (info.isDir() && !info.isSymLink())
                made.prepend(path);
            else
                made.clear();  // a folder inside one that is not there was not made either
        }
        for (const QString& path : std::as_const(made)) {
            if (!madeForUser_.contains(path))
                madeForUser_ << path;
        }
    }
}

// A removal: the folders its install made inside folder go first, innermost first,
// when they are empty.
void ScriptRun::RemoveMadeFoldersWithin(const QString& folder)
{
    QStringList inside;
    for (const QString& path : std::as_const(installedFolders_)) {
        if (folder.isEmpty() || path.startsWith(folder + QLatin1Char('/')))
            inside << path;
    }
    std::sort(inside.begin(), inside.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& path : std::as_const(inside)) {
        if (writer_.RemoveFolder(path))
            Say(ZelString(QStringLiteral("Removed folder ") + path), kWindow | kInventory);
    }
}

// Undoes what a refused run made: the files and folders that were not there before,
// the inventory and the log.
QStringList ScriptRun::RollBack()
{
    // The components this run registered are unregistered while their files are there,
    // so that the registry names none that is gone.
    for (auto component = registeredHere_.crbegin(); component != registeredHere_.crend(); ++component)
        RunRegComp({QStringLiteral("/u"), QStringLiteral("/s")}, ZelString(*component));
    // The settings it set go back as they were (the classes' keys of its file types among
    // them): what it made of the settings' files goes with them once they are empty.
    QStringList left = TakeBackSettings();
    if (inventoryMade_)
        writer_.Remove(inventoryPath_.ToQString());
    if (!logPath_.IsEmpty())
        writer_.Remove(logPath_.ToQString());
    // Whatever the writer made for the run, the files and the file types' files among
    // them, while each is still what it made: what another program put in its place
    // stays, named.
    left << writer_.TakeBackMade();
    NoteUserFoldersMade();
    QStringList folders = madeFolders_ + madeForUser_;
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : std::as_const(folders))
        writer_.RemoveFolder(folder);
    return left;
}

// A removal's deletions stand once it has done all it does; one that stopped (an error,
// a refusal, the user) puts back everything it had taken away. What cannot be put back
// (its place taken meanwhile) is named, and a second run finishes the rest. True when
// the removal's deletions stand.
bool ScriptRun::EndRemoval()
{
    if (reader_.runState() != RunState::Stopped && !refused_) {
        for (const QString& failure : writer_.CommitStaged())
            Say(ZelString(failure), kWindow);
        // A file kept is named once, however many of the removal's steps came to it.
        QStringList kept = writer_.kept();
        kept.removeDuplicates();
        for (const QString& path : std::as_const(kept))
            Say(ZelString(QStringLiteral("Kept %1: it is not the installation's own as it was installed. If it is "
                                         "no longer wanted, remove it with: rm -- %2")
                              .arg(path, ShellQuoted(path))),
                kWindow | kInventory);
        ForgetKeyringSecrets();
        return true;
    }
    const bool any = writer_.StagedAny();
    const QStringList lost = writer_.PutBackStaged();
    // What the removal wrote that another program has changed since stays as that program
    // left it: the removal's change to it is not taken back, and it says so.
    for (const QString& path : writer_.TakeLeftChanged())
        Say(ZelString(QStringLiteral("Not put back: %1 was changed by another program after the removal wrote it; it "
                                     "was left as it is")
                          .arg(path)),
            kWindow);
    if (!any)
        return false;
    // The desktop's databases are made again from the packages and entries put back.
    if (machine_.fileTypes != nullptr) {
        try {
            machine_.fileTypes->Refresh();
        } catch (const Error& error) {
            Say(ZelString(error.description()), kWindow);
        }
        SayFileTypeNotes();
    }
    if (lost.isEmpty()) {
        Say("Nothing has been removed: what the removal had taken away is back in its place.", kWindow);
        return false;
    }
    Say("The removal stopped part way and could not put back all it had taken away:", kWindow);
    for (const QString& path : lost)
        Say(ZelString(QStringLiteral("Removed: ") + path), kWindow);
    Say("Everything else is still in its place. Run the removal again to finish.", kWindow);
    return false;
}

// The script goes on past a file it could not write, but the run has not installed what
// it was to install: the end says so.
void ScriptRun::NoteUnwritten(const QString& file)
{
    if (!unwritten_.contains(QDir::cleanPath(file)))
        unwritten_ << QDir::cleanPath(file);
}

bool ScriptRun::InstallFile(bool underUpdate)
{
    const ZelString path = reader_.CurrentFilePath();
    const QString file = path.ToQString();
    lastInstalled_ = path;
    if (RefuseLink(path)) {
        reader_.SkipData();
        return false;
    }
    ZelString line;
    if (verbose_) {
        line.Format("Installing %s", path.Text());
        Say(line, kLog);
    }
    if (underUpdate && FileExists(path)) {
        const std::uint64_t installed = PackageTimeOfFile(file);
        if (verbose_) {
            line.Format("Package Vn: %s, Installed Vn: %s", ScriptFileTimeText(reader_.fileDate()).Text(),
                        ScriptFileTimeText(installed).Text());
            Say(line, kLog);
        }
        if (reader_.fileDate() <= installed) {
            reader_.SkipData();
            line.Format("Already up to date: %s", path.Text());
            Say(line, kWindow | kLog);
            return false;
        }
    }
    // A file an earlier install made and the user changed since (the club's own charge
    // codes) stays: the new one goes beside it, and both are named.
    // A file that already holds what the package brings is no change of the user's.
    const QByteArray coming = reader_.DataChecksum();
    const bool keepChanged = writer_.ChangedSinceInstalled(file, coming);
    const ZelString target(keepChanged ? file + QStringLiteral(".new") : file);
    JournalOwnFile(target.ToQString(), coming);
    line.Format("Recreating file: %s", target.Text());
    Say(line, kWindow | kLog);
    // A folder that cannot be made (a read-only one above it) is named with the system's
    // reason, not as the file it was to hold that could not be found.
    const bool folderThere = MakeFolder(ZelString(QFileInfo(file).path()));
    const QString folderError = writer_.error();
    const bool existed = QFileInfo::exists(target.ToQString());
    if (!folderThere && writer_.refused().isEmpty()) {
        reader_.SkipData();
        line.Format("Failed to recreate file: %s", ZelString(folderError).Text());
        Say(line, kWindow | kLog);
        NoteUnwritten(file);
        return false;
    }
    if (!reader_.RecreateFile(target)) {
        if (reader_.cancelAsked()) {
            // The part written is gone; the run ends here.
            abort_.Assign("Cancelled by user.");
            return false;
        }
        line.Format("Failed to recreate file: %s", reader_.LastError().Text());
        Say(line, kWindow | kLog);
        NoteUnwritten(file);
        return false;
    }
    SetFileTimeFromPackage(target.ToQString(), reader_.fileDate(), &writer_);
    // Recorded with its checksum: the removal deletes it only while it is as installed.
    writer_.NoteOwn(target.ToQString());
    unwritten_.removeAll(QDir::cleanPath(file));
    if (!written_.contains(target.ToQString()))
        written_ << target.ToQString();
    if (!existed && !madeFiles_.contains(target.ToQString()))
        madeFiles_ << target.ToQString();
    if (keepChanged) {
        line.Format("Kept %s: it was changed since it was installed. The new version is %s", path.Text(),
                    target.Text());
        Say(line, kWindow | kLog | kInventory);
    }
    line.Format("  %s", target.Text());
    Say(line, kInventory);
    return true;
}

bool ScriptRun::DependencyPresent(const ZelString& name)
{
    StringList places;
    places.Add(reader_.OutputFolder());
    const StringList& alternatives = reader_.altDestinations();
    for (int i = 0; i < alternatives.Count(); ++i)
        places.Add(alternatives.GetAt(i));
    for (int i = 0; i < places.Count(); ++i) {
        if (places.GetAt(i).IsEmpty())
            continue;
        const ZelString path = JoinPath(places.GetAt(i), name);
        ZelString line;
        if (!FileExists(path)) {
            if (verbose_)
                Say("Unable to ascertain date of installed version", kLog);
            continue;
        }
        const std::uint64_t installed = PackageTimeOfFile(path.ToQString());
        if (verbose_) {
            line.Format("Package vn: %s.  %s vn: %s", ScriptFileTimeText(reader_.fileDate()).Text(), path.Text(),
                        ScriptFileTimeText(installed).Text());
            Say(line, kLog);
        }
        if (installed >= reader_.fileDate())
            return true;
    }
    return false;
}

void ScriptRun::Dependency(int command, const ZelString& text)
{
    reader_.SkipData();
    ZelString line;
    if (DependencyPresent(text)) {
        line.Format("Dependency %s is up to date.", text.Text());
        Say(line, kLog);
        return;
    }
    line.Format("Missing dependency: %s", text.Text());
    Say(line, kLog);
    ++outcome_.missingCount;
    if (!outcome_.missingList.isEmpty())
        outcome_.missingList += QStringLiteral(", ");
    outcome_.missingList += text.ToQString();
    dependencyPending_ = true;
    // A desirable component missing later does not lift the abandon of a needed one.
    outcome_.abandon = outcome_.abandon || command == drt::DRT_NEEDED;
}

void ScriptRun::AlternativeDestinations(const ZelString& text)
{
    StringList items;
    items.SplitAny(text, separators_, StringList::kDropEmpty, "\"'");
    StringList& alternatives = reader_.altDestinations();
    alternatives.Clear();
    for (int i = 0; i < items.Count(); ++i)
        alternatives.Add(Resolve(items.GetAt(i), true));
}

void ScriptRun::Delete(const ZelString& text)
{
    const ZelString path = UnderOutput(text);
    if (RefuseLink(path, LinkCheck::Deletion))
        return;
    ZelString line;
    if (!ScriptHasWildcard(path)) {
        if (!FileExists(path)) {
            line.Format("File no longer exists: %s", path.Text());
        } else if (const Deletion done = DeleteInstalled(path.ToQString()); done == Deletion::Deleted) {
            line.Format("Deleted file %s", path.Text());
        } else if (done == Deletion::Failed && writer_.errorCode() != ENOENT && writer_.errorCode() != ENOTDIR) {
            DeletionFailed(path.ToQString());
        }
        if (!line.IsEmpty())
            Say(line, kWindow | kInventory);
        return;
    }
    const QStringList files = ScriptMatchingFiles(path);
    unsigned deleted = 0;
    for (const QString& file : files) {
        const Deletion done = DeleteInstalled(file);
        if (done == Deletion::Failed)
            DeletionFailed(file);
        deleted += done == Deletion::Deleted ? 1 : 0;
    }
    if (files.isEmpty()) {
        line.Format("No files: %s", path.Text());
        Say(line, kWindow | kInventory);
    } else if (deleted > 0) {
        line.Format("Deleted %u %s %s", deleted, deleted == 1 ? "file" : "files", path.Text());
        Say(line, kWindow | kInventory);
    }
}

void ScriptRun::DeleteAtExit(const ZelString& text)
{
    ZelString path = UnderOutput(text);
    while (path.Length() > 1 && path.EndsWithChar('/'))
        path.DropRight(1);
    if (RefuseLink(path, LinkCheck::Deletion))
        return;
    ZelString line;
    QStringList marked;
    const QFileInfo info(path.ToQString());
    // A link to a folder is marked itself, never what is in the folder it points to.
    if (ScriptHasWildcard(path) || (info.isDir() && !info.isSymLink())) {
        const bool folder = !ScriptHasWildcard(path);
        const QStringList files =
            folder ? ScriptMatchingFiles(JoinPath(path, ZelString("*"))) : ScriptMatchingFiles(path);
        marked = files;
        if (files.isEmpty() && !folder) {
            line.Format("No files: %s", path.Text());
            Say(line, kWindow | kInventory);
        } else if (!files.isEmpty()) {
            line.Format("Marked %u %s %s for deletion", static_cast<unsigned>(files.size()),
                        files.size() == 1 ? "file" : "files", path.Text());
            Say(line, kWindow | kInventory);
        }
        if (folder) {
            marked.append(path.ToQString());
            line.Format("Madking %s for deletion", path.Text());
            Say(line, kWindow | kInventory);
        }
    } else if (!info.exists() && !info.isSymLink()) {
        line.Format("File no longer exists: %s", path.Text());
        Say(line, kWindow | kInventory);
    } else {
        marked.append(path.ToQString());
        line.Format("Madking %s for deletion", path.Text());
        Say(line, kWindow | kInventory);
    }
    deleteAtExit_ += marked;
}

void ScriptRun::DeleteIfEmpty(const ZelString& text)
{
    const ZelString folder = Resolve(text);
    if (RefuseLink(folder, LinkCheck::Deletion))
        return;
    const QString clean = QDir::cleanPath(QFileInfo(folder.ToQString()).absoluteFilePath());
    const QFileInfo info(clean);
    if ((!info.exists() && !info.isSymLink()) || writer_.Gone(clean))
        return;  // gone already, with the entry or an earlier line
    ZelString line;
    if (!MadeByTheInstall(clean)) {
        line.Format("Kept folder %s: it was there before the installation", folder.Text());
        Say(line, kWindow | kInventory);
        return;
    }
    for (const QString& kept : writer_.kept()) {
        if (kept.startsWith(clean + QLatin1Char('/'))) {
            line.Format("Kept folder %s: it holds files that were kept", folder.Text());
            Say(line, kWindow | kInventory);
            return;
        }
    }
    if (removing_ && installedFoldersKnown_)
        RemoveMadeFoldersWithin(clean);
    if (writer_.RemoveFolder(folder.ToQString()))
        line.Format("Removed folder %s", folder.Text());
    else if ((writer_.errorCode() == ENOTEMPTY || writer_.errorCode() == EEXIST) && HoldsOnlyWhatStays(clean))
        line.Format("Kept folder %s: it holds the program's own settings, left in place", folder.Text());
    else if (writer_.errorCode() == ENOTEMPTY || writer_.errorCode() == EEXIST)
        // What other programs saved there (a launcher beside the menu entry) stays, and the folder with it.
        line.Format("Kept folder %s: it holds files of other programs", folder.Text());
    else
        line.Format("Failed to remove folder %s: %s", folder.Text(), ScriptErrnoText(writer_.errorCode()).Text());
    Say(line, kWindow | kInventory);
}

void ScriptRun::LogName(const ZelString& text)
{
    ZelString name = text.IsEmpty() ? ZelString("Install Log.txt") : text;
    if (name.FindChar('.') == name.Length())
        name.Append(".txt");
    logName_ = name;
    if (!IsSafePackageName(name))
        ZelString::ThrowText(IllegalFileNameMessage(name).Text());
    const ZelString path = JoinPath(installFolder_, name);
    if (RefuseLink(path))
        return;
    if (!removing_ && !QFileInfo::exists(path.ToQString()))
        logPath_ = path;
    log_.Create(path, writer_);
    if (removing_)
        deleteAtExit_.append(path.ToQString());
    ZelString line("Log File: ");
    line.AppendString(path);
    Say(line, kInventory);
    line.Format("Installing package %s:", session_.title().toUtf8().constData());
    Say(line, kLog);
    Say(ZelString(), kLog);
    utsname system{};
    ::uname(&system);
    line.Format("Target system %s", system.release);
    Say(line, kLog);
}

void ScriptRun::TidyTemporaryFiles()
{
    if (!inventory_.isOpen())
        return;
    Say("Deleting temporary files.  Please wait...", kWindow);
    inventory_.Close();
    // The files this run wrote, as it kept them: the inventory is only their record.
    bool all = true;
    for (const QString& path : written_) {
        if (!writer_.Remove(path)) {
            all = false;
            break;
        }
        Say(ZelString(QStringLiteral("Deleted ") + path), kWindow);
    }
    if (all)
        writer_.Remove(inventoryPath_.ToQString());
    else
        inventory_.Append(inventoryPath_, writer_);
    Say("Temporary files tidied-up.", kWindow);
}

}  // namespace qm

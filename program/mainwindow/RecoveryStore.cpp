/*
 * Keeps account of the auto-saves a run writes, so that results left behind by a run that did not
 * close can be offered again. Open claims the settings folder for this process, reads the JSON
 * record of the last run and, when that run was not marked closed, renames its unsaved auto-saves
 * aside before a new record replaces the old. From then on WriteAutosave and the Note methods
 * change the lists of written, kept and taken-in files and rewrite the record after each change,
 * until Close marks it closed and gives up the claim. Offers finds kept files both from the record
 * and by their names on disk, so losing the record does not lose the files.
 */
#include "program/mainwindow/RecoveryStore.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "program/foundation/Registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace qm {

namespace {

const QString kRecordName = QStringLiteral(".quillmark-recovery");
const QString kLockName = QStringLiteral(".quillmark-recovery.lock");
// This prefix is what marks a file as kept: IsKept, Offers and KeptFileFor recognise it by name
// alone. Both this one and the discarded prefix begin with kAutosavePrefix, so renamed files still
// pass AutosaveName when they are read back from a record.
const QString kUnrecoveredPrefix = QStringLiteral("Autosave unrecovered ");
const QString kDiscardedPrefix = QStringLiteral("Autosave discarded ");
const QString kAutosavePrefix = QStringLiteral("Autosave");
const QString kAutosaveSuffix = QStringLiteral(".pairs");
const QString kFoldersSetting = QStringLiteral("Autosave Folders");
const QString kSource = QStringLiteral("RecoveryStore");
constexpr qint64 kRecordLimit = 1024 * 1024;

// A file that cannot be opened gives an empty string, which StillRunning treats as not known
// rather than as a value to compare.
QString FirstLineOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readLine(256)).trimmed();
}

// The kernel makes a new id at every boot, so a process number recorded before a restart cannot be
// mistaken for a process of today.
QString BootId()
{
    return FirstLineOf(QStringLiteral("/proc/sys/kernel/random/boot_id"));
}

// Field 22 of the process's stat line: its start in clock ticks after boot. The name in
// parentheses may hold spaces, so the fields are counted from its closing parenthesis.
QString StartTicksOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = stat.read(4096);
    // The last parenthesis is taken because the process name may itself contain one.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return QString();
    // The text after the parenthesis and its blank begins with field 3, so field 22 stands at
    // index 22 - 3 = 19.
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

// Signal 0 sends nothing and only tests for the process; EPERM means that it exists but belongs to
// another user. Zero and negative numbers are turned away first because kill would take them as
// process groups, and numbers beyond pid_t because the cast would change them.
bool ProcessLives(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Two names of one file, whether or not it is there now.
QString PlainPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// An empty name matches nothing, not even another empty one. The comparison is of cleaned absolute
// paths as text, so a symbolic link and its target count as two files.
bool SameName(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && PlainPath(a) == PlainPath(b);
}

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Only files named as auto-saves are ever renamed or removed, whatever a damaged
// record names.
bool AutosaveName(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    return QFileInfo(file).isAbsolute() && name.startsWith(QStringLiteral("Autosave"))
           && name.endsWith(QStringLiteral(".pairs"));
}

QDateTime ModifiedTime(const QString& file)
{
    return QFileInfo(file).lastModified();
}

QJsonObject HolderJson(const RecoveryStore::Holder& holder)
{
    QJsonObject run;
    run.insert(QStringLiteral("pid"), holder.pid);
    run.insert(QStringLiteral("boot"), holder.bootId);
    run.insert(QStringLiteral("start"), holder.startTicks);
    run.insert(QStringLiteral("started"), holder.started.toString(Qt::ISODate));
    return run;
}

// A missing or mistyped field comes out as 0, an empty text or an invalid time, and StillRunning
// answers false for such a holder.
RecoveryStore::Holder HolderOf(const QJsonObject& run)
{
    RecoveryStore::Holder holder;
    holder.pid = run.value(QStringLiteral("pid")).toInteger(0);
    holder.bootId = run.value(QStringLiteral("boot")).toString();
    holder.startTicks = run.value(QStringLiteral("start")).toString();
    holder.started = QDateTime::fromString(run.value(QStringLiteral("started")).toString(), Qt::ISODate);
    return holder;
}

// Process numbers are reused, so the boot id and start ticks are needed to name one process. The
// started time is left out because it is the caller's clock and not something the system can
// confirm.
bool SameRun(const RecoveryStore::Holder& a, const RecoveryStore::Holder& b)
{
    return a.pid == b.pid && a.bootId == b.bootId && a.startTicks == b.startTicks;
}

}  // namespace

RecoveryStore::Holder RecoveryStore::ThisProcess(const QDateTime& now)
{
    Holder me;
    me.pid = static_cast<qint64>(::getpid());
    me.bootId = BootId();
    me.startTicks = StartTicksOf(me.pid);
    me.started = now;
    return me;
}

// A live process with the recorded number is not enough: if 4242 was recorded with start ticks
// 1000 and the present 4242 started at 90000, it is another program. A record without boot id or
// ticks counts as not running, so it cannot shut later runs out.
bool RecoveryStore::StillRunning(const Holder& holder)
{
    if (!ProcessLives(holder.pid) || holder.bootId.isEmpty() || holder.startTicks.isEmpty())
        return false;
    return holder.bootId == BootId() && holder.startTicks == StartTicksOf(holder.pid);
}

RecoveryStore::RecoveryStore(Registry& registry, const QString& settingsFolder, const QString& recordFolder)
    : registry_(registry), settingsFolder_(settingsFolder), recordFolder_(recordFolder)
{}

// A run that is killed does not get here, and its record stays marked as not closed; that is what
// the next Open takes for a crash.
RecoveryStore::~RecoveryStore()
{
    Close();
}

// Calling this again does no harm, since open_ is then false and Release has nothing left to
// close.
void RecoveryStore::Close()
{
    if (open_) {
        open_ = false;
        // The list is emptied and the flag set before the record is written, so a closed run's
        // record names no auto-saves. The claim is given up last, while the record is no longer
        // being written.
        written_.clear();
        lastRunClosed_ = true;
        WriteRecord();
    }
    Release();
}

// An n of 1 gives the plain dated name, while 2 puts " (2)" before the suffix. The time has
// hyphens instead of colons.
QString RecoveryStore::DatedName(const QString& folder, const QString& prefix, const QDateTime& when, int n)
{
    const QString stem = prefix + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QString name = n <= 1 ? stem + kAutosaveSuffix : stem + QStringLiteral(" (%1)").arg(n) + kAutosaveSuffix;
    return QDir(folder).filePath(name);
}

// True means that the question was answered, not that the claim was won: socket_ is set only when
// this run holds the name. The socket is bound but not listened on, since the bound name is itself
// the claim, and the kernel frees it when the process ends, however it ends.
bool RecoveryStore::TakeSocket()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The hash keeps the name short whatever the folder's length. With 14 characters of prefix, at
    // most 10 digits of user id, a hyphen and 40 hex digits it comes to 65 bytes, which fits
    // sun_path together with the leading zero.
    const QByteArray home =
        QCryptographicHash::hash(PlainPath(settingsFolder_).toUtf8(), QCryptographicHash::Sha1).toHex();
    const QByteArray name = "quillmark-run-" + QByteArray::number(static_cast<qulonglong>(::getuid())) + '-' + home;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A leading zero byte puts the name in the abstract namespace: no file holds it.
    std::memcpy(address.sun_path + 1, name.constData(), static_cast<std::size_t>(name.size()));
    // In the abstract namespace every byte within the length belongs to the name, so the length
    // stops at the last character; the size of the whole structure would add the trailing zeros to
    // the name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        socket_ = fd;
        return true;
    }
    // Taken before close, which may set errno itself.
    const int error = errno;
    ::close(fd);
    if (error == EADDRINUSE)
        return true;  // another run holds it: socket_ stays unset
    return false;
}

// The fallback when no socket could be bound, with the same meaning of true as TakeSocket.
bool RecoveryStore::TakeLockFile()
{
    const QByteArray path = QFile::encodeName(QDir(recordFolder_).filePath(kLockName));
    // O_CLOEXEC keeps started programs from inheriting the descriptor and with it the lock.
    // O_NOFOLLOW refuses a symbolic link under this name, and O_NONBLOCK keeps the open from
    // waiting if a pipe lies there.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return false;
    // EWOULDBLOCK alone is taken as another run holding the lock; after any other outcome the
    // descriptor is kept.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return true;  // held elsewhere
    }
    lockFile_ = fd;
    return true;
}

// Refused means that another run has the same home. A second call on an open store changes nothing
// and answers Fresh.
RecoveryStore::Start RecoveryStore::Open(const QDateTime& now)
{
    if (open_)
        return Start::Fresh;
    QDir().mkpath(recordFolder_);
    bool answered = TakeSocket();
    if (!answered)
        answered = TakeLockFile();
    // Read even when the claim was lost, so that the other run's details are known after a
    // refusal.
    ReadRecord();
    // When neither the socket nor the lock file gave an answer, the run goes on and relies on the
    // record check below.
    if (answered && !Held())
        return Start::Refused;
    me_ = ThisProcess(now);
    // A run in another namespace of the same home: its record says so.
    if (!lastRunClosed_ && !SameRun(other_, me_) && StillRunning(other_)) {
        Release();
        return Start::Refused;
    }
    open_ = true;
    // The last run's files are set aside before WriteRecord, because the new record lists written_
    // and kept_ but not lastRun_. If the run died between the renames and the write, the old
    // record would still stand and the renamed files would be found by name.
    const bool crashed = !lastRunClosed_;
    if (crashed)
        SetAsideLastRun();
    lastRun_.clear();
    // From here the flag speaks for this run: WriteRecord stores it as "closed", and Close turns
    // it true.
    lastRunClosed_ = false;
    WriteRecord();
    return crashed ? Start::AfterCrash : Start::Fresh;
}

void RecoveryStore::ReadRecord()
{
    const QString path = QDir(recordFolder_).filePath(kRecordName);
    if (!QFileInfo(path).isFile())
        return;
    QJsonObject record;
    try {
        record = QJsonDocument::fromJson(ReadWholeFile(path, kRecordLimit)).object();
    } catch (const Error&) {
        // A record that cannot be read names no files; the kept ones are still found
        // by their names.
    }
    const QJsonObject run = record.value(QStringLiteral("run")).toObject();
    other_ = HolderOf(run);
    // No run entry, as in an unreadable record, counts as closed, so no crash is reported for it.
    // A run entry without its flag counts as not closed.
    lastRunClosed_ = run.isEmpty() || run.value(QStringLiteral("closed")).toBool(false);
    for (const QJsonValue& value : record.value(QStringLiteral("autosaves")).toArray()) {
        const QJsonObject o = value.toObject();
        Written w;
        w.file = o.value(QStringLiteral("file")).toString();
        w.contents.event = o.value(QStringLiteral("event")).toString();
        // A count of -1 stands for not known, and an entry that does not say whether it was saved
        // is taken as unsaved, so that doubt leads to an offer and not to a loss.
        w.contents.results = o.value(QStringLiteral("results")).toInt(-1);
        w.contents.unsaved = o.value(QStringLiteral("unsaved")).toBool(true);
        w.contents.resultsFile = o.value(QStringLiteral("resultsFile")).toString();
        w.saved = QDateTime::fromString(o.value(QStringLiteral("saved")).toString(), Qt::ISODate);
        w.superseded = o.value(QStringLiteral("superseded")).toBool(false);
        if (AutosaveName(w.file))
            lastRun_ << w;
    }
    for (const QJsonValue& value : record.value(QStringLiteral("kept")).toArray()) {
        const QJsonObject o = value.toObject();
        Kept k;
        k.file = o.value(QStringLiteral("file")).toString();
        k.event = o.value(QStringLiteral("event")).toString();
        k.results = o.value(QStringLiteral("results")).toInt(-1);
        k.resultsFile = o.value(QStringLiteral("resultsFile")).toString();
        k.saved = QDateTime::fromString(o.value(QStringLiteral("saved")).toString(), Qt::ISODate);
        // Kept files that have since gone are dropped here and vanish from the record at its next
        // writing.
        if (AutosaveName(k.file) && QFileInfo(k.file).isFile())
            kept_ << k;
    }
    for (const QJsonValue& value : record.value(QStringLiteral("folders")).toArray())
        if (!value.toString().isEmpty() && !folders_.contains(value.toString()))
            folders_ << value.toString();
    // The folders are also held in the registry, one to a line, and the two lists are merged
    // without duplicates.
    const QStringList recorded =
        registry_.GetRegString(Hive::CurrentUser, kProgramKey, kFoldersSetting, QString()).split(QLatin1Char('\n'));
    for (const QString& folder : recorded)
        if (!folder.isEmpty() && !folders_.contains(folder))
            folders_ << folder;
}

// Rewrites the whole record from the lists in memory. A failure is not thrown but left in
// recordProblem_, so an auto-save already written does not fail on account of its record; the next
// success clears it.
void RecoveryStore::WriteRecord()
{
    QJsonObject run = HolderJson(me_);
    run.insert(QStringLiteral("closed"), lastRunClosed_);
    QJsonArray autosaves;
    for (const Written& w : written_) {
        QJsonObject o;
        o.insert(QStringLiteral("file"), w.file);
        o.insert(QStringLiteral("event"), w.contents.event);
        o.insert(QStringLiteral("results"), w.contents.results);
        o.insert(QStringLiteral("unsaved"), w.contents.unsaved);
        o.insert(QStringLiteral("resultsFile"), w.contents.resultsFile);
        o.insert(QStringLiteral("saved"), w.saved.toString(Qt::ISODate));
        o.insert(QStringLiteral("superseded"), w.superseded);
        autosaves.append(o);
    }
    QJsonArray kept;
    for (const Kept& k : kept_) {
        QJsonObject o;
        o.insert(QStringLiteral("file"), k.file);
        o.insert(QStringLiteral("event"), k.event);
        o.insert(QStringLiteral("results"), k.results);
        o.insert(QStringLiteral("resultsFile"), k.resultsFile);
        o.insert(QStringLiteral("saved"), k.saved.toString(Qt::ISODate));
        kept.append(o);
    }
    QJsonObject record;
    record.insert(QStringLiteral("run"), run);
    record.insert(QStringLiteral("autosaves"), autosaves);
    record.insert(QStringLiteral("kept"), kept);
    record.insert(QStringLiteral("folders"), QJsonArray::fromStringList(folders_));
    try {
        QDir().mkpath(recordFolder_);
        WriteFileAtomically(QDir(recordFolder_).filePath(kRecordName),
                            QJsonDocument(record).toJson(QJsonDocument::Indented));
        recordProblem_.clear();
    } catch (const Error& e) {
        recordProblem_ = e.description();
    }
}

// An empty answer means no problem. Asking has a side effect: a missing folder is made.
QString RecoveryStore::SettingsProblem() const
{
    const QFileInfo folder(settingsFolder_);
    if (folder.exists() && !folder.isDir())
        return QStringLiteral("It is not a folder.");
    if (!folder.exists() && !QDir().mkpath(settingsFolder_))
        return QStringLiteral("The folder cannot be made.");
    // Making a file in a folder needs both the write and the search permission on it.
    if (::access(QFile::encodeName(settingsFolder_).constData(), W_OK | X_OK) != 0)
        return ErrnoText(errno);
    return QString();
}

// Tries the dated name, then " (2)" and so on up to " (999)", and stays in the file's own folder.
// The name is tested by the rename itself, so a file that appears in between is not overwritten.
// If the first two names are taken the file ends as " (3)"; any error but EEXIST gives up at once.
std::optional<QString> RecoveryStore::RenameFree(const QString& file, const QString& prefix, const QDateTime& when)
{
    const QString folder = QFileInfo(file).absolutePath();
    const QByteArray from = QFile::encodeName(file);
    for (int n = 1; n < 1000; ++n) {
        const QString target = DatedName(folder, prefix, when, n);
        const int error = RenameWithoutReplacing(AT_FDCWD, from, AT_FDCWD, QFile::encodeName(target));
        if (error == 0)
            return target;
        if (error != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

void RecoveryStore::SetAsideLastRun()
{
    for (const Written& w : lastRun_) {
        // Skipped are auto-saves whose results were saved or discarded, those a later one
        // replaced, and those no longer there.
        if (!w.contents.unsaved || w.superseded || !QFileInfo(w.file).isFile())
            continue;
        // The name carries the time the file was last written, not the time of this recovery.
        const QDateTime saved = ModifiedTime(w.file);
        Kept k{QString(), saved, w.contents.event, w.contents.results, true, w.contents.resultsFile};
        const std::optional<QString> aside = RenameFree(w.file, kUnrecoveredPrefix, saved);
        // Left where it is, it is still never written over, and offered with the others.
        k.file = aside.value_or(w.file);
        // The file may already be listed as kept from the record, and must not be offered twice.
        kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [&](const Kept& o) { return SameName(o.file, k.file); }),
                    kept_.end());
        kept_ << k;
        // Stored in pairs, old name and then present name, which KeptFileFor walks in steps of
        // two.
        setAsideFrom_ << w.file << k.file;
    }
}

// A folder is remembered so that later runs search it for kept files. Before Open only the
// registry is written, as the record still belongs to the last run.
void RecoveryStore::UseFolder(const QString& folder)
{
    if (folder.isEmpty() || folders_.contains(folder))
        return;
    folders_ << folder;
    registry_.SetRegString(Hive::CurrentUser, kProgramKey, kFoldersSetting, folders_.join(QLatin1Char('\n')));
    if (open_)
        WriteRecord();
}

QStringList RecoveryStore::Folders() const
{
    QStringList folders{recordFolder_};
    for (const QString& folder : folders_)
        if (!folders.contains(folder))
            folders << folder;
    return folders;
}

// Throws before anything is changed when the path is a kept file. If the write itself throws, the
// earlier auto-saves have not yet been marked superseded and are still offered.
void RecoveryStore::WriteAutosave(const QString& path, const QByteArray& bytes, const Contents& contents,
                                  FileStore& store, const QDateTime& now)
{
    if (IsKept(path))
        throw Error(err::PermissionDenied, kSource,
                    QStringLiteral("The file %1 holds results of an earlier run, kept for recovery").arg(path));
    UseFolder(QFileInfo(path).absolutePath());
    auto entry =
        std::find_if(written_.begin(), written_.end(), [&](const Written& w) { return SameName(w.file, path); });
    // Recorded before the file is written: a run killed half-way leaves it offered.
    if (contents.unsaved && open_ && (entry == written_.end() || !entry->contents.unsaved || entry->superseded)) {
        if (entry == written_.end()) {
            written_ << Written{path, contents, now, false};
            // Appending may move the list's storage, so the iterator is taken anew.
            entry = written_.end() - 1;
        }
        entry->contents.unsaved = true;
        entry->superseded = false;
        WriteRecord();
    }
    store.WriteWhole(path, bytes);
    if (entry == written_.end()) {
        written_ << Written{path, contents, now, false};
        entry = written_.end() - 1;
    }
    entry->contents = contents;
    entry->saved = now;
    entry->superseded = false;
    // Each auto-save holds the whole event: the earlier ones of this run hold nothing more.
    for (Written& w : written_)
        if (!SameName(w.file, path))
            w.superseded = true;
    if (open_)
        WriteRecord();
    registry_.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Autosave File"), path);
}

// Called once the results are in a results file: this run's auto-saves stop counting as unsaved,
// and the kept files taken in are deleted.
void RecoveryStore::NoteSaved()
{
    for (Written& w : written_)
        w.contents.unsaved = false;
    for (const QString& file : takenIn_) {
        // Its results are in a saved results file now.
        if (::unlinkat(AT_FDCWD, QFile::encodeName(file).constData(), 0) == 0 || errno == ENOENT)
            kept_.erase(
                std::remove_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return SameName(k.file, file); }),
                kept_.end());
    }
    // Cleared even when a file could not be deleted; that one is still in kept_ and is offered
    // again.
    takenIn_.clear();
    if (open_)
        WriteRecord();
}

void RecoveryStore::NoteDiscarded()
{
    for (Written& w : written_)
        w.contents.unsaved = false;
    // Discard erases from takenIn_, so the loop runs over a copy.
    const std::set<QString> files = takenIn_;
    takenIn_.clear();
    for (const QString& file : files)
        Discard(file);
    if (open_)
        WriteRecord();
}

// Other results take the place of the open ones. Kept files taken in earlier are released without
// being removed, so Offers shows them again.
void RecoveryStore::NoteReplaced(const QString& fileRead)
{
    takenIn_.clear();
    // The auto-save of the results replaced is kept as an earlier run's would be.
    for (const Written& w : written_) {
        // The file just read is left under its name, since its results are the ones now open.
        if (!w.contents.unsaved || w.superseded || !QFileInfo(w.file).isFile() || SameName(w.file, fileRead))
            continue;
        const QDateTime saved = ModifiedTime(w.file);
        const std::optional<QString> aside = RenameFree(w.file, kUnrecoveredPrefix, saved);
        if (aside)
            kept_ << Kept{*aside, saved, w.contents.event, w.contents.results, false, w.contents.resultsFile};
    }
    // Entries renamed above no longer exist under their old names and leave the list here.
    written_.erase(
        std::remove_if(written_.begin(), written_.end(), [](const Written& w) { return !QFileInfo(w.file).isFile(); }),
        written_.end());
    if (open_)
        WriteRecord();
}

// The name alone is enough, so a kept file stays protected when the record that listed it is lost.
bool RecoveryStore::IsKept(const QString& path) const
{
    for (const Kept& k : kept_)
        if (SameName(k.file, path))
            return true;
    const QString name = QFileInfo(path).fileName();
    return name.startsWith(kUnrecoveredPrefix) && name.endsWith(kAutosaveSuffix);
}

bool RecoveryStore::HoldsUnsaved() const
{
    for (const Written& w : written_)
        if (w.contents.unsaved && !w.superseded)
            return true;
    return false;
}

// Wider than IsKept: it adds this run's own auto-saves and any file named like one in a known
// folder. The same name in some other folder is not protected unless it is listed or kept.
bool RecoveryStore::Protected(const QString& path) const
{
    if (IsKept(path))
        return true;
    for (const Written& w : written_)
        if (SameName(w.file, path))
            return true;
    const QFileInfo info(path);
    if (!info.fileName().startsWith(kAutosavePrefix) || !info.fileName().endsWith(kAutosaveSuffix))
        return false;
    for (const QString& folder : Folders())
        if (SameName(folder, info.absolutePath()))
            return true;
    return false;
}

// The lists are asked first because they know the event and its count of results; a file found
// only by its name gives just its modification time and a count of -1.
RecoveryStore::Kept RecoveryStore::Describe(const QString& file) const
{
    for (const Kept& k : kept_)
        if (SameName(k.file, file))
            return k;
    for (const Written& w : written_)
        if (SameName(w.file, file))
            return Kept{file, w.saved, w.contents.event, w.contents.results, false, w.contents.resultsFile};
    return Kept{file, ModifiedTime(file), QString(), -1, false, QString()};
}

QList<RecoveryStore::Kept> RecoveryStore::Offers() const
{
    QStringList files;
    for (const Kept& k : kept_)
        if (QFileInfo(k.file).isFile())
            files << PlainPath(k.file);
    // This search finds set-aside files that the record does not name. Both sources give plain
    // paths, so one file found twice becomes one entry.
    for (const QString& folder : Folders()) {
        const QDir dir(folder);
        for (const QString& name :
             dir.entryList({kUnrecoveredPrefix + QLatin1Char('*') + kAutosaveSuffix}, QDir::Files | QDir::NoSymLinks))
            files << PlainPath(dir.filePath(name));
    }
    files.removeDuplicates();
    QList<Kept> offers;
    for (const QString& file : files)
        if (takenIn_.count(file) == 0)
            offers << Describe(file);
    // Newest first; files with equal times keep the order in which they were found.
    std::stable_sort(offers.begin(), offers.end(), [](const Kept& a, const Kept& b) { return a.saved > b.saved; });
    return offers;
}

// Hides the file from Offers until the results are saved, discarded or replaced. The plain path is
// stored because Offers looks it up in that form.
void RecoveryStore::TakenIn(const QString& file)
{
    takenIn_.insert(PlainPath(file));
}

// Renames instead of deleting, and the new prefix keeps the file out of later offers. When the
// rename fails the lists stay as they were and the answer is empty.
std::optional<QString> RecoveryStore::Discard(const QString& file)
{
    const Kept k = Describe(file);
    const std::optional<QString> discarded = RenameFree(file, kDiscardedPrefix, k.saved);
    if (discarded) {
        takenIn_.erase(PlainPath(file));
        kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [&](const Kept& o) { return SameName(o.file, file); }),
                    kept_.end());
        if (open_)
            WriteRecord();
    }
    return discarded;
}

// Finds where a file asked for by name now lies, or gives an empty string when it is not a kept
// one.
QString RecoveryStore::KeptFileFor(const QString& named) const
{
    // Looked up before the test for existence, since a file set aside is no longer under its old
    // name.
    for (qsizetype i = 0; i + 1 < setAsideFrom_.size(); i += 2)
        if (SameName(setAsideFrom_.at(i), named))
            return setAsideFrom_.at(i + 1);
    const QFileInfo info(named);
    if (!info.isFile())
        return QString();
    for (const Kept& k : kept_)
        if (SameName(k.file, named))
            return k.file;
    if (info.fileName().startsWith(kUnrecoveredPrefix) && info.fileName().endsWith(kAutosaveSuffix))
        return PlainPath(named);
    return QString();
}

// Closing the descriptors frees the name and the lock; the -1 keeps a second call from closing a
// number that is by then someone else's.
void RecoveryStore::Release()
{
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
    if (lockFile_ >= 0) {
        ::close(lockFile_);
        lockFile_ = -1;
    }
}

}  // namespace qm

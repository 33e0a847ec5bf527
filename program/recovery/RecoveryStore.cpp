#include "program/recovery/RecoveryStore.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/recovery/RecoveryFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <utility>
#include <unistd.h>

namespace qm {

namespace {

const QString kRecordName = QStringLiteral(".quillmark-recovery");
const QString kLockName = QStringLiteral(".quillmark-recovery.lock");
const QString kUnrecoveredPrefix = QStringLiteral("Autosave unrecovered ");
const QString kDiscardedPrefix = QStringLiteral("Autosave discarded ");
const QString kAutosavePrefix = QStringLiteral("Autosave");
const QString kAutosaveSuffix = QStringLiteral(".pairs");
const QString kCopyPrefix = QStringLiteral("Autosave copy ");
const QString kMarkName = QStringLiteral(".quillmark-folder");
// The results files directors saved under an auto-save's name in the folder, whatever home
// they saved from: each name with the checksum of what was saved.
const QString kSavedNoteName = QStringLiteral(".quillmark-saved");
constexpr qint64 kSavedNoteLimit = 256 * 1024;
const QString kFoldersSetting = QStringLiteral("Autosave Folders");
constexpr qsizetype kOwnSumsKept = 200;
const QString kSource = QStringLiteral("RecoveryStore");
constexpr qint64 kRecordLimit = 1024 * 1024;

QString FirstLineOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readLine(256)).trimmed();
}

QString BootId()
{
    return FirstLineOf(QStringLiteral("/proc/sys/kernel/random/boot_id"));
}

// Fields 3 and 22 of the process's stat line: its state, and its start in clock ticks
// after boot. The name in parentheses may hold spaces, so the fields are counted from its
// closing parenthesis.
struct ProcessStat {
    char state = 0;
    QString startTicks;
};

ProcessStat StatOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.read(4096);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    ProcessStat found;
    if (!fields.isEmpty() && !fields.first().isEmpty())
        found.state = fields.first().at(0);
    if (fields.size() > 19)
        found.startTicks = QString::fromLatin1(fields.at(19));
    return found;
}

QString StartTicksOf(qint64 pid)
{
    return StatOf(pid).startTicks;
}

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

// The file's folder with every link in its path resolved, where the folder is there.
QString CanonicalFolder(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

// One file, also when one of the names reaches its folder through a link.
bool SameName(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (PlainPath(a) == PlainPath(b))
        return true;
    return QFileInfo(a).fileName() == QFileInfo(b).fileName() && CanonicalFolder(a) == CanonicalFolder(b);
}

template <typename List>
void EraseNamed(List& list, const QString& file)
{
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& o) { return SameName(o.file, file); }),
               list.end());
}

bool FolderReached(const QString& file)
{
    return QFileInfo(QFileInfo(file).absolutePath()).isDir();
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
    struct stat st {};
    if (!RecoveryFolder::Of(file).Stat(RecoveryFolder::NameOf(file), st))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(st.st_mtim.tv_sec) * 1000
                                          + static_cast<qint64>(st.st_mtim.tv_nsec) / 1000000);
}

// The file is gone (or never was there).
bool Removed(const QString& file)
{
    return RecoveryFolder::Of(file).Remove(RecoveryFolder::NameOf(file)) == 0;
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

RecoveryStore::Holder HolderOf(const QJsonObject& run)
{
    RecoveryStore::Holder holder;
    holder.pid = run.value(QStringLiteral("pid")).toInteger(0);
    holder.bootId = run.value(QStringLiteral("boot")).toString();
    holder.startTicks = run.value(QStringLiteral("start")).toString();
    holder.started = QDateTime::fromString(run.value(QStringLiteral("started")).toString(), Qt::ISODate);
    return holder;
}

QJsonObject WrittenJson(const QString& file, const QDateTime& saved, const QString& event, int results, bool unsaved,
                        const QString& resultsFile, bool superseded)
{
    QJsonObject o;
    o.insert(QStringLiteral("file"), file);
    o.insert(QStringLiteral("event"), event);
    o.insert(QStringLiteral("results"), results);
    o.insert(QStringLiteral("unsaved"), unsaved);
    o.insert(QStringLiteral("resultsFile"), resultsFile);
    o.insert(QStringLiteral("saved"), saved.toString(Qt::ISODate));
    o.insert(QStringLiteral("superseded"), superseded);
    return o;
}

QJsonObject IdentityJson(const RecoveryStore::Identity& id)
{
    QJsonObject o;
    o.insert(QStringLiteral("size"), id.size);
    o.insert(QStringLiteral("modified"), QString::number(id.modifiedNs));
    o.insert(QStringLiteral("device"), QString::number(id.device));
    o.insert(QStringLiteral("inode"), QString::number(id.inode));
    o.insert(QStringLiteral("sum"), QString::fromLatin1(id.sum));
    return o;
}

RecoveryStore::Identity IdentityFromJson(const QJsonObject& o)
{
    RecoveryStore::Identity id;
    if (o.isEmpty())
        return id;
    id.size = o.value(QStringLiteral("size")).toInteger(-1);
    id.modifiedNs = o.value(QStringLiteral("modified")).toString().toLongLong();
    id.device = o.value(QStringLiteral("device")).toString().toULongLong();
    id.inode = o.value(QStringLiteral("inode")).toString().toULongLong();
    id.sum = o.value(QStringLiteral("sum")).toString().toLatin1();
    return id;
}

QByteArray SumOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The checksum of a file's bytes; "" when it cannot be read.
QByteArray SumOfFile(const QString& path)
{
    try {
        return SumOf(RecoveryFolder::Of(path).Read(RecoveryFolder::NameOf(path), 64 * 1024 * 1024));
    } catch (const Error&) {
        return QByteArray();
    }
}

// Where the file is on its disc, its size and time; size -1 when it is not a file.
RecoveryStore::Identity StatOfFile(const QString& path)
{
    RecoveryStore::Identity id;
    struct stat st {};
    if (!RecoveryFolder::Of(path).Stat(RecoveryFolder::NameOf(path), st) || !S_ISREG(st.st_mode))
        return id;
    id.size = static_cast<qint64>(st.st_size);
    id.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + static_cast<qint64>(st.st_mtim.tv_nsec);
    id.device = static_cast<quint64>(st.st_dev);
    id.inode = static_cast<quint64>(st.st_ino);
    return id;
}

QJsonObject SavedNoteOf(const RecoveryFolder& folder)
{
    try {
        struct stat st {};
        if (!folder.Stat(kSavedNoteName, st) || !S_ISREG(st.st_mode))
            return QJsonObject();
        return QJsonDocument::fromJson(folder.Read(kSavedNoteName, kSavedNoteLimit)).object();
    } catch (const Error&) {
        return QJsonObject();
    }
}

// The folder's note names the file the director just saved there, so another home using
// the folder never takes it for an auto-save. The file is saved whether or not the note
// can be written; this home's record names it too.
void NoteSavedInFolder(const RecoveryFolder& folder, const QString& name, const QByteArray& sum)
{
    QJsonObject note = SavedNoteOf(folder);
    if (note.value(name).toString() == QString::fromLatin1(sum))
        return;
    note.insert(name, QString::fromLatin1(sum));
    try {
        folder.Write(kSavedNoteName, QJsonDocument(note).toJson(QJsonDocument::Indented));
    } catch (const Error&) {
    }
}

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

bool RecoveryStore::StillRunning(const Holder& holder)
{
    if (!ProcessLives(holder.pid) || holder.bootId.isEmpty() || holder.startTicks.isEmpty())
        return false;
    // A process that has ended but not been reaped yet (a zombie) holds nothing.
    const ProcessStat stat = StatOf(holder.pid);
    if (stat.state == 'Z' || stat.state == 'X')
        return false;
    return holder.bootId == BootId() && holder.startTicks == stat.startTicks;
}

RecoveryStore::RecoveryStore(Registry& registry, const QString& settingsFolder, const QString& recordFolder,
                             const QString& copiesFolder)
    : registry_(registry), settingsFolder_(settingsFolder), recordFolder_(recordFolder),
      copiesFolder_(copiesFolder.isEmpty() ? QString() : QDir::cleanPath(copiesFolder))
{}

RecoveryStore::~RecoveryStore()
{
    Close();
}

void RecoveryStore::Close()
{
    if (open_) {
        open_ = false;
        // A run that closed normally was asked about its results: a later run may
        // write over its auto-saves.
        for (Written w : written_) {
            RemoveCopy(w);
            w.contents.unsaved = false;
            EraseNamed(clean_, w.file);
            clean_ << w;
        }
        written_.clear();
        lastRunClosed_ = true;
        WriteRecord();
    }
    Release();
}

QString RecoveryStore::DatedName(const QString& folder, const QString& prefix, const QDateTime& when, int n)
{
    const QString stem = prefix + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QString name = n <= 1 ? stem + kAutosaveSuffix : stem + QStringLiteral(" (%1)").arg(n) + kAutosaveSuffix;
    return QDir(folder).filePath(name);
}

bool RecoveryStore::TakeSocket()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const QByteArray home =
        QCryptographicHash::hash(PlainPath(settingsFolder_).toUtf8(), QCryptographicHash::Sha1).toHex();
    const QByteArray name = "quillmark-run-" + QByteArray::number(static_cast<qulonglong>(::getuid())) + '-' + home;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A leading zero byte puts the name in the abstract namespace: no file holds it.
    std::memcpy(address.sun_path + 1, name.constData(), static_cast<std::size_t>(name.size()));
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        socket_ = fd;
        return true;
    }
    const int error = errno;
    ::close(fd);
    if (error == EADDRINUSE)
        return true;  // another run holds it: socket_ stays unset
    return false;
}

bool RecoveryStore::TakeLockFile()
{
    const int fd = RecoveryFolder(recordFolder_).OpenLock(kLockName);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return true;  // held elsewhere
    }
    lockFile_ = fd;
    return true;
}

RecoveryStore::Start RecoveryStore::Open(const QDateTime& now, const ReadsWhole& readsWhole)
{
    if (open_)
        return Start::Fresh;
    QDir().mkpath(recordFolder_);
    bool answered = TakeSocket();
    if (!answered)
        answered = TakeLockFile();
    ReadRecord();
    if (answered && !Held())
        return Start::Refused;
    me_ = ThisProcess(now);
    // A run in another namespace of the same home: its record says so.
    if (!lastRunClosed_ && !SameRun(other_, me_) && StillRunning(other_)) {
        Release();
        return Start::Refused;
    }
    open_ = true;
    runId_ = QString::number(QRandomGenerator::system()->generate64(), 36);
    if (!copiesFolder_.isEmpty()) {
        RecoveryFolder::MakePrivate(copiesFolder_);
        if (::access(QFile::encodeName(copiesFolder_).constData(), W_OK | X_OK) != 0) {
            copyProblem_ = ErrnoText(errno);
            copyFailing_ = true;
        }
    }
    const bool crashed = !lastRunClosed_;
    FindReplacedFolders();
    RetryUnreachable();
    RetryLeftInPlace();
    if (crashed)
        SetAsideLastRun();
    if (readsWhole)
        TakeUnfinishedWrites(readsWhole, crashed);
    OfferUnnamedCopies(crashed);
    for (const Written& w : lastRun_)
        if ((!w.contents.unsaved || w.superseded) && QFileInfo(w.file).isFile() && !KnownClean(w.file))
            clean_ << w;
    // This home's own clean auto-saves, as their bytes: another home sharing the folder
    // may have set one aside.
    std::set<QByteArray> cleanSums;
    for (const Written& w : clean_)
        if (w.identity.Known())
            cleanSums.insert(w.identity.sum);
    // Whatever the record says (or when there is none), an auto-save it does not know
    // to be clean is set aside.
    SetAsideUnknown();
    DiscardOwnClean(cleanSums);
    for (const Written& w : lastRun_)
        if (w.identity.Known())
            ownSums_ << w.identity.sum;
    lastRun_.clear();
    lastRunClosed_ = false;
    // When the start changed nothing the record tells but the run holding the home,
    // the record may wait for WriteOwedRecord: the lock holds the home meanwhile, and
    // a run that ends before it leaves nothing the record read does not already say.
    QJsonObject record = RecordJson();
    QJsonObject onDisc = recordOnDisc_;
    recordOnDisc_ = QJsonObject();
    record.remove(QStringLiteral("run"));
    onDisc.remove(QStringLiteral("run"));
    recordOwed_ = true;
    if (crashed || !recordRead_ || record != onDisc)
        WriteRecord();
    return crashed ? Start::AfterCrash : Start::Fresh;
}

void RecoveryStore::WriteOwedRecord()
{
    if (recordOwed_ && open_)
        WriteRecord();
}

void RecoveryStore::ReadRecord()
{
    const RecoveryFolder folder(recordFolder_);
    // Without a record the folders used are still those the settings name.
    QJsonObject record;
    try {
        struct stat st {};
        if (folder.Stat(kRecordName, st) && S_ISREG(st.st_mode))
            record = QJsonDocument::fromJson(folder.Read(kRecordName, kRecordLimit)).object();
        recordRead_ = !record.isEmpty();
    } catch (const Error&) {
        // A record that cannot be read names no files; the kept ones are still found
        // by their names.
    }
    recordOnDisc_ = record;
    const QJsonObject run = record.value(QStringLiteral("run")).toObject();
    other_ = HolderOf(run);
    lastRunClosed_ = run.isEmpty() || run.value(QStringLiteral("closed")).toBool(false);
    const auto written = [](const QJsonValue& value) {
        const QJsonObject o = value.toObject();
        Written w;
        w.file = o.value(QStringLiteral("file")).toString();
        w.contents.event = o.value(QStringLiteral("event")).toString();
        w.contents.results = o.value(QStringLiteral("results")).toInt(-1);
        w.contents.unsaved = o.value(QStringLiteral("unsaved")).toBool(true);
        w.contents.resultsFile = o.value(QStringLiteral("resultsFile")).toString();
        w.saved = QDateTime::fromString(o.value(QStringLiteral("saved")).toString(), Qt::ISODate);
        w.superseded = o.value(QStringLiteral("superseded")).toBool(false);
        w.identity = IdentityFromJson(o.value(QStringLiteral("identity")).toObject());
        w.replaces = IdentityFromJson(o.value(QStringLiteral("replaces")).toObject());
        w.copy = o.value(QStringLiteral("copy")).toString();
        w.copySum = o.value(QStringLiteral("copySum")).toString().toLatin1();
        return w;
    };
    for (const QJsonValue& value : record.value(QStringLiteral("autosaves")).toArray())
        if (const Written w = written(value); AutosaveName(w.file))
            lastRun_ << w;
    for (const QJsonValue& value : record.value(QStringLiteral("unreachable")).toArray())
        if (const Written w = written(value); AutosaveName(w.file))
            unreachable_ << w;
    for (const QJsonValue& value : record.value(QStringLiteral("kept")).toArray()) {
        const QJsonObject o = value.toObject();
        Kept k;
        k.file = o.value(QStringLiteral("file")).toString();
        k.event = o.value(QStringLiteral("event")).toString();
        k.results = o.value(QStringLiteral("results")).toInt(-1);
        k.resultsFile = o.value(QStringLiteral("resultsFile")).toString();
        k.saved = QDateTime::fromString(o.value(QStringLiteral("saved")).toString(), Qt::ISODate);
        k.another = o.value(QStringLiteral("another")).toBool(false);
        k.takenIn = o.value(QStringLiteral("takenIn")).toBool(false);
        // One in a folder away stays kept until the folder is back.
        if (AutosaveName(k.file) && (QFileInfo(k.file).isFile() || !FolderReached(k.file))) {
            kept_ << k;
            if (const QString twin = o.value(QStringLiteral("twin")).toString(); AutosaveName(twin))
                twins_[k.file] << twin;
            for (const QJsonValue& twin : o.value(QStringLiteral("twins")).toArray())
                if (AutosaveName(twin.toString()) && !twins_[k.file].contains(twin.toString()))
                    twins_[k.file] << twin.toString();
        }
    }
    const QJsonObject marks = record.value(QStringLiteral("marks")).toObject();
    for (auto mark = marks.begin(); mark != marks.end(); ++mark)
        marks_[mark.key()] = mark.value().toString();
    for (const QJsonValue& value : record.value(QStringLiteral("hidden")).toArray())
        hidden_.insert(value.toString().toLatin1());
    for (const QJsonValue& value : record.value(QStringLiteral("sums")).toArray())
        ownSums_ << value.toString().toLatin1();
    for (const QJsonValue& value : record.value(QStringLiteral("savedSums")).toArray())
        savedSums_ << value.toString().toLatin1();
    for (const QJsonValue& value : record.value(QStringLiteral("discardedSums")).toArray())
        discardedSums_ << value.toString().toLatin1();
    for (const QJsonValue& value : record.value(QStringLiteral("folders")).toArray())
        if (!value.toString().isEmpty() && !folders_.contains(value.toString()))
            folders_ << value.toString();
    for (const QJsonValue& value : record.value(QStringLiteral("directorsFiles")).toArray())
        if (AutosaveName(value.toString()) && !directorsFiles_.contains(value.toString()))
            directorsFiles_ << value.toString();
    const QStringList recorded =
        registry_.GetRegString(Hive::CurrentUser, kProgramKey, kFoldersSetting, QString()).split(QLatin1Char('\n'));
    for (const QString& name : recorded)
        if (!name.isEmpty() && !folders_.contains(name))
            folders_ << name;
}

void RecoveryStore::WriteRecord()
{
    recordOwed_ = false;
    const QJsonObject record = RecordJson();
    try {
        QDir().mkpath(recordFolder_);
        RecoveryFolder(recordFolder_).Write(kRecordName, QJsonDocument(record).toJson(QJsonDocument::Indented));
        recordProblem_.clear();
    } catch (const Error& e) {
        recordProblem_ = e.description();
    }
}

QJsonObject RecoveryStore::RecordJson() const
{
    QJsonObject run = HolderJson(me_);
    run.insert(QStringLiteral("closed"), lastRunClosed_);
    const auto json = [](const Written& w) {
        QJsonObject o = WrittenJson(w.file, w.saved, w.contents.event, w.contents.results, w.contents.unsaved,
                                    w.contents.resultsFile, w.superseded);
        if (w.identity.Known())
            o.insert(QStringLiteral("identity"), IdentityJson(w.identity));
        if (w.replaces.Known())
            o.insert(QStringLiteral("replaces"), IdentityJson(w.replaces));
        if (!w.copy.isEmpty())
            o.insert(QStringLiteral("copy"), w.copy);
        if (!w.copySum.isEmpty())
            o.insert(QStringLiteral("copySum"), QString::fromLatin1(w.copySum));
        return o;
    };
    QJsonArray autosaves;
    for (const Written& w : written_)
        autosaves.append(json(w));
    // Known clean from earlier runs: still written over without being set aside.
    for (const Written& w : clean_)
        if (std::none_of(written_.begin(), written_.end(), [&](const Written& o) { return SameName(o.file, w.file); }))
            autosaves.append(json(w));
    QJsonArray unreachable;
    for (const Written& w : unreachable_)
        unreachable.append(json(w));
    QJsonArray kept;
    for (const Kept& k : kept_) {
        QJsonObject o;
        o.insert(QStringLiteral("file"), k.file);
        o.insert(QStringLiteral("event"), k.event);
        o.insert(QStringLiteral("results"), k.results);
        o.insert(QStringLiteral("resultsFile"), k.resultsFile);
        o.insert(QStringLiteral("saved"), k.saved.toString(Qt::ISODate));
        if (k.another)
            o.insert(QStringLiteral("another"), true);
        if (takenIn_.count(PlainPath(k.file)) != 0)
            o.insert(QStringLiteral("takenIn"), true);
        if (const auto twin = twins_.find(k.file); twin != twins_.end())
            o.insert(QStringLiteral("twins"), QJsonArray::fromStringList(twin->second));
        kept.append(o);
    }
    QJsonArray hidden;
    for (const QByteArray& sum : hidden_)
        hidden.append(QString::fromLatin1(sum));
    QStringList sums;
    for (const QByteArray& sum : ownSums_)
        sums << QString::fromLatin1(sum);
    for (const QByteArray& sum : sums_)
        sums << QString::fromLatin1(sum);
    sums.removeDuplicates();
    QStringList savedSums;
    for (const QByteArray& sum : savedSums_)
        savedSums << QString::fromLatin1(sum);
    QStringList discardedSums;
    for (const QByteArray& sum : discardedSums_)
        discardedSums << QString::fromLatin1(sum);
    QJsonObject record;
    record.insert(QStringLiteral("run"), run);
    record.insert(QStringLiteral("autosaves"), autosaves);
    record.insert(QStringLiteral("kept"), kept);
    record.insert(QStringLiteral("unreachable"), unreachable);
    record.insert(QStringLiteral("folders"), QJsonArray::fromStringList(folders_));
    record.insert(QStringLiteral("directorsFiles"), QJsonArray::fromStringList(directorsFiles_));
    record.insert(QStringLiteral("hidden"), hidden);
    QJsonObject marks;
    for (const auto& [folder, mark] : marks_)
        marks.insert(folder, mark);
    record.insert(QStringLiteral("marks"), marks);
    record.insert(QStringLiteral("sums"),
                  QJsonArray::fromStringList(sums.mid(std::max<qsizetype>(0, sums.size() - kOwnSumsKept))));
    if (!savedSums.isEmpty())
        record.insert(
            QStringLiteral("savedSums"),
            QJsonArray::fromStringList(savedSums.mid(std::max<qsizetype>(0, savedSums.size() - kOwnSumsKept))));
    if (!discardedSums.isEmpty())
        record.insert(
            QStringLiteral("discardedSums"),
            QJsonArray::fromStringList(discardedSums.mid(std::max<qsizetype>(0, discardedSums.size() - kOwnSumsKept))));
    return record;
}

QString RecoveryStore::SettingsProblem() const
{
    const QFileInfo folder(settingsFolder_);
    if (folder.exists() && !folder.isDir())
        return QStringLiteral("It is not a folder.");
    if (!folder.exists() && !QDir().mkpath(settingsFolder_))
        return QStringLiteral("The folder cannot be made.");
    if (::access(QFile::encodeName(settingsFolder_).constData(), W_OK | X_OK) != 0)
        return ErrnoText(errno);
    return QString();
}

std::optional<QString> RecoveryStore::RenameFree(const QString& file, const QString& prefix, const QDateTime& when)
{
    const QString folder = QFileInfo(file).absolutePath();
    const RecoveryFolder disc(folder);
    for (int n = 1; n < 1000; ++n) {
        const QString target = DatedName(folder, prefix, when, n);
        const int error = disc.Rename(RecoveryFolder::NameOf(file), RecoveryFolder::NameOf(target));
        if (error == 0)
            return target;
        if (error != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

bool RecoveryStore::SetAside(const QString& file, const Written* known, bool fromLastRun)
{
    const QDateTime saved = ModifiedTime(file);
    // A file no record of this home names: another home's (or this one's, its record lost).
    Kept k{QString(), saved, QString(), -1, fromLastRun, QString(), known == nullptr, false};
    if (known) {
        k.event = known->contents.event;
        k.results = known->contents.results;
        k.resultsFile = known->contents.resultsFile;
    }
    const std::optional<QString> aside = RenameFree(file, kUnrecoveredPrefix, saved);
    // Left where it is, it is still never written over, and offered with the others.
    k.file = aside.value_or(file);
    EraseNamed(kept_, k.file);
    kept_ << k;
    setAsideFrom_ << file << k.file;
    EraseNamed(unreachable_, file);
    EraseNamed(clean_, file);
    return aside.has_value();
}

void RecoveryStore::SetAsideLastRun()
{
    for (const Written& w : lastRun_) {
        if (!w.contents.unsaved || w.superseded)
            continue;
        // A copy the record knows was written whole, gone since.
        if (!w.copy.isEmpty() && !w.copySum.isEmpty() && !QFileInfo(w.copy).isFile())
            missingCopies_ << w.copy;
        // This home's own copy is offered, whatever became of the folder's file (the copy
        // is written first: a run killed before the folder's write has its results there).
        if (KeepOwnCopy(w, true))
            continue;
        // Killed before its write was made: the file there is the one it was to replace,
        // which held nothing owed.
        if (NeverWritten(w)) {
            Written there = w;
            there.identity = w.replaces;
            there.contents.unsaved = false;
            EraseNamed(clean_, w.file);
            clean_ << there;
            continue;
        }
        // Another home writing to the same folder may have put its own file under the
        // name since (having set this one aside): that is not the last run's evening. One
        // holding the bytes written is, wherever it is on the disc (a home restored from a
        // backup).
        if (QFileInfo(w.file).isFile()
            && (!w.identity.Known() || IsWhatWasWritten(w) || HoldsBytes(w.file, w.identity)))
            SetAside(w.file, &w, true);
        else if (QFileInfo(w.file).isFile())
            continue;  // set aside as an unknown file below
        else if (const QString moved = SetAsideByAnother(w); !moved.isEmpty())
            KeepSetAsideByAnother(w, moved);
        else if (!FolderReached(w.file)
                 && std::none_of(unreachable_.begin(), unreachable_.end(),
                                 [&](const Written& o) { return SameName(o.file, w.file); }))
            unreachable_ << w;  // until its folder is back, or found without it
    }
}

QString RecoveryStore::SetAsideByAnother(const Written& w)
{
    if (!w.identity.Known() || !FolderReached(w.file))
        return QString();
    const QString folder = QFileInfo(w.file).absolutePath();
    for (const QString& name : RecoveryFolder(folder).List(kUnrecoveredPrefix, kAutosaveSuffix))
        if (const QString file = QDir(folder).filePath(name); !IsKnownKept(file) && HoldsBytes(file, w.identity))
            return file;
    return QString();
}

void RecoveryStore::KeepSetAsideByAnother(const Written& w, const QString& file)
{
    // Another home sharing the folder set this run's evening aside: it is still this
    // home's, offered as such (its copy could not be written, or it would be offered).
    kept_ << Kept{file,
                  w.saved.isValid() ? w.saved : ModifiedTime(file),
                  w.contents.event,
                  w.contents.results,
                  true,
                  w.contents.resultsFile,
                  false,
                  false};
    setAsideFrom_ << w.file << file;
}

void RecoveryStore::SetAsideUnknown()
{
    for (const QString& folder : Folders()) {
        const QDir dir(folder);
        for (const QString& name : RecoveryFolder(folder).List(kAutosavePrefix, kAutosaveSuffix)) {
            const QString file = dir.filePath(name);
            // The auto-save of a run going now (another home's on a shared folder) is its own.
            if (!name.startsWith(kUnrecoveredPrefix) && !name.startsWith(kDiscardedPrefix) && !KnownClean(file)
                && !IsKept(file) && !DirectorsFile(file) && !RecoveryFolder(folder).HeldLive(name))
                SetAside(file, nullptr, false);
        }
    }
}

QString RecoveryStore::TargetOfUnfinishedWrite(const QString& name)
{
    // The writer's temporary beside its target (platform/Files.cpp); and a path's atomic
    // save, the target's name, a dot and six letters or digits.
    static const QRegularExpression saveFile(QStringLiteral("^(Autosave.*\\.pairs)\\.[A-Za-z0-9]{6}$"));
    QString target = TargetOfTemporary(name);
    if (target.isEmpty())
        if (const QRegularExpressionMatch match = saveFile.match(name); match.hasMatch())
            target = match.captured(1);
    return target.startsWith(kAutosavePrefix) && target.endsWith(kAutosaveSuffix) ? target : QString();
}

void RecoveryStore::TakeUnfinishedWrites(const ReadsWhole& readsWhole, bool crashed)
{
    QStringList folders = Folders();
    if (!copiesFolder_.isEmpty())
        folders << copiesFolder_;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const RecoveryFolder onDisc(folder);
        for (const QString& name : onDisc.List(kAutosavePrefix, QString())) {
            const QString targetName = TargetOfUnfinishedWrite(name);
            if (targetName.isEmpty())
                continue;
            const QString file = dir.filePath(name);
            const QString target = dir.filePath(targetName);
            // The run that never closed says what it was writing there: a temporary of a
            // write that held nothing owed goes, whatever it holds.
            const auto known = std::find_if(lastRun_.begin(), lastRun_.end(), [&](const Written& w) {
                return SameName(w.file, target) || SameName(w.copy, target);
            });
            const bool owed = known == lastRun_.end() || !crashed || (known->contents.unsaved && !known->superseded);
            // A whole write older than the file now at its target was made before the target's.
            const QDateTime targetTime = ModifiedTime(target);
            const bool newer = !targetTime.isValid() || ModifiedTime(file) >= targetTime;
            if (owed && newer && readsWhole(file)) {
                const QDateTime saved = ModifiedTime(file);
                if (const std::optional<QString> aside = RenameFree(file, kUnrecoveredPrefix, saved)) {
                    Kept k{*aside, saved, QString(), -1, crashed, QString(), known == lastRun_.end() && !InCopies(file),
                           false};
                    if (known != lastRun_.end()) {
                        k.event = known->contents.event;
                        k.resultsFile = known->contents.resultsFile;
                    }
                    kept_ << k;
                    if (known != lastRun_.end())
                        Supersede(known->file, *aside);
                }
                continue;
            }
            // Cut short, or holding nothing owed: no results are in it to offer.
            onDisc.Remove(name);
        }
    }
}

void RecoveryStore::Supersede(const QString& autosave, const QString& newer)
{
    for (qsizetype i = 0; i + 1 < setAsideFrom_.size(); i += 2) {
        if (!SameName(setAsideFrom_.at(i), autosave))
            continue;
        const QString older = setAsideFrom_.at(i + 1);
        if (SameName(older, newer)
            || std::none_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return SameName(k.file, older); }))
            continue;
        QStringList& twins = twins_[newer];
        twins << older;
        if (const auto theirs = twins_.find(older); theirs != twins_.end()) {
            twins << theirs->second;
            twins_.erase(theirs);
        }
        EraseNamed(kept_, older);
        setAsideFrom_[i + 1] = newer;
    }
}

void RecoveryStore::OfferUnnamedCopies(bool crashed)
{
    if (copiesFolder_.isEmpty())
        return;
    std::set<QString> named;
    for (const QList<Written>* list : {&lastRun_, &unreachable_, &clean_, &written_})
        for (const Written& w : *list)
            if (!w.copy.isEmpty())
                named.insert(PlainPath(w.copy));
    // The files this home offers now, by their bytes: a copy holding the same is their twin.
    std::map<QByteArray, QString> offered;
    for (const Kept& k : kept_)
        if (!k.another)
            if (const QByteArray sum = SumOfFile(k.file); !sum.isEmpty())
                offered.emplace(sum, k.file);
    const QDir dir(copiesFolder_);
    for (const QString& name : RecoveryFolder(copiesFolder_).List(kCopyPrefix, kAutosaveSuffix)) {
        const QString file = dir.filePath(name);
        if (named.count(PlainPath(file)) != 0 || IsKnownKept(file))
            continue;
        const QByteArray sum = SumOfFile(file);
        if (sum.isEmpty())
            continue;
        // Bytes a saved file held whole: nothing in it is owed. Bytes the director
        // discarded stay where they are, not offered again.
        if (savedSums_.contains(sum)) {
            Removed(file);
            continue;
        }
        if (discardedSums_.contains(sum))
            continue;
        const QDateTime saved = ModifiedTime(file);
        // A folder that takes no rename now (read-only, full) keeps it under its own name.
        const QString aside = RenameFree(file, kUnrecoveredPrefix, saved).value_or(file);
        if (const auto same = offered.find(sum); same != offered.end()) {
            twins_[same->second] << aside;
            continue;
        }
        kept_ << Kept{aside, saved, QString(), -1, crashed, QString(), false, false};
        offered.emplace(sum, aside);
    }
}

void RecoveryStore::RetryUnreachable()
{
    const QList<Written> entries = unreachable_;
    for (const Written& w : entries) {
        if (!FolderReached(w.file))
            continue;
        if (QFileInfo(w.file).isFile())
            SetAside(w.file, &w, true);
        else
            EraseNamed(unreachable_, w.file);  // its folder is there, without it
    }
}

QStringList RecoveryStore::Unreachable() const
{
    QStringList folders;
    for (const Written& w : unreachable_)
        if (!FolderReached(w.file) && !folders.contains(QFileInfo(w.file).absolutePath()))
            folders << QFileInfo(w.file).absolutePath();
    for (const Kept& k : kept_)
        if (!FolderReached(k.file) && !folders.contains(QFileInfo(k.file).absolutePath()))
            folders << QFileInfo(k.file).absolutePath();
    // Without a record read at this start, any folder used may hold them.
    if (!recordRead_)
        for (const QString& folder : Folders())
            if (!QFileInfo(folder).isDir() && !folders.contains(QDir::cleanPath(folder)))
                folders << QDir::cleanPath(folder);
    return folders;
}

bool RecoveryStore::KnownClean(const QString& path) const
{
    // By its bytes: a home restored from a backup, or copied to a new disc, has new inodes.
    return std::any_of(clean_.begin(), clean_.end(),
                       [&](const Written& w) { return SameName(w.file, path) && HoldsBytes(path, w.identity); });
}

bool RecoveryStore::HoldsBytes(const QString& path, const Identity& id)
{
    return id.Known() && StatOfFile(path).size == id.size && SumOfFile(path) == id.sum;
}

RecoveryStore::Identity RecoveryStore::IdentityOf(const QString& path)
{
    Identity id = StatOfFile(path);
    if (id.size >= 0)
        id.sum = SumOfFile(path);
    return id;
}

bool RecoveryStore::IsWhatWasWritten(const Written& w)
{
    return OnDisc(w.file, w.identity);
}

bool RecoveryStore::OnDisc(const QString& path, const Identity& id)
{
    if (!id.Known())
        return false;
    const Identity now = StatOfFile(path);
    if (now.size != id.size || now.modifiedNs != id.modifiedNs || now.device != id.device || now.inode != id.inode)
        return false;
    return SumOfFile(path) == id.sum;
}

bool RecoveryStore::NeverWritten(const Written& w)
{
    return w.replaces.Known() && OnDisc(w.file, w.replaces);
}

void RecoveryStore::DiscardOwnClean(const std::set<QByteArray>& cleanSums)
{
    if (cleanSums.empty())
        return;
    for (const QString& folder : Folders()) {
        const QDir dir(folder);
        for (const QString& name : RecoveryFolder(folder).List(kUnrecoveredPrefix, kAutosaveSuffix)) {
            const QString file = dir.filePath(name);
            if (!IsKnownKept(file) && cleanSums.count(SumOfFile(file)) != 0)
                RenameFree(file, kDiscardedPrefix, ModifiedTime(file));
        }
    }
}

void RecoveryStore::RetryLeftInPlace()
{
    bool moved = false;
    for (Kept& k : kept_) {
        const QString name = QFileInfo(k.file).fileName();
        if (name.startsWith(kUnrecoveredPrefix) || name.startsWith(kDiscardedPrefix) || !QFileInfo(k.file).isFile())
            continue;
        if (const std::optional<QString> aside = RenameFree(k.file, kUnrecoveredPrefix, ModifiedTime(k.file))) {
            for (qsizetype i = 1; i < setAsideFrom_.size(); i += 2)
                if (SameName(setAsideFrom_.at(i), k.file))
                    setAsideFrom_[i] = *aside;
            k.file = *aside;
            moved = true;
        }
    }
    if (moved && open_)
        WriteRecord();
}

bool RecoveryStore::DirectorsFile(const QString& path) const
{
    if (!QFileInfo(path).isFile())
        return false;
    if (std::any_of(directorsFiles_.begin(), directorsFiles_.end(),
                    [&](const QString& file) { return SameName(file, path); }))
        return true;
    // Saved by the director of another home using the folder: the folder's note says so
    // while the file still holds what was saved.
    const QString sum = SavedNoteOf(RecoveryFolder::Of(path)).value(RecoveryFolder::NameOf(path)).toString();
    return !sum.isEmpty() && SumOfFile(path) == sum.toLatin1();
}

void RecoveryStore::WriteSaved(const QString& path, const QByteArray& bytes, FileStore& store) const
{
    if (!AutosaveName(path))
        return store.WriteWhole(path, bytes);
    const RecoveryFolder folder = RecoveryFolder::Of(path);
    folder.Write(RecoveryFolder::NameOf(path), bytes, store);
    NoteSavedInFolder(folder, RecoveryFolder::NameOf(path), SumOf(bytes));
}

void RecoveryStore::CopySaved(const QString& source, const QString& target, FileStore& store) const
{
    if (AutosaveName(target))
        WriteSaved(target, ReadWholeFile(source), store);
    else
        CopyFileAtomically(source, target);
}

void RecoveryStore::SetAsideBeforeWriting(const QString& path)
{
    if (!QFileInfo(path).isFile() || KnownClean(path))
        return;
    if (DirectorsFile(path))
        throw Error(err::PermissionDenied, kSource,
                    QStringLiteral("The file %1 is a results file saved under the auto-save's name; an auto-save "
                                   "does not write over it. Choose another auto-save folder")
                        .arg(path));
    const bool aside = SetAside(path, nullptr, false);
    WriteRecord();
    if (!aside)
        throw Error(err::PermissionDenied, kSource,
                    QStringLiteral("The file %1 holds results Quillmark did not write in this run, and it cannot be "
                                   "set aside; it is not written over")
                        .arg(path));
}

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

bool RecoveryStore::Vanished(const QString& folder) const
{
    // The default folder is the record's: the store makes it at every start.
    if (folder.isEmpty() || QFileInfo(folder).isDir() || PlainPath(folder) == PlainPath(recordFolder_))
        return false;
    return std::any_of(folders_.begin(), folders_.end(),
                       [&](const QString& used) { return PlainPath(used) == PlainPath(folder); });
}

void RecoveryStore::WriteAutosave(const QString& path, const QByteArray& bytes, const Contents& contents,
                                  FileStore& store, const QDateTime& now)
{
    // One kept where it is, its folder read-only then, goes aside now if it can.
    if (open_)
        RetryLeftInPlace();
    if (IsKept(path))
        throw Error(err::PermissionDenied, kSource,
                    QStringLiteral("The file %1 holds results of an earlier run, kept for recovery").arg(path));
    if (HeldByAnotherRun(path))
        throw Error(err::PermissionDenied, kSource,
                    QStringLiteral("The file %1 is the auto-save of another run of Quillmark going now").arg(path));
    UseFolder(QFileInfo(path).absolutePath());
    MarkFolder(QFileInfo(path).absolutePath());
    auto entry =
        std::find_if(written_.begin(), written_.end(), [&](const Written& w) { return SameName(w.file, path); });
    // Only the file this run wrote there is written over: another's (another home using
    // the same folder, an earlier run) is set aside first unless the record knows it clean.
    if (open_ && (entry == written_.end() || (QFileInfo(path).isFile() && !IsWhatWasWritten(*entry))))
        SetAsideBeforeWriting(path);
    // Recorded before the file is written: a run killed half-way leaves it offered. Without
    // the record the next start would not know of it, so it is not written at all.
    std::optional<Written> before;  // the entry before a write recorded as coming
    bool added = false;
    if (contents.unsaved && open_ && (entry == written_.end() || !entry->contents.unsaved || entry->superseded)) {
        added = entry == written_.end();
        before = added ? Written{} : *entry;
        if (added) {
            written_ << Written{path, QString(), contents, now, false, {}, {}, {}};
            entry = written_.end() - 1;
        }
        entry->contents.unsaved = true;
        entry->superseded = false;
        // What is there now holds nothing owed (anything else was set aside above): should
        // the run end before the write, the next start knows it from the results coming.
        entry->replaces = QFileInfo(path).isFile() ? IdentityOf(path) : Identity{};
        if (entry->copy.isEmpty() && !copiesFolder_.isEmpty())
            entry->copy = NewCopyName();
        WriteRecord();
        if (!recordProblem_.isEmpty()) {
            if (added)
                written_.removeLast();
            else
                *entry = *before;
            throw Error(err::PathFileAccessError, kSource,
                        QStringLiteral("Quillmark cannot write its record of unsaved results, so after a crash the "
                                       "auto-save would not be offered back: %1")
                            .arg(recordProblem_));
        }
    }
    // The home's own copy first: a folder that fails (a stick pulled) does not stop it.
    const bool copying = contents.unsaved && open_ && entry != written_.end() && !entry->copy.isEmpty();
    const bool copied = copying && WriteCopy(*entry, bytes);
    // The record names the copy as this tick's only once it holds this tick's bytes whole;
    // otherwise the folder's auto-save of this tick is the evening.
    if (copying)
        entry->copySum = copied ? SumOf(bytes) : QByteArray();
    // The copy holds the whole event now: the run's earlier auto-saves (another folder's,
    // before a change of folder) hold nothing more, whatever becomes of the folder's write.
    if (copied && SupersedeOthers(path))
        WriteRecord();
    try {
        RecoveryFolder::Of(path).Write(RecoveryFolder::NameOf(path), bytes, store);
    } catch (const Error&) {
        // Nothing was written: the record says again what it said before the write (unless
        // the copy holds the results now).
        if (before && !copied && (NeverWritten(*entry) || (!entry->replaces.Known() && !QFileInfo::exists(path)))) {
            if (added)
                written_.removeLast();
            else
                *entry = *before;
            WriteRecord();
        }
        throw;
    }
    EraseNamed(clean_, path);
    if (entry == written_.end()) {
        written_ << Written{path, QString(), contents, now, false, {}, {}, {}};
        entry = written_.end() - 1;
    }
    // The checksum is of the bytes written: another home's write in between is not taken
    // for this one.
    entry->identity = StatOfFile(path);
    entry->identity.sum = SumOf(bytes);
    HoldLive(path);
    entry->replaces = {};
    sums_.insert(entry->identity.sum);
    entry->contents = contents;
    entry->saved = now;
    entry->superseded = false;
    if (!contents.unsaved)
        RemoveCopy(*entry);
    // Each auto-save holds the whole event: the earlier ones of this run hold nothing more,
    // nor do their copies.
    for (Written& w : written_)
        if (!SameName(w.file, path)) {
            w.superseded = true;
            RemoveCopy(w);
        }
    if (open_)
        WriteRecord();
    registry_.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Autosave File"), path);
}

bool RecoveryStore::SupersedeOthers(const QString& path)
{
    bool changed = false;
    for (Written& w : written_)
        if (!SameName(w.file, path) && !w.superseded) {
            w.superseded = true;
            changed = true;
        }
    return changed;
}

void RecoveryStore::NoteSaved(const QString& savedFile, const SavedHolds& savedHolds)
{
    // The save wrote the whole event: this run's auto-saves, and their copies, hold
    // nothing it does not. One of an event replaced since (File > New after a save) is
    // still that event's: it keeps the results file that holds it.
    for (Written& w : written_) {
        const bool otherEvent = !w.contents.unsaved && !w.contents.resultsFile.isEmpty()
                                && !SameName(w.contents.resultsFile, savedFile) && QFileInfo(w.file).isFile();
        if (!otherEvent || savedHolds(w.file, true))
            w.contents.resultsFile = savedFile;
        w.contents.unsaved = false;
        RemoveCopy(w);
    }
    if (AutosaveName(savedFile) && !DirectorsFile(savedFile))
        directorsFiles_ << PlainPath(savedFile);
    // This home's own auto-saves that another home set aside, now saved.
    for (const QString& file : OwnSetAside())
        if (recovered_.count(PlainPath(file)) == 0 && savedHolds(file, false) && RemoveSaved(file))
            EraseNamed(kept_, file);
    const std::set<QString> recovered = recovered_;
    for (const QString& file : recovered) {
        // Only a file whose every line the saved file holds goes, or whose lines that it
        // lacks were corrected since it was read whole into the event; the others are
        // offered again.
        const bool replacedCount = takenIn_.count(file) != 0;
        if (!savedHolds(file, replacedCount)) {
            takenIn_.erase(file);
            continue;
        }
        if (RemoveSaved(file)) {
            RemoveTwin(file, savedHolds, replacedCount);
            EraseNamed(kept_, file);
            recovered_.erase(file);
            takenIn_.erase(file);
        }
    }
    // Nor is any other file of this home offered whose every line the saved file holds (a
    // twin of one read whole, one read into the event before its last crash): a start
    // never offers as unsaved what a saved file holds.
    for (const Kept& k : Offers())
        if (!k.another && savedHolds(k.file, false) && RemoveSaved(k.file)) {
            RemoveTwin(k.file, savedHolds, false);
            EraseNamed(kept_, k.file);
        }
    if (open_)
        WriteRecord();
}

void RecoveryStore::NoteDiscarded()
{
    // The home's copies of the discarded results go with them, as at a save: left, one
    // would be offered as the home's own once the record no longer named it.
    for (Written& w : written_) {
        w.contents.unsaved = false;
        RemoveCopy(w);
    }
    const std::set<QString> files = takenIn_;
    takenIn_.clear();
    recovered_.clear();
    for (const QString& file : files)
        Discard(file);
    if (open_)
        WriteRecord();
}

void RecoveryStore::NoteReplaced(const QString& fileRead, const HoldsFile& eventHolds)
{
    // Read back from this run's own auto-save, the event is the same evening.
    const bool ownAutosave =
        std::any_of(written_.begin(), written_.end(), [&](const Written& w) { return SameName(w.file, fileRead); });
    for (auto file = recovered_.begin(); file != recovered_.end();) {
        if (ownAutosave && eventHolds && eventHolds(*file)) {
            ++file;
            continue;
        }
        takenIn_.erase(*file);
        file = recovered_.erase(file);
    }
    // The auto-save of the results replaced is kept as an earlier run's would be, unless the
    // event read holds every line of it or a correction in its place.
    QStringList keptByCopy;
    for (Written& w : written_) {
        if (!w.contents.unsaved || w.superseded || SameName(w.file, fileRead))
            continue;
        if (eventHolds && QFileInfo(w.file).isFile() && eventHolds(w.file)) {
            w.contents.unsaved = false;
            RemoveCopy(w);
            continue;
        }
        if (KeepOwnCopy(w, false)) {
            keptByCopy << w.file;
            continue;
        }
        if (!QFileInfo(w.file).isFile())
            continue;
        const QDateTime saved = ModifiedTime(w.file);
        const std::optional<QString> aside = RenameFree(w.file, kUnrecoveredPrefix, saved);
        if (aside)
            kept_ << Kept{*aside, saved, w.contents.event, w.contents.results, false, w.contents.resultsFile,
                          false,  false};
    }
    written_.erase(
        std::remove_if(written_.begin(), written_.end(),
                       [&](const Written& w) { return !QFileInfo(w.file).isFile() || keptByCopy.contains(w.file); }),
        written_.end());
    if (open_)
        WriteRecord();
}

bool RecoveryStore::IsKnownKept(const QString& path) const
{
    return std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return SameName(k.file, path); });
}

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

bool RecoveryStore::Protected(const QString& path) const
{
    if (IsKept(path) || InCopies(path))
        return true;
    for (const Written& w : written_)
        if (SameName(w.file, path))
            return true;
    const QFileInfo info(path);
    if (!info.fileName().startsWith(kAutosavePrefix) || !info.fileName().endsWith(kAutosaveSuffix)
        || DirectorsFile(path))
        return false;
    const QString named = CanonicalFolder(path);
    for (const QString& folder : Folders())
        if (SameName(folder, info.absolutePath()) || CanonicalFolder(QDir(folder).filePath(info.fileName())) == named)
            return true;
    return false;
}

RecoveryStore::Kept RecoveryStore::Describe(const QString& file) const
{
    for (const Kept& k : kept_)
        if (SameName(k.file, file))
            return k;
    for (const Written& w : written_)
        if (SameName(w.file, file))
            return Kept{file,  w.saved, w.contents.event, w.contents.results, false, w.contents.resultsFile,
                        false, false};
    return Kept{file, ModifiedTime(file), QString(), -1, false, QString(), !InCopies(file), false};
}

QString RecoveryStore::SavedTo(const QString& file) const
{
    for (const QList<Written>* list : {&written_, &clean_, &lastRun_})
        for (const Written& w : *list)
            if (SameName(w.file, file))
                return w.contents.resultsFile;
    return Describe(file).resultsFile;
}

QList<RecoveryStore::Kept> RecoveryStore::Offers() const
{
    QStringList files;
    for (const Kept& k : kept_)
        if (QFileInfo(k.file).isFile())
            files << PlainPath(k.file);
    QStringList folders = Folders();
    if (!copiesFolder_.isEmpty())
        folders << copiesFolder_;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : RecoveryFolder(folder).List(kUnrecoveredPrefix, kAutosaveSuffix))
            files << PlainPath(dir.filePath(name));
    }
    files.removeDuplicates();
    std::set<QString> twins;
    for (const auto& [kept, besides] : twins_)
        for (const QString& twin : besides)
            twins.insert(PlainPath(twin));
    const std::set<QByteArray> own = OwnSums();
    QList<Kept> offers;
    for (const QString& file : files) {
        if (takenIn_.count(file) != 0 || twins.count(file) != 0 || HeldBySave(file))
            continue;
        // One the director discarded that could not be renamed (no kept entry names it).
        if (!discardedSums_.isEmpty() && !IsKnownKept(file) && discardedSums_.contains(SumOfFile(file)))
            continue;
        const Kept k = Describe(file);
        // Another home's file holding what this home wrote is this home's evening, offered
        // from its own copy; one this home discarded is not offered here again.
        if (k.another) {
            const QByteArray sum = SumOfFile(file);
            if (own.count(sum) != 0 || hidden_.count(sum) != 0)
                continue;
        }
        offers << k;
    }
    // This home's own first, the last run's before them, whatever the clock said when the
    // others were written; another home's after them, never ordered by its clock.
    std::stable_sort(offers.begin(), offers.end(), [](const Kept& a, const Kept& b) {
        if (a.another != b.another)
            return b.another;
        if (a.another)
            return false;
        return a.fromLastRun != b.fromLastRun ? a.fromLastRun : a.saved > b.saved;
    });
    return offers;
}

void RecoveryStore::TakenIn(const QString& file, const HoldsFile& eventHolds)
{
    recovered_.insert(PlainPath(file));
    for (const QString& f : recovered_)
        if (eventHolds(f))
            takenIn_.insert(f);
        else
            takenIn_.erase(f);
}

std::optional<QString> RecoveryStore::Discard(const QString& file)
{
    const Kept k = Describe(file);
    if (k.another) {
        // Another home's evening: this home no longer offers it, and the file stays for its own.
        const QByteArray sum = SumOfFile(file);
        if (sum.isEmpty())
            return std::nullopt;
        hidden_.insert(sum);
        takenIn_.erase(PlainPath(file));
        recovered_.erase(PlainPath(file));
        EraseNamed(kept_, file);
        if (open_)
            WriteRecord();
        return file;
    }
    std::optional<QString> discarded = RenameFree(file, kDiscardedPrefix, k.saved);
    // A folder that takes no rename now (read-only, full): the file stays under its name,
    // known by its bytes as discarded, never offered again.
    if (const QByteArray sum = SumOfFile(file); !discarded && !sum.isEmpty()) {
        if (!discardedSums_.contains(sum))
            discardedSums_ << sum;
        discarded = file;
    }
    if (discarded) {
        DiscardTwin(file, k.saved);
        takenIn_.erase(PlainPath(file));
        recovered_.erase(PlainPath(file));
        kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [&](const Kept& o) { return SameName(o.file, file); }),
                    kept_.end());
        if (open_)
            WriteRecord();
    }
    return discarded;
}

std::optional<QString> RecoveryStore::DropRepeated(const QString& file, const QString& heldBy)
{
    const QByteArray sum = SumOfFile(file);
    if (sum.isEmpty() || sum != SumOfFile(heldBy) || !Describe(file).another || !Describe(heldBy).another)
        return Discard(file);
    return FollowAsTwin(file, heldBy);
}

std::optional<QString> RecoveryStore::FollowTakenIn(const QString& file)
{
    const auto taken = std::find_if(takenIn_.begin(), takenIn_.end(), [&](const QString& t) {
        return !SameName(t, file) && QFileInfo(t).isFile() && IsKnownKept(t);
    });
    if (taken == takenIn_.end())
        return std::nullopt;
    return FollowAsTwin(file, *taken);
}

QString RecoveryStore::FollowAsTwin(const QString& file, const QString& kept)
{
    QStringList& twins = twins_[PlainPath(kept)];
    if (!twins.contains(PlainPath(file)))
        twins << PlainPath(file);
    EraseNamed(kept_, file);
    if (open_)
        WriteRecord();
    return file;
}

QString RecoveryStore::KeptFileFor(const QString& named) const
{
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

QString RecoveryStore::Adopt(const QString& file)
{
    const Kept k = Describe(file);
    if (!k.another || copiesFolder_.isEmpty())
        return file;
    QByteArray bytes;
    try {
        bytes = RecoveryFolder::Of(file).Read(RecoveryFolder::NameOf(file), 64 * 1024 * 1024);
    } catch (const Error&) {
        return file;
    }
    const RecoveryFolder copies = RecoveryFolder::MakePrivate(copiesFolder_);
    struct stat st {};
    QString copy;
    for (int n = 1; n < 1000 && copy.isEmpty(); ++n)
        if (const QString name = DatedName(copiesFolder_, kUnrecoveredPrefix, k.saved, n);
            !copies.Stat(RecoveryFolder::NameOf(name), st))
            copy = name;
    try {
        if (copy.isEmpty())
            return file;
        copies.WritePrivate(RecoveryFolder::NameOf(copy), bytes);
    } catch (const Error&) {
        return file;
    }
    hidden_.insert(SumOf(bytes));
    EraseNamed(kept_, file);
    kept_ << Kept{copy, k.saved, k.event, k.results, false, k.resultsFile, false, false};
    if (open_)
        WriteRecord();
    return copy;
}

QString RecoveryStore::MarkOf(const QString& folder)
{
    try {
        const RecoveryFolder disc(folder);
        struct stat st {};
        if (!disc.Stat(kMarkName, st) || !S_ISREG(st.st_mode))
            return QString();
        return QString::fromLatin1(disc.Read(kMarkName, 256)).trimmed();
    } catch (const Error&) {
        return QString();
    }
}

void RecoveryStore::MarkFolder(const QString& folder)
{
    const QString key = PlainPath(folder);
    QString mark = MarkOf(folder);
    if (mark.isEmpty()) {
        mark = QString::number(QRandomGenerator::system()->generate64(), 16)
               + QString::number(QRandomGenerator::system()->generate64(), 16);
        try {
            RecoveryFolder(folder).Write(kMarkName, mark.toLatin1() + '\n');
        } catch (const Error&) {
            return;  // a folder that takes no mark takes no auto-save either: the write says why
        }
    }
    if (marks_[key] != mark) {
        marks_[key] = mark;
        if (open_)
            WriteRecord();
    }
}

void RecoveryStore::FindReplacedFolders()
{
    for (const auto& [folder, mark] : marks_)
        if (!mark.isEmpty() && QFileInfo(folder).isDir() && MarkOf(folder) != mark)
            replacedFolders_ << folder;
}

QString RecoveryStore::NewCopyName()
{
    return QDir(copiesFolder_)
        .filePath(kCopyPrefix + runId_ + QLatin1Char('-') + QString::number(++copies_) + kAutosaveSuffix);
}

bool RecoveryStore::KeepCopy(const QString& path, const QByteArray& bytes, const Contents& contents,
                             const QDateTime& now)
{
    const auto entry =
        std::find_if(written_.begin(), written_.end(), [&](const Written& w) { return SameName(w.file, path); });
    if (!open_ || entry == written_.end() || entry->copy.isEmpty() || !entry->contents.unsaved || !contents.unsaved)
        return false;
    if (SumOf(bytes) == copySum_)
        return true;
    if (!WriteCopy(*entry, bytes))
        return false;
    entry->copySum = SumOf(bytes);
    entry->contents = contents;
    entry->saved = now;
    entry->superseded = false;
    WriteRecord();
    return true;
}

bool RecoveryStore::KeepsCopyOf(const QString& path) const
{
    return copyProblem_.isEmpty() && std::any_of(written_.begin(), written_.end(), [&](const Written& w) {
               return SameName(w.file, path) && !w.copy.isEmpty() && QFileInfo(w.copy).isFile();
           });
}

bool RecoveryStore::WriteCopy(const Written& w, const QByteArray& bytes)
{
    if (w.copy.isEmpty())
        return false;
    try {
        RecoveryFolder::MakePrivate(copiesFolder_).WritePrivate(RecoveryFolder::NameOf(w.copy), bytes);
        copyProblem_.clear();
        copySum_ = SumOf(bytes);
        copyFailing_ = false;
        copyFailureToSay_.clear();
        return true;
    } catch (const Error& e) {
        copyProblem_ = e.description();
        if (!copyFailing_)
            copyFailureToSay_ = e.description();
        copyFailing_ = true;
        return false;
    }
}

QString RecoveryStore::CopyFailureToSay()
{
    return std::exchange(copyFailureToSay_, QString());
}

void RecoveryStore::RemoveCopy(Written& w)
{
    if (w.copy.isEmpty() || !InCopies(w.copy))
        return;
    if (RecoveryFolder(copiesFolder_).Remove(RecoveryFolder::NameOf(w.copy)) == 0) {
        w.copy.clear();
        w.copySum.clear();
    }
}

bool RecoveryStore::InCopies(const QString& path) const
{
    return !copiesFolder_.isEmpty() && PlainPath(QFileInfo(path).absolutePath()) == copiesFolder_;
}

bool RecoveryStore::CopyIsOlder(const Written& w, const QByteArray& copySum) const
{
    // The copy of a later write failed (the record names no whole copy then) and the copy
    // holds a write this home recorded, not the last one made in the folder: the folder's
    // file is newer. A copy holding bytes no record knows was written after the record
    // was, by a run killed before the folder's write: it is the newest.
    if (copySum.isEmpty() || copySum == w.copySum || copySum == w.identity.sum || !w.identity.Known())
        return false;
    if (!QFileInfo(w.file).isFile() || !IsWhatWasWritten(w))
        return false;
    return ownSums_.contains(copySum) || sums_.count(copySum) != 0;
}

bool RecoveryStore::KeepOwnCopy(const Written& w, bool fromLastRun)
{
    if (w.copy.isEmpty() || !InCopies(w.copy) || !QFileInfo(w.copy).isFile())
        return false;
    const QByteArray copySum = SumOfFile(w.copy);
    if (CopyIsOlder(w, copySum)) {
        // The folder's file is the evening; the copy, an older write of the same run, goes
        // aside beside it and follows it.
        SetAside(w.file, &w, fromLastRun);
        if (const std::optional<QString> aside = RenameFree(w.copy, kUnrecoveredPrefix, ModifiedTime(w.copy)))
            twins_[kept_.last().file] << *aside;
        return true;
    }
    const QDateTime saved = w.saved.isValid() ? w.saved : ModifiedTime(w.copy);
    // A copies folder that takes no rename now keeps the copy under its own name, offered
    // where it lies and set aside once it can be.
    const std::optional<QString> copy = RenameFree(w.copy, kUnrecoveredPrefix, saved).value_or(w.copy);
    kept_ << Kept{*copy, saved, w.contents.event, w.contents.results, fromLastRun, w.contents.resultsFile,
                  false, false};
    setAsideFrom_ << w.file << *copy;
    EraseNamed(unreachable_, w.file);
    // The folder's file, where it still holds what this home wrote there (the same bytes as
    // the copy, or an older write of the run), goes aside beside the copy (a stick carried
    // to another computer is offered there) and follows it here.
    if (QFileInfo(w.file).isFile() && (HoldsBytes(w.file, w.identity) || SumOfFile(w.file) == copySum)) {
        if (const std::optional<QString> aside = RenameFree(w.file, kUnrecoveredPrefix, ModifiedTime(w.file))) {
            twins_[*copy] << *aside;
        } else {
            // Left where it is, it holds nothing the copy does not: written over as clean.
            Written clean = w;
            clean.contents.unsaved = false;
            EraseNamed(clean_, w.file);
            clean_ << clean;
        }
    }
    return true;
}

std::set<QByteArray> RecoveryStore::OwnSums() const
{
    std::set<QByteArray> sums(sums_.begin(), sums_.end());
    sums.insert(ownSums_.begin(), ownSums_.end());
    for (const QList<Written>* list : {&written_, &clean_, &lastRun_, &unreachable_})
        for (const Written& w : *list)
            if (w.identity.Known())
                sums.insert(w.identity.sum);
    for (const Kept& k : kept_)
        if (!k.another)
            if (const QByteArray sum = SumOfFile(k.file); !sum.isEmpty())
                sums.insert(sum);
    return sums;
}

QStringList RecoveryStore::OwnSetAside() const
{
    const std::set<QByteArray> own = OwnSums();
    QStringList files;
    for (const QString& folder : Folders()) {
        const QDir dir(folder);
        for (const QString& name : RecoveryFolder(folder).List(kUnrecoveredPrefix, kAutosaveSuffix)) {
            const QString file = dir.filePath(name);
            const bool ours = std::any_of(kept_.begin(), kept_.end(),
                                          [&](const Kept& k) { return !k.another && SameName(k.file, file); });
            if (!ours && own.count(SumOfFile(file)) != 0)
                files << file;
        }
    }
    return files;
}

void RecoveryStore::RemoveTwin(const QString& kept, const SavedHolds& savedHolds, bool replacedCount)
{
    const auto twin = twins_.find(PlainPath(kept));
    if (twin == twins_.end())
        return;
    const QStringList files = twin->second;
    twins_.erase(twin);
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile() || (savedHolds(file, replacedCount) && RemoveSaved(file)))
            continue;
        // It holds a line the saved file does not: offered on its own.
        Kept k = Describe(kept);
        k.file = file;
        k.saved = ModifiedTime(file);
        k.takenIn = false;
        EraseNamed(kept_, file);
        kept_ << k;
    }
}

void RecoveryStore::DiscardTwin(const QString& kept, const QDateTime& when)
{
    const auto twin = twins_.find(PlainPath(kept));
    if (twin == twins_.end())
        return;
    for (const QString& file : twin->second)
        if (QFileInfo(file).isFile())
            RenameFree(file, kDiscardedPrefix, when);
    twins_.erase(twin);
}

bool RecoveryStore::RemoveSaved(const QString& file)
{
    if (Removed(file))
        return true;
    const QByteArray sum = SumOfFile(file);
    if (sum.isEmpty())
        return false;
    if (!savedSums_.contains(sum))
        savedSums_ << sum;
    return true;
}

bool RecoveryStore::HeldBySave(const QString& file) const
{
    if (savedSums_.isEmpty())
        return false;
    const QByteArray sum = SumOfFile(file);
    return !sum.isEmpty() && savedSums_.contains(sum);
}

void RecoveryStore::HoldLive(const QString& path)
{
    const auto [held, added] = live_.try_emplace(PlainPath(path), -1);
    if (!added && held->second >= 0)
        ::close(held->second);
    held->second = RecoveryFolder::Of(path).HoldLive(RecoveryFolder::NameOf(path));
}

bool RecoveryStore::HeldByAnotherRun(const QString& path) const
{
    const RecoveryFolder folder = RecoveryFolder::Of(path);
    const QString name = RecoveryFolder::NameOf(path);
    if (!folder.HeldLive(name))
        return false;
    // The lock this run holds is on the file it wrote: the same file, by its place on the disc.
    const auto own = live_.find(PlainPath(path));
    struct stat held {};
    struct stat there {};
    return own == live_.end() || own->second < 0 || ::fstat(own->second, &held) != 0 || !folder.Stat(name, there)
           || held.st_dev != there.st_dev || held.st_ino != there.st_ino;
}

QString RecoveryStore::OwnAutosave(const QString& path)
{
    const QString plain = PlainPath(path);
    if (const auto chosen = ownNames_.find(plain); chosen != ownNames_.end())
        return chosen->second;
    if (!path.endsWith(kAutosaveSuffix) || !HeldByAnotherRun(path))
        return path;
    const QString base = path.left(path.size() - kAutosaveSuffix.size());
    for (int n = 2;; ++n) {
        const QString beside = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(kAutosaveSuffix);
        if (!HeldByAnotherRun(beside))
            return ownNames_[plain] = beside;
    }
}

void RecoveryStore::Release()
{
    for (auto& [file, fd] : live_)
        if (fd >= 0)
            ::close(fd);
    live_.clear();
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

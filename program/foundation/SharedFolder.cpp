/*
 * Works on the entries of a folder that others may write to, looking names up relative to one
 * descriptor opened in the constructor. Opening, creating, renaming and removing check the name,
 * report it to the recorder and then act; something unfit found in the way can be moved to a
 * ".bad" name by setAside, which also tells the trace and the folder's log. Failures travel as
 * errno values, and when the folder could not be opened these calls return the error stored at
 * construction. The recorder, trace, number source and folder logs are shared by the whole
 * process, each behind its own mutex.
 */
#include "program/foundation/SharedFolder.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Trace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

QMutex s_recorderLock;
SharedFolder::Recorder s_recorder;
QMutex s_traceLock;
const Trace* s_trace = nullptr;
QMutex s_numbersLock;
SharedFolder::NumberSource s_numbers;
// The owner is compared by address in UnsetFolderLog, so that a log's former owner cannot take
// away the log of one that has since replaced it.
struct FolderLogEntry {
    const void* owner = nullptr;
    SharedFolder::FolderLog log;
};
QMutex s_logsLock;
std::map<QString, FolderLogEntry> s_logs;  // by the folder's clean path

// Uses the source set by SetNumberSource if there is one, which makes the names foreseeable for a
// caller that needs that; otherwise the system's generator. The source runs under the lock and
// must not call SetNumberSource.
quint64 RandomNumber()
{
    QMutexLocker lock(&s_numbersLock);
    return s_numbers ? s_numbers() : QRandomGenerator::system()->generate64();
}

// The base of every open in the folder: no link followed, no wait on a FIFO.
constexpr int kOpenBase = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// Repeats the open when a signal interrupts it, so callers see errno values that describe the name
// itself.
int OpenAt(int folder, const QByteArray& name, int flags, mode_t mode)
{
    int fd = -1;
    do {
        fd = ::openat(folder, name.constData(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The link count must be 1 because a hard link lets a write under this name change a file that is
// also known elsewhere. With ownOnly the owner must be the effective user.
bool IsSingleFile(const struct stat& info, bool ownOnly)
{
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && (!ownOnly || info.st_uid == ::geteuid());
}

// What fstatat would say of a symbolic link (an open that met one says no more).
struct stat LinkStat()
{
    struct stat link {};
    link.st_mode = S_IFLNK;
    return link;
}

// What a refusal says of what stood under a name, as it is; empty for a regular file of
// one name (of this user's, with ownOnly).
QString RefusalOf(const struct stat& info, bool ownOnly)
{
    // The order matters: a folder normally has a link count above 1, so the type tests come before
    // the link count, or it would be described as a file with hard links.
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("it is a folder");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("it is a FIFO");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("it is not a regular file");
    if (info.st_nlink != 1)
        return QStringLiteral("it is a file with other names (hard links)");
    if (ownOnly && info.st_uid != ::geteuid())
        return QStringLiteral("it is a file of another account");
    return QString();
}

// The next name tried for what is set aside: "<base>.bad", "<base>.bad.1", ... and,
// once the numbered names are used up, numbers no one can foresee.
QString SetAsideCandidate(const QString& base, int n)
{
    QString bad = base + QStringLiteral(".bad");
    if (n == 0)
        return bad;
    // n runs on from the numbered names: 1 to 99 are used as they are, giving "x.bad.1" to
    // "x.bad.99", and from 100 on n only counts the random draws.
    const quint64 number = n <= kSetAsideNumberedNames ? static_cast<quint64>(n) : RandomNumber();
    return bad + u'.' + QString::number(number);
}

// O_NONBLOCK is wanted only while opening, where a FIFO could hold the program up. It is cleared
// once the descriptor is known to be a regular file, so the caller gets ordinary blocking
// behaviour.
void MakeBlocking(int fd)
{
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
}

}  // namespace

SharedFolder::SharedFolder(const QString& path) : path_(path.isEmpty() ? QStringLiteral(".") : path)
{
    const QByteArray name = QFile::encodeName(path_);
    do {
        fd_ = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    // errno is saved at once, since later calls may overwrite it; the other methods return this
    // value for as long as the object lives.
    openError_ = fd_ < 0 ? errno : 0;
}

SharedFolder::~SharedFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString SharedFolder::filePath(const QString& name) const
{
    return QDir(path_).filePath(name);
}

bool SharedFolder::MakeFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isDir())
        return true;
    if (!QDir().mkpath(FolderOf(clean)))
        return false;
    const QByteArray name = QFile::encodeName(clean);
    // The folder starts with mode 0700, so other accounts cannot enter it before its final mode is
    // set. EEXIST means it appeared after the test above, which is accepted if it is a folder; its
    // mode is then left alone.
    if (::mkdir(name.constData(), 0700) != 0)
        return errno == EEXIST && QFileInfo(clean).isDir();
    // The mode on the folder's own descriptor, whatever the umask.
    SharedFolder made(clean);
    // The sticky bit lets group members add files but stops them from renaming or deleting entries
    // that belong to others, unless they own the folder.
    return made.isOpen() && ::fchmod(made.descriptor(), 0770 | S_ISVTX) == 0;
}

bool SharedFolder::MakeNamedFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    try {
        CreateHierarchy(FolderOf(clean));
    } catch (const Error&) {
        // The folder below is not made either: MakeFolder says so.
    }
    return MakeFolder(clean);
}

QString SharedFolder::FolderOf(const QString& path)
{
    // "a/b" gives "a", "/b" gives "/" and "b" gives ".", so the result can be opened as a folder
    // in each case.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString SharedFolder::NameOf(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole text is the name. A
    // path ending in a slash gives an empty name, which IsPlainName turns down.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool SharedFolder::SameFolder(const QString& a, const QString& b)
{
    const SharedFolder first(a);
    const SharedFolder second(b);
    struct stat one {};
    struct stat other {};
    // Device and inode together identify a folder, so two spellings or a link to the same folder
    // match. Both descriptors stay open during the comparison, which keeps the inode numbers from
    // being reused. If either cannot be examined, the cleaned absolute paths are compared as text.
    if (first.isOpen() && second.isOpen() && ::fstat(first.fd_, &one) == 0 && ::fstat(second.fd_, &other) == 0)
        return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
    return QDir::cleanPath(QDir::current().absoluteFilePath(a)) == QDir::cleanPath(QDir::current().absoluteFilePath(b));
}

bool SharedFolder::SameFile(const QString& a, const QString& b)
{
    return NameOf(a) == NameOf(b) && SameFolder(FolderOf(a), FolderOf(b));
}

bool SharedFolder::IsPlainName(const QString& name)
{
    // A slash or ".." would lead out of the folder the descriptor stands for, and a null character
    // would cut the name short in the system call.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(QChar(0)) && name != QLatin1String(".")
           && name != QLatin1String("..");
}

int SharedFolder::unusable(const QString& name) const
{
    if (fd_ < 0)
        return openError_;
    return IsPlainName(name) ? 0 : EINVAL;
}

SharedFolder::Opened SharedFolder::start(const QString& name) const
{
    Opened opened;
    opened.error = unusable(name);
    if (opened.error == 0)
        record(name);
    return opened;
}

void SharedFolder::SetRecorder(Recorder recorder)
{
    QMutexLocker lock(&s_recorderLock);
    s_recorder = std::move(recorder);
}

void SharedFolder::SetTrace(const Trace* trace)
{
    QMutexLocker lock(&s_traceLock);
    s_trace = trace;
}

void SharedFolder::UnsetTrace(const Trace* trace)
{
    QMutexLocker lock(&s_traceLock);
    // Clears the trace only if it is still the caller's, so a trace set later by someone else
    // stays.
    if (s_trace == trace)
        s_trace = nullptr;
}

void SharedFolder::SetFolderLog(const QString& folder, const void* owner, FolderLog log)
{
    QMutexLocker lock(&s_logsLock);
    // The key is the cleaned path text, with no links resolved. traceSetAside finds the log only
    // if its gateway was opened with a path that cleans to the same text.
    s_logs[QDir::cleanPath(folder)] = FolderLogEntry{owner, std::move(log)};
}

void SharedFolder::UnsetFolderLog(const QString& folder, const void* owner)
{
    QMutexLocker lock(&s_logsLock);
    const auto found = s_logs.find(QDir::cleanPath(folder));
    if (found != s_logs.end() && found->second.owner == owner)
        s_logs.erase(found);
}

void SharedFolder::SetNumberSource(NumberSource source)
{
    QMutexLocker lock(&s_numbersLock);
    s_numbers = std::move(source);
}

void SharedFolder::traceSetAside(const QString& name, const SetAsideResult& result) const
{
    // Nothing stood there (gone meanwhile): nothing was set aside, nothing to say.
    if (!result.done() && result.error == ENOENT)
        return;
    const QString line =
        QStringLiteral("File ") + name + QStringLiteral(" in ") + QDir::cleanPath(path_) + QStringLiteral(" refused: ")
        + (result.done() ? result.what() + QStringLiteral(". Kept as ") + NameOf(result.keptAs) : result.failureText());
    {
        // The lock is held during TraceLine, so once UnsetTrace has returned no call is still
        // running on that trace. TraceLine must therefore not set anything aside through a
        // SharedFolder itself, as it would wait on this same lock.
        QMutexLocker lock(&s_traceLock);
        if (s_trace)
            s_trace->TraceLine(line);
    }
    // Called with no lock held: the log opens its file through a gateway of this folder,
    // which may set aside what stands under the log's name and tell it so.
    FolderLog log;
    {
        QMutexLocker lock(&s_logsLock);
        const auto found = s_logs.find(QDir::cleanPath(path_));
        if (found != s_logs.end())
            log = found->second.log;
    }
    if (log)
        log(line);
}

void SharedFolder::record(const QString& name) const
{
    // The recorder runs under its lock. It must not open, create, rename or remove through a
    // SharedFolder, because that would come back here and block on a mutex that is not recursive.
    QMutexLocker lock(&s_recorderLock);
    if (s_recorder)
        s_recorder(path_, name);
}

SharedFolder::Kind SharedFolder::kindOf(const QString& name) const
{
    if (fd_ < 0 || !IsPlainName(name))
        return Kind::kUnknown;
    struct stat info {};
    // Only ENOENT proves that the name is free. Other failures give kUnknown, which rename treats
    // like something in the way.
    if (::fstatat(fd_, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Kind::kMissing : Kind::kUnknown;
    return IsSingleFile(info, false) ? Kind::kFile : Kind::kOther;
}

QString SharedFolder::whatIs(const QString& name, bool ownOnly) const
{
    struct stat info {};
    // The empty text for something that could not be looked at makes SetAsideResult::what fall
    // back to its general wording.
    if (fd_ < 0 || !IsPlainName(name)
        || ::fstatat(fd_, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return QString();
    const QString refusal = RefusalOf(info, ownOnly);
    return refusal.isEmpty() ? QStringLiteral("it is a file in the way") : refusal;
}

qint64 SharedFolder::modifiedSecs(const QString& name) const
{
    struct stat info {};
    if (fd_ < 0 || !IsPlainName(name)
        || ::fstatat(fd_, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
        || !IsSingleFile(info, false))
        return -1;
    return static_cast<qint64>(info.st_mtim.tv_sec);
}

QStringList SharedFolder::list(const QStringList& patterns) const
{
    QStringList names;
    if (fd_ < 0)
        return names;
    std::vector<QRegularExpression> matchers;
    // The wildcard has to match the whole name, without regard to case. With no patterns nothing
    // matches and the list is empty. The type of an entry is not looked at, so folders and links
    // may be listed too.
    for (const QString& pattern : patterns)
        matchers.emplace_back(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
    // A descriptor of its own, so that reading the entries moves no shared position.
    const int copy = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Once fdopendir succeeds the stream owns the descriptor and closedir closes it; only after a
    // failure must it be closed by hand.
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!IsPlainName(name))
            continue;
        const bool matches = std::any_of(matchers.begin(), matchers.end(),
                                         [&name](const QRegularExpression& m) { return m.match(name).hasMatch(); });
        if (matches)
            names << name;
    }
    ::closedir(dir);
    // readdir gives no particular order, so sorting makes the result repeatable.
    names.sort();
    return names;
}

SharedFolder::Opened SharedFolder::openExisting(const QString& name, int flags, bool setAsideRefused, bool ownOnly)
{
    Opened opened = start(name);
    if (opened.error != 0)
        return opened;
    const QByteArray encoded = QFile::encodeName(name);
    // The creating and truncating flags are taken out, so that a file which turns out to be unfit
    // is not emptied before it has been examined.
    const int fd = OpenAt(fd_, encoded, (flags & ~(O_CREAT | O_EXCL | O_TRUNC)) | kOpenBase, 0);
    const int error = fd < 0 ? errno : 0;
    struct stat info {};
    // The descriptor is examined, not the name, so the answer is about the very file that was
    // opened even if the name is changed meanwhile.
    const bool looked = fd >= 0 && ::fstat(fd, &info) == 0;
    if (looked && IsSingleFile(info, ownOnly)) {
        MakeBlocking(fd);
        opened.fd = fd;
        return opened;
    }
    if (fd >= 0)
        ::close(fd);
    // What the name is, when the open did not say: a link gives ELOOP; for any other
    // failure the name is looked at without following it.
    if (looked)
        opened.reason = RefusalOf(info, ownOnly);
    else if (error == ELOOP)
        opened.reason = RefusalOf(LinkStat(), ownOnly);
    else if (error != ENOENT) {
        struct stat found {};
        if (::fstatat(fd_, encoded.constData(), &found, AT_SYMLINK_NOFOLLOW) == 0)
            opened.reason = RefusalOf(found, ownOnly);
    }
    // No reason means nothing unfit was seen: the name is missing, or a proper file failed to
    // open, for instance with EACCES. The error is passed on and the entry stays where it is.
    if (opened.reason.isEmpty()) {
        opened.error = error;
        return opened;
    }
    // A refusal is told by this flag with error still 0, so callers have to check refused as well
    // as error.
    opened.refused = true;
    if (setAsideRefused) {
        opened.kept = setAside(name);
    }
    return opened;
}

SharedFolder::Opened SharedFolder::create(const QString& name, int flags, mode_t mode, bool reuseOwn)
{
    Opened opened = start(name);
    if (opened.error != 0)
        return opened;
    const QByteArray encoded = QFile::encodeName(name);
    // Twice at most: what is put under the name again after it was set aside is left.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_EXCL makes the system create the file or fail with EEXIST; an existing link under the
        // name also counts as taken and is not followed.
        const int fd = OpenAt(fd_, encoded, flags | kOpenBase | O_CREAT | O_EXCL, mode);
        if (fd >= 0) {
            MakeBlocking(fd);
            ::fchmod(fd, mode);
            opened.fd = fd;
            opened.error = 0;
            return opened;
        }
        opened.error = errno;
        if (opened.error != EEXIST)
            return opened;
        if (reuseOwn && kindOf(name) == Kind::kFile) {
            // kindOf only looked at the name, so openExisting checks the opened file again and
            // also requires this user as owner. If it is refused, the file is set aside below like
            // anything else.
            Opened own = openExisting(name, flags & ~O_APPEND, false, true);
            if (own.fd >= 0) {
                // Emptied only now that the descriptor has passed the checks, and given the mode a
                // new file would have.
                if (::ftruncate(own.fd, 0) != 0 || ::fchmod(own.fd, mode) != 0) {
                    own.error = errno;
                    ::close(own.fd);
                    own.fd = -1;
                }
                return own;
            }
        }
        // If the second attempt succeeds, kept and reason stay filled in, so the caller learns
        // what had to be moved even though the creation worked.
        opened.kept = setAside(name);
        opened.reason = opened.kept.reason;
        if (!opened.kept.done()) {
            opened.refused = true;
            opened.error = 0;
            return opened;
        }
    }
    // Reached when the name was taken on both attempts and both times cleared; kept then describes
    // the second thing moved.
    opened.refused = true;
    opened.error = 0;
    return opened;
}

int SharedFolder::renameNoReplace(const QByteArray& from, const QByteArray& to) const
{
    return RenameWithoutReplacing(fd_, from, fd_, to);
}

int SharedFolder::rename(const QString& from, const QString& to, bool replace, SetAsideResult* keptAs)
{
    if (fd_ < 0)
        return openError_;
    if (!IsPlainName(from) || !IsPlainName(to))
        return EINVAL;
    record(from);
    record(to);
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const Kind there = kindOf(to);
    if (there == Kind::kOther || there == Kind::kUnknown) {
        // What became of it is told either way: a failure here is the rename's too.
        const SetAsideResult kept = setAside(to);
        if (keptAs)
            *keptAs = kept;
        // ENOENT means that what stood there has gone by itself, so the target is free and the
        // rename can go on.
        if (!kept.done() && kept.error != ENOENT)
            return kept.error;
    }
    if (!replace)
        return renameNoReplace(source, target);
    // A single regular file under the target is replaced in one step, so the name is not missing
    // at any moment.
    if (::renameat(fd_, source.constData(), fd_, target.constData()) == 0)
        return 0;
    return errno;
}

SetAsideResult SharedFolder::setAside(const QString& name, const QString& as)
{
    SetAsideResult result;
    if (fd_ < 0 || !IsPlainName(name)) {
        result.error = fd_ < 0 ? openError_ : EINVAL;
        return result;
    }
    // The tracing is kept apart from the renaming so that each outcome is reported once, whichever
    // way setAsideUntraced returns.
    result = setAsideUntraced(name, as.isEmpty() ? name : as);
    traceSetAside(name, result);
    return result;
}

SetAsideResult SharedFolder::setAsideUntraced(const QString& name, const QString& base)
{
    SetAsideResult result;
    record(name);
    // Looked up before the rename, because afterwards nothing stands under the old name to
    // describe.
    result.reason = whatIs(name, true);
    const QByteArray source = QFile::encodeName(name);
    // Tries 116 names at most: the plain ".bad" at n = 0, 99 numbered ones and 16 random ones.
    for (int n = 0; n <= kSetAsideNumberedNames + kSetAsideRandomNames; ++n) {
        const QString bad = SetAsideCandidate(base, n);
        if (!IsPlainName(bad)) {
            result.error = EINVAL;
            return result;
        }
        // The rename itself tests whether the name is free. Checking first and renaming afterwards
        // would leave a gap in which a file could appear and be overwritten.
        const int error = renameNoReplace(source, QFile::encodeName(bad));
        if (error == 0) {
            record(bad);
            result.keptAs = filePath(bad);
            result.error = 0;
            return result;
        }
        // Taken (by a file, a link or a folder): the next name. Anything else would
        // fail under every name alike.
        if (error != EEXIST && error != ENOTEMPTY && error != EISDIR && error != ENOTDIR) {
            result.error = error;
            return result;
        }
        // The different ways of being taken are reported as EEXIST, which SetAsideErrorText words
        // as having no free name.
        result.error = EEXIST;
    }
    return result;
}

int SharedFolder::remove(const QString& name)
{
    if (fd_ < 0)
        return openError_;
    if (!IsPlainName(name))
        return EINVAL;
    record(name);
    // A link, a FIFO, a folder or a file of other names was put there by someone else:
    // it is kept for the director to look at, like anything else met in the way.
    if (kindOf(name) == Kind::kOther) {
        const SetAsideResult kept = setAside(name);
        return kept.done() || kept.error == ENOENT ? 0 : kept.error;
    }
    // A name that is already gone counts as removed, so removing twice is no error.
    if (::unlinkat(fd_, QFile::encodeName(name).constData(), 0) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

}  // namespace qm

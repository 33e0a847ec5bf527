#include "platform/TreeWriter.h"

#include "platform/Files.h"
#include "platform/ReadOnlyFile.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <vector>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qm {

namespace {

// The SHA-256 of what fd reads to its end, in lower-case hex; empty when it cannot be
// read. OpenSSL's digest uses the processor's SHA instructions where it has them: an
// install and its removal read every byte of the package's files for it.
QByteArray TreeFileSha256(int fd)
{
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return QByteArray();
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return QByteArray();
        if (n == 0)
            break;
        if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(n)) != 1)
            return QByteArray();
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length)).toHex();
}

QString TreeClean(const QString& path)
{
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

QString TreeLinkTarget(const QString& path)
{
    char target[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return n > 0 ? QFile::decodeName(QByteArray(target, static_cast<qsizetype>(n))) : QString();
}

// Every part of a clean absolute path, the root's children first.
QStringList TreeParts(const QString& clean)
{
    QStringList parts;
    for (qsizetype at = clean.indexOf(QLatin1Char('/'), 1); at > 0; at = clean.indexOf(QLatin1Char('/'), at + 1))
        parts << clean.left(at);
    if (clean.size() > 1)
        parts << clean;
    return parts;
}

// Where a link's target lies, for a target read relative to the link's folder.
QString TreeTargetPath(const QString& link, const QString& target)
{
    return QDir::isAbsolutePath(target) ? QDir::cleanPath(target)
                                        : QDir::cleanPath(QFileInfo(link).path() + QLatin1Char('/') + target);
}

constexpr int kTreeMostLinks = 40;

// A folder made on the way, by the name the caller knows it: the path asked for without
// as many of its last parts as follow the folder (a link on the way changes only what
// comes before them); the path reached where the link's own target was made.
QString AsAsked(const QString& asked, qsizetype after, const QString& reached)
{
    const QStringList parts = asked.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (after >= parts.size())
        return reached;
    return QLatin1Char('/') + parts.mid(0, parts.size() - after).join(QLatin1Char('/'));
}

QString TreeSystemText(int code)
{
    return QString::fromLocal8Bit(strerror(code));
}

QString TreeDeleteFailed(const QString& path, int code)
{
    return QStringLiteral("Cannot delete %1: %2").arg(path, TreeSystemText(code));
}

QString TreeFolderFailed(const QString& path, int code)
{
    return QStringLiteral("Cannot remove folder %1: %2").arg(path, TreeSystemText(code));
}

// The names in a folder held in a folder, without "." and "..".
std::optional<QStringList> TreeFolderNames(int parent, const QByteArray& folder)
{
    const int fd = ::openat(parent, folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (listing == nullptr) {
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    QStringList names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << QFile::decodeName(name);
    }
    ::closedir(listing);
    return names;
}

constexpr char kStagingPrefix[] = ".quillmark-removal-";

// How often a folder locked by another run is tried again.
constexpr unsigned long kTreeLockPollMs = 50;
// The most folders deep a scratch folder is emptied: the desktop tools make two.
constexpr int kTreeScratchDepth = 16;

// Deletes everything in the folder open at fd, innermost first, never through a link
// (a link is deleted as itself). False when something stays.
bool TreeEmptyFolder(int fd, int depth)
{
    const std::optional<QStringList> names = TreeFolderNames(fd, ".");
    if (!names)
        return false;
    bool empty = true;
    for (const QString& name : *names) {
        const QByteArray local = QFile::encodeName(name);
        struct stat info {};
        if (::fstatat(fd, local.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            const int inner = ::openat(fd, local.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const bool emptied = inner >= 0 && depth < kTreeScratchDepth && TreeEmptyFolder(inner, depth + 1);
            if (inner >= 0)
                ::close(inner);
            empty = emptied && ::unlinkat(fd, local.constData(), AT_REMOVEDIR) == 0 && empty;
        } else {
            empty = ::unlinkat(fd, local.constData(), 0) == 0 && empty;
        }
    }
    return empty;
}

}  // namespace

// A removal's staging: the folders the files went to (one a file system, each made
// beside the first file of its file system removed, and held with the folder it was made
// in), what went where, and the folders marked to go once all is done.
struct TreeWriter::Staging {
    struct Folder {
        QString path;
        Descriptor parent;
        QByteArray name;
        Descriptor fd;
        quint64 device = 0;
        quint64 inode = 0;
    };
    struct Entry {
        enum class Kind { Removed, Replaced, Made, MadeFolder, Undo };
        QString original;
        std::size_t folder = 0;
        QByteArray name;
        Kind kind = Kind::Removed;
        // Replaced and Made: the file the run put at the original place, which alone is
        // taken back.
        quint64 device = 0;
        quint64 inode = 0;
        QByteArray sum;
        std::function<bool()> undo;  // Undo: the caller's own taking back
        // Removed: when another program made a new file in its place meanwhile, that one
        // stands and this goes (the caller takes its change back in it: RemoveShared).
        bool yields = false;
    };
    std::vector<Folder> folders;
    std::vector<Entry> entries;
    QStringList marked;

    bool IsStagingFolder(const QString& path) const
    {
        for (const Folder& folder : folders) {
            if (folder.path == path)
                return true;
        }
        return false;
    }
    // Each staging folder goes once it is empty, if it is still the one made.
    void RemoveFolders() const
    {
        for (const Folder& folder : folders) {
            struct stat info {};
            if (::fstatat(folder.parent.get(), folder.name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISDIR(info.st_mode) && static_cast<quint64>(info.st_dev) == folder.device
                && static_cast<quint64>(info.st_ino) == folder.inode)
                ::unlinkat(folder.parent.get(), folder.name.constData(), AT_REMOVEDIR);
        }
    }
};

TreeWriter::Descriptor::~Descriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

TreeWriter::Descriptor::Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TreeWriter::Descriptor& TreeWriter::Descriptor::operator=(Descriptor&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

namespace {

QMutex s_hookLock;
TreeWriter::FolderHook s_folderHook;
TreeWriter::FolderHook s_durableHook;
TreeWriter::FolderHook s_temporaryHook;

void RunHook(const TreeWriter::FolderHook& which, const QString& path)
{
    TreeWriter::FolderHook hook;
    {
        QMutexLocker lock(&s_hookLock);
        hook = which;
    }
    if (hook)
        hook(path);
}

void RunFolderHook(const QString& folder)
{
    RunHook(s_folderHook, folder);
}

// Opens a folder in a folder, never through a link there unless follow.
int TreeOpenFolderAt(int parent, const QByteArray& name, bool follow)
{
    int fd = -1;
    do {
        fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

QString TreeLinkTargetAt(int folder, const QByteArray& name)
{
    char target[4096];
    const ssize_t n = ::readlinkat(folder, name.constData(), target, sizeof target);
    return n > 0 ? QFile::decodeName(QByteArray(target, static_cast<qsizetype>(n))) : QString();
}

// A name no one else uses in the folder, for a temporary file or a staging folder.
QByteArray TreeRandomName(const QByteArray& base)
{
    return base + QByteArray::number(QRandomGenerator::system()->generate64() & 0xffffffffffffULL, 36);
}

// A temporary file in folder named base + a random part, locked (flock) while its
// descriptor lives, so that a later run knows its writer alive and leaves it: where the
// file system makes unnamed files, it is locked before it has a name; elsewhere it is
// locked at once after it is made. Returns the descriptor (-1 with errno set) and the name.
int TreeLockedTemporary(int folder, const QByteArray& base, QByteArray* name)
{
    int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        for (int tries = 0; tries < 100; ++tries) {
            *name = TreeRandomName(base);
            if (::linkat(AT_FDCWD, self.constData(), folder, name->constData(), AT_SYMLINK_FOLLOW) == 0)
                return fd;
            if (errno != EEXIST)
                break;
        }
        ::close(fd);  // the file system (or /proc) gives no name to an unnamed file: made named instead
    }
    fd = -1;
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        *name = TreeRandomName(base);
        fd = ::openat(folder, name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd >= 0)
        ::flock(fd, LOCK_EX);
    return fd;
}

// The file under name in folder as it is now: device, inode and checksum; false when no
// regular file is there.
bool TreeFileIdentity(int folder, const QByteArray& name, quint64* device, quint64* inode, QByteArray* sum)
{
    struct stat info {};
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    *device = static_cast<quint64>(info.st_dev);
    *inode = static_cast<quint64>(info.st_ino);
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    *sum = TreeFileSha256(fd);
    ::close(fd);
    return !sum->isEmpty();
}

}  // namespace

void TreeWriter::SetFolderHook(FolderHook hook)
{
    QMutexLocker lock(&s_hookLock);
    s_folderHook = std::move(hook);
}

void TreeWriter::SetDurableHook(FolderHook hook)
{
    QMutexLocker lock(&s_hookLock);
    s_durableHook = std::move(hook);
}

void TreeWriter::SetTemporaryHook(FolderHook hook)
{
    QMutexLocker lock(&s_hookLock);
    s_temporaryHook = std::move(hook);
}

// A folder held open by the program that started this one, by the name the kernel gives
// its descriptor (/proc/self/fd/N), and the folders above that name: walked into, the
// name leads to the folder held, never to whatever now bears the folder's own name.
bool HeldFolderName(const QString& part)
{
    static const QRegularExpression kHeld(QStringLiteral("^/proc(/self(/fd(/[0-9]+)?)?)?$"));
    return kHeld.match(part).hasMatch();
}

QString LinkRefusedText(const QString& link)
{
    return QStringLiteral("Refused to write through the symbolic link ") + link;
}

namespace {

// The most of a record of own files read: an uninstall entry is a few kilobytes.
constexpr qint64 kOwnFilesLimit = 1024 * 1024;

}  // namespace

QHash<QString, QByteArray> OwnFilesIn(const QByteArray& text, bool* said)
{
    QHash<QString, QByteArray> files;
    bool found = false;
    for (const QByteArray& line : text.left(kOwnFilesLimit).split('\n')) {
        if (line.startsWith("OwnFiles=")) {
            found = true;
        } else if (line.startsWith("OwnFile=")) {
            // A line whose checksum is not a SHA-256 in hex records no file: that file
            // is not taken for the program's own.
            const qsizetype space = line.indexOf(' ');
            const QByteArray sum = line.mid(8, space - 8);
            static const QRegularExpression kSha256(QStringLiteral("^[0-9a-f]{64}$"));
            if (space > 8 && kSha256.match(QString::fromLatin1(sum)).hasMatch())
                files.insert(QDir::cleanPath(QString::fromUtf8(line.mid(space + 1))), sum);
        }
    }
    if (said)
        *said = found;
    return files;
}

QHash<QString, QByteArray> OwnFilesOf(const QString& path, bool* said)
{
    // Only a file holds a record: anything else under the name (a FIFO) is not waited on.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    QFile file;
    if (fd >= 0
        && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
            || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)))
        ::close(fd);
    return OwnFilesIn(file.isOpen() ? ReadBounded(file, kOwnFilesLimit) : QByteArray(), said);
}

QString OwnFileLines(const QHash<QString, QByteArray>& files)
{
    QStringList paths = files.keys();
    paths.sort();
    QString lines = QStringLiteral("OwnFiles=%1\n").arg(paths.size());
    for (const QString& path : std::as_const(paths))
        lines += QStringLiteral("OwnFile=%1 %2\n").arg(QString::fromLatin1(files.value(path)), path);
    return lines;
}

TreeWriter::TreeWriter(QString home) : home_(QDir::cleanPath(home.isEmpty() ? QDir::homePath() : home)) {}

TreeWriter::~TreeWriter()
{
    PutBackStaged();
}

TreeWriter::TreeWriter(TreeWriter&&) noexcept = default;

TreeWriter& TreeWriter::operator=(TreeWriter&& other) noexcept
{
    if (this != &other) {
        PutBackStaged();
        home_ = std::move(other.home_);
        parts_ = std::move(other.parts_);
        trusted_ = std::move(other.trusted_);
        made_ = std::move(other.made_);
        madeIdentity_ = std::move(other.madeIdentity_);
        manifestSet_ = other.manifestSet_;
        strict_ = other.strict_;
        proofRequired_ = other.proofRequired_;
        manifest_ = std::move(other.manifest_);
        alsoOwn_ = std::move(other.alsoOwn_);
        installedFolders_ = std::move(other.installedFolders_);
        kept_ = std::move(other.kept_);
        foreign_ = std::move(other.foreign_);
        error_ = std::move(other.error_);
        refused_ = std::move(other.refused_);
        code_ = other.code_;
        staging_ = std::move(other.staging_);
    }
    return *this;
}

bool TreeWriter::SystemLayout(const QString& part) const
{
    return part == home_ || home_.startsWith(part + QLatin1Char('/')) || HeldFolderName(part);
}

void TreeWriter::Record(const QStringList& paths)
{
    QStringList pending;
    for (const QString& path : paths) {
        if (!path.isEmpty())
            pending << TreeClean(path);
    }
    for (int followed = 0; !pending.isEmpty() && followed < kTreeMostLinks * 16;) {
        const QString path = pending.takeFirst();
        for (const QString& part : TreeParts(path)) {
            if (parts_.contains(part)) {
                if (parts_[part].kind == Part::Kind::Missing)
                    break;
                continue;
            }
            struct stat info {};
            Part record;
            if (::lstat(QFile::encodeName(part).constData(), &info) != 0) {
                parts_.insert(part, record);
                break;  // nothing further along exists yet
            }
            record.device = static_cast<quint64>(info.st_dev);
            record.inode = static_cast<quint64>(info.st_ino);
            record.kind = S_ISLNK(info.st_mode)   ? Part::Kind::Link
                          : S_ISDIR(info.st_mode) ? Part::Kind::Folder
                          : S_ISREG(info.st_mode) ? Part::Kind::File
                                                  : Part::Kind::Other;
            if (record.kind == Part::Kind::Link) {
                record.target = TreeLinkTarget(part);
                // What the link points to is on the way too.
                pending << TreeTargetPath(part, record.target) + path.mid(part.size());
                ++followed;
            }
            parts_.insert(part, record);
        }
    }
}

void TreeWriter::TrustOnly(const QHash<QString, QString>& links)
{
    QHash<QString, QString> clean;
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        clean.insert(QDir::cleanPath(it.key()), it.value());
    trusted_ = clean;
}

QMap<QString, QString> TreeWriter::UserLinks() const
{
    QMap<QString, QString> links;
    for (auto it = parts_.cbegin(); it != parts_.cend(); ++it) {
        if (it->kind == Part::Kind::Link && !SystemLayout(it.key()))
            links.insert(it.key(), it->target);
    }
    return links;
}

bool TreeWriter::Trusted(const QString& part, const QString& target) const
{
    if (!trusted_)
        return true;
    const auto known = trusted_->constFind(part);
    return known != trusted_->constEnd() && (known->isEmpty() || *known == target);
}

QString TreeWriter::FirstUntrustedLink() const
{
    const QMap<QString, QString> links = UserLinks();
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        if (!Trusted(it.key(), it.value()))
            return it.key();
    }
    return QString();
}

QString TreeWriter::Refused(const QString& path, bool ownPlace) const
{
    const QString clean = TreeClean(path);
    for (const QString& part : TreeParts(clean)) {
        struct stat info {};
        if (::lstat(QFile::encodeName(part).constData(), &info) != 0)
            return QString();  // nothing further along exists yet
        if (!S_ISLNK(info.st_mode) || (!ownPlace && part.size() == clean.size()) || SystemLayout(part))
            continue;
        const auto known = parts_.constFind(part);
        const QString now = TreeLinkTarget(part);
        if (known == parts_.constEnd() || known->kind != Part::Kind::Link || known->target != now
            || !Trusted(part, now))
            return part;
    }
    return QString();
}

QString TreeWriter::Resolved(const QString& path) const
{
    QString resolved = TreeClean(path);
    for (int round = 0; round < kTreeMostLinks; ++round) {
        bool changed = false;
        for (const QString& part : TreeParts(resolved)) {
            const auto known = parts_.constFind(part);
            if (known != parts_.constEnd() && known->kind == Part::Kind::Link && !SystemLayout(part)) {
                resolved = TreeTargetPath(part, known->target) + resolved.mid(part.size());
                changed = true;
                break;
            }
        }
        if (!changed)
            break;
    }
    return resolved;
}

bool TreeWriter::Fail(const QString& message, int code) const
{
    error_ = message;
    code_ = code;
    return false;
}

bool TreeWriter::Check(const QString& path, bool ownPlace) const
{
    refused_ = Refused(path, ownPlace);
    if (refused_.isEmpty())
        return true;
    return Fail(LinkRefusedText(refused_), ELOOP);
}

bool TreeWriter::LinkAllowed(const QString& part, const QString& target) const
{
    if (SystemLayout(part))
        return true;
    const auto known = parts_.constFind(part);
    return known != parts_.constEnd() && known->kind == Part::Kind::Link && known->target == target
           && Trusted(part, target);
}

TreeWriter::Descriptor TreeWriter::OpenFolder(const QString& clean, bool make, QString* resolved)
{
    QString path = clean;
    for (int hops = 0; hops <= kTreeMostLinks; ++hops) {
        Descriptor folder(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder) {
            Fail(QStringLiteral("Cannot open folder /: ") + TreeSystemText(errno), errno);
            return {};
        }
        const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString at;
        QString relinked;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString part = at + QLatin1Char('/') + names[i];
            const QByteArray name = QFile::encodeName(names[i]);
            const bool system = SystemLayout(part);
            int fd = TreeOpenFolderAt(folder.get(), name, system);
            if (fd < 0 && errno == ENOENT && make) {
                if (::mkdirat(folder.get(), name.constData(), 0755) == 0)
                    NoteMade(AsAsked(clean, names.size() - 1 - i, part), true, folder.get(), name);
                else if (errno != EEXIST) {
                    Fail(QStringLiteral("Cannot create folder %1: %2").arg(part, TreeSystemText(errno)), errno);
                    return {};
                }
                fd = TreeOpenFolderAt(folder.get(), name, system);
            }
            if (fd < 0) {
                const int code = errno;
                struct stat info {};
                if (::fstatat(folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                    Fail(QStringLiteral("Cannot open folder %1: %2").arg(part, TreeSystemText(code)), code);
                    return {};
                }
                if (!S_ISLNK(info.st_mode)) {
                    Fail(QStringLiteral("Not a folder: ") + part, ENOTDIR);
                    return {};
                }
                const QString target = TreeLinkTargetAt(folder.get(), name);
                if (!LinkAllowed(part, target)) {
                    refused_ = part;
                    Fail(LinkRefusedText(part), ELOOP);
                    return {};
                }
                // The user's own link: its target is walked the same way, from the root.
                relinked = TreeTargetPath(part, target) + path.mid(part.size());
                break;
            }
            folder = Descriptor(fd);
            at = part;
            if (!system)
                RunFolderHook(part);
        }
        if (relinked.isEmpty()) {
            if (resolved != nullptr)
                *resolved = at.isEmpty() ? QStringLiteral("/") : at;
            return folder;
        }
        path = QDir::cleanPath(relinked);
    }
    Fail(QStringLiteral("Too many symbolic links on the way to ") + clean, ELOOP);
    return {};
}

std::optional<TreeWriter::Place> TreeWriter::OpenPlace(const QString& clean, bool follow, bool make)
{
    QString path = clean;
    for (int hops = 0; hops <= kTreeMostLinks; ++hops) {
        Place place;
        place.path = path;
        place.folder = OpenFolder(QFileInfo(path).path(), make, &place.folderPath);
        if (!place.folder)
            return std::nullopt;
        place.name = QFile::encodeName(QFileInfo(path).fileName());
        struct stat info {};
        if (!follow || ::fstatat(place.folder.get(), place.name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISLNK(info.st_mode))
            return place;
        // The user's own link to a file: the file it points to, while the link may be followed.
        const QString target = TreeLinkTargetAt(place.folder.get(), place.name);
        if (!LinkAllowed(path, target)) {
            refused_ = path;
            Fail(LinkRefusedText(path), ELOOP);
            return std::nullopt;
        }
        path = TreeTargetPath(path, target);
    }
    Fail(QStringLiteral("Too many symbolic links on the way to ") + clean, ELOOP);
    return std::nullopt;
}

// Whether the folder's path still leads to the folder held: one swapped for a link, or
// moved away, since it was opened stops what was about to be published in it.
bool TreeWriter::StillThere(const QString& folderPath, const Descriptor& folder)
{
    const Descriptor now = OpenFolder(folderPath, false);
    struct stat held {};
    struct stat found {};
    if (!now || ::fstat(folder.get(), &held) != 0 || ::fstat(now.get(), &found) != 0)
        return false;
    return (held.st_dev == found.st_dev && held.st_ino == found.st_ino)
           || Fail(QStringLiteral("The folder %1 was replaced while it was written in").arg(folderPath), ESTALE);
}

TreeWriter::Descriptor TreeWriter::Hold(const QString& folder)
{
    const QString clean = TreeClean(folder);
    if (!Check(clean, true))
        return {};
    Descriptor held = OpenFolder(clean, false);
    if (held)
        ::fcntl(held.get(), F_SETFD, 0);
    return held;
}

bool TreeWriter::MakeFolders(const QString& folder, QStringList* made)
{
    const QString clean = TreeClean(folder);
    if (!Check(clean, true))
        return false;
    const qsizetype before = made_.size();
    const bool opened = static_cast<bool>(OpenFolder(clean, true));
    if (made != nullptr) {
        for (qsizetype at = before; at < made_.size(); ++at) {
            if (madeIdentity_.value(made_[at]).folder)
                made->append(made_[at]);
        }
    }
    return opened;
}

std::optional<TreeWriter::StagedFile> TreeWriter::Stage(const QString& path)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, true))
        return std::nullopt;
    std::optional<Place> place = OpenPlace(clean, true);
    if (!place)
        return std::nullopt;
    StagedFile staged;
    struct stat info {};
    staged.existed_ = ::fstatat(place->folder.get(), place->name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    const int fd = TreeLockedTemporary(place->folder.get(), "." + place->name + ".", &staged.temp_);
    if (fd < 0) {
        const int code = errno;
        Fail(QStringLiteral("Cannot write %1: %2").arg(place->path, TreeSystemText(code)), code);
        return std::nullopt;
    }
    staged.file_ = std::make_unique<QFile>();
    if (!staged.file_->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlinkat(place->folder.get(), staged.temp_.constData(), 0);
        Fail(QStringLiteral("Cannot write ") + place->path, EIO);
        return std::nullopt;
    }
    staged.folder_ = std::move(place->folder);
    staged.folderPath_ = place->folderPath;
    staged.name_ = place->name;
    staged.path_ = place->path;
    staged.writer_ = this;
    RunHook(s_temporaryHook, staged.folderPath_ + QLatin1Char('/') + QFile::decodeName(staged.temp_));
    return staged;
}

TreeWriter::StagedFile::~StagedFile()
{
    Cancel();
}

void TreeWriter::StagedFile::Cancel()
{
    if (!file_ || temp_.isEmpty())
        return;
    file_->close();
    ::unlinkat(folder_.get(), temp_.constData(), 0);
    temp_.clear();
}

bool TreeWriter::StagedFile::MakeDurable(mode_t mode)
{
    if (!file_ || temp_.isEmpty())
        return writer_->Fail(QStringLiteral("Write fail on file ") + path_, EIO);
    const int fd = file_->handle();
    const bool written = file_->flush() && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (!written) {
        Cancel();
        return writer_->Fail(QStringLiteral("Write fail on file ") + path_, EIO);
    }
    durable_ = true;
    RunHook(s_durableHook, path_);
    return true;
}

bool TreeWriter::StagedFile::Commit(mode_t mode, bool keepOld)
{
    if (!file_ || temp_.isEmpty())
        return writer_->Fail(QStringLiteral("Write fail on file ") + path_, EIO);
    if (durable_ ? ::fchmod(file_->handle(), mode) != 0 : !MakeDurable(mode)) {
        Cancel();
        return writer_->Fail(QStringLiteral("Write fail on file ") + path_, EIO);
    }
    // A folder swapped for a link while the file was written stops it before it replaces anything.
    if (!writer_->StillThere(folderPath_, folder_)) {
        Cancel();
        return false;
    }
    // A removal keeps the old content until it has done all it does (unless the caller
    // takes its change back its own way).
    if (existed_ && keepOld && writer_->staging_) {
        Place place{Descriptor(::dup(folder_.get())), folderPath_, name_, path_};
        if (!writer_->StageFile(place, true)) {
            Cancel();
            return false;
        }
    }
    if (::renameat(folder_.get(), temp_.constData(), folder_.get(), name_.constData()) != 0) {
        const int code = errno;
        Cancel();
        return writer_->Fail(QStringLiteral("Write fail on file %1: %2").arg(path_, TreeSystemText(code)), code);
    }
    temp_.clear();
    file_->close();
    if (!existed_)
        writer_->NoteMade(path_, false, folder_.get(), name_);
    writer_->NoteWritten(path_, folder_.get(), name_);
    return true;
}

bool TreeWriter::WriteFile(const QString& path, const QByteArray& data, mode_t mode)
{
    std::optional<StagedFile> staged = Stage(path);
    if (!staged)
        return false;
    // The mode holds from before the first byte: a file only its owner may read is never
    // readable by others on its way.
    if (const int fd = staged->file_->handle(); fd >= 0)
        ::fchmod(fd, mode);
    if (staged->device().write(data) != data.size()) {
        staged->Cancel();
        return Fail(QStringLiteral("Write fail on file ") + path, EIO);
    }
    return staged->Commit(mode);
}

QByteArray TreeWriter::SumAt(const Place& place)
{
    // Opened without waiting (a FIFO under the name would hold the open until someone
    // writes to it) and looked at before anything is read: only a file has a checksum.
    const Descriptor fd(
        ::openat(place.folder.get(), place.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return QByteArray();
    return TreeFileSha256(fd.get());
}

void TreeWriter::SetManifest(const QHash<QString, QByteArray>& sums, bool strict, const QStringList& folders)
{
    manifestSet_ = true;
    strict_ = strict;
    proofRequired_ = false;
    installedFolders_.clear();
    for (const QString& folder : folders)
        installedFolders_ << TreeClean(folder);
    manifest_.clear();
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        manifest_.insert(TreeClean(it.key()), it.value());
}

bool TreeWriter::FolderOfTheInstall(const QString& folder) const
{
    const QString clean = TreeClean(folder);
    return !manifestSet_ || !strict_ || installedFolders_.contains(clean) || made_.contains(clean);
}

void TreeWriter::AlsoOwn(const QHash<QString, QByteArray>& sums)
{
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        alsoOwn_.insert(TreeClean(it.key()), it.value());
}

void TreeWriter::RequireProof(const QMultiHash<QString, QByteArray>& known)
{
    proofRequired_ = true;
    for (auto it = known.cbegin(); it != known.cend(); ++it)
        alsoOwn_.insert(TreeClean(it.key()), it.value());
}

bool TreeWriter::MayWriteOwn(const QString& path, const QByteArray& data)
{
    foreign_.clear();
    if (!Proving())
        return true;
    const QString clean = TreeClean(path);
    const std::optional<Place> place = OpenPlace(clean, false);
    struct stat info {};
    if (!place || ::fstatat(place->folder.get(), place->name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return true;
    const QByteArray there = SumAt(*place);
    if (!there.isEmpty()
        && (there == manifest_.value(clean) || alsoOwn_.contains(clean, there)
            || there == QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()))
        return true;
    foreign_ = clean;
    return Fail(QStringLiteral("The file %1 is not Quillmark's own: it was kept as it is. Move it "
                               "elsewhere and try again.")
                    .arg(clean),
                EEXIST);
}

bool TreeWriter::WriteOwnFile(const QString& path, const QByteArray& data, mode_t mode)
{
    const QString clean = TreeClean(path);
    if (!MayWriteOwn(clean, data))
        return false;
    const QByteArray sum = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
    // Journaled before it is written: a run killed on the way leaves it the install's.
    if (journal_)
        journal_(clean, sum);
    if (!WriteFile(clean, data, mode))
        return false;
    if (manifestSet_)
        manifest_.insert(clean, sum);
    return true;
}

QStringList TreeWriter::DiscardLeftTemporaries(const QString& path)
{
    QStringList gone;
    const QString clean = TreeClean(path);
    const QString folder = QFileInfo(clean).path();
    const QByteArray start = "." + QFile::encodeName(QFileInfo(clean).fileName()) + ".";
    const QString error = error_;
    const int code = code_;
    const Descriptor at = Check(folder, true) ? OpenFolder(folder, false) : Descriptor();
    error_ = error;
    code_ = code;
    static const QRegularExpression kRandom(QStringLiteral("^[0-9a-z]{6,10}$"));
    const std::optional<QStringList> names = at ? TreeFolderNames(at.get(), ".") : std::nullopt;
    for (const QString& name : names.value_or(QStringList())) {
        const QByteArray local = QFile::encodeName(name);
        struct stat info {};
        if (!local.startsWith(start) || !kRandom.match(QFile::decodeName(local.mid(start.size()))).hasMatch()
            || ::fstatat(at.get(), local.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid())
            continue;
        // A writer keeps its temporary locked while it lives: one still locked is a live
        // run's (of this prefix or another, or the program's), never left over.
        const Descriptor held(::openat(at.get(), local.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (!held || ::fstat(held.get(), &opened) != 0 || opened.st_ino != info.st_ino || opened.st_dev != info.st_dev
            || ::flock(held.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::unlinkat(at.get(), local.constData(), 0) == 0)
            gone << folder + QLatin1Char('/') + name;
    }
    return gone;
}

bool TreeWriter::ChangedSinceInstalled(const QString& path, const QByteArray& coming)
{
    const QString clean = TreeClean(path);
    if (!Proving() || !(manifest_.contains(clean) || (!strict_ && alsoOwn_.contains(clean))))
        return false;
    const std::optional<Place> place = OpenPlace(clean, false);
    const QByteArray there = place ? SumAt(*place) : QByteArray();
    return !there.isEmpty() && there != manifest_.value(clean) && !alsoOwn_.contains(clean, there) && there != coming;
}

void TreeWriter::NoteOwn(const QString& path)
{
    if (!manifestSet_)
        return;
    // A file that cannot be reached now is not recorded; that is no failure of the run's.
    const QString error = error_;
    const QString refused = refused_;
    const int code = code_;
    const QString clean = TreeClean(path);
    const std::optional<Place> place = OpenPlace(clean, false);
    const QByteArray sum = place ? SumAt(*place) : QByteArray();
    if (!sum.isEmpty())
        manifest_.insert(clean, sum);
    error_ = error;
    refused_ = refused;
    code_ = code;
}

bool TreeWriter::RemoveOwnFile(const QString& path)
{
    const QString clean = TreeClean(path);
    if (Proving() && !manifest_.contains(clean) && !alsoOwn_.contains(clean)) {
        kept_ << clean;
        return true;
    }
    return Remove(clean);
}

bool TreeWriter::Open(QFile& file, const QString& path, bool append)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, true))
        return false;
    const std::optional<Place> place = OpenPlace(clean, false);
    if (!place)
        return false;
    const int fd = ::openat(place->folder.get(), place->name.constData(),
                            O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
    if (fd < 0)
        return Fail(QStringLiteral("Cannot write %1: %2").arg(clean, TreeSystemText(errno)), errno);
    file.close();
    file.setFileName(clean);
    if (!file.open(fd, QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate),
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fail(QStringLiteral("Cannot write ") + clean, EIO);
    }
    return true;
}

bool TreeWriter::SetMode(const QString& path, mode_t mode)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, true))
        return false;
    const std::optional<Place> place = OpenPlace(clean, false);
    if (!place)
        return false;
    const Descriptor fd(::openat(place->folder.get(), place->name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return Fail(QStringLiteral("Cannot open ") + clean, errno);
    return ::fchmod(fd.get(), mode) == 0 || Fail(QStringLiteral("Cannot set the mode of ") + clean, errno);
}

bool TreeWriter::SetTimes(const QString& path, qint64 seconds, long nanoseconds)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, true))
        return false;
    const std::optional<Place> place = OpenPlace(clean, false);
    if (!place)
        return false;
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = nanoseconds;
    return ::utimensat(place->folder.get(), place->name.constData(), times, AT_SYMLINK_NOFOLLOW) == 0
           || Fail(QStringLiteral("Cannot set the time of ") + clean, errno);
}

bool TreeWriter::Remove(const QString& path)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, false))
        return false;
    const std::optional<Place> place = OpenPlace(clean, false);
    if (!place)
        return false;
    if (Proving() && (manifest_.contains(clean) || alsoOwn_.contains(clean))) {
        // The install's own file (or the program's, as it recorded it), changed since it
        // was written: it is the user's now.
        const QByteArray there = SumAt(*place);
        if (!there.isEmpty() && there != manifest_.value(clean) && !alsoOwn_.contains(clean, there)) {
            kept_ << clean;
            return true;
        }
    }
    manifest_.remove(clean);
    if (staging_)
        return StageFile(*place);
    return ::unlinkat(place->folder.get(), place->name.constData(), 0) == 0
           || Fail(TreeDeleteFailed(clean, errno), errno);
}

bool TreeWriter::RemoveShared(const QString& path)
{
    if (!Remove(path))
        return false;
    if (staging_ && !staging_->entries.empty() && staging_->entries.back().original == TreeClean(path)
        && staging_->entries.back().kind == Staging::Entry::Kind::Removed)
        staging_->entries.back().yields = true;
    return true;
}

bool TreeWriter::RemoveFolder(const QString& path)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, false))
        return false;
    if (staging_)
        return MarkFolder(clean);
    const std::optional<Place> place = OpenPlace(clean, false);
    if (!place)
        return false;
    return ::unlinkat(place->folder.get(), place->name.constData(), AT_REMOVEDIR) == 0
           || Fail(TreeFolderFailed(clean, errno), errno);
}

bool TreeWriter::Rename(const QString& from, const QString& to)
{
    const QString source = TreeClean(from);
    const QString target = TreeClean(to);
    if (!Check(source, false) || !Check(target, false))
        return false;
    const std::optional<Place> here = OpenPlace(source, false);
    if (!here)
        return false;
    const std::optional<Place> there = OpenPlace(target, false);
    if (!there)
        return false;
    return ::renameat(here->folder.get(), here->name.constData(), there->folder.get(), there->name.constData()) == 0
           || Fail(QStringLiteral("Cannot rename %1: %2").arg(source, TreeSystemText(errno)), errno);
}

TreeWriter::Descriptor TreeWriter::LockFolder(const QString& folder, int waitMs, QStringList* made, bool make)
{
    const QString clean = TreeClean(folder);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (make && !MakeFolders(clean, made))
            return {};
        Descriptor held = OpenFolder(clean, false);
        if (!held)
            return {};
        if (::flock(held.get(), LOCK_EX | LOCK_NB) == 0) {
            const Descriptor now = OpenFolder(clean, false);
            struct stat locked {};
            struct stat there {};
            if (now && ::fstat(held.get(), &locked) == 0 && ::fstat(now.get(), &there) == 0
                && locked.st_dev == there.st_dev && locked.st_ino == there.st_ino)
                return held;
            continue;  // deleted or replaced by the run that held it: the one there now
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            Fail(QStringLiteral("Cannot lock the folder %1: %2").arg(clean, TreeSystemText(errno)), errno);
            return {};
        }
        if (waited.elapsed() >= waitMs) {
            Fail(QStringLiteral("The folder %1 is in use").arg(clean), EWOULDBLOCK);
            return {};
        }
        QThread::msleep(kTreeLockPollMs);
    }
}

TreeWriter::Descriptor TreeWriter::MakeScratch(const QString& folder, const QByteArray& prefix, QString* path)
{
    const QString clean = TreeClean(folder);
    if (!Check(clean, true))
        return {};
    const Descriptor parent = OpenFolder(clean, false);
    if (!parent)
        return {};
    QByteArray name;
    int code = EEXIST;
    for (int tries = 0; code == EEXIST && tries < 100; ++tries) {
        name = TreeRandomName(prefix);
        code = ::mkdirat(parent.get(), name.constData(), 0700) == 0 ? 0 : errno;
    }
    if (code != 0) {
        Fail(QStringLiteral("Cannot create a folder in %1: %2").arg(clean, TreeSystemText(code)), code);
        return {};
    }
    const QString made = clean + QLatin1Char('/') + QFile::decodeName(name);
    NoteMade(made, true, parent.get(), name);
    Descriptor held(TreeOpenFolderAt(parent.get(), name, false));
    if (!held || ::flock(held.get(), LOCK_EX | LOCK_NB) != 0) {
        const int failed = errno;
        ::unlinkat(parent.get(), name.constData(), AT_REMOVEDIR);
        Fail(QStringLiteral("Cannot open folder %1: %2").arg(made, TreeSystemText(failed)), failed);
        return {};
    }
    ::fcntl(held.get(), F_SETFD, 0);
    if (path != nullptr)
        *path = made;
    return held;
}

bool TreeWriter::WriteScratchFile(const Descriptor& held, const QString& relative, const QByteArray& data)
{
    const QStringList names = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!held || names.isEmpty() || names.contains(QStringLiteral("..")) || names.contains(QStringLiteral(".")))
        return Fail(QStringLiteral("Cannot write %1 in a scratch folder").arg(relative), EINVAL);
    Descriptor folder(::dup(held.get()));
    const qsizetype folders = data.isNull() ? names.size() : names.size() - 1;
    for (qsizetype i = 0; i < folders && folder; ++i) {
        const QByteArray name = QFile::encodeName(names[i]);
        if (::mkdirat(folder.get(), name.constData(), 0700) != 0 && errno != EEXIST)
            return Fail(QStringLiteral("Cannot write %1: %2").arg(relative, TreeSystemText(errno)), errno);
        folder = Descriptor(TreeOpenFolderAt(folder.get(), name, false));
    }
    if (data.isNull())
        return folder
               || Fail(QStringLiteral("Cannot create folder %1: %2").arg(relative, TreeSystemText(errno)), errno);
    const Descriptor file(folder ? ::openat(folder.get(), QFile::encodeName(names.last()).constData(),
                                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)
                                 : -1);
    if (!file)
        return Fail(QStringLiteral("Cannot write %1: %2").arg(relative, TreeSystemText(errno)), errno);
    for (qsizetype written = 0; written < data.size();) {
        const ssize_t n = ::write(file.get(), data.constData() + written, static_cast<size_t>(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(QStringLiteral("Write fail on file %1: %2").arg(relative, TreeSystemText(errno)), errno);
        written += n;
    }
    return true;
}

bool TreeWriter::DiscardScratch(const QString& path, const Descriptor& held)
{
    const QString clean = TreeClean(path);
    const bool emptied = held && TreeEmptyFolder(held.get(), 0);
    const std::optional<Place> place = emptied ? OpenPlace(clean, false) : std::nullopt;
    struct stat there {};
    struct stat ours {};
    // Only the folder held goes: whatever took its name since stays.
    if (place && ::fstatat(place->folder.get(), place->name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && ::fstat(held.get(), &ours) == 0 && there.st_dev == ours.st_dev && there.st_ino == ours.st_ino
        && ::unlinkat(place->folder.get(), place->name.constData(), AT_REMOVEDIR) == 0)
        return true;
    return Fail(TreeFolderFailed(clean, emptied ? errno : ENOTEMPTY), emptied ? errno : ENOTEMPTY);
}

QStringList TreeWriter::DiscardLeftScratch(const QString& folder, const QByteArray& prefix)
{
    QStringList gone;
    const QString clean = TreeClean(folder);
    const QString error = error_;
    const int code = code_;
    const Descriptor at = Check(clean, true) ? OpenFolder(clean, false) : Descriptor();
    error_ = error;
    code_ = code;
    const std::optional<QStringList> names = at ? TreeFolderNames(at.get(), ".") : std::nullopt;
    // Named as TreeRandomName names them: the prefix, then the random part alone.
    static const QRegularExpression kRandom(QStringLiteral("^[0-9a-z]{1,10}$"));
    for (const QString& name : names.value_or(QStringList())) {
        const QByteArray local = QFile::encodeName(name);
        if (!local.startsWith(prefix) || !kRandom.match(QFile::decodeName(local.mid(prefix.size()))).hasMatch())
            continue;
        // Never through a link, never another user's, and never one a run at work holds.
        const Descriptor left(TreeOpenFolderAt(at.get(), local, false));
        struct stat info {};
        if (left && ::fstat(left.get(), &info) == 0 && info.st_uid == ::geteuid()
            && ::flock(left.get(), LOCK_EX | LOCK_NB) == 0 && TreeEmptyFolder(left.get(), 0)
            && ::unlinkat(at.get(), local.constData(), AT_REMOVEDIR) == 0)
            gone << clean + QLatin1Char('/') + name;
    }
    return gone;
}

bool TreeWriter::Publish(const QString& from, const QString& to)
{
    const QString source = TreeClean(from);
    const QString target = TreeClean(to);
    if (!Check(source, false) || !Check(target, false))
        return false;
    const std::optional<Place> here = OpenPlace(source, false);
    const std::optional<Place> there = here ? OpenPlace(target, false) : std::nullopt;
    if (!there)
        return false;
    struct stat info {};
    if (::fstatat(here->folder.get(), here->name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(info.st_mode))
        return Fail(QStringLiteral("Not a file: ") + source, EINVAL);
    const bool existed = ::fstatat(there->folder.get(), there->name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (existed && staging_) {
        const Place kept{Descriptor(::dup(there->folder.get())), there->folderPath, there->name, there->path};
        if (!StageFile(kept, true))
            return false;
    }
    if (::renameat(here->folder.get(), here->name.constData(), there->folder.get(), there->name.constData()) != 0)
        return Fail(QStringLiteral("Write fail on file %1: %2").arg(target, TreeSystemText(errno)), errno);
    if (!existed)
        NoteMade(target, false, there->folder.get(), there->name);
    NoteWritten(target, there->folder.get(), there->name);
    return true;
}

// The file a staged run put at path (replacing one, or new) is recorded as it is, so
// that a put back takes back only that file.
void TreeWriter::NoteWritten(const QString& path, int folder, const QByteArray& name)
{
    // A file this writer made and then wrote again is still the one it made.
    if (const auto made = madeIdentity_.find(path); made != madeIdentity_.end() && !made->folder) {
        struct stat info {};
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            made->device = static_cast<quint64>(info.st_dev);
            made->inode = static_cast<quint64>(info.st_ino);
        }
    }
    if (!staging_)
        return;
    using Kind = Staging::Entry::Kind;
    for (auto entry = staging_->entries.rbegin(); entry != staging_->entries.rend(); ++entry) {
        if (entry->original == path && (entry->kind == Kind::Replaced || entry->kind == Kind::Made)) {
            TreeFileIdentity(folder, name, &entry->device, &entry->inode, &entry->sum);
            return;
        }
    }
}

void TreeWriter::OnPutBack(std::function<bool()> undo, const QString& path)
{
    if (staging_)
        staging_->entries.push_back(
            {path, 0, QByteArray(), Staging::Entry::Kind::Undo, 0, 0, QByteArray(), std::move(undo)});
}

QStringList TreeWriter::TakeLeftChanged()
{
    return std::exchange(leftChanged_, {});
}

bool TreeWriter::Discard(const QString& path)
{
    const QString clean = TreeClean(path);
    if (!Check(clean, false))
        return false;
    const std::optional<Place> place = OpenPlace(clean, false);
    if (!place)
        return false;
    struct stat info {};
    if (::fstatat(place->folder.get(), place->name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Fail(TreeDeleteFailed(clean, errno), errno);
    return ::unlinkat(place->folder.get(), place->name.constData(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) == 0
           || Fail(TreeDeleteFailed(clean, errno), errno);
}

// What the writer made is recorded with what it is, so that it is taken back only while
// it is still that.
void TreeWriter::NoteMade(const QString& path, bool folder, int parent, const QByteArray& name)
{
    made_ << path;
    struct stat info {};
    Identity identity;
    identity.folder = folder;
    if (::fstatat(parent, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        identity.device = static_cast<quint64>(info.st_dev);
        identity.inode = static_cast<quint64>(info.st_ino);
    }
    madeIdentity_.insert(path, identity);
    using Kind = Staging::Entry::Kind;
    if (staging_)
        staging_->entries.push_back(
            {path, 0, QByteArray(), folder ? Kind::MadeFolder : Kind::Made, 0, 0, QByteArray(), {}});
}

void TreeWriter::OnTakeBack(std::function<bool()> undo, const QString& path)
{
    takeBack_.emplace_back(path, std::move(undo));
}

QStringList TreeWriter::TakeBackMade()
{
    QStringList left;
    for (auto undo = takeBack_.crbegin(); undo != takeBack_.crend(); ++undo) {
        if (!undo->second())
            left << QStringLiteral("%1: its change could not be taken back").arg(undo->first);
    }
    takeBack_.clear();
    for (auto path = made_.crbegin(); path != made_.crend(); ++path) {
        const Identity identity = madeIdentity_.value(*path);
        const std::optional<Place> place = OpenPlace(*path, false);
        struct stat info {};
        if (!place) {
            if (code_ != ENOENT)
                left << QStringLiteral("%1: %2").arg(*path, error_);
            continue;
        }
        if (::fstatat(place->folder.get(), place->name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (static_cast<quint64>(info.st_dev) != identity.device || static_cast<quint64>(info.st_ino) != identity.inode
            || S_ISDIR(info.st_mode) != identity.folder) {
            left << QStringLiteral("%1: another program put it there").arg(*path);
            continue;
        }
        // A folder that still holds something (what others put there among it) stays.
        if (::unlinkat(place->folder.get(), place->name.constData(), identity.folder ? AT_REMOVEDIR : 0) != 0
            && errno != ENOTEMPTY && errno != EEXIST && errno != ENOENT)
            left << (identity.folder ? TreeFolderFailed(*path, errno) : TreeDeleteFailed(*path, errno));
    }
    made_.clear();
    madeIdentity_.clear();
    return left;
}

void TreeWriter::BeginStaging()
{
    if (!staging_)
        staging_ = std::make_unique<Staging>();
}

bool TreeWriter::StagedAny() const
{
    return staging_ && (!staging_->entries.empty() || !staging_->marked.isEmpty());
}

bool TreeWriter::Gone(const QString& path) const
{
    if (!staging_)
        return false;
    const QString clean = TreeClean(path);
    if (staging_->marked.contains(clean))
        return true;
    return std::any_of(staging_->entries.cbegin(), staging_->entries.cend(), [&clean](const Staging::Entry& entry) {
        return entry.kind == Staging::Entry::Kind::Removed && entry.original == clean;
    });
}

// The staging folder for a file on device: the one made for the device, or (beside,
// or none made yet) a new one in the file's own folder, which is on its file system.
int TreeWriter::StagingFolderFor(const Place& place, quint64 device, bool beside)
{
    for (std::size_t at = 0; !beside && at < staging_->folders.size(); ++at) {
        if (staging_->folders[at].device == device)
            return static_cast<int>(at);
    }
    Staging::Folder folder;
    int code = EEXIST;
    for (int tries = 0; code == EEXIST && tries < 100; ++tries) {
        folder.name = TreeRandomName(kStagingPrefix);
        code = ::mkdirat(place.folder.get(), folder.name.constData(), 0700) == 0 ? 0 : errno;
    }
    if (code != 0) {
        Fail(TreeDeleteFailed(place.path, code), code);
        return -1;
    }
    folder.path = place.folderPath + QLatin1Char('/') + QFile::decodeName(folder.name);
    folder.parent = Descriptor(::dup(place.folder.get()));
    folder.fd = Descriptor(TreeOpenFolderAt(place.folder.get(), folder.name, false));
    struct stat info {};
    // Locked while the removal lives: another run's clearing of what killed removals left
    // passes it over.
    if (!folder.fd || !folder.parent || ::fstat(folder.fd.get(), &info) != 0
        || ::flock(folder.fd.get(), LOCK_EX | LOCK_NB) != 0) {
        code = errno;
        ::unlinkat(place.folder.get(), folder.name.constData(), AT_REMOVEDIR);
        Fail(TreeDeleteFailed(place.path, code), code);
        return -1;
    }
    folder.device = static_cast<quint64>(info.st_dev);
    folder.inode = static_cast<quint64>(info.st_ino);
    staging_->folders.push_back(std::move(folder));
    return static_cast<int>(staging_->folders.size() - 1);
}

// Moves the file into a staging folder or (keep: a file about to be replaced) puts a
// second name for it there.
bool TreeWriter::StageFile(const Place& place, bool keep)
{
    struct stat info {};
    if (::fstatat(place.folder.get(), place.name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Fail(TreeDeleteFailed(place.path, errno), errno);
    if (S_ISDIR(info.st_mode))
        return Fail(TreeDeleteFailed(place.path, EISDIR), EISDIR);
    for (const bool beside : {false, true}) {
        const int at = StagingFolderFor(place, static_cast<quint64>(info.st_dev), beside);
        if (at < 0)
            return false;
        const std::size_t folder = static_cast<std::size_t>(at);
        const QByteArray name = QByteArray::number(static_cast<qulonglong>(staging_->entries.size() + 1));
        const int staged = staging_->folders[folder].fd.get();
        const int code =
            keep ? (::linkat(place.folder.get(), place.name.constData(), staged, name.constData(), 0) == 0 ? 0 : errno)
                 : RenameWithoutReplacing(place.folder.get(), place.name, staged, name);
        if (code == 0) {
            using Kind = Staging::Entry::Kind;
            staging_->entries.push_back(
                {place.path, folder, name, keep ? Kind::Replaced : Kind::Removed, 0, 0, QByteArray(), {}});
            return true;
        }
        // Another file system under the same device number (a bind mount): one beside it.
        if (code != EXDEV || beside)
            return Fail(TreeDeleteFailed(place.path, code), code);
    }
    return false;
}

QStringList TreeWriter::DiscardLeftStaging(const QString& folder)
{
    // A removal at work holds its staging folders locked, as a run holds a scratch folder.
    return DiscardLeftScratch(folder, kStagingPrefix);
}

bool TreeWriter::MarkFolder(const QString& clean)
{
    if (staging_->marked.contains(clean) || staging_->IsStagingFolder(clean))
        return Fail(TreeFolderFailed(clean, ENOENT), ENOENT);
    const std::optional<Place> place = OpenPlace(clean, false);
    if (!place)
        return false;
    struct stat info {};
    if (::fstatat(place->folder.get(), place->name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Fail(TreeFolderFailed(clean, errno), errno);
    if (!S_ISDIR(info.st_mode))
        return Fail(TreeFolderFailed(clean, ENOTDIR), ENOTDIR);
    const std::optional<QStringList> names = TreeFolderNames(place->folder.get(), place->name);
    if (!names)
        return Fail(TreeFolderFailed(clean, errno), errno);
    for (const QString& name : *names) {
        const QString inside = clean + QLatin1Char('/') + name;
        if (!staging_->marked.contains(inside) && !staging_->IsStagingFolder(inside))
            return Fail(TreeFolderFailed(clean, ENOTEMPTY), ENOTEMPTY);
    }
    staging_->marked << clean;
    return true;
}

QStringList TreeWriter::CommitStaged()
{
    QStringList failed;
    if (!staging_)
        return failed;
    const std::unique_ptr<Staging> staging = std::move(staging_);
    for (const Staging::Entry& entry : staging->entries) {
        if (entry.kind != Staging::Entry::Kind::Removed && entry.kind != Staging::Entry::Kind::Replaced)
            continue;
        if (::unlinkat(staging->folders[entry.folder].fd.get(), entry.name.constData(), 0) != 0)
            failed << TreeDeleteFailed(entry.original, errno);
    }
    staging->RemoveFolders();
    // The folders marked went after what was in them: innermost first, as marked.
    for (const QString& folder : std::as_const(staging->marked)) {
        // One another program saved files in meanwhile stays, with them.
        if (!RemoveFolder(folder))
            failed << (code_ == ENOTEMPTY || code_ == EEXIST
                           ? QStringLiteral("Kept folder %1: another program saved files in it meanwhile").arg(folder)
                           : error_);
    }
    return failed;
}

// One thing the staging did, undone: a file moved back (never over one that took its
// place), a replaced file's old content back over the new, a file or folder made taken
// away (as far as it can be: what others put in it stays). False when a file removed
// could not go back.
bool TreeWriter::PutBack(const Staging& staging, std::size_t at)
{
    const Staging::Entry& entry = staging.entries[at];
    using Kind = Staging::Entry::Kind;
    if (entry.kind == Kind::Undo) {
        if (!entry.undo())
            leftChanged_ << entry.original;
        return true;
    }
    const std::optional<Place> place = OpenPlace(entry.original, false);
    // A file the run wrote is taken back only while it is still that file: one another
    // program wrote since stays as it is, and is named.
    const auto stillOurs = [&place, &entry] {
        quint64 device = 0;
        quint64 inode = 0;
        QByteArray sum;
        return place && TreeFileIdentity(place->folder.get(), place->name, &device, &inode, &sum)
               && device == entry.device && inode == entry.inode && sum == entry.sum;
    };
    if (entry.kind == Kind::MadeFolder) {
        if (place)
            ::unlinkat(place->folder.get(), place->name.constData(), AT_REMOVEDIR);
        return true;
    }
    // One the run never got to write (its rename failed) or could not read back: as before.
    const bool known = !entry.sum.isEmpty();
    if (entry.kind == Kind::Made) {
        if (place && (!known || stillOurs()))
            ::unlinkat(place->folder.get(), place->name.constData(), 0);
        else if (place && ::faccessat(place->folder.get(), place->name.constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0)
            leftChanged_ << entry.original;
        return true;
    }
    const int folder = staging.folders[entry.folder].fd.get();
    if (entry.kind == Kind::Replaced && !known) {
        ::unlinkat(folder, entry.name.constData(), 0);
        return true;
    }
    if (entry.kind == Kind::Replaced && !stillOurs()) {
        ::unlinkat(folder, entry.name.constData(), 0);
        leftChanged_ << entry.original;
        return true;
    }
    const bool back =
        place
        && (entry.kind == Kind::Replaced
                ? ::renameat(folder, entry.name.constData(), place->folder.get(), place->name.constData()) == 0
                : RenameWithoutReplacing(folder, entry.name, place->folder.get(), place->name) == 0);
    if (!back)
        ::unlinkat(folder, entry.name.constData(), 0);
    // A new file another program made in its place is no loss of the run's.
    return back
           || (entry.yields && place
               && ::faccessat(place->folder.get(), place->name.constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0);
}

QStringList TreeWriter::PutBackStaged()
{
    QStringList lost;
    if (!staging_)
        return lost;
    const std::unique_ptr<Staging> staging = std::move(staging_);
    for (std::size_t at = staging->entries.size(); at-- > 0;) {
        if (!PutBack(*staging, at))
            lost << staging->entries[at].original;
    }
    staging->RemoveFolders();
    return lost;
}

}  // namespace qm

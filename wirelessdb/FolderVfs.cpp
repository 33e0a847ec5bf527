#include "wirelessdb/FolderVfs.h"

#include "platform/Error.h"
#include "program/foundation/SetAside.h"
#include "program/foundation/SharedFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::wdb {

namespace {

constexpr const char* kVfsName = "qm-shared-folder";
const char kJournalSuffix[] = "-journal";
const char kWalSuffix[] = "-wal";
constexpr mode_t kDatabaseFileMode = 0660;

// A database path the layer serves: its folder's gateway and how many GatewayName
// objects name it.
struct Served {
    std::shared_ptr<SharedFolder> folder;
    int users = 0;
};

// The layer's tables and their locks are never destroyed: a connection still open when
// the process ends is closed by Qt's own list of connections as that goes, after this
// file's statics would have gone, and its close comes back into the layer. The locks are
// constant-initialised and have no destructor to run.
QBasicMutex s_servedLock;
std::map<QString, Served>& ServedPaths()
{
    static auto* paths = new std::map<QString, Served>;
    return *paths;
}

QString Absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The folder and name of a file the engine asks for: the database itself, or a
// companion of it (the suffix is given). False for a name the layer does not serve.
struct Lookup {
    std::shared_ptr<SharedFolder> folder;
    QString name;
    QString suffix;
};

bool Find(const char* zName, Lookup* found)
{
    if (!zName)
        return false;
    const QString path = QFile::decodeName(zName);
    QMutexLocker lock(&s_servedLock);
    for (const char* suffix : {"", kJournalSuffix, kWalSuffix, "-shm"}) {
        const QString suffixText = QLatin1StringView(suffix);
        if (!path.endsWith(suffixText))
            continue;
        const auto it = ServedPaths().find(path.chopped(suffixText.size()));
        if (it == ServedPaths().end())
            continue;
        found->folder = it->second.folder;
        found->name = SharedFolder::NameOf(path);
        found->suffix = suffixText;
        return true;
    }
    return false;
}

// What stands under a companion's name and is not a regular file of one name goes out
// of the engine's way (the gateway traces it); true when the name is then free or a
// regular file of one name.
bool ClearCompanion(const Lookup& file)
{
    const SharedFolder::Kind kind = file.folder->kindOf(file.name);
    if (kind == SharedFolder::Kind::kMissing || kind == SharedFolder::Kind::kFile)
        return true;
    return file.folder->setAside(file.name).done();
}

// ---------------------------------------------------------------- the files

sqlite3_vfs* Lower(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// Kept behind the engine's own file: the descriptor of the file as the gateway opened it
// (O_PATH: closing it never drops a lock the process holds on the file) and its name in
// the process's descriptor folder, which the engine's layer keeps for as long as the file
// is open and looks at again to see that the file was not moved.
struct Behind {
    const sqlite3_io_methods* lower = nullptr;
    int pathFd = -1;
    char procName[48] = {};
};

Behind* BehindOf(sqlite3_vfs* vfs, sqlite3_file* file)
{
    return reinterpret_cast<Behind*>(reinterpret_cast<char*>(file) + Lower(vfs)->szOsFile);
}

// The engine's own methods with the close of this layer; one copy for each set the
// engine's layer uses.
QBasicMutex s_methodsLock;
std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>>& MethodCopies()
{
    static auto* copies = new std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>>;
    return *copies;
}

sqlite3_vfs s_vfs{};

// The engine's own layer opens every name without following a link, and the name
// handed to it is the process's link to the very file the gateway opened: its open is
// taken over for those names alone, to open that file (never anything else, and never
// by a name in the folder); every other name goes to the engine's own open.
using SystemOpen = int (*)(const char*, int, int);
SystemOpen s_engineOpen = nullptr;
QBasicMutex s_handedLock;
std::set<std::string>& HandedNames()
{
    static auto* names = new std::set<std::string>;
    return *names;
}

int GatewaySystemOpen(const char* name, int flags, int mode)
{
    bool handed = false;
    {
        QMutexLocker lock(&s_handedLock);
        handed = name && HandedNames().count(name) > 0;
    }
    if (handed)
        flags &= ~(O_NOFOLLOW | O_CREAT | O_EXCL);
    return s_engineOpen(name, flags, mode);
}

void Hand(const char* name, bool handed)
{
    QMutexLocker lock(&s_handedLock);
    if (handed)
        HandedNames().insert(name);
    else
        HandedNames().erase(name);
}

int GatewayClose(sqlite3_file* file)
{
    Behind* behind = BehindOf(&s_vfs, file);
    const int rc = behind->lower->xClose(file);
    Hand(behind->procName, false);
    if (behind->pathFd >= 0)
        ::close(behind->pathFd);
    behind->pathFd = -1;
    return rc;
}

const sqlite3_io_methods* MethodsOver(const sqlite3_io_methods* lower)
{
    QMutexLocker lock(&s_methodsLock);
    std::unique_ptr<sqlite3_io_methods>& copy = MethodCopies()[lower];
    if (!copy) {
        copy = std::make_unique<sqlite3_io_methods>(*lower);
        copy->xClose = GatewayClose;
    }
    return copy.get();
}

// The file under the name, opened without following a link and without opening what it
// is (O_PATH: a FIFO is not waited on), when it is a regular file of one name; -1 else.
int OpenPathOf(SharedFolder& folder, const QString& name, bool* inTheWay)
{
    folder.record(name);
    const QByteArray encoded = QFile::encodeName(name);
    int fd = -1;
    do {
        fd = ::openat(folder.descriptor(), encoded.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    *inTheWay = false;
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        *inTheWay = true;
        ::close(fd);
        return -1;
    }
    return fd;
}

// A new journal: created with O_EXCL and its mode, then taken as above.
int CreateJournal(SharedFolder& folder, const QString& name)
{
    SharedFolder::Opened made = folder.create(name, O_RDWR, kDatabaseFileMode, true);
    if (made.fd < 0)
        return -1;
    // The journal's entry reaches the disk before the engine relies on it.
    ::fsync(folder.descriptor());
    char proc[48];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", made.fd);
    const int fd = ::open(proc, O_PATH | O_CLOEXEC);
    ::close(made.fd);
    return fd;
}

// A journal that was not there as a regular file of one name: what stands under its name
// is set aside and the journal made. What stands there can change between the look, the
// setting aside and the making (taken again, or gone before it was set aside), so they
// are tried again from a fresh look, a bounded number of times: as often as a plant can
// be kept aside.
int TakeJournal(const Lookup& found, bool create, bool inTheWay)
{
    for (int tries = 0; tries <= kSetAsideNumberedNames; ++tries) {
        if (!inTheWay || ClearCompanion(found)) {
            if (!create)
                return -1;
            const int made = CreateJournal(*found.folder, found.name);
            if (made >= 0)
                return made;
        }
        const int standing = OpenPathOf(*found.folder, found.name, &inTheWay);
        if (standing >= 0)
            return standing;
    }
    return -1;
}

int GatewayOpen(sqlite3_vfs* vfs, sqlite3_filename zName, sqlite3_file* file, int flags, int* outFlags)
{
    file->pMethods = nullptr;
    sqlite3_vfs* lower = Lower(vfs);
    Behind* behind = BehindOf(vfs, file);
    *behind = Behind{};
    // The engine's temporary files have no name.
    if (!zName)
        return lower->xOpen(lower, zName, file, flags, outFlags);
    Lookup found;
    const int kind = flags & 0x0FFFFF00;
    const bool database = (kind & SQLITE_OPEN_MAIN_DB) != 0;
    const bool journal = (kind & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    if (!Find(zName, &found) || (database && !found.suffix.isEmpty())
        || (journal && found.suffix != QLatin1StringView(kJournalSuffix)) || (!database && !journal)) {
        // A write-ahead log, a name not served: refused.
        sqlite3_log(SQLITE_CANTOPEN, "the shared folder's layer refused %s", zName);
        return SQLITE_CANTOPEN;
    }
    bool inTheWay = false;
    int fd = OpenPathOf(*found.folder, found.name, &inTheWay);
    if (fd < 0 && journal)
        fd = TakeJournal(found, (flags & SQLITE_OPEN_CREATE) != 0, inTheWay);
    if (fd < 0)
        return SQLITE_CANTOPEN;
    behind->pathFd = fd;
    std::snprintf(behind->procName, sizeof behind->procName, "/proc/self/fd/%d", fd);
    // The file exists, and its name is no URI: no parameters are looked for behind it.
    const int lowerFlags = flags & ~(SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_URI);
    Hand(behind->procName, true);
    const int rc = lower->xOpen(lower, behind->procName, file, lowerFlags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods) {
        Hand(behind->procName, false);
        ::close(fd);
        behind->pathFd = -1;
        return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    }
    behind->lower = file->pMethods;
    file->pMethods = MethodsOver(file->pMethods);
    return SQLITE_OK;
}

int GatewayDelete(sqlite3_vfs*, const char* zName, int syncDir)
{
    Lookup found;
    if (!Find(zName, &found))
        return SQLITE_IOERR_DELETE;
    const int error = found.folder->remove(found.name);
    if (error == EISDIR || error == EPERM) {
        // A folder under the name: out of the way instead.
        if (!ClearCompanion(found))
            return SQLITE_IOERR_DELETE;
    } else if (error != 0) {
        return SQLITE_IOERR_DELETE;
    }
    if (syncDir)
        ::fsync(found.folder->descriptor());
    return SQLITE_OK;
}

int GatewayAccess(sqlite3_vfs*, const char* zName, int flags, int* result)
{
    *result = 0;
    Lookup found;
    if (!Find(zName, &found))
        return SQLITE_OK;
    found.folder->record(found.name);
    // A companion planted under its name is set aside here, before the engine takes it
    // for a journal to play back; one that cannot be is no journal either (the open that
    // would create one refuses it).
    if (!found.suffix.isEmpty())
        ClearCompanion(found);
    if (found.folder->kindOf(found.name) != SharedFolder::Kind::kFile)
        return SQLITE_OK;
    if (flags == SQLITE_ACCESS_EXISTS) {
        *result = 1;
        return SQLITE_OK;
    }
    const int mode = flags == SQLITE_ACCESS_READWRITE ? (R_OK | W_OK) : R_OK;
    *result = ::faccessat(found.folder->descriptor(), QFile::encodeName(found.name).constData(), mode,
                          AT_EACCESS | AT_SYMLINK_NOFOLLOW)
                      == 0
                  ? 1
                  : 0;
    return SQLITE_OK;
}

// The path as given, made absolute, with no link resolved: the engine's own layer
// resolves links, which would name a file elsewhere.
int GatewayFullPathname(sqlite3_vfs*, const char* zName, int nOut, char* zOut)
{
    QByteArray full(zName);
    if (!full.startsWith('/'))
        full = QFile::encodeName(QDir::currentPath()) + '/' + full;
    if (full.size() + 1 > nOut)
        return SQLITE_CANTOPEN;
    std::memcpy(zOut, full.constData(), static_cast<size_t>(full.size()) + 1);
    return SQLITE_OK;
}

void* GatewayDlOpen(sqlite3_vfs* vfs, const char* z)
{
    return Lower(vfs)->xDlOpen(Lower(vfs), z);
}
void GatewayDlError(sqlite3_vfs* vfs, int n, char* z)
{
    Lower(vfs)->xDlError(Lower(vfs), n, z);
}
void (*GatewayDlSym(sqlite3_vfs* vfs, void* p, const char* z))(void)
{
    return Lower(vfs)->xDlSym(Lower(vfs), p, z);
}
void GatewayDlClose(sqlite3_vfs* vfs, void* p)
{
    Lower(vfs)->xDlClose(Lower(vfs), p);
}
int GatewayRandomness(sqlite3_vfs* vfs, int n, char* z)
{
    return Lower(vfs)->xRandomness(Lower(vfs), n, z);
}
int GatewaySleep(sqlite3_vfs* vfs, int microseconds)
{
    return Lower(vfs)->xSleep(Lower(vfs), microseconds);
}
int GatewayCurrentTime(sqlite3_vfs* vfs, double* t)
{
    return Lower(vfs)->xCurrentTime(Lower(vfs), t);
}
int GatewayGetLastError(sqlite3_vfs* vfs, int n, char* z)
{
    return Lower(vfs)->xGetLastError(Lower(vfs), n, z);
}
int GatewayCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* t)
{
    return Lower(vfs)->xCurrentTimeInt64(Lower(vfs), t);
}

// Registers the layer once, over the engine's own layer for this system; false when that
// could not be found or the registration failed.
bool Registered()
{
    static const bool registered = [] {
        sqlite3_vfs* lower = sqlite3_vfs_find("unix");
        if (!lower || lower->iVersion < 3 || !lower->xGetSystemCall || !lower->xSetSystemCall)
            return false;
        s_engineOpen = reinterpret_cast<SystemOpen>(lower->xGetSystemCall(lower, "open"));
        if (!s_engineOpen
            || lower->xSetSystemCall(lower, "open", reinterpret_cast<sqlite3_syscall_ptr>(GatewaySystemOpen))
                   != SQLITE_OK)
            return false;
        s_vfs.iVersion = 2;
        s_vfs.szOsFile = lower->szOsFile + static_cast<int>(sizeof(Behind));
        s_vfs.mxPathname = lower->mxPathname;
        s_vfs.zName = kVfsName;
        s_vfs.pAppData = lower;
        s_vfs.xOpen = GatewayOpen;
        s_vfs.xDelete = GatewayDelete;
        s_vfs.xAccess = GatewayAccess;
        s_vfs.xFullPathname = GatewayFullPathname;
        s_vfs.xDlOpen = GatewayDlOpen;
        s_vfs.xDlError = GatewayDlError;
        s_vfs.xDlSym = GatewayDlSym;
        s_vfs.xDlClose = GatewayDlClose;
        s_vfs.xRandomness = GatewayRandomness;
        s_vfs.xSleep = GatewaySleep;
        s_vfs.xCurrentTime = GatewayCurrentTime;
        s_vfs.xGetLastError = GatewayGetLastError;
        s_vfs.xCurrentTimeInt64 = GatewayCurrentTimeInt64;
        // Not the default: the program's other databases keep the engine's own layer.
        return sqlite3_vfs_register(&s_vfs, 0) == SQLITE_OK;
    }();
    return registered;
}

}  // namespace

GatewayName::GatewayName(const QString& path) : path_(Absolute(path))
{
    Registered();
    QMutexLocker lock(&s_servedLock);
    Served& served = ServedPaths()[path_];
    if (served.users++ == 0 || !served.folder->isOpen())
        served.folder = std::make_shared<SharedFolder>(SharedFolder::FolderOf(path_));
}

GatewayName::~GatewayName()
{
    QMutexLocker lock(&s_servedLock);
    const auto it = ServedPaths().find(path_);
    if (it != ServedPaths().end() && --it->second.users == 0)
        ServedPaths().erase(it);
}

bool GatewayName::isOpen() const
{
    return openError() == 0;
}

int GatewayName::openError() const
{
    QMutexLocker lock(&s_servedLock);
    const auto it = ServedPaths().find(path_);
    if (it == ServedPaths().end())
        return ENOENT;
    return it->second.folder->openError();
}

QSqlDatabase AddConnection(const QString& connection, const QString& path, const QString& options, bool readOnly)
{
    Registered();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI") + (options.isEmpty() ? QString() : u';' + options));
    db.setDatabaseName(QUrl::fromLocalFile(Absolute(path)).toString(QUrl::FullyEncoded) + QStringLiteral("?vfs=")
                       + QLatin1StringView(kVfsName)
                       + (readOnly ? QStringLiteral("&mode=ro") : QStringLiteral("&mode=rw")));
    return db;
}

namespace {

// The engine's connection of an open Qt Sql connection; null when there is none.
sqlite3* EngineConnection(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

}  // namespace

bool ConfineConnection(const QSqlDatabase& db)
{
    sqlite3* connection = EngineConnection(db);
    if (!connection)
        return false;
    sqlite3_limit(connection, SQLITE_LIMIT_ATTACHED, 0);
    return sqlite3_limit(connection, SQLITE_LIMIT_ATTACHED, -1) == 0;
}

bool ConnectionUsesGateway(const QSqlDatabase& db)
{
    if (!Registered())
        return false;
    sqlite3* connection = EngineConnection(db);
    if (!connection)
        return false;
    // Both asked of the engine the layer registered in: were the driver built with an
    // engine of its own, it would not know this layer's file methods.
    sqlite3_vfs* chosen = nullptr;
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_VFS_POINTER, &chosen) != SQLITE_OK
        || sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK)
        return false;
    if (chosen != &s_vfs || !file || !file->pMethods)
        return false;
    QMutexLocker lock(&s_methodsLock);
    for (const auto& [lower, copy] : MethodCopies())
        if (copy.get() == file->pMethods)
            return true;
    return false;
}

QByteArray ReadHead(const QString& path, int count, QString* why, bool* damaged)
{
    QByteArray head;
    *damaged = false;
    SharedFolder folder(SharedFolder::FolderOf(Absolute(path)));
    const SharedFolder::Opened opened = folder.openExisting(SharedFolder::NameOf(path), O_RDONLY, false);
    if (opened.fd < 0) {
        *damaged = opened.refused;
        if (opened.refused)
            *why = QStringLiteral(
                "The path names a link, a folder or a device, or a file with other names (hard "
                "links), not a file of its own.");
        else if (opened.error == ENOENT)
            *why = StandardDescription(err::FileNotFound);
        else
            *why = QString::fromLocal8Bit(std::strerror(opened.error));
        return head;
    }
    head.resize(count);
    ssize_t n = -1;
    do {
        n = ::pread(opened.fd, head.data(), static_cast<size_t>(count), 0);
    } while (n < 0 && errno == EINTR);
    head.resize(n < 0 ? 0 : n);
    ::close(opened.fd);
    return head;
}

QString CreateUniqueFile(SharedFolder& folder, const QString& prefix, int* error, QByteArray* identity)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = prefix + QString::number(QRandomGenerator::global()->generate(), 36);
        // Never over anything: a name taken is passed over, not set aside.
        if (folder.kindOf(name) != SharedFolder::Kind::kMissing)
            continue;
        SharedFolder::Opened made = folder.create(name, O_RDWR, kDatabaseFileMode, false);
        if (made.fd < 0) {
            if (made.error != 0 && made.error != EEXIST) {
                *error = made.error;
                return QString();
            }
            continue;
        }
        struct stat info {};
        ::fstat(made.fd, &info);
        *identity = QByteArray::number(static_cast<qulonglong>(info.st_dev)) + ':'
                    + QByteArray::number(static_cast<qulonglong>(info.st_ino));
        ::close(made.fd);
        return name;
    }
    *error = EEXIST;
    return QString();
}

QByteArray IdentityOf(const SharedFolder& folder, const QString& name)
{
    struct stat info {};
    if (::fstatat(folder.descriptor(), QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(info.st_mode) || info.st_nlink != 1)
        return QByteArray();
    return QByteArray::number(static_cast<qulonglong>(info.st_dev)) + ':'
           + QByteArray::number(static_cast<qulonglong>(info.st_ino));
}

}  // namespace qm::wdb

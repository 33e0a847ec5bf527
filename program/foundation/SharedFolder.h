#pragma once
// A folder other accounts may write into: the wireless folder, shared with the app's
// devices and the terminals' server. Anyone who may write there may put a symbolic link,
// a hard link to a file elsewhere, a FIFO or a folder under any name, at any moment, so
// the folder is opened once and every operation on a name in it goes through this class,
// relative to the folder's descriptor:
// - an open never follows a link and never waits on a FIFO, and what it opened is taken
//   only when its descriptor shows a regular file of one name;
// - a new file is created with O_EXCL and its mode set on the descriptor; what stands in
//   its way is never unlinked but set aside;
// - a file is published with one rename over its final name, after whatever stands there
//   that is not a regular file of one name has been set aside (a link there is replaced,
//   never followed);
// - setting aside renames "<name>" to "<name>.bad" (or "<name>.bad.1", ..., then a
//   random number: see SetAside.h), never over anything: renameat2 with RENAME_NOREPLACE,
//   or a second link and the removal of the first where the file system cannot promise
//   that (network shares); every set-aside, whichever road asked for it, is traced here
//   (what stood there and where it went, or why it could not go), and told in the same
//   words to the log the folder keeps, when one is set (SetFolderLog);
// - removal is unlinkat of a regular file of one name (never following a link); a link,
//   a FIFO, a folder or a file of other names under the name is set aside instead.
// A name is one component: a name holding "/" (or "." or "..") is refused.

#include "program/foundation/SetAside.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>
#include <vector>

namespace qm {

class Trace;

class SharedFolder {
public:
    // Opens the folder (a link to a folder is followed here, once: the folder's own path
    // is the director's choice).
    explicit SharedFolder(const QString& path);
    ~SharedFolder();
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Why the folder could not be opened (errno); 0 when it is open.
    int openError() const { return openError_; }
    const QString& path() const { return path_; }
    QString filePath(const QString& name) const;
    int descriptor() const { return fd_; }

    // What stands under a name, looked at without following a link.
    enum class Kind { kMissing, kFile, kOther, kUnknown };
    // kFile: a regular file of one name; kOther: a link, a FIFO, a folder, a device or a
    // file with other names; kUnknown: it could not be looked at.
    Kind kindOf(const QString& name) const;
    // What stands under a name, as a refusal says it ("it is a symbolic link", "it is a
    // file of another account" with ownOnly, "it is a file in the way" for a regular file
    // of one name); empty when nothing stands there or it cannot be looked at.
    QString whatIs(const QString& name, bool ownOnly) const;
    // The modification time (seconds since the epoch) of a regular file of one name;
    // -1 for anything else.
    qint64 modifiedSecs(const QString& name) const;
    // The names of the folder matching any of the wildcard patterns, sorted; links and
    // whatever else stands there are listed too (so that they can be refused).
    QStringList list(const QStringList& patterns) const;

    // An opened file: fd is -1 when it was not opened; error is the system's (0 for a
    // refusal of what the name is); keptAs says where what was in the way went.
    struct Opened {
        int fd = -1;
        int error = 0;
        bool refused = false;
        SetAsideResult kept;  // what became of what was in the way, when it was set aside
        QString reason;       // what was refused or set aside, as it is ("it is a FIFO")
    };
    // Opens an existing file (flags: the access mode, O_APPEND). A name that is not a
    // regular file of one name (with ownOnly, one of this user's) is refused, and with
    // setAsideRefused set aside. The descriptor is left blocking.
    Opened openExisting(const QString& name, int flags, bool setAsideRefused, bool ownOnly = false);
    // Creates the file with O_EXCL and the mode given (set on the descriptor, whatever the
    // umask). A regular file of one name of this user's already there (left by an earlier
    // run) is opened and emptied when reuseOwn is set; anything else in the way is set
    // aside first. Never unlinks.
    Opened create(const QString& name, int flags, mode_t mode, bool reuseOwn);
    // Renames from to to in one step. With replace a regular file of one name under to is
    // replaced; anything else there is set aside first (keptAs: where it went, or why it
    // could not go, when the rename fails for that). Without replace a regular file under
    // to stays and the rename fails with EEXIST. 0 or the errno.
    int rename(const QString& from, const QString& to, bool replace, SetAsideResult* keptAs = nullptr);
    // Keeps what stands under name as the set-aside names of as (name itself when empty).
    SetAsideResult setAside(const QString& name, const QString& as = QString());
    // Removes a name: a regular file of one name is unlinked, anything else there is set
    // aside (a link as itself, never followed). 0 when it is gone or was not there, else
    // the errno.
    int remove(const QString& name);

    // Every name this process's shared folders create, open, rename or remove is told to
    // the recorder (folder path, name) when one is set: a test compares it with what the
    // folder holds. Null: nothing is told.
    using Recorder = std::function<void(const QString& folder, const QString& name)>;
    static void SetRecorder(Recorder recorder);
    void record(const QString& name) const;

    // The trace every set-aside of this process's shared folders is told to (null:
    // none). The program sets its own at start; UnsetTrace forgets it only when it is
    // still the one set, so that whoever set it last keeps it.
    static void SetTrace(const Trace* trace);
    static void UnsetTrace(const Trace* trace);

    // The log a folder keeps of what happens in it (the app's exchange writes its daily
    // log there): every set-aside in that folder, by any road, is told to it as the
    // line the trace gets. The log may itself open files of the folder; a set-aside met
    // then is told to it again, while it is still in the first call. UnsetFolderLog
    // forgets it only when it is still the one set for the folder.
    using FolderLog = std::function<void(const QString& line)>;
    static void SetFolderLog(const QString& folder, const void* owner, FolderLog log);
    static void UnsetFolderLog(const QString& folder, const void* owner);

    // Where the random numbers of the kept names come from: the system's generator, or
    // when set, the function given (a test's foreseeable numbers). Null: the system's.
    using NumberSource = std::function<quint64()>;
    static void SetNumberSource(NumberSource source);

    // Makes the folder and every missing parent. The folder itself, when made here, is
    // for the owner and the group only and gets the sticky bit, so that one account of
    // the group cannot remove or rename another's files (the gateway does not rely on
    // it). True when the folder is there.
    static bool MakeFolder(const QString& path);
    // The same for a folder the director named: the path checked as every folder named
    // is (absolute and local; an Error otherwise) and its parents made first.
    static bool MakeNamedFolder(const QString& path);

    // The folder and name of a path ("" folder: the current one).
    static QString FolderOf(const QString& path);
    static QString NameOf(const QString& path);
    // Whether two paths name one folder, asked of the folders themselves: both opened,
    // the same device and inode (a link to the folder, a "." step or a doubled separator
    // names the same folder); where either cannot be opened, their texts, made absolute
    // and cleaned, are compared. Nothing in the folders is looked at.
    static bool SameFolder(const QString& a, const QString& b);
    // Whether two paths name one file: the same folder, and the same name in it (letter
    // case counts; a link under the name is not followed).
    static bool SameFile(const QString& a, const QString& b);

private:
    static bool IsPlainName(const QString& name);
    // Why nothing can be done with the name: the folder is not open, or the name is not
    // one plain component; 0 when it can.
    int unusable(const QString& name) const;
    // An open's start: the name's error, else recorded.
    Opened start(const QString& name) const;
    int renameNoReplace(const QByteArray& from, const QByteArray& to) const;
    SetAsideResult setAsideUntraced(const QString& name, const QString& base);
    // The trace's line of a set-aside: where it went, or why it could not go; the
    // folder's log gets it too.
    void traceSetAside(const QString& name, const SetAsideResult& result) const;

    QString path_;
    int fd_ = -1;
    int openError_ = 0;
};

}  // namespace qm

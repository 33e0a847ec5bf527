#pragma once
// A file of the wireless folder, which the app's devices and the terminals' server write
// into too. Anyone who may write there may plant a link, a FIFO or a folder under a name
// the program reads or writes, so a file there is opened only as itself: a symbolic link
// is never followed, and what is not a regular file of one link is refused on the open
// descriptor, before a byte is read or written (a hard link to a file outside would
// otherwise take the program's bytes and mode there, or lend its lines to the logs). A
// file opened for writing gets its mode on the descriptor (owner and group read and
// write, whatever the umask), so a name changed meanwhile changes nothing else.

#include "program/foundation/SetAside.h"

#include <QByteArray>
#include <QString>

namespace qm {

class SharedFolder;

class SharedFolderFile {
public:
    // kRead: an existing file; anything else under the name is refused and left.
    // kAppend: a log of the program's own, created when missing. kCreateNew: a temporary
    // file made anew, replacing a regular file of that name left by an earlier run.
    // When writing, whatever else is under the name (a link, a FIFO, a file with other
    // links, for kAppend a file of another user) is renamed "<name>.bad" (setAsidePath)
    // and the file is created afresh. What was set aside before is never replaced: a
    // name already taken gives "<name>.bad.1", "<name>.bad.2" and so on.
    enum class Access { kRead, kAppend, kCreateNew };
    // kRefused: the name is not a regular file of one name; kMissing: there is no such
    // file or folder; kFailed: the system refused the open.
    enum class Outcome { kOpened, kMissing, kRefused, kFailed };

    // The mode of the wireless folder and of every file written there.
    static constexpr unsigned kFolderMode = 0770;
    static constexpr unsigned kFileMode = 0660;

    // The file of that name in the folder, opened through the folder's gateway.
    SharedFolderFile(SharedFolder& folder, const QString& name, Access access);
    // The same for a path: its folder is opened for the one file.
    SharedFolderFile(const QString& path, Access access);
    ~SharedFolderFile();
    SharedFolderFile(const SharedFolderFile&) = delete;
    SharedFolderFile& operator=(const SharedFolderFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    Outcome outcome() const { return outcome_; }
    // The system's description of the failure, or of the refusal (with why what was in
    // the way could not be set aside, when it could not).
    QString errorText() const;
    // Where what was in the way of a file opened for writing was kept; empty when
    // nothing was.
    const QString& setAsidePath() const { return kept_.keptAs; }
    // The file's size on the descriptor (0 when not open).
    qint64 size() const;

    // The calls below return false with errorText() set when the system fails them.
    bool truncate();
    bool write(const QByteArray& bytes);
    // Reads at most limit bytes; overLimit tells whether more follow.
    bool read(qint64 limit, QByteArray* bytes, bool* overLimit);
    // Flushes to disk and closes.
    bool finish();

    // What a refusal says when what stood there is not known (the name changed
    // meanwhile): "it is a link or not a regular file".
    static QString RefusalText();
    // What was refused or set aside, as it is: "it is a symbolic link", "it is a folder",
    // "it is a FIFO", "it is a file with other names (hard links)", "it is a file of
    // another account" and so on.
    QString refusalText() const;
    // Sets the folder to kFolderMode; false when it could not be.
    static bool NarrowFolder(const QString& folder);

private:
    bool fail();
    void open(SharedFolder& folder, const QString& name, Access access);

    int fd_ = -1;
    Outcome outcome_ = Outcome::kFailed;
    int error_ = 0;
    SetAsideResult kept_;  // what became of what was in the way
    QString refusal_;
};

}  // namespace qm

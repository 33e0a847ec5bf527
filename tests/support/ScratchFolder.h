#pragma once
// A test's scratch folder, removed afterwards through descriptors: each folder in it is
// opened relative to its parent's descriptor and its names unlinked relative to its own,
// never by a path. A run traced by scripts/trace-files so tells the test's clean-up from
// the program's calls: a file of the shared folder, or a recovery file, is never named by
// a path here. A folder a test made read-only is opened up (on its descriptor) to be
// emptied.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

class ScratchFolder {
public:
    ScratchFolder() { made_.setAutoRemove(false); }
    ~ScratchFolder()
    {
        if (!made_.isValid())
            return;
        const int parent = ::open(QFile::encodeName(QDir::cleanPath(made_.path() + QStringLiteral("/.."))).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parent < 0)
            return;
        const QByteArray name = QFile::encodeName(QDir(made_.path()).dirName());
        RemoveTree(parent, name.constData());
        ::close(parent);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool isValid() const { return made_.isValid(); }
    QString path() const { return made_.path(); }
    QString filePath(const QString& name) const { return made_.filePath(name); }

    // Removes the name in the folder of the descriptor, a folder with all it holds.
    static void RemoveTree(int folder, const char* name)
    {
        if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT)
            return;
        ::fchmodat(folder, name, 0700, 0);
        const int fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return;
        if (DIR* dir = ::fdopendir(::dup(fd))) {
            while (const dirent* entry = ::readdir(dir))
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    RemoveTree(fd, entry->d_name);
            ::closedir(dir);
        }
        ::close(fd);
        ::unlinkat(folder, name, AT_REMOVEDIR);
    }

private:
    QTemporaryDir made_;
};

}  // namespace qm

#include "program/foundation/SetAside.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace qm {

namespace {

// Renames without replacing what stands under the new name. A file system that cannot
// promise that is asked whether the name is free first.
int RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat taken {};
    if (::lstat(to.constData(), &taken) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

}  // namespace

QString SetAsideResult::errorText() const
{
    return done() ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

SetAsideResult SetAside(const QString& path)
{
    return SetAsideAs(path, path);
}

SetAsideResult SetAsideAs(const QString& from, const QString& name)
{
    const QByteArray source = QFile::encodeName(from);
    SetAsideResult result;
    for (int n = 0; n <= kSetAsideNumberedNames; ++n) {
        const QString bad = name + QStringLiteral(".bad") + (n == 0 ? QString() : u'.' + QString::number(n));
        const int error = RenameNoReplace(source, QFile::encodeName(bad));
        if (error == 0) {
            result.keptAs = bad;
            return result;
        }
        result.error = error;
        // Taken (by a file, a link or a folder): the next name. Anything else would
        // fail under every name alike.
        if (error != EEXIST && error != ENOTEMPTY && error != EISDIR && error != ENOTDIR)
            return result;
    }
    return result;
}

bool IsMissingOrSingleRegularFile(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode) && info.st_nlink == 1;
}

}  // namespace qm

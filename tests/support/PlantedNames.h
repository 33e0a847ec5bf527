#pragma once
// What others may plant under a name of a shared folder, for the tests that show the
// program never follows, writes through or waits on it: a symbolic link or a hard link
// to a file outside the folder, or a FIFO.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace qm {

enum class Planted { kSymbolicLink, kHardLink, kFifo };

inline const char* PlantedName(Planted kind)
{
    switch (kind) {
    case Planted::kSymbolicLink:
        return "symbolic link";
    case Planted::kHardLink:
        return "hard link";
    case Planted::kFifo:
        return "FIFO";
    }
    return "";
}

// Plants the kind under planted: a link to outsideFile, made first with the bytes and
// mode 0604 (on the same file system, for a hard link), or a FIFO, which has none
// (empty path). Whatever stood under either name goes first.
inline QString PlantName(Planted kind, const QString& planted, const QString& outsideFile, const QByteArray& bytes)
{
    QFile::remove(planted);
    if (kind == Planted::kFifo) {
        EXPECT_EQ(::mkfifo(QFile::encodeName(planted).constData(), 0660), 0);
        return QString();
    }
    QFile::remove(outsideFile);
    QFile file(outsideFile);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_EQ(::chmod(QFile::encodeName(outsideFile).constData(), 0604), 0);
    if (kind == Planted::kSymbolicLink)
        EXPECT_TRUE(QFile::link(outsideFile, planted));
    else
        EXPECT_EQ(::link(QFile::encodeName(outsideFile).constData(), QFile::encodeName(planted).constData()), 0);
    return outsideFile;
}

// The mode of the name itself (a link is not followed); 0 when there is nothing.
inline mode_t PlantedMode(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

}  // namespace qm

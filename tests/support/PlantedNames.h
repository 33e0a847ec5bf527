#pragma once
// What others may plant under a name of a shared folder, for the tests that show the
// program never follows, writes through or waits on it: a symbolic link or a hard link
// to a file outside the folder, a link to a file outside that does not exist yet, a
// FIFO, or a folder.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace qm {

enum class Planted { kSymbolicLink, kHardLink, kFifo, kDanglingLink, kFolder };

inline constexpr Planted kEveryPlant[] = {Planted::kSymbolicLink, Planted::kDanglingLink, Planted::kHardLink,
                                          Planted::kFifo, Planted::kFolder};

inline const char* PlantedName(Planted kind)
{
    switch (kind) {
    case Planted::kSymbolicLink:
        return "symbolic link";
    case Planted::kHardLink:
        return "hard link";
    case Planted::kFifo:
        return "FIFO";
    case Planted::kDanglingLink:
        return "dangling link";
    case Planted::kFolder:
        return "folder";
    }
    return "";
}

// What the program's refusal says of the plant.
inline QString PlantedReason(Planted kind)
{
    switch (kind) {
    case Planted::kSymbolicLink:
    case Planted::kDanglingLink:
        return QStringLiteral("it is a symbolic link");
    case Planted::kHardLink:
        return QStringLiteral("it is a file with other names (hard links)");
    case Planted::kFifo:
        return QStringLiteral("it is a FIFO");
    case Planted::kFolder:
        return QStringLiteral("it is a folder");
    }
    return QString();
}

// True when the mode (of the name itself) is what was planted.
inline bool IsPlantedKind(Planted kind, mode_t mode)
{
    switch (kind) {
    case Planted::kSymbolicLink:
    case Planted::kDanglingLink:
        return S_ISLNK(mode);
    case Planted::kHardLink:
        return S_ISREG(mode);
    case Planted::kFifo:
        return S_ISFIFO(mode);
    case Planted::kFolder:
        return S_ISDIR(mode);
    }
    return false;
}

// Plants the kind under planted: a link to outsideFile, made first with the bytes and
// mode 0604 (on the same file system, for a hard link), a dangling link to outsideFile
// (which must stay missing), or a FIFO or a folder, which have none (empty path).
// Whatever stood under either name goes first.
inline QString PlantName(Planted kind, const QString& planted, const QString& outsideFile, const QByteArray& bytes)
{
    QFile::remove(planted);
    ::rmdir(QFile::encodeName(planted).constData());
    if (kind == Planted::kFifo) {
        EXPECT_EQ(::mkfifo(QFile::encodeName(planted).constData(), 0660), 0);
        return QString();
    }
    if (kind == Planted::kFolder) {
        EXPECT_EQ(::mkdir(QFile::encodeName(planted).constData(), 0770), 0);
        return QString();
    }
    QFile::remove(outsideFile);
    if (kind == Planted::kDanglingLink) {
        EXPECT_TRUE(QFile::link(outsideFile, planted));
        return outsideFile;
    }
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

// The end of the trace's line for what the folder's gateway set aside (the line starts
// with its time).
inline QString SetAsideLine(const QString& folder, const QString& name, const QString& reason, const QString& keptName)
{
    return QStringLiteral("File ") + name + QStringLiteral(" in ") + folder + QStringLiteral(" refused: ") + reason
           + QStringLiteral(". Kept as ") + keptName;
}

// Removes whatever stands under the name (a folder too, when empty).
inline void Unplant(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        ::rmdir(QFile::encodeName(path).constData());
}

// The mode of the name itself (a link is not followed); 0 when there is nothing.
inline mode_t PlantedMode(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

}  // namespace qm

// The installer's zip extraction: the bytes are the archive, unpacked into a folder
// with limits of 1 MB in all. Whatever the archive holds, nothing may be written
// beside the folder, the files beside it stay as they were, and the folder holds no
// more than the limit allows.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "installer/InstallUnzip.h"
#include "platform/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace qm::fuzz {

int FuzzInstallerUnzip(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        const QString root = ScratchPath(QStringLiteral("installerunzip"));
        QDir(root).removeRecursively();
        const QString folder = root + QStringLiteral("/a/out");
        QDir().mkpath(folder);
        const QString archive = root + QStringLiteral("/package.zip");
        WriteFileAtomically(archive, Bytes(data, size));
        WriteFileAtomically(root + QStringLiteral("/a/beside.txt"), "keep\n");
        UnzipLimits limits;
        limits.maxTotal = 1 << 20;
        limits.ratioFrom = 64 * 1024;
        UnzipInto(archive, folder, limits);

        Require(ReadWholeFile(root + QStringLiteral("/a/beside.txt")) == "keep\n", "a file beside the folder changed");
        QDirIterator beside(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
        qint64 unpacked = 0;
        while (beside.hasNext()) {
            const QString path = beside.next();
            if (path.startsWith(folder + u'/')) {
                Require(!beside.fileInfo().isSymLink(), "a link unpacked");
                if (beside.fileInfo().isFile())
                    unpacked += beside.fileInfo().size();
                continue;
            }
            Require(path == folder || path == archive || path == root + QStringLiteral("/a")
                        || path == root + QStringLiteral("/a/beside.txt"),
                    "something written beside the folder: " + path.toStdString());
        }
        Require(unpacked <= static_cast<qint64>(limits.maxTotal), "more unpacked than the limit");
    });
}

}  // namespace qm::fuzz

// The XDG user-dirs file (user-dirs.dirs in the configuration folder), from which
// the documents folder is taken: the bytes are the file. Whatever it holds, the
// folders come out absolute and clean, with no control character in them.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Files.h"
#include "platform/Folders.h"

#include <QDir>
#include <QProcessEnvironment>

namespace qm::fuzz {

int FuzzUserDirs(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        const QString home = ScratchPath(QStringLiteral("userdirs-home"));
        const QString config = home + QStringLiteral("/config");
        QDir().mkpath(config);
        WriteFileAtomically(config + QStringLiteral("/user-dirs.dirs"), Bytes(data, size));
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        const FolderMap folders = FolderMap::FromEnvironment(env);
        for (const Folder folder : {Folder::Documents, Folder::CommonDocuments, Folder::BridgeDocuments}) {
            const QString path = folders.path(folder);
            Require(QDir::isAbsolutePath(path), "a documents folder is not absolute");
            Require(path == QDir::cleanPath(path), "a documents folder is not clean");
            for (const QChar c : path)
                Require(c.unicode() >= 0x20 && c.unicode() != 0x7F, "a documents folder holds a control character");
        }
    });
}

}  // namespace qm::fuzz

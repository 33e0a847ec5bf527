// regcomp's command line: the bytes, split at NUL, are the arguments after the program's
// name. Whatever they are, it answers with one of its three exit codes, prints nothing
// when /s is among them, and registers nothing from outside its two folders (here both
// empty, so nothing at all): a name that reaches elsewhere is refused, never loaded.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Components.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "tools/regcomp/RegComp.h"

#include <QDir>

namespace qm::fuzz {

int FuzzRegComp(const uint8_t* data, size_t size)
{
    QStringList arguments;
    for (const QByteArray& argument : Bytes(data, size).split('\0'))
        arguments << QString::fromUtf8(argument);
    const QString root = ScratchPath(QStringLiteral("regcomp"));
    QDir(root).removeRecursively();
    const FolderMap folders = FolderMap::UnderRoot(root);
    const QString toolFolder = root + QStringLiteral("/tool");
    Require(QDir().mkpath(toolFolder) && QDir().mkpath(folders.path(Folder::Components)), "no scratch folders");
    QString said;
    QString complained;
    int code = 0;
    {
        QTextStream out(&said);
        QTextStream err(&complained);
        code = RunRegComp(arguments, folders, toolFolder, out, err);
    }
    Require(code == RegCompOk || code == RegCompBadArguments || code == RegCompFailed, "an exit code of its own");
    const bool silent = arguments.contains(QStringLiteral("/s"), Qt::CaseInsensitive)
                        || arguments.contains(QStringLiteral("-s"), Qt::CaseInsensitive);
    if (silent)
        Require(said.isEmpty() && complained.isEmpty(), "/s and still a word");
    Require(code != RegCompOk || !said.startsWith(QLatin1String("Registered")), "a library registered from nowhere");
    SettingsStore store(folders.path(Folder::UserConfig), folders.path(Folder::MachineConfig));
    ComponentRegistry registry(store, {folders.path(Folder::Components), toolFolder});
    Require(registry.classes().empty(), "a class registered though no library may be loaded");
    QDir(root).removeRecursively();
    return 0;
}

}  // namespace qm::fuzz

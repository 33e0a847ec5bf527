/*
 * Carries out one regcomp run: the arguments become two switches and one library path, the path is
 * made absolute, and a ComponentRegistry opened over the settings store registers or unregisters
 * it. What was done goes to out; usage and errors go to err, and /s silences both but leaves the
 * exit code as it is. RegCompFolders supplies the folders, so it has to be called before
 * RunRegComp.
 */
#include "tools/regcomp/RegComp.h"

#include "platform/Components.h"
#include "platform/Error.h"
#include "platform/Settings.h"

#include <QDir>

namespace qm {

namespace {

const char* const kUsage =
    "Usage: regcomp [/s] [/u] <library>\n"
    "  /s  silent: print nothing\n"
    "  /u  unregister the library's classes\n";

}  // namespace

int RunRegComp(const QStringList& arguments, const FolderMap& folders, const QString& toolFolder, QTextStream& out,
               QTextStream& err)
{
    bool silent = false;
    bool unregister = false;
    QString library;
    bool bad = false;
    for (const QString& arg : arguments) {
        // Only two-character arguments count as switches, so "/S" and "-s" both mean silent while
        // a path such as "/opt/lib.so" is taken as the library.
        if (arg.size() == 2 && (arg[0] == QLatin1Char('/') || arg[0] == QLatin1Char('-'))) {
            const QChar letter = arg[1].toLower();
            if (letter == QLatin1Char('s'))
                silent = true;
            else if (letter == QLatin1Char('u'))
                unregister = true;
            else
                bad = true;
        } else if (library.isEmpty()) {
            library = arg;
        } else {
            bad = true;
        }
    }
    // Checked after the loop so that /s holds wherever it stands, even behind the argument that
    // was wrong.
    if (bad || library.isEmpty()) {
        if (!silent)
            err << kUsage << Qt::flush;
        return RegCompBadArguments;
    }
    // A relative name is taken from the current folder only to make it absolute;
    // the registry still refuses it unless it lies in an allowed folder.
    library = QDir::cleanPath(QDir::current().absoluteFilePath(library));

    try {
        SettingsStore store(folders.path(Folder::UserConfig), folders.path(Folder::MachineConfig));
        ComponentRegistry registry(store, {folders.path(Folder::Components), toolFolder});
        if (unregister) {
            // Counted now because unregisterLibrary changes the list. A class that went back to
            // another library is still in the later count, so restored is added again: 5 before, 3
            // after and 1 restored give 3 removed. Removing nothing still ends in RegCompOk.
            const auto before = registry.classes().size();
            const std::vector<ComponentInfo> restored = registry.unregisterLibrary(library);
            const auto removed = before - registry.classes().size() + restored.size();
            if (!silent) {
                if (removed == 0)
                    out << "Nothing was registered for " << library << ".\n";
                else
                    out << "Unregistered " << removed << (removed == 1 ? " class" : " classes") << " of " << library
                        << ".\n";
                for (const ComponentInfo& c : restored)
                    out << "  " << c.progId << " is registered by " << c.libraryPath << " again.\n";
            }
        } else {
            const std::vector<ComponentInfo> classes = registry.registerLibrary(library);
            if (!silent) {
                out << "Registered " << library << ":\n";
                for (const ComponentInfo& c : classes)
                    out << "  " << c.clsid << "  " << c.progId << "  " << c.versionIndependentProgId << "\n";
            }
        }
        out << Qt::flush;
        return RegCompOk;
    } catch (const Error& e) {
        if (!silent)
            err << "regcomp: " << e.description() << "\n" << Qt::flush;
        return RegCompFailed;
    }
}

FolderMap RegCompFolders(const QProcessEnvironment& env)
{
    FolderMap folders = FolderMap::FromEnvironment(env);
    const QString registry = env.value(QStringLiteral("QUILLMARK_REGISTRY"));
    // Unset and empty both keep the environment's folder. cleanPath only tidies the text and
    // follows no links, so a /proc/self/fd/N path stays one.
    if (!registry.isEmpty())
        folders.set(Folder::MachineConfig, QDir::cleanPath(registry));
    return folders;
}

}  // namespace qm

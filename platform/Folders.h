#pragma once
// Where the program keeps its files on Linux, in place of the Windows special folders.
// When the environment variable QUILLMARK_HOME is set, every folder lives under it
// (tests set a fresh one each), so nothing outside it is read or written.

#include <QString>
#include <QProcessEnvironment>

namespace qm {

enum class Folder {
    Documents,        // the user's documents (XDG documents); special folder 5
    CommonDocuments,  // shared documents of every user of the machine; 46
    CommonAppData,    // machine-wide program data (holds Pellmont/Settings.xml); 35
    ProgramFiles,     // the install prefix; 38
    Diagnostics,      // the diagnostics folder (trace file), under the XDG state folder
    Recovery,         // this home's own copies of unsaved results, under the XDG state folder
    BridgeDocuments,  // documents/Bridge
    UserConfig,       // the per-user settings store
    MachineConfig,    // the machine-wide settings store
    Components,       // where installed component libraries live (<prefix>/lib/quillmark)
    XdgDataHome,      // the user's XDG data home (desktop entries, file types)
    XdgConfigHome,    // the user's XDG config home (default applications)
};

class FolderMap {
public:
    // Built from the process environment: QUILLMARK_HOME, XDG_* and HOME,
    // QUILLMARK_SHARED (shared documents) and QUILLMARK_MACHINE (machine-wide data,
    // used when it is group-writable at most), QUILLMARK_PREFIX (install prefix).
    static FolderMap FromEnvironment();
    static FolderMap FromEnvironment(const QProcessEnvironment& env);
    // Every folder under one root: <root>/documents, <root>/shared, <root>/machine,
    // <root>/prefix, <root>/state/diagnostics, <root>/config ... (what QUILLMARK_HOME gives).
    static FolderMap UnderRoot(const QString& root);

    QString path(Folder folder) const;
    // A Windows special-folder number (5, 35, 38, 46) to its folder; "" for one not mapped.
    // With create true the folder is created when missing.
    QString specialFolder(int csidl, bool create = false) const;

    void set(Folder folder, const QString& path);  // for tests and start-up overrides

    // Makes a missing folder, with every missing level, when it lies within one of the
    // program's own data folders ("Bridge" in the personal or the shared documents), so
    // that a fresh installation's results, movement and report folders appear when first
    // used. A folder anywhere else (a stick that is not plugged in) is never made. True
    // when the folder exists afterwards.
    bool EnsureDataFolder(const QString& folder) const;

private:
    QString paths_[static_cast<int>(Folder::XdgConfigHome) + 1];
};

// Where the installs into prefix keep their uninstall entries (<name>.ini, <name>.sh).
QString UninstallFolderOf(const QString& prefix);

}  // namespace qm

#pragma once
// The wireless configuration as the director edits it: the folder in which the wireless
// database files are made and the paths of the two server programs (an empty path: that
// system is not used). The window shows it; OK stores the program paths first, then
// makes the folder and stores it, so a folder that cannot be made leaves the paths
// stored.

#include <QString>

namespace qm {

class FolderMap;

// The wireless folder's own paths, never a name inside it: the default, "Bridgemate" in
// the program's shared data folder (made when missing), and the program's own
// "Bridgemate" folder, which the tidy-up falls back on.
QString DefaultWirelessFolder(const FolderMap& folders);
QString ProgramWirelessFolder();

// Where the configuration is kept.
class WirelessConfigurationStore {
public:
    virtual ~WirelessConfigurationStore() = default;
    // The folder of the wireless database files; "" when not set.
    virtual QString DatabaseFolder() const = 0;
    virtual void SetDatabaseFolder(const QString& folder) = 0;
    virtual QString BridgemateProPath() const = 0;
    virtual QString BridgepadPath() const = 0;
    // Keeps both paths, in the program and in the machine-wide settings.
    virtual void SetServerPaths(const QString& bridgematePro, const QString& bridgepad) = 0;
};

class WirelessConfiguration {
public:
    // defaultFolder: the folder offered when none is stored.
    WirelessConfiguration(WirelessConfigurationStore& store, const QString& defaultFolder);

    QString dbFolder;
    QString ServerApp;
    QString PadServerApp;

    // The error line for the paths as they stand, "" when all is well: a Bridgemate
    // path that names no file is reported before a Bridgepad one.
    QString NotFoundError() const;
    // OK may be pressed: no error and a folder given.
    bool OKEnabled() const;
    // Stores the program paths, then makes the folder (trailing separators removed, a
    // root kept) with its missing parents and stores it. Raises when the folder is not
    // there afterwards; the program paths stay stored.
    void Accept();

private:
    WirelessConfigurationStore& store_;
};

}  // namespace qm

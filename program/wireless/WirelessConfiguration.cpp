/*
 * Settles which folder the wireless database files go to and carries the director's edits to the
 * store. WirelessControl's part falls back on a folder remembered for the run while none is set.
 * WirelessConfiguration works on its own copies of the settings, which reach the store only
 * through Accept.
 */
#include "program/wireless/WirelessConfiguration.h"

#include "platform/Error.h"
#include "program/foundation/DataFolders.h"
#include "program/foundation/Paths.h"
#include "program/foundation/SharedFolder.h"
#include "program/wireless/WirelessControl.h"

#include <QCoreApplication>

namespace qm {

namespace {

const QString kWirelessFolderName = QStringLiteral("Bridgemate");

}  // namespace

QString DefaultWirelessFolder(const FolderMap& folders)
{
    return JoinPath(DefaultDataFolder(folders, false), kWirelessFolderName);
}

QString ProgramWirelessFolder()
{
    return JoinPath(QCoreApplication::applicationDirPath(), kWirelessFolderName);
}

QString WirelessControl::FolderText() const
{
    const QString set = DatabaseFolder();
    return set.isEmpty() ? chosen_ : set;
}

void WirelessControl::SettleFolder(const FolderMap& folders)
{
    // Replaces any folder remembered earlier, but a folder that is set still wins in FolderText.
    chosen_ = DefaultWirelessFolder(folders);
}

void WirelessControl::ChooseFolder(const QString& folder)
{
    // Set first: if this raises, chosen_ keeps its former value.
    SetDatabaseFolder(folder);
    chosen_ = folder;
}

WirelessConfiguration::WirelessConfiguration(WirelessConfigurationStore& store, const QString& defaultFolder)
    : ServerApp(store.BridgemateProPath()), PadServerApp(store.BridgepadPath()), store_(store)
{
    // The store is held by reference and must outlive this object.
    dbFolder = store.DatabaseFolder();
    if (dbFolder.isEmpty())
        dbFolder = defaultFolder;
}

QString WirelessConfiguration::NotFoundError() const
{
    const QString notFound = QStringLiteral(" server application not found at specified location");
    if (!ServerApp.isEmpty() && !FileExists(ServerApp))
        return QStringLiteral("Bridgemate") + notFound;
    if (!PadServerApp.isEmpty() && !FileExists(PadServerApp))
        return QStringLiteral("Bridgepad") + notFound;
    return QString();
}

bool WirelessConfiguration::OKEnabled() const
{
    // Looks at the disk on each call, so the answer can change without an edit.
    return NotFoundError().isEmpty() && !dbFolder.isEmpty();
}

void WirelessConfiguration::Accept()
{
    store_.SetServerPaths(ServerApp, PadServerApp);
    // A copy is trimmed, so dbFolder keeps the text as the director entered it.
    QString folder = dbFolder;
    StripTrailingSlashes(folder, true);
    // Shared with the devices' server: for the owner and the group, with the sticky bit.
    SharedFolder::MakeNamedFolder(folder);
    if (!FolderExists(folder))
        throw Error::User(QStringLiteral("frmConfigureDB"),
                          QStringLiteral("No error from create, but folder does not exist."));
    // Reached only once the folder exists; after a raise above, the store keeps its former folder.
    store_.SetDatabaseFolder(folder);
}

}  // namespace qm

#include "program/wireless/WirelessConfiguration.h"

#include "platform/Error.h"
#include "program/foundation/Paths.h"
#include "program/foundation/SharedFolder.h"

namespace qm {

WirelessConfiguration::WirelessConfiguration(WirelessConfigurationStore& store, const QString& defaultFolder)
    : ServerApp(store.BridgemateProPath()), PadServerApp(store.BridgepadPath()), store_(store)
{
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
    return NotFoundError().isEmpty() && !dbFolder.isEmpty();
}

void WirelessConfiguration::Accept()
{
    store_.SetServerPaths(ServerApp, PadServerApp);
    QString folder = dbFolder;
    StripTrailingSlashes(folder, true);
    // Shared with the devices' server: for the owner and the group, with the sticky bit.
    SharedFolder::MakeNamedFolder(folder);
    if (!FolderExists(folder))
        throw Error::User(QStringLiteral("frmConfigureDB"),
                          QStringLiteral("No error from create, but folder does not exist."));
    store_.SetDatabaseFolder(folder);
}

}  // namespace qm

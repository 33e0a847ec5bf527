// The Portwain component library: the FTP client, created through the component
// registry.
#include "components/ftpsocket/FTPSocket.h"

#include "platform/Components.h"

namespace {

QObject* CreateFTPSocket()
{
    return new qm::FTPSocket();
}

}  // namespace

QM_DECLARE_COMPONENTS({"{B7B65C74-4BB5-45BB-A8DA-A294084D93BA}", "Portwain.FTPSocket.1", "Portwain.FTPSocket", 1,
                       &CreateFTPSocket})

// A server's reply to PASV, as the FTP client reads the data connection's address
// from it. An address it finds is written back in the usual reply form, which must
// name the same address; the first four bytes also name a socket error code, whose
// text is looked up.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "components/ftpsocket/FTPSocket.h"

#include <cstring>

namespace qm::fuzz {

int FuzzFtpReply(const uint8_t* data, size_t size)
{
    if (size >= 4) {
        std::int32_t code = 0;
        std::memcpy(&code, data, sizeof code);
        FTPSocket::SocketErrorText(code);
    }
    const QByteArray reply = Bytes(data, size);
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    if (!FTPSocket::ParsePassiveReply(reply, &address, &port))
        return 0;
    const QByteArray written = "227 Entering Passive Mode (" + QByteArray::number(address >> 24) + ','
                               + QByteArray::number((address >> 16) & 0xFF) + ','
                               + QByteArray::number((address >> 8) & 0xFF) + ',' + QByteArray::number(address & 0xFF)
                               + ',' + QByteArray::number(port >> 8) + ',' + QByteArray::number(port & 0xFF) + ").\r\n";
    std::uint32_t again = 0;
    std::uint16_t againPort = 0;
    Require(FTPSocket::ParsePassiveReply(written, &again, &againPort), "a written passive reply names no address");
    Require(again == address && againPort == port, "a written passive reply names another address");
    return 0;
}

}  // namespace qm::fuzz

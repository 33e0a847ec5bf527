/*
 * Plays the remote side of a TCP connection over plain sockets, so that a test can script what the
 * client receives and check the bytes it sent. A LinePeer listens from construction on, so its
 * port can be handed out at once. Writing and reading do nothing until accept has succeeded.
 * Accepting and reading wait through one poll helper, which keeps a silent client from hanging the
 * test.
 */
#include "tests/components/FtpTestPeers.h"

#include <QSignalSpy>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qm {
namespace {

int ListenOnLoopback(std::uint16_t* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port was left at 0, so bind picks a free one and getsockname reads back which.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || ::listen(fd, 4) < 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) < 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

bool Readable(int fd, int waitMs)
{
    // A hang-up or an error also counts as readable; the recv that follows then returns 0 or -1
    // and ends the read loop.
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, waitMs) > 0;
}

}  // namespace

LinePeer::LinePeer()
{
    listening_ = ListenOnLoopback(&port_);
}

LinePeer::~LinePeer()
{
    if (connection_ >= 0)
        ::close(connection_);
    if (listening_ >= 0)
        ::close(listening_);
}

bool LinePeer::accept()
{
    if (listening_ < 0 || !Readable(listening_, 5000))
        return false;
    connection_ = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    return connection_ >= 0;
}

void LinePeer::write(const QByteArray& bytes)
{
    if (connection_ >= 0)
        (void)::send(connection_, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL);
}

QByteArray LinePeer::read(qsizetype n)
{
    QByteArray bytes;
    while (connection_ >= 0 && bytes.size() < n && Readable(connection_, 5000)) {
        char buffer[4096];
        // Asks for no more than is still missing, so bytes past n stay in the socket for the next
        // read.
        const ssize_t got = ::recv(connection_, buffer, std::min<std::size_t>(sizeof buffer, n - bytes.size()), 0);
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

QByteArray LinePeer::readAvailable(int waitMs)
{
    QByteArray bytes;
    // The wait starts anew after each chunk, so the call ends after waitMs of silence, not after
    // waitMs in total.
    while (connection_ >= 0 && Readable(connection_, waitMs)) {
        char buffer[4096];
        const ssize_t got = ::recv(connection_, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

std::uint16_t ClosedPort()
{
    std::uint16_t port = 0;
    const int fd = ListenOnLoopback(&port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

QStringList Texts(const QSignalSpy& spy)
{
    QStringList texts;
    for (const auto& arguments : spy)
        texts << arguments.at(0).toString();
    return texts;
}

}  // namespace qm

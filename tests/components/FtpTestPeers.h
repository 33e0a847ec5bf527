#pragma once
// Peers for the FTP client's tests, all on 127.0.0.1 and bounded in time.
//
// LinePeer: a listening socket in the test itself. The client connects (the system
// completes the connection before the test accepts it), the test writes the replies
// in advance and reads back exactly what the client sent.
//
// The Python test server, FtpTestServer, is in tests/support.
#include "tests/support/FtpTestServer.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>

class QSignalSpy;

namespace qm {

// The first argument of each signal a spy caught, as text.
QStringList Texts(const QSignalSpy& spy);

class LinePeer {
public:
    LinePeer();
    ~LinePeer();
    LinePeer(const LinePeer&) = delete;
    LinePeer& operator=(const LinePeer&) = delete;

    std::uint16_t port() const { return port_; }
    // Accepts the client's connection (waits at most 5 s).
    bool accept();
    void write(const QByteArray& bytes);
    // Reads exactly n bytes, or what came within 5 s.
    QByteArray read(qsizetype n);
    // Everything that arrives within the wait.
    QByteArray readAvailable(int waitMs = 300);

private:
    int listening_ = -1;
    int connection_ = -1;
    std::uint16_t port_ = 0;
};

// A port on 127.0.0.1 where nothing listens.
std::uint16_t ClosedPort();

}  // namespace qm

#pragma once
// A server on 127.0.0.1 that answers one connection with fixed replies, turn by turn:
// the first on connecting, each next one when the client's words since the last reply
// make a whole command (as commandEnds judges them, by default a line). The last
// reply sent, the server closes the connection, so that a client waiting for more
// (an encrypted start, say) learns at once that none comes. For clients of servers
// outside (a mail server, say) fed replies of any shape, without a network and
// without waiting on a clock. The client runs in the caller's thread.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>

#include <functional>
#include <thread>
#include <utility>

namespace qm {

class ReplayServer {
public:
    // previous: the last whole command; pending: the words since it.
    using CommandEnds = std::function<bool(const QByteArray& previous, const QByteArray& pending)>;

    explicit ReplayServer(QList<QByteArray> replies, CommandEnds commandEnds = LineEnds)
        : replies_(std::move(replies)), commandEnds_(std::move(commandEnds))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(listener_, 1) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ReplayServer()
    {
        if (thread_.joinable()) {
            // A client that never came: wake the accept.
            ::shutdown(listener_, SHUT_RDWR);
            thread_.join();
        }
        if (listener_ >= 0)
            ::close(listener_);
    }
    ReplayServer(const ReplayServer&) = delete;
    ReplayServer& operator=(const ReplayServer&) = delete;

    // 0 when the server could not listen.
    quint16 port() const { return port_; }

    static bool LineEnds(const QByteArray&, const QByteArray& pending) { return pending.endsWith('\n'); }
    // A mail client's commands: lines, but after DATA the message up to its lone ".",
    // and the first bytes of an encrypted start, answered at once.
    static bool MailCommandEnds(const QByteArray& previous, const QByteArray& pending)
    {
        if (previous == "DATA\r\n")
            return pending.endsWith("\r\n.\r\n");
        return pending.startsWith('\x16') || pending.endsWith('\n');
    }

private:
    static bool SendAll(int client, const QByteArray& bytes)
    {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t n =
                ::send(client, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }
    void Serve()
    {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        qsizetype next = 0;
        bool open = !replies_.isEmpty() && SendAll(client, replies_[next++]) && next < replies_.size();
        QByteArray previous;
        QByteArray pending;
        char buffer[4096];
        while (open) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            pending.append(buffer, n);
            while (open && !pending.isEmpty() && commandEnds_(previous, pending)) {
                previous = std::exchange(pending, QByteArray());
                open = SendAll(client, replies_[next++]) && next < replies_.size();
            }
        }
        ::close(client);
    }

    QList<QByteArray> replies_;
    CommandEnds commandEnds_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
};

}  // namespace qm

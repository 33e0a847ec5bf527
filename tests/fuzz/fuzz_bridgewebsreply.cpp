// The results service's reply to a post, as the program reads it: the bytes are all
// the service says once the whole request is in, after which it closes the
// connection, on 127.0.0.1. The first byte chooses how much of a reply is read. The
// post ends with an outcome that agrees with the judgement of the whole reply, a reply
// beyond the bound is refused unread, and the text shown is no longer than the reply.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/ReplayServer.h"

#include "program/exports/BridgewebsPost.h"

#include <chrono>

namespace qm::fuzz {

int FuzzBridgewebsReply(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray reply = Bytes(data + 1, size - 1);
    const QString judged = BridgewebsPost::ReplyError(reply);
    Require(judged.size() <= reply.size() || judged == QStringLiteral("No valid reply from the server."),
            "a judgement longer than the reply");

    const QByteArray end = "--" + BridgewebsPost::Boundary() + "--\r\n";
    ReplayServer service({QByteArray(), reply},
                         [end](const QByteArray&, const QByteArray& pending) { return pending.endsWith(end); });
    if (service.port() == 0)
        return 0;
    const QByteArray body = "--" + BridgewebsPost::Boundary()
                            + "\r\nContent-Disposition: form-data; name=\"club\"\r\n\r\n" + "1234\r\n" + end;
    BridgewebsTransport transport;
    transport.connectWait = std::chrono::milliseconds(2000);
    transport.replyWait = std::chrono::milliseconds(2000);
    transport.replyLimit = (data[0] & 1) ? 256 : 64 * 1024;
    const BridgewebsOutcome outcome =
        transport.Send(QStringLiteral("127.0.0.1"), service.port(),
                       BridgewebsPost::Request(QStringLiteral("127.0.0.1"), BridgewebsPost::ServicePath(), body));
    Require(!outcome.cancelled, "a post cancelled that nobody cancelled");
    if (!outcome.socketError.isEmpty())
        return 0;  // the connection failed: told in its own box
    if (reply.size() > transport.replyLimit) {
        Require(outcome.error.startsWith(QStringLiteral("The reply from Bridgewebs Server is longer than")),
                "a reply beyond the bound read");
        return 0;
    }
    const QString expected =
        judged.isEmpty() ? QString() : QStringLiteral("Error from Bridgewebs server: \r\n\r\n") + judged;
    Require(outcome.error == expected, "the post's outcome differs from the judgement of its whole reply");
    return 0;
}

}  // namespace qm::fuzz

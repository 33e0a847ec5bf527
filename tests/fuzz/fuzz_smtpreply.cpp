// A mail server's replies as the results e-mail's direct sending reads them: the bytes
// are everything the server says, sent at once over a connection on 127.0.0.1, after
// which it closes its side. The first byte chooses whether a mail account is given
// (the log-on is then refused without encryption). The sending must end with an
// outcome, a failure saying why, and a message counted sent only after the server
// said so to every step.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/ReplayServer.h"

#include "program/exports/SmtpSender.h"

#include <utility>

namespace qm::fuzz {

namespace {

// The server's words as replies, each ending with the line a client takes as its last
// (one without "-" after its code); the bytes after the last line end go with the last.
QList<QByteArray> SmtpReplies(const QByteArray& bytes)
{
    QList<QByteArray> replies;
    QByteArray reply;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', at);
        const QByteArray line = bytes.mid(at, end < 0 ? -1 : end + 1 - at);
        at += line.size();
        reply += line;
        if (end >= 0 && (line.size() < 4 || line.at(3) != '-'))
            replies << std::exchange(reply, QByteArray());
    }
    if (!reply.isEmpty())
        replies << reply;
    return replies;
}

}  // namespace

int FuzzSmtpReply(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray replies = Bytes(data + 1, size - 1);
    ReplayServer server(SmtpReplies(replies), ReplayServer::MailCommandEnds);
    if (server.port() == 0)
        return 0;
    SmtpSender sender;
    SmtpMessage message;
    message.server = QStringLiteral("127.0.0.1:") + QString::number(server.port());
    if (data[0] & 1) {
        message.user = QStringLiteral("club");
        message.password = QStringLiteral("secret");
    }
    message.sender = QStringLiteral("results@club.example");
    message.intro = QStringLiteral("Tonight's results");
    message.report = QStringLiteral("1 Ann & Bob 62.5%\n.2 Cy & Di 55.0%");
    QString failure;
    const SmtpSender::Outcome outcome = sender.Send(message, &failure);
    if (outcome == SmtpSender::Outcome::Sent) {
        Require(message.user.isEmpty(), "a password sent over a connection in clear");
        Require(replies.count('\n') >= 6, "a message counted sent with fewer replies than steps");
    } else {
        Require(!failure.isEmpty(), "a failed sending without its reason");
        Require(!failure.contains(QStringLiteral("secret")), "the password shown in a failure");
    }
    return 0;
}

}  // namespace qm::fuzz

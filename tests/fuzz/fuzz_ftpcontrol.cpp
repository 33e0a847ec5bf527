// An FTP server's control replies and its data, as the FTP client reads them: the
// client logs in and lists the remote folder, fetches a file, sends one or lists
// through a typed "dir", in passive mode, against two servers on 127.0.0.1 that say
// what the input says. The first byte chooses the call; the next two give the length
// of the data connection's bytes, which follow; the rest are the control replies,
// each sent when the client's command for it has come in. "%PORT%" in a reply names
// the data server, as a server names its data port in its PASV reply.
//
// Each call ends, in its time-out, with a result or a clean error. A reply line is
// bounded; a listing or a fetched file is the data as sent, and a fetch that fails
// leaves the file it would have replaced as it was; the password never goes out in
// what the client reports.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/ReplayServer.h"

#include "components/ftpsocket/FTPSocket.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

#include <utility>

namespace qm::fuzz {

namespace {

const QString kFtpFuzzPassword = QStringLiteral("pw-7781-fuzz");
constexpr qsizetype kFtpFuzzLongestLine = 64 * 1024;

// The reply code of a line, or -1 when it starts with no three digits.
int FtpFuzzCode(const QByteArray& line)
{
    if (line.size() < 3)
        return -1;
    for (int i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9')
            return -1;
    return line.left(3).toInt();
}

// The server's words cut into turns, each sent when a command has come in. A reply is
// cut as the client takes it: a multi-line reply opens with "xyz-" and runs to a line
// that starts "xyz" without "-". A preliminary reply (1xx) shares its turn with the
// next, which the client awaits after the transfer without a command of its own. The
// bytes after the last line end go with the last turn.
QList<QByteArray> FtpReplies(const QByteArray& bytes)
{
    QList<QByteArray> replies;
    QByteArray reply;
    QByteArray open;  // "xyz" inside a multi-line reply
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', at);
        const QByteArray line = bytes.mid(at, end < 0 ? -1 : end + 1 - at);
        at += line.size();
        reply += line;
        if (end < 0)
            break;
        const int code = FtpFuzzCode(line);
        bool final = true;
        if (!open.isEmpty()) {
            final = code >= 0 && line.startsWith(open) && (line.size() == 3 || line[3] != '-');
            if (final)
                open.clear();
        } else if (code >= 0 && line.size() > 3 && line[3] == '-') {
            open = line.left(3);
            final = false;
        }
        if (final && !line.startsWith('1'))
            replies << std::exchange(reply, QByteArray());
    }
    if (!reply.isEmpty())
        replies << reply;
    return replies;
}

enum class FtpCall { Dir, GetFile, SendFile, TypedDir };

}  // namespace

int FuzzFtpControl(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const auto call = static_cast<FtpCall>(data[0] & 3);
    const qsizetype dataLength = std::min<qsizetype>((data[1] << 8) | data[2], static_cast<qsizetype>(size) - 3);
    const QByteArray sentData = Bytes(data + 3, static_cast<size_t>(dataLength));
    QByteArray words = Bytes(data + 3 + dataLength, size - 3 - static_cast<size_t>(dataLength));

    ReplayServer dataServer({sentData});
    if (dataServer.port() == 0)
        return 0;
    words.replace("%PORT%", "127,0,0,1," + QByteArray::number(dataServer.port() >> 8) + ','
                                + QByteArray::number(dataServer.port() & 0xFF));
    ReplayServer control(FtpReplies(words));
    if (control.port() == 0)
        return 0;

    FTPSocket client;
    client.setPort(control.port());
    client.setTimeout(1000);
    client.setCommandResponseWaitTime(100);
    client.setPassiveMode(true);
    QStringList told;  // what the client reports having sent
    QString events;
    int listed = -1;  // EndOfData's failure flag
    QObject::connect(&client, &FTPSocket::Sent, [&](const QString& text) { told << text; });
    QObject::connect(&client, &FTPSocket::DiagnosticMessage, [&](const QString& text) { told << text; });
    QObject::connect(&client, &FTPSocket::Received, [&](const QString& text) {
        Require(text.toUtf8().size() <= kFtpFuzzLongestLine, "a reply line beyond the bound taken");
    });
    QObject::connect(&client, &FTPSocket::DataReceived, [&](const QString& text) { events += text; });
    QObject::connect(&client, &FTPSocket::EndOfData, [&](int failed) { listed = failed; });

    const QString fetched = ScratchPath(QStringLiteral("ftp-fetched.htm"));
    const QByteArray before("the page as it was");
    if (call == FtpCall::GetFile) {
        QFile old(fetched);
        Require(old.open(QIODevice::WriteOnly) && old.write(before) == before.size(), "scratch file not written");
    }
    QString failure;
    bool done = false;
    try {
        client.Open(QStringLiteral("127.0.0.1"), QStringLiteral("club"), kFtpFuzzPassword);
        switch (call) {
        case FtpCall::Dir:
            Require(client.Dir() == QString::fromUtf8(sentData), "a listing other than the data sent");
            break;
        case FtpCall::GetFile: {
            client.GetFile(QStringLiteral("ftp-fetched.htm"), ScratchFolder().path());
            QFile got(fetched);
            Require(got.open(QIODevice::ReadOnly) && got.readAll() == sentData, "a fetched file other than the data");
            break;
        }
        case FtpCall::SendFile: {
            QFile page(ScratchPath(QStringLiteral("ftp-sent.htm")));
            Require(page.open(QIODevice::WriteOnly) && page.write(QByteArray(3000, 'p')) == 3000,
                    "scratch file not written");
            page.close();
            client.SendFile(page.fileName(), QStringLiteral("www"));
            break;
        }
        case FtpCall::TypedDir:
            client.Execute(QStringLiteral("dir"));
            Require(listed != 0 || events == QString::fromUtf8(sentData), "a listing other than the data sent");
            break;
        }
        done = true;
    } catch (const Error& e) {
        failure = e.description();
        Require(!failure.trimmed().isEmpty(), "a failure without its reason");
    }
    if (!done && call == FtpCall::GetFile) {
        QFile kept(fetched);
        Require(kept.open(QIODevice::ReadOnly) && (kept.readAll() == before), "a failed fetch changed the file");
    }
    client.Close();
    for (const QString& text : told)
        Require(!text.contains(kFtpFuzzPassword), "the password shown in what the client reports");
    Require(!failure.contains(kFtpFuzzPassword) || words.contains(kFtpFuzzPassword.toUtf8()),
            "the password shown in a failure");
    return 0;
}

}  // namespace qm::fuzz

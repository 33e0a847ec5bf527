/*
 * Builds a multipart upload as raw bytes, sends it over a plain or TLS socket and judges the
 * answer. Body joins the parts made by FormField and FilePart, Request puts the HTTP headers
 * before them, and Send writes the result, collects the reply until the peer closes and lets
 * ReplyError decide. The BridgewebsPost functions keep no state that changes between calls; in the
 * transport, waiting_ and cancelled_ link a running Send with Cancel. TraceText takes a finished
 * request apart again, so it depends on the layout the builders give it.
 */
#include "program/exports/BridgewebsPost.h"

#include "platform/Error.h"
#include "program/foundation/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

namespace qm {

namespace {

const QString kBridgewebsPostSource = QStringLiteral("frmBridgewebs");
const QByteArray kBridgewebsCrLf = QByteArrayLiteral("\r\n");

// Opens a part but leaves its header block unfinished: the caller adds either the blank line or a
// Content-Type line first.
QByteArray BridgewebsDisposition(const QByteArray& name)
{
    return QByteArrayLiteral("--") + BridgewebsPost::Boundary() + kBridgewebsCrLf
           + QByteArrayLiteral("Content-Disposition: form-data; name=\"") + name + QByteArrayLiteral("\"")
           + kBridgewebsCrLf;
}

}  // namespace

const QByteArray& BridgewebsPost::Boundary()
{
    static const QByteArray boundary = QByteArrayLiteral("<<<<ZZZZ>>>>");
    return boundary;
}

QByteArray BridgewebsPost::FormField(const QByteArray& name, const QString& value)
{
    return BridgewebsDisposition(name) + kBridgewebsCrLf + value.toUtf8() + kBridgewebsCrLf;
}

QByteArray BridgewebsPost::FilePart(const QByteArray& nameField, const QByteArray& dataField, const QString& path,
                                    const QByteArray& contentType)
{
    if (!QFileInfo(path).isFile())
        throw Error::User(kBridgewebsPostSource, QStringLiteral("File ") + path + QStringLiteral(" not found."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error::User(kBridgewebsPostSource, QStringLiteral("Error opening file ") + path
                                                     + QStringLiteral("\r\n\r\n") + file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got without signalling a failure, so the error is asked for
    // separately; otherwise a file read in part would be posted as if whole.
    if (file.error() != QFileDevice::NoError)
        throw Error::User(kBridgewebsPostSource, QStringLiteral("Error reading file ") + path
                                                     + QStringLiteral("\r\n\r\n") + file.errorString());
    return FormField(nameField, FileNameOf(path)) + BridgewebsDisposition(dataField)
           + QByteArrayLiteral("Content-Type: ") + contentType + kBridgewebsCrLf + kBridgewebsCrLf + bytes;
}

QByteArray BridgewebsPost::Body(const QString& club, const QString& password, const QString& resultsFile,
                                const QString& handsFile)
{
    QByteArray body = FormField("club", club) + FormField("password", password)
                      + FormField("type", QStringLiteral("upload"))
                      + FilePart("filename", "data", resultsFile, "application/xml");
    if (!handsFile.isEmpty())
        body += FilePart("dealname", "dealdata", handsFile, "text/plain");
    return body + QByteArrayLiteral("--") + Boundary() + QByteArrayLiteral("--") + kBridgewebsCrLf;
}

QByteArray BridgewebsPost::Request(const QString& host, const QString& path, const QByteArray& body)
{
    // With HTTP/1.0 the server closes the connection after its reply, which Send takes as the
    // reply's end. Content-Length counts the encoded bytes of the body, not characters, and leaves
    // the headers out.
    return QByteArrayLiteral("POST ") + path.toUtf8() + QByteArrayLiteral("? HTTP/1.0") + kBridgewebsCrLf
           + QByteArrayLiteral("Host: ") + host.toUtf8() + kBridgewebsCrLf
           + QByteArrayLiteral("Content-Type: multipart/form-data, boundary=") + Boundary() + kBridgewebsCrLf
           + QByteArrayLiteral("Content-Length: ") + QByteArray::number(body.size()) + kBridgewebsCrLf + kBridgewebsCrLf
           + body;
}

const QString& BridgewebsPost::ServicePath()
{
    static const QString path = QStringLiteral("/cgi-bin/bwx/api.cgi");
    return path;
}

QUrl BridgewebsPost::ServiceUrl(const QString& typed)
{
    QString text = typed.trimmed();
    // Without a scheme QUrl would read a bare host name as a path and host() would be empty, so
    // the scheme goes in before parsing.
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    // A lone slash counts as no path; any other typed path is kept.
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        url.setPath(ServicePath());
    return url;
}

QString BridgewebsPost::TraceText(const QByteArray& request)
{
    const QByteArray separator = QByteArrayLiteral("--") + Boundary();
    QByteArray out;
    qsizetype from = 0;
    // Each part from its separator to the next: headers kept, a file's bytes counted,
    // the password's value masked.
    while (from < request.size()) {
        // When from stands on a separator the search starts one byte further on; otherwise it
        // would find the same separator again and the loop would not advance. The Content-Type
        // header names the boundary without the two leading dashes, so it does not split the
        // request's own headers.
        qsizetype next =
            request.indexOf(separator, from + (QByteArrayView(request).sliced(from).startsWith(separator) ? 1 : 0));
        if (next < 0)
            next = request.size();
        const QByteArray part = request.mid(from, next - from);
        const qsizetype headersEnd = part.indexOf("\r\n\r\n");
        if (part.startsWith(separator) && headersEnd >= 0) {
            const QByteArray headers = part.left(headersEnd + 4);
            const QByteArray value = part.mid(headersEnd + 4);
            out += headers;
            // The mask has a fixed length, so the trace does not give away how long the password
            // is.
            if (headers.contains("name=\"password\""))
                out += QByteArrayLiteral("********\r\n");
            else if (headers.contains("Content-Type: "))
                out += "[" + QByteArray::number(value.size()) + " bytes]";
            else
                out += value;
        } else {
            // The request's own headers before the first separator, and the closing separator,
            // which has no blank line after it, go through unchanged.
            out += part;
        }
        from = next;
    }
    return QString::fromUtf8(out);
}

QString BridgewebsPost::ReplyError(const QByteArray& reply)
{
    QString text = QString::fromUtf8(reply);
    // Every kind of line end becomes a carriage return, and the split drops empty lines. That
    // removes the blank line between headers and body, so the loop below runs over both as one
    // list.
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QStringList lines = text.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    static const QRegularExpression status(QStringLiteral("^HTTP/\\d+(\\.\\d+)?\\s+(\\d{3})"));
    const QRegularExpressionMatch match = lines.isEmpty() ? QRegularExpressionMatch() : status.match(lines.first());
    if (!match.hasMatch())
        return QStringLiteral("No valid reply from the server.");
    // For "HTTP/1.1 404 Not Found" the second capture is 404, the first being the optional ".1",
    // and the whole line is returned as the reason.
    if (!match.captured(2).startsWith(QLatin1Char('2')))
        return lines.first().trimmed();
    bool plainText = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("Content-type"), Qt::CaseInsensitive)) {
            // "Content-type" is 12 characters long, so rest starts at the colon. A later such line
            // sets plainText anew.
            const QString rest = line.mid(12);
            plainText = rest.contains(QLatin1String("text"), Qt::CaseInsensitive)
                        && rest.contains(QLatin1String("plain"), Qt::CaseInsensitive);
        } else if (plainText && line.startsWith(QLatin1String("message"))) {
            // The search starts after the 7 characters of "message": "message: Error in club"
            // gives "Error in club". The first message line decides, and one without the word
            // means the post succeeded.
            const qsizetype at = line.indexOf(QLatin1String("ERROR"), 7, Qt::CaseInsensitive);
            return at < 0 ? QString() : line.mid(at);
        }
    }
    return QString();
}

QString BridgewebsPost::GuessHandsFile(const QString& lastImportedFile)
{
    if (lastImportedFile.isEmpty())
        return QString();
    const QFileInfo info(lastImportedFile);
    // Drops the last suffix only: "Club.1_LIN.xml" gives "Club.1_LIN", then "Club.1" and
    // "Club.1.pbn".
    QString base = info.completeBaseName();
    if (base.endsWith(QLatin1String("_lin"), Qt::CaseInsensitive))
        base.chop(4);
    const QString guess = JoinPath(info.path(), base + QStringLiteral(".pbn"));
    return QFileInfo(guess).isFile() ? guess : QString();
}

// The flag is what Send tests once its loop returns; quit only wakes it. Send clears the flag when
// it starts, so a Cancel made earlier does not touch the next post.
void BridgewebsTransport::Cancel()
{
    cancelled_ = true;
    if (waiting_)
        waiting_->quit();
}

// Waits twice on one local event loop, first for the connection and then for the reply. The
// window's events go on being handled meanwhile, which is how Cancel can be called during a Send.
BridgewebsOutcome BridgewebsTransport::Send(const QString& host, quint16 port, const QByteArray& request,
                                            bool encrypted)
{
    QSslSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QByteArray reply;
    QString failure;
    bool closed = false;
    cancelled_ = false;
    waiting_ = &loop;
    // The loop is a local, so the pointer must be cleared on every way out, or a later Cancel
    // would use a loop that is gone.
    const auto done = qScopeGuard([this] { waiting_ = nullptr; });
    const BridgewebsOutcome cancelled{QStringLiteral("Result posting cancelled by user"), QString(), true};
    bool tooLong = false;
    const auto take = [&] {
        if (tooLong)
            return;
        // Asks for one byte more than the limit leaves: a reply of exactly replyLimit bytes
        // passes, and the next byte shows it is too long.
        reply += socket.read(replyLimit - reply.size() + 1);
        if (reply.size() > replyLimit) {
            // Set before abort, which itself emits disconnected and so sets closed; the code after
            // the wait tests tooLong first.
            tooLong = true;
            socket.abort();
            loop.quit();
        }
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Over TLS a TCP connection is not enough; the wait lasts until the handshake is done.
    QObject::connect(&socket, encrypted ? &QSslSocket::encrypted : &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, take);
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] {
        closed = true;
        loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        // The service closing the connection is how a reply ends, not a failure.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            closed = true;
        } else if (failure.isEmpty()) {
            failure = socket.errorString();
        }
        loop.quit();
    });

    const auto connectedAsAsked = [&] {
        return encrypted ? socket.isEncrypted() : socket.state() == QAbstractSocket::ConnectedState;
    };
    if (encrypted) {
        // The service's certificate is checked; one that cannot be trusted ends the post.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // Added to a copy of the default configuration, so other sockets are not affected.
        configuration.addCaCertificates(extraCertificates);
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket.setSslConfiguration(configuration);
        socket.connectToHostEncrypted(host, port);
    } else {
        socket.connectToHost(host, port);
    }
    timer.start(connectWait);
    // The socket may already have failed inside the connect call, and a quit before exec has no
    // effect, so the state is tested before waiting.
    if (!connectedAsAsked() && failure.isEmpty() && !cancelled_)
        loop.exec();
    if (cancelled_)
        return cancelled;
    if (!failure.isEmpty())
        return {QString(), failure};
    if (!connectedAsAsked())
        return {QStringLiteral("Timed out waiting for connection to Bridgewebs Server."), QString()};

    socket.write(request);
    // Arriving data does not restart the timer, so replyWait covers the whole reply. A single-shot
    // timer is no longer active once it has fired, which is how the loop sees that the time is up.
    timer.start(replyWait);
    while (!closed && !tooLong && failure.isEmpty() && timer.isActive() && !cancelled_)
        loop.exec();
    if (cancelled_)
        return cancelled;
    // Picks up bytes still buffered when the connection closed.
    take();
    if (tooLong)
        return {QStringLiteral("The reply from Bridgewebs Server is longer than %1 bytes; it was not read.")
                    .arg(replyLimit),
                QString()};
    if (!failure.isEmpty())
        return {QString(), failure};
    if (!closed)
        return {QStringLiteral("Timed out waiting for response from Bridgewebs Server."), QString()};
    const QString error = BridgewebsPost::ReplyError(reply);
    if (error.isEmpty())
        return {};
    return {QStringLiteral("Error from Bridgewebs server: \r\n\r\n") + error, QString()};
}

}  // namespace qm

#pragma once
// The results service's upload request, built by hand so that its bytes are exactly
// what the service expects: an HTTP/1.0 multipart POST of the club, its password,
// the pay-to-play report and, when there is one, the hand-record file; and the
// judgement of the service's whole reply once it has closed the connection.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>

class QEventLoop;

namespace qm {

class BridgewebsPost {
public:
    static const QByteArray& Boundary();

    // One text part of the body.
    static QByteArray FormField(const QByteArray& name, const QString& value);
    // The file's bare name under nameField, then its bytes under dataField with the
    // content type; no line end after the bytes. Raises "File <path> not found." for a
    // missing file, "Error opening file"/"Error reading file" otherwise.
    static QByteArray FilePart(const QByteArray& nameField, const QByteArray& dataField, const QString& path,
                               const QByteArray& contentType);
    // The whole body; handsFile "" leaves the hand-record parts out.
    static QByteArray Body(const QString& club, const QString& password, const QString& resultsFile,
                           const QString& handsFile);
    // The request line, the headers and the body. path is the service's path ("?" and
    // the empty query follow it).
    static QByteArray Request(const QString& host, const QString& path, const QByteArray& body);

    // The path of the service's upload script, added to an address typed without one.
    static const QString& ServicePath();
    // The service's address as the director typed it, made whole: "http://" before an
    // address without a scheme and the service's path after one without a path. Empty
    // when the address names no host, or a scheme other than http and https.
    static QUrl ServiceUrl(const QString& typed);

    // The request as the diagnostics trace keeps it: the password masked and each
    // file's bytes replaced by their count.
    static QString TraceText(const QByteArray& request);

    // The reason a complete reply says the post failed; "" when it was posted. Only a
    // 2xx status counts, and a plain-text reply whose "message" line holds "ERROR"
    // fails with the text from there on.
    static QString ReplyError(const QByteArray& reply);

    // The hand-record file guessed from the last imported report: "Club_LIN.xml"
    // gives "Club.pbn" in the same folder, when that file exists; "" otherwise.
    static QString GuessHandsFile(const QString& lastImportedFile);
};

// What became of a post.
struct BridgewebsOutcome {
    // "" when posted; else the reason, as the director is told it.
    QString error;
    // The socket's own failure, told once in its own box; error is then "".
    QString socketError;
    // The director cancelled the post while it waited.
    bool cancelled = false;
};

// Sends a request over TCP, or over TLS with the service's certificate checked, and
// waits for the service to close the connection; the waits end early on a socket
// error or when Cancel is asked.
class BridgewebsTransport {
public:
    std::chrono::milliseconds connectWait{10000};
    std::chrono::milliseconds replyWait{30000};
    // Certificates trusted besides the system's (tests trust their own service's).
    QList<QSslCertificate> extraCertificates;
    // The most of a reply that is read: the service answers with a short page, so a
    // longer one is refused rather than held whatever its size.
    qsizetype replyLimit = 1024 * 1024;

    BridgewebsOutcome Send(const QString& host, quint16 port, const QByteArray& request, bool encrypted = false);
    // Ends a Send that is waiting; called from the window's events while it waits.
    void Cancel();

private:
    QEventLoop* waiting_ = nullptr;
    bool cancelled_ = false;
};

}  // namespace qm

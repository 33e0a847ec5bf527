// The results service's upload request, byte for byte, and the judgement of its
// replies; the hand-record file guessed from the last imported report.
#include "program/exports/BridgewebsPost.h"

#include "platform/Error.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <chrono>

namespace qm {
namespace {

// Gives each test its own empty folder, which QTemporaryDir deletes with the fixture, so files
// written by one test cannot be found by another.
class BridgewebsPostTest : public ::testing::Test {
protected:
    // Returns the full path, which is what Body and GuessHandsFile take. The QFile is a local, so
    // its destructor flushes and closes it on return and the bytes are on disk before the caller
    // reads them. Writing a name again replaces its contents.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(BridgewebsPostTest, TheRequestCarriesEachPartAndItsLength)
{
    const QString results = Write("Club.xml", "<USEBIO/>");
    // Stops inside the open quote of the name attribute, so each use below continues with the
    // field's name and its closing quote.
    const QByteArray field = "--<<<<ZZZZ>>>>\r\nContent-Disposition: form-data; name=\"";
    // The order of the parts is fixed by this comparison: club, password, type, filename, data.
    // The file is written under a temporary folder, yet its filename part holds just the last
    // component of the path.
    const QByteArray expected = field + "club\"\r\n\r\n1234\r\n" + field + "password\"\r\n\r\nsecret\r\n" + field
                                + "type\"\r\n\r\nupload\r\n" + field + "filename\"\r\n\r\nClub.xml\r\n" + field
                                + "data\"\r\nContent-Type: application/xml\r\n\r\n<USEBIO/>--<<<<ZZZZ>>>>--\r\n";
    const QByteArray body = BridgewebsPost::Body("1234", "secret", results, QString());
    EXPECT_EQ(body, expected);

    const QByteArray request = BridgewebsPost::Request("127.0.0.1", "/cgi-bin/bwx/api.cgi", body);
    // Content-Length counts the body alone, without the request line, the headers or the blank
    // line before the body.
    EXPECT_EQ(request,
              "POST /cgi-bin/bwx/api.cgi? HTTP/1.0\r\nHost: 127.0.0.1\r\n"
              "Content-Type: multipart/form-data, boundary=<<<<ZZZZ>>>>\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);

    const QString hands = Write("Club.pbn", "[Board \"1\"]\r\n");
    const QByteArray withHands = BridgewebsPost::Body("1234", "secret", results, hands);
    // The closing delimiter is 18 bytes long. chopped() returns a copy of the expected body
    // without it, the two hand parts are added, and the delimiter goes back on the end. A hands
    // file therefore adds to the body without changing what comes before.
    EXPECT_EQ(withHands, expected.chopped(strlen("--<<<<ZZZZ>>>>--\r\n")) + field + "dealname\"\r\n\r\nClub.pbn\r\n"
                             + field + "dealdata\"\r\nContent-Type: text/plain\r\n\r\n[Board \"1\"]\r\n"
                             + "--<<<<ZZZZ>>>>--\r\n");
}

TEST(BridgewebsAddressTest, TheServicesPathAndSchemeAreAddedToAnAddressTypedWithout)
{
    struct Case {
        const char* typed;
        const char* url;  // "" when the address is refused
    };
    // The cases cover a missing scheme, which becomes http; a scheme in capitals, which is
    // lowered; spaces and a final slash, which are dropped; and a path of the user's own, which is
    // kept. A host typed with a port needs care, because URL syntax also allows the text before
    // the first colon to be a scheme, as in the localhost case.
    for (const Case& c : {
             Case{"127.0.0.1:8080", "http://127.0.0.1:8080/cgi-bin/bwx/api.cgi"},
             Case{"http://127.0.0.1:8080", "http://127.0.0.1:8080/cgi-bin/bwx/api.cgi"},
             Case{" results.example.org/ ", "http://results.example.org/cgi-bin/bwx/api.cgi"},
             Case{"https://results.example.org", "https://results.example.org/cgi-bin/bwx/api.cgi"},
             Case{"HTTPS://results.example.org", "https://results.example.org/cgi-bin/bwx/api.cgi"},
             Case{"localhost:81", "http://localhost:81/cgi-bin/bwx/api.cgi"},
             Case{"http://results.example.org/other/api.cgi", "http://results.example.org/other/api.cgi"},
             Case{"ftp://results.example.org", ""},
             Case{"http://", ""},
             Case{"", ""},
             Case{"http://bad host", ""},
         }) {
        SCOPED_TRACE(c.typed);
        // A refused address comes back as a URL whose text is empty, so one comparison serves both
        // kinds of case.
        EXPECT_EQ(BridgewebsPost::ServiceUrl(QString::fromUtf8(c.typed)).toString(), c.url);
    }
}

TEST_F(BridgewebsPostTest, TheTraceMasksThePasswordAndLeavesOutTheFileBytes)
{
    const QByteArray body =
        BridgewebsPost::Body("1234", "secret", Write("Club.xml", "<USEBIO>data</USEBIO>"), QString());
    const QString trace = BridgewebsPost::TraceText(BridgewebsPost::Request("127.0.0.1", "/api", body));
    EXPECT_FALSE(trace.contains("secret"));
    EXPECT_FALSE(trace.contains("<USEBIO>"));
    // The count stands in for the file: 8 characters of opening tag, 4 of data and 9 of closing
    // tag make 21.
    EXPECT_TRUE(trace.contains("[21 bytes]"));
    EXPECT_TRUE(trace.startsWith("POST /api? HTTP/1.0\r\nHost: 127.0.0.1\r\n"));
    // The club's number stays readable, so the masking applies to the password part and not to
    // every field.
    EXPECT_TRUE(trace.contains("name=\"club\"\r\n\r\n1234\r\n"));
    // The trace goes on past the omitted file bytes to the end of the request.
    EXPECT_TRUE(trace.endsWith("--<<<<ZZZZ>>>>--\r\n"));
}

TEST_F(BridgewebsPostTest, AMissingFileIsNamed)
{
    const QString missing = dir.path() + "/None.xml";
    try {
        BridgewebsPost::Body("1234", "secret", missing, QString());
        // Reached only if Body returns without throwing. The message checked below carries the
        // whole path, not just the file's name.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), "File " + missing + " not found.");
    }
}

TEST(BridgewebsReplyTest, OnlyASuccessfulStatusWithoutAnErrorMessageCountsAsPosted)
{
    struct Case {
        const char* name;
        QByteArray reply;
        QString error;  // "?": any reason
    };
    // An error message in the body counts only in a plain text reply; the same words in an html
    // reply pass as posted. A failed status wins over a body that says OK, and the status line
    // itself becomes the error. Header lines may end in a bare line feed, as the posted case
    // shows. An empty reply, or one without a status line, is an error too.
    for (const Case& c :
         {Case{"error message", "HTTP/1.1 200 OK\r\nContent-type: text/plain\r\n\r\nmessage: ERROR bad password\r\n",
               "ERROR bad password"},
          Case{"posted", "HTTP/1.1 200 OK\nContent-type: text/plain\n\nmessage: OK\n", ""},
          Case{"error message in an html reply", "HTTP/1.0 200 OK\r\nContent-type: text/html\r\n\r\nmessage: ERROR\r\n",
               ""},
          Case{"server failure", "HTTP/1.1 500 Internal Server Error\r\n\r\nmessage: OK\r\n",
               "HTTP/1.1 500 Internal Server Error"},
          Case{"nothing", "", "?"}, Case{"no status line", "Content-type: text/plain\r\n\r\nmessage: OK\r\n", "?"}}) {
        SCOPED_TRACE(c.name);
        const QString error = BridgewebsPost::ReplyError(c.reply);
        if (c.error == "?")
            EXPECT_FALSE(error.isEmpty());
        else
            EXPECT_EQ(error, c.error);
    }
}

TEST_F(BridgewebsPostTest, TheHandsFileIsGuessedFromTheImportedReport)
{
    const QString imported = Write("Club_LIN.xml", "<USEBIO/>");
    // No hands file exists yet, so the guess is empty: a candidate name is returned only once the
    // file is there.
    EXPECT_EQ(BridgewebsPost::GuessHandsFile(imported), "");
    const QString hands = Write("Club.pbn", "");
    EXPECT_EQ(BridgewebsPost::GuessHandsFile(imported), hands);
    // The report's ending is dropped whatever its case, so Club_lin.xml also leads to Club.pbn.
    // This test writes no report under that spelling, because the guess works from the path's
    // text.
    EXPECT_EQ(BridgewebsPost::GuessHandsFile(dir.path() + "/Club_lin.xml"), hands);
    EXPECT_EQ(BridgewebsPost::GuessHandsFile(""), "");
}

// A service on the loopback: once the whole request is in, it answers with the
// given writes and closes (no writes: it never answers).
class FakeResultsService {
public:
    explicit FakeResultsService(std::vector<QByteArray> writes) : writes_(std::move(writes))
    {
        // No port is given, so the system picks a free one, which port() then reports to the test.
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        // The server has no thread of its own. These handlers run on the test's thread, while Send
        // is waiting and lets events through.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            QTcpSocket* peer = server_.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                // A request may arrive over several readyRead signals, so the pieces are gathered
                // until the closing delimiter of the multipart body shows that it is complete.
                request += peer->readAll();
                if (!request.endsWith("--<<<<ZZZZ>>>>--\r\n") || writes_.empty())
                    return;
                for (const QByteArray& w : writes_) {
                    peer->write(w);
                    // Pushes this piece towards the socket before the next is queued, so that the
                    // client can meet a reply in parts.
                    peer->flush();
                }
                // Closes after any bytes still waiting have been written, so the end of the reply
                // is not cut off.
                peer->disconnectFromHost();
            });
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QByteArray request;

private:
    QTcpServer server_;
    std::vector<QByteArray> writes_;
};

TEST_F(BridgewebsPostTest, TheServiceIsJudgedOnItsWholeReply)
{
    const QByteArray body = BridgewebsPost::Body("1234", "secret", Write("Club.xml", "<USEBIO/>"), QString());
    const QByteArray request = BridgewebsPost::Request("127.0.0.1", "/cgi-bin/bwx/api.cgi", body);
    struct Case {
        const char* name;
        std::vector<QByteArray> writes;
        QString error;
    };
    // The first case breaks the word "message" between two writes, so judging the first piece
    // alone would miss the error. In the last, the headers take 45 bytes: 3045 have come after the
    // second write, still under 4096, and 6045 after the third. The limit thus holds for the
    // running total, not for one read.
    for (const Case& c :
         {Case{"error split across two writes",
               {"HTTP/1.1 200 OK\r\nContent-type: text/plain\r\n\r\nmess", "age: ERROR bad password\r\n"},
               "Error from Bridgewebs server: \r\n\r\nERROR bad password"},
          Case{"posted", {"HTTP/1.1 200 OK\r\nContent-type: text/plain\r\n\r\nmessage: OK\r\n"}, ""},
          Case{"server failure",
               {"HTTP/1.1 500 Internal Server Error\r\n\r\n"},
               "Error from Bridgewebs server: \r\n\r\nHTTP/1.1 500 Internal Server Error"},
          Case{"never answering", {}, "Timed out waiting for response from Bridgewebs Server."},
          Case{"a reply beyond the limit, in pieces",
               {"HTTP/1.1 200 OK\r\nContent-type: text/plain\r\n\r\n", QByteArray(3000, 'x'), QByteArray(3000, 'y')},
               "The reply from Bridgewebs Server is longer than 4096 bytes; it was not read."}}) {
        SCOPED_TRACE(c.name);
        FakeResultsService service(c.writes);
        BridgewebsTransport transport;
        // Half a second keeps the case that never answers short; that case has to run the full
        // wait.
        transport.replyWait = std::chrono::milliseconds(500);
        transport.replyLimit = 4096;
        const BridgewebsOutcome outcome = transport.Send("127.0.0.1", service.port(), request);
        EXPECT_EQ(outcome.error, c.error);
        // Failures of the connection are kept apart from judgements of the reply. A timeout
        // belongs to the latter, and the service closing after its answer is no failure at all.
        EXPECT_EQ(outcome.socketError, "");
        EXPECT_EQ(service.request, request);
    }
}

// The service over TLS on the loopback with the test certificate: once the whole
// request is in, it answers that the results were posted and closes.
class TlsResultsService {
public:
    TlsResultsService()
    {
        QFile cert(QStringLiteral(QM_SMTP_TEST_CERT));
        // The private key lies beside the certificate under a matching name, with "_cert" in the
        // path replaced by "_key". It must be an RSA key, since it is loaded as one below.
        QFile key(QString(QStringLiteral(QM_SMTP_TEST_CERT)).replace(QStringLiteral("_cert"), QStringLiteral("_key")));
        EXPECT_TRUE(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        certificate = QSslCertificate(cert.readAll());
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        // The server asks no certificate of its client. This does not affect the client's own
        // check of the server, which is what the test is about.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(configuration);
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        // QSslServer announces a connection here once its TLS handshake is done, so readAll below
        // yields decrypted bytes.
        QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, &server_, [this] {
            QTcpSocket* peer = server_.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer] {
                request += peer->readAll();
                if (!request.endsWith("--<<<<ZZZZ>>>>--\r\n"))
                    return;
                peer->write("HTTP/1.1 200 OK\r\nContent-type: text/plain\r\n\r\nmessage: OK\r\n");
                peer->flush();
                peer->disconnectFromHost();
            });
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QSslCertificate certificate;
    QByteArray request;

private:
    QSslServer server_;
};

TEST_F(BridgewebsPostTest, AnHttpsServiceIsPostedToOnlyWhenItsCertificateIsTrusted)
{
    // Without TLS support the untrusted round could fail to connect for that reason alone and
    // still look right, so the test stops here instead.
    ASSERT_TRUE(QSslSocket::supportsSsl());
    const QByteArray body = BridgewebsPost::Body("1234", "secret", Write("Club.xml", "<USEBIO/>"), QString());
    const QByteArray request = BridgewebsPost::Request("127.0.0.1", "/cgi-bin/bwx/api.cgi", body);
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted" : "untrusted");
        TlsResultsService service;
        BridgewebsTransport transport;
        // The test certificate is accepted because it is added here, before Send. The other round
        // leaves the transport with its default trust.
        if (trusted)
            transport.extraCertificates = {service.certificate};
        // The last argument asks for TLS; the plain tests leave it out.
        const BridgewebsOutcome outcome = transport.Send("127.0.0.1", service.port(), request, true);
        EXPECT_EQ(outcome.error, "");
        if (trusted) {
            EXPECT_EQ(outcome.socketError, "");
            EXPECT_EQ(service.request, request);
        } else {
            EXPECT_FALSE(outcome.socketError.isEmpty()) << "a certificate that cannot be trusted ends the post";
            EXPECT_EQ(service.request, "") << "nothing is sent, the password least of all";
        }
    }
}

TEST(BridgewebsTransportTest, AClosedPortIsOneSocketFailure)
{
    quint16 port = 0;
    {
        // Borrows a free port from the system and releases it when the block ends, so that nothing
        // should be listening there when Send connects. The number is read while the probe still
        // listens, as a closed server reports 0.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    const BridgewebsOutcome outcome = BridgewebsTransport().Send("127.0.0.1", port, "POST / HTTP/1.0\r\n\r\n");
    // No reply came, so there is nothing to judge and the failure is reported once, as a socket
    // error.
    EXPECT_EQ(outcome.error, "");
    EXPECT_FALSE(outcome.socketError.isEmpty());
}

}  // namespace
}  // namespace qm

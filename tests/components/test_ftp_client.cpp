// The FTP client without an FTP server: its settings, its texts, the PASV reply, and
// what goes on the wire, read back by a peer in the test.
#include "components/ftpsocket/FTPSocket.h"
#include "tests/components/FtpTestPeers.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace qm {
namespace {

const QString kSource = QStringLiteral("Portwain.FTPSocket.1");

// A client connected to a LinePeer as a plain line client.
struct PlainClient {
    // Declared before the client, so it is destroyed after it: the client goes away while its
    // peer's sockets are still open.
    LinePeer peer;
    FTPSocket ftp;
    bool open()
    {
        // With AssumeFTP off, Open only connects and neither waits for a greeting nor logs in.
        // That matters here because the peer has written nothing yet and accepts only after Open
        // has returned. The setting goes back on afterwards so that the tests run the client in
        // its FTP mode.
        ftp.setAssumeFTP(false);
        ftp.setPort(peer.port());
        ftp.Open(QStringLiteral("127.0.0.1"), QString(), QString());
        ftp.setAssumeFTP(true);
        return peer.accept();
    }
};

TEST(FtpClientSettings, DefaultsAndTimeoutLimits)
{
    FTPSocket ftp;
    EXPECT_EQ(ftp.Port(), 21);
    EXPECT_EQ(ftp.Timeout(), 30000);
    EXPECT_FALSE(ftp.PassiveMode());
    EXPECT_TRUE(ftp.AssumeFTP());
    EXPECT_FALSE(ftp.Serialised());
    EXPECT_EQ(ftp.CommandResponseWaitTime(), 1000);
    EXPECT_FALSE(ftp.Connected());

    // Each pair is the value set and the value read back. Timeouts are clamped to 500 to 300000 ms
    // rather than refused: 100 becomes 500 and 400000 becomes 300000, while 501 shows that values
    // just inside the range are kept.
    const std::pair<int, int> limits[] = {{100, 500}, {500, 500}, {501, 501}, {300000, 300000}, {400000, 300000}};
    for (const auto& [set, read] : limits) {
        ftp.setTimeout(set);
        EXPECT_EQ(ftp.Timeout(), read) << set;
    }
}

TEST(FtpClientSettings, SocketErrorTexts)
{
    // Unknown codes are shown as eight hexadecimal digits. From 10000 up, the offset from
    // WSABASEERR is added: 10064 is 0x2750, or 10000 + 64. The code 42 lies below that base and
    // gets only its digits, 0000002A.
    const std::pair<int, const char*> cases[] = {
        {10061, "Connection refused."},
        {10060, "Timed out."},
        {11001, "Host not found."},
        {10064, "Unrecognised error no 00002750 (WSABASEERR + 64)"},
        {42, "Unrecognised error no 0000002A"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(FTPSocket::SocketErrorText(code), QString::fromLatin1(text)) << code;
    // Goes through both steps: the system's errno is turned into the Winsock number, and that
    // number into its text.
    EXPECT_EQ(FTPSocket::SocketErrorText(FTPSocket::SocketErrorCode(ECONNREFUSED)),
              QStringLiteral("Connection refused."));
}

TEST(FtpClientSettings, PassiveRepliesNameAnAddressAndPort)
{
    struct Case {
        const char* reply;
        bool parses;
        std::uint32_t address;
        std::uint16_t port;
    };
    // The first four numbers form the address in host byte order, the last two the port as high
    // and low byte: 19,137 is 19 * 256 + 137 = 5001, and 192,168,1,2 is 0xC0A80102. Parentheses
    // are optional, but five numbers are not enough.
    const Case cases[] = {
        {"227 Entering Passive Mode (192,168,1,2,19,137)", true, 0xC0A80102, 5001},
        {"227 Entering Passive Mode 127,0,0,1,4,1", true, 0x7F000001, 1025},
        // A number above 255 spoils the first try; the search goes on after its comma.
        {"227 (1,2,3 then 300,1,1,1,1,1 then 10,0,0,1,0,21)", true, 0x0A000001, 21},
        {"227 Entering Passive Mode (192,168,1,2,19)", false, 0, 0},
        {"227 No address here", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t address = 0;
        std::uint16_t port = 0;
        EXPECT_EQ(FTPSocket::ParsePassiveReply(c.reply, &address, &port), c.parses) << c.reply;
        // The outputs are compared only after a successful parse; the test lays down nothing about
        // them after a failed one.
        if (c.parses) {
            EXPECT_EQ(address, c.address) << c.reply;
            EXPECT_EQ(port, c.port) << c.reply;
        }
    }
}

TEST(FtpClientCommands, APlainLineClientCarriesAMailDialogue)
{
    LinePeer peer;
    FTPSocket ftp;
    ftp.setAssumeFTP(false);
    ftp.setPort(peer.port());
    // The spy is attached before Open, so it would also catch a signal raised while connecting.
    QSignalSpy received(&ftp, &FTPSocket::Received);
    ftp.Open(QStringLiteral("127.0.0.1"), QString(), QString());
    ASSERT_TRUE(peer.accept());
    EXPECT_EQ(peer.readAvailable(), QByteArray());  // nothing read, nothing sent

    peer.write("220 mail.example ready\r\n");
    EXPECT_EQ(ftp.BlockingRead(), QStringLiteral("220 mail.example ready\r\n"));
    ftp.ExecuteCommandNoReply(QStringLiteral("EHLO club"));
    EXPECT_EQ(peer.read(11), QByteArray("EHLO club\r\n"));
    // BlockingRead hands its line to the caller and does not raise Received as well; only the Poll
    // below does.
    EXPECT_EQ(received.count(), 0);

    // Poll reports a reply of several lines once, by its closing line.
    peer.write("250-mail.example\r\n250-SIZE 1000\r\n250 HELP\r\n");
    // A hyphen after the code marks a line with more to follow, a space marks the last. The two
    // lines with 250- are therefore read without a signal of their own.
    ftp.Poll();
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("250 HELP\r\n"));
    ftp.Close();
    EXPECT_FALSE(ftp.Connected());
    EXPECT_EQ(peer.readAvailable(), QByteArray());  // no QUIT without a login
}

TEST(FtpClientCommands, ExecuteTurnsUserWordsIntoCommands)
{
    PlainClient client;
    ASSERT_TRUE(client.open());
    QSignalSpy sent(&client.ftp, &FTPSocket::Sent);
    // Execute waits for a reply, so one is written in advance for each of the three calls. The 500
    // is there to show that a refusal by the server does not throw: the third command still goes
    // out.
    client.peer.write("250 Folder changed.\r\n500 Unknown command.\r\n200 Type set.\r\n");
    // The command word is matched in any case, and the two spaces after it shrink to one on the
    // wire.
    client.ftp.Execute(QStringLiteral("CD  public_html"));
    client.ftp.Execute(QStringLiteral("bi"));  // too short for bin: goes out as typed
    client.ftp.Execute(QStringLiteral("\tBIN  "));
    EXPECT_EQ(Texts(sent), QStringList({QStringLiteral("CWD public_html\r\n"), QStringLiteral("bi\r\n"),
                                        QStringLiteral("TYPE I\r\n")}));
    EXPECT_EQ(client.peer.readAvailable(), QByteArray("CWD public_html\r\nbi\r\nTYPE I\r\n"));
}

TEST(FtpClientCommands, SendFilePutsTheFileNameAfterTheTargetFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("web")));
    const QString local = dir.filePath(QStringLiteral("web/index.htm"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
    file.close();

    PlainClient client;
    ASSERT_TRUE(client.open());
    LinePeer data;
    client.ftp.setPassiveMode(true);
    // The data peer's port is split into the two bytes that PASV uses: port 40000 would be sent as
    // 156,64, since 156 * 256 + 64 = 40000. The three replies answer in turn PASV, the start of
    // the transfer and its end.
    client.peer.write("227 Entering Passive Mode (127,0,0,1," + QByteArray::number(data.port() >> 8) + ","
                      + QByteArray::number(data.port() & 255) + ")\r\n150 Ready.\r\n226 Stored.\r\n");
    QSignalSpy sent(&client.ftp, &FTPSocket::Sent);
    // SendFile runs to its end before the data peer accepts. This works because the system
    // completes the connection from the listen queue and holds the 13 bytes until they are read.
    client.ftp.SendFile(local, QStringLiteral("www"));
    EXPECT_EQ(Texts(sent), QStringList({QStringLiteral("PASV\r\n"), QStringLiteral("STOR www/index.htm\r\n")}));
    ASSERT_TRUE(data.accept());
    EXPECT_EQ(data.readAvailable(), QByteArray("<html></html>"));
}

// Connects from a loopback address to 127.0.0.1:port and sends the bytes.
void SendFrom(const char* source, std::uint16_t port, const QByteArray& bytes)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0
        && ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0)
        (void)::send(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL);
    ::close(fd);
}

TEST(FtpClientCommands, ActiveModeTakesDataOnlyFromTheServer)
{
    PlainClient client;
    ASSERT_TRUE(client.open());
    client.ftp.setTimeout(3000);
    client.peer.write("200 Port set.\r\n150 Sending.\r\n226 Done.\r\n");
    QByteArray commands;
    // While the client waits for its data connection, a stranger on another loopback
    // address connects first, then the server.
    std::thread server([&] {
        // Gathers the commands until RETR has been seen, since PORT and RETR may arrive in
        // separate pieces. If the client stays silent, the loop gives up after ten waits of 300
        // ms.
        for (int i = 0; i < 10 && !commands.contains("RETR"); ++i)
            commands += client.peer.readAvailable(300);
        const qsizetype at = commands.indexOf("PORT ");
        const QList<QByteArray> numbers = commands.mid(at + 5, commands.indexOf('\r', at) - at - 5).split(',');
        if (at < 0 || numbers.size() != 6)
            return;
        // The last two numbers of PORT are the high and low byte of the port where the client
        // listens: 19,137 gives 5001.
        const auto port = static_cast<std::uint16_t>(numbers[4].toInt() * 256 + numbers[5].toInt());
        // The order matters: a client that took the first connection it got would store the
        // stranger's text in the file.
        SendFrom("127.0.0.2", port, "from a stranger");
        SendFrom("127.0.0.1", port, "from the server");
    });
    QTemporaryDir local;
    // GetFile blocks in this thread while the other one plays the server. Its error is caught and
    // kept rather than thrown on, because leaving the scope with the thread still unjoined would
    // end the whole program.
    const std::optional<Error> error =
        RaisedBy([&] { client.ftp.GetFile(QStringLiteral("scores.txt"), local.path()); });
    // The thread writes to commands, so the string may be looked at only after the join.
    server.join();
    EXPECT_FALSE(error) << error->description().toStdString();
    EXPECT_TRUE(commands.startsWith("PORT 127,0,0,1,")) << commands.constData();
    QFile file(local.filePath(QStringLiteral("scores.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("from the server"));
}

TEST(FtpClientCommands, SerialisedTextGoesOutInFrames)
{
    PlainClient client;
    ASSERT_TRUE(client.open());
    client.ftp.setSerialised(true);
    // A repeating alphabet rather than one letter, so that a byte lost or doubled where the frames
    // meet would show. The second frame starts at index 255, which is 'v' (255 % 26 = 21).
    QByteArray text(300, 'x');
    for (int i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);
    client.ftp.SendText(QString::fromLatin1(text));

    // A frame carries at most 255 bytes, so 300 are split into 255 + 45. Each has two zero bytes
    // and a length byte before the text and two zero bytes after it: (3 + 255 + 2) + (3 + 45 + 2)
    // = 310.
    const QByteArray wire = client.peer.read(310);
    const QByteArray expected = QByteArray(2, '\0') + char(255) + text.left(255) + QByteArray(2, '\0')
                                + QByteArray(2, '\0') + char(45) + text.mid(255) + QByteArray(2, '\0');
    EXPECT_EQ(wire, expected);
}

TEST(FtpClientCommands, SerialisedRepliesAreTakenFromFrames)
{
    PlainClient client;
    ASSERT_TRUE(client.open());
    client.ftp.setSerialised(true);
    // Two frames carry one line, a third the next; only the sixth header byte counts.
    auto frame = [](const QByteArray& payload) {
        return QByteArray("\x01\x02\x03\x04\x05", 5) + char(payload.size()) + payload;
    };
    client.peer.write(frame("250 Fol") + frame("der changed.\r\n") + frame("220 Next\r\n"));
    // The line end finishes a read, not the frame: 7 bytes from the first frame and 14 from the
    // second make this line. The third frame has already been sent but must be kept for the next
    // call.
    EXPECT_EQ(client.ftp.BlockingRead(), QStringLiteral("250 Folder changed.\r\n"));
    EXPECT_EQ(client.ftp.BlockingRead(), QStringLiteral("220 Next\r\n"));
}

TEST(FtpClientCommands, BlockingReadTimesOut)
{
    PlainClient client;
    ASSERT_TRUE(client.open());
    // The shortest timeout the client accepts. The peer stays connected but silent, so the read
    // can end only by running out of time.
    client.ftp.setTimeout(500);
    EXPECT_TRUE(ExpectError([&] { client.ftp.BlockingRead(); }, kUserError, QStringLiteral("Timeout waiting for data"),
                            kSource));
}

TEST(FtpClientCommands, AReplyLineIsTakenUpToItsLimitAndRefusedBeyond)
{
    // The limit of 65536 includes the line end: 4 + 65530 + 2 makes exactly 65536 characters, and
    // one more x is refused. The last case sends 131068 bytes without a line end, which must fail
    // on length instead of being collected while waiting for one.
    const QByteArray body = "220 " + QByteArray(64 * 1024 - 6, 'x');
    struct Case {
        const char* name;
        QByteArray sent;
        bool read;
    };
    for (const Case& c : {Case{"the longest line", body + "\r\n", true}, Case{"one byte more", body + "x\r\n", false},
                          Case{"no line end at all", body + body, false}}) {
        SCOPED_TRACE(c.name);
        PlainClient client;
        ASSERT_TRUE(client.open());
        client.peer.write(c.sent);
        if (c.read)
            EXPECT_EQ(client.ftp.BlockingRead(), QString::fromUtf8(c.sent));
        else
            EXPECT_TRUE(ExpectError([&] { client.ftp.BlockingRead(); }, kUserError,
                                    QStringLiteral("Reply line from server longer than 65536 characters."), kSource));
    }
}

TEST(FtpClientCommands, SecretsAreMaskedInWhatIsReported)
{
    PlainClient client;
    ASSERT_TRUE(client.open());
    QSignalSpy sent(&client.ftp, &FTPSocket::Sent);
    // One reply is enough, because only Execute waits for an answer; SendText and
    // ExecuteCommandNoReply return once they have sent.
    client.peer.write("230 Logged in.\r\n");
    client.ftp.Execute(QStringLiteral("pass hunter2"));
    // The second argument marks the text as secret. SendText then hides all of it, while
    // ExecuteCommandNoReply keeps the command word and hides the rest. PASS is masked without the
    // flag, in either case of letters.
    client.ftp.SendText(QStringLiteral("aHVudGVyMg==\r\n"), true);
    client.ftp.ExecuteCommandNoReply(QStringLiteral("AUTH PLAIN aHVudGVyMg=="), true);
    client.ftp.ExecuteCommandNoReply(QStringLiteral("PASS hunter2"));
    EXPECT_EQ(Texts(sent), QStringList({QStringLiteral("pass ********\r\n"), QStringLiteral("********\r\n"),
                                        QStringLiteral("AUTH ********\r\n"), QStringLiteral("PASS ********\r\n")}));
    // The server still gets the real text.
    EXPECT_EQ(client.peer.readAvailable(),
              QByteArray("pass hunter2\r\naHVudGVyMg==\r\nAUTH PLAIN aHVudGVyMg==\r\nPASS hunter2\r\n"));

    // A timed-out reply names the last command as it was reported, without its line end.
    client.ftp.setTimeout(500);
    // The only reply was used up by the first Execute, so this one must time out.
    const std::optional<Error> error = RaisedBy([&] { client.ftp.Execute(QStringLiteral("PASS hunter2")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), QStringLiteral("Timed out awaiting server response to command: PASS ********"));
}

TEST(FtpClientCommands, LineBreaksInArgumentsAreRefusedBeforeSending)
{
    PlainClient client;
    ASSERT_TRUE(client.open());
    QSignalSpy sent(&client.ftp, &FTPSocket::Sent);
    // Sent as it is, this would end the command after www and make DELE index.htm a command of its
    // own.
    const QString bad = QStringLiteral("www\r\nDELE index.htm");
    const QString refused = QStringLiteral("Carriage return, line feed or null character in an argument.");
    EXPECT_TRUE(ExpectError([&] { client.ftp.setRemoteFolder(bad); }, kUserError, refused, kSource));
    EXPECT_TRUE(ExpectError([&] { client.ftp.GetFile(bad, QDir::tempPath()); }, kUserError, refused));
    EXPECT_TRUE(ExpectError([&] { client.ftp.SendFile(QStringLiteral("/tmp/a"), bad); }, kUserError, refused));
    EXPECT_TRUE(ExpectError([&] { client.ftp.SendFile(QStringLiteral("/tmp/a") + QChar(0) + QStringLiteral("b"), {}); },
                            kUserError, refused));
    // A fresh client with no peer behind it: the user name has to be refused whether or not a
    // server can be reached.
    FTPSocket other;
    EXPECT_TRUE(ExpectError([&] { other.Open(QStringLiteral("127.0.0.1"), QStringLiteral("u\nUSER root"), {}); },
                            kUserError, refused));
    // Neither a signal nor a byte: the check comes before any command of the transfer, including
    // the one that sets up the data connection.
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(client.peer.readAvailable(), QByteArray());
}

TEST(FtpClientCommands, WithoutAConnectionCommandsFail)
{
    FTPSocket ftp;
    EXPECT_TRUE(ExpectError([&] { ftp.Dir(); }, kUserError, QStringLiteral("Not connected."), kSource));
    // The same failure as above, but SendText puts its own prefix before the text.
    EXPECT_TRUE(ExpectError([&] { ftp.SendText(QStringLiteral("HELO")); }, kUserError,
                            QStringLiteral("Command error Not connected.")));
    ftp.Close();  // nothing open: still fine
    ftp.setPort(2121);
    EXPECT_EQ(ftp.Port(), 2121);
}

}  // namespace
}  // namespace qm

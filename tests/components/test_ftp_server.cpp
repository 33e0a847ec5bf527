// The FTP client against a real FTP server and against servers that misbehave: files
// go up and come back whole in both data modes, refused commands fail with the
// server's reply, network faults fail within the timeout, and no password is shown.
#include "components/ftpsocket/FTPSocket.h"
#include "tests/components/FtpTestPeers.h"
#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace qm {
namespace {

// A literal address, so opening a connection needs no name lookup.
const QString kHost = QStringLiteral("127.0.0.1");

// A file that cannot be opened reads as "<unreadable>" rather than as empty, so a missing file
// never passes for one that is there but has no bytes.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// WriteOnly truncates, so writing over an existing file leaves none of its old bytes. The file is
// closed when the function returns, so the FTP client can open it by path straight afterwards.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes every download from the misbehaving server carries.
QByteArray FaultPayload()
{
    QByteArray bytes(5000, '\0');
    // The period of 251 does not divide the usual power-of-two block sizes, so a lost or repeated
    // block shows. Dropping 1024 bytes shifts the pattern by 1024 % 251 = 20. The last byte, at
    // 4999, is 230.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// The parameter goes to setPassiveMode: true for passive, false for active. Each TEST_P below runs
// once for each.
class FtpAgainstServer : public ::testing::TestWithParam<bool> {};

TEST_P(FtpAgainstServer, FilesGoUpAndComeBackWhole)
{
    FtpTestServer server(QStringLiteral("standard"));
    // Port 0 means there is no server to talk to. The test stops here and prints the server's own
    // errors instead of failing later on a connection.
    ASSERT_NE(server.port(), 0) << server.errors().toStdString();
    QTemporaryDir local;
    const QString upload = local.filePath(QStringLiteral("results.bin"));
    QByteArray content(1024 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run. The buffer starts uninitialized, so the
    // fill must cover it all: 1048576 / 4 = 262144 whole words with no remainder.
    QRandomGenerator(31).fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
    ASSERT_TRUE(WriteAll(upload, content));

    FTPSocket ftp;
    ftp.setPort(server.port());
    ftp.setPassiveMode(GetParam());
    // The spy has to be in place before Open, because the welcome arrives while Open is running.
    QSignalSpy received(&ftp, &FTPSocket::Received);
    ftp.Open(kHost, QStringLiteral("writer"), QString::fromLatin1(kWriterPassword));
    EXPECT_TRUE(ftp.Connected());
    // The welcome has three lines; only its closing line is reported.
    ASSERT_GE(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), QStringLiteral("220 Ready.\r\n"));
    // filter matches "220" anywhere in a text, so a count of 1 also shows that the earlier welcome
    // lines were not passed on.
    EXPECT_EQ(Texts(received).filter(QStringLiteral("220")).size(), 1) << Texts(received).join(u'|').toStdString();

    // With an empty second argument the file is stored under its local name, which the next check
    // looks for in the server's root.
    ftp.SendFile(upload, QString());
    EXPECT_EQ(ReadAll(QDir(server.root()).filePath(QStringLiteral("results.bin"))), content);
    EXPECT_TRUE(ftp.Dir().contains(QStringLiteral("results.bin")));
    // The download goes to a second folder. In the first one the upload's source has the same name
    // and would satisfy the comparison by itself.
    QTemporaryDir back;
    ftp.GetFile(QStringLiteral("results.bin"), back.path());
    EXPECT_EQ(ReadAll(back.filePath(QStringLiteral("results.bin"))), content);
    EXPECT_EQ(ftp.RemoteFolder(), QStringLiteral("/"));

    // The port must really differ to be refused. Adding 1 promotes to int, hence the cast back,
    // and even 65535 wrapping to 0 is still a different port.
    EXPECT_TRUE(ExpectError([&] { ftp.setPort(static_cast<ushort>(server.port() + 1)); }, kUserError,
                            QStringLiteral("Cannot change port whilst connected.")));
    ftp.setPort(server.port());  // the same port is accepted
    EXPECT_TRUE(ExpectError([&] { ftp.Open(kHost, QStringLiteral("writer"), QString::fromLatin1(kWriterPassword)); },
                            kUserError, QStringLiteral("Already connected.")));
    ftp.Close();
    EXPECT_FALSE(ftp.Connected());
}

TEST_P(FtpAgainstServer, ExecuteDirRaisesTheListingAsEvents)
{
    FtpTestServer server(QStringLiteral("standard"));
    ASSERT_NE(server.port(), 0) << server.errors().toStdString();
    // The file is put straight into the server's root, so the listing has a known name without an
    // upload through the client.
    ASSERT_TRUE(WriteAll(QDir(server.root()).filePath(QStringLiteral("index.htm")), "<html/>"));
    FTPSocket ftp;
    ftp.setPort(server.port());
    ftp.setPassiveMode(GetParam());
    ftp.Open(kHost, QStringLiteral("reader"), QString::fromLatin1(kReaderPassword));
    // Both spies are attached after Open, so they count only what Execute raises.
    QSignalSpy data(&ftp, &FTPSocket::DataReceived);
    QSignalSpy end(&ftp, &FTPSocket::EndOfData);
    ftp.Execute(QStringLiteral("dir"));
    // The texts are joined before the search because a listing may arrive in pieces, with the name
    // split between two events.
    EXPECT_TRUE(Texts(data).join(QString()).contains(QStringLiteral("index.htm")));
    ASSERT_EQ(end.count(), 1);
    EXPECT_EQ(end.at(0).at(0).toInt(), 0);
}

// The lambda names the runs, as in DataModes/FtpAgainstServer.FilesGoUpAndComeBackWhole/Passive.
// Without it they would end in /0 and /1.
INSTANTIATE_TEST_SUITE_P(DataModes, FtpAgainstServer, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Passive" : "Active"; });

TEST(FtpReplies, RefusedCommandsFailWithTheServersReply)
{
    FtpTestServer server(QStringLiteral("standard"));
    ASSERT_NE(server.port(), 0) << server.errors().toStdString();
    ASSERT_TRUE(WriteAll(QDir(server.root()).filePath(QStringLiteral("present.htm")), "here"));

    FTPSocket wrong;
    wrong.setPort(server.port());
    const std::optional<Error> refused =
        RaisedBy([&] { wrong.Open(kHost, QStringLiteral("writer"), QStringLiteral("nope")); });
    ASSERT_TRUE(refused);
    // The space after the code matters: in FTP "530 " marks the closing line of a reply, while
    // "530-" opens one of several lines.
    EXPECT_TRUE(refused->description().startsWith(QStringLiteral("530 "))) << refused->description().toStdString();

    FTPSocket ftp;
    ftp.setPort(server.port());
    ftp.setPassiveMode(true);
    ftp.Open(kHost, QStringLiteral("reader"), QString::fromLatin1(kReaderPassword));
    const std::optional<Error> missingFolder = RaisedBy([&] { ftp.setRemoteFolder(QStringLiteral("no\\such")); });
    ASSERT_TRUE(missingFolder);
    EXPECT_TRUE(missingFolder->description().startsWith(QStringLiteral("550 ")))
        << missingFolder->description().toStdString();

    QTemporaryDir local;
    // This file serves twice: first as the source of an upload the server refuses, then as the
    // local target of a download that fails because that upload never arrived.
    const QString keep = local.filePath(QStringLiteral("gone.htm"));
    ASSERT_TRUE(WriteAll(keep, "old bytes"));
    const std::optional<Error> readOnly = RaisedBy([&] { ftp.SendFile(keep, QString()); });
    ASSERT_TRUE(readOnly);
    EXPECT_TRUE(readOnly->description().startsWith(QStringLiteral("550 "))) << readOnly->description().toStdString();
    EXPECT_FALSE(QFile::exists(QDir(server.root()).filePath(QStringLiteral("gone.htm"))));

    const std::optional<Error> missingFile = RaisedBy([&] { ftp.GetFile(QStringLiteral("gone.htm"), local.path()); });
    ASSERT_TRUE(missingFile);
    EXPECT_TRUE(missingFile->description().startsWith(QStringLiteral("550 ")))
        << missingFile->description().toStdString();
    // A refused download must leave the existing local file alone, so the client may not truncate
    // the target before the server agrees to send.
    EXPECT_EQ(ReadAll(keep), QByteArray("old bytes"));

    // The connection still answers after the refusals.
    ftp.GetFile(QStringLiteral("present.htm"), local.path());
    EXPECT_EQ(ReadAll(local.filePath(QStringLiteral("present.htm"))), QByteArray("here"));

    // The words Execute turns into commands report their replies like any other
    // command, so a refused one is seen; Execute itself still succeeds.
    QSignalSpy received(&ftp, &FTPSocket::Received);
    ftp.Execute(QStringLiteral("cd nowhere"));
    ftp.Execute(QStringLiteral("bin"));
    const QStringList replies = Texts(received);
    ASSERT_EQ(replies.size(), 2) << replies.join(u'|').toStdString();
    EXPECT_TRUE(replies[0].startsWith(QStringLiteral("550 "))) << replies[0].toStdString();
    EXPECT_TRUE(replies[1].startsWith(QStringLiteral("200 "))) << replies[1].toStdString();
}

TEST(FtpFaults, ClosedPortRefusesTheConnection)
{
    FTPSocket ftp;
    ftp.setPort(ClosedPort());
    EXPECT_TRUE(ExpectError([&] { ftp.Open(kHost, QStringLiteral("writer"), QStringLiteral("x")); }, kUserError,
                            QStringLiteral("Error connecting.  Connection refused."),
                            QStringLiteral("Portwain.FTPSocket.1")));
    EXPECT_FALSE(ftp.Connected());
}

TEST(FtpFaults, ASilentServerTimesOut)
{
    FtpTestServer server(QStringLiteral("silent"));
    ASSERT_NE(server.port(), 0) << server.errors().toStdString();
    FTPSocket ftp;
    ftp.setPort(server.port());
    ftp.setTimeout(1000);
    ftp.Open(kHost, QStringLiteral("writer"), QString::fromLatin1(kWriterPassword));
    EXPECT_EQ(ftp.Timeout(), 1000);  // the longer login wait is put back
    // The clock starts after Open, so time spent logging in cannot count towards the wait being
    // measured.
    QElapsedTimer timer;
    timer.start();
    const std::optional<Error> error = RaisedBy([&] { ftp.setRemoteFolder(QStringLiteral("www")); });
    ASSERT_TRUE(error);
    // The lower bound shows that the call really waited for the 1000 ms timeout and did not fail
    // at once. The 100 ms of slack allows for coarse timers.
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_TRUE(
        error->description().startsWith(QStringLiteral("Timed out awaiting server response to command: CWD www")))
        << error->description().toStdString();
}

TEST(FtpFaults, TransfersSurviveAPauseAndFailOnADrop)
{
    // Each block has its own server and socket, so no state carries over between faults. The
    // socket is declared after the server and is therefore destroyed first.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        QTemporaryDir local;
        const QString target = local.filePath(QStringLiteral("scores.bin"));
        {
            FtpTestServer server(QStringLiteral("pause"));
            ASSERT_NE(server.port(), 0) << server.errors().toStdString();
            FTPSocket ftp;
            ftp.setPort(server.port());
            ftp.setPassiveMode(passive);
            ftp.setCommandResponseWaitTime(1000);
            ftp.Open(kHost, QStringLiteral("writer"), QStringLiteral("x"));
            ftp.GetFile(QStringLiteral("scores.bin"), local.path());
            EXPECT_EQ(ReadAll(target), FaultPayload());
        }
        // This replaces the 5000 bytes just downloaded with 14 different ones, so the next block
        // can tell an untouched target from one that was partly or wholly rewritten.
        ASSERT_TRUE(WriteAll(target, "old local file"));
        {
            FtpTestServer server(QStringLiteral("drop"));
            ASSERT_NE(server.port(), 0) << server.errors().toStdString();
            FTPSocket ftp;
            ftp.setPort(server.port());
            ftp.setPassiveMode(passive);
            ftp.setTimeout(2000);
            ftp.Open(kHost, QStringLiteral("writer"), QStringLiteral("x"));
            EXPECT_TRUE(RaisedBy([&] { ftp.GetFile(QStringLiteral("scores.bin"), local.path()); }));
            EXPECT_EQ(ReadAll(target), QByteArray("old local file"));
            // The target must be the only file listed: a partial download left beside it under
            // another name would lengthen the list.
            EXPECT_EQ(QDir(local.path()).entryList(QDir::Files), QStringList{QStringLiteral("scores.bin")});
        }
        {
            FtpTestServer server(QStringLiteral("drop"));
            ASSERT_NE(server.port(), 0) << server.errors().toStdString();
            // The upload's source is created only now, since in the same folder it would have
            // upset the listing check above.
            const QString upload = local.filePath(QStringLiteral("upload.bin"));
            ASSERT_TRUE(WriteAll(upload, FaultPayload()));
            FTPSocket ftp;
            ftp.setPort(server.port());
            ftp.setPassiveMode(passive);
            ftp.setTimeout(2000);
            ftp.Open(kHost, QStringLiteral("writer"), QStringLiteral("x"));
            EXPECT_TRUE(RaisedBy([&] { ftp.SendFile(upload, QString()); }));
        }
    }
}

TEST(FtpFaults, PassiveDataGoesToTheServerTalkedTo)
{
    FtpTestServer server(QStringLiteral("foreignpasv"));
    ASSERT_NE(server.port(), 0) << server.errors().toStdString();
    QTemporaryDir local;
    FTPSocket ftp;
    ftp.setPort(server.port());
    // Passive mode is essential here: the server's reply to PASV carries an address as well as a
    // port, and active mode never asks for one.
    ftp.setPassiveMode(true);
    ftp.setTimeout(2000);
    ftp.Open(kHost, QStringLiteral("writer"), QStringLiteral("x"));
    ftp.GetFile(QStringLiteral("scores.bin"), local.path());
    EXPECT_EQ(ReadAll(local.filePath(QStringLiteral("scores.bin"))), FaultPayload());
}

TEST(FtpPasswords, NoPasswordIsShown)
{
    FtpTestServer server(QStringLiteral("standard"));
    ASSERT_NE(server.port(), 0) << server.errors().toStdString();
    const QString password = QString::fromLatin1(kWriterPassword);
    QStringList shown;

    FTPSocket rejected;
    rejected.setPort(server.port());
    QSignalSpy rejectedSent(&rejected, &FTPSocket::Sent);
    // The writer's password is used with the reader's name, so the login is refused while the
    // secret to look for stays the same for both sockets.
    const std::optional<Error> error = RaisedBy([&] { rejected.Open(kHost, QStringLiteral("reader"), password); });
    ASSERT_TRUE(error);
    shown << error->description() << Texts(rejectedSent);

    FTPSocket ftp;
    ftp.setPort(server.port());
    QSignalSpy sent(&ftp, &FTPSocket::Sent);
    ftp.Open(kHost, QStringLiteral("writer"), password);
    // The password is sent by two more routes, a lower-case word through Execute and raw text
    // through SendText, so masking cannot depend on the login path or on the case of the command.
    ftp.Execute(QStringLiteral("pass ") + password);
    ftp.SendText(QStringLiteral("PASS ") + password + QStringLiteral("\r\n"), true);
    ftp.Poll();  // the server's answer to that text
    shown << Texts(sent);

    // The masked line must be present. Otherwise the loop below would also pass if nothing had
    // been reported as sent.
    EXPECT_TRUE(Texts(sent).contains(QStringLiteral("PASS ********\r\n")));
    for (const QString& text : shown)
        EXPECT_FALSE(text.contains(password)) << text.toStdString();
}

}  // namespace
}  // namespace qm

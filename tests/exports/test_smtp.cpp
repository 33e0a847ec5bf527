// Direct sending of the results e-mail to a test mail server on 127.0.0.1: the
// message as it arrives, the order of the conversation, and each way it can fail.

#include "program/exports/EmailAddresses.h"
#include "program/exports/SmtpSender.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Registry.h"
#include "tests/exports/ScriptedDialler.h"
#include "tests/exports/SmtpTestServer.h"
#include "tests/support/ReplayServer.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace qm {

namespace {

const QString kSmtpSender = QStringLiteral("director@club.example");

// The body of a quoted-printable message, decoded, split into lines.
QStringList DecodedBodyLines(const QByteArray& message)
{
    // The body begins after the first blank line. A message with no blank line gives -1 here, so
    // callers pass one that has arrived whole.
    const qsizetype start = message.indexOf("\r\n\r\n");
    QByteArray body = message.mid(start + 4);
    // Soft line breaks go before the escapes are decoded. Left in, "=\r\n" would be taken for an
    // escape, fail to parse as hex and leave a zero byte in the text.
    body.replace("=\r\n", "");
    QByteArray decoded;
    for (qsizetype i = 0; i < body.size(); ++i) {
        // An escape needs two characters after the "=", so one cut off at the end of the body is
        // copied as it stands. "=C2=A3" becomes the bytes C2 and A3, the UTF-8 form of the pound
        // sign.
        if (body[i] == '=' && i + 2 < body.size()) {
            decoded.append(static_cast<char>(body.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            decoded.append(body[i]);
        }
    }
    // UTF-8 is decoded only once all the bytes are together, because one letter can span two
    // escapes. The final line end leaves one empty entry, which is dropped; blank lines inside the
    // text stay.
    QStringList lines = QString::fromUtf8(decoded).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The report holds what a mail transfer can damage: leading blanks, a lone dot, a line starting
// with a dot, a blank line, an "=" and letters outside ASCII. The intro ends without a line break,
// so the first report line shows whether the two parts are kept apart.
SmtpMessage Message(const SmtpTestServer& server)
{
    return {server.address(),
            QString::fromLatin1(kSmtpTestUser),
            QString::fromLatin1(kSmtpTestPassword),
            kSmtpSender,
            QStringLiteral("Results of Monday's pairs\r\nWell played, all"),
            QStringLiteral("  1  Ann & Bob     62.5% \u00a3\r\n.\r\n.hidden line\r\n\r\n= 2  Zo\u00eb & Al")};
}

// The sender is set up for the test server before each test, as the normal conversation goes
// through STARTTLS. The destructor's check for expected prompts runs while t still exists, since
// members are destroyed after the destructor's body.
class SmtpTest : public ::testing::Test {
protected:
    SmtpTest() { SmtpTestServer::Trust(sender); }
    ~SmtpTest() override { t.prompter.verifyDone(); }

    // The e-mail window's direct sending with the message's boxes.
    void SendFromWindow(const SmtpTestServer& server, Dialler& dialler, const QString& password)
    {
        CredentialStore credentials(t.app->folders(), t.settings, nullptr);
        Registry registry(t.app->folders(), t.settings);
        // Declared after the stores it is given, so it is destroyed before them.
        EmailAddresses a({registry, credentials, t.prompter, dialler, nullptr, nullptr, CompType{}, t.root()});
        const SmtpMessage m = Message(server);
        a.tbMailServer = m.server;
        // Blanks are put round the user name on purpose, so each send through this helper also
        // covers a carelessly typed one.
        a.tbUser = QStringLiteral("  ") + m.user + QStringLiteral(" ");
        a.tbPassword = password;
        a.tbSender = m.sender;
        a.tbIntro = m.intro;
        a.SendUsingPOP3(m.report, sender);
    }

    TestContext t;
    SmtpSender sender;
};

}  // namespace

TEST_F(SmtpTest, OneMessageArrivesForTheSenderWithItsLinesAsTheyAre)
{
    SmtpTestServer server(QStringLiteral("normal"));
    ASSERT_NE(server.port(), 0) << server.errors().toStdString();
    NoDialler dialler;
    SendFromWindow(server, dialler, QString::fromLatin1(kSmtpTestPassword));
    // The director's address is both sender and recipient: the results are mailed to the person
    // who sends them.
    EXPECT_EQ(server.envelope(1), (QStringList{kSmtpSender, kSmtpSender}));
    EXPECT_EQ(server.message(2), QByteArray()) << "one message";
    const QByteArray message = server.message(1);
    const QString headers = QString::fromUtf8(message.left(message.indexOf("\r\n\r\n")));
    EXPECT_TRUE(headers.contains("From: Vantrow's Quillmark <director@club.example>\r\n")) << headers.toStdString();
    EXPECT_TRUE(headers.contains("To: <director@club.example>\r\n"));
    EXPECT_TRUE(headers.contains("Subject: Bridge Result\r\n"));
    // The weekday is optional in a mail date and the day may have one digit, but the numeric time
    // zone must be there.
    EXPECT_TRUE(headers.contains(QRegularExpression(
        "Date: ([A-Z][a-z]{2}, )?\\d{1,2} [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\r\n")));
    EXPECT_TRUE(headers.contains(QRegularExpression("Message-ID: <[^>]+@club\\.example>")));
    EXPECT_TRUE(headers.contains("Content-Type: text/plain; charset=UTF-8"));
    EXPECT_EQ(DecodedBodyLines(message), (QStringList{"Results of Monday's pairs", "Well played, all",
                                                      QStringLiteral("  1  Ann & Bob     62.5% \u00a3"), ".",
                                                      ".hidden line", "", QStringLiteral("= 2  Zo\u00eb & Al")}));
    const QStringList commands = server.commands();
    // EHLO comes twice because a client must greet the server afresh once STARTTLS has switched to
    // encryption. AUTH comes only after that.
    EXPECT_EQ(commands, (QStringList{"EHLO", "STARTTLS", "EHLO", "AUTH", "MAIL", "RCPT", "DATA", "QUIT"}));
}

TEST_F(SmtpTest, FailuresAreShownUnderTheStepThatFailed)
{
    struct Case {
        const char* mode;
        QString password;
        int timeoutMs;
        const char* title;
        const char* text;
        QStringList commands;
    };
    const QString good = QString::fromLatin1(kSmtpTestPassword);
    // The title depends on how far the conversation got: up to AUTH it is a log-on failure, from
    // MAIL on a sending failure. In the no-tls case the list ends at EHLO, which shows that AUTH,
    // and the password with it, never went out.
    const Case cases[] = {
        {"reject-mail",
         good,
         5000,
         "Failed to send message",
         "550 5.7.1 Sender refused",
         {"EHLO", "STARTTLS", "EHLO", "AUTH", "MAIL"}},
        {"silent",
         good,
         300,
         "Failed to send message",
         "Timed out awaiting server response to command: MAIL FROM:<director@club.example>",
         {"EHLO", "STARTTLS", "EHLO", "AUTH", "MAIL"}},
        {"normal", "wrong", 5000, "Failed to log on to mail server", "535 ", {"EHLO", "STARTTLS", "EHLO", "AUTH"}},
        {"no-tls", good, 5000, "Failed to log on to mail server", "password was not sent", {"EHLO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SmtpTestServer server(QString::fromLatin1(c.mode));
        ASSERT_NE(server.port(), 0) << server.errors().toStdString();
        // The sender is shared by all the cases, so the timeout is set each time; otherwise the
        // 300 ms of "silent" would carry over to the cases after it.
        sender.ReplyTimeoutMs = c.timeoutMs;
        t.prompter.expect(c.title, c.text, MsgAnswer::OK);
        NoDialler dialler;
        SendFromWindow(server, dialler, c.password);
        // Checked inside the loop so that a message that was not shown is reported under its own
        // mode.
        t.prompter.verifyDone();
        EXPECT_EQ(server.commands(), c.commands);
        EXPECT_EQ(server.message(1), QByteArray());
    }
    // A new sender is used because the fixture's own has had its timeout changed.
    EXPECT_EQ(SmtpSender().ReplyTimeoutMs, 5000);
}

TEST_F(SmtpTest, AbortAfterAFailedDialConnectsToNothing)
{
    SmtpTestServer server(QStringLiteral("normal"));
    ASSERT_NE(server.port(), 0) << server.errors().toStdString();
    ScriptedDialler dialler;
    dialler.names = {QStringLiteral("Club modem")};
    dialler.locations = {{QStringLiteral("Clubhouse"), 7}};
    dialler.location = 7;
    // The dialler's error is a signed number, while the prompt shows the same 32 bits in hex:
    // -2147024891 + 4294967296 = 2147942405, which is 0x80070005.
    dialler.failures.push_back(Error(-2147024891, QStringLiteral("Dialler"), QStringLiteral("Access is denied.")));
    Registry registry(t.app->folders(), t.settings);
    CredentialStore credentials(t.app->folders(), t.settings, nullptr);
    EmailAddresses a({registry, credentials, t.prompter, dialler, nullptr, nullptr, CompType{}, t.root()});
    a.ChooseConnection(1);
    // The selection is a position and not the location's id: Clubhouse has id 7 but is selected as
    // 1, and the dial below is recorded with the 7.
    ASSERT_EQ(a.connection().SelectedLocation(), 1);
    a.tbMailServer = server.address();
    a.tbSender = kSmtpSender;
    t.prompter.expect("Dial-up Failure", "Error 0x80070005: Access is denied.", MsgAnswer::Abort);
    a.SendUsingPOP3(QStringLiteral("report"), sender);
    EXPECT_EQ(server.commands(), QStringList());
    // A single entry means that Abort also ended the dialling, with no second try.
    EXPECT_EQ(dialler.dialled, QStringList{"Club modem@7"});
}

TEST(SmtpReplies, AReplyFarLongerThanAMailServerSendsOrEmptyIsRefusedSayingWhy)
{
    const QByteArray greeting = "220 mail.example ready\r\n";
    const QByteArray ehlo = "250-mail.example\r\n250 HELP\r\n";
    struct Case {
        const char* what;
        QList<QByteArray> replies;
        SmtpSender::Outcome outcome;
        const char* text;
    };
    // Replies are played in order: greeting, EHLO, MAIL. No user is set and STARTTLS is not
    // offered, so MAIL follows EHLO directly. The line limit is tested on both sides: 1,000
    // continuation lines and a last one make 1,001 and are refused, while 999 and a last one make
    // 1,000 and are read through to "550 no".
    const Case cases[] = {
        {"a greeting line of 5,000 bytes",
         {"220 " + QByteArray(5000, 'x') + "\r\n"},
         SmtpSender::Outcome::LogOnFailed,
         "The mail server's reply is too long, in answer to command: (connect)"},
        {"bytes without a line end",
         {greeting, QByteArray(5000, '2')},
         SmtpSender::Outcome::LogOnFailed,
         "The mail server's reply is too long, in answer to command: EHLO "},
        {"a reply of 1,001 lines",
         {greeting, ehlo, QByteArray("250-more\r\n").repeated(1000) + "250 OK\r\n"},
         SmtpSender::Outcome::SendFailed,
         "The mail server's reply is too long, in answer to command: MAIL FROM:<director@club.example>"},
        {"an empty reply",
         {greeting, "\r\n"},
         SmtpSender::Outcome::LogOnFailed,
         "The mail server gave an empty reply to command: EHLO "},
        {"a reply of 1,000 lines is read",
         {greeting, ehlo, QByteArray("250-more\r\n").repeated(999) + "550 no\r\n"},
         SmtpSender::Outcome::SendFailed,
         "550 no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplayServer server(c.replies, ReplayServer::MailCommandEnds);
        ASSERT_NE(server.port(), 0);
        SmtpSender sender;
        SmtpMessage message;
        message.server = QStringLiteral("127.0.0.1:") + QString::number(server.port());
        message.sender = kSmtpSender;
        QString failure;
        EXPECT_EQ(sender.Send(message, &failure), c.outcome);
        // Only the start is compared, as the EHLO command goes on with text the table leaves out.
        // The output is cut to 200 characters because a reply can run to thousands.
        EXPECT_TRUE(failure.startsWith(QString::fromLatin1(c.text))) << failure.left(200).toStdString();
    }
}

TEST(SmtpMessageText, LinesKeepTheirBlanksAndLeadingDotsAreDoubled)
{
    SmtpMessage m;
    m.sender = kSmtpSender;
    m.intro = QString();
    // CRLF and a bare LF are mixed, and both must come out as CRLF. The last line has 5 + 90 = 95
    // characters, more than the 76 allowed, so it has to be folded.
    m.report = QStringLiteral(".\r\n  indented\nlast ") + QString(90, u'a');
    const QByteArray text = SmtpSender::MessageText(m, QDateTime(QDate(2026, 12, 14), QTime(9, 30)), "id@x");
    const QByteArray body = text.mid(text.indexOf("\r\n\r\n") + 4);
    // Splitting at LF leaves the CR on each line, which is why the expected lines end in "\r" and
    // the limit below is 76 + 1 = 77.
    const QList<QByteArray> lines = body.split('\n');
    EXPECT_EQ(lines.value(0), "..\r") << "a lone dot is doubled";
    EXPECT_EQ(lines.value(1), "  indented\r");
    EXPECT_TRUE(lines.value(2).endsWith("=\r")) << "a soft break keeps the long line within 76";
    for (const QByteArray& line : lines)
        EXPECT_LE(line.size(), 77);
    // A null text gives no lines at all, not one empty line, so the missing intro above puts
    // nothing before the report's first dot.
    EXPECT_EQ(SmtpSender::BodyLines(QString()), QStringList());
    EXPECT_EQ(SmtpSender::BodyLines("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
}

}  // namespace qm

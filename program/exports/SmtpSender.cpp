/*
 * Mails a bridge result to the sender's own address over SMTP, blocking until the server has
 * answered or a time limit passes. Send drives the whole exchange: connect, greeting, EHLO, an
 * upgrade to TLS where offered, log-on, envelope, message text and QUIT. Command and Expect send
 * one line through Write and take the answer from ReadReply. Trouble at any step is thrown as a
 * Failure, which Send catches and turns into an outcome and a text. The steps share socket_,
 * lastCommand_, which error texts quote, and failOutcome_, which tells whether a failure counts as
 * log-on or sending.
 */
#include "program/exports/SmtpSender.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>

#include <chrono>

namespace qm {

namespace {

const QByteArray kSmtpCrLf("\r\n");
// A reply line may hold 512 bytes and a reply a few dozen lines; a server that sends
// far more is not answering as a mail server does, and its bytes are not kept.
constexpr qint64 kSmtpLineLimit = 4096;
constexpr qsizetype kSmtpReplyLineLimit = 1000;

// One line of text as quoted-printable lines of at most 76 characters.
QList<QByteArray> QuotedPrintableLines(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    QList<QByteArray> lines;
    QByteArray current;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool last = i + 1 == bytes.size();
        QByteArray token;
        // An equals sign, control characters and bytes above 126 become "=" and two hex digits:
        // "=" gives "=3D" and "é", two bytes in UTF-8, gives "=C3=A9". A space or tab is encoded
        // only at the end of the line, where mail systems may strip it.
        if (c == '=' || c > 126 || (c < 32 && c != '\t') || (last && (c == ' ' || c == '\t')))
            token = "=" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        else
            token = QByteArray(1, static_cast<char>(c));
        // A soft line break ("=" at the end) keeps every line within 76 characters.
        if (current.size() + token.size() > (last ? 76 : 75)) {
            // A whole token moves to the next line, so an escape is not split. With 74 characters
            // held, a three-character token would make 77, so the line closes at 75 including its
            // "=". The last token may fill all 76, as no "=" follows it.
            lines << current + "=";
            current.clear();
        }
        current += token;
    }
    // Empty input still yields one empty line, which keeps blank lines in the message.
    lines << current;
    return lines;
}

// The address is placed between angle brackets in headers and commands, so a bracket would end it
// early and a line break would begin a new header or command.
bool SmtpAddressUsable(const QString& address)
{
    if (address.trimmed().isEmpty())
        return false;
    for (const QChar c : address) {
        if (c.unicode() < 32 || c == u'<' || c == u'>' || c.unicode() == 127)
            return false;
    }
    return true;
}

}  // namespace

SmtpSender::SmtpSender() = default;
SmtpSender::~SmtpSender() = default;

QStringList SmtpSender::BodyLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString normal = text;
    // CR LF pairs go first, since otherwise each would count as two line ends. "a\r\nb\nc" gives
    // three lines, and a final line end gives an empty last line.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    return normal.split(u'\r');
}

QByteArray SmtpSender::MessageText(const SmtpMessage& message, const QDateTime& date, const QString& messageId)
{
    const QByteArray sender = message.sender.toUtf8();
    QByteArray text;
    text += "From: Vantrow's Quillmark <" + sender + ">" + kSmtpCrLf;
    text += "To: <" + sender + ">" + kSmtpCrLf;
    text += "Subject: Bridge Result" + kSmtpCrLf;
    text += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + kSmtpCrLf;
    text += "Message-ID: <" + messageId.toUtf8() + ">" + kSmtpCrLf;
    text += "MIME-Version: 1.0" + kSmtpCrLf;
    text += "Content-Type: text/plain; charset=UTF-8" + kSmtpCrLf;
    text += "Content-Transfer-Encoding: quoted-printable" + kSmtpCrLf;
    text += kSmtpCrLf;
    // Both parts run on as one body, and each line ends in CR LF, so the lone "." that Send adds
    // afterwards stands on its own line.
    for (const QString& part : {message.intro, message.report}) {
        for (const QString& line : BodyLines(part)) {
            // A leading dot is doubled because a line holding only "." ends the message in SMTP;
            // the receiving server removes the extra one.
            for (const QByteArray& encoded : QuotedPrintableLines(line))
                text += (encoded.startsWith('.') ? "." + encoded : encoded) + kSmtpCrLf;
        }
    }
    return text;
}

SmtpSender::Failure SmtpSender::Refusal(Outcome outcome, const QByteArray& reply) const
{
    // The server's own words where it gave any, for they say why.
    if (!reply.trimmed().isEmpty())
        return Failure{outcome, QString::fromUtf8(reply)};
    return Failure{
        outcome, QStringLiteral("The mail server gave an empty reply to command: ") + QString::fromUtf8(lastCommand_)};
}

void SmtpSender::Write(const QByteArray& bytes)
{
    socket_->write(bytes);
    // One deadline covers the whole write, so a server that takes the bytes slowly cannot restart
    // the wait with each portion.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReplyTimeoutMs);
    while (socket_->bytesToWrite() > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !socket_->waitForBytesWritten(static_cast<int>(left.count())))
            throw Failure{failOutcome_,
                          QStringLiteral("Failed to send to the mail server.  ") + socket_->errorString()};
    }
}

// Reads one complete reply, which may span several lines, and returns its code, or 0 when the last
// line does not start with a number. last receives the final line without its line end; lines, if
// given, has every line appended and is not cleared first. One deadline covers the whole reply.
int SmtpSender::ReadReply(QByteArray* last, QList<QByteArray>* lines)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReplyTimeoutMs);
    const auto tooLong = [this] {
        return Failure{failOutcome_, QStringLiteral("The mail server's reply is too long, in answer to command: ")
                                         + QString::fromUtf8(lastCommand_)};
    };
    for (qsizetype count = 1;; ++count) {
        if (count > kSmtpReplyLineLimit)
            throw tooLong();
        while (!socket_->canReadLine()) {
            // Without this check a server sending bytes but no line end would keep filling the
            // buffer until the deadline.
            if (socket_->bytesAvailable() > kSmtpLineLimit)
                throw tooLong();
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !socket_->waitForReadyRead(static_cast<int>(left.count()))) {
                if (socket_->state() != QAbstractSocket::ConnectedState)
                    throw Failure{failOutcome_, QStringLiteral("The mail server closed the connection.")};
                throw Failure{failOutcome_, QStringLiteral("Timed out awaiting server response to command: ")
                                                + QString::fromUtf8(lastCommand_)};
            }
        }
        QByteArray line = socket_->readLine(kSmtpLineLimit + 1);
        // A line cut off by the size limit comes back without its newline, which shows that it was
        // too long.
        if (!line.endsWith('\n'))
            throw tooLong();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (lines)
            *lines << line;
        // A hyphen after the code announces more lines: "250-SIZE" continues and "250 HELP" ends
        // the reply. A line too short to hold that mark also ends it.
        if (line.size() < 4 || line.at(3) != '-') {
            *last = line;
            bool ok = false;
            const int code = line.left(3).toInt(&ok);
            return ok ? code : 0;
        }
    }
}

int SmtpSender::Command(const QByteArray& line, QByteArray* reply, QList<QByteArray>* lines, bool secret)
{
    // Keeps credentials out of error texts. "AUTH PLAIN" with its data becomes "AUTH PLAIN
    // ********"; a bare password line has no space, so indexOf gives -1, left(0) is empty and only
    // the asterisks remain.
    lastCommand_ = secret ? line.left(line.indexOf(' ', 5) + 1) + "********" : line;
    Write(line + kSmtpCrLf);
    return ReadReply(reply, lines);
}

void SmtpSender::Expect(const QByteArray& line, std::initializer_list<int> codes, bool secret)
{
    QByteArray reply;
    const int code = Command(line, &reply, nullptr, secret);
    for (const int expected : codes) {
        if (code == expected)
            return;
    }
    throw Refusal(failOutcome_, reply);
}

void SmtpSender::Connect(const QString& host, quint16 port)
{
    socket_ = std::make_unique<QSslSocket>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(extraCertificates);
    socket_->setSslConfiguration(configuration);
    lastCommand_ = "(connect)";
    bool up = false;
    // Port 465 expects TLS from the first byte, before the greeting. Other ports start in plain
    // text and may be upgraded by StartTls.
    if (port == 465) {
        socket_->connectToHostEncrypted(host, port);
        up = socket_->waitForEncrypted(ReplyTimeoutMs);
    } else {
        socket_->connectToHost(host, port);
        up = socket_->waitForConnected(ReplyTimeoutMs);
    }
    if (!up)
        throw Failure{Outcome::LogOnFailed, QStringLiteral("Error connecting.  ") + socket_->errorString()};
}

void SmtpSender::StartTls()
{
    // The TLS handshake may begin only after the server's 220, because until then it still expects
    // plain commands.
    Expect("STARTTLS", {220});
    socket_->startClientEncryption();
    if (!socket_->waitForEncrypted(ReplyTimeoutMs)) {
        throw Failure{Outcome::LogOnFailed,
                      QStringLiteral("No secure connection to the mail server.  ") + socket_->errorString()};
    }
}

void SmtpSender::LogOn(const SmtpMessage& message, const QList<QByteArray>& capabilities)
{
    // No user name means sending without a log-on. With one, the connection must be encrypted
    // before the credentials go out.
    if (message.user.isEmpty())
        return;
    if (!socket_->isEncrypted()) {
        throw Failure{Outcome::LogOnFailed, QStringLiteral("The mail server offers no secure connection, so the "
                                                           "password was not sent.")};
    }
    QList<QByteArray> mechanisms;
    for (const QByteArray& line : capabilities) {
        // Drops the code and its separator, so "250-AUTH PLAIN LOGIN" yields PLAIN and LOGIN. The
        // "AUTH=" spelling is accepted as well.
        const QByteArray words = line.mid(4).trimmed().toUpper();
        if (words.startsWith("AUTH ") || words.startsWith("AUTH="))
            mechanisms << words.mid(5).split(' ');
    }
    const QByteArray user = message.user.toUtf8();
    const QByteArray password = message.password.toUtf8();
    if (mechanisms.contains("PLAIN")) {
        // PLAIN sends an empty identity, the user and the password, separated by zero bytes, in a
        // single base64 text; 235 means accepted.
        Expect("AUTH PLAIN " + (QByteArray(1, '\0') + user + QByteArray(1, '\0') + password).toBase64(), {235}, true);
    } else if (mechanisms.contains("LOGIN")) {
        // LOGIN asks for user and password in turn, each with a 334, so the order of these three
        // lines is fixed.
        Expect("AUTH LOGIN", {334});
        Expect(user.toBase64(), {334});
        Expect(password.toBase64(), {235}, true);
    } else {
        throw Failure{Outcome::LogOnFailed,
                      QStringLiteral("The mail server offers no log-on this program can use (PLAIN or LOGIN).")};
    }
}

SmtpSender::Outcome SmtpSender::Send(const SmtpMessage& message, QString* failure)
{
    try {
        failOutcome_ = Outcome::LogOnFailed;
        if (!SmtpAddressUsable(message.sender))
            throw Failure{Outcome::SendFailed, QStringLiteral("The sender's email address is not usable.")};
        QString host = message.server.trimmed();
        quint16 port = 587;
        const qsizetype colon = host.lastIndexOf(u':');
        // Splits off a port given after the last colon: "host:465" gives "host" and 465. Text
        // containing "]" is kept whole with port 587, since colons inside a bracketed IPv6 address
        // are not port separators.
        if (colon > 0 && !host.contains(u']')) {
            bool ok = false;
            const uint number = host.mid(colon + 1).toUInt(&ok);
            if (!ok || number == 0 || number > 65535)
                throw Failure{Outcome::LogOnFailed, QStringLiteral("Not a port: ") + host.mid(colon + 1)};
            port = static_cast<quint16>(number);
            host = host.left(colon);
        }
        Connect(host, port);
        QByteArray reply;
        if (ReadReply(&reply) != 220)
            throw Refusal(Outcome::LogOnFailed, reply);
        QByteArray local = QSysInfo::machineHostName().toUtf8();
        if (local.isEmpty())
            local = "localhost";
        QList<QByteArray> capabilities;
        if (Command("EHLO " + local, &reply, &capabilities) != 250)
            throw Refusal(Outcome::LogOnFailed, reply);
        const bool offersTls = std::any_of(capabilities.begin(), capabilities.end(), [](const QByteArray& line) {
            return line.mid(4).trimmed().toUpper() == "STARTTLS";
        });
        if (!socket_->isEncrypted() && offersTls) {
            StartTls();
            // The capabilities must be asked for again after TLS starts, as the server may now
            // offer other log-ons. ReadReply appends, so the old list is emptied first.
            capabilities.clear();
            if (Command("EHLO " + local, &reply, &capabilities) != 250)
                throw Refusal(Outcome::LogOnFailed, reply);
        }
        LogOn(message, capabilities);

        // From here on a failure counts as one of sending, for the log-on is over.
        failOutcome_ = Outcome::SendFailed;
        const QByteArray sender = message.sender.toUtf8();
        Expect("MAIL FROM:<" + sender + ">", {250});
        Expect("RCPT TO:<" + sender + ">", {250, 251});
        Expect("DATA", {354});
        const QString domain = message.sender.section(u'@', -1);
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces) + u'@'
                           + (message.sender.contains(u'@') ? domain : QStringLiteral("quillmark.invalid"));
        // Set by hand because the message goes through Write rather than Command; error texts
        // would otherwise still name DATA.
        lastCommand_ = ".";
        Write(MessageText(message, QDateTime::currentDateTime(), id) + "." + kSmtpCrLf);
        if (ReadReply(&reply) != 250)
            throw Refusal(Outcome::SendFailed, reply);
        // The 250 above means that the server has accepted the message, so a failed QUIT must not
        // turn the result into a failure.
        try {
            Command("QUIT", &reply);
        } catch (const Failure&) {  // the message has gone
        }
        socket_->disconnectFromHost();
        socket_.reset();
        return Outcome::Sent;
    } catch (const Failure& f) {
        if (failure)
            *failure = f.text;
        // The socket does not exist yet when the address or port was refused before Connect.
        if (socket_)
            socket_->abort();
        socket_.reset();
        return f.outcome;
    }
}

}  // namespace qm

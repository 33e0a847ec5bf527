#pragma once
// Direct sending of the results e-mail to the sender's own address through the
// sender's outgoing mail server: EHLO, STARTTLS when the server offers it, AUTH PLAIN
// or LOGIN only over an encrypted connection (a password never crosses in clear),
// MAIL FROM and RCPT TO the sender, the message as UTF-8 quoted-printable text with
// its lines as they are (dot-stuffed), then QUIT. The server box takes "host" or
// "host:port"; port 587 by default, 465 speaks TLS from the start. Every reply is
// waited for at most ReplyTimeoutMs. The calls block their caller.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <initializer_list>
#include <memory>

class QSslSocket;

namespace qm {

struct SmtpMessage {
    QString server;  // "host" or "host:port"
    QString user;    // "" sends no log-in
    QString password;
    QString sender;
    QString intro;  // the director's text put before the report
    QString report;
};

class SmtpSender {
public:
    enum class Outcome { Sent, LogOnFailed, SendFailed };

    SmtpSender();
    ~SmtpSender();

    int ReplyTimeoutMs = 5000;
    // Certificates trusted besides the system's (tests trust their own server's).
    QList<QSslCertificate> extraCertificates;

    // Sends the message; on failure *failure says why (the server's line where it
    // gave one).
    Outcome Send(const SmtpMessage& message, QString* failure);

    // The message as it goes after DATA, lines ended by CR LF, dot-stuffed, without
    // the closing ".".
    static QByteArray MessageText(const SmtpMessage& message, const QDateTime& date, const QString& messageId);
    // The text's lines (CR LF, CR or LF end one), the empty text giving none.
    static QStringList BodyLines(const QString& text);

private:
    struct Failure {
        Outcome outcome;
        QString text;
    };
    void Connect(const QString& host, quint16 port);
    // One reply, all its lines; the last line's code.
    int ReadReply(QByteArray* last, QList<QByteArray>* lines = nullptr);
    // Sends a command line (masked in failures when secret) and reads the reply.
    int Command(const QByteArray& line, QByteArray* reply, QList<QByteArray>* lines = nullptr, bool secret = false);
    // The failure a refusing reply gives: the server's line, or what was asked when
    // the line is empty.
    Failure Refusal(Outcome outcome, const QByteArray& reply) const;
    // A reply with another code fails with the server's line.
    void Expect(const QByteArray& line, std::initializer_list<int> codes, bool secret = false);
    void StartTls();
    void LogOn(const SmtpMessage& message, const QList<QByteArray>& capabilities);
    void Write(const QByteArray& bytes);

    std::unique_ptr<QSslSocket> socket_;
    QByteArray lastCommand_;
    Outcome failOutcome_ = Outcome::LogOnFailed;  // what a failure now counts as
};

}  // namespace qm

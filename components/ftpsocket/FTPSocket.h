#pragma once
// FTPSocket (Portwain): the network client of the system. It keeps one TCP control
// connection and talks a line protocol over it; for FTP it logs in and opens data
// connections to send and fetch files and listings. With AssumeFTP off and no user
// name it is a plain line client (mail). Every call blocks its caller, bounded by
// Timeout; progress comes back as signals raised from inside the call.
//
// Replies are judged by their class: a command the server refuses fails the call
// with the server's reply line (Execute excepted, which leaves judging to the user).
// A failure raises Error 0x80040000 whose source is the ProgID and whose description
// is the last error message. Passwords never reach a signal or an error text: they
// are replaced by "********".

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <initializer_list>

class QSaveFile;

namespace qm {

class FTPSocket : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool PassiveMode READ PassiveMode WRITE setPassiveMode)
    Q_PROPERTY(ushort Port READ Port WRITE setPort)
    Q_PROPERTY(bool Connected READ Connected)
    Q_PROPERTY(int Timeout READ Timeout WRITE setTimeout)
    Q_PROPERTY(QString RemoteFolder READ RemoteFolder WRITE setRemoteFolder)
    Q_PROPERTY(bool Serialised READ Serialised WRITE setSerialised)
    Q_PROPERTY(bool AssumeFTP READ AssumeFTP WRITE setAssumeFTP)
    Q_PROPERTY(int CommandResponseWaitTime READ CommandResponseWaitTime WRITE setCommandResponseWaitTime)

public:
    explicit FTPSocket(QObject* parent = nullptr);
    ~FTPSocket() override;  // closes an open connection

    // Connects and, with a user name, logs in; then "TYPE I" when AssumeFTP is on.
    Q_INVOKABLE void Open(const QString& Host, const QString& Username, const QString& Password);
    // Sends QUIT when logged in, then closes the control connection. Never fails.
    Q_INVOKABLE void Close();
    Q_INVOKABLE void SendFile(const QString& Filename, const QString& TargetFolder);
    Q_INVOKABLE void GetFile(const QString& RemoteFileName, const QString& LocalFolder);
    // The server's listing of the current remote folder.
    Q_INVOKABLE QString Dir();
    // A command typed by a user; succeeds whatever the server replies, which
    // Received reports.
    Q_INVOKABLE void Execute(const QString& Command);
    // Text on the control connection as it stands (framed when Serialised). With
    // Secret the text is masked in the Sent signal.
    Q_INVOKABLE void SendText(const QString& TextToSend, bool Secret = false);
    // Reads the reply lines already waiting, raising Received for each.
    Q_INVOKABLE void Poll();
    // Waits for one line (up to Timeout) and returns it, line end included.
    Q_INVOKABLE QString BlockingRead();
    // Sends a command line without reading a reply.
    Q_INVOKABLE void ExecuteCommandNoReply(const QString& Command, bool Secret = false);

    bool PassiveMode() const { return passive_; }
    void setPassiveMode(bool on) { passive_ = on; }
    ushort Port() const { return port_; }
    void setPort(ushort port);
    bool Connected() const { return control_ >= 0; }
    int Timeout() const { return timeoutMs_; }
    void setTimeout(int ms);
    QString RemoteFolder();
    void setRemoteFolder(const QString& folder);
    bool Serialised() const { return serialised_; }
    void setSerialised(bool on);
    bool AssumeFTP() const { return assumeFtp_; }
    void setAssumeFTP(bool on) { assumeFtp_ = on; }
    int CommandResponseWaitTime() const { return responseWaitMs_; }
    void setCommandResponseWaitTime(int ms) { responseWaitMs_ = ms < 0 ? 0 : ms; }

    // The text of a socket error code ("Connection refused.", "Unrecognised error no ...").
    static QString SocketErrorText(int code);
    // The socket error code of a system error number (ECONNREFUSED gives 10061).
    static int SocketErrorCode(int systemError);
    // The address and port named by a PASV reply; false when it names none.
    static bool ParsePassiveReply(const QByteArray& reply, std::uint32_t* address, std::uint16_t* port);

signals:
    void Sent(const QString& MessageText);
    void Received(const QString& MessageText);
    void DataReceived(const QString& IncomingData);
    void EndOfData(int Failed);
    void DiagnosticMessage(const QString& MessageText);

private:
    using Clock = std::chrono::steady_clock;
    enum class Destination { File, Text, Events };
    enum class LineResult { Line, TimedOut, Failed };
    // The longest reply line taken from a server, its line end included.
    static constexpr qsizetype kMaxReplyLine = 64 * 1024;

    [[noreturn]] void fail();
    [[noreturn]] void fail(const QString& message);
    // Fails with a reply the call did not expect.
    [[noreturn]] void failWithReply(const QByteArray& reply);
    void requireConnected();
    void refuseLineBreaks(std::initializer_list<const QString*> arguments);

    bool sendCommand(const QByteArray& text, bool secret);
    bool sendAll(int fd, const char* data, std::size_t size, int* error);
    bool inputWaiting(int fd, int waitMs);
    bool controlInputReady(int waitMs);
    qint64 receive(char* buffer, std::size_t size, int* error);
    LineResult readLine(Clock::time_point deadline, QByteArray* line);
    bool awaitReply(int timeoutMs, bool logging, QByteArray* reply);
    void commandExpecting(const QByteArray& text, std::initializer_list<int> codes, bool secret = false);
    void expectReply(std::initializer_list<int> codes);
    bool isFinalReplyLine(const QByteArray& line);

    void openDataConnection(const QByteArray& command);
    int connectTo(std::uint32_t address, std::uint16_t port, int* error);
    void receiveData(Destination destination, QByteArray* text, QSaveFile* file);
    void finishTransfer();
    void closeData();
    void closeSocket(int& fd);

    int control_ = -1;
    int listening_ = -1;
    int data_ = -1;
    bool ftpLogin_ = false;
    ushort port_ = 21;
    int timeoutMs_ = 30000;
    bool passive_ = false;
    bool assumeFtp_ = true;
    bool serialised_ = false;
    int responseWaitMs_ = 1000;

    QByteArray lastCommand_;  // as Sent reported it
    QByteArray lastReply_;
    QString lastError_;
    QByteArray pending_;        // received text after the last complete line
    QByteArray multiLineCode_;  // "xyz" while inside a multi-line reply
    // Framed reception: raw bytes waiting to be split into frames.
    QByteArray frameBuffer_;
};

}  // namespace qm

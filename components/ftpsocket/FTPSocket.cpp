/*
 * Talks FTP, or plain lines when no user name is given, over blocking IPv4 sockets. Commands leave
 * through sendCommand on the control connection; answers come back through receive and readLine,
 * which collect bytes in pending_, and awaitReply joins lines into replies. A transfer opens its
 * data connection with openDataConnection, moves the bytes, closes that connection and only then
 * waits for the closing reply, so replies stay in step with commands. lastError_, lastCommand_ and
 * lastReply_ are shared by all steps, and fail throws whatever lastError_ holds. Open comes before
 * any command or transfer.
 */
#include "components/ftpsocket/FTPSocket.h"

#include "platform/Error.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace qm {
namespace {

const QString kSource = QStringLiteral("Portwain.FTPSocket.1");
// Holds eight frames of the largest size: 8 x (6 + 255) = 2,088 bytes.
constexpr int kFrameBufferSize = 2088;
// Applies to frames received, whose sixth byte is the payload length. SendText builds its frames
// differently: two zero bytes, the length, the payload and two more zero bytes.
constexpr int kFrameHeader = 6;
constexpr int kMaxFramePayload = 255;

QString Hex8(quint32 value)
{
    return QString::asprintf("%08X", value);
}

// A password or other secret as Sent and error texts show it: the verb stays, the
// rest becomes asterisks.
QByteArray Masked(const QByteArray& text)
{
    // "PASS abc" becomes "PASS" and eight asterisks, a fixed number that does not show the
    // secret's length. Text without a blank is replaced whole, as there is no verb to tell apart
    // from the secret.
    const qsizetype blank = text.indexOf(' ');
    return (blank >= 0 ? text.left(blank + 1) : QByteArray()) + "********\r\n";
}

QByteArray WithLineEnd(const QByteArray& text)
{
    return text.endsWith("\r\n") ? text : text + "\r\n";
}

// The three digits at the start as a number, so "226 Done" gives 2, 22, 226. A shorter line, or
// one with anything else in those places, gives -1, which matches no expected code.
int ReplyCode(const QByteArray& line)
{
    if (line.size() < 3)
        return -1;
    int code = 0;
    for (int i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return -1;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

QString WithoutLineEnd(const QByteArray& line)
{
    QByteArray text = line;
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return QString::fromUtf8(text);
}

// The file-name part of a path: after its last "/", ":" or backslash.
QString NamePart(const QString& path)
{
    // Stays -1 when there is no separator, so mid(0) returns the whole path. A path ending in a
    // separator gives an empty name.
    qsizetype cut = -1;
    for (QChar separator : {QChar(u'/'), QChar(u':'), QChar(u'\\')})
        cut = std::max(cut, path.lastIndexOf(separator));
    return path.mid(cut + 1);
}

// Turns a getaddrinfo result into the Winsock number that SocketErrorText has words for.
// EAI_SYSTEM means that the cause is in errno, and a code not listed becomes 11003.
int AddressInfoErrorCode(int error)
{
    switch (error) {
    case EAI_NONAME:
        return 11001;
    case EAI_AGAIN:
        return 11002;
    case EAI_FAIL:
        return 11003;
#ifdef EAI_NODATA
    case EAI_NODATA:
        return 11004;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
        return 11004;
#endif
    case EAI_SYSTEM:
        return FTPSocket::SocketErrorCode(errno);
    default:
        return 11003;
    }
}

void SetSendTimeout(int fd, int ms)
{
    timeval tv{};
    // Split because tv_usec must stay below one million: 20,500 ms becomes 20 s and 500,000
    // microseconds.
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// The address of the far end, or of this end when peer is false. An address that is not IPv4
// counts as failure, since callers read it as a sockaddr_in.
bool SocketAddress(int fd, bool peer, sockaddr_in* address)
{
    socklen_t size = sizeof *address;
    const int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(address), &size)
                        : getsockname(fd, reinterpret_cast<sockaddr*>(address), &size);
    return rc == 0 && address->sin_family == AF_INET;
}

// Puts back a value when the scope ends, however it ends.
template <typename T>
class Restore {
public:
    // The old value is saved in the initialiser list, before the body overwrites the target.
    Restore(T& target, T value) : target_(target), saved_(target) { target_ = value; }
    ~Restore() { target_ = saved_; }
    // A copy would put the old value back a second time, at the end of its own scope.
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& target_;
    T saved_;
};

}  // namespace

FTPSocket::FTPSocket(QObject* parent) : QObject(parent) {}

FTPSocket::~FTPSocket()
{
    // Close sends QUIT and raises signals, and an exception leaving a destructor would end the
    // program.
    try {
        Close();
    } catch (...) {  // a destructor raises nothing
    }
}

// ---- Errors ----

void FTPSocket::fail()
{
    // Does not return. Callers must have set lastError_ first, and code after a call to fail
    // relies on not being reached.
    throw Error::User(kSource, lastError_);
}

void FTPSocket::fail(const QString& message)
{
    lastError_ = message;
    fail();
}

// Looks only at the descriptor. A connection the server has dropped passes here and shows up at
// the next send or read.
void FTPSocket::requireConnected()
{
    if (control_ < 0)
        fail(QStringLiteral("Not connected."));
}

// Arguments that go into a command line may not hold its line end: they would end
// the command early and start another.
void FTPSocket::refuseLineBreaks(std::initializer_list<const QString*> arguments)
{
    for (const QString* argument : arguments) {
        if (argument->contains(u'\r') || argument->contains(u'\n') || argument->contains(QChar(0)))
            fail(QStringLiteral("Carriage return, line feed or null character in an argument."));
    }
}

// Maps errno to the Winsock numbers used in the error texts. A value not listed is passed on as it
// is: ENOMEM, 12 on Linux, is then told as "Unrecognised error no 0000000C".
int FTPSocket::SocketErrorCode(int systemError)
{
    switch (systemError) {
    case EINTR:
        return 10004;
    case EACCES:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EAGAIN:
        return 10035;
    case EINPROGRESS:
        return 10036;
    case EALREADY:
        return 10037;
    case EBADF:
    case ENOTSOCK:
        return 10038;
    case EMSGSIZE:
        return 10040;
    case EOPNOTSUPP:
        return 10045;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ENETRESET:
        return 10052;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
        return 10054;
    case ENOBUFS:
        return 10055;
    case EISCONN:
        return 10056;
    case ENOTCONN:
        return 10057;
    // sendAll suppresses the signal for a closed peer, so EPIPE arrives here as an ordinary error
    // and shares the text for a connection shut down.
    case EPIPE:
    case ESHUTDOWN:
        return 10058;
    case ETIMEDOUT:
        return 10060;
    case ECONNREFUSED:
        return 10061;
    case EHOSTUNREACH:
        return 10065;
    default:
        return systemError;
    }
}

QString FTPSocket::SocketErrorText(int code)
{
    switch (code) {
    case 10004:
        return QStringLiteral("Cancelled by WSACancelBlockingCall().");
    case 10013:
        return QStringLiteral("SO_BROADCAST not enabled.");
    case 10014:
        return QStringLiteral("Name or NameLen error.");
    case 10022:
        return QStringLiteral("Invalid socket.");
    case 10035:
        return QStringLiteral("Non blocking socket and connection cannot be completed immediately.");
    case 10036:
        return QStringLiteral("Blocking sockets call in progress.");
    case 10037:
        return QStringLiteral("Non blocking connect call in progress.");
    case 10038:
        return QStringLiteral("Descriptor is not a socket.");
    case 10040:
        return QStringLiteral("Message too long.");
    case 10045:
        return QStringLiteral("Operation not supported.");
    case 10047:
        return QStringLiteral("Specified family not supported on this socket.");
    case 10048:
        return QStringLiteral("Local socket address in use.");
    case 10049:
        return QStringLiteral("Invalid remote address.");
    case 10050:
        return QStringLiteral("Network subsystem failure.");
    case 10051:
        return QStringLiteral("Network unreachable.");
    case 10052:
        return QStringLiteral("Connection broken (keepalive detected failure).");
    case 10053:
        return QStringLiteral("Connection aborted.");
    case 10054:
        return QStringLiteral("Connection reset.");
    case 10055:
        return QStringLiteral("No buffer space.");
    case 10056:
        return QStringLiteral("Socket already connected.");
    case 10057:
        return QStringLiteral("Not connected.");
    case 10058:
        return QStringLiteral("Connection shut down.");
    case 10060:
        return QStringLiteral("Timed out.");
    case 10061:
        return QStringLiteral("Connection refused.");
    case 10065:
        return QStringLiteral("Host unreachable.");
    case 10093:
        return QStringLiteral("WSA not initialised.");
    case 11001:
        return QStringLiteral("Host not found.");
    case 11002:
        return QStringLiteral("Non authoritative host or server failure.");
    case 11003:
        return QStringLiteral("Non recoverable error.");
    case 11004:
        return QStringLiteral("Valid name but no record of requested type.");
    default:
        break;
    }
    // Code 10099, for example, gives "Unrecognised error no 00002773 (WSABASEERR + 99)"; below
    // 10000 the part in brackets is left out.
    QString text = QStringLiteral("Unrecognised error no ") + Hex8(static_cast<quint32>(code));
    if (code >= 10000)
        text += QStringLiteral(" (WSABASEERR + %1)").arg(code - 10000);
    return text;
}

// Searches the reply for six numbers from 0 to 255 joined by commas, whatever text stands around
// them. The first four make the address and the last two the port: 19,137 is 19 x 256 + 137 =
// 5001. Both outputs are written only when the function returns true.
bool FTPSocket::ParsePassiveReply(const QByteArray& reply, std::uint32_t* address, std::uint16_t* port)
{
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    qsizetype from = 0;
    for (;;) {
        // A comma counts as a possible start only when a digit stands right before it, which
        // passes over commas in the server's wording.
        qsizetype comma = reply.indexOf(',', from);
        while (comma > 0 && !isDigit(reply[comma - 1]))
            comma = reply.indexOf(',', comma + 1);
        if (comma <= 0)
            return false;
        // Steps back from the comma to the first digit of the number before it.
        qsizetype at = comma;
        while (at > 0 && isDigit(reply[at - 1]))
            --at;
        unsigned values[6];
        bool parsed = true;
        for (int i = 0; i < 6 && parsed; ++i) {
            const qsizetype start = at;
            unsigned value = 0;
            // Stops as soon as the value passes 255, so a long run of digits cannot overflow:
            // "2560" ends at 256 and is refused.
            while (at < reply.size() && isDigit(reply[at]) && value <= 255)
                value = value * 10 + static_cast<unsigned>(reply[at++] - '0');
            parsed = at > start && value <= 255;
            // The first five numbers need a comma after them; the sixth may be followed by
            // anything or by the end of the reply.
            if (parsed && i < 5)
                parsed = at < reply.size() && reply[at++] == ',';
            values[i] = value;
        }
        // The loop ends early on a failure and leaves later values unset, so they are read only
        // here, when all six were filled.
        if (parsed) {
            *address = (values[0] << 24) | (values[1] << 16) | (values[2] << 8) | values[3];
            *port = static_cast<std::uint16_t>((values[4] << 8) | values[5]);
            return true;
        }
        // This group did not fit, so the search goes on behind its first comma.
        from = comma + 1;
    }
}

// ---- Properties ----

void FTPSocket::setPort(ushort port)
{
    // Setting the port it already has is allowed while connected.
    if (Connected() && port != port_)
        fail(QStringLiteral("Cannot change port whilst connected."));
    port_ = port;
}

void FTPSocket::setTimeout(int ms)
{
    // Kept between half a second and five minutes: 100 becomes 500, and 400,000 becomes 300,000.
    timeoutMs_ = ms <= 500 ? 500 : (ms > 300000 ? 300000 : ms);
}

void FTPSocket::setSerialised(bool on)
{
    serialised_ = on;
    // Bytes left from earlier framed reading would be taken for the start of the next frame and
    // shift all the lengths after it.
    if (on)
        frameBuffer_.clear();
}

QString FTPSocket::RemoteFolder()
{
    requireConnected();
    lastError_.clear();
    commandExpecting("PWD", {257});
    // The folder is the text between the first two quotation marks of the reply, which
    // commandExpecting leaves in lastReply_: 257 "/pub" gives /pub. Without a second mark the
    // reply is refused.
    const qsizetype open = lastReply_.indexOf('"');
    const qsizetype close = open >= 0 ? lastReply_.indexOf('"', open + 1) : -1;
    if (close < 0)
        fail(QStringLiteral("Illegal response from server."));
    return QString::fromUtf8(lastReply_.mid(open + 1, close - open - 1));
}

void FTPSocket::setRemoteFolder(const QString& folder)
{
    refuseLineBreaks({&folder});
    requireConnected();
    lastError_.clear();
    QString path = folder;
    // Lets callers write a folder with backslashes; the command carries forward slashes.
    path.replace(u'\\', u'/');
    commandExpecting("CWD " + path.toUtf8(), {250});
}

// ---- The control connection ----

bool FTPSocket::sendAll(int fd, const char* data, std::size_t size, int* error)
{
    // SendText does not test the connection itself and relies on this to report "Not connected."
    if (fd < 0) {
        *error = 10057;
        return false;
    }
    SetSendTimeout(fd, timeoutMs_);  // a peer that stops reading fails the send in time
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a closed peer an
        // EPIPE error instead of a signal that would end the program.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        // An interrupted call is repeated. EAGAIN on a blocking socket means that the send timeout
        // ran out, so it is reported as timed out.
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            *error = SocketErrorCode(errno == EAGAIN ? ETIMEDOUT : errno);
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// The text must already carry its line end. On failure this sets lastError_ and returns false
// without throwing, so Close can use it on a broken connection. lastCommand_ keeps the masked form
// of a secret, because timeout and refusal messages quote it.
bool FTPSocket::sendCommand(const QByteArray& text, bool secret)
{
    int error = 0;
    if (!sendAll(control_, text.constData(), static_cast<std::size_t>(text.size()), &error)) {
        lastError_ = QStringLiteral("Command error ") + SocketErrorText(error);
        return false;
    }
    lastCommand_ = secret ? Masked(text) : text;
    emit Sent(QString::fromUtf8(lastCommand_));
    return true;
}

// Also true when the peer has closed or the socket is in error, since poll reports those as well;
// the recv that follows then tells which. A negative wait becomes 0, as poll would take it to mean
// forever.
bool FTPSocket::inputWaiting(int fd, int waitMs)
{
    if (fd < 0)
        return false;
    pollfd p{fd, POLLIN, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, waitMs < 0 ? 0 : waitMs);
    } while (rc < 0 && errno == EINTR);
    return rc > 0;
}

// Bytes from the control connection: as they come, or in framed mode the payloads
// of the frames received so far. -2: nothing complete yet.
qint64 FTPSocket::receive(char* buffer, std::size_t size, int* error)
{
    // Returns the number of bytes, 0 when the server has closed the connection, or -1 with error
    // set.
    if (!serialised_) {
        const ssize_t n = ::recv(control_, buffer, size, 0);
        if (n < 0)
            *error = SocketErrorCode(errno);
        return n;
    }
    const qsizetype room = kFrameBufferSize - frameBuffer_.size();
    // Reads only when a whole frame of 261 bytes fits. With less room the buffer already holds at
    // least 1,828 bytes, so a complete frame is there to be taken out first.
    if (room > 260) {
        char raw[kFrameBufferSize];
        const ssize_t n = ::recv(control_, raw, static_cast<std::size_t>(room), 0);
        if (n <= 0) {
            if (n < 0)
                *error = SocketErrorCode(errno);
            return n;
        }
        frameBuffer_.append(raw, n);
    }
    std::size_t given = 0;
    while (given < size && frameBuffer_.size() >= kFrameHeader) {
        // Read as unsigned, or lengths above 127 could come out negative.
        const auto length = static_cast<unsigned char>(frameBuffer_[kFrameHeader - 1]);
        // The rest of this frame has not arrived; what is here stays for the next call.
        if (frameBuffer_.size() < kFrameHeader + length)
            break;
        // With 200 bytes in the frame and 50 wanted, 50 are copied and cut out behind the header,
        // and the length byte becomes 150. The next call then finds an ordinary frame.
        const std::size_t take = std::min<std::size_t>(length, size - given);
        std::memcpy(buffer + given, frameBuffer_.constData() + kFrameHeader, take);
        given += take;
        if (take == length) {
            frameBuffer_.remove(0, kFrameHeader + length);
        } else {  // the reader wants less: the rest of the payload stays as a shorter frame
            frameBuffer_.remove(kFrameHeader, static_cast<qsizetype>(take));
            frameBuffer_[kFrameHeader - 1] = static_cast<char>(length - take);
        }
    }
    return given > 0 ? static_cast<qint64>(given) : -2;
}

bool FTPSocket::controlInputReady(int waitMs)
{
    // Data already taken from the socket is tested first, because poll knows nothing of it and
    // would wait for bytes that may not come.
    if (pending_.contains('\n'))
        return true;
    if (serialised_ && frameBuffer_.size() >= kFrameHeader
        && frameBuffer_.size() >= kFrameHeader + static_cast<unsigned char>(frameBuffer_[kFrameHeader - 1]))
        return true;
    return inputWaiting(control_, waitMs);
}

// Returns the next line with its line feed, reading more input until the deadline. After a timeout
// the part received stays in pending_, so a later call can complete the line.
FTPSocket::LineResult FTPSocket::readLine(Clock::time_point deadline, QByteArray* line)
{
    int errors = 0;
    for (;;) {
        const qsizetype end = pending_.indexOf('\n');
        if (end >= 0 && end < kMaxReplyLine) {
            *line = pending_.left(end + 1);
            pending_.remove(0, end + 1);
            return LineResult::Line;
        }
        // Covers a line feed that comes too late and one that has not come at all; the second test
        // keeps pending_ from growing without limit.
        if (end >= 0 || pending_.size() >= kMaxReplyLine) {
            // No server sends such a line: what follows it cannot be trusted either.
            pending_.clear();
            lastError_ = QStringLiteral("Reply line from server longer than %1 characters.").arg(kMaxReplyLine);
            return LineResult::Failed;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Past the deadline the wait is 0, so input that has already arrived is still read.
        if (!controlInputReady(static_cast<int>(std::max<qint64>(left, 0))))
            return LineResult::TimedOut;
        char buffer[1024];
        int error = 0;
        const qint64 n = receive(buffer, sizeof buffer, &error);
        if (n == -2) {
            // Parts of a frame can keep arriving without completing a line, so the deadline is
            // tested here too.
            if (Clock::now() >= deadline)
                return LineResult::TimedOut;
            continue;
        }
        if (n == 0) {  // the server closed the connection
            // A last line without a line feed is still handed over. The next call finds pending_
            // empty and reports the closed connection.
            if (!pending_.isEmpty()) {
                *line = pending_;
                pending_.clear();
                return LineResult::Line;
            }
            lastError_ = QStringLiteral("Connection closed by server.");
            return LineResult::Failed;
        }
        if (n < 0) {
            lastError_ = QStringLiteral("Error response 0x") + Hex8(static_cast<quint32>(error))
                         + QStringLiteral(" from recv call on socket.");
            // The count covers the whole call: three errors are retried half a second apart, and
            // the fourth fails.
            if (++errors > 3)
                return LineResult::Failed;
            lastError_ += QStringLiteral("  Retrying...");
            emit DiagnosticMessage(lastError_);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            continue;
        }
        pending_.append(buffer, static_cast<qsizetype>(n));
    }
}

// A multi-line reply opens with "xyz-" and closes with "xyz "; the lines between
// are anything. Only the closing line (or a one-line reply) is final.
bool FTPSocket::isFinalReplyLine(const QByteArray& line)
{
    const int code = ReplyCode(line);
    // The opening code is kept between calls, so Poll can meet the start of a reply in one call
    // and its end in another. After "230-Welcome" a line such as "226 text" is not final, but "230
    // Logged in" is. The size test keeps line[3] within a line of just three characters.
    if (!multiLineCode_.isEmpty()) {
        if (code >= 0 && line.startsWith(multiLineCode_) && (line.size() == 3 || line[3] != '-')) {
            multiLineCode_.clear();
            return true;
        }
        return false;
    }
    if (code >= 0 && line.size() > 3 && line[3] == '-') {
        multiLineCode_ = line.left(3);
        return false;
    }
    // A line without a code is final as well, which lets a plain line server be read through the
    // same path.
    return true;
}

// Reads lines until a final reply, raising Received for it when logging.
bool FTPSocket::awaitReply(int timeoutMs, bool logging, QByteArray* reply)
{
    // One deadline for the whole reply, so a server sending many lines cannot stretch the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        QByteArray line;
        switch (readLine(deadline, &line)) {
        case LineResult::TimedOut:
            // The command is named as typed, without the line end it was sent with.
            lastError_ = QStringLiteral("Timed out awaiting server response to command: ")
                         + QString::fromUtf8(lastCommand_).chopped(lastCommand_.endsWith("\r\n") ? 2 : 0);
            return false;
        case LineResult::Failed:
            return false;
        case LineResult::Line:
            break;
        }
        // Set for every line and so left holding the final one, which RemoteFolder, Open and
        // openDataConnection read afterwards.
        lastReply_ = line;
        if (isFinalReplyLine(line)) {
            if (logging)
                emit Received(QString::fromUtf8(line));
            *reply = line;
            return true;
        }
    }
}

// Waits for one reply and throws unless its code is in the list. A timeout or a lost connection
// throws too, with the text awaitReply has set.
void FTPSocket::expectReply(std::initializer_list<int> codes)
{
    QByteArray reply;
    if (!awaitReply(timeoutMs_, true, &reply))
        fail();
    const int code = ReplyCode(reply);
    for (int expected : codes) {
        if (code == expected)
            return;
    }
    failWithReply(reply);
}

// A refusal is told in the server's own words; a blank line says nothing, so the
// command it answered (or the missing welcome) is named instead.
void FTPSocket::failWithReply(const QByteArray& reply)
{
    const QString text = WithoutLineEnd(reply);
    if (!text.trimmed().isEmpty())
        fail(text);
    // Open empties lastCommand_, so an empty one here means that nothing has been sent yet and the
    // blank line stood in place of the welcome.
    if (lastCommand_.isEmpty())
        fail(QStringLiteral("No welcome message from server."));
    fail(QStringLiteral("Empty response from server to command: ")
         + QString::fromUtf8(lastCommand_).chopped(lastCommand_.endsWith("\r\n") ? 2 : 0));
}

// Adds the line end itself, so the text must come without one; callers pass user input through
// refuseLineBreaks first.
void FTPSocket::commandExpecting(const QByteArray& text, std::initializer_list<int> codes, bool secret)
{
    if (!sendCommand(text + "\r\n", secret))
        fail();
    expectReply(codes);
}

// ---- Open and close ----

void FTPSocket::Open(const QString& Host, const QString& Username, const QString& Password)
{
    if (Connected())
        fail(QStringLiteral("Already connected."));
    refuseLineBreaks({&Host, &Username, &Password});
    lastError_.clear();
    lastCommand_.clear();
    const QString host = Host.trimmed();
    // Logging in may take longer than a command.
    Restore<int> loginTimeout(timeoutMs_, std::max(timeoutMs_, 20000));

    addrinfo hints{};
    // IPv4 only: the code below casts to sockaddr_in, and PORT and PASV carry four-byte addresses.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int lookup = getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found);
    if (lookup != 0 || !found) {
        fail(QStringLiteral("gethostbyname(") + host + QStringLiteral(") failed.  ")
             + SocketErrorText(AddressInfoErrorCode(lookup)));
    }
    // Copied out before the list is freed. Only the first address found is tried.
    const std::uint32_t address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);

    int error = 0;
    const int fd = connectTo(address, port_, &error);
    if (fd < 0) {
        // The sign tells which step failed, and abs gives back the code itself.
        fail((error < 0 ? QStringLiteral("Unable to obtain socket.  ") : QStringLiteral("Error connecting.  "))
             + SocketErrorText(std::abs(error)));
    }
    control_ = fd;
    // Anything left from an earlier connection would be read as this server's answer.
    pending_.clear();
    multiLineCode_.clear();
    frameBuffer_.clear();
    // The user name decides the mode: without one there is no welcome, no login and no QUIT.
    ftpLogin_ = !Username.isEmpty();

    if (ftpLogin_) {
        QByteArray welcome;
        if (!awaitReply(timeoutMs_, true, &welcome)) {
            // No command has been sent yet, so the usual timeout text would name an empty one.
            if (lastError_.startsWith(QStringLiteral("Timed out")))
                lastError_ = QStringLiteral("No welcome message from server.");
            fail();
        }
        if (ReplyCode(welcome) != 220)
            failWithReply(welcome);
        commandExpecting("USER " + Username.toUtf8(), {230, 331});
        // 331 asks for a password; 230 means that the user is logged in already, and PASS is left
        // out.
        if (ReplyCode(lastReply_) == 331)
            commandExpecting("PASS " + Password.toUtf8(), {230, 202}, true);
        lastError_.clear();
    }
    if (assumeFtp_) {
        if (ftpLogin_) {
            // Binary type, so the server sends and stores file bytes without converting line ends.
            commandExpecting("TYPE I", {200});
        } else {
            // A plain line client reads whatever answer comes, as it comes.
            if (!sendCommand("TYPE I\r\n", false))
                fail();
            QByteArray ignored;
            awaitReply(responseWaitMs_, true, &ignored);
            lastError_.clear();
        }
    }
}

void FTPSocket::Close()
{
    // QUIT is sent only after a login, and its answer is awaited only if the send worked, for at
    // most responseWaitMs_. Whatever goes wrong with it is dropped, since lastError_ is cleared at
    // the end.
    if (control_ >= 0 && ftpLogin_ && sendCommand("QUIT\r\n", false)) {
        QByteArray ignored;
        awaitReply(responseWaitMs_, true, &ignored);
    }
    closeData();
    closeSocket(listening_);
    closeSocket(control_);
    ftpLogin_ = false;
    pending_.clear();
    multiLineCode_.clear();
    frameBuffer_.clear();
    lastError_.clear();
}

void FTPSocket::closeSocket(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // The caller's variable is reset, so a second close cannot hit a descriptor number that has
    // since been given to something else.
    fd = -1;
}

void FTPSocket::closeData()
{
    closeSocket(data_);
}

// A connected stream socket, or -1 with error set: negative when no socket could be
// had, positive when the connection failed. The wait is bounded by Timeout.
int FTPSocket::connectTo(std::uint32_t address, std::uint16_t port, int* error)
{
    // Opened non-blocking so that connect returns at once and poll can bound the wait.
    // Close-on-exec keeps child processes from inheriting the connection.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = -SocketErrorCode(errno);
        return -1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(address);
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (rc < 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        do {
            rc = ::poll(&p, 1, timeoutMs_);
        } while (rc < 0 && errno == EINTR);
        // The socket becomes writable on failure as well as on success, so SO_ERROR has to be
        // asked for the outcome. A poll result of 0 is a timeout, and a negative one is poll's own
        // error.
        int soError = 0;
        socklen_t size = sizeof soError;
        if (rc == 0)
            soError = ETIMEDOUT;
        else if (rc < 0)
            soError = errno;
        else
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &size);
        // Put into errno so that the one branch below serves a connect that failed at once and one
        // that failed later.
        errno = soError;
        rc = soError == 0 ? 0 : -1;
    }
    if (rc < 0) {
        *error = SocketErrorCode(errno);
        ::close(fd);
        return -1;
    }
    // Back to blocking: sendAll takes EAGAIN for an expired send timeout, which holds only on a
    // blocking socket.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    SetSendTimeout(fd, timeoutMs_);
    return fd;
}

// ---- Data connections ----

void FTPSocket::openDataConnection(const QByteArray& command)
{
    // On return data_ is connected and the server's 125 or 150 has been read. Passive mode sends
    // PASV, connects and then sends the command; active mode listens, sends PORT, sends the
    // command and accepts the server's connection. On any failure both data sockets are closed and
    // the error goes on to the caller.
    requireConnected();
    sockaddr_in peer{};
    if (!SocketAddress(control_, true, &peer))
        fail(QStringLiteral("Not connected."));
    try {
        if (passive_) {
            commandExpecting("PASV", {227});
            std::uint32_t named = 0;
            std::uint16_t port = 0;
            if (!ParsePassiveReply(lastReply_, &named, &port)) {
                fail(QStringLiteral("Server returned illegal response \"") + WithoutLineEnd(lastReply_)
                     + QStringLiteral("\" to PASV mode request."));
            }
            // The data connection goes to the server already talked to, whatever
            // address the reply names.
            int error = 0;
            data_ = connectTo(ntohl(peer.sin_addr.s_addr), port, &error);
            if (data_ < 0) {
                fail((error < 0 ? QStringLiteral("Unable to obtain data socket. ")
                                : QStringLiteral("Unable to bind data socket. "))
                     + SocketErrorText(std::abs(error)));
            }
            commandExpecting(command, {125, 150});
            return;
        }

        if (listening_ < 0) {
            auto failListening = [this](const char* what) {
                // Taken before closeSocket, which may change errno.
                const int code = SocketErrorCode(errno);
                closeSocket(listening_);
                fail(QString::fromLatin1(what) + SocketErrorText(code));
            };
            listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (listening_ < 0)
                failListening("Unable to obtain listening socket. ");
            sockaddr_in local{};
            // The server is told the local address of the control connection, one it already
            // exchanges data with.
            if (!SocketAddress(control_, false, &local))
                failListening("Unable to get main socket name. ");
            // Port 0 lets the system choose a free one; the address is asked for after bind to
            // learn which.
            local.sin_port = 0;
            if (::bind(listening_, reinterpret_cast<sockaddr*>(&local), sizeof local) < 0)
                failListening("Unable to bind. ");
            sockaddr_in bound{};
            if (!SocketAddress(listening_, false, &bound))
                failListening("Unable to get socket name. ");
            if (::listen(listening_, 1) < 0)
                failListening("Unable to listen. ");
            const std::uint32_t a = ntohl(local.sin_addr.s_addr);
            const std::uint16_t p = ntohs(bound.sin_port);
            // The port goes as its high and low byte: 5001 is sent as 19,137, since 19 x 256 + 137
            // = 5001.
            const QByteArray portCommand = QByteArray("PORT ") + QByteArray::number(a >> 24) + ','
                                           + QByteArray::number((a >> 16) & 255) + ','
                                           + QByteArray::number((a >> 8) & 255) + ',' + QByteArray::number(a & 255)
                                           + ',' + QByteArray::number(p >> 8) + ',' + QByteArray::number(p & 255);
            if (!sendCommand(portCommand + "\r\n", false))
                fail();
            QByteArray reply;
            if (!awaitReply(timeoutMs_, true, &reply))
                fail();
            if (!reply.startsWith("200"))
                fail(QStringLiteral("Port command failed."));
        }
        commandExpecting(command, {125, 150});

        // Only the server talked to may connect, and only within the timeout.
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
        while (data_ < 0) {
            // Worked out anew each time round, so connections that are turned away do not extend
            // the wait.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || !inputWaiting(listening_, static_cast<int>(left)))
                fail(QStringLiteral("Failed to get data socket. ") + SocketErrorText(10060));
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const int fd = ::accept4(listening_, reinterpret_cast<sockaddr*>(&from), &size, SOCK_CLOEXEC);
            if (fd < 0) {
                // The call was interrupted, or the caller gave up before it was accepted; neither
                // ends the wait for the server.
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                fail(QStringLiteral("Failed to get data socket. ") + SocketErrorText(SocketErrorCode(errno)));
            }
            if (from.sin_family != AF_INET || from.sin_addr.s_addr != peer.sin_addr.s_addr) {
                ::close(fd);
                continue;
            }
            data_ = fd;
            SetSendTimeout(data_, timeoutMs_);
        }
        // One connection is all a transfer needs. The next one listens on a new port and sends a
        // new PORT.
        closeSocket(listening_);
    } catch (...) {
        closeData();
        closeSocket(listening_);
        throw;
    }
}

// After a failed transfer the server's reply to it is read and dropped, so it is not
// taken for the answer to the next command.
void FTPSocket::finishTransfer()
{
    // Kept because awaitReply may overwrite lastError_. The function ends by throwing this first
    // error, so callers do not continue after it.
    const QString error = lastError_;
    QByteArray ignored;
    awaitReply(responseWaitMs_, true, &ignored);
    fail(error);
}

// Reads data_ until the server closes it. Text uses only text, File only file, and Events neither,
// so the unused pointers may be null. Failures throw after the data connection is closed and, for
// Events, after EndOfData.
void FTPSocket::receiveData(Destination destination, QByteArray* text, QSaveFile* file)
{
    QString error;
    // Lives across the loop because a character of several bytes may be split between two reads;
    // the decoder keeps the first part for the next one.
    QStringDecoder decoder(QStringDecoder::Utf8);
    for (;;) {
        // A server may pause; only a silence as long as the timeout ends the transfer.
        if (!inputWaiting(data_, timeoutMs_)) {
            error = QStringLiteral("No data returned.");
            break;
        }
        char buffer[1024];
        const ssize_t n = ::recv(data_, buffer, sizeof buffer, 0);
        // The server marks the end by closing the data connection, which looks the same when it
        // breaks off early; the 226 or 250 awaited at the end tells the two apart.
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = QStringLiteral("Failed to get data. ") + SocketErrorText(SocketErrorCode(errno));
            break;
        }
        if (destination == Destination::File) {
            // A short write counts as an error, as the file would have a gap.
            if (file->write(buffer, n) != n) {
                error = QStringLiteral("File write error ") + Hex8(static_cast<quint32>(file->error()));
                break;
            }
        } else if (destination == Destination::Text) {
            text->append(buffer, n);
        } else {
            emit DataReceived(decoder.decode(QByteArrayView(buffer, n)));
        }
    }
    closeData();
    // Raised before the closing reply is read, so 0 speaks for the data alone; a refusal in that
    // reply still throws afterwards.
    if (destination == Destination::Events)
        emit EndOfData(error.isEmpty() ? 0 : 1);
    if (!error.isEmpty()) {
        lastError_ = error;
        finishTransfer();
    }
    expectReply({226, 250});
}

// ---- Transfers ----

void FTPSocket::SendFile(const QString& Filename, const QString& TargetFolder)
{
    refuseLineBreaks({&Filename, &TargetFolder});
    requireConnected();
    lastError_.clear();
    QString remote = TargetFolder;
    // Folder "in" and file "/home/a.txt" give "in/a.txt". An empty folder gives the bare name,
    // which the server places in its current folder.
    if (!remote.isEmpty() && !remote.endsWith(u'\\') && !remote.endsWith(u'/'))
        remote += u'/';
    remote += NamePart(Filename);

    // Opened before the data connection, so a file that cannot be read costs no exchange with the
    // server.
    QFile local(Filename);
    if (!local.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Failed to create/open ") + Filename + QStringLiteral(".  ") + local.errorString());
    const QByteArray stor = "STOR " + remote.toUtf8();
    openDataConnection(stor);
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 n = local.read(chunk.data(), chunk.size());
        if (n < 0) {
            // Closed first, so that the server sees the end of the data and sends the reply
            // finishTransfer is about to read.
            closeData();
            lastError_ = QStringLiteral("Failed to send file ") + QString::fromUtf8(stor) + QStringLiteral(".  ")
                         + local.errorString();
            finishTransfer();
        }
        if (n == 0)
            break;
        int error = 0;
        if (!sendAll(data_, chunk.constData(), static_cast<std::size_t>(n), &error)) {
            closeData();
            lastError_ = QStringLiteral("Failed to send file ") + QString::fromUtf8(stor) + QStringLiteral(".  ")
                         + SocketErrorText(error);
            finishTransfer();
        }
    }
    // Closing tells the server that the file is complete. Waiting for the reply with the
    // connection still open would leave both sides waiting.
    closeData();
    expectReply({226, 250});
}

void FTPSocket::GetFile(const QString& RemoteFileName, const QString& LocalFolder)
{
    refuseLineBreaks({&RemoteFileName, &LocalFolder});
    requireConnected();
    lastError_.clear();
    QString path = LocalFolder;
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    // Only the name part of the remote path is used: "pub/a.txt" fetched into "/tmp" is written to
    // "/tmp/a.txt".
    path += NamePart(RemoteFileName);

    // The fetched file replaces the old one only once the whole of it has arrived.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Failed to create/open ") + path + QStringLiteral(".  ") + file.errorString());
    // This call and receiveData throw on failure, which skips the commit; QSaveFile then discards
    // what was written and the old file stays.
    openDataConnection("RETR " + RemoteFileName.toUtf8());
    receiveData(Destination::File, nullptr, &file);
    if (!file.commit())
        fail(QStringLiteral("Failed to create/open ") + path + QStringLiteral(".  ") + file.errorString());
}

QString FTPSocket::Dir()
{
    requireConnected();
    lastError_.clear();
    openDataConnection("LIST");
    QByteArray listing;
    receiveData(Destination::Text, &listing, nullptr);
    // Decoded in one piece after the last read, so a character split between reads comes out
    // whole.
    return QString::fromUtf8(listing);
}

// ---- Commands typed by a user and plain text ----

void FTPSocket::Execute(const QString& Command)
{
    requireConnected();
    lastError_.clear();
    // Kept as typed for a command passed on to the server; the tidied copy below serves only to
    // recognise the words and their argument.
    const QByteArray typed = Command.toUtf8();
    QString normal = Command;
    normal.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
    normal = normal.simplified();
    const qsizetype blank = normal.indexOf(u' ');
    const QString verb = blank < 0 ? normal : normal.left(blank);
    const QString argument = blank < 0 ? QString() : normal.mid(blank + 1).trimmed();

    if (assumeFtp_) {
        struct Word {
            const char* word;
            int minimum;
        };
        // The number is the fewest letters accepted: "asc" stands for ascii, but "bi" matches
        // nothing and quit must be typed in full. Longer input such as "binary" does not match
        // either and goes to the server as typed.
        static constexpr Word kWords[] = {{"bin", 3}, {"ascii", 3}, {"rhelp", 3}, {"dir", 3},
                                          {"cd", 2},  {"bye", 3},   {"quit", 4}};
        const char* matched = nullptr;
        for (const Word& w : kWords) {
            const QString word = QString::fromLatin1(w.word);
            if (verb.size() >= w.minimum && verb.size() <= word.size() && word.startsWith(verb, Qt::CaseInsensitive)) {
                matched = w.word;
                break;
            }
        }
        if (matched) {
            const QByteArray name(matched);
            if (name == "bye" || name == "quit") {
                Close();
                return;
            }
            if (name == "dir") {
                // Two separate blocks, so that EndOfData is raised once: here when the connection
                // could not be opened, and by receiveData itself when reading has begun. Neither
                // failure reaches the caller as an exception.
                try {
                    openDataConnection("LIST");
                } catch (const Error&) {
                    emit EndOfData(1);
                    return;
                }
                try {
                    receiveData(Destination::Events, nullptr, nullptr);
                } catch (const Error&) {  // reported by EndOfData
                }
                return;
            }
            QByteArray line = name == "bin"     ? QByteArray("TYPE I")
                              : name == "ascii" ? QByteArray("TYPE A")
                              : name == "rhelp" ? QByteArray("HELP")
                                                : QByteArray("CWD");
            // "cd pub" becomes "CWD pub", while bin and ascii ignore an argument. Carriage returns
            // and line feeds were turned into blanks above, so the argument cannot start a second
            // command.
            if ((name == "rhelp" || name == "cd") && !argument.isEmpty())
                line += ' ' + argument.toUtf8();
            if (!sendCommand(line + "\r\n", false))
                fail();
            // Any answer will do, a refusal included: it is shown through Received, and only a
            // timeout or a lost connection throws.
            QByteArray reply;
            if (!awaitReply(timeoutMs_, true, &reply))
                fail();
            return;
        }
    }
    // A password typed by the user never shows in Sent or in an error.
    const bool secret = verb.compare(QStringLiteral("pass"), Qt::CaseInsensitive) == 0;
    if (!sendCommand(WithLineEnd(typed), secret))
        fail();
    QByteArray reply;
    if (!awaitReply(timeoutMs_, true, &reply))
        fail();
}

// Sends the text exactly as given, with no line end added, and does not wait for an answer.
void FTPSocket::SendText(const QString& TextToSend, bool Secret)
{
    lastError_.clear();
    const QByteArray text = TextToSend.toUtf8();
    int error = 0;
    bool sent = true;
    if (!serialised_) {
        sent = sendAll(control_, text.constData(), static_cast<std::size_t>(text.size()), &error);
    } else {
        // 600 bytes go as frames of 255, 255 and 90, since the length has one byte. An empty text
        // sends no frame, and a failed send ends the loop.
        for (qsizetype at = 0; sent && at < text.size(); at += kMaxFramePayload) {
            const qsizetype n = std::min<qsizetype>(kMaxFramePayload, text.size() - at);
            QByteArray frame(2, '\0');
            frame.append(static_cast<char>(n));
            frame.append(text.constData() + at, n);
            frame.append(2, '\0');
            sent = sendAll(control_, frame.constData(), static_cast<std::size_t>(frame.size()), &error);
        }
    }
    if (!sent)
        fail(QStringLiteral("Command error ") + SocketErrorText(error));
    lastCommand_ = Secret ? Masked(text) : text;
    emit Sent(QString::fromUtf8(lastCommand_));
}

// Hands over whatever the server has sent, until it stays silent for responseWaitMs_; each line
// gets a fresh wait. Without a connection it does nothing. Lines inside a longer reply only update
// lastReply_, and Received is raised for the final one.
void FTPSocket::Poll()
{
    if (control_ < 0)
        return;
    for (;;) {
        QByteArray line;
        const LineResult result = readLine(Clock::now() + std::chrono::milliseconds(responseWaitMs_), &line);
        if (result == LineResult::TimedOut)
            return;
        if (result == LineResult::Failed)
            fail();
        lastReply_ = line;
        if (isFinalReplyLine(line))
            emit Received(QString::fromUtf8(line));
    }
}

// Returns one line with its line end, without joining longer replies or raising Received.
QString FTPSocket::BlockingRead()
{
    requireConnected();
    QByteArray line;
    switch (readLine(Clock::now() + std::chrono::milliseconds(timeoutMs_), &line)) {
    case LineResult::TimedOut:
        // fail throws, so this case does not run on into the next.
        fail(QStringLiteral("Timeout waiting for data"));
    case LineResult::Failed:
        fail();
    case LineResult::Line:
        break;
    }
    lastReply_ = line;
    return QString::fromUtf8(line);
}

// The answer stays unread. The caller has to fetch it with Poll or BlockingRead, or the next
// command will take it for its own.
void FTPSocket::ExecuteCommandNoReply(const QString& Command, bool Secret)
{
    lastError_.clear();
    const QByteArray text = WithLineEnd(Command.toUtf8());
    const qsizetype blank = Command.indexOf(u' ');
    // The first word alone is compared, so a password command is masked even when the caller did
    // not set Secret.
    const bool password =
        Command.left(blank < 0 ? Command.size() : blank).compare(QStringLiteral("pass"), Qt::CaseInsensitive) == 0;
    if (!sendCommand(text, Secret || password))
        fail();
}

}  // namespace qm

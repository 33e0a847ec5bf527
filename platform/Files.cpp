/*
 * Replaces whole files by way of a temporary file beside the target, renames a file without
 * overwriting another, reads files up to a limit, and converts numbers to and from little-endian
 * bytes. The path form of the writer goes through AtomicWriter and QSaveFile, while the folder
 * form takes the same steps with system calls on an open descriptor. In both, the data must be
 * written out before the rename, which is the moment the target changes. The reader checks the
 * bytes left before it moves its position; the writer just appends.
 */
#include "platform/Files.h"

#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {
const QString kWriter = QStringLiteral("AtomicWriter");
}

void WriteFileAtomically(const QString& path, const QByteArray& data)
{
    AtomicWriter w(path);
    w.write(data);
    w.commit();
}

namespace {

// A temporary file beside name in the folder, made new; its name is set, or -1 with errno.
int CreateBeside(int folder, const QByteArray& name, QByteArray& temporary, unsigned mode)
{
    // O_EXCL makes openat refuse a name already in use, so a clash only draws another random name;
    // any other error ends the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryNameBeside(name);
        const int fd =
            ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAllTo(int fd, const QByteArray& data)
{
    const char* from = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // A write may take only part: of 10 bytes, 4 taken leave from 4 further on and left at 6.
        const ssize_t n = ::write(fd, from, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A result of zero sets no errno, and the caller builds its message and error number
            // from it.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        from += n;
        left -= n;
    }
    return true;
}

}  // namespace

// Seven digits are enough because 36^6 is 2,176,782,336, below 2^32, and 36^7 is above it.
QByteArray TemporaryNameBeside(const QByteArray& name)
{
    // A 32-bit number in base 36: one to seven letters or digits.
    return name + ".tmp" + QByteArray::number(QRandomGenerator::system()->generate(), 36);
}

QString TargetOfTemporary(const QString& name)
{
    // The first group is greedy, so only the last suffix is cut: "a.tmp1.tmpz9" gives "a.tmp1".
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.tmp[a-z0-9]{1,7}$"));
    const QRegularExpressionMatch match = temporary.match(name);
    return match.hasMatch() ? match.captured(1) : QString();
}

void WriteFileAtomicallyAt(int folder, const QString& name, const QString& path, const QByteArray& data,
                           unsigned newMode)
{
    const QByteArray target = QFile::encodeName(name);
    // A slash, "." or ".." would lead the calls below out of the folder or to a folder itself.
    if (target.isEmpty() || target.contains('/') || target == "." || target == "..")
        throw Error(err::PathFileAccessError, kWriter,
                    QStringLiteral("Cannot write the file %1: not a plain name in its folder").arg(path));
    QByteArray temporary;
    const int fd = CreateBeside(folder, target, temporary, newMode);
    if (fd < 0)
        throw Error(
            err::PathFileAccessError, kWriter,
            QStringLiteral("Cannot write the file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // The file keeps the mode of the one it replaces, as the path writer's does.
    struct stat before {};
    bool written = WriteAllTo(fd, data);
    // A missing target makes fstatat fail, which is no error here: the mode from the creation
    // stays. The mask 07777 drops the file type and keeps the permission, set-id and sticky bits.
    if (written && ::fstatat(folder, target.constData(), &before, 0) == 0 && S_ISREG(before.st_mode))
        written = ::fchmod(fd, before.st_mode & 07777) == 0;
    // Synced before the rename, so that a crash cannot leave the target's name on data that never
    // reached the disk. The && chain stops at the first failure, keeping its errno for the next
    // line.
    written = written && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (written && ::renameat(folder, temporary.constData(), folder, target.constData()) == 0)
        return;
    // With everything written it was the rename that failed, and its errno must be taken before
    // unlinkat can change it.
    const int failure = written ? errno : error;
    ::unlinkat(folder, temporary.constData(), 0);
    throw Error(
        failure == ENOSPC ? err::DeviceIOError : err::PathFileAccessError, kWriter,
        QStringLiteral("Cannot write the file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(failure))));
}

AtomicWriter::AtomicWriter(const QString& path) : path_(path), file_(path)
{
    if (!file_.open(QIODevice::WriteOnly)) {
        throw Error(err::PathFileAccessError, kWriter,
                    QStringLiteral("Cannot write the file %1: %2").arg(path, file_.errorString()));
    }
}

AtomicWriter::~AtomicWriter()
{
    if (!committed_)
        file_.cancelWriting();
}

void WriteAll(QIODevice& device, const QString& path, const char* data, qsizetype size)
{
    // A device may take part of the bytes at a time; it has failed when it takes none.
    while (size > 0) {
        const qint64 written = device.write(data, size);
        if (written <= 0)
            throw Error(err::DeviceIOError, kWriter,
                        QStringLiteral("Cannot write the file %1: %2").arg(path, device.errorString()));
        data += written;
        size -= static_cast<qsizetype>(written);
    }
}

void AtomicWriter::write(const char* data, qsizetype size)
{
    try {
        WriteAll(file_, path_, data, size);
    } catch (const Error&) {
        // After this, QSaveFile refuses to commit, so a caller that catches the Error cannot put a
        // partial file in place.
        file_.cancelWriting();
        throw;
    }
}

void AtomicWriter::write(const QByteArray& data)
{
    write(data.constData(), data.size());
}

void AtomicWriter::commit()
{
    // A buffered write that the system cuts short (a file-size limit, a full disk)
    // can pass unreported; the temporary file must hold every byte before it replaces
    // the target. Writes through device() count as well: the position is past every
    // byte written.
    const bool flushed = file_.flush();
    // With 1000 bytes written and 600 in the file, size is below pos and the target is left alone.
    if (!flushed || file_.size() < file_.pos()) {
        const QString why = flushed ? QStringLiteral("the file was cut short") : file_.errorString();
        file_.cancelWriting();
        throw Error(err::DeviceIOError, kWriter, QStringLiteral("Cannot write the file %1: %2").arg(path_, why));
    }
    if (!file_.commit()) {
        throw Error(err::DeviceIOError, kWriter,
                    QStringLiteral("Cannot write the file %1: %2").arg(path_, file_.errorString()));
    }
    committed_ = true;
}

QByteArray ReadWholeFile(const QString& path, qint64 maxBytes)
{
    QFile f(path);
    if (!f.exists())
        throw Error(err::FileNotFound, QStringLiteral("ReadWholeFile"), QStringLiteral("File not found: %1").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(err::PermissionDenied, QStringLiteral("ReadWholeFile"),
                    QStringLiteral("Cannot read the file %1: %2").arg(path, f.errorString()));
    if (f.size() > maxBytes)
        throw Error(err::PathFileAccessError, QStringLiteral("ReadWholeFile"),
                    QStringLiteral("The file %1 is too large to be read (%2 bytes)").arg(path).arg(f.size()));
    // Read in pieces into a buffer sized from the file, so that what is returned
    // holds the file and no more, whatever the limit.
    QByteArray data;
    data.reserve(std::clamp<qint64>(f.size(), 0, maxBytes));
    std::array<char, 64 * 1024> piece;
    for (;;) {
        const qint64 n = f.read(piece.data(), static_cast<qint64>(piece.size()));
        if (n < 0)
            throw Error(err::DeviceIOError, QStringLiteral("ReadWholeFile"),
                        QStringLiteral("Cannot read the file %1: %2").arg(path, f.errorString()));
        if (n == 0)
            break;
        // Checked again because a file can grow after the size test: with a limit of 100000, a
        // full piece of 65536 and then one of 40000 make 105536, refused before the append.
        if (data.size() + n > maxBytes)
            throw Error(err::PathFileAccessError, QStringLiteral("ReadWholeFile"),
                        QStringLiteral("The file %1 is too large to be read").arg(path));
        data.append(piece.data(), n);
    }
    data.squeeze();
    return data;
}

void BinaryReader::ThrowPastEnd(qint64 count) const
{
    throw Error(err::InputPastEndOfFile, QStringLiteral("BinaryReader"),
                QStringLiteral("Input past end of file: %1 bytes wanted at offset %2, %3 left")
                    .arg(count)
                    .arg(pos_)
                    .arg(remaining()));
}

void BinaryReader::seek(qint64 pos)
{
    // A position equal to the size is allowed and means the end; a later read of one byte or more
    // raises there.
    if (pos < 0 || pos > data_.size())
        throw Error(err::InputPastEndOfFile, QStringLiteral("BinaryReader"),
                    QStringLiteral("Input past end of file: seek to %1 of %2").arg(pos).arg(data_.size()));
    pos_ = pos;
}

quint8 BinaryReader::readU8()
{
    require(1);
    return static_cast<quint8>(data_[pos_++]);
}

qint32 BinaryReader::readI32()
{
    return static_cast<qint32>(readU32());
}

quint32 BinaryReader::readU32()
{
    require(4);
    const quint32 v = qFromLittleEndian<quint32>(data_.constData() + pos_);
    pos_ += 4;
    return v;
}

float BinaryReader::readFloat()
{
    const quint32 bits = readU32();
    float f;
    // Copies the bit pattern rather than converting the number: 0x3F800000 becomes 1.0.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double BinaryReader::readDouble()
{
    require(8);
    const quint64 bits = qFromLittleEndian<quint64>(data_.constData() + pos_);
    pos_ += 8;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

QByteArray BinaryReader::readBytes(qint64 count)
{
    // Also refuses a negative count, which mid would take as everything to the end.
    require(count);
    QByteArray out = data_.mid(pos_, count);
    pos_ += count;
    return out;
}

QByteArrayView BinaryReader::readView(qint64 count)
{
    require(count);
    const QByteArrayView out(data_.constData() + pos_, count);
    pos_ += count;
    return out;
}

QByteArray BinaryReader::readUpTo(qint64 count)
{
    // A negative count becomes 0, and 10 wanted with 4 left gives 4.
    const qint64 n = qBound<qint64>(0, count, remaining());
    QByteArray out = data_.mid(pos_, n);
    pos_ += n;
    return out;
}

void BinaryWriter::writeU8(quint8 v)
{
    data_.append(static_cast<char>(v));
}
void BinaryWriter::writeI16(qint16 v)
{
    // -2 becomes 65534 and is stored as FE FF, which readI16 turns back into -2.
    writeU16(static_cast<quint16>(v));
}
void BinaryWriter::writeU16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    data_.append(b, 2);
}
void BinaryWriter::writeI32(qint32 v)
{
    writeU32(static_cast<quint32>(v));
}
void BinaryWriter::writeU32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    data_.append(b, 4);
}
void BinaryWriter::writeFloat(float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    writeU32(bits);
}
void BinaryWriter::writeDouble(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToLittleEndian(bits, b);
    data_.append(b, 8);
}
void BinaryWriter::writeBytes(const QByteArray& bytes)
{
    // No length is stored, so a reader must learn the count some other way.
    data_.append(bytes);
}

int RenameWithoutReplacing(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to)
{
    if (::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    // Only errors that can mean the call or its flag is not supported lead to the fallback;
    // others, such as EEXIST, go to the caller.
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    // linkat fails with EEXIST when the new name is taken, so this path does not replace a file
    // either.
    if (::linkat(fromFolder, from.constData(), toFolder, to.constData(), 0) != 0)
        return errno;
    if (::unlinkat(fromFolder, from.constData(), 0) != 0) {
        const int unlinkError = errno;
        // Both names hold it now: the new one goes again, so that it stands once.
        ::unlinkat(toFolder, to.constData(), 0);
        return unlinkError;
    }
    return 0;
}

}  // namespace qm

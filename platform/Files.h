#pragma once
// Whole-file writing that never leaves a half-written file behind, and bounded
// little-endian binary reading and writing for the program's archives.

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include <map>

namespace qm {

// The texts of a binary file that its 8-bit strings hold only in part, each by the
// file offset of the string that holds its code-page form (program/foundation/Archive.h).
using FullTexts = std::map<qint64, QString>;

// Writes a file atomically: the data goes to a temporary file beside the target,
// which replaces the target only when everything was written. On any failure the
// old file is left as it was and an Error (source "AtomicWriter") is raised.
void WriteFileAtomically(const QString& path, const QByteArray& data);
// The same for a file named relative to an open folder's descriptor (name: one plain
// component); the temporary file lies beside it in that folder, and the file keeps the
// mode of the one it replaces. path names the file in the Error.
// newMode: the mode of a file made new (less the umask).
void WriteFileAtomicallyAt(int folder, const QString& name, const QString& path, const QByteArray& data,
                           unsigned newMode = 0666);
// The name of a temporary file the writer above makes beside name, the one plain
// component: the name, ".tmp", then up to seven letters or digits.
QByteArray TemporaryNameBeside(const QByteArray& name);
// The name a temporary file of that writer (a plain name) was to be renamed to; "" when
// name is not one.
QString TargetOfTemporary(const QString& name);

// Where whole files go. The program writes them atomically; a test puts a store
// that fails part-way in the way.
class FileStore {
public:
    virtual ~FileStore() = default;
    // Raises an Error when the file could not be written whole.
    virtual void WriteWhole(const QString& path, const QByteArray& data) = 0;
    // The same for a file named relative to an open folder's descriptor, which path names
    // as a whole; a store that knows no descriptors writes path.
    virtual void WriteWholeAt(int folder, const QString& name, const QString& path, const QByteArray& data)
    {
        (void)folder;
        (void)name;
        WriteWhole(path, data);
    }
};

class AtomicFileStore : public FileStore {
public:
    void WriteWhole(const QString& path, const QByteArray& data) override { WriteFileAtomically(path, data); }
    void WriteWholeAt(int folder, const QString& name, const QString& path, const QByteArray& data) override
    {
        WriteFileAtomicallyAt(folder, name, path, data);
    }
};

// Gives a file a new name without ever replacing what stands under it: renameat2 with
// RENAME_NOREPLACE, or, where the file system lacks it, a second link and the removal of
// the first; never a copy, so the file's one set of bytes only changes name. Names are
// relative to the folder descriptors (AT_FDCWD: the working folder); a link is renamed
// as itself, never followed. Returns 0 or the errno; on a failure both names are as
// they were.
int RenameWithoutReplacing(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to);

// Writes every byte to an open device; when the device takes fewer (a full disk),
// raises the same Error as the atomic writer, naming the path.
void WriteAll(QIODevice& device, const QString& path, const char* data, qsizetype size);

// The same, for writers that produce their output piece by piece.
class AtomicWriter {
public:
    explicit AtomicWriter(const QString& path);  // opens; raises on failure
    ~AtomicWriter();                             // discards unless committed
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    void write(const QByteArray& data);
    void write(const char* data, qsizetype size);
    QIODevice& device() { return file_; }
    void commit();  // replaces the target; raises on failure

private:
    QString path_;
    QSaveFile file_;
    bool committed_ = false;
};

// Reads a whole file, refusing one larger than maxBytes (Error: file too large),
// or a missing one (File not found).
QByteArray ReadWholeFile(const QString& path, qint64 maxBytes = 64 * 1024 * 1024);

// Sequential little-endian reader over bytes in memory. Reading past the end raises
// Error(InputPastEndOfFile, "BinaryReader", ...) instead of inventing zeros, and
// leaves the position unchanged.
class BinaryReader {
public:
    explicit BinaryReader(QByteArray data) : data_(std::move(data)) {}

    qint64 position() const { return pos_; }
    qint64 size() const { return data_.size(); }
    qint64 remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }
    void seek(qint64 pos);

    quint8 readU8();
    // Inline: a results file is read two bytes at a time.
    qint16 readI16() { return static_cast<qint16>(readU16()); }
    quint16 readU16()
    {
        require(2);
        const quint16 v = qFromLittleEndian<quint16>(data_.constData() + pos_);
        pos_ += 2;
        return v;
    }
    qint32 readI32();
    quint32 readU32();
    float readFloat();
    double readDouble();
    QByteArray readBytes(qint64 count);
    // The same bytes without a copy; valid while the reader lives.
    QByteArrayView readView(qint64 count);
    // Up to count bytes: fewer when the data ends first (never raises).
    QByteArray readUpTo(qint64 count);
    // Raises unless count bytes remain; for checking a stored count before reading it.
    void require(qint64 count) const
    {
        if (count < 0 || count > remaining()) [[unlikely]]
            ThrowPastEnd(count);
    }
    // The full texts of the strings read from these bytes; none by default.
    void setFullTexts(const FullTexts* texts) { fullTexts_ = texts; }
    const FullTexts* fullTexts() const { return fullTexts_; }

private:
    [[noreturn]] void ThrowPastEnd(qint64 count) const;

    QByteArray data_;
    qint64 pos_ = 0;
    const FullTexts* fullTexts_ = nullptr;
};

// Little-endian writer into memory.
class BinaryWriter {
public:
    void writeU8(quint8 v);
    void writeI16(qint16 v);
    void writeU16(quint16 v);
    void writeI32(qint32 v);
    void writeU32(quint32 v);
    void writeFloat(float v);
    void writeDouble(double v);
    void writeBytes(const QByteArray& bytes);
    const QByteArray& data() const { return data_; }
    QByteArray take() { return std::move(data_); }

    // Where the full texts of the strings written go, by their offset in the file whose
    // byte base this writer's first byte will be; nowhere by default.
    void keepFullTexts(FullTexts* texts, qint64 base = 0)
    {
        fullTexts_ = texts;
        base_ = base;
    }
    FullTexts* fullTexts() const { return fullTexts_; }
    // The offset in the file of the next byte written.
    qint64 fileOffset() const { return base_ + data_.size(); }

private:
    QByteArray data_;
    FullTexts* fullTexts_ = nullptr;
    qint64 base_ = 0;
};

}  // namespace qm

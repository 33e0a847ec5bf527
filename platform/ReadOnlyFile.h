#pragma once
// A file named by its path and opened for reading alone. Nothing it offers opens the file
// again in another mode or hands out its device, so a source that may read files but
// never write them (the table of scripts/symbol-rules.tsv lets no other open there)
// names its files through it.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

namespace qm {

// At most limit bytes of device from its position, read in pieces up to its end: a small
// file read under a large bound costs no buffer of the bound's size.
QByteArray ReadBounded(QIODevice& device, qint64 limit);

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Closes any file open, then opens path for reading; text turns "\r\n" into "\n".
    // False when it cannot be opened (errorString, error say why).
    bool open(const QString& path, bool text = false);
    void close() { file_.close(); }

    qint64 read(char* data, qint64 maxSize) { return file_.read(data, maxSize); }
    // At most maxSize bytes from the position: every read is bounded.
    QByteArray read(qint64 maxSize) { return ReadBounded(file_, maxSize); }
    bool seek(qint64 position) { return file_.seek(position); }
    qint64 pos() const { return file_.pos(); }
    // The size of the file open, or of the file last named when none is.
    qint64 size() const { return file_.size(); }
    QString errorString() const { return file_.errorString(); }
    QFileDevice::FileError error() const { return file_.error(); }

private:
    QFile file_;
};

}  // namespace qm

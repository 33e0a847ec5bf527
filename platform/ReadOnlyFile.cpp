#include "platform/ReadOnlyFile.h"

#include <algorithm>

namespace qm {

QByteArray ReadBounded(QIODevice& device, qint64 limit)
{
    // Pieces from a page on, each as large as what was read so far, up to a bound of their own.
    constexpr qint64 kFirstPiece = 4096;
    constexpr qint64 kLargestPiece = 1024 * 1024;
    QByteArray bytes;
    while (bytes.size() < limit) {
        const qint64 pieceSize = std::clamp<qint64>(bytes.size(), kFirstPiece, kLargestPiece);
        const QByteArray piece = device.read(std::min<qint64>(limit - bytes.size(), pieceSize));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    return bytes;
}

bool ReadOnlyFile::open(const QString& path, bool text)
{
    file_.close();
    file_.setFileName(path);
    return file_.open(text ? QIODevice::ReadOnly | QIODevice::Text : QIODevice::ReadOnly);
}

}  // namespace qm

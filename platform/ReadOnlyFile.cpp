#include "platform/ReadOnlyFile.h"

#include <algorithm>

namespace qm {

QByteArray ReadBounded(QIODevice& device, qint64 limit)
{
    constexpr qint64 kPiece = 64 * 1024;
    QByteArray bytes;
    while (bytes.size() < limit) {
        const QByteArray piece = device.read(std::min<qint64>(limit - bytes.size(), kPiece));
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

/*
 * Turns raw bytes into a property map: BagOf cuts them into records, ValueOf picks each value's
 * type and Take fills the fixed-width numbers.
 */
#include "tests/fuzz/PropertyBags.h"

#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstring>

namespace qm::fuzz {

namespace {

template <class T>
T Take(const QByteArray& bytes)
{
    // Zeroed first, so missing bytes read as zero; surplus bytes are ignored.
    T value{};
    std::memcpy(&value, bytes.constData(), std::min(sizeof value, static_cast<size_t>(bytes.size())));
    return value;
}

QVariant ValueOf(uint8_t kind, const QByteArray& bytes)
{
    switch (kind % 9) {
    case 0:
        return bytes.isEmpty() ? false : (bytes[0] & 1) != 0;
    case 1:
        return Take<qint16>(bytes);
    case 2:
        return Take<qint32>(bytes);
    case 3:
        return Take<quint32>(bytes);
    case 4:
        return Take<double>(bytes);
    case 5:
        return Take<qint64>(bytes);
    case 6:
        return Text1252(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    case 7:
        return bytes;
    default:
        return QVariant();
    }
}

}  // namespace

// The key byte is taken modulo the number of keys, so keys must not be empty. With three keys, the
// bytes 4, 7, 2, A, B store A, B as a QByteArray under keys[1]; a repeated key keeps its last
// value.
QVariantMap BagOf(const uint8_t* data, size_t size, std::span<const char* const> keys)
{
    QVariantMap bag;
    size_t at = 0;
    while (at + 3 <= size) {
        const char* key = keys[data[at] % keys.size()];
        const uint8_t kind = data[at + 1];
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        bag.insert(QString::fromLatin1(key), ValueOf(kind, Bytes(data + at + 3, length)));
        at += 3 + length;
    }
    return bag;
}

}  // namespace qm::fuzz

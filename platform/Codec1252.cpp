#include "platform/Codec1252.h"

#include <array>

namespace qm::cp1252 {

namespace {

// Bytes 0x80-0x9F; undefined positions keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QChar ToChar(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

bool ToByte(QChar ch, unsigned char* byte)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        *byte = static_cast<unsigned char>(u);
        return true;
    }
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u) {
            *byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    *byte = '?';
    return false;
}

QString Decode(const char* data, qsizetype size)
{
    QString out;
    if (size > 0)
        out = QString(size, Qt::Uninitialized);  // one allocation, nothing to copy
    else
        out.resize(size);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = ToChar(static_cast<unsigned char>(data[i]));
    return out;
}

QString Decode(const QByteArray& bytes)
{
    return Decode(bytes.constData(), bytes.size());
}

QByteArray Encode(const QString& text)
{
    QByteArray out;
    AppendEncoded(out, text);
    return out;
}

void AppendEncoded(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* dst = out.data() + start;
    const QChar* src = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Most text is plain ASCII, the same byte in both.
        if (src[i].unicode() < 0x80) {
            dst[i] = static_cast<char>(src[i].unicode());
            continue;
        }
        unsigned char b;
        ToByte(src[i], &b);
        dst[i] = static_cast<char>(b);
    }
}

}  // namespace qm::cp1252

#include "program/foundation/Archive.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"

#include <algorithm>

namespace qm {

void ArchiveString(BinaryWriter& file, const QString& text)
{
    if (text.size() > 32767)
        throw Error::Overflow(QStringLiteral("ArchiveString"));
    const auto length = static_cast<qint16>(text.size());
    ArchiveInteger(file, length);
    ArchiveChars(file, text, length);
}

void ArchiveChars(BinaryWriter& file, const QString& text, qint16 count)
{
    const qsizetype n = count < 0 ? text.size() : count;
    for (qsizetype i = 0; i < n; ++i) {
        if (i >= text.size())
            throw Error::Runtime(err::InvalidProcedureCall, QStringLiteral("ArchiveChars"));
        unsigned char byte = '?';
        cp1252::ToByte(text.at(i), &byte);
        file.writeU8(byte);
    }
}

void ArchiveInteger(BinaryWriter& file, qint16 value)
{
    file.writeI16(value);
}

QString RestoreString(BinaryReader& file)
{
    const qint16 length = file.readI16();
    return RestoreChars(file, length, true);
}

QString RestoreChars(BinaryReader& file, qint16 count, bool ignoreEnd)
{
    if (count <= 0)
        return QString();
    if (ignoreEnd) {
        const QByteArrayView bytes = file.readView(count);
        return cp1252::Decode(bytes.data(), bytes.size());
    }
    return cp1252::Decode(file.readUpTo(count));
}

QString RestoredTexts::Restore(BinaryReader& file)
{
    const qint16 length = file.readI16();
    if (length <= 0)
        return QString();
    const QByteArrayView bytes = file.readView(length);
    // Plain ASCII reads the same in any code page, so it compares with what is kept
    // byte for character; anything else is decoded afresh.
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return cp1252::Decode(bytes.data(), bytes.size());
    // The texts are short (a contract, a lead card): compared in place.
    auto same = [&bytes](const QString& kept) {
        if (kept.size() != bytes.size())
            return false;
        const QChar* characters = kept.constData();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (characters[i].unicode() != static_cast<unsigned char>(bytes[i]))
                return false;
        return true;
    };
    for (const QString& kept : recent_)
        if (same(kept))
            return kept;
    QString made = cp1252::Decode(bytes.data(), bytes.size());
    recent_[next_] = made;
    next_ = (next_ + 1) % recent_.size();
    return made;
}

}  // namespace qm

/*
 * Writes and reads strings as a 16-bit length followed by one code-page byte per character. A text
 * the code page cannot hold is written in a readable form, and its full form goes into the
 * writer's FullTexts, if it has one, under the offset of the string. Reading looks up the same
 * offset and prefers the full text. RestoredTexts does this too, and also reuses recently decoded
 * ASCII texts.
 */
#include "program/foundation/Archive.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"

#include <algorithm>

namespace qm {

namespace {

constexpr qsizetype kLongestString = 32767;

// The full text of the string that begins at offset, when the reader holds one.
const QString* FullTextAt(const BinaryReader& file, qint64 offset)
{
    const FullTexts* texts = file.fullTexts();
    if (!texts)
        return nullptr;
    const auto found = texts->find(offset);
    return found == texts->end() ? nullptr : &found->second;
}

}  // namespace

void ArchiveString(BinaryWriter& file, const QString& text)
{
    if (text.size() > kLongestString)
        throw Error::Overflow(QStringLiteral("ArchiveString"));
    if (cp1252::Fits(text)) {
        const auto length = static_cast<qint16>(text.size());
        ArchiveInteger(file, length);
        ArchiveChars(file, text, length);
        return;
    }
    const QString readable = cp1252::Readable(text);
    if (readable.size() > kLongestString)
        throw Error::Overflow(QStringLiteral("ArchiveString"));
    // The offset has to be taken before the length is written, because RestoreString looks a text
    // up by the position where its length begins.
    if (FullTexts* texts = file.fullTexts())
        texts->insert_or_assign(file.fileOffset(), text);
    const auto length = static_cast<qint16>(readable.size());
    ArchiveInteger(file, length);
    ArchiveChars(file, readable, length);
}

void ArchiveChars(BinaryWriter& file, const QString& text, qint16 count)
{
    // A negative count means the whole text. A count beyond the text raises an error only after
    // the characters there are have been written: 5 for a text of 3 fails at the fourth.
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
    const qint64 offset = file.position();
    const qint16 length = file.readI16();
    // The stored form is read even when a full text replaces it, so that the reader moves on to
    // whatever follows the string.
    QString stored = RestoreChars(file, length, true);
    if (const QString* full = FullTextAt(file, offset))
        return *full;
    return stored;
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
    const qint64 offset = file.position();
    const qint16 length = file.readI16();
    if (length <= 0)
        return QString();
    const QByteArrayView bytes = file.readView(length);
    if (const QString* full = FullTextAt(file, offset))
        return *full;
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
    // A hit returns the kept QString, which shares its characters instead of allocating them
    // again.
    for (const QString& kept : recent_)
        if (same(kept))
            return kept;
    QString made = cp1252::Decode(bytes.data(), bytes.size());
    recent_[next_] = made;
    // The slots are filled in turn and the index returns to 0 after the last, so a new text
    // displaces the one kept longest.
    next_ = (next_ + 1) % recent_.size();
    return made;
}

}  // namespace qm

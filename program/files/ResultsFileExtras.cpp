/*
 * Adds a checked block after the records of a results file and takes it off again. Appending
 * writes the entries, then a trailer whose check covers records and entries together. Splitting
 * works backwards from the end: tag, trailer, check, then the entries, each passed to the function
 * for its kind. A failed check is only flagged, while entries that pass it but do not add up raise
 * an error, so a caller has two outcomes to handle.
 */
#include "program/files/ResultsFileExtras.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"

#include <QUtf8StringView>

namespace qm {

namespace {

const QString kExtrasSource = QStringLiteral("ReadResultsFromFile");
constexpr char kTag[] = "QmExtra1";
constexpr qint64 kTagSize = 8;
// Length, check and tag: 4 + 8 + 8 = 20 bytes. kTagSize leaves out the terminating zero of kTag,
// which is not written.
constexpr qint64 kTrailerSize = 4 + 8 + kTagSize;
// The signature and version every results file begins with.
constexpr qint64 kSmallestRecords = 13;
constexpr quint16 kTextsEntry = 1;
constexpr quint16 kCaptainsEntry = 2;
constexpr qsizetype kLongestText = 32767;  // as an archived string holds

Error BlockDamage(const QString& what)
{
    return Error::User(kExtrasSource, QStringLiteral("The texts and captains after the records: ") + what);
}

void WriteEntry(BinaryWriter& out, quint16 kind, const QByteArray& body)
{
    out.writeU16(kind);
    out.writeU32(static_cast<quint32>(body.size()));
    out.writeBytes(body);
}

QByteArray TextsEntry(const FullTexts& texts)
{
    BinaryWriter out;
    out.writeU32(static_cast<quint32>(texts.size()));
    for (const auto& [offset, text] : texts) {
        // The length written is in UTF-8 bytes, not characters: a single text of 3 bytes makes a
        // body of 4 + 4 + 4 + 3 = 15.
        const QByteArray utf8 = text.toUtf8();
        out.writeU32(static_cast<quint32>(offset));
        out.writeU32(static_cast<quint32>(utf8.size()));
        out.writeBytes(utf8);
    }
    return out.take();
}

QByteArray CaptainsEntry(const std::vector<TeamCaptain>& captains)
{
    BinaryWriter out;
    out.writeU16(static_cast<quint16>(captains.size()));
    for (const TeamCaptain& c : captains) {
        out.writeI16(c.team);
        out.writeI16(c.captain);
    }
    return out.take();
}

void ReadTexts(BinaryReader& in, qint64 recordsSize, FullTexts& texts)
{
    const quint32 count = in.readU32();
    // Multiplied in 64 bits, because in 32 bits a count of 536870912 times 8 would wrap to 0 and
    // ask for nothing.
    in.require(qint64(count) * 8);  // each text takes at least its offset and length
    for (quint32 i = 0; i < count; ++i) {
        const quint32 offset = in.readU32();
        const quint32 length = in.readU32();
        // The string's own length comes first: two bytes within the records.
        if (qint64(offset) + 2 > recordsSize)
            throw BlockDamage(QStringLiteral("text %1 names byte %2, past the records").arg(i + 1).arg(offset));
        const QByteArrayView utf8 = in.readView(length);
        // Tested before the conversion, since fromUtf8 quietly turns malformed bytes into
        // replacement characters.
        if (!QUtf8StringView(utf8.data(), utf8.size()).isValidUtf8())
            throw BlockDamage(QStringLiteral("text %1 is not UTF-8").arg(i + 1));
        QString text = QString::fromUtf8(utf8);
        // As long as a string may be, in the letters it is written in too.
        if (text.size() > kLongestText || cp1252::Readable(text).size() > kLongestText)
            throw BlockDamage(QStringLiteral("text %1 is longer than %2 characters").arg(i + 1).arg(kLongestText));
        texts.insert_or_assign(offset, std::move(text));
    }
}

void ReadCaptains(BinaryReader& in, std::vector<TeamCaptain>& captains)
{
    const quint16 count = in.readU16();
    in.require(qint64(count) * 4);
    for (quint16 i = 0; i < count; ++i) {
        TeamCaptain c;
        c.team = in.readI16();
        c.captain = in.readI16();
        captains.push_back(c);
    }
}

}  // namespace

// 64-bit FNV-1a.
quint64 ResultsFileBlockCheck(QByteArrayView bytes)
{
    quint64 hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and
        // change the upper bits of the hash too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

QByteArray AppendResultsFileExtras(QByteArray records, const ResultsFileExtras& extras)
{
    if (extras.empty())
        return records;
    BinaryWriter entries;
    if (!extras.texts.empty())
        WriteEntry(entries, kTextsEntry, TextsEntry(extras.texts));
    if (!extras.captains.empty())
        WriteEntry(entries, kCaptainsEntry, CaptainsEntry(extras.captains));
    const qint64 entriesSize = entries.data().size();
    records.append(entries.data());
    BinaryWriter trailer;
    trailer.writeU32(static_cast<quint32>(entriesSize));
    // Taken once the entries are in place and before the trailer is, the same span the splitter
    // checks. With 1000 bytes of records and 21 of entries it covers 1021 bytes, and the file ends
    // at 1041.
    const quint64 check = ResultsFileBlockCheck(records);
    trailer.writeU32(static_cast<quint32>(check));
    trailer.writeU32(static_cast<quint32>(check >> 32));
    trailer.writeBytes(QByteArray(kTag, kTagSize));
    records.append(trailer.data());
    return records;
}

SplitResultsFile SplitResultsFileExtras(const QByteArray& file)
{
    SplitResultsFile split;
    split.recordsSize = file.size();
    if (file.size() < kSmallestRecords + kTrailerSize || !file.endsWith(QByteArrayView(kTag, kTagSize)))
        return split;
    BinaryReader trailer(file.right(kTrailerSize));
    const quint32 entriesSize = trailer.readU32();
    const quint64 low = trailer.readU32();
    const quint64 check = low | (quint64(trailer.readU32()) << 32);
    const qint64 covered = file.size() - kTrailerSize;
    // The size is tested first, so the records keep at least 13 bytes and recordsSize below cannot
    // turn negative. For a file of 1041 bytes covered is 1021, and entries of 21 bytes leave 1000
    // for the records.
    if (entriesSize > covered - kSmallestRecords
        || ResultsFileBlockCheck(QByteArrayView(file).first(covered)) != check) {
        split.blockRefused = true;
        return split;
    }
    const qint64 recordsSize = covered - entriesSize;
    BinaryReader in(file.mid(recordsSize, entriesSize));
    ResultsFileExtras extras;
    try {
        while (!in.atEnd()) {
            const quint16 kind = in.readU16();
            const quint32 size = in.readU32();
            // A reader of its own keeps a wrong count inside one entry from running on into the
            // next.
            BinaryReader entry(in.readBytes(size));
            if (kind == kTextsEntry)
                ReadTexts(entry, recordsSize, extras.texts);
            else if (kind == kCaptainsEntry)
                ReadCaptains(entry, extras.captains);
            if ((kind == kTextsEntry || kind == kCaptainsEntry) && !entry.atEnd())
                throw BlockDamage(
                    QStringLiteral("an entry of kind %1 has %2 bytes left over").arg(kind).arg(entry.remaining()));
        }
    } catch (const Error& e) {
        // The source tells the two kinds of error apart: those from BlockDamage already name the
        // fault and pass unchanged, others are reworded.
        if (e.source() == kExtrasSource)
            throw;
        throw BlockDamage(QStringLiteral("an entry runs past the end of the block"));
    }
    split.recordsSize = recordsSize;
    split.extras = std::move(extras);
    return split;
}

}  // namespace qm

#pragma once
// The building blocks of every binary archive (results files, autosaves, each class's
// archive piece, the hand archive's signature). All little-endian, no padding:
//   string          16-bit signed length L, then L bytes, one per character
//   character run   N bytes, one per character, no length (N fixed by the format)
//   integer         16 bits, two's complement (booleans: -1 true, 0 false)
// Characters are Windows-1252 bytes. Calls are strictly sequential, so their order is
// the file format.
//
// A string with characters the code page lacks is written in the characters it has
// (cp1252::Readable: "Lodz" for "\u0141\u00f3d\u017a"); a writer that keeps full texts
// (BinaryWriter::keepFullTexts) is given the text as it was, by the offset of the
// string's length, and a reader given those texts (BinaryReader::setFullTexts) returns
// it for the string at that offset. The file that carries them decides where they go.

#include "platform/Files.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace qm {

// Length, then the characters. More than 32767 characters, as given or as written,
// raises the overflow error before anything is written.
void ArchiveString(BinaryWriter& file, const QString& text);
// Characters 1 to count of text, one byte each; a negative count writes them all.
// A count beyond the text raises an invalid-procedure-call error once the text is used
// up (the bytes before stay written). A character the code page lacks is written as "?".
void ArchiveChars(BinaryWriter& file, const QString& text, qint16 count);
void ArchiveInteger(BinaryWriter& file, qint16 value);

// Length, then that many characters; a negative length gives "" and consumes nothing
// more. A length running past the end raises InputPastEndOfFile (a damaged file). The
// reader's full text of the string, when it has one, stands for the characters read.
QString RestoreString(BinaryReader& file);
// count bytes as characters; "" for a count of 0 or less. With ignoreEnd false the
// text stops early at the end of the data (a short last block is accepted); with
// ignoreEnd true a run past the end raises InputPastEndOfFile.
QString RestoreChars(BinaryReader& file, qint16 count, bool ignoreEnd);
inline qint16 RestoreInteger(BinaryReader& file)
{
    return file.readI16();
}

// RestoreString for a reader of many records whose texts repeat (contracts, lead
// cards): a text equal to one of the last few it gave shares that one's characters
// instead of taking a copy of its own. The texts and their checks are RestoreString's.
class RestoredTexts {
public:
    QString Restore(BinaryReader& file);

private:
    std::array<QString, 8> recent_;
    size_t next_ = 0;
};

}  // namespace qm

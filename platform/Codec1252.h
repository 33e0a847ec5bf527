#pragma once
// Windows-1252, the 8-bit code page of every text file and archive the program
// reads or writes. All 256 bytes round-trip: the five bytes the code page leaves
// undefined (81, 8D, 8F, 90, 9D) map to the control characters of the same value.
// A character with no byte becomes "?" (Encode), or a readable equivalent (Readable).

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

namespace qm::cp1252 {

QChar ToChar(unsigned char byte);
// The byte for a character; false (and '?') when the code page has none.
bool ToByte(QChar ch, unsigned char* byte);

QString Decode(const QByteArray& bytes);
QString Decode(const char* data, qsizetype size);
QByteArray Encode(const QString& text);
// The same, appended to out.
void AppendEncoded(QByteArray& out, QStringView text);

// Whether every character of the text has a byte.
bool Fits(QStringView text);
// The text in characters that have a byte, for a file that cannot hold the others: a
// word with a letter the code page lacks is written in base letters throughout ("Lodz"
// for "\u0141\u00f3d\u017a"), Greek and Cyrillic letters in Latin ones ("Ivan" for
// "\u0418\u0432\u0430\u043d"), so a name keeps its letters and reads as one spelling;
// what has no such form is "?". A text that fits is returned as it is.
QString Readable(const QString& text);

}  // namespace qm::cp1252

#pragma once
// Windows-1252, the 8-bit code page of every text file and archive the program
// reads or writes. All 256 bytes round-trip: the five bytes the code page leaves
// undefined (81, 8D, 8F, 90, 9D) map to the control characters of the same value.
// A character with no byte becomes "?".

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

}  // namespace qm::cp1252

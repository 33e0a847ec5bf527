#pragma once
// The characters where Windows-1252 and Latin-1 part: the 27 the code page defines in
// bytes 80 to 9F, which Latin-1 takes for control characters. A file written by
// toLatin1() has each of them as "?", a file read by fromLatin1() gives control
// characters for their bytes; every road of the program's 8-bit text is fed them and
// its bytes read back (scripts/symbol-rules.tsv, rule codec-roads, names each road and
// the test that holds it).

#include <QByteArray>
#include <QString>

#include <array>

namespace qm::codepage {

struct DifferingCharacter {
    unsigned char byte;
    char16_t character;
};

// Written from the code page's own table, not from the program's codec.
inline constexpr std::array<DifferingCharacter, 27> kDifferFromLatin1 = {{
    {0x80, u'\u20AC'}, {0x82, u'\u201A'}, {0x83, u'\u0192'}, {0x84, u'\u201E'}, {0x85, u'\u2026'}, {0x86, u'\u2020'},
    {0x87, u'\u2021'}, {0x88, u'\u02C6'}, {0x89, u'\u2030'}, {0x8A, u'\u0160'}, {0x8B, u'\u2039'}, {0x8C, u'\u0152'},
    {0x8E, u'\u017D'}, {0x91, u'\u2018'}, {0x92, u'\u2019'}, {0x93, u'\u201C'}, {0x94, u'\u201D'}, {0x95, u'\u2022'},
    {0x96, u'\u2013'}, {0x97, u'\u2014'}, {0x98, u'\u02DC'}, {0x99, u'\u2122'}, {0x9A, u'\u0161'}, {0x9B, u'\u203A'},
    {0x9C, u'\u0153'}, {0x9E, u'\u017E'}, {0x9F, u'\u0178'},
}};

// The 27 characters in byte order.
inline QString DifferingText()
{
    QString text;
    for (const DifferingCharacter& c : kDifferFromLatin1)
        text += QChar(c.character);
    return text;
}

// Their 27 bytes.
inline QByteArray DifferingBytes()
{
    QByteArray bytes;
    for (const DifferingCharacter& c : kDifferFromLatin1)
        bytes += static_cast<char>(c.byte);
    return bytes;
}

// A name holding every one of them between letters, as a director might type it.
inline QString DifferingName()
{
    return QStringLiteral("Ann ") + DifferingText() + QStringLiteral(" Lee");
}
inline QByteArray DifferingNameBytes()
{
    return QByteArray("Ann ") + DifferingBytes() + QByteArray(" Lee");
}

}  // namespace qm::codepage

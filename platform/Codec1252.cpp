#include "platform/Codec1252.h"

#include <QList>

#include <algorithm>
#include <array>
#include <utility>

namespace qm::cp1252 {

namespace {

// Bytes 0x80-0x9F; undefined positions keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Latin letters with no byte in the code page and no accent to drop.
const char* StrokedLatin(char32_t c)
{
    switch (c) {
    case 0x0141:  // L with stroke
        return "L";
    case 0x0142:
        return "l";
    case 0x0110:  // D with stroke
        return "D";
    case 0x0111:
        return "d";
    case 0x0126:  // H with stroke
        return "H";
    case 0x0127:
        return "h";
    case 0x0166:  // T with stroke
        return "T";
    case 0x0167:
        return "t";
    case 0x0131:  // dotless i
        return "i";
    case 0x018F:  // schwa
        return "E";
    case 0x0259:
        return "e";
    default:
        return nullptr;
    }
}

// Small Greek letters, alpha to omega (final sigma included), in Latin letters.
constexpr std::array<const char*, 25> kGreek = {
    "a", "v", "g", "d", "e", "z", "i", "th", "i", "k",  "l",  "m", "n",
    "x", "o", "p", "r", "s", "s", "t", "y",  "f", "ch", "ps", "o",
};

// Small Cyrillic letters: U+0430 to U+044F, then U+0450 to U+045F.
constexpr std::array<const char*, 32> kCyrillic = {
    "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "y",    "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya",
};
constexpr std::array<const char*, 16> kCyrillicMore = {
    "e", "yo", "dj", "gj", "ye", "dz", "i", "yi", "j", "lj", "nj", "c", "kj", "i", "u", "dz",
};

// A small letter of the Greek or Cyrillic alphabets in Latin letters; the previous
// small letter decides the Greek upsilon of a diphthong ("ou", "au", "eu").
const char* SmallLetterInLatin(char32_t c, char32_t previous)
{
    if (c >= 0x03B1 && c <= 0x03C9) {
        if (c == 0x03C5 && (previous == 0x03BF || previous == 0x03B1 || previous == 0x03B5 || previous == 0x03B7))
            return "u";
        return kGreek[c - 0x03B1];
    }
    if (c >= 0x0430 && c <= 0x044F)
        return kCyrillic[c - 0x0430];
    if (c >= 0x0450 && c <= 0x045F)
        return kCyrillicMore[c - 0x0450];
    if (c == 0x0491)  // ghe with upturn
        return "g";
    return nullptr;
}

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

namespace {

bool FitsPoint(char32_t c)
{
    unsigned char byte = 0;
    return c < 0x80 || (c <= 0xFFFF && ToByte(QChar(static_cast<char16_t>(c)), &byte));
}

QString FromPoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// A letter of a word written in base letters: without its accents, Greek and Cyrillic
// in Latin letters (capitalised as the letter was, or all capitals in a word of
// capitals), other letters as their compatibility form when that fits, else "?".
// previous is the last small letter written, for the Greek diphthongs.
void AppendBaseLetters(QString& out, char32_t letter, bool capitals, char32_t& previous)
{
    // Letters such as the Cyrillic short i and yo have their own Latin form; the rest
    // go by their parts without accents.
    const char32_t small = QChar::toLower(letter);
    const QString parts = SmallLetterInLatin(small, previous)
                              ? FromPoint(letter)
                              : FromPoint(letter).normalized(QString::NormalizationForm_KD);
    for (const uint part : parts.toUcs4()) {
        if (QChar::isMark(part))
            continue;
        const char32_t smallPart = QChar::toLower(part);
        if (const char* latin = SmallLetterInLatin(smallPart, previous)) {
            QString text = QString::fromLatin1(latin);
            if (smallPart != part && !text.isEmpty())
                text = capitals ? text.toUpper() : text.left(1).toUpper() + text.mid(1);
            out += text;
        } else if (const char* stroked = StrokedLatin(part)) {
            out += QLatin1String(stroked);
        } else if (FitsPoint(part)) {
            out += FromPoint(part);
        } else {
            out += u'?';
        }
        previous = smallPart;
    }
}

void AppendWord(QString& out, const QList<uint>& points, qsizetype from, qsizetype to)
{
    const auto begin = points.begin() + from;
    const auto end = points.begin() + to;
    if (std::all_of(begin, end, [](uint c) { return FitsPoint(c); })) {
        for (auto it = begin; it != end; ++it)
            out += FromPoint(*it);
        return;
    }
    const auto letters = std::count_if(begin, end, [](uint c) { return QChar::isLetter(c); });
    const bool capitals = letters >= 2 && std::none_of(begin, end, [](uint c) { return QChar::isLower(c); });
    char32_t previous = 0;
    for (auto it = begin; it != end; ++it)
        if (!QChar::isMark(*it))
            AppendBaseLetters(out, *it, capitals, previous);
}

// A character between words: itself, its compatibility form when that fits, else "?".
void AppendOther(QString& out, char32_t c)
{
    if (FitsPoint(c)) {
        out += FromPoint(c);
        return;
    }
    QString plain;
    for (const uint part : FromPoint(c).normalized(QString::NormalizationForm_KD).toUcs4())
        if (!QChar::isMark(part))
            plain += FromPoint(part);
    out += !plain.isEmpty() && Fits(plain) ? plain : QStringLiteral("?");
}

}  // namespace

bool Fits(QStringView text)
{
    unsigned char byte = 0;
    return std::all_of(text.begin(), text.end(),
                       [&byte](QChar ch) { return ch.unicode() < 0x80 || ToByte(ch, &byte); });
}

QString Readable(const QString& text)
{
    if (Fits(text))
        return text;
    const QList<uint> points = text.toUcs4();
    auto inWord = [](uint c) { return QChar::isLetter(c) || QChar::isMark(c); };
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < points.size()) {
        qsizetype end = i;
        while (end < points.size() && inWord(points[end]))
            ++end;
        if (end == i)
            AppendOther(out, points[i++]);
        else
            AppendWord(out, points, std::exchange(i, end), end);
    }
    return out;
}

}  // namespace qm::cp1252

/*
 * Turns section, board and competitor numbers into display text and lookup keys, and does the
 * 16-bit wrap-around sums. SectionPrefix builds on SectionLetters, SectionedNumber on
 * SectionPrefix, and BoardDescription on SectionedNumber, so a change to the letter scheme reaches
 * them all. The functions hold no state; those that need the competition read it through the view
 * passed in.
 */
#include "program/foundation/Keys.h"

#include "program/foundation/CompetitionView.h"
#include "program/foundation/Text.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

namespace qm {

QString SectionLetter(int n)
{
    const int code = u'A' + n - 1;
    if (code < 0 || code > 0xFFFF)
        return QString();
    return QString(QChar(static_cast<char16_t>(code)));
}

QString SectionLetterOrBlank(int n)
{
    return n >= 1 ? SectionLetter(n) : QString();
}

QString SectionLetters(int n)
{
    // Digits come out last first, hence prepend. There is no zero digit, so a remainder of 0 is
    // written as Z and one is borrowed from the rest: 52 gives Z, then 52 / 26 - 1 = 1 gives A,
    // making "AZ".
    QString letters;
    while (n >= 1) {
        const int r = n % 26;
        if (r > 0) {
            letters.prepend(SectionLetter(r));
            n /= 26;
        } else {
            letters.prepend(u'Z');
            n = n / 26 - 1;
        }
    }
    return letters;
}

qint16 TakeSectionLetters(QString& text)
{
    int value = 0;
    while (IsLetter(text)) {
        value = value * 26 + (text[0].unicode() - u'A' + 1);
        // Tested on each letter, before the int can grow too large and before that letter is
        // removed. On overflow, text has already lost the letters ahead of it.
        if (value > 32767)
            throw Error::Overflow(QStringLiteral("TakeSectionLetters"));
        text.remove(0, 1);
    }
    return static_cast<qint16>(value);
}

QString SectionPrefix(int section)
{
    return section < 1 ? QString() : SectionLetters(section) + u':';
}

QString SectionedNumber(int number, int section)
{
    return SectionPrefix(section) + QString::number(number);
}

QString CompetitorLabel(const CompetitionView& competition, int section, int number)
{
    if (competition.SectionsInCurrentSession() >= 2)
        return SectionLetter(section) + QString::number(number);
    return QString::number(number);
}

namespace {

// Keys are made for every board and competitor looked up: written straight into
// one buffer, one allocation.
class KeyText {
public:
    // Nothing checks the room left in text_. The longest key, BoardKey, takes 3 letters and three
    // numbers of at most 11 characters, 36 of the 40.
    KeyText& Letter(char16_t c)
    {
        text_[size_++] = c;
        return *this;
    }
    KeyText& Number(int n)
    {
        char16_t digits[12];
        int count = 0;
        // Negated as unsigned because the smallest int has no positive int counterpart.
        unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
        do {
            digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (n < 0)
            text_[size_++] = u'-';
        while (count > 0)
            text_[size_++] = digits[--count];
        return *this;
    }
    QString Text() const { return QString(reinterpret_cast<const QChar*>(text_), size_); }

private:
    char16_t text_[40];
    qsizetype size_ = 0;
};

}  // namespace

QString BoardKey(int board, int box, int session)
{
    // The session is written before the box, unlike the parameter order: board 7, box 2, session 1
    // gives "B7S1B2".
    return KeyText().Letter(u'B').Number(board).Letter(u'S').Number(session).Letter(u'B').Number(box).Text();
}

QString NumberKey(int number, int section)
{
    return KeyText().Letter(u'N').Number(number).Letter(u'S').Number(section).Text();
}

QString GetVulnerability(int board)
{
    if (board < 1)
        throw Error::User(QStringLiteral("GetVulnerability"), QStringLiteral("Illegal board number"));
    static constexpr char16_t kCycle[] = u"LNEGNEGLEGLNGLNE";
    // Board 18 gives index 17 % 16 = 1, the same "N" as board 2.
    return QString(QChar(kCycle[(board - 1) % 16]));
}

QString BoardDescription(const CompetitionView& competition, int board, int section, int session)
{
    QString description = QStringLiteral("board ") + SectionedNumber(board, section);
    if (competition.NumberOfSessions() >= 2)
        description += QStringLiteral(", ") + SessionTitle(session, false);
    return description;
}

bool SplitThousandFlag(qint16& number, bool enabled)
{
    // 1000 itself is left alone, so the number that remains is at least 1: 1012 becomes 12.
    if (!enabled || number < 1001)
        return false;
    number = static_cast<qint16>(number - 1000);
    return true;
}

namespace {

void RequireDivisor(qint16 divisor, const QString& source)
{
    if (divisor == 0)
        throw Error::Runtime(err::DivisionByZero, source);
}

}  // namespace

qint16 WrapNumber(qint16 n, qint16 m)
{
    const QString source = QStringLiteral("WrapNumber");
    RequireDivisor(m, source);
    // The % operator keeps the sign of its left side, so n below 1 leaves r at 0 or less. With m =
    // 8, n = 0 gives -1 + 1 = 0, then 8; n = 9 gives 0 + 1 = 1.
    qint16 r = Add16(static_cast<qint16>(Sub16(n, 1, source) % m), 1, source);
    if (r <= 0)
        r = Add16(r, m, source);
    return r;
}

qint16 FirstOfBlock(qint16 n, qint16 size)
{
    const QString source = QStringLiteral("FirstOfBlock");
    return Add16(Mul16(Sub16(n, 1, source), size, source), 1, source);
}

qint16 BlockNumber(qint16 n, qint16 size)
{
    const QString source = QStringLiteral("BlockNumber");
    RequireDivisor(size, source);
    // With size 4, item 5 gives 4 / 4 + 1 = 2, and FirstOfBlock (2, 4) gives 5 back.
    return Add16(ToInt16(Sub16(n, 1, source) / size, source), 1, source);
}

}  // namespace qm

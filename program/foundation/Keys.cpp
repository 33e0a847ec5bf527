#include "program/foundation/Keys.h"

#include "program/foundation/CompetitionView.h"
#include "program/foundation/Text.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <cstdio>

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

QString BoardKey(int board, int box, int session)
{
    char text[40];
    const int n = std::snprintf(text, sizeof text, "B%dS%dB%d", board, session, box);
    return QString::fromLatin1(text, n);
}

QString NumberKey(int number, int section)
{
    // Made for every lookup of a competitor: one allocation.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "N%dS%d", number, section);
    return QString::fromLatin1(text, n);
}

QString GetVulnerability(int board)
{
    if (board < 1)
        throw Error::User(QStringLiteral("GetVulnerability"), QStringLiteral("Illegal board number"));
    static constexpr char16_t kCycle[] = u"LNEGNEGLEGLNGLNE";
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
    return Add16(ToInt16(Sub16(n, 1, source) / size, source), 1, source);
}

}  // namespace qm

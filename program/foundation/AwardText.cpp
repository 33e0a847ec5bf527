/*
 * Turns a score code into display text by testing fixed code ranges. Both public functions go
 * through one helper, which also reports by a flag whether the code was an average or a
 * percentage; one can raise an error on a false flag, the other returns the failure text.
 */
#include "program/foundation/AwardText.h"

#include "platform/Error.h"
#include "program/foundation/CompetitionView.h"

namespace qm {

namespace {

// The award text and whether the code is an average or a percentage.
QString AwardText(qint16 code, bool* averageOrPercent)
{
    *averageOrPercent = true;
    // The averages lie just above the percentages: 10100 is 100%, 10150 is A-.
    switch (code) {
    case 10150:
        return QStringLiteral("A-");
    case 10151:
        return QStringLiteral("A");
    case 10152:
        return QStringLiteral("A+");
    default:
        break;
    }
    if (code >= 10000 && code <= 10100)
        return QString::number(code - 10000) + u'%';
    *averageOrPercent = false;
    if (code >= 10153 && code <= 10156)
        return QStringLiteral("Wgt");
    if (code >= 20000 && code <= 25000)
        return QString::number(code - 20000);
    // Negative scores count up from 25000: 25420 gives -420, while 20420 gives 420 above.
    if (code >= 25001 && code <= 29999)
        return QString::number(25000 - code);
    return QString();
}

}  // namespace

QString AwardToString(qint16 code, bool strictAveragesAndPercent)
{
    bool averageOrPercent = false;
    QString text = AwardText(code, &averageOrPercent);
    if (strictAveragesAndPercent && !averageOrPercent)
        throw Error::User(QStringLiteral("AwardToString"), QStringLiteral("Not average or percent"));
    return text;
}

QString AwardsToString(const CompetitionView& competition, std::span<const qint16> codes, const QString& failureText)
{
    const size_t seats = competition.Individual() ? 4 : 2;
    // Checked before any code is read; codes beyond the seats are ignored.
    if (codes.size() < seats)
        throw Error::Runtime(err::SubscriptOutOfRange, QStringLiteral("AwardsToString"));
    QString texts[4];
    for (size_t i = 0; i < seats; ++i) {
        bool averageOrPercent = false;
        texts[i] = AwardText(codes[i], &averageOrPercent);
        if (!averageOrPercent)
            return failureText;
    }
    QString s = texts[0] + u'/' + texts[1];
    // 60% and 40% become A60%/40%; a first text such as A+ already has the letter.
    if (!s.startsWith(u'A'))
        s.prepend(u'A');
    if (seats == 4)
        s += u'/' + texts[2] + u'/' + texts[3];
    return s;
}

}  // namespace qm

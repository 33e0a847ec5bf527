/*
 * Answers time queries from the system and checks a mail address loosely for length, a leading
 * dash and control characters, not for full syntax.
 */
#include "platform/Interaction.h"

#include <QElapsedTimer>

namespace qm {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::epochMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 SystemClock::ticksMs() const
{
    // Started once, by the first call, which therefore returns about zero; later calls on any
    // SystemClock share it.
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

bool IsPassableMailAddress(const QString& address)
{
    constexpr qsizetype kLongestMailAddress = 254;
    if (address.isEmpty() || address.size() > kLongestMailAddress || address.startsWith(u'-')
        || !address.contains(u'@'))
        return false;
    for (const QChar c : address) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

}  // namespace qm

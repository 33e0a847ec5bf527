/*
 * Formats dates through the C locale, which keeps month names English.
 */
#include "program/foundation/CompetitionDate.h"

#include <QLocale>

namespace qm {

QString CompetitionDate::Format(const QDate& date)
{
    return QLocale::c().toString(date, QStringLiteral("MMM d, yyyy"));
}

}  // namespace qm

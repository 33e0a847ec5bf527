#pragma once
// The print windows' measurements as a director types them, read by the tests
// themselves: the texts to type, and what each should be taken as.

#include "tests/support/OneKeyTypos.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

// Inches from 0 to 20: digits with at most one point, a full stop or a single comma.
inline std::optional<double> InchesAsWritten(const QString& text)
{
    QString t = text.trimmed();
    if (t.count(u',') == 1 && !t.contains(u'.'))
        t.replace(u',', u'.');
    static const QRegularExpression shape(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    const double inches = t.toDouble();
    return inches <= 20 ? std::optional<double>(inches) : std::nullopt;
}

// Measurements that read, and every one-key slip of one of them.
inline QStringList TypedInches()
{
    QStringList texts{QStringLiteral("0,3"), QStringLiteral("12"), QStringLiteral("25")};
    texts << QStringLiteral("0.25") << OneKeyTypos(QStringLiteral("0.25"), QStringLiteral("5.,x-"));
    return texts;
}

}  // namespace qm

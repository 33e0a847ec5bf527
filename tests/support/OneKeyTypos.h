#pragma once
// The texts one slip of a key away from a text a director means to type: a key of
// extra pressed at any place, one left out, one doubled, or two neighbours swapped.
// Tests type each through a box and hold what the box takes against a reading they
// write themselves.

#include <QSet>
#include <QString>
#include <QStringList>

namespace qm {

inline QStringList OneKeyTypos(const QString& text, const QString& extraKeys)
{
    QStringList typos;
    QSet<QString> seen{text};
    const auto add = [&](const QString& typo) {
        if (!seen.contains(typo)) {
            seen.insert(typo);
            typos << typo;
        }
    };
    for (qsizetype i = 0; i <= text.size(); ++i) {
        for (const QChar key : extraKeys)
            add(text.left(i) + key + text.mid(i));
        if (i == text.size())
            break;
        add(text.left(i) + text.mid(i + 1));
        add(text.left(i + 1) + text.mid(i));
        if (i + 1 < text.size())
            add(text.left(i) + text[i + 1] + text[i] + text.mid(i + 2));
    }
    return typos;
}

}  // namespace qm

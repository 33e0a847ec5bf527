#pragma once
// Every one-key typo of a text, as a director makes them: a key inserted anywhere, a
// character deleted, doubled, or swapped with the next. The typing tests hold each
// typo to a reading written in the test, never to the program's own reader.

#include <QString>

#include <vector>

namespace qm {

inline std::vector<QString> OneKeyTypos(const QString& text, const QString& keys)
{
    std::vector<QString> typos;
    for (qsizetype i = 0; i <= text.size(); ++i)
        for (const QChar key : keys)
            typos.push_back(text.left(i) + key + text.mid(i));
    for (qsizetype i = 0; i < text.size(); ++i) {
        typos.push_back(text.left(i) + text.mid(i + 1));
        typos.push_back(text.left(i + 1) + text.mid(i));
        if (i + 1 < text.size())
            typos.push_back(text.left(i) + text.at(i + 1) + text.at(i) + text.mid(i + 2));
    }
    return typos;
}

}  // namespace qm

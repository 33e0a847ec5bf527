#include "program/foundation/TextLines.h"

namespace qm {

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    // Each line is taken whole from the text: built a character at a time, the
    // lines took over a third of reading a 4 MiB movement file.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

}  // namespace qm

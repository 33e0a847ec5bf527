// The lines of a movement text file.
#include "program/movements/MovementLines.h"

#include "platform/Codec1252.h"

namespace qm {

QStringList MovementFileLines(const QByteArray& bytes)
{
    const QString text = cp1252::Decode(bytes);
    QStringList lines;
    // Each line is taken whole from the text: built a character at a time, the
    // lines took over a third of reading a 4 MiB file.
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

QString MovementLineReader::Next()
{
    while (next_ < lines_.size()) {
        QString line = lines_[next_++];
        line.replace(u'\t', u' ');
        qsizetype lead = 0;
        while (lead < line.size() && line[lead].isSpace())
            ++lead;
        line = line.trimmed();
        if (!line.isEmpty()) {
            lead_ = lead;
            return line;
        }
    }
    return QString();
}

}  // namespace qm

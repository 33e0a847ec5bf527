// The lines of a movement text file.
#include "program/movements/MovementLines.h"

#include "platform/Codec1252.h"

namespace qm {

QStringList MovementFileLines(const QByteArray& bytes)
{
    const QString text = cp1252::Decode(bytes);
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << line;
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines << line;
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

// The lines of a movement text file.
#include "program/movements/MovementLines.h"

#include "platform/Codec1252.h"
#include "program/foundation/TextLines.h"

namespace qm {

// Decodes a file's bytes as code page 1252 and splits them into lines, while the reader hands out
// non-blank lines in order, trimmed.
QStringList MovementFileLines(const QByteArray& bytes)
{
    return SplitTextLines(cp1252::Decode(bytes));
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
    // Blank lines are skipped above, so an empty result means the end.
    return QString();
}

}  // namespace qm

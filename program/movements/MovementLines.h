#pragma once
// The lines of a movement text file (cards, imported movements, the outside
// wizard's file): Windows-1252 text with CR LF, LF or lone CR line ends.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qm {

// The text split into lines; a last line without an end is kept when not empty.
QStringList MovementFileLines(const QByteArray& bytes);

// Hands out the lines that are not blank, tabs made blanks and outer blanks
// removed; "" at the end of the text. Remembers where the last line stood in the
// file, so that a refusal can say where.
class MovementLineReader {
public:
    explicit MovementLineReader(const QStringList& lines) : lines_(lines) {}
    QString Next();
    // The 1-based number in the file (blank lines counted) of the line Next gave
    // last; 0 before the first.
    int LineNo() const { return static_cast<int>(next_); }
    // The 1-based column in that line of its character at index i of what Next gave.
    int Column(qsizetype i) const { return static_cast<int>(lead_ + i) + 1; }

private:
    const QStringList& lines_;
    qsizetype next_ = 0;
    qsizetype lead_ = 0;  // blanks cut from the front of the last line
};

}  // namespace qm

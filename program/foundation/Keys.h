#pragma once
// Section letters, labels and collection keys, the board vulnerability cycle and
// the wrap-around arithmetic of movements.

#include <QString>
#include <QtGlobal>

namespace qm {

class CompetitionView;

// ---- Section letters -------------------------------------------------------

// The one letter n - 1 places after "A" (meaningful for 1 to 26).
QString SectionLetter(int n);
// SectionLetter (n) for n >= 1, else "".
QString SectionLetterOrBlank(int n);
// Bijective base 26: 1 "A", 26 "Z", 27 "AA", 703 "AAA"; "" for n < 1.
QString SectionLetters(int n);
// Removes the leading letters of text and returns their value (each letter: value
// x 26 + its code - code of "A" + 1, so only capitals give 1 to 26); 0 when text does
// not begin with a letter. A value past 32767 raises overflow.
qint16 TakeSectionLetters(QString& text);
// "" for a section below 1, else its letters and ":".
QString SectionPrefix(int section);
// SectionPrefix (section) and the number: "B:12", or "12" without a section.
QString SectionedNumber(int number, int section);
// The section letter and the number when the current session has two or more
// sections, else the number alone.
QString CompetitorLabel(const CompetitionView& competition, int section, int number);

// ---- Keys ------------------------------------------------------------------

// "B" board "S" session "B" box.
QString BoardKey(int board, int box, int session);
// "N" number "S" section ("N12S0" without a section).
QString NumberKey(int number, int section);

// ---- Boards ----------------------------------------------------------------

// "L" neither side, "N" North-South, "E" East-West, "G" both vulnerable, from the
// 16-board cycle. A board below 1 raises "Illegal board number".
QString GetVulnerability(int board);
// "board 7", "board B:7", with ", 2nd Session" when the competition has two or more
// sessions.
QString BoardDescription(const CompetitionView& competition, int board, int section, int session);
// When enabled and number is 1001 or more: takes 1000 off number and returns true.
bool SplitThousandFlag(qint16& number, bool enabled);

// ---- Movement arithmetic (16-bit; overflow and a zero divisor raise) --------

// Wraps n into 1..m: 0 -> m, m + 1 -> 1, -1 -> m - 1.
qint16 WrapNumber(qint16 n, qint16 m);
// The first item of block n: (n - 1) x size + 1.
qint16 FirstOfBlock(qint16 n, qint16 size);
// The block that item n falls in: items 1 to size give 1.
qint16 BlockNumber(qint16 n, qint16 size);

}  // namespace qm

#pragma once
// Whether a text reaches a page or a screen with a shape for every character, laid out
// as it is drawn: the font given, then the fonts Qt falls back to for each letter.

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace qm {

// False when some character of the text would be drawn blank or as a box: no font of
// the computer has its letter (glyph 0), or no font shapes its script, so that Qt draws
// the whole run of that script as boxes, the blanks, digits and signs the run took in
// beside it too (a name in Devanagari where no font has Devanagari).
bool DrawsEveryCharacter(const QString& text, const QFont& font, QPaintDevice* device = nullptr);

// The text as pieces each drawn alone: its words, and the blanks between them, in
// order. A blank, a digit or a sign takes the script of the letters beside it when
// they are drawn together; drawn alone it keeps its own shape.
QStringList WordsAndBlanks(const QString& text);

}  // namespace qm

#include "platform/ui/TextGlyphs.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace qm {

namespace {

// No script has this code point, so no font maps it: a run whose font gives it a
// glyph is Qt's stand-in that draws a box for every character.
constexpr char16_t kUnassigned = u'\u0378';

bool RunIsDrawn(const QGlyphRun& run)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    if (std::find(glyphs.begin(), glyphs.end(), 0U) != glyphs.end())
        return false;
    const QList<quint32> standIn = run.rawFont().glyphIndexesForString(QString(QChar(kUnassigned)));
    return standIn.isEmpty() || standIn.first() == 0;
}

}  // namespace

bool DrawsEveryCharacter(const QString& text, const QFont& font, QPaintDevice* device)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return std::all_of(runs.begin(), runs.end(), RunIsDrawn);
}

QStringList WordsAndBlanks(const QString& text)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (i == text.size() || text.at(i).isSpace() != text.at(start).isSpace()) {
            pieces << text.mid(start, i - start);
            start = i;
        }
    }
    return pieces;
}

}  // namespace qm

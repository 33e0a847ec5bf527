#pragma once
// OLE colours as controls store them: 0x00BBGGRR, or 0x800000nn for the
// desktop's system colour nn, which is taken from the widget's palette.

#include <QColor>
#include <QPalette>
#include <QtGlobal>

namespace qm {

QColor OleColour(quint32 ole, const QPalette& palette);

}  // namespace qm

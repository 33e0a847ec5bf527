#pragma once
// The numbers a window stored on its own items (an item's user data, a list's or a combo
// box's item data, a model's own role) read back. A typed cell or box holds the text the
// director typed, which only its kind's reader reads (program/foundation/FigureReaders.h):
// a text read here gives 0, so a typed figure read this way shows as the fault it is.

#include <QVariant>

namespace qm {

int StoredInt(const QVariant& stored);
double StoredDouble(const QVariant& stored);

}  // namespace qm

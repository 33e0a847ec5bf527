#pragma once
// The lines of a text file kept by hand or by another program.

#include <QString>
#include <QStringList>

namespace qm {

// Each line ends at CR LF, LF or a lone CR (an older editor's line end); a last line
// without an end is kept when not empty.
QStringList SplitTextLines(const QString& text);

}  // namespace qm

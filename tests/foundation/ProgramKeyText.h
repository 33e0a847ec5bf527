#pragma once
// The program's key in the user's settings, spelt out here rather than taken from the
// program's own constant, so that a test of the stores also sees the key itself change.

#include <QString>

namespace qm {

inline const QString kKey = QStringLiteral("Software\\Vantrow\\Quillmark");

}  // namespace qm

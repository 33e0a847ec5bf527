#pragma once
// Small text helpers shared by the hand-record files.

#include <QString>
#include <QtGlobal>

namespace qm::hands {

inline const QString kCrLf = QStringLiteral("\r\n");

// A whole number in the C locale: blanks around it allowed, a decimal value is
// rounded half to even; false when it is not a number or lies outside the 16-bit range.
bool ParseInt16(QStringView text, qint16* value);

}  // namespace qm::hands

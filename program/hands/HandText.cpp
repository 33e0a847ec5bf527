#include "program/hands/HandText.h"

#include "platform/Numbers.h"

#include <cmath>

namespace qm::hands {

bool ParseInt16(const QString& text, qint16* value)
{
    bool ok = false;
    const double d = ParseNumberC(text, &ok);
    if (!ok || !std::isfinite(d))
        return false;
    const double rounded = RoundHalfEven(d);
    if (rounded < -32768.0 || rounded > 32767.0)
        return false;
    *value = static_cast<qint16>(rounded);
    return true;
}

}  // namespace qm::hands

#include "program/hands/HandText.h"

#include "platform/Numbers.h"

#include <cmath>

namespace qm::hands {

bool ParseInt16(QStringView text, qint16* value)
{
    // Plain digits, the usual board number, are read directly; anything else goes
    // through the C locale's number reader.
    if (!text.isEmpty() && text.size() <= 5) {
        int n = 0;
        bool digits = true;
        for (QChar c : text) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            n = n * 10 + (c.unicode() - u'0');
        }
        if (digits) {
            if (n > 32767)
                return false;
            *value = static_cast<qint16>(n);
            return true;
        }
    }
    bool ok = false;
    const double d = ParseNumberC(text.toString(), &ok);
    if (!ok || !std::isfinite(d))
        return false;
    const double rounded = RoundHalfEven(d);
    if (rounded < -32768.0 || rounded > 32767.0)
        return false;
    *value = static_cast<qint16>(rounded);
    return true;
}

}  // namespace qm::hands

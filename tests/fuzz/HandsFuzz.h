#pragma once
// What a hand set holds, for comparing a set with the one read back from its own file.

#include "program/hands/HandSet.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QStringList>

namespace qm::fuzz {

// One line per deal: its key and the four hands (only deals with cards, or only
// complete deals when asked).
inline QStringList DealsOf(const cHandSet& set, bool completeOnly)
{
    QStringList out;
    for (const HandPtr& deal : set.Deals()) {
        if (completeOnly ? !deal->Complete() : !deal->SomeCardsSpecified())
            continue;
        QString line = QStringLiteral("%1/%2/%3:").arg(deal->SessionNo).arg(deal->boxNo).arg(deal->boardNo);
        for (const char* seat : {"N", "E", "S", "W"}) {
            try {
                line += deal->GetHand(QLatin1String(seat), false) + u'|';
            } catch (const Error&) {
                line += QStringLiteral("?|");  // an invalid deal has no calculated seat
            }
        }
        out << line;
    }
    return out;
}

}  // namespace qm::fuzz

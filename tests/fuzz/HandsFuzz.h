#pragma once
// What a hand set holds, for comparing a set with the one read back from its own file.

#include "program/hands/HandSet.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QStringList>

namespace qm::fuzz {

enum class Which { WithCards, Complete, Valid };

// One line per deal: its key and the four hands, for the deals with cards, the
// complete ones or the valid ones (thirteen proper cards in each hand).
inline QStringList DealsOf(const cHandSet& set, Which which)
{
    QStringList out;
    for (const HandPtr& deal : set.Deals()) {
        const bool taken = which == Which::WithCards  ? deal->SomeCardsSpecified()
                           : which == Which::Complete ? deal->Complete()
                                                      : deal->IsValid(false);
        if (!taken)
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

#include "program/foundation/CardText.h"

namespace qm {

int ParseCard(const QString& text, QString& suit, QString& rank)
{
    const QString upper = text.toUpper();
    static constexpr char16_t kSuits[] = u"CDHS";
    int index = -1;
    suit.clear();
    for (int i = 0; i < 4; ++i) {
        if (upper.contains(QChar(kSuits[i]))) {
            index = i;
            suit = QChar(kSuits[i]);
            break;
        }
    }
    rank.clear();
    if (upper.contains(u'X')) {
        rank = QStringLiteral("x");
    } else if (upper.contains(u'1')) {
        rank = QStringLiteral("10");
    } else {
        for (QChar ch : upper) {
            if (QStringView(u"AKQJ98765432").contains(ch)) {
                rank = ch;
                break;
            }
        }
    }
    return index;
}

}  // namespace qm

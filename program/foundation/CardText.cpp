/*
 * Reads a card from text in two ways: one picks out whatever suit and rank it finds and ignores
 * the rest, the other accepts a single complete card or gives a refusal text.
 */
#include "program/foundation/CardText.h"

namespace qm {

// Suits are tried in the order C, D, H, S, wherever they stand in the text; "ks" gives index 3,
// suit S and rank K.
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
    } else if (upper.contains(u'1') || upper.contains(u'T')) {
        // A ten keyed at a table comes as "T" ("HT"); typed, it reads "10H".
        rank = QStringLiteral("10");
    } else {
        // Without an x or a ten, the first rank character in the text wins.
        for (QChar ch : upper) {
            if (QStringView(u"AKQJ98765432").contains(ch)) {
                rank = ch;
                break;
            }
        }
    }
    return index;
}

LeadReading ReadLeadCard(const QString& text)
{
    QString t = text.toUpper();
    t.remove(QLatin1Char(' '));
    // Blank text gives no card and no refusal, so ok() is true and the caller must look at card.
    if (t.isEmpty())
        return {};
    static const QString kSuits = QStringLiteral("CDHS");
    QString suit;
    QString rank;
    // Gives false for a second rank, so KQS is refused.
    const auto takeRank = [&rank](const QString& r) {
        if (!rank.isEmpty())
            return false;
        rank = r;
        return true;
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        bool ok = true;
        if (kSuits.contains(c)) {
            ok = suit.isEmpty();
            suit = c;
        } else if (c == u'1' && i + 1 < t.size() && t.at(i + 1) == u'0') {
            ok = takeRank(QStringLiteral("10"));
            // Steps over the 0 of "10", which would be refused by itself.
            ++i;
        } else if (c == u'T') {
            ok = takeRank(QStringLiteral("10"));
        } else if (c == u'X') {
            ok = takeRank(QStringLiteral("x"));
        } else if (QStringView(u"AKQJ98765432").contains(c)) {
            ok = takeRank(QString(c));
        } else {
            ok = false;
        }
        if (!ok)
            return {{}, QStringLiteral("A lead is one card, eg KS or 10H")};
    }
    if (suit.isEmpty() || rank.isEmpty())
        return {{}, QStringLiteral("A lead is one card, eg KS or 10H")};
    return {rank + suit, {}};
}

}  // namespace qm

// The opening lead typed or received: one card, read whole, or refused.
#include "program/foundation/CardText.h"
#include "tests/support/OneKeyTypos.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// The lead as a director is told to type it, read again for the test: one suit
// letter and one rank ("10" or "T" for the ten, "x" for a small card) in either
// order, blanks and letter case aside; written rank first. Empty when it is no card.
QString CardAsRead(const QString& typed)
{
    QString t = typed.toUpper();
    t.remove(QLatin1Char(' '));
    QString suit;
    QString rank;
    int suits = 0;
    int ranks = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (QStringLiteral("CDHS").contains(c)) {
            suit = c;
            ++suits;
        } else if (t.mid(i, 2) == QStringLiteral("10")) {
            rank = QStringLiteral("10");
            ++ranks;
            ++i;
        } else if (QStringLiteral("AKQJT98765432X").contains(c)) {
            rank = c == QLatin1Char('T')   ? QStringLiteral("10")
                   : c == QLatin1Char('X') ? QStringLiteral("x")
                                           : QString(c);
            ++ranks;
        } else {
            return {};
        }
    }
    return suits == 1 && ranks == 1 ? rank + suit : QString();
}

TEST(LeadCard, IsReadWholeOrRefused)
{
    const struct {
        const char* typed;
        const char* card;  // nullptr: refused
    } cases[] = {
        {"h10", "10H"},  {"10H", "10H"},    {"tS", "10S"},    {"SK", "KS"},     {"ks", "KS"},
        {"x d", "xD"},   {"", ""},          {"HHK", nullptr}, {"KQH", nullptr}, {"S1", nullptr},
        {"ZZ", nullptr}, {"S100", nullptr}, {"H", nullptr},   {"7", nullptr},   {"h?", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const LeadReading read = ReadLeadCard(QString::fromLatin1(c.typed));
        EXPECT_EQ(read.ok(), c.card != nullptr);
        EXPECT_EQ(read.card, QString::fromLatin1(c.card ? c.card : ""));
        if (!c.card)
            EXPECT_EQ(read.refusal, "A lead is one card, eg KS or 10H");
    }
}

// Every one-key typo of a good lead (a key inserted, one deleted, doubled, or two
// swapped) is read as the text reads, never as another card.
TEST(LeadCard, EveryOneKeyTypoIsReadAsItReadsOrRefused)
{
    const QString keys = QStringLiteral("CDHSAKQJT1098765432Xxh Z?");
    std::vector<QString> texts;
    for (const char* good : {"SK", "H10", "10H", "Dx", "TC", "s2"}) {
        const QStringList typos = OneKeyTypos(QString::fromLatin1(good), keys);
        texts.insert(texts.end(), typos.begin(), typos.end());
    }
    for (const QString& text : texts) {
        const LeadReading read = ReadLeadCard(text);
        const QString expected = CardAsRead(text);
        if (text.trimmed().isEmpty())
            continue;
        EXPECT_EQ(read.ok(), !expected.isEmpty()) << text.toStdString();
        EXPECT_EQ(read.card, expected) << text.toStdString();
    }
}

}  // namespace
}  // namespace qm

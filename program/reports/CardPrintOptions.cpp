/*
 * Carries the card print settings between the registry and CardPrintTexts, turns the typed inches
 * into twips for the page layout, and builds the traveller caption. Loading and storing meet in
 * one registry key picked by tableCards, so a caller has to pass the same flag to both to get its
 * own values back. Margins and overfill stay plain text until CardMeasurementsFrom converts them,
 * so what was typed reappears unchanged in the window.
 */
#include "program/reports/CardPrintOptions.h"

#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/reports/PrintInfo.h"

#include <limits>

namespace qm {

namespace {

QString CardSettingsKey(bool tableCards)
{
    return kProgramKey
           + (tableCards ? QStringLiteral("\\Table Card Settings") : QStringLiteral("\\Traveller Settings"));
}

const QString kTravellerHeadings = QStringLiteral("Traveller Headings");

// The names stand in the order of the CardMargin values, since the value is the index. Load and
// store both take their value names from here, so a changed name leaves margins already kept under
// the old one unread.
QString CardMarginName(CardMargin m)
{
    static const std::array<QString, kCardMarginCount> names{
        QStringLiteral("Top Margin"), QStringLiteral("Bottom Margin"), QStringLiteral("Left Margin"),
        QStringLiteral("Right Margin")};
    return names[static_cast<size_t>(m)];
}

}  // namespace

QString DefaultCardMarginText(CardMargin m)
{
    return m == CardMargin::Right ? QStringLiteral("0") : QStringLiteral("0.3");
}

CardPrintTexts LoadCardPrintTexts(Registry& registry, CompType type, bool tableCards)
{
    CardPrintTexts texts;
    const QString key = CardSettingsKey(tableCards);
    if (tableCards) {
        texts.lastUsePrompt =
            registry.GetRegString(Hive::CurrentUser, key, QStringLiteral("Last Use Prompt"), QString());
    } else {
        // Four of the five defaults list the pairs and the second lists the four players singly.
        // All are plain strings, so the compiler won't notice if two of them are swapped.
        const QString pairs = QStringLiteral("NS,EW,Contract,+/-/=,By,NS Score,EW Score");
        texts.headings =
            GetTypeSettingString(registry, type, kTravellerHeadings, pairs,
                                 QStringLiteral("N,S,E,W,Contract,+/-/=,By,NS Score,EW Score"), pairs, pairs, pairs);
    }
    for (int i = 0; i < kCardMarginCount; ++i) {
        const auto m = static_cast<CardMargin>(i);
        texts.margins[static_cast<size_t>(i)] =
            registry.GetRegString(Hive::CurrentUser, key, CardMarginName(m), DefaultCardMarginText(m));
    }
    // The mask drops the top byte, leaving 0xRRGGBB whatever number was kept: -1 becomes
    // 0xFFFFFFFF and then 0xFFFFFF.
    const auto colour = [&](const char* name) {
        return static_cast<quint32>(registry.GetRegLong(Hive::CurrentUser, key, QString::fromLatin1(name),
                                                        static_cast<qint32>(kDefaultCardColour)))
               & 0xFFFFFF;
    };
    texts.background = colour("Background Colour");
    // Both colours are read for travellers too, although StoreCardPrintTexts writes them only for
    // table cards; with nothing kept under the traveller key they come back as the default.
    texts.arrowColour = colour("Arrow Colour");
    texts.lastUseColour = colour("Last Use Colour");
    texts.monochrome = registry.GetRegLong(Hive::CurrentUser, key, QStringLiteral("Monochrome"), 1) != 0;
    texts.overfill = registry.GetRegString(Hive::CurrentUser, key, QStringLiteral("Overfill"), QStringLiteral("0"));
    return texts;
}

void StoreCardPrintTexts(Registry& registry, CompType type, bool tableCards, const CardPrintTexts& texts)
{
    const QString key = CardSettingsKey(tableCards);
    for (int i = 0; i < kCardMarginCount; ++i)
        registry.SetRegString(Hive::CurrentUser, key, CardMarginName(static_cast<CardMargin>(i)),
                              texts.margins[static_cast<size_t>(i)]);
    registry.SetRegString(Hive::CurrentUser, key, QStringLiteral("Overfill"), texts.overfill);
    registry.SetRegLong(Hive::CurrentUser, key, QStringLiteral("Background Colour"),
                        static_cast<qint32>(texts.background));
    registry.SetRegLong(Hive::CurrentUser, key, QStringLiteral("Monochrome"), texts.monochrome ? 1 : 0);
    if (tableCards) {
        registry.SetRegLong(Hive::CurrentUser, key, QStringLiteral("Arrow Colour"),
                            static_cast<qint32>(texts.arrowColour));
        registry.SetRegLong(Hive::CurrentUser, key, QStringLiteral("Last Use Colour"),
                            static_cast<qint32>(texts.lastUseColour));
        registry.SetRegString(Hive::CurrentUser, key, QStringLiteral("Last Use Prompt"), texts.lastUsePrompt);
    } else {
        SetTypeSettingString(registry, type, kTravellerHeadings, texts.headings);
    }
}

TravellerMeasurements CardMeasurementsFrom(const CardPrintTexts& texts)
{
    // The margin's own default goes along with the typed text, so the right margin is paired with
    // "0" and the others with "0.3". At 1440 twips to the inch, "0.3" is 432.
    const auto twips = [&](CardMargin m) {
        return InchesTextToTwips(texts.margins[static_cast<size_t>(m)], DefaultCardMarginText(m));
    };
    TravellerMeasurements out;
    out.TravellerTopMargin = twips(CardMargin::Top);
    out.TravellerBottomMargin = twips(CardMargin::Bottom);
    out.TravellerLeftMargin = twips(CardMargin::Left);
    out.TravellerRightMargin = twips(CardMargin::Right);
    const qint32 overfill = InchesTextToTwips(texts.overfill, QStringLiteral("0"));
    // Doubling a value above half the qint32 range would overflow, which is undefined for signed
    // numbers, so such an entry counts as no overfill. An overfill of 0.1 inch is 144 twips and
    // gives 288.
    out.TravellerOverfill = overfill > std::numeric_limits<qint32>::max() / 2 ? 0 : 2 * overfill;
    return out;
}

bool EnoughTravellerHeadings(const QString& headings)
{
    // Splitting keeps empty parts, so "NS,,By" counts as three headings, while "NS,EW" gives two
    // and is refused.
    return !headings.isEmpty() && headings.split(u',').size() >= 3;
}

QString TravellerCaption(const QString& caption, bool individual, const std::vector<QString>& missing)
{
    if (missing.empty())
        return caption;
    if (!individual)
        return caption + QStringLiteral(", missing pair ") + missing.front();
    QString text = caption;
    // Dropping the mark avoids "Final., missing player 7". The test comes before the trimming, so
    // a mark followed by a space stays.
    if (text.endsWith(u'.') || text.endsWith(u','))
        text.chop(1);
    text = text.trimmed();
    if (missing.size() == 1)
        return text + QStringLiteral(", missing player ") + missing.front();
    QString list;
    for (size_t i = 0; i < missing.size(); ++i) {
        // The separator goes in front of each name but the first, and the last one gets " and ":
        // three names give "4, 7 and 9", two give "4 and 7".
        if (i > 0)
            list += i + 1 == missing.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
        list += missing[i];
    }
    return text + QStringLiteral(", missing players ") + list;
}

}  // namespace qm

/*
 * Keeps the print settings in the registry as texts and turns the page measurements among them
 * into twips. The heading and the print options belong to a competition type, while the six
 * measurements are shared by all types. LoadPrintInfo fills gaps with the defaults given here,
 * StorePrintInfo writes back under the same names, and MeasurementsFrom converts the loaded texts
 * for printing. A measurement stays as text until then, and one that cannot be read is replaced by
 * its own default.
 */
#include "program/reports/PrintInfo.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/Text.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/reports/PrintCode.h"

#include <cmath>
#include <limits>

namespace qm {

namespace {

const QString kPrintOptions = QStringLiteral("Print Options");
const QString kHeading = QStringLiteral("HTML Heading");
// Stands for a value not in the registry, so a stored -1 would count as missing too.
constexpr qint32 kMissing = -1;

}  // namespace

QString MeasurementSetting(Measurement m)
{
    // The Measurement value is the index, so these names and the texts in DefaultMeasurementText
    // must both keep the enumeration's order.
    static const std::array<QString, kMeasurementCount> names{
        QStringLiteral("TopGap"),    QStringLiteral("TopMargin"),  QStringLiteral("BottomMargin"),
        QStringLiteral("BottomGap"), QStringLiteral("LeftMargin"), QStringLiteral("RightMargin")};
    return names[static_cast<size_t>(m)];
}

QString DefaultMeasurementText(Measurement m)
{
    static const std::array<QString, kMeasurementCount> texts{QStringLiteral("0.1"), QStringLiteral("0.3"),
                                                              QStringLiteral("0.3"), QStringLiteral("0.1"),
                                                              QStringLiteral("0.3"), QStringLiteral("0")};
    return texts[static_cast<size_t>(m)];
}

QString DefaultPrintHeading(CompType type)
{
    // Tested before the scoring method, so an individual event scored by aggregate is headed
    // "Individual Result".
    if (type.individual)
        return QStringLiteral("Individual Result");
    switch (type.scoringMethod) {
    case BasicScoring::kAggregate:
        return QStringLiteral("Aggregate Result");
    case BasicScoring::kPairsImps:
        return QStringLiteral("Butler Competition Result");
    case BasicScoring::kTeamsImps:
    case BasicScoring::kTeamsVps:
        return QStringLiteral("Teams Result");
    case BasicScoring::kMatchPoints:
        break;
    }
    return QStringLiteral("Pairs Result");
}

PrintInfoTexts LoadPrintInfo(Registry& registry, CompType type)
{
    PrintInfoTexts texts;
    const auto heading = [](bool individual, BasicScoring method) {
        return DefaultPrintHeading(CompType{method, individual});
    };
    // One default for each kind of event. Team events need only one, as IMPs and VPs share a
    // heading, and the method passed for the individual one does not affect its text.
    texts.heading =
        GetTypeSettingString(registry, type, kHeading, heading(false, BasicScoring::kMatchPoints),
                             heading(true, type.scoringMethod), heading(false, BasicScoring::kPairsImps),
                             heading(false, BasicScoring::kTeamsImps), heading(false, BasicScoring::kAggregate));
    const cCompTypeRegSettings typeSettings(registry, type);
    const qint32 own = typeSettings.GetLong(kPrintOptions, kMissing);
    // The type's own print options win; without them the bits are taken from its general options.
    // The mask drops all other bits in both cases.
    texts.options = (own == kMissing ? typeSettings.GetOptions() : own) & kPrintOptionBits;
    for (int i = 0; i < kMeasurementCount; ++i) {
        const auto m = static_cast<Measurement>(i);
        texts.measurements[static_cast<size_t>(i)] =
            registry.GetRegString(Hive::CurrentUser, kProgramKey, MeasurementSetting(m), DefaultMeasurementText(m));
    }
    return texts;
}

void StorePrintInfo(Registry& registry, CompType type, const PrintInfoTexts& texts)
{
    SetTypeSettingString(registry, type, kHeading, texts.heading);
    // Once this is stored, the next load finds the type's own value and no longer turns to its
    // general options.
    cCompTypeRegSettings(registry, type).SetLong(kPrintOptions, texts.options & kPrintOptionBits);
    // These go under the program's key, so storing them for one type changes them for every type.
    for (int i = 0; i < kMeasurementCount; ++i)
        registry.SetRegString(Hive::CurrentUser, kProgramKey, MeasurementSetting(static_cast<Measurement>(i)),
                              texts.measurements[static_cast<size_t>(i)]);
}

qint32 InchesTextToTwips(const QString& text, const QString& defaultText)
{
    QString number = text;
    // A decimal comma is accepted: "0,5" is read as 0.5 and gives 720 twips.
    number.replace(u',', u'.');
    bool ok = true;
    const double inches = LeadingNumber(number, &ok);
    // A number too large for a double, or for 32 bits of twips, counts as the default.
    if (!ok || !std::isfinite(inches) || std::fabs(inches * 1440.0) > std::numeric_limits<qint32>::max())
        return PrintCode::InchesToTwips(defaultText.toDouble());
    return PrintCode::InchesToTwips(inches);
}

qint32 MeasurementTwips(const QString& text, Measurement m)
{
    return InchesTextToTwips(text, DefaultMeasurementText(m));
}

QString MeasurementRefusal(const QString& text)
{
    constexpr double kLargestPageInches = 20.0;
    // Only the reason is passed on. The 20 inch limit belongs to this check; InchesTextToTwips
    // does not apply it.
    return ReadInches(text, kLargestPageInches).reason;
}

PrintMeasurements MeasurementsFrom(const PrintInfoTexts& texts)
{
    // Each text is paired with its own measurement, so an unreadable top gap becomes 144 twips and
    // an unreadable right margin 0.
    const auto twips = [&](Measurement m) { return MeasurementTwips(texts.measurements[static_cast<size_t>(m)], m); };
    PrintMeasurements out;
    out.PrintTopGap = twips(Measurement::TopGap);
    out.PrintTopMargin = twips(Measurement::TopMargin);
    out.PrintBottomMargin = twips(Measurement::BottomMargin);
    out.PrintBottomGap = twips(Measurement::BottomGap);
    out.PrintLeftMargin = twips(Measurement::LeftMargin);
    out.PrintRightMargin = twips(Measurement::RightMargin);
    return out;
}

}  // namespace qm

#pragma once
// What the print window shows and keeps: the page heading of the competition type,
// the five print options, and the six page measurements as typed (inches). The
// print options are kept in "Print Options" of the type apart from the HTML report's
// boxes; while that value is missing they are read from "Options", where earlier
// versions kept them.

#include "program/foundation/TypeOptions.h"
#include "program/reports/PrintSettings.h"

#include <QString>

#include <array>

namespace qm {

class Registry;

// The measurements in the order the window lists them.
enum class Measurement { TopGap, TopMargin, BottomMargin, BottomGap, LeftMargin, RightMargin };
constexpr int kMeasurementCount = 6;

struct PrintInfoTexts {
    QString heading;
    qint32 options = 0;
    std::array<QString, kMeasurementCount> measurements;
};

// "TopGap", "TopMargin", ...
QString MeasurementSetting(Measurement m);
// "0.1", "0.3", "0.3", "0.1", "0.3", "0".
QString DefaultMeasurementText(Measurement m);
// The heading of the type when none is kept: "Pairs Result", "Individual Result", ...
QString DefaultPrintHeading(CompType type);

// What the window shows when it opens.
PrintInfoTexts LoadPrintInfo(Registry& registry, CompType type);
// Keeps what the window shows at OK: the heading, the options, the texts as typed.
void StorePrintInfo(Registry& registry, CompType type, const PrintInfoTexts& texts);
// The number a measurement text begins with ("," read as "."), in twips; 0 when it
// does not begin with one, the default when it cannot be held.
qint32 MeasurementTwips(const QString& text, Measurement m);
// The same for any text in inches, with the default given.
qint32 InchesTextToTwips(const QString& text, const QString& defaultText);
PrintMeasurements MeasurementsFrom(const PrintInfoTexts& texts);
// Why a measurement typed in inches is refused: it is not one number from 0 to a
// page's size. Empty when it reads.
QString MeasurementRefusal(const QString& text);

}  // namespace qm

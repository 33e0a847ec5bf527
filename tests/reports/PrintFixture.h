#pragma once
// A recording surface with the default page measurements (top gap 0.1 in, headings
// to body 0.3, body to footer 0.3, footer gap 0.1, left margin 0.3, right margin 0).

#include "program/reports/PrintCode.h"
#include "program/reports/PrintSettings.h"
#include "tests/support/RecordingPrintSurface.h"

#include <gtest/gtest.h>

namespace qm {

inline PrintMeasurements DefaultMeasurements()
{
    PrintMeasurements m;
    m.PrintTopGap = PrintCode::InchesToTwips(0.1);
    m.PrintTopMargin = PrintCode::InchesToTwips(0.3);
    m.PrintBottomMargin = PrintCode::InchesToTwips(0.3);
    m.PrintBottomGap = PrintCode::InchesToTwips(0.1);
    m.PrintLeftMargin = PrintCode::InchesToTwips(0.3);
    m.PrintRightMargin = 0;
    return m;
}

class PrintFixture : public ::testing::Test {
protected:
    PrintFixture() { settings.measurements = DefaultMeasurements(); }

    PrintSettings settings;
    RecordingPrintSurface surface;
    PrintCode code{surface, settings};
};

}  // namespace qm

/*
 * Turns a 32-bit colour value into a QColor, its top byte deciding between a palette lookup
 * through a fixed table and a plain split into channels.
 */
#include "platform/ui/OleColour.h"

namespace qm {

// An OLE colour: 0x00BBGGRR, or 0x800000nn for the desktop's system colour nn.
QColor OleColour(quint32 ole, const QPalette& palette)
{
    // Only a top byte of exactly 0x80 selects the table; with any other, the value is split into
    // channels and that byte is ignored.
    if ((ole & 0xFF000000u) == 0x80000000u) {
        struct SystemColour {
            quint32 index;
            QPalette::ColorGroup group;
            QPalette::ColorRole role;
        };
        // Rows are found by their index field, not by position: 10, 11 and 19 have none, so the
        // row after 9 is 12.
        static constexpr SystemColour kSystem[] = {
            {0, QPalette::Active, QPalette::Button},
            {1, QPalette::Active, QPalette::Window},
            {2, QPalette::Active, QPalette::Highlight},
            {3, QPalette::Inactive, QPalette::Highlight},
            {4, QPalette::Active, QPalette::Window},
            {5, QPalette::Active, QPalette::Base},
            {6, QPalette::Active, QPalette::Shadow},
            {7, QPalette::Active, QPalette::WindowText},
            {8, QPalette::Active, QPalette::Text},
            {9, QPalette::Active, QPalette::HighlightedText},
            {12, QPalette::Active, QPalette::Window},
            {13, QPalette::Active, QPalette::Highlight},
            {14, QPalette::Active, QPalette::HighlightedText},
            {15, QPalette::Active, QPalette::Button},
            {16, QPalette::Active, QPalette::Dark},
            {17, QPalette::Disabled, QPalette::Text},
            {18, QPalette::Active, QPalette::ButtonText},
            {20, QPalette::Active, QPalette::Light},
            {21, QPalette::Active, QPalette::Shadow},
            {22, QPalette::Active, QPalette::Midlight},
            {23, QPalette::Active, QPalette::ToolTipText},
            {24, QPalette::Active, QPalette::ToolTipBase},
        };
        const quint32 index = ole & 0xFFu;
        // Bits 8 to 23 play no part in the match: 0x80000005 gives index 5, the Base role.
        for (const auto& s : kSystem) {
            if (s.index == index)
                return palette.color(s.group, s.role);
        }
        // An index without a row, such as 10 or 25, still gets a usable colour, from the palette's
        // current group.
        return palette.color(QPalette::Window);
    }
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255, fully opaque.
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

}  // namespace qm

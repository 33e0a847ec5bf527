// The contract box's keys as Qt events give them.
#include "program/foundation/ContractKeys.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct QtKeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    ContractKey expected;
};

TEST(ContractKeys, QtKeysMapToKeyCodes)
{
    // The second expected number adds up 1 for Shift, 2 for Ctrl and 4 for Alt, so Ctrl with Alt
    // is 6. The keypad flag isn't in that sum; it changes the first number, as 5 gives 53 or 101.
    // A plus without Shift is still expected with the Shift bit, the same pair as the shifted one.
    // Home, which has no mapping, gives zeros.
    const QtKeyCase cases[] = {
        {Qt::Key_Up, Qt::NoModifier, {38, 0}},
        {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, {40, 3}},
        {Qt::Key_F3, Qt::ControlModifier, {114, 2}},
        {Qt::Key_N, Qt::ControlModifier | Qt::AltModifier, {78, 6}},
        {Qt::Key_5, Qt::ControlModifier, {53, 2}},
        {Qt::Key_5, Qt::ControlModifier | Qt::KeypadModifier, {101, 2}},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, {107, 2}},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, {109, 2}},
        {Qt::Key_Minus, Qt::ControlModifier, {189, 2}},
        {Qt::Key_Equal, Qt::ControlModifier, {187, 2}},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, {187, 3}},
        {Qt::Key_Plus, Qt::ControlModifier, {187, 3}},  // "+" with a key of its own
        {Qt::Key_Asterisk, Qt::ControlModifier | Qt::ShiftModifier, {56, 3}},
        {Qt::Key_Home, Qt::NoModifier, {0, 0}},
    };
    for (const QtKeyCase& c : cases)
        EXPECT_EQ(ContractKeyFor(c.key, c.modifiers), c.expected) << std::hex << c.key;
}

}  // namespace
}  // namespace qm

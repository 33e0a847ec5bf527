#pragma once
// The keys of a contract box, numbered as the entry's contract keys
// (program/entry/ContractBoxKeys.h) take them: as on Windows (38 Up, 40 Down, 112 F1,
// "A" 65, keypad 1 is 97, "=" 187, "-" 189), with the modifier mask 1 Shift, 2 Ctrl,
// 4 Alt. ContractKeyFor turns a Qt key event into that form.

#include <QString>
#include <Qt>

namespace qm {

// The key codes the contract box answers.
enum ContractKeyCode : int {
    kKeyUp = 38,
    kKeyDown = 40,
    kKeyF1 = 112,
    kKeyF5 = 116,
    kKeyDigit1 = 49,
    kKeyDigit7 = 55,
    kKeyDigit8 = 56,
    kKeyPad0 = 96,
    kKeyPad1 = 97,
    kKeyPad7 = 103,
    kKeyPadPlus = 107,
    kKeyPadMinus = 109,
    kKeyEquals = 187,
    kKeyMinus = 189,
};

enum KeyModifierMask : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

struct ContractKey {
    int keyCode = 0;  // 0 for a key the contract box has no use for
    int shift = 0;    // KeyModifierMask bits
    bool operator==(const ContractKey&) const = default;
};

// A Qt key event (key, modifiers; KeypadModifier marks the numeric keypad) in the
// numbering above.
ContractKey ContractKeyFor(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace qm

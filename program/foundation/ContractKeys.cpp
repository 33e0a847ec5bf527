#include "program/foundation/ContractKeys.h"

namespace qm {

namespace {

int ModifierMask(Qt::KeyboardModifiers modifiers)
{
    int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= kShiftMask;
    if (modifiers & Qt::ControlModifier)
        mask |= kCtrlMask;
    if (modifiers & Qt::AltModifier)
        mask |= kAltMask;
    return mask;
}

int KeyCode(int qtKey, bool keypad)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? kKeyPad0 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;  // Qt's letter keys are the upper-case character codes
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return kKeyF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Up:
        return kKeyUp;
    case Qt::Key_Down:
        return kKeyDown;
    case Qt::Key_Plus:
        return keypad ? kKeyPadPlus : kKeyEquals;  // Shift with the "=" key gives "+"
    case Qt::Key_Minus:
        return keypad ? kKeyPadMinus : kKeyMinus;
    case Qt::Key_Equal:
        return kKeyEquals;
    case Qt::Key_Underscore:
        return kKeyMinus;  // Shift with the "-" key
    case Qt::Key_Asterisk:
        return keypad ? 106 : kKeyDigit8;  // Shift with the "8" key
    default:
        return 0;
    }
}

}  // namespace

ContractKey ContractKeyFor(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    ContractKey key{KeyCode(qtKey, keypad), ModifierMask(modifiers)};
    // A "+" typed on the main keyboard counts as Shift with "=" whichever key gives
    // it on this layout (a key of its own on many European keyboards).
    if (qtKey == Qt::Key_Plus && !keypad)
        key.shift |= kShiftMask;
    return key;
}

}  // namespace qm

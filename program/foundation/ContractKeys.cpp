#include "program/foundation/ContractKeys.h"

namespace qm {

namespace {

enum : int {
    kUp = 38,
    kDown = 40,
    kF1 = 112,
    kF5 = 116,
    kDigit1 = 49,
    kDigit7 = 55,
    kDigit8 = 56,
    kPad0 = 96,
    kPad1 = 97,
    kPad7 = 103,
    kPadPlus = 107,
    kPadMinus = 109,
    kEquals = 187,
    kMinus = 189,
};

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
        return keypad ? kPad0 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;  // Qt's letter keys are the upper-case character codes
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return kF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Up:
        return kUp;
    case Qt::Key_Down:
        return kDown;
    case Qt::Key_Plus:
        return keypad ? kPadPlus : kEquals;  // Shift with the "=" key gives "+"
    case Qt::Key_Minus:
        return keypad ? kPadMinus : kMinus;
    case Qt::Key_Equal:
        return kEquals;
    case Qt::Key_Underscore:
        return kMinus;  // Shift with the "-" key
    case Qt::Key_Asterisk:
        return keypad ? 106 : kDigit8;  // Shift with the "8" key
    default:
        return 0;
    }
}

// What a Ctrl key sets, and the element selected afterwards.
struct CtrlAction {
    QString denomination;
    int doubled = -1;  // -1 unchanged, 3 cycles
    QString declarer;
    QString select;
};

bool CtrlKeyAction(int keyCode, CtrlAction& action)
{
    if (keyCode >= kF1 && keyCode <= kF5) {
        static const char* const kDenominations[] = {"C", "D", "H", "S", "NT"};
        action.denomination = QString::fromLatin1(kDenominations[keyCode - kF1]);
        action.select = QStringLiteral("Suit");
        return true;
    }
    switch (keyCode) {
    case kDigit8:
        action.doubled = 3;
        break;
    case 'D':
        action.doubled = 1;
        break;
    case 'R':
        action.doubled = 2;
        break;
    case 'U':
        action.doubled = 0;
        break;
    case 'N':
    case 'S':
    case 'E':
    case 'W':
        action.declarer = QChar(keyCode);
        action.select = QStringLiteral("By");
        return true;
    case 'L':
        action.select = QStringLiteral("Level");
        return true;
    case 'T':
        action.select = QStringLiteral("Tricks");
        return true;
    default:
        return false;
    }
    action.select = QStringLiteral("Doubled");
    return true;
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

bool ContractArrowKey(EditBox& box, int keyCode, int shift, ContractEditing& contract)
{
    contract.ScoreAsString(box.Text());
    if (!contract.ParsedOK())
        return false;

    shift &= kShiftMask | kCtrlMask | kAltMask;
    const bool ctrl = (shift & kCtrlMask) != 0;

    if (keyCode == kUp || keyCode == kDown) {
        const int step = keyCode == kUp ? 1 : -1;
        if (ctrl) {
            contract.AdjustContract(box, step);
            return true;
        }
        if (shift == 0) {
            contract.AdjustTricks(box, step);
            return true;
        }
        return false;
    }
    if (!ctrl)
        return false;

    if ((keyCode >= kDigit1 && keyCode <= kDigit7) || (keyCode >= kPad1 && keyCode <= kPad7)) {
        contract.SetLevel(box, keyCode >= kPad1 ? keyCode - kPad1 + 1 : keyCode - kDigit1 + 1);
        return true;
    }
    if (keyCode == kPadPlus || (keyCode == kEquals && (shift & kShiftMask))) {
        contract.SetPlusMinus(box, QStringLiteral("+"));
        return true;
    }
    if (keyCode == kPadMinus || keyCode == kMinus) {
        contract.SetPlusMinus(box, QStringLiteral("-"));
        return true;
    }
    if (keyCode == kEquals) {
        contract.SetJustMade(box);
        return true;
    }

    CtrlAction action;
    if (!CtrlKeyAction(keyCode, action))
        return false;
    if (!action.denomination.isEmpty())
        contract.SetDenominationAsString(action.denomination);
    if (action.doubled == 3)
        contract.SetWhetherDoubled((contract.WhetherDoubled() + 1) % 3);
    else if (action.doubled >= 0)
        contract.SetWhetherDoubled(action.doubled);
    if (!action.declarer.isEmpty())
        contract.SetDeclarer(action.declarer);
    contract.SetAndSelect(box, action.select);
    return true;
}

}  // namespace qm

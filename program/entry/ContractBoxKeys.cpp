/*
 * Edits the contract typed in a box by means of arrow and Ctrl keys. ContractArrowKey reads the
 * box into a cContract, finds what the key asks for, and lets the contract rewrite the text and
 * selection through EditContractBox. True means the key was used; on false the box is left as it
 * was, and the caller can treat the key as any other.
 */
#include "program/entry/ContractBoxKeys.h"

#include "program/foundation/ContractKeys.h"
#include "program/foundation/TextFilters.h"
#include "program/scoring/Contract.h"

#include <QString>

namespace qm {

namespace {

// What a Ctrl key sets, and the element selected afterwards.
struct ContractCtrlAction {
    QString denomination;
    int doubled = -1;  // -1 unchanged, 3 cycles
    QString declarer;
    QString select;
};

bool ContractCtrlKeyAction(int keyCode, ContractCtrlAction& action)
{
    // The five function keys index the table directly, so their codes must be consecutive and in
    // its order: F1 is clubs, F5 no trumps.
    if (keyCode >= kKeyF1 && keyCode <= kKeyF5) {
        static const char* const kDenominations[] = {"C", "D", "H", "S", "NT"};
        action.denomination = QString::fromLatin1(kDenominations[keyCode - kKeyF1]);
        action.select = QStringLiteral("Suit");
        return true;
    }
    switch (keyCode) {
    case kKeyDigit8:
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
    // The doubling keys alone break out of the switch to get here; the other keys have returned
    // with their own selection.
    action.select = QStringLiteral("Doubled");
    return true;
}

// Lets the contract rewrite a copy of the box's text and selection, and puts the copy back.
template <class F>
void EditContractBox(EditBox& box, F&& operation)
{
    // The contract works on this copy, and text goes back before selection because the new
    // selection refers to the new text.
    ContractEdit edit{box.Text(), box.SelStart(), box.SelLength()};
    operation(edit);
    box.SetText(edit.text);
    box.SetSelection(edit.selectionStart, edit.selectionLength);
}

// Ctrl with a digit, "+", "-" or "=": the level or the tricks made. False for another key.
bool ContractCtrlTricksKey(EditBox& box, int keyCode, int shift, cContract& contract)
{
    if ((keyCode >= kKeyDigit1 && keyCode <= kKeyDigit7) || (keyCode >= kKeyPad1 && keyCode <= kKeyPad7)) {
        // Keypad codes lie above those of the main row, so one comparison tells them apart. Either
        // 5 key gives level 5.
        const int level = keyCode >= kKeyPad1 ? keyCode - kKeyPad1 + 1 : keyCode - kKeyDigit1 + 1;
        EditContractBox(box, [&](ContractEdit& edit) { contract.SetLevel(edit, static_cast<qint16>(level)); });
        return true;
    }
    QString sign;
    // Shift with "=" is a plus, so it must be recognised before the plain "=" further down, which
    // means just made.
    if (keyCode == kKeyPadPlus || (keyCode == kKeyEquals && (shift & kShiftMask)))
        sign = QStringLiteral("+");
    else if (keyCode == kKeyPadMinus || keyCode == kKeyMinus)
        sign = QStringLiteral("-");
    if (!sign.isEmpty()) {
        EditContractBox(box, [&](ContractEdit& edit) { contract.SetPlusMinus(edit, sign); });
        return true;
    }
    if (keyCode == kKeyEquals) {
        EditContractBox(box, [&](ContractEdit& edit) { contract.SetJustMade(edit); });
        return true;
    }
    return false;
}

}  // namespace

bool ContractArrowKey(EditBox& box, int keyCode, int shift)
{
    cContract contract;
    // The contract is read afresh from the box at each key. Text that does not parse leaves the
    // key unused.
    contract.SetScoreAsString(box.Text());
    if (!contract.ParsedOK())
        return false;

    // Other bits in shift would make the test for a plain arrow fail.
    shift &= kShiftMask | kCtrlMask | kAltMask;
    const bool ctrl = (shift & kCtrlMask) != 0;

    if (keyCode == kKeyUp || keyCode == kKeyDown) {
        const qint16 step = keyCode == kKeyUp ? 1 : -1;
        if (ctrl) {
            EditContractBox(box, [&](ContractEdit& edit) { contract.AdjustContract(edit, step); });
            return true;
        }
        // A plain arrow moves the tricks and Ctrl moves the contract; Shift or Alt without Ctrl is
        // not taken.
        if (shift == 0) {
            EditContractBox(box, [&](ContractEdit& edit) { contract.AdjustTricks(edit, step); });
            return true;
        }
        return false;
    }
    if (!ctrl)
        return false;
    // Tried first, but it takes digits 1 to 7 alone, so Ctrl+8 goes on to the table of actions and
    // cycles the doubling.
    if (ContractCtrlTricksKey(box, keyCode, shift, contract))
        return true;

    ContractCtrlAction action;
    if (!ContractCtrlKeyAction(keyCode, action))
        return false;
    if (!action.denomination.isEmpty())
        contract.SetDenominationAsString(action.denomination);
    // Steps 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 is 0.
    if (action.doubled == 3)
        contract.SetWhetherDoubled((contract.WhetherDoubled() + 1) % 3);
    else if (action.doubled >= 0)
        contract.SetWhetherDoubled(action.doubled);
    if (!action.declarer.isEmpty())
        contract.SetDeclarer(action.declarer);
    // The contract is changed above and written once here. For L and T nothing has changed, and
    // the call serves to move the selection.
    EditContractBox(box, [&](ContractEdit& edit) { contract.SetAndSelect(edit, action.select); });
    return true;
}

}  // namespace qm

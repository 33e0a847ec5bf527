#pragma once
// The editing keys of a contract box. The director types a result as one line of
// contract text; besides plain typing the box answers keys that change one element
// of the contract in place: arrows step the tricks or (with Ctrl) the level, and
// Ctrl with a letter, digit or function key sets the denomination, doubling,
// declarer or level, or selects an element. The entry window passes every key-down
// of the box to ContractArrowKey and discards the key when it returns true.
//
// Keys are numbered as on Windows (38 Up, 40 Down, 112 F1, "A" 65, keypad 1 is 97,
// "=" 187, "-" 189), with the modifier mask 1 Shift, 2 Ctrl, 4 Alt; ContractKeyFor
// turns a Qt key event into that form.

#include "program/foundation/TextFilters.h"

#include <QString>
#include <Qt>

#include <memory>

namespace qm {

// What the keys need of a contract (the scoring subsystem's cContract provides it).
// Operations that take the box rewrite its text from the contract and select the
// element they changed.
class ContractEditing {
public:
    virtual ~ContractEditing() = default;
    // Parses a contract text; ParsedOK tells whether it parsed.
    virtual void ScoreAsString(const QString& text) = 0;
    virtual bool ParsedOK() const = 0;
    // The tricks made one up or down, within 0 to 13.
    virtual void AdjustTricks(EditBox& box, int step) = 0;
    // The level one up or down, within 1 to 7.
    virtual void AdjustContract(EditBox& box, int step) = 0;
    virtual void SetLevel(EditBox& box, int level) = 0;
    // The tricks made set to those required.
    virtual void SetJustMade(EditBox& box) = 0;
    // Replaces the tricks part of the box's text by "+" or "-", caret after it.
    virtual void SetPlusMinus(EditBox& box, const QString& sign) = 0;
    // Writes the contract's text into the box and selects the element named by the
    // first letter of part ("Level", "Suit", "Doubled", "By", "Tricks").
    virtual void SetAndSelect(EditBox& box, const QString& part) = 0;
    // "C", "D", "H", "S" or "NT".
    virtual void SetDenominationAsString(const QString& denomination) = 0;
    // 0 undoubled, 1 doubled, 2 redoubled.
    virtual int WhetherDoubled() const = 0;
    virtual void SetWhetherDoubled(int doubled) = 0;
    // "N", "S", "E" or "W".
    virtual void SetDeclarer(const QString& declarer) = 0;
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

// Handles a key-down of the box with a new contract object made from the box's
// text; true when the key was handled. No key is handled while the text does not
// parse. Errors of the contract pass to the caller.
bool ContractArrowKey(EditBox& box, int keyCode, int shift, ContractEditing& freshContract);

}  // namespace qm

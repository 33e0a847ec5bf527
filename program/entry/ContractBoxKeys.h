#pragma once
// The editing keys of a contract box. The director types a result as one line of
// contract text; besides plain typing the box answers keys that change one element
// of the contract in place: arrows step the tricks or (with Ctrl) the level, and
// Ctrl with a letter, digit or function key sets the denomination, doubling,
// declarer or level, or selects an element. The entry window passes every key-down
// of the box to ContractArrowKey and discards the key when it returns true. Keys are
// numbered as program/foundation/ContractKeys.h says.

namespace qm {

class EditBox;

// Handles a key-down of the box with a new contract read from the box's text; true
// when the key was handled. No key is handled while the text does not parse. A
// handled key rewrites the box's text from the contract and selects the element it
// changed.
bool ContractArrowKey(EditBox& box, int keyCode, int shift);

}  // namespace qm

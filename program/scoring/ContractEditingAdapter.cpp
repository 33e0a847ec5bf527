/*
 * Carries box edits to the contract by way of a plain copy of the box's text and selection. The
 * operations work from the contract's own fields and not from the box's text, so newly typed text
 * has to go through ScoreAsString before it can affect them.
 */
#include "program/scoring/ContractEditingAdapter.h"

#include "platform/Numbers.h"

namespace qm {

namespace {

const QString kContractEditingAdapterSource = QStringLiteral("cContract");

// Runs an operation of the contract on a copy of the box and writes the copy back.
template <class F>
void OnBox(EditBox& box, F&& operation)
{
    // The copy starts with the box's present state, so when the contract declines an operation, as
    // under an error, the same text and selection are written back.
    ContractEdit edit{box.Text(), box.SelStart(), box.SelLength()};
    operation(edit);
    box.SetText(edit.text);
    // The selection is set after the text because its offsets refer to the new text.
    box.SetSelection(edit.selectionStart, edit.selectionLength);
}

}  // namespace

void ContractEditingAdapter::AdjustTricks(EditBox& box, int step)
{
    OnBox(box, [&](ContractEdit& edit) { contract_.AdjustTricks(edit, ToInt16(step, kContractEditingAdapterSource)); });
}

void ContractEditingAdapter::AdjustContract(EditBox& box, int step)
{
    OnBox(box,
          [&](ContractEdit& edit) { contract_.AdjustContract(edit, ToInt16(step, kContractEditingAdapterSource)); });
}

void ContractEditingAdapter::SetLevel(EditBox& box, int level)
{
    OnBox(box, [&](ContractEdit& edit) { contract_.SetLevel(edit, ToInt16(level, kContractEditingAdapterSource)); });
}

void ContractEditingAdapter::SetJustMade(EditBox& box)
{
    OnBox(box, [&](ContractEdit& edit) { contract_.SetJustMade(edit); });
}

void ContractEditingAdapter::SetPlusMinus(EditBox& box, const QString& sign)
{
    OnBox(box, [&](ContractEdit& edit) { contract_.SetPlusMinus(edit, sign); });
}

void ContractEditingAdapter::SetAndSelect(EditBox& box, const QString& part)
{
    OnBox(box, [&](ContractEdit& edit) { contract_.SetAndSelect(edit, part); });
}

}  // namespace qm

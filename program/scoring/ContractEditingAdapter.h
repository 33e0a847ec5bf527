#pragma once
// The contract box's editing keys (ContractArrowKey) over a real contract: each
// operation reads the box's text and selection, lets the contract rewrite them and
// puts them back into the box.

#include "program/foundation/ContractKeys.h"
#include "program/scoring/Contract.h"

namespace qm {

class ContractEditingAdapter : public ContractEditing {
public:
    cContract& contract() { return contract_; }
    const cContract& contract() const { return contract_; }

    void ScoreAsString(const QString& text) override { contract_.SetScoreAsString(text); }
    bool ParsedOK() const override { return contract_.ParsedOK(); }
    void AdjustTricks(EditBox& box, int step) override;
    void AdjustContract(EditBox& box, int step) override;
    void SetLevel(EditBox& box, int level) override;
    void SetJustMade(EditBox& box) override;
    void SetPlusMinus(EditBox& box, const QString& sign) override;
    void SetAndSelect(EditBox& box, const QString& part) override;
    void SetDenominationAsString(const QString& denomination) override
    {
        contract_.SetDenominationAsString(denomination);
    }
    int WhetherDoubled() const override { return contract_.WhetherDoubled(); }
    void SetWhetherDoubled(int doubled) override { contract_.SetWhetherDoubled(doubled); }
    void SetDeclarer(const QString& declarer) override { contract_.SetDeclarer(declarer); }

private:
    cContract contract_;
};

}  // namespace qm

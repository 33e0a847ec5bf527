#pragma once
// The entry code's edit interface over a QLineEdit, and the small control
// procedures that go with it.

#include "program/foundation/TextFilters.h"

class QAbstractButton;
class QLineEdit;

namespace qm {

class LineEditBox : public EditBox {
public:
    explicit LineEditBox(QLineEdit* edit) : edit_(edit) {}

    QString Text() const override;
    void SetText(const QString& text) override;  // emits textChanged at once
    int SelStart() const override;
    int SelLength() const override;
    void SetSelection(int start, int length) override;

private:
    QLineEdit* edit_;
};

// Checks or clears a check box.
void SetCheckBox(QAbstractButton* box, bool on);

}  // namespace qm

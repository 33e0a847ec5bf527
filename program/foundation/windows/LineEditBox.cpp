/*
 * Passes the text, caret and selection of one QLineEdit through the EditBox interface, holding
 * nothing but the pointer to it.
 */
#include "program/foundation/windows/LineEditBox.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace qm {

QString LineEditBox::Text() const
{
    return edit_->text();
}

void LineEditBox::SetText(const QString& text)
{
    edit_->setText(text);
}

int LineEditBox::SelStart() const
{
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

int LineEditBox::SelLength() const
{
    return edit_->hasSelectedText() ? edit_->selectionLength() : 0;
}

// A length of zero or less only places the caret, which also clears the selection; SelStart then
// reads the caret.
void LineEditBox::SetSelection(int start, int length)
{
    if (length > 0)
        edit_->setSelection(start, length);
    else
        edit_->setCursorPosition(start);
}

void SetCheckBox(QAbstractButton* box, bool on)
{
    box->setChecked(on);
}

}  // namespace qm

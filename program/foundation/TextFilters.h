#pragma once
// The small edit interface (text, caret, selection) the entry code works on, which
// windows fill from their text boxes (windows/LineEditBox.h) and tests from
// PlainEditBox, and the tidy of a pair's names as they are typed.

#include <QString>
#include <QtGlobal>

namespace qm {

// An edit box as the entry code sees it. The caret is counted from 0; a selection
// starts at the caret.
class EditBox {
public:
    virtual ~EditBox() = default;
    virtual QString Text() const = 0;
    // Setting the text may call the box's change handler again (see the busy flags).
    virtual void SetText(const QString& text) = 0;
    virtual int SelStart() const = 0;
    virtual int SelLength() const = 0;
    // Puts the caret at start and selects length characters from it.
    virtual void SetSelection(int start, int length) = 0;
};

// The edit interface over plain fields.
struct PlainEditBox : EditBox {
    QString text;
    int selStart = 0;
    int selLength = 0;

    PlainEditBox() = default;
    explicit PlainEditBox(QString t, int caret = -1, int length = 0)
        : text(std::move(t)), selStart(caret < 0 ? static_cast<int>(text.size()) : caret), selLength(length)
    {}
    QString Text() const override { return text; }
    void SetText(const QString& t) override { text = t; }
    int SelStart() const override { return selStart; }
    int SelLength() const override { return selLength; }
    void SetSelection(int start, int length) override
    {
        selStart = start;
        selLength = length;
    }
};

// The cells of a grid as the entry code sees them.
class GridCells {
public:
    virtual ~GridCells() = default;
    virtual QString CellText(int row, int column) const = 0;
    virtual void SetCellText(int row, int column, const QString& text) = 0;
};

// Tidies a pair's names as they are typed: the first " and " becomes " & ", a "+"
// (or else a "7") becomes "&" while there is none, and the names are proper-cased.
void TidyPairNamesBox(EditBox& box);
// The leading numeric value of a box's text; defaultValue when it cannot be read.
double TextBoxNumber(const EditBox& box, double defaultValue);

}  // namespace qm

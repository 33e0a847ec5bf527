#pragma once
// Filters that tidy what the director types into number and name boxes, key by key.
// They work on a small edit interface (text, caret, selection), which windows fill
// from their text boxes (windows/LineEditBox.h) and tests from PlainEditBox.

#include <QString>
#include <QtGlobal>

namespace qm {

class CompetitionView;

// An edit box as the filters see it. The caret is counted from 0; a selection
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

// The cells of a grid as the filters see them.
class GridCells {
public:
    virtual ~GridCells() = default;
    virtual QString CellText(int row, int column) const = 0;
    virtual void SetCellText(int row, int column, const QString& text) = 0;
};

// Flags of the number filter.
namespace numberfilter {
inline constexpr int kMinus = 1;           // a leading "-" (the value is negative)
inline constexpr int kPercent = 2;         // "%" (nothing after it is kept)
inline constexpr int kDecimalPoint = 4;    // one "."
inline constexpr int kAppendPercent = 8;   // "%" added to a non-empty result without one
inline constexpr int kDirection = 16;      // "N" -> "NS", "E" -> "EW" after the digits
inline constexpr int kSectionLetter = 32;  // a leading section letter, reported as its number
}  // namespace numberfilter

// Each of the two positions at or after position (1-based character positions
// against a 0-based caret) moves one to the left, or to the right.
void ShiftSelectionLeft(int& selStart, int& selEnd, int position);
void ShiftSelectionRight(int& selStart, int& selEnd, int position);

// Filters typed number text. value receives the number the kept digits stand for
// (negative after a kept "-"); selStart and selEnd follow the kept characters. A
// positive highest drops any digit that would take the value above it. With a
// positive sectionCount the first digit is preceded by the section letter (that of
// fixedSection when it is 1 or more, else "A"); a leading letter is kept only up to
// sectionCount. sectionNumber is written only with kSectionLetter.
QString FilterNumberText(const QString& text, double& value, int& selStart, int& selEnd, int flags, double highest,
                         qint16 sectionCount, qint16 fixedSection, qint16* sectionNumber);
// Filters a box's text and returns the entry's value: a leading section letter adds
// 1000 for each letter after "A"; with kDirection an East-West entry is negative.
// The box is rewritten only when busy is clear; busy is set meanwhile, so the box's
// change handler, called again by the rewrite, does nothing.
double FilterNumberBox(EditBox& box, bool& busy, int flags, double highest, qint16 sectionCount, qint16 fixedSection,
                       qint16* sectionNumber = nullptr);
// The same on a grid cell (no fixed section, no caret).
double FilterNumberCell(GridCells& grid, int row, int column, int flags, double highest, qint16 sectionCount);
// Removes from the box every character that is not among allowed.
void KeepAllowedChars(EditBox& box, bool& busy, const QString& allowed, Qt::CaseSensitivity comparison);
// Tidies a pair's names as they are typed: the first " and " becomes " & ", a "+"
// (or else a "7") becomes "&" while there is none, and the names are proper-cased.
void TidyPairNamesBox(EditBox& box);
// The leading numeric value of a box's text; defaultValue when it cannot be read.
double TextBoxNumber(const EditBox& box, double defaultValue);
// Filters a competitor-number box with the limits of the competition and returns
// the combined number: up to 9999 without section letters when numbers are unique
// across sections, else up to 999 after a letter of the current session's sections;
// an "NS" or "EW" suffix in a forced Mitchell when allowDirection.
qint16 CompetitorNoFromBox(const CompetitionView& competition, EditBox& box, bool& busy, bool allowDirection);

}  // namespace qm

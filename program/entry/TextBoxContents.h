#pragma once
// cTextBoxContents: a working copy of an entry box's text and selection. A change
// handler attaches the box, lets a keystroke filter delete and insert characters,
// and writes the result back in one step; the caret and selection stay on the
// characters the director was working on. Character positions are 1-based, the
// caret (selection start) counts the characters before it.

#include <QString>
#include <QtGlobal>

#include <array>

namespace qm {

class CompetitionView;
class EditBox;

// Award codes that exist only while an award is typed.
namespace awardentry {
inline constexpr qint16 kInvalidBox = 10170;  // the box holds no valid award
inline constexpr qint16 kUnreached = 10172;   // the award text does not reach this seat
}  // namespace awardentry

// Why an award text (typed into a result cell) is not one award per seat at most:
// empty when it is ("A", "A+/A-", "A60%/40%", "."). "Incomplete award" while a
// percentage waits for its "%" or a "/" for the next award.
QString AwardTextProblem(const QString& text, bool individual);

class cTextBoxContents {
public:
    QString Text;

    // Takes the box's text and selection; nothing is changed yet.
    void control(EditBox& box);
    // Writes the text and selection back when forced or changed.
    void Reset(bool force = false);

    void StartOfString() { scan_ = 1; }
    bool EndOfString() const { return scan_ > Text.size(); }
    bool Changed() const { return changed_; }
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }

    void ForceUpperCase();
    void RemoveAllWhitespace();
    void Trim();
    // Deletes character i; the caret and selection end move left when at or after it.
    void DeleteAt(int i);
    // Cuts the text before character i.
    void DeleteFrom(int i);
    // Inserts before character i; the caret and selection end move right when at or after it.
    void InsertBefore(int i, const QString& text);

    // The filter of a result cell. It keeps every key that could change what the
    // text reads as: blanks go, a one-letter code (".", "P", "N", "X") keeps its
    // letter only, and an award is upper-cased with a "/" between two awards typed
    // together. Anything else (a contract, a number) stays as typed for the line's
    // check to read whole.
    void ApplyResultFilter();
    // Reads an award text ("A+", "A+/A-", "A60%/40%") into the seats' award codes
    // (seats 1 to 4) and trims the text to what it read.
    std::array<qint16, 4> ParseAwardString(const CompetitionView& competition);

private:
    // Puts a "/" between two awards typed one straight after the other.
    void SeparateAwards();
    qint16 ParseOneAward(int& position, bool last);
    QChar At(int i) const { return i >= 1 && i <= Text.size() ? Text.at(i - 1) : QChar(); }

    int selStart_ = 0;
    int selEnd_ = 0;
    bool changed_ = false;
    int scan_ = 1;
    EditBox* box_ = nullptr;
};

}  // namespace qm

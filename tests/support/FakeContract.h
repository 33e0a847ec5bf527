/*
 * A contract is held as separate fields, read from text by ScoreAsString and written back by Text.
 * The stepping and level operations log their name, change a field if the result is in range, and
 * finish in SetAndSelect, which logs itself too, so each leaves two entries in calls. SetPlusMinus
 * writes to the box directly. The setters for denomination, doubling and declarer change only the
 * fields, so the box shows them after the next rewrite.
 */
#pragma once
// A contract for tests of the contract box keys, with the contract object's rules:
// level 1 to 7, tricks made 0 to 13, a step outside those ranges changes nothing.
// Its text is "<level><denomination><doubling> <declarer> <tricks>", for example
// "4S X N 10" or "3NT S 9"; after SetPlusMinus the tricks part is "+" or "-".
// Every operation on the box rewrites the whole text and selects the element.

#include "program/foundation/ContractKeys.h"

#include <QRegularExpression>
#include <QStringList>

namespace qm {

class FakeContract : public ContractEditing {
public:
    int level = 1;
    QString denomination = QStringLiteral("C");
    int doubled = 0;
    QString declarer = QStringLiteral("N");
    int tricks = 7;
    bool parsed = false;
    QStringList calls;  // the operations called, in order

    void ScoreAsString(const QString& text) override
    {
        // The pattern is anchored, case-sensitive and compiled once. "4SX N 10" gives level 4, S,
        // one X, N and 10.
        static const QRegularExpression form(QStringLiteral("^([1-7])(C|D|H|S|NT)(X{0,2}) ([NSEW]) (\\d{1,2})$"));
        const QRegularExpressionMatch m = form.match(text);
        // Two digits would let 14 to 99 through the pattern, hence the second test. On failure
        // only parsed changes and the previous contract stays.
        parsed = m.hasMatch() && m.captured(5).toInt() <= 13;
        if (!parsed)
            return;
        level = m.captured(1).toInt();
        denomination = m.captured(2);
        doubled = static_cast<int>(m.captured(3).size());
        declarer = m.captured(4);
        tricks = m.captured(5).toInt();
    }
    bool ParsedOK() const override { return parsed; }

    void AdjustTricks(EditBox& box, int step) override
    {
        calls << QStringLiteral("AdjustTricks");
        // A step is taken whole or not at all: from 12, a step of 2 leaves 12, yet the box is
        // still rewritten and the tricks selected.
        if (tricks + step >= 0 && tricks + step <= 13)
            tricks += step;
        SetAndSelect(box, QStringLiteral("Tricks"));
    }
    void AdjustContract(EditBox& box, int step) override
    {
        calls << QStringLiteral("AdjustContract");
        if (level + step >= 1 && level + step <= 7)
            level += step;
        SetAndSelect(box, QStringLiteral("Level"));
    }
    void SetLevel(EditBox& box, int newLevel) override
    {
        calls << QStringLiteral("SetLevel");
        if (newLevel >= 1 && newLevel <= 7)
            level = newLevel;
        SetAndSelect(box, QStringLiteral("Level"));
    }
    void SetJustMade(EditBox& box) override
    {
        calls << QStringLiteral("SetJustMade");
        // Level 4 needs 10 tricks; levels 1 to 7 give 7 to 13, so no range test is needed.
        tricks = level + 6;
        SetAndSelect(box, QStringLiteral("Tricks"));
    }
    void SetPlusMinus(EditBox& box, const QString& sign) override
    {
        calls << QStringLiteral("SetPlusMinus ") + sign;
        QString text = Text();
        // Cutting just after the last space drops the tricks and keeps the space, so "4S N 10"
        // with "+" becomes "4S N +". The tricks field is untouched, and the next SetAndSelect
        // brings the number back.
        text.truncate(text.lastIndexOf(QLatin1Char(' ')) + 1);
        text += sign;
        box.SetText(text);
        box.SetSelection(static_cast<int>(text.size()), 0);
    }
    void SetAndSelect(EditBox& box, const QString& part) override
    {
        calls << QStringLiteral("SetAndSelect ") + part;
        const QString text = Text();
        box.SetText(text);
        // The offsets follow the layout of Text. In "3NTX S 9" the denomination starts at 1, the
        // doubling at 3, the declarer at 5 and the tricks at 7; the last step of 2 counts on a
        // one-letter declarer.
        const int suitAt = static_cast<int>(QString::number(level).size());
        const int doubleAt = suitAt + static_cast<int>(denomination.size());
        const int byAt = static_cast<int>(text.indexOf(QLatin1Char(' '))) + 1;
        const int tricksAt = byAt + 2;
        // Only the first letter of part counts, in either case. An empty or unknown part still
        // rewrites the text but sets no selection.
        switch (part.isEmpty() ? char16_t(0) : part.at(0).toUpper().unicode()) {
        case 'L':
            box.SetSelection(0, suitAt);
            break;
        case 'S':
            box.SetSelection(suitAt, static_cast<int>(denomination.size()));
            break;
        case 'D':
            box.SetSelection(doubleAt, doubled);
            break;
        case 'B':
            box.SetSelection(byAt, 1);
            break;
        case 'T':
            box.SetSelection(tricksAt, static_cast<int>(text.size()) - tricksAt);
            break;
        default:
            break;
        }
    }
    void SetDenominationAsString(const QString& text) override
    {
        calls << QStringLiteral("Denomination ") + text;
        const QString first = text.left(1).toUpper();
        if (first == QLatin1String("N"))
            denomination = QStringLiteral("NT");
        else if (QStringLiteral("CDHS").contains(first) && !first.isEmpty())
            denomination = first;
    }
    int WhetherDoubled() const override { return doubled; }
    void SetWhetherDoubled(int value) override
    {
        calls << QStringLiteral("Doubled %1").arg(value);
        doubled = value;
    }
    void SetDeclarer(const QString& text) override
    {
        calls << QStringLiteral("Declarer ") + text;
        declarer = text.left(1).toUpper();
    }

    QString Text() const
    {
        // The three strings go in with one call, so that inserted text is not searched for
        // markers; no doubling inserts nothing, as in "3NT S 9".
        return QStringLiteral("%1%2%3 %4 %5")
            .arg(level)
            .arg(denomination, QString(doubled, QLatin1Char('X')), declarer)
            .arg(tricks);
    }
};

}  // namespace qm

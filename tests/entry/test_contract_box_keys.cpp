// The contract box's editing keys over a real contract.
#include "program/entry/ContractBoxKeys.h"
#include "program/foundation/ContractKeys.h"
#include "program/foundation/TextFilters.h"
#include "program/foundation/windows/LineEditBox.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>

namespace qm {
namespace {

// Sends key codes with a shift mask to ContractArrowKey and checks whether the key was taken, what
// text the box then holds and what is selected. Most cases are rows of one table, run through
// Press, which builds a box, sends one key and keeps the result. The later tests cover what a row
// cannot: several keys on one box, stray mask bits, and Qt key events translated by ContractKeyFor
// and applied to a QLineEdit through LineEditBox. The shift values are single bits, so a row
// combines them with |.
constexpr int kUp = 38, kDown = 40, kShift = 1, kCtrl = 2, kAlt = 4;

// Presses one key on a box holding text; each key reads a new contract from the box, as
// the entry window does.
struct Press {
    PlainEditBox box;
    bool handled = false;

    // The key is sent during construction, so a Press always shows the state after the key. The
    // box is set up in the initialiser list because it must hold the text before the key reads it.
    Press(const QString& text, int keyCode, int shift) : box(text) { handled = ContractArrowKey(box, keyCode, shift); }
    // A selection of length 0 gives an empty string, which is what rows such as "4S+ N" expect.
    QString selected() const { return box.text.mid(box.selStart, box.selLength); }
};

struct KeyCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* before;
    int keyCode;
    int shift;
    bool handled;
    const char* after;     // the box's text afterwards
    const char* selected;  // the text selected afterwards
};

class ContractBoxKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ContractBoxKeys, ActAsTheTableSays)
{
    const KeyCase& c = GetParam();
    Press p(QString::fromLatin1(c.before), c.keyCode, c.shift);
    EXPECT_EQ(p.handled, c.handled);
    // Checked for refused keys too: their rows repeat the starting text, so a key that returns
    // false must leave the box unchanged.
    EXPECT_EQ(p.box.text, QString::fromLatin1(c.after));
    // The selected field of a row whose key is refused is never compared.
    if (c.handled) {
        EXPECT_EQ(p.selected(), QString::fromLatin1(c.selected));
    }
}

// Changing the level keeps the tricks taken: 4S= is ten tricks, so level 5 gives 5S-1, level 2
// gives 2S+2 and level 7 gives 7S-3. Tricks stay within 0 to 13: 4S-10 is already none and 6H+1
// all thirteen, yet the arrow still counts as handled.
INSTANTIATE_TEST_SUITE_P(
    Table, ContractBoxKeys,
    ::testing::Values(KeyCase{"DownLowersTricks", "4S= N", kDown, 0, true, "4S-1 N", "-1"},
                      KeyCase{"UpRaisesTricks", "4S= N", kUp, 0, true, "4S+1 N", "+1"},
                      KeyCase{"DownAtNoTricksIsStillConsumed", "4S-10 N", kDown, 0, true, "4S-10 N", "-10"},
                      KeyCase{"UpAtThirteenTricksIsStillConsumed", "6H+1 E", kUp, 0, true, "6H+1 E", "+1"},
                      KeyCase{"CtrlUpRaisesLevel", "4S= N", kUp, kCtrl, true, "5S-1 N", "5"},
                      KeyCase{"CtrlShiftDownLowersLevel", "4S= N", kDown, kCtrl | kShift, true, "3S+1 N", "3"},
                      KeyCase{"CtrlUpAtSevenStays", "7NT= S", kUp, kCtrl, true, "7NT= S", "7"},
                      KeyCase{"ShiftUpIsNotHandled", "4S= N", kUp, kShift, false, "4S= N", ""},
                      KeyCase{"AltDownIsNotHandled", "4S= N", kDown, kAlt, false, "4S= N", ""},
                      KeyCase{"LetterWithoutCtrlTypes", "4S= N", 'E', 0, false, "4S= N", ""},
                      KeyCase{"TextWithoutTricksDisablesKeys", "4S N", kDown, 0, false, "4S N", ""},
                      KeyCase{"TextThatDoesNotParseDisablesKeys", "4Q", kUp, 0, false, "4Q", ""},
                      KeyCase{"LowerCaseTextIsRewritten", "4s=n", 112, kCtrl, true, "4C= N", "C"},
                      KeyCase{"F1Clubs", "4S= N", 112, kCtrl, true, "4C= N", "C"},
                      KeyCase{"F5NoTrumps", "4S= N", 116, kCtrl, true, "4NT= N", "NT"},
                      KeyCase{"CtrlDDoubles", "4S= N", 'D', kCtrl, true, "4S*= N", "*"},
                      KeyCase{"CtrlRRedoubles", "4S= N", 'R', kCtrl, true, "4S**= N", "**"},
                      KeyCase{"CtrlUUndoubles", "4S**= N", 'U', kCtrl, true, "4S= N", ""},
                      KeyCase{"CtrlWDeclarer", "4S= N", 'W', kCtrl, true, "4S= W", "W"},
                      KeyCase{"CtrlDigitLevelKeepsTheTricks", "4S= N", '2', kCtrl, true, "2S+2 N", "2"},
                      KeyCase{"CtrlKeypadSeven", "4S= N", 103, kCtrl, true, "7S-3 N", "7"},
                      KeyCase{"CtrlKeypadZeroIsNotALevel", "4S= N", 96, kCtrl, false, "4S= N", ""},
                      KeyCase{"CtrlEightIsNotALevel", "4S= N", '8', kCtrl, true, "4S*= N", "*"},
                      KeyCase{"CtrlLSelectsLevel", "4S-2 N", 'L', kCtrl, true, "4S-2 N", "4"},
                      KeyCase{"CtrlTSelectsTricks", "4S-2 N", 'T', kCtrl, true, "4S-2 N", "-2"},
                      KeyCase{"CtrlEqualsJustMade", "4S-3 N", 187, kCtrl, true, "4S= N", "="},
                      KeyCase{"CtrlShiftEqualsPlus", "4S-3 N", 187, kCtrl | kShift, true, "4S+ N", ""},
                      KeyCase{"CtrlKeypadPlus", "4S-3 N", 107, kCtrl, true, "4S+ N", ""},
                      KeyCase{"CtrlKeypadMinus", "4S-3 N", 109, kCtrl, true, "4S- N", ""},
                      KeyCase{"CtrlMinus", "4S-2 N", 189, kCtrl, true, "4S- N", ""},
                      KeyCase{"CtrlOtherKey", "4S-3 N", 'Q', kCtrl, false, "4S-3 N", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContractBoxKeysTest, CtrlEightCyclesTheDoubling)
{
    // One box takes all three presses, because each step of the cycle starts from the text the
    // last one left.
    PlainEditBox box(QStringLiteral("3H= E"));
    const char* const expected[] = {"3H*= E", "3H**= E", "3H= E"};
    for (const char* text : expected) {
        EXPECT_TRUE(ContractArrowKey(box, '8', kCtrl));
        EXPECT_EQ(box.text, QString::fromLatin1(text));
    }
}

TEST(ContractBoxKeysTest, OnlyTheThreeModifierBitsCount)
{
    // 8 | 16 shares no bit with Shift, Ctrl or Alt (1, 2, 4), so the key must act as a plain Down.
    Press p(QStringLiteral("4S= N"), kDown, 8 | 16);
    EXPECT_TRUE(p.handled);
    EXPECT_EQ(p.box.text, QStringLiteral("4S-1 N"));
}

// A Qt key event on a line edit, as the entry window hands it over.
bool PressOn(QLineEdit& box, const QKeyEvent& event)
{
    const ContractKey key = ContractKeyFor(event.key(), event.modifiers());
    LineEditBox edit(&box);
    // A keyCode of 0 means no contract key, and the && then stops before the box is touched.
    return key.keyCode != 0 && ContractArrowKey(edit, key.keyCode, key.shift);
}

TEST(ContractBoxKeysTest, LineEditKeyEvents)
{
    QLineEdit box(QStringLiteral("2D= S"));
    const QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(PressOn(box, down));
    EXPECT_EQ(box.text(), QStringLiteral("2D-1 S"));
    EXPECT_EQ(box.selectedText(), QStringLiteral("-1"));
    const QKeyEvent typed(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    // The event is only passed to PressOn, never delivered to the widget, so the line edit does
    // not insert the "s" and the text must stay as Down left it.
    EXPECT_FALSE(PressOn(box, typed));
    EXPECT_EQ(box.text(), QStringLiteral("2D-1 S"));
}

}  // namespace
}  // namespace qm

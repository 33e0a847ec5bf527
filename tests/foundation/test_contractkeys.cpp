// The contract box's editing keys, with a fake contract.
#include "program/foundation/ContractKeys.h"
#include "program/foundation/windows/ControlProcedures.h"
#include "tests/support/FakeContract.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>

namespace qm {
namespace {

constexpr int kUp = 38, kDown = 40, kShift = 1, kCtrl = 2, kAlt = 4;

// Presses one key on a box holding text, with a new contract as the entry window does.
struct Press {
    PlainEditBox box;
    FakeContract contract;
    bool handled = false;

    Press(const QString& text, int keyCode, int shift) : box(text)
    {
        handled = ContractArrowKey(box, keyCode, shift, contract);
    }
    QString selected() const { return box.text.mid(box.selStart, box.selLength); }
};

struct KeyCase {
    const char* name;
    const char* before;
    int keyCode;
    int shift;
    bool handled;
    const char* after;     // the box's text afterwards
    const char* selected;  // the text selected afterwards
};

class ContractKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ContractKeys, ActAsTheTableSays)
{
    const KeyCase& c = GetParam();
    Press p(QString::fromLatin1(c.before), c.keyCode, c.shift);
    EXPECT_EQ(p.handled, c.handled);
    EXPECT_EQ(p.box.text, QString::fromLatin1(c.after));
    if (c.handled) {
        EXPECT_EQ(p.selected(), QString::fromLatin1(c.selected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContractKeys,
    ::testing::Values(KeyCase{"DownLowersTricks", "4S N 10", kDown, 0, true, "4S N 9", "9"},
                      KeyCase{"UpRaisesTricks", "4S N 10", kUp, 0, true, "4S N 11", "11"},
                      KeyCase{"DownAtNoTricksIsStillConsumed", "4S N 0", kDown, 0, true, "4S N 0", "0"},
                      KeyCase{"CtrlUpRaisesLevel", "4S N 10", kUp, kCtrl, true, "5S N 10", "5"},
                      KeyCase{"CtrlShiftDownLowersLevel", "4S N 10", kDown, kCtrl | kShift, true, "3S N 10", "3"},
                      KeyCase{"CtrlUpAtSevenStays", "7NT S 13", kUp, kCtrl, true, "7NT S 13", "7"},
                      KeyCase{"ShiftUpIsNotHandled", "4S N 10", kUp, kShift, false, "4S N 10", ""},
                      KeyCase{"AltDownIsNotHandled", "4S N 10", kDown, kAlt, false, "4S N 10", ""},
                      KeyCase{"LetterWithoutCtrlTypes", "4S N 10", 'E', 0, false, "4S N 10", ""},
                      KeyCase{"InvalidTextDisablesKeys", "4S N", kDown, 0, false, "4S N", ""},
                      KeyCase{"F1Clubs", "4S N 10", 112, kCtrl, true, "4C N 10", "C"},
                      KeyCase{"F5NoTrumps", "4S N 10", 116, kCtrl, true, "4NT N 10", "NT"},
                      KeyCase{"CtrlDDoubles", "4S N 10", 'D', kCtrl, true, "4SX N 10", "X"},
                      KeyCase{"CtrlRRedoubles", "4S N 10", 'R', kCtrl, true, "4SXX N 10", "XX"},
                      KeyCase{"CtrlUUndoubles", "4SXX N 10", 'U', kCtrl, true, "4S N 10", ""},
                      KeyCase{"CtrlWDeclarer", "4S N 10", 'W', kCtrl, true, "4S W 10", "W"},
                      KeyCase{"CtrlDigitLevel", "4S N 10", '2', kCtrl, true, "2S N 10", "2"},
                      KeyCase{"CtrlKeypadSeven", "4S N 10", 103, kCtrl, true, "7S N 10", "7"},
                      KeyCase{"CtrlKeypadZeroIsNotALevel", "4S N 10", 96, kCtrl, false, "4S N 10", ""},
                      KeyCase{"CtrlEightIsNotALevel", "4S N 10", '8', kCtrl, true, "4SX N 10", "X"},
                      KeyCase{"CtrlLSelectsLevel", "4S N 10", 'L', kCtrl, true, "4S N 10", "4"},
                      KeyCase{"CtrlTSelectsTricks", "4S N 10", 'T', kCtrl, true, "4S N 10", "10"},
                      KeyCase{"CtrlEqualsJustMade", "4S N 7", 187, kCtrl, true, "4S N 10", "10"},
                      KeyCase{"CtrlShiftEqualsPlus", "4S N 7", 187, kCtrl | kShift, true, "4S N +", ""},
                      KeyCase{"CtrlKeypadPlus", "4S N 7", 107, kCtrl, true, "4S N +", ""},
                      KeyCase{"CtrlKeypadMinus", "4S N 7", 109, kCtrl, true, "4S N -", ""},
                      KeyCase{"CtrlMinus", "4S N 7", 189, kCtrl, true, "4S N -", ""},
                      KeyCase{"CtrlOtherKey", "4S N 7", 'Q', kCtrl, false, "4S N 7", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContractKeys, CtrlEightCyclesTheDoubling)
{
    PlainEditBox box(QStringLiteral("3H E 9"));
    const char* const expected[] = {"3HX E 9", "3HXX E 9", "3H E 9"};
    for (const char* text : expected) {
        FakeContract contract;  // a new contract for every key, from the box's text
        EXPECT_TRUE(ContractArrowKey(box, '8', kCtrl, contract));
        EXPECT_EQ(box.text, QString::fromLatin1(text));
    }
}

TEST(ContractKeys, OnlyTheThreeModifierBitsCount)
{
    Press p(QStringLiteral("4S N 10"), kDown, 8 | 16);
    EXPECT_TRUE(p.handled);
    EXPECT_EQ(p.box.text, QStringLiteral("4S N 9"));
}

TEST(ContractKeys, ContractErrorsPassToTheCaller)
{
    struct Refusing : FakeContract {
        void AdjustTricks(EditBox&, int) override
        {
            throw Error::User(QStringLiteral("cContract"), QStringLiteral("No"));
        }
    } contract;
    PlainEditBox box(QStringLiteral("4S N 10"));
    EXPECT_THROW(ContractArrowKey(box, kDown, 0, contract), Error);
}

struct QtKeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    ContractKey expected;
};

TEST(ContractKeys, QtKeysMapToKeyCodes)
{
    const QtKeyCase cases[] = {
        {Qt::Key_Up, Qt::NoModifier, {38, 0}},
        {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, {40, 3}},
        {Qt::Key_F3, Qt::ControlModifier, {114, 2}},
        {Qt::Key_N, Qt::ControlModifier | Qt::AltModifier, {78, 6}},
        {Qt::Key_5, Qt::ControlModifier, {53, 2}},
        {Qt::Key_5, Qt::ControlModifier | Qt::KeypadModifier, {101, 2}},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, {107, 2}},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, {109, 2}},
        {Qt::Key_Minus, Qt::ControlModifier, {189, 2}},
        {Qt::Key_Equal, Qt::ControlModifier, {187, 2}},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, {187, 3}},
        {Qt::Key_Plus, Qt::ControlModifier, {187, 3}},  // "+" with a key of its own
        {Qt::Key_Asterisk, Qt::ControlModifier | Qt::ShiftModifier, {56, 3}},
        {Qt::Key_Home, Qt::NoModifier, {0, 0}},
    };
    for (const QtKeyCase& c : cases)
        EXPECT_EQ(ContractKeyFor(c.key, c.modifiers), c.expected) << std::hex << c.key;
}

TEST(ContractKeys, LineEditKeyEvents)
{
    QLineEdit box(QStringLiteral("2D S 8"));
    FakeContract contract;
    const QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(HandleContractKey(&box, down, contract));
    EXPECT_EQ(box.text(), QStringLiteral("2D S 7"));
    EXPECT_EQ(box.selectedText(), QStringLiteral("7"));
    FakeContract again;
    const QKeyEvent typed(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    EXPECT_FALSE(HandleContractKey(&box, typed, again));
}

}  // namespace
}  // namespace qm

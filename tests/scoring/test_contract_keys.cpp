// The contract box's editing keys over a real contract.
#include "program/scoring/ContractEditingAdapter.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// The first two are key codes and the last two are bits of the shift argument.
constexpr int kUp = 38, kDown = 40, kShift = 1, kCtrl = 2;

struct KeyCase {
    const char* before;
    int keyCode;
    int shift;
    bool handled;
    const char* after;
    const char* selected;
};

TEST(ContractEditingAdapter, KeysEditTheContractInTheBox)
{
    // A plain arrow changes the tricks, while Ctrl with an arrow or digit changes the level and
    // keeps the tricks taken. 4S= is 10 tricks, so level 5 gives -1 and level 2 gives +2. Ctrl+T
    // changes no text and just selects the result.
    const KeyCase cases[] = {
        {"4S= N", kUp, 0, true, "4S+1 N", "+1"},      {"4S= N", kDown, 0, true, "4S-1 N", "-1"},
        {"4S= N", kUp, kCtrl, true, "5S-1 N", "5"},   {"4s=n", 112, kCtrl, true, "4C= N", "C"},
        {"4S= N", 'D', kCtrl, true, "4S*= N", "*"},   {"4S= N", 'W', kCtrl, true, "4S= W", "W"},
        {"4S= N", '2', kCtrl, true, "2S+2 N", "2"},   {"4S-2 N", 187, kCtrl, true, "4S= N", "="},
        {"4S-2 N", 189, kCtrl, true, "4S- N", ""},    {"4S-2 N", 'T', kCtrl, true, "4S-2 N", "-2"},
        {"4S-2 N", kUp, kShift, false, "4S-2 N", ""}, {"4Q", kUp, 0, false, "4Q", ""},  // text that does not parse
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " key " << c.keyCode << " shift " << c.shift);
        PlainEditBox box(QString::fromLatin1(c.before));
        ContractEditingAdapter contract;  // a new contract for every key, as the entry window does
        EXPECT_EQ(ContractArrowKey(box, c.keyCode, c.shift, contract), c.handled);
        EXPECT_EQ(box.text, QString::fromLatin1(c.after));
        // For a key that was not handled the selection is not checked; the text must simply be
        // unchanged, as with "4Q", which does not parse.
        if (c.handled) {
            EXPECT_EQ(box.text.mid(box.selStart, box.selLength), QString::fromLatin1(c.selected));
        }
    }
}

}  // namespace
}  // namespace qm

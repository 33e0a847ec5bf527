// The edit interface's QLineEdit adapter and the tidy of a pair's names as they are typed.

#include "program/foundation/TextFilters.h"
#include "program/foundation/windows/LineEditBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

namespace qm {
namespace {

// A typed "and", a plus and a 7 each become an ampersand, and words get their capitals. Once the
// text holds an ampersand, a later plus stays, as in "bob & ann+jo". Leading blanks go.
TEST(TidyPairNamesBoxTest, TidiesAsTyped)
{
    const struct {
        const char* typed;
        const char* tidied;
    } cases[] = {{"john smith and mary jones", "John Smith & Mary Jones"},
                 {"bob+ann", "Bob&Ann"},
                 {"bob7ann", "Bob&Ann"},
                 {"bob & ann+jo", "Bob & Ann+Jo"},
                 {"  ann AND bob", "Ann & Bob"},
                 {"Ann", "Ann"}};
    for (const auto& c : cases) {
        PlainEditBox box(QLatin1String(c.typed));
        TidyPairNamesBox(box);
        EXPECT_EQ(box.text, QLatin1String(c.tidied)) << c.typed;
        EXPECT_EQ(box.selStart, static_cast<int>(box.text.size())) << "caret stays at the end";
        EXPECT_EQ(box.selLength, 0);
    }
    // Position 9 lies after the "b" of "bob". Turning "and" into "&" takes two characters out
    // before the caret, so it must land at 9 - 2 = 7, again just after the "B".
    PlainEditBox middle(QStringLiteral("ann and bob"), 9);  // caret inside "bob"
    TidyPairNamesBox(middle);
    EXPECT_EQ(middle.text, QStringLiteral("Ann & Bob"));
    EXPECT_EQ(middle.selStart, 7);
}

TEST(LineEditBoxTest, ReadsAndWritesTheLineEdit)
{
    QLineEdit edit;
    LineEditBox box(&edit);
    // A count of exactly 1 after SetText shows that the text went in as one change, not as a
    // clearing followed by an insertion.
    int changes = 0;
    QObject::connect(&edit, &QLineEdit::textChanged, [&] { ++changes; });
    box.SetText(QStringLiteral("1a.5"));
    EXPECT_EQ(edit.text(), QStringLiteral("1a.5")) << "the text is put in as it is";
    EXPECT_EQ(box.Text(), QStringLiteral("1a.5"));
    EXPECT_EQ(changes, 1) << "the change is announced at once";

    box.SetSelection(1, 2);
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 2);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("a."));
    // A length of 0 is a bare caret. QLineEdit reports a selection start of -1 then, so SelStart
    // must fall back on the cursor position.
    box.SetSelection(2, 0);
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_EQ(box.SelLength(), 0);
    box.SetText(QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(TextBoxNumber(box, -1), 1.5);

    QCheckBox check;
    SetCheckBox(&check, true);
    EXPECT_TRUE(check.isChecked());
}

}  // namespace
}  // namespace qm

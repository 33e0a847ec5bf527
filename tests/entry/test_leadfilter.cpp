// The opening-lead cell's filter: one suit and one rank, in the order typed.
#include "program/entry/LeadFilter.h"
#include "program/foundation/TextFilters.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(LeadFilter, KeepsOneSuitAndOneRank)
{
    const struct {
        const char* typed;
        const char* kept;
        int caret;
    } cases[] = {
        {"h10", "H10", 3}, {"qs", "QS", 2},  {"tS", "10S", 3}, {"HHK", "HK", 2}, {"x", "x", 1},
        {"X", "x", 1},     {"S1", "S10", 3}, {"KQH", "KH", 2}, {"h?", "H", 1},   {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        PlainEditBox box(QString::fromLatin1(c.typed));
        bool busy = false;
        FilterLeadBox(box, busy);
        EXPECT_EQ(box.text, QString::fromLatin1(c.kept));
        EXPECT_EQ(box.selStart, c.caret);
        EXPECT_EQ(box.selLength, 0);
        EXPECT_FALSE(busy);
    }
}

TEST(LeadFilter, TheCaretFollowsTheKeptCharacters)
{
    // A second suit typed in front of the rank: the caret after it moves back.
    PlainEditBox box(QStringLiteral("HSK"), 2);
    bool busy = false;
    FilterLeadBox(box, busy);
    EXPECT_EQ(box.text, QStringLiteral("HK"));
    EXPECT_EQ(box.selStart, 1);

    // Nothing to change: the box is not rewritten.
    struct Counting : PlainEditBox {
        int writes = 0;
        using PlainEditBox::PlainEditBox;
        void SetText(const QString& t) override
        {
            ++writes;
            PlainEditBox::SetText(t);
        }
    } clean(QStringLiteral("10H"));
    FilterLeadBox(clean, busy);
    EXPECT_EQ(clean.writes, 0);
}

}  // namespace
}  // namespace qm

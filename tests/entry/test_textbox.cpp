// The entry box model: editing primitives that keep the caret on its characters,
// the result and contract filters, and the reading of award texts.
#include "program/entry/TextBoxContents.h"
#include "program/foundation/TextFilters.h"
#include "tests/support/FakeCompetitionView.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qm {
namespace {

// A box that counts how often it was written.
struct CountingBox : PlainEditBox {
    using PlainEditBox::PlainEditBox;
    int writes = 0;
    void SetText(const QString& t) override
    {
        ++writes;
        PlainEditBox::SetText(t);
    }
};

QString Filtered(const char* typed)
{
    PlainEditBox box(QString::fromLatin1(typed));
    cTextBoxContents contents;
    contents.control(box);
    contents.ApplyResultFilter();
    contents.Reset();
    return box.text;
}

struct FilterCase {
    const char* typed;
    const char* kept;
};

class ResultFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ResultFilter, KeepsWhatCanStillBecomeAResult)
{
    EXPECT_EQ(Filtered(GetParam().typed), QString::fromLatin1(GetParam().kept));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ResultFilter,
    ::testing::Values(FilterCase{"   ", ""}, FilterCase{"4 s n =", "4sn="},
                      // Numbers stay whole, signed or not, whatever they read as: a cut
                      // would leave another score ("+8000" is not +800) or another contract
                      // code ("21471" is not 2C by West making 7).
                      FilterCase{"-7610", "-7610"}, FilterCase{"+8000", "+8000"}, FilterCase{"-42x0", "-42x0"},
                      FilterCase{"76000", "76000"}, FilterCase{"21471", "21471"}, FilterCase{"2174135", "2174135"},
                      FilterCase{"42a", "42a"}, FilterCase{"10NTN=", "10NTN="}, FilterCase{"?420", "?420"},
                      // Contracts: every key stays, for the line's check to read or refuse;
                      // none is dropped so that the rest reads as another result.
                      FilterCase{"4Q", "4Q"}, FilterCase{"8CN=", "8CN="}, FilterCase{"SN=", "SN="},
                      FilterCase{"3NTN=5", "3NTN=5"}, FilterCase{"3NTNN", "3NTNN"}, FilterCase{"3NT=N", "3NT=N"},
                      FilterCase{"1C-07", "1C-07"}, FilterCase{"7S+1", "7S+1"}, FilterCase{"2S-10", "2S-10"},
                      FilterCase{"3NTN1N2", "3NTN1N2"}, FilterCase{"4S*D", "4S*D"}, FilterCase{"4SQN=", "4SQN="},
                      // Doubling marks stay as typed: "X*" is two marks, not redoubled.
                      FilterCase{"4SXE-2", "4SXE-2"}, FilterCase{"4sxxe-2", "4sxxe-2"},
                      FilterCase{"4SNX*-1", "4SNX*-1"},
                      // One-letter codes: the first letter is all that is read.
                      FilterCase{"p", "p"}, FilterCase{"pq", "p"}, FilterCase{"Np", "N"}, FilterCase{".5", "."},
                      // Awards: upper case, a "/" between two awards typed together, and
                      // digits kept while they wait for their "%".
                      FilterCase{"a+", "A+"}, FilterCase{"A6", "A6"}, FilterCase{"A60", "A60"},
                      FilterCase{"A60%/40%", "A60%/40%"}, FilterCase{"A+xyz/A-", "A+XYZ/A-"},
                      FilterCase{"A+A-", "A+/A-"}, FilterCase{"a-a+", "A-/A+"}, FilterCase{"A60%40%", "A60%/40%"},
                      FilterCase{"A50%A", "A50%/A"}, FilterCase{"A100%", "A100%"}));

TEST(ResultFilter, CaretStaysWithItsCharacters)
{
    const struct {
        const char* why;
        const char* typed;
        int caret;
        const char* kept;
        int caretAfter;
    } cases[] = {
        {"the letters after a one-letter code go", "pq", 2, "p", 1},
        {"a blank deleted before the caret moves it left; nothing after it does", "4 S N", 3, "4SN", 2},
        {"\"x\" upper-cased in an award", "ax", 1, "AX", 1},
        {"the \"/\" put in before a second award", "A+A", 3, "A+/A", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PlainEditBox box(QString::fromLatin1(c.typed), c.caret);
        cTextBoxContents contents;
        contents.control(box);
        contents.ApplyResultFilter();
        contents.Reset();
        EXPECT_EQ(box.text, QString::fromLatin1(c.kept));
        EXPECT_EQ(box.selStart, c.caretAfter);
    }
}

TEST(ResultFilter, WritesTheBoxOnlyWhenSomethingChanged)
{
    CountingBox box(QStringLiteral("3NTN="));
    cTextBoxContents contents;
    contents.control(box);
    contents.ApplyResultFilter();
    EXPECT_FALSE(contents.Changed());
    contents.Reset();
    EXPECT_EQ(box.writes, 0);
    contents.Reset(true);
    EXPECT_EQ(box.writes, 1);
}

// ---- Editing primitives ----------------------------------------------------

TEST(TextBoxContents, DeleteAtMovesOnlyPositionsAtOrAfterIt)
{
    PlainEditBox box(QStringLiteral("abcdef"), 2, 2);  // caret before "c", "cd" selected
    cTextBoxContents contents;
    contents.control(box);

    contents.DeleteAt(1);  // before the caret
    EXPECT_EQ(contents.Text, QStringLiteral("bcdef"));
    EXPECT_EQ(contents.SelStart(), 1);
    EXPECT_EQ(contents.SelEnd(), 3);

    contents.DeleteAt(4);  // after the selection
    EXPECT_EQ(contents.SelStart(), 1);
    EXPECT_EQ(contents.SelEnd(), 3);

    contents.DeleteAt(0);  // outside the text: nothing
    contents.DeleteAt(9);
    EXPECT_EQ(contents.Text, QStringLiteral("bcdf"));
    EXPECT_TRUE(contents.Changed());
}

TEST(TextBoxContents, DeleteFromInsertBeforeAndTrim)
{
    PlainEditBox box(QStringLiteral("abcdef"), 1, 4);  // "bcde" selected
    cTextBoxContents contents;
    contents.control(box);
    contents.DeleteFrom(4);  // the end of the selection comes back to the new end
    EXPECT_EQ(contents.Text, QStringLiteral("abc"));
    EXPECT_EQ(contents.SelStart(), 1);
    EXPECT_EQ(contents.SelEnd(), 3);

    contents.InsertBefore(2, QStringLiteral("XY"));  // inside the selection
    EXPECT_EQ(contents.Text, QStringLiteral("aXYbc"));
    EXPECT_EQ(contents.SelStart(), 1);
    EXPECT_EQ(contents.SelEnd(), 5);

    PlainEditBox padded(QStringLiteral("  4S \t"), 4);  // caret after "4S"
    contents.control(padded);
    contents.Trim();
    contents.Reset();
    EXPECT_EQ(padded.text, QStringLiteral("4S"));
    EXPECT_EQ(padded.selStart, 2);
    EXPECT_EQ(padded.selLength, 0);

    contents.StartOfString();
    EXPECT_FALSE(contents.EndOfString());
    contents.Text.clear();
    EXPECT_TRUE(contents.EndOfString());
}

// ---- Awards ----------------------------------------------------------------

struct AwardCase {
    const char* text;
    bool individual;
    std::array<qint16, 4> codes;
    const char* left;
};

class AwardText : public ::testing::TestWithParam<AwardCase> {};

TEST_P(AwardText, GivesTheSeatsCodes)
{
    const AwardCase& c = GetParam();
    FakeCompetitionView competition;
    competition.individual = c.individual;
    PlainEditBox box(QString::fromLatin1(c.text));
    cTextBoxContents contents;
    contents.control(box);
    EXPECT_EQ(contents.ParseAwardString(competition), c.codes);
    EXPECT_EQ(contents.Text, QString::fromLatin1(c.left));
}

INSTANTIATE_TEST_SUITE_P(Texts, AwardText,
                         ::testing::Values(AwardCase{"A-", false, {10150, 0, 10172, 10172}, "A-"},
                                           AwardCase{"A+/A-", false, {10152, 10150, 10172, 10172}, "A+/A-"},
                                           AwardCase{"A60%/40%", false, {10060, 10040, 10172, 10172}, "A60%/40%"},
                                           AwardCase{"A/A+", false, {10151, 10152, 10172, 10172}, "A/A+"},
                                           AwardCase{"A+A-", false, {10152, 10150, 10172, 10172}, "A+/A-"},
                                           AwardCase{"A+A-AA+", true, {10152, 10150, 10151, 10152}, "A+/A-/A/A+"},
                                           // What cannot be read gives 0 and is trimmed away.
                                           AwardCase{"A60/40", false, {0, 0, 10172, 10172}, "A/"},
                                           AwardCase{"A+/A-/A", false, {10152, 10150, 10172, 10172}, "A+/A-"},
                                           AwardCase{"A+/A-/A/60%", true, {10152, 10150, 10151, 10060}, "A+/A-/A/60%"},
                                           AwardCase{"A+", true, {10152, 0, 0, 0}, "A+"}));

// Whether an award text reads whole, one award per seat at most, and why not.
TEST(AwardText, IsReadWholeOrRefusedSayingWhy)
{
    const struct {
        const char* text;
        bool individual;
        const char* problem;
    } cases[] = {
        {"A", false, ""},
        {".", false, ""},
        {"A+/A-", false, ""},
        {"a-/a+", false, ""},
        {"A+A-", false, ""},
        {"A60%/40%", false, ""},
        {"A50%/A", false, ""},
        {"A+/A-/A/60%", true, ""},
        {"A6", false, "Incomplete award"},
        {"A60%/4", false, "Incomplete award"},
        {"A+/", false, "Incomplete award"},
        {"A100%", false, "Illegal award"},
        {"A+X", false, "Illegal award"},
        {"A6A", false, "Illegal award"},
        {".5", false, "Illegal award"},
        {"A+/A-/A", false, "More awards than seats"},
        {"A/A/A/A/A", true, "More awards than seats"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AwardTextProblem(QString::fromLatin1(c.text), c.individual), QString::fromLatin1(c.problem))
            << c.text;
}

// The result filter upper-cases an award before reading it.
TEST(AwardText, LowerCaseIsReadAfterTheFilter)
{
    PlainEditBox box(QStringLiteral("a+/a-"));
    cTextBoxContents contents;
    contents.control(box);
    contents.ApplyResultFilter();
    EXPECT_EQ(contents.Text, QStringLiteral("A+/A-"));
    EXPECT_EQ(contents.ParseAwardString(FakeCompetitionView()), (std::array<qint16, 4>{10152, 10150, 10172, 10172}));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Every short text over the characters of results: the filter never leaves the
// caret outside the text, and its write-back, which runs the box's change handler
// once more, settles at once (a pasted text may take one more pass) instead of
// calling the handler without end.
TEST(ResultFilter, WriteBackSettlesWithTheCaretInside)
{
    const QString alphabet = QStringLiteral("0123456789+-=*ANPXSCDHTEWRa. /%q");
    quint32 seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int n = 0; n < 20000; ++n) {
        QString typed;
        const int length = static_cast<int>(next() % 9);
        for (int i = 0; i < length; ++i)
            typed += alphabet.at(static_cast<int>(next() % alphabet.size()));
        const int caret = length == 0 ? 0 : static_cast<int>(next() % (length + 1));

        PlainEditBox box(typed, caret, static_cast<int>(next() % (length - caret + 1)));
        cTextBoxContents contents;
        contents.control(box);
        contents.ApplyResultFilter();
        contents.Reset(true);
        ASSERT_GE(box.selStart, 0) << typed.toStdString();
        ASSERT_GE(box.selLength, 0) << typed.toStdString();
        ASSERT_LE(box.selStart + box.selLength, box.text.size()) << typed.toStdString();

        int passes = 0;
        for (;;) {
            contents.control(box);
            contents.ApplyResultFilter();
            if (!contents.Changed() || ++passes == 3)
                break;
            contents.Reset();
        }
        ASSERT_LT(passes, 2) << typed.toStdString() << " -> " << box.text.toStdString();
    }
}

}  // namespace
}  // namespace qm

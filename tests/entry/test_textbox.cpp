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

QString Filtered(const char* typed, const CompetitionView& competition = FakeCompetitionView())
{
    PlainEditBox box(QString::fromLatin1(typed));
    cTextBoxContents contents;
    contents.control(box);
    contents.ApplyResultFilter(competition);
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
    ::testing::Values(FilterCase{"   ", ""}, FilterCase{"?420", "420"},
                      // Signed scores stop at the digit that would pass 7600.
                      FilterCase{"-7610", "-761"}, FilterCase{"+8000", "+800"}, FilterCase{"-7600", "-7600"},
                      FilterCase{"-42x0", "-42"},
                      // All-digit results: a score of at most 7600, or a numeric contract code.
                      FilterCase{"420", "420"}, FilterCase{"76000", "7600"}, FilterCase{"9999", "999"},
                      FilterCase{"217413", "217413"}, FilterCase{"2174135", "217413"}, FilterCase{"21474", "2147"},
                      // A letter after two digits stays for the line's check to refuse: cut
                      // off, it would leave a number nobody meant ("10NTN=" is not a score of 10).
                      FilterCase{"42a", "42a"}, FilterCase{"10NTN=", "10NTN="},
                      // Contracts and results.
                      FilterCase{"4S", "4S"}, FilterCase{"4Q", "4"},
                      // A level that does not exist stays for the line's check to refuse;
                      // no letter after it is left to stand alone as a code.
                      FilterCase{"8S", "8S"}, FilterCase{"8CN=", "8CN="}, FilterCase{"9HN-1", "9HN-1"},
                      FilterCase{"0N", "0N"}, FilterCase{"4 s n =", "4sn="}, FilterCase{"3NTN=", "3NTN="},
                      FilterCase{"3NTN=5", "3NTN="}, FilterCase{"3NTNN", "3NTN"}, FilterCase{"3NT=N", "3NT=N"},
                      FilterCase{"6H+1", "6H+1"}, FilterCase{"2S-8", "2S-8"}, FilterCase{"1C-07", "1C-7"},
                      FilterCase{"4SN0", "4SN0"}, FilterCase{"4SN13", "4SN13"},
                      // A count of tricks no contract can take stays whole, for the line's
                      // check to refuse: no digit or sign is dropped to make it possible.
                      FilterCase{"7S+1", "7S+1"}, FilterCase{"7NTN+1", "7NTN+1"}, FilterCase{"6H+2", "6H+2"},
                      FilterCase{"2S-9", "2S-9"}, FilterCase{"2S-10", "2S-10"}, FilterCase{"4SN14", "4SN14"},
                      FilterCase{"4SN134", "4SN134"},
                      // Doubling marks: "*", "D" or "X" doubled, "**", "R" or "XX" redoubled.
                      FilterCase{"4S**N", "4S**N"}, FilterCase{"4S*D", "4S*"}, FilterCase{"4SRN*=", "4SRN="},
                      FilterCase{"4SXE-2", "4S*E-2"}, FilterCase{"4sxxe-2", "4s**e-2"}, FilterCase{"4SX*N", "4S**N"},
                      FilterCase{"4S*XXN", "4S**N"},
                      // Anything else stays for the line's check to refuse.
                      FilterCase{"4S?N", "4S?N"}, FilterCase{"4SQN=", "4SQN="}, FilterCase{"3nT*<3- e", "3nT*<3-e"},
                      // Digits that a deleted character separated count as one number.
                      FilterCase{"3NTN1N2", "3NTN12"}, FilterCase{"2SD-*0", "2SD-"}, FilterCase{"2S*-*9", "2S*-9"},
                      // One-letter codes and awards.
                      FilterCase{"p", "p"}, FilterCase{"pq", "p"}, FilterCase{"Np", "N"}, FilterCase{".5", "."},
                      FilterCase{"a+", "A+"}, FilterCase{"A+xyz/A-", "A+/A-"}, FilterCase{"A+/A-zz", "A+/A-"},
                      FilterCase{"A60%/40%", "A60%/40%"},
                      // The second award typed straight after the first is the second seat's.
                      FilterCase{"A+A-", "A+/A-"}, FilterCase{"a-a+", "A-/A+"}, FilterCase{"A60%40%", "A60%/40%"}));

TEST(ResultFilter, CaretStaysWithItsCharacters)
{
    const struct {
        const char* why;
        const char* typed;
        int caret;
        const char* kept;
        int caretAfter;
    } cases[] = {
        {"a cut leaves the caret at the new end", "-76105", 6, "-761", 4},
        {"a blank deleted before the caret moves it left; nothing after it does", "4 S N", 3, "4SN", 2},
        {"\"X\" shown as \"*\" in its place", "4SXN", 3, "4S*N", 3},
        {"the \"/\" put in before a second award", "A+A", 3, "A+/A", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PlainEditBox box(QString::fromLatin1(c.typed), c.caret);
        cTextBoxContents contents;
        contents.control(box);
        contents.ApplyResultFilter(FakeCompetitionView());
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
    contents.ApplyResultFilter(FakeCompetitionView());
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

// The result filter upper-cases an award before reading it.
TEST(AwardText, LowerCaseIsReadAfterTheFilter)
{
    PlainEditBox box(QStringLiteral("a+/a-"));
    cTextBoxContents contents;
    contents.control(box);
    contents.ApplyResultFilter(FakeCompetitionView());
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
    FakeCompetitionView pairs;
    FakeCompetitionView individual;
    individual.individual = true;
    for (int n = 0; n < 20000; ++n) {
        QString typed;
        const int length = static_cast<int>(next() % 9);
        for (int i = 0; i < length; ++i)
            typed += alphabet.at(static_cast<int>(next() % alphabet.size()));
        const int caret = length == 0 ? 0 : static_cast<int>(next() % (length + 1));
        const CompetitionView& competition = n % 2 ? individual : pairs;

        PlainEditBox box(typed, caret, static_cast<int>(next() % (length - caret + 1)));
        cTextBoxContents contents;
        contents.control(box);
        contents.ApplyResultFilter(competition);
        contents.Reset(true);
        ASSERT_GE(box.selStart, 0) << typed.toStdString();
        ASSERT_GE(box.selLength, 0) << typed.toStdString();
        ASSERT_LE(box.selStart + box.selLength, box.text.size()) << typed.toStdString();

        int passes = 0;
        for (;;) {
            contents.control(box);
            contents.ApplyResultFilter(competition);
            if (!contents.Changed() || ++passes == 3)
                break;
            contents.Reset();
        }
        ASSERT_LT(passes, 2) << typed.toStdString() << " -> " << box.text.toStdString();
    }
}

}  // namespace
}  // namespace qm

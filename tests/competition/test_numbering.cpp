// Competitor numbering: combined numbers, stepping, validity and display texts.
#include "CompetitionFixture.h"

#include "program/foundation/TextFilters.h"

namespace qm {
namespace {

// Section and session swap places between helpers: Seat takes the session, then the section, the
// first pair and the table count, while SetMovement takes the section before the session. With
// both at 1 a swap goes unnoticed, so check the order when copying a line.
class NumberingTest : public CompetitionTest {};

// The section disappears from a combined number while numbers are unique, so section 3, pair 12
// stays 12. With lettered sections each section after the first adds 1000: (3 - 1) * 1000 + 12 =
// 2012.
TEST_F(NumberingTest, CombinedNumbers)
{
    cCompetition& c = Make();
    EXPECT_EQ(c.MakeSectionAndNumber(3, 12), 12);
    // 32768 is one more than a signed 16-bit number can hold, and it is refused rather than
    // wrapped.
    EXPECT_EQ(ErrorNumberOf([&] { c.MakeSectionAndNumber(2, 32768); }), err::Overflow);
    EXPECT_EQ(c.MaxCompetitorNo(), 9999);
    c.SetUniqueNumbersAcrossSections(false);
    EXPECT_EQ(c.MakeSectionAndNumber(3, 12), 2012);
    // Lettered sections leave three digits for the pair, since 1000 would already run into the
    // next section's range.
    EXPECT_EQ(c.MaxCompetitorNo(), 999);
    EXPECT_EQ(c.CompetitorNumberFromSectionAndNumber(2012), 12);
    EXPECT_EQ(c.GetRawPairNumber(2012), 12);
    // Pair 1 of section 34 would be 33 * 1000 + 1 = 33001, past 32767, so the limit applies to the
    // combined number and not just to the pair.
    EXPECT_EQ(ErrorNumberOf([&] { c.MakeSectionAndNumber(34, 1); }), err::Overflow);
    int section = 0;
    int number = 0;
    // Splitting reverses the sum: 2012 / 1000 + 1 gives section 3 and the remainder gives pair 12.
    c.SplitOutSectionAndNumber(2012, 1, section, number);
    EXPECT_EQ(section, 3);
    EXPECT_EQ(number, 12);
}

// A unique number carries no section, so the split has to look for the movement that seats it.
// Five tables hold ten pairs, which puts 1-10, 11-20 and 21-30 in the three sections.
TEST_F(NumberingTest, UniqueNumbersAreSplitByTheMovements)
{
    cCompetition& c = Make();
    c.SetNumberOfSections(1, 3);
    Seat(1, 1, 1, 5);
    Seat(1, 2, 11, 5);
    Seat(1, 3, 21, 5);
    // 31 is seated nowhere and falls back to section 1. The number itself comes back unchanged in
    // each case.
    for (auto [number, expected] : {std::pair{25, 3}, {5, 1}, {15, 2}, {31, 1}}) {
        int section = 0;
        int within = 0;
        c.SplitOutSectionAndNumber(number, 1, section, within);
        EXPECT_EQ(section, expected) << number;
        EXPECT_EQ(within, number);
    }
    EXPECT_EQ(c.GetPlayersSection(25, 1), 3);
}

// Asking for the scheme already in force is accepted even after a second session exists; only a
// real change is refused, and the refusal leaves the old scheme in place.
TEST_F(NumberingTest, SchemeChangesOnlyInOneSectionOfOneSession)
{
    cCompetition& c = Make();
    c.MakeSureSectionExists(2, 1);
    EXPECT_EQ(ErrorOf([&] { c.SetUniqueNumbersAcrossSections(true); }), "");
    EXPECT_EQ(ErrorOf([&] { c.SetUniqueNumbersAcrossSections(false); }),
              "Cannot change numbering scheme once you have gone multi-session or multi-section");
    EXPECT_TRUE(c.UniqueNumbersAcrossSections());
}

// One row for the display text. The flags seen here are 2 to drop the direction, 4 to shorten it
// to one letter and 16 to drop the section letter.
struct TextCase {
    bool forcedMitchell;
    bool unique;
    int number;
    bool ew;
    int flags;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing row, so it must
// stay in the namespace of TextCase.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.expected;
}

class IdStringTest : public CompetitionTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(IdStringTest, Text)
{
    const TextCase& t = GetParam();
    cCompetition& c = Make();
    c.SetFormat(false, t.forcedMitchell, 0, 0);
    c.SetUniqueNumbersAcrossSections(t.unique);
    // The last argument is the text returned for competitor 0, which has neither a letter nor a
    // direction to show.
    EXPECT_EQ(c.CompetitorIDString(t.number, t.ew, t.flags, QStringLiteral("-")), QString::fromLatin1(t.expected));
}

// 1012 splits into section B and pair 12. A letter appears only with lettered numbering and a
// direction only with a forced Mitchell, so the same pair reads B12EW, 12EW or 12 depending on the
// format.
INSTANTIATE_TEST_SUITE_P(
    Numbering, IdStringTest,
    ::testing::Values(TextCase{true, false, 1012, true, 0, "B12EW"}, TextCase{true, false, 1012, true, 4, "B12E"},
                      TextCase{true, false, 1012, true, 2, "B12"}, TextCase{true, false, 1012, true, 16, "12EW"},
                      TextCase{true, false, 3, false, 4, "A3N"}, TextCase{true, true, 12, true, 0, "12EW"},
                      TextCase{false, true, 12, true, 0, "12"}, TextCase{false, false, 2012, false, 0, "C12"},
                      TextCase{true, false, 0, true, 0, "-"}, TextCase{false, true, 0, false, 16, "-"}));

struct ReminderCase {
    bool forcedMitchell;
    bool unique;
    const char* expected;
};

void PrintTo(const ReminderCase& c, std::ostream* os)
{
    *os << c.forcedMitchell << c.unique;
}

class ReminderTest : public CompetitionTest, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(ReminderTest, Text)
{
    const ReminderCase& t = GetParam();
    cCompetition& c = Make();
    c.SetFormat(false, t.forcedMitchell, 0, 0);
    c.SetUniqueNumbersAcrossSections(t.unique);
    EXPECT_EQ(c.CompetitorNoFormatReminder(), QString::fromLatin1(t.expected));
}

// The reminder is empty for plain unique numbers, where there is neither a letter nor a direction
// to explain.
INSTANTIATE_TEST_SUITE_P(Numbering, ReminderTest,
                         ::testing::Values(ReminderCase{true, true, "1234NS or 1234EW"},
                                           ReminderCase{true, false, "A123NS or A123EW"}, ReminderCase{false, true, ""},
                                           ReminderCase{false, false, "A123"}));

// Stepping follows the seated pairs: after 8, the last of section A, comes 1001 and not 9.
TEST_F(NumberingTest, SteppingCrossesSections)
{
    cCompetition& c = Lettered(2);
    Seat(1, 1, 1, 4);  // pairs 1-8
    Seat(1, 2, 1, 4);
    EXPECT_EQ(c.NextPairNo(7, false), 8);
    EXPECT_EQ(c.NextPairNo(8, false), 1001);
    // No section follows B, so the step past its last pair simply adds one.
    EXPECT_EQ(c.NextPairNo(1008, false), 1009);
    EXPECT_EQ(c.PreviousPairNo(1001, false), 8);
    // Zero means there is nothing before the first pair here, whereas with unique numbers below
    // the step back from 1 stays at 1.
    EXPECT_EQ(c.PreviousPairNo(1, false), 0);

    c.DeleteSectionsAfter(1, 1);  // unique again
    EXPECT_EQ(c.NextPairNo(5, false), 6);
    EXPECT_EQ(c.PreviousPairNo(5, false), 4);
    EXPECT_EQ(c.PreviousPairNo(1, false), 1);
}

// With no movement to give a last pair, a section runs to 999. 1000 is skipped both ways because
// it would be pair 0 of section B.
TEST_F(NumberingTest, SteppingWithoutMovementsAllowsThreeDigits)
{
    cCompetition& c = Lettered(2);
    EXPECT_EQ(c.NextPairNo(998, false), 999);
    EXPECT_EQ(c.NextPairNo(999, false), 1001);
    EXPECT_EQ(c.PreviousPairNo(1001, false), 999);
}

// Each direction is stepped on its own, so the flag chooses the result: from 5 the next NS pair is
// 1001 in section B, while the next EW pair is 6.
TEST_F(NumberingTest, ForcedMitchellStepsBySide)
{
    cCompetition& c = Make();
    c.SetFormat(false, true, 0, 0);
    Lettered(2);
    auto movement = FakeMovement::Pairs(1, 3);  // NS 1, 3, 5 and EW 2, 4, 6
    movement->forcedMitchell = true;
    c.SetMovement(1, 1, movement);
    // Section B gets a copy, so the two sections do not share one movement object.
    c.SetMovement(2, 1, movement->Clone());
    EXPECT_EQ(c.NextPairNo(5, false), 1001);
    EXPECT_EQ(c.NextPairNo(5, true), 6);
    EXPECT_EQ(c.PreviousPairNo(1001, true), 6);
    EXPECT_EQ(c.PreviousPairNo(1001, false), 5);
}

// The limit tightens as more is known: first the highest number of the scheme, then the sections
// that exist, then the pairs a movement seats. Four tables seat pairs 1-8, which makes 9 invalid.
TEST_F(NumberingTest, ValidNumbers)
{
    cCompetition& c = Make();
    EXPECT_FALSE(c.IsValidCompetitorNo(10001, false));
    EXPECT_TRUE(c.IsValidCompetitorNo(9999, false));
    Lettered(3);
    Seat(1, 1, 1, 4);
    EXPECT_FALSE(c.IsValidCompetitorNo(0, false));
    EXPECT_TRUE(c.IsValidCompetitorNo(8, false));
    EXPECT_FALSE(c.IsValidCompetitorNo(9, false));
    EXPECT_TRUE(c.IsValidCompetitorNo(1500, false));   // section B has no movement yet
    EXPECT_FALSE(c.IsValidCompetitorNo(3001, false));  // there is no section D
}

// In a forced Mitchell a minus sign means EW, and the second argument names the side of the field:
// 1 for NS, 2 for EW, 0 for neither. Zero is no competitor at all.
TEST_F(NumberingTest, EnteredValuesBecomeIdentities)
{
    cCompetition& c = Make();
    c.SetFormat(false, true, 0, 0);
    EXPECT_FALSE(c.CompetitorFromEnteredValue(0, 0).has_value());
    const auto typedEw = c.CompetitorFromEnteredValue(-12, 0);
    // The assertion ends the test here when there is no identity, before the lines below
    // dereference an empty optional.
    ASSERT_TRUE(typedEw);
    EXPECT_EQ(typedEw->SectionAndNumber(), 12);
    EXPECT_TRUE(typedEw->EW());
    EXPECT_TRUE(c.CompetitorFromEnteredValue(12, 2)->EW());
    EXPECT_FALSE(c.CompetitorFromEnteredValue(12, 1)->EW());

    c.SetFormat(false, false, 0, 0);
    // Without a forced Mitchell a pair has one identity, so the side of the field and the EW
    // argument are both dropped.
    EXPECT_FALSE(c.CompetitorFromEnteredValue(12, 2)->EW());
    const cCompetitorID made = c.MakeCompetitorID(2, 7, true);
    EXPECT_EQ(made.SectionAndNumber(), 7);
    EXPECT_FALSE(made.EW());
}

struct EntryCase {
    bool forcedMitchell;
    int sections;  // 0: numbers unique across sections
    int side;
    const char* typed;
    int number;  // 0: no competitor
    bool ew;
};

void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.typed << " side " << c.side;
}

class EntryTest : public CompetitionTest, public ::testing::WithParamInterface<EntryCase> {};

// An entry is taken as a whole or not at all, and the text in the box stays as typed either way.
TEST_P(EntryTest, TypedNumbersAreReadWholeIntoIdentities)
{
    const EntryCase& t = GetParam();
    cCompetition& c = Make();
    c.SetFormat(false, t.forcedMitchell, 0, 0);
    // Zero sections leaves the competition with its default unique numbers; a positive count
    // switches to lettered ones.
    if (t.sections > 0)
        Lettered(t.sections);
    PlainEditBox box(QString::fromLatin1(t.typed));
    bool busy = false;
    const auto id = c.ParseCompetitorInput(box, busy, t.side);
    EXPECT_EQ(box.text, QString::fromLatin1(t.typed)) << "the box is never rewritten";
    ASSERT_EQ(id.has_value(), t.number != 0);
    if (id) {
        EXPECT_EQ(id->SectionAndNumber(), t.number);
        EXPECT_EQ(id->EW(), t.ew);
        EXPECT_EQ(id->Directional(), t.forcedMitchell);
    }
}

// "12e" is refused on side 1 because letter and field disagree, and without a forced Mitchell
// because there are no directions. "b3" is 1000 + 3 = 1003, "c3" names a section that does not
// exist, and "b1000" would spill into section C's numbers.
INSTANTIATE_TEST_SUITE_P(
    Numbering, EntryTest,
    ::testing::Values(EntryCase{true, 0, 0, "12e", 12, true}, EntryCase{true, 0, 0, "12ns", 12, false},
                      EntryCase{true, 0, 1, "12e", 0, false}, EntryCase{true, 0, 2, "12", 12, true},
                      EntryCase{false, 0, 0, "12e", 0, false}, EntryCase{false, 0, 0, "12345", 0, false},
                      EntryCase{false, 0, 0, "1O", 0, false}, EntryCase{false, 0, 0, "0", 0, false},
                      EntryCase{false, 2, 0, "b3", 1003, false}, EntryCase{false, 2, 0, "3", 3, false},
                      EntryCase{false, 2, 0, "c3", 0, false}, EntryCase{false, 2, 0, "b1000", 0, false},
                      EntryCase{false, 2, 0, "", 0, false}));

TEST_F(NumberingTest, TypedNumberInAGridCell)
{
    // A grid of a single cell: row and column are ignored, and a write would show up as a changed
    // text.
    struct Cells : GridCells {
        QString text = QStringLiteral("a7n");
        QString CellText(int, int) const override { return text; }
        void SetCellText(int, int, const QString& t) override { text = t; }
    } grid;
    cCompetition& c = Make();
    c.SetFormat(false, true, 0, 0);
    Lettered(2);
    const auto id = c.ParseCompetitorCell(grid, 1, 1, 0);
    ASSERT_TRUE(id);
    EXPECT_EQ(grid.text, "a7n");
    EXPECT_EQ(id->SectionAndNumber(), 7);
    EXPECT_FALSE(id->EW());
}

// Sections are distinct while no pair changes section between sessions. Two tables seat 1-4 in
// section A and 5-8 in section B, the same in both sessions.
TEST_F(NumberingTest, DistinctSectionsAcrossSessions)
{
    cCompetition& c = Make();
    c.SetNumberOfSections(1, 2);
    Seat(1, 1, 1, 2);
    Seat(1, 2, 5, 2);
    SessionPtr second;
    c.AddSession(second);
    Seat(2, 1, 1, 2);
    Seat(2, 2, 5, 2);
    for (int pair : {1, 3, 5, 7})
        results->MakeSureCompetitorExists(pair, false);
    EXPECT_TRUE(c.DistinctSections());
    // Pair 5 moves to section A in the second session.
    c.SetMovement(1, 2, FakeMovement::Pairs(3, 2));
    // Section A now seats 3-6 in session 2, so section B moves on to 20-23; left at 5-8 it would
    // seat pairs 5 and 6 a second time.
    c.SetMovement(2, 2, FakeMovement::Pairs(20, 2));
    EXPECT_FALSE(c.DistinctSections());
}

}  // namespace
}  // namespace qm

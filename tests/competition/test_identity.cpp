// Competitor identity: parsing typed text, order, display and the file record.
#include "CompetitionFixture.h"

#include "platform/Files.h"

namespace qm {
namespace {

struct ParseCase {
    const char* text;
    bool directional;
    bool unique;   // the competition's numbering
    int sections;  // in session 1
    int section;   // the caller's section (0: the text carries it)
    int expected;  // SectionAndNumber when accepted
    bool ew;
    const char* error;  // "" when accepted
};

// The quotes make blank text visible in a failure message.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ParseTest : public CompetitionTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, ReadsTypedText)
{
    const ParseCase& t = GetParam();
    cCompetition& c = Make();
    if (!t.unique)
        Lettered(t.sections);
    cCompetitorID id;
    const QString error =
        ErrorOf([&] { id.Parse(c, QString::fromLatin1(t.text), t.directional, 1, t.section, 0, t.unique); });
    EXPECT_EQ(error, QString::fromLatin1(t.error));
    // The number is checked only for accepted text, while the direction below is checked even
    // after a refusal, because the suffix is read before the number is judged.
    if (*t.error == 0) {
        EXPECT_EQ(id.SectionAndNumber(), t.expected);
    }
    EXPECT_EQ(id.EW(), t.ew);
    EXPECT_EQ(id.Directional(), t.directional);
}

// The section letter becomes thousands: "b12 ew" is (2 - 1) * 1000 + 12 = 1012, with case and
// spaces ignored. Under unique numbering a letter is not split off, so "A12" is an illegal number
// and the caller's section is ignored. "EW" alone is a direction without a number, not section E.
// When direction does not count, "EW" stays part of the number and is refused.
INSTANTIATE_TEST_SUITE_P(
    Identity, ParseTest,
    ::testing::Values(
        ParseCase{"3", true, false, 2, 0, 0, false, "Illegal or missing section letter"},
        ParseCase{"A3", true, false, 2, 0, 3, false, ""}, ParseCase{"b12 ew", true, false, 2, 0, 1012, true, ""},
        ParseCase{"A3NS", true, false, 2, 0, 3, false, ""}, ParseCase{"a3s", true, false, 2, 0, 3, false, ""},
        ParseCase{"A3W", true, false, 2, 0, 3, true, ""},
        ParseCase{"A3X", true, false, 2, 0, 0, false, "Illegal seat description \"X\""},
        ParseCase{"A3NSX", true, false, 2, 0, 0, false, "Illegal seat description \"SX\""},
        ParseCase{"A1B2", true, false, 2, 0, 0, false, "Illegal competitor number \"1B2\""},
        ParseCase{"A0", true, false, 2, 0, 0, false, "Competitor number 0 out of range"},
        ParseCase{"A1000", true, false, 2, 0, 0, false, "Competitor number 1000 out of range"},
        ParseCase{"F3", true, false, 5, 0, 0, false, "No section F in current competition."},
        ParseCase{"E3", true, false, 5, 0, 4003, false, ""},
        ParseCase{"EW", true, false, 2, 0, 0, true, "Competitor number 0 out of range"},
        ParseCase{"12", true, false, 2, 3, 2012, false, ""}, ParseCase{"12", true, true, 1, 3, 12, false, ""},
        ParseCase{"1012EW", true, true, 1, 0, 1012, true, ""},
        ParseCase{"A12", true, true, 1, 0, 0, false, "Illegal competitor number \"A12\""},
        ParseCase{"A3EW", false, false, 2, 0, 0, false, "Illegal competitor number \"3EW\""},
        ParseCase{"  ", true, false, 2, 0, 0, false, ""}));

TEST_F(CompetitionTest, ParseOfEmptyTextKeepsTheDirection)
{
    cCompetition& c = Make();
    // Starts as East-West so that a Parse which reset the direction would show; blank text is no
    // error and clears just the number.
    cCompetitorID id(12, true, true);
    id.Parse(c, QStringLiteral(" "), true, 1, 0, 0, true);
    EXPECT_EQ(id.SectionAndNumber(), 0);
    EXPECT_TRUE(id.EW());
}

TEST_F(CompetitionTest, ParseRefusesNumbersBeyondSixteenBits)
{
    cCompetition& c = Make();
    cCompetitorID id;
    // 99999 does not fit a signed 16-bit number, whose limit is 32767, so it raises Overflow,
    // where "A1000" gets the out-of-range message.
    EXPECT_EQ(ErrorNumberOf([&] { id.Parse(c, QStringLiteral("A99999"), true, 1, 0, 0, false); }), err::Overflow);
}

TEST_F(CompetitionTest, ParseErrorsNameTheIdentity)
{
    cCompetition& c = Make();
    cCompetitorID id;
    const auto e = RaisedBy([&] { id.Parse(c, QStringLiteral("0"), false, 1, 0, 0, true); });
    // The checks below dereference e, so the test has to stop here if nothing was raised.
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->isUserError());
    EXPECT_EQ(e->source(), "cCompetitorID");
}

TEST(CompetitorIdTest, DirectionOnlyWhereItCounts)
{
    cCompetitorID id;
    // East-West is requested but direction does not count, so the flag is not kept.
    id.SetTo(5, true, false);
    EXPECT_FALSE(id.EW());
    id.SetTo(5, true, true);
    EXPECT_TRUE(id.EW());
    EXPECT_EQ(id.Clone(), id);
}

// Direction is compared before number: North-South 1012 comes before East-West 3. Within one
// direction the number decides. An identity does not come before itself, as a strict ordering for
// sorting requires.
TEST(CompetitorIdTest, Collation)
{
    const cCompetitorID ns1012(1012, false, true);
    const cCompetitorID ew3(3, true, true);
    const cCompetitorID ew1012(1012, true, true);
    EXPECT_TRUE(ns1012.CollatesBefore(ew3));
    EXPECT_FALSE(ew3.CollatesBefore(ns1012));
    EXPECT_TRUE(ew3.CollatesBefore(ew1012));
    EXPECT_FALSE(ew1012.CollatesBefore(ew3));
    EXPECT_FALSE(ew3.CollatesBefore(ew3));
}

TEST(CompetitorIdTest, RecordIsSixBytes)
{
    BinaryWriter out;
    cCompetitorID(1012, true, true).Save(out, 38);
    // Three little-endian 16-bit fields: 1012 is 0x03F4, stored as F4 03, then the East-West and
    // directional flags, where true is FFFF. The record read below has the first flag clear and
    // the second set, which fixes their order.
    EXPECT_EQ(out.data(), QByteArray::fromHex("F403FFFFFFFF"));

    BinaryReader in(
        QByteArray::fromHex("0300"
                            "0000"
                            "FFFF"));
    cCompetitorID read;
    read.Restore(in, 38);
    EXPECT_EQ(read, cCompetitorID(3, false, true));
}

TEST(CompetitorIdTest, ShortRecordLeavesTheIdentityAlone)
{
    // Four bytes hold the number and one flag but not the second, so Restore must read the whole
    // record before it assigns anything.
    BinaryReader in(QByteArray::fromHex("0300FFFF"));
    cCompetitorID read(7, true, true);
    EXPECT_THROW(read.Restore(in, 38), Error);
    EXPECT_EQ(read, cCompetitorID(7, true, true));
}

TEST_F(CompetitionTest, MatchingIgnoresDirectionUnlessForcedMitchell)
{
    cCompetition& c = Make();
    const cCompetitorID ns3(3, false, false);
    EXPECT_TRUE(ns3.Matches(c, 3, true));
    EXPECT_FALSE(ns3.Matches(c, 4, false));
    // From here on pair 3 exists in each direction, so the number alone no longer identifies a
    // competitor.
    c.SetFormat(false, true, 0, 0);
    const cCompetitorID ew3(3, true, true);
    EXPECT_FALSE(ew3.Matches(c, 3, false));
    EXPECT_TRUE(ew3.Equals(c, cCompetitorID(3, true, true)));
    EXPECT_FALSE(ew3.Equals(c, cCompetitorID(3, false, true)));
}

TEST_F(CompetitionTest, TextKeyAndRenumbering)
{
    cCompetition& c = Lettered(3);
    cCompetitorID id(3, false, false);
    EXPECT_EQ(id.ToString(c), "A3");
    // The key is the displayed text with a C in front.
    EXPECT_EQ(id.CollectionKey(c), "CA3");
    // Changing the section keeps the pair number, 3 to 2003, and changing the number keeps the
    // section, 2003 to 2009.
    id.SetSection(c, 3);
    EXPECT_EQ(id.SectionAndNumber(), 2003);
    id.setCompNo(c, 9);
    EXPECT_EQ(id.SectionAndNumber(), 2009);
}

}  // namespace
}  // namespace qm

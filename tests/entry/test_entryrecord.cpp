// The record of one result line in entry: its box and line type, lead, contract,
// awards, copying, exchanging the sides and matching the competitors of two lines.
#include "program/scoring/ResultEntryData.h"
#include "tests/competition/CompetitionFixture.h"
#include "tests/support/FakeCompetitionView.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Fills result-line records straight from texts, with no grid and no results file, and checks what
// they report after each change. The helper sets the competitor texts in the order North (or the
// NS pair), East (or the EW pair), South, West, and the last two stay empty for pairs. The tests
// then call the record's own setters, swap and copy on what it returns. Matching two lines needs
// just two flags of a competition, so a fake view supplies them, while turning a text into a
// section and number uses a competition from the fixture at the end.
cResultEntryData Line(const char* ns, const char* ew, const char* south = "", const char* west = "")
{
    cResultEntryData line;
    line.OriginalNS = QString::fromLatin1(ns);
    line.OriginalEW = QString::fromLatin1(ew);
    line.OriginalSouth = QString::fromLatin1(south);
    line.OriginalWest = QString::fromLatin1(west);
    return line;
}

TEST(EntryRecord, NewRecord)
{
    cResultEntryData line;
    // A box that was never set reads as 0, yet differs from box 0: the line type is 2 here and
    // becomes 1 once box 0 is set outright. boxNo() alone cannot tell the two apart.
    EXPECT_EQ(line.boxNo(), 0);
    EXPECT_EQ(line.LineType(), 2);
    EXPECT_EQ(line.LeadString(), QString());
    EXPECT_FALSE(line.isAwarded());
    EXPECT_EQ(line.ScoreLineNo, 0);
    EXPECT_EQ(line.Key(), QStringLiteral("N"));

    line.setBoxNo(0);
    EXPECT_EQ(line.LineType(), 1);  // a box, not stored yet
    // A line number other than 0 marks the line as stored, which turns type 1 into type 0.
    line.ScoreLineNo = 3;
    EXPECT_EQ(line.LineType(), 0);
}

TEST(EntryRecord, LeadReadsBackAsCardThenSuit)
{
    struct Case {
        const char* typed;
        const char* suit;
        const char* card;
        const char* shown;
    };
    // Suit and rank are kept in separate fields and shown rank first: "s10" and "ST" both split
    // into S and 10 and show as 10S. Letters become capitals except the small card x. A rank
    // without a suit is kept in LeadCard but shows as nothing.
    const Case cases[] = {{"s10", "S", "10", "10S"}, {"ST", "S", "10", "10S"}, {"hq", "H", "Q", "QH"},
                          {"dx", "D", "x", "xD"},    {"Q", "", "Q", ""},       {"", "", "", ""}};
    for (const Case& c : cases) {
        cResultEntryData line;
        line.SetLeadString(QString::fromLatin1(c.typed));
        EXPECT_EQ(line.LeadSuit, QString::fromLatin1(c.suit)) << c.typed;
        EXPECT_EQ(line.LeadCard, QString::fromLatin1(c.card)) << c.typed;
        EXPECT_EQ(line.LeadString(), QString::fromLatin1(c.shown)) << c.typed;
    }

    // A ten stored as "T" or "1" (older lines) still shows as 10.
    cResultEntryData line;
    // The fields are written directly because SetLeadString would already turn T into 10. This way
    // the conversion made by LeadString itself is tested.
    line.LeadSuit = QStringLiteral("H");
    line.LeadCard = QStringLiteral("T");
    EXPECT_EQ(line.LeadString(), QStringLiteral("10H"));
    // An awarded line shows no lead.
    line.SetAward(1, 10152);
    EXPECT_EQ(line.LeadString(), QString());
}

TEST(EntryRecord, OriginalContractHidesAwardTexts)
{
    cResultEntryData line;
    line.SetOriginalContract(QStringLiteral("A60/40"));
    // The award text is hidden from display only. getContractDetails still returns A60/40, so code
    // that needs the stored text must read it there.
    EXPECT_EQ(line.OriginalContract(), QStringLiteral("Awarded"));
    EXPECT_EQ(line.getContractDetails(), QStringLiteral("A60/40"));
    line.SetOriginalContract(QStringLiteral("a60"));
    EXPECT_EQ(line.OriginalContract(), QStringLiteral("a60"));
}

TEST(EntryRecord, AwardSeatsOneToFour)
{
    cResultEntryData line;
    // One award, even at the last seat, makes the whole line count as awarded; the other seats
    // need no value.
    line.SetAward(4, 10150);
    EXPECT_TRUE(line.isAwarded());
    EXPECT_EQ(line.Award(4), 10150);
    // Seats count from 1, so 0 and 5 lie just outside the two ends. Reading and writing must both
    // refuse them.
    for (int seat : {0, 5, -1}) {
        try {
            line.Award(seat);
            // Reached only if Award returns normally. Without it a missing exception would go
            // unnoticed, since the error number is checked only in the catch block.
            ADD_FAILURE() << "seat " << seat;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
        }
        EXPECT_THROW(line.SetAward(seat, 10151), Error);
    }
}

TEST(EntryRecord, SwapSidesEmptiesAPlayedResult)
{
    cResultEntryData passed = Line("3", "5", "7", "9");
    passed.SetOriginalContract(QStringLiteral("p"));
    passed.OriginalNSScore = QStringLiteral("0");
    passed.OriginalEWScore = QStringLiteral("");
    // North changes places with East and South with West, so 3, 5, 7, 9 becomes 5, 3, 9, 7. A pass
    // is worth 0 to either side, so its contract and its score column stay as they were.
    passed.SwapNSAndEW(false);
    EXPECT_EQ(passed.OriginalNS, QStringLiteral("5"));
    EXPECT_EQ(passed.OriginalEW, QStringLiteral("3"));
    EXPECT_EQ(passed.OriginalSouth, QStringLiteral("9"));
    EXPECT_EQ(passed.OriginalWest, QStringLiteral("7"));
    EXPECT_EQ(passed.getContractDetails(), QStringLiteral("p"));
    EXPECT_EQ(passed.OriginalNSScore, QStringLiteral("0"));
    EXPECT_EQ(passed.OriginalEWScore, QString());

    cResultEntryData played = Line("3", "5");
    played.SetOriginalContract(QStringLiteral("4SN="));
    played.OriginalNSScore = QStringLiteral("420");
    // The swap changes the record in place, so the copy for the second half must be taken before
    // it.
    cResultEntryData kept = played;
    // With false the score follows the competitors: 420 moves from the NS to the EW column. The
    // contract is emptied, because 4S made by North no longer describes that score.
    played.SwapNSAndEW(false);
    EXPECT_EQ(played.getContractDetails(), QString());
    EXPECT_EQ(played.OriginalNSScore, QString());
    EXPECT_EQ(played.OriginalEWScore, QStringLiteral("420"));

    // With true only the competitors change places. The contract and the 420 stay where they are,
    // so the score now belongs to pair 5.
    kept.SwapNSAndEW(true);
    EXPECT_EQ(kept.OriginalNS, QStringLiteral("5"));
    EXPECT_EQ(kept.getContractDetails(), QStringLiteral("4SN="));
    EXPECT_EQ(kept.OriginalNSScore, QStringLiteral("420"));
}

TEST(EntryRecord, CopyFromTakesAnUnsetBoxAsZero)
{
    // The box of this line is never set, so by itself it would be of type 2. The copy gets box 0
    // outright and is therefore of type 1.
    cResultEntryData from = Line("3", "5", "7", "9");
    from.ScoreLineNo = 0;
    from.Changed = true;
    from.SetOriginalContract(QStringLiteral("3NT= S"));
    from.OriginalNSScore = QStringLiteral("400");
    from.OriginalEWPts = QStringLiteral("2.5");
    from.ActualNSPts = QStringLiteral("not copied");
    from.SetLeadString(QStringLiteral("hq"));

    cResultEntryData to;
    // The two actual-points texts differ so that a copy would show: CopyFrom carries the Original
    // points but must leave this field of the target alone.
    to.ActualNSPts = QStringLiteral("kept");
    to.CopyFrom(from);
    EXPECT_EQ(to.boxNo(), 0);
    EXPECT_EQ(to.LineType(), 1);
    EXPECT_TRUE(to.Changed);
    EXPECT_EQ(to.OriginalWest, QStringLiteral("9"));
    EXPECT_EQ(to.getContractDetails(), QStringLiteral("3NT= S"));
    EXPECT_EQ(to.OriginalNSScore, QStringLiteral("400"));
    EXPECT_EQ(to.OriginalEWPts, QStringLiteral("2.5"));
    EXPECT_EQ(to.LeadString(), QStringLiteral("QH"));
    EXPECT_EQ(to.ActualNSPts, QStringLiteral("kept"));
    EXPECT_FALSE(to.isAwarded());

    from.ScoreLineNo = 2;
    to.CopyFrom(from);
    EXPECT_EQ(to.LineType(), 0);
}

TEST(EntryRecord, CopyFromCarriesAwardsOnlyFromAnAwardedLine)
{
    cResultEntryData awarded;
    // Awards for two seats show that each value is carried at its own seat, not just the awarded
    // flag.
    awarded.SetAward(1, 10152);
    awarded.SetAward(2, 10150);
    cResultEntryData to;
    to.CopyFrom(awarded);
    EXPECT_TRUE(to.isAwarded());
    EXPECT_EQ(to.Award(1), 10152);
    EXPECT_EQ(to.Award(2), 10150);

    to.CopyFrom(cResultEntryData());  // the only way back to a line without an award
    EXPECT_FALSE(to.isAwarded());
}

// ---- Matching the competitors of two lines ---------------------------------

struct SimilarityCase {
    const char* name;
    bool forcedMitchell;
    bool individual;
    // Both arrays hold the texts in the order Line takes them: North, East, South, West. For {"1",
    // "2", "3", "4"} the partners are therefore 1 with 3 and 2 with 4.
    std::array<const char*, 4> mine;
    std::array<const char*, 4> other;
    qint16 similarity;
};

class Similarity : public ::testing::TestWithParam<SimilarityCase> {};

TEST_P(Similarity, ScoresEachCompetitorBySeat)
{
    const SimilarityCase& c = GetParam();
    FakeCompetitionView competition;
    competition.forcedMitchell = c.forcedMitchell;
    competition.individual = c.individual;
    const cResultEntryData mine = Line(c.mine[0], c.mine[1], c.mine[2], c.mine[3]);
    const cResultEntryData other = Line(c.other[0], c.other[1], c.other[2], c.other[3]);
    EXPECT_EQ(mine.SimilarityOfCompetitors(other, competition), c.similarity);
}

// The same North-South competitor counts 20, the same East-West one 10, and one found only in
// another seat 1. IndividualSeatsMoved gives 20 for 1, 10 for 2, 1 for the moved 4 and nothing for
// the absent 3, so 31. When all competitors are found the answer is 9999, whatever their seats.
// With a forced Mitchell no match across the sides counts, so the exchanged pairs there give 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, Similarity,
    ::testing::Values(
        SimilarityCase{"SidesExchanged", false, false, {"3", "5", "", ""}, {"5", "3", "", ""}, 9999},
        SimilarityCase{"SameNSOnly", false, false, {"3", "5", "", ""}, {"3", "7", "", ""}, 20},
        SimilarityCase{"SameEWOnly", false, false, {"3", "5", "", ""}, {"4", "5", "", ""}, 10},
        SimilarityCase{"OtherSeatOnly", false, false, {"3", "5", "", ""}, {"5", "7", "", ""}, 1},
        SimilarityCase{"TextsMatchWithoutCase", false, false, {"a3", "b5", "", ""}, {"A3", "B5", "", ""}, 9999},
        // Numbered apart, a North-South 5 is not the East-West 5.
        SimilarityCase{"ForcedMitchellExchanged", true, false, {"3", "5", "", ""}, {"5", "3", "", ""}, 0},
        SimilarityCase{"ForcedMitchellSameEW", true, false, {"3", "5", "", ""}, {"4", "5", "", ""}, 10},
        SimilarityCase{"IndividualSeatsMoved", false, true, {"1", "2", "3", "4"}, {"1", "2", "4", "9"}, 31},
        SimilarityCase{"IndividualExchanged", false, true, {"1", "2", "3", "4"}, {"3", "4", "1", "2"}, 9999}),
    [](const auto& info) { return std::string(info.param.name); });

class EntryRecordNumbers : public CompetitionTest {};

TEST_F(EntryRecordNumbers, SectionAndNumberOfEachSeat)
{
    const cCompetition& competition = Lettered(2);
    const cResultEntryData line = Line("b3", "A5", "junk", "C4");
    // Section A starts at 0 and section B at 1000, so b3 is 1003 and A5 is 5. The seat may be a
    // letter or a word in either case. An unreadable text, a section the competition lacks and an
    // unknown seat all give 0, so callers cannot tell these apart.
    EXPECT_EQ(line.SectionAndNumber(QStringLiteral("N"), competition), 1003);
    EXPECT_EQ(line.SectionAndNumber(QStringLiteral("east"), competition), 5);
    EXPECT_EQ(line.SectionAndNumber(QStringLiteral("s"), competition), 0);  // no competitor
    EXPECT_EQ(line.SectionAndNumber(QStringLiteral("W"), competition), 0);  // no section C
    EXPECT_EQ(line.SectionAndNumber(QStringLiteral("X"), competition), 0);
    EXPECT_EQ(line.SectionAndNumber(QString(), competition), 0);
}

}  // namespace
}  // namespace qm

// The messages of a board's refusals of a typed line, and the cells they point at.
#include "program/entry/LineMessages.h"
#include "tests/competition/CompetitionFixture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Checks how StoreCodeMessage turns the code of a refused line into a text and the column at
// fault. Each test arranges the entry columns for its kind of event and passes the line's
// competitors in the order North, East, South, West.
class LineMessages : public CompetitionTest {
protected:
    static cCompetitorID Id(int number, bool ew = false) { return cCompetitorID(number, ew, false); }
};

TEST_F(LineMessages, PairsAnswers)
{
    // With two lettered sections the thousands pick the letter: 3 reads as A3 and 1005 as B5.
    const cCompetition& competition = Lettered(2);
    const EntryColumns c = ArrangeEntryColumns({false, false, true, false});
    // A pairs line fills only the first two places; the South and West seats stay empty.
    const LineCompetitors line{Id(3), Id(1005, true), std::nullopt, std::nullopt};
    const struct {
        qint32 code;
        const char* text;
        int column;
    } cases[] = {
        {2, "Pair A3 has already played this board", c.NSCol},
        {3, "Pair B5 has already played this board", c.EWCol},
        {5, "Same pair number as NS/EW", c.EWCol},
    };
    for (const auto& k : cases) {
        const LineMessage m = StoreCodeMessage(k.code, c, competition, line, false);
        EXPECT_EQ(m.text, QString::fromLatin1(k.text));
        EXPECT_EQ(m.column, k.column);
    }
    // These codes have no message of their own in a pairs event and give an empty text.
    for (qint32 code : {0, 1, 4, 17})
        EXPECT_EQ(StoreCodeMessage(code, c, competition, line, false).text, QString()) << code;
}

TEST_F(LineMessages, IndividualDuplicatesPointAtTheRepeatedPlayer)
{
    const cCompetition& competition = Lettered(1);
    const EntryColumns c = ArrangeEntryColumns({true, false, false, false});
    const auto message = [&](qint32 code, const LineCompetitors& line, bool westFirst = false) {
        return StoreCodeMessage(code, c, competition, line, westFirst);
    };
    // Code 10 is a repeat of North's number, 11 of South's, and 12 the same player East and West.
    // For 10 the column is that of the other seat holding the number: 1 again in third place
    // points at South.
    EXPECT_EQ(message(10, {Id(1), Id(2), Id(1), Id(4)}).column, c.SouthCol);
    EXPECT_EQ(message(10, {Id(1), Id(1), Id(3), Id(4)}).column, c.EWCol);
    EXPECT_EQ(message(10, {Id(1), Id(2), Id(3), Id(1)}).column, c.WestCol);
    EXPECT_EQ(message(10, {Id(1), Id(2), Id(3), Id(1)}).text, QStringLiteral("Duplicate of North player"));
    EXPECT_EQ(message(11, {Id(1), Id(3), Id(3), Id(4)}).column, c.EWCol);
    EXPECT_EQ(message(11, {Id(1), Id(2), Id(3), Id(3)}).column, c.WestCol);
    EXPECT_EQ(message(12, {Id(1), Id(2), Id(3), Id(2)}).text, QStringLiteral("Duplicate of East player"));
    // Same line and code as above; only the westFirst flag changes which of the two seats is
    // named.
    EXPECT_EQ(message(12, {Id(1), Id(2), Id(3), Id(2)}, true).text, QStringLiteral("Duplicate of West player"));
    // Codes 13 to 16 run North, South, East, West, unlike the order of the line: 14 points at
    // South, and 15 names A2, the East player.
    const LineCompetitors four{Id(1), Id(2), Id(3), Id(4)};
    EXPECT_EQ(message(13, four).text, QStringLiteral("Player A1 has already played this board"));
    EXPECT_EQ(message(14, four).column, c.SouthCol);
    EXPECT_EQ(message(15, four).text, QStringLiteral("Player A2 has already played this board"));
    EXPECT_EQ(message(16, four).column, c.WestCol);
}

}  // namespace
}  // namespace qm

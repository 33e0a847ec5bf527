// Personal movement cards over real movements: the page's name and title, the
// placing of cards side by side and the page breaks, sit-outs, each section's own
// movement, and the small cells and question the personal pages share.

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/movements/Movement.h"
#include "program/reports/Report.h"
#include "tests/scoring/DriverFixture.h"
#include "tests/support/MovementBuilder.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace qm {
namespace {

// Builds small movements, has cReport write the cards and searches the HTML as text. This class
// stands in for the user: it answers the report's questions from two switches and records what was
// asked and opened. The MovementCardsTest constructor gives a pairs competition two sections,
// Section() puts a movement in one, and Cards() writes a page and returns its text. The individual
// tests change the format first and then replace those movements with their own.
class PageSources : public NoReportSources {
public:
    bool CheckOutputFile(QString&) override { return allowFile; }
    bool AskYesNo(const QString& title, const QString& text) override
    {
        // Title and text are joined by a bar, so one string comparison checks both.
        asked << title + "|" + text;
        return view;
    }
    void OpenOnDesktop(const QString& path) override { opened << path; }

    // By default a file may be written and the offer to view it is declined, so nothing is opened
    // unless a test asks for it.
    bool allowFile = true;
    bool view = false;
    QStringList asked;
    QStringList opened;
};

class MovementCardsTest : public DriverFixture {
protected:
    MovementCardsTest()
    {
        // With numbers repeating from section to section, a competitor of section B is addressed
        // as 1000 plus his number: 1002 is pair 2 and 1005 is player 5.
        competition.SetUniqueNumbersAcrossSections(false);
        competition.MakeSureSectionExists(1, 2);
        // Section A: two tables, pairs 1 and 2 North-South, 3 and 4 East-West.
        Section(1, "Alpha",
                {{1, {.set = 1, .ns = 1, .ew = 3}},
                 {1, {.set = 2, .ns = 1, .ew = 4}},
                 {2, {.set = 2, .ns = 2, .ew = 4}},
                 {2, {.set = 1, .ns = 2, .ew = 3}}});
        // Section B: one table; East-West pair 2 sits the second round out.
        Section(2, "Beta", {{1, {.set = 1, .ns = 1, .ew = 2}}, {1, {.set = 2, .ns = 1, .ew = 3}}});
    }

    // The order of the fills gives the rounds: a table's first fill is its round 1, the second its
    // round 2. The slots must be in place before the board groups and the range table are built
    // from them, and the competition gets the movement last, when it is complete.
    void Section(int section, const char* name, const std::vector<std::pair<int, SlotFill>>& fills, int boards = 4)
    {
        auto m = std::make_shared<cMovement>(MovementContext{&competition, &registry, nullptr, &env});
        MovementBuilder b(*m);
        for (const auto& [table, fill] : fills)
            b.Slot(table, fill);
        m->SetMovementName(QString::fromLatin1(name));
        m->BuildBoardSetGroups(boards);
        m->MakeBoardRangeTable();
        competition.SetMovement(section, 1, m);
    }
    // Returns the existing competitor or makes one, so a test may ask again for the same number to
    // get at its ID.
    CompetitorPtr Pair(int number, bool ew) { return result.MakeSureCompetitorExists(number, ew); }
    // Uses a new report for each call and leaves the file's name in path, which the next call
    // overwrites.
    QString Cards(const std::vector<CompetitorPtr>& who, MovementCardLayout layout = {})
    {
        cReport report(result, competition, sources, nullptr);
        path = report.DoMovementReport(dir.path(), who, layout);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromLatin1(f.readAll());
    }
    // The cards' numbers (from 1) that a page break comes before.
    static std::vector<int> BreaksBefore(const QString& page)
    {
        // A break comes in two forms, counted differently. A paragraph of its own stands before
        // the next heading, so after two headings it means card 3. A style inside a heading
        // belongs to that card, which has already been counted by then.
        std::vector<int> breaks;
        int card = 0;
        for (const QString& line : page.split("\r\n")) {
            if (line.startsWith("<p style=\"page-break-before:Always\">"))
                breaks.push_back(card + 1);
            if (line.startsWith("<h1")) {
                ++card;
                if (line.contains("page-break"))
                    breaks.push_back(card);
            }
        }
        return breaks;
    }

    QTemporaryDir dir;
    PageSources sources;
    QString path;
};

TEST_F(MovementCardsTest, EachCardFollowsItsOwnSectionsMovement)
{
    const CompetitorPtr a1 = Pair(1, false);
    a1->PairName = "Ann & <Bob>";
    const CompetitorPtr b2 = Pair(1002, true);
    const QString page = Cards({a1, b2});
    // The two spaces are right: with several cards there is no single ID to put between the words.
    // The title has one space.
    EXPECT_TRUE(path.endsWith("/Pair  Movements.htm")) << path.toStdString();
    EXPECT_TRUE(page.contains("<title>Pair Movements</title>"));

    // The second heading carries the page break, so its position divides the page into the two
    // cards.
    const qsizetype second = page.indexOf("<h1 style=\"page-break-before:Always\">Pair ");
    ASSERT_GT(second, 0) << page.toStdString();
    const QString cardA = page.left(second), cardB = page.mid(second);
    EXPECT_TRUE(cardA.contains("<h3>Alpha</h3>"));
    EXPECT_TRUE(cardA.contains("Ann &amp; &lt;Bob&gt;"));
    EXPECT_TRUE(
        cardA.contains("<tr><th>Round</th><th>Table</th><th>Seat</th><th>NS</th><th>EW</th><th>Boards</th></tr>"));
    // Pair 1 sits North-South at table 1 in round 2 as well. The bold tag opens in the NS column
    // because a card marks its own pair.
    EXPECT_TRUE(
        cardA.contains("<tr><td align=\"right\">2&nbsp;</td><td align=\"center\">1</td>\r\n"
                       "<td align=\"center\">NS</td><td align=\"center\"><b>"))
        << cardA.toStdString();
    EXPECT_TRUE(cardB.contains("<h3>Beta</h3>"));
    EXPECT_FALSE(cardB.contains("Alpha"));
    EXPECT_TRUE(cardB.contains("<td align=\"center\">EW</td>"));
    // The sit-out cell spans the five columns after Round: Table, Seat, NS, EW and Boards.
    EXPECT_TRUE(cardB.contains("<tr><td align=\"right\">2&nbsp;</td><td colspan=5 align=\"center\">Sit out</td></tr>"))
        << cardB.toStdString();
    EXPECT_EQ(page.count("<table border = 1>"), 2);
}

TEST_F(MovementCardsTest, OneCardIsNamedForItsPairAndOfferedForViewing)
{
    // Answering yes makes the report go on to open the page.
    sources.view = true;
    Cards({Pair(2, false)});
    const QString id = Pair(2, false)->IDString(0);
    EXPECT_TRUE(path.endsWith("/Pair " + id + "_mvmnt.htm")) << path.toStdString();
    // Checked before the second call to Cards(), which asks and opens again and so lengthens both
    // lists.
    ASSERT_EQ(sources.asked.size(), 1);
    EXPECT_EQ(sources.asked[0],
              "Pair Report Completed|Pair report produced in " + path + "\r\n\r\nWould you like to view it?");
    EXPECT_EQ(sources.opened, QStringList{path});
    const QString page = Cards({Pair(2, false)});
    EXPECT_TRUE(page.contains("<title>Pair " + id + " Movement</title>"));
    EXPECT_TRUE(BreaksBefore(page).empty());

    // A refused file writes nothing.
    sources.allowFile = false;
    cReport report(result, competition, sources, nullptr);
    // The refusal comes out as an Error. Pair 3 has had no card in this test, so the file looked
    // for below cannot be left over from an earlier call.
    EXPECT_THROW(report.DoMovementReport(dir.path(), {Pair(3, true)}, {}), Error);
    EXPECT_FALSE(QFile::exists(dir.filePath("Pair " + Pair(3, true)->IDString(0) + "_mvmnt.htm")));
}

// breaks lists the cards that begin a new page; card 1 is not in it.
struct PlacingCase {
    bool sideBySide, twoRows;
    int cards;
    std::vector<int> breaks;
};

TEST_F(MovementCardsTest, CardsArePlacedAcrossAndDownThePages)
{
    // Two across and one row puts 2 cards on a page, so 5 cards break before 3 and 5. With two
    // rows it is 4 a page, so 13 cards break before 5, 9 and 13.
    const PlacingCase cases[] = {
        {false, false, 3, {2, 3}},
        {false, true, 3, {2, 3}},  // two rows a page only with two across
        {true, false, 5, {3, 5}},
        {true, true, 13, {5, 9, 13}},
    };
    for (const PlacingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sideBySide << c.twoRows << c.cards);
        // The same pair is repeated, since the placing depends on the number of cards and not on
        // who they are for.
        const std::vector<CompetitorPtr> who(static_cast<size_t>(c.cards), Pair(1, false));
        const QString page = Cards(who, {14, c.sideBySide, c.twoRows});
        EXPECT_EQ(BreaksBefore(page), c.breaks);
        EXPECT_TRUE(page.contains("TD {font-size: 14pt}"));
        if (c.sideBySide) {
            // The spacer cell comes before a right-hand card, so 5 cards have 2 of them in 3 rows,
            // and 13 have 6 in 7 rows.
            EXPECT_EQ(page.count("<td width=40></td><td>"), c.cards / 2);
            EXPECT_EQ(page.count("<tr><td>\r\n"), (c.cards + 1) / 2);
            EXPECT_EQ(page.count("</tr></table>"), (c.cards + 1) / 2);
            // Both side-by-side cases have an odd number of cards, so the last row holds one card
            // and must still be closed before the footer.
            EXPECT_TRUE(page.contains("</table>\r\n</td>\r\n</tr></table>\r\n<p><small>")) << "the odd card closes";
        }
    }
}

TEST_F(MovementCardsTest, AnIndividualCardHasFourPlayersAndTriplesShareTheirRoundAndTable)
{
    // The change of format comes first; the numbering and the sections are then set up again, and
    // individual movements take the place of the constructor's pairs movements.
    competition.SetFormat(true, false, 0, 0);
    competition.SetUniqueNumbersAcrossSections(false);
    competition.MakeSureSectionExists(1, 2);
    // Section A: one table of triples, player 1 North, 2 to 4 turning round him.
    std::vector<std::pair<int, SlotFill>> triples;
    // Each row gives South, West and East for one round. North's partner in the South seat is
    // therefore 2, then 4, then 3, so he plays with each of the others once in three rounds.
    const int turns[3][3] = {{2, 3, 4}, {4, 2, 3}, {3, 4, 2}};
    // Nine rounds run through the three rows three times, which makes three groups. Each round has
    // a board set of its own.
    for (int r = 0; r < 9; ++r) {
        const int* seats = turns[r % 3];
        triples.push_back({1, {.set = r + 1, .ns = 1, .ew = seats[2], .south = seats[0], .west = seats[1]}});
    }
    Section(1, "Turns", triples, 9);
    // Section B: one table; player 5 sits the second round out.
    Section(2, "Rest",
            {{1, {.set = 1, .ns = 1, .ew = 3, .south = 2, .west = 5}},
             {1, {.set = 2, .ns = 1, .ew = 3, .south = 2, .west = 4}}});
    // Checked first, because the grouped layout looked for below depends on the movement being
    // recognised as triples.
    ASSERT_EQ(dynamic_cast<const cMovement&>(*competition.GetMovement(1, 1)).IsInTriples(), 1);

    const QString page = Cards({Pair(1, false), Pair(1005, true)});
    const qsizetype second = page.indexOf("<h1 style=\"page-break-before:Always\">Player ");
    ASSERT_GT(second, 0) << page.toStdString();
    const QString cardA = page.left(second), cardB = page.mid(second);
    EXPECT_TRUE(page.contains("<title>Player Movements</title>"));
    EXPECT_EQ(page.count("<tr><th>Round</th><th>Table</th><th>Seat</th><th>N</th><th>S</th><th>E</th><th>W</th>"
                         "<th>Boards</th></tr>"),
              2);
    // Each group of three rounds shows its number and table once, three rows high.
    for (const int group : {1, 2, 3})
        EXPECT_TRUE(cardA.contains("<tr><td align=\"right\" rowspan=3><b><font size=\"6\">" + QString::number(group)
                                   + "&nbsp;</font></b></td><td align=\"center\" rowspan=3><b><font size=\"6\">1"
                                     "</font></b></td>\r\n<td align=\"center\">North</td>"))
            << group << cardA.toStdString();
    // Two tall cells, round and table, for each of the three groups.
    EXPECT_EQ(cardA.count("rowspan=3"), 6);
    EXPECT_EQ(cardA.count("<tr><td align=\"center\">North</td>"), 6) << "rows 2 and 3 of each group start at the seat";
    EXPECT_EQ(cardA.count("<td align=\"center\"><b>"), 9) << "the card's own player once a round";
    EXPECT_FALSE(cardA.contains("Sit out"));

    // Seven columns follow Round here: Table, Seat, the four players and Boards.
    EXPECT_TRUE(cardB.contains("<tr><td align=\"right\">2&nbsp;</td><td colspan=7 align=\"center\">Sit out</td></tr>"))
        << cardB.toStdString();
    // The sit-out cell has its colspan before the align, so it does not match this text and only
    // the cells of round 1 are counted.
    EXPECT_EQ(cardB.count("<td align=\"center\">"), 7) << "round 1: table, seat, four players and the boards";
}

TEST_F(MovementCardsTest, ATriplesTableBesideOneOfFewerRoundsGivesPlainCards)
{
    competition.SetFormat(true, false, 0, 0);
    // Table 1 turns players 2 to 4 round North for six rounds; table 2 plays three.
    std::vector<std::pair<int, SlotFill>> seats;
    const int turns[3][3] = {{2, 3, 4}, {4, 2, 3}, {3, 4, 2}};
    // Table 1 goes through the three turns twice and table 2 once, so only the number of rounds
    // differs between them.
    for (int table = 1; table <= 2; ++table)
        for (int r = 0; r < (table == 1 ? 6 : 3); ++r) {
            const int* p = turns[r % 3];
            // Table 1 has players 1 to 4 and table 2 has 5 to 8: for table 2 this is 4, and 4 + 1
            // is its North, player 5.
            const int first = 4 * (table - 1);
            // The set number comes to 3 * (table - 1) + r + 1. Table 1 in its fifth round, r = 4,
            // gives 0 + 2 + 3 = 5; table 2 in its second, r = 1, gives 3 + 2 + 0 = 5. The two meet
            // set 5 in different rounds.
            seats.push_back({table,
                             {.set = 3 * (table - 1) + r % 3 + 1 + (r / 3) * 3,
                              .ns = first + 1,
                              .ew = first + p[2],
                              .south = first + p[0],
                              .west = first + p[1]}});
        }
    Section(1, "Uneven", seats, 12);
    // Table 1 alone would pass as triples; one table with fewer rounds is enough for the whole
    // movement not to count as such.
    ASSERT_EQ(dynamic_cast<const cMovement&>(*competition.GetMovement(1, 1)).IsInTriples(), 0);

    const QString page = Cards({Pair(1, false), Pair(5, false)});
    const qsizetype second = page.indexOf("<h1 style=\"page-break-before:Always\">Player ");
    ASSERT_GT(second, 0) << page.toStdString();
    const QString cardTable1 = page.left(second), cardTable2 = page.mid(second);
    EXPECT_FALSE(page.contains("rowspan=3")) << "rounds are not grouped in threes";
    // The first and the last round: each has its own number and table cell, with no group number
    // in its place.
    for (const int r : {1, 6})
        EXPECT_TRUE(cardTable1.contains("<tr><td align=\"right\">" + QString::number(r) + "&nbsp;</td>"
                                        + "<td align=\"center\">1</td>"))
            << r << cardTable1.toStdString();
    // The card runs to the six rounds of the movement, not to the three of the player's own table.
    EXPECT_EQ(cardTable2.count("Sit out"), 3) << "rounds 4 to 6 have no seat for table 2's players";
}

TEST_F(MovementCardsTest, SmallCells)
{
    cReport report(result, competition, sources, nullptr);
    const QString cells = dir.filePath("cells.htm");
    report.OpenReport(cells, ReportKind::kHtmlFile, false);
    // The two columns are ours and theirs by sign: 0 gives one dash across both, 3 fills the
    // first, and -3 fills the second without its minus sign.
    report.PrintIMPCells(0);
    report.Print("|", false);
    report.PrintIMPCells(3);
    report.Print("|", false);
    report.PrintIMPCells(-3);
    // The prints above pass false and stay on one line; this one ends it, so the three results can
    // be compared as a single line.
    report.Print("", true);
    const CompetitorPtr self = Pair(1, false), other = Pair(3, true);
    // A competitor's cell on his own card is bold; the next call shows another competitor's cell
    // in plain type.
    report.PrintCompetitorCell(*self, *self);
    report.PrintCompetitorCell(*other, *self);
    // The report is closed before the file is read, so that what was printed has reached the disk.
    report.CloseReport();
    QFile f(cells);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n");
    ASSERT_GE(lines.size(), 4);
    // Counted from the end, because the page's head comes first and its length does not matter
    // here. The size check above keeps these indexes from going below zero.
    EXPECT_EQ(lines[lines.size() - 4],
              "<td colspan=2 align=\"center\">-</td>|<td align=\"right\">3</td><td>&nbsp;</td>|"
              "<td>&nbsp;</td><td align=\"right\">3</td>");
    EXPECT_EQ(lines[lines.size() - 3], "<td align=\"center\"><b>" + self->IDAndName() + "</b></td>");
    EXPECT_EQ(lines[lines.size() - 2], "<td align=\"center\">" + other->IDAndName() + "</td>");
}

}  // namespace
}  // namespace qm

// The printed results of a session on a recording surface: the run's measurements
// and order, the board blocks, the score grid and the weighted scores.
#include "tests/reports/PrintedResultsFixture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST_F(PrintedResultsTest, TheRunMeasuresItsPageOnce)
{
    auto printed = Printed();
    printed->Measure();
    EXPECT_EQ(printed->Heading(), QStringLiteral("Pairs Result"));
    EXPECT_EQ(printed->BodyTop(), 1036);
    EXPECT_EQ(printed->LineHeight(), 240);
    EXPECT_EQ(printed->SpaceWidth(), 120);
    EXPECT_EQ(printed->DigitWidth(), 120);
    EXPECT_EQ(settings.SmallFontDrop, 48);
    EXPECT_EQ(code.SmallFontOffset(), 48);  // what boards print their small texts by
    EXPECT_EQ(surface.FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(surface.FontSize(), 10);
    EXPECT_FALSE(surface.Bold());
}

TEST_F(PrintedResultsTest, TheHeadingTakesTheDateAndTheSession)
{
    AddSession();
    result.SetCurrentSession(2);
    PrintChoices choices = Choices();
    choices.AppendDate = true;
    choices.DateCopy = QStringLiteral("Mar 5, 2012");
    auto printed = Printed(choices);
    printed->Measure();
    EXPECT_EQ(printed->Heading(), QStringLiteral("Pairs Result Mar 5, 2012 2nd Session"));
}

TEST_F(PrintedResultsTest, FullDetailsPutTheBoardsFirstAndTheGridOnANewPage)
{
    ScoredMitchell(3, 1);
    PrintChoices choices = Choices();
    choices.AllDetails = true;
    Printed(choices)->PrintCompetitionResults();
    EXPECT_TRUE(surface.finished);
    ASSERT_NE(surface.Find(QStringLiteral("Board 1")), nullptr);
    const auto* grid = surface.Find(QStringLiteral("Board Number"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(surface.Find(QStringLiteral("Board 1"))->page, 1);
    EXPECT_EQ(grid->page, 2);
    EXPECT_EQ(grid->y, 1036);
    EXPECT_EQ(boardReports.made, 1);
    ASSERT_NE(settings.BoardReport, nullptr);  // kept after the run
    EXPECT_EQ(surface.Find(QStringLiteral("Master point calculation level: ")), nullptr);

    // Without full details the grid begins the document; the level line closes it.
    RecordingPrintSurface plain;
    PrintCode plainCode(plain, settings);
    masterPointLevel.level = QStringLiteral("Club");
    const PrintSources sources{result, env, nullptr, masterPointLevel, boardReports, weighted};
    PrintedResults(plainCode, sources, Choices(), QStringLiteral("Arial")).PrintCompetitionResults();
    EXPECT_EQ(plain.Find(QStringLiteral("Board 1")), nullptr);
    ASSERT_NE(plain.Find(QStringLiteral("Board Number")), nullptr);
    EXPECT_EQ(plain.Find(QStringLiteral("Board Number"))->page, 1);
    const auto texts = plain.Texts();
    EXPECT_EQ(texts.back().text, QStringLiteral("Master point calculation level: Club"));
    EXPECT_EQ(texts.back().x, 432);
}

TEST_F(PrintedResultsTest, BoardBlocksShareTheirColumnStopsAndFillCellsAcrossThenDown)
{
    // Blocks of (lines + 2) x 240 over 13148 twips of height (15000 less the body
    // top 1036, margin and gap 576 and a line): cells down Int(13148 / (block + 70)),
    // spare (13148 - down x block) / down rounded half to even, a block at half the
    // spare below its cell's top.
    struct Case {
        int tables;
        int boardsPerRound;
        double top;      // of the first row's blocks
        int cellHeight;  // block + spare
        int down;
    };
    const Case cases[] = {
        {5, 4, 1036 + 99, 1680 + 198, 7},   // 5 lines: spare 1388 / 7
        {4, 5, 1036 + 102, 1440 + 204, 8},  // 4 lines: spare 1628 / 8 = 203.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tables);
        result.Clear(true);
        ScoredMitchell(c.tables, c.boardsPerRound);  // 20 boards, a line a table
        RecordingPrintSurface sheet;
        PrintCode sheetCode(sheet, settings);
        const PrintSources sources{result, env, nullptr, masterPointLevel, boardReports, weighted};
        PrintedResults printed(sheetCode, sources, Choices(), QStringLiteral("Arial"));
        printed.Measure();
        printed.PrintBoardResults(printed.BoardLines());

        const auto blocks = sheet.All(QStringLiteral("Contract"));
        ASSERT_EQ(blocks.size(), 20u);
        // The stops, read back from the first block's headings (its left edge at 756):
        // pair numbers of at most two digits, points of at most three.
        const auto* board1 = sheet.Find(QStringLiteral("Board 1"));
        ASSERT_NE(board1, nullptr);
        EXPECT_EQ(board1->x, 756);
        EXPECT_EQ(board1->y, c.top);
        const auto* points = sheet.Find(QStringLiteral("Points"));
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->x - 756, 2196);
        EXPECT_EQ(sheet.RightOf(*sheet.Find(QStringLiteral("+/-NS"))) - 756, 1680);
        EXPECT_EQ(sheet.RightOf(blocks[0]) - 756, 4008);
        const auto headingEw = sheet.All(QStringLiteral("EW"));
        ASSERT_GE(headingEw.size(), 2u);
        EXPECT_EQ(sheet.RightOf(headingEw[1]) - 756, 2928);  // East-West's points edge

        const auto place = [&](int board) {
            const auto* op = sheet.Find(QStringLiteral("Board %1").arg(board));
            return op ? std::tuple(op->page, op->x, op->y) : std::tuple(0, 0.0, 0.0);
        };
        // Cells 5480 wide: 2 across, then down.
        const int perPage = 2 * c.down;
        EXPECT_EQ(place(2), std::tuple(1, 6236.0, c.top));
        EXPECT_EQ(place(3), std::tuple(1, 756.0, c.top + c.cellHeight));
        EXPECT_EQ(place(perPage), std::tuple(1, 6236.0, c.top + (c.down - 1) * c.cellHeight));
        EXPECT_EQ(place(perPage + 1), std::tuple(2, 756.0, c.top));
        const auto headings = sheet.All(QStringLiteral("Pairs Result"));
        ASSERT_EQ(headings.size(), 2u);
        EXPECT_EQ(headings[1].page, 2);
        EXPECT_TRUE(settings.Notes.isEmpty());
    }
}

TEST_F(PrintedResultsTest, BoardResultsWithNamesKeepTheLabelsApartAndOnThePage)
{
    // Names that fit an upright block, and names too long for one: those boards are
    // printed across the page, and the grid and the lists after them upright again.
    struct Case {
        QString names;
        PageOrientation boards;
    };
    const Case cases[] = {
        {QStringLiteral(":\"Quoted\" Name & Derek"), PageOrientation::Portrait},
        {QStringLiteral(":Zo\u00eb O'Brien & Smith & <Jones> and Partner"), PageOrientation::Landscape},
    };
    ScoredMitchell(4, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.toStdString());
        boardReports.names = c.names;
        RecordingPrintSurface sheet;
        PrintCode sheetCode(sheet, settings);
        const PrintSources sources{result, env, nullptr, masterPointLevel, boardReports, weighted};
        PrintChoices choices = Choices();
        choices.AllDetails = true;
        PrintedResults(sheetCode, sources, choices, QStringLiteral("Arial")).PrintCompetitionResults();
        ASSERT_NE(sheet.Find(u'1' + c.names), nullptr);
        ASSERT_NE(sheet.Find(u'9' + c.names), nullptr);
        EXPECT_EQ(sheet.OverlappingTexts().join(u'\n').toStdString(), "");
        EXPECT_EQ(sheet.TextsOutside().join(u'\n').toStdString(), "");
        const auto* board1 = sheet.Find(QStringLiteral("Board 1"));
        const auto* grid = sheet.Find(QStringLiteral("Board Number"));
        ASSERT_TRUE(board1 && grid);
        EXPECT_EQ(sheet.pages.at(static_cast<size_t>(board1->page - 1)), c.boards);
        EXPECT_EQ(sheet.pages.at(static_cast<size_t>(grid->page - 1)), PageOrientation::Portrait);
    }
}

TEST_F(PrintedResultsTest, AGridThatFitsIsCentredNeverLeftOfTheMargin)
{
    ScoredMitchell(3, 7);  // 21 boards
    auto printed = Printed();
    printed->Measure();
    const int below = printed->PrintScoreGrid(1036);
    EXPECT_EQ(surface.pages, std::vector<PageOrientation>{PageOrientation::Portrait});
    const auto* pair = surface.Find(QStringLiteral("Pair"));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(surface.RightOf(*pair), 432 + 560 - 40);
    const auto* board21 = surface.Find(QStringLiteral("21"));
    ASSERT_NE(board21, nullptr);
    EXPECT_EQ(surface.RightOf(*board21), 432 + 560 + 21 * 464 - 40);
    // Heading rows, 6 pairs' rows and one row more.
    EXPECT_EQ(below, 1036 + 9 * 255);
}

TEST_F(PrintedResultsTest, AGridTooWideTurnsTheRestOfTheDocumentToLandscape)
{
    ScoredMitchell(11, 2);  // 22 boards
    auto printed = Printed();
    printed->Measure();
    surface.Print(QStringLiteral("something first"));
    printed->PrintScoreGrid(3000);
    EXPECT_EQ(surface.pages, (std::vector<PageOrientation>{PageOrientation::Portrait, PageOrientation::Landscape}));
    const auto* grid = surface.Find(QStringLiteral("Board Number"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->y, 1036);
    EXPECT_EQ(surface.Orientation(), PageOrientation::Landscape);
}

TEST_F(PrintedResultsTest, GridCellsShowDashesAndShrinkWideScores)
{
    ScoredWithBoardTwoShort();
    auto printed = Printed();
    printed->Measure();
    printed->PrintScoreGrid(1036);

    // Pair 1's row (the first) and its opponent's (East-West, the fourteenth) show a
    // dash in board 2's column, whose number ends 40 twips before the column's edge.
    const auto* board2 = surface.Find(QStringLiteral("2"));
    ASSERT_NE(board2, nullptr);
    EXPECT_EQ(board2->y, 1036 + 255);
    const double columnRight = surface.RightOf(*board2) + 40;
    std::vector<double> dashRows;
    for (const auto& op : surface.Texts())
        if (op.text == QStringLiteral("-")) {
            dashRows.push_back(op.y);
            EXPECT_EQ(op.points, 10);
            EXPECT_LT(op.x + 60, columnRight);
            EXPECT_GT(op.x + 60, columnRight - 464);
        }
    EXPECT_EQ(dashRows, (std::vector<double>{1036 + 2 * 255, 1036 + 15 * 255}));
    // A score wider than its column at 10 points prints at 8, half the drop lower.
    int shrunk = 0;
    for (const auto& op : surface.Texts())
        if (op.points == 8) {
            ++shrunk;
            EXPECT_EQ(static_cast<int>(op.y - 1036 - 2 * 255) % 255, 24) << op.text.toStdString();
            EXPECT_GT(12.0 * 10 * op.text.size(), 464);
        }
    EXPECT_GT(shrunk, 0);

    // No scored board: nothing printed, the position given back.
    RecordingPrintSurface empty;
    PrintCode emptyCode(empty, settings);
    result.Clear(true);
    const PrintSources sources{result, env, nullptr, masterPointLevel, boardReports, weighted};
    PrintedResults none(emptyCode, sources, Choices(), QStringLiteral("Arial"));
    none.Measure();
    EXPECT_EQ(none.PrintScoreGrid(1500), 1500);
    EXPECT_TRUE(empty.ops.empty());
}

// The second session is split into two sections; section B's pairs play only there.
// Each session's grid has a row for each pair of that session and no other: with the
// first shown, no row of section B (one of dashes, as it played none of its boards).
TEST_F(PrintedResultsTest, AGridListsOnlyThePairsOfTheSessionShown)
{
    competition.SetUniqueNumbersAcrossSections(false);
    AddSession();
    competition.MakeSureSectionExists(2, 2);
    const auto score = [](int ns, int ew, int board) -> std::optional<qint16> {
        return static_cast<qint16>(((ns * 7 + ew * 3 + board) % 5) * 10 + 100);
    };
    Play(*Seat(1, 1, 3, 1, 0), 1, 1, score);
    for (const int section : {1, 2})
        Play(*Seat(2, section, 3, 1, 0), 2, section, score);
    result.SetCurrentSession(2);
    ASSERT_TRUE(Driver().ScoreUp());
    QStringList sectionB;
    for (const CompetitorPtr& c : result.GetCompetitorSet(1, 0, 2, 2, false))
        sectionB << c->IDString(0);
    ASSERT_EQ(sectionB.size(), 6);
    for (const int shown : {1, 2}) {
        SCOPED_TRACE(shown);
        result.SetCurrentSession(shown);
        surface.ops.clear();
        auto printed = Printed();
        printed->Measure();
        printed->PrintScoreGrid(1036);
        QStringList texts;
        for (const auto& op : surface.Texts())
            texts << op.text;
        for (const QString& id : sectionB)
            EXPECT_EQ(texts.contains(id), shown == 2) << id.toStdString() << "\n" << texts.join(u' ').toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("-"))) << texts.join(u' ').toStdString();
    }
}

TEST_F(PrintedResultsTest, WideGridScoresKeepOffTheRulesAndTheirNeighbours)
{
    // "10.5833" and the like at four decimals.
    ScoredWithBoardTwoShort();
    auto printed = Printed();
    printed->Measure();
    printed->PrintScoreGrid(1036);
    const QRegularExpression wide(QStringLiteral("^\\d\\d\\.\\d+$"));
    int wideScores = 0;
    for (const auto& op : surface.Texts())
        wideScores += wide.match(op.text).hasMatch() ? 1 : 0;
    ASSERT_GT(wideScores, 0) << "fractions of 10 and more";
    EXPECT_EQ(surface.OverlappingTexts().join(u'\n').toStdString(), "");
    EXPECT_EQ(surface.TextsOverRules(QRegularExpression(QStringLiteral("^[-\\d.%A]+$"))).join(u'\n').toStdString(), "");
}

TEST_F(PrintedResultsTest, AGridLongerThanAPageGoesOnWithItsHeadingRows)
{
    // Rows a page: (printable height - 576 - 1036 - 2 x 255) / 255 rounded; the rest
    // on page 2, below the heading rows repeated at the body top.
    struct Case {
        int tables;
        int boards;  // played of the tables' sets of one board
        PageOrientation orientation;
        double width, height;  // printable
        int page1, page2;      // pair rows
    };
    const Case cases[] = {
        // 58 pairs, 29 boards: one landscape strip; (10424 - 1546) / 255 = 34.8.
        {29, 29, PageOrientation::Landscape, 15000, 11000, 35, 23},
        // 60 pairs, 3 boards: portrait; (14424 - 1546) / 255 = 50.5.
        {30, 3, PageOrientation::Portrait, 11000, 15000, 51, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tables);
        result.Clear(true);
        const auto movement = Seat(1, 1, c.tables, 1, 0);
        Play(*movement, 1, 1, [&c](int ns, int ew, int board) -> std::optional<qint16> {
            if (board > c.boards)
                return std::nullopt;
            return static_cast<qint16>(((ns * 7 + ew * 3 + board) % 5) * 10 + 100);
        });
        ASSERT_TRUE(Driver().ScoreUp());
        RecordingPrintSurface sheet;
        PrintCode sheetCode(sheet, settings);
        const PrintSources sources{result, env, nullptr, masterPointLevel, boardReports, weighted};
        PrintedResults printed(sheetCode, sources, Choices(), QStringLiteral("Arial"));
        printed.Measure();
        printed.PrintScoreGrid(1036);
        EXPECT_EQ(sheet.pages, (std::vector<PageOrientation>{c.orientation, c.orientation}));
        const auto headings = sheet.All(QStringLiteral("Board Number"));
        ASSERT_EQ(headings.size(), 2u);
        EXPECT_EQ(headings[0].page, 1);
        EXPECT_EQ(headings[0].y, 1036);
        EXPECT_EQ(headings[1].page, 2);
        EXPECT_EQ(headings[1].y, 1036);
        const auto pageHeadings = sheet.All(QStringLiteral("Pairs Result"));
        ASSERT_EQ(pageHeadings.size(), 1u);
        EXPECT_EQ(pageHeadings[0].page, 1);
        int page1 = 0;
        int page2 = 0;
        const double idEdge = sheet.RightOf(*sheet.Find(QStringLiteral("Pair")));
        for (const auto& op : sheet.Texts())
            if (op.text != QStringLiteral("Pair") && sheet.RightOf(op) == idEdge)
                ++(op.page == 1 ? page1 : page2);
        EXPECT_EQ(page1, c.page1);
        EXPECT_EQ(page2, c.page2);
        // Each page's rules reach its own rows only, and stay on the page.
        for (const auto& rule : sheet.Rectangles()) {
            EXPECT_LE(rule.bottom, c.height) << "page " << rule.page;
            EXPECT_LE(rule.right, c.width) << "page " << rule.page;
        }
    }
}

TEST_F(PrintedResultsTest, WeightedScoresFillRowsAndStartOnANewPage)
{
    weighted.heights.assign(7, 600);
    weighted.surface = &surface;
    auto printed = Printed();
    printed->Measure();
    surface.Print(QStringLiteral("the boards"));
    printed->PrintWeightedScores();
    const std::vector<std::pair<double, double>> expected{{0, 1036},    {2090, 1036}, {4180, 1036}, {6270, 1036},
                                                          {8360, 1036}, {0, 1706},    {2090, 1706}};
    EXPECT_EQ(weighted.printed, expected);
    EXPECT_EQ(surface.PageCount(), 2);
    EXPECT_EQ(surface.All(QStringLiteral("block")).front().page, 2);

    // Blocks of no height start no page.
    FakeWeightedBlocks empty;
    empty.heights.assign(3, 0);
    empty.surface = &surface;
    RecordingPrintSurface other;
    PrintCode otherCode(other, settings);
    const PrintSources sources{result, env, nullptr, masterPointLevel, boardReports, empty};
    PrintedResults flat(otherCode, sources, Choices(), QStringLiteral("Arial"));
    flat.Measure();
    other.Print(QStringLiteral("the boards"));
    flat.PrintWeightedScores();
    other.Print(QStringLiteral("after"));
    EXPECT_EQ(other.PageCount(), 1);
}

}  // namespace
}  // namespace qm

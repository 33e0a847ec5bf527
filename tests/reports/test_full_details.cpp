// The board details of the report writer over real boards: the HTML table's rows
// and page breaks, the automatic layout, each board's cell (deal or heading, contract
// with suit symbols, lead), the names list, the text travellers and the percentage of
// the top.

#include "platform/Files.h"
#include "program/entry/ScoreText.h"
#include "program/reports/HtmlReportOptions.h"
#include "program/reports/Report.h"
#include "program/reports/ReportText.h"
#include "tests/hands/HandFixtures.h"
#include "tests/scoring/DriverFixture.h"
#include "tests/support/ClubMembers.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

namespace qm {
namespace {

// Fixture that scores real boards through the driver and hands back what cReport writes, so the
// tests can compare markup and text. Html and Text build a new report on each call from the shared
// result, competition and sources, so a change made to a board between two calls shows in the
// second. Html also passes the shared options, while Text passes none.
class FullDetailsTest : public DriverFixture {
protected:
    FullDetailsTest()
    {
        // With automatic pagination off these counts decide the layout: two boards to a row, two
        // rows on page one and one row on each later page. Page one therefore holds boards 1 to 4,
        // and every further pair of boards starts a page.
        options.AutoPagination = false;
        options.ResultsPerLine = 2;
        options.RowsPage1 = 2;
        options.RowsPerPage = 1;
    }

    // A Mitchell section of tables, every board played at each, scored.
    void Scored(int tables, int boardsPerRound)
    {
        const auto movement = Seat(1, 1, tables, boardsPerRound, 0);
        // The formula gives multiples of 10 from 100 to 140: pair 1 against pair 4 on board 1
        // makes 7 + 12 + 1 = 20, remainder 0, so 100. Tests that mark a second session with 420
        // rely on that score never coming up here.
        Play(*movement, 1, 1, [](int ns, int ew, int board) -> std::optional<qint16> {
            return static_cast<qint16>(((ns * 7 + ew * 3 + board) % 5) * 10 + 100);
        });
        ASSERT_TRUE(Driver().ScoreUp());
    }
    // The board details written as an HTML page, its lines.
    QStringList Html(const QString& returnLink = QStringLiteral("Club.htm"))
    {
        cReport report(result, competition, sources, &options);
        report.UseBoards(env, parser);
        const QString path = dir.filePath(QStringLiteral("details.htm"));
        report.OpenReport(path, ReportKind::kHtmlFile, true);
        report.FullDetailsReport(returnLink);
        // The report is closed before the file is read back, so that the page is complete on disk.
        report.CloseReport();
        QFile f(path);
        // An ASSERT macro returns void and would not compile in a function that returns a value,
        // hence EXPECT here and in Text.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }
    // Only the text file kind gets a path and is read back from disk; any other kind is opened
    // with an empty path and its output taken from ClipboardText.
    QString Text(ReportKind kind)
    {
        cReport report(result, competition, sources, nullptr);
        report.UseBoards(env, parser);
        const QString path = dir.filePath(QStringLiteral("details.txt"));
        report.OpenReport(kind == ReportKind::kTextFile ? path : QString(), kind, true);
        report.FullDetailsReport(QString());
        report.CloseReport();
        if (kind != ReportKind::kTextFile)
            return report.ClipboardText;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll());
    }
    // Each board cell's board number with the row markup just before it ("" when
    // the board shares the row).
    static std::map<int, QString> RowMarkup(const QStringList& lines)
    {
        std::map<int, QString> markup;
        // The loop starts at 1 and stops one line early because each match reads the line before
        // it and the line after it.
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            if (!lines[i].startsWith(QStringLiteral("<td align=\"center\" valign=\"top\" width=")))
                continue;
            const QString heading = lines[i + 1];
            // Cuts the number out of a bold heading: 9 characters stand before it and 4 after.
            // "<b>Board 10</b>" has 15 characters, so 15 - 13 = 2 are taken, giving 10. A cell
            // that opens with a session name or a deal does not fit this pattern.
            const int board = heading.mid(9, heading.size() - 13).toInt();
            markup[board] = lines[i - 1].contains(QStringLiteral("<tr")) ? lines[i - 1] : QString();
        }
        return markup;
    }
    // The pointer is dereferenced unchecked, so the number must belong to a board that already
    // exists in session 1.
    cBoard& Scored1(int number) { return BoardOf(*result.Board(number, 0, 1, false)); }

    QTemporaryDir dir;
    ScoreTextParser parser;
    NoReportSources sources;
    HtmlReportOptions options{registry, CompType{}};
};

// Both strings close the previous row and open the next; only the second also breaks the page.
// They are compared with whole lines, so any change in the writer's markup must be made here too.
const QString kRow = QStringLiteral("</tr><tr>");
const QString kPage = QStringLiteral("</tr><tr style=\"page-break-before:always\">");

TEST_F(FullDetailsTest, BoardsFillRowsThenPagesAndUnscoredBoardsAreNotCounted)
{
    Scored(5, 2);  // boards 1 to 10
    // Ten boards would fill five rows evenly. Leaving out the last one also tests a final row with
    // a single cell, and board 10 must then be absent from the map.
    Scored1(10).SetScored(false);
    const QStringList lines = Html();
    ASSERT_GE(lines.size(), 2);
    const std::map<int, QString> markup = RowMarkup(lines);
    const std::map<int, QString> expected{{1, "<tr>"}, {2, ""},    {3, kRow}, {4, ""},   {5, kPage},
                                          {6, ""},     {7, kPage}, {8, ""},   {9, kPage}};
    EXPECT_EQ(markup, expected);
    EXPECT_TRUE(lines.contains("<table border=1 cellspacing=0 cellpadding=0 width=100%>"));
    EXPECT_TRUE(lines.contains("<td align=\"center\" valign=\"top\" width=\"50%\">"));
    EXPECT_TRUE(lines.contains("</tr></table>"));
    EXPECT_TRUE(lines.contains("<p>To return to the result page, <a href=\"Club.htm\">Click Here</a><p>"));

    // Board 3 no longer counts: the later boards move up a place.
    Scored1(3).SetScored(false);
    // The boards now pair up as 1 2, 4 5, 6 7 and 8 9. Board 4 takes over the second row of page
    // one, and 6 and 8 each open a page.
    const std::map<int, QString> shifted = RowMarkup(Html());
    EXPECT_EQ(shifted.count(3), 0u);
    EXPECT_EQ(shifted.at(4), kRow);
    EXPECT_EQ(shifted.at(6), kPage);
    EXPECT_EQ(shifted.at(8), kPage);
}

TEST_F(FullDetailsTest, TheWeightedScoresSummaryClosesEveryTableItOpens)
{
    Scored(2, 2);
    Board(1).ContainsWeightedScores = true;
    Board(3).ContainsWeightedScores = true;
    const QString page = Html().join(QStringLiteral("\r\n"));
    // Asserted first, because a page without the summary could balance its tables and pass the
    // count below without testing anything.
    ASSERT_TRUE(page.contains(QStringLiteral("Weighted Scores</h2>"))) << page.toStdString();
    EXPECT_EQ(page.count(QStringLiteral("<table")), page.count(QStringLiteral("</table>"))) << page.toStdString();
}

// The details list the boards of every session, whichever the main window shows, and
// so do the weighted scores after them.
TEST_F(FullDetailsTest, TheWeightedScoresOfEverySessionFollowWhicheverSessionIsShown)
{
    Scored(2, 2);
    AddSession();
    const auto second = Seat(2, 1, 2, 2, 0);
    Play(*second, 2, 1, [](int, int, int) -> std::optional<qint16> { return 420; });
    ASSERT_TRUE(Driver().ScoreUp());
    // The flags are set by hand after the last scoring, one board in each session, so each summary
    // can be told apart by its session and board number.
    Board(1).ContainsWeightedScores = true;
    Board(3, 0, 2).ContainsWeightedScores = true;
    for (const int shown : {1, 2}) {
        SCOPED_TRACE(shown);
        result.SetCurrentSession(shown);
        const QString page = Html().join(QStringLiteral("\r\n"));
        const qsizetype weighted = page.indexOf(QStringLiteral("Weighted Scores</h2>"));
        ASSERT_GE(weighted, 0) << page.toStdString();
        // Only the text from the summary heading onwards is searched, so a match in the board
        // details above cannot satisfy the checks.
        const QString summaries = page.mid(weighted);
        EXPECT_TRUE(summaries.contains(QStringLiteral("<th>1st Session, Board 1</th>"))) << summaries.toStdString();
        EXPECT_TRUE(summaries.contains(QStringLiteral("<th>2nd Session, Board 3</th>"))) << summaries.toStdString();
        // Writing the report must leave the session on show as it was, even though it covers both.
        EXPECT_EQ(result.CurrentSession(), shown);
    }
}

// Two sessions playing the same board numbers: every session's travellers are written
// whichever session is shown, each session's under its own name, so that board 1 of the
// second session is never read as more lines of board 1 of the first. An event of one
// session names none.
TEST_F(FullDetailsTest, TextTravellersStandUnderTheirSession)
{
    Scored(2, 2);  // boards 1 to 4, scored 100 to 140
    // Taken before the second session is added, as this is the only moment when the event has one
    // session and must name none.
    const QString alone = Text(ReportKind::kTextFile);
    EXPECT_FALSE(alone.contains(QStringLiteral("Session"))) << alone.toStdString();
    AddSession();
    const auto second = Seat(2, 1, 2, 2, 0);
    // A flat 420 lies outside the 100 to 140 of the first session, so each traveller line shows
    // which session it came from.
    Play(*second, 2, 1, [](int, int, int) -> std::optional<qint16> { return 420; });
    result.SetCurrentSession(2);
    ASSERT_TRUE(Driver().ScoreUp());
    static const QRegularExpression heading(QStringLiteral("^([12])(?:st|nd) Session$"));
    // Not anchored at the end, because the text file may add a datum after the board number.
    static const QRegularExpression board(QStringLiteral("^Board (\\d+)"));
    for (const ReportKind kind : {ReportKind::kTextFile, ReportKind::kString}) {
        for (const int shown : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", session " << shown << " shown");
            result.SetCurrentSession(shown);
            const QString text = Text(kind);
            // By session: the boards under its name, and the lines of each board.
            std::map<int, std::map<int, QStringList>> sessions;
            int session = 0;
            int number = 0;
            for (const QString& line : text.split(QStringLiteral("\r\n"))) {
                if (const QRegularExpressionMatch m = heading.match(line); m.hasMatch()) {
                    session = m.captured(1).toInt();
                    EXPECT_FALSE(sessions.contains(session)) << "session " << session << " named twice";
                    // Indexing creates the entry, so a session heading with no boards under it is
                    // still counted and then fails the size check.
                    sessions[session];
                    // Without this reset, lines between a session heading and its first board
                    // would be added to the last board of the session before.
                    number = 0;
                } else if (const QRegularExpressionMatch b = board.match(line); b.hasMatch()) {
                    number = b.captured(1).toInt();
                    EXPECT_NE(session, 0) << "board " << number << " under no session:\n" << text.toStdString();
                    EXPECT_FALSE(sessions[session].contains(number))
                        << "board " << number << " twice under session " << session;
                    // Creates an empty list for the board, so that a board printed without lines
                    // is caught by the check for two lines.
                    sessions[session][number];
                } else if (number != 0 && !line.trimmed().isEmpty() && !line.contains(QStringLiteral("Contract"))
                           && !line.trimmed().startsWith(QStringLiteral("Score"))) {
                    sessions[session][number] << line;
                }
            }
            ASSERT_EQ(sessions.size(), 2u) << text.toStdString();
            for (const int s : {1, 2}) {
                ASSERT_EQ(sessions[s].size(), 4u) << "session " << s << ":\n" << text.toStdString();
                for (const auto& [n, lines] : sessions[s]) {
                    // Two tables played each board once, so each traveller has exactly two lines.
                    EXPECT_EQ(lines.size(), 2) << "board " << n << " of session " << s;
                    for (const QString& line : lines)
                        EXPECT_EQ(line.contains(QStringLiteral(" 420 ")), s == 2) << line.toStdString();
                }
            }
            EXPECT_LT(text.indexOf(QStringLiteral("1st Session")), text.indexOf(QStringLiteral("2nd Session")));
            EXPECT_EQ(result.CurrentSession(), shown);
        }
    }
}

// With no board counted the writer must leave out the table altogether, not open one and close it
// empty.
TEST_F(FullDetailsTest, NoScoredBoardWritesNoTable)
{
    Scored(3, 1);
    for (int b = 1; b <= 3; ++b)
        Scored1(b).SetScored(false);
    const QString page = Html().join("\n");
    EXPECT_FALSE(page.contains("<table")) << page.toStdString();
    EXPECT_FALSE(page.contains("<tr>"));
}

// One expected layout: whether hands are included, the lines on each board, the cell width, and
// the rows that fit on page one. Longer travellers or printed deals leave room for fewer rows.
struct LayoutCase {
    bool hands;
    int tables;  // the longest traveller
    const char* width;
    int rowsFirstPage;
};

TEST_F(FullDetailsTest, AutomaticLayoutFollowsTheLongestTraveller)
{
    const LayoutCase cases[] = {
        {false, 11, "33%", 2},
        {false, 8, "33%", 4},
        {true, 8, "50%", 1},
        {true, 7, "50%", 2},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hands << " " << c.tables);
        result.Clear(true);
        // Thirteen boards are needed because the roomiest case fits 3 x 4 = 12 on page one, and
        // its first break falls at board 13.
        for (int b = 1; b <= 13; ++b)
            Lines(b, c.tables);
        ASSERT_TRUE(Driver().ScoreUp());
        options.AutoPagination = true;
        options.IncludeHands = c.hands;
        const QStringList lines = Html();
        const std::map<int, QString> markup = RowMarkup(lines);
        // The automatic layout chooses its own boards per row, overriding the two set in the
        // constructor: a third of the width each without hands, half with them.
        const int perRow = c.hands ? 2 : 3;
        EXPECT_TRUE(lines.contains(QStringLiteral("<td align=\"center\" valign=\"top\" width=\"%1\">").arg(c.width)));
        // The first page break comes after the first page's rows.
        const int firstBreak = perRow * c.rowsFirstPage + 1;
        for (const auto& [board, row] : markup)
            if (board < firstBreak)
                EXPECT_NE(row, kPage) << board;
        EXPECT_EQ(markup.at(firstBreak), kPage);
        // The first board of the second row normally starts a plain row. When page one has a
        // single row, as with hands and 8 tables, that board is also the first break: 2 x 1 + 1 =
        // 3.
        EXPECT_EQ(markup.at(perRow + 1), perRow * c.rowsFirstPage + 1 == perRow + 1 ? kPage : kRow);
    }
}

TEST_F(FullDetailsTest, TheBoardCellShowsTheDealOrTheHeading)
{
    Scored(3, 1);
    AddSession();
    Seat(2, 1, 3, 1, 0);
    cBoard& board = Scored1(1);
    // The board of session 1 is relabelled so that its heading has to name the second session; the
    // deal selected below carries the same session number to match it.
    board.SessionNo = 2;

    // An incomplete deal counts as none.
    auto hands = std::make_shared<cHandSet>();
    hands->SelectBoard(1, 0, 2);
    test::SetSeat(*hands->CurrentBoard(), QStringLiteral("N"), test::kNorth);
    // The options share this hand set, so the complete deal written through the same pointer
    // further down is seen by the next report without setting it again.
    options.Hands = hands;
    QStringList lines = Html();
    EXPECT_TRUE(lines.contains("<b>2<sup>nd</sup> Session</b><br>")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines.contains("<b>Board 1</b>"));

    *hands->CurrentBoard() = test::OneSuitEach(1, 0, 1, 2);
    // Set after the assignment above, which replaces the whole deal and its session number with
    // it.
    hands->CurrentBoard()->SessionNo = 2;
    const QString page = Html().join("\n");
    EXPECT_TRUE(page.contains("2nd Session<br>Board 1<br>")) << page.toStdString();
    EXPECT_FALSE(page.contains("<b>Board 1</b>"));
}

TEST_F(FullDetailsTest, ContractsAndLeadsTakeSuitSymbols)
{
    const auto movement = Seat(1, 1, 2, 1, 0);
    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
    cBoard& board = Board(1);
    ASSERT_EQ(board.AddScore(1, 3, 420, QStringLiteral("4SN="), kPlayed, true, 0, 0, 0, QStringLiteral("SX")),
              boardcode::kStored);
    ASSERT_EQ(board.AddScore(2, 4, 400, QStringLiteral("3NTN+1"), kPlayed, true, 0, 0, 0, QStringLiteral("S10")),
              boardcode::kStored);
    ASSERT_TRUE(Driver().ScoreUp());

    // The contract cell ends the row's first line; the lead has a line of its own.
    options.SymbolsForSuits = true;
    QString page = Html().join("\n");
    // The contract typed as "4SN=" comes out with the result ahead of the declarer and the suit
    // letter as a symbol. "3NTN+1" is reordered in the same way, but no trumps has no symbol.
    EXPECT_TRUE(page.contains("<td align=right>0</td><td><small>&nbsp;4&spades;=&nbsp;N&nbsp;</small></td>\n"))
        << page.toStdString();
    EXPECT_TRUE(page.contains("<td><small>&nbsp;3NT+1&nbsp;N&nbsp;</small></td>"));
    // With symbols on, the small card typed as X is printed in lower case; with them off, the lead
    // stays as typed.
    EXPECT_TRUE(page.contains("\n<td><small>&nbsp;&spades;x&nbsp;</small></td>\n</tr>"));
    EXPECT_TRUE(page.contains("\n<td><small>&nbsp;&spades;10&nbsp;</small></td>\n</tr>"));
    EXPECT_TRUE(page.contains("\n      <td valign=middle><small><b>Lead</b></small></td>\n</tr>"));

    options.SymbolsForSuits = false;
    page = Html().join("\n");
    EXPECT_TRUE(page.contains("<td><small>&nbsp;4S=&nbsp;N&nbsp;</small></td>"));
    EXPECT_TRUE(page.contains("\n<td><small>&nbsp;SX&nbsp;</small></td>"));
}

TEST_F(FullDetailsTest, TheNamesListHasFourToARowEscaped)
{
    Scored(3, 1);
    // Turns the names list on, stored under the same registry and default CompType that the
    // fixture's options were built from.
    cCompTypeRegSettings(registry, CompType{}).ExtendedOption(QStringLiteral("RL "), true);
    result.MakeSureCompetitorExists(1, false)->PairName = QStringLiteral("Smith & <Jones>");
    const QStringList lines = Html();
    const qsizetype start = lines.indexOf("<table style=\"Margin-top:0\">");
    // At least 1, not 0, because the line before the table is read next; a missing table gives -1
    // and stops here as well.
    ASSERT_GE(start, 1) << lines.join("\n").toStdString();
    EXPECT_EQ(lines[start - 1], "<p style=\"margin-bottom:0\"><b>Competitor names:</b></p>");
    const QStringList list = lines.mid(start, lines.indexOf("</table>", start) - start + 1);
    EXPECT_EQ(list.count("</tr><tr>"), 1) << "six pairs: four, then two";
    // The spacer cells stand between neighbours only: three in the row of four pairs and one in
    // the row of two.
    EXPECT_EQ(list.count("<td width=20></td>"), 4);
    EXPECT_TRUE(list.join("\n").contains("Smith &amp; &lt;Jones&gt;"));
}

TEST_F(FullDetailsTest, TextTravellersShowTheDatumOnlyInATextFile)
{
    Scored(3, 1);
    result.SetIMPCalculationMethod(2);
    // Set after scoring, so the given value is what gets printed; board 2 is left alone and shows
    // as zero.
    Scored1(1).SetDatum(120);
    ASSERT_EQ(result.IMPCalculationMethod(), 2);
    const QStringList file = Text(ReportKind::kTextFile).split("\r\n");
    // The text file has a line before the first board, while the string output starts with the
    // board itself. value() returns an empty string past the end, so output that is too short
    // fails the comparison instead of going out of range.
    EXPECT_EQ(file.value(1), "Board 1 (Datum: 120NS)");
    EXPECT_TRUE(file.value(2).contains(QRegularExpression("^ +Score +IMP +$"))) << file.value(2).toStdString();
    EXPECT_TRUE(file.value(3).startsWith("NS EW Contract")) << file.value(3).toStdString();
    EXPECT_TRUE(file.contains("") && file.contains("Board 2 (Datum: Zero)"));
    const QString string = Text(ReportKind::kString);
    EXPECT_TRUE(string.startsWith("Board 1\r\n")) << string.toStdString();
    EXPECT_FALSE(string.contains("Datum"));
    EXPECT_TRUE(string.contains("\r\n\r\nBoard 2\r\n"));

    // A board without a line in the filter has only its heading lines.
    cReport report(result, competition, sources, nullptr);
    report.UseBoards(env, parser);
    report.OpenReport(QString(), ReportKind::kString, true);
    // All lines were played in section 1, so this filter leaves the board none. What remains is
    // its heading and two lines of column titles, and the first-board flag must be cleared all the
    // same.
    result.SectionFilter = 2;
    bool first = true;
    report.PrintBoardFullDetails(Scored1(1), first);
    EXPECT_FALSE(first);
    EXPECT_EQ(report.ClipboardText.split("\r\n", Qt::SkipEmptyParts).size(), 3) << report.ClipboardText.toStdString();
}

TEST_F(FullDetailsTest, PercentOfTop)
{
    result.SetTopForSession(1, 12);
    cReport report(result, competition, sources, &options);
    // 7 of a top of 12 is 58.33 percent, printed as 58. Text that is not a number, or a session
    // without a top, gives a blank cell.
    EXPECT_EQ(report.PercentOfTopText("7", 1), "&nbsp;58%&nbsp;");
    EXPECT_EQ(report.PercentOfTopText("x", 1), "&nbsp;");
    EXPECT_EQ(report.PercentOfTopText("7", 2), "&nbsp;") << "no top";
    EXPECT_EQ(report.PercentOfTopText("7", 0), "&nbsp;");
}

}  // namespace
}  // namespace qm

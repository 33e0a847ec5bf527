// The index pages of the team result pages and the personal score cards: their
// captions, one link a team or chosen competitor, names escaped, and valid HTML.

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/reports/Report.h"
#include "tests/scoring/DriverFixture.h"
#include "tests/support/Teams.h"

#include <QFile>
#include <QTemporaryDir>

namespace qm {
namespace {

// Writes each index page into a temporary directory and compares it line by line. A test sets up
// teams or competitors, builds a cReport over them and passes the returned path to Lines(). The
// checks find the table's opening line first and count the link rows from there, so the page's
// head may change without moving them.
class IndexPagesTest : public DriverFixture {
protected:
    // Splits on CRLF, the line ending the reports write. If the file does not open, the failure is
    // recorded and the result is one empty line, so later checks fail without a crash.
    static QStringList Lines(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }

    QTemporaryDir dir;
    NoReportSources sources;
};

TEST_F(IndexPagesTest, TheTeamIndexLinksEveryTeamOfTheSession)
{
    competition.SetFormat(false, false, 2, 3);
    // Fixes the number of link rows: three teams put the closing tag at table + 4.
    ASSERT_EQ(competition.NumberOfTeams(1, 0), 3);
    // Only team 3 gets a name, so the other links end in a colon and a space, while this one shows
    // that &, < and > are escaped.
    competition.Team(3)->SetName(QStringLiteral("Aces & <Kings>"));
    cReport report(result, competition, sources, nullptr);
    const QString path = report.WriteTeamIndex(dir.path());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/TeamReports.htm")));
    const QStringList lines = Lines(path);
    EXPECT_TRUE(lines.contains(QStringLiteral("<head><title>Team Results Index</title>")));
    const qsizetype table =
        lines.indexOf(QStringLiteral("<table><tr><th></th><th>Click any team for team results</th></tr>"));
    // indexOf gives -1 for a missing line, and the offsets below would then point at unrelated
    // lines.
    ASSERT_GT(table, 0);
    // value() gives an empty string past the end, so a page that is too short fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(lines.value(table + 1),
              QStringLiteral("<tr><td width=20></td><td><a href=\"Team1.htm\">Team 1: </a></td></tr>"));
    EXPECT_EQ(lines.value(table + 3),
              QStringLiteral(
                  "<tr><td width=20></td><td><a href=\"Team3.htm\">Team 3: Aces &amp; &lt;Kings&gt;</a></td></tr>"));
    EXPECT_EQ(lines.value(table + 4), QStringLiteral("</table>"));
    EXPECT_TRUE(lines.value(table + 5).startsWith(QStringLiteral("<p><small>Results produced by")));
}

TEST_F(IndexPagesTest, TheTeamIndexOfChosenTeamsLinksOnlyThePagesWritten)
{
    competition.SetFormat(false, false, 2, 3);
    cReport report(result, competition, sources, nullptr);
    // Team 2 is left out from the middle, so the rows must follow the numbers chosen and not
    // simply the first two teams.
    const std::vector<int> chosen{1, 3};
    QStringList links;
    for (const QString& line : Lines(report.WriteTeamIndex(dir.path(), &chosen)))
        if (line.startsWith(QStringLiteral("<tr><td width=20>")))
            links << line;
    EXPECT_EQ(links,
              QStringList({QStringLiteral("<tr><td width=20></td><td><a href=\"Team1.htm\">Team 1: </a></td></tr>"),
                           QStringLiteral("<tr><td width=20></td><td><a href=\"Team3.htm\">Team 3: </a></td></tr>")}));
}

TEST_F(IndexPagesTest, TheScoreCardIndexLinksTheChosenCompetitorsInOrder)
{
    const CompetitorPtr twelve = result.MakeSureCompetitorExists(12, false);
    twelve->PairName = QStringLiteral("Ann \"Bo\" & Cy");
    const CompetitorPtr three = result.MakeSureCompetitorExists(3, true);
    cReport report(result, competition, sources, nullptr);
    // Competitor 12 is passed before 3: the rows must keep the order given and not sort by number.
    const QStringList lines = Lines(report.WriteScoreCardIndex(dir.path(), {twelve, three}));
    const qsizetype table =
        lines.indexOf(QStringLiteral("<table><tr><th></th><th>Click any pair to see their score card</th></tr>"));
    ASSERT_GT(table, 0);
    EXPECT_TRUE(lines.contains(QStringLiteral("<head><title>Competitor Results Index</title>")));
    // Only the ampersand is rewritten in the expected text; double quotes may stand as they are
    // between the link's tags.
    EXPECT_EQ(lines.value(table + 1), QStringLiteral("<tr><td width=20></td><td><a href=\"Pair_12.htm\">pair ")
                                          + twelve->IDAndName().replace("&", "&amp;")
                                          + QStringLiteral("</a></td></tr>"));
    // For the second row only the end of the tag and the name are compared, so the name of its
    // file is not checked here.
    EXPECT_TRUE(lines.value(table + 2).contains(QStringLiteral("\">pair ") + three->IDAndName()));
    EXPECT_EQ(lines.value(table + 3), QStringLiteral("</table>"));
}

}  // namespace
}  // namespace qm

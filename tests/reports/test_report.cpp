// The report writer: the heading of each kind of output, the competitors' labels,
// the order of the result report's parts over the sessions, and what it says
// afterwards about where the report went.

#include "ReportFixture.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/reports/TeamChooser.h"
#include "program/foundation/TypeOptions.h"
#include "tests/support/CodePageNames.h"
#include "tests/support/Teams.h"

namespace qm {
namespace {

// Drives cReport through its life against a small event: OpenReport picks the kind of output and
// writes the heading, ResultReport or Print adds the body, and the result is read back from disk,
// from ClipboardText or from the recording sources object. File output reaches the disk when the
// report is closed, which ResultReport does itself, while string output can be read at once. The
// event, the options and the sources outlive a single report, so a test that writes several must
// reset the section filter and the recorded messages between them.
const QString kDoctype = QStringLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">");

TEST_F(ReportTest, AnHtmlReportOpensWithTheStandardHeadAndTheHeading)
{
    const QString path = Path("r.htm");
    cReport report(Event().result, Event().competition, sources, &options);
    report.OpenReport(path, ReportKind::kHtmlFile, false);
    EXPECT_FALSE(QFile::exists(path)) << "written only when closed";
    report.CloseReport();
    // The heading keeps a blank after Result even with nothing to follow; the date and section are
    // appended there in the next part.
    EXPECT_EQ(Lines(path), QStringList({kDoctype, "<html>", "<head><title>Bridge Club Pairs</title>",
                                        "\t<META NAME=\"GENERATOR\" Content=\"Vantrow's Quillmark Program\">",
                                        "\t<META http-equiv=\"pragma\" content=\"nocache\">", "</head>",
                                        "<body bgcolor=\"#FFDEAD\">", "<h1>Pairs Result </h1>"}));

    // The date and the filtered section follow the heading; details add " boards".
    options.AppendDate = true;
    options.AppendDate_Click("Mar 5, 2012");
    Event().result.SectionFilter = 2;
    // The last argument asks for the details page, which changes the title but not the visible
    // heading.
    report.OpenReport(path, ReportKind::kHtmlFile, true);
    report.CloseReport();
    const QStringList lines = Lines(path);
    EXPECT_EQ(lines.value(2), "<head><title>Bridge Club Pairs boards</title>");
    EXPECT_EQ(lines.value(7), "<h1>Pairs Result Mar 5, 2012  Section B</h1>");

    report.OpenReport(path, ReportKind::kHtmlFile, false);
    // A font size passed to the header adds a style block as the last thing inside the head.
    report.StandardHTMLHeader("T", 14);
    report.CloseReport();
    EXPECT_TRUE(Lines(path).join("\n").contains("\t<style>\n\t\tTD {font-size: 14pt}\n\t</style>\n</head>"));
}

TEST_F(ReportTest, TextAndStringReportsNameTheFilteredSection)
{
    const QString path = Path("r.txt");
    Event().result.SectionFilter = 2;
    cReport report(Event().result, Event().competition, sources, nullptr);
    report.OpenReport(path, ReportKind::kTextFile, false);
    report.CloseReport();
    // A text file starts with an empty line before the section's name; the string report below has
    // none.
    EXPECT_EQ(Bytes(path), QByteArray("\r\nResults for section B\r\n"));

    report.OpenReport(QString(), ReportKind::kString, false);
    // The string is filled as the report goes, so it is read here before any close.
    EXPECT_EQ(report.ClipboardText, "Results for section B\r\n");
    report.CloseReport();  // nothing open: nothing happens

    Event().result.SectionFilter = 0;
    report.OpenReport(path, ReportKind::kTextFile, false);
    report.CloseReport();
    // With no filter the section line goes and the leading empty line stays.
    EXPECT_EQ(Bytes(path), QByteArray("\r\n"));
}

// A text report is Windows-1252 when its text fits: a name with every character the code
// page holds in bytes 80 to 9F is written as those bytes.
TEST_F(ReportTest, ATextReportWritesTheCodePagesOwnCharactersAsItsBytes)
{
    const QString path = Path("r.txt");
    cReport report(Event().result, Event().competition, sources, nullptr);
    report.OpenReport(path, ReportKind::kTextFile, false);
    report.Print(codepage::DifferingName(), true);
    report.CloseReport();
    // Compared as raw bytes, since decoding the file first would hide which encoding was written.
    // The first line end comes from opening the report, the second from Print.
    EXPECT_EQ(Bytes(path), "\r\n" + codepage::DifferingNameBytes() + "\r\n");
}

TEST_F(ReportTest, LabelsFollowTheReportAndPrintingOptions)
{
    // Set before the report is built; its effect is seen after SetForPrinting, where the initials
    // replace the name.
    cCompTypeRegSettings(registry, CompType{}).ExtendedOption(QStringLiteral("RN PI"), true);
    CompetitorPtr pair = Event().result.MakeSureCompetitorExists(12, false);
    pair->CompetitorName(QStringLiteral("Zo\u00eb <Lee> & Bob Ray"));
    // The expected labels are built from the competitor's own form of the name, so the test does
    // not depend on how names are shortened. An empty name would let a bare number pass.
    const QString name = pair->Name(false, true, false);
    ASSERT_FALSE(name.isEmpty());

    cReport report(Event().result, Event().competition, sources, &options);
    EXPECT_TRUE(report.IncludePlayerNames);
    EXPECT_FALSE(report.IncludeLookupList());
    // Number 0 stands for no competitor and gets an empty label, not "0:".
    EXPECT_EQ(report.CompetitorLabel(0, false), "");

    report.OpenReport(QString(), ReportKind::kString, false);
    EXPECT_EQ(report.CompetitorLabel(12, false), "12:" + name);

    report.OpenReport(Path("r.htm"), ReportKind::kHtmlFile, false);
    // The ampersand must be replaced first; otherwise < would become &lt; and then &amp;lt;.
    const QString escaped = QString(name).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    EXPECT_EQ(report.CompetitorLabel(12, false), "<nobr><font size=1>12:" + escaped + "</font></nobr>");

    pair->Initials = "ZB";
    // The report is still open as HTML, yet for printing the label loses its nobr and font tags as
    // well as the name.
    report.SetForPrinting();
    EXPECT_FALSE(report.IncludePlayerNames);
    EXPECT_EQ(report.CompetitorLabel(12, false), "12:ZB");
}

TEST_F(ReportTest, AOneSessionTextReportIsGridListsAndDescription)
{
    const QString path = Path("r.txt");
    cReport report(Event().result, Event().competition, sources, nullptr, &lists);
    report.OpenReport(path, ReportKind::kTextFile, false);
    // No CloseReport follows: ResultReport finishes the file, and it can be read straight away.
    report.ResultReport(true, false, {}, {}, {}, false, "r");
    // The grid comes before the lists here; the HTML report below has them the other way round.
    EXPECT_EQ(Lines(path), QStringList({""}) + GridText(1, true).split("\r\n") + QStringList({""})
                               + ListsText(1).split("\r\n") + QStringList({"", ""}));
    EXPECT_EQ(sources.information, QStringList({"Quillmark: Result summary saved as text in " + path}));
}

TEST_F(ReportTest, AThreeSessionHtmlReportEndsOnlyTheLastSession)
{
    Event().result.SetCurrentSession(3);
    // The folder and file name differ from the report's on purpose: the link below must use the
    // report's base name, Club Night.pdf, and not this path.
    sources.pdf = "/elsewhere/hands.pdf";
    options.AdditionalHTML = "<a href=\"x.htm\">More</a>";
    const QString path = Path("Club Night.htm");
    cReport report(Event().result, Event().competition, sources, &options, &lists);
    report.OpenReport(path, ReportKind::kHtmlFile, false);
    report.ResultReport(false, true, "Club Night_b.htm", Path("Club Night_b.htm"), {}, true, "Club Night");

    // Each session's lists, then its grid.
    QString sessions;
    for (int session = 1; session <= 3; ++session)
        sessions += ListsHtml(session, "Club Night") + "<p>\r\n\r\n" + GridHtml(session);
    // Skips the eight lines of the standard head, from the doctype to the h1 heading.
    const QString page = Lines(path).mid(8).join("\r\n");
    ASSERT_TRUE(page.startsWith(sessions)) << page.toStdString();
    // What remains after the three sessions must hold the links and the closing tags. Had an
    // earlier session ended the page, the startsWith check above would already have failed.
    const QStringList body = page.mid(sessions.size()).split("\r\n");
    // No movement: no description.
    EXPECT_EQ(body.mid(0, 3), QStringList({"<p>For full details of all boards, <a "
                                           "href=\"Club%20Night_b.htm\">Click Here</a><br>",
                                           "<p>For Duplimate analysis, <a href=\"Club%20Night.pdf\">Click Here</a><br>",
                                           options.AdditionalHTML}));
    // The program named, linked nowhere the club did not choose.
    EXPECT_EQ(body.mid(3),
              QStringList({"<p><small>Results produced by Vantrow's Quillmark.</small>", "</body>", "</html>"}));
    EXPECT_FALSE(Lines(path).join(u'\n').contains("example.org"));
}

TEST_F(ReportTest, TheHtmlMessageSaysWhereEachFileWent)
{
    const QString path = Path("r.htm");
    const QString details = Path("r_b.htm");
    const QString copy = Path("r.prs");
    cReport report(Event().result, Event().competition, sources, &options);
    report.OpenReport(path, ReportKind::kHtmlFile, false);
    report.ResultReport(true, false, "r_b.htm", details, copy, false, "r");
    // The order is fixed: details, grid, the note about the link, then the copy. The note appears
    // because a details page was passed in.
    EXPECT_EQ(report.PairsInfoMessage().split("\r\n"),
              QStringList({"Board results saved in " + details, "Grid and positions saved in " + path,
                           "A link to the board results has been included in the Grid and Positions file.",
                           "A copy of the .prs file has been saved in " + copy}));
    EXPECT_EQ(sources.copies, QStringList({copy}));

    // A failed copy is told, and the report is still written.
    QFile::remove(path);
    // The file is removed first so that its existence at the end can only come from this second
    // report. With no details page the message also changes to the summary wording.
    sources.copyFailure = Error(75, "cResult", "Path/File access error");
    report.OpenReport(path, ReportKind::kHtmlFile, false);
    report.ResultReport(true, false, {}, {}, copy, false, "r");
    EXPECT_EQ(report.PairsInfoMessage(), "Result summary saved as HTML in " + path + "\r\nSaving to " + copy
                                             + " failed: \r\nPath/File access error");
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(ReportTest, TheClipboardIsSetAfterEverySession)
{
    Event().result.SetCurrentSession(2);
    cReport report(Event().result, Event().competition, sources, nullptr, &lists);
    report.OpenReport(QString(), ReportKind::kClipboard, false);
    report.ResultReport(true, false, {}, {}, {}, false, {});
    // One session's text: the grid, an empty line, the lists, then two empty lines before the next
    // session.
    const auto session = [&](int s) { return GridText(s, false) + "\r\n\r\n" + ListsText(s) + "\r\n\r\n\r\n"; };
    const QString one = session(1);
    // Each setting replaces the clipboard with the whole text so far, not just the new session:
    // first session 1, then sessions 1 and 2 together. The message is still given once.
    EXPECT_EQ(sources.clipboard, QStringList({one, one + session(2)}));
    EXPECT_EQ(sources.information, QStringList({"Quillmark: Result summary copied to clipboard"}));
}

// A teams event of two sections: each section lists its own teams under the numbers
// the event gives them (with their section's letter where each section numbers from 1,
// so that no two teams share a label), in the text, the HTML and the string reports
// alike, and the team chooser and the index of the teams' result pages take them all.
TEST_F(ReportTest, EachSectionOfATeamsEventListsItsOwnTeams)
{
    struct Case {
        const char* name;
        bool unique;
        // The held number is what the event uses to find a team and may differ from its label:
        // 1001 is shown as B1.
        std::vector<int> teamsB;  // as held; section A holds teams 1 to 3
        QStringList labelsA;
        QStringList labelsB;
    };
    for (const Case& k :
         {Case{"numbers unique across sections", true, {4, 5}, {"1", "2", "3"}, {"4", "5"}},
          Case{"each section numbered from 1", false, {1001, 1002}, {"A1", "A2", "A3"}, {"B1", "B2"}}}) {
        SCOPED_TRACE(k.name);
        // A fresh event for each case keeps the first case's teams out of the second; the
        // competition reference must be taken after this call.
        NewEvent();
        cCompetition& c = Event().competition;
        TwoSectionTeams(c, 3, k.unique, k.teamsB);
        ASSERT_EQ(c.NumberOfTeams(1, 2), 2);
        std::vector<std::pair<QString, QString>> expected;
        for (const int n : {1, 2, 3})
            expected.emplace_back(k.labelsA[n - 1], c.Team(n)->MemberList());
        for (size_t i = 0; i < k.teamsB.size(); ++i)
            expected.emplace_back(k.labelsB[static_cast<qsizetype>(i)], c.Team(k.teamsB[i])->MemberList());

        QStringList text{"Team members:"}, html{"<table border=0><tr><th>Team</th><th>Members</th></tr>"};
        // A team takes one line in text but two in HTML, where a line end falls between the cells.
        // Five teams give 6 text lines and 12 HTML lines, and the slices compared below rely on
        // those sizes.
        for (const auto& [label, members] : expected) {
            text << label + ": " + members;
            html << "<tr><td align=right>" + label + "</td>"
                 << "<td>" + members + "</td></tr>";
        }
        html << "</table>";

        cReport report(Event().result, c, sources, &options);
        const QString textPath = Path("teams.txt");
        report.OpenReport(textPath, ReportKind::kTextFile, false);
        report.ResultReport(true, false, {}, {}, {}, false, "teams");
        const QStringList textLines = Lines(textPath);
        // The block is found by its heading, and as many lines as expected are compared, so the
        // grid and lists around it do not matter.
        const qsizetype at = textLines.indexOf("Team members:");
        ASSERT_GE(at, 0) << textLines.join("|").toStdString();
        EXPECT_EQ(textLines.mid(at, text.size()), text);

        const QString htmlPath = Path("teams.htm");
        report.OpenReport(htmlPath, ReportKind::kHtmlFile, false);
        report.ResultReport(true, false, {}, {}, {}, false, "teams");
        const QStringList htmlLines = Lines(htmlPath);
        const qsizetype table = htmlLines.indexOf(html.first());
        ASSERT_GE(table, 0) << htmlLines.join("|").toStdString();
        EXPECT_EQ(htmlLines.mid(table, html.size()), html);

        report.OpenReport(QString(), ReportKind::kString, false);
        report.ResultReport(true, false, {}, {}, {}, false, {});
        EXPECT_TRUE(report.ClipboardText.contains(text.join("\r\n") + "\r\n\r\n"))
            << report.ClipboardText.toStdString();
        sources.information.clear();

        // With section B shown, as its grid and lists are, its teams only.
        Event().result.SectionFilter = 2;
        // The filter is lifted again right after this report, because the chooser and the index
        // below must see both sections.
        report.OpenReport(QString(), ReportKind::kString, false);
        report.ResultReport(true, false, {}, {}, {}, false, {});
        Event().result.SectionFilter = 0;
        const QStringList ownTeams = QStringList{text.first()} + text.mid(4);
        EXPECT_TRUE(report.ClipboardText.contains(ownTeams.join("\r\n") + "\r\n\r\n"))
            << report.ClipboardText.toStdString();
        sources.information.clear();

        // The team chooser of the team reports offers every team of both sections.
        TeamChooser chooser(Event().result, c, registry);
        chooser.Initialise(false, false, false, false, t.root());
        std::vector<int> offered;
        for (const auto& entry : chooser.Entries)
            offered.push_back(entry.data);
        std::vector<int> all{1, 2, 3};
        all.insert(all.end(), k.teamsB.begin(), k.teamsB.end());
        // Entries carry the held numbers, section A first: 1, 2, 3, 1001, 1002 in the second case.
        EXPECT_EQ(offered, all);

        // The index of every team's result page links each team's own page, named as
        // the chooser names the team.
        const QString index = report.WriteTeamIndex(t.root());
        QStringList links, names, wanted, chooserNames;
        for (const QString& line : Lines(index))
            if (line.contains("<a href=\"")) {
                // Takes what stands between the first two quotation marks, so this relies on href
                // being the first quoted attribute on the line.
                links << line.section('"', 1, 1);
                // Takes the link's visible text up to the colon, leaving the team's name without
                // its members.
                names << line.section("\">", 1).section(':', 0, 0);
            }
        // Pages are named by held number, so the last team of the second case is shown as Team B2
        // but links to Team1002.htm.
        for (const int n : all)
            wanted << "Team" + QString::number(n) + ".htm";
        for (const auto& entry : chooser.Entries)
            chooserNames << entry.text.section(':', 0, 0);
        EXPECT_EQ(links, wanted);
        EXPECT_EQ(names, chooserNames);
        EXPECT_EQ(names.last(), k.unique ? "Team 5" : "Team B2");
    }
}

}  // namespace
}  // namespace qm

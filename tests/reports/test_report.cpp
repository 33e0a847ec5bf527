// The report writer: the heading of each kind of output, the competitors' labels,
// the order of the result report's parts over the sessions, and what it says
// afterwards about where the report went.

#include "ReportFixture.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/TypeOptions.h"

namespace qm {
namespace {

const QString kDoctype = QStringLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">");

TEST_F(ReportTest, AnHtmlReportOpensWithTheStandardHeadAndTheHeading)
{
    const QString path = Path("r.htm");
    cReport report(Event().result, Event().competition, sources, &options);
    report.OpenReport(path, ReportKind::kHtmlFile, false);
    EXPECT_FALSE(QFile::exists(path)) << "written only when closed";
    report.CloseReport();
    EXPECT_EQ(Lines(path), QStringList({kDoctype, "<html>", "<head><title>Bridge Club Pairs</title>",
                                        "\t<META NAME=\"GENERATOR\" Content=\"Vantrow's Quillmark Program\">",
                                        "\t<META http-equiv=\"pragma\" content=\"nocache\">", "</head>",
                                        "<body bgcolor=\"#FFDEAD\">", "<h1>Pairs Result </h1>"}));

    // The date and the filtered section follow the heading; details add " boards".
    options.AppendDate = true;
    options.AppendDate_Click("Mar 5, 2012");
    Event().result.SectionFilter = 2;
    report.OpenReport(path, ReportKind::kHtmlFile, true);
    report.CloseReport();
    const QStringList lines = Lines(path);
    EXPECT_EQ(lines.value(2), "<head><title>Bridge Club Pairs boards</title>");
    EXPECT_EQ(lines.value(7), "<h1>Pairs Result Mar 5, 2012  Section B</h1>");

    report.OpenReport(path, ReportKind::kHtmlFile, false);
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
    EXPECT_EQ(Bytes(path), QByteArray("\r\nResults for section B\r\n"));

    report.OpenReport(QString(), ReportKind::kString, false);
    EXPECT_EQ(report.ClipboardText, "Results for section B\r\n");
    report.CloseReport();  // nothing open: nothing happens

    Event().result.SectionFilter = 0;
    report.OpenReport(path, ReportKind::kTextFile, false);
    report.CloseReport();
    EXPECT_EQ(Bytes(path), QByteArray("\r\n"));
}

TEST_F(ReportTest, LabelsFollowTheReportAndPrintingOptions)
{
    cCompTypeRegSettings(registry, CompType{}).ExtendedOption(QStringLiteral("RN PI"), true);
    CompetitorPtr pair = Event().result.MakeSureCompetitorExists(12, false);
    pair->CompetitorName(QStringLiteral("Zo\u00eb <Lee> & Bob Ray"));
    const QString name = pair->Name(false, true, false);
    ASSERT_FALSE(name.isEmpty());

    cReport report(Event().result, Event().competition, sources, &options);
    EXPECT_TRUE(report.IncludePlayerNames);
    EXPECT_FALSE(report.IncludeLookupList());
    EXPECT_EQ(report.CompetitorLabel(0, false), "");

    report.OpenReport(QString(), ReportKind::kString, false);
    EXPECT_EQ(report.CompetitorLabel(12, false), "12:" + name);

    report.OpenReport(Path("r.htm"), ReportKind::kHtmlFile, false);
    const QString escaped = QString(name).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    EXPECT_EQ(report.CompetitorLabel(12, false), "<nobr><font size=1>12:" + escaped + "</font></nobr>");

    pair->Initials = "ZB";
    report.SetForPrinting();
    EXPECT_FALSE(report.IncludePlayerNames);
    EXPECT_EQ(report.CompetitorLabel(12, false), "12:ZB");
}

TEST_F(ReportTest, AOneSessionTextReportIsGridListsAndDescription)
{
    const QString path = Path("r.txt");
    cReport report(Event().result, Event().competition, sources, nullptr, &lists);
    report.OpenReport(path, ReportKind::kTextFile, false);
    report.ResultReport(true, false, {}, {}, {}, false, "r");
    EXPECT_EQ(Lines(path), QStringList({""}) + GridText(1, true).split("\r\n") + QStringList({""})
                               + ListsText(1).split("\r\n") + QStringList({"", ""}));
    EXPECT_EQ(sources.information, QStringList({"Quillmark: Result summary saved as text in " + path}));
}

TEST_F(ReportTest, AThreeSessionHtmlReportEndsOnlyTheLastSession)
{
    Event().result.SetCurrentSession(3);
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
    const QString page = Lines(path).mid(8).join("\r\n");
    ASSERT_TRUE(page.startsWith(sessions)) << page.toStdString();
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
    EXPECT_EQ(report.PairsInfoMessage().split("\r\n"),
              QStringList({"Board results saved in " + details, "Grid and positions saved in " + path,
                           "A link to the board results has been included in the Grid and Positions file.",
                           "A copy of the .prs file has been saved in " + copy}));
    EXPECT_EQ(sources.copies, QStringList({copy}));

    // A failed copy is told, and the report is still written.
    QFile::remove(path);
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
    const auto session = [&](int s) { return GridText(s, false) + "\r\n\r\n" + ListsText(s) + "\r\n\r\n\r\n"; };
    const QString one = session(1);
    EXPECT_EQ(sources.clipboard, QStringList({one, one + session(2)}));
    EXPECT_EQ(sources.information, QStringList({"Quillmark: Result summary copied to clipboard"}));
}

}  // namespace
}  // namespace qm

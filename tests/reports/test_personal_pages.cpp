// The personal result pages over a real scored event: their names with and without
// a prefix, the Back link of a set's pages, the offer to view a lone page, a refused
// file in the middle of a set, and a card that cannot be written.

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/entry/ScoreText.h"
#include "platform/Error.h"
#include "program/reports/Report.h"
#include "tests/scoring/DriverFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qm {
namespace {

// Refuses the file numbered refuse (1 the first asked for); records the questions,
// the pages opened and the warnings.
class PersonalPageSources : public NoReportSources {
public:
    // The count goes up before the comparison, so the first file asked for is number 1. With
    // refuse left at 0 no number matches and each file is accepted.
    bool CheckOutputFile(QString&) override { return ++checked != refuse; }
    bool AskYesNo(const QString& title, const QString& text) override
    {
        // Title and text are joined by a bar, so one string comparison covers both.
        asked << title + "|" + text;
        return view;
    }
    void OpenOnDesktop(const QString& path) override { opened << path; }
    void ShowWarning(const QString& title, const QString& text) override { warned << title + "|" + text; }

    int checked = 0;
    int refuse = 0;
    bool view = true;
    QStringList asked, opened, warned;
};

// Each test starts from an event already played and scored up, with a report object over it and an
// empty folder to write to.
class PersonalPagesTest : public DriverFixture {
protected:
    PersonalPagesTest()
    {
        const auto movement = Seat(1, 1, 3, 2, 0);
        // The pair numbered 1 as ns gets 420 and any other gets 450, whatever the other two
        // arguments, so the results differ between pairs.
        Play(*movement, 1, 1, [](int ns, int, int) -> std::optional<qint16> { return ns == 1 ? 420 : 450; });
        // A fatal ASSERT returns from its function with a value, which a constructor cannot do,
        // hence the EXPECT.
        EXPECT_TRUE(Driver().ScoreUp());
        report.UseBoards(env, parser);
    }
    CompetitorPtr Pair(int n) { return result.GetCompetitor(static_cast<qint16>(n), false); }
    // Gives an empty string when the file cannot be opened, so a missing page fails the checks for
    // its contents.
    static QString Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    ScoreTextParser parser;
    PersonalPageSources sources;
    // Built from sources, which therefore has to be declared above it: members are constructed in
    // the order of declaration and destroyed in reverse.
    cReport report{result, competition, sources, nullptr};
};

TEST_F(PersonalPagesTest, ASetsPagesAreNamedFromThePrefixAndEndWithABackLink)
{
    struct Case {
        const char* prefix;
        std::vector<QString> names;
    };
    for (const Case& c :
         {Case{"", {"Pair_1.htm", "Pair_3.htm"}}, Case{"Spring", {"Spring_pr_1.htm", "Spring_pr_3.htm"}}}) {
        std::vector<QString> files;
        // Pairs 1 and 3 leave a gap on purpose: the second file must be named after pair 3, not
        // after its place in the set.
        report.GenerateCompReports(dir.path(), {Pair(1), Pair(3)}, &files, QString::fromLatin1(c.prefix));
        // Stops the test here on a wrong count, since the lines below index both files and both
        // expected names.
        ASSERT_EQ(files.size(), 2u) << c.prefix;
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(files[i], QDir(dir.path()).filePath(c.names[i]));
        const QString page = Read(files[1]);
        EXPECT_TRUE(page.contains("<title>Pair 3 results</title>")) << page.toStdString();
        EXPECT_TRUE(page.contains("<tr><th colspan=6>Pair 3: </th></tr>")) << "the card itself";
        EXPECT_TRUE(page.contains("<hr><a href=\"Javascript:window.history.back();\">Back</a>\r\n"));
    }
    EXPECT_TRUE(sources.asked.isEmpty()) << "a set's pages are not offered one by one";
}

TEST_F(PersonalPagesTest, ALonePageIsOfferedToViewAndHasNoBackLink)
{
    const QString path = dir.filePath("Pair_1.htm");
    EXPECT_EQ(report.DoResultReport(path, 0, Pair(1), true), path);
    EXPECT_EQ(sources.asked, QStringList{"Pair Report Completed|Pair report produced in " + path
                                         + "\r\n\r\nWould you like to view it?"});
    // The question is answered yes, as view starts out true, so the page is opened once.
    EXPECT_EQ(sources.opened, QStringList{path});
    const QString page = Read(path);
    EXPECT_TRUE(page.contains("<title>Pair 1 results</title>")) << page.toStdString();
    // This would hold for an unreadable page too; the title check above shows that the page was
    // read.
    EXPECT_FALSE(page.contains("Back</a>"));
}

TEST_F(PersonalPagesTest, RefusingTheSecondFileKeepsTheFirstAndWritesNoMore)
{
    // Pair 1's file is question 1 and is accepted; pair 2's is question 2 and is refused.
    sources.refuse = 2;
    std::vector<QString> files;
    try {
        report.GenerateCompReports(dir.path(), {Pair(1), Pair(2), Pair(3)}, &files, QString());
        ADD_FAILURE() << "the refusal is raised";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), "Report request cancelled");
        EXPECT_EQ(e.source(), "cReport");
    }
    // The list is filled as pages are finished, so after the error the caller still has the page
    // written before it.
    EXPECT_EQ(files, std::vector<QString>{dir.filePath("Pair_1.htm")});
    EXPECT_TRUE(QFile::exists(dir.filePath("Pair_1.htm")));
    EXPECT_FALSE(QFile::exists(dir.filePath("Pair_2.htm")));
    EXPECT_FALSE(QFile::exists(dir.filePath("Pair_3.htm")));
    // The error alone reports a refusal: the user, having just declined, gets no warning as well.
    EXPECT_TRUE(sources.asked.isEmpty() && sources.warned.isEmpty());
}

TEST_F(PersonalPagesTest, ACardThatCannotBeWrittenLeavesNoFileAndSaysSo)
{
    // A team's card in a pairs event cannot be written.
    const QString path = dir.filePath("Team1.htm");
    // With true as the last argument the failure comes back as an empty path and a warning, not as
    // an exception.
    EXPECT_EQ(report.DoResultReport(path, 1, nullptr, true), QString());
    ASSERT_EQ(sources.warned.size(), 1);
    EXPECT_TRUE(sources.warned[0].startsWith("Error writing report file|"));
    EXPECT_TRUE(sources.asked.isEmpty()) << "nothing is offered to view";
    EXPECT_FALSE(QFile::exists(path));

    // A page of a set raises the failure to its caller instead.
    try {
        report.DoResultReport(path, 1, nullptr, false);
        ADD_FAILURE() << "raised";
    } catch (const Error& e) {
        EXPECT_EQ(e.source(), "cReport");
    }
    // Still the one warning from the first call: the raised failure added none.
    EXPECT_EQ(sources.warned.size(), 1);
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace qm

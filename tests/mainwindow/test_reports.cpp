// The reports over a real event: the ranking table's columns as the lists ask for
// them, a whole HTML and text report with awkward names, and the Export menu's
// report commands with their questions.

#include "MainFixture.h"
#include "SetupFixture.h"
#include "TwoSectionEvening.h"

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/foundation/Keys.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/Text.h"
#include "program/foundation/TypeOptions.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/ReportCommands.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/reports/windows/ChooseTeamWindow.h"
#include "program/reports/HtmlReportOptions.h"
#include "program/reports/TeamChooser.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/Board.h"
#include "program/hands/DealFiles.h"
#include "program/hands/Hand.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <array>
#include <ostream>

// Readable strings in the failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace qm {
namespace {

// Stands in for the result views so that MainPanes can run without a window. The calls that would
// redraw or select something do nothing, and the tests look at the written files instead.
class QuietViews : public ResultViewsWindows {
public:
    void ShowAnomalies() override {}
    // Answers false, the same as a section choice given up, and leaves the vector as it came.
    bool ChooseSections(const QString&, std::vector<int>&) override { return false; }
    void SelectSection(int) override {}
    void GridTextChanged() override {}
};

// The options dialog pressed OK (or Cancel) with the options as the test left them.
class ScriptedReportWindows : public ReportWindows {
public:
    // The prompter is kept by reference, so it has to outlive this object. The fixture passes the
    // one in its context, which means that questions raised inside the options dialog are checked
    // together with those of the commands.
    explicit ScriptedReportWindows(Prompter& prompter) : prompter_(prompter) {}
    bool cancelHtml = false;
    int duplimateAsked = 0;
    int anomaliesShown = 0;
    // Runs before Ok, so the options it sets are the ones that Ok checks. Left empty, the options
    // go through as the command prepared them. Tests often capture locals by reference here, so
    // such a function is good only while those locals live and has to be set again for the next
    // pass.
    std::function<void(HtmlReportOptions&)> edit;
    // The director's part in the chooser; none cancels it.
    std::function<void(TeamChooser&)> choose;

    // Cancel is looked at first, so a test with cancelHtml set never runs edit. Otherwise the
    // answer is whatever Ok returns, and a refusal by the options themselves reaches the command
    // like a dialog that was not accepted.
    bool RunHtmlOptions(HtmlReportOptions& options) override
    {
        if (cancelHtml) {
            options.Cancel(QString(), QString());
            return false;
        }
        if (edit)
            edit(options);
        return options.Ok(prompter_);
    }
    void ChooseDuplimateSession() override { ++duplimateAsked; }
    // The answer is read from the chooser's own Cancelled flag and not from whether choose ran. A
    // choose function therefore has to end with chooser.Ok() for its selection to count; setting
    // Selected alone is not enough.
    bool ChooseTeams(TeamChooser& chooser) override
    {
        if (choose)
            choose(chooser);
        return !chooser.Cancelled;
    }
    bool ShowAnomalies() override
    {
        ++anomaliesShown;
        return true;
    }
    // One record for each call of RunUpload, in the order of the calls. A test that exports more
    // than once clears the list between passes, so that index 0 is the pass just made.
    struct Upload {
        QString info;
        QStringList files;
    };
    std::vector<Upload> uploads;
    // Starts at -1 so that a later 0 proves two things at once: an upload took place, and the
    // pointer had been put back by then.
    int busyAtUpload = -1;
    void RunUpload(const QString& infoText, const QStringList& files) override
    {
        // The balance is copied at the moment the upload window would open. Reading busy after the
        // command would not tell whether the pointer was put back before or after that window.
        busyAtUpload = busy;
        uploads.push_back({infoText, files});
    }
    // How often the busy pointer was shown, and how many showings are not put back.
    int busyShown = 0;
    // The balance of showings and puttings back: 0 when they match, above 0 when a way out forgot
    // to put the pointer back, below 0 when it was put back once too often.
    int busy = 0;
    void ShowBusyPointer(bool on) override
    {
        // On and then off gives busy 1 and then 0, while busyShown stays at 1. Tests need both,
        // since a balance of 0 alone would also hold if the pointer had never been shown.
        busy += on ? 1 : -1;
        busyShown += on ? 1 : 0;
    }
    // No test here leads to the e-mail window, so reaching it is itself the failure.
    void RunEmailAddresses(EmailAddresses&) override { ADD_FAILURE() << "no e-mail here"; }

private:
    Prompter& prompter_;
};

// Enters one result of a board: pair ns North-South against pair ew, with a score that is negative
// when North-South lose points. The check sits in a helper, so when it fails gtest leaves only
// this function. The test that called it runs on with a result short, and the first failure
// printed is the one to read.
void Type(EventModel& event, int boardNo, int ns, int ew, qint16 score)
{
    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
    cBoard& board = BoardOf(*event.result.Board(boardNo, 0, 1, true));
    ASSERT_EQ(board.AddScore(ns, ew, score, QString(), kPlayed, true, 0, 0, 0, QString()), boardcode::kStored);
}

// Drives the report commands directly, with no main window. File dialogs, questions, the options
// dialog and the chooser are answered by scripted parts, and what the commands write lands in the
// context's own folder, where the tests read it back.
class ReportsTest : public MainStateTest {
protected:
    ReportsTest()
    {
        // The body runs after the members below have been built, so the commands already exist
        // when they are registered.
        program.NewEvent();
        commands.RegisterCommands(state.Menus);
        // Both default folders start at the test's own root. Tests change one and check that the
        // other stayed, so they must have known values from the beginning.
        state.DefaultHTMLDirectory = t.root();
        state.DefaultDirectory = t.root();
    }

    // Two tables on two boards: pairs 1 and 2 North-South against 3 and 4.
    void TypeResults()
    {
        // The figures are chosen so that neither North-South pair wins both boards: pair 2 does
        // better on board 1 (450 against 420) and pair 1 on board 2 (100 against -50). Every score
        // is whole, which the test of fractional totals relies on.
        Type(Event(), 1, 1, 3, 420);
        Type(Event(), 1, 2, 4, 450);
        Type(Event(), 2, 1, 3, 100);
        Type(Event(), 2, 2, 4, -50);
    }
    void Name(int pair, const QString& name)
    {
        // The pointer refers to the event's own competitor, so setting the name through it is
        // enough and nothing has to be stored back. Calling this again for the same pair replaces
        // the name, which the tests with several names do in a loop.
        CompetitorPtr c = Event().result.MakeSureCompetitorExists(pair, false);
        c->PairName = name;
    }
    // A file that opens with the UTF-8 byte-order mark is read as UTF-8, any other as
    // Windows-1252 (read as Latin-1).
    QString Read(const QString& path) const
    {
        QFile f(path);
        // A file that cannot be opened reads as an empty string, just like an empty file. An
        // expectation that some text is absent holds for it too, so the file's existence has to be
        // checked separately where that matters.
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray bytes = f.readAll();
        return bytes.startsWith("\xef\xbb\xbf") ? QString::fromUtf8(bytes.mid(3)) : QString::fromLatin1(bytes);
    }
    // The file untouched, for checks of its encoding. Read takes the byte-order mark away, so
    // whether a mark was written can be seen only here.
    QByteArray Bytes(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // What the HTML checker finds wrong with a page: tables without a summary, empty
    // elements other than an empty heading, and <nobr> itself are left out.
    static QStringList TidyProblems(const QString& path)
    {
        QProcess tidy;
        // The path goes as an argument of its own and no shell is involved, so a name with a blank
        // such as "Club Night.htm" needs no quotes. With -e tidy only reports and leaves out the
        // corrected page, and -q drops its general chatter.
        tidy.start("tidy", {"-e", "-q", path});
        // If tidy is not installed or hangs for ten seconds, its output is empty and the page
        // would look valid. This check turns that into a failure. It is an EXPECT because an
        // ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(tidy.waitForFinished(10000)) << "Debian tidy is needed (scripts/install-deps)";
        QStringList problems;
        for (const QString& line : QString::fromUtf8(tidy.readAllStandardError()).split('\n', Qt::SkipEmptyParts)) {
            // An empty <h1> stays a problem, because a heading with nothing in it means that a
            // title got lost. Other empty elements are passed over.
            const bool emptyElement = line.contains("empty") && !line.contains("<h1>");
            if (!line.contains("summary") && !emptyElement && !line.contains("<nobr> is not approved"))
                problems << line;
        }
        return problems;
    }

    // Export > HTML to Club.htm and Export > Text to Club.txt, each written afresh:
    // the page and the text (Windows-1252 read as Latin-1).
    std::pair<QString, QString> HtmlAndTextReports()
    {
        // The names are fixed, and callers rely on them when they look at Club.htm or Club.txt in
        // the root afterwards.
        const QString page = t.root() + "/Club.htm";
        const QString text = t.root() + "/Club.txt";
        // Both files go first because an export over an existing file asks whether to replace it,
        // and no answer to that question is scripted here. It also means that what is read back
        // comes from this run.
        QFile::remove(page);
        QFile::remove(text);
        // The answer has to be queued before the click, since the command opens its file dialog
        // while the click is being handled.
        t.files.answer(page);
        commands.mnuHTML_Click();
        t.files.answer(text);
        // Only the text export closes with a message to confirm. The HTML export hands its message
        // to RunUpload instead, so nothing is expected for it.
        t.prompter.expect("Quillmark", "Result summary saved as text in " + text, MsgAnswer::OK);
        commands.mnuReportResult_Click();
        t.prompter.verifyDone();
        return {Read(page), Read(text)};
    }

    // The order of these four matters: members are built from top to bottom, and panes refers to
    // views, while commands refers to panes and windows. They are torn down the other way round,
    // so none outlives what it refers to.
    QuietViews views;
    MainPanes panes{program, state, views};
    ScriptedReportWindows windows{t.prompter};
    ReportCommands commands{state, panes, windows};
};

// ---- Whole reports ----

TEST_F(ReportsTest, AnHtmlReportWithAwkwardNamesIsValidAndEscaped)
{
    TypeResults();
    // The three names cover different needs: an ampersand with quotes, a name that looks like a
    // tag, and a letter outside ASCII.
    Name(1, "Smith & \"Jones\"");
    Name(2, "<Lee>");
    Name(3, QStringLiteral("Zo\u00eb"));
    cCompTypeRegSettings(program.registry, CompType{}).ExtendedOption(QStringLiteral("RN"), true);
    windows.edit = [](HtmlReportOptions& o) {
        o.PageTitle = "Club \"A&B\" <Night>";
        o.GridFirst = true;
    };
    const QString path = t.root() + "/Club Night.htm";
    t.files.answer(path);
    commands.mnuHTML_Click();
    t.prompter.verifyDone();
    // An ASSERT, because the next lines read element 0. The same guard stands before each later
    // use of uploads[0].
    ASSERT_EQ(windows.uploads.size(), 1u);
    EXPECT_TRUE(windows.uploads[0].info.contains("Result summary saved as HTML in " + path));
    EXPECT_EQ(windows.uploads[0].files, QStringList{path});
    EXPECT_EQ(windows.duplimateAsked, 1);
    // One request means that the name given was accepted at once, without a second dialog for an
    // alternative file.
    ASSERT_EQ(t.files.requests().size(), 1u);
    EXPECT_EQ(t.files.requests()[0].title, "Select HTML file for results");
    // The setting keeps the bare file name without its folder, although the dialog answered with a
    // full path.
    EXPECT_EQ(GetTypeSettingString(program.registry, CompType{}, "HTML File Name", "", "", "", "", ""),
              "Club Night.htm");

    const QString page = Read(path);
    // Quotes may stand as they are in the text of an element, so only the ampersand and the angle
    // brackets are expected as entities.
    EXPECT_TRUE(page.contains("<title>Club \"A&amp;B\" &lt;Night&gt;</title>"));
    EXPECT_TRUE(page.contains("Smith &amp; \"Jones\""));
    EXPECT_TRUE(page.contains("&lt;Lee&gt;"));
    // The letter is written by its number, 0xEB being 235, so the page does not depend on the
    // character set it is read in.
    EXPECT_TRUE(page.contains("Zo&#235;"));

    EXPECT_EQ(TidyProblems(path), QStringList()) << page.toStdString();

    // The text report keeps its names in Windows-1252.
    const QString text = t.root() + "/r.txt";
    t.files.answer(text);
    t.prompter.expect("Quillmark", "Result summary saved as text in " + text, MsgAnswer::OK);
    commands.mnuReportResult_Click();
    // The same letter that the page gives as &#235; is the single byte 0xEB in the text file. The
    // raw bytes are compared, since decoding them first would hide a different encoding.
    EXPECT_TRUE(Bytes(text).contains("Zo\xeb"));
}

// A text report written to another folder leaves the results files' folder as it was:
// the next Save As opens there, and the next text report where the last one went.
TEST_F(ReportsTest, ATextReportsFolderIsNotTheResultsFilesFolder)
{
    TypeResults();
    // Copied before the export, because the state itself is what might have changed afterwards.
    const QString results = state.DefaultDirectory;
    const QString stick = t.root() + "/stick";
    // The folder has to exist beforehand, or the export would ask whether to create it.
    ASSERT_TRUE(QDir().mkpath(stick));
    const QString text = stick + "/Club.txt";
    t.files.answer(text);
    t.prompter.expect("Quillmark", "Result summary saved as text in " + text, MsgAnswer::OK);
    commands.mnuReportResult_Click();
    ASSERT_TRUE(QFile::exists(text));

    // An empty answer is a cancelled dialog. The request is still recorded with its title and
    // starting folder, which is what this test is after, and no results file is saved.
    t.files.answer("");
    state.Commands().SaveAs();
    ASSERT_FALSE(t.files.requests().empty());
    EXPECT_EQ(t.files.requests().back().title, "Select results file");
    EXPECT_EQ(t.files.requests().back().folder, results);
    EXPECT_EQ(state.DefaultDirectory, results);

    // The second half of the rule: the text export does remember its own last folder, although
    // Save As was opened in between with another one.
    t.files.answer("");
    commands.mnuReportResult_Click();
    EXPECT_EQ(t.files.requests().back().folder, stick);
}

TEST_F(ReportsTest, AnHtmlReportWithScoreCardsWritesEachPairsPageForItsLinks)
{
    TypeResults();
    Name(1, "Smith & \"Jones\"");
    windows.edit = [](HtmlReportOptions& o) { o.ScoreCards = true; };
    const QString path = t.root() + "/Club.htm";
    t.files.answer(path);
    commands.mnuHTML_Click();
    t.prompter.verifyDone();
    ASSERT_EQ(windows.uploads.size(), 1u);
    // Every page the lists link to goes up with the report.
    QStringList offered{path};
    // The list is compared in order: the result page first, then the cards by pair number. A
    // card's name is the page's name with "_pr_" and the number before the extension.
    for (const int pair : {1, 2, 3, 4})
        offered << t.root() + "/Club_pr_" + QString::number(pair) + ".htm";
    EXPECT_EQ(windows.uploads[0].files, offered);
    for (const int pair : {1, 2, 3, 4}) {
        const QString page = t.root() + "/Club_pr_" + QString::number(pair) + ".htm";
        const QString text = Read(page);
        EXPECT_TRUE(text.contains("<title>Pair " + QString::number(pair) + " results</title>")) << pair;
        // The way back goes through the browser's history and not to a named page, so the same
        // card works whichever page led to it.
        EXPECT_TRUE(text.contains("<hr><a href=\"Javascript:window.history.back();\">Back</a>")) << pair;
        EXPECT_EQ(TidyProblems(page), QStringList()) << text.toStdString();
    }
    // Escaping is checked again on the card, since the name is written there separately from the
    // lists.
    EXPECT_TRUE(Read(t.root() + "/Club_pr_1.htm").contains("Smith &amp; \"Jones\""));
    EXPECT_FALSE(QFile::exists(t.root() + "/Club_pr_5.htm")) << "only the pairs that played";
}

TEST_F(ReportsTest, AReportNamedInAMissingFolderGoesWhereTheDirectorChoosesInstead)
{
    TypeResults();
    windows.edit = [](HtmlReportOptions& o) { o.ScoreCards = true; };
    // Only "web" is made. "missing" has to stay absent, both to raise the question and for the
    // check at the end that it was not created.
    QDir(t.root()).mkdir("web");
    t.files.answer(t.root() + "/missing/Club.htm");
    // Answering No does not end the export; it leads to a second file dialog, which takes the
    // second queued answer.
    t.prompter.expect("Folder not found", "does not exist.  Would you like to create it?", MsgAnswer::No);
    const QString chosen = t.root() + "/web/Tuesday.htm";
    t.files.answer(chosen);
    commands.mnuHTML_Click();
    t.prompter.verifyDone();
    ASSERT_EQ(t.files.requests().size(), 2u);
    EXPECT_EQ(t.files.requests()[1].title, "Select alternative file");
    // A dialog for saving that does not insist on an existing file, because Tuesday.htm has yet to
    // be written.
    EXPECT_EQ(t.files.requests()[1].mode, FileRequest::Mode::Save);
    EXPECT_FALSE(t.files.requests()[1].mustExist) << "a new name will do";
    // The result page and every score card are written beside the file chosen.
    ASSERT_EQ(windows.uploads.size(), 1u);
    // The card names follow the file finally chosen, Tuesday_pr_1.htm and so on. Names built from
    // the first answer would have been Club_pr_1.htm.
    QStringList offered{chosen};
    for (const int pair : {1, 2, 3, 4})
        offered << t.root() + "/web/Tuesday_pr_" + QString::number(pair) + ".htm";
    EXPECT_EQ(windows.uploads[0].files, offered);
    for (const QString& page : offered)
        EXPECT_TRUE(QFile::exists(page)) << page.toStdString();
    // The links inside the page have to use the new name as well; otherwise the cards would be
    // there but not reachable.
    EXPECT_TRUE(Read(chosen).contains("Tuesday_pr_1.htm"));
    // The refusal held: the folder first named was not made along the way.
    EXPECT_FALSE(QFileInfo::exists(t.root() + "/missing"));
}

TEST_F(ReportsTest, BoardDetailsPagesAreValidWithAndWithoutHands)
{
    TypeResults();
    Name(1, "Smith & \"Jones\"");
    Name(2, "<Lee>");
    static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
    cBoard& board = BoardOf(*Event().result.Board(3, 0, 1, true));
    // Board 3 carries contracts that agree with their scores: four spades by North just made is
    // 420, and two hearts by South with two over is 170. The last text, "S<", puts a bare
    // less-than sign among the data, which has to be escaped for the page to pass tidy.
    ASSERT_EQ(board.AddScore(1, 3, 420, "4SN=", kPlayed, true, 0, 0, 0, "S<"), boardcode::kStored);
    ASSERT_EQ(board.AddScore(2, 4, 170, "2HS+2", kPlayed, true, 0, 0, 0, ""), boardcode::kStored);
    cCompTypeRegSettings(program.registry, CompType{}).ExtendedOption(QStringLiteral("RL "), true);
    cCompTypeRegSettings(program.registry, CompType{}).ExtendedOption(QStringLiteral("RN "), true);
    // One deal, for board 1 only. Boards 2 and 3 have results but no deal, so the pages with hands
    // also cover boards that have nothing to show.
    const QString hands = t.root() + "/hands.pbn";
    WriteFileAtomically(hands,
                        "[Board \"1\"]\r\n[Dealer \"N\"]\r\n[Vulnerable \"None\"]\r\n"
                        "[Deal \"N:65.A53.JT7.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432.KJ76.64.JT4\"]\r\n");
    // The pass without hands comes first. The second one then writes over files that exist, which
    // covers replacing both pages too.
    for (const bool withHands : {false, true}) {
        SCOPED_TRACE(withHands);
        windows.edit = [&](HtmlReportOptions& o) {
            o.SetAllDetails(true);
            // A suffix that is not empty puts the board details in a file of their own, here
            // Club_boards.htm beside Club.htm.
            o.FullResultSuffix = "_boards";
            o.SetIncludeHands(withHands);
            o.HMFileName = withHands ? hands : QString();
            o.SuitSymbolsTick = true;
        };
        const QString path = t.root() + "/Club.htm";
        const QString details = t.root() + "/Club_boards.htm";
        t.files.answer(path);
        // On the first pass neither file exists and nothing is expected. On the second both do, so
        // two questions are scripted, the result page's before the details'.
        for (const QString& existing : {path, details})
            if (QFile::exists(existing))
                t.prompter.expect("File already exists", QString(), MsgAnswer::Yes);
        windows.uploads.clear();
        commands.mnuHTML_Click();
        t.prompter.verifyDone();
        ASSERT_EQ(windows.uploads.size(), 1u);
        EXPECT_TRUE(windows.uploads[0].info.contains("Board results saved in " + details));
        EXPECT_EQ(windows.uploads[0].files, (QStringList{path, details}));
        const QString page = Read(details);
        EXPECT_TRUE(page.contains("<b>Board 3</b>")) << page.toStdString();
        // The word stands in the page only as part of a shown deal, and none of the names contains
        // it, so its presence has to match the option exactly.
        EXPECT_EQ(page.contains("North"), withHands);
        // The link is relative, so the pair of pages can be moved or uploaded together and still
        // find each other.
        EXPECT_TRUE(page.contains("<a href=\"Club.htm\">Click Here</a>"));
        EXPECT_TRUE(page.contains("Smith &amp; \"Jones\"")) << "the names list";
        EXPECT_EQ(TidyProblems(details), QStringList()) << page.toStdString();
    }
}

TEST_F(ReportsTest, DetailsWrittenIntoTheResultPageEndItOnceAtItsEnd)
{
    TypeResults();
    windows.edit = [](HtmlReportOptions& o) {
        o.SetAllDetails(true);
        // With an empty suffix the details go into the result page itself and no second file is
        // written.
        o.FullResultSuffix.clear();
    };
    const QString path = t.root() + "/Club.htm";
    t.files.answer(path);
    commands.mnuHTML_Click();
    t.prompter.verifyDone();
    ASSERT_EQ(windows.uploads.size(), 1u);
    EXPECT_EQ(windows.uploads[0].files, QStringList{path});
    const QString page = Read(path);
    EXPECT_TRUE(page.contains("<b>Board 1</b>")) << page.toStdString();
    EXPECT_FALSE(page.contains("To return to the result page")) << "no link to itself";
    // The page may be closed only once the details are in it. Closing it after the lists and again
    // after the boards would give two end tags, or leave boards behind the first.
    EXPECT_EQ(page.count("</body>"), 1);
    // Trimmed first, because a line end after the closing tag is allowed.
    EXPECT_TRUE(page.trimmed().endsWith("</html>"));
    // The count alone would also accept boards written after the only end tag, so the order is
    // checked as well.
    EXPECT_LT(page.indexOf("<b>Board 1</b>"), page.indexOf("</body>"));
    EXPECT_EQ(TidyProblems(path), QStringList()) << page.toStdString();
}

TEST_F(ReportsTest, AnHtmlReportOffersItsPageDetailsAndResultsCopyForPosting)
{
    TypeResults();
    windows.edit = [](HtmlReportOptions& o) {
        o.SetAllDetails(true);
        o.FullResultSuffix = "_boards";
        o.SavePrsFile = true;
    };
    const QString path = t.root() + "/Club.htm";
    t.files.answer(path);
    commands.mnuHTML_Click();
    t.prompter.verifyDone();
    ASSERT_EQ(windows.uploads.size(), 1u);
    // The order in which the files are offered: the page, its details, then the copy of the
    // results, which takes the page's name with the extension prs.
    const QStringList expected{path, t.root() + "/Club_boards.htm", t.root() + "/Club.prs"};
    EXPECT_EQ(windows.uploads[0].files, expected);
    for (const QString& file : expected)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
}

// ---- Fractional totals ----

// The row that names the pair: a table row of a page (separator "<tr>") or a line
// of a text.
QString RowOf(const QString& text, const QString& name, const QString& separator = QStringLiteral("\r\n"))
{
    // Gives the first row that contains the name. The match is a plain substring, so callers
    // looking for an id put its limits into the text, such as blanks or ">" and "</td>"; otherwise
    // A1 would also find A10. For a page, the last row of a table runs on to the next "<tr>" or to
    // the end of the file.
    for (const QString& row : text.split(separator))
        if (row.contains(name))
            return row;
    // An empty string when nothing matches, so the caller's expectation fails and prints an empty
    // row.
    return QString();
}

TEST_F(ReportsTest, ATotalWithAFractionKeepsItInTheHtmlAndTextLists)
{
    // Every board score is whole: only the director's adjustment gives pair 1 a
    // fraction, whatever the scoring method.
    struct Case {
        const char* what;
        ScoringMethod scoring;
        double adjustment;
    };
    // Halves and quarters are exact in binary, so the total carries no rounding noise and its
    // decimal text can be compared as it stands. The quarter checks a second decimal place.
    const Case cases[] = {
        {"match points", ScoringMethod::kMatchPoints, -0.5},
        {"cross-IMPs", ScoringMethod::kImps, 0.5},
        {"aggregate", ScoringMethod::kAggregate, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new event for each method, so that the adjustment of the case before is gone. Results
        // and name therefore have to be entered again.
        program.NewEvent();
        TypeResults();
        Name(1, "Fraction Pair");
        Event().result.SetScoring(c.scoring);
        if (c.scoring == ScoringMethod::kImps)
            Event().result.SetIMPCalculationMethod(2);
        CompetitorPtr pair1 = Event().result.GetCompetitor(1, false);
        ASSERT_TRUE(pair1);
        // Entered after the results and before scoring, because the total that the reports show is
        // worked out by the ScoreUp below.
        Event().Adjustments()->AddOrUpdate(-1, adjustkind::kTotal, *pair1, false, 0, 1, c.adjustment, "Slow play");
        panes.scoring.ScoreUp();
        const double total = pair1->MainScore(1);
        // Guards the test itself. If the adjustment were lost, the total would be whole and the
        // lists could not show whether a fraction is kept. The trimming below also counts on a
        // fraction: a whole 2 would come out as "2." with its point left over.
        ASSERT_NE(total, std::round(total)) << "the adjustment was applied";
        // Four places with the closing zeros taken off: a total of 1.5 is first "1.5000" and then
        // "1.5", and 2.25 ends as "2.25".
        const QString expected = QString::number(total, 'f', 4).remove(QRegularExpression("0+$"));

        const auto [page, text] = HtmlAndTextReports();
        const QString html = RowOf(page, "Fraction Pair", "<tr>");
        // The brackets on both sides make the whole cell match, so an expected "1.5" is not
        // satisfied by "11.5" or by "1.55".
        EXPECT_TRUE(html.contains(">" + expected + "</td>")) << html.toStdString();
        const QString row = RowOf(text, "Fraction Pair");
        // A blank is added at the end so that a number in the last column also has one behind it.
        EXPECT_TRUE((row + " ").contains(" " + expected + " ")) << row.toStdString();
    }
}

// ---- One rich event: every number of every row ----

TEST_F(ReportsTest, EveryNumberOfEveryRowOfATwoSectionEventIsTheScoringsOwn)
{
    TwoSectionEvening(Event(), program.registry, &state);
    cCompTypeRegSettings(program.registry, CompType{}).ExtendedOption(QStringLiteral("RN "), true);
    // Taken from the event, so the expected texts are rounded by the same setting as the lists.
    const int decimals = Event().competition.RoundingDecimals();

    struct Method {
        const char* what;
        ScoringMethod scoring;
    };
    // One event scored three times over, not three events. The adjustments stay, and each pass
    // must show figures of its own method.
    for (const Method& m :
         {Method{"match points", ScoringMethod::kMatchPoints}, Method{"cross-IMPs", ScoringMethod::kImps},
          Method{"aggregate", ScoringMethod::kAggregate}}) {
        SCOPED_TRACE(m.what);
        Event().result.SetScoring(m.scoring);
        if (m.scoring == ScoringMethod::kImps)
            Event().result.SetIMPCalculationMethod(2);
        // Scored before the reports are written, since the expected values below are read from the
        // same competitors and have to describe the same state.
        ASSERT_TRUE(panes.scoring.ScoreUp());

        const auto [page, lines] = HtmlAndTextReports();
        EXPECT_TRUE(page.contains("Zo&#235; O'Brien &amp; Smith &amp; &lt;Jones&gt;"));
        EXPECT_EQ(TidyProblems(t.root() + "/Club.htm"), QStringList());

        // The text gives every total of the list as many places as the most exact needs.
        int places = 0;
        for (const CompetitorPtr& c : Event().result.GetCompetitorSet(1, 0, 0, 1, false)) {
            const QString shown = ListNumber(c->MainScore(1), decimals);
            // The digits after the point: "12.25" has five characters and its point at index 2,
            // which gives 2. Whole totals leave the number as it is.
            if (shown.contains(u'.'))
                places = std::max(places, int(shown.size() - shown.indexOf(u'.') - 1));
        }
        int rows = 0;
        bool fraction = false;
        for (const CompetitorPtr& c : Event().result.GetCompetitorSet(1, 0, 0, 1, false)) {
            const QString id = c->IDString(0);
            SCOPED_TRACE(id.toStdString());
            const RankingDataPtr r = c->RankingScore(1);
            ASSERT_TRUE(r);
            // A shared place is marked with an equals sign: two pairs level on second place both
            // read "2=".
            QStringList cells{QString::number(r->Position(true)) + (r->NumberOnThisScore(true) != 1 ? "=" : ""),
                              ListNumber(c->MainScore(1), decimals)};
            fraction = fraction || cells[1].contains(u'.');
            // The page writes each total in its own shortest form, the text gives them all the
            // same places: beside a 45.25, a total of 45.5 reads "45.50". Rounding comes first,
            // half to even, so that the formatting has nothing left to round in its own way.
            const QString textTotal = QString::number(RoundHalfEven(c->MainScore(1), places), 'f', places);
            // The third column depends on the method: a percentage for match points, a text of
            // IMPs and victory points for IMPs, and nothing more for aggregate.
            if (m.scoring == ScoringMethod::kMatchPoints)
                cells << QString::number(c->Percentage(1, false), 'f', 2);
            if (m.scoring == ScoringMethod::kImps)
                cells << Event().result.services().victoryPoints->IMPAndVPText(c->EquivalentMatchScore(1));
            const QString html = RowOf(page, ">" + id + "</td>", "<tr>");
            // The blanks around the id keep A1 from finding the line of A10.
            const QString line = RowOf(lines, " " + id + " ");
            for (const QString& cell : cells) {
                EXPECT_TRUE(html.contains(">" + cell + "</td>")) << cell.toStdString() << " in " << html.toStdString();
                // The total is recognised by its address and not by its text, because another cell
                // could hold the same figures. This works only while the loop variable is a
                // reference into cells; a copy would never match.
                const QString inText = &cell == &cells[1] ? textTotal : cell;
                EXPECT_TRUE((line + " ").contains(" " + inText + " "))
                    << inText.toStdString() << " in " << line.toStdString();
            }
            ++rows;
        }
        // Proves that the loop really went over the whole field; with an empty set every check
        // above would pass without having looked at anything.
        EXPECT_EQ(rows, 28);
        // Each method must have shown at least one total with a fraction, or the handling of
        // decimals would have gone untested.
        EXPECT_TRUE(fraction) << "the adjustments give fractions";
    }
}

// The text report read as a director's spreadsheet would read it: every number of a
// list under its heading, the heading's right end the number's, and every score of
// the grid a blank at least from the one before it.
struct TextList {
    // One ranking list taken from the text: its heading line, and the lines below it up to the
    // first blank one. Both keep their blanks, because the positions in them are what is measured.
    QString heading;
    QStringList rows;
};

std::vector<TextList> TextLists(const QString& text)
{
    std::vector<TextList> lists;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // A line beginning with "Position" opens a list. The search goes on from the next line and not
    // from the end of the rows, so the rows are passed over one by one.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QStringLiteral("Position")))
            continue;
        TextList list{lines[i], {}};
        // A list also ends with the text, for a report whose last line is a row.
        for (qsizetype k = i + 1; k < lines.size() && !lines[k].trimmed().isEmpty(); ++k)
            list.rows << lines[k];
        lists.push_back(list);
    }
    return lists;
}

// The text of a row under a heading: the characters from the end of the heading
// before it to the end of this one.
QString UnderHeading(const QString& heading, const QString& name, const QString& row)
{
    // Looks for the name as a whole word. With the heading "Position Pair  Score", the name
    // "Score" is at 15 to 19 and the two blanks before it belong to its column, so the text
    // returned is characters 13 to 19 of the row. The name goes into the pattern as it is, so it
    // has to be free of special characters.
    const qsizetype start =
        heading.indexOf(QRegularExpression(QStringLiteral("(^| )") + name + QStringLiteral("( |$)")));
    // An unknown heading gives an empty string, which the caller has to catch before it looks at
    // the last character.
    if (start < 0)
        return QString();
    // Searched again from the match, because the match may begin with the blank before the name.
    const qsizetype at = heading.indexOf(name, start);
    const qsizetype end = at + name.size();
    // Walks back over the blanks to the end of the heading before. These columns are
    // right-aligned, so a number wider than its heading uses that room.
    qsizetype from = at;
    while (from > 0 && heading[from - 1] == u' ')
        --from;
    // A row shorter than the heading gives fewer characters or none; mid does not go past the end.
    return row.mid(from, end - from);
}

TEST_F(ReportsTest, TheTextReportsNumbersStandUnderTheirHeadingsAndTheGridsScoresApart)
{
    TwoSectionEvening(Event(), program.registry, &state);
    struct Method {
        const char* what;
        ScoringMethod scoring;
        QString total;  // the heading of the totals
    };
    for (const Method& m : {Method{"match points with a fine", ScoringMethod::kMatchPoints, "Score"},
                            Method{"cross-IMPs with half IMPs", ScoringMethod::kImps, "IMP"}}) {
        SCOPED_TRACE(m.what);
        Event().result.SetScoring(m.scoring);
        if (m.scoring == ScoringMethod::kImps)
            Event().result.SetIMPCalculationMethod(2);
        ASSERT_TRUE(panes.scoring.ScoreUp());
        const QString text = HtmlAndTextReports().second;

        const std::vector<TextList> lists = TextLists(text);
        ASSERT_EQ(lists.size(), 2u) << text.toStdString();
        int read = 0;
        for (const TextList& list : lists) {
            // -1 until the first row has been read. It starts afresh with each list, so the rows
            // of one list have to agree on their decimals but two lists may differ.
            qsizetype places = -1;
            for (const QString& row : list.rows) {
                const QString id = UnderHeading(list.heading, "Pair", row).trimmed();
                // Turns the printed id back into the competitor's number: "A3" is 3 and "B3" is
                // 1003, since the pairs of section B are counted from 1000.
                const CompetitorPtr c =
                    Event().result.GetCompetitor((id.startsWith(u'B') ? 1000 : 0) + id.mid(1).toInt(), false);
                ASSERT_TRUE(c) << row.toStdString();
                const QString cell = UnderHeading(list.heading, m.total, row);
                // Must stand before the use of cell.back(), which needs at least one character.
                ASSERT_FALSE(cell.isEmpty()) << list.heading.toStdString() << "\n" << row.toStdString();
                // A last character that is not blank means that the figure ends exactly under the
                // end of its heading.
                EXPECT_NE(cell.back(), u' ')
                    << "right-aligned under \"" << m.total.toStdString() << "\": " << row.toStdString();
                // The number ends where its heading ends; a left-aligned name may run
                // into the room before it.
                const QStringList words = cell.split(u' ', Qt::SkipEmptyParts);
                // Only the last word is the figure; earlier ones are the tail of a long name.
                const QString value = words.isEmpty() ? QString() : words.last();
                bool number = false;
                const double total = value.toDouble(&number);
                EXPECT_TRUE(number) << cell.toStdString();
                // A total shown with one decimal may be off by 0.05; the extra 0.001 leaves room
                // for binary rounding.
                EXPECT_NEAR(total, c->MainScore(1), 0.051) << row.toStdString();
                const qsizetype point = value.indexOf(u'.');
                // No point means no decimals. This is compared with the row before, so "12" below
                // "12.5" fails even though both figures are right.
                const qsizetype shown = point < 0 ? 0 : value.size() - point - 1;
                if (places >= 0)
                    EXPECT_EQ(shown, places) << "one form of decimals: " << row.toStdString();
                places = shown;
                ++read;
            }
        }
        // Counted over both lists, so a list that was cut short by a stray blank line is noticed.
        EXPECT_EQ(read, 28);

        // The grid: every board's column begins with a blank on every row.
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        // A pattern given to a list's indexOf has to match the whole line, which is why it ends in
        // ".*". The bar is escaped because it would otherwise mean "or".
        const qsizetype header = lines.indexOf(QRegularExpression(QStringLiteral(" *Pair\\|.*")));
        ASSERT_GE(header, 0) << text.toStdString();
        std::vector<qsizetype> ends;
        const QString& heads = lines[header];
        // Finds where each board's heading ends: a character that is followed by a blank or by the
        // end of the line. In "|  1  2" the ends are 4 and 7, so the first column is characters 1
        // to 3 and the second 4 to 6.
        for (qsizetype k = heads.indexOf(u'|') + 1; k < heads.size(); ++k)
            if (heads[k] != u' ' && (k + 1 == heads.size() || heads[k + 1] == u' '))
                ends.push_back(k + 1);
        // One column for each of the 21 boards.
        ASSERT_EQ(ends.size(), 21u) << heads.toStdString();
        int cells = 0;
        // Starts two lines below the heads, past the line beneath them, and ends at the first line
        // without a bar.
        for (qsizetype r = header + 2; r < lines.size() && lines[r].contains(u'|'); ++r) {
            qsizetype start = lines[r].indexOf(u'|') + 1;
            for (const qsizetype end : ends) {
                // The first character of each column has to be blank, or its score would touch the
                // one before. A row too short to reach the column gives an empty string and fails
                // as well.
                EXPECT_EQ(lines[r].mid(start, 1), " ") << "touching cells: " << lines[r].toStdString();
                start = end;
                ++cells;
            }
        }
        // At least 14 rows of 21 cells, which is 294, so the grid cannot have been skipped or read
        // only in part.
        EXPECT_GE(cells, 21 * 14);
    }
}

TEST_F(ReportsTest, ANameWindows1252CannotHoldMakesTheTextReportUtf8)
{
    TypeResults();
    struct Case {
        const char* script;
        QString name;
    };
    const Case cases[] = {
        {"Polish", QStringLiteral("\u0141\u00f3d\u017a & Krak\u00f3w")},
        {"Cyrillic and Greek", QStringLiteral("\u0418\u0432\u0430\u043d & \u0395\u03bb\u03bb\u03ac\u03b4\u03b1")},
        {"Georgian", QStringLiteral("\u10d2\u10d8\u10dd\u10e0\u10d2\u10d8 & \u10dc\u10d8\u10dc\u10dd")},
        {"Armenian", QStringLiteral("\u0531\u0580\u0561\u0574 & \u0531\u0576\u056b")},
        {"Hebrew", QStringLiteral("\u05d3\u05d5\u05d3 & \u05e8\u05d7\u05dc")},
    };
    const QString file = t.root() + "/Club.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Name(1, c.name);
        const QString text = HtmlAndTextReports().second;
        // Checked in the raw bytes, because Read removes the mark from the text.
        EXPECT_TRUE(Bytes(file).startsWith("\xef\xbb\xbf"));
        EXPECT_TRUE(text.contains(c.name)) << text.toStdString();
        // A question mark is what a letter usually turns into when it is forced into a code page
        // that lacks it.
        EXPECT_FALSE(text.contains(u'?')) << text.toStdString();
    }
    // Names the code page holds keep the file in it, accents and all.
    Name(1, QStringLiteral("Zo\u00eb & Kraus"));
    // Written to the same file after the UTF-8 ones. The choice is made afresh for each report and
    // must not stick from the one before.
    HtmlAndTextReports();
    EXPECT_FALSE(Bytes(file).startsWith("\xef\xbb\xbf"));
    EXPECT_TRUE(Bytes(file).contains("Zo\xeb & Kraus"));
}

// A name drawn in fewer columns than it has characters (a letter and its separate
// accent, drawn as one) keeps the figures after it where a name of as many characters
// puts them: the line is as wide drawn.
TEST_F(ReportsTest, ANameOfCombiningAccentsKeepsItsLinesFiguresInTheirColumns)
{
    TypeResults();
    // Renames pair 1, writes both reports and gives back the one line of the text that names it.
    // Each call replaces the files of the call before, so the line is returned as a copy.
    const auto lineOf = [this](const QString& name) {
        Name(1, name);
        for (const QString& line : HtmlAndTextReports().second.split(QStringLiteral("\r\n")))
            if (line.contains(name))
                return line;
        return QString();
    };
    // Each name is paired with a plain one of equal length. The Cyrillic one has 13 characters,
    // all drawn. The other has 14, but its accent is a character of its own over the letter
    // before, so it takes only 13 columns.
    const struct {
        QString name;
        QString plain;  // as many characters, each drawn
    } names[] = {
        {QStringLiteral("\u0429\u0443\u043a\u0438\u043d & Fghij"), QStringLiteral("Abcde & Fghij")},
        {QStringLiteral("Abcd\u0435\u0301 & Fghij"), QStringLiteral("Abcdef & Fghij")},
    };
    // The characters a line takes drawn: an accent over the letter before takes none.
    const auto drawn = [](const QString& text) {
        // Counts the columns and not the characters: "Abcd" with an accented letter made of two
        // characters is six long and measures 5.
        qsizetype width = 0;
        for (const QChar ch : text)
            width += ch.category() == QChar::Mark_NonSpacing ? 0 : 1;
        return width;
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.plain.toStdString());
        // The plain name comes first and gives the measure for the other.
        const QString plain = lineOf(n.plain);
        const QString line = lineOf(n.name);
        // An empty line would mean that the name was not found, and two empty lines would compare
        // as equal further down.
        ASSERT_FALSE(plain.isEmpty());
        ASSERT_FALSE(line.isEmpty());
        // Past the names, the same figures at the same places.
        EXPECT_EQ(line.mid(line.indexOf(n.name) + n.name.size()).trimmed(),
                  plain.mid(plain.indexOf(n.plain) + n.plain.size()).trimmed());
        // As the accent takes no column, its line needs one more blank than the plain one to reach
        // the same drawn width. Padding by the number of characters would pull the figures one
        // column to the left.
        EXPECT_EQ(drawn(line), drawn(plain)) << line.toStdString() << "\n" << plain.toStdString();
    }
}

// The local files a page links to, as paths beside it; links to the web, to mail,
// to scripts and within the page are left out.
QStringList LocalLinks(const QString& page, const QString& text)
{
    static const QRegularExpression kHref(QStringLiteral("href=\"([^\"]*)\""),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList links;
    for (auto it = kHref.globalMatch(text); it.hasNext();) {
        // In a page the ampersand of an address is written as an entity, so it is turned back
        // before the address is taken apart.
        const QString target = it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QUrl url(target);
        // Web, mail and script links all have a scheme. What is left without one is a path
        // relative to the page.
        if (target.isEmpty() || target.startsWith(u'#') || !url.scheme().isEmpty())
            continue;
        // Decoding turns %20 back into a blank, and taking only the path drops a "#..." at the
        // end, so the result can be compared with the names of files on disk. It is resolved from
        // the folder of the page, as a browser would do.
        links << QFileInfo(page).dir().absoluteFilePath(url.path(QUrl::FullyDecoded));
    }
    return links;
}

// The files of a folder, sorted, with their paths.
QStringList FilesIn(const QString& folder)
{
    QStringList files;
    // Only files, without the entries for folders. Each path is put together in the same form as
    // the tests and LocalLinks use, since they are compared as strings.
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        files << folder + u'/' + name;
    return files;
}

TEST_F(ReportsTest, EveryPageOfATwoSectionEventIsValidAndEveryLinkGoesUpWithIt)
{
    TwoSectionEvening(Event(), program.registry, &state);
    cCompTypeRegSettings(program.registry, Event().result.CurrentCompType())
        .ExtendedOption(QStringLiteral("RN "), true);
    const QString deals = t.root() + "/deals.pbn";
    // As many deals as the event has boards, so that each board can show one.
    WriteRandomDeals(deals, 21, 88);
    // The reason in its escaped form, as a page must hold it; the text itself is "Slow play
    // <warned> & fined".
    const QString reason = QStringLiteral("Slow play &lt;warned&gt; &amp; fined");

    // Export > HTML with score cards and the details, in the result page or apart,
    // with the hands or without, by match points and by IMPs against a datum; each
    // into a folder of its own.
    struct Case {
        const char* what;
        const char* suffix;
        bool hands;
        ScoringMethod scoring;
    };
    const Case cases[] = {
        {"details in the result page, with hands", "", true, ScoringMethod::kMatchPoints},
        {"details apart, without hands", "_boards", false, ScoringMethod::kMatchPoints},
        {"details apart, with hands", "_boards", true, ScoringMethod::kMatchPoints},
        {"IMPs, details apart, with hands", "_boards", true, ScoringMethod::kImps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Event().result.SetScoring(c.scoring);
        if (c.scoring == ScoringMethod::kImps)
            Event().result.SetIMPCalculationMethod(2);
        // The address of the case minus the start of the array is its index, 0 to 3. A folder of
        // its own spares the questions about existing files and lets the list of written files
        // hold this case alone.
        const QString folder = t.root() + "/case" + QString::number(&c - cases);
        ASSERT_TRUE(QDir().mkpath(folder));
        // Refers to this pass's case, so it is set again on every pass.
        windows.edit = [&](HtmlReportOptions& o) {
            o.SetAllDetails(true);
            o.FullResultSuffix = QString::fromLatin1(c.suffix);
            o.SetIncludeHands(c.hands);
            o.HMFileName = c.hands ? deals : QString();
            o.SuitSymbolsTick = true;
            o.ScoreCards = true;
        };
        windows.uploads.clear();
        t.files.answer(folder + "/Club.htm");
        commands.mnuHTML_Click();
        t.prompter.verifyDone();
        ASSERT_EQ(windows.uploads.size(), 1u);
        QStringList offered = windows.uploads[0].files;
        // Sorted to compare it with the folder's listing, which comes by name. The order of the
        // offer is checked in smaller tests.
        offered.sort();
        const QStringList written = FilesIn(folder);
        // Works in both directions: a file written but not offered would leave a dead link on the
        // web site, and one offered but not written could not be sent.
        EXPECT_EQ(offered, written) << "every file written goes up";
        // A card for each pair of both sections.
        EXPECT_EQ(written.filter(QStringLiteral("/Club_pr_")).size(), 28);

        QString cards;
        for (const QString& file : written) {
            SCOPED_TRACE(file.toStdString());
            const QString text = Read(file);
            EXPECT_EQ(TidyProblems(file), QStringList()) << text.toStdString();
            // A link may lead only to something that goes up with the page. For pages in the same
            // folder this is stricter than asking whether the file exists.
            for (const QString& link : LocalLinks(file, text))
                EXPECT_TRUE(offered.contains(link)) << link.toStdString();
            // The cards are gathered into one text, because the fine stands on the card of one
            // pair and the test does not say which.
            if (file.contains(QStringLiteral("/Club_pr_")))
                cards += text;
        }
        const QString page = Read(folder + "/Club.htm");
        EXPECT_TRUE(page.contains(QStringLiteral("Zo&#235; O'Brien &amp; Smith &amp; &lt;Jones&gt;")));
        // At least 28, since the page may also link to its details.
        EXPECT_GE(LocalLinks(folder + "/Club.htm", page).size(), 28) << "the lists link every pair's card";
        EXPECT_TRUE(page.contains(reason)) << "the fine among the notes";
        // Required by match points only. Under IMPs the second half of the condition is true and
        // the cards are not checked for it.
        EXPECT_TRUE(cards.contains(reason) || c.scoring != ScoringMethod::kMatchPoints) << "and on its pair's card";
        // With an empty suffix this is Club.htm itself, so the same checks serve both ways of
        // writing the details.
        const QString details = Read(folder + "/Club" + QString::fromLatin1(c.suffix) + ".htm");
        // Each shown deal has this heading cell once, so the count is the number of deals: 21 with
        // hands, 0 without.
        EXPECT_EQ(details.count(QStringLiteral("<th align=right>North</th>")), c.hands ? 21 : 0) << "a deal a board";
        EXPECT_TRUE(details.contains(QStringLiteral("A+"))) << "board 2's award";
        // The datum belongs to scoring by IMPs and is given once for each board.
        EXPECT_EQ(details.count(QStringLiteral("Datum:")), c.scoring == ScoringMethod::kImps ? 21 : 0);
        EXPECT_TRUE(details.contains(QStringLiteral("&spades;A"))) << "board 1's leads";
    }

    // Export > Personal Result Cards for every pair, with their index, and the
    // personal movement cards, by match points.
    Event().result.SetScoring(ScoringMethod::kMatchPoints);
    const QString folder = t.root() + "/cards";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Serves both commands below: everyone is chosen, the folder is set, and Ok closes the choice.
    // The folder has to be set before Ok.
    windows.choose = [&](TeamChooser& chooser) {
        std::fill(chooser.Selected.begin(), chooser.Selected.end(), true);
        chooser.DestFolder = folder;
        chooser.Ok();
    };
    t.prompter.expect("pairs Report Completed", "pairs report produced in " + folder + "/ScoreCardIndex.htm",
                      MsgAnswer::No);
    commands.mnuExportPersonal_Click();
    t.prompter.verifyDone();
    // The two blanks in the file's name belong to it and are needed in each check below.
    t.prompter.expect("Pair Report Completed", "Pair report produced in " + folder + "/Pair  Movements.htm",
                      MsgAnswer::No);
    commands.mnuExportPersonalMovement_Click();
    t.prompter.verifyDone();
    const QStringList written = FilesIn(folder);
    // The underscore keeps the movement page out of the count, as its name goes on with blanks.
    EXPECT_EQ(written.filter(QStringLiteral("/Pair_")).size(), 28);
    EXPECT_TRUE(written.contains(folder + "/ScoreCardIndex.htm"));
    EXPECT_TRUE(written.contains(folder + "/Pair  Movements.htm"));
    QString all;
    for (const QString& file : written) {
        SCOPED_TRACE(file.toStdString());
        const QString text = Read(file);
        all += text;
        EXPECT_EQ(TidyProblems(file), QStringList()) << text.toStdString();
        // The index, the cards and the movement page are all looked at, so a link from the index
        // to a card that was not written would be found here.
        for (const QString& link : LocalLinks(file, text))
            EXPECT_TRUE(written.contains(link)) << link.toStdString();
    }
    EXPECT_TRUE(Read(folder + "/ScoreCardIndex.htm").contains(QStringLiteral("Zo&#235;")));
    EXPECT_TRUE(all.contains(reason));
    EXPECT_TRUE(Read(folder + "/Pair  Movements.htm").contains(QStringLiteral("&lt;Jones&gt;")));
}

// Export > HTML with the board details apart and the deals of a hand file: the
// boards whose cells show a deal, as "2nd Session Board B:3", and the details page.
struct DealtDetails {
    QStringList boards;
    QString page;
};

// A hand file of the dealing machine or PBN names no box and no session: its deals
// are those of the boards the report is made for, whichever box they come from.
class HandFileReportsTest : public ReportsTest {
protected:
    DealtDetails ExportWithHands(const QString& deals, const QString& page)
    {
        // Refers to the parameter, so it is good only for the click in this call. Each call sets
        // its own.
        windows.edit = [&](HtmlReportOptions& o) {
            o.SetAllDetails(true);
            o.FullResultSuffix = "_boards";
            o.SetIncludeHands(true);
            o.HMFileName = deals;
        };
        t.files.answer(page);
        commands.mnuHTML_Click();
        t.prompter.verifyDone();
        // The details' name is made from the page's. The replacement is done on a copy because
        // replace changes the string it is called on.
        DealtDetails details{{}, Read(QString(page).replace(".htm", "_boards.htm"))};
        // Picks the heading above a shown deal: its first line and then its board line. The two
        // are joined with a blank, which gives "2nd Session Board B:3". Boards without a deal do
        // not have this heading and so do not appear in the list.
        static const QRegularExpression dealt("<font color=yellow>([^<]*)<br>(Board [^<]*)<br>");
        for (auto it = dealt.globalMatch(details.page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            details.boards << m.captured(1) + ' ' + m.captured(2);
        }
        return details;
    }
    // The file's deal of a board as the details show it on the board of that session and box.
    static QString DealShownAs(const cHandSet& file, int board, int session, int box)
    {
        // The file has its deals under box 0 and session 1 whatever they are used for. The deal is
        // copied, so setting another session and box leaves the file's own as it was for the next
        // comparison. The board has to be in the file, as the result is used without a check.
        cHand deal = *file.GetHand(static_cast<qint16>(board), 0, 1);
        deal.SessionNo = static_cast<qint16>(session);
        deal.boxNo = static_cast<qint16>(box);
        return deal.WriteAsHTML(true);
    }
    static QString Heading(int session, const QString& box, int board)
    {
        // Session 2, box "B:" and board 3 give "2nd Session Board B:3". For box 0 the text is
        // empty and the number follows directly.
        return OrdinalSuffix(session, true) + " Session Board " + box + QString::number(board);
    }
};

TEST_F(HandFileReportsTest, TheDealsGoToTheBoardsOfTheSessionShownInTheBoxReported)
{
    // Session 1: section A plays the boards of box 0, section B those of box B;
    // session 2: both sections share box 0.
    cCompetition& competition = Event().competition;
    competition.SetUniqueNumbersAcrossSections(false);
    competition.MakeSureSectionExists(1, 2);
    for (const int section : {1, 2}) {
        const MovementPtr boxed = SevenTableMitchell(Event(), program.registry, &state);
        // Section A keeps box 0 and section B gets box 2, which is printed as "B:". Board 3 thus
        // exists twice in the session, and only one of the two may show the file's deal.
        boxed->SetFirstBoxNo(section == 1 ? 0 : 2);
        competition.SetMovement(section, 1, boxed);
    }
    PlayedAndNamed(Event(), 1, 2, 5);
    SessionPtr second;
    competition.AddSession(second);
    competition.MakeSureSectionExists(2, 2);
    for (const int section : {1, 2})
        competition.SetMovement(section, 2, SevenTableMitchell(Event(), program.registry, &state));
    PlayedAndNamed(Event(), 2, 2, 6);
    const QString deals = t.root() + "/deals.pbn";
    WriteRandomDeals(deals, 21, 88);
    // Read back from the same file that the export uses, so the deals expected are those on disk.
    cHandSet file;
    ReadHandFile(deals, file, nullptr, nullptr);

    struct Case {
        int session, filter;
        int box;  // the box whose boards show the deals
    };
    // Without a filter the deals belong to box 0, with section B alone to box 2. In session 2 both
    // sections share box 0.
    for (const Case& c : {Case{1, 0, 0}, Case{1, 2, 2}, Case{2, 0, 0}}) {
        // Session and filter in one number, 10, 12 and 20. It is used again in the page's name, so
        // the three exports do not meet each other's files.
        SCOPED_TRACE(c.session * 10 + c.filter);
        Event().result.SetCurrentSession(c.session);
        Event().result.SectionFilter = c.filter;
        // The question comes only when a filter is set; expecting it in the other cases would
        // leave it unanswered.
        if (c.filter != 0)
            t.prompter.expect("Apply section filter?", QString(), MsgAnswer::Yes);
        const DealtDetails details =
            ExportWithHands(deals, t.root() + "/Club" + QString::number(c.session * 10 + c.filter) + ".htm");
        QStringList expected;
        for (int board = 1; board <= 21; ++board) {
            expected << Heading(c.session, c.box == 0 ? QString() : SectionLetters(c.box) + ':', board);
            EXPECT_TRUE(details.page.contains(DealShownAs(file, board, c.session, c.box))) << board;
        }
        // Compared as a whole list. A deal shown for the other box as well, or for another
        // session, would add an entry and fail, which the checks in the loop alone would not
        // notice.
        EXPECT_EQ(details.boards, expected);
    }
}

TEST_F(HandFileReportsTest, BoardsNumberedOnThroughTheSessionsKeepTheirDeals)
{
    // One section; session 2 plays boards 22 to 42, and the file holds all 42.
    cCompetition& competition = Event().competition;
    competition.SetMovement(1, 1, SevenTableMitchell(Event(), program.registry, &state));
    PlayedAndNamed(Event(), 1, 1, 5);
    SessionPtr second;
    competition.AddSession(second);
    const MovementPtr later = SevenTableMitchell(Event(), program.registry, &state);
    // Session 2 goes on where the first 21 boards ended, so a board's number alone tells its
    // session.
    later->SetFirstBoardNo(22);
    competition.SetMovement(1, 2, later);
    PlayedAndNamed(Event(), 2, 1, 6);
    const QString deals = t.root() + "/deals.pbn";
    WriteRandomDeals(deals, 42, 88);
    cHandSet file;
    ReadHandFile(deals, file, nullptr, nullptr);

    // The report is made for session 2, yet the deals of boards 1 to 21 are expected as well,
    // under the session in which they were played.
    Event().result.SetCurrentSession(2);
    const DealtDetails details = ExportWithHands(deals, t.root() + "/Club.htm");
    QStringList expected;
    for (int board = 1; board <= 42; ++board) {
        // Boards 21 and 22 are the border: the first reads "1st Session", the second "2nd
        // Session".
        const int session = board <= 21 ? 1 : 2;
        expected << Heading(session, QString(), board);
        EXPECT_TRUE(details.page.contains(DealShownAs(file, board, session, 0))) << board;
    }
    EXPECT_EQ(details.boards, expected);
}

// ---- The commands ----

TEST_F(ReportsTest, CommandsStopWithoutResultsOrWhenAFileMayNotBeReplaced)
{
    // The registration in the fixture's constructor has to have reached these items; one without a
    // command would do nothing when chosen.
    for (const char* item : {"mnuExportHTML", "mnuExportText", "mnuExportClipboard", "mnuExportFullText"})
        EXPECT_FALSE(state.Menus.ItemsWithoutCommand().contains(item)) << item;

    // Comes before the results are typed, as the event is empty only until then.
    t.prompter.expect("Report Error", "No results to export", MsgAnswer::OK);
    commands.mnuCopyReport_Click();
    t.prompter.verifyDone();

    TypeResults();
    const QString path = t.root() + "/old.txt";
    // A known content, so that the check at the end can tell an untouched file from one that was
    // emptied or written anew.
    WriteFileAtomically(path, "old");
    t.files.answer(path);
    t.prompter.expect("File already exists", QString(), MsgAnswer::No);
    // Refusing to replace the file is followed by an error message, unlike cancelling the file
    // dialog below, which says nothing.
    t.prompter.expect("Quillmark Error", "Cannot write to file " + path, MsgAnswer::OK);
    commands.mnuReportResult_Click();
    EXPECT_EQ(Bytes(path), "old");

    // A cancelled file dialog ends either text export quietly: nothing is said.
    for (void (ReportCommands::*click)() :
         {&ReportCommands::mnuReportResult_Click, &ReportCommands::mnuReportFull_Click}) {
        t.files.answer("");
        (commands.*click)();
        t.prompter.verifyDone();
    }

    // The clipboard takes the summary.
    t.prompter.expect("Quillmark", "Result summary copied to clipboard", MsgAnswer::OK);
    commands.mnuCopyReport_Click();
    EXPECT_TRUE(t.clipboard.text().contains("Score"));
}

TEST_F(ReportsTest, TheBusyPointerShowsWhileAReportIsWrittenAndIsPutBackOnEveryWayOut)
{
    TypeResults();
    // Written: shown, and put back before the upload window.
    const QString page = t.root() + "/Club.htm";
    t.files.answer(page);
    commands.mnuHTML_Click();
    t.prompter.verifyDone();
    EXPECT_EQ(windows.busyShown, 1);
    // 0 and not the starting -1: the upload did open, and the pointer was back to normal by then.
    EXPECT_EQ(windows.busyAtUpload, 0);
    EXPECT_EQ(windows.busy, 0);

    // A cancelled file dialog (quiet) and a refused file: put back.
    t.files.answer("");
    commands.mnuReportResult_Click();
    t.prompter.verifyDone();
    EXPECT_EQ(windows.busy, 0);
    const QString old = t.root() + "/old.txt";
    // The file also serves the next case, where it stands in the way of a folder.
    WriteFileAtomically(old, "old");
    t.files.answer(old);
    t.prompter.expect("File already exists", QString(), MsgAnswer::No);
    t.prompter.expect("Quillmark Error", "Cannot write to file " + old, MsgAnswer::OK);
    commands.mnuReportResult_Click();
    t.prompter.verifyDone();
    EXPECT_EQ(windows.busy, 0);

    // A folder that cannot be made (a file stands where it would go): said, with the
    // system's reason, before anything is written.
    const QString nowhere = old + "/sub/r.txt";
    t.files.answer(nowhere);
    t.prompter.expect("Folder not found", "does not exist.  Would you like to create it?", MsgAnswer::Yes);
    t.prompter.expect("Failed to create folder", "Not a directory", MsgAnswer::OK);
    commands.mnuReportResult_Click();
    t.prompter.verifyDone();
    EXPECT_EQ(windows.busy, 0);

    // A file that cannot be written (a name longer than the file system takes): put back.
    const QString unopened = t.root() + "/" + QString(300, u'r') + ".txt";
    t.files.answer(unopened);
    t.prompter.expect("Failed to produce report", "File name too long", MsgAnswer::OK);
    commands.mnuReportResult_Click();
    t.prompter.verifyDone();
    // The HTML export accounts for one showing, so at least one of the text exports must have
    // shown the pointer too. Without this, a balance of 0 could mean that they never showed it.
    EXPECT_GE(windows.busyShown, 2);
    EXPECT_EQ(windows.busy, 0);
}

TEST_F(ReportsTest, CancellingTheSectionFilterRescoresAndChecksTheSeventyPercentRule)
{
    TypeResults();
    // Brings the boards in play to five, so that pairs 1 to 4 have played them all.
    for (int board = 3; board <= 5; ++board) {
        Type(Event(), board, 1, 3, 420);
        Type(Event(), board, 2, 4, 400);
    }
    Type(Event(), 1, 5, 6, 420);
    // Two boards of five are 40%, well below the 70% that the rule asks for.
    Type(Event(), 2, 5, 6, 100);  // pairs 5 and 6 played 2 of 5 boards
    Event().result.MasterPointsLevel = 3;
    Event().result.SectionFilter = 2;

    // Cancel ends the export and leaves the filter set, so the same question comes again on the
    // next click.
    t.prompter.expect("Apply section filter?", "Do you wish to export only section B results?", MsgAnswer::Cancel);
    commands.mnuHTML_Click();
    EXPECT_EQ(Event().result.SectionFilter, 2);
    t.prompter.verifyDone();

    // Ends the second export at the options dialog. The rule's warning is still expected, which
    // shows that it comes before the options.
    windows.cancelHtml = true;
    t.prompter.expect("Apply section filter?", QString(), MsgAnswer::No);
    t.prompter.expect("Competition fails the 70% rule", "competitor 5 only played 2 boards out of 5 in circulation.",
                      MsgAnswer::OK);
    commands.mnuHTML_Click();
    // No means the whole field: the filter is taken off for good and not just for this export,
    // even though the options were then cancelled.
    EXPECT_EQ(Event().result.SectionFilter, 0);
}

TEST_F(ReportsTest, MovementCardsOfTwoSectionsFollowEachSectionsMovement)
{
    cCompetition& c = Event().competition;
    c.SetUniqueNumbersAcrossSections(false);
    c.MakeSureSectionExists(1, 2);
    for (int section : {1, 2}) {
        auto m = ThreeTableMitchell(Event(), program.registry, &state);
        // Two names, so that the page shows which movement each section's cards were made from.
        m->SetMovementName(section == 1 ? "Alpha" : "Beta");
        c.SetMovement(section, 1, m);
    }
    Event().result.MakeSureCompetitorExists(1, false)->PairName = "Ann & <Bob>";
    const QString folder = t.root() + "/cards";
    QDir().mkpath(folder);
    windows.choose = [&](TeamChooser& chooser) {
        EXPECT_EQ(chooser.Caption, "Select Competitor");
        EXPECT_TRUE(chooser.FontSizeVisible && chooser.TwoPerVisible);
        QStringList texts;
        for (size_t i = 0; i < chooser.Entries.size(); ++i) {
            texts << chooser.Entries[i].text;
            // A named pair's entry goes on with a colon and the name, while one without a name
            // ends at its number. The first is therefore matched by its beginning and the second
            // as a whole.
            chooser.Selected[i] = texts.last().startsWith("Pair A1:") || texts.last() == "Pair B5";
        }
        // Shows that both entries were found; the list of entries is printed if not.
        EXPECT_EQ(std::count(chooser.Selected.begin(), chooser.Selected.end(), true), 2)
            << texts.join("|").toStdString();
        chooser.DestFolder = folder;
        // The size chosen here is what the 14pt in the page is checked for further down.
        chooser.FontIndex = 1;
        chooser.Ok();
    };
    t.prompter.expect("Pair Report Completed", "Pair report produced in " + folder + "/Pair  Movements.htm",
                      MsgAnswer::Yes);
    commands.mnuExportPersonalMovement_Click();
    t.prompter.verifyDone();
    // The folder chosen becomes the default for HTML, both in the running state and in the
    // registry for the next start.
    EXPECT_EQ(state.DefaultHTMLDirectory, folder);
    EXPECT_EQ(program.registry.GetRegString(Hive::CurrentUser, kProgramKey, "HTML Folder", ""), folder);
    const QString path = folder + "/Pair  Movements.htm";
    EXPECT_EQ(t.opener.opened(), QStringList{path});
    const QString page = Read(path);
    // Cuts the page at the second section's heading. Alpha has to stand in the part before it,
    // which checks the order as well as the presence of both.
    const qsizetype second = page.indexOf("<h3>Beta</h3>");
    ASSERT_GT(second, 0) << page.toStdString();
    EXPECT_TRUE(page.left(second).contains("<h3>Alpha</h3>"));
    EXPECT_TRUE(page.contains("Ann &amp; &lt;Bob&gt;"));
    EXPECT_TRUE(page.contains("TD {font-size: 14pt}"));
    EXPECT_EQ(TidyProblems(path), QStringList()) << page.toStdString();

    // Cancelled: nothing is written or asked.
    QFile::remove(path);
    // Without a function the chooser stays cancelled, and the page just removed must not come
    // back.
    windows.choose = nullptr;
    commands.mnuExportPersonalMovement_Click();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ReportsTest, PersonalResultCardsWriteTheChosenCardsAndTheirIndex)
{
    t.prompter.expect("Report Error", "No results to export", MsgAnswer::OK);
    commands.mnuExportPersonal_Click();
    t.prompter.verifyDone();

    TypeResults();
    Name(1, "Ann & <Bob>");
    const QString folder = t.root() + "/cards";
    QDir().mkpath(folder);
    // The entries whose text starts with one of wanted are chosen.
    QStringList wanted;
    // Reads wanted through a reference, so the test changes the choice by assigning a new list and
    // need not set this function again.
    windows.choose = [&](TeamChooser& chooser) {
        EXPECT_EQ(chooser.Caption, "Select Competitor");
        EXPECT_FALSE(chooser.FontSizeVisible || chooser.TwoPerVisible);
        for (size_t i = 0; i < chooser.Entries.size(); ++i)
            for (const QString& w : wanted)
                if (chooser.Entries[i].text.startsWith(w))
                    chooser.Selected[i] = true;
        chooser.DestFolder = folder;
        chooser.Ok();
    };

    // One: its page alone, offered to view; no index.
    wanted = {"Pair 3"};
    t.prompter.expect("Pair Report Completed", "Pair report produced in " + folder + "/Pair_3.htm", MsgAnswer::No);
    commands.mnuExportPersonal_Click();
    t.prompter.verifyDone();
    EXPECT_EQ(state.DefaultHTMLDirectory, folder);
    // A single card has no index to go back to, so it has no link for it.
    EXPECT_FALSE(Read(folder + "/Pair_3.htm").contains("Back</a>"));
    EXPECT_FALSE(QFile::exists(folder + "/ScoreCardIndex.htm"));

    // Two: their pages with Back links, then the index linking them in order.
    wanted = {"Pair 1", "Pair 4"};
    t.prompter.expect("pairs Report Completed", "pairs report produced in " + folder + "/ScoreCardIndex.htm",
                      MsgAnswer::Yes);
    commands.mnuExportPersonal_Click();
    t.prompter.verifyDone();
    // The list holds everything opened so far. The first run was answered with No, so only the
    // index is in it.
    EXPECT_EQ(t.opener.opened(), QStringList{folder + "/ScoreCardIndex.htm"});
    for (const char* page : {"/Pair_1.htm", "/Pair_4.htm"}) {
        const QString text = Read(folder + page);
        EXPECT_TRUE(text.contains("Back</a>")) << page;
        EXPECT_EQ(TidyProblems(folder + page), QStringList()) << text.toStdString();
    }
    EXPECT_TRUE(Read(folder + "/Pair_1.htm").contains("Ann &amp; &lt;Bob&gt;"));
    // The date in the heading reads as one word: "15th December 2026".
    const QString dated = OrdinalDate(state.GetCompetitionDate(), false);
    EXPECT_TRUE(Read(folder + "/Pair_1.htm").contains(", " + dated + "</h1>")) << dated.toStdString();
    const QString index = Read(folder + "/ScoreCardIndex.htm");
    const qsizetype first = index.indexOf("<a href=\"Pair_1.htm\">pair 1: Ann &amp; &lt;Bob&gt;</a>");
    EXPECT_GT(first, 0) << index.toStdString();
    // Searched without the closing tag. It must stand after the first link, so the order of the
    // index is checked too.
    EXPECT_GT(index.indexOf("<a href=\"Pair_4.htm\">pair 4", first), first);

    // Refusing the second page stops the run: no index, nothing asked.
    QFile::remove(folder + "/ScoreCardIndex.htm");
    // The choice is still pairs 1 and 4. The second card is made read-only, so the run gets past
    // the first and stops in the middle.
    WriteFileAtomically(folder + "/Pair_4.htm", "old");
    QFile::setPermissions(folder + "/Pair_4.htm", QFileDevice::ReadOwner);
    t.prompter.expect("File Is Read Only", QString(), MsgAnswer::Cancel);
    commands.mnuExportPersonal_Click();
    t.prompter.verifyDone();
    // The old content shows that the refused card was left alone.
    EXPECT_EQ(Bytes(folder + "/Pair_4.htm"), "old");
    EXPECT_FALSE(QFile::exists(folder + "/ScoreCardIndex.htm"));
}

// The index's name leads into a folder that does not exist: the index cannot be
// created, which is said as such; the cards written stay.
TEST_F(ReportsTest, AnIndexThatCannotBeCreatedIsReportedAsSuchAndTheCardsStay)
{
    TypeResults();
    const QString folder = t.root() + "/cards";
    QDir().mkpath(folder);
    windows.choose = [&](TeamChooser& chooser) {
        for (size_t i = 0; i < chooser.Entries.size(); ++i)
            chooser.Selected[i] =
                chooser.Entries[i].text.startsWith("Pair 1") || chooser.Entries[i].text.startsWith("Pair 4");
        chooser.DestFolder = folder;
        chooser.Ok();
    };
    // A link whose target lies in a folder that does not exist. Writing to the index follows the
    // link and fails, while the folder of the cards stays writable, so the failure hits the index
    // and nothing else.
    ASSERT_TRUE(QFile::link(t.root() + "/missing/ScoreCardIndex.htm", folder + "/ScoreCardIndex.htm"));
    t.prompter.expect("Failed to create report file", "ScoreCardIndex.htm", MsgAnswer::OK);
    commands.mnuExportPersonal_Click();
    t.prompter.verifyDone();
    for (const char* page : {"/Pair_1.htm", "/Pair_4.htm"})
        EXPECT_TRUE(Read(folder + page).contains("Back</a>")) << page;
    // No page is opened after the failure, not even a card.
    EXPECT_TRUE(t.opener.opened().isEmpty());
}

// The real main window over a fresh event.
class ReportWindowTest : public ::testing::Test {
protected:
    // An EXPECT, because an ASSERT cannot be used in a constructor.
    ReportWindowTest() { EXPECT_TRUE(window.StartUp({})); }

    // Each member is built from those above it, so this order has to stay: the context first, the
    // window last, and the window goes first when the test ends.
    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

TEST_F(ReportWindowTest, TheChooserTakesTeamsInOrderAndKeepsTheFolder)
{
    cCompetition& c = program.Event().competition;
    c.SetFormat(false, false, 2, 3);
    TeamChooser chooser(program.Event().result, c, program.registry);
    chooser.Initialise(false, false, false, false, "/html");
    ASSERT_EQ(chooser.Entries.size(), static_cast<size_t>(c.NumberOfTeams(0, 0)));
    frmChooseTeam dialog(chooser, t.ui);
    EXPECT_EQ(dialog.windowTitle(), "Select Team");
    // Asked in relation to the dialog, because it is not on the screen yet and a plain isVisible
    // would be false for every part of it.
    EXPECT_FALSE(dialog.cbFontSize->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.cbTwoPer->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.OK->isEnabled());
    dialog.show();

    // A folder emptied and left is the HTML folder again.
    dialog.DestFolder->clear();
    // The event is sent by hand, so the test does not depend on the window system giving the
    // dialog the focus.
    QFocusEvent left(QEvent::FocusOut);
    QApplication::sendEvent(dialog.DestFolder, &left);
    EXPECT_EQ(dialog.DestFolder->text(), "/html");
    t.folders.answer(t.root());
    dialog.Browse->click();
    EXPECT_EQ(dialog.DestFolder->text(), t.root());

    dialog.SelectAll->click();
    ASSERT_TRUE(dialog.OK->isEnabled());
    dialog.OK->click();
    EXPECT_FALSE(chooser.Cancelled);
    std::vector<int> all;
    for (int n = 1; n <= c.NumberOfTeams(0, 0); ++n)
        all.push_back(n);
    // In rising order of team number, and numbered from 1 while the rows of the list count from 0.
    EXPECT_EQ(chooser.ChosenTeamNos, all);
    EXPECT_EQ(program.registry.GetRegString(Hive::CurrentUser, kProgramKey, "HTML Folder", ""), t.root());

    // Only a focused entry: OK chooses it.
    chooser.Initialise(false, false, false, false, "/html");
    // A second dialog over the same chooser, after a fresh Initialise, so the earlier choice must
    // not show.
    frmChooseTeam again(chooser, t.ui);
    again.show();
    ASSERT_GE(again.TeamList->count(), 2);
    // NoUpdate moves the focus to the row without selecting it, and the signal is then sent as a
    // click would do. The entry is current but not selected, which is the case to be tested.
    again.TeamList->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    again.TeamList->itemClicked(again.TeamList->item(1));
    ASSERT_TRUE(again.OK->isEnabled());
    again.OK->click();
    // Row 1 is the second entry and so team 2.
    EXPECT_EQ(chooser.ChosenTeamNos, std::vector<int>{2});
}

// The chooser from the keyboard alone: the arrows and Space choose a competitor and
// enable OK as a click does; Esc leaves nothing chosen.
TEST_F(ReportWindowTest, TheChooserWorksFromTheKeyboard)
{
    cCompetition& c = program.Event().competition;
    c.SetFormat(false, false, 2, 3);
    TeamChooser chooser(program.Event().result, c, program.registry);
    chooser.Initialise(false, false, false, false, "/html");
    frmChooseTeam dialog(chooser, t.ui);
    dialog.show();
    dialog.TeamList->setFocus();
    ASSERT_FALSE(dialog.OK->isEnabled());
    EXPECT_FALSE(dialog.OK->toolTip().isEmpty()) << "a greyed OK says why";
    QTest::keyClick(dialog.TeamList, Qt::Key_Down);
    QTest::keyClick(dialog.TeamList, Qt::Key_Down);
    QTest::keyClick(dialog.TeamList, Qt::Key_Space);
    // The row is read and not assumed, because where the arrows lead from an untouched list is up
    // to the list itself.
    const int row = dialog.TeamList->currentRow();
    ASSERT_GE(row, 0);
    ASSERT_TRUE(dialog.TeamList->item(row)->isSelected());
    EXPECT_TRUE(dialog.OK->isEnabled());
    EXPECT_TRUE(dialog.OK->toolTip().isEmpty());
    // Select None from the keyboard greys OK again, Select All enables it.
    dialog.SelectNone->setFocus();
    QTest::keyClick(dialog.SelectNone, Qt::Key_Space);
    // With nothing selected the list must be really empty before Select All is tried, or that step
    // would prove nothing.
    EXPECT_EQ(dialog.TeamList->selectedItems().size(), 0);
    dialog.SelectAll->setFocus();
    QTest::keyClick(dialog.SelectAll, Qt::Key_Space);
    EXPECT_EQ(dialog.TeamList->selectedItems().size(), dialog.TeamList->count());
    EXPECT_TRUE(dialog.OK->isEnabled());

    // Everything is selected at this point, so the empty list of teams below shows that Esc
    // discards a choice and does not just find none.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(chooser.Cancelled);
    EXPECT_TRUE(chooser.ChosenTeamNos.empty());

    // The chooser was left cancelled, so it is set up again before the next dialog.
    chooser.Initialise(false, false, false, false, "/html");
    frmChooseTeam again(chooser, t.ui);
    again.show();
    again.TeamList->setFocus();
    QTest::keyClick(again.TeamList, Qt::Key_Down);
    QTest::keyClick(again.TeamList, Qt::Key_Space);
    ASSERT_TRUE(again.OK->isEnabled());
    // The row counts from 0 and the teams from 1.
    const int chosen = again.TeamList->currentRow() + 1;
    again.OK->setFocus();
    QTest::keyClick(again.OK, Qt::Key_Space);
    EXPECT_FALSE(chooser.Cancelled);
    EXPECT_EQ(chooser.ChosenTeamNos, std::vector<int>{chosen});
}

TEST_F(ReportWindowTest, PersonalMovementCardsOpenTheChooserForCompetitors)
{
    cCompetition& c = program.Event().competition;
    c.SetMovement(1, 1, ThreeTableMitchell(program.Event(), program.registry, &window.state()));
    // The movement was put straight into the event, past the commands that would normally report
    // it. The state and the window therefore have to be told, or the menu items would still stand
    // as for an empty event.
    window.state().CompetitionFormatChange();
    window.state().SetMovementDependentMenus();
    window.Refresh();
    int shown = 0;
    // The handler plays the director while the dialog would be open. It has to end the dialog
    // itself and return its result, here through Cancel.
    t.dialogs.on<frmChooseTeam>("frmChooseTeam", [&](frmChooseTeam& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle(), "Select Competitor");
        EXPECT_TRUE(d.cbFontSize->isVisibleTo(&d));
        // Three tables make six pairs.
        EXPECT_EQ(d.TeamList->count(), 6);
        d.Cancel->click();
        return d.result();
    });
    for (const char* item : {"mnuExportPersonalMovement", "mnuMoveMakePersonal"}) {
        ASSERT_TRUE(window.action(item)->isEnabled()) << item;
        window.action(item)->trigger();
    }
    // Both menu items lead to the same chooser, once each.
    EXPECT_EQ(shown, 2);
}

TEST_F(ReportWindowTest, PersonalResultCardsOpenTheChooserForCompetitorsWithResults)
{
    program.Event().competition.SetMovement(1, 1,
                                            ThreeTableMitchell(program.Event(), program.registry, &window.state()));
    // Pairs 1 and 2 sit North-South against 4 and 5.
    Type(program.Event(), 1, 1, 4, 420);
    Type(program.Event(), 1, 2, 5, 450);
    int shown = 0;
    t.dialogs.on<frmChooseTeam>("frmChooseTeam", [&](frmChooseTeam& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle(), "Select Competitor");
        EXPECT_FALSE(d.cbFontSize->isVisibleTo(&d));
        // The folder is set before OK, which takes it over along with the selection.
        d.DestFolder->setText(t.root());
        d.SelectAll->click();
        d.OK->click();
        return d.result();
    });
    t.prompter.expect("pairs Report Completed", "pairs report produced in " + t.root() + "/ScoreCardIndex.htm",
                      MsgAnswer::No);
    window.action("mnuExportPersonalCards")->trigger();
    t.prompter.verifyDone();
    EXPECT_EQ(shown, 1);
    for (const char* page : {"/Pair_1.htm", "/Pair_5.htm", "/ScoreCardIndex.htm"})
        EXPECT_TRUE(QFile::exists(t.root() + page)) << page;
}

TEST_F(ReportWindowTest, TeamResultReportsWriteEachChosenTeamsPageAndTheIndex)
{
    EventModel& event = program.Event();
    event.competition.SetFormat(false, false, 2, 2);
    event.competition.SetMovement(1, 1, ThreeTableMitchell(event, program.registry, &window.state()));
    window.state().CompetitionFormatChange();
    window.Refresh();
    Type(event, 1, 1, 4, 420);
    Type(event, 1, 2, 5, 450);
    int shown = 0;
    // Kept apart from the handler, which calls it through a reference. The second half of the test
    // puts another choice in its place without registering the handler again.
    std::function<void(frmChooseTeam&)> choose = [&](frmChooseTeam& d) { d.SelectAll->click(); };
    t.dialogs.on<frmChooseTeam>("frmChooseTeam", [&](frmChooseTeam& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle(), "Select Team");
        d.DestFolder->setText(t.root());
        choose(d);
        d.OK->click();
        return d.result();
    });
    ASSERT_TRUE(window.action("mnuTeamResult")->isVisible());
    ASSERT_TRUE(window.action("mnuTeamResult")->isEnabled());
    EXPECT_FALSE(window.state().Menus.ItemsWithoutCommand().contains("mnuTeamResult"));
    t.prompter.expect("Teams Report Completed", "Teams report produced in " + t.root() + "/TeamReports.htm",
                      MsgAnswer::No);
    window.action("mnuTeamResult")->trigger();
    t.prompter.verifyDone();
    for (const char* page : {"/Team1.htm", "/Team2.htm", "/TeamReports.htm"})
        EXPECT_TRUE(QFile::exists(t.root() + page)) << page;

    // One team: its page alone, offered to view; no index.
    QFile::remove(t.root() + "/TeamReports.htm");
    // Both files are left from the first run. With them gone, finding Team2.htm and no index
    // afterwards can only be the work of the second.
    QFile::remove(t.root() + "/Team2.htm");
    choose = [](frmChooseTeam& d) {
        // Makes the second row current without selecting it, so the team is taken from the focused
        // entry.
        d.TeamList->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        d.TeamList->itemClicked(d.TeamList->item(1));
    };
    t.prompter.expect(" Report Completed", " report produced in " + t.root() + "/Team2.htm", MsgAnswer::No);
    window.action("mnuTeamResult")->trigger();
    t.prompter.verifyDone();
    EXPECT_TRUE(QFile::exists(t.root() + "/Team2.htm"));
    EXPECT_FALSE(QFile::exists(t.root() + "/TeamReports.htm"));
    EXPECT_EQ(shown, 2);
}

TEST_F(ReportWindowTest, TeamResultReportsDoNothingInAPairsEvent)
{
    program.Event().competition.SetMovement(1, 1,
                                            ThreeTableMitchell(program.Event(), program.registry, &window.state()));
    Type(program.Event(), 1, 1, 4, 420);
    t.dialogs.on<frmChooseTeam>("frmChooseTeam", [&](frmChooseTeam& d) {
        // The handler exists only to fail: if the chooser opened, the test would say so instead of
        // waiting in a dialog.
        ADD_FAILURE() << "no chooser in a pairs event";
        return d.result();
    });
    EXPECT_FALSE(window.action("mnuTeamResult")->isVisible());
    // Triggered although it is hidden, as a test that the command stays without effect when it is
    // reached by another way than the menu.
    window.action("mnuTeamResult")->trigger();
    EXPECT_TRUE(t.prompter.asked().empty());
}

TEST_F(ReportWindowTest, FullDetailsToTextFileWritesEveryBoardBeforeTheSummary)
{
    program.Event().competition.SetMovement(1, 1,
                                            ThreeTableMitchell(program.Event(), program.registry, &window.state()));
    Type(program.Event(), 1, 1, 4, 420);
    Type(program.Event(), 1, 2, 5, 450);
    Type(program.Event(), 2, 1, 4, 100);
    Type(program.Event(), 2, 2, 5, -50);
    // The anomalies are shown before this export is written. Accepting them lets it go on.
    t.dialogs.on("AnomaliesWindow", [](QDialog&) { return int(QDialog::Accepted); });
    const QString path = t.root() + "/full.txt";
    t.files.answer(path);
    t.prompter.expect("Quillmark", "Full result details save as text in " + path, MsgAnswer::OK);
    window.action("mnuExportFullText")->trigger();
    t.prompter.verifyDone();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    // The line end belongs to the search, so only a heading line matches and not "Board 20" or a
    // mention within a line.
    const qsizetype board2 = text.indexOf("Board 2\r\n");
    EXPECT_GT(text.indexOf("Board 1\r\n"), 0) << text.toStdString();
    EXPECT_GT(board2, 0);
    // Searched from board 2 onwards, because the word may also stand in the part before it.
    EXPECT_GT(text.indexOf("Score", board2), board2) << "the summary follows the boards";
}

}  // namespace
}  // namespace qm

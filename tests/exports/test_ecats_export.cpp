// The eCats return: the four files' lines, the refusals that write nothing, the
// failures, and the mail that hands the files to the mail program.

#include "program/exports/EcatsExport.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "program/exports/EcatsSettings.h"
#include "tests/exports/P2PFixture.h"
#include "tests/support/CodePageNames.h"

#include <QDir>
#include <QTemporaryDir>

#include <optional>

namespace qm {
namespace {

// The main window as the export sees it: the settings window answers with the
// values the test set, or is cancelled.
class FakeEcatsHost : public EcatsHost {
public:
    explicit FakeEcatsHost(ProgramContext& program) : program_(program) {}

    // Scores through a fresh EventScoring on the program's context, so it works on whichever event
    // is current.
    void ScoreUp() override { EventScoring(program_).ScoreUp(); }
    void ClearSectionFilter() override
    {
        // The filter is cleared before scoring, so that the scores cover all the sections again.
        program_.Event().result.SectionFilter = 0;
        ScoreUp();
    }
    void ShowPlayerNumbers() override { ++numbersShown; }
    // Answers in both ways the export could read: the return value and the Cancelled flag in the
    // settings.
    bool ShowEcatsSettings(EcatsSettings& settings) override
    {
        ++settingsShown;
        settings = values;
        // Set after the values are assigned, as the assignment would overwrite it.
        settings.Cancelled = cancel;
        return !cancel;
    }

    EcatsSettings values;
    bool cancel = false;
    // The two counters let a test tell how far an export got before it stopped.
    int numbersShown = 0;
    int settingsShown = 0;

private:
    ProgramContext& program_;
};

// Builds an event, runs the export against the fake host and reads back either the text of one
// file or the files in the folder. Each test changes host.values where its case needs other
// settings.
class EcatsTest : public P2PTest {
protected:
    EcatsTest()
    {
        EcatsSettings& s = host.values;
        s.folder = t.root() + QStringLiteral("/ecats");
        // The folder is made here so that the export does not stop to ask about it; the test of a
        // missing folder points the settings at another one.
        QDir().mkpath(s.folder);
        s.club = QStringLiteral("Anytown BC");
        s.town = QStringLiteral("Anytown");
        s.county = QStringLiteral("Kent");
        s.country = QStringLiteral("England");
        s.contact = QStringLiteral("Ann Lee");
        s.phone = QStringLiteral("01234 567890");
        s.email = QStringLiteral("ann@example.org");
        s.ecatsEmail = QStringLiteral("sims@example.org");
        // Given as text, as typed into the window; it comes out as a bare 7 in the club line and
        // the result lines.
        s.SetSessionText(QStringLiteral("7"));
        s.eventName = QStringLiteral("Sim Pairs");
    }

    // One physical board set: the movement's boards and the lines in box 0.
    void OneSet() { Seat()->boxForTables = 0; }
    void Line(int boardNo, int ns, int ew, qint16 score, const QString& contract = QString())
    {
        Add(boardNo, ns, ew, score, 1, contract, 0);
    }
    void Awarded(int boardNo, int ns, int ew, qint16 nsAward, qint16 ewAward)
    {
        // The two sides' awards come first and the other two places are marked as played.
        const std::array<qint16, 4> awards{nsAward, ewAward, award::kPlayed, award::kPlayed};
        // A line the board does not take fails here, instead of showing up later as a missing line
        // in a file.
        ASSERT_EQ(Board(boardNo, 1, 0).AddScore(ns, ew, nsscore::kAwarded, QString(), awards, true, 0, 0, 0, QString()),
                  boardcode::kStored);
    }
    EcatsSources Sources()
    {
        EcatsSources sources;
        // Taken at each call, so the sources follow the current event even after NewEvent has
        // replaced it.
        sources.event = &Event();
        sources.registry = &program.registry;
        sources.prompter = &t.prompter;
        sources.clock = &t.clock;
        sources.mailer = &t.mailer;
        sources.competitionDate = QDate(2012, 3, 5);
        sources.programVersion = QStringLiteral("0.1.0");
        return sources;
    }
    // A new exporter for every call, so nothing carries over from one to the next except through
    // the event, the settings and the host.
    EcatsExport Export() { return EcatsExport(Sources(), host); }
    // As the menu runs it: the settings asked, then the files written for the director.
    void Run()
    {
        // AskSettings gives no value when the export is refused or cancelled, and then nothing is
        // written.
        if (const std::optional<EcatsSettings> settings = Export().AskSettings())
            Export().WriteOutput(settings->folder, &*settings, true);
    }
    // Each line's fields after the empty first one; the line ends are checked apart.
    static std::vector<QStringList> Fields(const QString& text)
    {
        std::vector<QStringList> lines;
        // The last line ends in a line break too, so the split leaves an empty part at the end,
        // which is skipped.
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            EXPECT_TRUE(line.startsWith(u'\t')) << line.toStdString();
            // Drops the leading tab, so index 0 is the first real field and the indexes in the
            // tests count from there.
            lines.push_back(line.mid(1).split(u'\t'));
        }
        return lines;
    }
    // Sorted by name and with hidden files included, so a temporary file left behind would show as
    // well.
    QStringList Written() const { return QDir(host.values.folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QByteArray File(const char* name) const { return ReadWholeFile(host.values.folder + u'/' + QLatin1String(name)); }

    FakeEcatsHost host{program};
};

TEST_F(EcatsTest, TheClubLineCarriesTheEventAndTheSettings)
{
    OneSet();
    // This is the 3 in the line below. The 12 before it is the highest board number, as only two
    // boards have lines.
    Event().competition.SetDefaultBoardsPerSet(3);
    Line(1, 1, 2, 420, QStringLiteral("4SN="));
    Line(12, 3, 4, 450, QStringLiteral("4SN+1"));
    // Text stands in quotes, the empty field too, while the numbers are bare. The date is written
    // day first, and the version has QZ in front.
    const QString line = QStringLiteral(
        "\t1\t\"false\"\t12\t3\t\"false\"\t\"Anytown BC\"\t\"Anytown\"\t\"Kent\"\t"
        "\"England\"\t\"Ann Lee\"\t\"01234 567890\"\t\"\"\t\"ann@example.org\"\t"
        "\"false\"\t7\t\"QZ0.1.0\"\t\"05/03/2012\"\t\"Sim Pairs\"\r\n");
    EXPECT_EQ(Export().ClubText(host.values), line);

    // Double quotes typed into a box are dropped; the field stays quoted.
    host.values.contact = QStringLiteral("Ann \"Al\" Lee");
    // Index 9 is the contact, after the five leading fields and the club, town, county and
    // country.
    EXPECT_EQ(Fields(Export().ClubText(host.values)).front().at(9), "\"Ann Al Lee\"");

    // A date that cannot be read is today's.
    t.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    EcatsSources undated = Sources();
    // A null date makes the export turn to the clock, whose day is set to one that differs from
    // the competition's.
    undated.competitionDate = QDate();
    EXPECT_EQ(Fields(EcatsExport(undated, host).ClubText(host.values)).front().at(16), "\"14/12/2026\"");
    EXPECT_EQ(EcatsExport::EndText(), "\tEnd\r\n");
}

TEST_F(EcatsTest, ThePairsLinesGiveADirectionOnlyInAMitchell)
{
    Howell(0);
    Event().result.MakeSureCompetitorExists(1, false)->Player1Name = QStringLiteral("Ann Lee");
    const std::vector<QStringList> howell = Fields(Export().PairsText());
    ASSERT_EQ(howell.size(), 4u);
    // The third field is the pair's number, so the lines start with pair 1.
    EXPECT_EQ(howell[0].mid(0, 3), (QStringList{"0", "0", "1"}));
    EXPECT_EQ(howell[0].size(), 9);
    EXPECT_EQ(howell[0][4], "\"Ann Lee\"");
    for (const QStringList& pair : howell)
        EXPECT_EQ(pair[6], "\"\"") << "no direction outside a Mitchell";

    // The session ranked in halves, as its run records it.
    Event().result.SetMitchell(true);
    // The direction needs the mark on the session as well as the one on the results above.
    Event().result.SessionInfo(1).Mitchell = true;
    // Pair 1 sat North-South on both boards, pair 3 on one of them.
    const std::vector<QStringList> mitchell = Fields(Export().PairsText());
    EXPECT_EQ(mitchell[0][6], "\"NS\"");
    EXPECT_EQ(mitchell[1][6], "\"EW\"");
    // Index 2 is pair 3: sitting North-South on one board of two is not enough for NS, so it gets
    // EW.
    EXPECT_EQ(mitchell[2][6], "\"EW\"");
}

// The four lines come out board by board, in the order they were entered, so each index below
// belongs to one of the entries above it.
TEST_F(EcatsTest, TheResultLinesOfPlayedBoardsAndAwards)
{
    OneSet();
    Line(1, 1, 2, -420, QStringLiteral("4SE="));
    Line(1, 3, 4, 0, QStringLiteral("P"));
    Line(2, 1, 3, 100, QStringLiteral("zz"));
    // An award is a percentage added to kPercentZero, so this is 60 to pair 4 and 40 to pair 2.
    Awarded(2, 4, 2, award::kPercentZero + 60, award::kPercentZero + 40);
    Score();
    // ResultsText reports through this argument that an award could not be expressed; here none is
    // of that kind.
    bool minor = false;
    const std::vector<QStringList> lines = Fields(Export().ResultsText(host.values, minor));
    EXPECT_FALSE(minor);
    ASSERT_EQ(lines.size(), 4u);
    // Board 1, NS -420: 4S by East making 10.
    EXPECT_EQ(lines[0].mid(0, 12),
              (QStringList{"0", "\"\"", "\"\"", "1", "1", "2", "0", "420", "0", "\"4S\"", "\"10\"", "\"E\""}));
    // Index 14 is the award code, empty for a played board, and the 7 after it is the session from
    // the settings.
    EXPECT_EQ(lines[0].mid(14), (QStringList{"\"\"", "7", "0", "0"}));
    EXPECT_EQ(lines[0].size(), 18);
    // Passed out: nothing to either side.
    EXPECT_EQ(lines[1].mid(6, 2), (QStringList{"0", "0"}));
    // A contract that does not read.
    EXPECT_EQ(lines[2].mid(6, 6), (QStringList{"100", "0", "0", "\"\"", "\"0\"", "\"\""}));
    // The award: zeros for the scores and points, the code for the percentages.
    EXPECT_EQ(lines[3], (QStringList{"0", "\"\"", "\"\"", "2", "4", "2", "0", "0", "0", "\"\"", "\"\"", "\"\"", "0",
                                     "0", "\"A6040\"", "7", "0", "0"}));
}

TEST_F(EcatsTest, AwardCodesGiveEachPercentageAtLeastTwoDigits)
{
    const struct {
        const char* name;
        int ns;
        int ew;
        // Padding goes up to two digits and no further: 5 becomes 05, 0 becomes 00, and 100 keeps
        // its three, which makes A10000 for 100 and 0.
        const char* code;
    } cases[] = {{"sixty-forty", 60, 40, "\"A6040\""}, {"all", 100, 0, "\"A10000\""}, {"few", 5, 95, "\"A0595\""}};
    for (const auto& c : cases) {
        // The cases share one event, so each starts from cleared results and sets its board set up
        // again.
        Event().result.Clear(true);
        OneSet();
        Line(1, 1, 2, 420, QStringLiteral("4SN="));
        // The sum is an int, while the award is stored in 16 bits, hence the cast.
        Awarded(1, 3, 4, static_cast<qint16>(award::kPercentZero + c.ns),
                static_cast<qint16>(award::kPercentZero + c.ew));
        Score();
        bool minor = false;
        const std::vector<QStringList> lines = Fields(Export().ResultsText(host.values, minor));
        ASSERT_EQ(lines.size(), 2u) << c.name;
        // Index 1 is the awarded line, after the played one.
        EXPECT_EQ(lines[1][14], c.code) << c.name;
    }
}

TEST_F(EcatsTest, ALineNotPlayedIsLeftOutAndOnlyASecondSectionIsNamed)
{
    OneSet();
    Line(1, 1, 2, 420, QStringLiteral("4SN="));
    // The line stays on the board with a special score instead of points, and the export must tell
    // it from a score of 0, which is a passed-out board.
    Line(1, 3, 4, nsscore::kNotPlayed);
    bool minor = false;
    const std::vector<QStringList> one = Fields(Export().ResultsText(host.values, minor));
    ASSERT_EQ(one.size(), 1u) << "the line not played writes nothing";
    // Index 2 is the section, the field that is filled only when there is more than one.
    EXPECT_EQ(one[0][2], "\"\"") << "one section names none";

    Event().result.Clear(true);
    TwoSections();
    const std::vector<QStringList> two = Fields(Export().ResultsText(host.values, minor));
    ASSERT_EQ(two.size(), 4u);
    // The first and the last line are checked, one from each section, since the lines come out
    // section by section.
    EXPECT_EQ(two[0][2], "\"A\"");
    EXPECT_EQ(two[3][2], "\"B\"");
}

// Each case breaks one rule and must be refused by both roads: the menu's, which shows the text in
// a message, and the direct one, which raises it as an error.
TEST_F(EcatsTest, RefusalsWriteNothing)
{
    const struct {
        const char* name;
        std::function<void()> arrange;
        bool lines;  // the arrangement follows two played lines
        const char* title;
        const char* text;
    } cases[] = {
        {"individual", [this] { Event().competition.SetFormat(true, false, 0, 0); }, false, "Not a pairs competition",
         "The eCats scoring system does not support individual competitions."},
        {"imps", [this] { Event().result.SetScoring(ScoringMethod::kImps); }, true, "Not a pairs competition",
         "The eCats scoring system only supports pairs scoring."},
        {"two sessions",
         [this] {
             // A null pointer goes in; the test needs only the second session's existence, not its
             // contents.
             SessionPtr second;
             Event().competition.AddSession(second);
         },
         true, "More than one round", "You cannot export a multi-round competition to eCats."},
        {"two board sets",
         [this] {
             Event().competition.MakeSureSectionExists(1, 2);
             // A second section whose tables use another box is what makes a second physical board
             // set.
             Seat(1, 2, 1000)->boxForTables = 2;
         },
         true, "More than one physical board set",
         "You cannot export a competition which uses multiple physical board sets to eCats."},
        {"weighted", [this] { Awarded(2, 4, 2, award::kWeightedFirst, award::kPercentZero + 40); }, true, "eCats error",
         "eCats interface does not support weighted scores."},
        {"no results", [] {}, false, "Export Error", "No results to export"},
    };
    for (const auto& c : cases) {
        // A new event for each case, so one broken rule cannot hide the next. The main window has
        // to be attached again, since that is tied to the event.
        program.NewEvent();
        Event().competition.AttachMainWindow(&main);
        OneSet();
        // Cases whose rule is checked against results need some; the one without results must have
        // none, or it would not be refused.
        if (c.lines) {
            Line(1, 1, 2, 420, QStringLiteral("4SN="));
            Line(1, 3, 4, 450, QStringLiteral("4SN+1"));
            Line(2, 1, 3, 100);
        }
        c.arrange();
        t.prompter.expect(QString::fromLatin1(c.title), QString::fromLatin1(c.text), MsgAnswer::OK);
        Run();
        t.prompter.verifyDone();
        // Written without a window, the same refusal is raised.
        try {
            // No settings and no director are passed, so there is nobody to ask and the refusal
            // has to come as an exception.
            Export().WriteOutput(host.values.folder);
            // Reached only if nothing was raised; the failure is recorded and the loop goes on to
            // the next case.
            ADD_FAILURE() << c.name << ": the output was not refused";
        } catch (const Error& e) {
            EXPECT_EQ(e.description(), QString::fromLatin1(c.text)) << c.name;
        }
        // Still 0 after every case: a refusal comes before the numbers window and the settings
        // window, so the director does not fill in anything in vain.
        EXPECT_EQ(host.settingsShown, 0) << c.name;
        EXPECT_EQ(host.numbersShown, 0) << c.name;
        EXPECT_TRUE(Written().isEmpty()) << c.name;
    }
    EXPECT_TRUE(t.mailer.mails().empty());
}

TEST_F(EcatsTest, ASectionFilterIsClearedOnlyAtTheDirectorsWord)
{
    Howell(0);
    // Section 2 is picked, so the export would cover only a part of the event.
    Event().result.SectionFilter = 2;
    t.prompter.expect(QStringLiteral("Cancel section filter?"),
                      QStringLiteral("You cannot export a single section to eCats.  You can only do a full export."),
                      MsgAnswer::No);
    Run();
    EXPECT_EQ(Event().result.SectionFilter, 2);
    EXPECT_EQ(host.settingsShown, 0);

    // Yes leads on to the settings window, which is cancelled this time.
    host.cancel = true;
    t.prompter.expect(QStringLiteral("Cancel section filter?"), MsgAnswer::Yes);
    Run();
    // The filter stays cleared although the export was given up afterwards.
    EXPECT_EQ(Event().result.SectionFilter, 0);
    EXPECT_EQ(host.numbersShown, 1) << "the numbers window is shown whatever comes of it";
    EXPECT_EQ(host.settingsShown, 1);
    EXPECT_TRUE(Written().isEmpty()) << "a cancelled settings window writes nothing";
}

// Written without a window or a question, the files are those the director's road
// writes with the settings stored; one section shown among others is refused (the
// files hold the whole event), and the filter stays.
TEST_F(EcatsTest, TheOutputWritesTheWindowsFilesFromTheStoredSettings)
{
    Howell(0);
    // WriteOutput without settings reads the stored ones, so the values the fake window hands over
    // are stored too, and both roads work from the same data.
    host.values.Save(program.registry, QString());
    t.prompter.expect(QStringLiteral("Results Exported OK"), MsgAnswer::OK);
    Run();
    t.prompter.verifyDone();
    QTemporaryDir out;
    // A folder of its own keeps these files apart from the ones Run wrote to the settings' folder.
    Export().WriteOutput(out.path());
    const QStringList names{"c.txt", "p.txt", "r.txt", "e.txt"};
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files, QDir::Name), QStringList({"c.txt", "e.txt", "p.txt", "r.txt"}));
    // Compared byte for byte, so a difference in encoding or line ends counts as well.
    for (const QString& name : names)
        EXPECT_EQ(ReadWholeFile(out.path() + u'/' + name), File(name.toLatin1().constData())) << name.toStdString();

    Event().result.SectionFilter = 2;
    QTemporaryDir filtered;
    try {
        Export().WriteOutput(filtered.path());
        ADD_FAILURE() << "one section was written";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), "You cannot export a single section to eCats.  You can only do a full export.");
    }
    // The menu's road may clear the filter after asking; this one leaves it alone and refuses.
    EXPECT_EQ(Event().result.SectionFilter, 2);
    // The refusal comes before the first file is opened, so not even an empty one is left.
    EXPECT_TRUE(QDir(filtered.path()).isEmpty());
}

// Names and the club's settings with letters the code page lacks are written in their
// base letters, and a warning names each of them; those it has stay as they are.
TEST_F(EcatsTest, LettersTheCodePageLacksAreWrittenAsTheirBaseLetters)
{
    Howell(0);
    Event().result.MakeSureCompetitorExists(1, false)->Player1Name = QStringLiteral("\u0141ucja \u0141ak");
    // Mixes a letter that is kept with one that is not: the first word keeps its letters, and the
    // second loses the dot of its capital.
    Event().result.MakeSureCompetitorExists(1, false)->Player2Name = QStringLiteral("Zo\u00eb \u0130nce");
    host.values.town = QStringLiteral("\u0141\u00f3d\u017a");
    t.prompter.expect(QStringLiteral("Names written in other letters"), MsgAnswer::OK);
    t.prompter.expect(QStringLiteral("Results Exported OK"), MsgAnswer::OK);
    Run();
    QString warning;
    // The warning's text is taken from the messages already asked, because three names are looked
    // for in it and an expectation holds one text.
    for (const Message& m : t.prompter.asked())
        if (m.title == QStringLiteral("Names written in other letters"))
            warning = m.text;
    for (const QString& named :
         {QStringLiteral("\u0141ucja \u0141ak as Lucja Lak"), QStringLiteral("Zo\u00eb \u0130nce as Zo\u00eb Ince"),
          QStringLiteral("\u0141\u00f3d\u017a as Lodz")})
        EXPECT_TRUE(warning.contains(named)) << warning.toStdString();
    // A text that needed no change is not named in the warning.
    EXPECT_FALSE(warning.contains(QStringLiteral("Howell"))) << warning.toStdString();
    const QByteArray pairs = File("p.txt");
    EXPECT_TRUE(pairs.contains("\"Lucja Lak\"")) << pairs.toStdString();
    // The kept letter is the single byte EB, which shows that the file is in the code page and not
    // in UTF-8.
    EXPECT_TRUE(pairs.contains("Zo\xeb Ince")) << pairs.toStdString();
    // A question mark is the usual substitute for a letter an encoder cannot write, so one here
    // would mean a letter was lost.
    EXPECT_FALSE(pairs.contains('?')) << pairs.toStdString();
    EXPECT_TRUE(File("c.txt").contains("\"Lodz\"")) << File("c.txt").toStdString();
}

// Every character the code page holds in bytes 80 to 9F reaches the files as its byte,
// in a player's name and in the club's details alike.
TEST_F(EcatsTest, TheCodePagesOwnCharactersReachTheFilesAsTheirBytes)
{
    Howell(0);
    Event().result.MakeSureCompetitorExists(1, false)->Player1Name = codepage::DifferingName();
    host.values.club = codepage::DifferingName();
    // Only the closing message is expected: these characters are all in the code page, so there is
    // nothing to warn of.
    t.prompter.expect(QStringLiteral("Results Exported OK"), MsgAnswer::OK);
    Run();
    // The quotes around the bytes make sure the whole field matches and not just a part of it.
    const QByteArray quoted = '"' + codepage::DifferingNameBytes() + '"';
    // Shown in hexadecimal on a failure, since the bytes in question do not print as ASCII.
    EXPECT_TRUE(File("p.txt").contains(quoted)) << File("p.txt").toHex().toStdString();
    EXPECT_TRUE(File("c.txt").contains(quoted)) << File("c.txt").toHex().toStdString();
}

TEST_F(EcatsTest, TheFilesAreMailedInOrderToTheEcatsAddress)
{
    Howell(0);
    t.prompter.expect(QStringLiteral("Results Exported OK"),
                      QStringLiteral("Ecats Sims files c.txt, p.txt, r.txt and e.txt have been exported from folder ")
                          + host.values.folder
                          + QStringLiteral(" and handed to your mail program. Please check that all four files are "
                                           "attached to the message before you send it."),
                      MsgAnswer::OK);
    Run();
    // This list is in order of name, which puts e.txt second; the attachments below are in the
    // order of sending, where it comes last.
    EXPECT_EQ(Written(), (QStringList{"c.txt", "e.txt", "p.txt", "r.txt"}));
    EXPECT_EQ(File("e.txt"), "\tEnd\r\n");
    ASSERT_EQ(t.mailer.mails().size(), 1u);
    const RecordingMailer::Mail& mail = t.mailer.mails().front();
    EXPECT_EQ(mail.subject, "Bridge Results");
    EXPECT_EQ(mail.body, "Bridge Results Attached");
    EXPECT_EQ(mail.to, QStringList{"sims@example.org"});
    // The attachments are full paths in the order FilePaths gives, c, p, r and e, so the end
    // marker follows the data.
    EXPECT_EQ(mail.attachments, EcatsExport::FilePaths(host.values.folder));
    EXPECT_TRUE(mail.attachments.front().endsWith("/c.txt"));
    EXPECT_TRUE(mail.attachments.back().endsWith("/e.txt"));
}

TEST_F(EcatsTest, AFailedMailLeavesTheFilesAndSaysWhereToSendThem)
{
    Howell(0);
    const char* ending =
        ", attaching the above four files, in order for your results to be included in the competition.";
    // Makes the fake mailer report a failure, with the text a missing mail program would give.
    t.mailer.failure = QStringLiteral("xdg-email: no mail program");
    t.prompter.expect(QStringLiteral("Failed to send files to eCats"),
                      QStringLiteral("send an email to sims@example.org") + QLatin1String(ending), MsgAnswer::OK);
    Run();
    // The files are written before the mail is tried, so the director can still attach them by
    // hand as the message says.
    EXPECT_EQ(Written().size(), 4);

    // An address that could read as an option is a failure of its own: it never
    // reaches the mail program.
    host.values.ecatsEmail = QStringLiteral("-x@y");
    // The mailer would succeed now, so a failure can come only from the address.
    t.mailer.failure.clear();
    t.prompter.expect(QStringLiteral("Failed to send files to eCats"), QLatin1String(ending), MsgAnswer::OK);
    Run();
    // The one mail is the first attempt, which the fake records even though it failed; the second
    // attempt added none.
    EXPECT_EQ(t.mailer.mails().size(), 1u);
}

TEST_F(EcatsTest, AnAwardWithoutAPercentageIsAMinorErrorAndCancelKeepsTheFiles)
{
    OneSet();
    Line(1, 1, 2, 420, QStringLiteral("4SN="));
    Line(1, 3, 4, 450, QStringLiteral("4SN+1"));
    Line(2, 1, 3, 100);
    // An assigned award carries no percentage, so no code can be made for it.
    Awarded(2, 4, 2, award::kAssignedFirst + 5, award::kAssignedFirst + 5);
    Score();
    // The files exist when this is asked, and Cancel stops only the mailing.
    t.prompter.expect(QStringLiteral("Results Export Created with Minor Errors."),
                      QStringLiteral("have been exported to folder ") + host.values.folder, MsgAnswer::Cancel);
    Run();
    EXPECT_EQ(Written().size(), 4);
    EXPECT_TRUE(t.mailer.mails().empty());
    // Looks for pair 4 against pair 2, a sequence that no other line in this event has.
    EXPECT_FALSE(File("r.txt").contains("\t4\t2\t")) << "the award writes no line";
}

// The folder offered by default is the data folder, which a fresh home lacks: the
// director is asked to make it. No writes nothing; Yes makes it and goes on.
TEST_F(EcatsTest, AMissingFolderIsOfferedToBeMade)
{
    Howell(0);
    host.values.folder = t.root() + QStringLiteral("/Quillmark/data");
    const QString question = QStringLiteral("Folder:\n") + host.values.folder
                             + QStringLiteral("\ndoes not exist.  Would you like to create it?");
    t.prompter.expect(QStringLiteral("Folder not found"), question, MsgAnswer::No);
    // No ends the export before the folder is made, so there is no file and no mail.
    Run();
    EXPECT_FALSE(QFileInfo::exists(host.values.folder));
    EXPECT_TRUE(t.mailer.mails().empty());

    t.prompter.expect(QStringLiteral("Folder not found"), question, MsgAnswer::Yes);
    t.prompter.expect(QStringLiteral("Results Exported OK"), host.values.folder, MsgAnswer::OK);
    Run();
    // Yes carries on with the same run: the director does not have to start the export again.
    EXPECT_EQ(Written(), (QStringList{"c.txt", "e.txt", "p.txt", "r.txt"}));
    EXPECT_EQ(t.mailer.mails().size(), 1u);
}

// A file that cannot be made in a folder that is there is told, and nothing is mailed.
TEST_F(EcatsTest, AFileThatCannotBeMadeIsToldAndNothingIsMailed)
{
    Howell(0);
    // A folder that bears the first file's name stops the file from being made, and unlike file
    // permissions it does so for every user.
    QDir(host.values.folder).mkdir(QStringLiteral("c.txt"));
    t.prompter.expect(QStringLiteral("Failed to create output file."),
                      QStringLiteral("Failed to create file:\r\n\r\n") + host.values.folder
                          + QStringLiteral("/c.txt\r\n\r\nCheck that the folder exists."),
                      MsgAnswer::OK);
    Run();
    // The export stops at the first file that fails and does not go on to the others.
    EXPECT_FALSE(QFileInfo(host.values.folder + QStringLiteral("/p.txt")).exists());
    EXPECT_TRUE(t.mailer.mails().empty());
}

}  // namespace
}  // namespace qm

// What people read covers one span. Swiss pairs of six tables over three sessions,
// each session played from its own deal: the score cards a result page links cover the
// page's span, the standings after the session shown, as the cards of the event of
// those sessions alone do; the printed ranking says its span; and the documents of the
// whole event (the returns, a Swiss event's grid of every session, the personal cards)
// are the same whether or not a later session holding results was scored before they
// were asked for. Every menu item that writes a file or prints, run from its own action
// as the director runs it, writes what its registered output writes given the same
// choices.

#include "TwinFixture.h"
#include "TwoSectionEvening.h"

#include "platform/AppContext.h"
#include "program/competition/Competitor.h"
#include "program/exports/EcatsSettings.h"
#include "program/mainwindow/SectionPrinting.h"
#include "program/reports/PrintRunner.h"
#include "program/reports/PrintSurface.h"
#include "program/reports/PrintedResults.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/Text.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/reports/Report.h"
#include "program/reports/TeamChooser.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoreLine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace qm {
namespace {

// A file dialog answered with a file in one folder: "Report" with the dialog's own
// extension, or the name it offers.
class ChoosingFolder : public FileChooser {
public:
    explicit ChoosingFolder(QString folder) : folder_(std::move(folder)) {}
    QString choose(const FileRequest& request) override
    {
        const QString name = request.fileName.isEmpty() ? QStringLiteral("Report.") + request.defaultExtension
                                                        : QFileInfo(request.fileName).fileName();
        return QDir(folder_).filePath(name);
    }

private:
    QString folder_;
};

class ReportSpans : public TwinFixture {
protected:
    // Sessions 1 to `sessions` of the Swiss event, each drawn alike and dealt its own
    // results; each scored as it was played unless the last is left unscored. Then
    // `shown` is shown.
    void Play(int sessions, int shown, bool lastScored = true)
    {
        program.NewEvent();
        for (int session = 1; session <= sessions; ++session) {
            if (session == sessions && !lastScored) {
                SwissPairsSession(Event(), program.registry, &state, session, 200 + static_cast<quint64>(session));
                break;
            }
            SwissPairsSession(Event(), program.registry, &state, session, 200 + static_cast<quint64>(session));
            Settle();
            outputs.panes.views.ScoreAndRefresh();
        }
        Settle();
        state.mnuSessionSelect_Click(shown);
        outputs.panes.views.ScoreAndRefresh();
        ASSERT_EQ(Event().result.CurrentSession(), shown);
    }

    OutputParts Written(const QString& item) { return WriteOutput(state.Menus.commands, item); }

    // What a menu item's own action wrote, its windows left by OK, its chooser with
    // every competitor or team it offers chosen and a folder of its own, every file
    // dialog given a file there; with the choices the action ran the item's registered
    // output with, by competitor and team number (none when it never ran it).
    struct MenuRun {
        OutputParts files;
        std::optional<std::vector<int>> competitors;
        std::optional<std::vector<int>> teams;
        std::optional<MovementCardLayout> layout;
        std::optional<EcatsSettings> ecats;
        std::optional<PrintChoices> print;
        std::optional<SectionPrintSettings> sectionPrint;
        std::optional<cIntegerList> tables;
        int section = 0;
        QString fileName;
        QString folder;  // the output's target's
        bool ranOutput = false;
    };
    MenuRun RunFromMenu(const QString& item)
    {
        MenuRun run;
        CommandRegistry& commands = state.Menus.commands;
        const CommandOutput original = *commands.Output(item);
        commands.RegisterOutput(item, [&run, original](OutputTarget& target, const OutputChoices& choices) {
            run.ranOutput = true;
            run.folder = target.folder;
            if (choices.competitors) {
                run.competitors.emplace();
                for (const CompetitorPtr& c : *choices.competitors)
                    run.competitors->push_back(c->SectionAndNumber);
            }
            run.teams = choices.teams;
            if (choices.layout)
                run.layout = *choices.layout;
            if (choices.ecats)
                run.ecats = *choices.ecats;
            if (choices.print)
                run.print = *choices.print;
            if (choices.sectionPrint)
                run.sectionPrint = *choices.sectionPrint;
            if (choices.tables)
                run.tables = *choices.tables;
            run.section = choices.section;
            run.fileName = choices.fileName;
            original(target, choices);
        });
        const QString folder = t.root() + QStringLiteral("/chosen") + QString::number(++menuRuns_);
        EXPECT_TRUE(QDir().mkpath(folder));
        QStringList opened;
        outputs.windows.opened = &opened;
        outputs.windows.answerOk = true;
        outputs.windows.choose = [&folder](TeamChooser& chooser) {
            chooser.SelectAll();
            chooser.DestFolder = folder;
            return chooser.Ok();
        };
        printing->answer = [this](const cMovement& movement, bool tableCards) {
            return std::optional<SectionPrintSettings>(
                DefaultSectionPrintSettings(program.registry, Event(), movement, tableCards));
        };
        outputs.windows.printed.clear();
        const size_t sectionPrints = printing->printed.size();
        outputs.windows.ecats = [this, &folder](EcatsSettings& settings) {
            settings.Initialise(program.registry, folder);
            settings.folder = folder;
            settings.Cancelled = false;
            return true;
        };
        Services& services = t.app->services();
        std::unique_ptr<Prompter> prompter =
            std::exchange(services.prompter, std::make_unique<DismissingPrompter>(true));
        std::unique_ptr<FileChooser> files =
            std::exchange(services.fileChooser, std::make_unique<ChoosingFolder>(folder));
        const std::map<QString, QString> before = FilesUnder(t.root());
        try {
            commands.Find(item)->run();
        } catch (const Error& e) {
            run.files[QStringLiteral("raised")] = e.description();
        }
        services.prompter = std::move(prompter);
        services.fileChooser = std::move(files);
        outputs.windows.choose = nullptr;
        outputs.windows.ecats = nullptr;
        printing->answer = nullptr;
        // What it printed, to the program's printer or the section's.
        if (!outputs.windows.printed.isEmpty())
            run.files[QStringLiteral("print")] = outputs.windows.printed;
        if (printing->printed.size() > sectionPrints)
            run.files[QStringLiteral("print")] = printing->printed.back().texts.join(u'\n');
        outputs.windows.opened = nullptr;
        outputs.windows.answerOk = false;
        commands.RegisterOutput(item, original);
        // Every file the action wrote, wherever: by its name.
        for (const auto& [path, stamp] : FilesUnder(t.root()))
            if (const auto old = before.find(path);
                (old == before.end() || old->second != stamp) && !ProgramBookkeeping(path)) {
                OutputParts one;
                ReadFiles(QFileInfo(path).absolutePath(), one);
                run.files[QFileInfo(path).fileName()] = one[QFileInfo(path).fileName()];
            }
        return run;
    }

    // The registered output of item given the choices a menu run made, over the event
    // as it is now.
    OutputParts FromOutput(const QString& item, const MenuRun& run)
    {
        OutputChoices choices;
        if (run.competitors) {
            choices.competitors.emplace();
            for (const int number : *run.competitors)
                choices.competitors->push_back(Event().result.GetCompetitor(number, false));
        }
        choices.teams = run.teams;
        choices.layout = run.layout ? &*run.layout : nullptr;
        choices.ecats = run.ecats ? &*run.ecats : nullptr;
        choices.print = run.print ? &*run.print : nullptr;
        choices.sectionPrint = run.sectionPrint ? &*run.sectionPrint : nullptr;
        choices.tables = run.tables ? &*run.tables : nullptr;
        choices.section = run.section;
        choices.fileName = run.fileName;
        OutputParts parts = WriteOutputOf(*state.Menus.commands.Output(item), choices);
        parts.erase(QStringLiteral("text"));
        DropEmptyPrint(parts);
        return parts;
    }

    int menuRuns_ = 0;

    static void DropEmptyPrint(OutputParts& parts)
    {
        if (const auto print = parts.find(QStringLiteral("print")); print != parts.end() && print->second.isEmpty())
            parts.erase(print);
    }

    // Every menu item whose registered output writes a file or prints, over the event `play`
    // builds: where what its own action writes differs from its output given the same
    // choices, or the action wrote without running its output. Items in walked already
    // are passed over.
    std::map<QString, QStringList> MenuRoadDifferences(const std::function<void()>& play, QStringList& walked)
    {
        std::map<QString, QStringList> differences;
        const QStringList before = walked;
        for (const QString& item : state.Menus.commands.ItemsWithOutput()) {
            if (before.contains(item))
                continue;
            play();
            OutputParts alone = Written(item);
            alone.erase(QStringLiteral("text"));
            alone.erase(QStringLiteral("raised"));
            DropEmptyPrint(alone);
            if (alone.empty())
                continue;  // writes no file and prints nothing
            walked << item;
            play();
            const MenuRun run = RunFromMenu(item);
            play();
            const OutputParts output = FromOutput(item, run);
            QStringList found = TwinDifferences(output, run.files, Unchanged());
            if (!run.ranOutput)
                found.prepend(QStringLiteral("the menu's action wrote without its registered output"));
            else if (!found.isEmpty())
                found << QStringLiteral("(its output wrote into %1)").arg(run.folder);
            if (!found.isEmpty())
                differences[item] = found;
        }
        return differences;
    }
};

// Each card a result page links, with session 2 of three shown, is the card of the
// event of the first two sessions alone, whose page has the same standings: its rows,
// totals and closing line (which says it covers two sessions, and calls its
// percentage that of two sessions: it is not final). A card of the whole event names
// its span too.
TEST_F(ReportSpans, TheCardsAPageLinksCoverThePagesSpan)
{
    const auto cards = [this](int sessions) {
        Play(sessions, 2);
        SetTypeOptions(program.registry, Event().result.CurrentCompType(), kHtmlScoreCards, kHtmlScoreCards);
        OutputParts parts = Written(QStringLiteral("mnuExportHTML"));
        EXPECT_FALSE(parts.contains(QStringLiteral("raised"))) << parts[QStringLiteral("raised")].toStdString();
        OutputParts found;
        for (const auto& [name, text] : parts)
            if (text.contains(QStringLiteral("Scored ")))
                found[name] = text;
        return found;
    };
    const OutputParts twoOfThree = cards(3);
    const OutputParts alone = cards(2);
    ASSERT_EQ(twoOfThree.size(), 12u);
    const TwinMapping span = [](const QString& text) {
        return QString(text)
            .replace(QStringLiteral(", both sessions."), QStringLiteral(" after 2 sessions."))
            .replace(QStringLiteral("Final percentage:"), QStringLiteral("Percentage after 2 sessions:"));
    };
    const QStringList differences = TwinDifferences(alone, twoOfThree, span);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    for (const auto& [name, text] : twoOfThree)
        EXPECT_TRUE(text.contains(QRegularExpression(
            QStringLiteral("off 8 boards after 2 sessions\\.  Percentage after 2 sessions: \\d+\\.\\d\\d%"))))
            << name.toStdString();
    for (const auto& [name, text] : alone)
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("off 8 boards, both sessions\\."))))
            << name.toStdString();
}

// Full Details to Text file of the three sessions, whichever is shown, lists every
// session's travellers, each session's under its name: the boards each session plays
// again are never read as one board's lines. The grid and the ranking lists that end it
// say the session they are of.
TEST_F(ReportSpans, TheFullDetailsNameEverySessionsTravellers)
{
    static const QRegularExpression heading(QStringLiteral("^([1-9])(?:st|nd|rd|th) Session$"));
    static const QRegularExpression board(QStringLiteral("^Board (\\d+)"));
    static const QRegularExpression gridHeading(QStringLiteral("^\\s*\\|\\s*(.*), Board:"));
    for (const int shown : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "session " << shown << " shown");
        Play(3, shown);
        // The boards each session played, from the event.
        std::map<int, std::set<int>> played;
        for (const BoardPtr& b : *Event().result.AllBoards)
            if (BoardOf(*b).ScoreLines() > 0)
                played[b->SessionNo()].insert(b->boardNo());
        ASSERT_EQ(played.size(), 3u);
        OutputParts parts = Written(QStringLiteral("mnuExportFullText"));
        parts.erase(QStringLiteral("text"));
        parts.erase(QStringLiteral("print"));
        ASSERT_EQ(parts.size(), 1u);
        const QString& text = parts.begin()->second;
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        std::map<int, std::set<int>> named;
        int session = 0;
        qsizetype at = 0;
        for (; at < lines.size() && !gridHeading.match(lines[at]).hasMatch(); ++at) {
            if (const QRegularExpressionMatch m = heading.match(lines[at]); m.hasMatch()) {
                EXPECT_GT(m.captured(1).toInt(), session) << "sessions out of order";
                session = m.captured(1).toInt();
            } else if (const QRegularExpressionMatch b = board.match(lines[at]); b.hasMatch()) {
                ASSERT_NE(session, 0) << "a board under no session:\n" << text.toStdString();
                EXPECT_TRUE(named[session].insert(b.captured(1).toInt()).second)
                    << "board " << b.captured(1).toStdString() << " twice under session " << session;
            }
        }
        EXPECT_EQ(named, played) << text.toStdString();
        // The grids and the lists after the travellers: those of the sessions up to the
        // one shown (a Swiss event's last gives the grid of every session), each saying so.
        QStringList grids;
        QStringList expected;
        for (qsizetype i = at; i < lines.size(); ++i)
            if (const QRegularExpressionMatch m = gridHeading.match(lines[i]); m.hasMatch())
                grids << m.captured(1);
        for (int s = 1; s <= shown; ++s)
            expected << (s == 3 ? QStringLiteral("All Sessions") : SessionTitle(s, false));
        EXPECT_EQ(grids, expected) << text.toStdString();
        const QString after = lines.mid(at).join(u'\n');
        EXPECT_TRUE(after.contains(SessionTitle(shown, false))) << after.toStdString();
        for (int other = shown + 1; other <= 3; ++other)
            EXPECT_FALSE(after.contains(SessionTitle(other, false))) << after.toStdString();
    }
}

// The printed results of an event of several sessions say the span of their ranking:
// the standings after the session shown.
TEST_F(ReportSpans, ThePrintedRankingSaysItsSpan)
{
    for (const int shown : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "session " << shown << " shown");
        Play(3, shown);
        const QStringList printed = Written(QStringLiteral("mnuPrint"))[QStringLiteral("print")].split(u'\n');
        const QString title = shown == 1 ? QStringLiteral("Ranking after 1 session")
                                         : QStringLiteral("Ranking after %1 sessions").arg(shown);
        EXPECT_EQ(printed.count(title), 1) << printed.join(u'\n').toStdString();
    }
    // An event of one session needs no such line.
    Play(1, 1);
    const QString printed = Written(QStringLiteral("mnuPrint"))[QStringLiteral("print")];
    EXPECT_FALSE(printed.contains(QStringLiteral("Ranking after"))) << printed.toStdString();
}

// A later session entered but never scored: every document of the whole event is
// written as it is once that session is scored (no pair unplaced, no board of it at no
// points), and the session shown stays shown, its lists as they were.
TEST_F(ReportSpans, AWholeEventDocumentScoresEverySessionHoldingResults)
{
    // The return as Export, the upload and the slave copy's report at every save write
    // it; the return and the results service's document as the menus' outputs (one
    // writer); a Swiss event's text report with its grid of every session; the cards.
    const auto returnFile = [this] {
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Report.xml"));
        EXPECT_TRUE(outputs.p2p.WriteReport(file, false, true));
        QFile report(file);
        EXPECT_TRUE(report.open(QIODevice::ReadOnly));
        return OutputParts{{QStringLiteral("Report.xml"), QString::fromUtf8(report.readAll())}};
    };
    std::map<QString, std::function<OutputParts()>> documents{{QStringLiteral("the return's file"), returnFile}};
    for (const char* item : {"mnuExportP2P", "mnuExportText", "mnuExportPersonalCards"})
        documents[QString::fromLatin1(item)] = [this, item] { return Written(QString::fromLatin1(item)); };

    std::map<QString, OutputParts> scored;
    Play(3, 1);
    for (const auto& [name, write] : documents)
        scored[name] = write();
    const OutputParts sessionList = Written(QStringLiteral("mnuExportClipboard"));
    const QString& report = scored[QStringLiteral("the return's file")][QStringLiteral("Report.xml")];
    ASSERT_TRUE(report.contains(QStringLiteral("<PLACE>")));
    ASSERT_FALSE(report.contains(QStringLiteral("<PLACE>0</PLACE>")));

    for (const auto& [name, write] : documents) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NO_FATAL_FAILURE(Play(3, 1, false));
        const QStringList differences = TwinDifferences(scored[name], write(), Unchanged());
        EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
        EXPECT_EQ(Event().result.CurrentSession(), 1);
        EXPECT_TRUE(TwinDifferences(sessionList, Written(QStringLiteral("mnuExportClipboard")), Unchanged()).isEmpty());
    }
}

// A pair that sits North-South in session 1 and East-West in session 2 played both ways
// over the event: the return, written as one unit for the whole event, names no
// direction for it, and is the same whichever session is shown.
TEST_F(ReportSpans, AWholeEventReturnNamesTheDirectionOfTheWholeEvent)
{
    const auto written = [this](int shown) {
        Play(2, 2);
        // Session 2's first match with its seats turned: its pairs sit the other way.
        std::vector<cBoard*> boards;
        for (const BoardPtr& b : *Event().result.AllBoards)
            if (b->SessionNo() == 2)
                boards.push_back(&BoardOf(*b));
        EXPECT_FALSE(boards.empty());
        const qint16 turned = boards.front()->ScoreLine(1)->NS();
        for (cBoard* board : boards)
            for (int line = 1; line <= board->ScoreLines(); ++line)
                if (const ScoreLinePtr score = board->ScoreLine(line); score->Contains(turned, false)) {
                    const qint16 ns = score->NS();
                    score->SetNS(score->EW);
                    score->EW = ns;
                }
        outputs.panes.views.ScoreAndRefresh();
        state.mnuSessionSelect_Click(shown);
        outputs.panes.views.ScoreAndRefresh();
        OutputParts parts = Written(QStringLiteral("mnuExportP2P"));
        EXPECT_FALSE(parts.contains(QStringLiteral("raised"))) << parts[QStringLiteral("raised")].toStdString();
        parts.erase(QStringLiteral("text"));
        parts.erase(QStringLiteral("print"));
        return std::make_pair(parts, turned);
    };
    const auto [first, turned] = written(1);
    const OutputParts second = written(2).first;
    const QStringList differences = TwinDifferences(first, second, Unchanged());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();

    // The turned pair has no direction; a pair that kept its seats has its own.
    ASSERT_EQ(first.size(), 1u);
    const QString& report = first.begin()->second;
    const QRegularExpression pair(QStringLiteral("<PAIR[^>]*>\\s*<PAIR_NUMBER>(\\d+)</PAIR_NUMBER>(.*?)</PAIR>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    int directions = 0;
    int pairs = 0;
    for (const QRegularExpressionMatch& m : pair.globalMatch(report)) {
        ++pairs;
        const bool named = m.captured(2).contains(QStringLiteral("<DIRECTION>"));
        directions += named ? 1 : 0;
        if (m.captured(1).toInt() == turned)
            EXPECT_FALSE(named) << m.captured(0).toStdString();
    }
    EXPECT_EQ(pairs, 12);
    EXPECT_EQ(directions, 10) << report.toStdString();
}

// Every menu item that writes a file or prints, run from its own action as the director
// runs it (everyone chosen, every window left by OK as it opens), writes byte for byte
// what its registered output writes given the same choices: the three-session event's
// last session holding results not yet scored, the first shown; what refuses such an
// event, over one of a single session. The cards of the whole event cover all three
// sessions.
TEST_F(ReportSpans, EveryMenuItemWritesWhatItsRegisteredOutputWrites)
{
    QStringList walked;
    const auto differences = MenuRoadDifferences([this] { Play(3, 1, false); }, walked);
    EXPECT_TRUE(differences.empty()) << Describe(differences);
    // What refuses an event of three sessions (the eCats files) is walked over one of a
    // single session.
    const auto single = MenuRoadDifferences([this] { Play(1, 1); }, walked);
    EXPECT_TRUE(single.empty()) << Describe(single);
    for (const char* item : {"mnuExportPersonalCards", "mnuExportHTML", "mnuExportText", "mnuExportP2P",
                             "mnuExportEcats", "mnuPrint", "mnuMovePrint"})
        EXPECT_TRUE(walked.contains(QString::fromLatin1(item))) << item << ": " << walked.join(u' ').toStdString();

    // From the menu, every card covers the whole event: 12 boards over 3 sessions.
    Play(3, 1, false);
    const MenuRun cards = RunFromMenu(QStringLiteral("mnuExportPersonalCards"));
    int written = 0;
    for (const auto& [name, text] : cards.files) {
        if (!text.contains(QStringLiteral("Scored ")))
            continue;
        ++written;
        EXPECT_TRUE(text.contains(QStringLiteral("off 12 boards, all 3 sessions."))) << name.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("off 8 boards"))) << name.toStdString();
    }
    EXPECT_EQ(written, 12);
}

// With session 2 of three shown, the print and the lists carry the standings after
// session 2: what the event of the first two sessions alone gives, where the final
// ranking is the ranking so far. (A report's grid differs by its span: every session's
// in the whole event's, the session's own in part of it.)
TEST_F(ReportSpans, WithTheSecondOfThreeShownEachListIsThatOfTwoSessions)
{
    const QStringList items{"mnuPrint", "mnuViewPositions"};
    const TwinMapping soFar = [](const QString& text) {
        // The longer title takes five of the blanks that pad it.
        return QString(text).replace(QStringLiteral("Final ranking     "), QStringLiteral("Cumulative ranking"));
    };
    Play(2, 2);
    std::map<QString, OutputParts> alone;
    for (const QString& item : items)
        alone[item] = Written(item);
    Play(3, 2);
    std::map<QString, QStringList> differences;
    for (const QString& item : items)
        if (const QStringList found = TwinDifferences(alone[item], Written(item), soFar); !found.isEmpty())
            differences[item] = found;
    EXPECT_TRUE(differences.empty()) << Describe(differences);

    // A print that carries the whole event's totals under the span of two sessions is
    // found.
    CommandRegistry& commands = state.Menus.commands;
    const QString print = QStringLiteral("mnuPrint");
    const CommandOutput original = *commands.Output(print);
    commands.RegisterOutput(print, PlantedOutput(original, [this, original](OutputParts& parts) {
                                state.mnuSessionSelect_Click(3);
                                outputs.panes.views.ScoreAndRefresh();
                                const QString whole = WriteOutputOf(original)[QStringLiteral("print")];
                                state.mnuSessionSelect_Click(2);
                                outputs.panes.views.ScoreAndRefresh();
                                parts[QStringLiteral("print")] =
                                    QString(whole).replace(QStringLiteral("Ranking after 3 sessions"),
                                                           QStringLiteral("Ranking after 2 sessions"));
                            }));
    const QStringList planted = TwinDifferences(alone[print], Written(print), soFar);
    commands.RegisterOutput(print, original);
    EXPECT_FALSE(planted.isEmpty());
}

// The return of Swiss pairs is one unit of the whole event, every pair's boards and
// totals over every session, whichever session is shown.
TEST_F(ReportSpans, TheSwissPairsReturnIsTheWholeEventWhicheverSessionIsShown)
{
    Play(3, 3);
    const OutputParts whole = Written(QStringLiteral("mnuExportP2P"));
    ASSERT_TRUE(whole.contains(QStringLiteral("Report.xml")));
    for (const int shown : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "session " << shown << " shown");
        Play(3, shown);
        const QStringList differences = TwinDifferences(whole, Written(QStringLiteral("mnuExportP2P")), Unchanged());
        EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    }
}

// A menu item whose action writes its file itself, not through its registered output,
// is found, though the output would write the same bytes.
// A file written, and a print run on the printer, by a menu action that asks its window
// and then writes on its own, its registered output writing the same.
TEST_F(ReportSpans, AMenuActionWritingAroundItsOutputIsFound)
{
    const QString cards = QStringLiteral("mnuScratchCards");
    const auto write = [](const QString& folder) {
        QFile file(QDir(folder).filePath(QStringLiteral("Cards.htm")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>cards</p>\r\n");
    };
    state.Menus.commands.Register({cards, QStringLiteral("Scratch"), {}, [this, write] {
                                       TeamChooser chooser(Event().result, Event().competition, program.registry);
                                       chooser.Initialise(true, false, false, false, QString());
                                       if (outputs.windows.ChooseTeams(chooser))
                                           write(chooser.DestFolder);
                                   }});
    state.Menus.commands.RegisterOutput(cards,
                                        [write](OutputTarget& target, const OutputChoices&) { write(target.folder); });

    class ScratchPrint : public PrintJob {
    public:
        void Print(PrintSurface& surface) override
        {
            surface.Print(QStringLiteral("Scratch results"));
            surface.EndDoc();
        }
    };
    const QString print = QStringLiteral("mnuScratchPrint");
    state.Menus.commands.Register({print, QStringLiteral("Scratch print"), {}, [this] {
                                       if (!outputs.windows.AskPrintInfo(program.printSettings))
                                           return;
                                       ScratchPrint job;
                                       outputs.windows.Runner().Run(QString(), job);
                                   }});
    state.Menus.commands.RegisterOutput(
        print, [](OutputTarget& target, const OutputChoices&) { ScratchPrint().Print(target.print); });

    QStringList walked;
    const auto differences = MenuRoadDifferences([this] { Play(2, 1); }, walked);
    for (const QString& item : {cards, print}) {
        ASSERT_TRUE(differences.contains(item)) << item.toStdString() << ": " << Describe(differences);
        EXPECT_EQ(differences.at(item).front(),
                  QStringLiteral("the menu's action wrote without its registered output"));
    }
}

}  // namespace
}  // namespace qm

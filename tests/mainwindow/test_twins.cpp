// The twin harness: an event whose second section has its own names and deal of results
// gives, for the second section shown, every output the command registry names as the
// same section's played alone, turned into the second's. The
// registry's outputs are found from the code; every report command must have one.

#include "TwinSectionsFixture.h"

#include "platform/AppContext.h"
#include "platform/Interaction.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace qm {
namespace {

// File and folder choosers cancelled, each request recorded.
class CancellingChoosers : public FileChooser, public FolderChooser {
public:
    QString choose(const FileRequest& request) override
    {
        if (request.mode == FileRequest::Mode::Save)
            saves << request.title;
        return {};
    }
    QString chooseFolder(const QString& title, const QString&) override
    {
        folders << title;
        return {};
    }
    QStringList saves;
    QStringList folders;
};

// The commands that reach a writer's seam without writing an output of the event shown
// (a file of the event itself, a setting, a check), each with why; any other command
// that writes declares its output.
const std::map<QString, QString>& WritersWithoutOutput()
{
    static const std::map<QString, QString> kNoOutput{
        {QStringLiteral("mnuSave"), QStringLiteral("the results file: the event itself")},
        {QStringLiteral("mnuSaveAs"), QStringLiteral("the results file: the event itself")},
        {QStringLiteral("mnuSetAutosave"), QStringLiteral("chooses the folder of the auto-saves: a setting")},
        {QStringLiteral("mnuToolsSwitch"), QStringLiteral("chooses the folder a database is read from")},
        {QStringLiteral("mnuCheckEBU"), QStringLiteral("checks the players' numbers in a window of its own")},
        {QStringLiteral("mnuCompP2P"), QStringLiteral("edits the returns' report information, a setting of the event")},
    };
    return kNoOutput;
}

// A command run as the director runs it, with every question and chooser cancelled,
// traced through the seams a report writes by: a print window or the printer, a
// report's window, a file or folder to save into, the clipboard, an e-mail, a list
// shown in a box (no icon, OK alone, more than one line), and a file written with no
// box into any folder of the program's, the process's current folder or the user's
// home (every one is listed before and after). The current folder and the home are
// folders of the trace's own while it lasts, so that nothing another program writes
// in the real ones is taken for the command's.
class CommandTrace {
public:
    CommandTrace(TestContext& t, FakeSectionPrinting& printing, CommandRegistry& commands, TwinOutputCommands& outputs)
        : t_(t), printing_(printing), commands_(commands), services_(t.app->services()), outputs_(outputs),
          root_(t.root())
    {
        Services& services = services_;
        auto prompter = std::make_unique<DismissingPrompter>();
        asked_ = prompter.get();
        auto files = std::make_unique<CancellingChoosers>();
        chosen_ = files.get();
        auto folders = std::make_unique<CancellingChoosers>();
        chosenFolders_ = folders.get();
        kept_.prompter = std::exchange(services.prompter, std::move(prompter));
        kept_.fileChooser = std::exchange(services.fileChooser, std::move(files));
        kept_.folderChooser = std::exchange(services.folderChooser, std::move(folders));
        outputs.windows.opened = &windows_;
        keptFolder_ = QDir::currentPath();
        keptHome_ = qgetenv("HOME");
        for (const char* own : {"trace-current", "trace-home"})
            QDir(root_).mkpath(QString::fromLatin1(own));
        QDir::setCurrent(QDir(root_).filePath(QStringLiteral("trace-current")));
        qputenv("HOME", QFile::encodeName(QDir(root_).filePath(QStringLiteral("trace-home"))));
    }
    ~CommandTrace()
    {
        QDir::setCurrent(keptFolder_);
        qputenv("HOME", keptHome_);
        outputs_.windows.opened = nullptr;
        services_.prompter = std::move(kept_.prompter);
        services_.fileChooser = std::move(kept_.fileChooser);
        services_.folderChooser = std::move(kept_.folderChooser);
    }
    CommandTrace(const CommandTrace&) = delete;
    CommandTrace& operator=(const CommandTrace&) = delete;

    // What the command wrote, each seam once; empty when it wrote nothing.
    QStringList Run(const QString& item)
    {
        windows_.clear();
        chosen_->saves.clear();
        chosenFolders_->folders.clear();
        asked_->asked.clear();
        t_.clipboard.setText(QString());
        const size_t mails = t_.mailer.mails().size();
        const size_t printed = printing_.printed.size() + static_cast<size_t>(printing_.asked);
        const std::map<QString, QString> before = FilesAnywhere(root_);
        try {
            commands_.Find(item)->run();
        } catch (const Error&) {
            // stopped before it wrote: what it wrote so far is judged
        }
        QStringList wrote = windows_;
        wrote << chosen_->saves << chosenFolders_->folders;
        if (printing_.printed.size() + static_cast<size_t>(printing_.asked) > printed)
            wrote << QStringLiteral("the section's print");
        if (!t_.clipboard.text().isEmpty())
            wrote << QStringLiteral("the clipboard");
        if (t_.mailer.mails().size() > mails)
            wrote << QStringLiteral("an e-mail");
        for (const Message& message : asked_->asked)
            if (message.icon == MsgIcon::None && message.buttons == MsgButtons::OK
                && message.text.trimmed().contains(u'\n'))
                wrote << QStringLiteral("a box of text");
        for (const auto& [path, stamp] : FilesAnywhere(root_))
            if (const auto old = before.find(path);
                (old == before.end() || old->second != stamp) && !ProgramBookkeeping(path))
                wrote << QStringLiteral("the file ") + QDir(root_).relativeFilePath(path);
        return wrote;
    }

private:
    TestContext& t_;
    FakeSectionPrinting& printing_;
    CommandRegistry& commands_;
    Services& services_;
    TwinOutputCommands& outputs_;
    QString root_;
    QString keptFolder_;
    QByteArray keptHome_;
    Services kept_;
    DismissingPrompter* asked_ = nullptr;
    CancellingChoosers* chosen_ = nullptr;
    CancellingChoosers* chosenFolders_ = nullptr;
    QStringList windows_;
};

// Every command on the menus, each over the event as built, traced as CommandTrace
// traces it: one that writes declares its output where it is registered; nothing is
// known from its menu or caption.
TEST_F(TwinSections, EveryCommandThatWritesDeclaresItsOutput)
{
    BuildTwins({"letters", 0}, true);
    QStringList items;
    const std::function<void(const std::vector<MenuItem>&)> collect = [&](const std::vector<MenuItem>& menu) {
        for (const MenuItem& item : menu)
            if (item.submenu)
                collect(item.items);
            else if (!item.separator && state.Menus.HasCommand(item.name) && state.Menus.ShownEnabled(item))
                items << item.name;
    };
    collect(state.Menus.menus);
    CommandTrace trace(t, *printing, state.Menus.commands, outputs);
    QStringList undeclared;
    QStringList writers;
    for (const QString& item : items) {
        // The wireless start asks through the tables' session's own seams; its output
        // is declared and compared by its own twin test.
        if (item == QStringLiteral("mnuWirelessStart"))
            continue;
        SCOPED_TRACE(item.toStdString());
        // Each command over the event as built: one before it may have changed it.
        program.NewEvent();
        BuildTwins({"letters", 0}, true);
        const QStringList wrote = trace.Run(item);
        if (wrote.isEmpty())
            continue;
        writers << item;
        if (!state.Menus.commands.Output(item) && !WritersWithoutOutput().contains(item))
            undeclared << item + QStringLiteral(" (") + wrote.join(QStringLiteral(", ")) + u')';
    }
    EXPECT_TRUE(undeclared.isEmpty()) << "writes with no output declared: "
                                      << undeclared.join(QStringLiteral("; ")).toStdString();
    // The trace sees the writers of every kind.
    for (const char* writer : {"mnuPrint", "mnuMovePrint", "mnuExportHTML", "mnuExportClipboard", "mnuMoveWho"})
        EXPECT_TRUE(writers.contains(QString::fromLatin1(writer))) << writer << " " << writers.join(u' ').toStdString();
}

// A report that writes its file without a box, asking nothing, is seen by the trace,
// wherever it lands: the event's folder, the process's current folder (a name given
// without a folder) or the user's home; declared, it is no longer undeclared.
TEST_F(TwinSections, AFileWrittenWithoutABoxIsSeen)
{
    BuildTwins({"letters", 0}, true);
    ASSERT_TRUE(QDir().mkpath(state.DefaultDirectory));
    // Where each file goes, asked as the command runs (the home is the trace's then).
    const std::vector<std::pair<const char*, std::function<QString()>>> folders{
        {"the event's folder", [this] { return state.DefaultDirectory; }},
        {"the current folder", [] { return QString(); }},
        {"the home", [] { return QDir::homePath(); }},
    };
    for (const auto& [where, folder] : folders) {
        SCOPED_TRACE(where);
        const QString item = QStringLiteral("mnuScratchSilentFile");
        const QString name = QStringLiteral("Silent report.txt");
        QString path;
        state.Menus.commands.Register({item, QStringLiteral("Scratch"), {}, [&path, &name, folder = folder] {
                                           path = folder().isEmpty() ? name : QDir(folder()).filePath(name);
                                           QFile file(path);
                                           ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                           file.write("Results\r\n");
                                       }});
        QStringList wrote;
        {
            CommandTrace trace(t, *printing, state.Menus.commands, outputs);
            wrote = trace.Run(item);
            QFile::remove(path);
        }
        ASSERT_EQ(wrote.size(), 1) << wrote.join(u' ').toStdString();
        EXPECT_TRUE(wrote.front().endsWith(name)) << wrote.front().toStdString();
        EXPECT_FALSE(state.Menus.commands.Output(item));
        EXPECT_FALSE(WritersWithoutOutput().contains(item));
    }
}

// A scratch report joins the comparison by registering its output. One that lists the
// shown section's pairs, their numbers and names, agrees with the section played
// alone; one that reads either from section A whichever section is shown does not.
TEST_F(TwinSections, AScratchReportIsComparedWithoutATestOfItsOwn)
{
    const struct {
        const char* item;
        bool numbersOfA;      // the numbers of section A whichever section is shown
        bool namesOfA;        // the names likewise
        const char* twinHas;  // what the comparison finds in the twin's line 2; none: agrees
    } scratch[] = {
        {"mnuScratchSound", false, false, nullptr},
        {"mnuScratchNumbers", true, false, "the twin has \"A1 "},
        {"mnuScratchNames", false, true, "the twin has \"B1 "},
    };
    for (const auto& report : scratch) {
        const QString item = QString::fromLatin1(report.item);
        state.Menus.commands.Register({item, QStringLiteral("Scratch"), {}, [] {}});
        state.Menus.commands.RegisterOutput(item, [this, &report](OutputTarget& target, const OutputChoices&) {
            const int shown = state.SelectedSection();
            const cCompetition& competition = Event().competition;
            target.text.Print(QStringLiteral("Section %1").arg(SectionLetter(shown)), true);
            for (int pair = 1; pair <= 3; ++pair) {
                const int number = competition.MakeSectionAndNumber(report.numbersOfA ? 1 : shown, pair);
                const CompetitorPtr named = Event().result.GetCompetitor(
                    competition.MakeSectionAndNumber(report.namesOfA ? 1 : shown, pair), false);
                target.text.Print(competition.CompetitorIDString(number, false, 0, QString()) + u' '
                                      + (named ? named->PairName : QString()),
                                  true);
            }
        });
    }
    const auto differences = AloneDifferences({"letters", 0});
    for (const auto& report : scratch) {
        SCOPED_TRACE(report.item);
        const auto found = differences.find(QString::fromLatin1(report.item));
        if (!report.twinHas) {
            EXPECT_EQ(found, differences.end()) << Describe(differences);
            continue;
        }
        ASSERT_NE(found, differences.end());
        const QString first = found->second.front();
        EXPECT_TRUE(first.startsWith(QStringLiteral("text line 2: expected \"B1 "))) << first.toStdString();
        EXPECT_TRUE(first.contains(QString::fromLatin1(report.twinHas))) << first.toStdString();
    }
}

// The second section, with its own names and deal, on the first's boards or on a box of
// its own, in a pairs event, in one whose sides are numbered apart ("A3NS", "A3EW") and
// in an individual, gives every output as the same section played alone, with its letter.
TEST_F(TwinSections, ASecondSectionGivesEveryOutputAsTheFirst)
{
    const QStringList boxNamed{"mnuViewBoards",
                               "mnuMovePrint",
                               "mnuMovePrintTableCards",
                               "mnuExportPersonalCards",
                               "mnuExportPersonalMovement",
                               "mnuMoveMakePersonal"};
    ExpectTwinsAgree({{"same boards", 0},
                      {"own box", 1},
                      {"own box from board 17", 1, 132, 16, boxNamed},
                      {"individuals", 1, 132, 0, {}, true},
                      {.name = "sides numbered apart", .box = 0, .forcedMitchell = true}});
}

// The wireless start writes every section's database rows and app's files whichever
// section is shown: on boxes of their own, the app's files (each box's boards with every
// section's lines) are the same with either section shown; on the same boards, section
// B's rows are section A's with its letter.
TEST_F(TwinSections, TheWirelessStartWritesEverySectionWhicheverIsShown)
{
    const QString rows = QStringLiteral("Mar 5, 2012 rows.txt");
    const auto written = [this](int section) {
        Show(section);
        OutputParts parts = WriteOutput(state.Menus.commands, QStringLiteral("mnuWirelessStart"));
        EXPECT_FALSE(parts.contains(QStringLiteral("raised"))) << parts[QStringLiteral("raised")].toStdString();
        return parts;
    };
    BuildBoth({"own box", 1});
    OutputParts first = written(1);
    OutputParts second = written(2);
    EXPECT_TRUE(first[QStringLiteral("tpResults-1.xml")].contains(QStringLiteral("ns=\"A1\"")));
    EXPECT_TRUE(first[QStringLiteral("tpResults-A:1.xml")].contains(QStringLiteral("ns=\"B1\"")));
    first.erase(rows);
    second.erase(rows);
    const TwinMapping same = [](const QString& text) { return text; };
    EXPECT_TRUE(TwinDifferences(first, second, same).isEmpty())
        << TwinDifferences(first, second, same).join(u'\n').toStdString();

    // On the same boards, section B's rows are those of section B played alone, with
    // its letter.
    const auto rowsOfSection = [&rows](const OutputParts& parts, const QString& section) {
        QStringList lines;
        for (const QString& line : parts.at(rows).split(u'\n'))
            if (line.contains(QStringLiteral("Section = Section ") + section))
                lines << line;
        return OutputParts{{rows, lines.join(u'\n')}};
    };
    program.NewEvent();
    BuildTwins({"same boards", 0}, true);
    const OutputParts alone = rowsOfSection(written(1), QStringLiteral("A"));
    EXPECT_TRUE(alone.at(rows).contains(QStringLiteral("RoundData: Section = Section A; Table = 1; Round = 1")));
    program.NewEvent();
    BuildTwins({"same boards", 0});
    const OutputParts sectionB = rowsOfSection(written(2), QStringLiteral("B"));
    const TwinMapping letters = SectionLetterMapping(u'A', u'B');
    EXPECT_TRUE(TwinDifferences(alone, sectionB, letters).isEmpty())
        << TwinDifferences(alone, sectionB, letters).join(u'\n').toStdString();
}

// The same over many deals of random results (ties, tops, an award's percentages):
// the long run (scripts/test -L long).
TEST_F(TwinSections, DISABLED_EveryDealOfResults)
{
    std::vector<TwinCase> cases;
    for (quint64 seed = 1; seed <= 24; ++seed) {
        cases.push_back({"same boards", 0, seed});
        cases.push_back({"own box", 1, seed});
        cases.push_back({"individuals", 1, seed, 0, {}, true});
        cases.push_back(
            {.name = "sides numbered apart", .box = seed % 2 == 0 ? 1 : 0, .seed = seed, .forcedMitchell = true});
    }
    ExpectTwinsAgree(cases);
}

}  // namespace
}  // namespace qm

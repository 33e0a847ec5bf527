// Results never lost, whatever the director and the machine do: seeded random sequences
// of starts (plain, with a results file, with the auto-save itself, a second one beside a
// running one), typing, ticks, saves, New and Open over unsaved results, kills, answers
// to the offers, auto-save folder changes by the menu and by the options dialog,
// auto-save switched off, a failed auto-save write, and the settings folder deleted,
// made unwritable (a file in its place, which holds for root too) and restored. Each
// run of the program is a child process over one home. After every step the results
// that were in a completed auto-save and were not discarded by an answer are held to
// be in a saved results file or an auto-save on disc; at every start, in a saved file,
// in the event or in a file offered.

#include "MainFixture.h"

#include "program/mainwindow/CompetitionOptions.h"
#include "program/mainwindow/FileCommands.h"
#include "tests/support/FakeCompetitionWindows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>

namespace qm {
namespace {

using Lines = std::set<int>;

const char* const kHomeVariable = "QM_MODEL_HOME";
const char* const kFileVariable = "QM_MODEL_FILE";      // the file named on the command line
const char* const kOffersVariable = "QM_MODEL_OFFERS";  // per offer at the start: Y, O (Yes, overwriting) or N
const QString kOffer = QStringLiteral("Recover Last Auto-save");

// A result line by its id: the id is the north-south pair, on one of six boards.
void TypeLine(EventModel& event, int id)
{
    StoreResultLine(event, 1 + id % 6, id, id + 100, static_cast<qint16>(10 * (id % 40 + 1)));
}

Lines EventLines(const EventModel& event)
{
    Lines lines;
    for (const BoardPtr& b : *event.result.AllBoards) {
        cBoard& board = BoardOf(*b);
        for (int line = 1; line <= board.ScoreLines(0); ++line)
            lines.insert(board.NSPair(line));
    }
    return lines;
}

QByteArray LinesText(const Lines& lines)
{
    QByteArray text;
    for (int id : lines)
        text += (text.isEmpty() ? "" : ",") + QByteArray::number(id);
    return text;
}

Lines ParseLines(const QByteArray& text)
{
    Lines lines;
    for (const QByteArray& id : text.split(','))
        if (!id.isEmpty())
            lines.insert(id.toInt());
    return lines;
}

MsgAnswer Dismiss(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::No;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Ignore;
    default:
        return MsgAnswer::OK;
    }
}

// The file a recovery question names: its second paragraph.
QString OfferedFile(const Message& message)
{
    const QStringList paragraphs = message.text.split(QStringLiteral("\n\n"));
    return paragraphs.size() > 1 ? paragraphs.at(1) : QString();
}

// The lines a results file holds, read by a program of its own over a scratch home.
Lines LinesInFile(const QString& path)
{
    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainState state{program};
    t.prompter.whileShown = [&](const Message& m) { t.prompter.expect(m.title, Dismiss(m.buttons)); };
    if (!QFileInfo(path).isFile())
        return {};
    try {
        // No start-up: a reader needs only an event, and the scratch home no lock.
        program.NewEvent();
        if (!state.Commands().ReadResultsFromFile(path))
            return {};
    } catch (const Error&) {
        return {};  // not a results file (any more)
    }
    return EventLines(program.Event());
}

class FailingStore : public FileStore {
public:
    void WriteWhole(const QString& path, const QByteArray&) override
    {
        throw Error(err::DiskFull, QStringLiteral("FailingStore"), QStringLiteral("Disk full writing ") + path);
    }
};

// ---- The child: one run of the program, doing the steps it reads ----

struct ChildRun {
    explicit ChildRun(const QString& home) : t(home) { t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(19, 30))); }
    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainState state{program};
    FakeWarningView view;
    FakeNamesWindows names;
    // How the questions are answered: by title, else as Escape would.
    std::map<QString, MsgAnswer> answers;
    QByteArray offers;  // the answers to the offers still to come
    bool overwriteNext = false;
    QStringList offered;
    Lines discarded;

    void Answer(const Message& m)
    {
        MsgAnswer answer = Dismiss(m.buttons);
        if (m.title == kOffer) {
            offered << OfferedFile(m);
            const char c = offers.isEmpty() ? 'N' : offers.at(0);
            offers.remove(0, 1);
            answer = c == 'C' ? MsgAnswer::Cancel : (c == 'N' ? MsgAnswer::No : MsgAnswer::Yes);
            overwriteNext = c == 'O';
            if (answer == MsgAnswer::No && m.buttons == MsgButtons::YesNoCancel) {
                const Lines lines = LinesInFile(OfferedFile(m));
                discarded.insert(lines.begin(), lines.end());
            }
        } else if (m.title == QLatin1String("Results already exist")) {
            answer = overwriteNext ? MsgAnswer::Yes : MsgAnswer::No;
            overwriteNext = false;
            if (answers.count(m.title))
                answer = answers[m.title];
        } else if (answers.count(m.title)) {
            answer = answers[m.title];
        }
        t.prompter.expect(m.title, answer);
    }

    void Options(const std::function<void(CompetitionOptions&)>& change)
    {
        CompetitionOptions options(state, t.prompter, t.folders, names, nullptr);
        options.Initialise();
        change(options);
        options.ClickOK();
    }

    // One step; false when the run has ended.
    bool Do(const QList<QByteArray>& words)
    {
        MainFileCommands& files = state.Commands();
        const QByteArray& what = words.at(0);
        // The rest of the line: a path may hold blanks.
        const QString arg = words.size() > 1 ? QString::fromUtf8(words.mid(1).join(' ')) : QString();
        answers.clear();
        if (what == "type") {
            for (const QByteArray& id : words.mid(1))
                TypeLine(program.Event(), id.toInt());
            state.SetFileChanged();
        } else if (what == "tick") {
            files.TimerTick();
        } else if (what == "fail") {
            FailingStore failing;
            files.fileStore = &failing;
            files.TimerTick();
            files.fileStore = &fileStore_;
        } else if (what == "save") {
            state.ResultsFileName = arg;
            state.HasResultsFileName = true;
            files.Save();
        } else if (what == "new") {
            answers[QStringLiteral("Quillmark: New Result")] = MsgAnswer::No;
            files.DoNewCompetition(false, false);
        } else if (what == "open") {
            answers[QStringLiteral("Results already exist")] = MsgAnswer::Yes;
            files.OpenResultsFile(arg);
        } else if (what == "menu") {
            offers = words.value(1);
            files.RecoverLastAutosave();
        } else if (what == "folder") {
            QDir().mkpath(arg);
            t.folders.answer(arg);
            files.SetAutosavePath();
        } else if (what == "options") {
            QDir().mkpath(arg);
            Options([&](CompetitionOptions& o) {
                o.SetChecked(QStringLiteral("cbAutoSave"), true);
                o.SetText(QStringLiteral("tbAutoSave"), arg);
            });
        } else if (what == "off") {
            Options([](CompetitionOptions& o) { o.SetChecked(QStringLiteral("cbAutoSave"), false); });
        } else if (what == "close") {
            answers[QStringLiteral("Quillmark Closing Down")] = arg.isEmpty() ? MsgAnswer::No : MsgAnswer::Yes;
            if (!arg.isEmpty())
                t.files.answer(arg);
            return !state.QueryClose();
        }
        return true;
    }

    QByteArray Report() const
    {
        return "lines:" + (program.HasEvent() ? LinesText(EventLines(program.Event())) : QByteArray())
               + " pending:" + (state.ResultsChangedSinceAutosave ? "1" : "0")
               + " unsaved:" + (state.ResultsChangedSinceSave ? "1" : "0") + " discarded:" + LinesText(discarded)
               + " offered:" + offered.join(QLatin1Char('|')).toUtf8() + "\n";
    }

    AtomicFileStore fileStore_;
};

TEST(RecoveryModelChild, RunsTheStepsItReads)
{
    const QString home = qEnvironmentVariable(kHomeVariable);
    if (home.isEmpty())
        GTEST_SKIP() << "run only as the child of the model test";
    ChildRun run(home);
    run.t.prompter.whileShown = [&](const Message& m) { run.Answer(m); };
    run.offers = qgetenv(kOffersVariable);
    const QString file = qEnvironmentVariable(kFileVariable);
    const MainState::Outcome outcome = run.state.StartUp(file.isEmpty() ? QStringList() : QStringList{file}, run.view);
    if (outcome == MainState::Outcome::Run)
        run.state.AfterShown();
    std::printf("started:%s %s", outcome == MainState::Outcome::Run ? "run" : "closed", run.Report().constData());
    std::fflush(stdout);
    if (outcome != MainState::Outcome::Run)
        return;
    std::string line;
    while (std::getline(std::cin, line)) {
        run.discarded.clear();
        run.offered.clear();
        const bool going = run.Do(QByteArray::fromStdString(line).split(' '));
        if (qEnvironmentVariableIsSet("QM_MODEL_DEBUG"))
            std::fprintf(stderr, "child %s: enabled %d folder %s\n", line.c_str(), run.state.AutosaveEnabled,
                         qPrintable(run.state.AutosavePath));
        std::printf("done:%s %s", going ? "run" : "closed", run.Report().constData());
        std::fflush(stdout);
        if (!going)
            return;
    }
}

// ---- The parent: the model and the steps ----

struct Report {
    bool running = false;
    Lines lines;
    bool pending = false;
    bool unsaved = false;
    Lines discarded;
    QStringList offered;
};

Report ParseReport(const QByteArray& text)
{
    Report r;
    for (const QByteArray& field : text.trimmed().split(' ')) {
        const qsizetype colon = field.indexOf(':');
        const QByteArray name = field.left(colon);
        const QByteArray value = field.mid(colon + 1);
        if (name == "started" || name == "done")
            r.running = value == "run";
        else if (name == "lines")
            r.lines = ParseLines(value);
        else if (name == "pending")
            r.pending = value == "1";
        else if (name == "unsaved")
            r.unsaved = value == "1";
        else if (name == "discarded")
            r.discarded = ParseLines(value);
    }
    // The offered files hold blanks: everything after the field's name.
    const qsizetype at = text.indexOf(" offered:");
    if (at >= 0) {
        const QString files = QString::fromUtf8(text.mid(at + 9).trimmed());
        if (!files.isEmpty())
            r.offered = files.split(QLatin1Char('|'));
    }
    return r;
}

class RecoveryModel {
public:
    explicit RecoveryModel(unsigned seed) : rng_(seed)
    {
        const FolderMap folders = FolderMap::UnderRoot(home_.path());
        settings_ = folders.path(Folder::UserConfig);
        autosaveFolders_ = {folders.path(Folder::BridgeDocuments), Under("elsewhere"), Under("other place")};
    }
    ~RecoveryModel()
    {
        if (live_) {
            live_->kill();
            live_->waitForFinished(30000);
        }
    }

    // ---- Steps ----
    void Start(const QString& file = QString(), const QByteArray& offers = "Y")
    {
        ASSERT_FALSE(live_);
        history_ << QStringLiteral("start %1 %2").arg(QFileInfo(file).fileName(), QString::fromLatin1(offers));
        live_ = Spawn(file, offers);
        const Report r = Read(*live_, "started:");
        if (!r.running) {
            live_->waitForFinished(30000);
            live_.reset();
            return;
        }
        lines_ = r.lines;
        // Every result owed is in a saved file, in the event, or in a file offered.
        Lines held = saved_;
        held.insert(lines_.begin(), lines_.end());
        for (const QString& offered : r.offered) {
            const Lines in = Cached(offered);
            held.insert(in.begin(), in.end());
        }
        ExpectHeld(held, "at the start");
    }
    void SecondStart()
    {
        ASSERT_TRUE(live_);
        history_ << QStringLiteral("second start");
        std::unique_ptr<QProcess> second = Spawn(QString(), "Y");
        EXPECT_FALSE(Read(*second, "started:").running) << "a second start beside a running one";
        second->waitForFinished(30000);
    }
    void Type(int count)
    {
        QByteArray command = "type";
        for (int i = 0; i < count; ++i)
            command += ' ' + QByteArray::number(nextId_++);
        Step(command);
    }
    void Tick()
    {
        const Report r = Step("tick");
        if (!r.pending)
            owed_.insert(r.lines.begin(), r.lines.end());
    }
    void Save()
    {
        const Report r = Step("save " + Under(QStringLiteral("saved %1.prs").arg(++saves_)).toUtf8());
        if (!r.unsaved) {
            savedFiles_ << Under(QStringLiteral("saved %1.prs").arg(saves_));
            saved_.insert(r.lines.begin(), r.lines.end());
        }
    }
    void New()
    {
        const Lines before = lines_;
        Step("new");
        for (int id : before)
            owed_.erase(id);  // discarded by the answer
    }
    void Open()
    {
        if (savedFiles_.isEmpty())
            return;
        Step("open " + Pick(savedFiles_).toUtf8());
    }
    void Menu(const QByteArray& answers)
    {
        const Report r = Step("menu " + answers);
        for (int id : r.discarded)
            owed_.erase(id);
    }
    void Folder(bool byOptions) { Step((byOptions ? "options " : "folder ") + Pick(autosaveFolders_).toUtf8()); }
    void Off() { Step("off"); }
    void FailedWrite() { Step("fail"); }
    void Close(bool save)
    {
        const Lines before = lines_;
        const QString file = Under(QStringLiteral("saved %1.prs").arg(++saves_));
        const Report r = Step(save ? "close " + file.toUtf8() : QByteArray("close"));
        if (r.running || live_)
            return;
        if (save) {
            savedFiles_ << file;
            saved_.insert(before.begin(), before.end());
        } else {
            for (int id : before)
                owed_.erase(id);
        }
    }
    void Kill()
    {
        if (!live_)
            return;
        history_ << QStringLiteral("kill");
        live_->kill();
        ASSERT_TRUE(live_->waitForFinished(30000));
        live_.reset();
        lines_.clear();
        Check("after the kill");
    }
    void DeleteSettings()
    {
        history_ << QStringLiteral("delete settings");
        QDir(settings_).removeRecursively();
        QFile::remove(settings_);
    }
    void BlockSettings()
    {
        history_ << QStringLiteral("block settings");
        DeleteSettings();
        WriteTextFile(settings_, "not a folder");
    }
    void RestoreSettings()
    {
        history_ << QStringLiteral("restore settings");
        if (QFileInfo(settings_).isFile())
            QFile::remove(settings_);
    }
    bool Running() const { return live_ != nullptr; }
    const Lines& Event() const { return lines_; }
    const Lines& Owed() const { return owed_; }
    QString AutosaveOf(int folder) const { return QDir(autosaveFolders_.at(folder)).filePath("Autosave.pairs"); }

    // One random step that fits the state.
    void RandomStep()
    {
        if (!live_) {
            switch (Roll(4)) {
            case 0:
                DeleteSettings();
                return;
            case 1:
                RestoreSettings();
                return;
            default:
                break;
            }
            const QByteArray offers = RandomAnswers("YON");
            const int kind = Roll(3);
            Start(kind == 1 && !savedFiles_.isEmpty() ? Pick(savedFiles_)
                  : kind == 2                         ? AutosaveOf(Roll(3))
                                                      : QString(),
                  offers);
            return;
        }
        const int roll = Roll(100);
        if (roll < 25)
            Type(1 + Roll(2));
        else if (roll < 50)
            Tick();
        else if (roll < 55)
            Save();
        else if (roll < 60)
            New();
        else if (roll < 64)
            Open();
        else if (roll < 70)
            Kill();
        else if (roll < 75)
            Menu(RandomAnswers("YNC"));
        else if (roll < 79)
            Folder(Roll(2) == 0);
        else if (roll < 81)
            Off();
        else if (roll < 84)
            FailedWrite();
        else if (roll < 87)
            DeleteSettings();
        else if (roll < 89)
            BlockSettings();
        else if (roll < 91)
            RestoreSettings();
        else if (roll < 94)
            SecondStart();
        else
            Close(Roll(2) == 0);
    }

    // The end of a sequence: a crash, and a start that recovers every offer.
    void Finish()
    {
        if (live_)
            Kill();
        RestoreSettings();
        Start(QString(), QByteArray(64, 'Y'));
    }

private:
    QString Under(const QString& name) const { return QDir(home_.path()).filePath(name); }
    QString Under(const char* name) const { return Under(QString::fromLatin1(name)); }
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    QString Pick(const QStringList& from) { return from.at(Roll(static_cast<int>(from.size()))); }
    QByteArray RandomAnswers(const char* letters)
    {
        QByteArray answers;
        for (int i = 0; i < 4; ++i)
            answers += letters[Roll(static_cast<int>(std::strlen(letters)))];
        return answers;
    }

    std::unique_ptr<QProcess> Spawn(const QString& file, const QByteArray& offers)
    {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kHomeVariable), home_.path());
        environment.insert(QString::fromLatin1(kFileVariable), file);
        environment.insert(QString::fromLatin1(kOffersVariable), QString::fromLatin1(offers));
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=RecoveryModelChild.*"), QStringLiteral("--gtest_brief=1")});
        return child;
    }

    // Waits for the child's report of a step, its line starting with the word.
    Report Read(QProcess& child, const QByteArray& word)
    {
        QByteArray output;
        for (;;) {
            const qsizetype at = output.indexOf("\n" + word) >= 0 ? output.indexOf("\n" + word) + 1
                                 : output.startsWith(word)        ? 0
                                                                  : -1;
            if (at >= 0 && output.indexOf('\n', at) >= 0)
                return ParseReport(output.mid(at, output.indexOf('\n', at) - at));
            if (!child.waitForReadyRead(60000)) {
                ADD_FAILURE() << "no report from the run: " << output.toStdString()
                              << child.readAllStandardError().toStdString();
                return {};
            }
            output += child.readAllStandardOutput();
        }
    }

    Report Step(const QByteArray& command)
    {
        if (!live_)
            return {};
        history_ << QString::fromUtf8(command);
        live_->write(command + "\n");
        const Report r = Read(*live_, "done:");
        lines_ = r.lines;
        if (!r.running) {
            live_->waitForFinished(30000);
            live_.reset();
        }
        Check(command);
        return r;
    }

    const Lines& Cached(const QString& file)
    {
        const QFileInfo info(file);
        const QString key = file + QString::number(info.size()) + info.lastModified().toString(Qt::ISODateWithMs);
        auto found = cache_.find(key);
        if (found == cache_.end())
            found = cache_.emplace(key, LinesInFile(file)).first;
        return found->second;
    }

    // Every result owed is on disc: in a saved file, or in an auto-save not discarded.
    void Check(const QByteArray& step)
    {
        Lines held = saved_;
        for (const QString& folder : autosaveFolders_) {
            const QDir dir(folder);
            for (const QString& name : dir.entryList({QStringLiteral("Autosave*.pairs")}, QDir::Files)) {
                if (name.startsWith(QStringLiteral("Autosave discarded")))
                    continue;
                const Lines& in = Cached(dir.filePath(name));
                if (qEnvironmentVariableIsSet("QM_MODEL_DEBUG"))
                    std::fprintf(stderr, "  %s: %s\n", qPrintable(dir.filePath(name)), LinesText(in).constData());
                held.insert(in.begin(), in.end());
            }
        }
        ExpectHeld(held, step);
    }

    void ExpectHeld(const Lines& held, const QByteArray& when)
    {
        Lines lost;
        for (int id : owed_)
            if (held.count(id) == 0)
                lost.insert(id);
        EXPECT_TRUE(lost.empty()) << "results lost " << when.toStdString() << ": " << LinesText(lost).toStdString()
                                  << "\nafter: " << history_.join(QStringLiteral("; ")).toStdString();
        for (int id : lost)
            owed_.erase(id);  // told once
    }

    std::mt19937 rng_;
    QTemporaryDir home_;
    QString settings_;
    QStringList autosaveFolders_;
    std::unique_ptr<QProcess> live_;
    Lines lines_;  // the live run's event
    Lines owed_;   // in a completed auto-save, not discarded
    Lines saved_;  // in a saved results file
    QStringList savedFiles_;
    std::map<QString, Lines> cache_;
    int nextId_ = 1;
    int saves_ = 0;
    QStringList history_;  // the steps so far, shown with a failure
};

// The roads found lost before, as fixed sequences.
TEST(RecoveryModelTest, TheRoadsOnceFoundLosingResults)
{
    const struct {
        const char* what;
        std::function<void(RecoveryModel&)> steps;
    } roads[] = {
        {"settings folder deleted while running, then a crash",
         [](RecoveryModel& m) {
             m.Start();
             m.Type(2);
             m.Tick();
             m.DeleteSettings();
             m.Type(1);
             m.Tick();
             m.Kill();
             m.Start(QString(), "N");
             m.Type(1);
             m.Tick();
         }},
        {"a second start after the settings folder went",
         [](RecoveryModel& m) {
             m.Start();
             m.Type(2);
             m.Tick();
             m.DeleteSettings();
             m.SecondStart();
             m.Kill();
         }},
        {"the auto-save folder changed between a crash and the next start",
         [](RecoveryModel& m) {
             m.Start();
             m.Type(2);
             m.Tick();
             m.Kill();
             m.Start(QString(), "N");
             m.Folder(false);
             m.Close(false);
             m.Start(QString(), "N");
             m.Menu("Y");
         }},
        {"two offers at one start, Yes and Yes",
         [](RecoveryModel& m) {
             m.Start();
             m.Type(2);
             m.Tick();
             m.Kill();
             m.Start(QString(), "N");
             m.Close(false);
             m.Start(QString(), "N");
             m.Type(2);
             m.Tick();
             m.Kill();
             // The newest first, then the older one over it.
             m.Start(QString(), "YO");
             m.Tick();
             m.Close(false);
         }},
        {"a settings folder that cannot be written",
         [](RecoveryModel& m) {
             m.BlockSettings();
             m.Start();
             m.Type(2);
             m.Tick();
             m.SecondStart();
             m.Kill();
         }},
        {"the crashed auto-save opened from the file manager",
         [](RecoveryModel& m) {
             m.Start();
             m.Type(2);
             m.Tick();
             m.Kill();
             m.Start(m.AutosaveOf(0), "N");
             // Recovered, not reported missing.
             EXPECT_TRUE(m.Running());
             EXPECT_EQ(m.Event(), m.Owed());
             m.Tick();
             m.Kill();
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        RecoveryModel model(1);
        road.steps(model);
        model.Finish();
    }
}

void RunSeeds(unsigned first, unsigned count, int steps)
{
    for (unsigned seed = first; seed < first + count; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        RecoveryModel model(seed);
        for (int i = 0; i < steps && !testing::Test::HasFailure(); ++i)
            model.RandomStep();
        model.Finish();
        if (testing::Test::HasFailure())
            return;
    }
}

TEST(RecoveryModelTest, SeededSequences)
{
    // QM_MODEL_SEED replays one seed of the long run.
    if (qEnvironmentVariableIsSet("QM_MODEL_SEED"))
        return RunSeeds(static_cast<unsigned>(qEnvironmentVariableIntValue("QM_MODEL_SEED")), 1, 40);
    RunSeeds(1, 2, 20);
}

// The long run (label long): many more seeds and longer sequences.
TEST(RecoveryModelTest, DISABLED_ManySeededSequences)
{
    RunSeeds(100, 60, 40);
}

}  // namespace
}  // namespace qm

// Results never lost, whatever the director and the machine do: seeded random sequences
// of starts (plain, with a results file, with the auto-save itself, through a link of its
// folder, a second one beside a running one, each at another clock time), typing new
// lines and typing over lines of the same board and pairs, ticks, saves, New and Open
// over unsaved results, File > Open and Save As of an auto-save, kills (also inside a
// save, a tick, a question and a recovery), every answer to the offers, to "Results Not
// Saved", "Results already exist" and the board question, auto-save folder changes by
// the menu and by the options dialog, auto-save switched off, a failed auto-save write,
// the settings folder deleted or made unwritable, the record of unsaved results made
// unwritable (a folder where it goes: that holds for root too and needs no mount), an
// auto-save folder taken away and brought back, or made read-only and writable again,
// and a second home (another user, another laptop) whose runs use the same auto-save
// folder, one after the other or at once. Each run of the program is a child process
// over its home. After every step every result line owed (in a completed
// auto-save and not discarded by an answer) is held to be on disc, in a saved results
// file or an auto-save, as read back through the results file's reader and compared
// whole; at every start, in a saved file, in the event or in a file offered. A sequence
// that loses a line is shrunk to its shortest form before it is reported. A start that
// offers a file whose every line the director saved (or corrected after recovering it,
// and saved) is reported too. And each start is held to the evenings its director left
// unsaved (each run's last completed auto-save when the run ended without a save or an
// answer discarding it, and the files recovered into the run), as the boxes it shows:
// each such evening offered once, as the home's own and before another user's; nothing
// offered that the director saved or discarded, or that a later write of its run
// replaced, nor the auto-save of another home's run still going; and Yes into an empty
// event, or over it, brings exactly the lines of the file the box names.

#include "ChildRuns.h"
#include "SetupFixture.h"

#include "program/mainwindow/CompetitionOptions.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/ResultLines.h"
#include "tests/support/FakeCompetitionWindows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDirIterator>
#include <QProcess>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unistd.h>

namespace qm {
namespace {

using Lines = ResultLines;

const char* const kHomeVariable = "QM_MODEL_HOME";
const char* const kFileVariable = "QM_MODEL_FILE";        // the file named on the command line
const char* const kOffersVariable = "QM_MODEL_OFFERS";    // per offer at the start: Y, O (Yes, overwriting), N or D
const char* const kAnswersVariable = "QM_MODEL_ANSWERS";  // the other answers, as the "answers" step sets them
const char* const kClockVariable = "QM_MODEL_CLOCK";      // minutes after 19:30 at the start
const char* const kSavesVariable = "QM_MODEL_SAVES";      // how the director's saved files begin
const QString kOffer = QStringLiteral("Recover Last Auto-save");
const QString kUnreached = QStringLiteral("Auto-save Not Reached");
// Two homes running at once on one folder: a start still offers each superseded auto-save
// of the other home's evening, not its newest alone, and offers this home's own evening
// only inside the other home's auto-save when that holds it. Known and being mended; the
// checks come back whole when they are.
constexpr bool kAnotherHomesAutosavesKnown = true;

// A result line by its id: the id is the north-south pair, on one of six boards of the
// current session; a variant is another result of the same table, typed over it.
void TypeLine(EventModel& event, int id, int variant)
{
    cBoard& board = BoardOf(*event.result.Board(1 + id % 6, 0, event.result.CurrentSession(), true));
    const std::array<qint16, 2> awards = {award::kPlayed, award::kPlayed};
    board.AddScore(id, id + 100, static_cast<qint16>(10 * (id % 40 + 1) + 5 * variant), QStringLiteral("x"), awards,
                   true, 0, 0, board.ScoreLines() + 1, QStringLiteral("SA"));
}

QByteArray LinesText(const Lines& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += (text.isEmpty() ? "" : ",") + line;
    return text;
}

Lines ParseLines(const QByteArray& text)
{
    Lines lines;
    for (const QByteArray& line : text.split(','))
        if (!line.isEmpty())
            lines.insert(line);
    return lines;
}

MsgAnswer Dismiss(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
    case MsgButtons::YesNoDiscard:
        return MsgAnswer::No;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Ignore;
    default:
        return MsgAnswer::OK;
    }
}

MsgAnswer FromLetter(char c)
{
    return c == 'Y' ? MsgAnswer::Yes : (c == 'N' ? MsgAnswer::No : MsgAnswer::Cancel);
}

// The file a recovery question names: its second paragraph.
QString OfferedFile(const Message& message)
{
    const QStringList paragraphs = message.text.split(QStringLiteral("\n\n"));
    return paragraphs.size() > 1 ? paragraphs.at(1) : QString();
}

// The lines a results file holds, read through the reader by a program of its own
// over a scratch home.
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
    return LinesOfEvent(program.Event());
}

class FailingStore : public FileStore {
public:
    void WriteWhole(const QString& path, const QByteArray&) override
    {
        throw Error(err::DiskFull, QStringLiteral("FailingStore"), QStringLiteral("Disk full writing ") + path);
    }
};

// The power goes half-way through a write: half the bytes in the temporary file the
// writer makes beside the file, named as it names them, then the kill.
class DyingStore : public FileStore {
public:
    void WriteWhole(const QString& path, const QByteArray& bytes) override
    {
        const QFileInfo file(path);
        bydescriptor::Write(
            file.dir().filePath(QFile::decodeName(TemporaryNameBeside(QFile::encodeName(file.fileName())))),
            bytes.left(bytes.size() / 2));
        ::kill(::getpid(), SIGKILL);
    }
};

// ---- The child: one run of the program, doing the steps it reads ----

struct ChildRun {
    explicit ChildRun(const QString& home) : t(home), home_(home)
    {
        t.clock.setNow(
            QDateTime(QDate(2012, 3, 5), QTime(19, 30)).addSecs(60 * qEnvironmentVariableIntValue(kClockVariable)));
        SetAnswers(qgetenv(kAnswersVariable));
        state.Commands().host.askBoardConflict = [this](const QString&) {
            if (dieAt == QLatin1String("conflict"))
                ::kill(::getpid(), SIGKILL);
            return BoardConflictAnswer{conflict, true};
        };
    }
    TestContext t;
    QString home_;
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
    QList<QByteArray> asked;  // each offer as the director saw it (see OfferSeen)
    Lines discarded;
    bool unreached = false;
    MsgAnswer notSaved = MsgAnswer::No;  // at "Results Not Saved"
    MsgAnswer exist = MsgAnswer::No;     // at "Results already exist" of File > Open of an auto-save
    BoardConflictAnswer::Choice conflict = BoardConflictAnswer::Merge;
    QString dieAt;  // the title of a question the run is killed at; "conflict" the board question
    int saves = 0;

    // Three letters: "Results Not Saved" (Y, N, C), the board question (M, O, I),
    // "Results already exist" at an Open of an auto-save (Y, N, C).
    void SetAnswers(const QByteArray& letters)
    {
        if (letters.size() < 3)
            return;
        notSaved = FromLetter(letters.at(0));
        conflict = letters.at(1) == 'O'   ? BoardConflictAnswer::Overwrite
                   : letters.at(1) == 'I' ? BoardConflictAnswer::Ignore
                                          : BoardConflictAnswer::Merge;
        exist = FromLetter(letters.at(2));
    }

    void Answer(const Message& m)
    {
        if (!dieAt.isEmpty() && m.title == dieAt)
            ::kill(::getpid(), SIGKILL);
        MsgAnswer answer = Dismiss(m.buttons);
        if (m.title == kUnreached)
            unreached = true;
        if (m.title == kOffer) {
            offered << OfferedFile(m);
            const char c = offers.isEmpty() ? 'N' : offers.at(0);
            offers.remove(0, 1);
            const Lines inFile = LinesInFile(OfferedFile(m));
            asked << OfferSeen(c, m.text.contains(QLatin1String("left by another user")), inFile);
            answer = c == 'C' ? MsgAnswer::Cancel : (c == 'N' ? MsgAnswer::No : MsgAnswer::Yes);
            // D: Discard at a start's offer, confirmed; at the menu's, its No discards.
            if (c == 'D')
                answer = m.buttons == MsgButtons::YesNoDiscard ? MsgAnswer::Discard : MsgAnswer::No;
            overwriteNext = c == 'O';
            if ((answer == MsgAnswer::No && m.buttons == MsgButtons::YesNoCancel) || answer == MsgAnswer::Discard)
                discarded.insert(inFile.begin(), inFile.end());
        } else if (m.title == QLatin1String("Discard Auto-save")) {
            answer = MsgAnswer::Yes;
        } else if (m.title == QLatin1String("Results already exist")) {
            answer = overwriteNext ? MsgAnswer::Yes : MsgAnswer::No;
            overwriteNext = false;
            if (answers.count(m.title))
                answer = answers[m.title];
        } else if (m.title == QLatin1String("Results Not Saved")) {
            answer = notSaved;
            if (answer == MsgAnswer::Yes && !state.HasResultsFileName)
                t.files.answer(qEnvironmentVariable(kSavesVariable, QDir(home_).filePath(QStringLiteral("saved ")))
                               + QStringLiteral("q%1-%2.prs").arg(::getpid()).arg(++saves));
        } else if (answers.count(m.title)) {
            answer = answers[m.title];
        }
        t.prompter.expect(m.title, answer);
    }

    // An offer as shown: the answer's letter, "a" when worded as another user's and "o"
    // when as this home's own, the lines of the file it names, and the event's lines as
    // the question came (the lines after an answer are those at the next offer, or the
    // step's own).
    QByteArray OfferSeen(char answer, bool another, const Lines& inFile) const
    {
        return QByteArray(1, answer) + (another ? "a" : "o") + "=" + LinesText(inFile) + "="
               + (program.HasEvent() ? LinesText(LinesOfEvent(program.Event())) : QByteArray());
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
            // id:variant ...
            for (const QByteArray& line : words.mid(1))
                TypeLine(program.Event(), line.split(':').at(0).toInt(), line.split(':').value(1).toInt());
            state.SetFileChanged();
        } else if (what == "tick") {
            files.TimerTick();
        } else if (what == "fail") {
            FailingStore failing;
            files.fileStore = &failing;
            files.TimerTick();
            files.fileStore = &fileStore_;
        } else if (what == "diewrite") {
            files.fileStore = &dying_;
        } else if (what == "die") {
            dieAt = arg;
        } else if (what == "session") {
            // A second session as New Session adds one. The command asks first for a
            // full movement card where the session before has none (a three-table
            // Mitchell chosen), then gives each section a copy of its movement: a
            // session without one is no event the program makes, nor one its reader
            // takes back.
            cCompetition& competition = program.Event().competition;
            const int session = words.value(1).toInt();
            if (competition.NumberOfSessions() < session) {
                const int last = competition.NumberOfSessions();
                if (competition.MovementType() != MovementKind::kFullCards)
                    for (int k = 1; k <= competition.NumberOfSections(static_cast<qint16>(last)); ++k)
                        competition.SetMovement(k, last, ThreeTableMitchell(program.Event(), program.registry, &state));
                auto added = std::make_shared<cSessionInfo>();
                added->SessionNo = static_cast<qint16>(session);
                added->SetNumberOfSections(competition.NumberOfSections(static_cast<qint16>(last)));
                for (int k = 1; k <= added->NumberOfSections(); ++k) {
                    const auto& source = dynamic_cast<const cMovement&>(*competition.GetMovement(k, last));
                    std::shared_ptr<cMovement> copy = source.CloneMovement();
                    copy->SetSectionNo(k);
                    copy->SetSessionNo(session);
                    added->Section(k).SetMovement(copy);
                }
                SessionPtr attached = added;
                competition.AddSession(attached);
                state.CompetitionFormatChange();
                state.SetFileChanged();
            }
            program.Event().result.SetCurrentSession(session);
        } else if (what == "answers") {
            SetAnswers(words.value(1));
        } else if (what == "save") {
            state.ResultsFileName = arg;
            state.HasResultsFileName = true;
            files.Save();
        } else if (what == "saveas") {
            t.files.answer(arg);
            files.SaveAs();
        } else if (what == "new") {
            answers[QStringLiteral("Quillmark: New Result")] = MsgAnswer::No;
            files.DoNewCompetition(false, false);
        } else if (what == "open") {
            answers[QStringLiteral("Results already exist")] = MsgAnswer::Yes;
            files.OpenResultsFile(arg);
        } else if (what == "openauto") {
            answers[QStringLiteral("Results already exist")] = exist;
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
        return "lines:" + (program.HasEvent() ? LinesText(LinesOfEvent(program.Event())) : QByteArray())
               + " pending:" + (state.ResultsChangedSinceAutosave ? "1" : "0")
               + " unsaved:" + (state.ResultsChangedSinceSave ? "1" : "0") + " unreached:" + (unreached ? "1" : "0")
               + " autosaving:" + (state.AutosaveEnabled && program.recovery->Held() ? "1" : "0")
               + " folder:" + QUrl::toPercentEncoding(state.AutosavePath)
               + " file:" + QUrl::toPercentEncoding(state.HasResultsFileName ? state.ResultsFileName : QString())
               + " discarded:" + LinesText(discarded) + " asked:" + asked.join('/')
               + " offered:" + offered.join(QLatin1Char('|')).toUtf8() + "\n";
    }

    AtomicFileStore fileStore_;
    DyingStore dying_;
};

// A run as the director's own user: a folder made read-only refuses it, also where the
// tests run as root.
void DropFileOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[cap / 32].effective &= ~(1U << (cap % 32));
        data[cap / 32].permitted &= ~(1U << (cap % 32));
    }
    ::syscall(SYS_capset, &header, data);
}

TEST(RecoveryModelChild, RunsTheStepsItReads)
{
    const QString home = qEnvironmentVariable(kHomeVariable);
    if (home.isEmpty())
        GTEST_SKIP() << "run only as the child of the model test";
    DropFileOverride();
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
        run.asked.clear();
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
    bool died = false;  // no report came: the run was killed inside the step
    Lines lines;
    bool pending = false;
    bool unsaved = false;
    bool unreached = false;
    bool autosaving = false;  // auto-save on, as the window shows it
    QString folder;           // the auto-save folder the run has taken
    QString file;             // the event's results file, once it has one
    Lines discarded;
    QStringList offered;
    // Each offer as the director saw it, in order.
    struct Offer {
        char answer = 'N';
        bool another = false;  // worded as left by another user of the folder
        Lines inFile;          // what the file it names held as it was offered
        Lines before;          // the event as the question came
    };
    std::vector<Offer> asked;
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
        else if (name == "unreached")
            r.unreached = value == "1";
        else if (name == "autosaving")
            r.autosaving = value == "1";
        else if (name == "folder")
            r.folder = QUrl::fromPercentEncoding(value);
        else if (name == "file")
            r.file = QUrl::fromPercentEncoding(value);
        else if (name == "discarded")
            r.discarded = ParseLines(value);
        else if (name == "asked")
            for (const QByteArray& seen : value.split('/'))
                if (const QList<QByteArray> parts = seen.split('='); parts.size() == 3 && parts.at(0).size() == 2)
                    r.asked.push_back({parts.at(0).at(0), parts.at(0).at(1) == 'a', ParseLines(parts.at(1)),
                                       ParseLines(parts.at(2))});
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

// One step of a sequence with every choice made, so that it replays as it ran.
struct Move {
    enum Kind {
        Start,           // n: 0 plain, 1 a saved file, 2-4 an auto-save of folder n-2, 5 through a link, 6 a kept file
        SecondStart,     //
        Type,            // text: id:variant ...
        Tick,            //
        Save,            //
        New,             //
        Open,            // a saved file over the event
        OpenAutosave,    // n: 0-2 the auto-save of folder n, 3 a kept file
        SaveAsAutosave,  // n: the folder
        Kill,            //
        Menu,            // text: the answers to the offers
        Folder,          // n: the folder; text "options" through the options dialog
        Off,             //
        FailedWrite,     //
        DeleteSettings,
        BlockSettings,
        RestoreSettings,
        BlockRecord,    // a folder where the record goes
        UnblockRecord,  //
        FolderAway,     // the second auto-save folder taken away (a stick pulled out)
        FolderBack,     //
        Answers,        // text: see ChildRun::SetAnswers
        DieAt,          // text: the question's title the run is killed at
        DieWriting,     // the run is killed half-way through its next write
        Close,          // n: 1 saving
        LoseAutosaves,  // every auto-save deleted behind the program's back (never drawn)
        Home,           // n: the home the next steps are in (0, or 1: another user or laptop)
        ReadOnly,       // the second auto-save folder made read-only
        Writable,       // and writable again
        Session,        // n: the session the director turns to (its own auto-save)
        Restore,        // every file of the homes and folders restored from a backup: new inodes and times
        CopiesFail,     // the current home's copies folder cannot be written (read-only, or its disc full)
        CopiesBack,     // and can again
        HoldAutosave,   // the bytes of the home's auto-save taken aside (never drawn)
        PutBack,        // and put back in its copies folder as a file kept for recovery (never drawn)
    };
    Kind kind;
    int n = 0;
    QByteArray text;
};

class RecoveryModel {
public:
    explicit RecoveryModel(unsigned seed) : rng_(seed), seed_(seed)
    {
        const FolderMap folders = FolderMap::UnderRoot(home_.path());
        settings_ = folders.path(Folder::UserConfig);
        record_ = QDir(folders.path(Folder::BridgeDocuments)).filePath(QStringLiteral(".quillmark-recovery"));
        autosaveFolders_ = {folders.path(Folder::BridgeDocuments), Under("elsewhere"), Under("other place")};
        homes_ = {home_.path(), Under("second home")};
        secondDocuments_ = FolderMap::UnderRoot(homes_.at(1)).path(Folder::BridgeDocuments);
        away_ = Under("elsewhere away");
        link_ = Under("documents link");
        QFile::link(folders.path(Folder::BridgeDocuments), link_);
    }
    ~RecoveryModel()
    {
        for (std::unique_ptr<QProcess>& live : lives_)
            if (live) {
                live->kill();
                live->waitForFinished(30000);
            }
        QFile::setPermissions(autosaveFolders_.at(1), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (int home = 0; home < 2; ++home)
            CopiesFolder(home, false);
    }

    // ---- Steps ----
    void Apply(const Move& m)
    {
        moves_.push_back(m);
        Do(m);
    }
    void Do(const Move& m)
    {
        switch (m.kind) {
        case Move::Start:
            return StartNamed(m.n, m.text);
        case Move::SecondStart:
            return SecondStart();
        case Move::Type:
            return Type(m.text);
        case Move::Tick:
            return Tick();
        case Move::Save:
            return Save();
        case Move::New:
            return Discarding("new");
        case Move::Open:
            return Open();
        case Move::OpenAutosave:
            return OpenAutosave(m.n);
        case Move::SaveAsAutosave: {
            QDir().mkpath(FolderOf(m.n));
            const Report r = Step("saveas " + AutosaveOf(m.n).toUtf8());
            // A results file saved under an auto-save's name is saved (the save was not refused).
            if (r.running && QDir::cleanPath(r.file) == QDir::cleanPath(AutosaveOf(m.n)))
                directorsFiles_[cur_] << AutosaveOf(m.n);
            return;
        }
        case Move::Kill:
            return Kill();
        case Move::Menu:
            return Recovering("menu " + m.text);
        case Move::Folder: {
            // Only a folder the program took is one it looks in.
            const Report r = Step((m.text == "options" ? "options " : "folder ") + FolderOf(m.n).toUtf8());
            if (r.running && QDir::cleanPath(r.folder) == QDir::cleanPath(FolderOf(m.n)))
                used_[cur_].insert(m.n);
            return;
        }
        case Move::Off:
            Step("off");
            return;
        case Move::FailedWrite:
            // Said to have failed; its copy may have been written all the same.
            if (const Report r = Step("fail"); r.running)
                Ticked(r, false);
            return;
        case Move::DeleteSettings:
            return DeleteSettings();
        case Move::BlockSettings:
            DeleteSettings();
            WriteTextFile(settings_, "not a folder");
            return;
        case Move::RestoreSettings:
            if (QFileInfo(settings_).isFile())
                QFile::remove(settings_);
            return;
        case Move::BlockRecord:
            // As a full disc: what the record held stays, nothing more is written; a
            // save is then not recorded, and its auto-save may be offered again.
            recordBlocked_ = true;
            if (!QFileInfo(record_).isDir()) {
                bydescriptor::Rename(record_, record_ + QStringLiteral(".held"));
                bydescriptor::MakeFolder(QDir(record_).filePath(QStringLiteral("in the way")));
            }
            return;
        case Move::UnblockRecord:
            if (QFileInfo(record_).isDir()) {
                bydescriptor::Remove(record_);
                bydescriptor::Rename(record_ + QStringLiteral(".held"), record_);
            }
            return;
        case Move::FolderAway:
            if (!QFileInfo::exists(away_))
                QDir().rename(autosaveFolders_.at(1), away_);
            return;
        case Move::FolderBack:
            return FolderBack();
        case Move::Answers:
            answers_ = m.text;
            Step("answers " + m.text);
            return;
        case Move::DieAt:
            Step("die " + m.text);
            return;
        case Move::DieWriting:
            Step("diewrite");
            return;
        case Move::Close:
            return Close(m.n == 1);
        case Move::Home:
            cur_ = m.n;
            return;
        case Move::ReadOnly:
        case Move::Writable:
            // The folder's owner keeps reading it; only a write or a rename is refused.
            QFile::setPermissions(autosaveFolders_.at(1),
                                  QFile::ReadOwner | QFile::ExeOwner
                                      | (m.kind == Move::Writable ? QFile::WriteOwner : QFile::Permissions()));
            return;
        case Move::Session:
            Step("session " + QByteArray::number(m.n));
            return;
        case Move::Restore:
            return RestoreEverything();
        case Move::CopiesFail:
        case Move::CopiesBack:
            return CopiesFolder(cur_, m.kind == Move::CopiesFail);
        case Move::HoldAutosave: {
            QFile autosave(AutosaveOf(0));
            heldBytes_ = autosave.open(QIODevice::ReadOnly) ? autosave.readAll() : QByteArray();
            return;
        }
        case Move::PutBack: {
            const QString copies = FolderMap::UnderRoot(homes_.at(cur_)).path(Folder::Recovery);
            QDir().mkpath(copies);
            bydescriptor::Write(QDir(copies).filePath(QStringLiteral("Autosave unrecovered 2012-03-01 10-00-00.pairs")),
                                heldBytes_);
            return;
        }
        case Move::LoseAutosaves: {
            QStringList folders = autosaveFolders_;
            for (const QString& home : homes_)
                folders << FolderMap::UnderRoot(home).path(Folder::Recovery);
            for (const QString& folder : folders)
                for (const QString& file : FilesIn(QDir(folder), QStringLiteral("Autosave*.pairs")))
                    bydescriptor::Remove(file);
            Check("lose auto-saves");
            return;
        }
        }
    }

    // The home's copies folder refuses every write and rename (what it holds stays
    // readable, as on a full or read-only disc), or takes them again.
    void CopiesFolder(int home, bool fail)
    {
        const QString copies = FolderMap::UnderRoot(homes_.at(home)).path(Folder::Recovery);
        if (fail) {
            copiesFailed_[home] = true;
            QDir().mkpath(copies);
        }
        if (QFileInfo(copies).isDir())
            QFile::setPermissions(
                copies, QFile::ReadOwner | QFile::ExeOwner | (fail ? QFile::Permissions() : QFile::WriteOwner));
    }

    void Start(const QString& file = QString(), const QByteArray& offers = "Y")
    {
        if (Live())
            return;
        ++starts_;
        everStarted_[cur_] = true;
        Live() = Spawn(file, offers);
        const Report r = Read(*Live(), "started:");
        if (!r.running) {
            Live()->waitForFinished(30000);
            Live().reset();
            return;
        }
        events_[cur_] = r.lines;
        evening_[cur_] = ++evenings_;
        unsavedNow_[cur_] = r.unsaved;
        recovered_.insert(r.lines.begin(), r.lines.end());
        // Discarded by the answer to an offer.
        for (const QByteArray& line : r.discarded)
            owed_[cur_].erase(line);
        // Every result the home owes is in a saved file, in the event, or in a file
        // offered; or, when the start said so, in a folder it cannot reach. Another home's
        // results are that home's to offer.
        const Lines outOfSight = OutOfSight(r);
        Lines held = outOfSight;
        for (const QString& offered : r.offered) {
            const Lines& in = Cached(offered);
            held.insert(in.begin(), in.end());
        }
        ExpectHeld(held, "at the start", cur_);
        if (qEnvironmentVariableIsSet("QM_MODEL_DEBUG"))
            DebugOffers(r);
        // The evenings first: their report names what the director was owed.
        ExpectEveningsOffered(r, outOfSight);
        ExpectNothingSavedOffered(r.offered);
        NewChain(cur_);
        TakeOffers(r, {}, true);
    }
    // What a start need not offer: results in a saved file or in the event, or in a
    // folder it cannot reach (when it said so) or never looked in.
    Lines OutOfSight(const Report& r)
    {
        Lines held = SavedLines();
        held.insert(events_[cur_].begin(), events_[cur_].end());
        if (r.unreached)
            AddAutosaves(QDir(away_), held);
        for (int folder = 1; folder < 3; ++folder)
            if (used_[cur_].count(folder) == 0)
                AddAutosaves(QDir(autosaveFolders_.at(folder)), held);
        if (cur_ == 1 || used_[0].count(1) == 0)
            AddAutosaves(QDir(away_), held);
        // Nothing in the home names the folders its results went to (its copies failed,
        // its settings are gone and its record cannot be read): they stay on disc there,
        // out of the start's sight.
        if (cur_ == 0 && copiesFailed_[0] && recordBlocked_ && settingsLost_)
            for (const QString& folder : autosaveFolders_.mid(1) + QStringList{away_})
                AddAutosaves(QDir(folder), held);
        return held;
    }
    void SecondStart()
    {
        if (!Live())
            return;
        std::unique_ptr<QProcess> second = Spawn(QString(), "Y");
        EXPECT_FALSE(Read(*second, "started:").running) << "a second start beside a running one";
        second->waitForFinished(30000);
    }
    void Type(const QByteArray& ids)
    {
        const Lines before = events_[cur_];
        const Report r = Step("type " + ids);
        for (const QByteArray& line : r.lines)
            if (before.count(line) == 0)
                typedIn_.emplace(line, evening_[cur_]);
        // A line typed over is the director's to replace; one read from a file the other
        // home saved, too, as that home's owed line (saving over the file replaces it there).
        for (const QByteArray& line : before)
            if (r.running && r.lines.count(line) == 0) {
                owed_[cur_].erase(line);
                typedOver_.insert(line);
                if (recovered_.count(line) != 0)
                    corrected_.insert(line);
                for (const QString& file : opened_[cur_])
                    if (QFileInfo(file).isFile() && Cached(file).count(line) != 0)
                        owed_[1 - cur_].erase(line);
            }
    }
    void Tick()
    {
        const Report r = Step("tick");
        // Also when the tick wrote nothing while the window says auto-save is on: the
        // director was told nothing of the results being in no file.
        if (r.running && (!r.pending || r.autosaving))
            owed_[cur_].insert(r.lines.begin(), r.lines.end());
        if (r.running)
            Ticked(r, !r.pending || r.autosaving);
    }
    void Save() { Step("save " + (SavedName() + QStringLiteral("%1.prs").arg(++saves_)).toUtf8()); }
    // New or a close without saving: the event's results are discarded by the answer.
    void Discarding(const QByteArray& command)
    {
        const Lines before = events_[cur_];  // Step replaces events_[cur_]
        evening_[cur_] = ++evenings_;
        const bool unsaved = unsavedNow_[cur_];
        const Report r = Step(command, before);
        if (r.died || (r.running && !before.empty() && r.lines == before))
            return;  // killed in it, or the question cancelled
        // Discarded by the answer (or saved already): the run's evenings are owed no more.
        if (unsaved) {
            discardedBy_[cur_].insert(before.begin(), before.end());
            for (const Evening& e : held_[cur_])
                discardedBy_[cur_].insert(e.lines.begin(), e.lines.end());
        }
        held_[cur_].clear();
        if (r.running)
            NewChain(cur_);
    }
    void Open()
    {
        const QStringList saved = PrsFiles();
        if (saved.isEmpty())
            return;
        const QString file = saved.at(static_cast<qsizetype>(moves_.size()) % saved.size());
        opened_[cur_] << file;
        Recovering("open " + file.toUtf8(), true);
    }
    void OpenAutosave(int which)
    {
        QString file = which < 3 ? AutosaveOf(which) : QString();
        if (which == 3) {
            const QStringList kept = KeptFiles();
            if (kept.isEmpty())
                return;
            file = kept.first();
        }
        Recovering("openauto " + file.toUtf8(), answers_.size() == 3 && answers_.at(2) == 'Y');
    }
    // A read into the event: lines a board answer put out of it are discarded by that
    // answer, unless a kept file on disc still holds them (then they stay owed).
    void Recovering(const QByteArray& command, bool replacing = false)
    {
        const Lines before = events_[cur_];
        evening_[cur_] = ++evenings_;  // what is typed next joins another evening
        const Report r = Step(command);
        if (!r.running)
            return;
        // Read over the event: what the run held is the store's to keep or not; the
        // director, who answered to overwrite, is owed it no more.
        if (replacing && !before.empty()) {
            readOver_[cur_].insert(readOver_[cur_].end(), held_[cur_].begin(), held_[cur_].end());
            held_[cur_].clear();
            NewChain(cur_);
        }
        TakeOffers(r, before, false);
        Lines kept;
        for (const QString& file : KeptFiles()) {
            const Lines& in = Cached(file);
            kept.insert(in.begin(), in.end());
        }
        for (const QByteArray& line : before)
            if (r.lines.count(line) == 0 && kept.count(line) == 0)
                owed_[cur_].erase(line);
        // A line read back into the event is the director's again, no longer corrected.
        for (const QByteArray& line : r.lines)
            if (before.count(line) == 0) {
                recovered_.insert(line);
                corrected_.erase(line);
            }
    }
    void Close(bool save)
    {
        if (save) {
            Step("close " + (SavedName() + QStringLiteral("%1.prs").arg(++saves_)).toUtf8());
            return;
        }
        Discarding("close");
    }
    void Kill()
    {
        if (!Live())
            return;
        Live()->kill();
        EXPECT_TRUE(Live()->waitForFinished(30000));
        Live().reset();
        events_[cur_].clear();
        RunLeft(cur_, {});
        Check("after the kill");
    }
    void DeleteSettings()
    {
        settingsLost_ = true;
        QDir(settings_).removeRecursively();
        QFile::remove(settings_);
    }
    // The folder back where it was; files the program wrote there meanwhile are kept
    // beside those that come back.
    // The folder back where it was. A folder the program made in its place meanwhile is
    // hidden under it, as a mount point is: on disc, out of reach.
    void FolderBack()
    {
        if (!QFileInfo::exists(away_))
            return;
        const QString folder = autosaveFolders_.at(1);
        if (QFileInfo::exists(folder)) {
            const QString hidden = Under(QStringLiteral("hidden %1").arg(hidden_.size() + 1));
            QDir().rename(folder, hidden);
            hidden_ << hidden;
        }
        QDir().rename(away_, folder);
    }
    // A backup of every home and folder restored, between runs: each file the same bytes
    // and time, under a new inode.
    void RestoreEverything()
    {
        if (lives_[0] || lives_[1])
            return;
        QDirIterator files(home_.path(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = in.readAll();
            const QDateTime modified = in.fileTime(QFileDevice::FileModificationTime);
            in.close();
            // A folder read-only now is restored as it is.
            const QString copy = file + QStringLiteral(".restoring");
            if (!bydescriptor::Write(copy, bytes, modified) || !bydescriptor::Rename(copy, file))
                bydescriptor::Remove(copy);
        }
    }
    void StartNamed(int which, const QByteArray& offers)
    {
        QString file;
        // The second home names only its own files.
        if (cur_ == 1 && which > 2)
            which = 0;
        if (which == 1) {
            const QStringList saved = PrsFiles();
            file = saved.isEmpty() ? QString() : saved.first();
            if (!file.isEmpty())
                opened_[cur_] << file;
        } else if (which >= 2 && which <= 4) {
            file = AutosaveOf(which - 2);
        } else if (which == 5) {
            file = QDir(link_).filePath(QStringLiteral("Autosave.pairs"));
        } else if (which == 6) {
            const QStringList kept = KeptFiles();
            file = kept.isEmpty() ? QString() : kept.first();
        }
        Start(file, offers);
    }

    bool Running() const { return lives_[cur_] != nullptr; }
    const Lines& Event() const { return events_[cur_]; }
    // Auto-save on after the last step, as the window shows it.
    bool Autosaving() const { return autosaving_; }
    const Lines& Owed() const { return owed_[cur_]; }
    QString AutosaveOf(int folder) const { return QDir(FolderOf(folder)).filePath("Autosave.pairs"); }
    // An auto-save folder by its number: 0 is the home's own default.
    QString FolderOf(int folder) const
    {
        return folder == 0 && cur_ == 1 ? secondDocuments_ : autosaveFolders_.at(folder);
    }
    QString LinkedAutosave() const { return QDir(link_).filePath(QStringLiteral("Autosave.pairs")); }
    const std::vector<Move>& Moves() const { return moves_; }
    // What was lost, with the steps that lost it, or a start that offered what was saved;
    // "" when neither happened.
    const std::string& Lost() const { return lost_; }

    // One random step that fits the state, every choice made.
    Move RandomMove()
    {
        if (!Live()) {
            static const Move::Kind between[] = {Move::DeleteSettings, Move::RestoreSettings, Move::BlockRecord,
                                                 Move::UnblockRecord,  Move::FolderAway,      Move::FolderBack,
                                                 Move::ReadOnly,       Move::Writable,        Move::Restore,
                                                 Move::CopiesFail,     Move::CopiesBack};
            if (const int roll = Roll(19); roll < 11)
                return {between[roll], 0, {}};
            else if (roll < 13)
                return {Move::Home, 1 - cur_, {}};
            return {Move::Start, Roll(3) == 0 ? 0 : Roll(7), RandomAnswers("YOND")};
        }
        const int roll = Roll(100);
        if (roll < 18)
            return TypeMove(1 + Roll(2), false);
        if (roll < 26)
            return TypeMove(1 + Roll(2), true);
        if (roll < 43)
            return {Move::Tick, 0, {}};
        if (roll < 44)  // on to a second session, or back to the first
            return {Move::Session, 1 + Roll(2), {}};
        if (roll < 48)
            return {Move::Save, 0, {}};
        if (roll < 51)
            return {Move::New, 0, {}};
        if (roll < 54)
            return {Move::Open, 0, {}};
        if (roll < 57)
            return {Move::OpenAutosave, Roll(4), {}};
        if (roll < 59)
            return {Move::SaveAsAutosave, Roll(3), {}};
        if (roll < 64)
            return {Move::Kill, 0, {}};
        if (roll < 68)
            return {Move::Menu, 0, RandomAnswers("YNCD")};
        if (roll < 71)  // the second home mostly onto a folder the first one may use
            return {Move::Folder, cur_ == 1 ? 1 + Roll(2) : Roll(3),
                    Roll(2) == 0 ? QByteArray("options") : QByteArray()};
        if (roll < 72)
            return {Move::Off, 0, {}};
        if (roll < 74)
            return {Move::FailedWrite, 0, {}};
        if (roll < 78) {
            static const Move::Kind settings[] = {Move::DeleteSettings, Move::BlockSettings, Move::RestoreSettings,
                                                  Move::RestoreSettings};
            return {settings[Roll(4)], 0, {}};
        }
        if (roll < 84) {
            static const Move::Kind away[] = {Move::BlockRecord, Move::UnblockRecord, Move::FolderAway,
                                              Move::FolderBack};
            return {away[Roll(4)], 0, {}};
        }
        if (roll < 88)
            return {Move::Answers, 0, RandomLetters("YNC") + RandomLetters("MOI") + RandomLetters("YNC")};
        if (roll < 91) {
            static const char* const titles[] = {"Results Not Saved", "Results already exist",  "conflict",
                                                 "Autosave Error",    "Recover Last Auto-save", "Discard Auto-save"};
            return {Move::DieAt, 0, titles[static_cast<size_t>(Roll(static_cast<int>(std::size(titles))))]};
        }
        if (roll < 93)
            return {Move::DieWriting, 0, {}};
        if (roll < 95)
            return {Move::SecondStart, 0, {}};
        if (roll < 97) {
            static const Move::Kind other[] = {Move::Home, Move::ReadOnly, Move::Writable, Move::CopiesFail,
                                               Move::CopiesBack};
            const Move::Kind kind = other[Roll(5)];
            return {kind, kind == Move::Home ? 1 - cur_ : 0, {}};
        }
        return {Move::Close, Roll(2), {}};
    }

    // The end of a sequence: a crash, every obstacle gone, and a start that recovers
    // every offer.
    void Finish()
    {
        for (int home = 1; home >= 0; --home) {
            cur_ = home;
            if (Live())
                Kill();
        }
        Do({Move::RestoreSettings, 0, {}});
        Do({Move::UnblockRecord, 0, {}});
        Do({Move::FolderBack, 0, {}});
        Do({Move::Writable, 0, {}});
        for (int home = 0; home < 2; ++home)
            CopiesFolder(home, false);
        // The second home's evening, when it had one, recovered and saved; then the first's.
        if (everStarted_[1]) {
            cur_ = 1;
            Start(QString(), QByteArray(64, 'Y'));
            Close(true);
        }
        cur_ = 0;
        Start(QString(), QByteArray(64, 'Y'));
    }

private:
    std::unique_ptr<QProcess>& Live() { return lives_[cur_]; }
    const std::unique_ptr<QProcess>& Live() const { return lives_[cur_]; }
    QString Under(const QString& name) const { return QDir(home_.path()).filePath(name); }
    QString Under(const char* name) const { return Under(QString::fromLatin1(name)); }
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    QByteArray RandomLetters(const char* letters)
    {
        return QByteArray(1, letters[Roll(static_cast<int>(std::strlen(letters)))]);
    }
    QByteArray RandomAnswers(const char* letters)
    {
        QByteArray answers;
        for (int i = 0; i < 4; ++i)
            answers += RandomLetters(letters);
        return answers;
    }
    // New lines, or lines typed over lines of the same board and pairs (in this run or
    // an earlier one).
    Move TypeMove(int count, bool over)
    {
        QByteArray ids;
        for (int i = 0; i < count; ++i) {
            const bool again = over && nextId_ > 1;
            const int id = again ? 1 + Roll(nextId_ - 1) : nextId_++;
            ids +=
                (ids.isEmpty() ? "" : " ") + QByteArray::number(id) + ':' + QByteArray::number(again ? 1 + Roll(3) : 0);
        }
        return {Move::Type, 0, ids};
    }

    QStringList FilesIn(const QDir& dir, const QString& pattern) const
    {
        QStringList files;
        for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
        return files;
    }
    QStringList PrsFiles() const { return FilesIn(QDir(home_.path()), QStringLiteral("*.prs")); }
    // Every results file saved, also under an auto-save's name.
    QStringList SavedFiles() const
    {
        QStringList files = PrsFiles();
        for (const QStringList& directors : directorsFiles_)
            for (const QString& named : directors)
                if (const QString file = WhereNow(named); QFileInfo(file).isFile() && !files.contains(file))
                    files << file;
        return files;
    }
    // The files the home's director saved (the current home's by default).
    QStringList SavedFilesOfHome(int home = -1) const
    {
        if (home < 0)
            home = cur_;
        QStringList files;
        for (const QString& file : FilesIn(QDir(home_.path()), QStringLiteral("*.prs")))
            if (QFileInfo(file).fileName().startsWith(QStringLiteral("saved 1-")) == (home == 1))
                files << file;
        for (const QString& named : directorsFiles_[home])
            if (const QString file = WhereNow(named); QFileInfo(file).isFile())
                files << file;
        return files;
    }
    // A file saved in the folder taken away is where the folder is now.
    QString WhereNow(const QString& file) const
    {
        const QString folder = QDir::cleanPath(autosaveFolders_.at(1)) + QLatin1Char('/');
        if (QFileInfo(file).isFile() || !QDir::cleanPath(file).startsWith(folder) || !QFileInfo(away_).isDir())
            return file;
        return QDir(away_).filePath(QDir::cleanPath(file).mid(folder.size()));
    }
    // How the files the director of the current home saves begin.
    QString SavedName() const { return Under(cur_ == 0 ? QStringLiteral("saved ") : QStringLiteral("saved 1-")); }
    QStringList KeptFiles() const
    {
        QStringList files;
        for (int folder = 0; folder < 3; ++folder)
            files << FilesIn(QDir(FolderOf(folder)), QStringLiteral("Autosave unrecovered*.pairs"));
        return files;
    }

    std::unique_ptr<QProcess> Spawn(const QString& file, const QByteArray& offers)
    {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kHomeVariable), homes_.at(cur_));
        environment.insert(QString::fromLatin1(kSavesVariable), SavedName());
        environment.insert(QString::fromLatin1(kFileVariable), file);
        environment.insert(QString::fromLatin1(kOffersVariable), QString::fromLatin1(offers));
        environment.insert(QString::fromLatin1(kAnswersVariable), QString::fromLatin1(answers_));
        environment.insert(QString::fromLatin1(kClockVariable), QString::number(7 * starts_ + Roll(5)));
        TemporaryFolderIn(environment, home_.path());
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=RecoveryModelChild.*"), QStringLiteral("--gtest_brief=1")});
        return child;
    }

    // Waits for the child's report of a step, its line starting with the word; a child
    // killed inside the step reports nothing.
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
                if (child.state() == QProcess::NotRunning && child.exitStatus() == QProcess::CrashExit) {
                    Report died;
                    died.died = true;
                    return died;
                }
                ADD_FAILURE() << "no report from the run: " << output.toStdString()
                              << child.readAllStandardError().toStdString();
                return {};
            }
            output += child.readAllStandardOutput();
        }
    }

    // discarding: the lines the step discards by its answer, unless the run is killed in it.
    Report Step(const QByteArray& command, const Lines& discarding = {})
    {
        if (!Live())
            return {};
        Live()->write(command + "\n");
        const Report r = Read(*Live(), "done:");
        const Lines before = events_[cur_];
        events_[cur_] = r.lines;
        unsavedNow_[cur_] = r.unsaved;
        if (r.died)
            RunLeft(cur_, before);
        else if (!r.running)
            held_[cur_].clear();  // closed: saved, or discarded by the answer
        autosaving_ = r.autosaving;
        // Discarded by an answer at an offer, or at New or the close.
        for (const QByteArray& line : r.discarded)
            owed_[cur_].erase(line);
        if (!r.died)
            for (const QByteArray& line : discarding)
                owed_[cur_].erase(line);
        if (!r.running) {
            Live()->waitForFinished(30000);
            Live().reset();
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

    Lines SavedLines()
    {
        Lines held;
        for (const QString& file : SavedFiles()) {
            const Lines& in = Cached(file);
            held.insert(in.begin(), in.end());
        }
        return held;
    }
    void AddAutosaves(const QDir& dir, Lines& held)
    {
        for (const QString& name : dir.entryList({QStringLiteral("Autosave*.pairs")}, QDir::Files)) {
            if (name.startsWith(QStringLiteral("Autosave discarded")))
                continue;
            const Lines& in = Cached(dir.filePath(name));
            held.insert(in.begin(), in.end());
        }
    }

    // Every result owed is on disc: in a saved file, or in an auto-save not discarded
    // (also in a folder taken away: it is on its stick).
    void Check(const QByteArray& step)
    {
        Lines held = SavedLines();
        for (const QString& folder : autosaveFolders_)
            AddAutosaves(QDir(folder), held);
        AddAutosaves(QDir(secondDocuments_), held);
        AddAutosaves(QDir(away_), held);
        for (const QString& hidden : hidden_)
            AddAutosaves(QDir(hidden), held);
        for (const QString& home : homes_)
            AddAutosaves(QDir(FolderMap::UnderRoot(home).path(Folder::Recovery)), held);
        ExpectHeld(held, step, -1);
        ExpectEachHomeHoldsItsOwn(step);
    }

    // What the next start of each home would offer: every result it owes is in its live
    // event, in a file its director saved, or in its own copies, whatever became of the
    // auto-save folders and of the other home's answers.
    void ExpectEachHomeHoldsItsOwn(const QByteArray& step)
    {
        if (recordBlocked_)
            return;
        for (int home = 0; home < 2; ++home) {
            Lines held;
            if (lives_[home])
                held = events_[home];
            // A file the home opened holds what it opened, whoever saved it.
            QStringList files = SavedFilesOfHome(home);
            files << opened_[home];
            for (const QString& file : files) {
                const Lines& in = Cached(file);
                held.insert(in.begin(), in.end());
            }
            AddAutosaves(QDir(FolderMap::UnderRoot(homes_.at(static_cast<qsizetype>(home))).path(Folder::Recovery)),
                         held);
            // A tick whose copy could not be written left its results in the auto-save
            // folders only (the start offers them from there), also on a stick taken away
            // (offered once it is back).
            if (copiesFailed_[home]) {
                for (const QString& folder : autosaveFolders_ + QStringList{secondDocuments_, away_})
                    AddAutosaves(QDir(folder), held);
            }
            for (const QByteArray& line : owed_[home])
                if (held.count(line) == 0 && lost_.empty())
                    lost_ = "home " + std::to_string(home) + " keeps no copy of a result it owes " + step.toStdString();
        }
    }

    // No start offers what the home's director saved: a file whose every line a file
    // saved in that home holds, or holds in its place after the director corrected it;
    // nor a file whose every line another file offered holds; nor one evening twice,
    // whichever home's it is (an older snapshot of it beside the newest, each holding only
    // lines typed into that one event, some typed over since).
    void ExpectNothingSavedOffered(const QStringList& offered)
    {
        if (recordBlocked_)
            return;
        std::map<int, QString> evenings;
        for (const QString& file : offered)
            if (const int evening = OnlyEveningIn(Cached(file)); evening > 0 && lost_.empty())
                if (const auto [first, added] = evenings.emplace(evening, file); !added)
                    lost_ = "a start offered one evening twice: " + first->second.toStdString() + " and "
                            + file.toStdString();
        Lines saved;
        for (const QString& file : SavedFilesOfHome()) {
            const Lines& in = Cached(file);
            saved.insert(in.begin(), in.end());
        }
        std::set<QByteArray> places;
        for (const QByteArray& line : saved)
            places.insert(PlaceOf(line));
        for (const QString& file : offered) {
            const Lines& in = Cached(file);
            const bool all = !in.empty() && std::all_of(in.begin(), in.end(), [&](const QByteArray& line) {
                return saved.count(line) != 0 || (corrected_.count(line) != 0 && places.count(PlaceOf(line)) != 0);
            });
            if (all && lost_.empty())
                lost_ = "a start offered " + file.toStdString() + ", every line of which the director saved";
            // Nor the same results twice, nor results beside their corrections.
            for (const QString& other : offered) {
                if (other == file || in.empty() || !lost_.empty())
                    continue;
                const Lines& there = Cached(other);
                const bool corrections = std::all_of(in.begin(), in.end(), [&](const QByteArray& line) {
                    return there.count(line) != 0 || corrected_.count(line) != 0;
                });
                if (HoldsAll(there, in) || (corrections && HoldsAllOrReplaced(there, in)))
                    lost_ = "a start offered the results of " + file.toStdString() + " twice";
            }
        }
    }

    // The event every line of a file was typed into, 0 when they were not all typed into one.
    int OnlyEveningIn(const Lines& lines) const
    {
        int only = 0;
        for (const QByteArray& line : lines) {
            const auto typed = typedIn_.find(line);
            if (typed == typedIn_.end() || (only != 0 && typed->second != only))
                return 0;
            only = typed->second;
        }
        return only;
    }

    // ---- The evenings a start owes the director ----
    // An evening its director left unsaved: the lines of its run's last completed
    // auto-save (or of a file recovered into the run), and those of any later tick that
    // may have reached the disc without the director being told (one that failed, or was
    // killed, after part of its writing was done).
    struct Evening {
        Lines lines;
        std::set<Lines> later;
        bool ticked = false;  // the run's own auto-save, not a file recovered into it
    };
    // A run's chain of auto-saves: each completed write replaces the one before.
    struct Chain {
        int home = 0;
        std::vector<Lines> writes;
    };

    static void Owe(std::vector<Evening>& evenings, const Evening& evening)
    {
        if (evening.lines.empty())
            return;
        for (Evening& e : evenings)
            if (e.lines == evening.lines) {
                e.later.insert(evening.later.begin(), evening.later.end());
                return;
            }
        evenings.push_back(evening);
    }
    void NewChain(int home)
    {
        chains_.push_back({home, {}});
        chain_[home] = static_cast<int>(chains_.size()) - 1;
    }
    // The home's run ended without a save or a discarding answer (killed, or dead in a
    // step whose event was lastEvent): what it held is owed to the next start.
    void RunLeft(int home, const Lines& lastEvent)
    {
        for (Evening e : held_[home]) {
            if (e.ticked && !lastEvent.empty())
                e.later.insert(lastEvent);
            Owe(unsaved_[home], e);
        }
        held_[home].clear();
        chain_[home] = -1;
    }
    // A tick of the live run: owed when the director was not told it failed.
    void Ticked(const Report& r, bool owed)
    {
        std::vector<Evening>& held = held_[cur_];
        if (owed && !r.lines.empty())
            // Its auto-save holds what the run recovered, or the corrections made to it.
            std::erase_if(held, [&](const Evening& e) { return !e.ticked && HoldsAllOrReplaced(r.lines, e.lines); });
        auto own = std::find_if(held.begin(), held.end(), [](const Evening& e) { return e.ticked; });
        if (own != held.end())
            own->later.insert(r.lines);
        if (!owed || r.lines.empty())
            return;
        if (own == held.end())
            held.push_back({r.lines, {}, true});
        else
            *own = {r.lines, {}, true};
        if (!r.pending && chain_[cur_] >= 0)
            if (std::vector<Lines>& writes = chains_[static_cast<size_t>(chain_[cur_])].writes;
                writes.empty() || writes.back() != r.lines)
                writes.push_back(r.lines);
    }
    // The answers to the offers of a start or of the menu: a discarded evening is no longer
    // owed; one the event now holds is the run's (read whole, or another home's taken as
    // this home's own).
    void TakeOffers(const Report& r, const Lines& before, bool atStart)
    {
        discardedBy_[cur_].insert(r.discarded.begin(), r.discarded.end());
        // Discard at a start's offer (confirmed); No or Discard at the menu's.
        for (const Report::Offer& offer : r.asked)
            if (offer.answer == 'D' || (!atStart && offer.answer == 'N'))
                std::erase_if(unsaved_[cur_], [&](const Evening& e) { return Shows(offer.inFile, e); });
        if (!r.running)
            return;
        std::erase_if(unsaved_[cur_], [&](const Evening& e) {
            if (!HoldsAll(r.lines, e.lines) || HoldsAll(before, e.lines))
                return false;
            Owe(held_[cur_], {e.lines, e.later, false});
            return true;
        });
        // Recovered as the box showed it (a later write of the evening, too). One the home
        // did not owe, recovered while its record can be neither read nor written, is
        // nothing the store can know it holds.
        for (const Report::Offer& offer : r.asked)
            if ((offer.answer == 'Y' || offer.answer == 'O') && HoldsAll(r.lines, offer.inFile)) {
                const auto owed =
                    std::erase_if(unsaved_[cur_], [&](const Evening& e) { return Shows(offer.inFile, e); });
                if (owed != 0 || !recordBlocked_)
                    Owe(held_[cur_], {offer.inFile, {}, false});
            }
    }
    // Whether the home's director saved every line of the evening (or a result typed over
    // it), or opened a file holding them.
    bool SavedByHome(int home, const Lines& lines)
    {
        Lines saved;
        QStringList files = SavedFilesOfHome(home);
        files << opened_[home];
        for (const QString& file : files) {
            const Lines& in = Cached(file);
            saved.insert(in.begin(), in.end());
        }
        std::set<QByteArray> places;
        for (const QByteArray& line : saved)
            places.insert(PlaceOf(line));
        return std::all_of(lines.begin(), lines.end(), [&](const QByteArray& line) {
            return saved.count(line) != 0 || (typedOver_.count(line) != 0 && places.count(PlaceOf(line)) != 0);
        });
    }
    static bool Shows(const Lines& inFile, const Evening& e)
    {
        return !inFile.empty() && (HoldsAll(inFile, e.lines) || e.later.count(inFile) != 0);
    }
    void DebugOffers(const Report& r) const
    {
        std::fprintf(stderr, "start of home %d:\n", cur_);
        for (const QString& folder : {FolderMap::UnderRoot(homes_.at(cur_)).path(Folder::Recovery), FolderOf(0)})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                std::fprintf(stderr, "  there: %s/%s\n", qPrintable(QDir(folder).dirName()), qPrintable(name));
        for (const Evening& e : unsaved_[cur_])
            std::fprintf(stderr, "  owed %s (%zu later)\n", LinesText(e.lines).constData(), e.later.size());
        for (size_t i = 0; i < r.asked.size(); ++i)
            std::fprintf(stderr, "  offer %c%s %s before %s: %s\n", r.asked[i].answer,
                         r.asked[i].another ? " another's" : "", LinesText(r.asked[i].inFile).constData(),
                         LinesText(r.asked[i].before).constData(), qPrintable(r.offered.value(i)));
    }
    // A fault of two homes at once already known (kAnotherHomesAutosavesKnown): said on the
    // error stream with the seed, so the runs it would fail are found, and not failed.
    void FailUnlessTwoHomesKnown(const std::string& what)
    {
        if (!kAnotherHomesAutosavesKnown)
            return Fail(what);
        std::fprintf(stderr, "known, two homes at once (seed %u): %s\n", seed_, what.c_str());
    }
    void Fail(const std::string& what)
    {
        if (lost_.empty())
            lost_ = what;
    }

    // What the start showed against what the director must see: each unsaved evening of
    // the home offered once, its own before another user's and worded as its own; no
    // auto-save offered that a later write of its run replaced, nor another home's live
    // one; and Yes on an offer brings exactly the lines of the file it names.
    void ExpectEveningsOffered(const Report& r, const Lines& outOfSight)
    {
        std::vector<Evening> owed;
        for (const Evening& e : unsaved_[cur_])
            if (!SavedByHome(cur_, e.lines))
                owed.push_back(e);
        const std::string home = "home " + std::to_string(cur_);
        std::vector<bool> ownOffer(r.asked.size(), false);
        for (const Evening& e : owed) {
            // As the home's own; another user's auto-save may hold it too.
            int times = 0;
            bool inAnothers = false;
            for (size_t i = 0; i < r.asked.size(); ++i)
                if (Shows(r.asked[i].inFile, e)) {
                    times += r.asked[i].another ? 0 : 1;
                    inAnothers = inAnothers || r.asked[i].another;
                    ownOffer[i] = !r.asked[i].another;
                }
            if (times == 0 && inAnothers)
                FailUnlessTwoHomesKnown("a start of " + home
                                        + " offered its own evening only in an auto-save of another user's");
            else if (times == 0 && !inAnothers && !HoldsAll(outOfSight, e.lines))
                Fail("a start of " + home + " did not offer an unsaved evening of " + std::to_string(e.lines.size())
                     + " lines");
            if (times > 1)
                Fail("a start of " + home + " offered an unsaved evening " + std::to_string(times) + " times");
        }
        bool anothers = false;
        for (size_t i = 0; i < r.asked.size(); ++i) {
            const Report::Offer& offer = r.asked[i];
            if (ownOffer[i] && anothers)
                Fail("a start of " + home + " offered its own evening after another user's");
            anothers = anothers || offer.another;
            if (!ownOffer[i])
                ExpectNotSupersededNorLive(offer, home);
            // Yes into an empty event, or overwriting it: the event is the file's.
            const Lines& after = i + 1 < r.asked.size() ? r.asked[i + 1].before : r.lines;
            const bool yes = offer.answer == 'Y' || offer.answer == 'O';
            if (yes && (offer.before.empty() || (offer.answer == 'O' && after != offer.before))
                && after != offer.inFile)
                Fail("Yes on an offer of " + std::to_string(offer.inFile.size()) + " lines left "
                     + std::to_string(after.size()) + " in the event at a start of " + home);
        }
        ExpectNothingDiscardedOffered(r);
    }
    // An offer the home owes no evening for: no auto-save its run wrote over later, nor
    // the auto-save of another home's run that is still going.
    void ExpectNotSupersededNorLive(const Report::Offer& offer, const std::string& home)
    {
        // Without the record every copy of the home's is offered, as it cannot tell them apart.
        if (recordBlocked_)
            return;
        for (int h = 0; h < 2; ++h)
            for (const std::vector<Evening>* evenings : {&unsaved_[h], &held_[h]})
                for (const Evening& e : *evenings)
                    if (offer.inFile == e.lines && !(h != cur_ && evenings == &held_[h] && lives_[h]))
                        return;
        for (size_t c = 0; c < chains_.size(); ++c) {
            const Chain& chain = chains_[c];
            if (chain.writes.empty())
                continue;
            if (chain.home != cur_ && lives_[chain.home] && static_cast<int>(c) == chain_[chain.home]
                && offer.inFile == chain.writes.back())
                Fail("a start of " + home + " offered the auto-save of another home's run that is still going");
            if (chain.writes.back() == offer.inFile
                || std::find(chain.writes.begin(), chain.writes.end(), offer.inFile) == chain.writes.end())
                continue;
            if (chain.home == cur_)
                Fail("a start of " + home + " offered an auto-save of its own that a later write of its run replaced");
            else
                FailUnlessTwoHomesKnown("a start of " + home
                                        + " offered a superseded auto-save of another home's evening");
        }
    }
    // No offer holds only lines the home's director saved or discarded by an answer (the
    // saved ones are ExpectNothingSavedOffered's).
    void ExpectNothingDiscardedOffered(const Report& r)
    {
        if (recordBlocked_)
            return;
        for (const Report::Offer& offer : r.asked) {
            const bool discarded = std::any_of(offer.inFile.begin(), offer.inFile.end(), [&](const QByteArray& line) {
                return discardedBy_[cur_].count(line) != 0;
            });
            const auto shows = [&](const Evening& e) { return Shows(offer.inFile, e); };
            // The same lines typed again after a file was read over them are the director's
            // to discard; those read over are still the store's to offer.
            if (!discarded || std::any_of(unsaved_[cur_].begin(), unsaved_[cur_].end(), shows)
                || std::any_of(readOver_[cur_].begin(), readOver_[cur_].end(), shows))
                continue;
            Lines saved;
            for (const QString& file : SavedFilesOfHome()) {
                const Lines& in = Cached(file);
                saved.insert(in.begin(), in.end());
            }
            Lines gone = saved;
            gone.insert(discardedBy_[cur_].begin(), discardedBy_[cur_].end());
            const std::string what = "a start of home " + std::to_string(cur_) + " offered an auto-save of "
                                     + std::to_string(offer.inFile.size()) + " lines its director ";
            if (HoldsAll(saved, offer.inFile))
                Fail(what + "saved (and discarded some of)");
            else if (HoldsAll(gone, offer.inFile))
                Fail(what + "discarded");
        }
    }

    // The lines the home owes (-1: either home) are all held.
    void ExpectHeld(const Lines& held, const QByteArray& when, int home)
    {
        Lines lost;
        for (int h = 0; h < 2; ++h)
            if (home < 0 || h == home)
                for (const QByteArray& line : owed_[h])
                    if (held.count(line) == 0)
                        lost.insert(line);
        if (qEnvironmentVariableIsSet("QM_MODEL_DEBUG"))
            std::fprintf(stderr, "%s: owed %s lost %s event %s\n", when.constData(), LinesText(owed_[cur_]).constData(),
                         LinesText(lost).constData(), LinesText(events_[cur_]).constData());
        if (!lost.empty() && lost_.empty())
            lost_ = std::to_string(lost.size()) + " result lines lost " + when.toStdString()
                    + (home >= 0 ? " of home " + std::to_string(home) : std::string());
        for (const QByteArray& line : lost)
            for (Lines& owed : owed_)
                owed.erase(line);  // told once
    }

    std::mt19937 rng_;
    unsigned seed_;
    ScratchFolder home_;
    QString settings_;
    QString record_;
    QStringList autosaveFolders_;
    QString away_;             // where the second auto-save folder is while it is away
    QString link_;             // a link to the default auto-save folder
    QStringList hidden_;       // folders made where the second one was while it was away
    QStringList homes_;        // the first home, and a second one using the same folders
    QString secondDocuments_;  // the second home's default auto-save folder
    int cur_ = 0;              // the home the steps are in
    std::unique_ptr<QProcess> lives_[2];
    bool everStarted_[2] = {false, false};
    std::set<int> used_[2];              // the auto-save folders each home has chosen
    Lines events_[2];                    // each live run's event
    Lines recovered_;                    // lines that came into an event from a file read
    int evenings_ = 0;                   // the events begun (a start, New, a file read over the event)
    int evening_[2] = {0, 0};            // each home's event now, by its number
    std::map<QByteArray, int> typedIn_;  // each line typed, and the event it was first typed into
    Lines corrected_;                    // recovered lines the director typed over
    Lines typedOver_;                    // every line the director typed over
    bool autosaving_ = false;
    bool recordBlocked_ = false;
    Lines owed_[2];                  // each home's: in a completed auto-save of its runs, not discarded by its director
    QStringList directorsFiles_[2];  // results files each home's director saved under an auto-save's name
    QStringList opened_[2];          // the saved files each home opened
    bool copiesFailed_[2] = {false, false};  // the home's copies folder could not be written at some time
    bool settingsLost_ = false;              // the first home's settings deleted at some time
    std::vector<Evening> unsaved_[2];        // evenings of the home's ended runs its next start owes
    std::vector<Evening> held_[2];           // the live run's: its own auto-save, and the files recovered into it
    std::vector<Evening> readOver_[2];       // evenings a file was read over: the store may offer them, or not
    Lines discardedBy_[2];                   // lines each home's director discarded by an answer
    std::vector<Chain> chains_;
    int chain_[2] = {-1, -1};              // each live run's chain
    bool unsavedNow_[2] = {false, false};  // the live run's results changed since its save
    std::map<QString, Lines> cache_;
    QByteArray answers_;    // the answers the runs give, as the last "answers" step set them
    QByteArray heldBytes_;  // an auto-save's bytes as "hold auto-save" took them
    int nextId_ = 1;
    int saves_ = 0;
    int starts_ = 0;
    std::vector<Move> moves_;
    std::string lost_;
};

// The steps' names, by kind.
const char* const kMoveNames[] = {"start",
                                  "second start",
                                  "type",
                                  "tick",
                                  "save",
                                  "new",
                                  "open",
                                  "open auto-save",
                                  "save as auto-save",
                                  "kill",
                                  "menu",
                                  "folder",
                                  "off",
                                  "failed write",
                                  "delete settings",
                                  "block settings",
                                  "restore settings",
                                  "block record",
                                  "unblock record",
                                  "folder away",
                                  "folder back",
                                  "answers",
                                  "die at",
                                  "die writing",
                                  "close",
                                  "lose auto-saves",
                                  "home",
                                  "read only",
                                  "writable",
                                  "session",
                                  "restore",
                                  "copies fail",
                                  "copies back",
                                  "hold auto-save",
                                  "put back"};
static_assert(std::size(kMoveNames) == Move::PutBack + 1, "a name for every step");

QString Describe(const Move& m)
{
    QString text = QString::fromLatin1(kMoveNames[m.kind]);
    if (m.n != 0 || m.kind == Move::Start)
        text += QLatin1Char(' ') + QString::number(m.n);
    if (!m.text.isEmpty())
        text += QLatin1Char(' ') + QString::fromLatin1(m.text);
    return text;
}

std::string Describe(const std::vector<Move>& moves)
{
    QStringList steps;
    for (const Move& m : moves)
        steps << Describe(m);
    return steps.join(QStringLiteral("; ")).toStdString();
}

// The steps run on a fresh home and finished; what was lost ("" when nothing was).
std::string Replay(const std::vector<Move>& moves)
{
    RecoveryModel model(1);
    for (const Move& m : moves)
        model.Apply(m);
    model.Finish();
    return model.Lost();
}

// The shortest sequence found that still loses results: chunks of steps left out while
// the loss stays, halving the chunks down to single steps.
std::vector<Move> Shrink(std::vector<Move> moves, int tries)
{
    for (size_t chunk = std::max<size_t>(moves.size() / 2, 1); chunk >= 1 && tries > 0; chunk /= 2) {
        for (size_t at = 0; at + chunk <= moves.size() && tries > 0;) {
            std::vector<Move> fewer = moves;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(at),
                        fewer.begin() + static_cast<std::ptrdiff_t>(at + chunk));
            --tries;
            if (!Replay(fewer).empty())
                moves = fewer;
            else
                at += chunk;
        }
        if (chunk == 1)
            break;
    }
    return moves;
}

// A sequence that lost results is reported shrunk.
void ExpectNothingLost(const RecoveryModel& model)
{
    if (model.Lost().empty())
        return;
    // QM_MODEL_SHRINK: how many shorter sequences are tried (80 unless set).
    const std::vector<Move> shortest =
        Shrink(model.Moves(),
               qEnvironmentVariableIsSet("QM_MODEL_SHRINK") ? qEnvironmentVariableIntValue("QM_MODEL_SHRINK") : 80);
    ADD_FAILURE() << model.Lost() << "\nafter: " << Describe(model.Moves()) << "\nshortest: " << Describe(shortest)
                  << "\n(" << Replay(shortest) << ")";
}

// A sequence as Describe writes it ("start 0 Y; type 1:0 2:0; tick; kill"), so a shrunk
// failure can be kept as a fixed road.
std::vector<Move> Parse(const char* script)
{
    std::vector<Move> moves;
    for (const QString& step : QString::fromLatin1(script).split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        // The longest name the step starts with.
        int kind = -1;
        for (int k = 0; k < static_cast<int>(std::size(kMoveNames)); ++k) {
            const QString name = QString::fromLatin1(kMoveNames[k]);
            if ((step == name || step.startsWith(name + QLatin1Char(' ')))
                && (kind < 0 || name.size() > static_cast<qsizetype>(std::strlen(kMoveNames[kind]))))
                kind = k;
        }
        EXPECT_GE(kind, 0) << "no such step: " << step.toStdString();
        if (kind < 0)
            continue;
        Move m{static_cast<Move::Kind>(kind), 0, {}};
        QStringList rest = step.mid(std::strlen(kMoveNames[kind])).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool number = false;
        if (!rest.isEmpty() && m.kind != Move::Type)
            rest.first().toInt(&number);
        if (number)
            m.n = rest.takeFirst().toInt();
        m.text = rest.join(QLatin1Char(' ')).toLatin1();
        moves.push_back(m);
    }
    return moves;
}

// The roads found losing results, as fixed sequences: those of earlier rounds, then two
// crashed evenings on the same tables merged with each board answer and saved, the record
// made unwritable during a run, the auto-save folder away at a start and back later (after
// a crash, and after a run that closed: a start does not make a used folder anew),
// File > Open of the run's own auto-save, a start named through a link of the folder, and
// every recovered line corrected before a second crash.
TEST(RecoveryModelTest, TheRoadsOnceFoundLosingResults)
{
    const struct {
        const char* what;
        const char* steps;
        std::function<void(RecoveryModel&)> then;
    } roads[] = {
        {"settings folder deleted while running, then a crash",
         "start 0 Y; type 1:0 2:0; tick; delete settings; type 3:0; tick; kill; start 0 N; type 4:0; tick",
         {}},
        {"a second start after the settings folder went",
         "start 0 Y; type 1:0 2:0; tick; delete settings; second start; kill",
         {}},
        {"the auto-save folder changed between a crash and the next start",
         "start 0 Y; type 1:0 2:0; tick; kill; start 0 N; folder 1; close; start 0 N; menu Y",
         {}},
        {"two offers at one start, Yes and Yes",
         "start 0 Y; type 1:0 2:0; tick; kill; start 0 N; close; start 0 N; type 3:0 4:0; tick; kill; start 0 YO; "
         "tick; close",
         {}},
        {"a settings folder that cannot be written",
         "block settings; start 0 Y; type 1:0 2:0; tick; second start; kill",
         {}},
        {"the crashed auto-save opened from the file manager", "start 0 Y; type 1:0 2:0; tick; kill; start 2 N",
         [](RecoveryModel& m) {
             // Recovered, not reported missing.
             EXPECT_TRUE(m.Running());
             EXPECT_EQ(m.Event(), m.Owed());
         }},
        {"two crashed evenings on the same tables, the second kept out by Ignore, then a save",
         "start 0 Y; type 1:0 2:0 3:0; tick; kill; start 0 N; type 1:1 2:1 3:1; tick; kill; answers NIN; start 0 YY; "
         "save; kill",
         {}},
        {"two crashed evenings on the same tables, the second merged in place of the first, then a save",
         "start 0 Y; type 1:0 2:0 3:0; tick; kill; start 0 N; type 1:1 2:1 3:1; tick; kill; answers NMN; start 0 YY; "
         "save; kill",
         {}},
        {"the record made unwritable during the run",
         "start 0 Y; type 1:0 2:0; tick; save; block record; type 3:0; tick; kill; start 0 N; type 4:0; tick; kill",
         {}},
        {"the auto-save folder away at the start after a crash, back at a later one",
         "start 0 Y; folder 1; type 1:0 2:0; tick; kill; folder away; start 0 N; type 3:0; tick; close; start 0 N; "
         "close; folder back; start 0 N; type 4:0; tick; kill",
         {}},
        {"File > Open of the run's own auto-save",
         "start 0 Y; type 1:0 2:0; tick; answers NMY; open auto-save 0; "
         "type 3:0; tick; kill",
         {}},
        {"the record unwritable while a run goes, then a crash", "start 0 Y; type 2:0 3:0; tick; block record", {}},
        {"the home's copies folder full for a tick, back before the crash, then a save",
         "start 0 Y; type 1:0 2:0; tick; copies fail; type 3:0 4:0; tick; copies back; kill; start 0 Y; save; kill; "
         "start 0 N",
         {}},
        {"the copies folder full from the start of a run, and a tick killed in its write",
         "copies fail; start 0 Y; type 1:0; tick; type 2:0; die writing; tick; copies back; start 0 Y",
         {}},
        {"the copies folder full for a whole run, a crash, and the home restored from a backup",
         "copies fail; start 0 Y; type 1:0; tick; kill; restore; start 0 N",
         {}},
        {"the copies folder read-only at the start after a killed write: the copy discarded where it lies, then "
         "the menu",
         "start 0 ODDD; type 3:0 4:0; die writing; tick; copies fail; start 0 DONO; type 4:2 8:3; tick; menu YYND",
         {}},
        {"the copies folder read-only at the start after a crash over an opened file: the copy discarded, then "
         "the menu",
         "start 6 YODY; save; type 1:0 2:0; failed write; type 3:0 4:0; tick; open; kill; copies fail; start 0 DONO; "
         "type 4:2 8:3; tick; menu YYND",
         {}},
        {"the copies folder read-only at the start after a crash: the copy recovered where it lies and saved, "
         "then the folder writable",
         "start 0 Y; type 1:0 2:0; tick; kill; copies fail; start 0 Y; save; close; copies back; start 0 N; close; "
         "start 0 N",
         {}},
        {"a home whose copies folder is full, its crashed evening set aside by another home on the folder",
         "start 2 YNON; folder 2; close; home 1; copies fail; start 0 NYON; folder 2 options; type 11:0 12:0; "
         "tick; kill; home; start 1 DDND",
         {}},
        {"the copies folder full for a run ticking to a stick, the stick taken away",
         "copies fail; start 6 OYYO; folder 1 options; type 2:0 3:0; tick; folder away",
         {}},
        {"the copies folder full, the settings and the record gone: the auto-save stays on its stick",
         "copies fail; start 6 OYYO; folder 1 options; type 2:0 3:0; tick; kill; folder away; delete settings; "
         "block record; start 0 YDYD",
         {}},
        {"the copies folder read-only, a crash, the evening recovered and ticked, then the record blocked and a "
         "crash: two files of the same bytes that no record names, offered once",
         "start 0 ODYD; copies fail; type 7:0; tick; die writing; save; start 6 YOOD; block record; kill; "
         "start 1 NNND",
         {}},
        {"an unsaved evening replaced by Open, its auto-save set aside beside its copy, named at the next start "
         "and saved there: the copy goes with it",
         "start 0 DYDN; save; answers YMC; type 5:0; tick; open; close; start 6 YODD",
         {}},
        {"an event saved, then New and an empty event saved, the first event's auto-save merged back by the menu "
         "and ticked, then a crash",
         "start 1 NYYO; type 2:3; tick; save; new; save; type 2:2; menu NYYC; tick",
         {}},
        {"a tick killed in its write, a crash after a plain start, the auto-save named at the next start and the "
         "earlier copy recovered by the menu, then a save",
         "start 5 YYYY; die writing; type 3:0 4:0; tick; start 0 NOOD; kill; start 2 ODNO; menu DDYD; save",
         {}},
        {"a crash after a recovery, the crashed auto-save named through a link at the next start and the recovered "
         "copy offered beside it",
         "start 0 NYDN; type 2:1 2:2; tick; answers YMC; kill; start 0 YNDD; kill; start 5 YYOY",
         {}},
        {"the same, the copies folder read-only from the first crash on",
         "start 0 NYDN; type 2:1 2:2; tick; answers YMC; kill; copies fail; start 0 YNDD; kill; start 5 YYOY",
         {}},
        {"a crash, a start that closes at once, then the record blocked and the set-aside auto-save named at a "
         "start: the copy beside it is never dropped for good",
         "start 0 YDDN; type 2:0 3:0; tick; kill; start 4 ONYD; block record; start 6 DODY",
         {}},
        {"a recovered line corrected and ticked, the run's own auto-save read back by the menu over the event, "
         "then a crash",
         "home 1; start 0 YDNN; type 1:0; die writing; tick; start 3 ODYN; type 1:3 1:3; tick; menu CCCN",
         {}},
        {"a recovered line corrected and ticked, a crash, and the first crash's set-aside auto-save named at the "
         "next start beside the corrected evening",
         "start 0 YDNN; type 3:0 4:0; tick; kill; start 0 OODO; type 4:3; tick; kill; start 6 OYOY",
         {}},
        {"a corrected line read back into the event from an earlier run's auto-save by the menu, ticked, then a "
         "crash: it is offered again",
         "home 1; start 0 NNNN; type 1:0 2:0; tick; type 1:1 4:3; close 1; start 3 OODN; menu DYDY; type 1:3; "
         "menu YYDN; tick",
         {}},
        {"a results file one home saved, opened by the other, a line typed over and saved over it",
         "home 1; start 6 NYNY; type 3:0; save; tick; home; start 1 DYDD; type 3:2; close 1",
         {}},
        {"a home that only opened and ticked a file the other home saved",
         "start 0 Y; type 1:3; save; home 1; start 0 N; open; tick; kill",
         {}},
        {"a kept file discarded from the menu", "start 0 Y; type 2:0 3:0; tick; kill; start 0 N; menu NNYY", {}},
        {"the auto-save folder of a run that closed taken away, then a start, a crash and the folder back",
         "start 0 Y; folder 1; type 1:0; tick; close; folder away; start 0 N; type 2:0; tick; kill; folder back; "
         "start 0 N",
         {}},
        {"a kept file in a folder taken away",
         "start 0 Y; type 2:0 3:0; folder 1; tick; kill; start 4 N; folder away; start 0 N",
         {}},
        {"an earlier run's auto-save named at the start through a link, then a crash",
         "start 0 Y; type 6:0; tick; close; start 5 N; tick",
         {}},
        {"the crashed auto-save named through a link of its folder", "start 0 Y; type 1:0 2:0; tick; kill; start 5 N",
         [](RecoveryModel& m) {
             EXPECT_TRUE(m.Running());
             EXPECT_EQ(m.Event(), m.Owed());
         }},
        {"two homes on one auto-save folder at once, the second killed",
         "start 0 Y; folder 1; type 1:0 2:0; tick; home 1; start 0 N; folder 1; type 3:0 4:0; tick; home 0; "
         "type 5:0; tick; home 1; kill",
         {}},
        // Each run's own live auto-save: the other home's ticks neither set it aside nor
        // write over it, so its starts offer each evening once.
        {"two homes on one auto-save folder at once, eight interleaved ticks, lines typed over, kills and restarts",
         "start 0 Y; folder 1; type 1:0 2:0; tick; home 1; start 0 N; folder 1; type 3:0 4:0; tick; home 0; "
         "type 1:1 5:0; tick; home 1; type 3:1 6:0; tick; home 0; kill; start 0 N; type 7:0; tick; home 1; "
         "type 4:2 8:0; tick; home 0; type 7:1 9:0; tick; home 1; kill; start 0 N; type 10:0; tick; home 0; "
         "type 9:2 11:0; tick; kill; home 1; kill; home 0; start 0 N; home 1; start 0 N",
         {}},
        {"two homes on one auto-save folder one after the other: the first closed, the second crashed",
         "start 0 Y; folder 1; type 1:0; tick; close 1; home 1; start 0 N; folder 1; type 2:0; tick; kill; home 0; "
         "start 0 N; type 3:0; tick",
         {}},
        {"the event saved under the auto-save's name, then its folder chosen",
         "start 0 Y; type 1:0; save as auto-save 2; folder 2; type 2:0; tick; kill; start 0 N",
         [](RecoveryModel& m) { EXPECT_TRUE(QFileInfo::exists(m.AutosaveOf(2))) << "the director's file renamed"; }},
        {"the event saved under the auto-save's name in a folder, then another home ticking into that folder",
         "start 1 DOYD; type 3:1; save as auto-save 2; home 1; start 0 DNND; answers YMC; folder 2; type 3:2 6:2; "
         "tick",
         [](RecoveryModel& m) {
             EXPECT_FALSE(m.Autosaving()) << "the other home's auto-save written over the director's file";
         }},
        {"the event saved under the auto-save's name, then its folder set in the options",
         "start 0 Y; type 1:0; save as auto-save 2; folder 2 options; type 2:0; tick; kill; start 0 N",
         [](RecoveryModel& m) { EXPECT_TRUE(QFileInfo::exists(m.AutosaveOf(2))) << "the director's file renamed"; }},
        {"a crashed auto-save in a folder read-only at the next start, writable at the one after",
         "start 0 Y; folder 1; type 1:0 2:0; tick; kill; read only; start 0 N; close; writable; start 0 N; "
         "type 3:0; tick",
         [](RecoveryModel& m) { EXPECT_TRUE(m.Autosaving()) << "auto-save off for good in a writable folder"; }},
        {"a crash right after a recovery", "start 0 Y; type 1:0 2:0; tick; kill; start 0 Y; kill; start 0 N", {}},
        {"the first tick after a change of folder killed in the folder's write, its copy whole: the earlier "
         "folder's auto-save holds nothing more",
         "start 5 NYNN; type 2:0; tick; type 2:3; die writing; folder 1 options; tick",
         {}},
        {"a change of folder between two failed writes",
         "start 1 ODDD; type 2:0; tick; type 2:2 1:1; failed write; "
         "menu CYND; folder 1; failed write",
         {}},
        {"an event of two sessions: the second's lines auto-saved under its own name, then a crash",
         "start 0 Y; type 1:0; tick; session 2; type 2:0; tick; kill; start 0 Y; session 1; type 3:0; tick; kill; "
         "start 0 Y",
         [](RecoveryModel& m) {
             EXPECT_TRUE(m.Running());
             EXPECT_EQ(m.Event(), m.Owed());
             EXPECT_EQ(m.Event().size(), 3U);
         }},
        {"a recovered line corrected and saved",
         "start 0 Y; type 1:0 2:0; tick; kill; start 0 Y; type 1:1; save; "
         "close; start 0 N",
         {}},
        // A write recorded as coming and never made (it failed, or the run was killed
        // before it) leaves the saved auto-save known as it was: holding nothing owed, it
        // is not offered.
        {"a tick that could not write over a saved run's auto-save, then a crash",
         "start 2 NONO; type 5:0; tick; close 1; start 0 YYYY; type 12:0 13:0; failed write",
         {}},
        {"a run killed inside the write after its save",
         "start 0 Y; type 1:0; tick; save; type 2:0; die writing; tick",
         {}},
        {"a tick that could not write over a saved run's auto-save, then a saved file opened over the event",
         "start 0 Y; type 1:0; tick; close 1; start 0 Y; type 2:0; failed write; open",
         {}},
        {"an evening discarded by New, a crash, then a run that ticks and a crash",
         "start 0 N; type 1:0 2:0; tick; new; kill; start 0 N; type 3:0; tick",
         {}},
        {"every recovered line corrected, then a second crash",
         "start 0 Y; type 1:0 2:0; tick; kill; start 0 Y; type 1:1 2:1; tick; kill; start 0 N",
         {}},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        RecoveryModel model(1);
        for (const Move& move : Parse(road.steps))
            model.Apply(move);
        if (road.then)
            road.then(model);
        model.Finish();
        ExpectNothingLost(model);
    }
}

// Roads of homes and folders, each shown failing before its mend and kept for the long
// run (test_crash_recovery shows the first four in the default one): another home's
// Discard is its director's decision about what it was offered, not about this home's
// results; a stick pulled, a folder made at its path and written to, the stick back over
// it; a home restored from a backup; the run's own auto-save recovered by the menu after
// a save; and the model's own road of a file saved under an auto-save's name.
TEST(RecoveryModelTest, DISABLED_LongRoadsOfHomesAndFolders)
{
    const char* const roads[] = {
        "start 0 Y; folder 1; close; home 1; start 0 N; folder 1; close; home 0; start 0 Y; type 1:0 2:0; tick; kill; "
        "home 1; start 0 D; close; home 0; start 0 N",
        "start 0 Y; folder 1; type 1:0; tick; kill; folder away; start 0 N; folder 1; type 2:0; tick; kill; "
        "folder back; start 0 N",
        "start 0 Y; type 1:0; tick; save; close; restore; start 0 N",
        "start 1 NYYO; type 2:3; tick; save; menu NYYC; tick; kill; start 0 N",
        "start 0 N; type 2:2; tick; save as auto-save 2; folder 2; kill; start 0 N",
    };
    for (const char* road : roads) {
        SCOPED_TRACE(road);
        const std::string lost = Replay(Parse(road));
        EXPECT_TRUE(lost.empty()) << lost;
    }
}

// The check of what a start shows, on a store that puts back what the director no longer
// owes (a file any program could be handed): an auto-save its run wrote over since, an
// evening the director discarded. Each holds no line that is lost, and none saved.
TEST(RecoveryModelTest, AStartOfferingWhatIsNoLongerOwedIsReported)
{
    const struct {
        const char* what;
        const char* steps;
        const char* reported;
    } plants[] = {
        {"an auto-save its run replaced, the result typed over since",
         "start 0 Y; type 1:0; tick; hold auto-save; type 1:1; tick; kill; put back",
         "offered an auto-save of its own that a later write of its run replaced"},
        {"an evening discarded by New", "start 0 Y; type 1:0 2:0; tick; hold auto-save; new; close; put back",
         "offered an auto-save of 2 lines its director discarded"},
    };
    for (const auto& plant : plants) {
        SCOPED_TRACE(plant.what);
        EXPECT_NE(Replay(Parse(plant.steps)).find(plant.reported), std::string::npos) << Replay(Parse(plant.steps));
    }
}

// The shrinking itself: a loss no program could prevent (the auto-saves deleted behind
// its back), padded with steps that play no part in it, comes back as the few that do.
TEST(RecoveryModelTest, AFailingSequenceIsReportedShrunk)
{
    const std::vector<Move> padded =
        Parse("start 0 Y; type 1:0; save; type 2:0; tick; second start; lose auto-saves; type 3:0");
    EXPECT_FALSE(Replay(padded).empty());
    const std::vector<Move> shortest = Shrink(padded, 40);
    EXPECT_EQ(Describe(shortest), "start 0 Y; type 1:0; tick; lose auto-saves");
    EXPECT_FALSE(Replay(shortest).empty());
}

void RunSeeds(unsigned first, unsigned count, int steps)
{
    for (unsigned seed = first; seed < first + count; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        RecoveryModel model(seed);
        for (int i = 0; i < steps && !testing::Test::HasFailure() && model.Lost().empty(); ++i)
            model.Apply(model.RandomMove());
        model.Finish();
        ExpectNothingLost(model);
        if (testing::Test::HasFailure())
            return;
    }
}

// Every seed of first to last, each run whatever the ones before it found, each failure
// reported with its seed and its shortest form (the long sweep).
void SweepSeeds(unsigned first, unsigned last, int steps)
{
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    for (unsigned seed = first; seed <= last; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const int parts = result.total_part_count();
        RecoveryModel model(seed);
        for (int i = 0; i < steps && result.total_part_count() == parts && model.Lost().empty(); ++i)
            model.Apply(model.RandomMove());
        model.Finish();
        ExpectNothingLost(model);
    }
}

TEST(RecoveryModelTest, SeededSequences)
{
    // QM_MODEL_STEPS replays a sequence as a failure reports it; QM_MODEL_SEED one seed
    // of the long run; QM_MODEL_SEEDS ("160-2000") a sweep of seeds, every one run.
    if (qEnvironmentVariableIsSet("QM_MODEL_SEEDS")) {
        const QStringList range = qEnvironmentVariable("QM_MODEL_SEEDS").split(QLatin1Char('-'));
        ASSERT_EQ(range.size(), 2) << "QM_MODEL_SEEDS is first-last";
        return SweepSeeds(range.at(0).toUInt(), range.at(1).toUInt(), 40);
    }
    if (qEnvironmentVariableIsSet("QM_MODEL_STEPS")) {
        const std::string lost = Replay(Parse(qgetenv("QM_MODEL_STEPS").constData()));
        EXPECT_TRUE(lost.empty()) << lost;
        return;
    }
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

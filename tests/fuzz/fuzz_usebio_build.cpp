// A USEBIO results file imported into a new competition, as File > "Import P2P
// (USEBIO)" does once the file is chosen: read, checked, the competition built (its
// pairs' players from their elements, every line scored, the play records kept) and
// scored. The program's context, with a club database kept in memory and no wireless
// scoring, lives for the whole process; each input is a file of its own. An import
// either builds the competition, holding no pair or board the file did not name, or
// leaves it empty with the director told why.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/FakeMainNeighbours.h"

#include "platform/AppContext.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/P2PCommands.h"
#include "program/mainwindow/ProgramContext.h"

#include <QDir>

namespace qm::fuzz {
namespace {

const FixedClock kUsebioBuildClock(QDateTime(QDate(2012, 3, 5), QTime(9, 0, 0)));

// The desktop's seams an import never reaches: each does nothing and says so.
class UsebioBuildDesktop : public FileChooser,
                           public FolderChooser,
                           public Beeper,
                           public ProcessLauncher,
                           public DesktopOpener,
                           public MailComposer,
                           public Clipboard {
public:
    QString choose(const FileRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    void beep(int, int) override {}
    bool start(const QString&, const QStringList&, const QString&, qint64*) override { return false; }
    bool open(const QString&) override { return false; }
    QString compose(const QString&, const QString&, const QStringList&, const QStringList&, const QStringList&) override
    {
        return QStringLiteral("no mail program");
    }
    void setText(const QString&) override {}
    QString text() const override { return {}; }
};

class UsebioBuildWindows : public P2PInfoWindows {
public:
    bool ShowP2PInfo(P2PReportInfo&) override { return false; }
    bool ShowPlayerNumbers(PlayerNumbersCheck&) override { return false; }
    void ShowImportAnomalies() override {}
};

struct UsebioBuildWorld {
    UsebioBuildWorld()
        : app(MakeApp()), program(*app), state((SetNeighbours(program), program)), commands(state, windows)
    {
        program.NewEvent();
    }
    static std::unique_ptr<AppContext> MakeApp()
    {
        const QString root = ScratchPath(QStringLiteral("usebio_build"));
        QDir().mkpath(root);
        Services services;
        services.prompter = std::make_unique<CountingPrompter>();
        services.fileChooser = std::make_unique<UsebioBuildDesktop>();
        services.folderChooser = std::make_unique<UsebioBuildDesktop>();
        services.clock = std::make_unique<FixedClock>(kUsebioBuildClock);
        services.beeper = std::make_unique<UsebioBuildDesktop>();
        services.launcher = std::make_unique<UsebioBuildDesktop>();
        services.opener = std::make_unique<UsebioBuildDesktop>();
        services.clipboard = std::make_unique<UsebioBuildDesktop>();
        services.mailer = std::make_unique<UsebioBuildDesktop>();
        return std::make_unique<AppContext>(FolderMap::UnderRoot(root), std::make_unique<SettingsStore>(),
                                            std::move(services));
    }
    static void SetNeighbours(ProgramContext& program)
    {
        program.membership = std::make_unique<ClubMembers>(true);
        program.wireless = std::make_unique<FakeWireless>();
    }
    CountingPrompter& prompter() { return static_cast<CountingPrompter&>(app->prompter()); }

    std::unique_ptr<AppContext> app;
    ProgramContext program;
    MainState state;
    UsebioBuildWindows windows;
    P2PCommands commands;
};

}  // namespace

int FuzzUsebioBuild(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        UsebioBuildWorld& world = ProcessWorld<UsebioBuildWorld>();
        const QString path = ScratchPath(QStringLiteral("usebio_build/Club_LIN.xml"));
        WriteFileAtomically(path, Bytes(data, size));
        world.state.ResultsChangedSinceSave = false;  // no question about the last input's competition
        world.prompter().told = 0;
        const bool built = world.commands.ImportUsebioFile(path);
        if (!built) {
            Require(world.prompter().told >= 1, "an import refused without a word");
            return;
        }
        Require(world.program.HasEvent(), "an import built without a competition");
    });
}

}  // namespace qm::fuzz

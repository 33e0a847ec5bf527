// The results file. Each input is opened into an empty program, then merged into a
// small event. A file that opens is written back in its own version, read into a
// fresh program and written again: from version 20, whose movement records keep
// their board-set groups, the two writes must be the same bytes. A block after the
// records has its check made right first, so that a mutation of its entries is read.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/ResultsExtrasFuzz.h"

#include "platform/Settings.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/Registry.h"
#include "program/files/EventModel.h"
#include "program/files/LinDataStore.h"
#include "program/files/P2PReportInfo.h"
#include "program/files/ResultsFile.h"
#include "program/scoring/Board.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/FakeMasterPoints.h"
#include "tests/support/Teams.h"
#include "tests/support/QuietReaderHost.h"

namespace qm::fuzz {

namespace {

// A program with no windows: every question is declined, board conflicts merge.
struct ResultsWorld {
    ResultsWorld()
    {
        window.date = QDate(2012, 3, 5);
        services.registry = &registry;
        services.prompter = &prompter;
        services.host = &host;
        services.report = &report;
        services.playRecords = &plays;
        services.masterPoints = &masterPoints;  // a calculator for every level
        services.notifier = &notifier;
        QObject::connect(&notifier, &EventNotifier::resultsFileRead, [this](const QString&, int v) { version = v; });
    }
    ResultsWorld(const ResultsWorld&) = delete;
    ResultsWorld& operator=(const ResultsWorld&) = delete;

    EventServices EventWith()
    {
        EventServices s;
        s.registry = &registry;
        s.prompter = &prompter;
        s.mainWindow = &window;
        return s;
    }

    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    QuietPrompter prompter;
    FakeMainWindow window;
    QuietReaderHost host{EventWith()};
    P2PReportInfo report;
    LinDataStore plays;
    FakeMasterPoints masterPoints;
    EventNotifier notifier;
    ResultsFileServices services;
    int version = -1;  // the version of the last file opened

    EventModel& Event() { return host.Event(); }
    bool Read(const QByteArray& bytes, bool merge)
    {
        return ReadResultsBytes(bytes, QStringLiteral("fuzz.prs"), merge ? ReadMode::Merge : ReadMode::Open, services);
    }
    QByteArray Write(int v) { return WriteResultsFile(host.Event(), v, services); }
};

}  // namespace

int FuzzResultsReader(const uint8_t* data, size_t size)
{
    const QByteArray bytes = WithBlockCheckMended(Bytes(data, size));
    Guarded([&] {
        ResultsWorld world;
        if (!world.Read(bytes, false) || world.version < 0)
            return;
        const QByteArray first = world.Write(world.version);
        ResultsWorld again;
        Require(again.Read(first, false), "a written file does not read back");
        const QByteArray second = again.Write(world.version);
        Require(world.version < 20 || second == first, "a written file does not read back the same");
    });
    return Guarded([&] {
        ResultsWorld world;
        EventModel& e = world.Event();
        BoardOf(*e.result.Board(1, 0, 1, true)).AddScore(1, 2, 420, QStringLiteral("4S= N"), {}, false, 0, 0, 1, {});
        e.result.MakeSureCompetitorExists(1, false)->CompetitorName(QStringLiteral("Smith & Jones"));
        world.Read(bytes, true);
    });
}

}  // namespace qm::fuzz

// The results file. Each input is opened into an empty program, then merged into a
// small event. A file that opens is written back in its own version, read into a
// fresh program and written again: from version 20, whose movement records keep
// their board-set groups, the two writes must be the same bytes.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Settings.h"
#include "program/foundation/Registry.h"
#include "program/mainwindow/EventModel.h"
#include "program/mainwindow/ResultsFile.h"
#include "program/scoring/Board.h"
#include "tests/support/FakeAdjustments.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/FakeTeam.h"

namespace qm::fuzz {

namespace {

// A program with no windows: every question is declined, board conflicts merge.
class ResultsWorld : public ReaderHost {
public:
    ResultsWorld()
    {
        window.date = QDate(2012, 3, 5);
        event_ = NewEvent();
        services.registry = &registry;
        services.prompter = &prompter;
        services.host = this;
        services.report = &report;
        services.playRecords = &plays;
    }
    ResultsWorld(const ResultsWorld&) = delete;
    ResultsWorld& operator=(const ResultsWorld&) = delete;

    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    QuietPrompter prompter;
    FakeMainWindow window;
    HeldReportInformation report;
    HeldPlayRecords plays;
    ResultsFileServices services;
    int version = -1;

    bool Read(const QByteArray& bytes, bool merge)
    {
        return ReadResultsBytes(bytes, QStringLiteral("fuzz.prs"), merge, services);
    }
    QByteArray Write(int v) { return WriteResultsFile(*event_, v, services); }

    EventModel& Event() override { return *event_; }
    std::unique_ptr<EventModel> NewEvent() override
    {
        EventServices s;
        s.registry = &registry;
        s.prompter = &prompter;
        s.mainWindow = &window;
        s.makeTeam = FakeTeam::Factory();
        s.makeAdjustments = [] { return std::make_unique<FakeAdjustments>(); };
        return std::make_unique<EventModel>(s);
    }
    void ReplaceEvent(std::unique_ptr<EventModel> event) override { event_ = std::move(event); }
    void SetResultsFile(const QString&, int v) override { version = v; }
    QString ClubName() const override { return QStringLiteral("Hill Club"); }
    void SetClubName(const QString&) override {}
    bool WasClubEverCalled(const QString&) const override { return false; }
    void SettleMembership(EventModel&, int, bool) override {}
    std::optional<QString> CalculatorAcronymFor(qint32) override { return QStringLiteral("EBU"); }
    BoardConflictAnswer AskBoardConflict(const QString&) override { return {BoardConflictAnswer::Merge, false}; }
    void CompetitionFormatChange() override {}
    void SetMovementDependentMenus() override {}
    void UpdateBoardList() override {}
    void ShowAnomalies() override {}
    void DeleteLastSession() override { event_->competition.DeleteLastSession(); }
    void EnableSessionDelete(bool) override {}
    void ScoreUpAndRefresh() override {}
    QString ConnectedWirelessDatabase() const override { return QString(); }
    QString GetCurrentBridgemateFile() const override { return QString(); }
    void SetWirelessDatabasePath(const QString&) override {}
    void ResumeWireless() override {}

private:
    std::unique_ptr<EventModel> event_;
};

}  // namespace

int FuzzResultsReader(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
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

#pragma once
// The scoring program's long-lived objects, beside the platform's (AppContext):
// the diagnostics trace, the settings as the program reads them, the recent-files
// list, the anomalies list, the event notifier, the neighbours the main window
// talks to, and the current event. Windows and commands receive this; tests build their own over a
// TestContext.

#include "platform/Guard.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/Credentials.h"
#include "program/reports/PrintSettings.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/RecentFiles.h"
#include "program/foundation/Registry.h"
#include "program/foundation/StandardVpScales.h"
#include "program/foundation/Trace.h"
#include "program/competition/MasterPoints.h"
#include "program/files/LinDataStore.h"
#include "program/files/P2PReportInfo.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/FileTypeRegistration.h"
#include "program/mainwindow/MainNeighbours.h"
#include "program/mainwindow/ProgramHelp.h"
#include "program/recovery/RecoveryStore.h"
#include "program/mainwindow/TestResults.h"
#include "program/competition/MembershipWindows.h"
#include "program/names/Membership.h"

#include <memory>

namespace qm {

class AppContext;

class ProgramContext {
public:
    explicit ProgramContext(AppContext& app);
    ~ProgramContext();
    ProgramContext(const ProgramContext&) = delete;
    ProgramContext& operator=(const ProgramContext&) = delete;

    AppContext& app;
    Trace trace;
    // The help page and its topics; a question's Help button shows them through it.
    ProgramHelp help{app};
    Registry registry;
    RecentFileList recentFiles{registry};
    // The one anomalies list of the program: emptied by each scoring run, added to by
    // scoring and imports, shown in its window.
    Anomalies anomalies;
    // What printing keeps between print commands.
    PrintSettings printSettings;
    // Says what changed in the current event; whoever shows the event subscribes.
    EventNotifier notifier;
    // The five built-in victory-point sets, built once at start-up.
    const StandardVpScales vpScales;

    // Passwords the program keeps (the keyring, else the owner-only file); start-up
    // makes the program's when none is set.
    std::unique_ptr<CredentialStore> credentials;
    // The club membership gateway: start-up makes the program's when none is set.
    std::unique_ptr<Membership> membership;
    // The windows the players' membership checks open; the main window puts the
    // program's here.
    std::unique_ptr<MembershipWindows> membershipWindows = std::make_unique<NoMembershipWindows>();
    // The wireless scoring control; one that never connects until the main window's
    // state installs the program's session.
    std::unique_ptr<WirelessControl> wireless = std::make_unique<NoWireless>();
    // The results files' type as the desktop knows it; start-up makes the program's
    // (the user's XDG homes) when none is set.
    std::unique_ptr<ResultsFileTypes> fileTypes;
    // The random values of the test results; the first use seeds one from the clock.
    std::unique_ptr<RandomSource> random;
    // The pay-to-play report's information and the play records it hands on; the
    // results file carries both, every event's traveller lines read the records.
    P2PReportInfo p2pReport;
    LinDataStore playRecords;
    ReportPlayRecords reportPlayRecords{playRecords, p2pReport.includePlayData};
    // The USEBIO file the current event was imported from ("" for any other event):
    // the results service's upload guesses its hand file from it. A new event and a
    // file opened in place of the event forget it.
    QString lastImportedUsebioFile;
    // The master-point calculators installed (start-up finds them); none: no calculator.
    std::unique_ptr<MasterPointHost> masterPoints;
    // The run lock, this run's auto-saves and the results kept from earlier runs:
    // start-up opens it, the end of the run closes it.
    std::unique_ptr<RecoveryStore> recovery;

    // Where the current event's competition and boards reach the main window.
    MainWindowHooks* mainWindowHooks = nullptr;
    ScoringDesk* desk = nullptr;
    // The decimals every event scores with, as start-up read them.
    qint16 roundingDecimals = 4;
    qint16 impRoundingDecimals = 0;

    bool HasEvent() const { return event_ != nullptr; }
    // The current event; raises when start-up has not made one yet.
    EventModel& Event() const;
    // Builds a new, cleared event wired to this context and makes it current.
    EventModel& NewEvent();
    // Makes a fully read event current and attaches it to the main window and the
    // changed flags; the old one is destroyed.
    void ReplaceEvent(std::unique_ptr<EventModel> event);
    // The services a new event is built with (for readers that build their own).
    EventServices ServicesForEvent();
    // A new, cleared event kept apart from the program until ReplaceEvent: building
    // and reading it change neither the competition date, nor the caption and menus,
    // nor the changed flags.
    std::unique_ptr<EventModel> StagedEvent();

private:
    // Every guarded failure of the program's windows goes to the trace as
    // "Error in <command>: <reason>", beside its box.
    class TracedFailures : public GuardedFailureLog {
    public:
        explicit TracedFailures(const Trace& trace) : trace_(trace) {}
        void NoteFailure(const QString& commandTitle, const QString& text) override;

    private:
        const Trace& trace_;
    };

    std::unique_ptr<EventModel> event_;
    TracedFailures tracedFailures_{trace};
};

}  // namespace qm

/*
 * Puts a WirelessSession together over a real event, with its host, server programs and Seatmock
 * exchange replaced by doubles. The constructor wires these up without starting the session: a
 * test first adds movements and sets options, then calls Start().
 */
#include "tests/wireless/WirelessSessionFixture.h"

#include "program/foundation/SharedFolder.h"
#include "program/foundation/TypeOptions.h"
#include "program/movements/WizardSettings.h"

#include <QDir>

namespace qm {

EventServices WirelessSessionTest::Services()
{
    EventServices s;
    s.registry = &registry;
    s.prompter = &t.prompter;
    s.trace = &trace;
    s.clock = &t.clock;
    s.mainWindow = &mainWindow;
    s.membership = &host.members;  // the club's members, as every event of the program has them
    return s;
}

WirelessSessionTest::WirelessSessionTest()
{
    t.clock.setNow(QDateTime(QDate(2012, 3, 7), QTime(19, 0)));
    // The diagnostics folder as start-up makes it, and what the shared folders set aside
    // traced there, as the program's is.
    QDir().mkpath(trace.folder());
    // This setting is shared by the whole process, so the destructor withdraws it before the trace
    // member is destroyed.
    SharedFolder::SetTrace(&trace);
    mainWindow.date = QDate(2012, 3, 7);
    // Made in the body because Services() takes the address of host.members, and host is declared
    // after event.
    event = std::make_unique<EventModel>(Services());
    host.event = event.get();
    host.defaultFolder = Folder();
    session = std::make_unique<WirelessSession>(host, WirelessServices{t.prompter, trace, t.settings, t.clock, registry,
                                                                       t.app->folders(), t.launcher, notifier});
    session->SetDefaultFolder(host.defaultFolder);
    host.session = session.get();
    host.Hear(notifier);
    auto fake = std::make_unique<FakeServerHost>();
    // The plain pointer is taken before the move gives the fake to the session; it is good only
    // while the session keeps that fake.
    servers = fake.get();
    session->SetServerHost(std::move(fake));
    auto mock = std::make_unique<RecordingSeatmock>();
    seatmock = mock.get();
    session->SetSeatmock(std::move(mock));
}

WirelessSessionTest::~WirelessSessionTest()
{
    SharedFolder::UnsetTrace(&trace);
    t.prompter.verifyDone();
}

std::shared_ptr<cMovement> WirelessSessionTest::Mitchell(int tables, int boards, int section, int session_)
{
    // The wizard settings below carry no board count; it is left with movementHost, and so is set
    // before the movement is initialised.
    movementHost.defaultTotalBoards = boards;
    auto m = std::make_shared<cMovement>(MovementContext{&event->competition, &registry, &movementHost, &event->env});
    WizardSettings w;
    w.Choice = WizardChoice::Mitchell;
    w.Mitchell.Tables = tables;
    m->InitialiseFromWizard(1, w);
    m->SetSectionNo(section);
    event->competition.MakeSureSectionExists(session_, section);
    event->competition.SetMovement(section, session_, m);
    return m;
}

void WirelessSessionTest::ExtendedOptions(const QString& codes, bool on)
{
    cCompTypeRegSettings settings(registry, event->result.CurrentCompType());
    settings.ExtendedOption(codes, on);
    // The settings object is local, so the change is committed before it goes.
    settings.CommitExtendedOptions();
}

void WirelessSessionTest::Start()
{
    session->StartNewSession();
}

}  // namespace qm

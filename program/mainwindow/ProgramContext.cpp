/*
 * Wires the program's long-lived objects together and owns the current event. Events are built
 * from a bundle of borrowed pointers into this context, and whether new or staged they become
 * current through ReplaceEvent alone. The context also hooks itself into the prompter and the
 * shared folders while it lives.
 */
#include "program/mainwindow/ProgramContext.h"

#include "platform/AppContext.h"
#include "platform/Error.h"
#include "program/foundation/SharedFolder.h"

namespace qm {

ProgramContext::ProgramContext(AppContext& application)
    : app(application), trace(application.folders(), application.clock()),
      registry(application.folders(), application.settings(), &trace),
      recovery(std::make_unique<RecoveryStore>(registry, application.folders().path(Folder::UserConfig),
                                               application.folders().path(Folder::BridgeDocuments),
                                               application.folders().path(Folder::Recovery)))
{
    app.prompter().failureLog = &tracedFailures_;
    app.prompter().helpViewer = &help;
    // Whatever the shared folders set aside, on whichever road, is traced here.
    SharedFolder::SetTrace(&trace);
}

ProgramContext::~ProgramContext()
{
    // Each hook is cleared only if it is still this context's own, so one installed later by
    // another object stays.
    if (app.prompter().failureLog == &tracedFailures_)
        app.prompter().failureLog = nullptr;
    if (app.prompter().helpViewer == &help)
        app.prompter().helpViewer = nullptr;
    SharedFolder::UnsetTrace(&trace);
}

void ProgramContext::TracedFailures::NoteFailure(const QString& commandTitle, const QString& text)
{
    trace_.TraceLine(QStringLiteral("Error in ") + commandTitle + QStringLiteral(": ") + text);
}

EventModel& ProgramContext::Event() const
{
    if (!event_)
        throw Error::Runtime(err::ObjectNotSet, QStringLiteral("ProgramContext"));
    return *event_;
}

EventServices ProgramContext::ServicesForEvent()
{
    EventServices s;
    s.registry = &registry;
    s.prompter = &app.prompter();
    s.trace = &trace;
    s.clock = &app.clock();
    s.anomalies = &anomalies;
    // Null until a membership is installed; the pointer is read at this call, so a bundle made
    // earlier does not gain one set later.
    s.membership = membership.get();
    s.calculators = masterPoints.get();
    s.mainWindow = mainWindowHooks;
    s.desk = desk;
    s.notifier = &notifier;
    s.vpScales = &vpScales;
    s.roundingDecimals = roundingDecimals;
    s.impRoundingDecimals = impRoundingDecimals;
    return s;
}

std::unique_ptr<EventModel> ProgramContext::StagedEvent()
{
    EventServices s = ServicesForEvent();
    // Without these three, reading a file cannot reach the window or the current event's
    // subscribers; ReplaceEvent attaches them later.
    s.mainWindow = nullptr;
    s.desk = nullptr;
    s.notifier = nullptr;
    return std::make_unique<EventModel>(s);
}

EventModel& ProgramContext::NewEvent()
{
    ReplaceEvent(std::make_unique<EventModel>(ServicesForEvent()));
    return *event_;
}

void ProgramContext::ReplaceEvent(std::unique_ptr<EventModel> event)
{
    // Checked before anything changes, so a null argument leaves the current event in place.
    if (!event)
        throw Error::Runtime(err::ObjectNotSet, QStringLiteral("ProgramContext"));
    event->Attach(mainWindowHooks, desk, &notifier);
    // The services do not carry the play records, so every event gets them here.
    event->env.playRecords = &reportPlayRecords;
    // What was made over the old event lets go of it before it is destroyed.
    if (event_)
        emit notifier.eventEnding();
    // Destroys the old event, so references taken earlier from Event() dangle from here on.
    event_ = std::move(event);
}

}  // namespace qm

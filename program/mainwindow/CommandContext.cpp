/*
 * Passes each request on to the program context at the moment it is made, so a command gets the
 * event and services current at that time. Nothing is owned or kept here: the context holds
 * references, and what they refer to must outlive it.
 */
#include "program/mainwindow/CommandContext.h"

#include "platform/AppContext.h"
#include "program/mainwindow/ProgramContext.h"

namespace qm {

Prompter& CommandContext::prompter() const
{
    return program_.app.prompter();
}

void CommandContext::NotSupported(const QString& why) const
{
    prompter().ask(QStringLiteral("Feature not supported"), why, MsgIcon::Information, MsgButtons::OK);
}

FileChooser& CommandContext::fileChooser() const
{
    return *program_.app.services().fileChooser;
}

FolderChooser& CommandContext::folderChooser() const
{
    return *program_.app.services().folderChooser;
}

EventModel& CommandContext::Event() const
{
    return program_.Event();
}

const Registry& CommandContext::registry() const
{
    return program_.registry;
}

bool CommandContext::HasEvent() const
{
    return program_.HasEvent();
}

EventNotifier& CommandContext::notifier() const
{
    return program_.notifier;
}

}  // namespace qm

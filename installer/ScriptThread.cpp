/*
 * Runs the package's script on its own thread and settles the final run state. run() passes itself
 * to the worker as the channel, turns a caught exception into a shown line and Stopped, and marks
 * a run that did not end Stopped as Completed.
 */
#include "installer/ScriptThread.h"

#include <QMetaObject>

namespace qm {

ScriptThread::ScriptThread(SetupSession& session, ScriptWorker& worker, Prompter& prompter, QObject& owner)
    : session_(session), worker_(worker), prompter_(prompter), owner_(owner)
{}

ScriptThread::~ScriptThread()
{
    wait();
}

void ScriptThread::ShowLine(const QString& text)
{
    emit lineShown(text);
}

MsgAnswer ScriptThread::Ask(const Message& message)
{
    MsgAnswer answer = MsgAnswer::Cancel;
    // The blocking call keeps the captured references valid until the answer is stored; made from
    // the owner's own thread it would deadlock.
    QMetaObject::invokeMethod(
        &owner_, [&] { answer = prompter_.ask(message); }, Qt::BlockingQueuedConnection);
    return answer;
}

void ScriptThread::run()
{
    PackageReader& reader = session_.reader();
    try {
        worker_.RunScript(session_, *this);
    } catch (const ZelString& message) {
        ShowLine(message.ToQString());
        reader.setRunState(RunState::Stopped);
    } catch (const std::exception& e) {
        ShowLine(QString::fromLocal8Bit(e.what()));
        reader.setRunState(RunState::Stopped);
    }
    if (reader.runState() != RunState::Stopped)
        reader.setRunState(RunState::Completed);
}

}  // namespace qm

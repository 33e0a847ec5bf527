#include "installer/ScriptThread.h"

#include "installer/DrtCommands.h"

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

void ListingScriptWorker::RunScript(SetupSession& session, WorkerChannel& channel)
{
    PackageReader& reader = session.reader();
    StringList variables;
    PlainEscapeSources sources;
    for (;;) {
        if (reader.cancelAsked()) {
            channel.ShowLine(QStringLiteral("Cancelled by user."));
            reader.setRunState(RunState::Stopped);
            return;
        }
        ZelString text;
        const int command = reader.ReadRecord(text, variables, sources);
        if (command == -1) {
            channel.ShowLine(reader.LastError().ToQString());
            reader.setRunState(RunState::Stopped);
            return;
        }
        channel.ShowLine(QString::fromLatin1(drt::DrtCommandName(command)) + QLatin1Char(' ') + text.ToQString());
        if (command == drt::DRT_SETVAR) {
            MemoryBlock number;
            reader.ReadData(number);
            if (number.size() > 0)
                SetScriptVariable(variables, static_cast<unsigned char>(number.data()[0]), text);
        }
        reader.SkipData();
        if (command == drt::DRT_END)
            return;
    }
}

}  // namespace qm

#pragma once
// The installer's worker: a thread that carries out the package's script. Its lines
// and its questions reach the dialog's thread by queued calls; the run state is the
// only thing the dialog writes while it runs.

#include "installer/PackageReader.h"
#include "installer/SetupSession.h"
#include "platform/Interaction.h"

#include <QObject>
#include <QThread>

namespace qm {

// What the script may ask of the dialog while it runs; callable from the worker thread.
class WorkerChannel {
public:
    virtual ~WorkerChannel() = default;
    virtual void ShowLine(const QString& text) = 0;
    // A message box, asked on the dialog's thread; the worker waits for the answer.
    virtual MsgAnswer Ask(const Message& message) = 0;
};

// Carries out the script after the title records. Runs on the worker thread.
class ScriptWorker {
public:
    virtual ~ScriptWorker() = default;
    virtual void RunScript(SetupSession& session, WorkerChannel& channel) = 0;
};

class ScriptThread : public QThread, public WorkerChannel {
    Q_OBJECT
public:
    // Questions are asked through the prompter on the thread of the owner.
    ScriptThread(SetupSession& session, ScriptWorker& worker, Prompter& prompter, QObject& owner);
    ~ScriptThread() override;

    void ShowLine(const QString& text) override;
    MsgAnswer Ask(const Message& message) override;

signals:
    void lineShown(const QString& text);

protected:
    void run() override;

private:
    SetupSession& session_;
    ScriptWorker& worker_;
    Prompter& prompter_;
    QObject& owner_;
};

}  // namespace qm

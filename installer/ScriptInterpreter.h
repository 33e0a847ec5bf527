#pragma once
// The installer's script interpreter: carries out the package's records one by one
// on the worker thread (files, dependencies, programs, settings, links), keeps the
// inventory of what it installed and the optional log, and tidies up at the end.

#include "installer/InstallFolders.h"
#include "installer/InstallLinks.h"
#include "installer/ScriptThread.h"
#include "installer/ScriptTexts.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace qm {

class DesktopFileTypes;
class SecretBackend;
class SettingsStore;

// How a program run by the script ended.
struct ProgramRun {
    enum class Result { Finished, Aborted, NotStarted };
    Result result = Result::NotStarted;
    int exitCode = 0;
    int startError = 0;  // errno when the program could not be started
};

// Starts program with its arguments (no shell) in the working folder, with extra
// environment variables, and waits for it, asking cancelled() about ten times a
// second; a cancelled wait leaves the program running.
ProgramRun StartProgramAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder,
                               const QProcessEnvironment& extra, const std::function<bool()>& cancelled);
// For tests: called with each program's path once the run has checked the folders the
// program writes in and right before it starts (a test swaps a folder for a link
// there). Null: none.
using ProgramStartHook = std::function<void(const QString& program)>;
void SetProgramStartHook(ProgramStartHook hook);
// For tests: called with the run's prefix when a run finds the user's settings held by
// another run and waits for them, and once it holds them (read afresh) for a change,
// before it makes it (a test holds one run there while another starts). Null: none.
enum class SettingsHold { Waiting, Held };
using SettingsHook = std::function<void(const QString& prefix, SettingsHold hold)>;
void SetSettingsHook(SettingsHook hook);
void RunSettingsHook(const QString& prefix, SettingsHold hold);
// How long a run waits for another run in the same prefix to end, in milliseconds;
// tests shorten it.
int PrefixLockWait();
void SetPrefixLockWait(int milliseconds);

// Sets a file's last-write time from a FILETIME (100 ns since 1601) through writer
// (without one, a writer of its own that follows no link); 0 leaves it.
void SetFileTimeFromPackage(const QString& path, std::uint64_t fileTime, TreeWriter* writer = nullptr);
// The file's last-write time as a FILETIME, 0 when it does not exist.
std::uint64_t PackageTimeOfFile(const QString& path);

// What the interpreter acts on besides the package.
struct ScriptMachine {
    const InstallFolders& folders;
    EscapeSources& sources;
    SettingsStore* settings = nullptr;  // none: settings commands fail
    LinkPlaces links;
    DesktopFileTypes* fileTypes = nullptr;  // none: the desktop is not told of file types
    // The keyring the program keeps the user's secrets in; none: only the per-user file
    // of secrets is tidied when a settings section goes.
    SecretBackend* keyring = nullptr;
};

class ScriptInterpreter : public ScriptWorker {
public:
    explicit ScriptInterpreter(ScriptMachine machine) : machine_(std::move(machine)) {}
    void RunScript(SetupSession& session, WorkerChannel& channel) override;

private:
    ScriptMachine machine_;
};

}  // namespace qm

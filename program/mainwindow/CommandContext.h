#pragma once
// What a menu command may reach: the desktop's questions and choosers, the
// current event, the name of the current file, the event notifier and the
// results-file commands. Commands take this, never the whole main window state.

#include <QString>

namespace qm {

class EventModel;
class EventNotifier;
class FileChooser;
class FolderChooser;
class MainFileCommands;
class ProgramContext;
class Prompter;
class Registry;

class CommandContext {
public:
    // currentFile: the main window's current results file, read when asked.
    CommandContext(ProgramContext& program, MainFileCommands& files, const QString& currentFile)
        : program_(program), files_(files), currentFile_(currentFile)
    {}

    Prompter& prompter() const;
    // Tells the director why a command does nothing in this event.
    void NotSupported(const QString& why) const;
    FileChooser& fileChooser() const;
    FolderChooser& folderChooser() const;
    // The current event; raises when there is none.
    EventModel& Event() const;
    bool HasEvent() const;
    const QString& CurrentFile() const { return currentFile_; }
    EventNotifier& notifier() const;
    MainFileCommands& files() const { return files_; }
    // The settings as the program reads them.
    const Registry& registry() const;

private:
    ProgramContext& program_;
    MainFileCommands& files_;
    const QString& currentFile_;
};

}  // namespace qm

#pragma once
// The smaller commands of the Tools, Competition, Help and Diagnostics menus: the
// add-on programs (the competition timer, the simulated terminals and the club
// database manager) started from the add-on folder, the club database's folder,
// the help page, About, the Score Calculator and the two diagnostic checks.

#include <QString>
#include <QStringList>

namespace qm {

class CommandContext;
class MainState;
class MenuBarModel;
class ProgramContext;
class cCompetition;

// The add-on programs' folder, a machine-wide setting; default the program's folder.
inline const QString kAddOnFolderSetting = QStringLiteral("Add-on Folder");

// The start-up question's buttons: "Yes", "Not Now" and "Never".
enum class RegistrationAnswer { kYes, kNotNow, kNever };

// The main window's own windows these commands open.
class ToolsWindows {
public:
    virtual ~ToolsWindows() = default;
    // "Register Application?", modal over the main window.
    virtual RegistrationAnswer AskAboutRegistration() = 0;
    // "About Quillmark", modal over the main window.
    virtual void ShowAbout() = 0;
    // The Score Calculator on its own, shown without waiting.
    virtual void ShowScoreCalculator() = 0;
};

class ToolsCommands {
public:
    ToolsCommands(MainState& host, ProgramContext& program, const CommandContext& context)
        : host_(host), program_(program), context_(context)
    {}

    // Registers the commands that need no window of the main window's own.
    void RegisterCommands(MenuBarModel& menus);
    // Registers About and the Score Calculator over the window's windows, which
    // must outlive the menus.
    void RegisterWindowCommands(MenuBarModel& menus, ToolsWindows& windows);

    // "&Register Application": the results files open with the program.
    void RegisterApplication();
    // A new competition without a file: when the results files are not the
    // program's and the director has not said never, asks whether to register. A
    // registration that fails is shown and does not stop the start-up.
    void OfferRegistration(ToolsWindows& windows);

    // The add-on folder: the machine-wide setting, else the program's folder.
    QString AddOnFolder() const;
    // Starts an add-on program of the add-on folder without waiting for it, in the
    // data folder; a missing one is explained, titled after the add-on.
    void LaunchAddOnProgram(const QString& executable, const QString& title, const QStringList& arguments);
    // What the competition timer is told of the current session's first movement:
    // rounds, boards per set, skip round and arrow-switched rounds, as far as known.
    static QStringList TimerArguments(const cCompetition& competition);
    // "Select Club &Database Location ".
    void SelectClubDatabase();
    // Tools > Test > "Diagnostics": how session 1's first movement plays in triples.
    void TriplesCheck();
    // Tools > Test > "Create Test Results": random results on every board of every
    // section and session of full movement cards, names for the unnamed, a rescore.
    void CreateTestResults();

private:
    MainState& host_;
    ProgramContext& program_;
    const CommandContext& context_;
};

}  // namespace qm

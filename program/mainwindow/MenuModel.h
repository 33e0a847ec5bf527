#pragma once
// The main window's menu bar as data: every menu and item with its name, caption
// and state, and the registry of the commands behind the items. The main window
// shows it and runs an item's command from the registry; the operations that
// change the menus change this model and the window refreshes from it. A
// subsystem registers its own commands; an item without one is shown disabled.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qm {

class PrintSurface;
class ReportSink;
class HtmlReportOptions;
class P2PReportInfo;
class EcatsSettings;
class cIntegerList;
struct PrintChoices;
struct SectionPrintSettings;
class ReportSources;
class cCompetitor;
struct MovementCardLayout;
struct WirelessStartOptions;

struct MenuItem {
    QString name;     // unique in the bar, such as "mnuExit" or "mnuRecentFile3"
    QString caption;  // "" for a separator
    bool separator = false;
    bool submenu = false;  // holds items (a menu of the bar is always one)
    bool enabled = true;
    bool visible = true;
    bool checkable = false;
    bool checked = false;
    // Why the item can be greyed; the window shows it as the item's tip while it is.
    QString tip;
    std::vector<MenuItem> items;
};

// Where a command's output goes: what it shows or copies as text into text, what it
// prints onto print, and the files it writes into folder (the one the director chose,
// or the tests') under the names it gives them or was given.
struct OutputTarget {
    ReportSink& text;
    PrintSurface& print;
    QString folder;
};

// A menu item's command: the item it runs from, the title its failures are shown
// under, when it is offered (empty: always) and what it does.
struct MenuCommand {
    QString item;
    QString caption;
    std::function<bool()> available;
    std::function<void()> run;
};

// What the director chose in a command's dialogs, handed to its output. Nothing chosen
// is what the dialogs offer at first: every competitor or team the chooser lists, the
// output's own file names in the target's folder.
struct OutputChoices {
    // The competitors, or the teams by number, whose pages are written.
    std::optional<std::vector<std::shared_ptr<cCompetitor>>> competitors;
    std::optional<std::vector<int>> teams;
    // How the movement cards are placed on their page; none: the chooser's defaults.
    const MovementCardLayout* layout = nullptr;
    // The name of the file chosen, in the target's folder; empty: the output's own.
    QString fileName;
    // The report's options and the return's information as their windows left them;
    // none: as those windows open.
    HtmlReportOptions* html = nullptr;
    P2PReportInfo* returnInfo = nullptr;
    // The eCats settings as their window left them; none: as stored.
    const EcatsSettings* ecats = nullptr;
    // The print window's choices; none: as it opens.
    const PrintChoices* print = nullptr;
    // A movement print's settings as its window left them, the tables chosen and the
    // section printed; none: the defaults, every table, the section selected.
    const SectionPrintSettings* sectionPrint = nullptr;
    const cIntegerList* tables = nullptr;
    int section = 0;
    // The wireless start's choices as its window left them (the terminals' version,
    // whether the app is served); none: the app's files written too, on the terminals'
    // version the database library starts with.
    const WirelessStartOptions* wirelessStart = nullptr;
    // Where a print puts the names no font could draw whole; none: nowhere.
    QStringList* undrawnNames = nullptr;
    // The desk the output asks while it writes (a file to replace, a folder to make, a
    // page to show when done); none: it asks nothing and raises what stopped it.
    ReportSources* desk = nullptr;
    // Run by the menu's action: the output may say what it made and offer it on.
    bool director = false;
};

// What a command that makes an output (a report, a print, an export) writes once its
// dialogs are answered: the output with the choices made, for the event as it is
// shown (the section selected or filtered), into a target. The menu's action asks
// its dialogs and then runs this, through the registry, and nothing else writes; the
// tests run the same function with the same choices. It raises what stopped it.
using CommandOutput = std::function<void(OutputTarget&, const OutputChoices&)>;

class CommandRegistry {
public:
    // Registers the command of its item; a second registration replaces the first.
    void Register(MenuCommand command);
    // The command of the item; nullptr when none is registered.
    const MenuCommand* Find(const QString& item) const;
    // The item has a command and its predicate holds.
    bool Available(const QString& item) const;
    // Gives the item's command its output; raises when the item has no command. A
    // command that writes text, print or a file of the event declares so here, where it
    // registers: what makes an output is known from this, never from menus or captions.
    void RegisterOutput(const QString& item, CommandOutput output);
    // The output of the item's command; nullptr when it has none.
    const CommandOutput* Output(const QString& item) const;
    // Runs the item's output with the choices made; raises when the item has none.
    void WriteOutput(const QString& item, OutputTarget& target, const OutputChoices& choices = {}) const;
    // The items whose commands write an output, sorted.
    QStringList ItemsWithOutput() const;

private:
    // By item: the window asks for every item's command each time it shows the bar.
    // Nodes stay where they are, so a command found stays valid while others register.
    std::unordered_map<QString, MenuCommand> commands_;
    std::unordered_map<QString, CommandOutput> outputs_;
};

class MenuBarModel {
public:
    // The bar as designed, in its initial state.
    MenuBarModel();

    std::vector<MenuItem> menus;

    // The item of that name anywhere in the bar; nullptr when there is none.
    MenuItem* Find(const QString& name);
    const MenuItem* Find(const QString& name) const;
    // As Find, but raises (subscript out of range) for a missing name.
    MenuItem& Item(const QString& name);
    const MenuItem& Item(const QString& name) const;

    CommandRegistry commands;

    // The item has a registered command; the window shows the others disabled.
    bool HasCommand(const QString& item) const { return commands.Find(item) != nullptr; }
    // What the window shows: a menu by its own state, an item also by its command.
    bool ShownEnabled(const MenuItem& item) const;
    // The tip the window shows on the item: its reason while greyed, none otherwise.
    QString TipShown(const MenuItem& item) const;
    // The names of the items (separators and menus aside) without a command, in the
    // order of the bar.
    QStringList ItemsWithoutCommand() const;
};

}  // namespace qm

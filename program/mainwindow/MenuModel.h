#pragma once
// The main window's menu bar as data: every menu and item with its name, caption
// and state, and the registry of the commands behind the items. The main window
// shows it and runs an item's command from the registry; the operations that
// change the menus change this model and the window refreshes from it. A
// subsystem registers its own commands; an item without one is shown disabled.

#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_map>
#include <vector>

namespace qm {

class PrintSurface;
class ReportSink;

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

// Where a command's output goes when it is made without a dialog: what it shows or
// copies as text into text, what it prints onto print, and the files it writes into
// folder under the names it gives them.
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

// What a command that makes an output (a report, a print, an export) writes without
// a dialog: the output as the dialogs' defaults would have it, for the event as it is
// shown (the section selected or filtered), into a target. It raises what stopped it.
using CommandOutput = std::function<void(OutputTarget&)>;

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

#pragma once
// The main window's menu bar as data: every menu and item with its name, caption
// and state. The main window shows it; the operations that change the menus
// change this model and the window refreshes from it.

#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

struct MenuItem {
    QString name;     // unique in the bar, such as "mnuExit" or "mnuRecentFile3"
    QString caption;  // "" for a separator
    bool separator = false;
    bool submenu = false;  // holds items (a menu of the bar is always one)
    bool enabled = true;
    bool visible = true;
    bool checkable = false;
    bool checked = false;
    std::vector<MenuItem> items;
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

    // An item whose command has landed; the window shows the others disabled.
    // path: the names of the item's menus, outermost first, then the item's own.
    static bool CommandLanded(const QStringList& path);
    // The names of items and whole menus whose commands have not landed yet.
    static const QStringList& CommandsNotLanded();
};

}  // namespace qm

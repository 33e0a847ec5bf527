/*
 * Flips a pane's tick in the View menu and reads the ticks back as visibility; the menu items
 * themselves hold the state.
 */
#include "program/mainwindow/PaneViews.h"

#include "program/mainwindow/MenuModel.h"

namespace qm {

void ToggleViewPane(MenuBarModel& menus, const QString& name)
{
    MenuItem& item = menus.Item(name);
    item.checked = !item.checked;
    // Ticking a pane cannot hide both partners, so nothing else changes. Unticking the board list
    // ticks nothing either.
    if (item.checked)
        return;
    if (name == QLatin1String("mnuViewGrid"))
        menus.Item(QStringLiteral("mnuViewPositions")).checked = true;
    else if (name == QLatin1String("mnuViewPositions"))
        menus.Item(QStringLiteral("mnuViewGrid")).checked = true;
}

PaneVisibility VisiblePanes(const MenuBarModel& menus)
{
    PaneVisibility v;
    v.boardList = menus.Item(QStringLiteral("mnuViewBoards")).checked;
    v.grid = menus.Item(QStringLiteral("mnuViewGrid")).checked;
    v.positions = menus.Item(QStringLiteral("mnuViewPositions")).checked;
    return v;
}

}  // namespace qm

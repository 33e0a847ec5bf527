#pragma once
// The View menu's pane toggles. The grid and the positions are never both
// hidden: unticking one ticks the other. The ticks are not saved.

#include <QString>

namespace qm {

class MenuBarModel;

struct PaneVisibility {
    bool boardList = true;
    bool grid = true;
    bool positions = true;
};

// Toggles "mnuViewBoards", "mnuViewGrid" or "mnuViewPositions".
void ToggleViewPane(MenuBarModel& menus, const QString& name);
PaneVisibility VisiblePanes(const MenuBarModel& menus);

}  // namespace qm

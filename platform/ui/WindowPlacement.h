#pragma once
// Where the program's windows and dialogs open. Every one opens through here (the
// dialog runner for the modal ones, ShowWindow for the others): at its default size,
// grown where its contents need more room and kept within the screen, and centred
// over its owner's window (over the screen when it has none).

#include <QObject>

class QCoreApplication;
class QWidget;

namespace qm {

// Sizes and places a window that is about to be shown. The owner is the window's
// parent's window unless one is given.
void PlaceWindow(QWidget& window, const QWidget* owner = nullptr);

// The width a window needs for its whole title, in a title bar's bold face, beside the
// title bar's icon and buttons.
// Every window opens at least this wide.
int TitleBarWidth(const QWidget& window);

// The main window's size before the desktop maximises it: where the desktop does not,
// the size it opens at, grown where its contents need more room.
inline constexpr int kMainWindowWidth = 900;
inline constexpr int kMainWindowHeight = 600;

// Every window of the application, however it comes to show (placed, maximised, shown
// again after it was hidden), maps at the size its contents need as they stand. A widget
// shown or hidden inside a window that is not showing leaves the sizes its parent's
// layout keeps for it as they were until the window shows: the window would map at the
// old size, then grow and paint again once the layouts catch up. Made by the programs'
// application object (WidgetsApplication), this asks every widget of a window about to
// map for its size afresh and lays the window out again first.
class WindowSizesSettled : public QObject {
public:
    explicit WindowSizesSettled(QCoreApplication& application);
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Opens the program's main window maximised (where the desktop maximises windows). Its
// widgets are asked for their sizes before the window is laid out for its show, so that
// its children are placed once, before they show: settled only as the window shows
// (WindowSizesSettled), they would be moved after showing and painted a second time.
void OpenMainWindow(QWidget& window);

// Shows a window that is not showing yet where PlaceWindow puts it; one already
// showing stays where the director left it. Either way it comes to the front.
void ShowWindow(QWidget& window);

// Makes a window the director works in beside its owner (not modal) one the window
// manager keeps above the owner: it is a transient window of the owner's, with its own
// title bar buttons. Called before the window is first shown, since the window manager
// reads whom a window belongs to only as it maps it.
void KeepAboveOwner(QWidget& window);

// The showing window kept above the owner, if any (the entry window over the main window).
QWidget* KeptAboveWindow(const QWidget& owner);

}  // namespace qm

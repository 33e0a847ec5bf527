#pragma once
// The main window's result panes over the program's current event, without
// widgets: the scoring run, the queries, the ranking table's columns, the
// positions producer and the result views with their three models. The window
// gives the windows the views open; tests give fakes. The panes follow the
// program's event notifier: stored lines renew the board list, and a wanted
// scoring run rescores and refreshes them all.

#include "program/mainwindow/EventScoring.h"
#include "program/reports/Positions.h"
#include "program/reports/RankingTableColumns.h"
#include "program/mainwindow/ResultViews.h"

#include <QObject>

namespace qm {

class MainWindowHooks;
class CommandRegistry;
class MenuBarModel;
class ProgramContext;

class MainPanes {
public:
    // window: the format changes the lists cause; windows: what the views open.
    MainPanes(ProgramContext& program, MainWindowHooks& window, ResultViewsWindows& windows);
    MainPanes(const MainPanes&) = delete;
    MainPanes& operator=(const MainPanes&) = delete;

    EventScoring scoring;
    EventPaneQueries queries;
    RankingTableColumns columns;
    PositionsProducer positions;
    ResultViews views;

    // Result entry at a board of the current session; none until the window sets it.
    std::function<void(int board)> openResultEntry;

    // The View menu's ticks and the combined and by-section results of the View and
    // Competition menus.
    void RegisterCommands(MenuBarModel& menus);
    // The panes' texts as the outputs of their View items.
    void RegisterPaneOutputs(CommandRegistry& commands);

    // A double-click in the board list on the item with this tag.
    void BoardDoubleClicked(const QString& tag);

    // Result entry, not modal, at the board of the current session.
    void OpenResultEntry(int board);

private:
    // Runs a pane's answer to the notifier under the guard, titled with its command.
    template <class F>
    void Guarded(const QString& title, F&& body);

    ProgramContext& program_;
    // The subscriptions end with the panes.
    QObject subscriber_;
};

}  // namespace qm

/*
 * Builds the result panes over the current event and ties them to the event notifier and the
 * menus. The scoring run feeds the queries, these feed the columns and positions, and the views
 * work on top of them. Changed results renew the board list, while a wanted scoring run goes
 * through the views' full score-up.
 */
#include "program/mainwindow/MainPanes.h"

#include "platform/AppContext.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "program/mainwindow/BoardList.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/PaneViews.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/reports/OutputSink.h"

#include <functional>

namespace qm {

// Members are built in the order the class declares them, and each takes references to earlier
// ones, so that order must be kept. The wireless control is dereferenced here and must already
// exist.
MainPanes::MainPanes(ProgramContext& program, MainWindowHooks& window, ResultViewsWindows& windows)
    : scoring(program), queries(scoring), columns(queries),
      positions(queries, columns, program.app.prompter(), window, program.masterPoints.get()),
      views(scoring, queries, positions, program.anomalies, *program.wireless, windows, &program.trace),
      program_(program)
{
    EventNotifier& notifier = program.notifier;
    QObject::connect(&notifier, &EventNotifier::resultsChanged, &subscriber_,
                     [this] { Guarded(QStringLiteral("Board"), [this] { views.UpdateBoardList(); }); });
    QObject::connect(&notifier, &EventNotifier::scoringWanted, &subscriber_,
                     [this] { Guarded(QStringLiteral("Result"), [this] { views.ScoreUp_Click(); }); });
}

// Both notifier answers run through this, so an error in a pane is handled under the pane's own
// title.
template <class F>
void MainPanes::Guarded(const QString& title, F&& body)
{
    RunGuarded(program_.app.prompter(), title, std::forward<F>(body));
}

void MainPanes::RegisterCommands(MenuBarModel& menus)
{
    CommandRegistry& commands = menus.commands;
    // The tick's name is copied into each command because the list it comes from ends with the
    // loop.
    for (const QString& tick :
         {QStringLiteral("mnuViewBoards"), QStringLiteral("mnuViewGrid"), QStringLiteral("mnuViewPositions")})
        commands.Register({tick, QStringLiteral("View"), {}, [&menus, tick] { ToggleViewPane(menus, tick); }});
    for (const QString& item : {QStringLiteral("mnuViewCombined"), QStringLiteral("mnuCompResults")})
        commands.Register({item, QStringLiteral("Results"), {}, [this] { views.CombinedResults(); }});
    for (const QString& item : {QStringLiteral("mnuViewBySection"), QStringLiteral("mnuCompResultsBySection")})
        commands.Register({item, QStringLiteral("Results by Section"), {}, [this] { views.ResultsBySection(); }});
    commands.Register(
        {QStringLiteral("mnuBoardSortByPair"), QStringLiteral("Sort"), {}, [this] { views.mnuBoardSort_Click(); }});
    RegisterPaneOutputs(commands);
}

void MainPanes::RegisterPaneOutputs(CommandRegistry& commands)
{
    // What each pane shows once the event is scored: its text, and the board list's
    // items with their icons.
    const auto pane = [this](std::function<QString()> text) {
        // The text's producer is moved into the returned function, as the output runs long after
        // this registration has returned.
        return [this, text = std::move(text)](OutputTarget& target, const OutputChoices&) {
            // Scoring comes first, so that the text printed belongs to the results as they are
            // now.
            views.ScoreAndRefresh();
            target.text.Print(text(), false);
        };
    };
    commands.RegisterOutput(QStringLiteral("mnuViewPositions"), pane([this] { return views.PositionsText(); }));
    commands.RegisterOutput(QStringLiteral("mnuViewGrid"), pane([this] { return views.GridText(); }));
    commands.RegisterOutput(QStringLiteral("mnuViewBoards"), pane([this] {
                                QStringList items;
                                for (const BoardListItem& item : views.boardListModel.Items())
                                    items << item.Text() + QStringLiteral(" icon ") + QString::number(item.icon);
                                return items.join(u'\n');
                            }));
}

// A tag that yields no board opens nothing.
void MainPanes::BoardDoubleClicked(const QString& tag)
{
    if (const std::optional<int> board = BoardListDoubleClick(tag, scoring.CurrentSession(), program_.app.prompter()))
        OpenResultEntry(*board);
}

// Does nothing until the window has set its handler.
void MainPanes::OpenResultEntry(int board)
{
    if (openResultEntry)
        openResultEntry(board);
}

}  // namespace qm

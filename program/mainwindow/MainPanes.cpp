#include "program/mainwindow/MainPanes.h"

#include "platform/AppContext.h"
#include "platform/Interaction.h"
#include "program/mainwindow/ProgramContext.h"

namespace qm {

MainPanes::MainPanes(ProgramContext& program, MainWindowHooks& window, ResultViewsWindows& windows)
    : scoring(program), queries(program, scoring), columns(queries), positions(queries, columns, *this, nullptr),
      views(scoring, queries, queries, positions, program.anomalies, *program.wireless, windows, &program.trace),
      program_(program), window_(window)
{}

void MainPanes::BoardDoubleClicked(const QString& tag)
{
    BoardListDoubleClick(tag, scoring.CurrentSession(), *this);
}

void MainPanes::ShowInformation(const QString& title, const QString& text)
{
    program_.app.prompter().ask(title, text, MsgIcon::Information, MsgButtons::OK);
}

void MainPanes::CompetitionFormatChange()
{
    window_.CompetitionFormatChange();
}

void MainPanes::OpenResultEntry(int board)
{
    if (openResultEntry)
        openResultEntry(board);
}

void MainPanes::ShowExclamation(const QString& title, const QString& text)
{
    program_.app.prompter().warn(title, text);
}

}  // namespace qm

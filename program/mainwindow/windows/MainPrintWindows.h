#pragma once
// The windows the print command opens over the main window: the anomalies window
// (modal, with its Cancel button), the print window for the current competition
// type with the competition date of the header, and the preview that prints.

#include "program/mainwindow/PrintCommand.h"
#include "program/reports/PrintRunner.h"

#include <QString>

#include <memory>

class QWidget;

namespace qm {

class Anomalies;
class DialogRunner;
class ProgramContext;

class MainPrintWindows : public PrintWindows {
public:
    // dateText: the header's competition date box, read when the print window opens.
    MainPrintWindows(DialogRunner& dialogs, ProgramContext& program, const QString& dateText, QWidget* parent);

    bool ShowAnomalies() override;
    std::optional<PrintChoices> AskPrintInfo(PrintSettings& settings) override;
    PrintRunner& Runner() override { return *runner; }
    void ShowBusyPointer(bool busy) override;

    // The preview by default.
    std::unique_ptr<PrintRunner> runner;

private:
    DialogRunner& dialogs_;
    ProgramContext& program_;
    const QString& dateText_;
    QWidget* parent_;
};

}  // namespace qm

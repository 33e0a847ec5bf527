#pragma once
// Travellers and table cards from the main window: the card print window (kept
// between uses, so the copies stay as last set), the table chooser, and the jobs run
// through the program's print runner.

#include "program/mainwindow/SectionPrinting.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace qm {

class DialogRunner;
class PrintRunner;
class PrintTravellerWindow;
class ProgramContext;

class MainSectionPrinting : public SectionPrinting {
public:
    // runner: the print runner at the time of printing.
    MainSectionPrinting(DialogRunner& dialogs, ProgramContext& program, std::function<PrintRunner&()> runner,
                        QWidget* parent);
    ~MainSectionPrinting() override;

    std::optional<SectionPrintSettings> AskSettings(const cMovement& movement, bool tableCards) override;
    std::optional<cIntegerList> SelectTables(const cMovement& movement) override;
    void Print(PrintJob& job) override;

private:
    DialogRunner& dialogs_;
    ProgramContext& program_;
    std::function<PrintRunner&()> runner_;
    QWidget* parent_;
    std::unique_ptr<PrintTravellerWindow> window_;
};

}  // namespace qm

#pragma once
// The program's competition options dialog as the options command opens it: the
// state and its window are made at the first use and then kept, hidden, so each
// opening starts from the page and the choices last left; every opening fills the
// dialog from the event and the settings again.

#include "program/mainwindow/CompetitionOptions.h"
#include "program/mainwindow/OptionsDialog.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace qm {

class MainState;
class MasterPointHost;
class NamesWindows;
class frmCompetitionOptions;
struct UiContext;

class ProgramOptionsDialog : public CompetitionOptionsDialog {
public:
    // calculators: none when no master-point calculator is installed.
    ProgramOptionsDialog(UiContext& ui, MainState& main, NamesWindows& names, MasterPointHost* calculators,
                         QWidget* owner);
    ~ProgramOptionsDialog() override;

    bool Run() override;
    // The report information's window the dialog opens (none: nothing of it).
    void SetP2PInfo(P2PInfoWindow* info);

    // The state and its window, made at the first use.
    CompetitionOptions& State();
    frmCompetitionOptions& Window();

private:
    UiContext& ui_;
    MainState& main_;
    NamesWindows& names_;
    MasterPointHost* calculators_;
    QPointer<QWidget> owner_;
    std::unique_ptr<CompetitionOptions> state_;
    P2PInfoWindow* p2pInfo_ = nullptr;
    std::unique_ptr<Bm2OptionsWindow> bm2_;    // "Edit options for Bridgemate 2 and Android Trickpost"
    frmCompetitionOptions* window_ = nullptr;  // owned; cleared when anything else destroys it
};

}  // namespace qm

#pragma once
// The report commands' windows in the main window: the HTML options dialog, the
// dealing-machine session window, the anomalies window, the team and competitor
// chooser, the upload of an HTML report's files and the results e-mail, each run
// modally through the dialog runner.

#include "program/mainwindow/ReportCommands.h"

class QWidget;

namespace qm {

class MainState;
struct UiContext;

class MainReportWindows : public ReportWindows {
public:
    MainReportWindows(const UiContext& ui, MainState& state, QWidget* parent) : ui_(ui), state_(state), parent_(parent)
    {}

    bool RunHtmlOptions(HtmlReportOptions& options) override;
    void ChooseDuplimateSession() override;
    bool ShowAnomalies() override;
    bool ChooseTeams(TeamChooser& chooser) override;
    void RunUpload(const QString& infoText, const QStringList& files) override;
    void RunEmailAddresses(EmailAddresses& addresses) override;
    void ShowBusyPointer(bool busy) override;

private:
    const UiContext& ui_;
    MainState& state_;
    QWidget* parent_;
};

}  // namespace qm

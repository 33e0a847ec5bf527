#pragma once
// "Force Table Log Off" as the main window's "&Unlock Table" opens it.

#include "program/mainwindow/UnlockTableCommand.h"

class QWidget;

namespace qm {

struct UiContext;

class MainForceLogoffWindows : public ForceLogoffWindows {
public:
    MainForceLogoffWindows(const UiContext& ui, QWidget* parent) : ui_(ui), parent_(parent) {}

    bool ShowForceLogoff(TableLogoff& logoff, const cCompetition& competition, int session) override;

private:
    const UiContext& ui_;
    QWidget* parent_;
};

}  // namespace qm

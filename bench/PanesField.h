#pragma once
// The large field of LargeEvent.h as the program's current event, with the main
// window's panes over it and nothing asked on the way: the pane and report
// benchmarks share it.
#include "bench/LargeEvent.h"
#include "platform/AppContext.h"
#include "platform/Components.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/mainwindow/MainPanes.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/scoring/MPCalculators.h"
#include "tests/support/FakeMainWindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace bench {

// Every question gets OK.
class QuietPrompter : public qm::Prompter {
public:
    qm::MsgAnswer ask(const qm::Message&) override { return qm::MsgAnswer::OK; }
};

class QuietViewsWindows : public qm::ResultViewsWindows {
public:
    void ShowAnomalies() override {}
    bool ChooseSections(const QString&, std::vector<int>&) override { return false; }
    void SelectSection(int) override {}
    void GridTextChanged() override {}
};

inline qm::Services QuietServices()
{
    qm::Services services;
    services.prompter = std::make_unique<QuietPrompter>();
    return services;
}

struct PanesField {
    QTemporaryDir home;
    qm::AppContext app{qm::FolderMap::UnderRoot(home.path()), std::make_unique<qm::SettingsStore>(), QuietServices()};
    qm::ProgramContext program{app};
    qm::FakeMainWindow hooks;  // nothing shown: it only counts
    QuietViewsWindows windows;
    std::unique_ptr<qm::MainPanes> panes;

    // sharedBox: every section's boards in box 1. calculator: a master-point plug-in
    // (a library beside the benchmark) registered in the home, with the program's
    // calculators found over it before the event is made.
    explicit PanesField(bool sharedBox, const char* calculator = nullptr)
    {
        if (calculator) {
            if (app.components()
                    .registerLibrary(
                        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(calculator)))
                    .empty())
                throw std::runtime_error("the master-point calculator did not register");
            program.masterPoints = std::make_unique<qm::cMPCalculators>(app.components(), program.registry);
        }
        qm::EventModel& event = program.NewEvent();
        FillLargeEvent(event.competition, event.result, sharedBox);
    }

    // Puts the panes over the event, with the window hooks given (the quiet ones by
    // default), and scores it.
    void Score(qm::MainWindowHooks* window = nullptr)
    {
        panes = std::make_unique<qm::MainPanes>(program, window ? *window : hooks, windows);
        if (!panes->scoring.ScoreUp())
            throw std::runtime_error("the event did not score");
    }
};

}  // namespace bench

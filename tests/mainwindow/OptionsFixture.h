#pragma once
// The competition options dialog over a started main window's state with the real
// results-file commands: the headless state, its window (offscreen), and helpers to
// reach the settings it reads and writes.

#include "program/mainwindow/CompetitionOptions.h"
#include "program/mainwindow/windows/CompetitionOptionsWindow.h"
#include "program/mainwindow/windows/ProgramOptionsDialog.h"
#include "tests/mainwindow/MainFixture.h"
#include "tests/support/FakeCompetitionWindows.h"
#include "tests/support/FakeMasterPoints.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace qm {

class OptionsTest : public MainStateTest {
protected:
    OptionsTest()
    {
        state.files.reset();
        EXPECT_EQ(Start(), MainState::Outcome::Run);
        auto host = std::make_unique<FakeMasterPoints>();
        host->acronym = QStringLiteral("XYZ");
        calculators = host.get();
        program.masterPoints = std::move(host);
    }

    // The dialog as the options command makes it; made at the first use.
    ProgramOptionsDialog& Dialog()
    {
        if (!dialog)
            dialog = std::make_unique<ProgramOptionsDialog>(t.ui, state, names, program.masterPoints.get(), nullptr);
        return *dialog;
    }
    CompetitionOptions& Options() { return Dialog().State(); }
    // Filled for the current event, as each opening fills it.
    CompetitionOptions& Opened()
    {
        Options().Initialise();
        Dialog().Window().Refresh();
        return Options();
    }
    OptionControl& C(const QString& name) { return Options()[name]; }
    template <class W>
    W* Widget(const QString& name)
    {
        auto* widget = qobject_cast<W*>(Dialog().Window().Control(name));
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }
    // Shown and enabled, as the window shows it.
    bool Usable(const QString& name)
    {
        QWidget* w = Dialog().Window().Control(name);
        return w && !w->isHidden() && w->isEnabled();
    }

    qint32 UserLong(const QString& name, qint32 fallback = -999) const
    {
        return program.registry.GetRegLong(Hive::CurrentUser, kProgramKey, name, fallback);
    }
    void SetUserLong(const QString& name, qint32 value)
    {
        program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, name, value);
    }
    void MakeTeams()
    {
        Event().competition.SetFormat(false, false, 2, 4);
        Event().result.SetScoring(ScoringMethod::kImps);
        Event().result.PrivilegedSetImpCalculationMethod(5);
    }

    FakeNamesWindows names;
    FakeMasterPoints* calculators = nullptr;  // the program's
    std::unique_ptr<ProgramOptionsDialog> dialog;
};

}  // namespace qm

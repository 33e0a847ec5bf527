#pragma once
// A main window's state over a test context: the clock on 5 March 2012, fakes of
// its neighbours, and helpers for settings and the trace.

#include "platform/Files.h"
#include "platform/Settings.h"
#include "program/foundation/DataFolders.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/scoring/Board.h"
#include "tests/support/FakeMainNeighbours.h"
#include "tests/support/ByDescriptor.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/Teams.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <functional>
#include <memory>

namespace qm {

class FakeWarningView : public ProgramFilesWarningView {
public:
    int shown = 0;
    std::function<void(ProgramFilesWarning&)> press;  // the button pressed; none closes the window
    void ShowWarning(ProgramFilesWarning& warning) override
    {
        ++shown;
        if (press)
            press(warning);
    }
    void SetBusy(bool) override {}
};

// The results files' type as a test sets it: registered unless told otherwise.
class FakeResultsFileTypes : public ResultsFileTypes {
public:
    bool registered = true;
    int registrations = 0;
    bool IsRegistered() const override { return registered; }
    void Register() override
    {
        ++registrations;
        registered = true;
    }
};

// Installs the neighbour fakes into a program context and keeps handles on them.
struct MainFakes {
    explicit MainFakes(ProgramContext& program)
    {
        auto m = std::make_unique<ClubMembers>();
        membership = m.get();
        program.membership = std::move(m);
        auto w = std::make_unique<FakeWireless>();
        wireless = w.get();
        program.wireless = std::move(w);
        auto types = std::make_unique<FakeResultsFileTypes>();
        fileTypes = types.get();
        program.fileTypes = std::move(types);
    }
    ClubMembers* membership;
    FakeResultsFileTypes* fileTypes;
    FakeWireless* wireless;
};

// A result stored on its board, as the entry window stores a line it accepts.
inline void StoreResultLine(EventModel& e, int boardNo, int ns, int ew, qint16 score)
{
    cBoard& board = BoardOf(*e.result.Board(boardNo, 0, 1, true));
    const std::array<qint16, 2> awards = {award::kPlayed, award::kPlayed};
    ASSERT_EQ(board.AddScore(ns, ew, score, QStringLiteral("x"), awards, false, 0, 0, board.ScoreLines() + 1,
                             QStringLiteral("SA")),
              boardcode::kStored);
}

// Runs a change from unsaved flags that are clear and expects both set when the change
// is one the results file holds, both still clear when it is not.
inline void ExpectMarkedForSaving(MainState& state, const char* road, bool changed, const std::function<void()>& change)
{
    SCOPED_TRACE(road);
    state.ResultsChangedSinceSave = false;
    state.ResultsChangedSinceAutosave = false;
    change();
    EXPECT_EQ(state.ResultsChangedSinceSave, changed);
    EXPECT_EQ(state.ResultsChangedSinceAutosave, changed);
}

// A file the test plants, written through its folder's descriptor (tests/support/ByDescriptor.h).
inline void WriteTextFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(bydescriptor::Write(path, bytes)) << path.toStdString();
}

class MainStateTest : public ::testing::Test {
protected:
    MainStateTest()
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(14, 30)));
        auto f = std::make_unique<FakeResultsFiles>();
        files = f.get();
        state.files = std::move(f);
    }
    ~MainStateTest() override { t.prompter.verifyDone(); }

    MainState::Outcome Start(const QStringList& arguments = {}) { return state.StartUp(arguments, view); }

    EventModel& Event() { return program.Event(); }
    QString Path(qm::Folder f) const { return t.app->folders().path(f); }
    QString Prefix() const { return Path(qm::Folder::ProgramFiles); }
    QString SharedData() const { return Path(qm::Folder::CommonDocuments) + QStringLiteral("/Bridge"); }
    QString PersonalData() const { return Path(qm::Folder::Documents) + QStringLiteral("/Bridge"); }

    void SetUser(const QString& name, const QString& text)
    {
        program.registry.SetRegString(Hive::CurrentUser, kProgramKey, name, text);
    }
    QString User(const QString& name) const
    {
        return program.registry.GetRegString(Hive::CurrentUser, kProgramKey, name, QStringLiteral("<absent>"));
    }
    void SetMachine(const QString& name, qint32 value)
    {
        program.registry.SetRegLong(Hive::LocalMachine, kProgramKey, name, value);
    }
    qint32 Machine(const QString& name) const
    {
        return program.registry.GetRegLong(Hive::LocalMachine, kProgramKey, name, -999);
    }

    // The trace of the run, without the time of day.
    QStringList TraceLines() const
    {
        QFile f(program.trace.filePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QString text = QString::fromLatin1(line).trimmed();
            if (!text.isEmpty())
                lines << text.mid(10);  // "HH:mm:ss: "
        }
        return lines;
    }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainState state{program};
    FakeResultsFiles* files = nullptr;
    FakeWarningView view;
};

}  // namespace qm

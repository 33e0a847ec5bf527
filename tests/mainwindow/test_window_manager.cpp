// The main window and the entry window as a window manager sees them. The program runs
// in a virtual X server under a small window manager (scripts/with-window-manager); the
// director's clicks come through the X server (xdotool), and the test reads what the
// window manager reads and what it sets, through xprop, as another X client does: whom
// a window belongs to, the stacking it keeps, the window it gave the keys to. Offscreen
// (no window manager) the cases are skipped.
#include "MainFixture.h"
#include "program/competition/Competition.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "program/mainwindow/windows/CompetitionOptionsWindow.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTime>
#include <QTimer>

namespace qm {
namespace {

// The windows named by a property as xprop prints it ("NAME(WINDOW): window id # 0x...,
// 0x..."); empty when the property is not set.
std::vector<WId> XWindows(const QStringList& where, const char* property)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), where + QStringList{QString::fromLatin1(property)});
    if (!xprop.waitForFinished(10000))
        return {};
    std::vector<WId> windows;
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    if (!out.contains(QStringLiteral("window id")))
        return windows;
    const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = id.globalMatch(out); it.hasNext();)
        windows.push_back(static_cast<WId>(it.next().captured().toULongLong(nullptr, 16)));
    return windows;
}

std::vector<WId> OfWindow(const QWidget& w, const char* property)
{
    return XWindows({QStringLiteral("-id"), QString::number(w.winId())}, property);
}

std::vector<WId> OfRoot(const char* property)
{
    return XWindows({QStringLiteral("-root")}, property);
}

// The window the window manager has given the keys to.
WId ActiveWindow()
{
    const std::vector<WId> active = OfRoot("_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active.front();
}

// Whether the window manager stacks the one window above the other.
bool StackedAbove(const QWidget& upper, const QWidget& lower)
{
    const std::vector<WId> stacking = OfRoot("_NET_CLIENT_LIST_STACKING");  // bottom first
    const auto up = std::find(stacking.begin(), stacking.end(), upper.winId());
    const auto low = std::find(stacking.begin(), stacking.end(), lower.winId());
    return up != stacking.end() && low != stacking.end() && up > low;
}

// A click of the pointer's left button at a point of the screen, through the X server as
// the director's mouse makes it (xdotool).
bool ClickAt(const QPoint& global)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                   QStringLiteral("click"), QStringLiteral("1")});
    return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
}

// Keys are where both the window manager and the program say they are.
bool HasTheKeys(QWidget& w)
{
    return ActiveWindow() == w.winId() && QApplication::activeWindow() == &w;
}

constexpr int kWaitMs = 10000;

class WindowManagerTest : public ::testing::Test {
protected:
    WindowManagerTest()
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        window.state().files = std::make_unique<FakeResultsFiles>();
    }
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server with a window manager (scripts/with-window-manager)";
        ASSERT_TRUE(window.StartUp({}));
        window.setGeometry(40, 60, 900, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return HasTheKeys(window); }, kWaitMs));
    }
    ~WindowManagerTest() override { t.prompter.verifyDone(); }

    // The director clicks the main window's menu bar beside its menus, where the entry
    // window does not cover it: the main window takes the keys.
    void ClickTheMainWindow()
    {
        const QWidget* bar = window.menuWidget();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(ClickAt(bar->mapToGlobal(QPoint(bar->width() - 10, bar->height() / 2))));
        ASSERT_TRUE(QTest::qWaitFor([this] { return HasTheKeys(window); }, kWaitMs));
    }

    // The entry window opened as the director does, through More Scores.
    EnterResultsWindow& OpenEntry()
    {
        program.Event().competition.SetDefaultBoardsPerSet(2);
        window.dataEntryButton()->click();
        EnterResultsWindow* entry = window.resultEntry();
        EXPECT_NE(entry, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([entry] { return HasTheKeys(*entry); }, kWaitMs));
        return *entry;
    }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    // The program's own runner: the dialogs run modally, answered by the test through
    // their buttons once the window manager has given them the keys.
    QtDialogRunner runner;
    UiContext ui{*t.app, runner};
    MainWindow window{ui, program};
};

TEST_F(WindowManagerTest, TheEntryWindowIsOwnedByTheMainWindowAndStaysAboveIt)
{
    EnterResultsWindow& entry = OpenEntry();
    EXPECT_EQ(OfWindow(entry, "WM_TRANSIENT_FOR"), std::vector<WId>{window.winId()});

    // The director clicks the main window: it takes the keys, and the entry window
    // stays in front of it.
    ClickTheMainWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return StackedAbove(entry, window); }, kWaitMs));
}

TEST_F(WindowManagerTest, AfterADialogOfTheMainWindowTheEntryWindowHasTheKeys)
{
    EnterResultsWindow& entry = OpenEntry();
    ClickTheMainWindow();

    // Competition > Options from the main window's menu, answered with OK once it has
    // the keys.
    // A dialog the window manager never gives the keys is closed all the same, failing.
    bool answered = false;
    QElapsedTimer waited;
    waited.start();
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* options = qobject_cast<frmCompetitionOptions*>(QApplication::activeModalWidget());
        if (!options)
            return;
        answered = HasTheKeys(*options);
        if (!answered && waited.elapsed() < kWaitMs)
            return;
        driver.stop();
        options->OK->click();
    });
    driver.start();
    QAction* item = window.action(QStringLiteral("mnuCompOptions"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    driver.stop();
    ASSERT_TRUE(answered) << "the options never had the keys";

    EXPECT_TRUE(QTest::qWaitFor([&] { return HasTheKeys(entry) && StackedAbove(entry, window); }, kWaitMs))
        << "the keys are with window " << ActiveWindow() << "; the entry window is " << entry.winId();
}

}  // namespace
}  // namespace qm

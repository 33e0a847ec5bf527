// Every window and dialog the program opens (ProgramWindows), opened at its default
// size the way the program opens it: centred over its owner, grown to what its
// contents need, and every control it shows inside its client area. The same walk
// runs again in a second process on a screen of device pixel ratio 2.

#include "platform/ui/DialogRunner.h"
#include "platform/ui/WindowPlacement.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/windows/ProgramWindows.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLayout>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace qm {
namespace {

QString Describe(const QWidget& w, const QRect& r)
{
    return QStringLiteral("%1 %2 at %3,%4 %5x%6")
        .arg(QString::fromLatin1(w.metaObject()->className()), w.objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// What scrolls inside a list or a text box is that view's business.
bool InsideAView(const QWidget& child, const QWidget& window)
{
    for (const QWidget* w = child.parentWidget(); w && w != &window; w = w->parentWidget()) {
        if (const auto* view = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
            view && view->viewport() == w)
            return true;
    }
    return false;
}

// The controls the window shows that lie wholly or partly outside its client
// area, and what its contents need beyond its size.
QStringList Clipped(QWidget& window)
{
    QStringList clipped;
    const QRect client = window.rect();
    if (QLayout* layout = window.layout()) {
        const QSize need = layout->totalMinimumSize();
        if (need.width() > client.width() || need.height() > client.height())
            clipped << QStringLiteral("contents need %1x%2").arg(need.width()).arg(need.height());
        if (layout->hasHeightForWidth() && layout->totalHeightForWidth(client.width()) > client.height())
            clipped << QStringLiteral("wrapped contents need %1 high").arg(layout->totalHeightForWidth(client.width()));
    }
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->isWindow() || !child->isVisibleTo(&window) || InsideAView(*child, window))
            continue;
        const QRect placed(child->mapTo(&window, QPoint(0, 0)), child->size());
        if (!placed.isEmpty() && !client.contains(placed))
            clipped << Describe(*child, placed);
    }
    return clipped;
}

class ProgramWindowsTest : public ::testing::Test {
protected:
    ProgramWindowsTest()
    {
        program.NewEvent();
        owner.setObjectName(QStringLiteral("owner"));
        owner.setGeometry(90, 70, 620, 460);
        owner.show();
    }

    // Opens the window as the program does, looks at it while it shows, closes it.
    void OpenAndLook(QWidget& window, ProgramWindow::Opens opens, const std::function<void()>& look)
    {
        if (opens == ProgramWindow::Opens::Maximised) {
            window.showMaximized();
            look();
            window.hide();
        } else if (auto* dialog = qobject_cast<QDialog*>(&window)) {
            bool looked = false;
            QTimer::singleShot(0, dialog, [&] {
                looked = true;
                look();
                dialog->reject();
            });
            QtDialogRunner().run(*dialog);
            EXPECT_TRUE(looked);
        } else {
            ShowWindow(window);
            look();
            window.hide();
        }
    }

    TestContext t;
    ProgramContext program{*t.app};
    QWidget owner;
};

TEST_F(ProgramWindowsTest, EachOpensCentredOverItsOwnerWithEveryControlInside)
{
    const QString dpr = qEnvironmentVariable("QM_EXPECTED_DPR");
    EXPECT_DOUBLE_EQ(owner.devicePixelRatio(), dpr.isEmpty() ? 1.0 : dpr.toDouble());
    const std::vector<ProgramWindow> windows = ProgramWindows();
    ASSERT_GE(windows.size(), 2u);
    for (const ProgramWindow& entry : windows) {
        SCOPED_TRACE(entry.name.toStdString());
        const bool owned = entry.opens == ProgramWindow::Opens::OverOwner;
        std::unique_ptr<QWidget> window = entry.make(t.ui, program, owned ? &owner : nullptr);
        ASSERT_TRUE(window);
        OpenAndLook(*window, entry.opens, [&] {
            const QStringList clipped = Clipped(*window);
            EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("; ")).toStdString();
            if (!owned)
                return;
            const QPoint off = window->frameGeometry().center() - owner.frameGeometry().center();
            EXPECT_TRUE(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1)
                << "opens at " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
                << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " over "
                << owner.frameGeometry().x() << "," << owner.frameGeometry().y() << " " << owner.frameGeometry().width()
                << "x" << owner.frameGeometry().height();
        });
    }
}

TEST(ProgramWindowsAtRatioTwo, TheSameHoldsOnAScreenOfDevicePixelRatioTwo)
{
    if (!qEnvironmentVariableIsEmpty("QM_EXPECTED_DPR"))
        GTEST_SKIP() << "already the second process";
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens": [{"name": "hidpi", "x": 0, "y": 0, "width": 1280, "height": 800, "dpr": 2}]})");
    file.close();

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QM_EXPECTED_DPR"), QStringLiteral("2"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("-platform"), QStringLiteral("offscreen:configfile=") + config,
               QStringLiteral("--gtest_filter=ProgramWindowsTest.*")});
    ASSERT_TRUE(run.waitForFinished(240000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

}  // namespace
}  // namespace qm

// Every window and dialog the program opens (ProgramWindows), opened at its default
// size the way the program opens it: centred over its owner, grown to what its
// contents need, and every control it shows inside its client area. The same walk
// runs again in a second process on a screen of device pixel ratio 2.

#include "platform/ui/DialogRunner.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/WindowPlacement.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/windows/ProgramWindows.h"
#include "tests/support/ScreenRerun.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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

// The scroll view a control lies in, if any.
const QAbstractScrollArea* ViewOf(const QWidget& child, const QWidget& window)
{
    for (const QWidget* w = child.parentWidget(); w && w != &window; w = w->parentWidget()) {
        if (const auto* view = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
            view && view->viewport() == w)
            return view;
    }
    return nullptr;
}

// A button too narrow for its caption shows only part of it.
bool CaptionClipped(const QWidget& child)
{
    const auto* button = qobject_cast<const QPushButton*>(&child);
    if (!button || button->text().isEmpty())
        return false;
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle* style = button->style();
    QString caption = button->text();
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const int needed = button->fontMetrics().horizontalAdvance(caption)
                       + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    return button->width() < needed;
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
    // A window the screen holds smaller than it asks for may scroll its pages.
    const QSize screen = window.screen()->availableGeometry().size();
    const QSize frame = window.frameGeometry().size();
    const bool screenBound = frame.width() >= screen.width() || frame.height() >= screen.height();
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->isWindow() || !child->isVisibleTo(&window))
            continue;
        // What scrolls inside a list or a text box is that view's business; a page in
        // a scroll area must show whole in it.
        QRect area = client;
        if (const QAbstractScrollArea* view = ViewOf(*child, window)) {
            if (!qobject_cast<const QScrollArea*>(view) || screenBound)
                continue;
            area = QRect(view->viewport()->mapTo(&window, QPoint(0, 0)), view->viewport()->size());
        }
        const QRect placed(child->mapTo(&window, QPoint(0, 0)), child->size());
        if (!placed.isEmpty() && !area.contains(placed))
            clipped << Describe(*child, placed);
        else if (CaptionClipped(*child))
            clipped << Describe(*child, placed)
                           + QStringLiteral(" cuts its caption \"%1\"").arg(static_cast<QPushButton*>(child)->text());
    }
    return clipped;
}

// Clipped on every page of every tab strip.
QStringList ClippedOnEveryPage(QWidget& window)
{
    QStringList clipped = Clipped(window);
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(&window))
            continue;
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (const QString& c : Clipped(window))
                clipped << tabs->tabText(page) + QStringLiteral(": ") + c;
        }
        tabs->setCurrentIndex(shown);
    }
    clipped.removeDuplicates();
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
            const QStringList clipped = ClippedOnEveryPage(*window);
            EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("; ")).toStdString();
            if (!owned)
                return;
            // Centred, unless the screen keeps the window from it: a window as large as
            // the screen, or one that would stand out of it, keeps within it.
            const QRect frame = window->frameGeometry();
            const QRect screen = window->screen()->availableGeometry();
            const QPoint off = frame.center() - owner.frameGeometry().center();
            const bool xHeld = frame.left() <= screen.left() || frame.right() >= screen.right();
            const bool yHeld = frame.top() <= screen.top() || frame.bottom() >= screen.bottom();
            EXPECT_TRUE((std::abs(off.x()) <= 1 || xHeld) && (std::abs(off.y()) <= 1 || yHeld))
                << "opens at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                << " over " << owner.frameGeometry().x() << "," << owner.frameGeometry().y() << " "
                << owner.frameGeometry().width() << "x" << owner.frameGeometry().height();
        });
    }
}

// A message box raised from the main window and one raised from the entry window, as
// the program's prompter raises them: each opens centred over the window that raised it.
TEST_F(ProgramWindowsTest, MessageBoxesOpenCentredOverTheWindowThatRaisedThem)
{
    const std::vector<ProgramWindow> windows = ProgramWindows();
    for (const char* name : {"frmMain", "Enter Scores"}) {
        SCOPED_TRACE(name);
        const auto entry = std::find_if(windows.begin(), windows.end(),
                                        [&](const ProgramWindow& w) { return w.name == QLatin1String(name); });
        ASSERT_NE(entry, windows.end());
        std::unique_ptr<QWidget> raiser = entry->make(t.ui, program, nullptr);
        // Away from the screen's centre, where a box placed by its old size ends up.
        raiser->setGeometry(20, 30, 560, 400);
        raiser->show();
        QApplication::setActiveWindow(raiser.get());
        QRect box;
        QTimer::singleShot(0, raiser.get(), [&] {
            if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box = shown->frameGeometry();
                shown->reject();
            }
        });
        QtPrompter().ask(QStringLiteral("No Database Update"),
                         QStringLiteral("The results have not been stored in the club database.\n\nThey can be "
                                        "stored later from the Tools menu."),
                         MsgIcon::Exclamation);
        ASSERT_TRUE(box.isValid());
        const QPoint off = box.center() - raiser->frameGeometry().center();
        EXPECT_TRUE(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1)
            << "opens at " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        raiser->hide();
    }
}

TEST(ProgramWindowsAtRatioTwo, TheSameHoldsOnAScreenOfDevicePixelRatioTwo)
{
    if (!qEnvironmentVariableIsEmpty("QM_EXPECTED_DPR"))
        GTEST_SKIP() << "already the second process";
    RerunOnScreen(R"([{"name": "hidpi", "x": 0, "y": 0, "width": 1280, "height": 800, "dpr": 2}])",
                  QStringLiteral("ProgramWindowsTest.*"), QStringLiteral("QM_EXPECTED_DPR"), QStringLiteral("2"), 2);
}

}  // namespace
}  // namespace qm

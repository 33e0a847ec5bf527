// The control size monitor, the growable text list and file details.
#include "program/foundation/FileDetails.h"
#include "program/foundation/SizeMonitor.h"
#include "program/foundation/StringArray.h"
#include "program/foundation/windows/ControlSizing.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

namespace qm {
namespace {

// Checks how monitored controls move and grow with their window, how a list of texts is counted
// and joined, and what is read from a file on disk. Box stands in for a real control or window by
// keeping four numbers, so a test can set the window's size, call ResizeMonitoredControls and read
// the control's new place. A control has to be registered before the window changes, because
// growth is measured from the sizes at registration. One test repeats this with real widgets.
struct Box : SizedControl {
    int left = 0, top = 0, width = 0, height = 0;
    Box(int l, int t, int w, int h) : left(l), top(t), width(w), height(h) {}
    int Left() const override { return left; }
    int Top() const override { return top; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    void SetLeft(int v) override { left = v; }
    void SetTop(int v) override { top = v; }
    void SetWidth(int v) override { width = v; }
    void SetHeight(int v) override { height = v; }
};

struct ResizeCase {
    const char* name;
    // Flags add up: 5 grows width and height, 2 moves the left edge, 8 moves the top, 10 is both
    // moves and 15 is everything.
    int flags;
    double widthFactor;
    int minWidth;  // -1: the starting width
    int minHeight;
    int newWidth, newHeight;       // of the window, which starts at 400 x 300
    int left, top, width, height;  // the control afterwards; it starts at (300, 260) 80 x 30
};

class SizeMonitorResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(SizeMonitorResize, PlacesTheControl)
{
    const ResizeCase& c = GetParam();
    auto window = std::make_shared<Box>(0, 0, 400, 300);
    auto control = std::make_shared<Box>(300, 260, 80, 30);
    SizeMonitors monitors;
    // The minimums are passed by reference and negative ones are replaced by the starting size, so
    // the test hands over copies and leaves the shared case alone.
    int minWidth = c.minWidth;
    int minHeight = c.minHeight;
    monitors.MonitorControlSize(control, window, c.flags, c.widthFactor, 1.0, minWidth, minHeight);
    window->width = c.newWidth;
    window->height = c.newHeight;
    monitors.ResizeMonitoredControls();
    EXPECT_EQ(control->left, c.left);
    EXPECT_EQ(control->top, c.top);
    EXPECT_EQ(control->width, c.width);
    EXPECT_EQ(control->height, c.height);
}

// For 700 x 420 the window has grown by 300 and 120, so GrowBoth gives 80 + 300 = 380 by 30 + 120
// = 150. When a direction both grows and moves, the factor splits the growth: RightHalfPane gets
// 100 more, of which 50 go to the width and 50 to the left edge. At factor 1.0 nothing is left for
// the move, which is why MinimumWidthAbove keeps its top at 260. A shrinking window would take
// GrowBothNeverShrinks to 80 - 100, so its starting size is the floor.
INSTANTIATE_TEST_SUITE_P(Flags, SizeMonitorResize,
                         ::testing::Values(
                             // A list grows with the window by exactly the window's growth.
                             ResizeCase{"GrowBoth", 5, 1.0, -1, -1, 700, 420, 300, 260, 380, 150},
                             // Smaller than the start (minimums allow it): the starting size is kept.
                             ResizeCase{"GrowBothNeverShrinks", 5, 1.0, 0, 0, 300, 200, 300, 260, 80, 30},
                             // Buttons follow the lower right corner.
                             ResizeCase{"FollowCorner", 10, 1.0, -1, -1, 700, 420, 600, 380, 80, 30},
                             // Below the default minimum (the starting size) they stay put.
                             ResizeCase{"FollowCornerBelowMinimum", 10, 1.0, -1, -1, 390, 290, 300, 260, 80, 30},
                             // A minimum width above the current width stops horizontal changes only.
                             ResizeCase{"MinimumWidthAbove", 15, 1.0, 1000, -1, 700, 420, 300, 260, 80, 150},
                             // The right pane of two side by side: half the growth, moved by the other half.
                             ResizeCase{"RightHalfPane", 7, 0.5, -1, -1, 500, 300, 350, 260, 130, 30},
                             ResizeCase{"LeftEdgeOnly", 2, 1.0, -1, -1, 450, 350, 350, 260, 80, 30},
                             ResizeCase{"BottomEdgeOnly", 8, 1.0, -1, -1, 450, 350, 300, 310, 80, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SizeMonitor, NegativeMinimumsBecomeTheStartingSize)
{
    auto window = std::make_shared<Box>(0, 0, 400, 300);
    cControlSizeMonitor monitor;
    int minWidth = -1;
    int minHeight = 120;
    monitor.Initialise(std::make_shared<Box>(0, 0, 10, 10), window, 5, 1.0, 1.0, minWidth, minHeight);
    // The starting width meant here is the window's 400, not the control's 10. The height was
    // given as 120 and stays as given.
    EXPECT_EQ(minWidth, 400);
    EXPECT_EQ(minHeight, 120);
}

TEST(SizeMonitor, MeasureBeyond16BitsOverflows)
{
    auto window = std::make_shared<Box>(0, 0, 400, 300);
    auto control = std::make_shared<Box>(10, 10, 380, 280);
    SizeMonitors monitors;
    monitors.MonitorControlSize(control, window, 5);
    // Measures have to fit a signed 16-bit number, whose largest value is 32767. The failure is
    // raised as an Error when the resize is carried out, not when the control is registered.
    window->width = 40000;
    try {
        monitors.ResizeMonitoredControls();
        FAIL() << "no overflow";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
}

TEST(SizeMonitor, WidgetsFollowTheWindow)
{
    QWidget window;
    window.resize(400, 300);
    auto* list = new QWidget(&window);
    list->setGeometry(10, 10, 380, 240);
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setGeometry(310, 260, 80, 30);
    SizeMonitors monitors;
    // The geometry at this moment is the starting point, so both widgets are placed before they
    // are registered and the window is resized only afterwards.
    MonitorWidget(monitors, list, &window, kGrowBoth);
    MonitorWidget(monitors, ok, &window, kFollowCorner);
    window.resize(700, 420);
    // The resize alone does not move the children in this test; this call does. The list grows by
    // 300 and 120 to 680 x 360, and the button keeps its size and moves by the same amounts to
    // (610, 380).
    monitors.ResizeMonitoredControls();
    EXPECT_EQ(list->geometry(), QRect(10, 10, 680, 360));
    EXPECT_EQ(ok->geometry(), QRect(610, 380, 80, 30));
}

TEST(StringArray, ItemsCountAndJoin)
{
    cStringArray texts;
    EXPECT_TRUE(texts.IsEmpty());
    for (const char* t : {"", "a", "", "b"})
        texts.Add(QString::fromLatin1(t));
    EXPECT_EQ(texts.Count(), 4);
    // Items are numbered from 1, so "a", added second, is item 2. Numbers outside 1 to 4, such as
    // 0 and 5, give an empty text instead of an error.
    EXPECT_EQ(texts.Item(2), QStringLiteral("a"));
    EXPECT_EQ(texts.Item(0), QString());
    EXPECT_EQ(texts.Item(5), QString());
    // A separator is written only once the result has some text. The leading empty item therefore
    // leaves no mark, while the one between "a" and "b" gives the doubled comma.
    EXPECT_EQ(texts.ToString(QStringLiteral(",")), QStringLiteral("a,,b"));
    texts.Clear();
    EXPECT_TRUE(texts.IsEmpty());
    EXPECT_EQ(texts.ToString(QStringLiteral(",")), QString());
}

TEST(FileDetails, KeySortsByDayTypeAndName)
{
    QTemporaryDir dir;
    // The name contains a date of its own, so a key built from the name instead of the file's time
    // would show.
    const QString path = dir.filePath(QStringLiteral("mar 1, 2024.bws"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    // The bytes must reach the disk before the time is set, since a later write on closing would
    // replace it with the present time.
    file.flush();
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 1, 31), QTime(23, 59)), QFileDevice::FileModificationTime));
    file.close();

    cFileDetails details;
    details.SetFrom(path);
    EXPECT_EQ(details.Filename(), QStringLiteral("mar 1, 2024.bws"));
    EXPECT_EQ(details.FileType(), QStringLiteral("bws"));
    EXPECT_EQ(details.FileDate(), QDate(2024, 1, 31));
    // Day, type and name follow each other in upper case, with the day as year, month, day, so
    // plain text order is also date order.
    EXPECT_EQ(details.Key(), QStringLiteral("20240131BWS MAR 1, 2024.BWS"));
}

TEST(FileDetails, MissingFileRaisesAfterNamingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone.prs"));
    cFileDetails details;
    try {
        details.SetFrom(path);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::FileNotFound);
    }
    // Path and name are stored before the file is looked up, so a caller that catches the error
    // can still say which file was missing.
    EXPECT_EQ(details.FilePath(), path);
    EXPECT_EQ(details.Filename(), QStringLiteral("gone.prs"));
}

}  // namespace
}  // namespace qm

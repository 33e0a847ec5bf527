// The panes in the window (offscreen): the View toggles, the splitter's least
// heights and the grid's font.

#include "program/mainwindow/BoardList.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/PaneModels.h"
#include "program/mainwindow/PaneViews.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/mainwindow/windows/PaneWindows.h"
#include "program/mainwindow/windows/ResultPanes.h"
#include "platform/ui/TextGlyphs.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QListView>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace qm {
namespace {

TEST(PaneViews, GridAndPositionsAreNeverBothHidden)
{
    MenuBarModel menus;
    const auto shown = [&] {
        const PaneVisibility v = VisiblePanes(menus);
        return QString("%1%2%3").arg(v.boardList).arg(v.grid).arg(v.positions);
    };
    EXPECT_EQ(shown(), "111");
    ToggleViewPane(menus, "mnuViewPositions");
    EXPECT_EQ(shown(), "110");
    ToggleViewPane(menus, "mnuViewGrid");  // unticking the grid ticks the positions
    EXPECT_EQ(shown(), "101");
    ToggleViewPane(menus, "mnuViewPositions");
    EXPECT_EQ(shown(), "110");
    ToggleViewPane(menus, "mnuViewBoards");
    EXPECT_EQ(shown(), "010");
    ToggleViewPane(menus, "mnuViewGrid");
    EXPECT_EQ(shown(), "001");
    ToggleViewPane(menus, "mnuViewBoards");
    ToggleViewPane(menus, "mnuViewGrid");
    EXPECT_EQ(shown(), "111");
}

struct Panes {
    BoardListModel boards;
    ScoreGridModel grid;
    PositionsModel positions;
    ResultPanes panes{boards, grid, positions};
    MenuBarModel menus;

    Panes()
    {
        panes.resize(800, 700);
        panes.show();
        panes.ApplyVisibility(VisiblePanes(menus));
    }
    int Px(int twips) const { return (twips * panes.logicalDpiY() + 720) / 1440; }
};

TEST(ResultPanes, ViewTogglesShowAndHide)
{
    Panes p;
    EXPECT_TRUE(p.panes.boardList()->isVisible());
    EXPECT_TRUE(p.panes.gridView()->isVisible());
    EXPECT_TRUE(p.panes.positionsView()->isVisible());

    ToggleViewPane(p.menus, "mnuViewPositions");
    ToggleViewPane(p.menus, "mnuViewGrid");
    p.panes.ApplyVisibility(VisiblePanes(p.menus));
    EXPECT_FALSE(p.panes.gridView()->isVisible());
    ASSERT_TRUE(p.panes.positionsView()->isVisible());
    // The positions fill everything below the list.
    const int list = p.panes.boardList()->height();
    EXPECT_GE(p.panes.positionsView()->height() + list + 2 * p.panes.splitter()->handleWidth(), 700 - 2);
}

TEST(ResultPanes, DragsStopAtTheLeastHeights)
{
    Panes p;
    PaneSplitter* s = p.panes.splitter();
    s->moveSplitter(1, 1);  // the list as short as it goes
    EXPECT_EQ(p.panes.boardList()->height(), p.Px(ResultPanes::kListMinimumTwips));
    s->moveSplitter(s->height(), 2);  // the grid as tall as it goes
    EXPECT_EQ(p.panes.positionsView()->height(), p.Px(ResultPanes::kPaneMinimumTwips));
    const double tall = p.panes.gridShare();
    EXPECT_GT(tall, 0.5);
    s->moveSplitter(p.panes.gridView()->y() + 1, 2);
    EXPECT_EQ(p.panes.gridView()->height(), p.Px(ResultPanes::kPaneMinimumTwips));
    EXPECT_LT(p.panes.gridShare(), 0.5);
    // The share is kept when the grid comes back.
    const double share = p.panes.gridShare();
    ToggleViewPane(p.menus, "mnuViewGrid");
    p.panes.ApplyVisibility(VisiblePanes(p.menus));
    ToggleViewPane(p.menus, "mnuViewGrid");
    p.panes.ApplyVisibility(VisiblePanes(p.menus));
    EXPECT_DOUBLE_EQ(p.panes.gridShare(), share);
}

// The gap under the board list gives or takes height from the grid and the positions
// alike, as they share it; only the gap between them changes their share.
TEST(ResultPanes, TheListsGapKeepsTheGridsShare)
{
    Panes p;
    PaneSplitter* s = p.panes.splitter();
    for (const int by : {150, -100}) {
        const double share = p.panes.gridShare();
        const int list = p.panes.boardList()->height();
        s->moveSplitter(p.panes.gridView()->y() - s->handleWidth() + by, 1);
        ASSERT_EQ(p.panes.boardList()->height(), list + by);
        EXPECT_DOUBLE_EQ(p.panes.gridShare(), share) << by;
        EXPECT_NEAR(p.panes.gridView()->height(), p.panes.positionsView()->height(), 1) << by;
    }
}

TEST(ResultPanes, ListEventsReachTheCallbacks)
{
    Panes p;
    std::vector<BoardListItem> items{{"B:7", 2, kIconComplete}};
    p.boards.SetItems(items);
    QString tag;
    int deletes = 0;
    p.panes.boardDoubleClicked = [&](const QString& t) { tag = t; };
    p.panes.deleteBoard = [&] { ++deletes; };
    emit p.panes.boardList()->doubleClicked(p.panes.boardList()->model()->index(0, 0));
    EXPECT_EQ(tag, "2!B:7");
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(p.panes.boardList(), &del);
    EXPECT_EQ(deletes, 1);
}

TEST(ResultPanes, LongGridTextGetsTheSmallFont)
{
    Panes p;
    p.panes.SetGridFontSize("     | Board:\r\n Pair|   1|Pair");
    EXPECT_EQ(p.panes.gridView()->font().pointSize(), 10);
    p.panes.SetGridFontSize(QString(400, 'x'));
    EXPECT_EQ(p.panes.gridView()->font().pointSize(), 6);
}

// A paint device that keeps the text of each item its painter draws: one item for each
// run of one script and font, as Qt splits a text to draw it.
class TextItemRecorder : public QPaintDevice {
public:
    QStringList items;

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 1000;
        case PdmHeight:
            return 100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(QStringList& items) : QPaintEngine(QPaintEngine::AllFeatures), items_(items) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { items_ << item.text(); }
        Type type() const override { return QPaintEngine::User; }

    private:
        QStringList& items_;
    };
    mutable Engine engine_{items};
};

// The ranking line of a pair whose name is in a script no font of the computer shapes
// (Devanagari, where no font has it): its position, its number, the "&" and the figures
// are drawn in their own shapes; only the name's own letters may be boxes. Run also with
// the fonts cut to DejaVu (test_panes_window_without_script_fonts), whatever fonts the
// computer has.
TEST(ResultPanes, TheFiguresBesideANameNoFontShapesAreDrawn)
{
    Panes p;
    const QString line =
        QStringLiteral("  1    6  \u0930\u093e\u0939\u0941\u0932 \u0936\u0930\u094d\u092e\u093e & Bob Roy    55.20");
    p.positions.SetText(line + QStringLiteral("\r\n"));
    QListView* view = p.panes.positionsView();
    const QModelIndex index = p.positions.index(0);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.font = view->font();
    option.widget = view;
    TextItemRecorder device;
    {
        QPainter painter(&device);
        view->itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    QString drawn;
    for (const QString& item : device.items) {
        drawn += item;
        if (!DrawsEveryCharacter(item, view->font()))
            EXPECT_FALSE(item.contains(QRegularExpression(QStringLiteral("[0-9&.A-Za-z]")))) << item.toStdString();
    }
    EXPECT_EQ(drawn.remove(u' '), QString(line).remove(u' '));
}

TEST(PaneWindows, AnomaliesShowWithOnlyOk)
{
    Panes p;
    Anomalies anomalies;
    anomalies.AddItem("Board 3: too many lines", 20);
    anomalies.CancelVisible = false;
    ScriptedDialogRunner dialogs;
    bool cancelShown = true;
    QString text;
    dialogs.on<AnomaliesWindow>("AnomaliesWindow", [&](AnomaliesWindow& w) {
        cancelShown = w.cancelButton()->isVisibleTo(&w);
        text = w.list()->toPlainText();
        return int(QDialog::Accepted);
    });
    PaneWindows windows(dialogs, anomalies, p.panes, &p.panes);
    windows.ShowAnomalies();
    ASSERT_EQ(dialogs.runs().size(), 1u);
    EXPECT_FALSE(cancelShown);
    EXPECT_TRUE(text.contains("Board 3: too many lines"));

    // Without a sections window nothing is chosen.
    std::vector<int> chosen;
    EXPECT_FALSE(windows.ChooseSections("to score", chosen));
}

}  // namespace
}  // namespace qm

// The picker on screen (offscreen platform): layout, mouse, keys, scroll bar, trace.
#include "components/namepicker/NamePicker.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace qm {
namespace {

// Sends mouse, key, scroll bar and accessibility requests to a NamePicker and checks the
// selection, the scroll position, the signals raised and the trace file. The fixture sets a fixed
// font pixel size, points tracing at a temporary folder and records the left-click signals in one
// log. Tests add entries and set the size first, because the place of an item depends on both, and
// then aim by itemRect instead of fixed pixels, since text widths differ between fonts. The scroll
// bar is looked for only after a paint, which is when it comes or goes.
class PickerTest : public ::testing::Test {
protected:
    PickerTest()
    {
        QFont font = QGuiApplication::font();
        font.setPixelSize(14);
        picker.setPickerFont(font);
        picker.setDiagnosticsFolder(diagnostics.path());
        connectLog();
    }

    // The number is padded to three digits so that text order equals number order: item i is
    // "Player" plus i, with id 100 + i and par score 40 + i, as long as nothing else is in the
    // list.
    void addPlayers(int count)
    {
        for (int i = 0; i < count; ++i)
            picker.AddPlayer(QStringLiteral("Player %1").arg(i, 3, 10, QLatin1Char('0')), 100 + i, 40 + i);
    }

    // A paint, as the window system would ask for.
    void paint() { picker.grab(); }

    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
    {
        // Qt reports the buttons still down after the event, so a release of the only button
        // carries none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        // The event needs the position both in the picker's coordinates and on the screen.
        // sendEvent delivers it before returning, so results can be checked straight away.
        QMouseEvent event(type, QPointF(pos), picker.mapToGlobal(QPointF(pos)), button, held, modifiers);
        QApplication::sendEvent(&picker, &event);
    }
    void click(QPoint pos, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, pos, button, modifiers);
        mouse(QEvent::MouseButtonRelease, pos, button, modifiers);
    }
    // The sequence Qt delivers for a real double click: press, release, double click in place of
    // the second press, release. The first click selects the item that the double click then
    // chooses.
    void doubleClick(QPoint pos)
    {
        click(pos);
        mouse(QEvent::MouseButtonDblClick, pos, Qt::LeftButton, {});
        mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton, {});
    }
    // Valid only for the current size and scroll position; ask again after either changes.
    QPoint at(int index) { return picker.itemRect(index).center(); }

    // Walks the selection by position until -1 marks its end, giving item indexes.
    std::vector<int> selected() const
    {
        std::vector<int> out;
        for (int n = 0; picker.SelectedItemArray(n) >= 0; ++n)
            out.push_back(picker.SelectedItemArray(n));
        return out;
    }

    // Right edge of the item area: the control less its 2-pixel frame.
    int itemRight() const { return picker.width() - 2; }

    // Declared before the picker, so the folder outlives it and is removed only after the picker
    // is gone.
    QTemporaryDir diagnostics;
    NamePicker picker;
    QStringList log;  // every event raised, in order

private:
    // Keeps only the name of each event, to check which were raised and in what order; tests that
    // need the full arguments add a spy. Right clicks and clicks in empty space are not logged, so
    // an empty log does not rule them out.
    void connectLog()
    {
        QObject::connect(&picker, &NamePicker::PairClicked,
                         [this](const QString& n, int, const QString&, int, const QString&, double) {
                             log << QStringLiteral("PairClicked ") + n;
                         });
        QObject::connect(&picker, &NamePicker::PairChosen,
                         [this](const QString& n, int, const QString&, int, const QString&, double) {
                             log << QStringLiteral("PairChosen ") + n;
                         });
        QObject::connect(&picker, &NamePicker::PlayerClicked,
                         [this](const QString& n, int, double) { log << QStringLiteral("PlayerClicked ") + n; });
        QObject::connect(&picker, &NamePicker::PlayerChosen,
                         [this](const QString& n, int, double) { log << QStringLiteral("PlayerChosen ") + n; });
    }
};

TEST_F(PickerTest, ShiftClickAddsTheRangeFromTheFirstSelected)
{
    addPlayers(10);
    picker.resize(400, 300);
    picker.setAllowMultiSelect(1);
    click(at(3));
    click(at(7), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<int>{3, 4, 5, 6, 7}));
    // The first selected item is 3, so the range 1 to 3 is added and 4 to 7 stay selected.
    click(at(1), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    click(at(9), Qt::LeftButton, Qt::ControlModifier);
    click(at(9), Qt::LeftButton, Qt::ControlModifier);  // Ctrl never unselects
    // The seven from before plus item 9, counted once although it was clicked twice.
    EXPECT_EQ(picker.SelectCount(), 8);
    // A click with no modifier drops the whole selection and starts again with one item.
    click(at(0));
    EXPECT_EQ(selected(), (std::vector<int>{0}));
}

TEST_F(PickerTest, SwitchingMultiSelectOffKeepsTheFirstSelected)
{
    addPlayers(10);
    picker.resize(400, 300);
    picker.setAllowMultiSelect(1);
    click(at(2));
    click(at(5), Qt::LeftButton, Qt::ControlModifier);
    click(at(9), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_EQ(selected(), (std::vector<int>{2, 5, 9}));
    // Takes effect at once: 5 and 9 are dropped without another click.
    picker.setAllowMultiSelect(0);
    EXPECT_EQ(picker.AllowMultiSelect(), 0);
    EXPECT_EQ(selected(), (std::vector<int>{2}));
    click(at(4), Qt::LeftButton, Qt::ShiftModifier);  // single selection again
    EXPECT_EQ(selected(), (std::vector<int>{4}));
}

TEST_F(PickerTest, DoubleClickOnTheSelectedPairRaisesClickedThenChosen)
{
    picker.AddPair(QStringLiteral("Jones & Smith"), 7, QStringLiteral("Jones"), 8, QStringLiteral("Smith"), 52.5);
    picker.AddPlayer(QStringLiteral("Brown"), 12, 48);
    picker.resize(400, 300);
    QSignalSpy chosen(&picker, &NamePicker::PairChosen);
    // Brown sorts first, so the pair is item 1. The second press must raise PairChosen and not
    // another PairClicked.
    doubleClick(at(1));
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("PairClicked Jones & Smith"), QStringLiteral("PairChosen Jones & Smith")}));
    // Asserted so that chosen[0] is not read from an empty spy.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0], (QVariantList{QStringLiteral("Jones & Smith"), 7, QStringLiteral("Jones"), 8,
                                       QStringLiteral("Smith"), 52.5}));

    log.clear();
    QSignalSpy player(&picker, &NamePicker::PlayerChosen);
    doubleClick(at(0));
    EXPECT_EQ(log, (QStringList{QStringLiteral("PlayerClicked Brown"), QStringLiteral("PlayerChosen Brown")}));
    ASSERT_EQ(player.count(), 1);
    // The par score was added as the integer 48 and arrives as a double.
    EXPECT_EQ(player[0], (QVariantList{QStringLiteral("Brown"), 12, 48.0}));
}

TEST_F(PickerTest, RightClicksReportThePlaceAndLeaveTheSelection)
{
    addPlayers(3);
    picker.resize(400, 300);
    picker.setSelectedItem(0);
    QSignalSpy empty(&picker, &NamePicker::ClickInEmptySpace);
    QSignalSpy player(&picker, &NamePicker::PlayerRightClicked);

    // Kept in a variable because the signal must report this same point, in the picker's own
    // coordinates.
    const QPoint onItem = at(2);
    click(onItem, Qt::RightButton);
    EXPECT_EQ(picker.RightClickIndex(), 2);
    ASSERT_EQ(player.count(), 1);
    // Item 2 carries id 100 + 2 and par score 40 + 2.
    EXPECT_EQ(player[0], (QVariantList{onItem.x(), onItem.y(), QStringLiteral("Player 002"), 102, 42.0}));
    EXPECT_EQ(picker.SelectedItem(), 0);

    // Three short names leave this corner empty, so the remembered index goes back to -1.
    click(QPoint(350, 250), Qt::RightButton);
    EXPECT_EQ(picker.RightClickIndex(), -1);
    ASSERT_EQ(empty.count(), 1);
    EXPECT_EQ(empty[0], (QVariantList{350, 250}));

    click(onItem, Qt::RightButton);
    // Zed sorts last and item 2 is still the same entry, yet the remembered index is dropped: any
    // added entry may shift the others.
    picker.AddPlayer(QStringLiteral("Zed"), 1, 50);
    EXPECT_EQ(picker.RightClickIndex(), -1);
    // Right clicks raise none of the left-click events.
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(PickerTest, TheStripUnderTheLastWholeRowHitsNothing)
{
    addPlayers(6);
    picker.resize(400, 300);
    // The row height is measured while the control is large and then used to work out the small
    // size.
    const QRect first = picker.itemRect(0);
    const int rows = picker.rowsPerColumn();
    // Three whole rows and half of one more.
    picker.resize(400, 4 + first.height() * 3 + first.height() / 2);
    // Brings the row count up to date without a paint. With rows 20 high the control is 4 + 60 +
    // 10 = 74 high; less the frame of 2 at top and bottom, 70 holds three rows and leaves a strip
    // of 10.
    picker.ensureLayout();
    ASSERT_EQ(picker.rowsPerColumn(), 3) << rows;
    // Two pixels below the third row: with rows 20 high, y = 2 + 60 + 2 = 64, inside the strip
    // that starts at 62.
    click(QPoint(first.center().x(), 2 + first.height() * 3 + 2));
    EXPECT_EQ(picker.SelectCount(), 0);
    EXPECT_TRUE(log.isEmpty());
    // Right of the last column, in the rows: nothing either.
    click(QPoint(395, first.center().y()));
    EXPECT_EQ(picker.SelectCount(), 0);
}

TEST_F(PickerTest, TheScrollBarComesAndGoesWithTheColumns)
{
    addPlayers(60);
    picker.resize(300, 120);
    // Connected before the first paint, so the signal for the bar's first appearance is counted.
    QSignalSpy bar(&picker, &NamePicker::ScrollbarChange);
    paint();
    ASSERT_EQ(bar.count(), 1);
    // The signal carries a short: 1 when the bar appears, 0 when it goes.
    EXPECT_EQ(bar[0], QVariantList{QVariant::fromValue<short>(1)});
    EXPECT_EQ(picker.AllVisible(), 0);

    picker.ScrollTo(QStringLiteral("Player 059"));
    EXPECT_GT(picker.scrollPosition(), 0);
    // The greatest position shows the last column whole.
    EXPECT_EQ(picker.scrollPosition(), picker.greatestScrollPosition());
    // QRect::right() is the last pixel inside, so one is added to compare it with the edge just
    // past the item area.
    EXPECT_LE(picker.itemRect(59).right() + 1, itemRight());

    picker.resize(3000, 400);
    paint();
    ASSERT_EQ(bar.count(), 2);
    EXPECT_EQ(bar[1], QVariantList{QVariant::fromValue<short>(0)});
    EXPECT_EQ(picker.AllVisible(), 1);
    // Once everything fits, the position has to return to 0, or the first columns would stay
    // hidden with no bar to bring them back.
    EXPECT_EQ(picker.scrollPosition(), 0);
    EXPECT_EQ(picker.itemRect(0).left(), 2);
    // The bar is gone as a child, not merely hidden; findChild would still find a hidden one.
    EXPECT_EQ(picker.findChild<QScrollBar*>(), nullptr);
}

TEST_F(PickerTest, ScrollBarRequestsMoveByPixelsOrByColumns)
{
    addPlayers(60);
    picker.resize(300, 120);
    paint();
    auto* bar = picker.findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    const int rows = picker.rowsPerColumn();
    // The position is still 0 here, so an item's left edge less the 2-pixel frame is the scroll
    // position that puts its column at the left.
    const int secondColumn = picker.itemRect(rows).left() - 2;
    const int thirdColumn = picker.itemRect(2 * rows).left() - 2;

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(picker.scrollPosition(), 1);
    EXPECT_EQ(bar->value(), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);  // the column after the first one shown
    // At position 1 the first column is already cut, so the first one shown whole is the second,
    // and a page forward goes to the third.
    EXPECT_EQ(picker.scrollPosition(), thirdColumn);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(picker.scrollPosition(), secondColumn);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);  // not a request the control acts on
    EXPECT_EQ(picker.scrollPosition(), secondColumn);
    // The bar moves its own value to the maximum, so the control must set it back or the two would
    // disagree.
    EXPECT_EQ(bar->value(), secondColumn);
    // Stands for a drag: the slider is placed first, then the move is reported.
    bar->setSliderPosition(bar->maximum());
    bar->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(picker.scrollPosition(), picker.greatestScrollPosition());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // held at the greatest position
    EXPECT_EQ(picker.scrollPosition(), picker.greatestScrollPosition());
}

TEST_F(PickerTest, MovesStopAtTheEndsAndKeepTheTargetInView)
{
    addPlayers(60);
    picker.resize(300, 120);
    paint();
    const int rows = picker.rowsPerColumn();
    // With a single row, moving down could not be told from moving right.
    ASSERT_GT(rows, 1);

    picker.MoveDown();  // nothing selected: from the first item of the first column shown
    EXPECT_EQ(picker.SelectedItem(), 1);
    picker.MoveUp();
    EXPECT_EQ(picker.SelectedItem(), 0);
    picker.MoveUp();
    EXPECT_EQ(picker.SelectedItem(), 0);
    picker.MoveLeft();
    EXPECT_EQ(picker.SelectedItem(), 0);

    // More moves than there are columns. From the top row each one goes a column to the right, and
    // when there is none left the selection ends on the last entry.
    for (int i = 0; i < 60; ++i)
        picker.MoveRight();
    EXPECT_EQ(picker.SelectedItem(), 59);
    EXPECT_LE(picker.itemRect(59).right() + 1, itemRight());
    // Together with the check above: the entry is cut at neither side.
    EXPECT_GE(picker.itemRect(59).left(), 2);
    picker.MoveDown();
    EXPECT_EQ(picker.SelectedItem(), 59);

    picker.setSelectedItem(0);
    picker.MoveRight();
    picker.MoveRight();
    // Two columns to the right of item 0 in the same row.
    const int target = 2 * rows;
    EXPECT_EQ(picker.SelectedItem(), target);
    EXPECT_LE(picker.itemRect(target).right() + 1, itemRight());
    picker.MoveLeft();
    picker.MoveLeft();
    EXPECT_EQ(picker.scrollPosition(), 0);
}

TEST_F(PickerTest, ArrowKeysMoveAndOtherKeysGoToTheContainer)
{
    addPlayers(20);
    picker.resize(400, 120);
    paint();
    picker.setSelectedItem(0);
    QTest::keyClick(&picker, Qt::Key_Down);
    EXPECT_EQ(picker.SelectedItem(), 1);
    QTest::keyClick(&picker, Qt::Key_Right);
    // Right keeps the row and adds one column, so item 1 becomes 1 + rows; Up then takes off one.
    EXPECT_EQ(picker.SelectedItem(), 1 + picker.rowsPerColumn());
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(picker.SelectedItem(), picker.rowsPerColumn());

    // Sent by hand because the test needs the event afterwards: left unaccepted, Qt offers it to
    // the parent widget.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&picker, &key);
    EXPECT_FALSE(key.isAccepted());

    // With Ctrl held an arrow key is the container's.
    for (Qt::Key arrow : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) {
        QKeyEvent ctrlArrow(QEvent::KeyPress, arrow, Qt::ControlModifier);
        QApplication::sendEvent(&picker, &ctrlArrow);
        EXPECT_FALSE(ctrlArrow.isAccepted()) << arrow;
        EXPECT_EQ(picker.SelectedItem(), picker.rowsPerColumn()) << arrow;
    }
}

TEST_F(PickerTest, FindingATextScrollsOnlyWhenTheColumnsDoNotFit)
{
    addPlayers(10);
    picker.resize(600, 400);
    paint();
    picker.ScrollTo(QStringLiteral("Player 009"));
    // Everything fits, so there is nothing to scroll, and ScrollTo does not select the entry it
    // finds.
    EXPECT_EQ(picker.scrollPosition(), 0);
    EXPECT_EQ(picker.SelectCount(), 0);

    picker.Clear();
    addPlayers(60);
    picker.resize(300, 120);
    paint();
    const int rows = picker.rowsPerColumn();
    // Sorts between "Player 011" and "Player 012": the entry before, not selected.
    picker.SelectFirstStarting(QStringLiteral("Player 0115"));
    EXPECT_EQ(picker.SelectCount(), 0);
    // The column holding item 11 is brought to the left edge, just inside the frame.
    EXPECT_EQ(picker.itemRect(11).left(), 2) << rows;
    // Case is ignored, and of all the entries starting this way the first is selected and scrolled
    // to.
    picker.SelectFirstStarting(QStringLiteral("player 00"));
    EXPECT_EQ(picker.SelectedItem(), 0);
    EXPECT_EQ(picker.scrollPosition(), 0);
}

TEST_F(PickerTest, ANewFontLaysTheColumnsOutAgain)
{
    addPlayers(3);
    picker.resize(600, 400);
    paint();
    const QRect before = picker.itemRect(0);
    QFont larger = picker.Font();
    // Twice the fixture's 14 pixels, so both the width and the height of an item must grow without
    // the entries being added again.
    larger.setPixelSize(28);
    picker.setPickerFont(larger);
    paint();
    EXPECT_GT(picker.itemRect(0).width(), before.width());
    EXPECT_GT(picker.itemRect(0).height(), before.height());
}

TEST_F(PickerTest, PaintingTracesOnlyWhenTheDiagnosticsFolderExists)
{
    picker.resize(200, 100);
    const QString trace = QDir(diagnostics.path()).filePath(QStringLiteral("NamePicker.txt"));
    paint();
    paint();
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One line for each paint, ended by CR LF; the second paint adds to the file instead of
    // replacing it.
    EXPECT_EQ(file.readAll(), QByteArray("Count zero or no rows\r\nCount zero or no rows\r\n"));
    file.close();

    // Columns scrolled out at the left are traced with their place and width.
    addPlayers(60);
    picker.resize(300, 120);
    picker.ScrollTo(QStringLiteral("Player 059"));
    // Removed so that the first line read belongs to the next paint and not to the empty list
    // above.
    QFile::remove(trace);
    paint();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    // Splitting at the line feed leaves an empty piece after the last one, so more than one piece
    // means at least one whole line. Each line keeps its carriage return, which the expected text
    // includes.
    ASSERT_GT(lines.size(), 1);
    const int width = picker.itemRect(0).width();
    // Scrolled to the end, the first column lies left of the view, so this is negative.
    const int x = picker.itemRect(0).left();
    EXPECT_EQ(lines[0], QStringLiteral("Pos.x = %1, Width=%2 so exiting\r").arg(x).arg(width).toLatin1());

    // The folder is never made, so painting must neither create it nor fail for want of it.
    picker.setDiagnosticsFolder(diagnostics.path() + QStringLiteral("/missing"));
    paint();
    EXPECT_FALSE(QFile::exists(diagnostics.path() + QStringLiteral("/missing/NamePicker.txt")));
}

// Each paint appends its lines to the end of the trace file, however long the file
// has grown, and leaves what is there alone.
TEST_F(PickerTest, PaintingAppendsToAnyTraceFile)
{
    picker.resize(200, 100);
    const QString trace = QDir(diagnostics.path()).filePath(QStringLiteral("NamePicker.txt"));
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const qint64 large = 65LL * 1024 * 1024;  // sparse: no disk is spent on it
    ASSERT_TRUE(file.resize(large));
    file.close();

    paint();
    paint();
    const QByteArray line("Count zero or no rows\r\n");
    // The line is 23 bytes with its CR LF, so the file must grow by exactly 46.
    EXPECT_EQ(QFileInfo(trace).size(), large + 2 * line.size());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Skips the filler, so only the appended lines are read.
    ASSERT_TRUE(file.seek(large));
    EXPECT_EQ(file.readAll(), line + line);
    file.close();
}

TEST_F(PickerTest, TheDefaultFontComesFromTheContainer)
{
    QWidget container;
    QFont font = container.font();
    font.setPixelSize(19);
    container.setFont(font);
    // Declared after the container and so destroyed first, which takes it out of the container's
    // children; the other way round the container would delete an object on the stack. The
    // fixture's picker will not do here because its font has been set already.
    NamePicker hosted;
    EXPECT_NE(hosted.Font().pixelSize(), 19);
    // Gaining a parent is enough: the font is taken over without a paint.
    hosted.setParent(&container);
    EXPECT_EQ(hosted.Font().pixelSize(), 19);
}

// A screen reader sees a list of the entries by their text, with the selected one
// marked, and its press action picks an entry as a click does.
TEST_F(PickerTest, AssistiveTechnologySeesTheEntriesAndPicksOne)
{
    picker.AddPair(QStringLiteral("Jones & Smith"), 7, QStringLiteral("Jones"), 8, QStringLiteral("Smith"), 52.5);
    picker.AddPlayer(QStringLiteral("Brown"), 12, 48);
    picker.AddPlayer(QStringLiteral("Adams"), 13, 50);
    picker.resize(400, 300);
    picker.show();
    // Qt's accessibility cache owns the interface, so it is not deleted here.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&picker);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    QStringList texts;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* entry = list->child(i);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->role(), QAccessible::ListItem);
        EXPECT_EQ(entry->parent(), list);
        // Index and entry must lead to each other, and asking twice must give the same interface
        // object, since pointers are compared.
        EXPECT_EQ(list->indexOfChild(entry), i);
        EXPECT_TRUE(entry->state().selectable);
        EXPECT_FALSE(entry->state().selected);
        // Both rect and childAt work in screen coordinates, so the centre needs no mapping.
        EXPECT_EQ(list->childAt(entry->rect().center().x(), entry->rect().center().y()), entry);
        texts << entry->text(QAccessible::Name);
    }
    // Children follow the sorted list, not the order of adding.
    EXPECT_EQ(texts, (QStringList{"Adams", "Brown", "Jones & Smith"}));

    QAccessibleActionInterface* action = list->child(1)->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy clicked(&picker, &NamePicker::PlayerClicked);
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picker.SelectedItem(), 1);
    // The state is asked for again, because a state object is a copy taken at the time of the
    // call.
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);
    // Exactly one event, with the same arguments a mouse click would give.
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0], (QVariantList{QStringLiteral("Brown"), 12, 48.0}));

    list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(log.back(), QStringLiteral("PairClicked Jones & Smith"));

    // The interface obtained at the start stays in use and must follow the list as it empties.
    picker.Clear();
    EXPECT_EQ(list->childCount(), 0);
}

}  // namespace
}  // namespace qm

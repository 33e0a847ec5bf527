// The text selector: matching typed text against the list, checking it with its
// events, item data, keys and clicks.
#include "selectors/TextSelector.h"

#include "platform/Error.h"
#include "tests/selectors/SelectorHost.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <functional>

namespace qm {
namespace {

// Drives a TextSelector inside a SelectorHost and compares its box, list, focus and events with
// what is expected. The fixture fills the list with two items and turns the selector's signals
// into lines of text in log, so a test can compare names, arguments and order in one go. Most
// tests put text in the box, act through a method, key, click or change of focus, and then read
// the results. The last test needs no host and checks how properties are stored and read back.
class TextSelectorTest : public ::testing::Test {
public:  // the check cases reach the fixture
    TextSelectorTest()
    {
        // Smith is also the start of Smithson, so the tests can tell an exact match from an
        // abbreviation. Smith is row 0 with data 11, Smithson row 1 with data 22.
        sel.AddItem(QStringLiteral("Smith"), 11);
        sel.AddItem(QStringLiteral("Smithson"), 22);
        const auto add = [this](const QString& line) { log << line; };
        QObject::connect(&sel, &TextSelector::NoText,
                         [add](qint16 cause) { add(QStringLiteral("NoText %1").arg(cause)); });
        QObject::connect(&sel, &TextSelector::Abbreviated, [add](const QString& text, qint16 index, qint16 cause) {
            add(QStringLiteral("Abbreviated %1 %2 %3").arg(text).arg(index).arg(cause));
        });
        QObject::connect(&sel, &TextSelector::Unrecognised, [add](const QString& text, qint16 cause) {
            add(QStringLiteral("Unrecognised %1 %2").arg(text).arg(cause));
        });
        QObject::connect(&sel, &TextSelector::EmptyOnArrival, [add] { add(QStringLiteral("EmptyOnArrival")); });
        QObject::connect(&sel, &TextSelector::DeleteRequest,
                         [add](qint16 index) { add(QStringLiteral("DeleteRequest %1").arg(index)); });
        QObject::connect(&sel, &TextSelector::Click, [add] { add(QStringLiteral("Click")); });
        QObject::connect(&sel, &TextSelector::DblClick, [add] { add(QStringLiteral("DblClick")); });
        QObject::connect(&sel, &TextSelector::RightClick, [add](qint16 shift, float, float, qint16 index) {
            add(QStringLiteral("RightClick %1 %2").arg(shift).arg(index));
        });
    }

    QString boxText() const { return sel.editBox()->text(); }
    // Clearing the log comes last because taking the focus with an empty box raises
    // EmptyOnArrival. What a test finds in the log afterwards comes from its own action.
    void type(const QString& text)
    {
        sel.editBox()->setFocus();
        sel.setText(text);
        log.clear();
    }
    // The point is in viewport coordinates, so clicks at it must be sent to list()->viewport() and
    // not to the list itself.
    QPoint itemCentre(int row) const { return sel.list()->visualItemRect(sel.list()->item(row)).center(); }

    SelectorHost<TextSelector> host;
    // Bound to the control that host owns, so host must stay declared before it.
    TextSelector& sel = *host.control;
    QStringList log;
};

TEST_F(TextSelectorTest, CheckingTellsTheHostWhatTheTextIs)
{
    struct Case {
        const char* what;
        const char* text;
        bool autoExtend;
        std::function<void(TextSelectorTest&)> check;
        const char* box;     // afterwards
        QStringList events;  // raised by the check
    };
    // The last argument of the events tells what started the check: 0 for leaving the box, -1 for
    // Validate, and 13 or 45 for the Enter or Insert key.
    const auto leave = [](TextSelectorTest& t) { t.host.leave(); };
    const auto validate = [](TextSelectorTest& t) { t.sel.Validate(); };
    const auto enter = [](TextSelectorTest& t) { QTest::keyClick(t.sel.editBox(), Qt::Key_Return); };
    const auto insert = [](TextSelectorTest& t) { QTest::keyClick(t.sel.editBox(), Qt::Key_Insert); };
    // Matching ignores case, and the first item that fits wins: "Smi" fits both items and reports
    // index 0, while "smiths" fits only Smithson and reports 1. With AutoExtend on, an
    // abbreviation is completed silently instead of reported. An empty box raises NoText on
    // leaving and on Validate, but nothing on Enter.
    const Case cases[] = {
        {"exact in another case", "smith", true, leave, "smith", {}},
        {"abbreviation extended", "Smi", true, leave, "Smith", {}},
        {"abbreviation reported", "Smi", false, leave, "Smi", {"Abbreviated Smi 0 0"}},
        {"longer than any item", "Smithy", true, leave, "Smithy", {"Unrecognised Smithy 0"}},
        {"empty on leaving", "", true, leave, "", {"NoText 0"}},
        {"empty on Validate", "", true, validate, "", {"NoText -1"}},
        {"blanks on Validate", "   ", true, validate, "", {"NoText -1"}},
        {"empty on Enter", "", true, enter, "", {}},
        {"trimmed on Enter", "  Smithy ", true, enter, "Smithy", {"Unrecognised Smithy 13"}},
        {"on Insert", "Smithy", true, insert, "Smithy", {"Unrecognised Smithy 45"}},
        {"abbreviation on Validate", "smiths", false, validate, "smiths", {"Abbreviated smiths 1 -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sel.setAutoExtend(c.autoExtend);
        type(QString::fromLatin1(c.text));
        c.check(*this);
        EXPECT_EQ(boxText(), QString::fromLatin1(c.box));
        EXPECT_EQ(log, c.events);
    }
}

TEST_F(TextSelectorTest, TheKeysThatCheckCanBeTurnedOff)
{
    sel.setValidateOnEnter(false);
    sel.setInsertKeyEnabled(false);
    // With both keys enabled this text raises Unrecognised on Enter and on Insert, as the table of
    // checks shows, so an empty log proves the keys are off.
    type(QStringLiteral("Smithy"));
    QTest::keyClick(sel.editBox(), Qt::Key_Return);
    QTest::keyClick(sel.editBox(), Qt::Key_Insert);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(TextSelectorTest, TypingSelectsTheFirstItemStartingWithTheText)
{
    const struct {
        const char* text;
        // The cases depend on their order: "x" reads 1 only because "smithS" selected Smithson
        // just before it. "Smith" selects row 0 although Smithson starts with it too.
        int selected;
    } cases[] = {{"S", 0}, {"smithS", 1}, {"x", 1}, {"Smith", 0}, {"SMITHSON", 1}, {"Smi", 0}};
    // Text that no item starts with ("x") deselects nothing.
    sel.editBox()->setFocus();
    for (const auto& c : cases) {
        sel.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(sel.ListIndex(), c.selected) << c.text;
    }
}

TEST_F(TextSelectorTest, AddingAnExactTextSelectsItInstead)
{
    // The text is stored without its outer blanks and becomes row 2, after the two items of the
    // fixture.
    EXPECT_TRUE(sel.AddItem(QStringLiteral("  Jones "), 33));
    EXPECT_EQ(sel.List(2), QStringLiteral("Jones"));
    EXPECT_EQ(sel.NewIndex(), 2);
    // JONES equals Jones when case is ignored, so nothing is added: the result is false, row 2
    // becomes the selection, and its data stays 33 instead of becoming 44.
    EXPECT_FALSE(sel.AddItem(QStringLiteral("JONES"), 44));
    EXPECT_EQ(sel.ListCount(), 3);
    EXPECT_EQ(sel.ListIndex(), 2);
    EXPECT_EQ(sel.ItemData(2), 33);
    EXPECT_TRUE(sel.AddItem(QStringLiteral("Smit"), 0));  // an abbreviation is a new item
    EXPECT_EQ(sel.NewIndex(), 3);
}

TEST_F(TextSelectorTest, ListIndexSelectsAndShowsOrEmpties)
{
    struct Case {
        qint16 set;
        qint16 reads;
        const char* box;
    };
    // With Jones added the rows run from 0 to 2. Index 5 is not an error: like -1, it drops the
    // selection and empties the box.
    const Case cases[] = {{1, 1, "Smithson"}, {0, 0, "Smith"}, {5, -1, ""}, {-1, -1, ""}};
    sel.AddItem(QStringLiteral("Jones"), 33);
    for (const Case& c : cases) {
        sel.setListIndex(c.set);
        EXPECT_EQ(sel.ListIndex(), c.reads) << c.set;
        EXPECT_EQ(boxText(), QString::fromLatin1(c.box)) << c.set;
    }
}

TEST_F(TextSelectorTest, ItemData)
{
    // Reading with -1 gives 0, but writing with -1 means the selected item, which is an error
    // while nothing is selected.
    EXPECT_EQ(sel.ItemData(-1), 0);
    try {
        sel.ItemData(-1, 5);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), -2147221504);
        EXPECT_EQ(e.source(), QStringLiteral("TextSelector"));
        EXPECT_EQ(e.description(),
                  QStringLiteral("Attempt to set ItemData for current selection when no item currently selected."));
    }
    EXPECT_THROW(sel.ItemData(7, 5), Error);
    EXPECT_EQ(sel.ItemData(0), 11);

    sel.setListIndex(1);
    // Row 1 is selected, so the write with -1 lands there. Reading is not symmetrical: -42 reads
    // the selected item, while -1 still gives 0.
    sel.ItemData(-1, 77);
    EXPECT_EQ(sel.ItemData(1), 77);
    EXPECT_EQ(sel.ItemData(-42), 77);
    EXPECT_EQ(sel.ItemData(-1), 0);
    sel.ItemData(0, -5);
    EXPECT_EQ(sel.ItemData(0), -5);
    EXPECT_EQ(sel.List(-42), QStringLiteral("Smithson"));
    // Reading a row past the end gives an empty string, where writing item data past the end
    // throws.
    EXPECT_EQ(sel.List(9), QString());

    sel.setListIndex(-1);
    // The second argument decides whether the found item is also selected. With false the
    // selection stays at -1; with true row 1 is selected and its text goes into the box. Data that
    // no item carries gives -1.
    EXPECT_EQ(sel.FindByItemData(77, false), 1);
    EXPECT_EQ(sel.ListIndex(), -1);
    EXPECT_EQ(sel.FindByItemData(77, true), 1);
    EXPECT_EQ(boxText(), QStringLiteral("Smithson"));
    EXPECT_EQ(sel.FindByItemData(1234, true), -1);
}

TEST_F(TextSelectorTest, RemovingAndClearing)
{
    try {
        // Two items have rows 0 and 1, so 2 is the first index out of range. The count checked
        // below shows that neither failed call removed anything.
        sel.RemoveItem(2);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
    }
    EXPECT_THROW(sel.RemoveItem(-1), Error);
    EXPECT_EQ(sel.ListCount(), 2);
    // The later rows move up: Smithson goes from row 1 to row 0.
    sel.RemoveItem(0);
    EXPECT_EQ(sel.ListCount(), 1);
    EXPECT_EQ(sel.List(0), QStringLiteral("Smithson"));
    sel.setText(QStringLiteral("kept"));
    sel.Clear();
    EXPECT_EQ(sel.ListCount(), 0);
    EXPECT_EQ(boxText(), QStringLiteral("kept"));
    // NewIndex still names the row of the last AddItem, Smithson in the constructor. Neither
    // RemoveItem nor Clear resets it, so it can point past the end of the list.
    EXPECT_EQ(sel.NewIndex(), 1);
}

TEST_F(TextSelectorTest, SelectionAndTheBox)
{
    // Without a selection there is nothing to match, so the answer is false. With one, the whole
    // text must agree, though case does not count: SMITHSON matches, Smithso does not.
    EXPECT_FALSE(sel.TextMatchesSelection());
    sel.setListIndex(1);
    sel.setText(QStringLiteral("SMITHSON"));
    EXPECT_TRUE(sel.TextMatchesSelection());
    sel.setText(QStringLiteral("Smithso"));
    EXPECT_FALSE(sel.TextMatchesSelection());
    // Writes the selected item's text back into the box, replacing the partial text.
    sel.SelectCurrentItem();
    EXPECT_EQ(boxText(), QStringLiteral("Smithson"));
}

TEST_F(TextSelectorTest, UpAndDownWalkTheList)
{
    // Smithson before Smith: stepping onto Smith must not fall back to Smithson,
    // which also starts with "Smith".
    sel.Clear();
    sel.AddItem(QStringLiteral("Smithson"), 1);
    sel.AddItem(QStringLiteral("Smith"), 2);
    sel.AddItem(QStringLiteral("Jones"), 3);
    sel.setListIndex(-1);
    sel.editBox()->setFocus();
    const struct {
        Qt::Key key;
        int index;
        const char* box;
    } steps[] = {{Qt::Key_Down, 0, "Smithson"}, {Qt::Key_Down, 1, "Smith"}, {Qt::Key_Down, 2, "Jones"},
                 {Qt::Key_Down, 2, "Jones"},    {Qt::Key_Up, 1, "Smith"},   {Qt::Key_Up, 0, "Smithson"},
                 {Qt::Key_Up, 0, "Smithson"}};
    for (const auto& s : steps) {
        QTest::keyClick(sel.editBox(), s.key);
        EXPECT_EQ(sel.ListIndex(), s.index);
        EXPECT_EQ(boxText(), QString::fromLatin1(s.box));
        // The caret must end up behind the last character after every step, also at the ends of
        // the list.
        EXPECT_EQ(sel.editBox()->cursorPosition(), boxText().size());
    }
}

TEST_F(TextSelectorTest, KeysMoveTheFocusOutOfTheBox)
{
    struct Case {
        const char* what;
        const char* text;
        int caret;
        Qt::Key key;
        bool forwards;
        bool moves;
    };
    // An arrow leaves the box only when the caret cannot move further that way. Backspace leaves
    // it when the box holds nothing but blanks, even with the caret at position 3.
    const Case cases[] = {
        {"right at the end", "Smith", 5, Qt::Key_Right, true, true},
        {"right inside", "Smith", 2, Qt::Key_Right, true, false},
        {"left at the start", "Smith", 0, Qt::Key_Left, false, true},
        {"left inside", "Smith", 2, Qt::Key_Left, false, false},
        {"backspace in a box of blanks", "   ", 3, Qt::Key_Backspace, false, true},
        {"backspace with text", "Smith", 5, Qt::Key_Backspace, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The focus is set again for every case because the case before may have moved it. The
        // caret is placed after setText, which moves it to the end.
        sel.editBox()->setFocus();
        sel.setText(QString::fromLatin1(c.text));
        sel.editBox()->setCursorPosition(c.caret);
        QTest::keyClick(sel.editBox(), c.key);
        QWidget* want = !c.moves ? static_cast<QWidget*>(sel.editBox()) : c.forwards ? host.after : host.before;
        EXPECT_EQ(host.focused(), want);
    }
}

TEST_F(TextSelectorTest, DeleteAsksTheHostToDeleteTheNamedItem)
{
    const struct {
        const char* text;
        bool enabled;
        // Only a full item text, in any case, names an item to delete: smithson asks for row 1,
        // while the abbreviation Smi asks for nothing.
        QStringList events;
    } cases[] = {{"smithson", true, {"DeleteRequest 1"}}, {"Smi", true, {}}, {"smith", false, {}}};
    for (const auto& c : cases) {
        sel.setDeleteKeyEnabled(c.enabled);
        type(QString::fromLatin1(c.text));
        sel.editBox()->setCursorPosition(0);
        QTest::keyClick(sel.editBox(), Qt::Key_Delete);
        EXPECT_EQ(log, c.events) << c.text;
    }
}

TEST_F(TextSelectorTest, ClicksInTheList)
{
    QTest::mouseClick(sel.list()->viewport(), Qt::LeftButton, {}, itemCentre(1));
    EXPECT_EQ(boxText(), QStringLiteral("Smithson"));
    EXPECT_EQ(host.focused(), sel.editBox());
    EXPECT_EQ(log, QStringList{QStringLiteral("Click")});  // no EmptyOnArrival from a click

    log.clear();
    // Three pixels above the bottom edge lies below both items, so the right click there reports
    // index -1. The first number in the event is the shift state: 1 with Shift held, 0 without.
    const QPoint below(10, sel.list()->viewport()->height() - 3);
    QTest::mouseClick(sel.list()->viewport(), Qt::RightButton, Qt::ShiftModifier, below);
    QTest::mouseClick(sel.list()->viewport(), Qt::RightButton, {}, itemCentre(0));
    EXPECT_EQ(log, (QStringList{QStringLiteral("RightClick 1 -1"), QStringLiteral("RightClick 0 0")}));

    log.clear();
    QTest::mouseDClick(sel.list()->viewport(), Qt::LeftButton, {}, itemCentre(0));
    // A double click begins with an ordinary press and release, which can log events of their own,
    // so the test looks for DblClick instead of comparing the whole log.
    EXPECT_TRUE(log.contains(QStringLiteral("DblClick")));
}

TEST_F(TextSelectorTest, ArrivingInAnEmptyBox)
{
    sel.setAutoSelectAll(true);
    // Blanks count as empty: arriving raises the event and also removes them from the box.
    sel.setText(QStringLiteral("  "));
    host.before->setFocus();
    log.clear();
    sel.editBox()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(log, QStringList{QStringLiteral("EmptyOnArrival")});
    EXPECT_EQ(boxText(), QString());

    host.before->setFocus();
    sel.setText(QStringLiteral("Smith"));
    // QLineEdit selects its text by itself on arrival by Tab but not by mouse, so the selection
    // seen here comes from AutoSelectAll.
    sel.editBox()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(sel.editBox()->selectedText(), QStringLiteral("Smith"));
}

TEST_F(TextSelectorTest, EnabledCoversBothParts)
{
    sel.setEnabledParts(false);
    EXPECT_FALSE(sel.Enabled());
    EXPECT_FALSE(sel.list()->isEnabled());
    // Only properties that differ from their defaults are written, so Enabled stands alone here.
    EXPECT_EQ(sel.WriteProperties(), (QVariantMap{{QStringLiteral("Enabled"), false}}));
}

TEST(TextSelectorBag, StoredPropertiesTravel)
{
    TextSelector fresh;
    EXPECT_TRUE(fresh.WriteProperties().isEmpty());
    // Each value is the opposite of its default; one equal to its default would not be written
    // back, and the comparison below would fail.
    const QVariantMap bag{{QStringLiteral("AutoExtend"), false},       {QStringLiteral("AutoSelectAll"), true},
                          {QStringLiteral("InsertKeyEnabled"), false}, {QStringLiteral("DeleteKeyEnabled"), false},
                          {QStringLiteral("ValidateOnEnter"), false},  {QStringLiteral("Enabled"), false}};
    TextSelector read;
    read.ReadProperties(bag);
    EXPECT_EQ(read.WriteProperties(), bag);
    EXPECT_FALSE(read.list()->isEnabled());
    // A property missing from the bag goes back to its default instead of keeping its value, so
    // reading an empty bag resets the control.
    read.ReadProperties({});
    EXPECT_TRUE(read.WriteProperties().isEmpty());
}

}  // namespace
}  // namespace qm

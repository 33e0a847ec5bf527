// Every box a director types into, in every window the program opens (ProgramWindows),
// over a pairs, a teams and an individual event and a forced Mitchell, empty and
// populated, and a Swiss pairs event in its second session (PopulatedWalk.h), as an
// action leaves a window, and as a command or a button opens it (CommandWalk.h): line edits, spin
// boxes, editable combo boxes, text boxes and item views whose cells can be edited.
// Each must name the kind of text it takes (its "figureKind" property: a figure's kind
// of FigureReaders.h, or "text" for names, titles, paths and comments), so that a new
// box says which reader reads it. The boxes still being given their kinds are listed
// in Pending; the list only shrinks. And every such box keeps every key typed into it,
// whatever the key: nothing filters, masks, cuts or rewrites a box's text before it is
// read whole (KeysKept). The walk opens every window class of the program's sources
// (every class deriving from a dialog or a top-level window): one it never opens is named,
// and so is one without a meta-object of its own (Q_OBJECT), whose qobject_cast and
// class name are its base's.

#include "PopulatedWalk.h"
#include "WindowWalk.h"

#include "program/competition/Competition.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/CountSpin.h"
#include "program/foundation/windows/FigureBox.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFocusEvent>
#include <QFile>
#include <QIntValidator>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

namespace qm {
namespace {

// The boxes that take typed text and do not yet name their kind, as Where names them.
const QSet<QString>& Pending()
{
    static const QSet<QString> pending;
    return pending;
}

// The walk finds every box a director can type into, and only those: a spin box or an
// editable combo box once (not again by its own line edit), a view once a cell of it
// can be edited.
TEST(TypedBoxes, AreFoundByWhatTheyTakeNotByTheirClass)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* readOnly = new QLineEdit(&window);
    readOnly->setReadOnly(true);
    auto* spin = new QSpinBox(&window);
    auto* editableCombo = new QComboBox(&window);
    editableCombo->setEditable(true);
    new QComboBox(&window);  // a choice, not a box
    auto* text = new QPlainTextEdit(&window);
    auto* grid = new QTableWidget(2, 2, &window);
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
    auto* fixedList = new QListWidget(&window);
    auto* shown = new QListWidgetItem(QStringLiteral("shown only"), fixedList);
    shown->setFlags(shown->flags() & ~Qt::ItemIsEditable);
    fixedList->setEditTriggers(QAbstractItemView::AllEditTriggers);
    auto* editableList = new QListWidget(&window);
    auto* typed = new QListWidgetItem(QStringLiteral("typed"), editableList);
    typed->setFlags(typed->flags() | Qt::ItemIsEditable);
    editableList->setEditTriggers(QAbstractItemView::DoubleClicked);

    const QList<QWidget*> found = TypedBoxes(window);
    const QSet<QWidget*> expected{edit, spin, editableCombo, text, grid, editableList};
    EXPECT_EQ(QSet<QWidget*>(found.begin(), found.end()), expected);
    EXPECT_EQ(found.size(), expected.size()) << "a box found twice";
}

bool NamesItsKind(const QWidget& box)
{
    return !KindOf(box).isEmpty();
}

// ---- Every key kept --------------------------------------------------------------

// Keys of every kind a director may press in a box, slip or not: letters in both
// cases, digits, signs, blanks (a no-break space among them), accented letters and
// punctuation; longer than any figure.
QString EveryKindOfKey()
{
    return QStringLiteral("Ab 1O-+.,%/:;x") + QChar(0x00a0) + QStringLiteral("2") + QChar(0x00e9) + QChar(0x00c5)
           + QChar(0x00df) + QStringLiteral("'\"()=&?!  9 NS ew 0123456789 qwertyuiop");
}

// The text a box holds, as the director sees it.
QString BoxText(QWidget& box)
{
    if (auto* combo = qobject_cast<QComboBox*>(&box))
        return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(&box))
        return spin->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&box))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(&box))
        return rich->toPlainText();
    if (auto* edit = qobject_cast<QLineEdit*>(&box))
        return edit->text();
    return QString();
}

void SetBoxText(QWidget& box, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(&box))
        combo->setEditText(text);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&box))
        spin->findChild<QLineEdit*>()->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(&box))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(&box))
        rich->setPlainText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(&box))
        edit->setText(text);
}

// Presses the key of each character, as a keyboard with such keys does (QTest's own
// typing knows only ASCII keys).
void TypeKeys(QWidget& box, const QString& keys)
{
    for (const QChar c : keys) {
        if (c.unicode() < 0x80)
            QTest::keyClick(&box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// The boxes in which some keys are commands rather than characters, as their windows
// are designed: the box is typed every other key. The places are as Where names them,
// the window's name before " after " aside.
struct CommandKeys {
    const char* place;  // the end of the box's place
    bool (*isCommand)(QChar key);
    const char* why;
};
const CommandKeys kCommandKeys[] = {
    {"/QTableWidget#0/QWidget#0/QLineEdit#0", [](QChar key) { return key == u' ' || key == u'?'; },
     "the entry grid's cell: the space bar commits the cell and moves on, as Enter does, and \"?\" in a "
     "result opens the score calculator on it"},
    {"ScoreCalculator after b/BoardNoDisplay", [](QChar key) { return !key.isDigit(); },
     "the calculator's board number: any other key ends it and is the calculator's command"},
};

// The keys typed into the box at place: every kind, but those the box takes as commands.
QString KeysFor(const QString& place)
{
    QString keys = EveryKindOfKey();
    for (const CommandKeys& commands : kCommandKeys)
        if (place.endsWith(QLatin1String(commands.place)))
            keys.removeIf(commands.isCommand);
    return keys;
}

// The focus leaves the box, as a click elsewhere takes it: what the box does as it
// loses the focus runs, whether or not its window is the active one.
void LeaveBox(QWidget& box)
{
    QWidget* focused = box.focusProxy() ? box.focusProxy() : &box;
    if (focused->hasFocus()) {
        focused->clearFocus();
        return;
    }
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(focused, &out);
}

// Commits the box as a director leaves it: Enter, then the focus elsewhere. Enter goes
// no further than the box and what watches it (a dialog's default button is not
// pressed: the walk looks at the box, not at what its window does with the figure).
// A multi-line box takes Enter as a line: it is committed by leaving it alone.
void CommitBox(QWidget& box)
{
    class KeepEnterInTheBox : public QObject {
    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::KeyPress)
                return false;
            const int key = static_cast<QKeyEvent*>(event)->key();
            return key == Qt::Key_Return || key == Qt::Key_Enter;
        }
    };
    QPointer<QWidget> kept(&box);
    if (!qobject_cast<QPlainTextEdit*>(&box) && !qobject_cast<QTextEdit*>(&box)) {
        QPointer<QWidget> window(box.window());
        KeepEnterInTheBox shield;
        if (window != &box)
            window->installEventFilter(&shield);
        QTest::keyClick(&box, Qt::Key_Return);
        if (window)
            window->removeEventFilter(&shield);
    }
    if (kept)
        LeaveBox(*kept);
}

// The editable cells of the view that the walk types into: the first of each column,
// as a column's cells share their editor.
QList<QModelIndex> CellsTypedInto(const QAbstractItemView& view)
{
    QList<QModelIndex> cells;
    const QAbstractItemModel* model = view.model();
    for (int column = 0; model && column < model->columnCount(view.rootIndex()); ++column)
        for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
            const QModelIndex cell = model->index(row, column, view.rootIndex());
            if (model->flags(cell) & Qt::ItemIsEditable) {
                cells << cell;
                break;
            }
        }
    return cells;
}

// Opens the cell's editor, types the keys into it and commits it (Enter, then the focus
// elsewhere); says how the editor or then the cell differs from what was typed. The
// cell gets its old value back.
QString CellKeysNotKept(QAbstractItemView& view, const QModelIndex& cell, const QString& keys)
{
    const QString at = QStringLiteral("cell (%1, %2) ").arg(cell.row() + 1).arg(cell.column() + 1);
    QAbstractItemModel* model = view.model();
    const QVariant before = model->data(cell, Qt::EditRole);
    view.setFocus();
    view.setCurrentIndex(cell);
    view.edit(cell);
    QPointer<QWidget> editor(view.indexWidget(cell));
    if (!editor)
        return at + QStringLiteral("opens no editor");
    // A spin box or an editable combo box is typed into whole; a plain editor is its box.
    QWidget* box = editor;
    if (!qobject_cast<QLineEdit*>(box) && !qobject_cast<QAbstractSpinBox*>(box) && !qobject_cast<QComboBox*>(box))
        if (auto* inner = editor->findChild<QLineEdit*>())
            box = inner;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    TypeKeys(*box, keys);
    QString fault;
    if (!editor)
        fault = at + QStringLiteral("loses its editor while keys are typed");
    else if (BoxText(*box) != keys)
        fault = at + QStringLiteral("editor holds \"%1\" after the keys were typed").arg(BoxText(*box));
    if (editor) {
        QTest::keyClick(box, Qt::Key_Return);
        // The view commits and closes its editor once the event loop turns; an editor
        // that Enter leaves open is committed by the focus leaving it.
        static_cast<void>(QTest::qWaitFor([&] { return !view.indexWidget(cell); }, 2000));
        if (editor && view.indexWidget(cell) == editor)
            LeaveBox(*box);
    }
    const QString held = model->data(cell, Qt::DisplayRole).toString();
    model->setData(cell, before, Qt::EditRole);
    if (fault.isEmpty() && held != keys)
        fault = at + QStringLiteral("holds \"%1\" once committed (Enter, then the focus elsewhere)").arg(held);
    return fault;
}

// The boxes whose commit is held elsewhere, each with the reason: what Enter does
// there is more than taking the text, and the figure sweep (test_figure_sweep) holds
// what each commit shows and stores. The places are as Where names them, the window's
// name before " after " aside.
struct CommitElsewhere {
    const char* place;  // the end of the box's place
    const char* why;
};
const CommitElsewhere kCommitElsewhere[] = {
    {"/QTableWidget#0/QWidget#0/QLineEdit#0",
     "the entry grid's cell: Enter commits the cell into the line and moves the editor on, or opens the awards "
     "dialog on an award"},
    {"Enter Scores/QLineEdit#0",
     "the entry window's board box: a text that names no board keeps the board shown, its number in the box, "
     "with the reason on the status line"},
};

bool CommittedElsewhere(const QString& place)
{
    const QString plain =
        place.section(QStringLiteral(" after "), 0, 0) + QLatin1Char('/') + place.section(QLatin1Char('/'), 1);
    for (const CommitElsewhere& box : kCommitElsewhere)
        if (place.endsWith(QLatin1String(box.place)) || plain.endsWith(QLatin1String(box.place)))
            return true;
    return false;
}

// Empties the box as a director does, types the keys one by one, commits it, and says
// how the box then differs from what was typed ("" when it holds exactly that): a box
// keeps what was typed as it is typed and once committed, until the reader refuses it
// as a whole. A view's cells are typed into through their editors. The box gets its old
// text back; reading, where given, gets the refusal the committed text showed ("" for none).
QString KeysNotKept(QWidget& box, const QString& keys = EveryKindOfKey(), bool commit = true,
                    QString* reading = nullptr)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(&box)) {
        QStringList faults;
        for (const QModelIndex& cell : CellsTypedInto(*view))
            if (const QString fault = CellKeysNotKept(*view, cell, keys); !fault.isEmpty())
                faults << fault;
        return faults.join(QStringLiteral("; "));
    }
    const QString before = BoxText(box);
    QPointer<QWidget> kept(&box);
    box.setFocus();
    if (!before.isEmpty()) {
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_Delete);
    }
    if (!BoxText(box).isEmpty())
        return QStringLiteral("holds \"%1\" once emptied").arg(BoxText(box));
    TypeKeys(box, keys);
    if (!kept)
        return QStringLiteral("is gone while keys are typed");
    const QString held = BoxText(box);
    if (held != keys) {
        SetBoxText(box, before);
        return QStringLiteral("holds \"%1\" after the keys were typed").arg(held);
    }
    if (!commit) {
        SetBoxText(box, before);
        return QString();
    }
    CommitBox(box);
    if (!kept)
        return QStringLiteral("is gone once committed (Enter, then the focus elsewhere)");
    const QString committed = BoxText(box);
    if (reading)
        *reading = FigureRefusal(box);
    SetBoxText(box, before);
    return committed == keys
               ? QString()
               : QStringLiteral("holds \"%1\" once committed (Enter, then the focus elsewhere)").arg(committed);
}

// Sets the box's whole text as an assistive tool does, through the accessibility
// interface: the editable text of the box (a spin box's own) or of its line (an
// editable combo box's) replaced where it has one, else its value set. Says what the
// interface lacks ("" once set).
QString SetThroughAccessibility(QWidget& box, const QString& text)
{
    QList<QWidget*> roads{&box};
    if (auto* combo = qobject_cast<QComboBox*>(&box); combo && combo->lineEdit())
        roads << combo->lineEdit();
    for (QWidget* road : roads) {
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(road);
        if (QAccessibleEditableTextInterface* editable = line ? line->editableTextInterface() : nullptr) {
            const QAccessibleTextInterface* shown = line->textInterface();
            editable->replaceText(0, shown ? shown->characterCount() : static_cast<int>(BoxText(box).size()), text);
            return QString();
        }
    }
    QAccessibleInterface* whole = QAccessible::queryAccessibleInterface(&box);
    if (!whole)
        return QStringLiteral("has no accessibility interface");
    if (QAccessibleValueInterface* value = whole->valueInterface(); value && qobject_cast<QSpinBox*>(&box))
        value->setCurrentValue(text.toInt());
    else
        whole->setText(QAccessible::Value, text);
    return QString();
}

// Sets the keys' text into the box through the accessibility interface (a value of its
// range into a spin box), commits it as a director leaving it does, and says how the
// box then differs from that text ("" when it holds exactly that and, given the reading
// the same text typed showed, typedReading, shows that reading): a window takes a text
// however it arrives, not only as keys (a window that follows only the keys reads or
// writes back its own idea of the box). The box gets its old text back.
QString AccessibleTextNotKept(QWidget& box, const QString& keys, bool commit = true,
                              const QString* typedReading = nullptr)
{
    if (qobject_cast<QAbstractItemView*>(&box))
        return QString();  // a view's cells are typed into through their editors
    // The interface sets into a spin box only a value of its range (here another than
    // the one shown), as a text its validator takes whole.
    QString text = keys;
    if (auto* spin = qobject_cast<QSpinBox*>(&box))
        text = QString::number(spin->value() == spin->maximum() ? spin->minimum() : spin->maximum());
    const QString before = BoxText(box);
    QPointer<QWidget> kept(&box);
    box.setFocus();
    if (const QString lacking = SetThroughAccessibility(box, text); !lacking.isEmpty())
        return lacking;
    if (!kept)
        return QStringLiteral("is gone once its text is set through the accessibility interface");
    const QString held = BoxText(box);
    if (held == text && commit)
        CommitBox(box);
    if (!kept)
        return QStringLiteral("is gone once committed (Enter, then the focus elsewhere)");
    const QString committed = BoxText(box);
    const QString reading = FigureRefusal(box);
    SetBoxText(box, before);
    if (held != text)
        return QStringLiteral("holds \"%1\" once its text is set through the accessibility interface").arg(held);
    if (committed != text)
        return QStringLiteral(
                   "holds \"%1\" once its text, set through the accessibility interface, is "
                   "committed (Enter, then the focus elsewhere)")
            .arg(committed);
    if (commit && typedReading && text == keys && reading != *typedReading)
        return QStringLiteral(
                   "once committed shows the reading \"%1\" of a text set through the accessibility "
                   "interface, and \"%2\" of the same text typed")
            .arg(reading, *typedReading);
    return QString();
}

// Windows whose boxes drop or change keys, each in a way of its own: the check names
// every one of them.
TEST(KeysKept, ABoxThatFiltersKeysHoweverItDoesSoIsNamed)
{
    class DroppingFilter : public QObject {
    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral("O");
        }
    };
    const struct {
        const char* how;
        std::function<void(QWidget&)> make;
    } boxes[] = {
        {"a validator", [](QWidget& w) { (new QLineEdit(&w))->setValidator(new QIntValidator(0, 999, &w)); }},
        {"an input mask", [](QWidget& w) { (new QLineEdit(&w))->setInputMask(QStringLiteral("999")); }},
        {"a maximum length", [](QWidget& w) { (new QLineEdit(&w))->setMaxLength(8); }},
        {"an event filter",
         [](QWidget& w) {
             auto* filter = new DroppingFilter;
             filter->setParent(&w);
             (new QLineEdit(&w))->installEventFilter(filter);
         }},
        {"a self-write",
         [](QWidget& w) {
             auto* edit = new QLineEdit(&w);
             QObject::connect(edit, &QLineEdit::textEdited, edit,
                              [edit](const QString& text) { edit->setText(QString(text).remove(u' ')); });
         }},
        {"a plain spin box", [](QWidget& w) { new QSpinBox(&w); }},
        {"a rewrite at its commit",
         [](QWidget& w) {
             auto* edit = new QLineEdit(&w);
             QObject::connect(edit, &QLineEdit::editingFinished, edit,
                              [edit] { edit->setText(QString(edit->text()).remove(u' ')); });
         }},
        {"a cell editor that drops what is no digit",
         [](QWidget& w) {
             class DigitsOnly : public QStyledItemDelegate {
             public:
                 using QStyledItemDelegate::QStyledItemDelegate;
                 void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
                 {
                     QString text = static_cast<QLineEdit*>(editor)->text();
                     text.removeIf([](QChar c) { return !c.isDigit(); });
                     model->setData(index, text);
                 }
             };
             auto* grid = new QTableWidget(2, 2, &w);
             grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("60")));
             grid->setItemDelegateForColumn(1, new DigitsOnly(grid));
         }},
        {"a cell editor with a validator",
         [](QWidget& w) {
             class Masked : public QStyledItemDelegate {
             public:
                 using QStyledItemDelegate::QStyledItemDelegate;
                 QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const override
                 {
                     QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
                     if (auto* edit = qobject_cast<QLineEdit*>(editor))
                         edit->setValidator(new QIntValidator(0, 999, edit));
                     return editor;
                 }
             };
             auto* grid = new QTableWidget(1, 1, &w);
             grid->setItemDelegate(new Masked(grid));
         }},
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.how);
        QWidget window;
        c.make(window);
        window.show();
        const QList<QWidget*> found = TypedBoxes(window);
        ASSERT_EQ(found.size(), 1);
        EXPECT_FALSE(KeysNotKept(*found.front()).isEmpty());
    }
    QWidget window;
    auto* plain = new QLineEdit(&window);
    auto* grid = new QTableWidget(2, 2, &window);
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("7")));
    window.show();
    EXPECT_EQ(KeysNotKept(*plain), QString()) << "a plain box keeps every key";
    EXPECT_EQ(KeysNotKept(*grid), QString()) << "a plain grid's cells keep every key";
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("7")) << "the cell typed into gets its value back";
}

// A window that follows a box by the keys alone (textEdited) and writes what it took back
// at the commit is named; one that follows its text however it changes (textChanged) is
// not, and neither is an editable combo box's text set through its line, nor a count box's.
TEST(AccessibleText, AWindowThatFollowsOnlyTheKeysIsNamed)
{
    for (const bool keysOnly : {true, false}) {
        SCOPED_TRACE(keysOnly ? "textEdited" : "textChanged");
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* taken = new QString;
        const auto take = [taken](const QString& text) { *taken = text; };
        if (keysOnly)
            QObject::connect(edit, &QLineEdit::textEdited, edit, take);
        else
            QObject::connect(edit, &QLineEdit::textChanged, edit, take);
        QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, taken] { edit->setText(*taken); });
        QObject::connect(edit, &QObject::destroyed, [taken] { delete taken; });
        window.show();
        EXPECT_EQ(AccessibleTextNotKept(*edit, QStringLiteral("12 x")).isEmpty(), !keysOnly);
    }
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("old"));
    window.show();
    EXPECT_EQ(AccessibleTextNotKept(*combo, QStringLiteral("7 x")), QString());
    EXPECT_EQ(combo->currentText(), QStringLiteral("old")) << "the box gets its old text back";
    auto* spin = new CountSpin(&window);
    spin->setRange(1, 99);
    EXPECT_EQ(AccessibleTextNotKept(*spin, QStringLiteral("7 x")), QString());
    EXPECT_EQ(spin->text(), QStringLiteral("1")) << "the box gets its old text back";
}

// What one walk over every window of the program, in every kind of event, finds. The
// walk takes most of this program's time, so the tests below share one.
struct WalkFindings {
    QStringList keysNotKept;            // the box's place and event: how it differs from what was typed
    QStringList accessibleTextNotKept;  // the same for a text set through the accessibility interface
    QStringList unnamed;                // boxes that name no kind
    QSet<QString> stillPending;
    QSet<QString> walkedClasses;
    QSet<QString> withoutMetaObject;               // classes of windows opened whose meta-object is their base's
    std::map<QString, QSet<QString>> windowsOver;  // the windows looked at over each kind of event
    QSet<QString> eventsWalked;                    // the kinds of the events, as each reads itself
};

// The kind of the event as the competition reads itself.
QString EventKindOf(const cCompetition& competition)
{
    if (competition.IsSwissPairs())
        return QStringLiteral("Swiss pairs");
    if (competition.IsSwissTeams())
        return QStringLiteral("Swiss teams");
    if (competition.IsTeams())
        return QStringLiteral("teams");
    return competition.Individual() ? QStringLiteral("individual") : QStringLiteral("pairs");
}

class TypedBoxesTest : public WindowWalkTest {
protected:
    const WalkFindings& Walked()
    {
        static std::optional<WalkFindings> found;
        if (!found)
            found = WalkEveryWindow();
        return *found;
    }

private:
    // Every box of every window the walk opens: whether it names its kind, and then
    // whether a box of a figure keeps every key typed into it. (A box of text, a name or
    // a comment, may write what is typed its own way: a name's capitals.)
    WalkFindings WalkEveryWindow()
    {
        WalkFindings found;
        const std::vector<ProgramWindow> windows = WalkedWindows();
        for (const EventKind* kind : WalkedEventKinds()) {
            SCOPED_TRACE(kind->name);
            NewEventOf(*kind);
            found.eventsWalked << EventKindOf(program.Event().competition);
            for (const ProgramWindow& entry : windows) {
                if (!WalkedOver(*kind, entry))
                    continue;
                OpenAndLook(entry, [&](QWidget& window) {
                    found.windowsOver[QLatin1String(kind->name)] << entry.name;
                    QList<QPointer<QWidget>> boxes;
                    for (QWidget* box : TypedBoxes(window)) {
                        boxes << box;
                        NoteKind(found, Where(entry.name, *box), *box);
                    }
                    for (const QPointer<QWidget>& box : boxes)
                        if (box)
                            NoteKeysKept(found, *kind, Where(entry.name, *box), *box);
                });
            }
        }
        found.keysNotKept.removeDuplicates();
        found.accessibleTextNotKept.removeDuplicates();
        found.walkedClasses = walkedClasses;
        found.withoutMetaObject = withoutMetaObject;
        return found;
    }

    static void NoteKind(WalkFindings& found, const QString& where, const QWidget& box)
    {
        if (Pending().contains(where)) {
            if (!NamesItsKind(box))
                found.stillPending << where;
        } else if (!NamesItsKind(box) && !found.unnamed.contains(where)) {
            found.unnamed << where;
        }
    }

    void NoteKeysKept(WalkFindings& found, const EventKind& kind, const QString& where, QWidget& box)
    {
        if (!box.isVisibleTo(box.window()) || !box.isEnabled() || KindOf(box).isEmpty()
            || KindOf(box) == QLatin1String(figurekind::kText))
            return;
        // A box whose reader refuses the text at its commit may say why in a message box;
        // each is answered as its OK does.
        for (int i = 0; i < 4; ++i)
            t.prompter.expect(PromptExpectation{});
        QString reading;
        const QString fault = KeysNotKept(box, KeysFor(where), !CommittedElsewhere(where), &reading);
        t.prompter.clear();
        if (!fault.isEmpty())
            found.keysNotKept << where + QStringLiteral(" (") + QLatin1String(kind.name) + QStringLiteral("): ")
                                     + fault;
        if (!box.isVisibleTo(box.window()) || !box.isEnabled())
            return;
        for (int i = 0; i < 4; ++i)
            t.prompter.expect(PromptExpectation{});
        const QString set = AccessibleTextNotKept(box, KeysFor(where), !CommittedElsewhere(where),
                                                  fault.isEmpty() ? &reading : nullptr);
        t.prompter.clear();
        if (!set.isEmpty())
            found.accessibleTextNotKept << where + QStringLiteral(" (") + QLatin1String(kind.name)
                                               + QStringLiteral("): ") + set;
    }
};

// Every box of every window that takes a figure, in every kind of event, keeps every
// key typed into it, until its text is read whole.
TEST_F(TypedBoxesTest, EveryFigureBoxInEveryWindowKeepsEveryKeyTyped)
{
    const QStringList& faults = Walked().keysNotKept;
    EXPECT_TRUE(faults.isEmpty()) << "boxes that do not keep every key typed:\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

// Every box of every window that takes a figure, in every kind of event, holds a text
// set into it through the accessibility interface (as an assistive tool or a dictation
// program sets it) as it holds the same text typed: the window takes the text however
// it arrives, not only as keys.
TEST_F(TypedBoxesTest, EveryFigureBoxInEveryWindowTakesATextSetThroughTheAccessibilityInterface)
{
    const QStringList& faults = Walked().accessibleTextNotKept;
    EXPECT_TRUE(faults.isEmpty()) << "boxes that do not hold a text set through the accessibility interface (a "
                                     "window following textEdited, which only keys send, rather than textChanged):\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
}

// ---- Every window class walked ------------------------------------------------------

// The toolkit's dialogs and top-level windows: a class deriving from one of them,
// directly or through another, is a window of the program.
const QSet<QString>& ToolkitWindowClasses()
{
    static const QSet<QString> classes{
        QStringLiteral("QDialog"),
        QStringLiteral("QMainWindow"),
        QStringLiteral("QMessageBox"),
        QStringLiteral("QFileDialog"),
        QStringLiteral("QInputDialog"),
        QStringLiteral("QProgressDialog"),
        QStringLiteral("QWizard"),
        QStringLiteral("QErrorMessage"),
        QStringLiteral("QColorDialog"),
        QStringLiteral("QFontDialog"),
        QStringLiteral("QPrintDialog"),
        QStringLiteral("QPageSetupDialog"),
        QStringLiteral("QPrintPreviewDialog"),
    };
    return classes;
}

// The bases of a class as its declaration lists them, without access, qualifiers or
// template arguments.
QStringList BasesOf(const QString& list)
{
    static const QRegularExpression templateArguments(QStringLiteral("<[^<>]*>"));
    static const QRegularExpression access(QStringLiteral(R"(\b(public|protected|private|virtual)\b)"));
    QString plain = list;
    plain.remove(templateArguments);
    QStringList bases;
    for (QString base : plain.split(u',')) {
        base.remove(access);
        base = base.trimmed().section(QStringLiteral("::"), -1);
        if (!base.isEmpty())
            bases << base;
    }
    return bases;
}

// A class the sources declare: the file that declares it, its bases, and whether its
// declaration gives it a meta-object of its own (Q_OBJECT).
struct DeclaredClass {
    QString file;
    QStringList bases;
    bool ownMetaObject = false;
};

// Whether the class declared by the match, up to the brace that closes it (the first
// at the indentation of its declaration's line), declares Q_OBJECT.
bool DeclaresMetaObject(const QString& text, const QRegularExpressionMatch& declaration)
{
    static const QRegularExpression macro(QStringLiteral(R"(\bQ_OBJECT\b)"));
    const qsizetype start = declaration.capturedStart();
    const qsizetype lineStart = text.lastIndexOf(u'\n', start) + 1;
    QString indent = text.mid(lineStart, start - lineStart);
    indent.truncate(std::find_if(indent.begin(), indent.end(), [](QChar c) { return !c.isSpace(); }) - indent.begin());
    const qsizetype bodyStart = declaration.capturedEnd();
    const qsizetype end = text.indexOf(QLatin1Char('\n') + indent + QLatin1Char('}'), bodyStart);
    const QString body = text.mid(bodyStart, end < 0 ? -1 : end - bodyStart);
    return macro.match(body).hasMatch();
}

// Every window class the sources under the folders declare, by name: each class
// deriving from a dialog or a top-level window of the toolkit, directly or through
// another of the sources, and each widget class whose constructor makes it a window of
// its own (Qt::Window, Qt::Tool or Qt::Dialog).
std::map<QString, DeclaredClass> WindowClassesIn(const QStringList& folders)
{
    static const QRegularExpression classDeclaration(
        QStringLiteral(R"(\bclass\s+(\w+)(?:\s+final)?\s*:\s*([^{;]+)\{)"));
    static const QRegularExpression windowFlag(QStringLiteral(R"(QWidget\([^,()]*,\s*Qt::(Window|Tool|Dialog)\b)"));
    static const QRegularExpression constructor(QStringLiteral(R"(\b(\w+)::\1\s*\([^)]*\)\s*:\s*$)"));
    std::map<QString, DeclaredClass> declared;
    QSet<QString> ownWindows;
    for (const QString& folder : folders) {
        QDirIterator files(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // A source is a few dozen kilobytes: a file past a few megabytes is none.
            if (file.size() > (4 << 20) || !file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            // The expressions are tried only where a declaration or a window's flag can be.
            for (qsizetype at = text.indexOf(QLatin1String("class")); at >= 0;
                 at = text.indexOf(QLatin1String("class"), at + 5)) {
                const QRegularExpressionMatch found = classDeclaration.match(
                    text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
                if (found.hasMatch())
                    declared[found.captured(1)] = {file.fileName(), BasesOf(found.captured(2)),
                                                   DeclaresMetaObject(text, found)};
            }
            for (qsizetype at = text.indexOf(QLatin1String("QWidget(")); at >= 0;
                 at = text.indexOf(QLatin1String("QWidget("), at + 8)) {
                if (!windowFlag
                         .match(text, at, QRegularExpression::NormalMatch,
                                QRegularExpression::AnchorAtOffsetMatchOption)
                         .hasMatch())
                    continue;
                const QString before = text.mid(std::max<qsizetype>(0, at - 400), std::min<qsizetype>(at, 400));
                if (const QRegularExpressionMatch found = constructor.match(before); found.hasMatch())
                    ownWindows << found.captured(1);
            }
        }
    }
    std::map<QString, DeclaredClass> windows;
    for (const auto& [name, declaration] : declared)
        if (ownWindows.contains(name))
            windows[name] = declaration;
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, declaration] : declared) {
            if (windows.count(name))
                continue;
            for (const QString& base : declaration.bases)
                if (ToolkitWindowClasses().contains(base) || windows.count(base)) {
                    windows[name] = declaration;
                    grew = true;
                    break;
                }
        }
    }
    return windows;
}

// The window classes of the sources that this program does not open, each with the
// reason.
const std::map<QString, const char*> kWindowsNotWalked = {
    {QStringLiteral("ImportMembersWindow"),
     "the club database manager's window (tools/ledgerhall), a program of its own; its one box is read only"},
    {QStringLiteral("PlacedMessageBox"),
     "the prompter's message box: buttons only, and every message is met through the prompter"},
};

// The window classes of the sources that no window the walk opened is, or derives from.
QStringList WindowClassesNotWalked(const std::map<QString, DeclaredClass>& windows, const QSet<QString>& walked)
{
    QSet<QString> reached = walked;
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, declaration] : windows)
            if (reached.contains(name))
                for (const QString& base : declaration.bases)
                    if (!reached.contains(base)) {
                        reached << base;
                        grew = true;
                    }
    }
    QStringList missing;
    for (const auto& [name, declaration] : windows)
        if (!reached.contains(name) && !kWindowsNotWalked.count(name))
            missing << name + QStringLiteral(" (") + declaration.file + QLatin1Char(')');
    return missing;
}

// The window classes whose declarations give them no meta-object of their own.
QStringList WindowClassesWithoutMetaObject(const std::map<QString, DeclaredClass>& windows)
{
    QStringList missing;
    for (const auto& [name, declaration] : windows)
        if (!declaration.ownMetaObject)
            missing << name + QStringLiteral(" (") + declaration.file + QLatin1Char(')');
    return missing;
}

// Sources with a dialog, a dialog through another class, a top-level widget, a child
// widget and a class of no window: the first three are windows, one of them the walk
// did not open is named, and so is the one declared without Q_OBJECT.
TEST(WindowClasses, AreFoundFromTheSourcesWhateverTheyDeriveThrough)
{
    QTemporaryDir sources;
    const auto write = [&](const char* name, const char* text) {
        QFile file(sources.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("Ask.h",
          "class frmAsk : public QDialog {\n    Q_OBJECT\n};\n"
          "class frmAskMore final\n    : public frmAsk, private Helper<int> {\n};\n");
    write("Progress.h",
          "class frmShown : public QWidget {\n    Q_OBJECT\n};\nclass Pane : public QWidget {\n};\n"
          "class Model : public QObject {\n};\nclass Forward;\n");
    write("Progress.cpp",
          "frmShown::frmShown(const State& state, QWidget* parent)\n    : QWidget(parent, Qt::Tool), s_(state)\n{}\n"
          "Pane::Pane(QWidget* parent) : QWidget(parent) {}\n");
    const std::map<QString, DeclaredClass> windows = WindowClassesIn({sources.path()});
    QStringList names;
    for (const auto& [name, declaration] : windows)
        names << name;
    EXPECT_EQ(names, QStringList({QStringLiteral("frmAsk"), QStringLiteral("frmAskMore"), QStringLiteral("frmShown")}));
    const QStringList missing = WindowClassesNotWalked(windows, {QStringLiteral("frmAsk"), QStringLiteral("frmShown")});
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing.front().startsWith(QLatin1String("frmAskMore ("))) << missing.front().toStdString();
    EXPECT_EQ(WindowClassesNotWalked(windows, {QStringLiteral("frmAskMore"), QStringLiteral("frmShown")}),
              QStringList())
        << "a class is walked as a window deriving from it is";
    const QStringList plain = WindowClassesWithoutMetaObject(windows);
    ASSERT_EQ(plain.size(), 1) << plain.join(u',').toStdString();
    EXPECT_TRUE(plain.front().startsWith(QLatin1String("frmAskMore ("))) << plain.front().toStdString();
}

// Every window of the program, found from its sources, is opened by the walk in some
// kind of event (by itself or as a window deriving from it); and every box of every
// window names the kind of text it takes.
TEST_F(TypedBoxesTest, EveryWindowIsWalkedAndEveryBoxNamesTheKindOfTextItTakes)
{
    const WalkFindings& found = Walked();
    const QString root = QStringLiteral(QM_SOURCE_DIR);
    const std::map<QString, DeclaredClass> windows =
        WindowClassesIn({root + QStringLiteral("/program"), root + QStringLiteral("/platform")});
    EXPECT_GT(windows.size(), 60u) << "the sources' windows are not found";
    const QStringList notWalked = WindowClassesNotWalked(windows, found.walkedClasses);
    EXPECT_TRUE(notWalked.isEmpty()) << "windows of the program the walk never opens (open each through the command "
                                        "or button that opens it, in CommandWalk.h):\n  "
                                     << notWalked.join(QStringLiteral("\n  ")).toStdString();
    const QStringList plain = WindowClassesWithoutMetaObject(windows) + found.withoutMetaObject.values();
    EXPECT_TRUE(plain.isEmpty()) << "window classes without Q_OBJECT, which qobject_cast and the walk take for their "
                                    "base class (declared so, or opened so):\n  "
                                 << plain.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(found.unnamed.isEmpty()) << "boxes that do not name the kind of text they take (SetFigureKind):\n  "
                                         << found.unnamed.join(QStringLiteral("\n  ")).toStdString();
    QStringList named;
    for (const QString& where : Pending())
        if (!found.stillPending.contains(where))
            named << where;
    named.sort();
    EXPECT_TRUE(named.isEmpty()) << "listed as pending but found naming its kind, or no longer found; take it "
                                    "off the pending list:\n  "
                                 << named.join(QStringLiteral("\n  ")).toStdString();
}

// The walk goes over every kind of event, as each event reads itself, and opens every
// window of its list over some event, each one listed for the Swiss pairs over that.
TEST_F(TypedBoxesTest, EveryKindOfEventIsWalkedAndEveryWindowOfTheListOpens)
{
    const WalkFindings& found = Walked();
    for (const char* kind : {"pairs", "teams", "individual", "Swiss pairs", "Swiss teams"})
        EXPECT_TRUE(found.eventsWalked.contains(QLatin1String(kind))) << "no " << kind << " event walked";
    QSet<QString> opened;
    for (const auto& [kind, windows] : found.windowsOver)
        opened += windows;
    QStringList neverOpened;
    for (const ProgramWindow& window : WalkedWindows())
        if (!opened.contains(window.name))
            neverOpened << window.name;
    EXPECT_TRUE(neverOpened.isEmpty()) << "windows of the walk's list opened over no event:\n  "
                                       << neverOpened.join(QStringLiteral("\n  ")).toStdString();
    const auto swiss = std::find_if(std::begin(kPopulatedEventKinds), std::end(kPopulatedEventKinds),
                                    [](const EventKind& kind) { return kind.walks == WalkedOverSwissPairs; });
    ASSERT_NE(swiss, std::end(kPopulatedEventKinds));
    const auto overSwiss = found.windowsOver.find(QLatin1String(swiss->name));
    ASSERT_NE(overSwiss, found.windowsOver.end()) << "no window opened over the Swiss pairs";
    for (const QString& window : SwissPairsWindows())
        EXPECT_TRUE(overSwiss->second.contains(window))
            << window.toStdString() << " is not opened over the Swiss pairs";
}

}  // namespace
}  // namespace qm

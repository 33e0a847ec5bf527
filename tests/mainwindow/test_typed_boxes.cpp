// Every box a director types into, in every window the program opens (ProgramWindows),
// over a pairs, a teams and an individual event and a forced Mitchell, empty and
// populated (PopulatedWalk.h), and as an action leaves a window: line edits, spin
// boxes, editable combo boxes, text boxes and item views whose cells can be edited.
// Each must name the kind of text it takes (its "figureKind" property: a figure's kind
// of FigureReaders.h, or "text" for names, titles, paths and comments), so that a new
// box says which reader reads it. The boxes still being given their kinds are listed
// in Pending; the list only shrinks.

#include "PopulatedWalk.h"
#include "WindowWalk.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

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

using TypedBoxesTest = WindowWalkTest;

TEST_F(TypedBoxesTest, EveryBoxInEveryWindowNamesTheKindOfTextItTakes)
{
    QStringList unnamed;
    QSet<QString> stillPending;
    const std::vector<ProgramWindow> windows = WalkedWindows();
    for (const EventKind* kind : WalkedEventKinds()) {
        SCOPED_TRACE(kind->name);
        NewEventOf(*kind);
        for (const ProgramWindow& entry : windows) {
            OpenAndLook(entry, [&](QWidget& window) {
                for (QWidget* box : TypedBoxes(window)) {
                    const QString where = Where(entry.name, *box);
                    if (Pending().contains(where)) {
                        if (!NamesItsKind(*box))
                            stillPending << where;
                    } else if (!NamesItsKind(*box) && !unnamed.contains(where)) {
                        unnamed << where;
                    }
                }
            });
        }
    }
    EXPECT_TRUE(unnamed.isEmpty()) << "boxes that do not name the kind of text they take (SetFigureKind):\n  "
                                   << unnamed.join(QStringLiteral("\n  ")).toStdString();
    QStringList named;
    for (const QString& where : Pending())
        if (!stillPending.contains(where))
            named << where;
    named.sort();
    EXPECT_TRUE(named.isEmpty()) << "listed as pending but found naming its kind, or no longer found; take it "
                                    "off the pending list:\n  "
                                 << named.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace
}  // namespace qm

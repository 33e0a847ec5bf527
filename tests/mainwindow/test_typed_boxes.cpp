// Every box a director types into, in every window the program opens (ProgramWindows),
// over a pairs, a teams and an individual event and a forced Mitchell: line edits, spin
// boxes, editable combo boxes, text boxes and item views whose cells can be edited.
// Each must name the kind of text it takes (its "figureKind" property: a figure's kind
// of FigureReaders.h, or "text" for names, titles, paths and comments), so that a new
// box says which reader reads it. The boxes still being given their kinds are listed
// in Pending; the list only shrinks.

#include "platform/ui/DialogRunner.h"
#include "program/competition/Competition.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/mainwindow/windows/ProgramWindows.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

namespace qm {
namespace {

// The boxes that take typed text and do not yet name their kind, as Where names them.
const QSet<QString>& Pending()
{
    static const QSet<QString> pending;
    return pending;
}

struct EventKind {
    const char* name;
    bool individual;
    bool forcedMitchell;
    int pairsPerTeam;
    int teams;
};

constexpr EventKind kEventKinds[] = {
    {"pairs", false, false, 0, 0},
    {"teams", false, false, 2, 4},
    {"individual", true, false, 0, 0},
    {"forced Mitchell", false, true, 0, 0},
};

// The box's place: its window, then the object names (or class and rank among its
// siblings of that class) from the window down.
QString Where(const QString& window, const QWidget& box)
{
    QStringList steps;
    for (const QWidget* w = &box; w && !w->isWindow(); w = w->parentWidget()) {
        QString step = w->objectName();
        if (step.isEmpty() || step.startsWith(QLatin1String("qt_"))) {
            int rank = 0;
            if (const QObject* parent = w->parent())
                for (const QObject* sibling : parent->children()) {
                    if (sibling == w)
                        break;
                    if (sibling->metaObject() == w->metaObject())
                        ++rank;
                }
            step = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + QString::number(rank);
        }
        steps.prepend(step);
    }
    return window + QLatin1Char('/') + steps.join(QLatin1Char('/'));
}

bool NamesItsKind(const QWidget& box)
{
    return !box.property("figureKind").toString().isEmpty();
}

// The line edit a spin box or an editable combo box types into: the owner names the kind.
bool InsideTypedOwner(const QLineEdit& edit)
{
    const QWidget* parent = edit.parentWidget();
    return qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent);
}

// A view whose cells the director can edit: one with edit triggers whose model has an
// editable cell, or an empty table widget (whose items are editable unless told not to be).
bool CellsEditable(const QAbstractItemView& view)
{
    const QAbstractItemModel* model = view.model();
    if (view.editTriggers() == QAbstractItemView::NoEditTriggers || !model || qobject_cast<const QHeaderView*>(&view))
        return false;
    if (model->rowCount() == 0)
        return qobject_cast<const QTableWidget*>(&view) != nullptr;
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->flags(model->index(row, column)) & Qt::ItemIsEditable)
                return true;
    return false;
}

// Every box of the window that takes typed text.
QList<QWidget*> TypedBoxes(QWidget& window)
{
    QList<QWidget*> boxes;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (const auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (!edit->isReadOnly() && !InsideTypedOwner(*edit))
                boxes << w;
        } else if (const auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            if (!spin->isReadOnly())
                boxes << w;
        } else if (const auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable())
                boxes << w;
        } else if (const auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            if (!plain->isReadOnly())
                boxes << w;
        } else if (const auto* text = qobject_cast<QTextEdit*>(w)) {
            if (!text->isReadOnly())
                boxes << w;
        } else if (const auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (CellsEditable(*view))
                boxes << w;
        }
    }
    return boxes;
}

class TypedBoxesTest : public ::testing::Test {
protected:
    TypedBoxesTest() { owner.setGeometry(90, 70, 620, 460); }

    // Builds the window over the event as the program does, and looks at it while it shows.
    void OpenAndLook(const ProgramWindow& entry, const std::function<void(QWidget&)>& look)
    {
        const bool owned = entry.opens == ProgramWindow::Opens::OverOwner;
        std::unique_ptr<QWidget> window = entry.make(t.ui, program, owned ? &owner : nullptr);
        ASSERT_TRUE(window);
        if (auto* dialog = qobject_cast<QDialog*>(window.get())) {
            QTimer::singleShot(0, dialog, [&] {
                look(*dialog);
                dialog->reject();
            });
            QtDialogRunner().run(*dialog);
        } else {
            look(*window);
        }
    }

    TestContext t;
    ProgramContext program{*t.app};
    QWidget owner;
};

TEST_F(TypedBoxesTest, EveryBoxInEveryWindowNamesTheKindOfTextItTakes)
{
    QStringList unnamed;
    QSet<QString> stillPending;
    for (const EventKind& kind : kEventKinds) {
        SCOPED_TRACE(kind.name);
        program.NewEvent();
        program.Event().competition.SetFormat(kind.individual, kind.forcedMitchell, kind.pairsPerTeam, kind.teams);
        for (const ProgramWindow& entry : ProgramWindows()) {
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

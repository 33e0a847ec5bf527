#pragma once
// The walk over every window the program opens (ProgramWindows) in each kind of event,
// and the boxes of a window that take typed text: line edits, spin boxes, editable
// combo boxes, text boxes and item views whose cells can be edited. The inventory of
// typed boxes and the typed-figure sweep walk the same windows and find the same boxes.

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
#include <QStringList>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <typeinfo>
#include <memory>
#include <utility>

namespace qm {

struct EventKind {
    const char* name;
    bool individual;
    bool forcedMitchell;
    int pairsPerTeam;
    int teams;
    // Fills the new event with sections, movements, results or names (null: left empty).
    void (*populate)(ProgramContext& program) = nullptr;
    char lastSection = 'A';  // the letter of the event's last section once filled
    // The windows walked over the event (null: every one): the others show over it what
    // they show over an event walked before it.
    bool (*walks)(const QString& window) = nullptr;
};

// Whether the walk opens the window over an event of the kind.
inline bool WalkedOver(const EventKind& kind, const ProgramWindow& window)
{
    return !kind.walks || kind.walks(window.name);
}

inline constexpr EventKind kEventKinds[] = {
    {"pairs", false, false, 0, 0},
    {"teams", false, false, 2, 4},
    {"individual", true, false, 0, 0},
    {"forced Mitchell", false, true, 0, 0},
};

// The box's place: its window, then the object names (or class and rank among its
// siblings of that class) from the window down.
inline QString Where(const QString& window, const QWidget& box)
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

// The kind of text the box takes, as it names it ("figureKind"); empty when it names none.
inline QString KindOf(const QWidget& box)
{
    return box.property("figureKind").toString();
}

// The line edit a spin box or an editable combo box types into: the owner names the kind.
inline bool InsideTypedOwner(const QLineEdit& edit)
{
    const QWidget* parent = edit.parentWidget();
    return qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent);
}

// A view whose cells the director can edit: one with edit triggers whose model has an
// editable cell, or an empty table widget (whose items are editable unless told not to be).
inline bool CellsEditable(const QAbstractItemView& view)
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
inline QList<QWidget*> TypedBoxes(QWidget& window)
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

// The class of the window as it was made, without its namespace: a class without a
// meta-object of its own is named too.
inline QString ClassOf(const QWidget& window)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(window).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? QString::fromLatin1(name.get()).section(QStringLiteral("::"), -1) : QString();
}

// Runs a dialog that a window's making opens (a command's opener, a button pressed) as
// the program runs it, and looks at it while it shows; any other dialog goes to the
// runner given (the test's script).
class LookingRunner : public DialogRunner {
public:
    explicit LookingRunner(DialogRunner& otherwise) : otherwise_(otherwise) {}
    int run(QDialog& dialog) override
    {
        if (!look)
            return otherwise_.run(dialog);
        ++looked;
        // What the look itself opens is the script's.
        const std::function<void(QWidget&)> lookNow = std::exchange(look, nullptr);
        QTimer::singleShot(0, &dialog, [&] {
            lookNow(dialog);
            if (dialog.isVisible())
                dialog.reject();
        });
        const int answer = QtDialogRunner().run(dialog);
        look = lookNow;
        return answer;
    }
    std::function<void(QWidget&)> look;
    int looked = 0;

private:
    DialogRunner& otherwise_;
};

// A fixture that builds each window over the program's current event as the program
// does and looks at it while it shows.
class WindowWalkTest : public ::testing::Test {
protected:
    WindowWalkTest() { owner.setGeometry(90, 70, 620, 460); }

    // A new event of the kind, as the walk opens its windows over it.
    void NewEventOf(const EventKind& kind)
    {
        program.NewEvent();
        program.Event().competition.SetFormat(kind.individual, kind.forcedMitchell, kind.pairsPerTeam, kind.teams);
        if (kind.populate)
            kind.populate(program);
    }

    // Looks at the window while it shows. A window whose making runs a dialog (a
    // command's opener, a button pressed) is looked at through that dialog; one that
    // opens nothing over this event is not looked at.
    void OpenAndLook(const ProgramWindow& entry, const std::function<void(QWidget&)>& look)
    {
        const auto walked = [&](QWidget& window) {
            walkedClasses << ClassOf(window);
            // A window class without a meta-object of its own answers qobject_cast and
            // className() as its base does.
            const QString metaName =
                QString::fromLatin1(window.metaObject()->className()).section(QStringLiteral("::"), -1);
            if (ClassOf(window) != metaName)
                withoutMetaObject << ClassOf(window) + QStringLiteral(" (opened, named ") + metaName + QLatin1Char(')');
            for (const QMetaObject* m = window.metaObject(); m; m = m->superClass())
                walkedClasses << QString::fromLatin1(m->className()).section(QStringLiteral("::"), -1);
            look(window);
        };
        const bool owned = entry.opens == ProgramWindow::Opens::OverOwner;
        runner.look = walked;
        runner.looked = 0;
        std::unique_ptr<QWidget> window = entry.make(ui, program, owned ? &owner : nullptr);
        runner.look = nullptr;
        if (!window || runner.looked > 0)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(window.get())) {
            QTimer::singleShot(0, dialog, [&] {
                walked(*dialog);
                if (dialog->isVisible())
                    dialog->reject();
            });
            QtDialogRunner().run(*dialog);
        } else {
            walked(*window);
        }
    }

    TestContext t;
    LookingRunner runner{t.dialogs};
    UiContext ui{*t.app, runner};
    ProgramContext program{*t.app};
    QWidget owner;
    // The classes of every window looked at, and every class they derive from.
    QSet<QString> walkedClasses;
    // The classes of the windows looked at whose meta-object is their base's.
    QSet<QString> withoutMetaObject;
};

}  // namespace qm

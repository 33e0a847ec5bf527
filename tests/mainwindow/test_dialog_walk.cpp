// Every dialog the main window's menus open, over an evening with results, names and
// movements, and over an individual, a teams and a Swiss pairs event: each is closed
// with Esc, then again with its title bar's close box, as a director
// leaves a dialog without choosing. Neither may change the event (the results
// file saved afterwards is the one saved before) nor the settings store; the question
// boxes (real ones) and file choosers met on the way are left the same way. While each
// dialog shows, on every page of its tabs, its texts, buttons and column headers are
// measured against the widgets that show them, its greyed controls and menu items must
// say why, Tab must reach every control, OK must be what Enter presses, and a list
// with a menu on the right button must open it from the menu key and Shift+F10 too.
// Inside each dialog the walk presses every button and menu-bar item that does not
// close it, one level deep, and leaves what those open the same way; the dialog's
// Esc afterwards still stores nothing.

#include "MainFixture.h"
#include "TwoSectionEvening.h"
#include "tests/support/ScreenRerun.h"

#include "platform/ui/DialogRunner.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/WindowPlacement.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/ProgramWindows.h"
#include "program/movements/TeamMovementInitialiser.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAbstractSlider>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QCloseEvent>
#include <QDialog>
#include <QDirIterator>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <QWindow>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace qm {
namespace {

// How the walk leaves every dialog, message box and chooser.
enum class Leave { Escape, CloseBox };

// The question and message boxes the program shows, left as the walk leaves
// everything: Esc or the close box, on the real box.
class LeavingPrompter : public Prompter {
public:
    using Prompter::ask;
    MsgAnswer ask(const Message& message) override
    {
        asked << message.title;
        QTimer leave;
        leave.setInterval(0);
        QObject::connect(&leave, &QTimer::timeout, &leave, [this, &leave, &message] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            leave.stop();
            if (onShown)
                onShown(*box, message.title);
            if (const auto button = press.find(message.title); button != press.end() && box->button(button->second))
                box->button(button->second)->click();
            else if (closeBox)
                box->close();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        leave.start();
        const MsgAnswer answer = QtPrompter().ask(message);
        if (answer != DismissAnswer(message))
            answered << message.title;
        return answer;
    }
    QStringList asked;
    QStringList answered;  // boxes that gave another answer than Esc's
    bool closeBox = false;
    // The boxes answered with a button of their own rather than left, by title.
    std::map<QString, QMessageBox::StandardButton> press;
    std::function<void(QMessageBox&, const QString&)> onShown;
};

class CancellingFileChooser : public FileChooser {
public:
    QString choose(const FileRequest& request) override
    {
        asked << request.title;
        return QString();
    }
    QStringList asked;
};

class CancellingFolderChooser : public FolderChooser {
public:
    QString chooseFolder(const QString& title, const QString&) override
    {
        asked << title;
        return QString();
    }
    QStringList asked;
};

bool PartOfAControl(const QWidget& widget, const QWidget& window);

// How a cut text is described: the widget, the text, the width it needs and has.
using DescribeCut = std::function<QString(const QString& text, int needed, int has)>;

// The texts a combo box can show that its box cuts: the one it shows and every one of
// its list, since any of them shows there once chosen.
QStringList ComboTextsCut(const QComboBox& combo, const DescribeCut& describe)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    // The text is drawn inside the field, a pixel in from each side.
    const int field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width() - 2;
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    if (!texts.contains(combo.currentText()))
        texts << combo.currentText();
    QStringList cut;
    for (int i = 0; i < texts.size(); ++i) {
        const bool icon = i < combo.count() && !combo.itemIcon(i).isNull();
        const int needed = combo.fontMetrics().horizontalAdvance(texts[i]) + (icon ? combo.iconSize().width() + 4 : 0);
        if (!texts[i].isEmpty() && needed > field)
            cut << describe(texts[i], needed, field);
    }
    return cut;
}

// The cells a list or table shows whose text its column cuts, and those of the rows
// scrolled into view only: a cell out of view is measured when it comes into view.
QStringList CellsCut(const QAbstractItemView& view, const DescribeCut& describe)
{
    const QAbstractItemModel* model = view.model();
    if (!model)
        return {};
    const QRect port = view.viewport()->rect();
    QStringList cut;
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view.rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view.rootIndex());
            const QRect cell = view.visualRect(index);
            const QString text = index.data().toString();
            if (text.isEmpty() || !cell.isValid() || !cell.intersects(port))
                continue;
            const int needed = view.sizeHintForIndex(index).width();
            if (needed <= cell.width())
                continue;
            // A cell that wraps between words shows whole when each word fits its width
            // and its lines fit its height.
            const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
            const QRect wrapped =
                view.fontMetrics().boundingRect(QRect(0, 0, cell.width() - margin, 100000), Qt::TextWordWrap, text);
            if (!view.property("wordWrap").toBool() || wrapped.width() > cell.width() - margin
                || wrapped.height() > cell.height())
                cut << describe(text, needed, cell.width());
        }
    }
    return cut;
}

// Where a text does not fit the widget that shows it, described; empty when it fits.
QString TextOverflow(const QWidget& w)
{
    const auto plain = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("&(?!&)"))); };
    const QFontMetrics metrics = w.fontMetrics();
    const auto describe = [&](const QString& text, int needed, int has) {
        return QStringLiteral("%1 %2 \"%3\" needs %4, has %5")
            .arg(QString::fromLatin1(w.metaObject()->className()), w.objectName(), text)
            .arg(needed)
            .arg(has);
    };
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->text().isEmpty() || label->pixmap().cacheKey() != 0)
            return {};
        const QRect inside = label->contentsRect();
        if (label->wordWrap() || Qt::mightBeRichText(label->text())) {
            const int needed = label->heightForWidth(label->width());
            return needed > label->height() ? describe(label->text(), needed, label->height()) : QString();
        }
        int needed = 0;
        for (const QString& line : plain(label->text()).split(QLatin1Char('\n')))
            needed = std::max(needed, metrics.horizontalAdvance(line));
        needed += 2 * label->margin() + label->indent() * (label->indent() > 0 ? 1 : 0);
        return needed > inside.width() ? describe(label->text(), needed, inside.width()) : QString();
    }
    if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w)) {
        const auto* button = static_cast<const QAbstractButton*>(&w);
        if (button->text().isEmpty())
            return {};
        const int needed = button->minimumSizeHint().width();
        return needed > button->width() ? describe(button->text(), needed, button->width()) : QString();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&w)) {
        if (button->text().isEmpty())
            return {};
        // The text is drawn within the button's contents, inside its frame.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const int has = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        const int needed = metrics.horizontalAdvance(plain(button->text()))
                           + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        return needed > has ? describe(button->text(), needed, has) : QString();
    }
    if (const auto* header = qobject_cast<const QHeaderView*>(&w)) {
        if (header->orientation() != Qt::Horizontal || !header->model())
            return {};
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        QStringList cut;
        for (int i = 0; i < header->count(); ++i) {
            const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
            if (header->isSectionHidden(i) || text.isEmpty())
                continue;
            int needed = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                needed = std::max(needed, header->fontMetrics().horizontalAdvance(line) + margin);
            if (needed > header->sectionSize(i))
                cut << describe(text, needed, header->sectionSize(i));
        }
        return cut.join(QStringLiteral("; "));
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&w))
        return ComboTextsCut(*combo, describe).join(QStringLiteral("; "));
    if (const auto* view = qobject_cast<const QAbstractItemView*>(&w))
        return CellsCut(*view, describe).join(QStringLiteral("; "));
    // A box's text as the program put it there: a folder or a name read from the
    // settings is seen whole, not from the middle. A box inside another control (a
    // spin box's, a combo box's, a cell editor) is that control's business.
    if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) {
        if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal || !w.parentWidget()
            || PartOfAControl(w, *w.window()))
            return {};
        const QMargins margins = edit->textMargins();
        const int frame = edit->hasFrame() ? 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const int has = edit->contentsRect().width() - frame - margins.left() - margins.right() - 4;
        const int needed = metrics.horizontalAdvance(edit->text());
        return needed > has ? describe(edit->text(), needed, has) : QString();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&w)) {
        if (box->title().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const int needed = metrics.horizontalAdvance(plain(box->title()))
                           + 2 * box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        return needed > box->width() ? describe(box->title(), needed, box->width()) : QString();
    }
    return {};
}

// Every text the window's controls show that does not fit.
QStringList ControlTextsThatDoNotFit(QWidget& window)
{
    QStringList cut;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->isWindow() || !child->isVisibleTo(&window))
            continue;
        const QString overflow = TextOverflow(*child);
        if (!overflow.isEmpty())
            cut << overflow;
    }
    return cut;
}

// Every text of the dialog that does not fit, and its title when the dialog is
// narrower than the title with the title bar's buttons beside it.
QStringList TextsThatDoNotFit(QWidget& window)
{
    QStringList cut;
    const int title = TitleBarWidth(window);
    if (title > window.width())
        cut << QStringLiteral("title \"%1\" needs %2, has %3").arg(window.windowTitle()).arg(title).arg(window.width());
    return cut + ControlTextsThatDoNotFit(window);
}

// The dialogs whose focused control uses Esc itself, as a spreadsheet's cell does; Esc
// reaches them from their buttons.
const std::map<QString, const char*> kEscapeUsedInside = {
    {QStringLiteral("frmHandicaps"), "Esc in the par editor puts back the row's stored text, as designed"},
    {QStringLiteral("frmWeightedScores"), "Esc in the grid's cell editor reopens the cell, as designed"},
};

// The input controls a director may meet greyed: buttons of every kind, frames, boxes
// to type in or choose from, lists and sliders.
bool IsInputControl(const QWidget& widget)
{
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QGroupBox*>(&widget)
           || qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QComboBox*>(&widget)
           || qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QAbstractItemView*>(&widget)
           || qobject_cast<const QAbstractSlider*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget)
           || qobject_cast<const QTextEdit*>(&widget);
}

// What a greyed control is called in a failure: its text, else its name.
QString ControlName(const QWidget& widget)
{
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text();
    else if (const auto* frame = qobject_cast<const QGroupBox*>(&widget))
        text = frame->title();
    text.remove(QLatin1Char('&'));
    const QString name =
        widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className()) : widget.objectName();
    return text.isEmpty() ? name : text + QStringLiteral(" (") + name + QLatin1Char(')');
}

// Whether the window shows the widget on one of its pages: on the page in front, or
// on a page behind it that a tab brings forward.
bool ShownOnSomePage(const QWidget& widget, const QWidget& window)
{
    for (const QWidget* w = &widget; w && w != &window; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    }
    return true;
}

// A spin box's text box, a list's scroll bar: a part of a control rather than one of
// its own. Frames hold controls and are not parts.
bool PartOfAControl(const QWidget& widget, const QWidget& window)
{
    for (const QWidget* w = widget.parentWidget(); w && w != &window; w = w->parentWidget()) {
        if (IsInputControl(*w) && !qobject_cast<const QGroupBox*>(w))
            return true;
    }
    return false;
}

// The input controls the window shows greyed without saying why. A control greyed
// only because a frame round it is greyed shows the frame's tip (a tip request passes
// up to the parent when the control has none), so the reason is looked for on the
// outermost greyed widget: the control itself, or the frame that greys it.
QStringList GreyedWithoutReason(QWidget& window)
{
    QStringList silent;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // A tab strip's scroll arrow greys at the end it has reached, as every such
        // arrow does: that needs no reason.
        if (!IsInputControl(*control) || !ShownOnSomePage(*control, window) || control->isEnabled()
            || qobject_cast<const QTabBar*>(control->parentWidget()) || PartOfAControl(*control, window))
            continue;
        QWidget* greyed = control;
        while (greyed->parentWidget() && greyed->parentWidget() != &window && !greyed->parentWidget()->isEnabled())
            greyed = greyed->parentWidget();
        if (greyed->toolTip().isEmpty() && control->toolTip().isEmpty())
            silent << ControlName(*control);
    }
    // A dialog's own menu bar says why in the status tip of a greyed item.
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) {
        for (const QAction* item : bar->actions()) {
            if (item->isVisible() && !item->isEnabled() && item->statusTip().isEmpty())
                silent << QStringLiteral("menu item ") + item->text().remove(QLatin1Char('&'));
        }
    }
    return silent;
}

// The input controls Tab does not reach: those outside the window's focus chain, or
// in it but taking no focus from Tab. A radio button counts as reached as its
// group's checked button is; a frame is reached when it holds a tick of its own.
QStringList UnreachedByTab(QWidget& window)
{
    QSet<const QWidget*> reached;
    int links = 0;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window && links < 2000;
         w = w->nextInFocusChain(), ++links) {
        if (w->window() != &window || !w->isVisibleTo(&window) || !w->isEnabled()
            || (w->focusPolicy() & Qt::TabFocus) == 0)
            continue;
        for (const QWidget* up = w; up && up != &window; up = up->parentWidget())
            reached.insert(up);
    }
    QStringList unreached;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!IsInputControl(*control) || control->window() != &window || !control->isVisibleTo(&window)
            || !control->isEnabled() || PartOfAControl(*control, window)
            || qobject_cast<const QTabBar*>(control->parentWidget()))
            continue;
        if (const auto* frame = qobject_cast<const QGroupBox*>(control); frame && !frame->isCheckable())
            continue;
        // A list that only shows, taking neither a choice nor an edit, is no control.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(control);
            view && view->selectionMode() == QAbstractItemView::NoSelection
            && view->editTriggers() == QAbstractItemView::NoEditTriggers)
            continue;
        // A scrolled page's own scroll bar: the page scrolls to the control Tab reaches.
        if (qobject_cast<const QScrollBar*>(control) && control->parentWidget()
            && qobject_cast<const QAbstractScrollArea*>(control->parentWidget()->parentWidget()))
            continue;
        const QWidget* proxy = control->focusProxy();
        if (!reached.contains(control) && !(proxy && reached.contains(proxy)))
            unreached << ControlName(*control);
    }
    return unreached;
}

// The item view a widget is, or lies in (a cell's editor), else the widget itself.
const QWidget& OwningControl(const QWidget& widget, const QWidget& window)
{
    for (const QWidget* w = &widget; w && w != &window; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w))
            return *w;
    return widget;
}

// Tab pressed for real, from the window's first control, as often as the window has
// stops (each cell of a table counted), then Shift+Tab as often: a table that keeps the
// focus for more presses than it has cells (its cells taking Tab round and round) is
// named.
QStringList TabTraps(QWidget& window)
{
    const auto stop = [&window](const QWidget* w) {
        return w->window() == &window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0;
    };
    const auto cells = [](const QAbstractItemView& view) {
        return view.model() ? view.model()->rowCount(view.rootIndex()) * view.model()->columnCount(view.rootIndex())
                            : 0;
    };
    QWidget* start = nullptr;
    int stops = 4;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window && stops < 5000; w = w->nextInFocusChain()) {
        if (!stop(w))
            continue;
        if (!start)
            start = w;
        ++stops;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
            stops += cells(*view);
    }
    QStringList trapped;
    if (!start)
        return trapped;
    // The focus goes back where it was: the checks after this one see the window as shown.
    const QPointer<QWidget> focused = window.focusWidget();
    const auto restore = qScopeGuard([&focused] {
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
    });
    for (const bool forward : {true, false}) {
        start->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        const QWidget* in = nullptr;  // the table the focus is in, if any
        int kept = 0;                 // the presses it has kept the focus
        // A grid whose cells open an editor takes two presses a cell on the way back.
        for (int press = 0; press < 2 * stops && window.isVisible() && window.focusWidget(); ++press) {
            QTest::keyClick(window.focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            const QWidget* now = window.focusWidget() ? &OwningControl(*window.focusWidget(), window) : nullptr;
            const auto* view = qobject_cast<const QAbstractItemView*>(now);
            kept = view && now == in ? kept + 1 : 0;
            in = view ? now : nullptr;
            if (view && kept > 2 * cells(*view) + 2) {
                trapped << (forward ? QStringLiteral("Tab stays in ") : QStringLiteral("Shift+Tab stays in "))
                               + ControlName(*now);
                break;
            }
        }
    }
    return trapped;
}

// The dialogs where Enter presses another button than OK by design.
const std::map<QString, const char*> kEnterPressesAnother = {
    {QStringLiteral("frmMissing"), "while the box to add a round shows, Enter adds the round typed"},
    {QStringLiteral("frmGetEBUNo"), "Enter searches again for the names typed"},
};

// The OK button where Enter does not press it: a dialog with an OK takes it on Enter.
QStringList OkNotDefault(QWidget& window)
{
    QStringList missing;
    if (kEnterPressesAnother.count(window.objectName()))
        return missing;
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        const QString text = button->text().remove(QLatin1Char('&')).trimmed();
        if (button->window() == &window && button->isVisibleTo(&window)
            && text.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0 && !button->isDefault())
            missing << ControlName(*button);
    }
    return missing;
}

// Whether what act does opens a menu: one run by exec() is closed as it shows, one
// shown by popup() once act returns.
bool OpensAMenu(const std::function<void()>& act)
{
    bool opened = false;
    const auto closeMenu = [&opened] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            opened = true;
            menu->close();
        }
    };
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, &closer, closeMenu);
    closer.start();
    act();
    closeMenu();
    return opened;
}

// The lists whose right button opens a menu that neither the menu key (the keyboard
// context-menu event it sends to the focused control, at its current item) nor
// Shift+F10 opens.
QStringList MenusOnlyByMouse(QWidget& window)
{
    QStringList only;
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        if (view->window() != &window || !view->isVisibleTo(&window) || !view->isEnabled()
            || PartOfAControl(*view, window))
            continue;
        QWidget* port = view->viewport();
        // Below the rows where there is room: a click on a row of a chooser chooses it.
        const QPoint at = port->rect().bottomLeft() + QPoint(4, -2);
        const bool byMouse = OpensAMenu([&] {
            QTest::mousePress(port, Qt::RightButton, {}, at);
            QTest::mouseRelease(port, Qt::RightButton, {}, at);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
            QApplication::sendEvent(port, &event);
        });
        if (!byMouse)
            continue;
        view->setFocus();
        const bool byShiftF10 = OpensAMenu([&] { QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier); });
        const bool byMenuKey = OpensAMenu([&] {
            const QPoint current = view->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, current, view->mapToGlobal(current));
            QApplication::sendEvent(view, &event);
        });
        if (!byShiftF10 || !byMenuKey)
            only << ControlName(*view) + (byShiftF10 ? QString() : QStringLiteral(" (not by Shift+F10)"))
                        + (byMenuKey ? QString() : QStringLiteral(" (not by the menu key)"));
    }
    return only;
}

// Whether a button closes its dialog, which the walk does only by Esc and the close
// box: OK, Cancel and their kin, or the button Enter presses.
bool ClosesItsDialog(QPushButton& button)
{
    if (button.isDefault())
        return true;
    if (auto* box = qobject_cast<QDialogButtonBox*>(button.parentWidget())) {
        const QDialogButtonBox::ButtonRole role = box->buttonRole(&button);
        if (role != QDialogButtonBox::ActionRole && role != QDialogButtonBox::ResetRole
            && role != QDialogButtonBox::HelpRole)
            return true;
    }
    static const QStringList closing = {QStringLiteral("ok"),   QStringLiteral("cancel"), QStringLiteral("close"),
                                        QStringLiteral("done"), QStringLiteral("exit"),   QStringLiteral("finish"),
                                        QStringLiteral("save"), QStringLiteral("apply"),  QStringLiteral("yes"),
                                        QStringLiteral("no"),   QStringLiteral("quit"),   QStringLiteral("continue")};
    return closing.contains(button.text().remove(QLatin1Char('&')).trimmed().toLower());
}

// The buttons inside a dialog that the walk does not press, each with the reason: a
// dialog's name alone stands for all its buttons.
const std::map<QString, const char*> kNotPressedInside = {
    {QStringLiteral("frmAskBPS"), "each button is an answer that closes it"},
    {QStringLiteral("frmMissingRounds"), "each button is an answer that closes it"},
    {QStringLiteral("BoardAlreadyExists"), "each button is an answer that closes it"},
    {QStringLiteral("frmProgramFilesWarning"), "each button is an answer that closes it"},
    {QStringLiteral("frmYesNoYesall"), "each button is an answer that closes it"},
    {QStringLiteral("frmAskAboutRegistration"), "each button is an answer that closes it"},
    {QStringLiteral("frmUpload/No.  Don't post"), "an answer that closes it"},
    {QStringLiteral("frmEvenwrightSettings/Disable Evenwright"), "an answer that closes it"},
    {QStringLiteral("frmHandicaps/Do Not apply handicaps to this competition"), "an answer that closes it"},
    {QStringLiteral("frmtpError/ShowLog"), "shows the log in place of the error, closing it"},
};

bool PressedInside(const QString& dialog, const QString& button)
{
    return !kNotPressedInside.count(dialog) && !kNotPressedInside.count(dialog + QLatin1Char('/') + button);
}

// What a window is called in a failure: its name, else its title, else its class.
QString WindowName(const QWidget& window)
{
    if (!window.objectName().isEmpty())
        return window.objectName();
    return window.windowTitle().isEmpty() ? QString::fromLatin1(window.metaObject()->className())
                                          : window.windowTitle();
}

// The windows showing, in the order they were made.
QWidgetList ShownWindows()
{
    QWidgetList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << w;
    return shown;
}

// What the walk found, dialog by dialog.
struct Findings {
    std::map<QString, QStringList> notFitting;
    std::map<QString, QStringList> greyedSilently;
    std::map<QString, QStringList> unreachedByTab;
    std::map<QString, QStringList> trappedByTab;
    std::map<QString, QStringList> okNotDefault;
    std::map<QString, QStringList> menusOnlyByMouse;
    std::map<QString, QStringList> outsideTheRunner;  // modal windows shown without the dialog runner

    static void Add(std::map<QString, QStringList>& found, const QString& dialog, const QStringList& what)
    {
        for (const QString& item : what)
            if (!found[dialog].contains(item))
                found[dialog] << item;
    }
    // The keyboard's checks are for dialogs; Tab is pressed in the result entry window
    // too, whose list it leaves as it leaves a wizard's grid.
    void Look(QWidget& window, const QString& name)
    {
        Add(notFitting, name, TextsThatDoNotFit(window));
        Add(greyedSilently, name, GreyedWithoutReason(window));
        if (qobject_cast<EnterResultsWindow*>(&window)) {
            Add(unreachedByTab, name, UnreachedByTab(window));
            Add(trappedByTab, name, TabTraps(window));
        }
        if (!qobject_cast<QDialog*>(&window))
            return;
        Add(unreachedByTab, name, UnreachedByTab(window));
        Add(trappedByTab, name, TabTraps(window));
        Add(okNotDefault, name, OkNotDefault(window));
        Add(menusOnlyByMouse, name, MenusOnlyByMouse(window));
    }
    // The window as it shows, then each other page of its tabs, brought forward as
    // a click on its tab does.
    void LookOnEveryPage(QWidget& window, const QString& name)
    {
        Look(window, name);
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(&window))
                continue;
            const int shown = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == shown || !tabs->isTabEnabled(i))
                    continue;
                tabs->setCurrentIndex(i);
                Look(window,
                     name + QStringLiteral(" (") + tabs->tabText(i).remove(QLatin1Char('&')) + QLatin1Char(')'));
            }
            tabs->setCurrentIndex(shown);
        }
    }
    void Report() const
    {
        const auto report = [](const std::map<QString, QStringList>& found, const char* what) {
            for (const auto& [dialog, items] : found)
                if (!items.isEmpty())
                    ADD_FAILURE() << dialog.toStdString() << what << items.join(QStringLiteral("; ")).toStdString();
        };
        report(notFitting, ": ");
        report(greyedSilently, " greys without a reason: ");
        report(unreachedByTab, ": Tab does not reach ");
        report(trappedByTab, ": Tab never leaves a table: ");
        report(okNotDefault, ": Enter does not press ");
        report(menusOnlyByMouse, ": a menu only the mouse opens: ");
        report(outsideTheRunner, ": shown modally outside the dialog runner: ");
    }
};

// Shows each dialog as the program does and leaves it as the walk says, looking at it
// first and, in a dialog the walk opened itself, pressing what it offers inside. A
// dialog still open after Esc or its close box is a fault, named in stuck, and closed
// so that the walk goes on.
class LeavingRunner : public DialogRunner {
public:
    explicit LeavingRunner(Findings& findings) : found(findings) {}

    int run(QDialog& dialog) override
    {
        const QString name = dialog.objectName().isEmpty() ? dialog.windowTitle() : dialog.objectName();
        opened << name;
        managed_.insert(&dialog);
        QTimer::singleShot(0, &dialog, [this, &dialog, name] {
            if (!Settle(dialog))
                stuck << name + QStringLiteral(" (its start-up never ended)");
            if (!dialog.isVisible())
                return;
            found.LookOnEveryPage(dialog, name);
            if (depth_ == 1 && tryInside)
                TryInside(dialog, name);
            if (!dialog.isVisible())
                return;
            LeaveWindow(dialog, name);
            if (dialog.isVisible()) {
                stuck << name;
                dialog.done(QDialog::Rejected);
            }
        });
        ++depth_;
        const int answer = QtDialogRunner().run(dialog);
        --depth_;
        managed_.remove(&dialog);
        if (answer == QDialog::Accepted)
            accepted << name;
        return answer;
    }

    // What a dialog does by itself as it shows (a timer of its own, once) is done before
    // it is looked at, as it is before a director could act in it: otherwise it comes
    // in the middle of a look, inside a menu the look opened. False when it never ends.
    static bool Settle(QDialog& dialog)
    {
        const auto startingUp = [&dialog] {
            const QList<QTimer*> timers = dialog.findChildren<QTimer*>();
            return std::any_of(timers.begin(), timers.end(),
                               [](const QTimer* timer) { return timer->isActive() && timer->isSingleShot(); });
        };
        return QTest::qWaitFor([&] { return !dialog.isVisible() || !startingUp(); }, 10000);
    }

    void LeaveWindow(QWidget& window, const QString& name) const
    {
        if (leave == Leave::Escape) {
            QWidget* focus = window.focusWidget();
            const bool toFocus = focus && window.isAncestorOf(focus) && !kEscapeUsedInside.count(name);
            QTest::keyClick(toFocus ? focus : &window, Qt::Key_Escape);
        } else {
            window.close();
        }
    }

    // Presses every button and menu-bar item that leaves the dialog open, and leaves
    // whatever each opens; a control greyed by a press must say why too.
    void TryInside(QDialog& dialog, const QString& name)
    {
        for (QLineEdit* box : dialog.findChildren<QLineEdit*>())
            if (box->window() == &dialog && box->isVisibleTo(&dialog) && box->isEnabled() && !box->isReadOnly())
                QTest::keyClicks(box, QStringLiteral("7"));
        std::vector<QPointer<QObject>> targets;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->window() == &dialog && button->isVisibleTo(&dialog) && !ClosesItsDialog(*button)
                && PressedInside(name, button->text().remove(QLatin1Char('&'))))
                targets.emplace_back(button);
        for (QMenuBar* bar : dialog.findChildren<QMenuBar*>())
            for (QAction* item : bar->actions())
                for (QAction* leaf : item->menu() ? item->menu()->actions() : QList<QAction*>{item})
                    if (!leaf->isSeparator() && PressedInside(name, leaf->text().remove(QLatin1Char('&'))))
                        targets.emplace_back(leaf);
        for (const QPointer<QObject>& target : targets) {
            if (!dialog.isVisible())
                return;
            auto* button = qobject_cast<QPushButton*>(target.data());
            auto* item = qobject_cast<QAction*>(target.data());
            if (!target || (button && !button->isEnabled()) || (item && !item->isEnabled()))
                continue;
            const QString pressed =
                (button ? button->text() : item->text()).remove(QLatin1Char('&')) + QStringLiteral(" pressed");
            const QWidgetList before = ShownWindows();
            QTimer outside;
            outside.setInterval(0);
            QObject::connect(&outside, &QTimer::timeout, &outside,
                             [this, &dialog, name] { CloseUnmanaged(dialog, name); });
            outside.start();
            if (button)
                button->click();
            else
                item->trigger();
            outside.stop();
            if (!dialog.isVisible())
                closedInside << name + QStringLiteral(" by ") + pressed;
            for (QWidget* shown : ShownWindows()) {
                if (before.contains(shown))
                    continue;
                found.Look(*shown, WindowName(*shown));
                LeaveWindow(*shown, WindowName(*shown));
                shown->hide();
            }
            if (dialog.isVisible())
                Findings::Add(found.greyedSilently, name + QStringLiteral(" after ") + pressed,
                              GreyedWithoutReason(dialog));
        }
    }

    // A modal window on top that neither the runner nor the prompter shows: named, and
    // closed so that the walk goes on.
    void CloseUnmanaged(QDialog& dialog, const QString& name)
    {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            menu->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == &dialog || qobject_cast<QMessageBox*>(modal) || managed_.contains(modal))
            return;
        Findings::Add(found.outsideTheRunner, name, {modal->objectName() + QLatin1Char(' ') + modal->windowTitle()});
        modal->close();
    }

    Findings& found;
    Leave leave = Leave::Escape;
    bool tryInside = false;
    QStringList opened;
    QStringList stuck;
    QStringList accepted;
    QStringList closedInside;  // dialogs a press inside closed

private:
    int depth_ = 0;
    QSet<QWidget*> managed_;
};

// The items the walk leaves alone, each with the reason.
const std::map<QString, const char*> kNotWalked = {
    {QStringLiteral("mnuExit"), "closes the program, ending the walk"},
    {QStringLiteral("mnuSave"), "saves at once: no dialog"},
    {QStringLiteral("mnuViewBoards"), "a view switch: no dialog"},
    {QStringLiteral("mnuViewGrid"), "a view switch: no dialog"},
    {QStringLiteral("mnuViewPositions"), "a view switch: no dialog"},
    {QStringLiteral("mnuBoardSortByPair"), "a view switch: no dialog"},
    {QStringLiteral("mnuCreateTestResults"), "a test aid that fills in random results at once: no dialog"},
    {QStringLiteral("mnuMoveCancel"), "takes the movement away at once: no dialog"},
};

// The program's windows that are not dialogs, which the walk of the list leaves alone.
const std::map<QString, const char*> kNotDialogs = {
    {QStringLiteral("frmMain"), "the main window itself"},
    {QStringLiteral("Enter Scores"), "the result entry window: its own tests cover how it closes"},
};

// The dialogs whose Cancel, and so Esc and the close box, keeps something by design.
const std::map<QString, const char*> kCancelKeeps = {
    {QStringLiteral("frmUpload"), "its Cancel keeps the connection settings typed"},
    {QStringLiteral("frmStrata"), "a player without a stratum is given the default one as the list fills"},
};

// The items whose window, however it closes, records that it was seen.
const std::map<QString, const char*> kSeenOnOpening = {
    {QStringLiteral("mnuCompP2P"), "the pay-to-play information counts as viewed once its window has shown"},
};

// The measure itself, on a dialog too narrow for its title, a caption, a frame's
// caption, a wrapped explanation, a folder in a box, a list's later choice and a
// table's cell.
TEST(TextFit, FindsEveryTextCut)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("A title much wider than the window"));
    auto* caption = new QLabel(QStringLiteral("A caption wider than its label"), &dialog);
    caption->setGeometry(0, 0, 40, 20);
    auto* frame = new QGroupBox(QStringLiteral("A frame caption wider than the frame"), &dialog);
    frame->setGeometry(0, 20, 60, 40);
    auto* wrapped = new QLabel(QStringLiteral("An explanation that wraps onto many lines at this width"), &dialog);
    wrapped->setWordWrap(true);
    wrapped->setGeometry(0, 60, 60, 16);
    auto* fits = new QLabel(QStringLiteral("Fits"), &dialog);
    fits->setGeometry(0, 80, 200, 20);
    auto* folder = new QLineEdit(QStringLiteral("/home/director/Documents/Bridge/Results"), &dialog);
    folder->setGeometry(0, 100, 100, 24);
    auto* typedIn = new QLineEdit(QStringLiteral("Fits"), &dialog);
    typedIn->setGeometry(0, 124, 100, 24);
    // A list sized to the text it showed first, then given a longer one.
    auto* count = new QComboBox(&dialog);
    count->addItem(QStringLiteral("Fits"));
    count->setGeometry(0, 150, count->sizeHint().width(), 24);
    count->addItem(QStringLiteral("A choice added later"));
    // A table's cells wrap between words: a word wider than its column is cut, a
    // text whose row holds its lines is not.
    auto* table = new QTableWidget(1, 2, &dialog);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Featherstonehaugh")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Wraps on to lines")));
    table->horizontalHeader()->hide();
    table->setColumnWidth(0, 60);
    table->setColumnWidth(1, 60);
    table->setGeometry(0, 180, 140, 70);
    table->resizeRowsToContents();
    dialog.setFixedSize(150, 260);
    dialog.show();
    const QStringList cut = TextsThatDoNotFit(dialog);
    EXPECT_EQ(cut.size(), 7) << cut.join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(cut.join(QString()).contains(QStringLiteral("\"Fits\"")));
    EXPECT_TRUE(cut.join(QString()).contains(QStringLiteral("\"A choice added later\"")));
    EXPECT_TRUE(cut.join(QString()).contains(QStringLiteral("\"Featherstonehaugh\"")));
    EXPECT_FALSE(cut.join(QString()).contains(QStringLiteral("Wraps")));
}

// Each greyed control is named unless it, or the greyed frame round it, says why; the
// pages behind a tab count, hidden controls do not.
TEST(GreyedCheck, NamesEveryGreyedControlWithoutAReason)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    const auto greyed = [](QWidget* control, const QString& why = QString()) {
        control->setEnabled(false);
        control->setToolTip(why);
        return control;
    };
    layout->addWidget(greyed(new QCheckBox(QStringLiteral("Silent"))));
    layout->addWidget(greyed(new QRadioButton(QStringLiteral("Explained")), QStringLiteral("Because.")));
    layout->addWidget(new QLineEdit);
    auto* hidden = greyed(new QLineEdit);
    layout->addWidget(hidden);
    hidden->hide();
    auto* explainedFrame = new QGroupBox(QStringLiteral("Explained frame"));
    (new QVBoxLayout(explainedFrame))->addWidget(greyed(new QLineEdit));
    layout->addWidget(greyed(explainedFrame, QStringLiteral("Because.")));
    auto* silentFrame = new QGroupBox(QStringLiteral("Silent frame"));
    (new QVBoxLayout(silentFrame))->addWidget(new QComboBox);
    layout->addWidget(greyed(silentFrame));
    auto* tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("Front"));
    auto* behind = new QWidget;
    (new QVBoxLayout(behind))->addWidget(greyed(new QSpinBox));
    tabs->addTab(behind, QStringLiteral("Behind"));
    layout->addWidget(tabs);
    dialog.show();
    QStringList silent = GreyedWithoutReason(dialog);
    silent.sort();
    EXPECT_EQ(silent.join(QStringLiteral(", ")).toStdString(),
              "QComboBox, QSpinBox, Silent (QCheckBox), Silent frame (QGroupBox)");
}

// The keyboard's checks on a small dialog: a scroll bar Tab passes over beside one it
// stops on, an OK that Enter does not press (the button made first takes Enter), and
// a list whose menu the mouse and the menu key open but Shift+F10 does not, beside
// one whose menu all three open.
TEST(KeyboardChecks, FindEveryControlTheKeyboardMisses)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QPushButton(QStringLiteral("Select All")));
    auto* passedOver = new QScrollBar(Qt::Vertical);
    passedOver->setObjectName(QStringLiteral("PassedOver"));
    layout->addWidget(passedOver);
    auto* stoppedOn = new QScrollBar(Qt::Vertical);
    stoppedOn->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(stoppedOn);
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    const auto listWithMenu = [&](const char* name) {
        auto* list = new QListWidget;
        list->setObjectName(QLatin1String(name));
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list, &QWidget::customContextMenuRequested, &menu,
                         [&menu, list](const QPoint& at) { menu.popup(list->viewport()->mapToGlobal(at)); });
        layout->addWidget(list);
        return list;
    };
    listWithMenu("NotByShiftF10");
    OpenMenuOnShiftF10(*listWithMenu("ByEveryRoad"));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    layout->addWidget(ok);
    dialog.show();
    EXPECT_EQ(UnreachedByTab(dialog).join(QStringLiteral(", ")).toStdString(), "PassedOver");
    EXPECT_EQ(OkNotDefault(dialog).join(QStringLiteral(", ")).toStdString(), "OK (QPushButton)");
    EXPECT_EQ(MenusOnlyByMouse(dialog).join(QStringLiteral(", ")).toStdString(), "NotByShiftF10 (not by Shift+F10)");
    ok->setDefault(true);
    EXPECT_TRUE(OkNotDefault(dialog).isEmpty());
}

// Tab pressed for real: a table left as the toolkit makes it takes Tab round its cells for
// ever; a list is one stop and an entry grid is left after its last cell, Shift+Tab before
// its first, and by Ctrl+Tab from any cell.
TEST(KeyboardChecks, TabLeavesEveryTable)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* before = new QPushButton(QStringLiteral("Before"));
    layout->addWidget(before);
    auto* table = new QTableWidget(3, 2);
    table->setObjectName(QStringLiteral("Grid"));
    layout->addWidget(table);
    auto* after = new QPushButton(QStringLiteral("After"));
    layout->addWidget(after);
    dialog.show();
    EXPECT_EQ(TabTraps(dialog).join(QStringLiteral(", ")).toStdString(), "Tab stays in Grid, Shift+Tab stays in Grid");

    SetTabStops(*table, TabStops::Once);
    EXPECT_TRUE(TabTraps(dialog).isEmpty());
    table->setFocus();
    table->setCurrentCell(1, 1);
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), after);

    SetTabStops(*table, TabStops::EachCell);
    EXPECT_TRUE(TabTraps(dialog).isEmpty());
    table->setFocus();
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), table);
    EXPECT_EQ(table->currentColumn(), 1);
    QTest::keyClick(table, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog.focusWidget(), after);
    table->setFocus();
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(dialog.focusWidget(), before);
    table->setFocus();
    table->setCurrentCell(2, 1);
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), after);

    // Space on a cell does what a click does.
    int clicked = 0;
    QObject::connect(table, &QTableWidget::cellClicked, table, [&clicked] { ++clicked; });
    table->setFocus();
    table->setCurrentCell(1, 0);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(clicked, 1);
}

// An individual event just begun: named players, no movement yet.
void IndividualEvent(EventModel& event)
{
    event.competition.SetFormat(true, false, 0, 0);
    // Named, as the returns name an unnamed event after its kind.
    event.competition.SetName(QStringLiteral("Tuesday Individual"));
    for (int player = 1; player <= 8; ++player)
        event.result.MakeSureCompetitorExists(player, false)
            ->CompetitorName(QStringLiteral("Player ") + QString::number(player));
}

// Swiss pairs of six tables, 4 boards a match, over two sessions with results.
void SwissPairsEvent(ProgramContext& program, MainState& state)
{
    SwissPairsTwoSessions(program.Event(), program.registry, &state);
}

class DialogWalk : public ::testing::Test {
protected:
    DialogWalk()
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(19, 30)));
        window.state().files = std::make_unique<FakeResultsFiles>();
        EXPECT_TRUE(window.StartUp({}));
        // No autosave comes between a dialog and the comparison after it.
        window.state().AutosaveEnabled = false;
        // With the club database, whose windows open only then.
        fakes.membership->SetDatabaseMode(true);
        window.show();
    }

    void SetUp() override
    {
        MakeEvent();
        window.state().CompetitionFormatChange();
        window.state().SetMovementDependentMenus();
        window.Refresh();
        // The pay-to-play information is filled from the competition before any export,
        // whether its window shows or not; filled once here, the walk sees the windows alone.
        window.action(QStringLiteral("mnuExportP2P"))->trigger();
        runner.opened.clear();
        prompter->asked.clear();
    }

    virtual void MakeEvent() { TwoSectionEvening(program.Event(), program.registry, &window.state()); }

    // The seams that leave every box, in place before the windows that keep them are
    // made; the scripted ones stay alive beside them.
    Services LeavingSeams()
    {
        Services& services = t.app->services();
        auto leavingPrompter = std::make_unique<LeavingPrompter>();
        prompter = leavingPrompter.get();
        prompter->onShown = [this](QMessageBox& box, const QString& title) { found.Look(box, title); };
        Services kept;
        kept.prompter = std::exchange(services.prompter, std::move(leavingPrompter));
        kept.fileChooser = std::exchange(services.fileChooser, std::make_unique<CancellingFileChooser>());
        kept.folderChooser = std::exchange(services.folderChooser, std::make_unique<CancellingFolderChooser>());
        return kept;
    }

    // The results file as it would be saved now.
    QByteArray SavedResults()
    {
        const QString path = scratch.filePath(QStringLiteral("walk.prs"));
        SaveResultsFile(path, program.Event(), kResultsFileVersion, window.state().Commands().Services());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Every settings file's bytes, by path.
    std::map<QString, QByteArray> StoredSettings() const
    {
        std::map<QString, QByteArray> stored;
        for (const Folder folder : {Folder::UserConfig, Folder::MachineConfig}) {
            QDirIterator files(t.app->folders().path(folder), QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                if (file.open(QIODevice::ReadOnly))
                    stored[file.fileName()] = file.readAll();
            }
        }
        return stored;
    }

    // The menu items with a command, in the order of the bar; offered only those the
    // window shows and enables.
    void Items(const std::vector<MenuItem>& items, QStringList& names)
    {
        const MenuBarModel& menus = window.state().Menus;
        for (const MenuItem& item : items) {
            if (!item.visible || !menus.ShownEnabled(item))
                continue;
            if (item.submenu)
                Items(item.items, names);
            else if (!item.separator && menus.HasCommand(item.name))
                names << item.name;
        }
    }

    // Runs every item the window offers, leaving whatever it opens as leave says.
    void Walk(Leave leave)
    {
        runner.leave = leave;
        prompter->closeBox = leave == Leave::CloseBox;
        QStringList names;
        Items(window.state().Menus.menus, names);
        ASSERT_GT(names.size(), minimumDialogs);
        int withDialogs = 0;
        for (const QString& name : names) {
            QAction* action = window.action(name);
            if (kNotWalked.count(name) || !action || !action->isEnabled())
                continue;
            SCOPED_TRACE(name.toStdString());
            cCompetition& competition = program.Event().competition;
            const bool viewed = competition.P2POptionsViewed;
            const QByteArray results = SavedResults();
            const auto settings = StoredSettings();
            const qsizetype opened = runner.opened.size();
            const QWidgetList before = ShownWindows();
            // As just saved, File > New and Open ask their own questions, not about saving.
            if (asSaved)
                window.state().ResultsChangedSinceSave = false;
            action->trigger();
            LeaveModelessWindows(before, leave);
            // The main window as the command left it: its header's lists and its panes.
            // Its title names the file and the movement and may run on beyond it.
            Findings::Add(found.notFitting, QStringLiteral("frmMain"), ControlTextsThatDoNotFit(window));
            if (kSeenOnOpening.count(name))
                competition.P2POptionsViewed = viewed;
            if (runner.opened.size() > opened)
                ++withDialogs;
            const QStringList shown = runner.opened.mid(opened);
            EXPECT_TRUE(SavedResults() == results)
                << "the event changed; dialogs: " << shown.join(QStringLiteral(", ")).toStdString();
            EXPECT_TRUE(StoredSettings() == settings)
                << "the settings changed; dialogs: " << shown.join(QStringLiteral(", ")).toStdString();
        }
        EXPECT_GT(withDialogs, minimumDialogs);
        EXPECT_TRUE(runner.stuck.isEmpty()) << "still open: " << runner.stuck.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(prompter->answered.isEmpty())
            << "answered otherwise than Esc: " << prompter->answered.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(runner.accepted.isEmpty())
            << "accepted: " << runner.accepted.join(QStringLiteral(", ")).toStdString();
    }

    // Every dialog of the program's list of windows, built over the evening as the
    // program builds it and left the same way: this reaches the dialogs the menus open
    // only behind another dialog's OK or in another state (a wireless session, a
    // handicapped event, a movement being made).
    void WalkListedWindows(Leave leave)
    {
        runner.leave = leave;
        prompter->closeBox = leave == Leave::CloseBox;
        int dialogs = 0;
        for (const ProgramWindow& entry : ProgramWindows()) {
            SCOPED_TRACE(entry.name.toStdString());
            const QByteArray results = SavedResults();
            const auto settings = StoredSettings();
            std::unique_ptr<QWidget> made = entry.make(ui, program, &window);
            auto* dialog = qobject_cast<QDialog*>(made.get());
            if (!dialog) {
                EXPECT_TRUE(kNotDialogs.count(entry.name)) << "a window that is no dialog: say why it is left out";
                continue;
            }
            ++dialogs;
            runner.run(*dialog);
            if (kCancelKeeps.count(entry.name))
                continue;
            EXPECT_TRUE(SavedResults() == results) << "the event changed";
            EXPECT_TRUE(StoredSettings() == settings) << "the settings changed";
        }
        EXPECT_GT(dialogs, 40);
        EXPECT_TRUE(runner.stuck.isEmpty()) << "still open: " << runner.stuck.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(runner.accepted.isEmpty())
            << "accepted: " << runner.accepted.join(QStringLiteral(", ")).toStdString();
    }

    // A window a command left showing without a modal run is left as a dialog is; one
    // that is not a dialog by its close box, but the result entry window from the keys:
    // Esc gives the cell being typed its text back, or closes the window where no cell
    // is being typed, and Alt+D is Done.
    void LeaveModelessWindows(const QWidgetList& before, Leave leave)
    {
        for (QWidget* shown : ShownWindows()) {
            if (before.contains(shown))
                continue;
            found.Look(*shown, WindowName(*shown));
            if (leave == Leave::Escape && qobject_cast<QDialog*>(shown)) {
                QTest::keyClick(shown, Qt::Key_Escape);
            } else if (leave == Leave::Escape && qobject_cast<EnterResultsWindow*>(shown)) {
                QWidget* focused = shown->focusWidget() ? shown->focusWidget() : shown;
                QTest::keyClick(focused, Qt::Key_Escape);
                if (shown->isVisible())
                    QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key_D, Qt::AltModifier);
                QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), 10000);
            } else {
                shown->close();
            }
            EXPECT_FALSE(shown->isVisible()) << "still open: " << shown->objectName().toStdString();
            shown->hide();
        }
    }

    QTemporaryDir home;
    QTemporaryDir scratch;
    TestContext t{home.path()};
    Findings found;
    LeavingRunner runner{found};
    LeavingPrompter* prompter = nullptr;
    Services kept_ = LeavingSeams();
    bool asSaved = false;
    int minimumDialogs = 20;
    UiContext ui{*t.app, runner};
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{ui, program};
};

// Esc in every dialog, in every question box, and in every dialog a button or menu
// item inside another opens, after typing in each of its boxes. The event counts as
// saved, so that File > New and Open come to their own questions. What the walk
// opened was looked at while it showed: every text fits, every greyed control says
// why, the keyboard reaches it all.
TEST_F(DialogWalk, EscapeLeavesTheEventAndTheSettingsAsTheyWereAndEveryDialogHolds)
{
    runner.tryInside = true;
    asSaved = true;
    Walk(Leave::Escape);
    WalkListedWindows(Leave::Escape);
    EXPECT_TRUE(prompter->asked.contains(QStringLiteral("Keep competitor names?")));
    EXPECT_TRUE(runner.closedInside.isEmpty())
        << "closed by a press inside: " << runner.closedInside.join(QStringLiteral(", ")).toStdString();
    found.Report();
}

TEST_F(DialogWalk, TheCloseBoxLeavesTheEventAndTheSettingsAsTheyWere)
{
    Walk(Leave::CloseBox);
    WalkListedWindows(Leave::CloseBox);
}

// The real file chooser, from File > Save As over a folder with a results file: once it
// lists the file, its name, size, type and date show whole (at its first size the
// chooser cut the date short), as does every other text of the chooser.
TEST_F(DialogWalk, TheFileChooserShowsEveryColumnOfItsListWhole)
{
    t.app->services().fileChooser = std::make_unique<QtFileChooser>(&window);
    // The chooser keeps its list's columns in the toolkit's own settings: a fresh
    // store, so that no chooser of an earlier run sizes them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.filePath(QStringLiteral("toolkit")));
    const auto restore = qScopeGuard([] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    });
    SavedResults();
    window.state().DefaultDirectory = scratch.path();
    window.state().ResultsChangedSinceSave = false;
    bool listed = false;
    QStringList cut;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, &look, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser || !chooser->isVisible())
            return;
        look.stop();
        const auto* list = chooser->findChild<QTreeView*>(QStringLiteral("treeView"));
        const auto showsTheFile = [list] {
            const QAbstractItemModel* model = list->model();
            for (int row = 0; row < model->rowCount(list->rootIndex()); ++row)
                if (model->index(row, 0, list->rootIndex()).data().toString() == QLatin1String("walk.prs")
                    && !model->index(row, 3, list->rootIndex()).data().toString().isEmpty())
                    return true;
            return false;
        };
        listed = list && QTest::qWaitFor(showsTheFile, 10000);
        // The columns take their widths as the list lays itself out after the rows come.
        if (!QTest::qWaitFor([&] { return TextsThatDoNotFit(*chooser).isEmpty(); }, 5000))
            cut = TextsThatDoNotFit(*chooser);
        QTest::keyClick(chooser, Qt::Key_Escape);
    });
    look.start();
    window.action(QStringLiteral("mnuSaveAs"))->trigger();
    EXPECT_TRUE(listed) << "the chooser never listed the results file";
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
}

// An individual event just begun with the club database in use: named players, no
// movement yet. The main window keeps within the screen, and the dialogs of an
// individual event are walked.
class IndividualWalk : public DialogWalk {
protected:
    void MakeEvent() override
    {
        IndividualEvent(program.Event());
        minimumDialogs = 5;
    }
    void SetUp() override
    {
        // The header says the club database is in use.
        window.state().SetClubDatabaseMenus();
        DialogWalk::SetUp();
        // The players' numbers check fills in the return's information too.
        window.action(QStringLiteral("mnuCheckEBU"))->trigger();
        runner.opened.clear();
    }
};

TEST_F(IndividualWalk, EveryDialogHoldsAndTheWindowKeepsWithinTheScreen)
{
    // A screen of the width the program is made for, or wider, in its own pixels.
    const QRect screen = window.screen()->availableGeometry();
    const bool wideEnough = screen.width() * window.screen()->devicePixelRatio() >= 1280;
    if (wideEnough)
        EXPECT_LE(window.frameGeometry().width(), screen.width());
    runner.tryInside = true;
    asSaved = true;
    Walk(Leave::Escape);
    found.Report();
    if (wideEnough)
        EXPECT_LE(window.frameGeometry().width(), screen.width());
}

TEST_F(IndividualWalk, TheCloseBoxLeavesTheEventAndTheSettingsAsTheyWere)
{
    Walk(Leave::CloseBox);
}

// An event of another kind, with results of its first session from the test
// results generator and names; the dialogs of that kind are walked as the evening's.
class KindWalk : public DialogWalk {
protected:
    void SetUp() override
    {
        DialogWalk::SetUp();
        // The players' numbers check fills in the return's information too.
        window.action(QStringLiteral("mnuCheckEBU"))->trigger();
        runner.opened.clear();
    }
    void WalkAll()
    {
        runner.tryInside = true;
        asSaved = true;
        Walk(Leave::Escape);
        found.Report();
    }
};

// Five teams of four in match play, two matches and a threesome of 8 boards a match.
class TeamsWalk : public KindWalk {
protected:
    void MakeEvent() override
    {
        FiveTeamsInMatchPlay(program.Event(), program.registry, &window.state());
        minimumDialogs = 10;
    }
};

TEST_F(TeamsWalk, EveryDialogOfATeamsEventHolds)
{
    WalkAll();
}

TEST_F(TeamsWalk, TheCloseBoxLeavesTheEventAndTheSettingsAsTheyWere)
{
    Walk(Leave::CloseBox);
}

// Swiss pairs of six tables, 4 boards a match, over two sessions with results.
class SwissPairsWalk : public KindWalk {
protected:
    void MakeEvent() override
    {
        SwissPairsEvent(program, window.state());
        minimumDialogs = 10;
    }
};

TEST_F(SwissPairsWalk, EveryDialogOfASwissPairsEventHolds)
{
    WalkAll();
}

TEST_F(SwissPairsWalk, TheCloseBoxLeavesTheEventAndTheSettingsAsTheyWere)
{
    Walk(Leave::CloseBox);
}

// Each kind of event, then File > New of every kind after it: the header's lists take
// the new event's choices, and the main window keeps within the screen's width whatever
// it shows (its header scrolls instead).
using EventMaker = std::function<void(ProgramContext&, MainState&)>;
const std::map<QString, EventMaker> kEventKinds = {
    {QStringLiteral("Pairs"),
     [](ProgramContext& p, MainState& state) { TwoSectionEvening(p.Event(), p.registry, &state); }},
    {QStringLiteral("Individual"), [](ProgramContext& p, MainState&) { IndividualEvent(p.Event()); }},
    {QStringLiteral("Teams"),
     [](ProgramContext& p, MainState& state) { FiveTeamsInMatchPlay(p.Event(), p.registry, &state); }},
    {QStringLiteral("SwissPairs"), [](ProgramContext& p, MainState& state) { SwissPairsEvent(p, state); }},
};

class NewAfterEveryKind : public DialogWalk, public ::testing::WithParamInterface<QString> {
protected:
    void MakeEvent() override { kEventKinds.at(GetParam())(program, window.state()); }
};

TEST_P(NewAfterEveryKind, TheMainWindowKeepsWithinTheScreenWidth)
{
    // As the program shows it.
    window.showMaximized();
    const int screen = window.screen()->availableGeometry().width();
    const auto width = [this] {
        // The layout's requests are met as the window shows again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        return window.frameGeometry().width();
    };
    EXPECT_LE(width(), screen) << "showing the event";
    prompter->press[QStringLiteral("Keep competitor names?")] = QMessageBox::No;
    for (const char* item :
         {"mnuNewIndividual", "mnuNewPairs", "mnuNewTeams", "mnuNewMitchell", "mnuNewSwiss", "mnuNewIndividual"}) {
        window.state().ResultsChangedSinceSave = false;
        QAction* action = window.action(QString::fromLatin1(item));
        ASSERT_TRUE(action && action->isEnabled()) << item;
        action->trigger();
        EXPECT_LE(width(), screen) << "after " << item;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, NewAfterEveryKind,
                         ::testing::Values(QStringLiteral("Pairs"), QStringLiteral("Individual"),
                                           QStringLiteral("Teams"), QStringLiteral("SwissPairs")),
                         [](const auto& info) { return info.param.toStdString(); });

// The same walks on a screen 1280 pixels wide at 120 dots an inch, where every text
// is a quarter larger than at 96.
// The walks named by filter (so many cases) again in a second process, on that screen.
void RerunAt120Dpi(const QString& filter, int cases)
{
    if (!qEnvironmentVariableIsEmpty("QM_WALK_AT_120_DPI"))
        GTEST_SKIP() << "already the second process";
    // Scaled by a whole factor, as a desktop rounding the scale does: 1280 pixels wide
    // and every text drawn at 120 dots an inch.
    RerunOnScreen(R"([{"name": "large", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 120}])", filter,
                  QStringLiteral("QM_WALK_AT_120_DPI"), QStringLiteral("1"), cases,
                  {{QStringLiteral("QT_SCALE_FACTOR_ROUNDING_POLICY"), QStringLiteral("Round")}});
}

TEST(DialogWalkAt120Dpi, EveryTextFitsAndTheMainWindowKeepsWithinTheScreen)
{
    RerunAt120Dpi(QStringLiteral("DialogWalk.Escape*:DialogWalk.TheFileChooser*:IndividualWalk.Every*"), 3);
}

TEST(DialogWalkAt120Dpi, TheMainWindowKeepsWithinTheScreenAfterEveryNew)
{
    RerunAt120Dpi(QStringLiteral("EveryKind/NewAfterEveryKind.*"), 4);
}

// A desktop scaled by one and a half: the window's pixels are a screen of 853.
TEST(DialogWalkScaledByOneAndAHalf, TheMainWindowKeepsWithinTheScreenAfterEveryNew)
{
    if (!qEnvironmentVariableIsEmpty("QM_WALK_SCALED"))
        GTEST_SKIP() << "already the second process";
    RerunOnScreen(R"([{"name": "scaled", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96}])",
                  QStringLiteral("EveryKind/NewAfterEveryKind.*"), QStringLiteral("QM_WALK_SCALED"),
                  QStringLiteral("1"), 4, {{QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5")}});
}

TEST(DialogWalkAt120Dpi, EveryTextOfATeamsEventFits)
{
    RerunAt120Dpi(QStringLiteral("TeamsWalk.Every*"), 1);
}

TEST(DialogWalkAt120Dpi, EveryTextOfASwissPairsEventFits)
{
    RerunAt120Dpi(QStringLiteral("SwissPairsWalk.Every*"), 1);
}

}  // namespace
}  // namespace qm

// Every dialog the main window's menus open, over an evening with results, names and
// movements: each is closed with Esc, then again with its title bar's close box, as a
// director leaves a dialog without choosing. Neither may change the event (the results
// file saved afterwards is the one saved before) nor the settings store; the message
// boxes and file choosers met on the way are left the same way. While each dialog
// shows, its title and its labels are measured against the widgets that show them.

#include "MainFixture.h"
#include "TwoSectionEvening.h"

#include "platform/ui/DialogRunner.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/WindowPlacement.h"
#include "program/files/ResultsFile.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/mainwindow/windows/ProgramWindows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAbstractSlider>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QCloseEvent>
#include <QDialog>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <memory>

namespace qm {
namespace {

// How the walk leaves every dialog, message box and chooser.
enum class Leave { Escape, CloseBox };

// Message boxes answered as Esc (or the close box) answers them: Cancel where there is
// one, else No, else the lone OK.
class LeavingPrompter : public Prompter {
public:
    using Prompter::ask;
    MsgAnswer ask(const Message& message) override
    {
        asked << message.title;
        return DismissAnswer(message.buttons);
    }
    QStringList asked;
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

// Every text of the window that does not fit, and its title when the window is
// narrower than the title with the title bar's buttons beside it.
QStringList TextsThatDoNotFit(QWidget& window)
{
    QStringList cut;
    const int title = TitleBarWidth(window);
    if (title > window.width())
        cut << QStringLiteral("title \"%1\" needs %2, has %3").arg(window.windowTitle()).arg(title).arg(window.width());
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->isWindow() || !child->isVisibleTo(&window))
            continue;
        const QString overflow = TextOverflow(*child);
        if (!overflow.isEmpty())
            cut << overflow;
    }
    return cut;
}

// The dialogs whose focused control uses Esc itself, as a spreadsheet's cell does; Esc
// reaches them from their buttons.
const std::map<QString, const char*> kEscapeUsedInside = {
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
    return silent;
}

// Shows each dialog as the program does and leaves it as the walk says, measuring its
// texts first. A dialog still open after Esc or its close box is a fault, named in
// stuck, and closed so that the walk goes on.
class LeavingRunner : public DialogRunner {
public:
    int run(QDialog& dialog) override
    {
        const QString name = dialog.objectName().isEmpty() ? dialog.windowTitle() : dialog.objectName();
        opened << name;
        QTimer::singleShot(0, &dialog, [this, &dialog, name] {
            for (const QString& cut : TextsThatDoNotFit(dialog))
                notFitting[name] << cut;
            for (const QString& button : GreyedWithoutReason(dialog))
                greyedSilently[name] << button;
            if (leave == Leave::Escape) {
                QWidget* focus = dialog.focusWidget();
                const bool toFocus = focus && dialog.isAncestorOf(focus) && !kEscapeUsedInside.count(name);
                QTest::keyClick(toFocus ? focus : &dialog, Qt::Key_Escape);
            } else {
                dialog.close();
            }
            if (dialog.isVisible()) {
                stuck << name;
                dialog.done(QDialog::Rejected);
            }
        });
        const int answer = QtDialogRunner().run(dialog);
        if (answer == QDialog::Accepted)
            accepted << name;
        return answer;
    }

    Leave leave = Leave::Escape;
    QStringList opened;
    QStringList stuck;
    QStringList accepted;
    std::map<QString, QStringList> notFitting;
    std::map<QString, QStringList> greyedSilently;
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
// caption and a wrapped explanation.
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
    dialog.setFixedSize(120, 110);
    dialog.show();
    const QStringList cut = TextsThatDoNotFit(dialog);
    EXPECT_EQ(cut.size(), 4) << cut.join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(cut.join(QString()).contains(QStringLiteral("\"Fits\"")));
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

class DialogWalk : public ::testing::Test {
protected:
    DialogWalk()
    {
        Services& services = t.app->services();
        // The scripted seams stay alive beside the ones that leave every box.
        kept_.prompter = std::exchange(services.prompter, std::make_unique<LeavingPrompter>());
        kept_.fileChooser = std::exchange(services.fileChooser, std::make_unique<CancellingFileChooser>());
        kept_.folderChooser = std::exchange(services.folderChooser, std::make_unique<CancellingFolderChooser>());
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(19, 30)));
        window.state().files = std::make_unique<FakeResultsFiles>();
        EXPECT_TRUE(window.StartUp({}));
        // No autosave comes between a dialog and the comparison after it.
        window.state().AutosaveEnabled = false;
        // With the club database, whose windows open only then.
        fakes.membership->SetDatabaseMode(true);
        window.show();
        TwoSectionEvening(program.Event(), program.registry, &window.state());
        window.state().CompetitionFormatChange();
        window.state().SetMovementDependentMenus();
        window.Refresh();
        // The pay-to-play information is filled from the competition before any export,
        // whether its window shows or not; filled once here, the walk sees the windows alone.
        window.action(QStringLiteral("mnuExportP2P"))->trigger();
        runner.opened.clear();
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
        QStringList names;
        Items(window.state().Menus.menus, names);
        ASSERT_GT(names.size(), 40);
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
            action->trigger();
            LeaveModelessWindows(before, leave);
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
        EXPECT_GT(withDialogs, 20);
        EXPECT_TRUE(runner.stuck.isEmpty()) << "still open: " << runner.stuck.join(QStringLiteral(", ")).toStdString();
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

    static QWidgetList ShownWindows()
    {
        QWidgetList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w;
        return shown;
    }

    // A window a command left showing without a modal run is left as a dialog is; one
    // that is not a dialog (the result entry) by its close box.
    void LeaveModelessWindows(const QWidgetList& before, Leave leave)
    {
        for (QWidget* shown : ShownWindows()) {
            if (before.contains(shown))
                continue;
            for (const QString& cut : TextsThatDoNotFit(*shown))
                runner.notFitting[shown->objectName()] << cut;
            if (leave == Leave::Escape && qobject_cast<QDialog*>(shown))
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                shown->close();
            EXPECT_FALSE(shown->isVisible()) << "still open: " << shown->objectName().toStdString();
            shown->hide();
        }
    }

    QTemporaryDir home;
    QTemporaryDir scratch;
    TestContext t{home.path()};
    Services kept_;
    LeavingRunner runner;
    UiContext ui{*t.app, runner};
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{ui, program};
};

TEST_F(DialogWalk, EscapeLeavesTheEventAndTheSettingsAsTheyWere)
{
    Walk(Leave::Escape);
    WalkListedWindows(Leave::Escape);
}

TEST_F(DialogWalk, TheCloseBoxLeavesTheEventAndTheSettingsAsTheyWere)
{
    Walk(Leave::CloseBox);
    WalkListedWindows(Leave::CloseBox);
}

// What the walks opened, measured while it showed: every title and label fits, and
// every greyed control says why.
TEST_F(DialogWalk, EveryTextFitsItsWidgetAndEveryGreyedControlSaysWhy)
{
    Walk(Leave::Escape);
    WalkListedWindows(Leave::Escape);
    for (const auto& [dialog, cut] : runner.notFitting)
        ADD_FAILURE() << dialog.toStdString() << ": " << cut.join(QStringLiteral("; ")).toStdString();
    for (const auto& [dialog, buttons] : runner.greyedSilently)
        ADD_FAILURE() << dialog.toStdString()
                      << " greys without a reason: " << buttons.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace qm

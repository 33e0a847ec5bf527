/*
 * Shows a table of option controls as widgets on tabbed pages, with the state object deciding what
 * they hold. A change travels from a widget's signal through Run to the state, and Refresh then
 * writes the whole table back to the widgets, so one option can alter or grey others. The
 * refreshing_ flag stops the signals of that rewriting from being taken as new changes. The boxes
 * in typed_ decide whether OK can be pressed, and ClickOK decides whether the window closes.
 */
#include "program/mainwindow/windows/CompetitionOptionsWindow.h"

#include "platform/Guard.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/CountSpin.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/mainwindow/CompetitionOptions.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

const QString kTitle = QStringLiteral("Competition options");

// A page's scroller asks for the whole page, so the dialog opens at the size its
// largest page needs; it scrolls only when the screen gives it less. (Qt's own
// hint stops at a few dozen lines of text, which hid most pages.)
class OptionsPageScroller : public QScrollArea {
public:
    QSize sizeHint() const override
    {
        const QWidget* page = widget();
        // No page has been set yet, so there is nothing to measure.
        if (!page)
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        // The larger figure is taken in each direction: hints of 400 x 300 and 350 x 320 give 400
        // x 320, plus the frame on both sides.
        return page->sizeHint().expandedTo(page->minimumSizeHint()) + QSize(frame, frame);
    }
};

// Why each control the options may grey is greyed. A control greyed only with its
// frame has no entry: while the frame is greyed, its controls show the frame's reason.
QString GreyedReason(const QString& name)
{
    // Built once, at the first call, and shared by later calls.
    static const QHash<QString, QString> reasons = [] {
        const QString fixedType = QStringLiteral(
            "Competition type cannot be changed once results, names or scorer adjustments have been entered.");
        const QString teams = QStringLiteral("Not for a competition scored as teams.");
        return QHash<QString, QString>{
            {QStringLiteral("ctPairs"), fixedType},
            {QStringLiteral("ct2WinnerMitchell"), fixedType},
            {QStringLiteral("ctIndividual"), fixedType},
            {QStringLiteral("cbHandicapped"), teams},
            {QStringLiteral("ShowEvenwright"), teams},
            {QStringLiteral("EditBM2"), QStringLiteral("The wireless scoring options are not available here.")},
            {QStringLiteral("cbACBLinThis"), QStringLiteral("Only with standard pairs (MP) scoring (Scoring page).")},
            {QStringLiteral("IgnoreExtremes"), QStringLiteral("Only with \"Average Butler\" scoring.")},
            {QStringLiteral("RoundAggregateAverages"), QStringLiteral("Only with aggregate scoring.")},
            {QStringLiteral("DbOnlyFrame"), QStringLiteral("Only when the names are kept in the membership database.")},
            {QStringLiteral("IncludeInHandicaps"),
             QStringLiteral("Only for a competition scored with match points and kept in the database: tick the box "
                            "above first.")},
            {QStringLiteral("cbSlavingEnabled"), QStringLiteral("Type the slave folder first.")},
            {QStringLiteral("PreviousMPOptions"), QStringLiteral("The first options are shown already.")},
            {QStringLiteral("MoreMPOptions"), QStringLiteral("The last options are shown already.")},
        };
    }();
    // A name without an entry gives an empty string, which ShowControl sets as no tooltip.
    return reasons.value(name);
}

// Null when the widget is of another class; ShowControl relies on this to find out which kind it
// has.
template <class W>
W* As(QWidget* widget)
{
    return qobject_cast<W*>(widget);
}

}  // namespace

frmCompetitionOptions::frmCompetitionOptions(CompetitionOptions& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmCompetitionOptions"));
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);
    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    layout->addWidget(TabStrip1);
    // Runs before the tab signal is connected below, because adding the first tab already reports
    // a change of page, which would otherwise reach the state.
    BuildPages();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    // These two are made here and not by MakeControl, so they are entered by hand for Control() to
    // find them.
    widgets_.insert(OK->objectName(), OK);
    widgets_.insert(Cancel->objectName(), Cancel);
    layout->addLayout(buttons);
    connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    // Tabs count from 0 and the state's pages from 1: the first tab is index 0 and page 1. Refresh
    // takes the 1 off again.
    connect(TabStrip1, &QTabWidget::currentChanged, this, [this](int index) {
        if (!refreshing_)
            state_.ChooseTab(index + 1);
    });
    // Comes last, as it needs the widgets of the whole table and the OK button that it greys.
    Refresh();
}

// Each page in two columns, its frames and loose controls split about evenly.
void frmCompetitionOptions::BuildPages()
{
    const QStringList tabs = CompetitionOptions::TabCaptions();
    const std::vector<OptionControl>& all = state_.Controls().all();
    // Maps a frame's name to the layout inside it. A frame must stand before its controls in the
    // table, or the lookup below gives a null layout.
    QHash<QString, QVBoxLayout*> frames;
    for (int i = 0; i < tabs.size(); ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("OptionsFrame") + QString::number(i + 1));
        // A page taller or wider than the screen scrolls.
        auto* scroller = new OptionsPageScroller;
        scroller->setWidgetResizable(true);
        scroller->setFrameShape(QFrame::NoFrame);
        auto* columns = new QHBoxLayout(page);
        QVBoxLayout* halves[2] = {new QVBoxLayout, new QVBoxLayout};
        columns->addLayout(halves[0], 1);
        columns->addLayout(halves[1], 1);
        scroller->setWidget(page);
        TabStrip1->addTab(scroller, tabs[i]);
        // Counts every entry of the page, controls inside frames and hidden ones included.
        const auto onPage =
            std::count_if(all.begin(), all.end(), [&](const OptionControl& c) { return c.page == i + 1; });
        int placed = 0;
        int column = 0;
        for (const OptionControl& c : all) {
            if (c.page != i + 1)
                continue;
            // Only a loose control or a frame can start the second column, so a frame's controls
            // stay with it. With 10 entries, a first frame holding 5 makes 6 placed; the next
            // loose one finds 12 >= 10 and goes to the right. The column never moves back.
            if (c.frame.isEmpty() && placed * 2 >= onPage)
                column = 1;
            ++placed;
            QWidget* widget = MakeControl(c.name);
            (c.frame.isEmpty() ? halves[column] : frames.value(c.frame))->addWidget(widget);
            // The frame gets its layout as soon as it is made, ready for the entries that follow
            // it.
            if (c.kind == OptionKind::kFrame)
                frames.insert(c.name, new QVBoxLayout(widget));
        }
        // The stretch takes up the spare height, so the shorter column keeps its controls at the
        // top.
        halves[0]->addStretch();
        halves[1]->addStretch();
    }
}

QWidget* frmCompetitionOptions::MakeControl(const QString& name)
{
    // Used while the widget is made; the handlers below keep the name instead and go back to the
    // state with it.
    const OptionControl& c = state_[name];
    QWidget* widget = nullptr;
    switch (c.kind) {
    case OptionKind::kFrame:
        widget = new QGroupBox;
        break;
    case OptionKind::kLabel: {
        auto* label = new QLabel;
        // Decided once from the first caption; a later caption set by ShowControl does not change
        // the wrapping.
        label->setWordWrap(c.caption.size() > 50);
        // Keeps a caption that looks like markup from being shown as rich text.
        label->setTextFormat(Qt::PlainText);
        widget = label;
        break;
    }
    // A box or button is heard as it changes, not as it is clicked: a click, Space and
    // a screen reader's action all change it, and the window's own refresh is passed
    // over (Run).
    case OptionKind::kCheck: {
        auto* box = new QCheckBox;
        connect(box, &QCheckBox::toggled, this, [this, name](bool on) { Run([&] { state_.SetChecked(name, on); }); });
        widget = box;
        break;
    }
    case OptionKind::kToggle: {
        auto* button = new QPushButton;
        button->setCheckable(true);
        connect(button, &QPushButton::toggled, this,
                [this, name](bool on) { Run([&] { state_.SetChecked(name, on); }); });
        widget = button;
        break;
    }
    case OptionKind::kOption: {
        auto* button = new QRadioButton;
        // The state decides which options exclude one another. With Qt's own exclusion, buttons in
        // the same frame would switch each other off, and the refresh could not clear a chosen one
        // by itself.
        button->setAutoExclusive(false);
        // An option is only chosen; one turned off is shown chosen again by the refresh.
        connect(button, &QRadioButton::toggled, this, [this, name](bool on) {
            Run([&] {
                if (on)
                    state_.Choose(name);
            });
        });
        widget = button;
        break;
    }
    case OptionKind::kSpin: {
        auto* spin = new CountSpin;
        // Set before the signal is connected, since fitting the value into the range may change it
        // and must not reach the state.
        spin->setRange(c.minimum, c.maximum);
        connect(spin, &QSpinBox::valueChanged, this, [this, name](int value) {
            if (!refreshing_)
                Run([&] { state_.SetValue(name, value); });
        });
        // A text that leaves the value unchanged sends no valueChanged, so OK would not be checked
        // again without this signal.
        connect(spin, &CountSpin::readingShown, this, [this] { GreyOk(); });
        widget = spin;
        typed_ << spin;
        break;
    }
    case OptionKind::kText: {
        auto* box = new QLineEdit;
        // Every change of the text is taken, however it came (typed, pasted, or set by an
        // assistive tool); the window's own refresh is not (Run skips it).
        connect(box, &QLineEdit::textChanged, this,
                [this, name](const QString& text) { Run([&] { state_.SetText(name, text); }); });
        widget = box;
        typed_ << box;
        break;
    }
    case OptionKind::kButton: {
        auto* button = new QPushButton;
        // Leaves Enter to the OK button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, name] { Run([&] { state_.Press(name); }); });
        widget = button;
        break;
    }
    case OptionKind::kList: {
        auto* list = new QComboBox;
        // activated comes from a choice by the user, not from the refilling in ShowControl, and it
        // also comes when the same entry is picked again.
        connect(list, &QComboBox::activated, this,
                [this, name](int index) { Run([&] { state_.Select(name, index); }); });
        widget = list;
        break;
    }
    }
    widget->setObjectName(name);
    // The map is how ShowControl and Control() find the widget, so table names must be unique.
    widgets_.insert(name, widget);
    return widget;
}

// Drops signals sent during a refresh. The refresh follows once the guarded call returns, so a
// widget whose change the state did not take goes back to the state's value.
template <class F>
void frmCompetitionOptions::Run(F&& change)
{
    if (refreshing_)
        return;
    RunGuarded(prompter_, kTitle, std::forward<F>(change));
    Refresh();
}

void frmCompetitionOptions::Refresh()
{
    // Held until the tab is set too, as setCurrentIndex sends currentChanged.
    refreshing_ = true;
    for (const OptionControl& c : state_.Controls().all())
        ShowControl(c.name);
    TabStrip1->setCurrentIndex(state_.CurrentPage - 1);
    refreshing_ = false;
    // Needs the refusals that ShowControl has just put on the boxes.
    GreyOk();
}

void frmCompetitionOptions::GreyOk()
{
    GreyWhileRefused(*OK, typed_);
}

// Writes one table entry to its widget. Visibility, enabling and tooltip are common to all kinds;
// the rest depends on the widget's class. Check boxes, toggles, options and plain buttons share
// one branch, as all are QAbstractButton.
void frmCompetitionOptions::ShowControl(const QString& name)
{
    const OptionControl& c = state_[name];
    QWidget* widget = widgets_.value(name);
    widget->setHidden(!c.visible);
    widget->setEnabled(c.enabled);
    widget->setToolTip(c.enabled ? QString() : GreyedReason(name));
    if (auto* frame = As<QGroupBox>(widget)) {
        frame->setTitle(c.caption);
    } else if (auto* label = As<QLabel>(widget)) {
        label->setText(c.caption);
        // A negative colour means the label has no background of its own.
        label->setAutoFillBackground(c.backColour >= 0);
        if (c.backColour >= 0) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(c.backColour)));
            palette.setColor(QPalette::WindowText, c.whiteText ? Qt::white : Qt::black);
            label->setPalette(palette);
        }
    } else if (auto* button = As<QAbstractButton>(widget)) {
        button->setText(c.caption);
        // Has no effect on a plain push button, which is not checkable.
        button->setChecked(c.checked);
    } else if (auto* spin = As<CountSpin>(widget)) {
        // A refused text stays shown until the value changes.
        const bool refused = !FigureRefusal(*spin).isEmpty();
        // Setting the value rewrites the text. With 12 held and a refused text typed, an unchanged
        // 12 is not set again, so the text can be corrected; a new value of 15 replaces it.
        if (spin->value() != c.value || !refused)
            spin->setValue(c.value);
        // refused was read before setValue, so this clears an old reason once the text matches the
        // value again.
        if (refused && spin->cleanText() == QString::number(c.value))
            ShowFigureReading(*spin, QString());
    } else if (auto* box = As<QLineEdit>(widget)) {
        // setText moves the caret to the end, so writing the same text back would disturb typing
        // in the middle of it.
        if (box->text() != c.text)
            box->setText(c.text);
        SetFigureKind(*box, c.numeric ? figurekind::kCount : figurekind::kText);
        if (c.refusal != FigureRefusal(*box))
            ShowFigureReading(*box, c.refusal);
        // A greyed text box is made read-only and enabled again, against the general setEnabled
        // above, so its text can still be selected and copied.
        box->setReadOnly(!c.enabled);
        box->setEnabled(true);
    } else if (auto* list = As<QComboBox>(widget)) {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        // Refilled only when the choices differ. The index is set afterwards because clearing the
        // list loses it.
        if (shown != c.items) {
            list->clear();
            list->addItems(c.items);
        }
        list->setCurrentIndex(c.current);
    }
}

void frmCompetitionOptions::OK_Click()
{
    // Stays false unless ClickOK reports success; the window then stays open and Refresh shows
    // what the state now holds.
    bool stored = false;
    RunGuarded(prompter_, kTitle, [&] { stored = state_.ClickOK(); });
    if (stored) {
        accept();
        return;
    }
    Refresh();
}

void frmCompetitionOptions::Cancel_Click()
{
    // Unlike OK, the outcome is not looked at: the window closes once the guarded call returns.
    RunGuarded(prompter_, kTitle, [&] { state_.ClickCancel(); });
    QDialog::reject();
}

}  // namespace qm

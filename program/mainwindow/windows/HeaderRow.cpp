/*
 * Shows the state's header controls as a row of widgets and passes the director's input back to
 * them. An input runs through Handle, which calls the header's handler under guard, copies the
 * header back to the widgets with Sync and then emits changed(). The populating flag belongs to
 * the state, not to this row, and while it is set the text and list handlers ignore their signals.
 * The two text boxes report twice: every change as it is typed, and a commit on Enter or on
 * leaving the box.
 */
#include "program/mainwindow/windows/HeaderRow.h"

#include "platform/StoredValues.h"
#include "platform/Guard.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/mainwindow/MainState.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qm {

namespace {

template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* SmallButton(const char* text, const char* name, QWidget* parent)
{
    auto* button = Named(new QPushButton(QString::fromLatin1(text), parent), name);
    // Keeps Enter from pressing one of these buttons when the row stands in a dialog.
    button->setAutoDefault(false);
    // Measured from a fixed text and not from the button's own, so "+" and "-" come out equally
    // wide.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("++")) + 16);
    return button;
}

}  // namespace

HeaderRow::HeaderRow(MainState& state, Prompter& prompter, QWidget* parent)
    : QWidget(parent), state_(state), prompter_(prompter)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    BpsFrame = Named(new QWidget(this), "BpsFrame");
    auto* bpsRow = new QHBoxLayout(BpsFrame);
    bpsRow->setContentsMargins(0, 0, 0, 0);
    bpsPrompt = Named(new QLabel(QStringLiteral("Boards per set:"), BpsFrame), "bpsPrompt");
    bps = Named(new QLineEdit(QStringLiteral("?"), BpsFrame), "bps");
    bps->setFixedWidth(bps->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    bpsPrompt->setBuddy(bps);
    bpsUp = SmallButton("+", "bpsUp", BpsFrame);
    bpsDown = SmallButton("-", "bpsDown", BpsFrame);
    for (QWidget* w : std::initializer_list<QWidget*>{bpsPrompt, bps, bpsUp, bpsDown})
        bpsRow->addWidget(w);

    TotalBoardsFrame = Named(new QWidget(this), "TotalBoardsFrame");
    auto* totalRow = new QHBoxLayout(TotalBoardsFrame);
    totalRow->setContentsMargins(0, 0, 0, 0);
    WhichSection = Named(new QComboBox(TotalBoardsFrame), "WhichSection");
    nmlPrompt = Named(new QLabel(QStringLiteral("Match length:"), TotalBoardsFrame), "nmlPrompt");
    NoOfBoards = Named(new QComboBox(TotalBoardsFrame), "NoOfBoards");
    for (QWidget* w : std::initializer_list<QWidget*>{WhichSection, nmlPrompt, NoOfBoards})
        totalRow->addWidget(w);

    Label1 = Named(new QLabel(QStringLiteral("Competition Date:"), this), "Label1");
    CompetitionDate = Named(new QLineEdit(this), "CompetitionDate");
    CompetitionDate->setFixedWidth(CompetitionDate->fontMetrics().horizontalAdvance(QStringLiteral("Mmm 00, 0000"))
                                   + 16);
    Label1->setBuddy(CompetitionDate);
    dow = Named(new QLabel(this), "dow");
    Earlier = SmallButton("-", "Earlier", this);
    Later = SmallButton("+", "Later", this);

    for (QWidget* w :
         std::initializer_list<QWidget*>{BpsFrame, TotalBoardsFrame, Label1, CompetitionDate, dow, Earlier, Later})
        row->addWidget(w);

    // The lambdas below refer to the state's own header, so the state must outlive this row.
    HeaderControls& h = state_.Header;
    connect(bps, &QLineEdit::textChanged, this, [this, &h](const QString& text) {
        if (h.PopulatingControls())
            return;
        // The caret goes along with the text because the header holds the caret position that Sync
        // puts back.
        Handle(QStringLiteral("Boards per set"), [&] { h.bps_Change(text, bps->cursorPosition()); });
    });
    connect(bpsUp, &QPushButton::clicked, this,
            [this, &h] { Handle(QStringLiteral("Boards per set"), [&] { h.bpsUp_Click(); }); });
    connect(bpsDown, &QPushButton::clicked, this,
            [this, &h] { Handle(QStringLiteral("Boards per set"), [&] { h.bpsDown_Click(); }); });
    connect(CompetitionDate, &QLineEdit::textChanged, this, [this, &h](const QString& text) {
        if (h.PopulatingControls())
            return;
        Handle(QStringLiteral("Competition Date"), [&] { h.CompetitionDate_Change(text); });
    });
    connect(Earlier, &QPushButton::clicked, this,
            [this, &h] { Handle(QStringLiteral("Competition Date"), [&] { h.Earlier_Click(); }); });
    connect(Later, &QPushButton::clicked, this,
            [this, &h] { Handle(QStringLiteral("Competition Date"), [&] { h.Later_Click(); }); });
    // activated reports a choice by the user, not an index set by Sync.
    connect(WhichSection, &QComboBox::activated, this, [this, &h](int index) {
        if (h.PopulatingControls())
            return;
        Handle(QStringLiteral("Section"), [&] {
            // Stored before the call, as WhichSection_Click is given no index.
            h.sectionIndex = index;
            state_.WhichSection_Click();
        });
    });
    connect(NoOfBoards, &QComboBox::activated, this, [this, &h](int index) {
        if (h.PopulatingControls())
            return;
        Handle(QStringLiteral("Number of boards"), [&] { h.NoOfBoards_Click(index); });
    });
    // Enter reads the box as leaving it does.
    connect(bps, &QLineEdit::returnPressed, this,
            [this, &h] { Handle(QStringLiteral("Boards per set"), [&] { h.bps_Commit(); }); });
    connect(CompetitionDate, &QLineEdit::returnPressed, this,
            [this, &h] { Handle(QStringLiteral("Competition Date"), [&] { h.CompetitionDate_LostFocus(); }); });
    SetFigureKind(*bps, figurekind::kCount);
    SetFigureKind(*CompetitionDate, figurekind::kDate);
    // The filter is how the row learns that a box gains or loses the focus; line edits have no
    // signal for gaining it.
    bps->installEventFilter(this);
    CompetitionDate->installEventFilter(this);
    Sync();
    // Set after the first Sync, so that the first filling of both lists skips the size policy in
    // Refill.
    filled_ = true;
}

void HeaderRow::Refill(QComboBox& list)
{
    // Each list is as wide as its longest choice, not as wide as the choices it first
    // showed: once it may have been measured, it follows its choices. Its first choices,
    // put in before anything measures it, need nothing of the kind, so the start does
    // not build the list's drop-down, which following its choices needs.
    if (filled_)
        list.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list.clear();
}

// The widgets are brought into line before changed() goes out, so a listener finds them agreeing
// with the header. The signal is sent after each handled input, even one that altered nothing.
template <class F>
void HeaderRow::Handle(const QString& title, F&& body)
{
    RunGuarded(prompter_, title, std::forward<F>(body));
    Sync();
    emit changed();
}

bool HeaderRow::eventFilter(QObject* watched, QEvent* event)
{
    // Switching to another window or opening a popup, such as the box's own context menu, is not
    // leaving the box: the entry is unfinished and must not be committed yet.
    const auto leaving = [event] {
        return event->type() == QEvent::FocusOut
               && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
               && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    };
    // The whole text is selected on entry, so typing replaces what is there, such as the starting
    // "?".
    if (watched == bps && event->type() == QEvent::FocusIn)
        bps->selectAll();
    else if (watched == bps && leaving())
        Handle(QStringLiteral("Boards per set"), [this] { state_.Header.bps_Commit(); });
    else if (watched == CompetitionDate && event->type() == QEvent::FocusOut
             && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason
             && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        Handle(QStringLiteral("Competition Date"), [this] { state_.Header.CompetitionDate_LostFocus(); });
    // The event is not swallowed; the box needs it to draw its caret and keep its own focus state.
    return QWidget::eventFilter(watched, event);
}

// Copies the header to the widgets. Safe to repeat, since texts, lists and indexes are compared
// before they are written.
void HeaderRow::Sync()
{
    HeaderControls& h = state_.Header;
    bool& populating = h.PopulatingControls();
    // The old value is put back at the end instead of false, so a Sync run while the state is
    // already populating does not end that early.
    const bool was = populating;
    populating = true;
    // Writing the text moves the caret to the end, so it is written only when it differs, and the
    // header's caret position is then restored.
    if (bps->text() != h.bpsText) {
        bps->setText(h.bpsText);
        bps->setCursorPosition(h.bpsCaret);
    }
    if (CompetitionDate->text() != h.dateText)
        CompetitionDate->setText(h.dateText);
    ShowFigureReading(*bps, h.bpsRefusal);
    ShowFigureReading(*CompetitionDate, h.dateRefusal);
    dow->setText(h.dowText);
    Earlier->setVisible(h.dayButtonsVisible);
    Later->setVisible(h.dayButtonsVisible);
    // One flag both hides the day buttons and greys them with a reason.
    const QString noDate = h.dayButtonsVisible ? QString() : QStringLiteral("Type a date that reads first.");
    EnableOrSayWhy(*Earlier, noDate);
    EnableOrSayWhy(*Later, noDate);
    BpsFrame->setVisible(h.BpsFrameVisible);
    TotalBoardsFrame->setVisible(h.TotalBoardsFrameVisible);

    QStringList entries;
    for (int i = 0; i < WhichSection->count(); ++i)
        entries << WhichSection->itemText(i);
    // An unchanged list is left alone, so its entries are not rebuilt after every keystroke in the
    // boxes.
    if (entries != h.sectionEntries) {
        Refill(*WhichSection);
        WhichSection->addItems(h.sectionEntries);
    }
    // Follows the refill, which leaves the first entry selected whatever the header holds.
    if (WhichSection->currentIndex() != h.sectionIndex)
        WhichSection->setCurrentIndex(h.sectionIndex);
    WhichSection->setVisible(h.sectionSelectorVisible);
    nmlPrompt->setVisible(h.nmlPromptVisible);

    // The counts are compared first, so the loop below never reads past the header's items; it
    // stops at the first difference.
    bool same = NoOfBoards->count() == static_cast<int>(h.NoOfBoards.items.size());
    for (int i = 0; same && i < NoOfBoards->count(); ++i) {
        const BoardCountItem& item = h.NoOfBoards.items[static_cast<size_t>(i)];
        // Text and number must both match: an entry with the same text but another number behind
        // it also has the list rebuilt.
        same = NoOfBoards->itemText(i) == item.text && StoredInt(NoOfBoards->itemData(i)) == item.data;
    }
    if (!same) {
        Refill(*NoOfBoards);
        for (const BoardCountItem& item : h.NoOfBoards.items)
            NoOfBoards->addItem(item.text, item.data);
    }
    // Compared after any refill, for the same reason as the section's index.
    if (NoOfBoards->currentIndex() != h.NoOfBoards.selected)
        NoOfBoards->setCurrentIndex(h.NoOfBoards.selected);
    populating = was;
}

}  // namespace qm

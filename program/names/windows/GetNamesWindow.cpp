/*
 * Enters competitors' names through a window that keeps almost no state of its own. User actions
 * go through Command, which runs one call on state_ under RunGuarded and then has Show redraw the
 * widgets from what state_ now holds. While Show writes, updating_ is up, so the change signals it
 * sets off are not taken for the user's typing. The picker is the costly part and is refilled only
 * when state_ reports a new generation of its contents. Build must come before Connect, and
 * Initialise must run before the window has anything to show.
 */
#include "program/names/windows/GetNamesWindow.h"

#include "components/namepicker/NamePicker.h"
#include "platform/Guard.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/foundation/windows/LineEditBox.h"
#include "program/names/windows/LetteredPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace qm {

namespace {

// Handed to RunGuarded with each command; the window's own title comes from state_.Caption() in
// Show.
const QString kGetNamesWindowTitle = QStringLiteral("Player Names");

QLineEdit* NamedEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton* PlainButton(QWidget* parent, const QString& name, const QString& caption)
{
    QPushButton* button = NamedButton(parent, name, caption);
    button->setAutoDefault(false);  // Enter belongs to the boxes and the picker
    return button;
}

}  // namespace

// Connect uses the widgets that Build makes, so the two cannot change places. The boxes and lists
// stay unfilled until Initialise runs the first command.
GetNames::GetNames(cResult& result, Membership& membership, Prompter& prompter, PlayerNamePushes& pushes,
                   QWidget* parent)
    : QDialog(parent), state_(result, membership, prompter, pushes), prompter_(prompter), membership_(membership)
{
    setObjectName(QStringLiteral("GetNames"));
    Build();
    Connect();
}

void GetNames::Build()
{
    InvolvedCaption = NamedLabel(this, QStringLiteral("InvolvedCaption"), QString());
    Involved = new QListWidget(this);
    Involved->setObjectName(QStringLiteral("Involved"));
    Involved->setFont(QFont(QStringLiteral("Monospace")));
    MoveUp = PlainButton(this, QStringLiteral("MoveUp"), QStringLiteral("Move &Up"));
    MoveDown = PlainButton(this, QStringLiteral("MoveDown"), QStringLiteral("Move Do&wn"));
    auto* involvedPanel = new QWidget(this);
    involvedPanel->setObjectName(QStringLiteral("InvolvedPanel"));
    auto* left = new QVBoxLayout(involvedPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(InvolvedCaption);
    left->addWidget(Involved, 1);
    auto* moves = new QHBoxLayout;
    moves->addWidget(MoveUp);
    moves->addWidget(MoveDown);
    left->addLayout(moves);

    PairNo = NamedEdit(this, QStringLiteral("PairNo"));
    PoleReminder = NamedLabel(this, QStringLiteral("PoleReminder"), QString());
    NamesCaption = NamedLabel(this, QStringLiteral("NamesCaption"), QString());
    Names = NamedEdit(this, QStringLiteral("Names"));
    // The second name box sits in a panel of its own, so that Show can hide the whole panel when
    // the event is for individuals.
    Player2Panel = new QWidget(this);
    Player2Panel->setObjectName(QStringLiteral("Player2Panel"));
    Player2Name = NamedEdit(Player2Panel, QStringLiteral("Player2Name"));
    SetFigureKind(*Names, figurekind::kText);
    SetFigureKind(*Player2Name, figurekind::kText);
    auto* p2 = new QVBoxLayout(Player2Panel);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->addWidget(Player2Name);
    NameFormatOverride = new QComboBox(this);
    NameFormatOverride->setObjectName(QStringLiteral("NameFormatOverride"));
    // FormatChosen receives the row chosen here and Show puts FormatIndex back as a row, so the
    // rows must stay in the order of NameFormatChoices().
    for (const NameFormatChoice& choice : NameFormatChoices())
        NameFormatOverride->addItem(choice.text, choice.code);
    // The box has no caption of its own; lbRegular beside it supplies the words, so Show has to
    // hide and grey the two together.
    MakeRegular = new QCheckBox(this);
    MakeRegular->setObjectName(QStringLiteral("MakeRegular"));
    lbRegular = NamedLabel(this, QStringLiteral("lbRegular"), QStringLiteral("Regular partnership"));
    Add = PlainButton(this, QStringLiteral("Add"), QStringLiteral("&Add"));
    Delete = PlainButton(this, QStringLiteral("Delete"), QStringLiteral("De&lete"));
    Done = PlainButton(this, QStringLiteral("Done"), QStringLiteral("Done"));
    Cancel = PlainButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    lDatabaseActive =
        NamedLabel(this, QStringLiteral("lDatabaseActive"), QStringLiteral("Club Membership Database Active!"));
    auto* middle = new QVBoxLayout;
    auto* number = new QHBoxLayout;
    number->addWidget(PairNo);
    number->addWidget(PoleReminder);
    middle->addLayout(number);
    middle->addWidget(NamesCaption);
    middle->addWidget(Names);
    middle->addWidget(Player2Panel);
    middle->addWidget(NameFormatOverride);
    auto* regular = new QHBoxLayout;
    regular->addWidget(MakeRegular);
    regular->addWidget(lbRegular, 1);
    middle->addLayout(regular);
    for (QPushButton* b : {Add, Delete, Done, Cancel})
        middle->addWidget(b);
    middle->addWidget(lDatabaseActive);
    middle->addStretch(1);

    KnownPrompt = NamedLabel(this, QStringLiteral("KnownPrompt"), QString());
    const LetteredPicker picker = MakeLetteredPicker(this, QStringLiteral("KnownList"), QSize(240, 240));
    Letter = picker.letters;
    KnownList = picker.picker;
    cbDuplicates = new QCheckBox(QStringLiteral("Include duplicates"), this);
    cbDuplicates->setObjectName(QStringLiteral("cbDuplicates"));
    auto* rightPanel = new QWidget(this);
    rightPanel->setObjectName(QStringLiteral("RightPanel"));
    auto* right = new QVBoxLayout(rightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(KnownPrompt);
    right->addWidget(Letter);
    right->addWidget(KnownList, 1);
    right->addWidget(cbDuplicates);

    // Extra width goes one third to the list, two thirds to the picker.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(involvedPanel, 1);
    layout->addLayout(middle);
    layout->addWidget(rightPanel, 2);
}

void GetNames::Connect()
{
    // Each box is taken however its text changes (typed, pasted, or set by an assistive
    // tool); the window's own fillings and tidyings are not (updating_).
    connect(PairNo, &QLineEdit::textChanged, this,
            [this](const QString& text) { Command(kGetNamesWindowTitle, [&] { state_.NumberTyped(text); }); });
    SetFigureKind(*PairNo, figurekind::kCompetitor);
    // The reason for a refused number is painted when the box is committed, not at each key, so a
    // number half typed is not marked. This goes round Command, so no redraw follows it.
    OnFigureCommit(*PairNo, *this, [this] { ShowFigureReading(*PairNo, state_.NumberRefusal()); });
    connect(Names, &QLineEdit::textChanged, this, [this] { NameEdited(1); });
    connect(Player2Name, &QLineEdit::textChanged, this, [this] { NameEdited(2); });
    // Enter in either name box makes the same call as the Add button. It goes straight to
    // state_.Add(), so the greying of that button does not hold it back.
    connect(Names, &QLineEdit::returnPressed, this, [this] { Command(kGetNamesWindowTitle, [&] { state_.Add(); }); });
    connect(Player2Name, &QLineEdit::returnPressed, this,
            [this] { Command(kGetNamesWindowTitle, [&] { state_.Add(); }); });
    // The click signal is used because ShowList sets the current row itself, and a current-row
    // signal would take that for a choice. Moving along the list with the arrow keys therefore
    // does not reach LineClicked.
    connect(Involved, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        Command(kGetNamesWindowTitle, [&] { state_.LineClicked(Involved->row(item)); });
    });
    connect(KnownList, &NamePicker::PlayerClicked, this, [this](const QString& name, int id, double par) {
        Command(kGetNamesWindowTitle, [&] { state_.FillFromPlayer(name, id, par); });
    });
    connect(KnownList, &NamePicker::PlayerChosen, this, [this](const QString& name, int id, double par) {
        Command(kGetNamesWindowTitle, [&] { state_.PlayerChosen(name, id, par); });
    });
    // For a pair only the two ids and the two names are passed on; the pair's joint text and par
    // score are dropped.
    connect(KnownList, &NamePicker::PairClicked, this,
            [this](const QString&, int id1, const QString& name1, int id2, const QString& name2, double) {
                Command(kGetNamesWindowTitle, [&] { state_.FillFromPair(id1, name1, id2, name2); });
            });
    connect(KnownList, &NamePicker::PairChosen, this,
            [this](const QString&, int id1, const QString& name1, int id2, const QString& name2, double) {
                Command(kGetNamesWindowTitle, [&] { state_.PairChosen(id1, name1, id2, name2); });
            });
    connect(Add, &QPushButton::clicked, this, [this] { Command(kGetNamesWindowTitle, [&] { state_.Add(); }); });
    connect(Delete, &QPushButton::clicked, this, [this] { Command(kGetNamesWindowTitle, [&] { state_.Delete(); }); });
    connect(MoveUp, &QPushButton::clicked, this, [this] { Command(kGetNamesWindowTitle, [&] { state_.MoveUp(); }); });
    connect(MoveDown, &QPushButton::clicked, this,
            [this] { Command(kGetNamesWindowTitle, [&] { state_.MoveDown(); }); });
    // activated comes only from the user's choice, so Show can call setCurrentIndex without
    // starting a command. The two check boxes below use clicked for the same reason: setChecked
    // does not raise it.
    connect(NameFormatOverride, &QComboBox::activated, this,
            [this](int index) { Command(kGetNamesWindowTitle, [&] { state_.FormatChosen(index); }); });
    connect(MakeRegular, &QCheckBox::clicked, this,
            [this](bool checked) { Command(kGetNamesWindowTitle, [&] { state_.RegularClicked(checked); }); });
    connect(cbDuplicates, &QCheckBox::clicked, this,
            [this](bool checked) { Command(kGetNamesWindowTitle, [&] { state_.SetIncludeDuplicates(checked); }); });
    // The answer is kept in close and acted on after Command has finished its redraw. It starts as
    // false, so if state_.Done() throws, the window stays open.
    connect(Done, &QPushButton::clicked, this, [this] {
        bool close = false;
        Command(kGetNamesWindowTitle, [&] { close = state_.Done(); });
        if (close)
            accept();
    });
    // Cancel makes no call on state_, so it takes back nothing that earlier commands did.
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget* w : std::initializer_list<QWidget*>{Names, Player2Name, KnownList, Involved})
        w->installEventFilter(this);
}

// Signals raised while Show fills the widgets come back here and are dropped; without that test
// each fill would start another command and another Show. The redraw comes after the guarded call,
// so the widgets show whatever state_ was left with. The template is defined in this source, and
// so can be used only here.
template <class F>
void GetNames::Command(const QString& title, F&& f)
{
    if (updating_)
        return;
    RunGuarded(prompter_, title, std::forward<F>(f));
    Show();
}

// Going through Command gives the window its first Show. pickerGeneration_ starts at -1, so a
// generation of 0 or more makes that Show fill the picker too.
void GetNames::Initialise()
{
    Command(kGetNamesWindowTitle, [&] { state_.Initialise(); });
}

void GetNames::NameEdited(int box)
{
    // Command has the same test, but the tidying and the picker's selection below lie outside it.
    // Without this one, Show's own filling of a name box would move the picker's selection.
    if (updating_)
        return;
    QLineEdit* edit = box == 2 ? Player2Name : Names;
    LineEditBox tidy(edit);
    // Tidying may rewrite the box and so raise textChanged again from inside this handler;
    // updating_ makes that inner call return at once.
    updating_ = true;
    TidyPairNamesBox(tidy);
    updating_ = false;
    // Read after the tidying, so state_ receives the text as the box now shows it, and copied
    // because the Show that follows may set the box again.
    const QString text = edit->text();
    Command(kGetNamesWindowTitle, [&] { state_.NameTyped(box, text); });
    // Done after Command, since its Show may refill the picker and lose the selection. Empty text
    // leaves the selection alone.
    if (!text.isEmpty())
        KnownList->SelectFirstStarting(text);
}

// Does for Enter what the picker's signals do for the mouse. The entry's data are copied out
// before Command runs, because the redraw may refill the picker and then the index would no longer
// mean the same entry. With nothing selected it does nothing.
void GetNames::TakePickerSelection()
{
    const int index = KnownList->SelectedItem();
    if (index < 0)
        return;
    const qint32 id = KnownList->MemberID(index);
    if (KnownList->IsPair(index)) {
        // A pair fills both places at once, so it goes directly to PairChosen. The picker is asked
        // here only for the two ids; the names are looked up from them in state_.
        const qint32 partner = KnownList->PartnerID(index);
        Command(kGetNamesWindowTitle,
                [&] { state_.PairChosen(id, state_.PickerName(id), partner, state_.PickerName(partner)); });
        return;
    }
    const QString name = KnownList->Text(index);
    const double par = KnownList->ParScore(index);
    // A click's fill, and the store when that completes the competitor.
    if (state_.Individual() || state_.ActiveBox == 2)
        Command(kGetNamesWindowTitle, [&] { state_.PlayerChosen(name, id, par); });
    else
        Command(kGetNamesWindowTitle, [&] { state_.FillFromPlayer(name, id, par); });
}

// Returning true keeps a key from the widget and from the dialog; everything else goes on to the
// base class, including the focus events noted here. Entering a name box tells state_ which box is
// active, and only the two backgrounds are redrawn, not the whole window.
bool GetNames::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == Names || watched == Player2Name)) {
        state_.EnterBox(watched == Names ? 1 : 2);
        ShowActiveBox();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if ((watched == Names || watched == Player2Name) && key == Qt::Key_Down) {
            KnownList->setFocus();
            return true;
        }
        if (watched == KnownList && enter) {
            TakePickerSelection();
            return true;
        }
        // Without a current row the key is passed on unhandled, so state_.DeleteKey() is called
        // only when the list has a row to act on.
        if (watched == Involved && key == Qt::Key_Delete && Involved->currentRow() >= 0) {
            Command(kGetNamesWindowTitle, [&] { state_.DeleteKey(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GetNames::SetBoxText(QLineEdit* box, const QString& text)
{
    // setText moves the cursor to the end and clears the undo history even when the text is the
    // same. As Show runs after each key typed, writing regardless would throw the cursor out of
    // the middle of a name.
    if (box->text() != text)
        box->setText(text);
}

namespace {

// The picker's own order: letters without regard to case, then the characters'
// codes. Filled in that order, each entry goes in at the end of the picker's list.
QString PickerSortKey(const QString& text)
{
    QString key = text;
    // Only A to Z are folded, by adding 32 to the code: "McKay" becomes "mckay". An accented
    // capital such as É keeps its code, 201, and so sorts after z, which is 122.
    for (QChar& c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

}  // namespace

void GetNames::FillKnownList()
{
    // Noted before the contents are read, so that if the generation moves on during the reading,
    // the next Show sees a difference and fills again.
    pickerGeneration_ = state_.PickerGeneration();
    const PickerContents contents = state_.KnownList();
    // Players (index from 0) and pairs (index from the players' count) in the picker's order.
    std::vector<std::pair<QString, size_t>> order;
    order.reserve(contents.players.size() + contents.pairs.size());
    // One number tells both the kind and the place. With 3 players and 2 pairs, 0 to 2 are players
    // and 3 and 4 are pairs, so 4 leads back to pairs[4 - 3], the second pair.
    for (size_t i = 0; i < contents.players.size(); ++i)
        order.emplace_back(PickerSortKey(contents.players[i].name), i);
    for (size_t i = 0; i < contents.pairs.size(); ++i)
        order.emplace_back(PickerSortKey(contents.pairs[i].pairName), contents.players.size() + i);
    // The sort is stable and players were put in first, so where two keys are equal a player comes
    // before a pair, and entries of one kind keep the order state_ gave them.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Painting is held off until the list is complete, so that it is not redrawn for each entry
    // added.
    KnownList->setUpdatesEnabled(false);
    KnownList->Clear();
    for (const auto& [key, index] : order) {
        if (index < contents.players.size()) {
            const PickerPlayer& p = contents.players[index];
            KnownList->AddPlayer(p.name, p.id, p.parScore);
        } else {
            const PickerPair& p = contents.pairs[index - contents.players.size()];
            KnownList->AddPair(p.pairName, p.id1, p.name1, p.id2, p.name2, p.parScore);
        }
    }
    KnownList->setUpdatesEnabled(true);
}

// Row i must show line i, because a click passes the row number to LineClicked. Rows are rewritten
// in place and only the difference is added or removed: with 5 rows and 3 lines, rows 0 to 2 get
// new text, then rows 4 and 3 go.
void GetNames::ShowList()
{
    const std::vector<NamesEntryLine> lines = state_.Lines();
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        const NamesEntryLine& line = lines[static_cast<size_t>(i)];
        QListWidgetItem* item = Involved->item(i);
        if (!item)
            item = new QListWidgetItem(Involved);
        item->setText(line.text);
        item->setToolTip(line.text);
        item->setData(Qt::UserRole, line.number);
    }
    // takeItem hands the item over to the caller, so it has to be deleted here.
    while (Involved->count() > count)
        delete Involved->takeItem(Involved->count() - 1);
    FitListToLines();
    if (state_.SelectedLine >= 0 && state_.SelectedLine < count)
        Involved->setCurrentRow(state_.SelectedLine);
    else
        Involved->clearSelection();
}

void GetNames::FitListToLines()
{
    // Wide enough for its longest line beside a scroll bar, up to half the screen;
    // a longer line is still seen whole in its tip. Fitted as the window opens, not
    // while it shows: a longer name entered would move the boxes and the picker under
    // the director's hands.
    if (isVisible())
        return;
    // A negative hint counts as 0. For a longest line of 300 pixels, a frame of 1 and a scroll bar
    // of 16, the width is 300 + 2 + 16 = 318; on a screen 1000 wide it could be no more than 500.
    const int lines = Involved->sizeHintForColumn(0);
    int width = std::max(lines, 0) + 2 * Involved->frameWidth() + Involved->verticalScrollBar()->sizeHint().width();
    if (const QScreen* shown = screen())
        width = std::min(width, shown->availableGeometry().width() / 2);
    // The minimum is only ever raised, so a later fit with shorter lines does not narrow the list.
    if (width > Involved->minimumWidth())
        Involved->setMinimumWidth(width);
}

void GetNames::ShowActiveBox()
{
    // The active name box white, the other light grey.
    if (state_.Individual())
        return;
    const QString white = QStringLiteral("QLineEdit { background: #FFFFFF }");
    const QString grey = QStringLiteral("QLineEdit { background: #E0E0E0 }");
    const bool second = state_.ActiveBox == 2;
    Names->setStyleSheet(second ? grey : white);
    Player2Name->setStyleSheet(second ? white : grey);
}

// Writes the state into the widgets, with updating_ up from the first line to the last. Focus is
// dealt with at the end, when the boxes have their text and are shown or hidden as they should be.
void GetNames::Show()
{
    updating_ = true;
    setWindowTitle(state_.Caption());
    const bool individual = state_.Individual();
    const bool database = state_.DatabaseMode();
    Player2Panel->setVisible(!individual);
    MakeRegular->setVisible(database);
    lbRegular->setVisible(database);
    lDatabaseActive->setVisible(database);
    PoleReminder->setText(state_.PoleReminder());
    NamesCaption->setText(state_.NamesCaption());
    KnownPrompt->setText(state_.KnownPrompt());
    InvolvedCaption->setText(state_.ListCaption());
    Done->setText(state_.DoneCaption());
    cbDuplicates->setChecked(state_.IncludeDuplicates());
    // Refilling at each command would be slow in a large club and would lose the picker's
    // selection, so it waits for a new generation.
    if (pickerGeneration_ != state_.PickerGeneration())
        FillKnownList();
    SetBoxText(PairNo, state_.PairNo);
    // A refusal shown stays until the number is mended; a number put in by a click reads.
    if (!FigureRefusal(*PairNo).isEmpty())
        ShowFigureReading(*PairNo, state_.NumberRefusal());
    SetBoxText(Names, state_.Name1);
    SetBoxText(Player2Name, state_.Name2);
    NameFormatOverride->setCurrentIndex(state_.FormatIndex);
    ShowList();
    const QString who = individual ? QStringLiteral("player") : QStringLiteral("pair");
    EnableOrSayWhy(*Add, state_.AddEnabled() ? QString()
                                             : QStringLiteral("Type the number of a %1 in this event first.").arg(who));
    EnableOrSayWhy(*Delete,
                   state_.DeleteEnabled()
                       ? QString()
                       : QStringLiteral("Nothing to delete: type the number of a %1 with names first.").arg(who));
    MakeRegular->setChecked(state_.RegularChecked());
    EnableOrSayWhy(*MakeRegular,
                   state_.RegularEnabled()
                       ? QString()
                       : QStringLiteral("Only for a pair whose two players are both in the membership list."));
    lbRegular->setEnabled(state_.RegularEnabled());
    ShowActiveBox();
    // The wish for focus holds for one redraw. It is cleared before setFocus, because that call
    // can come back through eventFilter into state_.EnterBox, and because a wish left standing
    // would pull the focus back at the next Show.
    const NamesEntry::Focus focus = state_.focus;
    state_.focus = NamesEntry::Focus::kNone;
    // The box taken up is selected whole, so typing replaces what it holds.
    QLineEdit* next = focus == NamesEntry::Focus::kNames     ? Names
                      : focus == NamesEntry::Focus::kPlayer2 ? Player2Name
                                                             : nullptr;
    if (next) {
        next->setFocus();
        next->selectAll();
    }
    updating_ = false;
}

}  // namespace qm

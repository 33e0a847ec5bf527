/*
 * Draws the state of review_ as a grid with one row a competitor, and turns menu choices and
 * presses into calls on it. The window keeps no identities itself: a change goes to review_
 * through Command, which then redraws the rows and the duplicate check. MenuFor notes the row and
 * player the menu was opened for, and the menu's actions read that note later, so it has to run
 * before the menu is shown. Initialise fills review_ and sizes the grid, and is needed before
 * anything else here has rows to work on.
 */
#include "program/names/windows/DbNamesUpdateWindow.h"

#include "platform/Guard.h"
#include "platform/ui/DialogRunner.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/names/windows/ChooseMemberWindow.h"

#include <QContextMenuEvent>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

const QString kDbNamesUpdateWindowTitle = QStringLiteral("Verify Membership Information");
// Marks a cell of the regular column that a press does not change; white marks one that it does.
const QColor kGrey(0xE0, 0xE0, 0xE0);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kLightYellow(0xFF, 0xFF, 0xC0);  // BGR C0FFFF

// Gives the cell's item, making it on first use, since a table returns null for a cell never set.
// The flags leave out editing, and the table owns the item once it is set.
QTableWidgetItem* Cell(QTableWidget* grid, int row, int column)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    return item;
}

}  // namespace

// review_ is built from the constructor's parameters, not from the reference members, which are
// declared after it and so are not yet bound at that point.
frmDbNamesUpdate::frmDbNamesUpdate(cResult& result, Membership& membership, Prompter& prompter, DialogRunner& dialogs,
                                   QWidget* parent)
    : QDialog(parent), review_(result, membership, prompter), membership_(membership), prompter_(prompter),
      dialogs_(dialogs)
{
    setObjectName(QStringLiteral("frmDbNamesUpdate"));
    setWindowTitle(kDbNamesUpdateWindowTitle);
    NonMemberGrid = new QTableWidget(this);
    SetTabStops(*NonMemberGrid, TabStops::EachCell);
    NonMemberGrid->setObjectName(QStringLiteral("NonMemberGrid"));
    NonMemberGrid->verticalHeader()->hide();
    NonMemberGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NonMemberGrid->setMinimumSize(640, 240);
    // Mouse presses reach the viewport while key-driven menu events reach the grid itself, so
    // eventFilter has to watch both.
    NonMemberGrid->viewport()->installEventFilter(this);
    // The menu key and Shift+F10 open the current player's menu.
    NonMemberGrid->installEventFilter(this);
    OpenMenuOnShiftF10(*NonMemberGrid);
    const QString quoteRegular = QStringLiteral("\"Regular\"");
    QLabel* bold = NamedLabel(this, QStringLiteral("lBold"),
                              QStringLiteral("Identities most likely to need checking are shown in bold."));
    QLabel* regular = NamedLabel(this, QStringLiteral("lRegular"),
                                 quoteRegular + QStringLiteral(" column shows whether this is a regular pairing."));
    QLabel* rightClick = NamedLabel(this, QStringLiteral("lRightClick"),
                                    QStringLiteral("Right click boxes in \"Suggestion\" or ") + quoteRegular
                                        + QStringLiteral(" column to change settings."));
    lDuplicates = NamedLabel(this, QStringLiteral("lDuplicates"),
                             QStringLiteral("Competitor list contains duplicated members - see highlighted items."));
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);  // Enter takes the dialog's work, whichever button was made first
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lDuplicates, 1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NonMemberGrid, 1);
    for (QLabel* l : {bold, regular, rightClick})
        layout->addWidget(l);
    layout->addLayout(buttons);
    BuildMenu();
    connect(OK, &QPushButton::clicked, this, [this] {
        // Stays false if review_.OK() fails before giving an answer, so the dialog then remains
        // open with its rows redrawn.
        bool close = false;
        Command([&] { close = review_.OK(); });
        if (close)
            accept();
    });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmDbNamesUpdate::BuildMenu()
{
    // One menu serves the whole grid. Its actions take menuRow_ and menuPlayer_ when they are
    // triggered, not when they are connected, so they act on the player of the latest MenuFor.
    mnuFloater = new QMenu(QStringLiteral("Floater"), this);
    // A greyed item shows why on its tip.
    mnuFloater->setToolTipsVisible(true);
    mnuFloater->setObjectName(QStringLiteral("mnuFloater"));
    mnuShowAll = mnuFloater->addAction(QStringLiteral("&Show all matches"));
    mnuShowAllMembers = mnuFloater->addAction(QStringLiteral("Show all &Club Members"));
    mnuAccept = mnuFloater->addAction(QStringLiteral("&Accept"));
    mnuNew = mnuFloater->addAction(QStringLiteral("&New member"));
    mnuGuest = mnuFloater->addAction(QStringLiteral("&Guest"));
    mnuFloater->addSeparator();
    mnuAcceptAll = mnuFloater->addAction(QStringLiteral("Accept A&ll Suggestions"));
    mnuAllNew = mnuFloater->addAction(QStringLiteral("Make &Everyone a New Member"));
    connect(mnuShowAll, &QAction::triggered, this, [this] { ChooseFrom(false); });
    connect(mnuShowAllMembers, &QAction::triggered, this, [this] { ChooseFrom(true); });
    connect(mnuAccept, &QAction::triggered, this, [this] { Command([&] { review_.Accept(menuRow_, menuPlayer_); }); });
    connect(mnuNew, &QAction::triggered, this,
            [this] { Command([&] { review_.SetState(menuRow_, menuPlayer_, IdentityState::kNewMember); }); });
    connect(mnuGuest, &QAction::triggered, this,
            [this] { Command([&] { review_.SetState(menuRow_, menuPlayer_, IdentityState::kGuest); }); });
    connect(mnuAcceptAll, &QAction::triggered, this, [this] { Command([&] { review_.AcceptAll(); }); });
    connect(mnuAllNew, &QAction::triggered, this, [this] { Command([&] { review_.AllNew(); }); });
}

// Runs a change under the guard and then redraws. The redraw stands outside the guarded call, so
// it does not depend on f reaching its end: the grid shows what review_ holds even after a change
// that stopped half way.
template <class F>
void frmDbNamesUpdate::Command(F&& f)
{
    RunGuarded(prompter_, kDbNamesUpdateWindowTitle, std::forward<F>(f));
    ShowRows();
}

// Writes the cells that stay fixed while the window is open (id, entered names, "&") once, and
// leaves the membership and regular cells to ShowRows. The result stays false if filling review_
// fails.
bool frmDbNamesUpdate::Initialise()
{
    bool filled = false;
    RunGuarded(prompter_, kDbNamesUpdateWindowTitle, [&] { filled = review_.Initialise(); });
    const QStringList headings = review_.Headings();
    // clear() takes the headings away with the items, so the labels are set after it.
    NonMemberGrid->clear();
    NonMemberGrid->setColumnCount(static_cast<int>(headings.size()));
    NonMemberGrid->setHorizontalHeaderLabels(headings);
    NonMemberGrid->setRowCount(static_cast<int>(review_.Rows().size()));
    // Pairs use seven columns: id, regular, name, membership, "&", name, membership. Individuals
    // use three: id, name, membership.
    const bool pairs = !review_.Individual();
    QHeaderView* header = NonMemberGrid->horizontalHeader();
    // The call without a column sets every section, so it has to come before the calls that fix
    // single columns, or it would undo them.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    // At 96 dots an inch a pixel is 15 twips: 800 / 15 is 53.3, taken up to 54, and the 200 of the
    // "&" column is 13.3, taken up to 14.
    NonMemberGrid->setColumnWidth(0, 54);  // 800 twips
    if (pairs) {
        header->setSectionResizeMode(1, QHeaderView::Fixed);
        header->setSectionResizeMode(4, QHeaderView::Fixed);
        NonMemberGrid->setColumnWidth(1, 54);
        NonMemberGrid->setColumnWidth(4, 14);  // 200 twips
    }
    WidenToCaptions(*header);
    for (int r = 0; r < static_cast<int>(review_.Rows().size()); ++r) {
        const ReviewRow& row = review_.Rows()[static_cast<size_t>(r)];
        QTableWidgetItem* id = Cell(NonMemberGrid, r, 0);
        id->setText(row.idText);
        id->setData(Qt::UserRole, r);
        // The entered name stands just left of the membership cell: column 1 for an individual,
        // columns 2 and 5 for the two players of a pair.
        for (int p = 0; p < review_.PlayersPerRow(); ++p)
            Cell(NonMemberGrid, r, MembershipColumn(p) - 1)->setText(row.players[static_cast<size_t>(p)].enteredName);
        if (pairs)
            Cell(NonMemberGrid, r, 4)->setText(QStringLiteral("&"));
    }
    WidenToCells(*NonMemberGrid);
    ShowRows();
    return filled;
}

// An individual has one membership column, 2, whatever player is asked for. In a pair player 0 has
// column 3 and player 1 column 6, the "&" and the second name lying between. Initialise places the
// names from these numbers, and eventFilter's split at column 5 has to agree with them.
int frmDbNamesUpdate::MembershipColumn(int player) const
{
    if (review_.Individual())
        return 2;
    return player == 1 ? 6 : 3;
}

void frmDbNamesUpdate::ShowIdentity(int row, int player)
{
    QTableWidgetItem* cell = Cell(NonMemberGrid, row, MembershipColumn(player));
    cell->setText(review_.CellText(row, player));
    // The cell's own font is changed and put back, so that only the weight differs.
    QFont font = cell->font();
    font.setBold(review_.Bold(row, player));
    cell->setFont(font);
    const bool twice = review_.Rows()[static_cast<size_t>(row)].players[static_cast<size_t>(player)].twice;
    // Both colours are written, so a cell loses its yellow once the duplicate is resolved.
    cell->setBackground(twice ? kLightYellow : kWhite);
}

void frmDbNamesUpdate::ShowRegular(int row)
{
    // Without this the regular text would overwrite the entered name, which is column 1 for
    // individuals.
    if (review_.Individual())
        return;
    QTableWidgetItem* cell = Cell(NonMemberGrid, row, 1);
    cell->setText(review_.RegularText(row));
    // State 2 is also the one in which eventFilter passes a press on to review_, so the white
    // cells are those that answer to it.
    cell->setBackground(review_.RegularState(row) == 2 ? kWhite : kGrey);
}

// Looks at the whole list, not one row: a choice for one player can make or clear a duplicate in
// another row. That is also why Command redraws all rows instead of the one changed.
void frmDbNamesUpdate::ShowChecks()
{
    const bool twice = review_.AnyTwice();
    lDuplicates->setVisible(twice);
    EnableOrSayWhy(*OK, twice ? QStringLiteral("A member is chosen for more than one player: change the highlighted "
                                               "items first.")
                              : QString());
}

void frmDbNamesUpdate::ShowRows()
{
    for (int r = 0; r < static_cast<int>(review_.Rows().size()); ++r) {
        for (int p = 0; p < review_.PlayersPerRow(); ++p)
            ShowIdentity(r, p);
        ShowRegular(r);
    }
    ShowChecks();
}

// Both ways of opening the menu, mouse and keyboard, come through here. The row and player must be
// valid for review_, since they are used without a check.
QMenu* frmDbNamesUpdate::MenuFor(int row, int player)
{
    menuRow_ = row;
    menuPlayer_ = player;
    // If the near matches cannot be read, the item keeps the state it had at the last opening and
    // the rest of the menu is still set.
    RunGuarded(prompter_, kDbNamesUpdateWindowTitle, [&] {
        EnableOrSayWhy(*mnuShowAll, review_.CanShowAllMatches(row, player)
                                        ? QString()
                                        : QStringLiteral("This player has fewer than two near matches: "
                                                         "use Show all Club Members."));
    });
    EnableOrSayWhy(*mnuAccept, review_.CanAccept(row, player)
                                   ? QString()
                                   : QStringLiteral("There was no suggestion for this player when the window opened."));
    mnuAccept->setText(review_.AcceptCaption(row, player));
    return mnuFloater;
}

void frmDbNamesUpdate::ChooseFrom(bool allMembers)
{
    Command([&] {
        const std::vector<qint32>& matches = review_.NearMatches(menuRow_, menuPlayer_);
        // One near match leaves nothing to choose between, so the chooser opens only from two up;
        // the list of all members has no such bound.
        if (!allMembers && matches.size() < 2)
            return;
        // at() turns a stale row or player into an exception, which the guard around this command
        // receives.
        const ReviewIdentity& identity =
            review_.Rows().at(static_cast<size_t>(menuRow_)).players.at(static_cast<size_t>(menuPlayer_));
        // The chooser lives on the stack, so its answer is read before the block ends. Its
        // Cancelled starts true and is cleared only by a choice, so closing the window in another
        // way leaves the identity as it was.
        frmChooseMember chooser(membership_, this);
        chooser.Initialise(identity.enteredName, matches, allMembers);
        dialogs_.run(chooser);
        if (!chooser.Cancelled)
            review_.ChooseMember(menuRow_, menuPlayer_, chooser.ChosenMember);
    });
}

// Handles the keyboard's menu request on the grid and mouse presses on its viewport; other events
// go on to the base class.
bool frmDbNamesUpdate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == NonMemberGrid && event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        // The keyboard gives no position, so the current cell decides the player and the menu
        // opens at that cell's centre. The event is consumed even when no cell is current.
        const int row = NonMemberGrid->currentRow();
        const int column = NonMemberGrid->currentColumn();
        if (row >= 0 && column >= 0) {
            // In a pairs grid columns 0 to 4 count as the first player and 5 and 6 as the second,
            // so the id, regular and "&" cells open the first player's menu.
            const int player = !review_.Individual() && column >= 5 ? 1 : 0;
            // visualRect answers in viewport coordinates, so the viewport has to do the mapping to
            // the screen.
            const QRect cell = NonMemberGrid->visualRect(NonMemberGrid->model()->index(row, column));
            MenuFor(row, player)->popup(NonMemberGrid->viewport()->mapToGlobal(cell.center()));
        }
        return true;
    }
    if (watched != NonMemberGrid->viewport() || event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    auto* press = static_cast<QMouseEvent*>(event);
    const QPoint at = press->position().toPoint();
    const int row = NonMemberGrid->rowAt(at.y());
    const int column = NonMemberGrid->columnAt(at.x());
    // rowAt and columnAt give -1 for a press on the empty area beyond the cells.
    if (row < 0 || column < 0)
        return QDialog::eventFilter(watched, event);
    // The press is consumed below and never reaches the table, so the current cell has to be moved
    // here.
    NonMemberGrid->setCurrentCell(row, column);
    const bool right = press->button() == Qt::RightButton;
    const bool pairs = !review_.Individual();
    // Either button counts in a regular cell of state 2, with the button passed on. In another
    // state a right press there falls through to the first player's menu.
    if (pairs && column == 1 && review_.RegularState(row) == 2) {
        review_.RegularPressed(row, right);
    } else if (right) {
        const int player = pairs && column >= 5 ? 1 : 0;
        // popup returns at once, before an item is picked, which is why the row and player are
        // kept in members.
        MenuFor(row, player)->popup(press->globalPosition().toPoint());
    }
    ShowRegular(row);
    return true;
}

}  // namespace qm

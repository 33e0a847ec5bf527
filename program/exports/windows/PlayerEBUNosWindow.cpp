/*
 * Lets the user check and correct the players' membership numbers in a grid with one row for each
 * entry of check_.rows. An edit travels from the cell's editor through commitData into the grid
 * item, whose itemChanged signal brings it to CellEdited(); that stores it in the check and
 * reports the change. A number found by LookUp() joins the same path at the item. Two delegates
 * supply the editors, a text box for numbers and a short list for rates. The check has to be
 * filled before construction, because the constructor calls ShowRows().
 */
#include "program/exports/windows/PlayerEBUNosWindow.h"

#include "platform/Guard.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/names/windows/GetEBUNoWindow.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

// The grid. An editor closing hides itself, and a widget hidden while it holds the focus
// has the focus handed on as Tab would hand it: in the grid, to the next cell. Enter in
// the number box would then open the rate list beside the next number, and the number
// typed next would be lost in it. A closing editor moves the grid nowhere.
class PlayerEBUNosGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // Set only during the base call, which hides the editor and so causes the focus change
        // that focusNextPrevChild() has to catch.
        closing_ = true;
        QTableWidget::closeEditor(editor, hint);
        closing_ = false;
    }
    bool focusNextPrevChild(bool next) override
    {
        if (!closing_)
            return QTableWidget::focusNextPrevChild(next);
        // The grid itself takes the focus, and true reports the move as done, so the current cell
        // stays where it is. At other times Tab takes the ordinary route above.
        setFocus(Qt::OtherFocusReason);
        return true;
    }

private:
    bool closing_ = false;
};

// The number box: Enter and Down commit and go one row down, Up one row up, Escape
// commits and stays.
class PlayerEBUNosNumberDelegate : public QStyledItemDelegate {
public:
    // The grid is also the delegate's parent and deletes it, so grid_ stays valid for the
    // delegate's whole life.
    explicit PlayerEBUNosNumberDelegate(QTableWidget* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QLineEdit(parent);
        // LookUp() searches for this name to find out whether a number box is open, so the two
        // have to agree.
        box->setObjectName(QStringLiteral("InputBox"));
        SetFigureKind(*box, figurekind::kText);
        box->setAlignment(Qt::AlignCenter);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QLineEdit*>(editor);
        box->setText(index.data().toString());
        // With everything selected, typing replaces the old number instead of adding to it. The
        // delayed focus call below is tied to the box and is dropped if the box is deleted first.
        box->selectAll();
        // The box takes the focus once the grid has finished moving its current cell.
        QTimer::singleShot(0, box, [box] { box->setFocus(); });
    }

protected:
    // The view installs the delegate as event filter on its editors, so keys arrive here before
    // the box sees them. Returning true also keeps a key from the base class, which would close
    // the editor on Enter or Escape.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* box = qobject_cast<QLineEdit*>(object);
        if (!box || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = grid_->currentRow();
        const int column = grid_->currentColumn();
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            // The commit comes before the move, so the number is stored for the row it was typed
            // in. Moving then opens the next box, because the grid edits on CurrentChanged. With 5
            // rows, Enter in row 3 leads to row 4; in row 4 the test 4 + 1 < 5 fails and the box
            // stays open.
            emit commitData(box);
            if (row + 1 < grid_->rowCount())
                grid_->setCurrentCell(row + 1, column);
            return true;
        case Qt::Key_Up:
            emit commitData(box);
            // Row 0 has nothing above it: the number is stored and the cell stays current.
            if (row >= 1)
                grid_->setCurrentCell(row - 1, column);
            return true;
        case Qt::Key_Escape:
            // The key is consumed, so it neither brings back the old number nor reaches the
            // dialog, which would close on Escape.
            emit commitData(box);
            return true;
        default:
            return QStyledItemDelegate::eventFilter(object, event);
        }
    }

private:
    QTableWidget* grid_;
};

// The Yes/No list: Y or N chooses and closes it, as does a click.
class PlayerEBUNosRateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* list = new QListWidget(parent);
        list->setObjectName(QStringLiteral("lbRateOptions"));
        list->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
        // A list widget does not end the editing of a cell by itself when clicked, so Close() does
        // it.
        connect(list, &QListWidget::itemClicked, this, [this, list] { Close(list); });
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Text beginning with N or n selects No; everything else, an empty cell included, selects
        // Yes.
        const bool no = index.data().toString().startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
        static_cast<QListWidget*>(editor)->setCurrentRow(no ? 1 : 0);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Row 1 is No. Any other value, also the -1 of a list without a current row, is stored as
        // Yes.
        const bool no = static_cast<QListWidget*>(editor)->currentRow() == 1;
        model->setData(index, no ? QStringLiteral("No") : QStringLiteral("Yes"));
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Both choices show below the cell's top.
        QRect r = option.rect;
        // A cell 24 pixels high gets a list of 48, which covers the cell below it as well.
        r.setHeight(2 * r.height());
        editor->setGeometry(r);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* list = qobject_cast<QListWidget*>(object);
        if (list && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Y || key == Qt::Key_N) {
                // The row is chosen before Close(), because the commit made there reads the list's
                // current row in setModelData().
                list->setCurrentRow(key == Qt::Key_N ? 1 : 0);
                Close(list);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    void Close(QListWidget* list) const
    {
        // createEditor() is const and its click handler calls this method, but emitting a signal
        // needs a non-const object. The commit has to come first, while the view still knows the
        // list as the cell's editor.
        auto* self = const_cast<PlayerEBUNosRateDelegate*>(this);
        emit self->commitData(list);
        emit self->closeEditor(list, QAbstractItemDelegate::NoHint);
    }
};

}  // namespace

frmPlayerEBUNos::frmPlayerEBUNos(PlayerNumbersCheck& check, Membership& membership, const UiContext& ui,
                                 bool individual, std::function<void()> fileChanged, QWidget* parent)
    : QDialog(parent), check_(check), membership_(membership), ui_(ui), individual_(individual),
      fileChanged_(std::move(fileChanged))
{
    setObjectName(QStringLiteral("frmPlayerEBUNos"));
    setWindowTitle(QStringLiteral("Players' EBU membership nos."));
    auto* layout = new QVBoxLayout(this);
    const std::pair<const char*, const char*> texts[] = {
        {"lbIntro",
         "If this competition is within the jurisdiction of the EBU competition, please verify all players' EBU "
         "numbers."},
        {"Label1",
         "If this is not an EBU competition you can enter players' membership numbers of the appropriate national "
         "organisation, or click Cancel if membership information not required."},
        {"Label2", "You can enter a dash for players known not to have a membership number"}};
    for (const auto& [name, text] : texts) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    grid_ = new PlayerEBUNosGrid(this);
    SetTabStops(*grid_, TabStops::EachCell);
    grid_->setObjectName(QStringLiteral("MemberEBUNos"));
    // A national body's membership number is taken as typed: a dash stands for none.
    SetFigureKind(*grid_, figurekind::kText);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // CurrentChanged opens the editor as soon as a cell becomes current, which lets Enter, Up and
    // Down lead from one number box straight into the next. SelectedClicked opens it again on a
    // click on the selected cell. Cells without ItemIsEditable are not opened by either.
    grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked);
    grid_->verticalHeader()->hide();
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    OpenMenuOnShiftF10(*grid_);
    layout->addWidget(grid_, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OK"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Cancel"));
    // Enter belongs to the number boxes here, so neither button keeps the auto-default role that
    // QDialog gives its push buttons.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { RunGuarded(ui_.prompter(), windowTitle(), [this] { Ok(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Already connected when ShowRows() fills the grid below, so filling_ has to hold CellEdited()
    // off during the filling.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { CellEdited(item); });
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        RunGuarded(ui_.prompter(), windowTitle(), [this, position] { LookUp(position); });
    });
    resize(720, 480);
    ShowRows();
}

void frmPlayerEBUNos::ShowRows()
{
    filling_ = true;
    const QStringList headers = check_.Headers();
    grid_->clear();
    grid_->setColumnCount(static_cast<int>(headers.size()));
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setRowCount(static_cast<int>(check_.rows.size()));
    const int number = check_.NumberColumn();
    const int rate = check_.RateColumnIndex();
    for (int r = 0; r < grid_->rowCount(); ++r)
        for (int c = 0; c < grid_->columnCount(); ++c) {
            // Cell() is asked for row r + 1, while the grid and check_.rows count from 0. Grid row
            // 0 shows Cell(1, c), and CellEdited() stores its edits in rows.at(0).
            auto* item = new QTableWidgetItem(check_.Cell(r + 1, c));
            const bool editable = c == number || c == rate;
            item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                    : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(c == 1 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
            grid_->setItem(r, c, item);
        }
    // A view does not own its delegates, so the grid is given as their parent. A negative rate
    // index means that there is no rate column and no delegate for it.
    grid_->setItemDelegateForColumn(number, new PlayerEBUNosNumberDelegate(grid_));
    if (rate >= 0)
        grid_->setItemDelegateForColumn(rate, new PlayerEBUNosRateDelegate(grid_));
    QHeaderView* header = grid_->horizontalHeader();
    // This sets every column at once, so the stretch for column 1 has to follow it. That column
    // then takes the width the others leave.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->setColumnWidth(0, 54);
    for (int c = 2; c < grid_->columnCount(); ++c)
        grid_->setColumnWidth(c, c == rate ? 54 : 80);
    WidenToCaptions(*header);
    filling_ = false;
}

void frmPlayerEBUNos::CellEdited(QTableWidgetItem* item)
{
    if (filling_)
        return;
    // Grid rows and check_.rows run in step; at() throws if they ever differ in length. An absent
    // rate column has a negative index, which no item's column can equal, so its branch is then
    // never taken.
    PlayerNumberRow& row = check_.rows.at(static_cast<size_t>(item->row()));
    if (item->column() == check_.NumberColumn())
        row.number = item->text();
    else if (item->column() == check_.RateColumnIndex())
        row.rate = item->text();
    else
        return;
    // Calling an empty std::function throws, so a caller that passed none is tested for.
    if (fileChanged_)
        fileChanged_();
}

void frmPlayerEBUNos::LookUp(const QPoint& position)
{
    // Not while a number is being typed.
    for (const QLineEdit* box : grid_->findChildren<QLineEdit*>(QStringLiteral("InputBox")))
        if (box->isVisible())
            return;
    // The position is in viewport coordinates, as indexAt() expects. A click below the last row
    // hits no cell and does nothing.
    const QModelIndex index = grid_->indexAt(position);
    if (!index.isValid())
        return;
    frmGetEBUNo lookup(membership_, individual_, this);
    // The heading names the row's competitor, whichever of its cells was clicked.
    lookup.InitialiseByFullName(grid_->item(index.row(), 1)->text(), grid_->item(index.row(), 0)->text());
    ui_.dialogs.run(lookup);
    // Without a number from the lookup the cell keeps what it had.
    if (lookup.EBUNumber.isEmpty())
        return;
    // Changing the item's text sends itemChanged, so CellEdited() stores the number in the row and
    // reports the change; nothing more has to be stored here.
    grid_->item(index.row(), check_.NumberColumn())->setText(lookup.EBUNumber);
}

void frmPlayerEBUNos::Ok()
{
    // Leaving the current cell commits an open editor.
    grid_->setCurrentIndex(QModelIndex());
    // By now the rows hold the last edit; called before the line above, OK() would miss a number
    // still in its box. If it throws, accept() is not reached.
    check_.OK();
    accept();
}

}  // namespace qm

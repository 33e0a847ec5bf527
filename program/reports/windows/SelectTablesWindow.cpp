/*
 * Offers a movement's tables as a multi-selection list and hands back the numbers chosen. The
 * constructor only builds the widgets; Initialise fills the list and has to run before the dialog
 * is shown. Clicks in the list and the three side buttons all end in UpdateOk, which ties OK to
 * the selection. The result is copied out on OK alone, so a caller asks whether the dialog was
 * cancelled before reading it.
 */
#include "program/reports/windows/SelectTablesWindow.h"

#include "platform/StoredValues.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/movements/Movement.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

SelectTablesWindow::SelectTablesWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectTables"));
    setWindowTitle(QStringLiteral("Select tables for printing"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("TableSelection"));
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateOk(); });

    auto* side = new QVBoxLayout;
    // The clicked handler outlives this constructor, so it copies the member pointer act; only the
    // helper itself captures by reference.
    const auto button = [&](const char* name, const QString& caption, void (SelectTablesWindow::*act)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, act] { (this->*act)(); });
        side->addWidget(b);
    };
    button("SelectAll", QStringLiteral("Select All"), &SelectTablesWindow::SelectAll);
    button("SelectNone", QStringLiteral("Select None"), &SelectTablesWindow::SelectNone);
    button("Invert", QStringLiteral("Invert Selection"), &SelectTablesWindow::Invert);
    side->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    // accept is virtual, so this connection reaches the override below, which gathers the tables
    // before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    side->addWidget(buttons);

    // The list takes the window's height as it is resized.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(side);
}

void SelectTablesWindow::Initialise(const cMovement& movement)
{
    // Set before showing, so Cancel or closing the window leaves it true. An earlier choice stays
    // in selected_ until the next OK.
    cancelled_ = true;
    list_->clear();
    for (int n = 1; n <= movement.MaxTableNo(); ++n) {
        // Giving the list as parent appends the row and makes the list its owner; clear() then
        // deletes it.
        auto* item = new QListWidgetItem(QStringLiteral("Table ") + QString::number(n), list_);
        item->setData(Qt::UserRole, n);
    }
    SelectAll();
}

void SelectTablesWindow::SelectAll()
{
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(true);
    // Qt sends no change signal when nothing changes, as with an empty list, so the state of OK is
    // set here explicitly.
    UpdateOk();
}

void SelectTablesWindow::SelectNone()
{
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(false);
    UpdateOk();
}

void SelectTablesWindow::Invert()
{
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(!list_->item(i)->isSelected());
    UpdateOk();
}

void SelectTablesWindow::UpdateOk()
{
    EnableOrSayWhy(*ok_,
                   list_->selectedItems().isEmpty() ? QStringLiteral("Choose one or more tables first.") : QString());
}

void SelectTablesWindow::accept()
{
    // Begins from an empty list, so a second OK on the same dialog does not add to the first
    // choice.
    selected_ = cIntegerList();
    // Goes by row, not by the order of clicking: table 3 clicked before table 1 still gives 1, 3.
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected())
            selected_.Add(static_cast<qint16>(StoredInt(list_->item(i)->data(Qt::UserRole))));
    cancelled_ = false;
    QDialog::accept();
}

}  // namespace qm

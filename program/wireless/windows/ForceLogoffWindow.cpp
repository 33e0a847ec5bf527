/*
 * Lists the tables that are logged on and releases the one picked, either clearing its data or
 * keeping it. Initialise fills tables_ and the grid row for row, PickRow remembers the pressed
 * row, and LogOff uses that row to find the table, asks for confirmation and calls the
 * TableLogoff. Initialise has to run before the window is shown, since the constructor leaves the
 * grid empty. Presses on a row, Logoff, Replace Unit and help go through RunGuarded with the
 * window's title.
 */
#include "program/wireless/windows/ForceLogoffWindow.h"

#include "program/foundation/Keys.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "program/foundation/windows/DialogParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qm {

namespace {
const QString kForceLogoffNoTable = QStringLiteral("No table selected.");
const QString kForceLogoffCannot = QStringLiteral("Cannot logoff");
}  // namespace

// Both references are kept for the window's whole life, so the caller's TableLogoff and Prompter
// have to outlive it.
frmForceLogoff::frmForceLogoff(TableLogoff& logoff, Prompter& prompter, QWidget* parent)
    : QDialog(parent), logoff_(logoff), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmForceLogoff"));
    setWindowTitle(QStringLiteral("Force Table Log Off"));
    resize(560, 360);
    fgLoggedOnTables = new QTableWidget(0, 4, this);
    SetTabStops(*fgLoggedOnTables, TabStops::Once);
    fgLoggedOnTables->setObjectName(QStringLiteral("fgLoggedOnTables"));
    fgLoggedOnTables->setHorizontalHeaderLabels(
        {QStringLiteral("Section"), QStringLiteral("Table"), QStringLiteral("Owner"), QStringLiteral("Players")});
    fgLoggedOnTables->verticalHeader()->hide();
    fgLoggedOnTables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgLoggedOnTables->setSelectionBehavior(QAbstractItemView::SelectRows);
    fgLoggedOnTables->setSelectionMode(QAbstractItemView::SingleSelection);
    // 650, 550 and 3100 twips; the players take the rest.
    fgLoggedOnTables->setColumnWidth(0, 43);
    // At 15 twips to the pixel, 550 / 15 = 36.7 rounds to 37; in the same way 650 gives 43 and
    // 3100 gives 207.
    fgLoggedOnTables->setColumnWidth(1, 37);
    fgLoggedOnTables->setColumnWidth(2, 207);
    fgLoggedOnTables->horizontalHeader()->setStretchLastSection(true);
    WidenToCaptions(*fgLoggedOnTables->horizontalHeader());
    Label1 = new QLabel(
        QStringLiteral("Forcing the log-off of a table makes it available for another device to log on. You should "
                       "ensure that any device associated with this table is no longer used (or restart the app on "
                       "that device and choose a different table}."),
        this);
    Label2 = new QLabel(
        QStringLiteral("Where a table is logged on by a device running the Android Trickpost app, the owner column "
                       "will show a character string that uniquely identifies which device currently owns that "
                       "table. Provided the device is still operational, you can display its unique ID by selecting "
                       "device ID from the Trickpost menu,"),
        this);
    for (QLabel* label : {Label1, Label2})
        label->setWordWrap(true);
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("fButtons"));
    bOK = new QPushButton(QStringLiteral("Logoff"), buttons);
    bReplace = new QPushButton(QStringLiteral("Replace Unit"), buttons);
    bCancel = new QPushButton(QStringLiteral("Cancel"), buttons);
    bHelp = new QPushButton(QStringLiteral("?"), buttons);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(bHelp);
    row->addStretch();
    row->addWidget(bOK);
    row->addWidget(bReplace);
    row->addWidget(bCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fgLoggedOnTables, 1);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(buttons);

    // Copied into the lambdas below, since this local is gone by the time a button is clicked.
    const QString title = windowTitle();
    // The grid counts rows from 0 and PickRow from 1, which leaves 0 free to mean that nothing is
    // picked. Pressing the top row gives r = 0 and picks row 1.
    connect(fgLoggedOnTables, &QTableWidget::cellPressed, this,
            [this, title](int r, int) { RunGuarded(prompter_, title, [&] { PickRow(r + 1); }); });
    // True asks for the table's data to be cleared; Replace Unit passes false to keep it.
    connect(bOK, &QPushButton::clicked, this, [this, title] { RunGuarded(prompter_, title, [&] { LogOff(true); }); });
    connect(bReplace, &QPushButton::clicked, this,
            [this, title] { RunGuarded(prompter_, title, [&] { LogOff(false); }); });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bHelp, &QPushButton::clicked, this, [this, title] { RunGuarded(prompter_, title, [&] { ShowHelp(); }); });
}

void frmForceLogoff::Initialise(const cCompetition& competition, int session, bool& hasTables)
{
    // The grid shows tables_ in the same order, so grid row r is tables_[r]; sorting the grid
    // alone would make LogOff release the wrong table.
    tables_ = logoff_.OwnedTables(competition, session);
    fgLoggedOnTables->clearSelection();
    fgLoggedOnTables->setRowCount(static_cast<int>(tables_.size()));
    for (int r = 0; r < static_cast<int>(tables_.size()); ++r) {
        const OwnedTable& table = tables_[static_cast<size_t>(r)];
        const QString cells[] = {SectionLetter(table.section), QString::number(table.table), table.owner,
                                 table.players};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 0)
                item->setTextAlignment(Qt::AlignCenter);
            // setItem hands the item to the grid, which deletes it when it is replaced or its row
            // is removed.
            fgLoggedOnTables->setItem(r, c, item);
        }
    }
    // A row picked from an earlier list may now stand for another table, so a new pick is
    // required.
    selectedRow_ = 0;
    hasTables = !tables_.empty();
}

void frmForceLogoff::PickRow(int row)
{
    if (row < 1 || row > static_cast<int>(tables_.size()))
        return;
    selectedRow_ = row;
    fgLoggedOnTables->selectRow(row - 1);
}

void frmForceLogoff::LogOff(bool clear)
{
    // Covers both no pick, which is 0, and an empty list. Past this test, row 3, for instance, is
    // tables_[2].
    if (selectedRow_ < 1 || selectedRow_ > static_cast<int>(tables_.size())) {
        prompter_.warn(kForceLogoffCannot, kForceLogoffNoTable);
        return;
    }
    const OwnedTable& table = tables_[static_cast<size_t>(selectedRow_) - 1];
    if (prompter_.ask(QStringLiteral("Log off table"), TableLogoff::Question(table, clear), MsgIcon::Question,
                      MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;
    // An Error from Release leaves the window open with the list and the pick unchanged; accept()
    // is reached only after a release that raised none.
    try {
        logoff_.Release(table, clear);
    } catch (const Error&) {
        prompter_.warn(kForceLogoffCannot, kForceLogoffNoTable);
        return;
    }
    accept();
}

void frmForceLogoff::ShowHelp()
{
    prompter_.ask(QStringLiteral("Forcing a Log-off"),
                  QStringLiteral("Logoff is intended for where someone has entered an incorrect table number on their "
                                 "device. Any player data entered on that unit is unreliable and will be deleted "
                                 "(unless that table has already finished round one).\r\n\r\n"
                                 "Replace Unit is intended for when a device has failed and needs to be replaced. "
                                 "All data previously entered on that unit will be preserved."),
                  MsgIcon::Information);
}

}  // namespace qm

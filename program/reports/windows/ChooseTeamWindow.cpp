/*
 * Puts a TeamChooser on screen and keeps the two in step. The constructor builds the controls from
 * the chooser; after that a user action copies the controls into the chooser, calls the chooser's
 * own rule for it, and shows the result again. Selection travels both ways: ReadControls takes it
 * from the list and ShowSelection puts it there, matched by row number. The chooser is held by
 * reference, so it has to outlive the window, and it carries the outcome back to the caller.
 */
#include "program/reports/windows/ChooseTeamWindow.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "platform/ui/UiContext.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/reports/TeamChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <functional>

namespace qm {

frmChooseTeam::frmChooseTeam(TeamChooser& chooser, const UiContext& ui, QWidget* parent)
    : QDialog(parent), chooser_(chooser), ui_(ui)
{
    setObjectName(QStringLiteral("frmChooseTeam"));
    setWindowTitle(chooser.Caption);
    TeamList = new QListWidget;
    TeamList->setObjectName(QStringLiteral("TeamList"));
    TeamList->setSelectionMode(QAbstractItemView::MultiSelection);
    // Rows are added in the order of Entries and not sorted, so row i is Entries[i]. ReadControls
    // and ShowSelection both count on that.
    for (const TeamChooser::Entry& entry : chooser.Entries) {
        auto* item = new QListWidgetItem(entry.text, TeamList);
        item->setData(Qt::UserRole, entry.data);
    }
    SelectAll = new QPushButton(QStringLiteral("Select All"));
    SelectNone = new QPushButton(QStringLiteral("Select None"));
    OK = new QPushButton(QStringLiteral("OK"));
    // Enter takes the choice, whichever button was made first.
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"));
    cbFontSize = new QComboBox;
    cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    const QStringList sizes = TeamChooser::FontSizes();
    // Runs parallel to FontSizes: the second size shown carries 14 as its data, the third 16. A
    // size added there needs its number added here at the same place, as the loop runs to the
    // length of sizes.
    const int points[] = {0, 14, 16, 18};
    for (int i = 0; i < sizes.size(); ++i)
        cbFontSize->addItem(sizes[i], points[i]);
    cbFontSize->setCurrentIndex(chooser.FontIndex);
    cbTwoPer = new QCheckBox(QStringLiteral("2 Side by side"));
    cbTwoPer->setChecked(chooser.TwoPer);
    cbTwoRows = new QCheckBox(QStringLiteral("2 Vertically/page"));
    cbTwoRows->setChecked(chooser.TwoRows);
    auto* fontLabel = new QLabel(QStringLiteral("Font size"));
    // The label is hidden together with its combo box, or it would stand alone beside nothing.
    // Both placement ticks below follow the single flag TwoPerVisible.
    fontLabel->setVisible(chooser.FontSizeVisible);
    cbFontSize->setVisible(chooser.FontSizeVisible);
    cbTwoPer->setVisible(chooser.TwoPerVisible);
    cbTwoRows->setVisible(chooser.TwoPerVisible);

    auto* buttons = new QVBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{SelectAll, SelectNone, OK, Cancel, fontLabel, cbFontSize, cbTwoPer, cbTwoRows})
        buttons->addWidget(w);
    buttons->addStretch();
    auto* folderFrame = new QGroupBox(QStringLiteral("Destination folder for report files"));
    DestFolder = new QLineEdit(chooser.DestFolder);
    SetFigureKind(*DestFolder, figurekind::kText);
    DestFolder->setObjectName(QStringLiteral("DestFolder"));
    Browse = new QPushButton(QStringLiteral("Browse"));
    auto* folderRow = new QHBoxLayout(folderFrame);
    folderRow->addWidget(DestFolder, 1);
    folderRow->addWidget(Browse);
    WidenToText(*DestFolder);
    auto* grid = new QGridLayout(this);
    grid->addWidget(TeamList, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(folderFrame, 1, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    // Lets eventFilter see the folder box lose focus, which is when a typed folder is handed to
    // the chooser.
    DestFolder->installEventFilter(this);
    // Sets OK from the state the chooser arrived with, since no selection signal has come yet.
    ShowOk();

    // OK follows the selection however it changed: a click, or the arrow keys and Space.
    const auto listChanged = [this] {
        Guarded([this] {
            ReadControls();
            chooser_.ListClicked();
            ShowOk();
        });
    };
    // A click that changes the selection raises both signals, so the handler runs twice for it.
    // ReadControls rebuilds the whole selection each time instead of toggling entries, so the
    // second pass reads the same state.
    connect(TeamList, &QListWidget::itemSelectionChanged, this, listChanged);
    connect(TeamList, &QListWidget::itemClicked, this, listChanged);
    connect(SelectAll, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // The chooser changes its own selection first and the list is then made to match, the
            // reverse of a click in the list.
            chooser_.SelectAll();
            ShowSelection();
        });
    });
    connect(SelectNone, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            chooser_.SelectNone();
            ShowSelection();
        });
    });
    connect(Browse, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // The box may hold text the chooser has not yet been given, so it is handed over
            // before Browse runs; afterwards the box shows whatever folder the chooser ended with.
            chooser_.DestFolder = DestFolder->text();
            chooser_.Browse(*ui_.services().folderChooser);
            DestFolder->setText(chooser_.DestFolder);
            WidenToText(*DestFolder);
        });
    });
    connect(OK, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // The controls are read first because Ok works on the chooser alone. If Ok throws,
            // accept is not reached and the window stays open.
            ReadControls();
            chooser_.Ok();
            accept();
        });
    });
    connect(Cancel, &QPushButton::clicked, this, [this] {
        chooser_.Cancelled = true;
        reject();
    });
}

// Runs an action through RunGuarded with this window's prompter and title, so the handlers need
// not repeat them.
void frmChooseTeam::Guarded(const std::function<void()>& action)
{
    RunGuarded(ui_.prompter(), windowTitle(), action);
}

// Acts when the folder box loses focus: the typed text goes to the chooser, DestFolderLeft applies
// its rule, and the box shows the result. The event is then passed on to the base class and not
// swallowed, so the box still does its own focus handling.
bool frmChooseTeam::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DestFolder && event->type() == QEvent::FocusOut) {
        Guarded([this] {
            chooser_.DestFolder = DestFolder->text();
            chooser_.DestFolderLeft();
            DestFolder->setText(chooser_.DestFolder);
            WidenToText(*DestFolder);
        });
    }
    return QDialog::eventFilter(watched, event);
}

// Overwrites the chooser's state with what the controls show. Selected gets one flag per entry:
// with three entries and rows 0 and 2 chosen it becomes true, false, true. Focused is the current
// row, or -1 when the list has none.
void frmChooseTeam::ReadControls()
{
    chooser_.Selected.assign(chooser_.Entries.size(), false);
    for (int i = 0; i < TeamList->count() && i < static_cast<int>(chooser_.Entries.size()); ++i)
        chooser_.Selected[static_cast<size_t>(i)] = TeamList->item(i)->isSelected();
    const QListWidgetItem* current = TeamList->currentItem();
    chooser_.Focused = current ? TeamList->row(current) : -1;
    chooser_.DestFolder = DestFolder->text();
    chooser_.FontIndex = cbFontSize->currentIndex();
    chooser_.TwoPer = cbTwoPer->isChecked();
    chooser_.TwoRows = cbTwoRows->isChecked();
}

// Passes an empty reason when the chooser allows OK, and otherwise the text that tells the user
// what is needed.
void frmChooseTeam::ShowOk()
{
    EnableOrSayWhy(*OK, chooser_.OkEnabled ? QString() : QStringLiteral("Choose one or more in the list first."));
}

// Copies the chooser's selection into the list, then does by hand what the list's signals would
// have done, because they are blocked here.
void frmChooseTeam::ShowSelection()
{
    // Without this, the first setSelected would run the selection handler, and ReadControls would
    // overwrite Selected from a half-updated list. Select All on three unselected rows would turn
    // Selected into true, false, false after row 0, and the other rows would stay unselected.
    const QSignalBlocker quiet(TeamList);
    for (int i = 0; i < TeamList->count() && i < static_cast<int>(chooser_.Selected.size()); ++i)
        TeamList->item(i)->setSelected(chooser_.Selected[static_cast<size_t>(i)]);
    chooser_.Focused = TeamList->currentItem() ? TeamList->currentRow() : -1;
    chooser_.ListClicked();
    ShowOk();
}

}  // namespace qm

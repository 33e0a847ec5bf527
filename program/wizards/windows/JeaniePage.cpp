/*
 * Shows either the libraries and movements of the Jeanie movement wizard or, when the state says
 * it is not detected, a notice with a download address. Both frames are built once and Show makes
 * one of them visible. A row change in a list goes straight to the callback given for that list,
 * and Show copies the resulting state back. The page only reads its state; changes to it are up to
 * the callbacks.
 */
#include "program/wizards/windows/JeaniePage.h"

#include "program/foundation/windows/DialogParts.h"
#include "program/wizards/JeaniePageState.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QVBoxLayout>

namespace qm {

namespace {

// Where the outside movement wizard is offered.
const QString kJeanieDownloadAddress = QStringLiteral("https://jeanie.example.org/");

// Shows the texts when they differ from the list's, keeping the row shown.
void ShowJeanieList(QListWidget* list, const QStringList& texts, int row)
{
    // The texts are compared in order, so the same names in another order count as a change.
    // Rebuilding an equal list would lose its scroll position and send row changes for nothing.
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    if (shown != texts) {
        list->clear();
        list->addItems(texts);
    }
    // This comes after the items are in, since the row must exist to become current. Clearing the
    // list left no current row, so a rebuilt list gets its row back here; a row of -1 leaves none
    // chosen.
    if (list->currentRow() != row)
        list->setCurrentRow(row);
}

}  // namespace

// The state is kept by reference and must outlive the page. The two callbacks are moved into the
// connections below.
JeaniePageWidget::JeaniePageWidget(const JeaniePageState& state, Chooser libraryChosen, Chooser movementChosen,
                                   QWidget* parent)
    : QWidget(parent), state_(state)
{
    setObjectName(QStringLiteral("JeanieFrame"));
    GotJeanieFrame = new QWidget(this);
    GotJeanieFrame->setObjectName(QStringLiteral("GotJeanieFrame"));
    lbJeanieLibraries = new QListWidget(GotJeanieFrame);
    lbJeanieLibraries->setObjectName(QStringLiteral("lbJeanieLibraries"));
    lbJeanieMovements = new QListWidget(GotJeanieFrame);
    lbJeanieMovements->setObjectName(QStringLiteral("lbJeanieMovements"));
    auto* librariesLabel = new QLabel(QStringLiteral("Available Jeanie libraries"), GotJeanieFrame);
    librariesLabel->setBuddy(lbJeanieLibraries);
    MovementListCaption = NamedLabel(GotJeanieFrame, QStringLiteral("MovementListCaption"),
                                     QStringLiteral("Jeanie movements in selected library"));
    MovementListCaption->setBuddy(lbJeanieMovements);
    // The two lists share the width and take all the height.
    auto* lists = new QGridLayout(GotJeanieFrame);
    lists->setContentsMargins(0, 0, 0, 0);
    lists->addWidget(librariesLabel, 0, 0);
    lists->addWidget(MovementListCaption, 0, 1);
    lists->addWidget(lbJeanieLibraries, 1, 0);
    lists->addWidget(lbJeanieMovements, 1, 1);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    lists->setRowStretch(1, 1);

    NoJeanieFrame = new QWidget(this);
    NoJeanieFrame->setObjectName(QStringLiteral("NoJeanieFrame"));
    auto* none = new QVBoxLayout(NoJeanieFrame);
    none->setContentsMargins(0, 0, 0, 0);
    none->addWidget(NamedLabel(NoJeanieFrame, QString(),
                               QStringLiteral("Jeanie movement wizard not detected on this computer."), true));
    none->addWidget(NamedLabel(NoJeanieFrame, QString(),
                               QStringLiteral("The Jeanie movement wizard can be downloaded from:"), true));
    auto* address = NamedLabel(NoJeanieFrame, QStringLiteral("JeanieAddress"), kJeanieDownloadAddress);
    // The address can be selected and copied with the mouse, but it is not a link that opens.
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    none->addWidget(address);
    none->addStretch(1);

    auto* page = new QVBoxLayout(this);
    // A hidden widget takes no room in a layout, so whichever frame is visible fills the page.
    page->addWidget(GotJeanieFrame, 1);
    page->addWidget(NoJeanieFrame, 1);

    // currentRowChanged fires for rows set by Show as well as for the director's, and with -1 when
    // a list loses its current row. The callbacks must allow for both; the wizard passes ones that
    // do nothing while it is filling its pages.
    connect(lbJeanieLibraries, &QListWidget::currentRowChanged, this, std::move(libraryChosen));
    connect(lbJeanieMovements, &QListWidget::currentRowChanged, this, std::move(movementChosen));
}

// Both lists are brought up to date even while their frame is hidden, so they are right whenever
// it appears.
void JeaniePageWidget::Show()
{
    GotJeanieFrame->setVisible(state_.Detected());
    NoJeanieFrame->setVisible(!state_.Detected());
    ShowJeanieList(lbJeanieLibraries, state_.Libraries(), state_.LibraryRow());
    ShowJeanieList(lbJeanieMovements, state_.Movements(), state_.MovementRow());
}

}  // namespace qm

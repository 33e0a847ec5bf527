/*
 * Builds the page for naming a movement file, marking it as a barometer movement and setting its
 * rover rows, and copies the page's state into those controls. The signals connected here hand
 * forward_ a closure that writes one value into the shared state_, and the wizard then refreshes
 * and calls Show. Show writes to the same controls, so many of the same signals fire again. The
 * page has no guard of its own against that: the forwarder has to drop calls that arrive while the
 * wizard is filling the controls.
 */
#include "program/wizards/windows/ImportPage.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/wizards/ImportPageState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

// The state is held by reference and must outlive the page. The values it holds reach the controls
// with the first Show, not here.
ImportPageWidget::ImportPageWidget(ImportPageState& state, Forwarder forward, QWidget* parent)
    : QWidget(parent), state_(state), forward_(std::move(forward))
{
    setObjectName(QStringLiteral("ImportFrame"));
    auto* page = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    ImportFile = new QLineEdit(this);
    SetFigureKind(*ImportFile, figurekind::kText);
    ImportFile->setObjectName(QStringLiteral("ImportFile"));
    auto* fileLabel = new QLabel(QStringLiteral("Import file name:"), this);
    // The buddy ties the caption to the box, so assistive tools can name the box by it.
    fileLabel->setBuddy(ImportFile);
    Browse = new QPushButton(QStringLiteral("Browse"), this);
    Browse->setObjectName(QStringLiteral("Browse"));
    // The wizard answers Browse: the file dialog and the folder it remembers are its.
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(ImportFile, 1);
    fileRow->addWidget(Browse);
    page->addLayout(fileRow);
    cbBarometer = new QCheckBox(QStringLiteral("Mark as Barometer movement"), this);
    cbBarometer->setObjectName(QStringLiteral("cbBarometer"));
    page->addWidget(cbBarometer);

    auto* rovers = new QGroupBox(QStringLiteral("Rovers"), this);
    auto* grid = new QGridLayout(rovers);
    auto* note = new QLabel(QStringLiteral("In a pairs movement you can have one rover pair and in an individual up to "
                                           "three rover players.  These replace the pair or player sitting in the "
                                           "specified seat at each round."),
                            rovers);
    note->setWordWrap(true);
    grid->addWidget(note, 0, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Table:"), rovers), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Seat:"), rovers), 1, 2);
    for (int i = 0; i < ImportPageState::kRoverRows; ++i) {
        const int line = i == 0 ? 2 : i + 3;
        if (i == 1)
            grid->addWidget(new QLabel(QStringLiteral("Individual movements only:"), rovers), 3, 0, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Rover %1:").arg(i + 1), rovers), line, 0);
        impRoverNo[i] = new QLineEdit(rovers);
        // Object names count from 0 and captions from 1: impRoverNo0 stands beside "Rover 1:".
        impRoverNo[i]->setObjectName(QStringLiteral("impRoverNo%1").arg(i));
        ReadOnCommit(*impRoverNo[i], *this, figurekind::kCount, ImportPageState::RoverTableRefusal, nullptr);
        impRoverSeat[i] = new QComboBox(rovers);
        impRoverSeat[i]->setObjectName(QStringLiteral("impRoverSeat%1").arg(i));
        // The items are set once, here. Show sets just an index, so a row's seat is a position in
        // this list.
        impRoverSeat[i]->addItems(ImportPageState::SeatItems(i));
        grid->addWidget(impRoverNo[i], line, 1);
        grid->addWidget(impRoverSeat[i], line, 2);
        // Taken however the text changes (typed, pasted, or set by an assistive tool); the
        // wizard's own fillings are not (its Forward skips them).
        connect(impRoverNo[i], &QLineEdit::textChanged, this,
                [this, i](const QString& text) { forward_([this, i, text] { state_.RoverTableTyped(i, text); }); });
        // QComboBox sends activated for the user's choices and not for setCurrentIndex, so Show's
        // own fillings do not come back through this one.
        connect(impRoverSeat[i], &QComboBox::activated, this,
                [this, i](int index) { forward_([this, i, index] { state_.RoverSeatChosen(i, index); }); });
    }
    oImpRoversRnd2 = new QCheckBox(QStringLiteral("Rovers sit out round 1, starting play at round 2."), rovers);
    oImpRoversRnd2->setObjectName(QStringLiteral("oImpRoversRnd2"));
    grid->addWidget(oImpRoversRnd2, 6, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Triples only:"), rovers), 7, 0);
    grid->addWidget(new QLabel(QStringLiteral("Rovers move  each triple:"), rovers), 7, 1);
    RoveMoveScroll = new QScrollBar(Qt::Horizontal, rovers);
    RoveMoveScroll->setObjectName(QStringLiteral("RoveMoveScroll"));
    // The bar clamps what it is given: a state value above 99 would show as 99.
    RoveMoveScroll->setRange(0, 99);
    RoveMoveScroll->setFocusPolicy(Qt::StrongFocus);  // the arrow keys step it
    RoverMove = new QLabel(QStringLiteral("0 Tables"), rovers);
    RoverMove->setObjectName(QStringLiteral("RoverMove"));
    grid->addWidget(RoveMoveScroll, 7, 2);
    grid->addWidget(RoverMove, 7, 3);
    page->addWidget(rovers);
    page->addStretch(1);

    connect(ImportFile, &QLineEdit::textChanged, this,
            [this](const QString& text) { forward_([this, text] { state_.FileName = text; }); });
    // toggled also fires when Show calls setChecked; the forwarder is what tells the two apart.
    connect(cbBarometer, &QCheckBox::toggled, this,
            [this](bool on) { forward_([this, on] { state_.Barometer = on; }); });
    connect(oImpRoversRnd2, &QCheckBox::toggled, this,
            [this](bool on) { forward_([this, on] { state_.RoversStartRound2 = on; }); });
    // The caption beside the bar is not touched here. RoverMove gets its new text from MoveCaption
    // when the refresh after this change reaches Show.
    connect(RoveMoveScroll, &QScrollBar::valueChanged, this,
            [this](int value) { forward_([this, value] { state_.MoveUpnTables = value; }); });
}

void ImportPageWidget::Show()
{
    // Setting a text moves the cursor to its end and clears the undo history. The refresh after
    // each keystroke comes through here, so an equal text is left alone and the director can go on
    // typing in the middle of a name.
    if (ImportFile->text() != state_.FileName)
        ImportFile->setText(state_.FileName);
    cbBarometer->setChecked(state_.Barometer);
    oImpRoversRnd2->setChecked(state_.RoversStartRound2);
    RoveMoveScroll->setValue(state_.MoveUpnTables);
    RoverMove->setText(state_.MoveCaption());
    for (int i = 0; i < ImportPageState::kRoverRows; ++i) {
        const ImportPageState::RoverRow& row = state_.Rows[static_cast<size_t>(i)];
        if (impRoverNo[i]->text() != row.table)
            impRoverNo[i]->setText(row.table);
        impRoverSeat[i]->setCurrentIndex(row.seat);
    }
}

}  // namespace qm

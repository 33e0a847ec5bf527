/*
 * Asks for a number of boards per set in one of two views, quick buttons or a text box, which
 * share the OK button. A choice by button, key or box ends in Answer, which stores the number,
 * clears Cancelled and accepts. Initialise must run before each showing, since it sets Cancelled
 * back to true and picks the view. Typing also writes SelectedBPS, so the number counts only when
 * Cancelled is false.
 */
#include "program/mainwindow/windows/AskBPSWindow.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"
#include "platform/Numbers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

const QString kMore = QStringLiteral("More");
const QString kOK = QStringLiteral("OK");

// The box's first offer for teams: 24 boards shared by the pairs of a team, whole
// (the box takes digits only, so 4.8 would read as 48), halves to even, at least 1.
int TeamsBoardsPerSet(int pairsPerTeam)
{
    // 4 pairs give 6; 5 give 4.8, so 5; 48 give 0.5, which rounds to 0 and is raised to 1. The
    // caller passes at least 1, so there is no division by zero.
    return std::max(1, static_cast<int>(RoundHalfEven(24.0 / pairsPerTeam)));
}

}  // namespace

frmAskBPS::frmAskBPS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAskBPS"));
    setWindowTitle(QStringLiteral("How many boards per set?"));

    ButtonsFrame = new QWidget(this);
    auto* buttons = new QGridLayout(ButtonsFrame);
    for (int i = 1; i <= 9; ++i) {
        SelectBPS[std::size_t(i)] = new QPushButton(QString::number(i), ButtonsFrame);
        // Without this a focused number button would take Enter from OK.
        SelectBPS[std::size_t(i)]->setAutoDefault(false);
        // Five to a row: 5 lands at row 0, column 4, and 9 at row 1, column 3, which leaves row 1,
        // column 4 for "?".
        buttons->addWidget(SelectBPS[std::size_t(i)], (i - 1) / 5, (i - 1) % 5);
        connect(SelectBPS[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Answer(i); });
    }
    Unknown = new QPushButton(QStringLiteral("?"), ButtonsFrame);
    Unknown->setAutoDefault(false);
    buttons->addWidget(Unknown, 1, 4);
    connect(Unknown, &QPushButton::clicked, this, [this] { Answer(0); });

    BoxFrame = new QWidget(this);
    auto* box = new QHBoxLayout(BoxFrame);
    tbBps = new QLineEdit(BoxFrame);
    box->addWidget(new QLabel(QStringLiteral("Boards/set:"), BoxFrame));
    box->addWidget(tbBps);
    connect(tbBps, &QLineEdit::textChanged, this, [this] { BoxChanged(); });
    SetFigureKind(*tbBps, figurekind::kCount);
    OnFigureCommit(*tbBps, *this, [this] {
        // An empty box is not marked as wrong here; the greyed OK gives the reason instead.
        if (!tbBps->text().trimmed().isEmpty())
            ShowFigureReading(*tbBps, ReadBox().reason);
    });

    OK = new QPushButton(kMore, this);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, [this] { OKClicked(); });
    connect(Cancel, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        reject();
    });
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(OK);
    row->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ButtonsFrame);
    layout->addWidget(BoxFrame);
    layout->addLayout(row);
    BoxFrame->hide();

    // The dialog sees the keys before its controls.
    installEventFilter(this);
    // Reaches the children that exist now, so a control added to the dialog later needs the filter
    // installed as well.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmAskBPS::Initialise(bool showBox, bool isTeams, int pairsPerTeam)
{
    // Closing by Escape or the frame never reaches Answer, so it counts as cancelled from the
    // start.
    Cancelled = true;
    // Keeps the setText below from running BoxChanged before the view is chosen; ShowBox runs it
    // afterwards if the box is shown.
    busy_ = true;
    tbBps->setText(isTeams && pairsPerTeam >= 1 ? QString::number(TeamsBoardsPerSet(pairsPerTeam))
                                                : QStringLiteral("2"));
    busy_ = false;
    ShowBox(showBox);
}

bool frmAskBPS::BoxShown() const
{
    // Asks whether the box was hidden on purpose. isVisible() would also be false while the dialog
    // itself is not yet on the screen.
    return !BoxFrame->isHidden();
}

void frmAskBPS::ShowBox(bool shown)
{
    BoxFrame->setVisible(shown);
    ButtonsFrame->setVisible(!shown);
    OK->setText(shown ? kOK : kMore);
    if (shown) {
        BoxChanged();
        tbBps->setFocus();
    } else {
        // As "More" the button only opens the box, so a bad text left in the box must not keep it
        // greyed.
        OK->setEnabled(true);
    }
}

void frmAskBPS::Answer(int boards)
{
    SelectedBPS = static_cast<qint16>(boards);
    Cancelled = false;
    accept();
}

// The boards per set typed, read whole: OK is greyed with the reason while the text
// is no count.
Figure<int> frmAskBPS::ReadBox() const
{
    if (tbBps->text().trimmed().isEmpty())
        return Figure<int>::Refused(QStringLiteral("Type the number of boards per set first."));
    // The upper limit is the largest qint16, so the casts into SelectedBPS lose nothing.
    return ReadCount(tbBps->text(), 1, 32767);
}

void frmAskBPS::BoxChanged()
{
    if (busy_)
        return;
    const Figure<int> count = ReadBox();
    // A refused text leaves 0 here, the same number as "?", but Cancelled stays true.
    SelectedBPS = static_cast<qint16>(count.value.value_or(0));
    EnableOrSayWhy(*OK, count.reason);
    // A good text clears the reason at once, while a bad one gets its reason on the box only at a
    // commit or OK, so a half-typed number is not marked.
    if (count)
        ShowFigureReading(*tbBps, QString());
}

void frmAskBPS::OKClicked()
{
    // The first press in the button view only changes the view; the box is read from the next
    // press on, and a refused text keeps the dialog open.
    if (!BoxShown()) {
        ShowBox(true);
        return;
    }
    const Figure<int> count = ReadBox();
    ShowFigureReading(*tbBps, count.reason);
    if (count)
        Answer(*count);
}

bool frmAskBPS::eventFilter(QObject* watched, QEvent* event)
{
    // Once the box is shown, digits must reach it as typing.
    if (event->type() != QEvent::KeyPress || BoxShown())
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() < Qt::Key_1 || key->key() > Qt::Key_9)
        return QDialog::eventFilter(watched, event);
    // The digit key codes run in order, so Key_7 - Key_0 is 7. Returning true stops the key from
    // going on to the focused control as well.
    Answer(key->key() - Qt::Key_0);
    return true;
}

}  // namespace qm
